#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

namespace orfzelk {

// A set of names in which ASCII letter case does not count, looked up by any view of a name
// without making a copy of it: hashed on the folded name.
struct AsciiCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept;
};
struct AsciiCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
};
using AsciiCaseSet = std::unordered_set<std::string, AsciiCaseHash, AsciiCaseEqual>;

}  // namespace orfzelk
