#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/defined_areas.h"
#include "common/files.h"
#include "orphans/area_kludges.h"
#include "orphans/squish_base.h"
#include "support/squish_base_writer.h"
#include "support/temp_dir.h"

// A file cut short while it is mapped, as a share, a removable drive or wine lets happen: the
// access past its new end reads zeros instead of ending the program with a page fault, and the
// reader reports the file as cut short.

namespace orfzelk {
namespace {

using testing::TempDir;

constexpr const char* kCutShort = "the file was cut short while it was read";

// Under wine, a Unix program cuts the file beneath the view, as a peer on a share can.
bool cutFromUnix(const std::string& path, std::int64_t keep) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        return false;
    char* const name = unixName(std::wstring(path.begin(), path.end()).c_str());
    if (!name)
        return false;
    std::string command = "truncate -s " + std::to_string(keep) + " \"" + name + "\"";
    HeapFree(GetProcessHeap(), 0, name);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA("Z:\\usr\\bin\\truncate", command.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Wine neither waits for a Unix program nor gives its exit code back: the size tells.
    for (int tries = 0; tries < 500; ++tries) {
        WIN32_FILE_ATTRIBUTE_DATA after{};
        if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &after) &&
            (std::int64_t{after.nFileSizeHigh} << 32 | after.nFileSizeLow) == keep)
            return true;
        Sleep(10);
    }
    return false;
}

// Cuts the file down to `keep` bytes through a handle of its own, or under wine from the Unix
// side. False where neither can, as on a local Windows drive, which refuses while a view is open.
bool cut(const std::string& path, std::int64_t keep) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER to{};
    to.QuadPart = keep;
    const bool done = SetFilePointerEx(file, to, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return done || cutFromUnix(path, keep);
}

// Passes on the real reader's views, and cuts the file down to `keep` bytes right after view
// number `cutAfter` was given, before any of it is read.
class CuttingReader final : public ByteReader {
  public:
    CuttingReader(std::unique_ptr<ByteReader> inner, std::string path, int cutAfter,
                  std::int64_t keep)
        : inner_(std::move(inner)), path_(std::move(path)), cutAfter_(cutAfter), keep_(keep) {}
    std::size_t read(char* buffer, std::size_t size) override { return inner_->read(buffer, size); }
    bool seek(std::uint64_t offset) override { return inner_->seek(offset); }
    std::uint64_t size() const override { return inner_->size(); }
    const std::string& error() const override { return inner_->error(); }
    std::string_view view(std::uint64_t offset, std::size_t size) override {
        const std::string_view given = inner_->view(offset, size);
        if (++views_ == cutAfter_)
            wasCut = cut(path_, keep_);
        return given;
    }
    bool wasCut = false;

  private:
    std::unique_ptr<ByteReader> inner_;
    std::string path_;
    int cutAfter_;
    std::int64_t keep_;
    int views_ = 0;
};

std::string bigBase() {
    std::vector<testing::SquishFrame> frames;
    for (std::size_t i = 0; i < 4 * kScanViewWindow / 1000; ++i)
        frames.push_back(
            {"\x01"
             "AREA:AREA" +
                 std::to_string(i % 5),
             std::string(1000, 't')});
    return testing::makeSquishBase(frames).bytes;
}

TEST(mapped_view_win32_test, a_view_cut_short_reads_zeros_and_the_reader_says_so) {
    TempDir dir;
    dir.write("Bad.Sqd", std::string(3 * kScanViewWindow, 'x'));
    const std::unique_ptr<FileSystem> files = makeHostFileSystem(dir.path());
    std::unique_ptr<ByteReader> reader;
    ASSERT_TRUE(files->openReader("Bad.Sqd", reader).ok());
    const std::string_view window = reader->view(kScanViewWindow, kScanViewWindow);
    ASSERT_EQ(window.size(), kScanViewWindow);
    EXPECT_EQ(window[0], 'x');
    EXPECT_EQ(reader->error(), "");

    if (!cut(dir.file("Bad.Sqd"), 4096))
        GTEST_SKIP() << "this host keeps a mapped file from being cut short";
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

TEST(mapped_view_win32_test, a_scan_of_a_file_cut_short_fails_as_a_read_does) {
    const std::string bytes = bigBase();
    ASSERT_GT(bytes.size(), 3 * kScanViewWindow);
    std::string plain = bytes;
    plain[0] = 'X';
    TempDir dir;
    dir.write("Plain.Sqd", plain);
    const std::unique_ptr<FileSystem> files = makeHostFileSystem(dir.path());
    const DefinedAreas defined;
    for (const std::int64_t keep :
         {std::int64_t{kScanViewWindow}, std::int64_t{kScanViewWindow + 100}}) {
        SCOPED_TRACE(keep);
        dir.write("Bad.Sqd", bytes);
        std::unique_ptr<ByteReader> inner;
        ASSERT_TRUE(files->openReader("Bad.Sqd", inner).ok());
        CuttingReader reader(std::move(inner), dir.file("Bad.Sqd"), 2, keep);
        AreaFindings findings(defined, {});
        const WalkOutcome walk = walkSquishBase(reader, findings);
        if (!reader.wasCut)
            GTEST_SKIP() << "this host keeps a mapped file from being cut short";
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
