#include "orphans/bad_message_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/area_name.h"
#include "common/process_end.h"
#include "common/text.h"

namespace orfzelk {
namespace {

constexpr std::string_view kBadMessageFile = "\\Bad.Sqd";
// Reads of 128 KiB into a page-aligned buffer: the kernel copies into it fastest.
constexpr std::size_t kBlockSize = std::size_t{128} * 1024;
constexpr char kSoh = 0x01;
constexpr std::string_view kAreaTag = "AREA";
// A refused name is shown with at most this many of its bytes.
constexpr std::size_t kShownNameBytes = 60;
// Refused names that get a notice of their own; after them one notice says that more follow.
constexpr std::size_t kMaxRefusedNotices = 100;

// The four bytes spell AREA in any letter case. Clearing bit 5 folds exactly the letters: no
// other byte becomes 'A', 'R' or 'E' by it.
bool isAreaTag(const char* p) {
    return (p[0] & 0xDF) == 'A' && (p[1] & 0xDF) == 'R' && (p[2] & 0xDF) == 'E' &&
           (p[3] & 0xDF) == 'A';
}

bool endsName(char c) {
    return c == '\0' || c == kSoh || c == '\r' || c == '\n';
}

// Names met before, byte for byte. A name met again changes nothing but the count: it was
// listed, refused or left out for a full list the first time, with its notice then. A fixed
// table, so memory stays flat; once it is full, further names are simply judged each time.
class SeenNames {
  public:
    bool contains(std::string_view name) const {
        for (std::size_t i = hashOf(name) & kMask; slots_[i].length; i = (i + 1) & kMask) {
            if (slots_[i].length == name.size() &&
                std::memcmp(slots_[i].bytes, name.data(), name.size()) == 0)
                return true;
        }
        return false;
    }

    void insert(std::string_view name) {
        if (name.empty() || name.size() > kMaxAreaNameLength || entries_ >= kMaxEntries)
            return;
        std::size_t i = hashOf(name) & kMask;
        while (slots_[i].length)
            i = (i + 1) & kMask;
        slots_[i].length = static_cast<std::uint8_t>(name.size());
        std::memcpy(slots_[i].bytes, name.data(), name.size());
        ++entries_;
    }

  private:
    static constexpr std::size_t kSlots = 1024;  // a power of two
    static constexpr std::size_t kMask = kSlots - 1;
    static constexpr std::size_t kMaxEntries = kSlots / 2;

    struct Slot {
        std::uint8_t length = 0;  // 0: free
        char bytes[kMaxAreaNameLength];
    };

    static std::uint32_t hashOf(std::string_view name) {
        std::uint32_t hash = 2166136261u;  // FNV-1a
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        return hash;
    }

    std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
    std::size_t entries_ = 0;
};

// Finds the AREA kludges in the bytes of the file as they arrive, block after block, so that a
// kludge may be split anywhere between two blocks. Every SOH is looked at: one that does not
// begin "AREA" (letter case ignored) hides nothing. The byte after the tag (normally a colon)
// is skipped unchecked; the name runs from there to the first NUL, SOH, CR or LF, or to the end
// of the file.
class KludgeScanner {
  public:
    explicit KludgeScanner(Session& session) : session_(session) {}

    void feed(const char* data, std::size_t size) {
        const char* p = data;
        const char* const end = data + size;
        while (p < end) {
            switch (state_) {
                case State::searching:
                    // The hot loop: from SOH to SOH until one begins "AREA".
                    for (;;) {
                        const void* soh = std::memchr(p, kSoh, static_cast<std::size_t>(end - p));
                        if (!soh)
                            return;
                        p = static_cast<const char*>(soh) + 1;
                        if (static_cast<std::size_t>(end - p) <= kAreaTag.size()) {
                            // The tag or its separator goes on in the next block.
                            state_ = State::tag;
                            tagMatched_ = 0;
                            break;
                        }
                        if (isAreaTag(p)) {
                            p += kAreaTag.size() + 1;
                            startName();
                            break;
                        }
                        // Not an AREA kludge: the byte after the SOH is looked at next.
                    }
                    break;
                case State::tag:
                    if (toUpperAscii(*p) != kAreaTag[tagMatched_]) {
                        // Not an AREA kludge; this byte may itself be the next SOH.
                        state_ = State::searching;
                        break;
                    }
                    ++p;
                    if (++tagMatched_ == kAreaTag.size())
                        state_ = State::separator;
                    break;
                case State::separator:
                    ++p;
                    startName();
                    break;
                case State::name: {
                    const char* q = p;
                    while (q < end && !endsName(*q))
                        ++q;
                    const auto nameBytes = static_cast<std::size_t>(q - p);
                    if (q == end) {
                        takeNameBytes(p, nameBytes);  // the name goes on in the next block
                    } else if (nameLength_ == 0) {
                        judge(std::string_view(p, std::min(nameBytes, kShownNameBytes)), nameBytes);
                    } else {
                        takeNameBytes(p, nameBytes);
                        judge(name_, nameLength_);
                    }
                    // The terminator is looked at again: an SOH there starts the next kludge.
                    p = q;
                    if (q < end)
                        state_ = State::searching;
                    break;
                }
            }
        }
    }

