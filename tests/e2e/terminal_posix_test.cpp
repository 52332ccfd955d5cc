// The real console on a real terminal: a pseudo-terminal stands in for the operator's screen
// and keyboard.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orphan_point.h"
#include "support/golden.h"
#include "support/help_screen.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/vor_cfg.h"

namespace orfzelk::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kPrompt = "Press a key to continue .. ";
const std::string kClear = "\x1b[H\x1b[2J";

// Text as the terminal shows it: it turns each newline into CR LF.
std::string onTerminal(const std::string& text) {
    std::string shown;
    for (const char c : text)
        shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return shown;
}

// argv and envp for execve, built before the fork.
struct ExecArguments {
    ExecArguments(const std::vector<std::string>& arguments, std::vector<std::string> env)
        : strings_{ORFZELK_BINARY}, env_(std::move(env)) {
        strings_.insert(strings_.end(), arguments.begin(), arguments.end());
        for (auto& s : strings_)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        for (auto& s : env_)
            envp.push_back(s.data());
        envp.push_back(nullptr);
    }
    std::vector<char*> argv;
    std::vector<char*> envp;

  private:
    std::vector<std::string> strings_;
    std::vector<std::string> env_;
};

// In the child: default signal handling (but for the signals the caller ignores, as nohup or a
// shell's background job would), nothing blocked, then the program.
[[noreturn]] void execProgram(const std::string& directory, ExecArguments& exec,
                              const std::vector<int>& ignored = {}) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s = 1; s < NSIG; ++s)
        signal(s, SIG_DFL);
    for (int s : ignored)
        signal(s, SIG_IGN);
    if (chdir(directory.c_str()) != 0)
        _exit(126);
    execve(exec.argv[0], exec.argv.data(), exec.envp.data());
    _exit(127);
}

// Compares the flag words and control characters one by one and leaves the line speeds out;
// comparing the raw bytes could trip over padding.
bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), b.c_cc);
}

// orfzelk with a pseudo-terminal as its controlling terminal and as stdin, stdout and stderr.
// The test keeps the terminal side open as well, to look at its settings.
class TerminalRun {
  public:
    TerminalRun(const std::vector<std::string>& arguments, const std::string& directory,
                const std::vector<std::string>& env, const std::vector<int>& ignored = {}) {
        // Built before the fork, so that the child need not allocate memory, which can hang if
        // another thread held the allocator's lock at the fork.
        ExecArguments exec(arguments, env);
        if (openpty(&master_, &terminal_, nullptr, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty");
        // Taken before the fork, when the program cannot have changed the settings yet; the tests
        // compare against this state at the end.
        tcgetattr(terminal_, &original);
        pid_ = fork();
        if (pid_ < 0)
            throw std::runtime_error("fork");
        if (pid_ == 0) {
            // setsid makes the child a session leader without a controlling terminal, which
            // TIOCSCTTY requires. Only with a controlling terminal does a typed \x03 reach the
            // program as SIGINT.
            setsid();
            ioctl(terminal_, TIOCSCTTY, 0);
            for (int fd = 0; fd <= 2; ++fd)
                dup2(terminal_, fd);
            close(master_);
            close(terminal_);
            execProgram(directory, exec, ignored);
        }
        // Without O_NONBLOCK the read loop in drain would hang as soon as the screen output ran
        // dry.
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        // One limit of five seconds covers the whole run: all waits share it, and it does not
        // start anew with each call.
        deadline_ = Clock::now() + 5s;
    }

    ~TerminalRun() {
        // Once status_ is set the child has been reaped and its number may belong to another
        // process, so only an unreaped child is killed. The waitpid after it leaves no zombie
        // behind.
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
        close(terminal_);
    }

    // Reads the screen until it shows `text`; false when the time is up.
    bool waitForOutput(std::string_view text) {
        // `output` keeps everything since the start, so a text that has already appeared matches
        // at once; a second showing of the same prompt cannot be awaited this way.
        while (output.find(text) == std::string::npos) {
            if (Clock::now() >= deadline_)
                return false;
            drain(20);
        }
        return true;
    }

    // Waits until the program has put the terminal into single-key mode.
    bool waitForKeyMode() {
        for (;;) {
            // The settings belong to the terminal, not to a descriptor, so what the program
            // changes through its own stdin shows up here. Tests wait for this before typing, as a
            // key sent earlier could still be echoed and spoil the output checks.
            if (!(settings().c_lflag & ICANON))
                return true;
            if (Clock::now() >= deadline_)
                return false;
            drain(5);
        }
    }

    void type(std::string_view keys) {
        // ASSERT_EQ returns without a value, so this method has to be void; a failure leaves only
        // this method, and the test itself runs on.
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // Goes straight to the program's process, whereas Ctrl-C sent through type() depends on the
    // terminal's ISIG setting.
    void signal(int number) { kill(pid_, number); }

    // The wait status once the program has ended, or nothing when the time is up.
    std::optional<int> waitForEnd() {
        // A child can be reaped only once, so the status is kept and a second call returns it at
        // once. WNOHANG makes waitpid return 0 while the program still runs.
        while (!status_) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
                break;
            }
            if (Clock::now() >= deadline_)
                return std::nullopt;
            // Reading on while waiting keeps the program from blocking on a full terminal buffer,
            // and the 5 ms serve as the pause between two checks.
            drain(5);
        }
        // Fetches what the program wrote between the last read and its end.
        drain(0);
        return status_;
    }

    // The keys still waiting in the terminal's input queue, read without waiting.
    std::string pendingInput() {
        // Leaving line mode makes keys readable without a newline, and with VMIN and VTIME at 0
        // read returns 0 on an empty queue. TCSANOW matters, since TCSAFLUSH would discard the
        // very keys wanted here. The call leaves `original` in force, so compare the program's
        // settings before it.
        termios now = settings();
        now.c_lflag &= ~tcflag_t(ICANON | ECHO);
        now.c_cc[VMIN] = 0;
        now.c_cc[VTIME] = 0;
        tcsetattr(terminal_, TCSANOW, &now);
        std::string keys;
        char buffer[64];
        ssize_t n = 0;
        while ((n = read(terminal_, buffer, sizeof buffer)) > 0)
            keys.append(buffer, static_cast<std::size_t>(n));
        tcsetattr(terminal_, TCSANOW, &original);
        return keys;
    }

    termios settings() const {
        termios now{};
        tcgetattr(terminal_, &now);
        return now;
    }

    termios original{};
    std::string output;

  private:
    // Waits at most waitMs for the first output, then takes all there is without waiting. An empty
    // non-blocking terminal gives -1, which ends the loop just as an error does.
    void drain(int waitMs) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, waitMs) <= 0)
            return;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0)
                return;
            output.append(buffer, static_cast<std::size_t>(n));
        }
    }

    int master_ = -1;
    int terminal_ = -1;
    pid_t pid_ = -1;
    // Empty until the child is reaped; the destructor relies on this to decide whether to kill.
    std::optional<int> status_;
    Clock::time_point deadline_;
};

