// The floors under the scan's time: the file read in the same 128 KiB blocks, into a page-aligned
// buffer, as the scan reads it, and either nothing else done (--read-only) or memchr run from
// every SOH to the next; or the file mapped in the scan's 2 MiB windows, one at a time, with one
// byte of every page read (--map-touch): the kernel's page mapping alone. Two more floors do the
// work per message of the scan and nothing else, in the same windows: --walk follows the message
// chain of a Squish base, reads each frame header, fetches the lines ahead as the scan does and
// finds each SOH followed by A in each message's control information; --candidates finds each
// SOH followed by A in every byte and reads the first byte of the name after it. Neither judges
// a name. Built for x86-64 processors with AVX2, as the scan's vector search.
// --block-walk and --block-candidates do the same work with the file read instead of mapped, in
// blocks of 256 KiB, the block read anew where the chain leaves it: the floors of a scan that
// reads the file in blocks as cat does.
// Timed beside the real runs, they show how much of the difference to `cat` is the reading and
// how much is the work per message itself.
//
// Usage: soh_floor [--read-only | --map-touch | --walk | --candidates | --block-walk |
//                   --block-candidates] FILE
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <immintrin.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr std::size_t kBlockSize = 128 * 1024;
constexpr std::size_t kAlignment = 4096;
constexpr std::size_t kWindow = 2 * 1024 * 1024;
constexpr std::size_t kReadBlock = 256 * 1024;  // the block of a scan that reads instead of mapping

long touchPages(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return -1;
    const auto size = static_cast<std::size_t>(st.st_size);
    long sum = 0;
    for (std::size_t at = 0; at < size; at += kWindow) {
        const std::size_t length = size - at < kWindow ? size - at : kWindow;
        void* view = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(at));
        if (view == MAP_FAILED)
            return -1;
        const auto* bytes = static_cast<const volatile char*>(view);
        for (std::size_t i = 0; i < length; i += kAlignment)
            sum += bytes[i];
        munmap(view, length);
    }
    return sum;
}
// The file seen through one mapped window at a time, as the scan sees it.
class Windows {
  public:
    explicit Windows(int fd) : fd_(fd) {
        struct stat st {};
        size_ = fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    }
    ~Windows() { unmap(); }
    std::uint64_t size() const { return size_; }
    std::uint64_t start() const { return start_; }
    std::uint64_t length() const { return length_; }
    // The window that holds the offset, mapped when it is not yet; null past the end.
    const char* at(std::uint64_t offset) {
        if (bytes_ && offset >= start_ && offset - start_ < length_)
            return bytes_ + (offset - start_);
        if (offset >= size_)
            return nullptr;
        unmap();
        start_ = offset - offset % kWindow;
        length_ = size_ - start_ < kWindow ? size_ - start_ : kWindow;
        void* view = mmap(nullptr, length_, PROT_READ, MAP_SHARED, fd_, static_cast<off_t>(start_));
        bytes_ = view == MAP_FAILED ? nullptr : static_cast<const char*>(view);
        return bytes_ ? bytes_ + (offset - start_) : nullptr;
    }

  private:
    void unmap() {
        if (bytes_)
            munmap(const_cast<char*>(bytes_), length_);
        bytes_ = nullptr;
    }
    int fd_;
    std::uint64_t size_ = 0;
    const char* bytes_ = nullptr;
    std::uint64_t start_ = 0;
    std::uint64_t length_ = 0;
};

