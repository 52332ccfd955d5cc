#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/defined_areas.h"
#include "catalogue/echo_area_table.h"
#include "common/files.h"
#include "common/run_values.h"
#include "main/scan_texts.h"
#include "orphans/area_kludges.h"
#include "orphans/bad_message_scan.h"
#include "orphans/squish_base.h"
#include "support/control_spans.h"
#include "support/forwarding_file_system.h"
#include "support/host.h"
#include "support/scripted_console.h"
#include "support/squish_base_writer.h"
#include "support/temp_dir.h"

// The scan sees the file through mapped windows, or reads it in blocks where the host maps
// nothing: whatever the end of a window or block cuts, a frame header, control information or a
// kludge, the scan finds what one read of the whole file finds. And a file that changes its size
// while it is scanned.

namespace orfzelk {
namespace {

using testing::SquishBase;
using testing::SquishFrame;
using testing::TempDir;

struct Scanned {
    WalkOutcome::Kind kind = WalkOutcome::Kind::notABase;
    std::string problem;
    int count = -1;
    std::string notices;
    std::vector<std::string> names;

    bool operator==(const Scanned&) const = default;
};

Scanned walked(ByteReader& reader, ScanSizes sizes) {
    const DefinedAreas defined;
    AreaFindings findings(defined, {});
    const WalkOutcome walk = walkSquishBase(reader, findings, sizes);
    return {walk.kind, walk.problem, findings.homelessCount(), scanNoticesText(findings.notices()),
            findings.pending().names};
}

Scanned scannedByBytes(ByteReader& reader, ScanSizes sizes) {
    const DefinedAreas defined;
    AreaFindings findings(defined, {});
    EXPECT_TRUE(reader.seek(0) && scanAllBytes(reader, findings, sizes)) << reader.error();
    return {WalkOutcome::Kind::notABase,
            {},
            findings.homelessCount(),
            scanNoticesText(findings.notices()),
            findings.pending().names};
}

// The bytes read whole at once. A sound base gives what a scan of the control spans that a walk
// of its own finds gives, and nothing else.
Scanned walkedWhole(const std::string& bytes) {
    MemoryByteReader reader(bytes);
    Scanned walk = walked(reader, {bytes.size(), bytes.size()});
    if (walk.kind == WalkOutcome::Kind::walked) {
        const auto spans = testing::referenceControlSpans(bytes);
        EXPECT_TRUE(spans.has_value());
        const DefinedAreas defined;
        AreaFindings inSpans(defined, {});
        testing::scanSpans(bytes, spans.value_or(std::vector<testing::ControlSpan>{}), inSpans);
        EXPECT_EQ(walk.count, inSpans.homelessCount());
        EXPECT_EQ(walk.notices, scanNoticesText(inSpans.notices()));
        EXPECT_EQ(walk.names, inSpans.pending().names);
    }
    return walk;
}
Scanned scannedWhole(const std::string& bytes) {
    MemoryByteReader reader(bytes);
    return scannedByBytes(reader, {bytes.size(), bytes.size()});
}

// The walk and the byte scan of `bytes` in windows and blocks of `size` bytes: read from memory,
// and seen through the host's mapped windows of a file that holds them.
void expectAsWhole(const std::string& bytes, std::size_t size, const TempDir& dir,
                   FileSystem& files) {
    std::string plain = bytes;
    plain[0] = 'X';  // no base header: the byte scan
    const Scanned walk = walkedWhole(bytes);
    const Scanned everyByte = scannedWhole(plain);
    ASSERT_EQ(walk.kind, WalkOutcome::Kind::walked) << walk.problem;
    const ScanSizes sizes{size, size};
    MemoryByteReader memory(bytes);
    EXPECT_EQ(walked(memory, sizes), walk) << "read";
    MemoryByteReader plainMemory(plain);
    EXPECT_EQ(scannedByBytes(plainMemory, sizes), everyByte) << "read";
    dir.write("Bad.Sqd", bytes);
    dir.write("Plain.Sqd", plain);
    std::unique_ptr<ByteReader> file;
    ASSERT_TRUE(files.openReader("Bad.Sqd", file).ok());
    EXPECT_EQ(walked(*file, sizes), walk) << "mapped";
    ASSERT_TRUE(files.openReader("Plain.Sqd", file).ok());
    EXPECT_EQ(scannedByBytes(*file, sizes), everyByte) << "mapped";
}

std::string area(const std::string& name) {
    return "\x01"
           "AREA:" +
           name;
}

// A filler frame of `shift` bytes of text, then frames of every kind a block's end can cut: AREA
// in the middle and at the end of the control information, a name longer than a notice shows, a
// refused name, a deleted frame, a tag cut off by the end of its control information, and a
// frame whose control information is longer than a block.
SquishBase shiftedBase(std::size_t shift, std::size_t blockSize) {
    std::vector<SquishFrame> frames;
    frames.emplace_back(area("FILLER"), std::string(shift, 'f'));
    for (int round = 0; round < 3; ++round) {
        const std::string n = std::to_string(round);
        frames.emplace_back("\x01MSGID: 2:5020/1 1" + area("MIDDLE." + n) + "\x01PID: x",
                            "Hello\r");
        frames.emplace_back("\x01PID: y" + area("LAST." + n), "text\r");
        frames.emplace_back(area("GONE." + n), "deleted\r", true);
        frames.emplace_back(area("LONG." + std::string(70, 'L') + n), "t");
        frames.emplace_back(area("BAD NAME" + n) + "\x01" + "AREA", "\rtext", false, "slack");
        frames.emplace_back("\x01" + std::string("ARE"), "");
    }
    std::string big;
    while (big.size() < 2 * blockSize)
        big += area("BIG." + std::to_string(big.size() % 3)) + "\x01MSGID: 1";
    frames.emplace_back(big, "end");
    frames.emplace_back(area("AFTER.BIG"), "end");
    return testing::makeSquishBase(frames);
}

TEST(block_scan_test, a_block_end_at_every_offset_gives_what_one_whole_read_gives) {
    constexpr std::size_t kSmall = 512;
    TempDir dir;
    const std::unique_ptr<FileSystem> files = makeHostFileSystem(dir.path());
    const Scanned first = walkedWhole(shiftedBase(0, kSmall).bytes);
    EXPECT_EQ(first.names, (std::vector<std::string>{"FILLER", "MIDDLE.0", "LAST.0", "MIDDLE.1",
                                                     "LAST.1", "MIDDLE.2", "LAST.2", "BIG.0",
                                                     "BIG.2", "BIG.1", "AFTER.BIG"}));
    EXPECT_EQ(
        first.notices,
        "Refused area name \"LONG.LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL...\" "
        "(76 characters): longer than 39 characters.\n"
        "Refused area name \"BAD\\x20NAME0\": not usable in the control files.\n"
        "Refused area name \"BAD\\x20NAME1\": not usable in the control files.\n"
        "Refused area name \"BAD\\x20NAME2\": not usable in the control files.\n");
    for (std::size_t shift = 0; shift < kSmall; ++shift) {
        SCOPED_TRACE(shift);
        expectAsWhole(shiftedBase(shift, kSmall).bytes, kSmall, dir, *files);
        if (::testing::Test::HasFailure())
            return;
    }
    // A window or block of a byte or a few cuts everything everywhere.
    for (const std::size_t tiny : {std::size_t{1}, std::size_t{2}, std::size_t{27}}) {
        SCOPED_TRACE(tiny);
        expectAsWhole(shiftedBase(5, 64).bytes, tiny, dir, *files);
    }
}

// How a peer changes the file's size, and what came of it.
struct Resize {
    std::string path;
    std::string grown;  // added at the end; when empty, the file is cut to `keep` bytes
    std::uint64_t keep = 0;
    bool done = false;
    bool refused = false;  // the host would not cut the file
};

// A peer that changes the file's size right after the scan's first read or view of it.
class ResizingReader final : public ByteReader {
  public:
    ResizingReader(std::unique_ptr<ByteReader> inner, Resize& resize)
        : inner_(std::move(inner)), resize_(resize) {}
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t got = inner_->read(buffer, size);
        resize();
        return got;
    }
    bool seek(std::uint64_t offset) override { return inner_->seek(offset); }
    std::string_view view(std::uint64_t offset, std::size_t size) override {
        const std::string_view given = inner_->view(offset, size);
        resize();
        return given;
    }
    std::uint64_t size() const override { return inner_->size(); }
    const std::string& error() const override { return inner_->error(); }

