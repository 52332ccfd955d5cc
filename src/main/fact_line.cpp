/*
 * Joins a fact's kind and its fields with tabs, passing the fields but not the kind through the
 * escaping.
 */
#include "main/fact_line.h"

#include "common/text.h"

namespace orfzelk {

std::string factField(std::string_view field) {
    std::string shown;
    shown.reserve(field.size());
    for (const char c : field) {
        // Taken as unsigned, since a signed char would make bytes from 0x80 up negative and so
        // escape them.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += formatText("\\x%02X", byte);
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string factLine(std::string_view kind, std::initializer_list<std::string_view> fields) {
    std::string line(kind);
    for (const std::string_view field : fields) {
        line += '\t';
        line += factField(field);
    }
    return line;
}

}  // namespace orfzelk
