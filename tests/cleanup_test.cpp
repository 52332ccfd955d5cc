/*
 * Checks how a run that breaks off cleans up and reports. Ending by abort or terminate happens in
 * a child process, and the parent then looks on disk for the temporary file the child registered.
 * Exceptions thrown into runReportingFaults are caught in this process and checked by return value
 * and console text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "common/cleanup.h"
#include "common/outcome.h"
#include "main/startup.h"
#include "support/in_process.h"

namespace orfzelk {
namespace {

using testing::InProcess;

// A fixed name in the build's directory: a Windows death test runs the test in a new process.
std::string temporaryFor(const char* how) {
    return (std::filesystem::current_path() / (std::string(".squish.cfg.orfzelk-death-") + how))
        .string();
}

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
        const std::string temporary = temporaryFor(c.how);
        // Written by the parent too, so the file's absence later means it was removed, not that it
        // was never created.
        std::ofstream(temporary) << "half a file";
        EXPECT_DEATH(
            {
                std::ofstream(temporary) << "half a file";
                cleanup::registerTemporaryFile(temporary.c_str());
                c.end();
            },
            "")
            << c.how;
        EXPECT_FALSE(std::filesystem::exists(temporary)) << c.how;
        // Removing a missing file is no error; this matters only when the check above failed.
        std::filesystem::remove(temporary);
    }
}

TEST(cleanup_test, an_unexpected_exception_ends_the_run_with_a_message) {
    InProcess run;
    EXPECT_EQ(
        runReportingFaults(run.console, []() -> int { throw std::runtime_error("out of order"); }),
        0);
    EXPECT_EQ(run.console.direct, "\n\r! Unexpected error: out of order; the run stops here.\n\r");
    // An int has no what(), so the message falls back to fixed words.
    EXPECT_EQ(runReportingFaults(run.console, []() -> int { throw 42; }), 0);
    // The console text accumulates, so the first message is expected again.
    EXPECT_EQ(run.console.direct,
              "\n\r! Unexpected error: out of order; the run stops here.\n\r"
              "\n\r! Unexpected error: unknown exception; the run stops here.\n\r");
    EXPECT_EQ(runReportingFaults(run.console, [] { return kExitTossAgain; }), kExitTossAgain);
}

}  // namespace
}  // namespace orfzelk
