/*
 * Checks how the text of orfzelk.cfg becomes a Settings value and a list of warnings.
 * parseSettings works on text alone; readSettingFile gets the text from a file system first and
 * also reports how that read went. A wrong line adds warnings and leaves the values set so far, or
 * the defaults, in place. AcceptFrom differs: once given it restricts, even if none of its
 * addresses can be used.
 */
#include "catalogue/setting_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace orfzelk {
namespace {

// Turns the patterns back into text, in their order, so that they compare with plain strings.
// acceptFrom must be set, so this suits only settings read from a text with an AcceptFrom line.
std::vector<std::string> patternTexts(const Settings& settings) {
    std::vector<std::string> texts;
    for (const AddressPattern& pattern : settings.acceptFrom.value())
        texts.push_back(addressPatternText(pattern));
    return texts;
}

TEST(setting_file_test, a_missing_file_means_every_default) {
    testing::MemoryFileSystem files;
    const SettingsRead read = readSettingFile(files);
    // A missing file has a state of its own, apart from the failed read in the last test, and
    // gives no warning.
    EXPECT_TRUE(read.read.missing());
    EXPECT_TRUE(read.warnings.empty());
    const Settings& settings = read.settings;
    EXPECT_EQ(settings.refuseFile, "orfzelk.ref");
    EXPECT_FALSE(settings.acceptFrom);
    // An unset acceptFrom accepts an address that nothing named; an empty list would refuse it.
    EXPECT_TRUE(settings.accepts({2, 5020, 1042}));
    EXPECT_EQ(settings.maxNewAreas, 20u);
    EXPECT_FALSE(settings.logFile);
    EXPECT_FALSE(settings.areafixPassword);
    EXPECT_EQ(settings.areafixName, "AreaFix");
    EXPECT_EQ(settings.sysopName, "Sysop");
    // The file is asked for once, under its lower-case name. Reading the settings does not open
    // the refuse file they name.
    EXPECT_EQ(files.read, std::vector<std::string>{"orfzelk.cfg"});
}

TEST(setting_file_test, reads_every_keyword_in_any_case_around_comments_and_blank_lines) {
    testing::MemoryFileSystem files;
    // The file is stored in capitals and found by its lower-case name. Ctrl-Z (\x1a) ends the
    // text, so the MaxNewAreas 7 behind it is not read and 5 stands.
    files.put("ORFZELK.CFG",
              "; ORFZELK settings\r\n"
              "\r\n"
              "RefuseFile C:\\FIDO\\Refuse.Lst   ; masks of tags\r\n"
              "acceptfrom 2:5020/1042 2:5020/*\n"
              "  ACCEPTFROM\t*:463/68\r\n"
              "MaxNewAreas 5\r\n"
              "\t\r\n"
              "LOGFILE orfzelk.log\r\n"
              "AreafixPassword Secret\r\n"
              "AreaFixName  Area Manager  \r\n"
              "sysopname Ann Ross;the operator\r\n"
              "\x1a"
              "MaxNewAreas 7\r\n");
    const SettingsRead read = readSettingFile(files);
    EXPECT_TRUE(read.read.ok());
    EXPECT_TRUE(read.warnings.empty());
    const Settings& settings = read.settings;
    EXPECT_EQ(settings.refuseFile, "C:\\FIDO\\Refuse.Lst");
    // A second AcceptFrom line adds to the first instead of replacing it.
    EXPECT_EQ(patternTexts(settings),
              (std::vector<std::string>{"2:5020/1042", "2:5020/*", "*:463/68"}));
    EXPECT_EQ(settings.maxNewAreas, 5u);
    EXPECT_EQ(settings.logFile, "orfzelk.log");
    EXPECT_EQ(settings.areafixPassword, "Secret");
    // Blanks around a name are dropped and the one inside it stays. In the next value the comment
    // starts at the semicolon, although no blank stands before it.
    EXPECT_EQ(settings.areafixName, "Area Manager");
    EXPECT_EQ(settings.sysopName, "Ann Ross");
}

TEST(setting_file_test, a_wrong_line_is_one_warning_and_the_rest_still_applies) {
    const SettingsRead read = parseSettings(
        "MaxNewArea 3\r\n"                           // 1
        "MaxNewAreas 4\r\n"                          // 2
        "MaxNewAreas many\r\n"                       // 3
        "MaxNewAreas 1 2\r\n"                        // 4
        "MaxNewAreas\r\n"                            // 5
        "MaxNewAreas 4294967296\r\n"                 // 6
        "RefuseFile\r\n"                             // 7
        "RefuseFile a.ref b.ref\r\n"                 // 8
        "RefuseFile bad\x01name\r\n"                 // 9
        "LogFile ; none\r\n"                         // 10
        "AcceptFrom 2:5020/1042 2:5020 1:2/3.4\r\n"  // 11
        "AcceptFrom\r\n"                             // 12
        "AreafixPassword two words\r\n"              // 13
        "SysopName   \r\n"                           // 14
        "AreafixName Area\x7f!Fix\r\n"               // 15
        "\x01Keyword 1\r\n"                          // 16
        "RefuseFile good.ref\r\n");
    const std::vector<SettingWarning> expected = {
        {"orfzelk.cfg", 1, "unknown keyword \"MaxNewArea\""},
        {"orfzelk.cfg", 3, "MaxNewAreas \"many\" is no whole number"},
        {"orfzelk.cfg", 4, "MaxNewAreas takes one number, not 2"},
        {"orfzelk.cfg", 5, "MaxNewAreas needs a number"},
        {"orfzelk.cfg", 6, "MaxNewAreas \"4294967296\" is larger than 4294967295"},
        {"orfzelk.cfg", 7, "RefuseFile needs a path"},
        {"orfzelk.cfg", 8, "RefuseFile takes one word, not 2"},
        {"orfzelk.cfg", 9, "RefuseFile \"bad\\x01name\" holds a control byte"},
        {"orfzelk.cfg", 10, "LogFile needs a path"},
        {"orfzelk.cfg", 11, "AcceptFrom \"2:5020\" is no address zone:net/node (* for any part)"},
        {"orfzelk.cfg", 11, "AcceptFrom \"1:2/3.4\" is no address zone:net/node (* for any part)"},
        {"orfzelk.cfg", 12, "AcceptFrom needs at least one address"},
        {"orfzelk.cfg", 13, "AreafixPassword takes one word, not 2"},
        {"orfzelk.cfg", 14, "SysopName needs a name"},
        {"orfzelk.cfg", 15, "AreafixName \"Area\\x7F!Fix\" holds a control byte"},
        {"orfzelk.cfg", 16, "unknown keyword \"\\x01Keyword\""},
    };
    EXPECT_EQ(read.warnings, expected);
    EXPECT_EQ(read.settings.maxNewAreas, 4u);
    EXPECT_EQ(read.settings.refuseFile, "good.ref");
    EXPECT_EQ(patternTexts(read.settings), std::vector<std::string>{"2:5020/1042"});
    EXPECT_FALSE(read.settings.logFile);
    EXPECT_FALSE(read.settings.areafixPassword);
    EXPECT_EQ(read.settings.areafixName, "AreaFix");
    EXPECT_EQ(read.settings.sysopName, "Sysop");
    EXPECT_EQ(settingWarningText(read.warnings[0]),
              "orfzelk.cfg line 1: unknown keyword \"MaxNewArea\"");
}

// A mistyped address must not open the point to everyone. "2:5020/1O42" has a letter O in its
// node, so the list stays empty and both addresses are refused, whereas a commented-out line
// counts as not given and both are accepted.
TEST(setting_file_test, accept_from_given_restricts_even_when_its_addresses_are_wrong) {
    const NodeAddress boss{2, 5020, 1042};
    const NodeAddress other{2, 463, 68};
    const struct {
        const char* file;
        bool acceptsBoss;
        bool acceptsOther;
    } cases[] = {
        {"", true, true},
        {"AcceptFrom 2:5020/1042\r\n", true, false},
        {"AcceptFrom 2:5020/1042\r\nAcceptFrom 2:463/68\r\n", true, true},
        {"AcceptFrom 2:*/*\r\n", true, true},
        {"AcceptFrom *:5020/*\r\n", true, false},
        {"AcceptFrom 2:5020/1O42\r\n", false, false},
        {"AcceptFrom\r\n", false, false},
        {"; AcceptFrom 2:5020/1042\r\n", true, true},
    };
    for (const auto& c : cases) {
        const Settings settings = parseSettings(c.file).settings;
        EXPECT_EQ(settings.accepts(boss), c.acceptsBoss) << c.file;
        EXPECT_EQ(settings.accepts(other), c.acceptsOther) << c.file;
    }
}

TEST(setting_file_test, lines_end_in_cr_lf_or_lf_and_a_last_line_may_have_none) {
    // The third text ends in a bare CR and the fourth has Ctrl-Z right after the value; neither
    // byte may become part of the file name.
    for (const char* file :
         {"MaxNewAreas 3\r\nRefuseFile r.ref\r\n", "MaxNewAreas 3\nRefuseFile r.ref",
          "MaxNewAreas 3\r\nRefuseFile r.ref\r", "MaxNewAreas 3\nRefuseFile r.ref\x1a\r\n"}) {
        const SettingsRead read = parseSettings(file);
        EXPECT_TRUE(read.warnings.empty()) << file;
        EXPECT_EQ(read.settings.maxNewAreas, 3u) << file;
        EXPECT_EQ(read.settings.refuseFile, "r.ref") << file;
    }
    // Line numbers count every line, the blank and comment lines too.
    const SettingsRead read = parseSettings("\n; note\r\n\nBogus\n");
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_EQ(read.warnings[0].line, 4u);
}

TEST(setting_file_test, a_file_that_cannot_be_read_gives_its_reason_and_the_defaults) {
    testing::MemoryFileSystem files;
    files.put("orfzelk.cfg", "MaxNewAreas 3\r\n");
    // The file exists, but its first read fails.
    files.failReadsAfter(0);
    const SettingsRead read = readSettingFile(files);
    EXPECT_EQ(read.read.status, FileResult::Status::failed);
    EXPECT_FALSE(read.read.reason.empty());
    // The 3 in the file must not get through: after a failed read the settings are the defaults as
    // a whole.
    EXPECT_EQ(read.settings.maxNewAreas, kDefaultMaxNewAreas);
    EXPECT_TRUE(read.warnings.empty());
}

}  // namespace
}  // namespace orfzelk
