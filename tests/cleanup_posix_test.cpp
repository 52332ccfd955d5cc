#include "common/cleanup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "common/files.h"
#include "support/temp_dir.h"

namespace orfzelk {
namespace {

using testing::TempDir;

// An offset well past the first page of a mapping, and the length of the file that is mapped.
constexpr std::size_t kPastFirstPage = 65536;
constexpr std::size_t kMappedLength = 2 * kPastFirstPage;

// Maps the file, cuts it short and reads past its new end.
void cutBeneath(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    void* base = mmap(nullptr, kMappedLength, PROT_READ, MAP_SHARED, fd, 0);
    if (base == MAP_FAILED || truncate(path.c_str(), 0) != 0)
        return;
    static_cast<void>(static_cast<const volatile char*>(base)[kPastFirstPage]);
}

// A fault of the program itself, not a signal sent to it: the terminal gets its settings back
// before the fault ends the process.
TEST(cleanup_death_test, a_fault_puts_the_terminal_back) {
    TempDir dir;
    dir.write("Mapped", std::string(kMappedLength, 'x'));
    dir.write("Viewed", std::string(kMappedLength, 'v'));
    const struct {
        const char* how;
        void (*fault)(const TempDir& dir);
    } cases[] = {
        {"SIGSEGV",
         [](const TempDir&) {
             void* guard = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             if (guard != MAP_FAILED)
                 static_cast<void>(static_cast<const volatile char*>(guard)[0]);
         }},
        {"SIGBUS, a mapped file cut short",
         [](const TempDir& point) { cutBeneath(point.file("Mapped")); }},
        {"SIGBUS beside the reader's live view",
         [](const TempDir& point) {
             std::unique_ptr<ByteReader> reader;
             if (!makeHostFileSystem(point.path())->openReader("Viewed", reader).ok() ||
                 reader->view(0, 4096).empty())
                 return;
             cutBeneath(point.file("Mapped"));
         }},
    };
    for (const auto& c : cases) {
        int master = -1;
        int terminal = -1;
        ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
        termios original{};
        ASSERT_EQ(tcgetattr(terminal, &original), 0);
        EXPECT_DEATH(
            {
                termios raw = original;
                raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
                cleanup::rememberTerminal(terminal, &original);
                tcsetattr(terminal, TCSANOW, &raw);
                c.fault(dir);
            },
            "")
            << c.how;
        termios after{};
        ASSERT_EQ(tcgetattr(terminal, &after), 0);
        EXPECT_EQ(after.c_lflag, original.c_lflag) << c.how;
        EXPECT_TRUE(std::equal(std::begin(after.c_cc), std::end(after.c_cc), original.c_cc))
            << c.how;
        close(master);
        close(terminal);
        dir.write("Mapped", std::string(kMappedLength, 'x'));
    }
}

// A request to stop that comes while the files change together waits for the last hold to end,
// and then ends the run as it would have.
TEST(cleanup_death_test, a_request_to_stop_waits_for_the_end_of_the_hold) {
    TempDir dir;
    const std::string done = dir.file("done");
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        std::remove(done.c_str());
        EXPECT_EXIT(
            {
                signal(signalNumber, SIG_DFL);
                cleanup::installHandlers();
                {
                    const cleanup::InterruptionHold outer;
                    {
                        const cleanup::InterruptionHold inner;
                        raise(signalNumber);
                    }
                    raise(signalNumber);
                    std::ofstream(done) << "the set is done";
                }
                std::_Exit(0);
            },
            ::testing::KilledBySignal(signalNumber), "")
            << signalNumber;
        EXPECT_EQ(testing::readFileOrMissing(done), "the set is done") << signalNumber;
    }
}

}  // namespace
}  // namespace orfzelk