// This is the child's whole environment. Nothing comes from the test runner, so no LC_ALL from
// outside can override the LANG given here.
std::vector<std::string> environment(const TempDir& dir, const std::string& locale) {
    return {"PATH=/usr/bin:/bin", "TERM=dumb", locale, "ORFZELK_DRIVE_C=" + dir.path()};
}

TEST(terminal_test, key_is_taken_without_enter_and_settings_come_back) {
    TempDir dir;
    TerminalRun run({"-h"}, dir.path(), environment(dir, "LANG=C.UTF-8"));
    ASSERT_TRUE(run.waitForOutput(kPrompt)) << run.output;
    ASSERT_TRUE(run.waitForKeyMode());
    EXPECT_FALSE(run.settings().c_lflag & ECHO) << "the terminal must not echo the key";
    EXPECT_TRUE(run.settings().c_lflag & ISIG) << "Ctrl-C must still interrupt";
    run.type("k");  // no Enter
    const auto status = run.waitForEnd();
    ASSERT_TRUE(status) << "the key alone must end the wait";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(sameSettings(run.settings(), run.original));
    // The screen is cleared first; no echo of the key, and the newline after it.
    EXPECT_EQ(run.output, kClear + onTerminal(testing::kHelpScreen + "\n"));
}

TEST(terminal_test, settings_come_back_when_interrupted) {
    // Ctrl-C typed, and every other signal whose default action ends the process, sent.
    std::vector<std::pair<std::string, int>> cases = {
        {"Ctrl-C", SIGINT},       {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP},
        {"SIGQUIT", SIGQUIT},     {"SIGABRT", SIGABRT}, {"SIGSEGV", SIGSEGV},
        {"SIGBUS", SIGBUS},       {"SIGFPE", SIGFPE},   {"SIGILL", SIGILL},
        {"SIGTRAP", SIGTRAP},     {"SIGUSR1", SIGUSR1}, {"SIGUSR2", SIGUSR2},
        {"SIGALRM", SIGALRM},     {"SIGXCPU", SIGXCPU}, {"SIGVTALRM", SIGVTALRM},
        {"SIGPROF", SIGPROF},     {"SIGSYS", SIGSYS},   {"SIGPOLL", SIGPOLL},
        {"SIGSTKFLT", SIGSTKFLT}, {"SIGPWR", SIGPWR},   {"SIGRTMIN", SIGRTMIN},
        {"SIGRTMAX", SIGRTMAX},
    };
    for (const auto& [how, number] : cases) {
        TempDir dir;
        TerminalRun run({"-h"}, dir.path(), environment(dir, "LANG=C"));
        ASSERT_TRUE(run.waitForOutput(kPrompt)) << how;
        ASSERT_TRUE(run.waitForKeyMode()) << how;
        if (how == "Ctrl-C") {
            run.type("\x03");
        } else {
            run.signal(number);
        }
        const auto status = run.waitForEnd();
        ASSERT_TRUE(status) << how;
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == number) << how;
        EXPECT_TRUE(sameSettings(run.settings(), run.original)) << how;
    }
}

