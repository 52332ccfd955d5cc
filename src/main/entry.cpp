#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "common/files.h"
#include "common/terminal_console.h"
#include "main/startup.h"

namespace {

// A run is short and handles a few files one after another, each held whole for a moment. Keep
// freed memory for the next file instead of handing it back to the system and faulting it in
// again page by page.
void keepFreedMemory() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    keepFreedMemory();
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto console = orfzelk::makeTerminalConsole();
    const auto files = orfzelk::makeHostFileSystem();
    return orfzelk::runOrfzelk(arguments, *console, *files);
}
