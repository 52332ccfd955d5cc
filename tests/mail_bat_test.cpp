#include "writers/mail_bat.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/batch_line_check.h"
#include "support/in_process.h"
#include "support/maintenance_region.h"
#include "support/shown_steps.h"
#include "writers/maintenance_sections.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::InProcess;

// The remark is no echo area despite its flag. LOCAL has a limit and FIDO.TEST has none, which
// gives the two kinds of row that regionFor builds.
const std::string kSquishCfg =
    dos("; VOR MaxMsg -$m200\n"
        "EchoArea LOCAL C:\\FIDO\\Msg\\LOCAL -$m200\n"
        "EchoArea FIDO.TEST C:\\FIDO\\Msg\\FIDOTEST\n");

// The ":dos" in here stands before the region, so it must not be taken for its end.
const std::string kHead =
    dos("@echo off\n"
        ":start\n"
        "squish in out squash\n"
        "if errorlevel 1 goto bad\n"
        ":dos\n"
        "REM the label above stays where it is\n");
// The start marker is in upper case and has text behind it, and must be recognised all the same.
// The hand-made edit is lost with the rest of the old region.
const std::string kOldRegion =
    dos(":SQP old label text\n"
        "cls\n"
        "SQPack  C:\\FIDO\\Msg\\GONE\n"
        "hand edit inside the region\n");
// The ":DOS menu" line ends the region and is itself kept. ":sqmnt" only begins like the start
// marker and must not open a second region. The last line has no line end, and has to stay that
// way.
const std::string kEndAndTail =
    dos(":DOS menu\n"
        "echo back\n"
        ":sqmnt\n"
        "goto start");
const std::string kMailBat = kHead + kOldRegion + kEndAndTail;

// The generated region for the areas of kSquishCfg; its text line for line is the subject of
// maintenance_sections_test.
std::string regionFor(std::string lineEnd, bool os2 = false) {
    SiteConfig site;
    site.messagePath = "C:\\FIDO\\Msg";
    site.useOs2Tools = os2;
    EchoAreaTable table;
    table.add("C:\\FIDO\\Msg\\LOCAL", "-$M200");
    table.add("C:\\FIDO\\Msg\\FIDOTEST", "n/a");
    LineWriter out(std::move(lineEnd));
    writeMaintenanceSections(site, table, out);
    return out.bytes();
}

struct MailBatPoint : InProcess {
    MailBatPoint() {
        site.messagePath = "C:\\FIDO\\Msg";
        dir.write("squish.cfg", kSquishCfg);
        dir.write("mail.bat", kMailBat);
    }
    // The rewrite as the adding dialogues call it, with the echo areas squish.cfg holds now.
    UpdateStatus rewrite() {
        areas = readEchoAreaTable(files);
        return testing::rewriteMailBatShown(console, files, site, areas).update.status;
    }

    SiteConfig site;
    EchoAreaRead areas;
};

TEST(mail_bat_test, regenerates_region_between_markers_and_keeps_the_rest) {
    MailBatPoint point;
    EXPECT_EQ(point.rewrite(), UpdateStatus::changed);
    EXPECT_EQ(point.dir.read("mail.bat"), kHead + regionFor("\r\n") + "\r\n" + kEndAndTail);
    EXPECT_EQ(point.dir.read("mail.bak"), kMailBat);
    EXPECT_EQ(point.dir.read("squish.cfg"), kSquishCfg);
    EXPECT_EQ(point.console.out,
              "\nAdding Orphan areas to your Mail.Bat - Mail.Bat editing complete!\n");
    EXPECT_EQ(point.console.direct, "");
    ASSERT_TRUE(point.areas.table);
    ASSERT_EQ(point.areas.table->size(), 2u);
    EXPECT_EQ((*point.areas.table)[0].areaPath, "C:\\FIDO\\Msg\\LOCAL");
    EXPECT_EQ((*point.areas.table)[1].areaPath, "C:\\FIDO\\Msg\\FIDOTEST");
}

// The notice of an area whose path the batch file would act on, as the step shows it.
std::string unsafePathNotice(int line, const std::string& shownPath) {
    return "\n! Squish.Cfg line " + std::to_string(line) + ": the path " + shownPath +
           " holds a control byte or one of & | < > ^ % ! , ; = \" that the batch file would act "
           "on; the area is left out of the maintenance sections.\n";
}
const std::string kAdding = "\nAdding Orphan areas to your Mail.Bat";
const std::string kComplete = " - Mail.Bat editing complete!\n";

