#include "common/cleanup.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

namespace orfzelk {
namespace {

// A death test on Windows runs the test again in a new process, so the temporary file has a
// fixed name that both processes know.
std::string temporaryFor(const char* how) {
    char base[MAX_PATH + 1];
    GetTempPathA(sizeof base, base);
    return std::string(base) + ".squish.cfg.orfzelk-death-test-" + how;
}

TEST(cleanup_win32_death_test, an_abort_or_an_escaped_exception_removes_temporaries) {
    const struct {
        const char* how;
        void (*end)();
    } cases[] = {
        {"abort", [] { std::abort(); }},
        {"terminate", [] { std::terminate(); }},
    };
    for (const auto& c : cases) {
        const std::string temporary = temporaryFor(c.how);
        std::ofstream(temporary) << "half a file";
        EXPECT_DEATH(
            {
                std::ofstream(temporary) << "half a file";
                cleanup::registerTemporaryFile(temporary.c_str());
                c.end();
            },
            "")
            << c.how;
        EXPECT_EQ(GetFileAttributesA(temporary.c_str()), INVALID_FILE_ATTRIBUTES) << c.how;
        DeleteFileA(temporary.c_str());
    }
}

}  // namespace
}  // namespace orfzelk
