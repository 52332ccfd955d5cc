#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/cleanup.h"
#include "common/code_page_437.h"
#include "common/console_input.h"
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

// Up to `size` bytes of `fd`; 0 at the end of input or on a read error.
std::size_t readSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = read(fd, buffer, size);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            return 0;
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
        const std::string drawn = cp437::utf8Of(text);
        std::fwrite(drawn.data(), 1, drawn.size(), stdout);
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
        const auto source = [](char* buffer, std::size_t size) {
            return readSome(STDIN_FILENO, buffer, size);
        };
        if (!stdinIsTerminal_ || typed_.heldBytes() > 0)
            return typed_.key(source);
        RawMode raw(STDIN_FILENO);
        return typed_.key(source);
    }

    std::optional<std::string> readLine() override {
        std::fflush(stdout);
        // A pipe or file is read in blocks. A terminal is read byte by byte: whatever was typed
        // ahead of the line stays in the terminal for the next key, or for the shell.
        const bool blocks = !stdinIsTerminal_;
        return typed_.line(
            [blocks](char* buffer, std::size_t size) {
                return readSome(STDIN_FILENO, buffer, blocks ? size : 1);
            },
            *this);
    }

    ~TerminalConsole() override { std::fflush(stdout); }

  private:
    bool stdoutIsTerminal_;
    bool stdinIsTerminal_;
    bool drawUtf8_;
    ConsoleInput typed_;
};

}  // namespace

std::unique_ptr<Console> makeTerminalConsole() {
    return std::make_unique<TerminalConsole>();
}

}  // namespace orfzelk
