#pragma once

#include <string>
#include <string_view>

// The character set of the program's texts and of control files written under DOS, for consoles
// that show Unicode.
namespace orfzelk::cp437 {

// The glyph of a byte. Bytes below 0x80 stand for themselves, so that line ends, the bell and
// the other control characters keep their effect; only 0x04, the diamond of the listings, is
// drawn as its glyph.
char16_t glyphOf(unsigned char byte);

// The byte whose glyph is `unit`; '?' when code page 437 has none.
unsigned char byteOf(char16_t unit);

std::u16string glyphsOf(std::string_view bytes);

// The glyphs of `bytes` in UTF-8, for terminals that show it.
std::string utf8Of(std::string_view bytes);

}  // namespace orfzelk::cp437
