/*
 * Starts the test binary as a child process on three pipes and gathers what it prints and how it
 * ends. Arguments and environment are laid out before the fork, so the child only wires its
 * descriptors, changes directory and calls execve. The parent then serves all three pipes from one
 * poll loop, because feeding the whole input first could block both sides once a pipe fills. The
 * loop ends when both outputs are closed or the deadline passes, and the child is then reaped for
 * its status.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace orfzelk::testing {
namespace {

void setNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

}  // namespace

ProgramRun runOrfzelkBinary(const std::vector<std::string>& arguments,
                            const ProgramOptions& options) {
    int in[2], out[2], err[2];
    // Close-on-exec, so a run started at the same time from another thread does not inherit
    // these ends and hold this run's pipes open.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");

    std::vector<std::string> envStrings = {"PATH=/usr/bin:/bin", "LANG=C", "TERM=dumb"};
    for (const auto& [name, value] : options.env)
        envStrings.push_back(name + "=" + value);
    // The pointers lead into envStrings, which must not change until execve has used them; execve
    // finds the end by the null entry.
    std::vector<char*> envp;
    envp.reserve(envStrings.size() + 1);
    for (auto& entry : envStrings)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string binary = ORFZELK_BINARY;
    std::vector<std::string> argStrings = {binary};
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(argStrings.size() + 1);
    for (auto& entry : argStrings)
        argv.push_back(entry.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The copies made by dup2 do not carry close-on-exec, so 0, 1 and 2 survive execve.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        if (!options.directory.empty() && chdir(options.directory.c_str()) != 0)
            _exit(126);
        execve(binary.c_str(), argv.data(), envp.data());
        // _exit skips the exit handlers and stdio buffers copied from the test process. A failed
        // chdir shows as exit code 126, a failed execve as 127.
        _exit(127);
    }
    // While the parent held these write ends, its reads would never see the end of the output.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // Writing to a child that has closed its input then fails with EPIPE instead of killing the
    // test process.
    signal(SIGPIPE, SIG_IGN);
    setNonBlocking(in[1]);
    setNonBlocking(out[0]);
    setNonBlocking(err[0]);

    ProgramRun run;
    std::size_t written = 0;
    if (options.input.empty()) {
        close(in[1]);
        in[1] = -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + options.timeLimit;
    bool outOpen = true, errOpen = true;
    while (outOpen || errOpen) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        // poll ignores a negative descriptor and reports no events for it.
        fds[0].fd = outOpen ? out[0] : -1;
        fds[1].fd = errOpen ? err[0] : -1;
        if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR)
            break;
        char buffer[65536];
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EAGAIN) {
                (i == 0 ? outOpen : errOpen) = false;
            }
        }
        if (in[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n =
                write(in[1], options.input.data() + written, options.input.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            // The reader is gone, so the rest of the input counts as written and the pipe is
            // closed below.
            if (n < 0 && errno != EAGAIN)
                written = options.input.size();
            if (written >= options.input.size()) {
                close(in[1]);
                in[1] = -1;
            }
        }
    }
    if (in[1] >= 0)
        close(in[1]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    return run;
}

}  // namespace orfzelk::testing
