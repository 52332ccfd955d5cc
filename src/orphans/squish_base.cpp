#include "orphans/squish_base.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string_view>

#include "common/text.h"

namespace orfzelk {

namespace {

// A hint that the cache line at `at` is needed soon; a compiler without the hint reads on unhinted.
inline void prefetchLine(const char* at) {
#if defined(__GNUC__)
    __builtin_prefetch(at);
#else
    (void)at;
#endif
}

// A buffer for reads, page-aligned.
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
        h.id = littleEndian32(p);
        h.next = littleEndian32(p + 4);
        h.previous = littleEndian32(p + 8);
        h.frameLength = littleEndian32(p + 12);
        h.messageLength = littleEndian32(p + 16);
        h.controlLength = littleEndian32(p + 20);
        h.type = littleEndian16(p + 24);
        return h;
    }
};

// The file seen through one block: a mapped window of the file where the reader gives one, else
// a buffer. Bytes at any offset are had by reading on when they lie a little ahead, and by a seek
// to the page they start in otherwise. Each read fills the buffer from its start, so the read
// target stays page-aligned.
class BlockCursor {
  public:
    BlockCursor(ByteReader& reader, ScanSizes sizes)
        : reader_(reader),
          window_(std::max<std::size_t>(sizes.window, 1)),
          blockSize_(std::max<std::size_t>(sizes.block, 1)) {}

    // Hands the bytes [offset, offset + count) to `piece` as they lie in the block, in one or more
    // parts; `piece` returns false to stop early. False when the file gave fewer bytes.
    template <typename Piece>
    bool visit(std::uint64_t offset, std::uint64_t count, Piece&& piece) {
        while (count > 0) {
            if (!load(offset))
                return false;
            const std::size_t at = static_cast<std::size_t>(offset - blockStart_);
            const std::size_t n =
                static_cast<std::size_t>(std::min<std::uint64_t>(count, blockLength_ - at));
            if (!piece(data_ + at, n))
                return true;
            offset += n;
            count -= n;
        }
        return true;
    }

    // The bytes [offset, offset + count) where they lie whole in the block, else nothing;
    // `readable` becomes the bytes from there to the end of the block.
    const char* view(std::uint64_t offset, std::size_t count, std::size_t* readable = nullptr) {
        if (!load(offset) || offset - blockStart_ + count > blockLength_)
            return nullptr;
        if (readable)
            *readable = static_cast<std::size_t>(blockLength_ - (offset - blockStart_));
        return data_ + (offset - blockStart_);
    }

    // Asks the processor for every line of the block from `offset` on, up to a lead ahead of it:
    // frames follow each other mostly in file order, and a walk that waited for each frame's
    // bytes in turn would be bound by the memory's latency.
    void prefetchAhead(std::uint64_t offset) {
        if (offset < blockStart_ || offset - blockStart_ >= blockLength_)
            return;
        const std::uint64_t end = std::min(offset + kPrefetchLead, blockStart_ + blockLength_);
        if (prefetched_ < offset || prefetched_ > end)
            prefetched_ = offset;
        for (; prefetched_ < end; prefetched_ += kCacheLine)
            prefetchLine(data_ + (prefetched_ - blockStart_));
    }

    bool copy(std::uint64_t offset, std::size_t count, unsigned char* out) {
        return visit(offset, count, [&](const char* bytes, std::size_t n) {
            std::memcpy(out, bytes, n);
            out += n;
            return true;
        });
    }

  private:
    bool load(std::uint64_t offset) {
        if (offset >= blockStart_ && offset - blockStart_ < blockLength_)
            return true;
        if (viewing_) {
            if (offset >= reader_.size())
                return false;
            const std::uint64_t start = offset - offset % window_;
            const std::size_t length =
                static_cast<std::size_t>(std::min<std::uint64_t>(window_, reader_.size() - start));
            const std::string_view window = reader_.view(start, length);
            if (!window.empty()) {
                data_ = window.data();
                blockStart_ = start;
                blockLength_ = length;
                return true;
            }
            if (!reader_.error().empty())
                return false;
            // The host maps nothing: read from here on.
            viewing_ = false;
            blockLength_ = 0;
            filePosition_ = std::numeric_limits<std::uint64_t>::max();
        }
        if (!block_) {
            block_ = std::make_unique<Block>(blockSize_);
            data_ = block_->bytes();
        }
        // Just ahead, the next read takes it; anywhere else is worth a seek.
        if (offset < filePosition_ || offset - filePosition_ >= blockSize_) {
            const std::uint64_t page = offset - offset % kScanBlockAlignment;
            if (!reader_.seek(page))
                return false;
            filePosition_ = page;
        }
        for (;;) {
            blockStart_ = filePosition_;
            blockLength_ = reader_.read(block_->bytes(), blockSize_);
            filePosition_ += blockLength_;
            if (blockLength_ == 0)
                return false;
            if (offset < filePosition_)
                return true;
        }
    }

