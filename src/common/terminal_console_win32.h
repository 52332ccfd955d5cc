#pragma once

#include <windows.h>

#include <optional>

namespace orfzelk {

// The byte a key event of the console gives: the character of a key pressed, in code page 437.
// Nothing for a key released or a key without a character (Shift, Ctrl, the arrows).
std::optional<unsigned char> keyOf(const KEY_EVENT_RECORD& key);

}  // namespace orfzelk
