#pragma once

// What must be undone however the process ends: a terminal left in raw mode, a temporary file
// that was never renamed. An atexit hook undoes both on a normal end, and a terminate handler
// when an exception escapes.
// POSIX (cleanup_posix.cpp): the handlers of SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV,
// SIGBUS, SIGPIPE, SIGUSR1 and SIGALRM undo both, restore the default action and raise the signal
// again. A signal that was ignored when
// the program started stays ignored.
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

}  // namespace orfzelk::cleanup
