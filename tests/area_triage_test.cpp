/*
 * Builds small Squish bases in memory, runs the triage over them and compares the figures per area
 * with values worked out by hand. The first tests cover the parts the triage rests on: finding the
 * link of one message, reading a zone and ordering dates. The later ones share the messages of
 * twoLinks(), so a change there shifts expected counts, dates and frame indexes in several tests.
 * Besides the figures, they check which bytes are read, that block size and kind of reader don't
 * alter the result, and that a base which can't be walked to its end yields no figures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/address_pattern.h"
#include "common/files.h"
#include "orphans/area_triage.h"
#include "support/memory_file_system.h"
#include "support/squish_base_writer.h"
#include "support/temp_dir.h"

// What a homeless area holds: the link each message came from, and per area the messages, bytes,
// dates, links and newest subject, read only for the areas asked about.

namespace orfzelk {
namespace {

using testing::dosDate;
using testing::dosTime;
using testing::SquishBase;
using testing::SquishFrame;
using testing::SquishMessageHeader;

// PATH addresses carry only net and node, so the zone has to come from here. The case with origin
// 1:100/1 shows that it isn't taken from the origin: the link is 2:5030/1.
constexpr std::uint16_t kBossZone = 2;

// The literal is split after \x01 because a hex escape takes in every hex digit that follows:
// joined up, the A of AREA would become part of the escape and give the byte 0x1A.
std::string area(const std::string& name) {
    return "\x01"
           "AREA:" +
           name;
}

// P is no hex digit, so this literal needs no split. The closing CR ends the line, which lets
// calls be joined into several PATH lines.
std::string path(const std::string& addresses) {
    return "\x01PATH: " + addresses + "\r";
}

// Each case gives a text, the origin to fall back on and the link expected. The net is carried
// from word to word and from line to line, and the last word that makes a full address wins.
TEST(LinkOfMessage, is_the_last_path_address_or_the_origin) {
    const NodeAddress origin{2, 5020, 1};
    struct Case {
        const char* what;
        std::string text;
        NodeAddress origin;
        NodeAddress link;
    };
    // In the case with odd words, 5020/1042 is set first and nothing after it replaces it: 99999
    // doesn't fit in 16 bits, 1/ and /2 lack a half, and 5030/1.5 has a point. The case with the
    // NUL passes the length 7 so that the NUL stays in the string; without it the literal would
    // end at the CR and the PATH would count.
    const std::vector<Case> cases = {
        {"one address", "Hello\r" + path("5020/1042"), origin, {2, 5020, 1042}},
        {"a bare node goes on in the net before it",
         path("5020/1042 1043"),
         origin,
         {2, 5020, 1043}},
        {"the last address of the last line",
         path("5020/1042 1043") + path("5030/1 2"),
         origin,
         {2, 5030, 2}},
        {"a bare node goes on across lines", path("5020/1042") + path("77"), origin, {2, 5020, 77}},
        {"the zone is the boss's", path("5030/1"), {1, 100, 1}, {2, 5030, 1}},
        {"line feeds end lines too",
         "\x01PATH: 5020/1042\n\x01PATH: 5030/5\n",
         origin,
         {2, 5030, 5}},
        {"the kludge in any letter case", "\x01path: 5030/6\r", origin, {2, 5030, 6}},
        {"words that are no address are passed over",
         path("5020/1042 x 99999 1/ /2 5030/1.5 12345678"),
         origin,
         {2, 5020, 1042}},
        {"blanks between words", "\x01PATH:  5020/1042\t5030/9 \r", origin, {2, 5030, 9}},
        {"a bare node with no net before it", path("77"), origin, origin},
        {"no PATH: the origin", "Hello\r\x01MSGID: 2:5020/9 1\rSEEN-BY: 5020/1042\r", origin,
         origin},
        {"a PATH not at the start of a line", "Hello \x01PATH: 5020/1042\r", origin, origin},
        {"a PATH after the text's NUL", std::string("Hello\r\0", 7) + path("5020/1042"), origin,
         origin},
        {"an origin without a zone gets the boss's", "Hello\r", {0, 5020, 3}, {2, 5020, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(linkOfMessage(c.text, c.origin, kBossZone), c.link)
            << c.what << ": " << linkText(linkOfMessage(c.text, c.origin, kBossZone));
    }
}

// The zone must start the text and end at a colon. 65535 is the largest that fits in 16 bits, so
// 65536 gives nothing rather than wrapping round to 0.
TEST(LinkOfMessage, addresses_and_zones_read_and_shown) {
    EXPECT_EQ(linkText({2, 5020, 1042}), "2:5020/1042");
    EXPECT_EQ(zoneOfAddress("2:5020/1042.7@fidonet"), 2);
    EXPECT_EQ(zoneOfAddress("65535:1/1"), 65535);
    EXPECT_EQ(zoneOfAddress("65536:1/1"), std::nullopt);
    EXPECT_EQ(zoneOfAddress("5020/1042"), std::nullopt);
    EXPECT_EQ(zoneOfAddress(" 2:5020/1"), std::nullopt);
    EXPECT_EQ(zoneOfAddress(""), std::nullopt);
}

// DOS dates and times are packed into bit fields, so month 13, day 0, hour 24 and minute 60 can
// all be stored and have to be refused by valid(). Seconds are kept in steps of two, which makes
// 56 the nearest time before 58.
TEST(MessageDate, fields_validity_and_order) {
    const MessageDate date{dosDate(2026, 12, 31), dosTime(23, 59, 58)};
    EXPECT_TRUE(date.valid());
    EXPECT_EQ(showMessageDate(date), "2026-12-31 23:59:58");
    EXPECT_LT((MessageDate{dosDate(2026, 12, 30), dosTime(23, 59, 58)}), date);
    EXPECT_LT((MessageDate{dosDate(2026, 12, 31), dosTime(23, 59, 56)}), date);
    EXPECT_FALSE((MessageDate{0, 0}).valid());
    EXPECT_FALSE((MessageDate{dosDate(2026, 13, 1), 0}).valid());
    EXPECT_FALSE((MessageDate{dosDate(2026, 1, 0), 0}).valid());
    EXPECT_FALSE((MessageDate{dosDate(2026, 1, 1), dosTime(24, 0, 0)}).valid());
    EXPECT_FALSE((MessageDate{dosDate(2026, 1, 1), dosTime(0, 60, 0)}).valid());
    EXPECT_FALSE((MessageDate{dosDate(2026, 1, 1), 30}).valid());  // 60 seconds
}

// A message of `tags` from `origin`, written on the day of December 2026, with a text.
SquishFrame message(const std::string& kludges, const std::string& text, NodeAddress origin,
                    int day, const std::string& subject, bool deleted = false) {
    SquishMessageHeader header;
    header.from = "Some One";
    header.to = "All";
    header.subject = subject;
    header.origin[0] = origin.zone;
    header.origin[1] = origin.net;
    header.origin[2] = origin.node;
    // A point number that must not show up: the expected links hold zone, net and node only.
    header.origin[3] = 7;
    // The destination is the same 2:5020/1042 in every message. FIDO.B expects 2:5030/1 as its
    // link, so taking the destination for the link would fail there.
    header.destination[0] = 2;
    header.destination[1] = 5020;
    header.destination[2] = 1042;
    // Day 0 leaves the written date and time at the header's defaults, which the tests expect to
    // count as undated.
    if (day > 0) {
        header.writtenDate = dosDate(2026, 12, day);
        header.writtenTime = dosTime(12, 30, 10);
    }
    // Later than every written date, so a triage that took the arrival date by mistake would show
    // 2027 as the newest.
    header.arrivedDate = dosDate(2027, 1, 1);
    // The MSGID comes before the given kludges, so the AREA kludge is never the first thing in the
    // control text.
    return {
        "\x01MSGID: 2:5020/1 1" + kludges, text, deleted, {}, testing::squishMessageHeader(header)};
}

constexpr NodeAddress kUplink{2, 5020, 1042};
constexpr NodeAddress kOtherLink{2, 5030, 1};

// 62 bytes long, so a cut at 60 drops just the two exclamation marks; the tab and the byte 0xE4
// before them must come through unchanged. The blank after \xE4 also ends the hex escape.
const std::string kLongSubject =
    "Re: a\tsubject of more than sixty bytes, with a tab and \xE4 ...!!";

// Messages from two links for FIDO.A and FIDO.B; one of FIDO.X, which is not asked about.
std::vector<SquishFrame> twoLinks() {
    // Tests refer to these by index. FIDO.A owns 0, 2, 5, 6 and 7, where 5 spells the tag in small
    // letters; FIDO.B owns only 1, and 4 is deleted. The links of FIDO.A are 5020/1042 from 0 and
    // again from 7, 5020/1043 from 2, 5030/1 from 5 and 5040/7 from 6, which makes four different
    // ones.
    return {
        message(area("FIDO.A"), "Hi\r" + path("5020/1042"), kOtherLink, 10, "first"),
        message(area("FIDO.B"), "Hi\r", kOtherLink, 11, "only b"),
        message(area("FIDO.A"), "Hi\r" + path("5030/1 5020/1042 1043"), kOtherLink, 5, "oldest"),
        message(area("FIDO.X"), "Hi\r" + path("5020/1042"), kUplink, 20, "not asked"),
        // Deleted: neither counted nor its link seen.
        message(area("FIDO.A"), "Hi\r" + path("5099/1"), kOtherLink, 28, "gone", true),
        message(area("fido.a"), "Hi\r", kOtherLink, 12, kLongSubject),
        // Named twice: one message.
        message(area("FIDO.A") + area("FIDO.A"), "Hi\r" + path("5040/7"), kOtherLink, 12,
                "same day, later"),
        // No valid date: counted, but neither dated nor newest.
        message(area("FIDO.A"), "Hi\r", kUplink, 0, "undated"),
    };
}

// A message counts as its 238 byte header, its control text and its text. The 28 bytes of frame
// header in front are left out.
std::uint64_t messageBytes(const SquishFrame& frame) {
    return 238 + frame.control.size() + frame.text.size();
}

TEST(TriageAreas, gathers_what_each_asked_area_holds) {
    const std::vector<SquishFrame> frames = twoLinks();
    MemoryByteReader reader(testing::makeSquishBase(frames).bytes);
    // The result has one entry per asked tag, in the order asked, and that includes FIDO.NONE,
    // which no message names.
    const AreaTriageOutcome outcome = triageAreas(reader, {"FIDO.A", "FIDO.B", "FIDO.NONE"}, 2);
    // The checks below index into the areas and dereference optionals, so the test stops here if
    // the walk failed.
    ASSERT_EQ(outcome.walk.kind, WalkOutcome::Kind::walked) << outcome.walk.problem;
    ASSERT_EQ(outcome.areas.size(), 3u);

    const AreaTriage& a = outcome.areas[0];
    EXPECT_EQ(a.tag, "FIDO.A");
    EXPECT_EQ(a.messages, 5u);
    // Frame 4 is deleted and adds nothing; frame 7 has no date but its bytes count.
    EXPECT_EQ(a.bytes, messageBytes(frames[0]) + messageBytes(frames[2]) + messageBytes(frames[5]) +
                           messageBytes(frames[6]) + messageBytes(frames[7]));
    ASSERT_TRUE(a.firstWritten && a.lastWritten);
    EXPECT_EQ(showMessageDate(*a.firstWritten), "2026-12-05 12:30:10");
    EXPECT_EQ(showMessageDate(*a.lastWritten), "2026-12-12 12:30:10");
    // Four links: the first three are shown.
    EXPECT_EQ(a.links, (std::vector<NodeAddress>{{2, 5020, 1042}, {2, 5020, 1043}, {2, 5030, 1}}));
    EXPECT_EQ(a.everyLink.size(), 4u);
    // Frames 5 and 6 were written at the same moment, and of equal dates the one later in the base
    // gives the subject.
    EXPECT_EQ(a.subject, "same day, later");

    const AreaTriage& b = outcome.areas[1];
    EXPECT_EQ(b.tag, "FIDO.B");
    EXPECT_EQ(b.messages, 1u);
    EXPECT_EQ(b.bytes, messageBytes(frames[1]));
    // With a single message, the same date is both first and last.
    EXPECT_EQ(b.firstWritten, b.lastWritten);
    EXPECT_EQ(showMessageDate(*b.firstWritten), "2026-12-11 12:30:10");
    EXPECT_EQ(b.links, std::vector<NodeAddress>{kOtherLink});
    EXPECT_EQ(b.subject, "only b");

    const AreaTriage& none = outcome.areas[2];
    EXPECT_EQ(none.messages, 0u);
    EXPECT_EQ(none.bytes, 0u);
    EXPECT_FALSE(none.firstWritten || none.lastWritten);
    EXPECT_TRUE(none.links.empty());
    EXPECT_EQ(none.subject, "");
}

// FIDO.A shows that an undated message doesn't displace a dated one, even when it comes later.
// FIDO.U has only undated ones, so the last in the base gives the subject while the dates stay
// empty. FIDO.F has 72 bytes without a NUL and is cut to 60.
TEST(TriageAreas, newest_subject_is_cut_at_its_byte_limit) {
    std::vector<SquishFrame> frames = {
        message(area("FIDO.A"), "Hi\r", kUplink, 3, "older"),
        message(area("FIDO.A"), "Hi\r", kUplink, 12, kLongSubject),
        message(area("FIDO.A"), "Hi\r", kUplink, 0, "undated, later in the base"),
        message(area("FIDO.U"), "Hi\r", kUplink, 0, "first undated"),
        message(area("FIDO.U"), "Hi\r", kUplink, 0, "last undated"),
        // A subject that fills its field: no NUL ends it.
        message(area("FIDO.F"), "Hi\r", kUplink, 1, std::string(72, 'S')),
    };
    MemoryByteReader reader(testing::makeSquishBase(frames).bytes);
    const AreaTriageOutcome outcome = triageAreas(reader, {"FIDO.A", "FIDO.U", "FIDO.F"}, 2);
    ASSERT_EQ(outcome.walk.kind, WalkOutcome::Kind::walked);
    ASSERT_GT(kLongSubject.size(), AreaTriage::kSubjectBytes);
    EXPECT_EQ(outcome.areas[0].subject, kLongSubject.substr(0, AreaTriage::kSubjectBytes));
    EXPECT_EQ(outcome.areas[1].subject, "last undated");
    EXPECT_FALSE(outcome.areas[1].firstWritten);
    EXPECT_EQ(outcome.areas[2].subject, std::string(60, 'S'));
}

TEST(TriageAreas, accepted_links_decide_with_every_link_seen) {
    MemoryByteReader reader(testing::makeSquishBase(twoLinks()).bytes);
    const AreaTriageOutcome outcome = triageAreas(reader, {"FIDO.A", "FIDO.B"}, 2);
    const AreaTriage& a = outcome.areas[0];
    const AreaTriage& b = outcome.areas[1];
    // The links that AcceptFrom patterns accept.
    const auto from = [](std::string_view text) {
        const std::optional<AddressPattern> pattern = parseAddressPattern(text);
        EXPECT_TRUE(pattern) << text;
        // The pattern is copied into the lambda, because the matcher is used after the local
        // optional is gone.
        return LinkMatcher(
            [accepted = *pattern](const NodeAddress& link) { return accepted.matches(link); });
    };
    EXPECT_TRUE(fromAcceptedLink(a, from("2:5020/1042")));
    // The one message of FIDO.B has no PATH, so its only link is its origin, 2:5030/1.
    EXPECT_FALSE(fromAcceptedLink(b, from("2:5020/1042")));
    EXPECT_TRUE(fromAcceptedLink(b, from("2:5030/*")));
    EXPECT_FALSE(fromAcceptedLink(b, from("1:*/*")));
    // The fourth link is not shown, and counts all the same.
    EXPECT_TRUE(fromAcceptedLink(a, from("2:5040/7")));
    EXPECT_FALSE(fromAcceptedLink(a, from("2:5099/1")));  // only the deleted message's link
    // Without accepted links every area is offered, one without messages too.
    EXPECT_TRUE(fromAcceptedLink(a, nullptr));
    EXPECT_TRUE(fromAcceptedLink(AreaTriage{}, nullptr));
    // With a matcher given, at least one link must match. An area without messages has none, so
    // even the pattern that takes every address turns it down.
    EXPECT_FALSE(fromAcceptedLink(AreaTriage{}, from("*:*/*")));
}

