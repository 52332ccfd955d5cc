#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orfzelk {

// Everything the tools do with the operator's console. Two implementations: the real terminal
// (terminal_console.h) and a scripted one for tests (tests/support/scripted_console.h).
class Console {
  public:
    static constexpr int kEndOfInput = -1;

    virtual ~Console() = default;

    // Standard output.
    virtual void write(std::string_view text) = 0;
    // Direct console output, used for a few failure messages. Standard output is flushed first,
    // so the two streams keep their order on the screen.
    virtual void writeDirect(std::string_view text) = 0;
    virtual void clearScreen() = 0;
    // One key, without Enter and without echo: a byte 0-255, or kEndOfInput.
    virtual int readKey() = 0;
    // One typed line without its line end (LF, and a CR before it), of at most kMaxTypedLine
    // bytes (console_input.h). At the end of input with nothing read it gives nothing.
    virtual std::optional<std::string> readLine() = 0;
    // What ends a line of the report and of the log: the host's own text line end ("\r\n" on
    // Windows), whether the stream is the console, a pipe or a file. The dialogues keep their
    // bytes as they are.
    virtual std::string_view lineEnd() const { return "\n"; }
};

// `text` with each "\n" written as `lineEnd`. A "\r" before it is the text's own, such as the CR of
// a DOS line in a diff, and stays.
std::string withLineEnds(std::string_view text, std::string_view lineEnd);

// The conventions every dialogue follows, built on the primitives above.

// "Press a key" wait: one key without echo, ignored. At the end of input it simply goes on.
void waitForKey(Console& console);

// One key; the program echoes the byte itself. kEndOfInput echoes nothing.
int readKeyWithEcho(Console& console);

// Prints the question, reads one key with echo, folds it to upper case and asks the whole
// question again until the key is Y or N. At the end of input the answer is N (nothing echoed).
bool askYesNo(Console& console, std::string_view question);

// A typed line; the end of input gives an empty line.
std::string readTypedLine(Console& console);

}  // namespace orfzelk
