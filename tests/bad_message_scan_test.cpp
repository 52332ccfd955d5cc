#include "orphans/bad_message_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/process_end.h"
#include "common/scripted_console.h"
#include "support/in_process.h"

namespace orfzelk {
namespace {

using testing::InProcess;
using Names = std::vector<std::string>;

const std::string kPath = "C:\\FIDO\\Msg\\Bad.Sqd";
const std::string kAccessing = "Accessing " + kPath + " .. scanning, please wait ..\n";

// One file whose bytes arrive in reads of a fixed size, so a kludge can be split at every
// place; the reader may fail after a given number of bytes.
class ChunkedFiles final : public FileSystem {
  public:
    ChunkedFiles(std::string bytes, std::size_t chunk, std::size_t failAfter = std::string::npos)
        : bytes_(std::move(bytes)), chunk_(chunk), failAfter_(failAfter) {}

    bool exists(std::string_view name) override { return name == kPath; }
    bool isWritable(std::string_view) override { return false; }
    FileResult readFile(std::string_view, std::string&) override {
        return FileResult::failure("not here");
    }
    FileResult openReader(std::string_view name, std::unique_ptr<ByteReader>& reader) override {
        opened.emplace_back(name);
        if (name != kPath)
            return FileResult::notFound();
        reader = std::make_unique<Reader>(*this);
        return FileResult::success();
    }
    FileResult replaceFile(std::string_view, std::string_view) override {
        ADD_FAILURE() << "the scan writes nothing";
        return FileResult::failure("read-only");
    }
    FileResult replaceFileLike(std::string_view name, std::string_view bytes,
                               std::string_view) override {
        return replaceFile(name, bytes);
    }
    RunLockAttempt lockRun(std::string_view) override { return {}; }
    void removeLeftoverTemporaries(std::string_view) override {}

    std::vector<std::string> opened;

  private:
    class Reader final : public ByteReader {
      public:
        explicit Reader(ChunkedFiles& files) : files_(files) {}
        std::size_t read(char* buffer, std::size_t size) override {
            if (position_ >= files_.failAfter_) {
                error_ = "Input/output error";
                return 0;
            }
            const std::size_t limit = std::min(files_.bytes_.size(), files_.failAfter_);
            const std::size_t n = std::min({size, files_.chunk_, limit - position_});
            std::memcpy(buffer, files_.bytes_.data() + position_, n);
            position_ += n;
            return n;
        }
        const std::string& error() const override { return error_; }

      private:
        ChunkedFiles& files_;
        std::size_t position_ = 0;
        std::string error_;
    };

