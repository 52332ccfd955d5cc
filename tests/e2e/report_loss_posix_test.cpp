// An unattended run whose report cannot be written, or whose files meet the size limit: the
// report ends, the work does not, and the exit code tells what was done.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/golden.h"
#include "support/temp_dir.h"

namespace orfzelk::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kControlFiles[] = {"squish.cfg", "msged.cfg", "mail.bat"};

// The sample point; with `many`, a Bad.Sqd of homeless messages from 100 new areas instead of its
// own, and an area whose path the maintenance sections leave out with a warning: a report that
// fills the output buffer, and a warning that flushes it while the files change.
void setUpPoint(const TempDir& dir, bool many = true) {
    fs::copy(fs::path(ORFZELK_SOURCE_DIR) / "examples", dir.path(), fs::copy_options::recursive);
    if (!many)
        return;
    std::string squishCfg = dir.read("squish.cfg");
    squishCfg.insert(squishCfg.find("\nEchoArea") + 1,
                     "EchoArea ODD.PATH C:\\FIDO\\Msg\\ODD&PATH -$m200\r\n");
    dir.write("squish.cfg", squishCfg);
    std::string bad = "SD";
    for (int i = 1; i <= 100; ++i) {
        char area[32];
        std::snprintf(area, sizeof area, "NEW.AREA.%03d", i);
        bad +=
            "From Somebody To All\x01"
            "AREA:" +
            std::string(area) + std::string(1, '\0') + "A homeless message.\r\n";
    }
    dir.write("FIDO/Msg/Bad.Sqd", bad);
}

// How the report's reader treats it.
enum class Reader {
    keepsAll,    // reads to the end
    firstLine,   // `| head -n 1`: one line, then gone
    goneAtOnce,  // gone before the first byte
};

struct Ending {
    std::optional<int> exitCode;  // none when a signal ended it
    int signal = 0;
    std::string read;  // what the reader took
};

// `orfzelk --yes` with the default action for every signal, standard output and error into one
// pipe, a file size limit when given, and SIGTERM sent after `stopAfter` when given.
Ending runYes(const TempDir& dir, Reader reader, std::optional<rlim_t> fileSizeLimit = {},
              std::optional<std::chrono::microseconds> stopAfter = {}) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe");
    const std::string drive = "ORFZELK_DRIVE_C=" + dir.path();
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "LANG=C", "TERM=dumb", drive};
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string binary = ORFZELK_BINARY;
    std::string yes = "--yes";
    char* argv[] = {binary.data(), yes.data(), nullptr};
    if (reader == Reader::goneAtOnce) {
        close(pipeEnds[0]);
        pipeEnds[0] = -1;
    }
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int s = 1; s < NSIG; ++s)
            signal(s, SIG_DFL);
        const int input = open("/dev/null", O_RDONLY);
        dup2(input, 0);
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        if (fileSizeLimit) {
            const rlimit limit{*fileSizeLimit, *fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (chdir(dir.path().c_str()) != 0)
            _exit(126);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::thread stopper;
    if (stopAfter) {
        stopper = std::thread([pid, delay = *stopAfter] {
            std::this_thread::sleep_for(delay);
            kill(pid, SIGTERM);
        });
    }
    Ending ending;
    if (pipeEnds[0] >= 0) {
        char c = 0;
        while (read(pipeEnds[0], &c, 1) == 1) {
            ending.read += c;
            if (reader == Reader::firstLine && c == '\n')
                break;
        }
        close(pipeEnds[0]);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the run did not end";
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    if (stopper.joinable())
        stopper.join();
    if (WIFEXITED(status))
        ending.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        ending.signal = WTERMSIG(status);
    return ending;
}

std::map<std::string, std::string> controlFiles(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const char* name : kControlFiles)
        files[name] = dir.read(name);
    return files;
}

// Names of the directory's entries that are temporary files of a replace.
std::vector<std::string> temporaries(const TempDir& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".orfzelk-") != std::string::npos)
            found.push_back(name);
    }
    return found;
}

// The files that a run with a reader that keeps all its report leaves.
std::map<std::string, std::string> inStep(bool many = true) {
    TempDir dir;
    setUpPoint(dir, many);
    const Ending ending = runYes(dir, Reader::keepsAll);
    EXPECT_EQ(ending.exitCode, 1) << ending.read;
    return controlFiles(dir);
}

