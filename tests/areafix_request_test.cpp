/*
 * Tests the areafix request at two levels: the parsing, serial and sending functions called
 * directly on strings and in-memory files, and whole program runs on a RequestPoint whose files
 * are read back afterwards. The direct tests of sending share inputsFor, whose fixed clock serial
 * makes the MSGIDs predictable. The runs that write a message read its serial back from
 * orfzelk.mid instead. Where a removal's request cannot be written, the tests expect the removal
 * to stand and the netmail base to keep its bytes.
 */
#include "manual/areafix_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "areafix_point.h"
#include "common/update_file.h"
#include "support/described_squish.h"
#include "support/memory_update_files.h"
#include "support/text_assertions.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::holds;
using testing::kPassword;
using testing::lacks;
using testing::putEmptyBase;
using testing::RequestPoint;
using testing::squishCfgWith;

// Each line is set into a whole squish.cfg, so the NetArea has to be picked out from among the
// Address and EchoArea lines. The keyword matches in either case but only at the start of a line,
// and a line without a path gives no area. `-$` marks a Squish base even with more behind it, as
// in `-$m500`; without it the path is a directory of *.MSG files.
TEST(areafix_request_test, reads_the_netmail_area_and_the_addresses) {
    const struct {
        std::string line;
        bool found;
        std::string base;
        bool squish;
    } areas[] = {
        {"NetArea NETMAIL C:\\FIDO\\NETMAIL -$\n", true, "C:\\FIDO\\NETMAIL", true},
        {"netarea NETMAIL C:\\FIDO\\NETMAIL -$m500 -p2:240/5853.7\n", true, "C:\\FIDO\\NETMAIL",
         true},
        {"NetArea NETMAIL C:\\FIDO\\NETMAIL\n", true, "C:\\FIDO\\NETMAIL", false},
        {"NetArea NETMAIL\n", false, "", false},
        {"  NetArea NETMAIL C:\\FIDO\\NETMAIL -$\n", false, "", false},
        {"; NetArea NETMAIL C:\\FIDO\\NETMAIL -$\n", false, "", false},
        {"", false, "", false},
    };
    for (const auto& c : areas) {
        SCOPED_TRACE(c.line);
        const std::optional<NetmailArea> area = netmailAreaOf(squishCfgWith(c.line));
        ASSERT_EQ(area.has_value(), c.found);
        if (area) {
            EXPECT_EQ(area->base, c.base);
            EXPECT_EQ(area->squish, c.squish);
        }
    }

    // The domain is dropped and a point is kept only if the text has one. A net without a node, a
    // node that is no number, and a dot with no point after it are all refused. So is net 65536,
    // one more than 16 bits can hold.
    const struct {
        const char* text;
        std::optional<std::string> address;
    } addresses[] = {
        {"2:240/5853", "2:240/5853"},
        {"2:240/5853.7", "2:240/5853.7"},
        {"2:240/5853.7@fidonet", "2:240/5853.7"},
        {"2:240", std::nullopt},
        {"2:240/x", std::nullopt},
        {"2:65536/1", std::nullopt},
        {"", std::nullopt},
        {"2:240/5853.", std::nullopt},
    };
    for (const auto& c : addresses) {
        SCOPED_TRACE(c.text);
        const std::optional<FidoAddress> address = parseFidoAddress(c.text);
        ASSERT_EQ(address.has_value(), c.address.has_value());
        if (address) {
            EXPECT_EQ(addressText(*address), *c.address);
        }
    }
    // An empty NetArea line still leaves the Address line, whose `@fidonet` must not appear in the
    // result.
    EXPECT_EQ(addressText(*pointAddressOf(squishCfgWith(""))), "2:240/5853.7");
    EXPECT_FALSE(pointAddressOf(dos("NetArea NETMAIL C:\\N -$\n")));
}

// Inputs with which a request succeeds as long as squishCfg has a NetArea and an Address line.
// Tests change single fields from here. With no serial stored yet, the fixed clock serial
// 0x5F000000 becomes the MSGID serial 5f000000.
AreafixInputs inputsFor(std::string_view squishCfg) {
    AreafixInputs inputs;
    inputs.settings.areafixPassword = kPassword;
    inputs.squishCfgLines = squishCfg;
    inputs.bossAddress = "2:240/5853";
    inputs.commands = {"-FIDO.TEST"};
    inputs.version = "9.9";
    inputs.clockSerial = 0x5F000000u;
    return inputs;
}

