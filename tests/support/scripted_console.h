#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/console.h"
#include "common/console_input.h"

namespace orfzelk {

// A console for in-process tests: keys and lines come from a script of bytes, output is recorded.
// Clear screen records nothing in the output, as the terminal does when standard output is not a
// terminal; `clears` counts the calls.
class ScriptedConsole final : public Console {
  public:
    explicit ScriptedConsole(std::string input = {}) : input_(std::move(input)) {}

    void write(std::string_view text) override {
        out += text;
        transcript += text;
    }
    void writeDirect(std::string_view text) override {
        direct += text;
        transcript += text;
    }
    void clearScreen() override { ++clears; }
    std::string_view lineEnd() const override { return lineEndText; }
    int readKey() override {
        return typed_.key([this](char* buffer, std::size_t size) { return fill(buffer, size); });
    }
    std::optional<std::string> readLine() override {
        return typed_.line([this](char* buffer, std::size_t size) { return fill(buffer, size); },
                           *this);
    }

    // What was written to standard output, to direct output, and both in the order written.
    std::string out;
    std::string direct;
    std::string transcript;
    int clears = 0;
    // What the console ends a report line with: a host's line end.
    std::string lineEndText = "\n";

    bool inputExhausted() const { return position_ >= input_.size() && typed_.heldBytes() == 0; }
    std::size_t keysRead() const { return position_ - typed_.heldBytes(); }

  private:
    // The script is given in blocks, as a pipe gives its bytes.
    std::size_t fill(char* buffer, std::size_t size) {
        const std::size_t n = std::min(size, input_.size() - position_);
        input_.copy(buffer, n, position_);
        position_ += n;
        return n;
    }

    std::string input_;
    std::size_t position_ = 0;
    ConsoleInput typed_;
};

}  // namespace orfzelk
