/*
 * Runs the built program in a throwaway copy of the sample point and checks what its areafix
 * requests leave behind. The fixture prepares an empty netmail base and a setting file; a test
 * then starts the program with arguments or dialogue keys and reads the base and the serial file
 * back from disk. Expected lines are built from that serial, so it has to be read after the run it
 * belongs to.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/described_squish.h"
#include "support/run_program.h"
#include "support/squish_base_writer.h"
#include "support/temp_dir.h"
#include "support/text_assertions.h"

namespace orfzelk::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kData = "FIDO/Msg/NETMAIL.SQD";
constexpr const char* kIndex = "FIDO/Msg/NETMAIL.SQI";

std::string withoutCr(std::string text) {
    std::erase(text, '\r');
    return text;
}

// The sample point, its netmail area an empty Squish base (squish.cfg names it with "-$"), and
// a setting file with the areafix password that only its owner may read.
class areafix_tool_test : public ::testing::Test {
  protected:
    // The sample is copied first, because the base and orfzelk.cfg written afterwards have to
    // replace whatever the copy brought under those names.
    void SetUp() override {
        fs::copy(fs::path(ORFZELK_SOURCE_DIR) / "examples", dir.path(),
                 fs::copy_options::recursive);
        dir.write(kData, makeSquishBase({}).bytes);
        dir.write(kIndex, "");
        dir.write("orfzelk.cfg", "AreafixPassword s3cret\r\nSysopName Ann Other\r\n");
        fs::permissions(dir.file("orfzelk.cfg"), fs::perms::owner_read | fs::perms::owner_write);
    }

    // What the run printed, without the CRs of the report's line ends on Windows.
    ProgramRun orfzelk(const std::vector<std::string>& arguments, const std::string& input = {}) {
        // ORFZELK_DRIVE_C maps the DOS drive C: to the temporary point, so the base reported as
        // C:\FIDO\Msg\NETMAIL is the pair kData and kIndex. A run gets 10 seconds.
        ProgramRun run = runOrfzelkBinary(
            arguments, {dir.path(), input, {{"ORFZELK_DRIVE_C", dir.path()}}, 10s});
        std::erase(run.out, '\r');
        std::erase(run.err, '\r');
        return run;
    }

    // Parses both files afresh on each call, so a result kept from before a run does not show that
    // run's messages.
    std::optional<described::Base> base() const {
        return described::readBase(dir.read(kData), dir.read(kIndex));
    }

    // Takes the first eight characters of orfzelk.mid as the file stands now; a later request
    // changes them.
    std::string serial() const { return dir.read("orfzelk.mid").substr(0, 8); }

    TempDir dir;
};

TEST_F(areafix_tool_test, remove_writes_the_request_and_reports_its_fact) {
    const ProgramRun run = orfzelk({"--remove", "fido.sysop", "MSGED"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(
        holds(run.out, "\nrequest\t2:2448/44\t2:2448/44.7 " + serial() + "\t-FIDO.SYSOP -MSGED\n"));
    EXPECT_TRUE(lacks(run.out, "s3cret"));
    // The log keeps the request with its MSGID, for the robot's reply.
    EXPECT_TRUE(holds(withoutCr(dir.read("orfzelk.log")),
                      " ORFZ request 2:2448/44 2:2448/44.7 " + serial() + " -FIDO.SYSOP -MSGED\n"));
    EXPECT_TRUE(lacks(dir.read("orfzelk.log"), "s3cret"));
    const auto written = base();
    ASSERT_TRUE(written);
    // Stops the test here on any other count, since messages[0] and index[0] are read below.
    ASSERT_EQ(written->messages.size(), 1u);
    const described::Message& m = written->messages[0];
    EXPECT_EQ(m.to, "AreaFix");
    EXPECT_EQ(m.from, "Ann Other");
    EXPECT_EQ(m.subject, "s3cret");
    // Each line of the body ends in a lone CR, and the text ends in a NUL. The NUL is appended as
    // a char, since a string built from a literal would stop before it.
    EXPECT_EQ(m.text, std::string("-FIDO.SYSOP\r-MSGED\r--- ORFZELK 1.46\r") + '\0');
    // The index entry carries the hash of the recipient's name, not the sender's.
    EXPECT_EQ(written->index[0].hash, described::nameHash("AreaFix"));
}

TEST_F(areafix_tool_test, the_dialogue_tells_the_request_it_wrote) {
    const ProgramRun run = orfzelk({"-x"}, ".1\n\ny\r");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(holds(run.out,
                      "Accessing Mail.Bat   .. Standby..\n"
                      "orfzelk.ref refuses FIDO.SYSOP from now on: the network cannot bring it "
                      "back.\n"
                      "\nAreafix request written into C:\\FIDO\\Msg\\NETMAIL (a Squish "
                      "base): -FIDO.SYSOP, MSGID 2:2448/44.7 " +
                          serial() + "\n\n1 Area deleted out of the 1 specified..\n"))
        << run.out << run.err;
    const auto written = base();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->messages.size(), 1u);
}

TEST_F(areafix_tool_test, request_alone_and_its_dry_run) {
    const std::string before = dir.read(kData);
    const ProgramRun shown = orfzelk({"--request", "+NEW.AREA", "--dry-run"});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_EQ(shown.err, "");
    // The fact a real run would give, then the message.
    EXPECT_TRUE(holds(shown.out, "request\t2:2448/44\t2:2448/44.7 "));
    // The serial before this piece can't be predicted, and the dry run leaves no orfzelk.mid to
    // read it from, so the fact is matched in two parts around it.
    EXPECT_TRUE(holds(shown.out,
                      "\t+NEW.AREA\n"
                      "The areafix request that would be written into C:\\FIDO\\Msg\\NETMAIL (a "
                      "Squish base):\n"
                      "  From:       Ann Other, 2:2448/44.7\n"
                      "  To:         AreaFix, 2:2448/44\n"
                      "  Subject:    (AreafixPassword of orfzelk.cfg)\n"));
    // The subject is the password: the dry run shows where it comes from, never the password.
    EXPECT_FALSE(holds(shown.out, "s3cret"));
    EXPECT_TRUE(holds(shown.out, "  +NEW.AREA\n  --- ORFZELK 1.46\n"));
    EXPECT_EQ(dir.read(kData), before);
    EXPECT_FALSE(dir.exists("orfzelk.mid"));

    const ProgramRun first = orfzelk({"--request", "+NEW.AREA"});
    // Kept before the second run, after which serial() gives the new value.
    const std::string firstSerial = serial();
    const ProgramRun second = orfzelk({"--request", "-NEW.AREA"});
    EXPECT_EQ(first.out, "request\t2:2448/44\t2:2448/44.7 " + firstSerial + "\t+NEW.AREA\n");
    EXPECT_EQ(second.out, "request\t2:2448/44\t2:2448/44.7 " + serial() + "\t-NEW.AREA\n");
    EXPECT_NE(serial(), firstSerial);
    const auto written = base();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->messages.size(), 2u);

    // A tag with neither + nor - is refused, and the count stays at the two messages already
    // written.
    const ProgramRun wrong = orfzelk({"--request", "NEW.AREA"});
    EXPECT_TRUE(holds(wrong.err, "ORFZELK: NEW.AREA: --request takes +TAG or -TAG\n"));
    EXPECT_EQ(base()->messages.size(), 2u);
}

TEST_F(areafix_tool_test, without_a_password_nothing_is_sent_and_the_keyword_is_named) {
    // Takes the password away with the whole setting file. The run must then explain itself on
    // stderr alone and leave the base's bytes as they were.
    fs::remove(dir.file("orfzelk.cfg"));
    const std::string before = dir.read(kData);
    const ProgramRun run = orfzelk({"--request", "+NEW.AREA"});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "orfzelk: no areafix request was written: an AreafixPassword line in orfzelk.cfg "
              "would send one to the boss's areafix robot\n");
    EXPECT_EQ(dir.read(kData), before);
}

}  // namespace
}  // namespace orfzelk::testing
