#pragma once

// A reader of Squish bases and *.MSG files for the tests, written from the formats' own
// descriptions field by field, apart from the program's writers: what they write is read back
// here, and what a crash leaves is judged here too.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orfzelk::testing::described {

// Fields read one after another, little-endian.
class Fields {
  public:
    Fields(std::string_view bytes, std::size_t at) : bytes_(bytes), at_(at) {}
    bool ok() const { return ok_; }
    std::uint32_t word() { return static_cast<std::uint32_t>(take(2)); }
    std::uint32_t dword() { return static_cast<std::uint32_t>(take(4)); }
    // A NUL-padded text field of `size` bytes, up to its first NUL.
    std::string text(std::size_t size) {
        if (at_ + size > bytes_.size()) {
            ok_ = false;
            return {};
        }
        std::string field(bytes_.substr(at_, size));
        at_ += size;
        return field.substr(0, field.find('\0'));
    }
    std::string_view raw(std::size_t size) {
        if (at_ + size > bytes_.size()) {
            ok_ = false;
            return {};
        }
        const std::string_view part = bytes_.substr(at_, size);
        at_ += size;
        return part;
    }

  private:
    std::uint64_t take(int count) {
        if (at_ + static_cast<std::size_t>(count) > bytes_.size()) {
            ok_ = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = count - 1; i >= 0; --i)
            value = (value << 8) |
                    static_cast<unsigned char>(bytes_[at_ + static_cast<std::size_t>(i)]);
        at_ += static_cast<std::size_t>(count);
        return value;
    }

    std::string_view bytes_;
    std::size_t at_;
    bool ok_ = true;
};

struct Address {
    std::uint32_t zone = 0, net = 0, node = 0, point = 0;
    bool operator==(const Address&) const = default;
};

// The _sqbase record at the start of the data file.
struct BaseHeader {
    std::uint32_t len = 0, rsvd1 = 0, numMsg = 0, highMsg = 0, skipMsg = 0, highWater = 0, uid = 0;
    std::string base;
    std::uint32_t beginFrame = 0, lastFrame = 0, freeFrame = 0, lastFreeFrame = 0, endFrame = 0;
    std::uint32_t maxMsg = 0, keepDays = 0, szSqhdr = 0;
};

// The SQHDR before every frame, and the XMSG of a message frame.
struct Message {
    std::uint32_t frame = 0;
    std::uint32_t id = 0, nextFrame = 0, prevFrame = 0, frameLength = 0, msgLength = 0, clen = 0;
    std::uint32_t frameType = 0;
    std::uint32_t attr = 0;
    std::string from, to, subject;
    Address orig, dest;
    std::uint32_t writtenDate = 0, writtenTime = 0, arrivedDate = 0, arrivedTime = 0;
    std::uint32_t utcOffset = 0, replyTo = 0, umsgid = 0;
    std::string ftscDate;
    std::string control;  // clen bytes
    std::string text;     // the rest of the message
};

struct IndexRecord {
    std::uint32_t ofs = 0, umsgid = 0, hash = 0;
};

struct Base {
    BaseHeader header;
    std::vector<Message> messages;   // in the order of the chain, header count many
    std::vector<IndexRecord> index;  // the first header-count records
};

inline Address addressAt(Fields& fields) {
    Address address;
    address.zone = fields.word();
    address.net = fields.word();
    address.node = fields.word();
    address.point = fields.word();
    return address;
}

inline BaseHeader headerOf(std::string_view sqd, bool& ok) {
    Fields f(sqd, 0);
    BaseHeader h;
    h.len = f.word();
    h.rsvd1 = f.word();
    h.numMsg = f.dword();
    h.highMsg = f.dword();
    h.skipMsg = f.dword();
    h.highWater = f.dword();
    h.uid = f.dword();
    h.base = f.text(80);
    h.beginFrame = f.dword();
    h.lastFrame = f.dword();
    h.freeFrame = f.dword();
    h.lastFreeFrame = f.dword();
    h.endFrame = f.dword();
    h.maxMsg = f.dword();
    h.keepDays = f.word();
    h.szSqhdr = f.word();
    f.raw(124);
    ok = f.ok();
    return h;
}

