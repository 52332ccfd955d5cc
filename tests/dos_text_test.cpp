// A Ctrl-Z ends the text of squish.cfg, msged.cfg and mail.bat as the tosser, the editor and the
// command interpreter read them: nothing after it is a line, new lines go before it, and it
// stays at the end with whatever follows it.

#include <gtest/gtest.h>

#include "catalogue/defined_areas.h"
#include "catalogue/echo_area_table.h"
#include "common/control_file.h"
#include "common/lines.h"
#include "support/in_process.h"
#include "support/maintenance_region.h"
#include "support/shown_steps.h"
#include "writers/mail_bat.h"
#include "writers/msged_writer.h"

namespace orfzelk {
namespace {

using testing::InProcess;

// In each case text and tail put together give the input again, so nothing is lost by the split.
// The Ctrl-Z itself belongs to the tail, and a second one has no meaning of its own: it is just a
// byte of the tail, as the third case shows.
TEST(dos_text_test, the_text_ends_at_the_first_ctrl_z) {
    const struct {
        std::string bytes;
        std::string text;
        std::string tail;
    } cases[] = {
        {"a\r\nb\r\n", "a\r\nb\r\n", ""},
        {"a\r\n\x1a", "a\r\n", "\x1a"},
        {"a\x1a\r\nb\x1a", "a", "\x1a\r\nb\x1a"},
        {"\x1a", "", "\x1a"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const DosText text = splitDosText(c.bytes);
        EXPECT_EQ(text.text, c.text);
        EXPECT_EQ(text.tail, c.tail);
    }
}

TEST(dos_text_test, an_update_edits_the_lines_before_it_and_keeps_the_tail) {
    InProcess run;
    // The literal is split after the escape because the "E" of EchoArea is a hex digit and would
    // be read as part of it. What follows the Ctrl-Z looks like an area line on purpose: the edit
    // must not see it.
    const std::string before =
        "one\r\ntwo\r\n\x1a"
        "EchoArea JUNK C:\\J\r\n";
    run.dir.write("squish.cfg", before);
    std::vector<std::string> seen;
    const auto edit = [&](const LineList& current, LineWriter& out) {
        for (const Line& line : current) {
            seen.emplace_back(line.text);
            out.copy(line);
        }
        out.add("three");
        return EditDecision::commit;
    };
    EXPECT_EQ(testing::updateShown(run.files, run.console, "squish.cfg", "squish.bak", edit),
              UpdateStatus::changed);
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(run.dir.read("squish.cfg"),
              "one\r\ntwo\r\nthree\r\n\x1a"
              "EchoArea JUNK C:\\J\r\n");
    // The backup is the whole old file and not just the text before the Ctrl-Z.
    EXPECT_EQ(run.dir.read("squish.bak"), before);
}

TEST(dos_text_test, readers_of_squish_cfg_see_no_area_after_it) {
    InProcess run;
    // Area B is well formed and stands on a line of its own, so only the Ctrl-Z before it can keep
    // it out. Two separate readers are checked, the table of echo areas and the defined areas.
    run.dir.write("squish.cfg", "EchoArea A C:\\M\\A\r\n\x1a\r\nEchoArea B C:\\M\\B\r\n");
    const EchoAreaRead read = readEchoAreaTable(run.files);
    ASSERT_TRUE(read.table);
    EXPECT_EQ(read.table->size(), 1u);
    const DefinedAreas defined = definedAreasOf(readSquishCfg(run.files));
    EXPECT_TRUE(defined.defines("A"));
    EXPECT_FALSE(defined.defines("B"));
}

TEST(dos_text_test, msged_cfg_gets_its_new_lines_before_it) {
    InProcess run;
    SiteConfig site;
    site.messagePath = "C:\\M";
    // The Ctrl-Z follows the last line end directly. A new line put at the plain end of the file
    // would land behind it, where the editor no longer reads.
    run.dir.write("msged.cfg", "Squish Echo \"Old\" C:\\M\\OLD OLD\r\n\x1a");
    EXPECT_EQ(testing::insertMsgedAreasShown(run.console, run.files, site, {{"NEW", "NEW"}})
                  .update.status,
              UpdateStatus::changed);
    EXPECT_EQ(run.dir.read("msged.cfg"),
              "Squish Echo \"Old\" C:\\M\\OLD OLD\r\n"
              "Squish Echo  \"NEW              Echo\"  C:\\M\\NEW         NEW\r\n\x1a");
}

TEST(dos_text_test, mail_bat_keeps_it_after_the_regenerated_region) {
    InProcess run;
    SiteConfig site;
    site.messagePath = "C:\\M";
    // The Ctrl-Z here ends the area table after A, so both rewrites below work from one area.
    run.dir.write("squish.cfg", "EchoArea A C:\\M\\A\r\n\x1a");
    // A region that starts only after the Ctrl-Z is no region.
    run.dir.write("mail.bat", "head\r\n\x1a:sqp\r\nold\r\n:dos\r\n");
    EXPECT_EQ(
        testing::rewriteMailBatShown(run.console, run.files, site, readEchoAreaTable(run.files))
            .update.status,
        UpdateStatus::unchanged);
    EXPECT_EQ(run.dir.read("mail.bat"), "head\r\n\x1a:sqp\r\nold\r\n:dos\r\n");

    // Now the region lies before the Ctrl-Z and is replaced. The text ends with "tail", which has
    // no line end before the Ctrl-Z; none may be added, or the bytes after ":dos" would change.
    run.dir.write("mail.bat", ":sqp\r\nold\r\n:dos\r\ntail\x1a\r\n");
    EXPECT_EQ(
        testing::rewriteMailBatShown(run.console, run.files, site, readEchoAreaTable(run.files))
            .update.status,
        UpdateStatus::changed);
    const std::string after = run.dir.read("mail.bat");
    // The region of C:\M\A; the lines after ":dos" with their Ctrl-Z stay.
    EXPECT_EQ(after, testing::maintenanceRegion("m_a") + "\r\n:dos\r\ntail\x1a\r\n");
}

}  // namespace
}  // namespace orfzelk
