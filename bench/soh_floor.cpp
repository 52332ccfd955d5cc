// The least that any scan for SOH bytes costs: the file read in the same 64 KiB blocks as the
// scan reads it, and memchr run from every SOH to the next, with nothing else done. It is
// timed beside the real run to show how much of the difference to `cat` is the search itself.
//
// Usage: soh_floor FILE
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<char> block(64 * 1024);
    long count = 0;
    ssize_t n = 0;
    while ((n = read(fd, block.data(), block.size())) > 0) {
        const char* p = block.data();
        const char* const end = p + n;
        while (const void* soh = std::memchr(p, 0x01, static_cast<std::size_t>(end - p))) {
            p = static_cast<const char*>(soh) + 1;
            ++count;
        }
    }
    close(fd);
    std::printf("%ld SOH bytes\n", count);
    return 0;
}
