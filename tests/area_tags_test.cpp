/*
 * Feeds one small Squish-style config, held as a string, through the line reader, the row table
 * and the tag lookups, and compares what comes back with fixed expectations. The config text is
 * split into a LineList, each line that parses becomes a table row, and a tag is then looked up
 * both among the lines and among the rows. Line numbers count from 0 over every line, row numbers
 * only over lines that gave a row, so the two drift apart.
 */
#include "catalogue/area_tags.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orfzelk {
namespace {

// The lines that give rows are 1, 3, 4, 5, 6 and 9; the last one ends in a bare CR. A base
// without a drive letter gives a row; a tag without a base gives none.
const std::string kSquishCfg =
    "; EchoArea COMMENTED C:\\FIDO\\Msg\\COMMENT\r\n"
    "EchoArea  LOCAL      C:\\FIDO\\Msg\\LOCAL -$m200 2:240/5853\r\n"
    "  EchoArea INDENTED C:\\FIDO\\Msg\\INDENTED\r\n"
    "ECHOAREA NET.SYSOP C:\\FIDO\\Msg\\NET_SYSO\r\n"
    "EchoArea NOPATH \\FIDO\\Msg\\NOPATH -$m50\r\n"
    "echoarea Fido.Test\tC:\\FIDO\\Msg\\FIDO.TES -$m1000x\r\n"
    "EchoArea LOCAL D:\\OTHER\\LOCAL\r\n"
    "EchoArea\r\n"
    "EchoArea NOBASE \t\r\n"
    "EchoArea LAST C:\\FIDO\\Msg\\LAST\r";

// The table as the echo area reader fills it from those lines.
EchoAreaTable tableOf(const LineList& lines) {
    EchoAreaTable table;
    std::size_t index = 0;
    for (const Line& line : lines) {
        if (std::optional<EchoAreaRow> row = readEchoAreaLine(line.text)) {
            row->lineIndex = index;
            row->lineText = line.text;
            table.add(std::move(*row));
        }
        ++index;
    }
    return table;
}

TEST(area_tags_test, a_tag_finds_its_line_and_row_in_any_letter_case) {
    const LineList lines(kSquishCfg);
    const EchoAreaTable table = tableOf(lines);
    std::vector<std::string_view> texts;
    for (const Line& line : lines)
        texts.push_back(line.text);
    // Above the ten lines and six rows of the config, so it can't be mistaken for a real index.
    constexpr std::size_t kNone = 99;
    const struct {
        const char* tag;
        std::size_t line;  // kNone: no line
        std::size_t row;   // kNone: no row
    } cases[] = {
        {"LOCAL", 1, 0},
        {"local", 1, 0},
        {"net.sysop", 3, 1},
        {"FIDO.TEST", 5, 3},
        {"NOPATH", 4, 2},
        {"NOBASE", 8, kNone},
        {"last", 9, 5},
        {"INDENTED", kNone, kNone},
        {"COMMENTED", kNone, kNone},
        {"LOC", kNone, kNone},
        {"C:\\FIDO\\Msg\\LOCAL", kNone, kNone},
        {"", kNone, kNone},
    };
    for (const auto& c : cases) {
        const std::optional<TaggedLine> found = findTaggedLine(lines, c.tag);
        ASSERT_EQ(found.has_value(), c.line != kNone) << c.tag;
        const std::optional<std::size_t> row = rowOfTag(table, c.tag);
        EXPECT_EQ(row.value_or(kNone), c.row) << c.tag;
        if (!found)
            continue;
        EXPECT_EQ(found->lineIndex, c.line) << c.tag;
        EXPECT_EQ(found->row.value_or(kNone), c.row) << c.tag;
        EXPECT_EQ(found->text, texts.at(c.line)) << c.tag;
    }
}

TEST(area_tags_test, a_row_tells_its_tag_from_its_line) {
    const EchoAreaTable table = tableOf(LineList(kSquishCfg));
    EXPECT_EQ(echoAreaRowTag(table[3]), "Fido.Test");
    EXPECT_EQ(echoAreaRowTag(table[5]), "LAST");
    EchoAreaTable madeUp;
    // Added without a source line, so there is no tag to tell, and LOCAL doesn't match although
    // the base path ends in it.
    madeUp.add("C:\\FIDO\\Msg\\LOCAL", "n/a");
    EXPECT_EQ(echoAreaRowTag(madeUp[0]), "");
    EXPECT_FALSE(rowOfTag(madeUp, "LOCAL"));
}

TEST(area_tags_test, the_list_has_one_line_per_echo_area_line) {
    // Flags come out in upper case, what follows them is dropped, and a missing flag shows as n/a.
    // Both LOCAL lines stay, and NOBASE keeps its two tabs with nothing between.
    EXPECT_EQ(areaList(LineList(kSquishCfg)),
              "LOCAL\tC:\\FIDO\\Msg\\LOCAL\t-$M200\n"
              "NET.SYSOP\tC:\\FIDO\\Msg\\NET_SYSO\tn/a\n"
              "NOPATH\t\\FIDO\\Msg\\NOPATH\t-$M50\n"
              "Fido.Test\tC:\\FIDO\\Msg\\FIDO.TES\t-$M1000X\n"
              "LOCAL\tD:\\OTHER\\LOCAL\tn/a\n"
              "NOBASE\t\t\n"
              "LAST\tC:\\FIDO\\Msg\\LAST\tn/a\n");
    EXPECT_EQ(areaList(LineList("")), "");
}

}  // namespace
}  // namespace orfzelk
