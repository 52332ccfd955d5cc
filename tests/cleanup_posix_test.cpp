#include "common/cleanup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "support/temp_dir.h"

namespace orfzelk {
namespace {

using testing::TempDir;

// A temporary file of an unfinished replace goes away however the process ends.
TEST(cleanup_death_test, an_abort_or_an_escaped_exception_removes_temporaries) {
    const struct {
        const char* how;
        void (*end)();
    } cases[] = {
        {"abort", [] { std::abort(); }},
        {"terminate", [] { std::terminate(); }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string temporary = dir.file(".squish.cfg.orfzelk-a1b2c3");
        dir.write(".squish.cfg.orfzelk-a1b2c3", "half a file");
        EXPECT_DEATH(
            {
                cleanup::registerTemporaryFile(temporary.c_str());
                c.end();
            },
            "")
            << c.how;
        EXPECT_FALSE(dir.exists(".squish.cfg.orfzelk-a1b2c3")) << c.how;
    }
}

}  // namespace
}  // namespace orfzelk
