#pragma once

// What must be undone however the process ends: a terminal left in raw mode, a temporary file
// that was never renamed. An atexit hook undoes both on a normal end, and a terminate handler
// when an exception escapes.
// POSIX (cleanup_posix.cpp): every signal whose default action ends the process undoes both,
// restores the default action and is raised again; a signal that was ignored when the program
// started stays ignored. SIGPIPE and SIGXFSZ are ignored instead: output to a reader that is
// gone fails with EPIPE and a file past its size limit with EFBIG, and the run goes on.
// Windows (cleanup_win32.cpp): a console control handler undoes both on Ctrl-C, Ctrl-Break and
// when the window is closed, then leaves the event to the default handler, which ends the process.
namespace orfzelk::cleanup {

void installHandlers();

// The host's part: undo what is registered (safe in a signal handler); install its own handlers.
void undoAll();
void installHostHandlers();

// The temporary file is removed if the process ends before forgetTemporaryFile.
void registerTemporaryFile(const char* path);
void forgetTemporaryFile(const char* path);

// Terminal settings to put back on any way out, until the terminal is restored by its owner:
// the termios of descriptor `fd` on POSIX, a SavedConsoleMode (console_state_win32.h) on Windows.
void rememberTerminal(int fd, const void* settings);
void forgetTerminal();

// While one lives, a request to stop (SIGINT, SIGTERM and SIGHUP on POSIX; Ctrl-C, Ctrl-Break and
// the console closed on Windows) waits, and takes effect once the last one is gone: a set of files
// that must change together is never left half done by the operator or the system. Holds nest.
class InterruptionHold {
  public:
    InterruptionHold();
    ~InterruptionHold();
    InterruptionHold(const InterruptionHold&) = delete;
    InterruptionHold& operator=(const InterruptionHold&) = delete;
};

}  // namespace orfzelk::cleanup
