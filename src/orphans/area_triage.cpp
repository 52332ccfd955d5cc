/*
 * Walks the frame chain of a Squish message base once and sums up, for each requested tag, the
 * messages whose AREA kludges name it: count, bytes, date range, latest subject and the links they
 * came from. triageAreas() builds a case-blind index from tag to position, walkAreas() follows the
 * chain through a FileBytes window, taggedAreas() picks the areas of a frame, and takeMessage()
 * adds the message to them. The link comes from the PATH lines of the text, or else from the
 * origin address. Figures survive only when the whole chain proves consistent with the base
 * header; otherwise they are reset. Callers can then filter the areas with fromAcceptedLink().
 */
#include "orphans/area_triage.h"

#include <algorithm>
#include <unordered_map>

#include "common/area_name.h"
#include "common/ascii_case_set.h"
#include "common/text.h"
#include "writers/netmail_message.h"
#include "writers/squish_netmail.h"

namespace orfzelk {
namespace {

constexpr char kSoh = 0x01;
constexpr std::string_view kAreaTag = "AREA";
// The hex escape ends at 'P' because that is no hex digit; a letter from A to F right after \x01
// would be swallowed by it.
constexpr std::string_view kPathKludge = "\x01PATH:";

// Reads little-endian: the bytes 34 12 give 0x1234. The casts to unsigned char keep bytes from
// 0x80 up from being sign-extended into the upper half. The caller must make sure that both bytes
// exist, since nothing is checked here.
std::uint16_t u16At(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}
std::uint32_t u32At(std::string_view bytes, std::size_t at) {
    // The upper half is widened before the shift, so a set top bit does not land in the sign bit
    // of an int.
    return std::uint32_t{u16At(bytes, at)} | (std::uint32_t{u16At(bytes, at + 2)} << 16);
}

std::string_view upToNul(std::string_view bytes) {
    return bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number of one to five digits that fits 16 bits.
std::optional<std::uint16_t> parseNumber(std::string_view digits) {
    // Five digits reach 99999 at most, so the sum below cannot overflow 32 bits, and the range
    // check after the loop settles the rest: 65535 passes, 65536 does not. Leading zeros count as
    // digits, so "00012" is 12 but "000012" is refused.
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// The file seen through one window at a time: a mapped view where the reader gives one, else a
// block read into memory, so that the small ranges of a frame cost no call to the host each.
class FileBytes {
  public:
    // Sizes of zero are raised to 1 because load() takes remainders by them.
    FileBytes(ByteReader& reader, ScanSizes sizes)
        : reader_(reader),
          window_(std::max<std::size_t>(sizes.window, 1)),
          block_(std::max<std::size_t>(sizes.block, 1)) {}

    // The bytes [offset, offset + count), valid until the next call; false when the file gave
    // fewer.
    bool get(std::uint64_t offset, std::size_t count, std::string_view& bytes) {
        bytes = {};
        if (count == 0)
            return true;
        const std::uint64_t size = reader_.size();
        // Written as a subtraction so that offset + count cannot wrap; the sum in the next test is
        // also within the file size because of it.
        if (offset > size || count > size - offset)
            return false;
        // Reloads when the range begins before the held bytes or runs past them. With nothing
        // held, data_ is empty and any nonzero count loads.
        if (offset < start_ || offset - start_ + count > data_.size()) {
            if (!load(offset, count))
                return false;
        }
        bytes = data_.substr(static_cast<std::size_t>(offset - start_), count);
        return true;
    }

  private:
    // A window or block that starts at or before `offset` and holds the `count` bytes from it.
    bool load(std::uint64_t offset, std::size_t count) {
        const std::uint64_t size = reader_.size();
        // From `start` on, `unit` bytes, or as many as the range needs; not past the end.
        const auto lengthFrom = [&](std::uint64_t start, std::size_t unit) {
            // With a window of 1000, offset 2900 and count 300, start is 2000 and the range ends
            // 1200 bytes later, so 1200 bytes are taken rather than 1000, or fewer where the file
            // ends sooner. get() has already made sure that the range itself lies in the file.
            return static_cast<std::size_t>(std::min<std::uint64_t>(
                std::max<std::uint64_t>(unit, offset - start + count), size - start));
        };
        if (viewing_) {
            const std::uint64_t start = offset - offset % window_;
            const std::size_t length = lengthFrom(start, window_);
            const std::string_view window = reader_.view(start, length);
            if (window.size() == length) {
                data_ = window;
                start_ = start;
                return true;
            }
            // A short view with an error set is a failure; without one it only means that mapping
            // is not available, and reading takes over for good.
            if (!reader_.error().empty())
                return false;
            viewing_ = false;  // the host maps nothing: read from here on
        }
        // Reads start at a page, as the kernel copies fastest.
        data_ = {};
        // The smaller of the two is the step, so the bytes read ahead of the offset stay fewer
        // than one block.
        const std::uint64_t start = offset - offset % std::min(block_, kScanBlockAlignment);
        const std::size_t length = lengthFrom(start, block_);
        if (!reader_.seek(start))
            return false;
        buffer_.resize(length);
        std::size_t got = 0;
        // A read may give fewer bytes than asked for, so it is repeated until the block is full;
        // zero bytes means end or error, which the caller tells apart by the reader's error.
        while (got < length) {
            const std::size_t n = reader_.read(buffer_.data() + got, length - got);
            if (n == 0)
                return false;
            got += n;
        }
        data_ = buffer_;
        start_ = start;
        return true;
    }

    ByteReader& reader_;
    std::size_t window_;
    std::size_t block_;
    bool viewing_ = true;
    std::string buffer_;
    // Points into a mapped window or into buffer_, never owning anything, which is why a view from
    // get() dies with the next call.
    std::string_view data_;  // the bytes of the file from start_ on
    std::uint64_t start_ = 0;
};

using TagIndex = std::unordered_map<std::string, std::size_t, AsciiCaseHash, AsciiCaseEqual>;

// The areas of `tags` that the AREA kludges of one frame's control information name, each once,
// found as the plain scan finds its kludges: every SOH is looked at, the byte after the tag is
// skipped, the name runs to a NUL, SOH, CR or LF, and a NUL ends the control information.
void taggedAreas(std::string_view control, const TagIndex& tags, std::vector<std::size_t>& out) {
    out.clear();
    const std::size_t n = control.size();
    std::size_t i = 0;
    while (i < n && control[i] != '\0') {
        // The index moves past the SOH only, so when no tag follows, the very next byte is
        // examined again and may itself be an SOH.
        if (control[i++] != kSoh)
            continue;
        const std::size_t left = n - i;
        if (left < kAreaTag.size() ||
            !equalsIgnoreCase(control.substr(i, kAreaTag.size()), kAreaTag))
            continue;
        // Tested before the separator is skipped, since the name would otherwise begin past the
        // end or beyond the NUL.
        if (left == kAreaTag.size() || control[i + kAreaTag.size()] == '\0')
            return;  // the tag alone ends the control information
        const std::size_t name = i + kAreaTag.size() + 1;
        std::size_t end = name;
        while (end < n && control[end] != '\0' && control[end] != kSoh && control[end] != '\r' &&
               control[end] != '\n')
            ++end;
        // Longer names are not looked up at all. The search of `out` keeps a message that names
        // one area twice, even in different letter case, from being counted twice there.
        if (end - name <= kMaxAreaNameLength) {
            const auto found = tags.find(control.substr(name, end - name));
            if (found != tags.end() &&
                std::find(out.begin(), out.end(), found->second) == out.end())
                out.push_back(found->second);
        }
        // Stops on the terminator instead of after it: an SOH that ends one name may begin the
        // next kludge, and a NUL must end the outer loop.
        i = end;
    }
}

// What one area's walk keeps besides its figures.
struct AreaProgress {
    std::uint64_t newestKey = 0;  // 0: none yet, or none with a valid date
};

// Adds one message to one area. A message with an invalid date still counts in messages, bytes and
// links, but leaves the date range alone. Its whole length goes to every area it names, so byte
// totals of several areas may overlap.
void takeMessage(AreaTriage& area, AreaProgress& progress, std::string_view header,
                 std::uint32_t messageLength, const NodeAddress& link) {
    ++area.messages;
    area.bytes += messageLength;
    const MessageDate written{u16At(header, squish::kWrittenAt),
                              u16At(header, squish::kWrittenAt + 2)};
    std::uint64_t key = 0;
    if (written.valid()) {
        if (!area.firstWritten || written < *area.firstWritten)
            area.firstWritten = written;
        if (!area.lastWritten || *area.lastWritten < written)
            area.lastWritten = written;
        // One is added so that a valid date never equals the 0 that stands for an invalid one;
        // widening first keeps the addition from wrapping.
        key = std::uint64_t{written.key()} + 1;
    }
    // Equal keys replace the subject, so among messages of the same date the later one in the
    // chain wins. Undated messages supply it only until the first dated one arrives.
    if (key >= progress.newestKey) {
        progress.newestKey = key;
        const std::string_view subject = upToNul(header.substr(squish::kSubjectAt, kSubjectField));
        area.subject = std::string(subject.substr(0, AreaTriage::kSubjectBytes));
    }
    // everyLink holds each link once and without limit, for the later filter; links holds just the
    // first few in order of arrival.
    if (area.everyLink.insert(linkKey(link)).second && area.links.size() < AreaTriage::kShownLinks)
        area.links.push_back(link);
}

WalkOutcome brokenAt(std::string problem, std::uint64_t offset) {
    return {WalkOutcome::Kind::broken, std::move(problem), offset};
}

// Follows the chain from the first frame and checks every frame before using its lengths. The
// figures in `areas` grow along the way, so on any outcome but walked they are partial and the
// caller must discard them.
WalkOutcome walkAreas(ByteReader& reader, const TagIndex& index, std::uint16_t bossZone,
                      ScanSizes sizes, std::vector<AreaTriage>& areas) {
    using namespace squish;
    const std::uint64_t size = reader.size();
    const auto failed = [&](std::uint64_t offset) {
        if (reader.error().empty())
            return brokenAt("the file ends early", offset);
        return WalkOutcome{WalkOutcome::Kind::readFailed, {}, offset};
    };
    if (size < kBaseHeaderSize)
        return {};
    FileBytes file(reader, sizes);
    std::string_view bytes;
    if (!file.get(0, kBaseHeaderSize, bytes))
        return reader.error().empty() ? WalkOutcome{} : failed(0);
    const std::uint32_t first = u32At(bytes, kFirstFrameAt);
    const std::uint32_t headerLast = u32At(bytes, kLastFrameAt);
    const std::uint32_t headerCount = u32At(bytes, kMessageCountAt);
    if (u16At(bytes, kHeaderLengthAt) != kBaseHeaderSize ||
        u16At(bytes, kFrameHeaderLengthAt) != kFrameHeaderSize || first >= size)
        return {};

    // Runs parallel to `areas`: the positions from taggedAreas() index both.
    std::vector<AreaProgress> progress(areas.size());
    std::vector<std::size_t> tagged;
    // Sound frames do not overlap, so together they hold no more bytes than the file: a chain
    // that comes back to a frame ends there.
    std::uint64_t framesBytes = 0;
    std::uint64_t messages = 0;
    std::uint64_t last = 0;
    for (std::uint64_t at = first; at != 0;) {
        if (at < kBaseHeaderSize || at >= size)
            return brokenAt("the chain leads to a frame outside the file's frames", at);
        // Relies on the check above, which put `at` below size, so the subtraction cannot wrap;
        // the frame length check below relies on this one in the same way.
        if (size - at < kFrameHeaderSize)
            return brokenAt("the frame header is cut off by the end of the file", at);
        if (!file.get(at, kFrameHeaderSize, bytes))
            return failed(at);
        const std::uint32_t id = u32At(bytes, 0);
        const std::uint32_t next = u32At(bytes, 4);
        const std::uint32_t frameLength = u32At(bytes, 12);
        const std::uint32_t messageLength = u32At(bytes, 16);
        const std::uint32_t controlLength = u32At(bytes, 20);
        const std::uint16_t type = u16At(bytes, 24);
        if (id != kFrameId)
            return brokenAt("the frame id is wrong", at);
        if (frameLength > size - at - kFrameHeaderSize)
            return brokenAt("the frame is cut off by the end of the file", at);
        if (messageLength > frameLength)
            return brokenAt("the message is longer than its frame", at);
        // Every frame adds at least its header, so even a circle of empty frames ends. With room
        // for 1000 bytes, two frames of 400 bytes linked in a circle stop at the third step, as
        // 1200 exceeds 1000.
        framesBytes += kFrameHeaderSize + std::uint64_t{frameLength};
        if (framesBytes > size - kBaseHeaderSize)
            return brokenAt("the chain holds more frames than the file", at);
        // Frames of other types are passed over, yet they are checked, add to the byte sum and may
        // be the last of the chain.
        if (type == kMessageFrame) {
            ++messages;
            // Summed in 64 bits so that a huge control length cannot wrap. The check also keeps
            // the text length computed further down from going below zero.
            if (std::uint64_t{kMessageHeaderSize} + controlLength > messageLength)
                return brokenAt("the control information is longer than the message", at);
            const std::uint64_t message = at + kFrameHeaderSize;
            if (!file.get(message + kMessageHeaderSize, controlLength, bytes))
                return failed(at);
            taggedAreas(bytes, index, tagged);
            if (!tagged.empty()) {
                // Only now the rest of the message: its header, then the text for its PATH.
                if (!file.get(message, kMessageHeaderSize, bytes))
                    return failed(at);
                // Copied because the next get() may replace the bytes that the view points to.
                const std::string header(bytes);
                const NodeAddress origin{u16At(header, squish::kOriginAt),
                                         u16At(header, squish::kOriginAt + 2),
                                         u16At(header, squish::kOriginAt + 4)};
                const std::uint64_t text = message + kMessageHeaderSize + controlLength;
                if (!file.get(text, messageLength - kMessageHeaderSize - controlLength, bytes))
                    return failed(at);
                const NodeAddress link = linkOfMessage(bytes, origin, bossZone);
                for (const std::size_t area : tagged)
                    takeMessage(areas[area], progress[area], header, messageLength, link);
            }
        }
        last = at;
        at = next;
    }
    // An empty chain leaves `last` at 0, so it passes only when the header's last frame and
    // message count are 0 as well.
    if (last != headerLast)
        return brokenAt("the chain ends elsewhere than at the base header's last frame",
                        last == 0 ? kFirstFrameAt : last);
    if (messages != headerCount)
        return brokenAt("the base header counts another number of messages", kMessageCountAt);
    return {WalkOutcome::Kind::walked, {}, 0};
}

}  // namespace

std::string linkText(const NodeAddress& link) {
    return formatText("%u:%u/%u", static_cast<unsigned>(link.zone), static_cast<unsigned>(link.net),
                      static_cast<unsigned>(link.node));
}

// Takes what stands before the first colon, so "1:2/3" gives 1. The part after it is not examined;
// without a colon, or with no valid number before it, there is no zone.
std::optional<std::uint16_t> zoneOfAddress(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    return parseNumber(address.substr(0, colon));
}

bool MessageDate::valid() const {
    return month() >= 1 && month() <= 12 && day() >= 1 && hour() < 24 && minute() < 60 &&
           second() < 60;
}

std::string showMessageDate(const MessageDate& date) {
    return formatText("%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(), date.day(),
                      date.hour(), date.minute(), date.second());
}

// Finds the last node named in the PATH lines, the system that passed the message on most
// recently. Words are net/node, or a bare node that takes the net of an earlier word: "10/1 20"
// followed by a line "30/4 5" ends at net 30, node 5. PATH words carry no zone, so bossZone is
// used. Without a usable word the origin is returned.
NodeAddress linkOfMessage(std::string_view text, NodeAddress origin, std::uint16_t bossZone) {
    text = upToNul(text);
    std::optional<std::uint16_t> net;
    std::optional<NodeAddress> last;
    // Kludge lines are few among the text's lines: from one SOH to the next.
    for (std::size_t soh = text.find(kSoh); soh != std::string_view::npos;
         soh = text.find(kSoh, soh + 1)) {
        // Only an SOH at the start of the text or of a line opens a kludge line.
        if (soh > 0 && text[soh - 1] != '\r' && text[soh - 1] != '\n')
            continue;
        const std::size_t end = std::min(text.find_first_of("\r\n", soh), text.size());
        std::string_view line = text.substr(soh, end - soh);
        if (!startsWithIgnoreCase(line, kPathKludge))
            continue;
        line.remove_prefix(kPathKludge.size());
        while (!line.empty()) {
            const std::size_t wordEnd = std::min(line.find_first_of(" \t"), line.size());
            const std::string_view word = line.substr(0, wordEnd);
            // The last word has no blank after it, so the cut is held to the line's length.
            // Repeated blanks give empty words, which parseNumber() refuses.
            line.remove_prefix(std::min(wordEnd + 1, line.size()));
            const std::size_t slash = word.find('/');
            if (slash != std::string_view::npos) {
                const auto wordNet = parseNumber(word.substr(0, slash));
                const auto node = parseNumber(word.substr(slash + 1));
                // Both halves must be valid before either is kept, so a malformed word changes
                // neither the net nor the last node.
                if (wordNet && node) {
                    net = wordNet;
                    last = NodeAddress{bossZone, *wordNet, *node};
                }
            } else if (const auto node = parseNumber(word); node && net) {
                last = NodeAddress{bossZone, *net, *node};
            }
        }
    }
    if (last)
        return *last;
    if (origin.zone == 0)
        origin.zone = bossZone;
    return origin;
}

AreaTriageOutcome triageAreas(ByteReader& reader, const std::vector<std::string>& tags,
                              std::uint16_t bossZone, ScanSizes sizes) {
    AreaTriageOutcome outcome;
    TagIndex index;
    for (const std::string& tag : tags) {
        // The position is taken before the area is added, which keeps the areas in the order of
        // `tags`. For tags equal but for case, emplace keeps the first, and the later ones stay at
        // zero.
        index.emplace(tag, outcome.areas.size());
        outcome.areas.push_back(AreaTriage{tag, 0, 0, {}, {}, {}, {}, {}});
    }
    outcome.walk = walkAreas(reader, index, bossZone, sizes, outcome.areas);
    // A mapped file cut short reads as zeros, which may look like anything: the reader knows.
    if (outcome.walk.kind != WalkOutcome::Kind::readFailed && !reader.error().empty())
        outcome.walk = {WalkOutcome::Kind::readFailed, {}, outcome.walk.offset};
    // Partial figures are wiped and only the tags kept, so the caller still finds one entry for
    // each tag.
    if (outcome.walk.kind != WalkOutcome::Kind::walked) {
        for (AreaTriage& area : outcome.areas)
            area = AreaTriage{area.tag, 0, 0, {}, {}, {}, {}, {}};
    }
    return outcome;
}

// An empty matcher accepts every area, even one without messages; with a matcher set, an area
// without links is refused. All links are tried, not only the shown ones. The key is unpacked as
// zone, net and node in 16-bit steps, so 0x100020003 is 1:2/3.
bool fromAcceptedLink(const AreaTriage& area, const LinkMatcher& accept) {
    if (!accept)
        return true;
    return std::any_of(area.everyLink.begin(), area.everyLink.end(), [&](std::uint64_t key) {
        return accept(NodeAddress{static_cast<std::uint16_t>(key >> 32),
                                  static_cast<std::uint16_t>(key >> 16),
                                  static_cast<std::uint16_t>(key)});
    });
}

}  // namespace orfzelk
