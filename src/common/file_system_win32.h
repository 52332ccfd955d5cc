#pragma once

#include <windows.h>

#include <string>

#include "common/dos_path.h"
#include "common/files.h"

namespace orfzelk {

// The system calls of the atomic replace, replaceable so that tests can make any step fail.
struct Win32Calls {
    BOOL(WINAPI* writeFile)
    (HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped);
    BOOL(WINAPI* flushFileBuffers)(HANDLE file);
    BOOL(WINAPI* moveFileEx)(LPCWSTR from, LPCWSTR to, DWORD flags);

    static Win32Calls real();
};

// The Windows file system. Plain names resolve in `currentDirectory`; a drive letter in the
// directory that `drives` maps it to, else on that drive itself. Names are passed to the system
// in the ANSI code page, as the tosser and the editor pass them.
class Win32FileSystem final : public FileSystem {
  public:
    explicit Win32FileSystem(std::string currentDirectory = ".",
                             DriveMap drives = DriveMap::fromEnvironment(),
                             Win32Calls calls = Win32Calls::real());

    bool exists(std::string_view name) override;
    bool isWritable(std::string_view name) override;
    FileResult readFile(std::string_view name, std::string& bytes) override;
    FileResult openReader(std::string_view name, std::unique_ptr<ByteReader>& reader) override;
    FileResult replaceFile(std::string_view name, std::string_view bytes) override;
    FileResult replaceFileLike(std::string_view name, std::string_view bytes,
                               std::string_view like) override;
    RunLockAttempt lockRun(std::string_view name) override;
    void removeLeftoverTemporaries(std::string_view name) override;

    // The host path a name resolves to (the existing file's spelling, or the spelling given).
    std::wstring hostPath(std::string_view name) const;

  private:
    FileResult replaceAt(std::wstring target, std::string_view bytes, const std::wstring* like);

    std::wstring currentDirectory_;
    DriveMap drives_;
    Win32Calls calls_;
};

// Text of the ANSI code page as UTF-16, and back.
std::wstring widenAnsi(std::string_view bytes);
std::string narrowAnsi(std::wstring_view text);

}  // namespace orfzelk
