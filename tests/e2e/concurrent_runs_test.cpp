// Two runs of the program on one point at the same time.
#include <gtest/gtest.h>

#include <future>
#include <map>
#include <string>
#include <vector>

#include "support/in_process.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/vor_cfg.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::ProgramRun;
using testing::runOrfzelkBinary;
using testing::TempDir;
using testing::vorCfg;

constexpr int kTrials = 40;
const char* const kControlFiles[] = {"squish.cfg", "msged.cfg", "mail.bat"};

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

using Files = std::map<std::string, std::string>;

Files controlFilesOf(const TempDir& dir) {
    Files files;
    for (const char* name : kControlFiles)
        files[name] = dir.read(name);
    return files;
}

// The refusal names the process that holds the lock once that process has noted itself in the
// lock file; its id differs from run to run.
std::string withoutProcessId(std::string text) {
    const std::string process = " (process ";
    if (const std::size_t at = text.find(process); at != std::string::npos) {
        const std::size_t end = text.find(')', at);
        text.replace(at, end - at, " (process <pid>");
    }
    return text;
}

// What the runs print and leave when they come one after the other: `outs[i]` for the i-th
// name's run, and the control files after both.
struct OneAfterTheOther {
    std::vector<std::string> outs;
    Files files;
};

OneAfterTheOther runOneAfterTheOther(const std::vector<std::string>& names) {
    TempDir dir;
    setUpPoint(dir);
    OneAfterTheOther done;
    for (const std::string& name : names) {
        const ProgramRun run = addArea(dir, name);
        EXPECT_EQ(run.exitCode, 0) << name;
        EXPECT_EQ(run.err, "") << name;
        done.outs.push_back(run.out);
    }
    done.files = controlFilesOf(dir);
    return done;
}

TEST(concurrent_runs_test, two_adding_runs_never_lose_a_line) {
    // Two runs that meet end as they would one after the other, or with one of them refused at
    // the lock before it showed or wrote anything.
    const std::string names[2] = {"FIRST.AREA", "SECOND.AREA"};
    const OneAfterTheOther alone[2] = {runOneAfterTheOther({names[0]}),
                                       runOneAfterTheOther({names[1]})};
    const OneAfterTheOther inOrder[2] = {runOneAfterTheOther({names[0], names[1]}),
                                         runOneAfterTheOther({names[1], names[0]})};
    const std::string refusals[2] = {
        "\n\r! Another run of ORFZELK is working on this point; nothing was changed. Run the "
        "program again when it has finished.\n\r",
        "\n\r! Another run of ORFZELK (process <pid>) is working on this point; nothing was "
        "changed. Run the program again when it has finished.\n\r"};
    int refused = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        TempDir dir;
        setUpPoint(dir);
        auto first = std::async(std::launch::async, [&] { return addArea(dir, names[0]); });
        auto second = std::async(std::launch::async, [&] { return addArea(dir, names[1]); });
        const ProgramRun runs[2] = {first.get(), second.get()};
        const Files files = controlFilesOf(dir);
        for (const ProgramRun& run : runs) {
            ASSERT_FALSE(run.timedOut) << trial;
            EXPECT_EQ(run.exitCode, 0) << trial;
        }
        const int refusedRun = runs[0].err.empty() ? (runs[1].err.empty() ? -1 : 1) : 0;
        if (refusedRun >= 0) {
            ++refused;
            const ProgramRun& lost = runs[refusedRun];
            const ProgramRun& won = runs[1 - refusedRun];
            const std::string err = withoutProcessId(lost.err);
            EXPECT_TRUE(err == refusals[0] || err == refusals[1]) << trial << ": " << lost.err;
            EXPECT_EQ(lost.out, "") << "a refused run shows nothing else";
            EXPECT_EQ(won.err, "") << trial;
            EXPECT_EQ(won.out, alone[1 - refusedRun].outs[0]) << trial;
            EXPECT_EQ(files, alone[1 - refusedRun].files) << trial;
            continue;
        }
        // Both ran: the files say which came first, and each printed what it prints in that
        // place.
        const int firstRun = files == inOrder[0].files ? 0 : 1;
        ASSERT_EQ(files, inOrder[firstRun].files) << "trial " << trial << " lost a line";
        EXPECT_EQ(runs[firstRun].out, inOrder[firstRun].outs[0]) << trial;
        EXPECT_EQ(runs[1 - firstRun].out, inOrder[firstRun].outs[1]) << trial;
    }
    // Both outcomes are fine; the count only shows how often the runs met.
    RecordProperty("refusals", refused);
}

}  // namespace
}  // namespace orfzelk
