/*
 * Keeps the sample files and expected screen texts as constants and joins them into whole results.
 * Each piece is written once: the mail.bat variants share a head and a tail around a different
 * maintenance region, and answerPaths puts the console text together in the order of the
 * questions. The constants build on earlier ones, so a piece must stay above the text that uses
 * it.
 */
#pragma once

// A small point set up for the orphan tool: its three control files, the homeless messages of its
// Bad.Sqd, and what the control files and the console hold after each way through the dialogue.
// Shared by the in-process dialogue tests and the end-to-end tests of the binary.

#include <string>
#include <vector>

#include "support/in_process.h"
#include "support/maintenance_region.h"
#include "support/vor_cfg.h"

namespace orfzelk::testing::point {

// Must agree with the message root given in vorCfg: it is that root with Msg added, and the new
// area lines of both updated files use it.
inline const std::string kMessagePath = "C:\\FIDO\\Msg";
inline const std::string kBossNode = "2:2448/41";

// The call names its namespace because this function has the same name and would otherwise be
// found first.
inline std::string vorCfg(const std::string& os = "DOS") {
    return testing::vorCfg({.messageRoot = "C:\\FIDO", .bossNode = kBossNode, .osName = os});
}

// Three homeless messages from two areas; the third spells the first area in lower case.
inline std::string badSqd() {
    // The length is given because the text holds zero bytes; without it the string would end after
    // three characters.
    std::string bytes = std::string("SD\x01\0\0\0\0\0", 8);
    const char* areas[] = {"NET.SYSOP.CHAT", "TEST", "net.sysop.chat"};
    int number = 0;
    for (const char* area : areas) {
        bytes += "From Somebody To All Subject Hello " + std::to_string(++number);
        bytes += std::string(40, '\0');
        // The control byte stands in a literal of its own: A is a hexadecimal digit, so joined to
        // AREA it would be read as part of the escape. The closing zero is also made by length,
        // since appending it as a literal would add nothing.
        bytes += std::string("\x01") + "AREA:" + area + "\x01MSGID: 2:2448/99 1234abcd" +
                 std::string(1, '\0');
        bytes += "Hello, this message came from an area this point does not know yet.\r";
        bytes += std::string(60, ' ');
    }
    return bytes;
}

// LOCAL has a limit of its own and no downlink, so a new line copied from the last area would
// differ from the one expected. The routing lines after the areas show that new lines go behind
// the last area and not at the end of the file.
inline const std::string kSquishCfg =
    dos("; Squish configuration of point 2:2448/41.7\n"
        "Address 2:2448/41.7\n"
        "NetFile C:\\FIDO\\Inbound\n"
        "; VOR MaxMsg -$m200\n"
        "EchoArea FIDO.TEST      C:\\FIDO\\Msg\\FIDOTEST  -$m200  2:2448/41\n"
        "EchoArea LOCAL          C:\\FIDO\\Msg\\LOCAL     -$m100\n"
        "; Routing\n"
        "Route Hold No-Arc *\n");

// The old text with two lines put in before the routing comment. The area name is padded to eleven
// characters plus two blanks, so TEST is followed by nine blanks and NET.SYSOP.CHAT, being longer,
// by two.
inline const std::string kSquishCfgUpdated =
    dos("; Squish configuration of point 2:2448/41.7\n"
        "Address 2:2448/41.7\n"
        "NetFile C:\\FIDO\\Inbound\n"
        "; VOR MaxMsg -$m200\n"
        "EchoArea FIDO.TEST      C:\\FIDO\\Msg\\FIDOTEST  -$m200  2:2448/41\n"
        "EchoArea LOCAL          C:\\FIDO\\Msg\\LOCAL     -$m100\n"
        "EchoArea  NET.SYSOP.CHAT  C:\\FIDO\\Msg\\NET_CHAT  -$m200  2:2448/41\n"
        "EchoArea  TEST         C:\\FIDO\\Msg\\TEST      -$m200  2:2448/41\n"
        "; Routing\n"
        "Route Hold No-Arc *\n");

// The Fido Netmail line comes before the first Squish Echo line, so it is outside the block. The
// block is the two Squish lines, and the Editor line ends it.
inline const std::string kMsgedCfg =
    dos("; Msged configuration\n"
        "Name \"Point Sysop\"\n"
        "Fido Netmail \"Netmail\" C:\\FIDO\\Netmail\n"
        "Squish Echo \"Fido test area\" C:\\FIDO\\Msg\\FIDOTEST FIDO.TEST\n"
        "Squish Echo \"Local\" C:\\FIDO\\Msg\\LOCAL LOCAL\n"
        "Editor C:\\BIN\\EDIT.COM\n");

// Both new lines stand between LOCAL and the Editor line, in the order in which the areas are
// pending.
inline const std::string kMsgedCfgUpdated =
    dos("; Msged configuration\n"
        "Name \"Point Sysop\"\n"
        "Fido Netmail \"Netmail\" C:\\FIDO\\Netmail\n"
        "Squish Echo \"Fido test area\" C:\\FIDO\\Msg\\FIDOTEST FIDO.TEST\n"
        "Squish Echo \"Local\" C:\\FIDO\\Msg\\LOCAL LOCAL\n"
        "Squish Echo  \"NET.SYSOP.CHAT   Echo\"  C:\\FIDO\\Msg\\NET_CHAT  NET.SYSOP.CHAT\n"
        "Squish Echo  \"TEST             Echo\"  C:\\FIDO\\Msg\\TEST        TEST\n"
        "Editor C:\\BIN\\EDIT.COM\n");

// Here the exit code of the dialogue has its use: 1 sends the batch back to toss again, 0 lets it
// end. The menu tests run from 5 down because errorlevel is true for the given number and those
// above it; the other way round, the first test would catch every choice.
inline const std::string kMailBatHead =
    dos("@echo off\n"
        "REM Mail batch of point 2:2448/41.7\n"
        ":toss\n"
        "squish in out squash link -cSquish.Cfg\n"
        "orfzelk\n"
        "if errorlevel 1 goto toss\n"
        "goto end\n"
        ":maint\n"
        "CHOOZY P1 I2 F3 R4 S5\n"
        "if errorlevel 5 goto sqs\n"
        "if errorlevel 4 goto sqr\n"
        "if errorlevel 3 goto sqf\n"
        "if errorlevel 2 goto sqi\n"
        "goto sqp\n"
        "REM  for SQPack (packing) all message areas *\n");
inline const std::string kMailBatTail =
    dos(":dos\n"
        "echo Leaving to DOS\n"
        "goto end\n"
        ":sqmnt\n"
        "goto maint\n"
        ":end\n");

// Made by an earlier run, before LOCAL was added to squish.cfg by hand.
inline const std::string kMailBat =
    kMailBatHead + maintenanceRegion("fidotest") + "\r\n" + kMailBatTail;
// Expected when mail.bat is updated but squish.cfg is not: the region is made from the areas
// squish.cfg then has, so LOCAL comes in and the pending areas stay out.
inline const std::string kMailBatWithOldAreas =
    kMailBatHead + maintenanceRegion("fidotest_local") + "\r\n" + kMailBatTail;
// Expected when squish.cfg was updated first, so the two new areas are in the region too, under
// their short names.
inline const std::string kMailBatWithNewAreas =
    kMailBatHead + maintenanceRegion("fidotest_local_net_chat_test") + "\r\n" + kMailBatTail;

// The console from the summary of the scan on.
inline const std::string kSummary =
    "\n3 homeless messages found in BAD.SQD\n\n"
    "* OrfZelk 1 = NET.SYSOP.CHAT\n"
    "* OrfZelk 2 = TEST\n";
// The blank lines around each question are part of its text and differ from one to the next. The
// answers are joined straight on, so a changed newline here alters the paths that ask it.
inline const std::string kSquishQuestion = "\nUpdate your SQUISH.CFG? y/n ";
inline const std::string kMsgedQuestion = "\n\nUpdate your  MSGED.CFG? y/n ";
inline const std::string kMailQuestion = "\nUpdate  your  MAIL.BAT? y/n ";
inline const std::string kTossQuestion = "\nProceed with message TOSS? y/n ";
// Ends without a newline, unlike the two texts after it; the msged.cfg question that follows
// begins with two.
inline const std::string kSquishDone =
    "\n\nMessage Base limiter = -$m200\n\n"
    "Adding Orphan areas to your Squish.Cfg - Squish.Cfg editing complete!";
inline const std::string kMsgedDone =
    "\nAdding Orphan areas to your Msged.Cfg - Msged.Cfg editing complete!\n";
inline const std::string kMailDone =
    "\nAdding Orphan areas to your Mail.Bat - Mail.Bat editing complete!\n";
inline const std::string kSquishDeclined =
    "\n\nIt is important to update the SQUISH.CFG! Other functions are dependent on\n"
    "its contents. Your message base utilities are one of them. You will need to\n"
    "either run this function again or manually edit the configuration files ...\n";
inline const std::string kMsgedDeclined =
    "\n\nIt is important to update the message base utility function. Failure to do\n"
    "so prohibits newly added areas from being seen by the maintenance features.\n\n";
inline const std::string kClosingNotices =
    "\nNOTE:\n\nYour SQUISH and MSGED configuration files need to be updated with new message\n"
    "areas. Also The MAIL.BAT needs to be changed to \"see\" these new areas for it\n"
    "to be able to call maintenance functions on them.\n"
    "If you do not allow ORFZELK\n"
    "to do this, you should either delete the file named BAD.SQD or manually edit\n"
    "edit the above files so these messages can be properly placed..\n\n"
    "Press a key to continue ... \n";

// One way through the dialogue: the keys, and what the run leaves behind ("<missing>" for a
// backup that must not exist).
struct AnswerPath {
    // Printed when a check fails, to tell which path it was.
    const char* name;
    // One key for each question in order, then one for the toss question or for the wait at the
    // end.
    std::string keys;
    int exitCode;
    std::string console;
    // Each file is followed by its backup, which holds the text from before the update when the
    // file was changed.
    std::string squishCfg, squishBak, msgedCfg, msgedBak, mailBat, mailBak;
    int clears;  // screen clears by the dialogue
};

// Made at each call, from constants that are set up by the time a test runs.
inline std::vector<AnswerPath> answerPaths() {
    const std::string none = "<missing>";
    // The paths that update msged.cfg go on to the toss question, the other two to the closing
    // notices. Only a toss answered with Y gives exit code 1 and a cleared screen. A key is echoed
    // as typed, so the path with small letters expects n and y. After N for mail.bat a newline is
    // expected, while after Y the editing text brings its own.
    return {
        {"N N N", "NNN ", 0,
         kSummary + kSquishQuestion + "N" + kSquishDeclined + kMsgedQuestion + "N" +
             kMsgedDeclined + kMailQuestion + "N\n" + kClosingNotices,
         kSquishCfg, none, kMsgedCfg, none, kMailBat, none, 0},
        {"N N Y", "nny ", 0,
         kSummary + kSquishQuestion + "n" + kSquishDeclined + kMsgedQuestion + "n" +
             kMsgedDeclined + kMailQuestion + "y" + kMailDone + kClosingNotices,
         kSquishCfg, none, kMsgedCfg, none, kMailBatWithOldAreas, kMailBat, 0},
        {"N Y N, TOSS Y", "NYNY", 1,
         kSummary + kSquishQuestion + "N" + kSquishDeclined + kMsgedQuestion + "Y" + kMsgedDone +
             kMailQuestion + "N\n" + kTossQuestion + "Y\n",
         kSquishCfg, none, kMsgedCfgUpdated, kMsgedCfg, kMailBat, none, 1},
        {"Y Y Y, TOSS N", "YYYN", 0,
         kSummary + kSquishQuestion + "Y" + kSquishDone + kMsgedQuestion + "Y" + kMsgedDone +
             kMailQuestion + "Y" + kMailDone + kTossQuestion + "N\n",
         kSquishCfgUpdated, kSquishCfg, kMsgedCfgUpdated, kMsgedCfg, kMailBatWithNewAreas, kMailBat,
         0},
    };
}

}  // namespace orfzelk::testing::point
