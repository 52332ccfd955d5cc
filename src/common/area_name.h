#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orfzelk {

inline constexpr std::size_t kMaxAreaNameLength = 39;
inline constexpr std::size_t kShortNameLength = 8;

// The 8-character message-base directory name of an area: the name itself when it is short
// enough, else its first and last four characters with every dot made an underscore.
std::string makeShortName(std::string_view name);

// Whether a short name, before its first dot, names a DOS device (CON, PRN, AUX, NUL, COM0-COM9,
// LPT0-LPT9, CLOCK$, KBD$, SCREEN$, MOUSE$, POINTER$, CONIN$, CONOUT$, any letter case): a message
// base of that name would open the device instead.
bool isDosDeviceName(std::string_view shortName);

// Whether an area name may go into the control files and the batch file: at most 39
// characters, only the printable bytes 0x21-0x7E, none of the characters that the tosser, the
// editor or the command interpreter give a meaning to, and not made only of dots. It may not
// begin with "-" or hold "-$" (the tosser and the editor would read a flag there), and its short
// name may neither hold "-$" nor be a DOS device. An empty name is not safe either.
bool isSafeAreaName(std::string_view name);

// Whether a text stands as one word, taken literally, in a command line of a batch file: no
// blank, no control byte, and none of & | < > ^ % , ; = " (command interpreters split commands
// at &, | and ^, redirect at < and >, expand at %, and read , ; = as blanks).
bool isBatchSafeText(std::string_view text);

// The name for the console: every byte outside 0x21-0x7E shown as \xNN.
std::string showAreaName(std::string_view name);

}  // namespace orfzelk
