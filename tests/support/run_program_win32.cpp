/*
 * Starts the orfzelk program as a child process with its three standard streams on pipes, and
 * hands back what it printed and how it ended. runOrfzelkBinary builds the command line, the
 * environment block and the pipes, starts the child, then lets one thread feed the input and two
 * collect the outputs while the calling thread waits with a time limit. The parent closes its
 * copies of the child's pipe ends right after the start, since a reader sees the end of a stream
 * only once the last write handle is gone.
 */
#include <windows.h>

#include <cwchar>
#include <stdexcept>
#include <thread>

#include "support/run_program.h"

namespace orfzelk::testing {
namespace {

std::wstring widen(const std::string& text) {
    if (text.empty())
        return {};
    // The first call only measures. As the byte count is passed, no terminator is counted, and the
    // string gets exactly the converted length.
    const int length =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// orfzelk.exe, found from the test binary's own place: a cross build's paths mean nothing here.
std::wstring programPath() {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    // Erasing from one past the last separator keeps the separator itself: C:\t\tests.exe becomes
    // C:\t\.
    path.erase(path.find_last_of(L"\\/") + 1);
    return path + widen(ORFZELK_BINARY_FROM_TESTS);
}

// One argument quoted as the C runtime splits a command line.
std::wstring quoted(const std::wstring& argument) {
    // An empty argument has to go on to the quoting, or it would vanish from the command line and
    // shift those after it.
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote. There n of them become 2n + 1, the last one
        // escaping the quote, so a\"b is written a\\\"b; before other characters they stay as they
        // are.
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

// This process's environment without the program's own variables, then the test's.
std::wstring environmentBlock(const std::map<std::string, std::string>& added) {
    std::wstring block;
    wchar_t* current = GetEnvironmentStringsW();
    // The block is a row of NUL-terminated entries closed by an empty one, which is what ends this
    // loop.
    for (const wchar_t* entry = current; *entry; entry += std::wcslen(entry) + 1) {
        if (std::wcsncmp(entry, L"ORFZELK_", 8) != 0 && std::wcsncmp(entry, L"orfzelk_", 8) != 0)
            block.append(entry).push_back(L'\0');
    }
    FreeEnvironmentStringsW(current);
    for (const auto& [name, value] : added)
        block.append(widen(name + "=" + value)).push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
};

// A pipe whose `childEnd` (the reading or the writing end) is inherited by the program.
Pipe makePipe(bool childReads) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    Pipe pipe;
    if (!CreatePipe(&pipe.read, &pipe.write, &inherit, 0))
        throw std::runtime_error("CreatePipe");
    // CreatePipe made both ends inheritable. If the child also held the write end of its own
    // input, closing that end here would never give it an end of file.
    SetHandleInformation(childReads ? pipe.write : pipe.read, HANDLE_FLAG_INHERIT, 0);
    return pipe;
}

void drain(HANDLE from, std::string& into) {
    char buffer[65536];
    DWORD got = 0;
    // ReadFile fails once the child's write end is closed and the pipe is empty; that is the
    // normal end, not an error.
    while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0)
        into.append(buffer, got);
}

}  // namespace

ProgramRun runOrfzelkBinary(const std::vector<std::string>& arguments,
                            const ProgramOptions& options) {
    Pipe in = makePipe(true);
    Pipe out = makePipe(false);
    Pipe err = makePipe(false);

    const std::wstring program = programPath();
    std::wstring commandLine = quoted(program);
    for (const std::string& argument : arguments)
        commandLine += L" " + quoted(widen(argument));
    std::wstring environment = environmentBlock(options.env);
    const std::wstring directory = widen(options.directory);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.read;
    startup.hStdOutput = out.write;
    startup.hStdError = err.write;
    PROCESS_INFORMATION process{};
    // The command line comes from a non-const string because CreateProcessW may write into that
    // buffer. The Unicode flag is needed for a block of wide characters.
    const BOOL started =
        CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
                       directory.empty() ? nullptr : directory.c_str(), &startup, &process);
    // Closed whether or not the start worked, so the failure branch has just the parent's three
    // ends left.
    CloseHandle(in.read);
    CloseHandle(out.write);
    CloseHandle(err.write);
    if (!started) {
        CloseHandle(in.write);
        CloseHandle(out.read);
        CloseHandle(err.read);
        throw std::runtime_error("CreateProcess failed for " + std::string(ORFZELK_BINARY));
    }

    ProgramRun run;
    // The streams are served at the same time: a child blocked on a full output pipe stops reading
    // its input, and a single thread still writing that input would wait forever.
    std::thread feeder([&] {
        std::size_t written = 0;
        while (written < options.input.size()) {
            DWORD n = 0;
            // A failed write means that the child no longer reads, which a program may well do;
            // the rest of the input is dropped.
            if (!WriteFile(in.write, options.input.data() + written,
                           static_cast<DWORD>(options.input.size() - written), &n, nullptr))
                break;
            written += n;
        }
        CloseHandle(in.write);
    });
    std::thread outReader([&] { drain(out.read, run.out); });
    std::thread errReader([&] { drain(err.read, run.err); });

    const auto limit = static_cast<DWORD>(options.timeLimit.count());
    if (WaitForSingleObject(process.hProcess, limit) == WAIT_TIMEOUT) {
        run.timedOut = true;
        TerminateProcess(process.hProcess, 255);
        // TerminateProcess only requests the end. Waiting for it lets the child's pipe ends close,
        // so that the joins below can finish.
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    feeder.join();
    outReader.join();
    errReader.join();
    DWORD code = 0;
    // After a timeout exitCode keeps its initial value, so the 255 given to TerminateProcess is
    // not reported as the program's own.
    if (!run.timedOut && GetExitCodeProcess(process.hProcess, &code))
        run.exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(out.read);
    CloseHandle(err.read);
    return run;
}

}  // namespace orfzelk::testing