// Reads as a file is read, with no views, and records the bytes handed out.
class RecordingReader final : public ByteReader {
  public:
    explicit RecordingReader(std::string bytes) : inner_(std::move(bytes)) {}
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t got = inner_.read(buffer, size);
        // Holds what was really read, not what was asked for. The range has to be noted before
        // position_ moves on, as it starts at the old position.
        ranges.emplace_back(position_, position_ + got);
        position_ += got;
        return got;
    }
    bool seek(std::uint64_t offset) override {
        // Kept in step with the inner reader, since each range is built from this offset.
        position_ = offset;
        return inner_.seek(offset);
    }
    std::uint64_t size() const override { return inner_.size(); }
    const std::string& error() const override { return inner_.error(); }

    // Pairs of begin and end offsets in the file, the end not included, in the order of the reads.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;

  private:
    MemoryByteReader inner_;
    std::uint64_t position_ = 0;
};

TEST(TriageAreas, reads_header_and_text_only_of_the_asked_areas) {
    const std::vector<SquishFrame> frames = twoLinks();
    const SquishBase base = testing::makeSquishBase(frames);
    RecordingReader reader(base.bytes);
    // Blocks of one byte: each read is a range that the walk asked for.
    const AreaTriageOutcome outcome = triageAreas(reader, {"FIDO.B"}, 2, {1, 1});
    ASSERT_EQ(outcome.walk.kind, WalkOutcome::Kind::walked);
    EXPECT_EQ(outcome.areas[0].messages, 1u);
    const auto touched = [&](std::uint64_t begin, std::uint64_t end) {
        return std::any_of(reader.ranges.begin(), reader.ranges.end(), [&](const auto& range) {
            // Two half-open ranges overlap when each begins before the other ends. A read of 10 to
            // 12 doesn't touch 12 to 20, because 12 is not less than 12, so neighbouring parts of
            // a frame are told apart.
            return range.first < end && begin < range.second;
        });
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // A frame lies in the file as 28 bytes of frame header, 238 of message header, then
        // control text and text; the offsets below follow that order.
        const std::uint64_t header = base.frames[i] + 28;
        const std::uint64_t control = header + 238;
        const std::uint64_t text = control + frames[i].control.size();
        // The control text names the area, so it is read for every frame that isn't deleted.
        // Header and text are read only for frame 1, the one message of FIDO.B.
        EXPECT_EQ(touched(control, text), !frames[i].deleted) << i;
        EXPECT_EQ(touched(header, control), i == 1) << i;
        EXPECT_EQ(touched(text, text + frames[i].text.size()), i == 1) << i;
    }
}

