/*
 * Checks that a bus error from an unrelated mapping still ends the process while a reader's view
 * is held. The child process takes the view first, then maps a second file, truncates it to
 * nothing and reads from the mapping.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "common/files.h"
#include "orphans/squish_base.h"
#include "support/temp_dir.h"

// A SIGBUS that is not the mapped view's own.

namespace orfzelk {
namespace {

using testing::TempDir;

TEST(mapped_view_posix_test, a_bus_error_outside_the_view_keeps_its_action) {
    TempDir dir;
    dir.write("Bad.Sqd", std::string(2 * kScanViewWindow, 'x'));
    dir.write("Other", std::string(2 * kScanViewWindow, 'y'));
    const std::string other = dir.file("Other");
    const std::unique_ptr<FileSystem> files = makeHostFileSystem(dir.path());
    // Returning from the block fails a death test, so a setup step that goes wrong can't pass for
    // the expected death.
    EXPECT_DEATH(
        {
            std::unique_ptr<ByteReader> reader;
            if (!files->openReader("Bad.Sqd", reader).ok() || reader->view(0, 4096).empty())
                return;
            const int fd = open(other.c_str(), O_RDONLY);
            void* base = mmap(nullptr, 2 * kScanViewWindow, PROT_READ, MAP_SHARED, fd, 0);
            if (base == MAP_FAILED || truncate(other.c_str(), 0) != 0)
                return;
            const volatile char* bytes = static_cast<const char*>(base);
            static_cast<void>(bytes[kScanViewWindow]);
        },
        "");
}

}  // namespace
}  // namespace orfzelk
