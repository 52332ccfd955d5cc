#pragma once

#include <string>

#include "common/console.h"
#include "common/console_input.h"

namespace orfzelk {

// A console for in-process tests: keys and lines come from a script of bytes, output is recorded.
// Clear screen records nothing in the output, as the terminal does when standard output is not a
// terminal; `clears` counts the calls.
class ScriptedConsole final : public Console {
  public:
    explicit ScriptedConsole(std::string input = {}) : input_(std::move(input)) {}

    void write(std::string_view text) override;
    void writeDirect(std::string_view text) override;
    void clearScreen() override;
    int readKey() override;
    std::optional<std::string> readLine() override;

    // What was written to standard output, to direct output, and both in the order written.
    std::string out;
    std::string direct;
    std::string transcript;
    int clears = 0;

    bool inputExhausted() const { return position_ >= input_.size() && typed_.heldBytes() == 0; }
    std::size_t keysRead() const { return position_ - typed_.heldBytes(); }

  private:
    std::size_t fill(char* buffer, std::size_t size);

    std::string input_;
    std::size_t position_ = 0;
    ConsoleInput typed_;
};

}  // namespace orfzelk
