#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "catalogue/address_pattern.h"
#include "common/files.h"
#include "orphans/squish_base.h"

namespace orfzelk {

// The link as "zone:net/node".
std::string linkText(const NodeAddress& link);

// The zone of an address such as "2:5020/1042.7@fidonet": the number before its colon; nothing
// where the address names no zone.
std::optional<std::uint16_t> zoneOfAddress(std::string_view address);

// A date and time as a Squish message header stores it: a DOS date (day in bits 0-4, month in
// 5-8, years since 1980 in 9-15) and a DOS time (seconds / 2 in bits 0-4, minutes in 5-10, hours
// in 11-15). Ordered as time goes.
struct MessageDate {
    std::uint16_t date = 0;
    std::uint16_t time = 0;

    int year() const { return 1980 + (date >> 9); }
    int month() const { return (date >> 5) & 0x0F; }
    int day() const { return date & 0x1F; }
    int hour() const { return time >> 11; }
    int minute() const { return (time >> 5) & 0x3F; }
    int second() const { return (time & 0x1F) * 2; }
    // A month of 1 to 12, a day of 1 to 31, and a time of day: writers leave zeros (or anything)
    // where they knew no date.
    bool valid() const;
    std::uint32_t key() const { return (std::uint32_t{date} << 16) | time; }
    auto operator<=>(const MessageDate& other) const { return key() <=> other.key(); }
    bool operator==(const MessageDate& other) const { return key() == other.key(); }
};

// The date as "YYYY-MM-DD hh:mm:ss".
std::string showMessageDate(const MessageDate& date);

// The link a message came from: the last address of the last PATH kludge line of its text (2D:
// "net/node", a bare "node" going on in the net before it, across lines too; the zone is the
// boss's), or its origin address where the text holds no PATH address (a zone of 0 there is
// the boss's too). A NUL ends the text; words of a PATH line that are no address are passed over.
NodeAddress linkOfMessage(std::string_view text, NodeAddress origin, std::uint16_t bossZone);

// What the messages of one homeless area in Bad.Sqd hold.
struct AreaTriage {
    std::string tag;  // as the caller named it
    std::uint64_t messages = 0;
    std::uint64_t bytes = 0;  // of the messages: header, control information and text
    std::optional<MessageDate> firstWritten;  // of the messages with a valid date
    std::optional<MessageDate> lastWritten;
    std::vector<NodeAddress> links;  // the first kShownLinks links, in the order first seen
    // Every link seen, by linkKey(): whether an area may be offered weighs them all, not only
    // the ones shown.
    std::unordered_set<std::uint64_t> everyLink;
    // The subject of the newest message (the latest date written; of equals, and where no date
    // is valid, the later in the base): its first kSubjectBytes bytes, as they stand (up to a
    // NUL); the renderer escapes them.
    std::string subject;

    bool operator==(const AreaTriage&) const = default;

    static constexpr std::size_t kShownLinks = 3;
    static constexpr std::size_t kSubjectBytes = 60;
};

struct AreaTriageOutcome {
    // As the walk of the plain scan: only `walked` gives figures. A broken chain, a file that is
    // no Squish base or a failed read leaves every area at zero (the reader's error() says why a
    // read failed).
    WalkOutcome walk;
    std::vector<AreaTriage> areas;  // one per tag asked for, in that order
};

// Walks the message chain of the Squish base as walkSquishBase does, and gathers for each of
// `tags` (letter case ignored; the first spelling of a tag named twice counts) what its messages
// hold: a message counts for each tag that its AREA kludges name. Only the messages of those
// tags have their header and text read. The file is seen through windows and blocks of `sizes`,
// as the plain walk sees it.
AreaTriageOutcome triageAreas(ByteReader& reader, const std::vector<std::string>& tags,
                              std::uint16_t bossZone, ScanSizes sizes = {});

// One number per link, for sets of them.
constexpr std::uint64_t linkKey(const NodeAddress& link) {
    return (std::uint64_t{link.zone} << 32) | (std::uint64_t{link.net} << 16) | link.node;
}

// Whether a link may create areas: the caller's match of the accepted addresses.
using LinkMatcher = std::function<bool(const NodeAddress&)>;

// Whether at least one message of the area came from a link that `accept` accepts; without a
// matcher every link is accepted.
bool fromAcceptedLink(const AreaTriage& area, const LinkMatcher& accept);

}  // namespace orfzelk