    std::string bytes_;
    std::size_t chunk_;
    std::size_t failAfter_;
};

struct ScanResult {
    std::optional<int> ended;
    int count = -1;
    Names names;
    std::string out;
    std::string direct;
};

ScanResult scanChunked(const std::string& bytes, std::size_t chunk,
                       std::size_t failAfter = std::string::npos) {
    ScriptedConsole console;
    ChunkedFiles files(bytes, chunk, failAfter);
    Session session(console, files);
    session.site.messagePath = "C:\\FIDO\\Msg";
    ScanResult result;
    try {
        result.count = scanBadMessages(session);
    } catch (const ProcessEnd& end) {
        result.ended = end.exitCode;
    }
    result.names = session.pendingAreas.names;
    result.out = console.out;
    result.direct = console.direct;
    EXPECT_EQ(files.opened, std::vector<std::string>{kPath});
    return result;
}

std::string kludge(const std::string& name) {
    return "\x01"
           "AREA:" +
           name + std::string(1, '\0');
}

TEST(bad_message_scan_test, finds_every_area_kludge_however_the_reads_split_it) {
    using namespace std::string_literals;
    const struct {
        const char* what;
        std::string file;
        int count;
        Names names;
        std::string notices;
    } cases[] = {
        {"empty file", "", 0, {}, ""},
        {"no SOH at all", "AREA:FIDO.TEST\0plain text\r"s, 0, {}, ""},
        {"same area twice",
         kludge("FIDO.TEST") + "text\r" + kludge("FIDO.TEST"),
         2,
         {"FIDO.TEST"},
         ""},
        {"letter case of tag and name",
         "\x01"
         "area:Fido.Test\0\x01"
         "AREA:FIDO.TEST\0"s,
         2,
         {"Fido.Test"},
         ""},
        {"name ends at the next kludge",
         "\x01"
         "AREA:R50.SYSOP\x01MSGID: 2:5020/1 1f2e3d4c\0"s,
         1,
         {"R50.SYSOP"},
         ""},
        {"name ends at CR and at LF",
         "\x01"
         "AREA:CR.AREA\rx\x01"
         "AREA:LF.AREA\nx"s,
         2,
         {"CR.AREA", "LF.AREA"},
         ""},
        {"name runs to the end of the file",
         "\x01"
         "AREA:LAST.ONE"s,
         1,
         {"LAST.ONE"},
         ""},
        {"fifth byte skipped unchecked",
         "\x01"
         "AREA-DASHED\0\x01"
         "AREAS:X\0"s,
         2,
         {"DASHED"},
         "Refused area name \":X\": not usable in the control files.\n"},
        // A 0x01 in a binary header field hides nothing.
        {"SOH of a header field before the kludge",
         "\x01\0\0\0\x01"
         "AREA:FIDO.TEST\0"s,
         1,
         {"FIDO.TEST"},
         ""},
        {"SOH right before the kludge",
         "\x01\x01"
         "AREA:FIDO.TEST\0"s,
         1,
         {"FIDO.TEST"},
         ""},
        {"other kludge just before",
         "\x01PID: GED 1.0\x01"
         "AREA:NET.MAIL\0"s,
         1,
         {"NET.MAIL"},
         ""},
        {"broken tag followed by a kludge",
         "\x01"
         "AR\x01"
         "AREA:Q.A\0\x01"
         "ARE"s,
         1,
         {"Q.A"},
         ""},
        {"empty names are counted silently",
         "\x01"
         "AREA:\0\x01"
         "AREA:"s,
         2,
         {},
         ""},
        {"tag alone at the end of the file",
         "\x01"
         "AREA"s,
         1,
         {},
         ""},
        {"Ctrl-Z is an ordinary byte",
         "\x1a\x01"
         "AREA:AFTER.EOF\0"s,
         1,
         {"AFTER.EOF"},
         ""},
        {"39 characters fit", kludge(std::string(39, 'N')), 1, {std::string(39, 'N')}, ""},
        {"40 characters do not",
         kludge(std::string(40, 'N')),
         1,
         {},
         "Refused area name \"" + std::string(40, 'N') +
             "\" (40 characters): longer than 39 characters.\n"},
        {"a long name is shown in part",
         kludge(std::string(100, 'L')) + kludge("OK.AREA"),
         2,
         {"OK.AREA"},
         "Refused area name \"" + std::string(60, 'L') +
             "...\" (100 characters): longer than 39 characters.\n"},
        {"unsafe names are refused and shown escaped",
         kludge("BAD NAME") + kludge("\x1b]0;owned\x07") + kludge("A|B") + kludge("...") +
             kludge("\xe4\x1a") + kludge("bad name"),
         6,
         {},
         "Refused area name \"BAD\\x20NAME\": not usable in the control files.\n"
         "Refused area name \"\\x1B]0;owned\\x07\": not usable in the control files.\n"
         "Refused area name \"A|B\": not usable in the control files.\n"
         "Refused area name \"...\": not usable in the control files.\n"
         "Refused area name \"\\xE4\\x1A\": not usable in the control files.\n"},
    };
    for (const auto& c : cases) {
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                        std::size_t{7}, std::size_t{1} << 20}) {
            const ScanResult result = scanChunked(c.file, chunk);
            EXPECT_EQ(result.ended, std::nullopt) << c.what;
            EXPECT_EQ(result.count, c.count) << c.what << ", reads of " << chunk;
            EXPECT_EQ(result.names, c.names) << c.what << ", reads of " << chunk;
            EXPECT_EQ(result.out, kAccessing + c.notices) << c.what << ", reads of " << chunk;
            EXPECT_EQ(result.direct, "") << c.what;
        }
    }
}

TEST(bad_message_scan_test, list_full_after_100_names_counts_the_rest) {
    std::string file;
    Names first100;
    for (int i = 1; i <= 100; ++i) {
        first100.push_back("AREA." + std::to_string(i));
        file += kludge(first100.back());
    }
    file += kludge("AREA.101") + kludge("AREA.102") + kludge("area.1") + kludge("AREA.103");
    const ScanResult result = scanChunked(file, 4096);
    EXPECT_EQ(result.count, 104);
    EXPECT_EQ(result.names, first100);
    EXPECT_EQ(result.out, kAccessing +
                              "The list of new areas is full (100 areas): the other areas wait "
                              "for the next run.\n");
}