// A reader of the output that is gone, or a file that meets the size limit, fails that one
// write; the signals that say so end nothing.
TEST(terminal_test, a_lost_reader_or_the_file_size_limit_does_not_end_the_run) {
    TempDir dir;
    TerminalRun run({"-h"}, dir.path(), environment(dir, "LANG=C"));
    ASSERT_TRUE(run.waitForOutput(kPrompt));
    ASSERT_TRUE(run.waitForKeyMode());
    run.signal(SIGPIPE);
    run.signal(SIGXFSZ);
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(run.settings().c_lflag & ICANON) << "still waiting for its key";
    run.type("k");
    const auto status = run.waitForEnd();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(sameSettings(run.settings(), run.original));
}

TEST(terminal_test, keys_typed_ahead_answer_the_questions_that_follow) {
    namespace point = testing::point;
    TempDir dir;
    dir.write("Vor.Cfg", point::vorCfg());
    dir.write("FIDO/Msg/Bad.Sqd", point::badSqd());
    dir.write("squish.cfg", point::kSquishCfg);
    dir.write("msged.cfg", point::kMsgedCfg);
    dir.write("mail.bat", point::kMailBat);
    TerminalRun run({}, dir.path(), environment(dir, "LANG=C"));
    ASSERT_TRUE(run.waitForOutput("Update your SQUISH.CFG? y/n ")) << run.output;
    ASSERT_TRUE(run.waitForKeyMode());
    // Pasted at once: the three files and the toss, and one key more for the shell.
    run.type("YYYYk");
    const auto status = run.waitForEnd();
    ASSERT_TRUE(status) << "the keys typed ahead were thrown away:\n" << run.output;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << run.output;
    EXPECT_EQ(dir.read("squish.cfg"), point::kSquishCfgUpdated);
    EXPECT_EQ(dir.read("msged.cfg"), point::kMsgedCfgUpdated);
    EXPECT_EQ(dir.read("mail.bat"), point::kMailBatWithNewAreas);
    EXPECT_TRUE(sameSettings(run.settings(), run.original));
    // Four keys are used up by the four questions, so exactly the fifth must remain.
    EXPECT_EQ(run.pendingInput(), "k") << "leaving raw mode keeps what was typed ahead";
}

TEST(terminal_test, typed_lines_take_no_key_typed_ahead_of_them) {
    namespace point = testing::point;
    TempDir dir;
    dir.write("Vor.Cfg", point::vorCfg());
    dir.write("squish.cfg", point::kSquishCfg);
    dir.write("msged.cfg", point::kMsgedCfg);
    dir.write("mail.bat", point::kMailBat);
    TerminalRun run({"-a"}, dir.path(), environment(dir, "LANG=C"));
    ASSERT_TRUE(run.waitForOutput("press a key ")) << run.output;
    ASSERT_TRUE(run.waitForKeyMode());
    // Pasted at once: the listing's key, a name, the empty line, the three answers, the last
    // key, and one key more for the shell.
    run.type(".NEW.AREA\n\nnnnxk");
    const auto status = run.waitForEnd();
    ASSERT_TRUE(status) << run.output;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << run.output;
    // The whole dialogue as the terminal showed it, stored in this test's table under
    // tests/golden/tables: each answer stands after its question.
    testing::GoldenTable shown;
    EXPECT_TRUE(shown.matches("-a .NEW.AREA nnn", run.output));
    EXPECT_EQ(dir.read("squish.cfg"), point::kSquishCfg);
    EXPECT_EQ(run.pendingInput(), "k");
}

