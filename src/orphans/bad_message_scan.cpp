#include "orphans/bad_message_scan.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/area_name.h"
#include "common/process_end.h"
#include "common/text.h"

namespace orfzelk {
namespace {

constexpr std::string_view kBadMessageFile = "\\Bad.Sqd";
constexpr std::size_t kBlockSize = 64 * 1024;
constexpr char kSoh = 0x01;
constexpr std::string_view kAreaTag = "AREA";
// A refused name is shown with at most this many of its bytes.
constexpr std::size_t kShownNameBytes = 60;
// Refused names that get a notice of their own; after them one notice says that more follow.
constexpr std::size_t kMaxRefusedNotices = 100;

bool endsName(char c) {
    return c == '\0' || c == kSoh || c == '\r' || c == '\n';
}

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
                case State::searching: {
                    const void* soh = std::memchr(p, kSoh, static_cast<std::size_t>(end - p));
                    if (!soh)
                        return;
                    p = static_cast<const char*>(soh) + 1;
                    state_ = State::tag;
                    tagMatched_ = 0;
                    break;
                }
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
                    takeNameBytes(p, static_cast<std::size_t>(q - p));
                    p = q;
                    if (p < end) {
                        // The terminator is looked at again: an SOH there starts the next kludge.
                        finishKludge();
                        state_ = State::searching;
                    }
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
            finishKludge();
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

    void finishKludge() {
        ++homelessCount_;
        if (nameLength_ == 0)
            return;
        if (nameLength_ > kMaxAreaNameLength || !isSafeAreaName(name_)) {
            refuse();
            return;
        }
        key_ = upperAscii(name_);
        if (known_.count(key_))
            return;
        PendingAreas& pending = session_.pendingAreas;
        if (pending.names.size() >= kMaxPendingAreas) {
            if (!reportedFull_) {
                reportedFull_ = true;
                session_.console.write(
                    formatText("The list of new areas is full (%zu areas): the other areas wait "
                               "for the next run.\n",
                               kMaxPendingAreas));
            }
            return;
        }
        addPendingArea(pending, name_);
        known_.insert(key_);
    }

    void refuse() {
        std::string key = upperAscii(name_) + '/' + std::to_string(nameLength_);
        for (const std::string& seen : refused_) {
            if (seen == key)
                return;
        }
        if (refused_.size() >= kMaxRefusedNotices) {
            if (!reportedMoreRefused_) {
                reportedMoreRefused_ = true;
                session_.console.write("Further refused area names are not shown.\n");
            }
            return;
        }
        refused_.push_back(std::move(key));
        std::string shown = "\"" + showAreaName(name_);
        if (nameLength_ > name_.size())
            shown += "...";
        shown += "\"";
        if (nameLength_ > kMaxAreaNameLength) {
            session_.console.write(
                formatText("Refused area name %s (%zu characters): longer "
                           "than %zu characters.\n",
                           shown.c_str(), nameLength_, kMaxAreaNameLength));
        } else {
            session_.console.write("Refused area name " + shown +
                                   ": not usable in the control files.\n");
        }
    }

    Session& session_;
    State state_ = State::searching;
    std::size_t tagMatched_ = 0;
    std::string name_;
    std::size_t nameLength_ = 0;
    std::string key_;
    int homelessCount_ = 0;
    std::unordered_set<std::string> known_;  // pending names, upper-cased
    std::vector<std::string> refused_;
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
    std::vector<char> block(kBlockSize);
    while (const std::size_t size = reader->read(block.data(), block.size()))
        scanner.feed(block.data(), size);
    if (!reader->error().empty()) {
        // Half a scan would offer half the areas as if they were all.
        session.console.writeDirect("\n\r\aRead of " + path + " failed: " + reader->error() +
                                    "\n\r");
        endProcess(kExitDone);
    }
    scanner.finish();
    return scanner.homelessCount();
}

void addPendingArea(PendingAreas& pending, std::string_view name) {
    if (name.empty() || pending.names.size() >= kMaxPendingAreas)
        return;
    for (const std::string& listed : pending.names) {
        if (equalsIgnoreCase(listed, name))
            return;
    }
    pending.names.emplace_back(name);
}

}  // namespace orfzelk
