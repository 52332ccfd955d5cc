#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/outcome.h"
#include "main/startup.h"
#include "support/in_process.h"

namespace orfzelk {
namespace {

using testing::InProcess;

TEST(cleanup_test, an_unexpected_exception_ends_the_run_with_a_message) {
    InProcess run;
    EXPECT_EQ(
        runReportingFaults(run.console, []() -> int { throw std::runtime_error("out of order"); }),
        0);
    EXPECT_EQ(run.console.direct, "\n\r! Unexpected error: out of order; the run stops here.\n\r");
    EXPECT_EQ(runReportingFaults(run.console, []() -> int { throw 42; }), 0);
    EXPECT_TRUE(
        run.console.direct.ends_with("! Unexpected error: unknown exception; the run "
                                     "stops here.\n\r"));
    EXPECT_EQ(runReportingFaults(run.console, [] { return kExitTossAgain; }), kExitTossAgain);
}

}  // namespace
}  // namespace orfzelk