// Takes what follows the last space of the MSGID: "2:240/5853.7 5f000000" gives "5f000000".
// Without a space, rfind's npos plus one wraps to 0 and the whole text comes back, which then
// fails the comparison.
std::string serialOf(const AreafixRequest& request) {
    return request.message.msgid.substr(request.message.msgid.rfind(' ') + 1);
}

TEST(areafix_request_test, serials_follow_the_clock_and_are_never_repeated) {
    // The arguments are the last serial used and the clock's. The clock wins when it is ahead (99,
    // 100 gives 100); otherwise the last serial plus one is taken (100, 100 gives 101). After
    // 0xFFFFFFFF there is no higher value, so the clock's is taken again.
    EXPECT_EQ(nextMsgidSerial(std::nullopt, 100), 100u);
    EXPECT_EQ(nextMsgidSerial(99, 100), 100u);
    EXPECT_EQ(nextMsgidSerial(100, 100), 101u);
    EXPECT_EQ(nextMsgidSerial(500, 100), 501u);  // the clock was set back
    EXPECT_EQ(nextMsgidSerial(0xFFFFFFFFu, 100), 100u);

    // Two requests in the same second, and a dry run between them that takes no serial.
    const std::string squishCfg = squishCfgWith("NetArea NETMAIL C:\\NET\n");
    // All three calls below share these files: the serial that the first call stores is what moves
    // the later ones on, since the clock serial stays the same.
    testing::MemoryUpdateFiles files;
    const AreafixRequest first = sendAreafixRequest(files, inputsFor(squishCfg));
    ASSERT_EQ(first.status, AreafixRequest::Status::written) << first.reason;
    EXPECT_EQ(serialOf(first), "5f000000");
    EXPECT_EQ(files.files[std::string(kMsgidSerialFile)], "5f000000\r\n");

    AreafixInputs dry = inputsFor(squishCfg);
    dry.dryRun = true;
    // A copy of every file, so that the comparison after the dry run catches any write, whether to
    // the serial file or to the netmail area.
    const auto before = files.files;
    const AreafixRequest shown = sendAreafixRequest(files, dry);
    EXPECT_EQ(shown.status, AreafixRequest::Status::shown);
    EXPECT_EQ(serialOf(shown), "5f000001");
    EXPECT_EQ(files.files, before);

    const AreafixRequest second = sendAreafixRequest(files, inputsFor(squishCfg));
    ASSERT_EQ(second.status, AreafixRequest::Status::written) << second.reason;
    // The same serial that the dry run showed: showing it did not use it up. The message number is
    // 2 for the same reason.
    EXPECT_EQ(serialOf(second), "5f000001");
    EXPECT_EQ(second.number, 2u);
    EXPECT_EQ(files.files[std::string(kMsgidSerialFile)], "5f000001\r\n");
}

