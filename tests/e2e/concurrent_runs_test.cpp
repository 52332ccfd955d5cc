// Two runs of the program on one point at the same time.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "support/in_process.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/text_assertions.h"
#include "support/vor_cfg.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::ProgramRun;
using testing::runOrfzelkBinary;
using testing::TempDir;
using testing::vorCfg;

// Whether two runs overlap depends on timing, so a single trial would say little; repeating it
// gives them many chances to meet.
constexpr int kTrials = 40;
const std::string kRefused = "Another run of ORFZELK";

void setUpPoint(const TempDir& dir) {
    dir.write("Vor.Cfg", vorCfg({.messageRoot = "C:\\MAIL", .bossNode = "9:99/99"}));
    dir.write("squish.cfg", dos("EchoArea LOCAL C:\\MAIL\\Msg\\LOCAL -$m200 9:99/99\n"
                                "; VOR MaxMsg -$m200\n"));
    dir.write("msged.cfg", dos("Squish Echo \"LOCAL Echo\" C:\\MAIL\\Msg\\LOCAL LOCAL\n"));
    dir.write("mail.bat", dos("@echo off\n:sqp\nSQPack  C:\\MAIL\\Msg\\LOCAL\n:dos\n"));
}

// `-a` adding one area, Y to all three files.
ProgramRun addArea(const TempDir& dir, const std::string& name) {
    // The first dot leaves the listing, the name follows, the empty line ends the names, three y
    // answers accept the three files and the last dot answers the final prompt. The time limit
    // turns a run that hangs on the other into a failure.
    return runOrfzelkBinary({"-a"}, {dir.path(),
                                     "." + name + "\n\nyyy.",
                                     {{"ORFZELK_DRIVE_C", dir.path()}},
                                     std::chrono::seconds(20)});
}

TEST(concurrent_runs_test, two_adding_runs_never_lose_a_line) {
    int refusals = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        TempDir dir;
        setUpPoint(dir);
        const std::string names[2] = {"FIRST.AREA", "SECOND.AREA"};
        // The async policy starts a thread for each run, where the default could put the work off
        // until get() and run the two one after the other.
        auto first = std::async(std::launch::async, [&] { return addArea(dir, names[0]); });
        auto second = std::async(std::launch::async, [&] { return addArea(dir, names[1]); });
        // Both results are collected before any file is read, so neither run can still be writing
        // when the checks begin.
        const ProgramRun runs[2] = {first.get(), second.get()};
        int finished = 0;
        for (int i = 0; i < 2; ++i) {
            const ProgramRun& run = runs[i];
            ASSERT_FALSE(run.timedOut) << trial;
            EXPECT_EQ(run.exitCode, 0) << trial;
            const bool refused = run.err.find(kRefused) != std::string::npos;
            if (refused) {
                ++refusals;
                EXPECT_EQ(run.out, "") << "a refused run shows nothing else";
                // A refused run must stop before its first edit. Neither name is part of the
                // other, so the other run's line cannot be mistaken for this one.
                EXPECT_TRUE(testing::lacks(dir.read("squish.cfg"), names[i])) << trial;
                continue;
            }
            ++finished;
            EXPECT_EQ(run.err, "") << trial;
            EXPECT_TRUE(run.out.ends_with("\nPress a key to continue ... ")) << run.out;
            // This is where a lost update would show: if both runs read the old file, the later
            // write would drop the line of the earlier one.
            for (const char* file : {"squish.cfg", "msged.cfg"})
                EXPECT_TRUE(testing::holds(dir.read(file), names[i]))
                    << "trial " << trial << ": " << file << " lost " << names[i];
            // mail.bat holds the shortened message base and not the tag, so just the first four
            // letters, such as FIRS, are looked for.
            EXPECT_TRUE(testing::holds(dir.read("mail.bat"), names[i].substr(0, 4))) << trial;
        }
        // Two runs that refuse each other would leave the point with no area added.
        EXPECT_GE(finished, 1) << "one of the two always runs";
        EXPECT_TRUE(testing::holds(dir.read("squish.cfg"), "EchoArea LOCAL "));
    }
    // Both outcomes are fine; the count only shows how often the runs met.
    RecordProperty("refusals", refusals);
}

}  // namespace
}  // namespace orfzelk