    // The end of the file ends a name that is still open.
    void finish() {
        if (state_ == State::separator)
            startName();
        if (state_ == State::name)
            judge(name_, nameLength_);
        state_ = State::searching;
    }

    int homelessCount() const { return homelessCount_; }

  private:
    enum class State { searching, tag, separator, name };

    void startName() {
        name_.clear();
        nameLength_ = 0;
        state_ = State::name;
    }

    // Only the first bytes of a long name are kept: enough to judge it and to show it.
    void takeNameBytes(const char* bytes, std::size_t size) {
        const std::size_t keep =
            kShownNameBytes > name_.size() ? kShownNameBytes - name_.size() : 0;
        name_.append(bytes, std::min(size, keep));
        nameLength_ += size;
    }

    // One AREA kludge: `kept` holds its name, or the first bytes of a name of `length` bytes.
    void judge(std::string_view kept, std::size_t length) {
        // Some billion kludges would not fit the count: it stops at its largest value.
        if (homelessCount_ < std::numeric_limits<int>::max())
            ++homelessCount_;
        if (length == 0 || seen_.contains(kept))
            return;
        judgeNew(kept, length);
        seen_.insert(kept);
    }

    void judgeNew(std::string_view kept, std::size_t length) {
        if (length > kMaxAreaNameLength || !isSafeAreaName(kept)) {
            refuse(kept, length);
            return;
        }
        if (addPendingArea(session_.pendingAreas, kept) == PendingInsert::full && !reportedFull_) {
            reportedFull_ = true;
            session_.console.write(
                formatText("The list of new areas is full (%zu areas): the other areas wait "
                           "for the next run.\n",
                           kMaxPendingAreas));
        }
    }

    void refuse(std::string_view kept, std::size_t length) {
        std::string key = upperAscii(kept);
        key += '/';
        key += std::to_string(length);
        if (std::find(refused_.begin(), refused_.end(), key) != refused_.end())
            return;
        if (refused_.size() >= kMaxRefusedNotices) {
            if (!reportedMoreRefused_) {
                reportedMoreRefused_ = true;
                session_.console.write("Further refused area names are not shown.\n");
            }
            return;
        }
        refused_.push_back(std::move(key));
        std::string notice = "Refused area name \"";
        notice += showAreaName(kept);
        if (length > kept.size())
            notice += "...";
        notice += '"';
        if (length > kMaxAreaNameLength) {
            notice += formatText(" (%zu characters): longer than %zu characters.\n", length,
                                 kMaxAreaNameLength);
        } else {
            notice += ": not usable in the control files.\n";
        }
        session_.console.write(notice);
    }

    Session& session_;
    State state_ = State::searching;
    std::size_t tagMatched_ = 0;
    std::string name_;  // a name split between blocks, as far as it is kept
    std::size_t nameLength_ = 0;
    int homelessCount_ = 0;
    SeenNames seen_;
    std::vector<std::string> refused_;  // upper-cased, with the length
    bool reportedFull_ = false;
    bool reportedMoreRefused_ = false;
};

}  // namespace

int scanBadMessages(Session& session) {
    const std::string path = session.site.messagePath + std::string(kBadMessageFile);
    std::unique_ptr<ByteReader> reader;
    if (!session.files.openReader(path, reader).ok()) {
        session.console.writeDirect("\n\r\aOpen " + path + " failed!\n\r");
        endProcess(kExitDone);
    }
    session.console.write("Accessing " + path + " .. scanning, please wait ..\n");

    KludgeScanner scanner(session);
    struct alignas(4096) Block {
        char bytes[kBlockSize];
    };
    const auto block = std::make_unique<Block>();
    while (const std::size_t size = reader->read(block->bytes, kBlockSize))
        scanner.feed(block->bytes, size);
    if (!reader->error().empty()) {
        // Half a scan would offer half the areas as if they were all.
        session.console.writeDirect("\n\r\aRead of " + path + " failed: " + reader->error() +
                                    "\n\r");
        endProcess(kExitDone);
    }
    scanner.finish();
    return scanner.homelessCount();
}

PendingInsert addPendingArea(PendingAreas& pending, std::string_view name) {
    const bool listed = name.empty() || std::any_of(pending.names.begin(), pending.names.end(),
                                                    [&](const std::string& n) {
                                                        return equalsIgnoreCase(n, name);
                                                    });
    if (listed)
        return PendingInsert::listed;
    if (pending.names.size() >= kMaxPendingAreas)
        return PendingInsert::full;
    pending.names.emplace_back(name);
    return PendingInsert::added;
}

}  // namespace orfzelk
