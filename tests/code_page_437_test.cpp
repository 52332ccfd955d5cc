/*
 * Checks the conversion between code page 437 bytes and glyphs in both directions, and of whole
 * strings to UTF-16 and UTF-8.
 */
#include "common/code_page_437.h"

#include <gtest/gtest.h>

namespace orfzelk {
namespace {

TEST(code_page_437_test, the_glyphs_of_the_texts_and_the_control_characters) {
    // Byte 0x04 becomes a diamond, but 0x01, the line ends and the bell keep their own values.
    const struct {
        unsigned char byte;
        char16_t glyph;
    } cases[] = {
        {0xB0, u'\u2591'}, {0xB2, u'\u2593'}, {0xC4, u'\u2500'}, {0x04, u'\u2666'},
        {0x82, u'\u00E9'}, {0xFF, u'\u00A0'}, {'\n', u'\n'},     {'\r', u'\r'},
        {'\a', u'\a'},     {'A', u'A'},       {0x01, u'\x01'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437::glyphOf(c.byte), c.glyph) << int(c.byte);
        EXPECT_EQ(cp437::byteOf(c.glyph), c.byte) << int(c.byte);
    }
    EXPECT_EQ(cp437::glyphsOf("\x04 1\xB2\n"), u"\u2666 1\u2593\n");
}

TEST(code_page_437_test, every_byte_comes_back_and_unknown_glyphs_read_as_a_question_mark) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop. A full round trip also proves that no two bytes share a glyph.
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(cp437::byteOf(cp437::glyphOf(static_cast<unsigned char>(byte))), byte) << byte;
    }
    EXPECT_EQ(cp437::byteOf(u'\u20AC'), '?');  // the euro sign
    EXPECT_EQ(cp437::byteOf(u'\u0416'), '?');
}

TEST(code_page_437_test, utf8_gives_the_glyphs_and_leaves_control_characters_alone) {
    // One, two and three bytes of UTF-8.
    EXPECT_EQ(cp437::utf8Of("\x04 1\xB0\xB2\xC4\xDB\x82\xFF\r\n\a\x01"),
              "\u2666 1\u2591\u2593\u2500\u2588\u00E9\u00A0\r\n\a\x01");
}

}  // namespace
}  // namespace orfzelk
