#pragma once

// What must be undone however the process ends: a terminal left in raw mode, a temporary file
// that was never renamed. The handlers of SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGABRT undo both,
// restore the default action and raise the signal again; an atexit hook does the same on a
// normal end, and a terminate handler when an exception escapes. A signal that was ignored when
// the program started stays ignored.
namespace orfzelk::cleanup {

void installHandlers();

// The temporary file is removed if the process ends before forgetTemporaryFile.
void registerTemporaryFile(const char* path);
void forgetTemporaryFile(const char* path);

// Terminal settings to put back on any way out, until the terminal is restored by its owner.
void rememberTerminal(int fd, const void* termiosSettings);
void forgetTerminal();

}  // namespace orfzelk::cleanup
