/*
 * Pins down which area names are accepted for a control file, which short names count as DOS
 * devices, and how a name with unprintable bytes is shown. Tables of picked names hold the rules
 * that depend on several characters together, such as the length limit, device names and the flag
 * "-$". A sweep over byte values, places and lengths then checks the rules for single bytes
 * against a plain restatement of them.
 */
#include "common/area_name.h"

#include <gtest/gtest.h>

#include <string>

namespace orfzelk {
namespace {

TEST(area_name_test, refuses_names_that_would_break_a_control_file) {
    // Names of 39 characters pass and 40 fail. ABC-XXXXX$DEF shortens to ABC-$DEF, which holds
    // "-$"; with one letter less the short name is ABC-X$DE, and the name passes.
    const struct {
        std::string name;
        bool safe;
    } cases[] = {
        {"FIDO.TEST", true},
        {"R50.SYSOP", true},
        {std::string(39, 'A'), true},
        {std::string(40, 'A'), false},
        {"", false},
        {"...", false},
        {".A.", true},
        {"HAS SPACE", false},
        {"TAB\tX", false},
        {"HIGH\xb0", false},
        {"DEL\x7f", false},
        {"A\"B", false},
        {"A*B", false},
        {"A+B", false},
        {"A,B", false},
        {"A/B", false},
        {"A:B", false},
        {"A;B", false},
        {"A<B", false},
        {"A=B", false},
        {"A>B", false},
        {"A?B", false},
        {"A[B", false},
        {"A\\B", false},
        {"A]B", false},
        {"A|B", false},
        {"A&B", false},
        {"A%B", false},
        {"A^B", false},
        {"A-B_C!#$'()@{}~`", true},
        {"X-$m9", false},
        {"A-$", false},
        {"A-B$", true},
        // The short name of a long name joins its first and last four characters.
        {"ABC-XXXXX$DEF", false},
        {"ABC-XXXXX$DE", true},
        {"-A", false},
        {"A-", true},
        {"CON", false},
        {"con", false},
        {"Nul.Txt", false},
        {"LPT1.TXT", false},
        {"AUX.X.Y", false},
        {"PRN", false},
        {"COM9", false},
        {"COM0", false},
        {"lpt0.log", false},
        {"CLOCK$", false},
        {"Kbd$.X", false},
        {"SCREEN$", false},
        {"MOUSE$", false},
        {"POINTER$", false},
        {"CONIN$", false},
        {"conout$", false},
        {"CLOCK", true},
        {"CONIN", true},
        {"COM10", true},
        {"LPT", true},
        {"CONS", true},
        {"X.CON", true},
        // Long names are judged by the short name they get: "CON_LONG" is no device.
        {"CON.VERY.LONG", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSafeAreaName(c.name), c.safe) << c.name;
}

// The bytes of a name are judged several at a time: a byte counts wherever it stands, at every
// length, also where the steps overlap.
TEST(area_name_test, judges_each_byte_at_every_place_of_every_length) {
    // These are refused at any place. '-' and '.' are missing here because their place or the rest
    // of the name decides, as the condition below spells out.
    const std::string forbidden = "\"*+,/:;<=>?[\\]|&%^";
    for (std::size_t length = 1; length <= kMaxAreaNameLength; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int byte = 0; byte < 256; ++byte) {
                const char c = static_cast<char>(byte);
                // Q is neutral filler, so the byte under test alone decides the result.
                std::string name(length, 'Q');
                name[at] = c;
                // The range is tested on the int, because a char from 0x80 up is negative where
                // char is signed.
                const bool allowed = byte > 0x20 && byte < 0x7F &&
                                     forbidden.find(c) == std::string::npos &&
                                     !(at == 0 && c == '-') && !(length == 1 && c == '.');
                // Stops at the first wrong byte; a broken rule could otherwise report many
                // thousands of names.
                ASSERT_EQ(isSafeAreaName(name), allowed) << length << " " << at << " " << byte;
            }
            std::string dots(length, '.');
            EXPECT_FALSE(isSafeAreaName(dots)) << length;
            // One ordinary letter among the dots is enough to make the name acceptable, wherever
            // it stands.
            dots[at] = 'Q';
            EXPECT_TRUE(isSafeAreaName(dots)) << length << " " << at;
            // The pair "-$" needs two bytes, so it starts at the second place and slides to the
            // end.
            if (at > 0) {
                std::string flag(length, 'Q');
                flag[at - 1] = '-';
                flag[at] = '$';
                EXPECT_FALSE(isSafeAreaName(flag)) << length << " " << at;
            }
        }
    }
}

TEST(area_name_test, a_device_is_named_by_the_base_before_the_first_dot) {
    // The base has to match whole, in either case: COM10 and POINTER$X are no devices, and .CON
    // has an empty base. The bytes 0xB9 and 0xC3 are '9' and 'C' with the high bit set and must
    // not be taken for them.
    const struct {
        const char* shortName;
        bool device;
    } cases[] = {
        {"pointer$.x", true}, {"POINTER$X", false}, {"CON.", true},      {"Com1.TXT", true},
        {"COM10", false},     {".CON", false},      {"CO", false},       {"NUL.A.B", true},
        {"LPT\xb9", false},   {"\xc3ON", false},    {"AUXILIAR", false}, {"conout$", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isDosDeviceName(c.shortName), c.device) << c.shortName;
}

TEST(area_name_test, shows_unprintable_bytes_as_hex) {
    // A blank counts as unprintable here, and the hex digits come out in upper case.
    EXPECT_EQ(showAreaName("A B\x1b[2J\xff"), "A\\x20B\\x1B[2J\\xFF");
}

}  // namespace
}  // namespace orfzelk