inline std::optional<Message> messageAt(std::string_view sqd, std::uint32_t at) {
    Fields f(sqd, at);
    Message m;
    m.frame = at;
    m.id = f.dword();
    m.nextFrame = f.dword();
    m.prevFrame = f.dword();
    m.frameLength = f.dword();
    m.msgLength = f.dword();
    m.clen = f.dword();
    m.frameType = f.word();
    f.word();  // rsvd
    if (!f.ok() || m.msgLength < 238 || m.clen > m.msgLength - 238 || m.msgLength > m.frameLength)
        return std::nullopt;
    m.attr = f.dword();
    m.from = f.text(36);
    m.to = f.text(36);
    m.subject = f.text(72);
    m.orig = addressAt(f);
    m.dest = addressAt(f);
    m.writtenDate = f.word();
    m.writtenTime = f.word();
    m.arrivedDate = f.word();
    m.arrivedTime = f.word();
    m.utcOffset = f.word();
    m.replyTo = f.dword();
    for (int i = 0; i < 9; ++i)
        f.dword();  // replies
    m.umsgid = f.dword();
    m.ftscDate = f.text(20);
    m.control = std::string(f.raw(m.clen));
    m.text = std::string(f.raw(m.msgLength - 238 - m.clen));
    if (!f.ok())
        return std::nullopt;
    return m;
}

// The hash of a name in the index, as the format describes it: the name lower-cased, four bits
// a character, the top nibble folded in, the high bit left clear.
inline std::uint32_t nameHash(std::string_view name) {
    std::uint32_t h = 0;
    for (const char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c + ('a' - 'A'));
        h = (h << 4) + c;
        const std::uint32_t g = h & 0xF0000000u;
        if (g != 0)
            h = h | (g >> 24) | g;
    }
    return h & 0x7FFFFFFFu;
}

// The base as a reader sees it, or nothing where it is not sound: a header of its own sizes, the
// chain of header-count messages from the first frame, each linked back, inside the used part of
// the file, the last at the header's last frame and linking nowhere inside that part, and an
// index record per message naming its frame.
inline std::optional<Base> readBase(std::string_view sqd, std::string_view sqi) {
    Base base;
    bool ok = false;
    base.header = headerOf(sqd, ok);
    const BaseHeader& h = base.header;
    if (!ok || h.len != 256 || h.szSqhdr != 28 || h.endFrame > sqd.size() || h.endFrame < 256)
        return std::nullopt;
    if (std::uint64_t{h.numMsg} * 12 > sqi.size())
        return std::nullopt;
    std::uint32_t at = h.beginFrame;
    std::uint32_t previous = 0;
    for (std::uint32_t i = 0; i < h.numMsg; ++i) {
        if (at < 256 || at >= h.endFrame)
            return std::nullopt;
        const std::optional<Message> m = messageAt(sqd.substr(0, h.endFrame), at);
        if (!m || m->id != 0xAFAE4453u || m->frameType != 0 || m->prevFrame != previous)
            return std::nullopt;
        if (std::uint64_t{at} + 28 + m->frameLength > h.endFrame)
            return std::nullopt;
        Fields record(sqi, std::size_t{i} * 12);
        IndexRecord r{record.dword(), record.dword(), record.dword()};
        if (r.ofs != at)
            return std::nullopt;
        base.index.push_back(r);
        base.messages.push_back(*m);
        previous = at;
        at = m->nextFrame;
    }
    if (h.numMsg == 0 ? (h.beginFrame != 0 || h.lastFrame != 0)
                      : (previous != h.lastFrame || (at != 0 && at < h.endFrame)))
        return std::nullopt;
    return base;
}

// A *.MSG file: the FTS-0001 stored message header and the text after it.
struct StoredMessage {
    std::string fromUserName, toUserName, subject, dateTime;
    std::uint32_t timesRead = 0, destNode = 0, origNode = 0, cost = 0, origNet = 0, destNet = 0;
    std::uint32_t destZone = 0, origZone = 0, destPoint = 0, origPoint = 0, replyTo = 0;
    std::uint32_t attribute = 0, nextReply = 0;
    std::string text;
};

inline std::optional<StoredMessage> readStoredMessage(std::string_view bytes) {
    Fields f(bytes, 0);
    StoredMessage m;
    m.fromUserName = f.text(36);
    m.toUserName = f.text(36);
    m.subject = f.text(72);
    m.dateTime = f.text(20);
    m.timesRead = f.word();
    m.destNode = f.word();
    m.origNode = f.word();
    m.cost = f.word();
    m.origNet = f.word();
    m.destNet = f.word();
    m.destZone = f.word();
    m.origZone = f.word();
    m.destPoint = f.word();
    m.origPoint = f.word();
    m.replyTo = f.word();
    m.attribute = f.word();
    m.nextReply = f.word();
    if (!f.ok())
        return std::nullopt;
    m.text = std::string(bytes.substr(190));
    return m;
}

}  // namespace orfzelk::testing::described
