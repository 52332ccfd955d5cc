/*
 * Checks which lines of a squish.cfg text define an area tag: a sample with a commented, an
 * indented, a near-miss and a tagless line is parsed once, then asked for tags that must and must
 * not be found.
 */
#include "catalogue/defined_areas.h"

#include <gtest/gtest.h>

namespace orfzelk {
namespace {

TEST(defined_areas_test, tags_of_every_area_line_match_in_any_letter_case) {
    const std::string bytes =
        "EchoArea FIDO.SYSOP C:\\FIDO\\Msg\\FIDOYSOP -$m200 2:2448/44\r\n"
        "echoarea\tSecure  C:\\FIDO\\Msg\\SECURE -0\r\n"
        "; EchoArea COMMENTED C:\\FIDO\\Msg\\COMMENT\r\n"
        "NetArea NETMAIL C:\\FIDO\\Msg\\NETMAIL\r\n"
        "badarea BAD_MSGS C:\\FIDO\\Msg\\BAD\r\n"
        "DupeArea\tDUPES C:\\FIDO\\Msg\\DUPES\r\n"
        "LocalArea PRIVATE C:\\FIDO\\Msg\\PRIVATE\r\n"
        "  NetArea INDENTED C:\\FIDO\\Msg\\INDENTED\r\n"
        "NetAreas OTHER C:\\FIDO\\Msg\\OTHER\r\n"
        "EchoArea\r\n"
        "EchoArea LAST\r";  // a last line that ends in a bare CR
    const DefinedAreas defined = definedAreasOf(LineList(bytes));
    // Seven of the eleven lines count: the comment, the indented NetArea, the longer word NetAreas
    // and the EchoArea without a tag add nothing.
    EXPECT_EQ(defined.size(), 7u);
    for (const char* name : {"FIDO.SYSOP", "fido.sysop", "SECURE", "secure", "LAST", "NETMAIL",
                             "bad_msgs", "DUPES", "PRIVATE"})
        EXPECT_TRUE(defined.defines(name)) << name;
    for (const char* name : {"COMMENTED", "INDENTED", "OTHER", "FIDO", "", "C:\\FIDO\\Msg\\SECURE"})
        EXPECT_FALSE(defined.defines(name)) << name;
}

}  // namespace
}  // namespace orfzelk
