#include "common/scripted_console.h"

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

int ScriptedConsole::readKey() {
    if (position_ >= input_.size())
        return kEndOfInput;
    return static_cast<unsigned char>(input_[position_++]);
}

std::optional<std::string> ScriptedConsole::readLine() {
    if (position_ >= input_.size())
        return std::nullopt;
    std::string line;
    while (position_ < input_.size()) {
        const char c = input_[position_++];
        if (c == '\n')
            break;
        line += c;
    }
    if (!line.empty() && line.back() == '\r' && input_[position_ - 1] == '\n')
        line.pop_back();
    return line;
}

}  // namespace orfzelk
