/*
 * Hashes and compares names with their ASCII letters folded. Both must fold alike, or equal names
 * would get different hashes and a lookup would miss them.
 */
#include "common/ascii_case_set.h"

#include "common/text.h"

namespace orfzelk {

std::size_t AsciiCaseHash::operator()(std::string_view text) const noexcept {
    // FNV-1a over the upper-cased bytes.
    std::size_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(toUpperAscii(c));
        hash *= 1099511628211ULL;
    }
    return hash;
}

bool AsciiCaseEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    return equalsIgnoreCase(a, b);
}

}  // namespace orfzelk