// The file read in blocks instead of mapped: one page-aligned block of kReadBlock bytes, read
// anew from wherever the bytes wanted start when the block does not hold them.
class Blocks {
  public:
    explicit Blocks(int fd)
        : fd_(fd), bytes_(static_cast<char*>(std::aligned_alloc(kAlignment, kReadBlock))) {}
    ~Blocks() { std::free(bytes_); }
    // The `count` bytes at `offset`, read anew from there when the block does not hold them.
    const char* at(std::uint64_t offset, std::uint64_t count) {
        if (offset < start_ || offset + count > start_ + length_) {
            const ssize_t n = pread(fd_, bytes_, kReadBlock, static_cast<off_t>(offset));
            start_ = offset;
            length_ = n > 0 ? static_cast<std::uint64_t>(n) : 0;
            if (count > length_)
                return nullptr;
        }
        return bytes_ + (offset - start_);
    }
    std::uint64_t end() const { return start_ + length_; }

  private:
    int fd_;
    char* bytes_;
    std::uint64_t start_ = 0;
    std::uint64_t length_ = 0;
};

std::uint32_t u32At(const char* p) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

// Each SOH followed by A or a in [p, end): counted, and its first name byte added to `sum`. The
// search runs 32 bytes a step, as the scan's does where the processor has AVX2.
__attribute__((target("avx2"))) void candidates(const char* p, const char* end, long& count,
                                                long& sum) {
    const __m256i soh = _mm256_set1_epi8(0x01);
    const __m256i bit5 = _mm256_set1_epi8(0x20);
    const __m256i a = _mm256_set1_epi8('a');
    for (; end - p > 32; p += 32) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
        auto hits = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(
            _mm256_cmpeq_epi8(here, soh), _mm256_cmpeq_epi8(_mm256_or_si256(next, bit5), a))));
        for (; hits != 0; hits &= hits - 1) {
            const char* name = p + __builtin_ctz(hits) + 6;
            ++count;
            if (name < end)
                sum += *name;
        }
    }
    for (; end - p > 1; ++p) {
        if (p[0] == 0x01 && (p[1] | 0x20) == 'a')
            ++count;
    }
}

// The chain of a sound base, frame by frame; frames split between windows are stepped over.
long walk(int fd) {
    constexpr std::uint64_t kFrameHeader = 28;
    constexpr std::uint64_t kMessageHeader = 238;
    constexpr std::uint64_t kLead = 8 * 1024;
    Windows windows(fd);
    const char* header = windows.at(0);
    if (!header || windows.length() < 256)
        return -1;
    std::uint64_t at = u32At(header + 104);
    std::uint64_t fetched = 0;
    long count = 0;
    long sum = 0;
    while (at != 0) {
        const char* frame = windows.at(at);
        if (!frame)
            return -1;
        const std::uint64_t inWindow = windows.start() + windows.length() - at;
        const std::uint64_t end = at + kLead < windows.start() + windows.length()
                                      ? at + kLead
                                      : windows.start() + windows.length();
        if (fetched < at || fetched > end)
            fetched = at;
        for (; fetched < end; fetched += 64)
            __builtin_prefetch(frame + (fetched - at));
        if (inWindow < kFrameHeader) {
            char copy[kFrameHeader];
            std::memcpy(copy, frame, inWindow);
            const char* rest = windows.at(at + inWindow);
            if (!rest)
                return -1;
            std::memcpy(copy + inWindow, rest, kFrameHeader - inWindow);
            at = u32At(copy + 4);
            continue;
        }
        const std::uint32_t next = u32At(frame + 4);
        const std::uint32_t control = u32At(frame + 20);
        const bool message = frame[24] == 0 && frame[25] == 0;
        if (message && kFrameHeader + kMessageHeader + control <= inWindow) {
            const char* begin = frame + kFrameHeader + kMessageHeader;
            candidates(begin, begin + control, count, sum);
        }
        at = next;
    }
    return count + (sum & 1);
}

long everyCandidate(int fd) {
    Windows windows(fd);
    long count = 0;
    long sum = 0;
    for (std::uint64_t at = 0; at < windows.size(); at += kWindow) {
        const char* bytes = windows.at(at);
        if (!bytes)
            return -1;
        candidates(bytes, bytes + windows.length(), count, sum);
    }
    return count + (sum & 1);
}