TEST(terminal_test, signals_ignored_by_the_caller_stay_ignored) {
    TempDir dir;
    TerminalRun run({"-h"}, dir.path(), environment(dir, "LANG=C"),
                    {SIGHUP, SIGINT, SIGPIPE, SIGUSR1});
    ASSERT_TRUE(run.waitForOutput(kPrompt));
    ASSERT_TRUE(run.waitForKeyMode());
    run.signal(SIGHUP);
    run.signal(SIGPIPE);
    run.signal(SIGUSR1);
    run.type("\x03");  // Ctrl-C
    // Gives a wrongly handled signal time to take effect. With ISIG on, \x03 becomes a signal and
    // is not queued, so it cannot pass for the awaited key either.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(run.settings().c_lflag & ICANON) << "still waiting for its key";
    run.type("k");
    const auto status = run.waitForEnd();
    ASSERT_TRUE(status);
    // Also catches a signal that killed the program without restoring the terminal, which the
    // ICANON check above would miss.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(sameSettings(run.settings(), run.original));
}

TEST(terminal_test, clear_screen_and_glyphs_only_on_a_terminal) {
    const std::string glyphs = "\x04\xB0\xB2\xC4";
    const std::string utf8 = "\u2666\u2591\u2593\u2500";
    const std::string& clear = kClear;
    // The banner and the site line; without Bad.Sqd the run ends after them.
    const std::string banner =
        "  VOR Orphan Message Scanner <v.1.46> - new areas from Bad.Sqd\n\n"
        "MESSAGE PATH = C:\\FIDO\\Msg - BOSSNODE ADDRESS = x - ";
    TempDir dir;
    // With the host path tried and the drive's mapping.
    const std::string failed =
        "\n\r\aOpen C:\\FIDO\\Msg\\Bad.Sqd (" + dir.file("FIDO/Msg/Bad.Sqd") +
        "; C: is ORFZELK_DRIVE_C=" + dir.path() + ") failed: No such file or directory\n\r";
    dir.write("Vor.Cfg",
              vorCfg({.bossNode = "x",
                      .osName = glyphs}));  // no Bad.Sqd: the run ends after the site line
    {
        TerminalRun run({}, dir.path(), environment(dir, "LANG=C.UTF-8"));
        ASSERT_TRUE(run.waitForEnd());
        EXPECT_EQ(run.output, clear + onTerminal(banner + utf8 + "\n" + failed));
    }
    {
        TerminalRun run({}, dir.path(), environment(dir, "LANG=C"));
        ASSERT_TRUE(run.waitForEnd());
        EXPECT_EQ(run.output, clear + onTerminal(banner + glyphs + "\n" + failed));
    }
    {
        const ProgramRun run = runOrfzelkBinary(
            {}, {dir.path(), "", {{"LC_ALL", "C.UTF-8"}, {"ORFZELK_DRIVE_C", dir.path()}}, 5s});
        EXPECT_EQ(run.out, banner + glyphs + "\n");
        EXPECT_EQ(run.err, failed);
    }
}

TEST(terminal_test, direct_output_follows_the_flushed_standard_output) {
    TempDir dir;
    dir.write("Vor.Cfg", vorCfg({.bossNode = "x"}));
    // Standard output and error into one pipe: a pipe buffers standard output fully, so the
    // failure message could only come after the banner if standard output was flushed first.
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    ExecArguments exec({}, environment(dir, "LANG=C"));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, 0);
        dup2(channel[1], 1);
        dup2(channel[1], 2);
        close(channel[0]);
        close(channel[1]);
        execProgram(dir.path(), exec);
    }
    close(channel[1]);
    std::string combined;
    const auto deadline = Clock::now() + 5s;
    char buffer[4096];
    for (;;) {
        pollfd fd{channel[0], POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            break;
        const ssize_t n = read(channel[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        combined.append(buffer, static_cast<std::size_t>(n));
    }
    close(channel[0]);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(
        combined.starts_with("  VOR Orphan Message Scanner <v.1.46> - new areas from Bad.Sqd\n"
                             "\nMESSAGE PATH = C:\\FIDO\\Msg - BOSSNODE ADDRESS = x - DOS\n"
                             "\n\r\aOpen C:\\FIDO\\Msg\\Bad.Sqd ("))
        << combined;
    EXPECT_TRUE(combined.ends_with(") failed: No such file or directory\n\r")) << combined;
}

}  // namespace
}  // namespace orfzelk::testing
