#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "main/startup.h"
#include "support/in_process.h"

namespace orfzelk {
namespace {

using testing::InProcess;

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
