#pragma once

#include <string>
#include <string_view>

#include "common/console.h"

namespace orfzelk {

// The console of a run with no one at the keyboard, over the real one. What the tools print
// arrives as plain lines: no bell, no carriage return, no blank line, no leading or trailing
// blanks. Direct output (failures) and lines that begin with "!" (warnings) go to standard error,
// the other lines to standard output, unless `quiet` drops those. The screen is never cleared and
// no key or line is ever read: every question meets the end of input.
class PlainConsole final : public Console {
  public:
    PlainConsole(Console& inner, bool quiet) : inner_(inner), quiet_(quiet) {}
    ~PlainConsole() override { flush(); }
    PlainConsole(const PlainConsole&) = delete;
    PlainConsole& operator=(const PlainConsole&) = delete;

    void write(std::string_view text) override;
    void writeDirect(std::string_view text) override;
    void clearScreen() override {}
    int readKey() override { return kEndOfInput; }
    std::optional<std::string> readLine() override { return std::nullopt; }

    // One line of the run's own report, on standard output unless quiet.
    void report(std::string_view line);
    // One line of the run's own failures and warnings, on standard error.
    void complain(std::string_view line);
    // Emits what is left of an unfinished line.
    void flush();

  private:
    void emit(std::string_view line, bool toError);
    void take(std::string& pending, bool& dropping, std::string_view text, bool toError);

    Console& inner_;
    bool quiet_;
    std::string out_;
    std::string error_;
    // Whether the rest of the unfinished standard output line is dropped unread: a quiet
    // console passes on only warnings, and a line's first character tells.
    bool droppingOut_ = false;
    bool droppingError_ = false;
};

}  // namespace orfzelk
