#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "catalogue/defined_areas.h"
#include "catalogue/refuse_file.h"
#include "common/area_name.h"
#include "common/ascii_case_set.h"
#include "common/pending_areas.h"

namespace orfzelk {

// Names judged before, byte for byte: a name met again is known by one probe of a hash of its
// exact bytes. A fixed table of sets of two slots, in which a new name takes the place of the
// older of the two, so it only saves work and never changes a result.
class RecentNames {
  public:
    static constexpr std::size_t kSets = 512;  // a power of two
    static constexpr std::size_t kWays = 2;

    // Whether the name was remembered; it is remembered from now on either way. Empty names and
    // names longer than a slot are never remembered.
    bool seenBefore(std::string_view name);
    // The set of slots that a name goes into.
    static std::size_t setOf(std::string_view name);

  private:
    struct Slot {
        std::uint8_t length = 0;  // 0: free
        char bytes[kMaxAreaNameLength];
    };
    std::vector<Slot> slots_ = std::vector<Slot>(kSets * kWays);
};

// One notice of the scan about names that are not offered, in the order they came: the list of
// new areas became full; a name was refused (the bytes kept of it and its whole length); more
// names were refused than get a notice of their own.
struct ScanNotice {
    enum class Kind { listFull, refused, moreRefused };
    Kind kind = Kind::listFull;
    std::string name;
    std::size_t length = 0;

    bool operator==(const ScanNotice&) const = default;
};

// The notices of a scan, and the areas that squish.cfg defines: the first few met by name, and
// how many there were in all.
struct ScanNotices {
    std::vector<ScanNotice> inOrder;
    std::vector<std::string> definedShown;
    std::size_t definedCount = 0;

    bool operator==(const ScanNotices&) const = default;
};

// A tag that the refuse file matches, and the first mask of the file that matches it.
struct RefusedTag {
    std::string tag;
    std::string mask;

    bool operator==(const RefusedTag&) const = default;
};

// Whether a name judged once is known again by its bytes, or judged anew every time (a seam
// for tests, which compare the two).
enum class NameCache { on, off };

// What the AREA kludges of Bad.Sqd amount to: the homeless messages, the new areas in the order
// of their first kludge, and the notices about the names that are not offered. Nothing reaches
// the caller or the console until the scan is done, so a walk of the base that turns out broken
// can be dropped whole. Only the names that decide the output are remembered, so memory stays
// flat however many distinct names the file holds.
class AreaFindings {
  public:
    // The defined areas must outlive the findings.
    AreaFindings(const DefinedAreas& defined, PendingAreas pending,
                 NameCache cache = NameCache::on);
    AreaFindings(DefinedAreas&&, PendingAreas, NameCache = NameCache::on) = delete;

    // Tags that `refuse` matches are not offered: each is kept once with its mask. The list
    // must outlive the findings.
    void refuseBy(const RefuseList& refuse) { refuse_ = &refuse; }
    // Every usable tag met, defined and refused ones too, is kept once in the order first met.
    void keepEveryTag() { keepEvery_ = true; }

    // One AREA kludge: `kept` holds its name, or only the first bytes of a name of `length`
    // bytes (at least kShownNameBytes of them).
    void take(std::string_view kept, std::size_t length);

    // One AREA kludge whose name holds a byte that no usable name holds (a control byte, a blank,
    // a byte above 0x7E): true when it is counted and nothing else can come of it, since no more
    // refused names are shown; false when its name must go to take() whole.
    bool takeUnusable();

    int homelessCount() const { return homelessCount_; }
    const PendingAreas& pending() const { return pending_; }
    PendingAreas takePending() { return std::move(pending_); }
    // The notices, in the order their names first came, and the areas that squish.cfg defines.
    ScanNotices notices() const;
    const std::vector<RefusedTag>& refusedTags() const { return refusedTags_; }
    std::vector<std::string> takeEveryTag() { return std::move(every_); }

    // A name is shown in a notice with at most this many of its bytes.
    static constexpr std::size_t kShownNameBytes = 60;
    // Refused names that get a notice of their own; after them one notice says that more follow.
    static constexpr std::size_t kMaxRefusedNotices = 100;
    // Defined areas named in their notice; the rest are counted.
    static constexpr std::size_t kShownDefinedAreas = 5;

  private:
    // A name refused, with the length it had: names kept in part are told apart by it.
    struct RefusedView {
        std::string_view name;
        std::size_t length;
    };
    struct RefusedName {
        std::string name;
        std::size_t length;
        operator RefusedView() const { return {name, length}; }
    };
    struct RefusedHash {
        using is_transparent = void;
        std::size_t operator()(RefusedView refused) const noexcept;
    };
    struct RefusedEqual {
        using is_transparent = void;
        bool operator()(RefusedView a, RefusedView b) const noexcept;
    };

    void judge(std::string_view kept, std::size_t length);
    void refuse(std::string_view kept, std::size_t length);
    void noteDefined(std::string_view name);

    const DefinedAreas& defined_;
    PendingAreas pending_;
    AsciiCaseSet listed_;  // the names of pending_
    int homelessCount_ = 0;
    bool cache_;
    RecentNames recent_;
    std::vector<ScanNotice> notices_;
    std::unordered_set<RefusedName, RefusedHash, RefusedEqual> refused_;
    bool reportedFull_ = false;
    bool reportedMoreRefused_ = false;
    AsciiCaseSet definedSeen_;
    std::vector<std::string> definedShown_;
    const RefuseList* refuse_ = nullptr;
    AsciiCaseSet refusedSeen_;
    std::vector<RefusedTag> refusedTags_;
    bool keepEvery_ = false;
    AsciiCaseSet everySeen_;
    std::vector<std::string> every_;
};

// Finds the AREA kludges in bytes as they arrive, piece after piece, so that a kludge may be
// split anywhere between two pieces. Every SOH is looked at: one that does not begin "AREA"
// (letter case ignored) hides nothing. The byte after the tag (normally a colon) is skipped
// unchecked; the name runs from there to the first NUL, SOH, CR or LF, or to the end of the
// bytes, which finish() marks.
class KludgeScanner {
  public:
    explicit KludgeScanner(AreaFindings& findings) : findings_(findings) {}

    void feed(const char* data, std::size_t size);
    // The end of the bytes ends a name that is still open.
    void finish();

  private:
    enum class State { searching, tag, separator, name };

    void startName();
    void takeNameBytes(const char* bytes, std::size_t size);

    AreaFindings& findings_;
    State state_ = State::searching;
    std::size_t tagMatched_ = 0;
    std::string name_;  // a name split between pieces, as far as it is kept
    std::size_t nameLength_ = 0;
};

// Gives the AREA kludges of one frame's control information, whole in memory, to `findings`, as
// a KludgeScanner fed the same bytes would; a NUL ends it early. Returns the bytes up to that NUL.
// Where `readable` bytes from `data` on may be read (the rest of a mapped window), the search runs
// in whole vector steps and leaves out what lies past `size`.
std::size_t scanControlInformation(const char* data, std::size_t size, AreaFindings& findings,
                                   std::size_t readable = 0);

// The first SOH in [p, end) that is followed by 'A' or 'a', or that is the last byte; `end` when
// there is none. Only such an SOH can begin an AREA kludge.
const char* findAreaCandidate(const char* p, const char* end);

}  // namespace orfzelk