// As walk(), with the file read in blocks: each frame's header and control information read in
// the block, the block read anew where they leave it, so a long text is skipped unread.
long blockWalk(int fd) {
    constexpr std::uint64_t kFrameHeader = 28;
    constexpr std::uint64_t kMessageHeader = 238;
    Blocks blocks(fd);
    const char* header = blocks.at(0, 256);
    if (!header)
        return -1;
    std::uint64_t at = u32At(header + 104);
    long count = 0;
    long sum = 0;
    while (at != 0) {
        const char* frame = blocks.at(at, kFrameHeader);
        if (!frame)
            return -1;
        const std::uint32_t next = u32At(frame + 4);
        const std::uint32_t control = u32At(frame + 20);
        if (frame[24] == 0 && frame[25] == 0 && control > 0) {
            const char* begin = blocks.at(at + kFrameHeader + kMessageHeader, control);
            if (!begin)
                return -1;
            candidates(begin, begin + control, count, sum);
        }
        at = next;
    }
    return count + (sum & 1);
}

// As everyCandidate(), with the file read in blocks.
long blockCandidates(int fd) {
    char* const block = static_cast<char*>(std::aligned_alloc(kAlignment, kReadBlock));
    long count = 0;
    long sum = 0;
    ssize_t n = 0;
    while ((n = read(fd, block, kReadBlock)) > 0)
        candidates(block, block + n, count, sum);
    std::free(block);
    return n < 0 ? -1 : count + (sum & 1);
}

}  // namespace

int main(int argc, char** argv) {
    const bool readOnly = argc == 3 && std::strcmp(argv[1], "--read-only") == 0;
    const bool mapTouch = argc == 3 && std::strcmp(argv[1], "--map-touch") == 0;
    const bool walkChain = argc == 3 && std::strcmp(argv[1], "--walk") == 0;
    const bool everyByte = argc == 3 && std::strcmp(argv[1], "--candidates") == 0;
    const bool blockWalkChain = argc == 3 && std::strcmp(argv[1], "--block-walk") == 0;
    const bool blockEveryByte = argc == 3 && std::strcmp(argv[1], "--block-candidates") == 0;
    if (argc != 2 && !readOnly && !mapTouch && !walkChain && !everyByte && !blockWalkChain &&
        !blockEveryByte) {
        std::fprintf(stderr,
                     "usage: %s [--read-only | --map-touch | --walk | --candidates | --block-walk "
                     "| --block-candidates] FILE\n",
                     argv[0]);
        return 2;
    }
    const char* const path = argv[argc - 1];
    const int fd = open(path, O_RDONLY);
    if (fd < 0) {
        std::perror(path);
        return 1;
    }
    if (walkChain || everyByte || blockWalkChain || blockEveryByte) {
        const long found = walkChain        ? walk(fd)
                           : everyByte      ? everyCandidate(fd)
                           : blockWalkChain ? blockWalk(fd)
                                            : blockCandidates(fd);
        close(fd);
        std::printf("%ld SOH A found\n", found);
        return found < 0 ? 1 : 0;
    }
    if (mapTouch) {
        const long sum = touchPages(fd);
        close(fd);
        std::printf("sum of the pages' first bytes: %ld\n", sum);
        return sum < 0 ? 1 : 0;
    }
    char* const block = static_cast<char*>(std::aligned_alloc(kAlignment, kBlockSize));
    long count = 0;
    ssize_t n = 0;
    while ((n = read(fd, block, kBlockSize)) > 0) {
        if (readOnly)
            continue;
        const char* p = block;
        const char* const end = p + n;
        while (const void* soh = std::memchr(p, 0x01, static_cast<std::size_t>(end - p))) {
            p = static_cast<const char*>(soh) + 1;
            ++count;
        }
    }
    close(fd);
    std::free(block);
    std::printf("%ld SOH bytes\n", count);
    return 0;
}
