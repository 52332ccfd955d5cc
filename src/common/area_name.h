#pragma once

#include <string>
#include <string_view>

namespace orfzelk {

inline constexpr std::size_t kMaxAreaNameLength = 39;

// Whether an area name may go into the control files and the batch file: at most 39
// characters, only the printable bytes 0x21-0x7E, none of the characters that the tosser, the
// editor or the command interpreter give a meaning to, and not made only of dots.
// An empty name is not safe either.
bool isSafeAreaName(std::string_view name);

// The name for the console: every byte outside 0x21-0x7E shown as \xNN.
std::string showAreaName(std::string_view name);

}  // namespace orfzelk
