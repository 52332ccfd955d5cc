/*
 * Does the test support's host work through the Win32 ANSI calls. Cutting a file has two stages: a
 * direct truncation through a handle, and, where that is refused, a Unix program started through
 * wine. Temporary directories get their names from the process id and a counter that lasts as long
 * as the process.
 */
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "support/host.h"

namespace orfzelk::testing::host {

std::string makeTemporaryDirectory() {
    char base[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof base, base);
    // When the buffer is too small, GetTempPathA returns the size it needs, so a length above
    // MAX_PATH means that base holds no usable path.
    if (length == 0 || length > MAX_PATH)
        throw std::runtime_error("GetTempPath failed");
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // The temporary path already ends in a backslash, so the name follows it directly. The
        // process id keeps parallel test programs apart and the serial keeps calls within one
        // apart.
        std::string path = std::string(base) + "orfzelk-test-" +
                           std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial);
        if (CreateDirectoryA(path.c_str(), nullptr))
            return path;
        // Only a name already in use, such as a directory left by an earlier process with the same
        // id, is worth another serial; other errors would repeat.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    throw std::runtime_error("cannot make a temporary directory");
}

void setMode(const std::string& path, unsigned mode) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    // The mask 0222 gathers the write bits of owner, group and others: 0444 leaves 0 and sets the
    // attribute, 0644 leaves 0200 and clears it.
    const bool readOnly = (mode & 0222) == 0;
    SetFileAttributesA(path.c_str(), readOnly ? attributes | FILE_ATTRIBUTE_READONLY
                                              : attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
}

bool readOnlyDirectoriesExist() {
    std::printf(
        "[ SKIPPED  ] the read-only directory case: a Windows directory cannot be made "
        "read-only\n");
    return false;
}

void setEnvironment(const std::string& name, const std::string& value) {
    _putenv_s(name.c_str(), value.c_str());
}

namespace {

// Under wine, a Unix program cuts the file beneath the view, as a peer on a share can.
bool cutFromUnix(const std::string& path, std::uint64_t keep) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    // kernel32 exports this function only under wine; elsewhere the lookup gives null and the cut
    // counts as refused.
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        return false;
    char* const name = unixName(std::wstring(path.begin(), path.end()).c_str());
    if (!name)
        return false;
    std::string command = "truncate -s " + std::to_string(keep) + " \"" + name + "\"";
    // The name was allocated on the process heap for the caller to free, which can happen here
    // because command already holds a copy.
    HeapFree(GetProcessHeap(), 0, name);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA("Z:\\usr\\bin\\truncate", command.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Wine neither waits for a Unix program nor gives its exit code back: the size tells.
    for (int tries = 0; tries < 500; ++tries) {
        WIN32_FILE_ATTRIBUTE_DATA after{};
        // The size comes in two 32-bit halves that are joined before comparing. With 500 tries 10
        // ms apart, the wait lasts about five seconds before it gives up.
        if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &after) &&
            (std::uint64_t{after.nFileSizeHigh} << 32 | after.nFileSizeLow) == keep)
            return true;
        Sleep(10);
    }
    return false;
}

}  // namespace

// Through a handle of its own, or under wine from the Unix side.
bool cutFile(const std::string& path, std::uint64_t keep) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(keep);
    // SetEndOfFile cuts at the current file pointer, so the pointer has to move first.
    const bool done = SetFilePointerEx(file, to, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return done || cutFromUnix(path, keep);
}

std::string shortPath(const std::string& path) {
    char buffer[MAX_PATH + 1];
    const DWORD length = GetShortPathNameA(path.c_str(), buffer, sizeof buffer);
    if (length == 0 || length > MAX_PATH)
        return {};
    return std::string(buffer, length);
}

}  // namespace orfzelk::testing::host