TEST(TriageAreas, finds_the_same_however_the_file_is_seen) {
    const SquishBase base = testing::makeSquishBase(twoLinks());
    const std::vector<std::string> tags = {"FIDO.A", "FIDO.B"};
    MemoryByteReader whole(base.bytes);
    // The run with default block sizes serves as the yardstick; each run below must give equal
    // areas.
    const AreaTriageOutcome expected = triageAreas(whole, tags, 2);
    ASSERT_EQ(expected.walk.kind, WalkOutcome::Kind::walked);
    testing::TempDir dir;
    dir.write("Bad.Sqd", base.bytes);
    const std::unique_ptr<FileSystem> files = makeHostFileSystem(dir.path());
    // One byte cuts every field apart, and 29 doesn't line up with the 28 byte frame header, so
    // block edges fall at shifting places within the frames.
    for (const std::size_t size : {std::size_t{1}, std::size_t{29}, std::size_t{300},
                                   std::size_t{4096}, std::size_t{1} << 20}) {
        MemoryByteReader read(base.bytes, 7);
        const AreaTriageOutcome inBlocks = triageAreas(read, tags, 2, {size, size});
        EXPECT_EQ(inBlocks.walk.kind, WalkOutcome::Kind::walked) << size;
        EXPECT_EQ(inBlocks.areas, expected.areas) << "read, " << size;
        // Declared inside the loop, so each reader is gone before the file system and the
        // directory it came from.
        std::unique_ptr<ByteReader> mapped;
        ASSERT_TRUE(files->openReader("Bad.Sqd", mapped).ok());
        const AreaTriageOutcome inWindows = triageAreas(*mapped, tags, 2, {size, size});
        EXPECT_EQ(inWindows.walk.kind, WalkOutcome::Kind::walked) << size;
        EXPECT_EQ(inWindows.areas, expected.areas) << "mapped, " << size;
    }
}

