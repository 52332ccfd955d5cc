/*
 * Checks how an areafix request becomes a netmail message and how that message is stored, either
 * appended to a Squish base or written as a numbered .MSG file. request() supplies the addresses,
 * commands and time, composed() turns them into a message with a fixed serial, and the storage
 * tests hand it to appendToSquishNetmail or storeMessageFile over files held in memory. putBase
 * lays out a Squish base byte by byte, and separate readers take the result apart again for
 * comparison with what was there before. The failure tests compare the files as well and look for
 * the password in the reasons given.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "support/described_squish.h"
#include "support/golden.h"
#include "support/memory_update_files.h"
#include "support/squish_base_writer.h"
#include "writers/netmail_message.h"
#include "writers/squish_netmail.h"
#include "writers/stored_message.h"

namespace orfzelk {
namespace {

using testing::MemoryUpdateFiles;
namespace described = testing::described;

// request() uses this as the password and the failure tests search for the same constant, so a
// reason that quoted the message's subject would be caught.
constexpr const char* kPassword = "Sesame77";
const std::string kData = "C:\\FIDO\\NETMAIL.sqd";
const std::string kIndex = "C:\\FIDO\\NETMAIL.sqi";
// The base is passed without an extension. putBase lays its data and index under the two names
// above, so all three must keep the same stem.
const std::string kBase = "C:\\FIDO\\NETMAIL";

// Gives out consecutive serials from a chosen start, so that a MSGID can be compared as literal
// text: from 0x2a the first message gets 0000002a. Messages that must differ have to share one
// object, as each new object starts over.
class FixedSerials final : public MsgidSerials {
  public:
    explicit FixedSerials(std::uint32_t first) : next_(first) {}
    // The value is returned before the step, so the first call yields the starting value itself.
    // After 0xffffffff the unsigned counter wraps to 0.
    std::uint32_t next() override { return next_++; }

  private:
    std::uint32_t next_;
};

// By default a request that composes without a problem, from point 7 of 2:5020/1 to its boss,
// point 0. Tests pass other addresses or spoil one field. The time is fixed because the stored
// dates are compared exactly.
NetmailRequest request(FidoAddress from = {2, 5020, 1, 7}, FidoAddress to = {2, 5020, 1, 0}) {
    NetmailRequest r;
    r.toName = "AreaFix";
    r.fromName = "Ivan Petrov";
    r.password = kPassword;
    r.from = from;
    r.to = to;
    r.commands = {"-FIDO.TEST", "+RU.LINUX"};
    r.version = "9.9";
    r.written = {2027, 1, 1, 18, 19, 13};
    return r;
}

// Uses a new serial source on each call, so each message made here carries serial 0000002a. EXPECT
// is used because ASSERT can only leave a function that returns void; after a failure the test
// goes on with whatever message the result holds.
NetmailMessage composed(const NetmailRequest& r = request()) {
    FixedSerials serials(0x2a);
    ComposedNetmail result = composeNetmail(r, serials);
    EXPECT_TRUE(result.ok) << result.problem;
    return result.message;
}

// A base with `live` messages, a deleted frame after every `deletedEvery`-th of them (0: none),
// its index, and the next UMSGID 500.
void putBase(MemoryUpdateFiles& files, int live, int deletedEvery = 0) {
    // The frames come first because the index needs their offsets, which makeSquishBase returns in
    // base.frames, one for each frame, the deleted ones included.
    std::vector<testing::SquishFrame> frames;
    for (int i = 0; i < live; ++i) {
        frames.emplace_back("\x01MSGID: 2:5020/1 " + std::to_string(i),
                            "text " + std::to_string(i) + "\r");
        // The count starts at zero, so the first deleted frame follows message 0. Seven messages
        // with deletedEvery 2 get one after 0, 2, 4 and 6: eleven frames in all, the last of them
        // deleted.
        if (deletedEvery != 0 && i % deletedEvery == 0)
            frames.emplace_back("", "gone\r", true);
    }
    testing::SquishBase base = testing::makeSquishBase(frames);
    base.setU32(8, static_cast<std::uint32_t>(live));  // high message
    base.setU32(20, 500);                              // next UMSGID
    std::string index;
    std::uint32_t umsgid = 100;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // A deleted frame has no index record and uses up no UMSGID, so eleven frames with four
        // deleted give 7 records, or 84 bytes.
        if (frames[i].deleted)
            continue;
        // One 12-byte record: the frame offset, the UMSGID and the name hash. The hash is a
        // constant, not computed from a name, and appending to such a base is still expected to
        // succeed.
        for (const std::uint32_t value : {base.frames[i], umsgid++, 0x1234u}) {
            // Lowest byte first, as Squish files store numbers: 500 is 0x1F4 and becomes F4 01 00
            // 00.
            for (int b = 0; b < 4; ++b)
                index += static_cast<char>((value >> (8 * b)) & 0xFF);
        }
    }
    files.files[kData] = base.bytes;
    files.files[kIndex] = index;
}

// The control text as a Squish base keeps it: a \x01 before each kludge, nothing else between them
// and a single null after the last. The .MSG form differs, ending each kludge with a carriage
// return.
std::string controlOf(const NetmailMessage& m) {
    std::string control;
    for (const std::string& kludge : m.kludges)
        control += "\x01" + kludge;
    return control + '\0';
}

TEST(netmail_request_test, composes_the_kludges_and_text_of_a_point_and_of_a_node) {
    // INTL gives zone, net and node of the destination and then of the origin, but no point. FMPT
    // 7 therefore carries the sender's point, while the destination, point 0, needs no TOPT. The
    // MSGID holds the sender's point as well.
    const NetmailMessage point = composed();
    EXPECT_EQ(point.kludges,
              (std::vector<std::string>{"INTL 2:5020/1 2:5020/1", "FMPT 7",
                                        "MSGID: 2:5020/1.7 0000002a", "PID: ORFZELK 9.9"}));
    EXPECT_EQ(point.text, std::string("-FIDO.TEST\r+RU.LINUX\r--- ORFZELK 9.9\r") + '\0');
    EXPECT_EQ(point.attributes, attribute::kPrivate | attribute::kKillSent | attribute::kLocal);
    EXPECT_EQ(point.attributes & attribute::kSent, 0u);
    // The password travels as the subject line, so the room in the subject field is what limits
    // its length.
    EXPECT_EQ(point.subject, kPassword);

    // A node sends no FMPT; a boss that is a point gets a TOPT.
    const NetmailMessage node = composed(request({1, 2, 3, 0}, {4, 5, 6, 8}));
    EXPECT_EQ(node.kludges,
              (std::vector<std::string>{"INTL 4:5/6 1:2/3", "TOPT 8", "MSGID: 1:2/3 0000002a",
                                        "PID: ORFZELK 9.9"}));
}

TEST(netmail_request_test, refuses_what_does_not_fit_without_naming_the_password) {
    FixedSerials serials(1);
    NetmailRequest longPassword = request();
    // A stored message has 72 bytes for the subject and 36 for each name, so 72 and 36 characters
    // leave no room for the terminating null.
    longPassword.password = std::string(72, 'p');
    NetmailRequest longName = request();
    longName.toName = std::string(36, 'n');
    NetmailRequest control = request();
    // A carriage return ends a line of the message text, so this one command would arrive as two.
    control.commands = {"+A\r-B"};
    NetmailRequest none = request();
    none.commands.clear();
    // Each request differs from request() in one field only, so nothing else can explain its
    // refusal. The search takes the request's own password, which is the 72 letters in the first
    // case.
    for (const NetmailRequest& r : {longPassword, longName, control, none}) {
        const ComposedNetmail result = composeNetmail(r, serials);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.problem.empty());
        EXPECT_EQ(result.problem.find(r.password), std::string::npos);
    }
}

TEST(netmail_request_test, serials_are_never_repeated_between_messages) {
    // Starting two below the wrap makes the second serial the largest 32-bit value, and both must
    // still be printed as eight hex digits. The two calls share one source; separate ones would
    // give the same serial twice.
    FixedSerials serials(0xfffffffe);
    const ComposedNetmail first = composeNetmail(request(), serials);
    const ComposedNetmail second = composeNetmail(request(), serials);
    EXPECT_EQ(first.message.msgid, "2:5020/1.7 fffffffe");
    EXPECT_EQ(second.message.msgid, "2:5020/1.7 ffffffff");
}

TEST(netmail_request_test, the_appended_message_reads_back_field_by_field) {
    MemoryUpdateFiles files;
    // With no messages the data file is the 256-byte header alone and the index is empty, so the
    // new frame has to start at 256 and the message gets number 1.
    putBase(files, 0);
    const NetmailMessage message = composed();
    const NetmailStored result = appendToSquishNetmail(files, kBase, message);
    ASSERT_TRUE(result.ok()) << result.reason;
    EXPECT_EQ(result.number, 1u);

    const std::optional<described::Base> base =
        described::readBase(files.files[kData], files.files[kIndex]);
    ASSERT_TRUE(base);
    const described::BaseHeader& h = base->header;
    EXPECT_EQ(h.numMsg, 1u);
    EXPECT_EQ(h.highMsg, 1u);
    // The message took UMSGID 500, which putBase left waiting in the header, and the header moves
    // on by one.
    EXPECT_EQ(h.uid, 501u);
    EXPECT_EQ(h.beginFrame, 256u);
    EXPECT_EQ(h.lastFrame, 256u);
    EXPECT_EQ(h.freeFrame, 0u);
    EXPECT_EQ(h.endFrame, files.files[kData].size());
    ASSERT_EQ(base->messages.size(), 1u);
    const described::Message& m = base->messages[0];
    EXPECT_EQ(m.nextFrame, 0u);
    EXPECT_EQ(m.prevFrame, 0u);
    // The frame is exactly as long as its message, with no spare room after it.
    EXPECT_EQ(m.frameLength, m.msgLength);
    EXPECT_EQ(m.attr, 0x0181u | 0x00020000u);  // private, kill/sent, local; the UMSGID is set
    EXPECT_EQ(m.from, "Ivan Petrov");
    EXPECT_EQ(m.to, "AreaFix");
    EXPECT_EQ(m.subject, kPassword);
    EXPECT_EQ(m.orig, (described::Address{2, 5020, 1, 7}));
    EXPECT_EQ(m.dest, (described::Address{2, 5020, 1, 0}));
    // 2027-01-01 18:19:13 as DOS stamps: (47 << 9) | (1 << 5) | 1, (18 << 11) | (19 << 5) | 6.
    EXPECT_EQ(m.writtenDate, 0x5E21u);
    // DOS times count seconds in twos, so 13 seconds are stored as 6 and would read back as 12.
    // The odd second survives only in the text date checked below.
    EXPECT_EQ(m.writtenTime, 0x9266u);
    EXPECT_EQ(m.arrivedDate, 0x5E21u);
    EXPECT_EQ(m.arrivedTime, 0x9266u);
    EXPECT_EQ(m.replyTo, 0u);
    EXPECT_EQ(m.umsgid, 500u);
    EXPECT_EQ(m.ftscDate, "01 Jan 27  18:19:13");
    // The literal is split before FMPT because F is a hex digit: written together, \x01F would be
    // read as one character, 0x1F.
    EXPECT_EQ(m.control, std::string("\x01INTL 2:5020/1 2:5020/1\x01"
                                     "FMPT 7\x01MSGID: 2:5020/1.7 "
                                     "0000002a\x01PID: ORFZELK 9.9") +
                             '\0');
    EXPECT_EQ(m.text, std::string("-FIDO.TEST\r+RU.LINUX\r--- ORFZELK 9.9\r") + '\0');
    ASSERT_EQ(base->index.size(), 1u);
    EXPECT_EQ(base->index[0].ofs, 256u);
    EXPECT_EQ(base->index[0].umsgid, 500u);
    // Both spellings must give the stored hash, so it does not depend on the case of the name.
    EXPECT_EQ(base->index[0].hash, described::nameHash("AreaFix"));
    EXPECT_EQ(base->index[0].hash, described::nameHash("AREAFIX"));
    EXPECT_EQ(files.files[kIndex].size(), 12u);
}

// One starting base for the append test; live and deletedEvery go straight to putBase.
struct Shape {
    const char* name;
    int live;
    int deletedEvery;
};

TEST(netmail_request_test, appends_after_every_message_and_keeps_the_rest) {
    // The four cases cover a base with no last frame to link from, one where the first frame is
    // also the last, a long chain, and one whose final frame in the file is a deleted one.
    for (const Shape& shape : {Shape{"empty", 0, 0}, Shape{"one", 1, 0}, Shape{"thousand", 1000, 0},
                               Shape{"with deleted frames", 7, 2}}) {
        SCOPED_TRACE(shape.name);
        MemoryUpdateFiles files;
        putBase(files, shape.live, shape.deletedEvery);
        // Copies, not references: the append changes the strings in the map, and the comparisons
        // below need the old bytes.
        const std::string dataBefore = files.files[kData];
        const std::string indexBefore = files.files[kIndex];
        const std::optional<described::Base> before = described::readBase(dataBefore, indexBefore);
        ASSERT_TRUE(before);
        const NetmailMessage message = composed();
        const NetmailStored result = appendToSquishNetmail(files, kBase, message);
        ASSERT_TRUE(result.ok()) << result.reason;
        EXPECT_EQ(result.number, static_cast<std::uint32_t>(shape.live + 1));

        const std::string& data = files.files[kData];
        const std::optional<described::Base> after = described::readBase(data, files.files[kIndex]);
        ASSERT_TRUE(after);
        ASSERT_EQ(after->messages.size(), before->messages.size() + 1);
        // The old index records are untouched; the frames too, but for the last one's link.
        EXPECT_EQ(files.files[kIndex].substr(0, indexBefore.size()), indexBefore);
        // The old end of frames is where the new frame must begin. The size check holds only if
        // that offset was also the old length of the file, so nothing was overwritten and no gap
        // was left.
        const std::uint32_t at = before->header.endFrame;
        EXPECT_EQ(data.substr(at).size(), data.size() - dataBefore.size());
        std::string relinked = dataBefore;
        if (shape.live > 0) {
            const std::uint32_t last = before->header.lastFrame;
            // A frame header has its id at offset 0, the next link at 4 and the previous link at
            // 8. The four new bytes of the next link are copied into the old image, so the
            // comparison below can demand that all other old frame bytes are equal.
            relinked.replace(last + 4, 4, data.substr(last + 4, 4));
            EXPECT_EQ(after->messages[before->messages.size() - 1].nextFrame, at);
        }
        // The first 256 bytes are left out because the header must change: its count, next UMSGID
        // and frame offsets move on.
        EXPECT_EQ(data.substr(256, dataBefore.size() - 256), relinked.substr(256));
        // The free list stays as it was: the new message goes to the end even when deleted frames
        // are there to be reused.
        EXPECT_EQ(after->header.freeFrame, before->header.freeFrame);
        EXPECT_EQ(after->header.lastFreeFrame, before->header.lastFreeFrame);
        const described::Message& added = after->messages.back();
        EXPECT_EQ(added.frame, at);
        EXPECT_EQ(added.prevFrame, before->header.lastFrame);
        EXPECT_EQ(added.control, controlOf(message));
        EXPECT_EQ(after->index.back().ofs, at);
        EXPECT_EQ(after->index.back().umsgid, 500u);
        // Reading the fields back is not enough; the program's own check has to accept the grown
        // base too.
        EXPECT_TRUE(checkSquishNetmail(*std::make_unique<StringSource>(data),
                                       *std::make_unique<StringSource>(files.files[kIndex]))
                        .sound);
    }
}

TEST(netmail_request_test, a_base_that_is_not_sound_is_left_alone) {
    struct Fault {
        const char* name;
        void (*spoil)(std::string& data, std::string& index);
    };
    // Overwrites four bytes, lowest first, without changing the length; the offset must lie inside
    // the string.
    const auto set32 = [](std::string& bytes, std::size_t at, std::uint32_t value) {
        for (int b = 0; b < 4; ++b)
            bytes[at + static_cast<std::size_t>(b)] = static_cast<char>((value >> (8 * b)) & 0xFF);
    };
    // The faults are plain function pointers, so their lambdas may capture nothing. A static
    // variable can be used in them without a capture, which a local one could not.
    static decltype(set32) put = set32;
    // Each entry spoils a sound base of three messages. In the data header the count is at 4, the
    // last frame at 108 and the end of frames at 120; the first frame starts at 256. Offset 12 in
    // the index is the frame offset of the second record.
    const Fault faults[] = {
        {"no header", [](std::string& d, std::string&) { d.resize(100); }},
        {"header length", [](std::string& d, std::string&) { d[1] = 2; }},
        {"count beyond the index", [](std::string&, std::string& i) { i.resize(i.size() - 12); }},
        {"count beyond the chain", [](std::string& d, std::string&) { put(d, 4, 4); }},
        {"last frame elsewhere", [](std::string& d, std::string&) { put(d, 108, 256); }},
        {"end past the file", [](std::string& d, std::string&) { put(d, 120, 0x100000); }},
        {"frame id", [](std::string& d, std::string&) { d[256] = 'X'; }},
        {"index names another frame", [](std::string&, std::string& i) { put(i, 12, 999); }},
        {"chain back link",
         [](std::string& d, std::string&) {
             std::uint32_t second = 0;
             // Follows the first frame's next link, read from the highest byte down, to find the
             // second frame; that frame's previous link is then made to point elsewhere.
             for (int b = 3; b >= 0; --b)
                 second = (second << 8) |
                          static_cast<unsigned char>(d[256 + 4 + static_cast<std::size_t>(b)]);
             put(d, second + 8, 1234);
         }},
        {"chain comes back",
         [](std::string& d, std::string& i) {
             put(d, 256 + 4, 256);  // the first frame links to itself
             // The second index record is bent to the same frame, so index and chain agree at that
             // step and the loop itself has to be noticed.
             put(i, 12, 256);
         }},
    };
    // Each refusal, whole, as this test's table under tests/golden/tables has it: it names the
    // base and what is wrong with it.
    testing::GoldenTable refusals;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        MemoryUpdateFiles files;
        putBase(files, 3);
        fault.spoil(files.files[kData], files.files[kIndex]);
        const auto before = files.files;
        const NetmailStored result = appendToSquishNetmail(files, kBase, composed());
        EXPECT_EQ(result.status, NetmailStored::Status::unsound);
        EXPECT_TRUE(refusals.matches(fault.name, result.reason));
        // Whatever the stored reason says: never the password.
        EXPECT_EQ(result.reason.find(kPassword), std::string::npos);
        EXPECT_EQ(files.files, before);
        // No write, sync or move was even begun, which comparing the files alone would not show if
        // a change had been put back.
        EXPECT_TRUE(files.steps.empty());
    }
}

TEST(netmail_request_test, a_held_lock_is_waited_for_then_given_up) {
    MemoryUpdateFiles files;
    putBase(files, 2);
    files.lockedElsewhere.insert(kData);
    const auto before = files.files;
    // The steady clock does not jump when the system time is set, so the measured wait is
    // reliable. Only the lower bound is checked, as a loaded machine may take longer.
    const auto start = std::chrono::steady_clock::now();
    const NetmailStored result =
        appendToSquishNetmail(files, kBase, composed(), std::chrono::milliseconds(120));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(120));
    EXPECT_EQ(result.status, NetmailStored::Status::busy);
    EXPECT_EQ(result.reason.find(kPassword), std::string::npos);
    EXPECT_EQ(files.files, before);
    EXPECT_TRUE(files.steps.empty());

    // A missing index counts as failed, not as busy or unsound.
    MemoryUpdateFiles missing;
    putBase(missing, 1);
    missing.files.erase(kIndex);
    EXPECT_EQ(appendToSquishNetmail(missing, kBase, composed()).status,
              NetmailStored::Status::failed);
}

TEST(netmail_request_test, message_files_take_the_number_after_the_highest) {
    MemoryUpdateFiles files;
    // Only names that are a number with the extension MSG in any case count, here 1, 2, 7 and 10.
    // The highest is found by value: as text 7 would come after 10. The gap from 3 to 6 is not
    // filled, and 12.txt does not raise the number.
    for (const char* name : {"1.MSG", "2.msg", "7.MSG", "10.Msg", "readme.MSG", "12.txt", "x3.MSG"})
        files.files[std::string("C:\\NET\\") + name] = "old";
    const auto before = files.files;
    const NetmailMessage message = composed();
    const NetmailStored result = storeMessageFile(files, "C:\\NET", message);
    ASSERT_TRUE(result.ok()) << result.reason;
    EXPECT_EQ(result.number, 11u);
    // Written whole and synced under a name that is no message's, and only then numbered.
    const std::string work = "C:\\NET\\ORFZELK.$$$";
    ASSERT_EQ(files.steps.size(), 3u);
    EXPECT_EQ(files.steps[0].kind, MemoryUpdateFiles::Step::Kind::write);
    EXPECT_EQ(files.steps[0].file, work);
    EXPECT_EQ(files.steps[1].kind, MemoryUpdateFiles::Step::Kind::sync);
    EXPECT_EQ(files.steps[1].file, work);
    EXPECT_EQ(files.steps[2].kind, MemoryUpdateFiles::Step::Kind::move);
    EXPECT_EQ(files.steps[2].file, work);
    // For a move step, bytes holds the new name and not contents.
    EXPECT_EQ(files.steps[2].bytes, "C:\\NET\\11.MSG");
    // One file more, not two: the work file became 11.MSG.
    EXPECT_EQ(files.files.size(), before.size() + 1);
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(files.files[name], bytes) << name;

    const std::optional<described::StoredMessage> m =
        described::readStoredMessage(files.files["C:\\NET\\11.MSG"]);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->fromUserName, "Ivan Petrov");
    EXPECT_EQ(m->toUserName, "AreaFix");
    EXPECT_EQ(m->subject, kPassword);
    EXPECT_EQ(m->dateTime, "01 Jan 27  18:19:13");
    EXPECT_EQ(m->timesRead, 0u);
    EXPECT_EQ(m->destNode, 1u);
    EXPECT_EQ(m->origNode, 1u);
    EXPECT_EQ(m->cost, 0u);
    EXPECT_EQ(m->origNet, 5020u);
    EXPECT_EQ(m->destNet, 5020u);
    EXPECT_EQ(m->destZone, 2u);
    EXPECT_EQ(m->origZone, 2u);
    EXPECT_EQ(m->destPoint, 0u);
    EXPECT_EQ(m->origPoint, 7u);
    EXPECT_EQ(m->replyTo, 0u);
    EXPECT_EQ(m->attribute, 0x0181u);
    EXPECT_EQ(m->nextReply, 0u);
    // Here the kludges stand in front of the text in one block, each closed by a carriage return,
    // with one null at the very end.
    EXPECT_EQ(m->text, std::string("\x01INTL 2:5020/1 2:5020/1\r\x01"
                                   "FMPT 7\r\x01MSGID: 2:5020/1.7 "
                                   "0000002a\r\x01PID: ORFZELK 9.9\r-FIDO.TEST\r+RU.LINUX\r--- "
                                   "ORFZELK 9.9\r") +
                           '\0');

    MemoryUpdateFiles empty;
    EXPECT_EQ(storeMessageFile(empty, "C:\\NET", message).number, 1u);
    EXPECT_EQ(empty.files.count("C:\\NET\\1.MSG"), 1u);

    // A work file that a crash left behind is written anew; a number taken meanwhile is passed by.
    MemoryUpdateFiles left;
    // The leftover is longer than nothing but shorter than a message; comparing 4.MSG with
    // storedMessageOf shows that none of it got into the result.
    left.files[work] = "half a mess";
    left.files["C:\\NET\\3.MSG"] = "old";
    EXPECT_EQ(storeMessageFile(left, "C:\\NET", message).number, 4u);
    EXPECT_EQ(left.files.count(work), 0u);
    EXPECT_EQ(left.files["C:\\NET\\4.MSG"], storedMessageOf(message));
}

TEST(netmail_request_test, a_message_file_that_cannot_be_made_or_written_leaves_nothing) {
    MemoryUpdateFiles readOnly;
    readOnly.files["C:\\NET\\4.MSG"] = "old";
    readOnly.readOnlyDirectories.insert("C:\\NET");
    const auto before = readOnly.files;
    NetmailStored result = storeMessageFile(readOnly, "C:\\NET", composed());
    EXPECT_EQ(result.status, NetmailStored::Status::failed);
    EXPECT_EQ(result.reason, "C:\\NET: cannot create a message in it: the directory is read-only");
    EXPECT_EQ(result.reason.find(kPassword), std::string::npos);
    EXPECT_EQ(readOnly.files, before);

    // failStep is the position of the step that fails. After a failed sync or move the work file
    // already exists, so an empty map shows that it was removed again.
    for (std::size_t step : {0u, 1u, 2u}) {  // the write, the sync, the number
        MemoryUpdateFiles full;
        full.failStep = step;
        result = storeMessageFile(full, "C:\\NET", composed());
        EXPECT_EQ(result.status, NetmailStored::Status::failed);
        EXPECT_TRUE(full.files.empty());
    }
}

}  // namespace
}  // namespace orfzelk