    static constexpr std::uint64_t kPrefetchLead = std::uint64_t{8} * 1024;
    static constexpr std::uint64_t kCacheLine = 64;

    ByteReader& reader_;
    std::size_t window_;
    std::size_t blockSize_;
    std::uint64_t prefetched_ = 0;
    std::unique_ptr<Block> block_;  // made only when the reader gives no views
    const char* data_ = nullptr;
    bool viewing_ = true;
    std::uint64_t blockStart_ = 0;
    std::uint64_t blockLength_ = 0;
    std::uint64_t filePosition_ = 0;  // where the next read starts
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

WalkOutcome walkChain(ByteReader& reader, AreaFindings& findings, ScanSizes sizes) {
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
    BlockCursor cursor(reader, sizes);
    unsigned char header[kBaseHeaderSize];
    if (!cursor.copy(0, kBaseHeaderSize, header))
        return reader.error().empty() ? WalkOutcome{} : failed(0);
    if (!isSquishBaseHeader(header, size))
        return {};
    const std::uint32_t first = littleEndian32(header + kFirstFrameAt);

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
        cursor.prefetchAhead(at);
        framesBytes += kFrameHeaderSize + std::uint64_t{frame.frameLength};
        if (framesBytes > size - kBaseHeaderSize)
            return broken("the chain holds more frames than the file", at);
        if (frame.type == kMessageFrame) {
            ++messages;
            if (std::uint64_t{kMessageHeaderSize} + frame.controlLength > frame.messageLength)
                return broken("the control information is longer than the message", at);
            const std::uint64_t begin = at + kFrameHeaderSize + kMessageHeaderSize;
            std::uint64_t used = 0;
            // Mostly the control information lies whole in the block.
            std::size_t readable = 0;
            if (const char* control = cursor.view(begin, frame.controlLength, &readable)) {
                scanControlInformation(control, frame.controlLength, findings, readable);
            } else if (!scanSplitControl(cursor, begin, frame.controlLength, scanner, used)) {
                return failed(at);
            }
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
    const std::uint32_t headerLast = littleEndian32(header + kLastFrameAt);
    if (last != headerLast) {
        return broken(formatText("the chain ends, but the base header's last frame is at %u",
                                 static_cast<unsigned>(headerLast)),
                      last == 0 ? kFirstFrameAt : last);
    }
    const std::uint32_t headerCount = littleEndian32(header + kMessageCountAt);
    if (messages != headerCount) {
        return broken(formatText("the base header counts %u messages, the chain %llu",
                                 static_cast<unsigned>(headerCount),
                                 static_cast<unsigned long long>(messages)),
                      kMessageCountAt);
    }
    return {WalkOutcome::Kind::walked, {}, 0};
}

}  // namespace

WalkOutcome walkSquishBase(ByteReader& reader, AreaFindings& findings, ScanSizes sizes) {
    WalkOutcome outcome = walkChain(reader, findings, sizes);
    // A mapped file cut short reads as zeros, which may look like anything: the reader knows.
    if (outcome.kind != WalkOutcome::Kind::readFailed && !reader.error().empty())
        return {WalkOutcome::Kind::readFailed, {}, outcome.offset};
    return outcome;
}

bool scanAllBytes(ByteReader& reader, AreaFindings& findings, ScanSizes sizes) {
    KludgeScanner scanner(findings);
    const std::size_t windowSize = std::max<std::size_t>(sizes.window, 1);
    const std::uint64_t size = reader.size();
    std::uint64_t at = 0;
    while (at < size) {
        const std::size_t length =
            static_cast<std::size_t>(std::min<std::uint64_t>(windowSize, size - at));
        const std::string_view window = reader.view(at, length);
        if (window.empty())
            break;
        scanner.feed(window.data(), window.size());
        at += length;
    }
    if (!reader.error().empty())
        return false;
    // What the views did not give (all of it, where the host maps nothing; what the file grew
    // by since it was opened) is read.
    if (!reader.seek(at))
        return false;
    const Block block(sizes.block);
    while (const std::size_t got = reader.read(block.bytes(), block.size()))
        scanner.feed(block.bytes(), got);
    if (!reader.error().empty())
        return false;
    scanner.finish();
    return true;
}

}  // namespace orfzelk
