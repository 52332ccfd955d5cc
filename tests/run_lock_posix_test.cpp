/*
 * Runs the tool on real temporary directories and checks the lock that keeps two runs off one
 * point. A second PosixFileSystem in the same process plays the other run: while its lock object
 * lives, tools that may write show nothing but kBusy, and tools that only read show what they show
 * alone. Further tests cover a lock that cannot be taken, directories that get no lock file, and
 * leftover temporary files, which a locking run removes. The order of taking and resetting the
 * lock decides what a run sees.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/file_system_posix.h"
#include "common/outcome.h"
#include "main/startup.h"
#include "support/in_process.h"
#include "support/text_assertions.h"
#include "support/vor_cfg.h"

namespace orfzelk {
namespace {

using testing::InProcess;
using testing::TempDir;
using testing::vorCfg;

// What the tool shows on the same point where no other run ever held the lock. Its title tells
// which tool ran (each tool's own tests pin its screens byte for byte).
std::string shownWithoutLock(InProcess& alone, const char* argument, const std::string& title) {
    alone.dir.write("Vor.Cfg", vorCfg());
    EXPECT_EQ(runOrfzelk({argument}, alone.console, alone.files), kExitDone);
    // Without this check two runs that both started the wrong tool would still have equal
    // transcripts.
    EXPECT_TRUE(testing::holds(alone.console.transcript, title)) << argument;
    return alone.console.transcript;
}

// Whether the tool of the run got past the lock: it showed exactly what it shows alone.
// A failure names the host path it tried, which lies in each run's own directory.
void expectRan(const ScriptedConsole& console, const TempDir& dir, const std::string& shows,
               const char* argument) {
    InProcess alone;
    std::string expected = shownWithoutLock(alone, argument, shows);
    // The search goes on behind the path just put in, so the step is the length of dir's path, not
    // of the one replaced. Stepping by the old length could skip an occurrence or search the new
    // text again.
    for (std::size_t at = expected.find(alone.dir.path()); at != std::string::npos;
         at = expected.find(alone.dir.path(), at + dir.path().size()))
        expected.replace(at, alone.dir.path().size(), dir.path());
    EXPECT_EQ(console.transcript, expected) << argument;
}

PosixFileSystem filesOf(const TempDir& dir) {
    return PosixFileSystem(dir.path(), DriveMap());
}

// The holder and the stopped run share one process, so the number is this test's own. The
// transcript is compared whole with this text, which means that a stopped tool has not even shown
// its title.
const std::string kBusy = "\n\r! Another run of ORFZELK (process " + std::to_string(getpid()) +
                          ") is working on this point; nothing was changed. Run the program "
                          "again when it has finished.\n\r";

TEST(run_lock_posix_test, a_held_lock_stops_every_tool_that_may_write_before_it_reads) {
    const struct {
        const char* argument;
        bool writes;
        std::string shows;  // what the tool shows first, when the lock is free
    } cases[] = {
        {"-x", true, "QZELK"},
        {"-a", true, "PUTZELK"},
        {"-s", true, "TRIMZELK"},
        {"-ls", true, "SHOWZELK"},
        {"", true, "VOR Orphan Message Scanner"},
        {"-l", false, "SHOWZELK"},
        {"-h", false, "ORFZELK is a conglomeration"},
    };
    for (const auto& c : cases) {
        InProcess run;
        run.dir.write("Vor.Cfg", vorCfg());
        PosixFileSystem other = filesOf(run.dir);
        // The lock stays taken until held.lock is reset below. The lock file then names its holder
        // as the process number and one LF.
        RunLockAttempt held = other.lockRun("orfzelk.lck", LockFileWrites::note);
        ASSERT_EQ(held.status, RunLockAttempt::Status::acquired);
        EXPECT_EQ(run.dir.read("orfzelk.lck"), std::to_string(getpid()) + "\n");

        // A run stopped by the lock returns kExitDone too, so the exit code can't tell the two
        // outcomes apart and the transcript has to.
        EXPECT_EQ(runOrfzelk({c.argument}, run.console, run.files), kExitDone);
        if (c.writes)
            EXPECT_EQ(run.console.transcript, kBusy) << c.argument;
        else
            expectRan(run.console, run.dir, c.shows, c.argument);

        // Once the other run is gone, the same tool runs, and the lock file stays.
        held.lock.reset();
        // A fresh console is needed because the transcript is compared whole and run.console still
        // holds the first attempt.
        ScriptedConsole console;
        EXPECT_EQ(runOrfzelk({c.argument}, console, run.files), kExitDone);
        expectRan(console, run.dir, c.shows, c.argument);
        EXPECT_TRUE(run.dir.exists("orfzelk.lck")) << c.argument;
    }
}

TEST(run_lock_posix_test, a_lock_that_cannot_be_taken_changes_nothing) {
    InProcess run;
    run.dir.write("Vor.Cfg", vorCfg());
    run.dir.makeDirectory("ORFZELK.LCK");  // found ignoring case, and no file to lock
    EXPECT_EQ(runOrfzelk({"-x"}, run.console, run.files), kExitDone);
    // An empty out means that the removal tool's title had not been shown when the lock failed.
    // The message goes to direct and gives the name asked for, not the spelling ORFZELK.LCK found
    // on disk.
    EXPECT_EQ(run.console.out, "");
    EXPECT_EQ(run.console.direct,
              "\n\r! Can't lock orfzelk.lck: it is a directory; nothing was changed.\n\r");
}

TEST(run_lock_posix_test, only_a_point_directory_gets_a_lock_file) {
    for (const char* argument : {"-x", "-a", "-s", "-ls", ""}) {
        InProcess run;
        runOrfzelk({argument}, run.console, run.files);
        EXPECT_FALSE(run.dir.exists("orfzelk.lck")) << argument;
    }
    // One of these names is enough to make the directory a point, whatever the file holds: "x" is
    // no useful configuration, and the lock file still appears.
    for (const char* file : {"Vor.Cfg", "squish.cfg", "MSGED.CFG", "mail.bat"}) {
        InProcess run;
        run.dir.write(file, "x\r\n");
        runOrfzelk({"-x"}, run.console, run.files);
        EXPECT_TRUE(run.dir.exists("orfzelk.lck")) << file;
    }
}

// Whoever runs: an ordinary user, or root acting as one.
class AsAnotherUser {
  public:
    // seteuid is tried only when the effective user is root, and switched_ is true only when it
    // worked. The destructor therefore gives back root only where it was given up. The real user
    // id stays root, which is what allows the way back.
    AsAnotherUser() : switched_(geteuid() == 0 && seteuid(kOther) == 0) {}
    ~AsAnotherUser() {
        if (switched_)
            static_cast<void>(seteuid(0));
    }
    bool switched() const { return switched_; }

  private:
    static constexpr uid_t kOther = 65534;
    bool switched_;
};

TEST(run_lock_posix_test, a_read_only_point_names_the_first_error) {
    TempDir dir;
    // The directory belongs to whoever runs the test. Root can leave it at 0755, since the user it
    // switches to has no write permission there; an ordinary user must take the permission from
    // itself with 0555.
    dir.setMode(".", geteuid() == 0 ? 0755 : 0555);
    PosixFileSystem files = filesOf(dir);
    // Declared outside the block, so the result outlives the switch of user and is checked as the
    // original one.
    RunLockAttempt attempt;
    {
        AsAnotherUser user;
        // Still being root here means the switch failed. Root is not held back by permission bits,
        // so the lock would succeed and the test would fail for the wrong reason.
        if (geteuid() == 0)
            GTEST_SKIP() << "root could not act as another user";
        attempt = files.lockRun("orfzelk.lck", LockFileWrites::note);
    }
    dir.setMode(".", 0755);
    EXPECT_EQ(attempt.status, RunLockAttempt::Status::failed);
    EXPECT_EQ(attempt.reason, "access is denied");
    EXPECT_FALSE(dir.exists("orfzelk.lck"));
}

TEST(run_lock_posix_test, temporaries_of_a_killed_run_are_removed_under_the_lock) {
    // These names fit the pattern: a dot, the name of a file the tools write, ".orfzelk-" and
    // exactly six letters or digits.
    const std::vector<std::string> leftovers = {
        ".squish.cfg.orfzelk-Ab3dE9", ".MSGED.CFG.orfzelk-zzzzzz",     ".mail.bak.orfzelk-123456",
        ".squish.wrk.orfzelk-q1W2e3", "real/.mail.bat.orfzelk-0a0a0a",  // beside a link's target
    };
    // Each of these misses the pattern in one respect, such as five or seven characters at the
    // end, no leading dot, an underscore among the six, or a file name that is not the point's.
    const std::vector<std::string> others = {
        ".squish.cfg.orfzelk-12345",  // too short for the pattern
        ".squish.cfg.orfzelk-1234567", ".squish.cfg.a1B2c3",         ".other.cfg.orfzelk-abcdef",
        "squish.cfg.orfzelk-abcdef",   ".squish.cfg.orfzelk-ab_d3f", "mail.bat.orfzelk-abcdef",
    };
    for (const char* argument : {"-l", "-a"}) {
        InProcess run;
        run.dir.write("Vor.Cfg", vorCfg());
        run.dir.write("squish.cfg", "a\r\n");
        run.dir.write("msged.cfg", "b\r\n");
        run.dir.write("real/mail.bat", "c\r\n");
        // The target is relative to the link's own directory, so it leads to real/mail.bat inside
        // this run, where the last leftover lies.
        ASSERT_EQ(symlink("real/mail.bat", run.dir.file("mail.bat").c_str()), 0);
        for (const std::string& name : leftovers)
            run.dir.write(name, "stale copy");
        for (const std::string& name : others)
            run.dir.write(name, "someone's file");
        // The name fits the pattern, but it is a directory, and the cleaning must leave it in
        // place.
        run.dir.makeDirectory(".squish.bak.orfzelk-dir123");

        runOrfzelk({argument}, run.console, run.files);
        const bool underLock = std::string(argument) == "-a";
        for (const std::string& name : leftovers)
            EXPECT_EQ(run.dir.exists(name), !underLock) << argument << " " << name;
        for (const std::string& name : others)
            EXPECT_TRUE(run.dir.exists(name)) << argument << " " << name;
        struct stat info {};
        EXPECT_EQ(stat(run.dir.file(".squish.bak.orfzelk-dir123").c_str(), &info), 0);
        EXPECT_EQ(run.dir.read("squish.cfg"), "a\r\n");
        EXPECT_EQ(run.dir.read("mail.bat"), "c\r\n");
    }
}

}  // namespace
}  // namespace orfzelk