TEST(TriageAreas, gives_no_figures_for_a_base_that_does_not_walk) {
    SquishBase base = testing::makeSquishBase(twoLinks());
    // The base header now claims 99 messages, far more than the chain holds. The walk is broken,
    // and the area keeps its tag but no counts or links.
    base.setU32(SquishBase::kMessageCount, 99);
    MemoryByteReader broken(base.bytes);
    const AreaTriageOutcome outcome = triageAreas(broken, {"FIDO.A"}, 2);
    EXPECT_EQ(outcome.walk.kind, WalkOutcome::Kind::broken);
    ASSERT_EQ(outcome.areas.size(), 1u);
    EXPECT_EQ(outcome.areas[0].tag, "FIDO.A");
    EXPECT_EQ(outcome.areas[0].messages, 0u);
    EXPECT_TRUE(outcome.areas[0].links.empty() && outcome.areas[0].everyLink.empty());

    // A chain that comes back to its first frame ends.
    base = testing::makeSquishBase(twoLinks());
    // The base was built anew first, so the wrong count is gone and the loop from the last frame
    // to the first is the only damage.
    base.setFrameField(base.frames.size() - 1, SquishBase::kNext, base.frames[0]);
    MemoryByteReader cycle(base.bytes);
    EXPECT_EQ(triageAreas(cycle, {"FIDO.A"}, 2).walk.kind, WalkOutcome::Kind::broken);

    // A read that fails half-way.
    testing::MemoryFileSystem files;
    files.put("Bad.Sqd", testing::makeSquishBase(twoLinks()).bytes);
    // Reads fail from the fourth frame on. Frames 0 and 2, both of FIDO.A, lie before that point,
    // yet the area must report 0 messages: figures gathered half-way are not handed out. The
    // offsets in base fit here because both bases are built from the same messages.
    files.failReadsAfter(base.frames[3]);
    std::unique_ptr<ByteReader> failing;
    ASSERT_TRUE(files.openReader("Bad.Sqd", failing).ok());
    const AreaTriageOutcome failed = triageAreas(*failing, {"FIDO.A"}, 2, {64, 64});
    EXPECT_EQ(failed.walk.kind, WalkOutcome::Kind::readFailed);
    // The outcome tells only that a read failed; the cause stays with the reader.
    EXPECT_EQ(failing->error(), "Input/output error");
    EXPECT_EQ(failed.areas[0].messages, 0u);

    MemoryByteReader plain(
        "\x01"
        "AREA:FIDO.A\rtext\r" +
        std::string(300, ' '));
    // An AREA kludge at the very start of plain text doesn't make it a base, and its message isn't
    // counted.
    const AreaTriageOutcome notABase = triageAreas(plain, {"FIDO.A"}, 2);
    EXPECT_EQ(notABase.walk.kind, WalkOutcome::Kind::notABase);
    EXPECT_EQ(notABase.areas[0].messages, 0u);
}

}  // namespace
}  // namespace orfzelk
