#include "common/cleanup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "main/startup.h"
#include "support/in_process.h"

namespace orfzelk {
namespace {

using testing::InProcess;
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

TEST(cleanup_test, an_unexpected_exception_ends_the_run_with_a_message) {
    InProcess run;
    Tools tools = Tools::real();
    tools.removal = [](Session&) { throw std::runtime_error("out of order"); };
    EXPECT_EQ(runOrfzelk({"-x"}, run.console, run.files, tools), 0);
    EXPECT_EQ(run.console.direct, "\n\r! Unexpected error: out of order; the run stops here.\n\r");
    tools.removal = [](Session&) { throw 42; };
    EXPECT_EQ(runOrfzelk({"-x"}, run.console, run.files, tools), 0);
    EXPECT_TRUE(
        run.console.direct.ends_with("! Unexpected error: unknown exception; the run "
                                     "stops here.\n\r"));
}

}  // namespace
}  // namespace orfzelk
