#include "writers/maintenance_sections.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/in_process.h"

namespace orfzelk {
namespace {

using testing::dos;

std::string sections(const std::vector<std::string>& paths, bool os2, ModeFlags modes = {}) {
    testing::InProcess run;
    run.session.modes = modes;
    run.session.site.messagePath = "C:\\FIDO\\Msg";
    run.session.site.useOs2Tools = os2;
    for (const std::string& path : paths)
        run.session.echoAreas.add(path, "n/a");
    LineWriter out;
    writeMaintenanceSections(run.session, out);
    EXPECT_EQ(run.console.transcript, "");
    return out.bytes();
}

const std::string kNoAreas =
    dos(":sqp\n"
        "cls\n"
        "PAUSE\n"
        "goto sqmnt\n"
        "REM  for SQInfo (structural information) on all message areas *\n"
        ":sqi\n"
        "cls\n"
        "PAUSE\n"
        "goto sqmnt\n"
        "REM  for SQFix (fixing) all message areas * lastread pointer will be lost!\n"
        ":sqf\n"
        "cls\n"
        "echo.\n"
        "if not exist C:\\FIDO\\Msg\\*.XX? goto keepem\n"
        "echo Delete bad area (*.XX?) msg files? n/y\n"
        "CHOOZY N2 Y1\n"
        "if errorlevel 2 goto keepem\n"
        "echo.\n"
        "echo Deleting *.XX? files .. Standby ..\n"
        "Del C:\\FIDO\\Msg\\*.XX?\n"
        ":keepem\n"
        "echo.\n"
        "PAUSE\n"
        "goto sqmnt\n"
        "REM  for SQREIDX (fixing) all message areas * Index structure\n"
        ":sqr\n"
        "cls\n"
        "PAUSE\n"
        "goto sqmnt\n"
        "REM  for SQSET (setting) squish msg areas *\n"
        ":sqs\n"
        "cls\n"
        "echo.\n"
        "echo SQSet operation(s) complete. Please run SQPack\n"
        "PAUSE\n"
        "goto sqmnt\n");

const std::string kTwoAreasPlain =
    dos(":sqp\n"
        "cls\n"
        "SQPack  C:\\FIDO\\Msg\\LOCAL\n"
        "SQPack  D:\\Long\\Path\\Of\\More\\Than\\29\\Chars\\FIDOTEST\n"
        "PAUSE\n"
        "goto sqmnt\n"
        "REM  for SQInfo (structural information) on all message areas *\n"
        ":sqi\n"
        "cls\n"
        "SQInfo C:\\FIDO\\Msg\\LOCAL -q\n"
        "SQInfo D:\\Long\\Path\\Of\\More\\Than\\29\\Chars\\FIDOTEST -q\n"
        "PAUSE\n"
        "goto sqmnt\n"
        "REM  for SQFix (fixing) all message areas * lastread pointer will be lost!\n"
        ":sqf\n"
        "cls\n"
        "SQFix C:\\FIDO\\Msg\\LOCAL\n"
        "SQFix D:\\Long\\Path\\Of\\More\\Than\\29\\Chars\\FIDOTEST\n"
        "echo.\n"
        "if not exist C:\\FIDO\\Msg\\*.XX? goto keepem\n"
        "echo Delete bad area (*.XX?) msg files? n/y\n"
        "CHOOZY N2 Y1\n"
        "if errorlevel 2 goto keepem\n"
        "echo.\n"
        "echo Deleting *.XX? files .. Standby ..\n"
        "Del C:\\FIDO\\Msg\\*.XX?\n"
        ":keepem\n"
        "echo.\n"
        "PAUSE\n"
        "goto sqmnt\n"
        "REM  for SQREIDX (fixing) all message areas * Index structure\n"
        ":sqr\n"
        "cls\n"
        "SQReidx C:\\FIDO\\Msg\\LOCAL\n"
        "SQReidx D:\\Long\\Path\\Of\\More\\Than\\29\\Chars\\FIDOTEST\n"
        "PAUSE\n"
        "goto sqmnt\n"
        "REM  for SQSET (setting) squish msg areas *\n"
        ":sqs\n"
        "cls\n"
        "SQSet C:\\FIDO\\Msg\\LOCAL\n"
        "SQSet D:\\Long\\Path\\Of\\More\\Than\\29\\Chars\\FIDOTEST\n"
        "echo.\n"
        "echo SQSet operation(s) complete. Please run SQPack\n"
        "PAUSE\n"
        "goto sqmnt\n");

const std::string kOneAreaTwiceOs2 =
    dos(":sqp\n"
        "cls\n"
        "SQPackP  C:\\FIDO\\Msg\\LOCAL\n"
        "SQPackP  C:\\FIDO\\Msg\\LOCAL\n"
        "PAUSE\n"
        "goto sqmnt\n"
        "REM  for SQInfo (structural information) on all message areas *\n"
        ":sqi\n"
        "cls\n"
        "SQInfoP C:\\FIDO\\Msg\\LOCAL -q\n"
        "SQInfoP C:\\FIDO\\Msg\\LOCAL -q\n"
        "PAUSE\n"
        "goto sqmnt\n"
        "REM  for SQFix (fixing) all message areas * lastread pointer will be lost!\n"
        ":sqf\n"
        "cls\n"
        "SQFixP C:\\FIDO\\Msg\\LOCAL\n"
        "SQFixP C:\\FIDO\\Msg\\LOCAL\n"
        "echo.\n"
        "if not exist C:\\FIDO\\Msg\\*.XX? goto keepem\n"
        "echo Delete bad area (*.XX?) msg files? n/y\n"
        "CHOOZY N2 Y1\n"
        "if errorlevel 2 goto keepem\n"
        "echo.\n"
        "echo Deleting *.XX? files .. Standby ..\n"
        "Del C:\\FIDO\\Msg\\*.XX?\n"
        ":keepem\n"
        "echo.\n"
        "PAUSE\n"
        "goto sqmnt\n"
        "REM  for SQREIDX (fixing) all message areas * Index structure\n"
        ":sqr\n"
        "cls\n"
        "SQReidxP C:\\FIDO\\Msg\\LOCAL\n"
        "SQReidxP C:\\FIDO\\Msg\\LOCAL\n"
        "PAUSE\n"
        "goto sqmnt\n"
        "REM  for SQSET (setting) squish msg areas *\n"
        ":sqs\n"
        "cls\n"
        "SQSetP C:\\FIDO\\Msg\\LOCAL\n"
        "SQSetP C:\\FIDO\\Msg\\LOCAL\n"
        "echo.\n"
        "echo SQSet operation(s) complete. Please run SQPack\n"
        "PAUSE\n"
        "goto sqmnt\n");

TEST(maintenance_sections_test, writes_the_sections_line_for_line) {
    const std::string local = "C:\\FIDO\\Msg\\LOCAL";
    const struct {
        const char* what;
        std::vector<std::string> paths;
        bool os2;
        const std::string& text;
    } cases[] = {
        {"no areas, plain", {}, false, kNoAreas},
        {"no areas, OS/2: no tool line, so the same text", {}, true, kNoAreas},
        {"two areas, plain, paths whole and in table order",
         {local, "D:\\Long\\Path\\Of\\More\\Than\\29\\Chars\\FIDOTEST"},
         false,
         kTwoAreasPlain},
        {"an area listed twice, OS/2 tools", {local, local}, true, kOneAreaTwiceOs2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sections(c.paths, c.os2), c.text) << c.what;
}

TEST(maintenance_sections_test, line_count_is_36_plus_5_per_area) {
    const std::vector<std::string> paths(7, "C:\\X");
    const std::string text = sections(paths, false);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 36 + 5 * 7);
}

// Whichever tool asks for them, the sections are the same: no mode flag can drop the region.
TEST(maintenance_sections_test, the_mode_flags_do_not_change_the_sections) {
    const std::string plain = sections({"C:\\FIDO\\Msg\\LOCAL"}, false);
    const ModeFlags flagSets[] = {
        {.addMode = true}, {.listMode = true}, {.sizeMode = true}, {.removeMode = true}};
    for (const ModeFlags& modes : flagSets)
        EXPECT_EQ(sections({"C:\\FIDO\\Msg\\LOCAL"}, false, modes), plain);
}

}  // namespace
}  // namespace orfzelk
