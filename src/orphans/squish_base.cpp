#include "orphans/squish_base.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "common/text.h"

namespace orfzelk {
namespace {

// The one buffer of a scan, page-aligned.
class Block {
  public:
    explicit Block(std::size_t size)
        : size_(std::max<std::size_t>(size, 1)),
          bytes_(
              static_cast<char*>(::operator new[](size_, std::align_val_t{kScanBlockAlignment}))) {}
    char* bytes() const { return bytes_.get(); }
    std::size_t size() const { return size_; }

  private:
    struct Free {
        void operator()(char* bytes) const {
            ::operator delete[](bytes, std::align_val_t{kScanBlockAlignment});
        }
    };
    std::size_t size_;
    std::unique_ptr<char[], Free> bytes_;
};

std::uint16_t u16At(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t u32At(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct FrameHeader {
    std::uint32_t id = 0;
    std::uint32_t next = 0;
    std::uint32_t previous = 0;
    std::uint32_t frameLength = 0;
    std::uint32_t messageLength = 0;
    std::uint32_t controlLength = 0;
    std::uint16_t type = 0;

    static FrameHeader from(const unsigned char* p) {
        FrameHeader h;
        h.id = u32At(p);
        h.next = u32At(p + 4);
        h.previous = u32At(p + 8);
        h.frameLength = u32At(p + 12);
        h.messageLength = u32At(p + 16);
        h.controlLength = u32At(p + 20);
        h.type = u16At(p + 24);
        return h;
    }
};

// The file as far as it lies in the one block. Bytes the block does not hold are had by reading
// the block anew from where they start, so the block always starts where the walk needs it to:
// bytes that span its end are read again from their start, and what lies between two reads (the
// rest of a long text, a deleted frame) is never read at all.
class BlockCursor {
  public:
    BlockCursor(ByteReader& reader, std::size_t blockSize)
        : reader_(reader), size_(reader.size()), block_(blockSize) {}

    // Hands the bytes [offset, offset + count) to `piece` as they lie in the block, in one or more
    // parts; `piece` returns false to stop early. False when the file gave fewer bytes.
    template <typename Piece>
    bool visit(std::uint64_t offset, std::uint64_t count, Piece&& piece) {
        while (count > 0) {
            if (!holds(offset) && !fill(offset))
                return false;
            const std::size_t at = static_cast<std::size_t>(offset - start_);
            const std::size_t n =
                static_cast<std::size_t>(std::min<std::uint64_t>(count, length_ - at));
            if (!piece(block_.bytes() + at, n))
                return true;
            offset += n;
            count -= n;
        }
        return true;
    }

    // The bytes [offset, offset + count) whole in the block, read anew from `offset` when the
    // block does not hold them all; nothing when they are more than a block or the file gives
    // fewer. `readable` becomes the bytes from there to the end of the block.
    const char* view(std::uint64_t offset, std::size_t count, std::size_t* readable = nullptr) {
        if (!holds(offset) || count > length_ - (offset - start_)) {
            if (count > block_.size() || !fill(offset) || count > length_)
                return nullptr;
        }
        const std::size_t at = static_cast<std::size_t>(offset - start_);
        if (readable)
            *readable = length_ - at;
        return block_.bytes() + at;
    }

    bool copy(std::uint64_t offset, std::size_t count, unsigned char* out) {
        return visit(offset, count, [&](const char* bytes, std::size_t n) {
            std::memcpy(out, bytes, n);
            out += n;
            return true;
        });
    }

  private:
    bool holds(std::uint64_t offset) const { return offset >= start_ && offset - start_ < length_; }

    // Reads the block from `offset` on: a block's worth, or what is left of the file's size at
    // the open. False when the file gives fewer bytes than that: it was cut short.
    bool fill(std::uint64_t offset) {
        start_ = offset;
        length_ = 0;
        if (offset >= size_)
            return false;
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(block_.size(), size_ - offset));
        while (length_ < want) {
            const std::size_t got =
                reader_.readAt(offset + length_, block_.bytes() + length_, want - length_);
            if (got == 0)
                return false;
            length_ += got;
        }
        return true;
    }

    ByteReader& reader_;
    std::uint64_t size_;
    Block block_;
    std::uint64_t start_ = 0;
    std::size_t length_ = 0;
};

// Control information split between blocks, piece by piece; `used` becomes its length up to its
// first NUL. False when the file gave fewer bytes.
bool scanSplitControl(BlockCursor& cursor, std::uint64_t begin, std::uint32_t length,
                      KludgeScanner& scanner, std::uint64_t& used) {
    used = 0;
    const bool whole = cursor.visit(begin, length, [&](const char* piece, std::size_t n) {
        // A NUL ends the control information early.
        const void* nul = std::memchr(piece, '\0', n);
        const std::size_t part =
            nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - piece) : n;
        scanner.feed(piece, part);
        used += part;
        return nul == nullptr;
    });
    scanner.finish();
    return whole;
}

WalkOutcome broken(std::string problem, std::uint64_t offset) {
    return {WalkOutcome::Kind::broken, std::move(problem), offset};
}

WalkOutcome walkChain(ByteReader& reader, AreaFindings& findings, std::vector<ControlSpan>* spans,
                      std::size_t blockSize) {
    using namespace squish;
    const std::uint64_t size = reader.size();
    const auto failed = [&](std::uint64_t offset) {
        // The file ended before its size said: it shrank while it was read.
        if (reader.error().empty())
            return broken("the file ends early", offset);
        return WalkOutcome{WalkOutcome::Kind::readFailed, {}, offset};
    };
    if (size < kBaseHeaderSize)
        return {};
    BlockCursor cursor(reader, blockSize);
    unsigned char header[kBaseHeaderSize];
    if (!cursor.copy(0, kBaseHeaderSize, header))
        return reader.error().empty() ? WalkOutcome{} : failed(0);
    const std::uint32_t first = u32At(header + kFirstFrameAt);
    if (u16At(header + kHeaderLengthAt) != kBaseHeaderSize ||
        u16At(header + kFrameHeaderLengthAt) != kFrameHeaderSize || first >= size)
        return {};

    // A frame met twice is found by comparing each next frame with one saved frame, saved anew
    // after 1, 2, 4, ... steps (Brent's cycle search): no memory per frame, however long the chain.
    std::uint64_t saved = first;
    std::uint64_t stepsSinceSaved = 0;
    std::uint64_t stepsBeforeSave = 1;
    // Sound frames do not overlap, so together they hold no more bytes than the file.
    std::uint64_t framesBytes = 0;
    std::uint64_t messages = 0;
    std::uint64_t last = 0;
    KludgeScanner scanner(findings);
    for (std::uint64_t at = first; at != 0;) {
        if (at < kBaseHeaderSize || at >= size)
            return broken("the chain leads to a frame outside the file's frames", at);
        if (size - at < kFrameHeaderSize)
            return broken("the frame header is cut off by the end of the file", at);
        unsigned char copied[kFrameHeaderSize];
        const auto* bytes =
            reinterpret_cast<const unsigned char*>(cursor.view(at, kFrameHeaderSize));
        if (!bytes) {
            if (!cursor.copy(at, kFrameHeaderSize, copied))
                return failed(at);
            bytes = copied;
        }
        const FrameHeader frame = FrameHeader::from(bytes);
        if (frame.id != kFrameId)
            return broken(
                formatText("the frame id is %08X, not %08X", static_cast<unsigned>(frame.id),
                           static_cast<unsigned>(kFrameId)),
                at);
        if (frame.frameLength > size - at - kFrameHeaderSize)
            return broken("the frame is cut off by the end of the file", at);
        if (frame.messageLength > frame.frameLength)
            return broken("the message is longer than its frame", at);
        framesBytes += kFrameHeaderSize + std::uint64_t{frame.frameLength};
        if (framesBytes > size - kBaseHeaderSize)
            return broken("the chain holds more frames than the file", at);
        if (frame.type == kMessageFrame) {
            ++messages;
            if (std::uint64_t{kMessageHeaderSize} + frame.controlLength > frame.messageLength)
                return broken("the control information is longer than the message", at);
            const std::uint64_t begin = at + kFrameHeaderSize + kMessageHeaderSize;
            std::uint64_t used = 0;
            // Mostly the control information lies whole in the block, or in the block read anew
            // from its start.
            std::size_t readable = 0;
            if (frame.controlLength == 0) {
                // Nothing to look at, and nothing to read.
            } else if (const char* control = cursor.view(begin, frame.controlLength, &readable)) {
                used = scanControlInformation(control, frame.controlLength, findings, readable);
            } else if (!scanSplitControl(cursor, begin, frame.controlLength, scanner, used)) {
                return failed(at);
            }
            if (spans)
                spans->push_back({begin, begin + used});
        }
        if (frame.next != 0) {
            if (frame.next == saved)
                return broken("the chain comes back to this frame", frame.next);
            if (++stepsSinceSaved == stepsBeforeSave) {
                saved = frame.next;
                stepsSinceSaved = 0;
                stepsBeforeSave *= 2;
            }
        }
        last = at;
        at = frame.next;
    }
    // A chain cut short by a stray end looks sound frame by frame: the header tells.
    const std::uint32_t headerLast = u32At(header + kLastFrameAt);
    if (last != headerLast) {
        return broken(formatText("the chain ends, but the base header's last frame is at %u",
                                 static_cast<unsigned>(headerLast)),
                      last == 0 ? kFirstFrameAt : last);
    }
    const std::uint32_t headerCount = u32At(header + kMessageCountAt);
    if (messages != headerCount) {
        return broken(formatText("the base header counts %u messages, the chain %llu",
                                 static_cast<unsigned>(headerCount),
                                 static_cast<unsigned long long>(messages)),
                      kMessageCountAt);
    }
    return {WalkOutcome::Kind::walked, {}, 0};
}

}  // namespace

WalkOutcome walkSquishBase(ByteReader& reader, AreaFindings& findings,
                           std::vector<ControlSpan>* spans, std::size_t blockSize) {
    return walkChain(reader, findings, spans, blockSize);
}

bool scanAllBytes(ByteReader& reader, AreaFindings& findings, std::size_t blockSize) {
    KludgeScanner scanner(findings);
    const Block block(blockSize);
    // To the end of the file as it is now: bytes that it grew by since the open are read too.
    std::uint64_t at = 0;
    while (const std::size_t got = reader.readAt(at, block.bytes(), block.size())) {
        scanner.feed(block.bytes(), got);
        at += got;
    }
    if (!reader.error().empty())
        return false;
    scanner.finish();
    return true;
}

}  // namespace orfzelk
