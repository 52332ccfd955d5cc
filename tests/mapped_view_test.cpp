#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/defined_areas.h"
#include "common/files.h"
#include "orphans/area_kludges.h"
#include "orphans/squish_base.h"
#include "support/host.h"
#include "support/squish_base_writer.h"
#include "support/temp_dir.h"

// A file cut short while it is mapped, as a peer, a share or a removable drive can do it: the
// access past its new end reads zeros instead of ending the program, and the reader reports the
// file as cut short.

namespace orfzelk {
namespace {

using testing::TempDir;

constexpr const char* kCutShort = "the file was cut short while it was read";
constexpr const char* kRefused = "this host keeps a mapped file from being cut short";

// Passes on the real reader's views, and cuts the file down to `keep` bytes right after view
// number `cutAfter` was given, before any of it is read.
class CuttingReader final : public ByteReader {
  public:
    CuttingReader(std::unique_ptr<ByteReader> inner, std::string path, int cutAfter,
                  std::uint64_t keep)
        : inner_(std::move(inner)), path_(std::move(path)), cutAfter_(cutAfter), keep_(keep) {}
    std::size_t read(char* buffer, std::size_t size) override { return inner_->read(buffer, size); }
    bool seek(std::uint64_t offset) override { return inner_->seek(offset); }
    std::uint64_t size() const override { return inner_->size(); }
    const std::string& error() const override { return inner_->error(); }
    std::string_view view(std::uint64_t offset, std::size_t size) override {
        const std::string_view given = inner_->view(offset, size);
        if (++views_ == cutAfter_)
            wasCut = testing::host::cutFile(path_, keep_);
        return given;
    }
    bool wasCut = false;

  private:
    std::unique_ptr<ByteReader> inner_;
    std::string path_;
    int cutAfter_;
    std::uint64_t keep_;
    int views_ = 0;
};

std::string bigBase() {
    std::vector<testing::SquishFrame> frames;
    for (std::size_t i = 0; i < 4 * kScanViewWindow / 1000; ++i)
        frames.emplace_back(
            "\x01"
            "AREA:AREA" +
                std::to_string(i % 5),
            std::string(1000, 't'));
    return testing::makeSquishBase(frames).bytes;
}

TEST(mapped_view_test, a_view_cut_short_reads_zeros_and_the_reader_says_so) {
    TempDir dir;
    dir.write("Bad.Sqd", std::string(3 * kScanViewWindow, 'x'));
    const std::unique_ptr<FileSystem> files = makeHostFileSystem(dir.path());
    std::unique_ptr<ByteReader> reader;
    ASSERT_TRUE(files->openReader("Bad.Sqd", reader).ok());
    const std::string_view window = reader->view(kScanViewWindow, kScanViewWindow);
    ASSERT_EQ(window.size(), kScanViewWindow);
    EXPECT_EQ(window[0], 'x');
    EXPECT_EQ(reader->error(), "");

    if (!testing::host::cutFile(dir.file("Bad.Sqd"), 4096))
        GTEST_SKIP() << kRefused;
    EXPECT_EQ(window[kScanViewWindow / 2], '\0');
    EXPECT_EQ(window[kScanViewWindow - 1], '\0');
    EXPECT_EQ(reader->error(), kCutShort);
    // Nothing more is had from it.
    EXPECT_TRUE(reader->view(0, 100).empty());
    char byte = 0;
    EXPECT_EQ(reader->read(&byte, 1), 0u);
    EXPECT_FALSE(reader->seek(0));
    EXPECT_EQ(reader->error(), kCutShort);
}

TEST(mapped_view_test, a_scan_of_a_file_cut_short_fails_as_a_read_does) {
    const std::string bytes = bigBase();
    ASSERT_GT(bytes.size(), 3 * kScanViewWindow);
    std::string plain = bytes;
    plain[0] = 'X';
    TempDir dir;
    dir.write("Bad.Sqd", bytes);
    dir.write("Plain.Sqd", plain);
    const std::unique_ptr<FileSystem> files = makeHostFileSystem(dir.path());
    const DefinedAreas defined;
    // Cut at a page edge, the next access faults; cut inside a page, the rest of that page reads
    // as zeros with no fault at all.
    for (const std::uint64_t keep : {std::uint64_t{kScanViewWindow}, kScanViewWindow + 100}) {
        SCOPED_TRACE(keep);
        dir.write("Bad.Sqd", bytes);
        std::unique_ptr<ByteReader> inner;
        ASSERT_TRUE(files->openReader("Bad.Sqd", inner).ok());
        CuttingReader reader(std::move(inner), dir.file("Bad.Sqd"), 2, keep);
        AreaFindings findings(defined, {});
        const WalkOutcome walk = walkSquishBase(reader, findings);
        if (!reader.wasCut)
            GTEST_SKIP() << kRefused;
        EXPECT_EQ(walk.kind, WalkOutcome::Kind::readFailed) << walk.problem;
        EXPECT_EQ(reader.error(), kCutShort);
    }
    {
        std::unique_ptr<ByteReader> inner;
        ASSERT_TRUE(files->openReader("Plain.Sqd", inner).ok());
        CuttingReader reader(std::move(inner), dir.file("Plain.Sqd"), 3, 2 * kScanViewWindow + 7);
        AreaFindings findings(defined, {});
        EXPECT_FALSE(scanAllBytes(reader, findings));
        EXPECT_EQ(reader.error(), kCutShort);
    }
}

}  // namespace
}  // namespace orfzelk