TEST(areafix_request_test, what_is_missing_sends_nothing_and_names_why) {
    const struct {
        const char* name;
        std::string squishCfg;
        std::string boss;
        std::string reason;
    } cases[] = {
        {"no NetArea", dos("Address 2:240/5853.7\n"), "2:240/5853",
         "squish.cfg has no NetArea line for the netmail area"},
        {"no Address", dos("NetArea NETMAIL C:\\NET\n"), "2:240/5853",
         "squish.cfg has no Address line with this point's address"},
        {"boss", squishCfgWith("NetArea NETMAIL C:\\NET\n"), "2:240",
         "Vor.Cfg's boss node address \"2:240\" is no FidoNet address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::MemoryUpdateFiles files;
        AreafixInputs inputs = inputsFor(c.squishCfg);
        inputs.bossAddress = c.boss;
        const AreafixRequest request = sendAreafixRequest(files, inputs);
        EXPECT_EQ(request.status, AreafixRequest::Status::failed);
        EXPECT_EQ(request.reason, c.reason);
        // Nothing at all may be written, not even the serial file: a request that fails here uses
        // up no serial.
        EXPECT_TRUE(files.files.empty());
    }
    testing::MemoryUpdateFiles files;
    AreafixInputs inputs = inputsFor(squishCfgWith("NetArea NETMAIL C:\\NET\n"));
    // A missing password has a status of its own, apart from `failed`, but writes just as little.
    inputs.settings.areafixPassword.reset();
    EXPECT_EQ(sendAreafixRequest(files, inputs).status, AreafixRequest::Status::noPassword);
    EXPECT_TRUE(files.files.empty());
}

TEST(areafix_request_test, the_removal_dialogue_writes_a_message_file_after_the_highest) {
    // The second argument holds the keys that answer the dialogue opened by -x.
    RequestPoint point("NetArea NETMAIL C:\\FIDO\\NETMAIL\n", "\n1\n\ny\r\r");
    point.dir.makeDirectory("FIDO/NETMAIL");
    // The new number is one above the highest, compared as numbers: 17 beats 2, although "2" sorts
    // after "17" as text, so the message becomes 18.MSG. Counting the files would give 3. The
    // lower-case extension of 17.msg has to count too.
    point.dir.write("FIDO/NETMAIL/2.MSG", "two");
    point.dir.write("FIDO/NETMAIL/17.msg", "seventeen");
    EXPECT_EQ(point.run({"-x"}), 0);
    EXPECT_TRUE(point.removed());
    ASSERT_TRUE(point.dir.exists("FIDO/NETMAIL/18.MSG")) << point.console.out;
    const auto m = testing::described::readStoredMessage(point.dir.read("FIDO/NETMAIL/18.MSG"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->toUserName, "Areafix Robot");
    EXPECT_EQ(m->fromUserName, "Ann Other");
    EXPECT_EQ(m->subject, kPassword);
    // The origin is this point's own address from squish.cfg; the destination is the boss node,
    // which is point 0.
    EXPECT_EQ(m->origZone, 2u);
    EXPECT_EQ(m->origNet, 240u);
    EXPECT_EQ(m->origNode, 5853u);
    EXPECT_EQ(m->origPoint, 7u);
    EXPECT_EQ(m->destZone, 2u);
    EXPECT_EQ(m->destNet, 240u);
    EXPECT_EQ(m->destNode, 5853u);
    EXPECT_EQ(m->destPoint, 0u);
    EXPECT_EQ(m->attribute, 0x0001u | 0x0080u | 0x0100u);  // private, kill/sent, local
    // The run takes its serial from the clock, so the test reads it back: the first eight
    // characters of orfzelk.mid are the hex digits, without the line end. The message must carry
    // the serial that was stored.
    const std::string serial = point.dir.read("orfzelk.mid").substr(0, 8);
    // INTL has no room for points, so both of its addresses read 2:240/5853 and FMPT carries the
    // sender's point 7. The literal is split before FMPT because `\x01F` would be read as one hex
    // escape. The closing NUL is added as a std::string, since a NUL in a literal would end it
    // when appended.
    EXPECT_EQ(m->text,
              "\x01INTL 2:240/5853 2:240/5853\r\x01"
              "FMPT 7\r\x01MSGID: 2:240/5853.7 " +
                  serial + "\r\x01PID: ORFZELK 1.46\r-FIDO.TEST\r--- ORFZELK 1.46\r" +
                  std::string(1, '\0'));
    EXPECT_TRUE(holds(point.console.out,
                      "Accessing Mail.Bat   .. Standby..\n"
                      "orfzelk.ref refuses FIDO.TEST from now on: the network cannot bring it "
                      "back.\n"
                      "\nAreafix request written into C:\\FIDO\\NETMAIL (a directory of *.MSG "
                      "files): -FIDO.TEST, MSGID 2:240/5853.7 " +
                          serial + "\n\n1 Area deleted out of the 1 specified..\n"));
    // The password is the message's subject, but the report must not show it.
    EXPECT_TRUE(lacks(point.console.out, kPassword));
    EXPECT_EQ(point.dir.read("FIDO/NETMAIL/2.MSG"), "two");
}

TEST(areafix_request_test, remove_and_request_append_to_the_squish_base) {
    RequestPoint point("NetArea NETMAIL C:\\FIDO\\NETMAIL -$\n");
    putEmptyBase(point.dir);
    // The area is typed in lower case, yet the first message below must ask for -FIDO.TEST in
    // capitals.
    EXPECT_EQ(point.run({"--remove", "fido.test"}), 0);
    EXPECT_TRUE(point.removed());
    EXPECT_EQ(point.console.direct, "");
    // Two commands in one run make one message with a line for each, in the order given. With the
    // removal's own request that makes two messages in the base.
    EXPECT_EQ(point.run({"--request", "+RU.LINUX", "-LOCAL"}), 0);

    const auto base = testing::described::readBase(point.dir.read("FIDO/NETMAIL.SQD"),
                                                   point.dir.read("FIDO/NETMAIL.SQI"));
    ASSERT_TRUE(base);
    ASSERT_EQ(base->messages.size(), 2u);
    // orfzelk.mid keeps only the latest serial, so this one belongs to the second message.
    const std::string serial = point.dir.read("orfzelk.mid").substr(0, 8);
    for (std::size_t i = 0; i < 2; ++i) {
        const testing::described::Message& m = base->messages[i];
        EXPECT_EQ(m.to, "Areafix Robot");
        EXPECT_EQ(m.from, "Ann Other");
        EXPECT_EQ(m.subject, kPassword);
        EXPECT_EQ(m.orig, (testing::described::Address{2, 240, 5853, 7}));
        EXPECT_EQ(m.dest, (testing::described::Address{2, 240, 5853, 0}));
        EXPECT_EQ(m.attr, 0x0001u | 0x0080u | 0x0100u | 0x00020000u);
        // The index entry at the same position must agree with the message: where its frame
        // starts, its id, and the hash of the addressee's name.
        EXPECT_EQ(base->index[i].ofs, m.frame);
        EXPECT_EQ(base->index[i].umsgid, m.umsgid);
        EXPECT_EQ(base->index[i].hash, testing::described::nameHash("Areafix Robot"));
    }
    // A Squish base keeps the control lines apart from the text, so here the text starts with the
    // commands, unlike in a *.MSG file.
    EXPECT_EQ(base->messages[0].text, std::string("-FIDO.TEST\r--- ORFZELK 1.46\r") + '\0');
    EXPECT_EQ(base->messages[1].text, std::string("+RU.LINUX\r-LOCAL\r--- ORFZELK 1.46\r") + '\0');
    // In the control data a \x01 follows the serial directly, with no carriage return between them
    // as in a *.MSG file.
    EXPECT_TRUE(holds(base->messages[1].control, "\x01MSGID: 2:240/5853.7 " + serial + "\x01"));
    EXPECT_NE(base->messages[0].control, base->messages[1].control);
    // The report names each request by its fact.
    EXPECT_TRUE(holds(point.console.out,
                      "request\t2:240/5853\t2:240/5853.7 " + serial + "\t+RU.LINUX -LOCAL\n"));
}

TEST(areafix_request_test, a_failed_request_leaves_the_base_alone_and_the_removal_standing) {
    const struct {
        const char* name;
        // Prepares the failure on a point that is otherwise ready to send. The lambdas capture
        // nothing, so they convert to plain function pointers.
        void (*spoil)(RequestPoint&);
        std::string failure;
    } cases[] = {
        {"base not sound",
         [](RequestPoint& p) {
             putEmptyBase(p.dir);
             // Cuts the data file to 100 bytes, too short to hold the base header.
             p.dir.write("FIDO/NETMAIL.SQD", p.dir.read("FIDO/NETMAIL.SQD").substr(0, 100));
         },
         "C:\\FIDO\\NETMAIL.sqd: it has no Squish base header"},
        {"no base", [](RequestPoint&) {}, "C:\\FIDO\\NETMAIL.sqd: cannot open it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RequestPoint point("NetArea NETMAIL C:\\FIDO\\NETMAIL -$\n");
        c.spoil(point);
        const std::string data = point.dir.read("FIDO/NETMAIL.SQD");
        const std::string index = point.dir.read("FIDO/NETMAIL.SQI");
        EXPECT_EQ(point.run({"--remove", "FIDO.TEST"}), 0);
        EXPECT_TRUE(point.removed());
        EXPECT_TRUE(
            holds(point.console.direct, "orfzelk: no areafix request was written: " + c.failure));
        EXPECT_TRUE(
            holds(point.console.direct, "; the removal stands, and --request can send it later\n"));
        // The report names a request only when it was written, so a failed one must leave no such
        // line.
        EXPECT_TRUE(lacks(point.console.out, "request\t"));
        EXPECT_EQ(point.dir.read("FIDO/NETMAIL.SQD"), data);
        EXPECT_EQ(point.dir.read("FIDO/NETMAIL.SQI"), index);
    }
}

TEST(areafix_request_test, a_lock_held_by_the_tosser_is_waited_for_then_given_up) {
    RequestPoint point("NetArea NETMAIL C:\\FIDO\\NETMAIL -$\n");
    putEmptyBase(point.dir);
    const std::string data = point.dir.read("FIDO/NETMAIL.SQD");
    // The tosser's lock: byte 0 of the data file, held by another open of it.
    const std::unique_ptr<UpdateFiles> tosser = makeHostUpdateFiles(point.dir.path(), DriveMap());
    // Must outlive the run below: the lock lasts only as long as this open file.
    std::unique_ptr<UpdateFile> held;
    ASSERT_TRUE(tosser->openExisting("FIDO/NETMAIL.SQD", held).ok());
    FileResult why;
    ASSERT_EQ(held->tryLockRange(0, 1, why), RangeLock::held);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(point.run({"--remove", "FIDO.TEST"}), 0);
    // Shows that the program kept trying for at least two seconds before it gave up. There is no
    // upper bound, so a slow machine does not fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_TRUE(point.removed());
    EXPECT_TRUE(holds(point.console.direct, "another program holds the base's lock"));
    EXPECT_EQ(point.dir.read("FIDO/NETMAIL.SQD"), data);
}

TEST(areafix_request_test, a_dry_run_shows_the_message_and_writes_nothing) {
    RequestPoint point("NetArea NETMAIL C:\\FIDO\\NETMAIL -$\n");
    putEmptyBase(point.dir);
    const std::string data = point.dir.read("FIDO/NETMAIL.SQD");
    EXPECT_EQ(point.run({"--request", "+RU.LINUX", "--dry-run"}), 0);
    EXPECT_EQ(point.dir.read("FIDO/NETMAIL.SQD"), data);
    // As with the base, no serial is stored, so a later real run starts as if this one had not
    // happened.
    EXPECT_FALSE(point.dir.exists("orfzelk.mid"));
    const std::string& out = point.console.out;
    // The fact a real run would give, then the message.
    EXPECT_TRUE(holds(out, "request\t2:240/5853\t2:240/5853.7 "));
    EXPECT_TRUE(holds(out,
                      "\t+RU.LINUX\n"
                      "The areafix request that would be written into C:\\FIDO\\NETMAIL (a "
                      "Squish base):\n"
                      "  From:       Ann Other, 2:240/5853.7\n"
                      "  To:         Areafix Robot, 2:240/5853\n"
                      "  Subject:    (AreafixPassword of orfzelk.cfg)\n"));
    // The subject is the password: the dry run never shows it.
    EXPECT_FALSE(holds(out, "s3cret"));
    EXPECT_FALSE(holds(point.console.direct, "s3cret"));
    // The control byte \x01 is shown as ^A. The expected text stops before the MSGID's serial,
    // which comes from the clock, and the check below goes on with the line after it.
    EXPECT_TRUE(holds(out,
                      "  Attributes: private, kill/sent, local\n"
                      "  ^AINTL 2:240/5853 2:240/5853\n"
                      "  ^AFMPT 7\n"
                      "  ^AMSGID: 2:240/5853.7 "));
    EXPECT_TRUE(holds(out, "  ^APID: ORFZELK 1.46\n  +RU.LINUX\n  --- ORFZELK 1.46\n"));
}

}  // namespace
}  // namespace orfzelk