TEST(mail_bat_test, a_bare_cr_in_an_area_line_of_squish_cfg_reaches_no_new_line) {
    MailBatPoint point;
    point.dir.write("squish.cfg",
                    "EchoArea LOCAL C:\\FIDO\\Msg\\LOCAL\r-$m200\r\n"
                    "EchoArea FIDO.TEST C:\\FIDO\\Msg\\FIDOTEST\r\r\n");
    EXPECT_EQ(point.rewrite(), UpdateStatus::changed);
    // A CR inside a line is part of the base, which the batch file would not take as it stands:
    // that area is left out. The CRs that end a line belong to its line end.
    const std::string written = point.dir.read("mail.bat");
    EXPECT_EQ(written, kHead + testing::maintenanceRegion("fidotest") + "\r\n" + kEndAndTail);
    EXPECT_EQ(point.console.out,
              kAdding + unsafePathNotice(1, "C:\\FIDO\\Msg\\LOCAL\\x0D-$m200") + kComplete);
    for (std::size_t cr = written.find('\r'); cr != std::string::npos;
         cr = written.find('\r', cr + 1))
        EXPECT_EQ(written[cr + 1], '\n') << "a bare CR at " << cr;
}

TEST(mail_bat_test, a_path_a_batch_interpreter_would_act_on_never_reaches_the_region) {
    // One area per character that cmd, OS/2's cmd or 4DOS act on (delayed expansion's "!" and
    // any control byte among them); each is left out with one notice naming its line, and the
    // region is written for the others.
    std::string squishCfg =
        "EchoArea FIDO.TEST C:\\FIDO\\Msg\\FIDOTEST\r\n"
        "EchoArea EVIL C:\\FIDO\\Msg\\X&del,/q,C:\\FIDO\\*.*\r\n";
    std::string notices;
    int line = 2;
    for (const char c : std::string_view("|<>^%!,;=\"\x01\r\x1B\x7F")) {
        const std::string path = std::string("C:\\FIDO\\Msg\\A") + c + "B";
        squishCfg += "EchoArea BAD" + std::to_string(line) + " " + path + " -$m50\r\n";
        ++line;
        const std::string shown = isControlByte(c)
                                      ? formatText("\\x%02X", static_cast<unsigned char>(c))
                                      : std::string(1, c);
        notices += unsafePathNotice(line, "C:\\FIDO\\Msg\\A" + shown + "B");
    }
    squishCfg += "EchoArea LOCAL C:\\FIDO\\Msg\\LOCAL\r\n";
    MailBatPoint point;
    point.dir.write("squish.cfg", squishCfg);
    EXPECT_EQ(point.rewrite(), UpdateStatus::changed);
    EXPECT_EQ(point.dir.read("mail.bat"),
              kHead + testing::maintenanceRegion("fidotest_local") + "\r\n" + kEndAndTail);
    const std::string mailBat = point.dir.read("mail.bat");
    const std::string region =
        mailBat.substr(kHead.size(), mailBat.find(":DOS menu") - kHead.size());
    for (const Line& written : LineList(region))
        EXPECT_EQ(testing::unsafeCommandLine(written.text), "") << written.text;
    // One notice per area, each naming its line of squish.cfg.
    EXPECT_EQ(point.console.out, kAdding +
                                     unsafePathNotice(2, "C:\\FIDO\\Msg\\X&del,/q,C:\\FIDO\\*.*") +
                                     notices + kComplete);
}

// The second rewrite changes nothing, so mail.bak keeps the original file.
TEST(mail_bat_test, two_rewrites_in_a_row_give_the_same_file) {
    MailBatPoint point;
    point.site.useOs2Tools = true;
    point.rewrite();
    const std::string first = point.dir.read("mail.bat");
    // Cleared so that the comparison below sees the second rewrite alone.
    point.console.out.clear();
    point.rewrite();
    // Everything the first rewrite put in, the separating line end included, counts as region and
    // is replaced, so nothing piles up.
    EXPECT_EQ(point.dir.read("mail.bat"), first);
    EXPECT_EQ(point.dir.read("mail.bak"), kMailBat);
    EXPECT_EQ(first, kHead + regionFor("\r\n", true) + "\r\n" + kEndAndTail);
    EXPECT_EQ(point.console.out,
              "\nAdding Orphan areas to your Mail.Bat - Mail.Bat left unchanged: nothing in it "
              "changes!\n");
}

TEST(mail_bat_test, new_lines_take_the_line_end_of_an_lf_file) {
    MailBatPoint point;
    point.dir.write("mail.bat", "head\n:sqp\nold\n:dos\ntail\n");
    point.rewrite();
    EXPECT_EQ(point.dir.read("mail.bat"), "head\n" + regionFor("\n") + "\n:dos\ntail\n");
}

