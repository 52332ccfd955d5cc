// The floors under the scan's time: the file read in the same 128 KiB blocks, into a page-aligned
// buffer, as the scan reads it, and either nothing else done (--read-only) or memchr run from
// every SOH to the next; or the file mapped in the scan's 2 MiB windows, one at a time, with one
// byte of every page read (--map-touch): the kernel's page mapping alone. Timed beside the real
// runs, they show how much of the difference to `cat` is the reading and how much a plain search
// for every SOH would cost.
//
// Usage: soh_floor [--read-only | --map-touch] FILE
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr std::size_t kBlockSize = 128 * 1024;
constexpr std::size_t kAlignment = 4096;
constexpr std::size_t kWindow = 2 * 1024 * 1024;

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
}  // namespace

int main(int argc, char** argv) {
    const bool readOnly = argc == 3 && std::strcmp(argv[1], "--read-only") == 0;
    const bool mapTouch = argc == 3 && std::strcmp(argv[1], "--map-touch") == 0;
    if (argc != 2 && !readOnly && !mapTouch) {
        std::fprintf(stderr, "usage: %s [--read-only | --map-touch] FILE\n", argv[0]);
        return 2;
    }
    const char* const path = argv[argc - 1];
    const int fd = open(path, O_RDONLY);
    if (fd < 0) {
        std::perror(path);
        return 1;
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
