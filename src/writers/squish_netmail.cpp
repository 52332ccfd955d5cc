#include "writers/squish_netmail.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "common/text.h"

namespace orfzelk {

using namespace squish;

namespace {

std::uint16_t u16At(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

std::uint32_t u32At(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(u16At(bytes, at)) |
           (static_cast<std::uint32_t>(u16At(bytes, at + 2)) << 16);
}

void put16(std::string& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>(value >> 8);
}

void put32(std::string& out, std::size_t at, std::uint32_t value) {
    put16(out, at, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(out, at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::string u32Bytes(std::uint32_t value) {
    std::string bytes(4, '\0');
    put32(bytes, 0, value);
    return bytes;
}

void putAddress(std::string& out, std::size_t at, const FidoAddress& address) {
    put16(out, at, address.zone);
    put16(out, at + 2, address.net);
    put16(out, at + 4, address.node);
    put16(out, at + 6, address.point);
}

void putText(std::string& out, std::size_t at, std::string_view text, std::size_t field) {
    out.replace(at, std::min(text.size(), field - 1), text.substr(0, field - 1));
}

SquishNetmailBase unsound(std::string problem) {
    SquishNetmailBase base;
    base.problem = std::move(problem);
    return base;
}

struct Frame {
    std::uint32_t at = 0;
    std::uint32_t length = 0;  // the header included
};

}  // namespace

std::uint32_t squishNameHash(std::string_view name) {
    std::uint32_t hash = 0;
    for (const char c : name) {
        if (c == '\0')
            break;
        hash = (hash << 4) + static_cast<unsigned char>(toLowerAscii(c));
        if (const std::uint32_t high = hash & 0xF0000000u; high != 0) {
            hash |= high >> 24;
            hash |= high;
        }
    }
    return hash & 0x7FFFFFFFu;
}

SquishNetmailBase checkSquishNetmail(ByteSource& data, ByteSource& index) {
    std::uint64_t dataSize = 0;
    std::uint64_t indexSize = 0;
    if (FileResult sized = data.size(dataSize); !sized.ok())
        return unsound(sized.reason);
    if (FileResult sized = index.size(indexSize); !sized.ok())
        return unsound(sized.reason);
    std::string header;
    if (FileResult read = data.readAt(0, kBaseHeaderSize, header); !read.ok())
        return unsound(read.reason);
    if (header.size() < kBaseHeaderSize || u16At(header, kHeaderLengthAt) != kBaseHeaderSize ||
        u16At(header, kFrameHeaderLengthAt) != kFrameHeaderSize)
        return unsound("it has no Squish base header");
    SquishNetmailBase base;
    base.count = u32At(header, kMessageCountAt);
    base.nextUmsgid = u32At(header, kNextUmsgidAt);
    base.firstFrame = u32At(header, kFirstFrameAt);
    base.lastFrame = u32At(header, kLastFrameAt);
    base.endFrame = u32At(header, kEndFrameAt);
    const std::uint32_t end = base.endFrame;
    if (end < kBaseHeaderSize || end > dataSize)
        return unsound("the base header's end of the frames lies outside the file");
    if (std::uint64_t{base.count} * kFrameHeaderSize > end - kBaseHeaderSize)
        return unsound("the base header counts more messages than the file holds");
    if (std::uint64_t{base.count} * kIndexRecordSize > indexSize)
        return unsound("the index holds fewer records than the base header counts");
    if ((base.count == 0) != (base.firstFrame == 0) || (base.count == 0) != (base.lastFrame == 0))
        return unsound("the base header's first and last frame do not match its count");
    const std::uint32_t firstFree = u32At(header, kFirstFreeAt);
    if (firstFree != 0 && (firstFree < kBaseHeaderSize || firstFree >= end))
        return unsound("the first free frame lies outside the frames");

    std::string records;
    if (FileResult read = index.readAt(0, std::size_t{base.count} * kIndexRecordSize, records);
        !read.ok())
        return unsound(read.reason);
    if (records.size() < std::size_t{base.count} * kIndexRecordSize)
        return unsound("the index ends early");

    std::vector<Frame> frames;
    frames.reserve(base.count);
    std::uint32_t at = base.firstFrame;
    std::uint32_t previous = 0;
    std::string bytes;
    for (std::uint32_t i = 0; i < base.count; ++i) {
        if (at < kBaseHeaderSize || at >= end || end - at < kFrameHeaderSize)
            return unsound(formatText("message %u lies outside the frames", unsigned{i + 1}));
        if (FileResult read = data.readAt(at, kFrameHeaderSize, bytes); !read.ok())
            return unsound(read.reason);
        if (bytes.size() < kFrameHeaderSize)
            return unsound("the file ends early");
        const std::uint32_t frameLength = u32At(bytes, kFrameLengthAt);
        const std::uint32_t messageLength = u32At(bytes, kMessageLengthAt);
        if (u32At(bytes, 0) != kFrameId || u16At(bytes, kFrameTypeAt) != kMessageFrame)
            return unsound(formatText("message %u is no message frame", unsigned{i + 1}));
        if (frameLength > end - at - kFrameHeaderSize || messageLength > frameLength ||
            std::uint64_t{u32At(bytes, kControlLengthAt)} + kMessageHeaderSize > messageLength)
            return unsound(formatText("message %u does not fit its frame", unsigned{i + 1}));
        if (u32At(bytes, kPreviousFrameAt) != previous)
            return unsound(formatText("message %u links back elsewhere", unsigned{i + 1}));
        if (u32At(records, std::size_t{i} * kIndexRecordSize) != at)
            return unsound(
                formatText("the index names another frame for message %u", unsigned{i + 1}));
        frames.push_back({at, kFrameHeaderSize + frameLength});
        previous = at;
        const std::uint32_t next = u32At(bytes, kNextFrameAt);
        if (i + 1 == base.count) {
            if (at != base.lastFrame)
                return unsound("the chain ends elsewhere than the base header's last frame");
            if (next != 0 && next < end)
                return unsound("the last message links on to another frame");
        }
        at = next;
    }
    // Frames that overlap would have a write to one change another (and a chain that comes
    // back to a frame overlaps itself).
    std::sort(frames.begin(), frames.end(),
              [](const Frame& a, const Frame& b) { return a.at < b.at; });
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (frames[i].at - frames[i - 1].at < frames[i - 1].length)
            return unsound("two message frames overlap");
    }
    base.header = std::move(header);
    base.sound = true;
    return base;
}

std::string squishFrameOf(const NetmailMessage& message, std::uint32_t previous,
                          std::uint32_t umsgid) {
    std::string control;
    for (const std::string& kludge : message.kludges)
        control += '\x01' + kludge;
    control += '\0';
    const auto messageLength =
        static_cast<std::uint32_t>(kMessageHeaderSize + control.size() + message.text.size());

    std::string frame(kFrameHeaderSize + kMessageHeaderSize, '\0');
    put32(frame, 0, kFrameId);
    put32(frame, kNextFrameAt, 0);
    put32(frame, kPreviousFrameAt, previous);
    put32(frame, kFrameLengthAt, messageLength);
    put32(frame, kMessageLengthAt, messageLength);
    put32(frame, kControlLengthAt, static_cast<std::uint32_t>(control.size()));
    put16(frame, kFrameTypeAt, kMessageFrame);

    const std::size_t h = kFrameHeaderSize;
    put32(frame, h + kAttributesAt, message.attributes | kUmsgidValid);
    putText(frame, h + kFromAt, message.fromName, kNameField);
    putText(frame, h + kToAt, message.toName, kNameField);
    putText(frame, h + kSubjectAt, message.subject, kSubjectField);
    putAddress(frame, h + kOriginAt, message.from);
    putAddress(frame, h + kDestinationAt, message.to);
    for (const std::size_t stamp : {kWrittenAt, kArrivedAt}) {
        put16(frame, h + stamp, dosDate(message.written));
        put16(frame, h + stamp + 2, dosTime(message.written));
    }
    put32(frame, h + kUmsgidAt, umsgid);
    putText(frame, h + kFtsDateAt, ftsDate(message.written), 20);
    return frame + control + message.text;
}

namespace {

NetmailStored stored(NetmailStored::Status status, std::string reason) {
    NetmailStored result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

NetmailStored fileFailed(const std::string& name, std::string_view step, const FileResult& why) {
    return stored(NetmailStored::Status::failed,
                  name + ": " + std::string(step) + (why.reason.empty() ? "" : ": ") + why.reason);
}

// Holds byte 0 of the data file, the lock that the tosser and the editor take, until its end.
class BaseLock {
  public:
    explicit BaseLock(UpdateFile& file) : file_(file) {}
    ~BaseLock() {
        if (held_)
            file_.unlockRange(0, 1);
    }
    BaseLock(const BaseLock&) = delete;
    BaseLock& operator=(const BaseLock&) = delete;

    RangeLock take(std::chrono::milliseconds wait, FileResult& why) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            const RangeLock state = file_.tryLockRange(0, 1, why);
            if (state != RangeLock::busy) {
                held_ = state == RangeLock::held;
                return state;
            }
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline)
                return state;
            std::this_thread::sleep_for(
                std::min<std::chrono::steady_clock::duration>(kSquishLockPoll, deadline - now));
        }
    }

  private:
    UpdateFile& file_;
    bool held_ = false;
};

}  // namespace

// The append, under the lock of byte 0 of the data file, after the check of the whole base:
//   1. the new frame at the header's end of the frames (E), linked back to the last frame (L),
//      its next link 0; sync the data file. A crash leaves bytes past the end of the frames,
//      which nothing reads and the next append writes over.
//   2. its index record (frame, UMSGID, hash of the `to` name) at record `count`; sync the index.
//      A crash leaves a record past the count, which is no message and the next append writes
//      over.
//   3. L's next link to E (for a base that had messages); sync the data file. A crash leaves
//      the last message linked on into the unused part of the file: the count still ends the
//      chain at L.
//   4. the base header, one write inside the file's first sector: count and high message + 1,
//      next UMSGID + 1, last frame E (and first frame E for an empty base), end of the frames
//      after the new frame; sync the data file. Only now is the message part of the base.
// Each step is on the disk before the next begins, so no later write can land without an
// earlier one, and a base is either without the message or with it whole.
NetmailStored appendToSquishNetmail(UpdateFiles& files, std::string_view base,
                                    const NetmailMessage& message,
                                    std::chrono::milliseconds lockWait) {
    const std::string dataName = std::string(base) + ".sqd";
    const std::string indexName = std::string(base) + ".sqi";
    std::unique_ptr<UpdateFile> data;
    std::unique_ptr<UpdateFile> index;
    if (FileResult opened = files.openExisting(dataName, data); !opened.ok())
        return fileFailed(dataName, "cannot open it", opened);
    if (FileResult opened = files.openExisting(indexName, index); !opened.ok())
        return fileFailed(indexName, "cannot open it", opened);

    BaseLock lock(*data);
    FileResult why;
    switch (lock.take(lockWait, why)) {
        case RangeLock::held:
            break;
        case RangeLock::busy:
            return stored(NetmailStored::Status::busy,
                          dataName + ": another program holds the base's lock");
        case RangeLock::failed:
            return fileFailed(dataName, "cannot lock it", why);
    }

    const SquishNetmailBase found = checkSquishNetmail(*data, *index);
    if (!found.sound)
        return stored(NetmailStored::Status::unsound, dataName + ": " + found.problem);
    const std::uint32_t at = found.endFrame;
    const std::uint32_t umsgid = found.nextUmsgid;
    const std::string frame = squishFrameOf(message, found.lastFrame, umsgid);
    if (std::uint64_t{at} + frame.size() > 0xFFFFFFFFu || found.count == 0xFFFFFFFFu ||
        umsgid == 0xFFFFFFFFu)
        return stored(NetmailStored::Status::full,
                      dataName + ": the base can hold no more messages");

    std::string record(kIndexRecordSize, '\0');
    put32(record, 0, at);
    put32(record, 4, umsgid);
    put32(record, 8, squishNameHash(message.toName));

    std::string header = found.header;
    put32(header, kMessageCountAt, found.count + 1);
    put32(header, kHighMessageAt, found.count + 1);
    put32(header, kNextUmsgidAt, umsgid + 1);
    if (found.count == 0)
        put32(header, kFirstFrameAt, at);
    put32(header, kLastFrameAt, at);
    put32(header, kEndFrameAt, at + static_cast<std::uint32_t>(frame.size()));

    if (FileResult written = data->writeAt(at, frame); !written.ok())
        return fileFailed(dataName, "write failed", written);
    if (FileResult synced = data->sync(); !synced.ok())
        return fileFailed(dataName, "sync failed", synced);
    if (FileResult written = index->writeAt(std::uint64_t{found.count} * kIndexRecordSize, record);
        !written.ok())
        return fileFailed(indexName, "write failed", written);
    if (FileResult synced = index->sync(); !synced.ok())
        return fileFailed(indexName, "sync failed", synced);
    if (found.count != 0) {
        if (FileResult written =
                data->writeAt(std::uint64_t{found.lastFrame} + kNextFrameAt, u32Bytes(at));
            !written.ok())
            return fileFailed(dataName, "write failed", written);
        if (FileResult synced = data->sync(); !synced.ok())
            return fileFailed(dataName, "sync failed", synced);
    }
    if (FileResult written = data->writeAt(0, header); !written.ok())
        return fileFailed(dataName, "write failed", written);
    if (FileResult synced = data->sync(); !synced.ok())
        return fileFailed(dataName, "sync failed", synced);
    NetmailStored result = stored(NetmailStored::Status::written, {});
    result.number = found.count + 1;
    return result;
}

}  // namespace orfzelk