TEST(bad_message_scan_test, many_refused_names_get_bounded_notices) {
    std::string file;
    for (int i = 0; i < 150; ++i)
        file += kludge("BAD:" + std::to_string(i));
    file += kludge("BAD:1") + kludge("GOOD");
    const ScanResult result = scanChunked(file, 1 << 16);
    EXPECT_EQ(result.count, 152);
    EXPECT_EQ(result.names, Names{"GOOD"});
    std::string expected = kAccessing;
    for (int i = 0; i < 100; ++i)
        expected += "Refused area name \"BAD:" + std::to_string(i) +
                    "\": not usable in the control files.\n";
    expected += "Further refused area names are not shown.\n";
    EXPECT_EQ(result.out, expected);
}

TEST(bad_message_scan_test, read_error_ends_the_run_with_a_message) {
    const ScanResult result = scanChunked(kludge("FIRST.AREA") + kludge("SECOND.AREA"), 5, 12);
    EXPECT_EQ(result.ended, kExitDone);
    EXPECT_EQ(result.out, kAccessing);
    EXPECT_EQ(result.direct, "\n\r\aRead of " + kPath + " failed: Input/output error\n\r");
}

TEST(bad_message_scan_test, missing_file_ends_the_run_with_the_dos_path) {
    for (const std::string existing : {"", "fido/msg"}) {
        InProcess run;
        if (!existing.empty())
            run.dir.makeDirectory(existing + "/Bad.Sqd");  // a directory is no file
        run.session.site.messagePath = "C:\\FIDO\\Msg";
        EXPECT_EQ(run.run([](Session& s) { scanBadMessages(s); }), kExitDone);
        EXPECT_EQ(run.console.out, "");
        EXPECT_EQ(run.console.direct, "\n\r\aOpen " + kPath + " failed!\n\r");
        EXPECT_TRUE(run.session.pendingAreas.names.empty());
    }
}

TEST(bad_message_scan_test, reads_the_real_file_in_blocks_and_long_paths_whole) {
    // Kludges around the first block edges: the SOH last in a block, the tag split, the name
    // split; the path has components far beyond the old 45 characters.
    const std::string directory = "Mail/" + std::string(70, 'd') + "/Msg";
    const std::string messagePath = "C:\\MAIL\\" + std::string(70, 'D') + "\\Msg";
    std::string file;
    Names expected;
    int count = 0;
    // The scan reads 128 KiB at a time.
    constexpr std::size_t kBlock = 128 * 1024;
    for (const std::size_t edge : {kBlock - 1, 2 * kBlock - 3, 3 * kBlock - 9, 4 * kBlock - 12}) {
        file.resize(edge, 'x');
        expected.push_back("SPLIT." + std::to_string(edge));
        file += kludge(expected.back());
        ++count;
    }
    file.resize(4 * kBlock + 1000, '\r');
    InProcess run;
    run.dir.write(directory + "/bad.sqd", file);
    run.session.site.messagePath = messagePath;
    int found = -1;
    EXPECT_EQ(run.run([&](Session& s) { found = scanBadMessages(s); }), std::nullopt);
    EXPECT_EQ(found, count);
    EXPECT_EQ(run.session.pendingAreas.names, expected);
    EXPECT_EQ(run.console.out,
              "Accessing " + messagePath + "\\Bad.Sqd .. scanning, please wait ..\n");
    EXPECT_EQ(run.dir.read(directory + "/bad.sqd"), file);
}

TEST(bad_message_scan_test, add_pending_area_keeps_first_spelling_and_no_empty_name) {
    PendingAreas pending;
    addPendingArea(pending, "");
    addPendingArea(pending, "Fido.Test");
    addPendingArea(pending, "FIDO.TEST");
    addPendingArea(pending, "fido.test2");
    EXPECT_EQ(pending.names, (Names{"Fido.Test", "fido.test2"}));
    for (int i = 0; i < 120; ++i)
        addPendingArea(pending, "A" + std::to_string(i));
    EXPECT_EQ(pending.names.size(), kMaxPendingAreas);
    EXPECT_EQ(pending.names.back(), "A97");
}

}  // namespace
}  // namespace orfzelk