TEST(mail_bat_test, without_start_marker_the_file_comes_out_unchanged) {
    MailBatPoint point;
    const std::string noRegion = kHead + kEndAndTail;
    point.dir.write("mail.bat", noRegion);
    EXPECT_EQ(point.rewrite(), UpdateStatus::unchanged);
    EXPECT_EQ(point.dir.read("mail.bat"), noRegion);
    EXPECT_FALSE(point.dir.exists("mail.bak"));
    EXPECT_EQ(point.console.out,
              "\nAdding Orphan areas to your Mail.Bat - Mail.Bat left unchanged: nothing in it "
              "changes!\n");
}

TEST(mail_bat_test, start_marker_without_end_marker_leaves_the_file_unchanged) {
    const std::string cases[] = {
        kHead + kOldRegion + "echo no end marker\r\n",
        dos(":dos\nhead\n:sqp\nold\n"),
        "head\r\n:sqp",
    };
    for (const std::string& mailBat : cases) {
        MailBatPoint point;
        point.dir.write("mail.bat", mailBat);
        EXPECT_EQ(point.rewrite(), UpdateStatus::abandoned);
        EXPECT_EQ(point.dir.read("mail.bat"), mailBat);
        EXPECT_FALSE(point.dir.exists("mail.bak"));
        EXPECT_EQ(point.console.out, "\nAdding Orphan areas to your Mail.Bat");
        EXPECT_EQ(point.console.direct,
                  "\n\rMail.Bat left unchanged: the \":dos\" line that ends its maintenance region "
                  "is missing after \":sqp\".\n\r");
    }
}

TEST(mail_bat_test, missing_squish_cfg_leaves_the_file_unchanged) {
    MailBatPoint point;
    std::remove(point.dir.file("squish.cfg").c_str());
    point.dir.write("mail.bak", "older backup");
    EXPECT_EQ(point.rewrite(), UpdateStatus::abandoned);
    EXPECT_EQ(point.dir.read("mail.bat"), kMailBat);
    EXPECT_EQ(point.dir.read("mail.bak"), "older backup");
    EXPECT_EQ(point.console.out, "\nAdding Orphan areas to your Mail.Bat");
    EXPECT_EQ(point.console.direct,
              "\n\rAccess Failure!\n\r"
              "Mail.Bat left unchanged: its maintenance sections list the echo areas of "
              "Squish.Cfg, which could not be read.\n\r");
}

TEST(mail_bat_test, missing_mail_bat_is_reported_and_nothing_is_made) {
    MailBatPoint point;
    std::remove(point.dir.file("mail.bat").c_str());
    EXPECT_EQ(point.rewrite(), UpdateStatus::failed);
    EXPECT_EQ(point.console.out, "\n");
    EXPECT_EQ(point.console.direct, "\n\rAccess failure!\n\r");
    EXPECT_FALSE(point.dir.exists("mail.bat"));
    EXPECT_FALSE(point.dir.exists("mail.bak"));
}

TEST(mail_bat_test, failing_rewrite_leaves_every_file_byte_identical) {
    for (const bool readOnlyDirectory : {false, true}) {
        if (readOnlyDirectory && !testing::host::readOnlyDirectoriesExist())
            continue;
        MailBatPoint point;
        point.dir.write("Mail.Bak", "older backup");
        if (readOnlyDirectory) {
            point.dir.setMode(".", 0555);
        } else {
            point.dir.setMode("mail.bat", 0444);
        }
        EXPECT_EQ(point.rewrite(), UpdateStatus::failed);
        point.dir.setMode(".", 0755);
        EXPECT_EQ(point.dir.read("mail.bat"), kMailBat);
        EXPECT_EQ(point.dir.read("Mail.Bak"), "older backup");
        EXPECT_FALSE(point.dir.holdsSpelling("mail.bak"));
        EXPECT_EQ(point.dir.read("squish.cfg"), kSquishCfg);
        // A read-only file is refused before the step begins; a read-only directory refuses the
        // backup after the progress line.
        EXPECT_EQ(point.console.out, readOnlyDirectory ? kAdding : "\n");
        EXPECT_EQ(
            point.console.direct,
            readOnlyDirectory
                ? "\n\r! Can't update mail.bat: the backup mail.bak could not be written (the "
                  "directory is read-only); mail.bat is unchanged.\n\r"
                : "\n\r! Can't update mail.bat: the file is read-only; mail.bat is "
                  "unchanged.\n\r");
    }
}

}  // namespace
}  // namespace orfzelk
