#pragma once

#include <windows.h>

#include <string>

#include "common/dos_path.h"
#include "common/file_system.h"

namespace orfzelk {

// The system calls of the atomic replace, replaceable so that tests can make any step fail.
// A file that another program holds open cannot be replaced until it lets go: the batch
// interpreter keeps mail.bat open while it runs it, and a replace of the file from inside it is
// refused with a sharing violation or with access denied. The rename is tried again, every
// step, for up to this long before the replace fails.
inline constexpr DWORD kHeldOpenRetryMilliseconds = 2000;
inline constexpr DWORD kHeldOpenRetryStepMilliseconds = 50;

struct Win32Calls {
    BOOL(WINAPI* writeFile)
    (HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped);
    BOOL(WINAPI* flushFileBuffers)(HANDLE file);
    BOOL(WINAPI* moveFileEx)(LPCWSTR from, LPCWSTR to, DWORD flags);

    static Win32Calls real();
};

// A system error in the wording of every host.
FileResult hostFailure(DWORD error);

// Text of the ANSI code page as UTF-16, and back; host paths as UTF-8 to UTF-16, and back.
std::wstring widenAnsi(std::string_view bytes);
std::string narrowAnsi(std::wstring_view text);
std::wstring widenUtf8(std::string_view bytes);
std::string narrowUtf8(std::wstring_view text);

// The Windows file system. Plain names resolve in `currentDirectory`; a drive letter in the
// directory that `drives` maps it to, else on that drive itself. Names are taken in the ANSI
// code page, as the tosser and the editor pass them.
class Win32FileSystem final : public SharedFileSystem {
  public:
    explicit Win32FileSystem(const std::string& currentDirectory = ".",
                             DriveMap drives = DriveMap::fromEnvironment(),
                             Win32Calls calls = Win32Calls::real());

    // The host path a name resolves to (the existing file's spelling, or the spelling given).
    std::wstring hostPath(std::string_view name) const;
};

}  // namespace orfzelk
