/*
 * Builds the dialogues' waits, questions and typed lines on the Console primitives alone, keeping
 * no state between calls.
 */
#include "common/console.h"

#include "common/text.h"

namespace orfzelk {

void waitForKey(Console& console) {
    (void)console.readKey();
}

int readKeyWithEcho(Console& console) {
    const int key = console.readKey();
    // Tested before the cast, which would turn -1 into a 0xFF byte on the screen.
    if (key != Console::kEndOfInput)
        console.write(std::string(1, static_cast<char>(key)));
    return key;
}

bool askYesNo(Console& console, std::string_view question) {
    for (;;) {
        console.write(question);
        const int key = readKeyWithEcho(console);
        // Without this exit, ended input would match neither letter and the question would repeat.
        if (key == Console::kEndOfInput)
            return false;
        const char answer = toUpperAscii(static_cast<char>(key));
        if (answer == 'Y')
            return true;
        if (answer == 'N')
            return false;
    }
}

std::string withLineEnds(std::string_view text, std::string_view lineEnd) {
    std::string out;
    // For 1600 bytes this reserves 1700, room for 100 line ends that each grow by one.
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            out += lineEnd;
        else
            out += c;
    }
    return out;
}

std::string readTypedLine(Console& console) {
    // The caller cannot tell ended input from a bare Enter.
    return console.readLine().value_or(std::string());
}

}  // namespace orfzelk
