#include "common/terminal_console_win32.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/cleanup.h"
#include "common/code_page_437.h"
#include "common/console_input.h"
#include "common/console_state_win32.h"
#include "common/terminal_console.h"

namespace orfzelk {
namespace {

// WriteConsoleW is given the text in pieces of at most this many characters.
constexpr std::size_t kConsoleWriteChunk = 8192;

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

void writeConsole(HANDLE console, std::u16string_view text) {
    while (!text.empty()) {
        const std::size_t piece = std::min(text.size(), kConsoleWriteChunk);
        DWORD written = 0;
        if (!WriteConsoleW(console, text.data(), static_cast<DWORD>(piece), &written, nullptr) ||
            written == 0)
            return;
        text.remove_prefix(std::min<std::size_t>(written, piece));
    }
}

// A console mode for the length of one read, put back by the destructor, or by the clean-up
// on Ctrl-C, Ctrl-Break and the window closing.
class ConsoleMode {
  public:
    ConsoleMode(HANDLE console, DWORD wanted) {
        saved_.handle = console;
        if (!GetConsoleMode(console, &saved_.mode))
            return;
        cleanup::rememberTerminal(0, &saved_);
        active_ = SetConsoleMode(console, wanted);
        if (!active_)
            cleanup::forgetTerminal();
    }
    ~ConsoleMode() {
        if (!active_)
            return;
        SetConsoleMode(saved_.handle, saved_.mode);
        cleanup::forgetTerminal();
    }
    ConsoleMode(const ConsoleMode&) = delete;
    ConsoleMode& operator=(const ConsoleMode&) = delete;

    DWORD saved() const { return saved_.mode; }

  private:
    SavedConsoleMode saved_;
    bool active_ = false;
};

// Up to `size` bytes of a pipe or file; 0 at the end of input or on a read error.
std::size_t readSome(HANDLE input, char* buffer, std::size_t size) {
    DWORD got = 0;
    if (input == nullptr || input == INVALID_HANDLE_VALUE ||
        !ReadFile(input, buffer, static_cast<DWORD>(std::min<std::size_t>(size, MAXDWORD)), &got,
                  nullptr))
        return 0;
    return got;
}

// Up to `size` characters of a line typed into the console, each as its code page 437 byte.
std::size_t readTyped(HANDLE console, char* buffer, std::size_t size) {
    wchar_t typed[256];
    DWORD got = 0;
    if (!ReadConsoleW(console, typed, static_cast<DWORD>(std::min(size, std::size(typed))), &got,
                      nullptr))
        return 0;
    for (DWORD i = 0; i < got; ++i)
        buffer[i] = static_cast<char>(cp437::byteOf(static_cast<char16_t>(typed[i])));
    return got;
}

class TerminalConsole final : public Console {
  public:
    TerminalConsole()
        : input_(GetStdHandle(STD_INPUT_HANDLE)),
          output_(GetStdHandle(STD_OUTPUT_HANDLE)),
          error_(GetStdHandle(STD_ERROR_HANDLE)),
          inputIsConsole_(isConsole(input_)),
          outputIsConsole_(isConsole(output_)),
          errorIsConsole_(isConsole(error_)) {
        // Pipes and files carry bytes, as on POSIX: no CR LF translation, no end-of-file byte.
        _setmode(_fileno(stdin), _O_BINARY);
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
        cleanup::installHandlers();
    }

    void write(std::string_view text) override {
        if (!outputIsConsole_) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            return;
        }
        std::fflush(stdout);
        writeConsole(output_, cp437::glyphsOf(text));
    }

    void writeDirect(std::string_view text) override {
        std::fflush(stdout);
        if (errorIsConsole_) {
            writeConsole(error_, cp437::glyphsOf(text));
            return;
        }
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    }

    void clearScreen() override {
        if (!outputIsConsole_)
            return;
        std::fflush(stdout);
        // Windows Terminal and the newer console host take the escape sequence; the old console
        // host refuses the mode and is cleared through its screen buffer instead.
        DWORD mode = 0;
        GetConsoleMode(output_, &mode);
        if (SetConsoleMode(output_, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
            writeConsole(output_, u"\x1b[H\x1b[2J\x1b[3J");
            SetConsoleMode(output_, mode);
            return;
        }
        CONSOLE_SCREEN_BUFFER_INFO screen{};
        if (!GetConsoleScreenBufferInfo(output_, &screen))
            return;
        const DWORD cells =
            static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
        const COORD home{0, 0};
        DWORD done = 0;
        FillConsoleOutputCharacterW(output_, L' ', cells, home, &done);
        FillConsoleOutputAttribute(output_, screen.wAttributes, cells, home, &done);
        SetConsoleCursorPosition(output_, home);
    }

    int readKey() override {
        std::fflush(stdout);
        if (!inputIsConsole_ || typed_.heldBytes() > 0)
            return typed_.key(
                [this](char* buffer, std::size_t size) { return readSome(input_, buffer, size); });
        // One key as it is pressed, without Enter and without echo. Processed input stays on,
        // so Ctrl-C still interrupts; the clean-up puts the mode back then.
        ConsoleMode single(input_, ENABLE_PROCESSED_INPUT);
        for (;;) {
            INPUT_RECORD record{};
            DWORD got = 0;
            if (!ReadConsoleInputW(input_, &record, 1, &got) || got == 0)
                return kEndOfInput;
            if (record.EventType != KEY_EVENT)
                continue;
            if (const auto key = keyOf(record.Event.KeyEvent))
                return *key;
        }
    }

    std::optional<std::string> readLine() override {
        std::fflush(stdout);
        if (!inputIsConsole_) {
            return typed_.line(
                [this](char* buffer, std::size_t size) { return readSome(input_, buffer, size); },
                *this);
        }
        // A line with echo and the console's own editing, whatever mode the caller left.
        DWORD mode = 0;
        GetConsoleMode(input_, &mode);
        ConsoleMode lines(input_,
                          mode | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
        return typed_.line(
            [this](char* buffer, std::size_t size) { return readTyped(input_, buffer, size); },
            *this);
    }

    // Redirected or not, as cmd writes its own lines.
    std::string_view lineEnd() const override { return "\r\n"; }

    ~TerminalConsole() override { std::fflush(stdout); }

  private:
    HANDLE input_;
    HANDLE output_;
    HANDLE error_;
    bool inputIsConsole_;
    bool outputIsConsole_;
    bool errorIsConsole_;
    ConsoleInput typed_;
};

}  // namespace

std::optional<unsigned char> keyOf(const KEY_EVENT_RECORD& key) {
    if (!key.bKeyDown || key.uChar.UnicodeChar == 0)
        return std::nullopt;
    return cp437::byteOf(static_cast<char16_t>(key.uChar.UnicodeChar));
}

std::unique_ptr<Console> makeTerminalConsole() {
    return std::make_unique<TerminalConsole>();
}

}  // namespace orfzelk
