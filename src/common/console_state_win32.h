#pragma once

#include <windows.h>

namespace orfzelk {

// A console handle's mode as the program found it, to be put back on any way out.
struct SavedConsoleMode {
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD mode = 0;
};

}  // namespace orfzelk