TEST(report_loss_test, a_reader_that_goes_ends_only_the_report) {
    const std::map<std::string, std::string> expected = inStep();
    for (const Reader reader : {Reader::firstLine, Reader::goneAtOnce}) {
        TempDir dir;
        setUpPoint(dir);
        const Ending ending = runYes(dir, reader);
        EXPECT_EQ(ending.signal, 0);
        EXPECT_EQ(ending.exitCode, 1) << "areas were added, whatever happened to the report";
        EXPECT_TRUE(controlFiles(dir) == expected) << "the three files in step";
        EXPECT_TRUE(temporaries(dir).empty());
    }
}

// SIGTERM at any moment of a run on a large point: before the files change it ends the run with
// the files as they were, while they change it waits until all three are done.
TEST(report_loss_test, a_request_to_stop_never_leaves_the_set_half_done) {
    const auto largePoint = [](const TempDir& dir) {
        setUpPoint(dir);
        std::string squishCfg = dir.read("squish.cfg");
        std::string msgedCfg = dir.read("msged.cfg");
        std::string areas;
        std::string lines;
        for (int i = 0; i < 20000; ++i) {
            const std::string n = std::to_string(i);
            areas += "EchoArea BULK." + n + " C:\\FIDO\\Msg\\B" + n + " -$m200\r\n";
            lines += "Squish Echo \"Bulk " + n + "\" C:\\FIDO\\Msg\\B" + n + " BULK." + n + "\r\n";
        }
        squishCfg.insert(squishCfg.find("\nEchoArea") + 1, areas);
        dir.write("squish.cfg", squishCfg);
        dir.write("msged.cfg", msgedCfg + lines);
    };
    TempDir reference;
    largePoint(reference);
    const std::map<std::string, std::string> before = controlFiles(reference);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(runYes(reference, Reader::keepsAll).exitCode, 1);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    const std::map<std::string, std::string> after = controlFiles(reference);
    int stoppedBefore = 0;
    int stoppedAfter = 0;
    for (int trial = 0; trial < 12; ++trial) {
        TempDir dir;
        largePoint(dir);
        const Ending ending = runYes(dir, Reader::keepsAll, {}, took * trial / 10);
        const std::map<std::string, std::string> files = controlFiles(dir);
        EXPECT_TRUE(files == before || files == after) << "stopped at " << trial << "/10 of a run";
        EXPECT_TRUE(temporaries(dir).empty());
        if (ending.signal == SIGTERM)
            ++(files == before ? stoppedBefore : stoppedAfter);
    }
    // How often each came up depends on the machine; either is fine.
    RecordProperty("stopped before the set", stoppedBefore);
    RecordProperty("stopped after the set", stoppedAfter);
}

TEST(report_loss_test, a_file_past_the_size_limit_fails_alone_and_says_what_is_out_of_step) {
    const std::map<std::string, std::string> expected = inStep(false);
    // The whole report of each run, with the host's reason for the failed write, as this test's
    // table under tests/golden/tables has it (scripts/update-golden.sh writes it anew): it names
    // the file that failed and says which files are out of step.
    GoldenTable reported;
    const struct { const char* failing; } cases[] = {{"mail.bat"}, {"msged.cfg"}};
    for (const auto& c : cases) {
        TempDir dir;
        setUpPoint(dir, false);
        const std::string failing = c.failing;
        if (failing == "msged.cfg") {
            // Comment lines make msged.cfg the largest file.
            std::string padded = dir.read("msged.cfg");
            for (int i = 0; i < 60; ++i)
                padded += "; a comment line that makes the file larger than the others\r\n";
            dir.write("msged.cfg", padded);
        }
        const std::map<std::string, std::string> before = controlFiles(dir);
        // The failing file as it is fits, and so does its backup; with the new areas it does not,
        // and the files before it stay below the limit.
        const rlim_t limit = before.at(failing).size();
        for (const char* earlier : kControlFiles) {
            if (earlier == failing)
                break;
            ASSERT_LT(expected.at(earlier).size(), limit) << earlier;
        }

        const Ending ending = runYes(dir, Reader::keepsAll, limit);
        EXPECT_EQ(ending.signal, 0) << failing;
        EXPECT_EQ(ending.exitCode, 1) << ending.read;
        EXPECT_TRUE(reported.matches(failing + " failing", ending.read));
        EXPECT_EQ(dir.read(failing), before.at(failing)) << failing;
        EXPECT_EQ(dir.read("squish.cfg"), expected.at("squish.cfg"));
        EXPECT_TRUE(temporaries(dir).empty()) << temporaries(dir).front();
    }
}

}  // namespace
}  // namespace orfzelk::testing
