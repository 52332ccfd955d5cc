// The floors under the scan's time: the file read in the same 128 KiB blocks, into a page-aligned
// buffer, as the scan reads it, and either nothing else done (--read-only) or memchr run from
// every SOH to the next. Timed beside the real runs, they show how much of the difference to
// `cat` is the reading and how much a plain search for every SOH would cost.
//
// Usage: soh_floor [--read-only] FILE
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr std::size_t kBlockSize = 128 * 1024;
constexpr std::size_t kAlignment = 4096;
}  // namespace

int main(int argc, char** argv) {
    const bool readOnly = argc == 3 && std::strcmp(argv[1], "--read-only") == 0;
    if (argc != 2 && !readOnly) {
        std::fprintf(stderr, "usage: %s [--read-only] FILE\n", argv[0]);
        return 2;
    }
    const char* const path = argv[argc - 1];
    const int fd = open(path, O_RDONLY);
    if (fd < 0) {
        std::perror(path);
        return 1;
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
