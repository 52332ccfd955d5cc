/*
 * Replays a fixed string as keyboard input and records output in memory. Key and line reads share
 * one ConsoleInput, which pulls script bytes through fill, so both advance the same position.
 */
#include "common/scripted_console.h"

#include <algorithm>

namespace orfzelk {

void ScriptedConsole::write(std::string_view text) {
    out += text;
    transcript += text;
}

void ScriptedConsole::writeDirect(std::string_view text) {
    direct += text;
    transcript += text;
}

void ScriptedConsole::clearScreen() {
    ++clears;
}

// The script is given in blocks, as a pipe gives its bytes.
std::size_t ScriptedConsole::fill(char* buffer, std::size_t size) {
    // position_ never passes the script's size, so the subtraction cannot wrap; a used-up script
    // gives 0.
    const std::size_t n = std::min(size, input_.size() - position_);
    input_.copy(buffer, n, position_);
    position_ += n;
    return n;
}

int ScriptedConsole::readKey() {
    return typed_.key([this](char* buffer, std::size_t size) { return fill(buffer, size); });
}

std::optional<std::string> ScriptedConsole::readLine() {
    return typed_.line([this](char* buffer, std::size_t size) { return fill(buffer, size); },
                       *this);
}

}  // namespace orfzelk