  private:
    void resize() {
        if (resize_.done)
            return;
        resize_.done = true;
        if (resize_.grown.empty())
            resize_.refused = !testing::host::cutFile(resize_.path, resize_.keep);
        else
            testing::appendToFile(resize_.path, resize_.grown);
    }

    std::unique_ptr<ByteReader> inner_;
    Resize& resize_;
};

class ResizingFiles final : public testing::ForwardingFileSystem {
  public:
    ResizingFiles(FileSystem& next, Resize& resize) : ForwardingFileSystem(next), resize_(resize) {}
    FileResult openReader(std::string_view name, std::unique_ptr<ByteReader>& reader) override {
        std::unique_ptr<ByteReader> inner;
        FileResult opened = ForwardingFileSystem::openReader(name, inner);
        if (opened.ok())
            reader = std::make_unique<ResizingReader>(std::move(inner), resize_);
        return opened;
    }

  private:
    Resize& resize_;
};

TEST(block_scan_test, a_file_that_shrinks_while_it_is_scanned_fails_and_one_that_grows_does_not) {
    std::vector<SquishFrame> frames;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < 3 * kScanViewWindow / 1000; ++i) {
        frames.emplace_back(area("AREA" + std::to_string(i % 5)), "\r" + std::string(1000, 't'));
        if (i < 5)
            names.push_back("AREA" + std::to_string(i));
    }
    const std::string base = testing::makeSquishBase(frames).bytes;
    std::string plain = base;
    plain[0] = 'X';
    const std::string grown = area("GROWN.AREA") + std::string(1, '\0');
    const struct {
        const char* what;
        const std::string* bytes;
        const char* grows;  // empty: the file is cut to a window and a half
    } cases[] = {
        {"a base that shrinks", &base, ""},
        {"a file without a base header that shrinks", &plain, ""},
        {"a base that grows", &base, grown.c_str()},
        {"a file without a base header that grows", &plain, grown.c_str()},
    };
    bool refused = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("FIDO/Msg/Bad.Sqd", *c.bytes);
        DriveMap drives;
        drives.set('C', dir.path());
        const std::unique_ptr<FileSystem> host = makeHostFileSystem(dir.path(), drives);
        Resize resize{dir.file("FIDO/Msg/Bad.Sqd"), c.grows, kScanViewWindow + kScanViewWindow / 2};
        ResizingFiles files(*host, resize);
        ScriptedConsole console;
        SiteConfig site;
        site.messagePath = "C:\\FIDO\\Msg";
        const BadMessageScan scan = showBadMessageScan(console, files, site, readSquishCfg(files));
        ASSERT_TRUE(resize.done);
        if (resize.refused) {
            refused = true;
            continue;
        }
        if (*c.grows == '\0') {
            EXPECT_FALSE(scan.read);
            EXPECT_EQ(console.direct,
                      "\n\r\aRead of C:\\FIDO\\Msg\\Bad.Sqd failed: the file was cut short while "
                      "it was read\n\r");
            EXPECT_EQ(console.out,
                      "Accessing C:\\FIDO\\Msg\\Bad.Sqd .. scanning, please wait ..\n");
            continue;
        }
        // The walk follows the chain as the header had it; the byte scan reads on to the new end
        // as far as the reader lets it.
        EXPECT_TRUE(scan.read);
        EXPECT_EQ(console.direct, "");
        const std::size_t messages = frames.size();
        EXPECT_GE(scan.homelessCount, static_cast<int>(messages));
        EXPECT_LE(scan.homelessCount, static_cast<int>(messages) + 1);
        ASSERT_GE(scan.pending.names.size(), names.size());
        EXPECT_EQ(
            std::vector<std::string>(scan.pending.names.begin(), scan.pending.names.begin() + 5),
            names);
        if (c.bytes == &base) {
            EXPECT_EQ(scan.pending.names, names);
        }
    }
    if (refused)
        GTEST_SKIP() << "this host keeps a mapped file from being cut short";
}

}  // namespace
}  // namespace orfzelk
