#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/cleanup.h"
#include "common/terminal_console.h"

namespace orfzelk {
namespace {

bool localeIsUtf8() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current ? current : "C";
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    const bool utf8 =
        codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    std::setlocale(LC_CTYPE, saved.c_str());
    return utf8;
}

// The code page 437 glyphs the program draws with, as UTF-8.
const char* utf8Of(unsigned char c) {
    switch (c) {
        case 0x04:
            return "\u2666";  // diamond
        case 0xB0:
            return "\u2591";  // light shade
        case 0xB2:
            return "\u2593";  // dark shade
        case 0xC4:
            return "\u2500";  // horizontal line
        default:
            return nullptr;
    }
}

// Raw mode for one key: the key arrives without Enter and is not echoed by the terminal. ISIG
// stays on, so Ctrl-C still interrupts; the cleanup handlers put the settings back then.
// Switching waits for pending output but never discards pending input: keys typed ahead (a
// pasted "yyn") answer the questions that follow.
class RawMode {
  public:
    explicit RawMode(int fd) : fd_(fd) {
        if (tcgetattr(fd_, &saved_) != 0)
            return;
        termios raw = saved_;
        raw.c_lflag &= ~tcflag_t(ICANON);  // no line editing: read returns after one byte
        raw.c_lflag &= ~tcflag_t(ECHO);    // the terminal does not echo the key
        raw.c_cc[VMIN] = 1;                // wait for at least one byte
        raw.c_cc[VTIME] = 0;               // without a time limit
        cleanup::rememberTerminal(fd_, &saved_);
        active_ = tcsetattr(fd_, TCSADRAIN, &raw) == 0;
        if (!active_)
            cleanup::forgetTerminal();
    }
    ~RawMode() {
        if (!active_)
            return;
        tcsetattr(fd_, TCSADRAIN, &saved_);
        cleanup::forgetTerminal();
    }
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;

  private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

int readByte(int fd) {
    unsigned char c = 0;
    for (;;) {
        const ssize_t n = read(fd, &c, 1);
        if (n == 1)
            return c;
        if (n < 0 && errno == EINTR)
            continue;
        return Console::kEndOfInput;
    }
}

class TerminalConsole final : public Console {
  public:
    TerminalConsole()
        : stdoutIsTerminal_(isatty(STDOUT_FILENO) == 1),
          stdinIsTerminal_(isatty(STDIN_FILENO) == 1),
          drawUtf8_(stdoutIsTerminal_ && localeIsUtf8()) {
        cleanup::installHandlers();
    }

    void write(std::string_view text) override {
        if (!drawUtf8_) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            return;
        }
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char* glyph = utf8Of(static_cast<unsigned char>(text[i]));
            if (!glyph)
                continue;
            std::fwrite(text.data() + start, 1, i - start, stdout);
            std::fputs(glyph, stdout);
            start = i + 1;
        }
        std::fwrite(text.data() + start, 1, text.size() - start, stdout);
    }

    void writeDirect(std::string_view text) override {
        std::fflush(stdout);
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    }

    void clearScreen() override {
        if (stdoutIsTerminal_)
            write("\x1b[H\x1b[2J");
    }

    int readKey() override {
        std::fflush(stdout);
        if (!stdinIsTerminal_)
            return readByte(STDIN_FILENO);
        RawMode raw(STDIN_FILENO);
        return readByte(STDIN_FILENO);
    }

    std::optional<std::string> readLine() override {
        std::fflush(stdout);
        std::string line;
        int c = readByte(STDIN_FILENO);
        if (c == kEndOfInput)
            return std::nullopt;
        while (c != kEndOfInput && c != '\n') {
            line += static_cast<char>(c);
            c = readByte(STDIN_FILENO);
        }
        if (c == '\n' && !line.empty() && line.back() == '\r')
            line.pop_back();
        return line;
    }

    ~TerminalConsole() override { std::fflush(stdout); }

  private:
    bool stdoutIsTerminal_;
    bool stdinIsTerminal_;
    bool drawUtf8_;
};

}  // namespace

std::unique_ptr<Console> makeTerminalConsole() {
    return std::make_unique<TerminalConsole>();
}

}  // namespace orfzelk
