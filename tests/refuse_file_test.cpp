/*
 * Checks how the bytes of a refuse file become masks, how a tag is looked up among them, and how
 * tags are appended or taken out. The work is on strings, without a file system: RefuseList
 * parses, while appendRemovedTags and takeOutTags return new bytes with a report on the tags.
 * Several tests parse the edited bytes again, to show that a written line refuses the tag it was
 * written for and not a similar one.
 */
#include "catalogue/refuse_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tag_mask.h"

namespace orfzelk {
namespace {

// Fixed so that the dated comment is predictable: it comes out as "01 Jan 27 03:12:44", with a
// two-digit year.
const DateTime kNight{2027, 1, 1, 3, 12, 44};

// The masks of a file and their line indices, as "index:mask".
std::vector<std::string> masksOf(std::string_view bytes) {
    std::vector<std::string> masks;
    const RefuseList list(bytes);
    for (const RefuseMask& mask : list.masks())
        masks.push_back(std::to_string(mask.lineIndex) + ":" + std::string(mask.mask));
    return masks;
}

// The mask that refuses `tag` first, or "" when none does.
std::string refusing(const RefuseList& list, std::string_view tag) {
    // firstMatch gives a null pointer when no mask fits. The text is copied out, so the result
    // does not depend on the list, which may be a temporary.
    const RefuseMask* mask = list.firstMatch(tag);
    return mask ? std::string(mask->mask) : std::string();
}

TEST(refuse_file_test, reads_one_mask_a_line_without_comments_and_blank_lines) {
    EXPECT_TRUE(masksOf("").empty());
    EXPECT_TRUE(masksOf("\r\n\r\n; only comments\r\n  ;\tindented\r\n \t \r\n").empty());
    EXPECT_EQ(
        masksOf("; masks\r\n"
                "FIDO.JUNK\r\n"
                "\r\n"
                "  R50.*\n"
                "\tRU.[!A-M]*   as the boss sends them\r\n"
                "X;Y\r\n"
                "LAST\r"),
        (std::vector<std::string>{"1:FIDO.JUNK", "3:R50.*", "4:RU.[!A-M]*", "5:X;Y", "6:LAST"}));
    // The text ends at its first Ctrl-Z.
    EXPECT_EQ(masksOf("A\r\nB\x1a\r\nC\r\n"), (std::vector<std::string>{"0:A", "1:B"}));
}

TEST(refuse_file_test, the_first_mask_in_file_order_refuses_a_tag) {
    const std::string bytes =
        "FIDO.JUNK\r\n"
        "R50.*\r\n"
        "r50.sysop\r\n"
        "*.SYSOP\r\n"
        "A[#]1\r\n"
        "FIDO.JUNK\r\n";
    // File order decides, not how exact a mask is. FIDO.JUNK stands at index 0 and again at 5, and
    // the earlier line is the one reported.
    const RefuseList list(bytes);
    EXPECT_EQ(refusing(list, "FIDO.JUNK"), "FIDO.JUNK");
    EXPECT_EQ(refusing(list, "fido.junk"), "FIDO.JUNK");
    EXPECT_EQ(refusing(list, "R50.SYSOP"), "R50.*");  // the mask before its own line
    EXPECT_EQ(refusing(list, "SU.SYSOP"), "*.SYSOP");
    EXPECT_EQ(refusing(list, "A#1"), "A[#]1");
    // In brackets # is the character itself; outside them it matches a digit, which would have let
    // A01 through.
    EXPECT_EQ(refusing(list, "A01"), "");
    EXPECT_EQ(refusing(list, "FIDO.HAM"), "");
    EXPECT_EQ(list.firstMatch("FIDO.JUNK")->lineIndex, 0u);
    // A tag's own line is one without wildcards; the first of them.
    ASSERT_NE(list.exactLine("R50.SYSOP"), nullptr);
    // The mask R50.* at index 1 is passed over here, although firstMatch gives it for the same
    // tag.
    EXPECT_EQ(list.exactLine("R50.SYSOP")->lineIndex, 2u);
    EXPECT_EQ(list.exactLine("fido.junk")->lineIndex, 0u);
    // R50.* does match this tag, but a mask with wildcards is not the tag's own line.
    EXPECT_EQ(list.exactLine("R50.LOCAL"), nullptr);
    EXPECT_EQ(refusing(RefuseList(""), "FIDO.JUNK"), "");
}

TEST(refuse_file_test, removed_tags_are_appended_after_a_dated_comment) {
    // New lines take the first line ending found before any Ctrl-Z: "OLD\nOTHER\r\n" gets LF, and
    // text without one gets CRLF. An unfinished last line is ended first. Text goes in ahead of a
    // Ctrl-Z; in "OLD\x1aRUBBISH\n" the LF lies behind it, so CRLF is used.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"", "; removed 01 Jan 27 03:12:44\r\nFIDO.JUNK\r\nR50[#]1\r\n"},
        {"OLD\r\n", "OLD\r\n; removed 01 Jan 27 03:12:44\r\nFIDO.JUNK\r\nR50[#]1\r\n"},
        {"OLD\nOTHER\r\n", "OLD\nOTHER\r\n; removed 01 Jan 27 03:12:44\nFIDO.JUNK\nR50[#]1\n"},
        {"OLD", "OLD\r\n; removed 01 Jan 27 03:12:44\r\nFIDO.JUNK\r\nR50[#]1\r\n"},
        {"A\nB", "A\nB\n; removed 01 Jan 27 03:12:44\nFIDO.JUNK\nR50[#]1\n"},
        {"OLD\r\n\x1a", "OLD\r\n; removed 01 Jan 27 03:12:44\r\nFIDO.JUNK\r\nR50[#]1\r\n\x1a"},
        {"OLD\x1aRUBBISH\n",
         "OLD\r\n; removed 01 Jan 27 03:12:44\r\nFIDO.JUNK\r\nR50[#]1\r\n\x1aRUBBISH\n"},
    };
    for (const auto& c : cases) {
        const RefuseAppend append = appendRemovedTags(c.before, {"FIDO.JUNK", "R50#1"}, kNight);
        EXPECT_EQ(append.bytes, c.after) << c.before;
        EXPECT_TRUE(append.changed());
        const RefuseList list(append.bytes);
        EXPECT_EQ(refusing(list, "FIDO.JUNK"), "FIDO.JUNK");
        EXPECT_EQ(refusing(list, "R50#1"), "R50[#]1");
        // Had R50#1 been written without brackets, its # would match the 0 here and refuse another
        // area.
        EXPECT_EQ(refusing(list, "R5001"), "");
    }
}

TEST(refuse_file_test, a_tag_is_appended_once_and_only_where_a_line_can_hold_it) {
    const std::string before = "; by hand\r\nfido.junk\r\nR50.*\r\n";
    // FIDO.JUNK has its own line already, in another letter case. R50.SYSOP is appended although
    // R50.* matches it, since a mask is not its own line. new.area repeats a tag appended in this
    // same call. A leading semicolon is bracketed, or the line would read as a comment.
    const RefuseAppend append = appendRemovedTags(
        before,
        {"FIDO.JUNK", "R50.SYSOP", "NEW.AREA", "new.area", "", "TWO WORDS", "CTRL\x1a", ";SEMI"},
        kNight);
    EXPECT_EQ(append.bytes, before +
                                "; removed 01 Jan 27 03:12:44\r\n"
                                "R50.SYSOP\r\n"
                                "NEW.AREA\r\n"
                                "[;]SEMI\r\n");
    // The report gives the tags as they were passed in, not in their bracketed form.
    EXPECT_EQ(append.appended, (std::vector<std::string>{"R50.SYSOP", "NEW.AREA", ";SEMI"}));
    EXPECT_EQ(append.listed, (std::vector<std::string>{"FIDO.JUNK", "new.area"}));
    EXPECT_EQ(append.unwritable, (std::vector<std::string>{"", "TWO WORDS", "CTRL\x1a"}));
    EXPECT_EQ(refusing(RefuseList(append.bytes), ";SEMI"), "[;]SEMI");

    // Nothing to append leaves the bytes as they were, without a comment.
    const RefuseAppend none = appendRemovedTags(before, {"Fido.Junk"}, kNight);
    EXPECT_FALSE(none.changed());
    EXPECT_EQ(none.bytes, before);
}

TEST(refuse_file_test, an_added_tag_loses_its_own_lines_and_keeps_the_masks_that_match_it) {
    const std::string before =
        "; removed 01 Jan 27 03:12:44\r\n"
        "FIDO.JUNK\r\n"
        "R50.SYSOP\n"
        "fido.junk   and again\r\n"
        "FIDO.*\r\n"
        "A[#]1\r\n"
        "A#1\r\n"
        "FIDO.JUNKS\r\n"
        "FIDO.[J]UNK\r\n"
        "last";
    const RefuseTakeOut out = takeOutTags(before, {"Fido.Junk", "A#1", "R50.LOCAL"});
    EXPECT_TRUE(out.changed());
    // The line "fido.junk   and again" goes as well, because its mask ends at the blank. For the
    // tag A#1 the line A[#]1 goes and A#1 stays. The kept lines hold on to their own endings, and
    // the last one still has none.
    EXPECT_EQ(out.bytes,
              "; removed 01 Jan 27 03:12:44\r\n"
              "R50.SYSOP\n"
              "FIDO.*\r\n"
              "A#1\r\n"
              "FIDO.JUNKS\r\n"
              "FIDO.[J]UNK\r\n"
              "last");
    // One entry for each tag asked for, in that order, including R50.LOCAL, which had no line.
    ASSERT_EQ(out.tags.size(), 3u);
    EXPECT_EQ(out.tags[0].tag, "Fido.Junk");
    EXPECT_EQ(out.tags[0].linesTakenOut, 2u);
    // A class keeps the case of its letters: "FIDO.[J]UNK" is no tag's own line, and it matches
    // "Fido.Junk" but would not match "fido.junk".
    EXPECT_EQ(out.tags[0].matchingMasks, (std::vector<std::string>{"FIDO.*", "FIDO.[J]UNK"}));
    EXPECT_EQ(out.tags[1].linesTakenOut, 1u);
    EXPECT_TRUE(out.tags[1].matchingMasks.empty());  // "A#1" wants a digit
    EXPECT_EQ(out.tags[2].linesTakenOut, 0u);
    EXPECT_TRUE(out.tags[2].matchingMasks.empty());

    // The tail after a Ctrl-Z stays; a file without the tag's line stays as it was.
    EXPECT_EQ(takeOutTags("A\r\nB\r\n\x1a"
                          "B\r\n",
                          {"b"})
                  .bytes,
              "A\r\n\x1a"
              "B\r\n");
    const RefuseTakeOut none = takeOutTags("R50.*\r\n", {"R50.SYSOP"});
    EXPECT_FALSE(none.changed());
    EXPECT_EQ(none.bytes, "R50.*\r\n");
    // The masks that still match are reported even when no line was taken out.
    EXPECT_EQ(none.tags[0].matchingMasks, std::vector<std::string>{"R50.*"});
}

TEST(refuse_file_test, a_refuse_file_of_a_megabyte_is_read_and_searched) {
    // The tags of many nights' removals, then a few masks: every look-up is answered.
    std::string bytes;
    int lines = 0;
    // A tag line is at most 15 bytes at this size, so 1 MiB holds about 70,000 of them, above the
    // 50,000 checked below.
    while (bytes.size() < (std::size_t{1} << 20)) {
        if (lines % 1000 == 0)
            bytes += "; removed 01 Jan 27 03:12:44\r\n";
        bytes += "AREA" + std::to_string(lines) + ".TAG\r\n";
        ++lines;
    }
    bytes += "ZZ.*\r\n*.LAST\r\n";
    const RefuseList list(bytes);
    EXPECT_GT(list.masks().size(), 50000u);
    EXPECT_EQ(refusing(list, "area0.tag"), "AREA0.TAG");
    // The counter is raised after each line, so the last tag written has the number lines - 1.
    EXPECT_EQ(refusing(list, "AREA" + std::to_string(lines - 1) + ".TAG"),
              "AREA" + std::to_string(lines - 1) + ".TAG");
    EXPECT_EQ(refusing(list, "ZZ.TOP"), "ZZ.*");
    EXPECT_EQ(refusing(list, "AREA1.LAST"), "*.LAST");
    // A tag that nothing refuses has to be ruled out against the whole list, exact tags and the
    // two masks at the end alike.
    for (int i = 0; i < 10000; ++i)
        EXPECT_EQ(refusing(list, "NEW" + std::to_string(i) + ".AREA"), "");

    const RefuseTakeOut out = takeOutTags(bytes, {"AREA7.TAG"});
    EXPECT_EQ(out.tags[0].linesTakenOut, 1u);
    EXPECT_EQ(out.bytes.size(), bytes.size() - std::string("AREA7.TAG\r\n").size());
    EXPECT_EQ(refusing(RefuseList(out.bytes), "AREA7.TAG"), "");
}

}  // namespace
}  // namespace orfzelk
