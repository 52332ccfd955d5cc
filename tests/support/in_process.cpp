/*
 * Puts "\r" before each "\n" without looking back, so "a\r\n" becomes "a\r\r\n".
 */
#include "support/in_process.h"

namespace orfzelk::testing {

std::string dos(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

}  // namespace orfzelk::testing
