/*
 * Feeds made-up and sample message files to the scan for AREA kludges and checks the count, the
 * offered names and the console text. Most tests build bytes with kludge() or makeSquishBase() and
 * pass them to scanChunked(), which serves them from memory in reads of a chosen size, because the
 * result must not depend on where a read ends. A sound Squish base is walked frame by frame; a
 * broken one gets a notice and is scanned byte by byte, and a file whose header does not fit is
 * scanned that way silently. The tests of paths and blocks use real directories, and one calls
 * walkSquishBase() directly.
 */
#include "orphans/bad_message_scan.h"
#include "orphans/squish_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/echo_area_table.h"
#include "common/outcome.h"
#include "main/scan_texts.h"
#include "support/bad_message_run.h"
#include "support/in_process.h"
#include "support/memory_file_system.h"
#include "support/scripted_console.h"
#include "support/squish_base_writer.h"
#include "support/temp_dir.h"

namespace orfzelk {
namespace {

using testing::InProcess;
using testing::makeSquishBase;
using testing::SquishBase;
using testing::SquishFrame;
using Names = std::vector<std::string>;

const std::string kPath = testing::kBadMessagePath;
// The scan prints this line once the file is open. It therefore stands before a read error too,
// while a file that cannot be opened leaves the normal output empty.
const std::string kAccessing = "Accessing " + kPath + " .. scanning, please wait ..\n";

// Adds to the outcome of a run how many bytes were read. It must stay an aggregate, since
// scanChunked() fills the base part and the counter with one braced list.
struct ScanResult : testing::ScanRun {
    std::size_t bytesRead = 0;
};

// The default failAfter, npos, means that reading does not fail. Without squishCfg there is no
// squish.cfg at all, which is another case than an empty one.
ScanResult scanChunked(const std::string& bytes, std::size_t chunk,
                       std::size_t failAfter = std::string::npos,
                       std::optional<std::string> squishCfg = std::nullopt) {
    // One file whose bytes arrive in reads of a fixed size, so a kludge can be split at every
    // place; the reader may fail after a given number of bytes. squish.cfg may be there as well.
    testing::MemoryFileSystem files(chunk);
    files.put(kPath, bytes);
    files.failReadsAfter(failAfter);
    if (squishCfg)
        files.put("squish.cfg", *squishCfg);
    // The values of a braced list are evaluated from left to right, so bytesRead() is asked after
    // the scan has run. With the two calls in the other order the counter would miss the scan's
    // reads.
    ScanResult result{testing::scanInMemory(files), files.bytesRead()};
    // The message file must be opened exactly once. A broken base goes through here as well, so
    // the byte scan that follows a failed walk has to reuse the reader of the walk. EXPECT is
    // needed because ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(files.opened, std::vector<std::string>{kPath});
    EXPECT_TRUE(files.replaced.empty()) << "the scan writes nothing";
    return result;
}

// The literal is split after \x01 because a hex escape takes every hex digit that follows:
// "\x01AREA" would begin with the single byte 0x1A. The closing NUL is added as a string of length
// one, since appending "\0" as a C string would add nothing.
std::string kludge(const std::string& name) {
    return "\x01"
           "AREA:" +
           name + std::string(1, '\0');
}

TEST(bad_message_scan_test, finds_every_area_kludge_however_the_reads_split_it) {
    using namespace std::string_literals;
    // Literals that hold a NUL carry the s suffix; without it the conversion to std::string would
    // stop at the first NUL and the rest of the case would be lost.
    const struct {
        const char* what;
        std::string file;
        // Counts kludges, not areas: repeated, refused and empty names are included. The four
        // letters after the SOH are enough, so "AREA" at the very end of the file counts 1, while
        // "ARE" there counts nothing.
        int count;
        // Names to be offered, in the order of their first appearance and in their first spelling.
        // Fido.Test followed by FIDO.TEST gives a count of 2 but the one name Fido.Test.
        Names names;
        // What follows the "Accessing" line. A name refused twice is told once, whatever its
        // letter case: the last case holds six kludges but gives five notices, because "bad name"
        // repeats "BAD NAME". Blanks, control bytes and bytes above 0x7F appear as \xNN, and of a
        // name of 100 characters the first 60 are shown.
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
        // One-byte reads split each kludge at every place, sizes 2, 3 and 7 move the edges about,
        // and the last size hands over each of these short files in one piece.
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                        std::size_t{7}, std::size_t{1} << 20}) {
            const ScanResult result = scanChunked(c.file, chunk);
            EXPECT_EQ(result.ended, std::nullopt) << c.what;
            EXPECT_EQ(result.count, c.count) << c.what << ", reads of " << chunk;
            EXPECT_EQ(result.names, c.names) << c.what << ", reads of " << chunk;
            // The whole output is compared, so a surplus or repeated notice fails as well as a
            // missing one.
            EXPECT_EQ(result.out, kAccessing + c.notices) << c.what << ", reads of " << chunk;
            // Error messages that end a run go to the direct output, which must stay empty here.
            EXPECT_EQ(result.direct, "") << c.what;
        }
    }
}

// A full list must not stop the scan: later kludges are still counted, and the user is told once
// that areas are waiting.
TEST(bad_message_scan_test, list_full_after_100_names_counts_the_rest) {
    std::string file;
    Names first100;
    for (int i = 1; i <= 100; ++i) {
        first100.push_back("AREA." + std::to_string(i));
        file += kludge(first100.back());
    }
    // Four more kludges bring the count from 100 to 104. Three of the names are new and find no
    // room, yet share one notice; area.1 is AREA.1 in other letters and is in the list already.
    file += kludge("AREA.101") + kludge("AREA.102") + kludge("area.1") + kludge("AREA.103");
    const ScanResult result = scanChunked(file, 4096);
    EXPECT_EQ(result.count, 104);
    EXPECT_EQ(result.names, first100);
    EXPECT_EQ(result.out, kAccessing +
                              "The list of new areas is full (100 areas): the other areas wait "
                              "for the next run.\n");
}

// A damaged file could hold any number of bad names, so the notices stop after 100 while counting
// and collecting go on.
TEST(bad_message_scan_test, many_refused_names_get_bounded_notices) {
    std::string file;
    for (int i = 0; i < 150; ++i)
        file += kludge("BAD:" + std::to_string(i));
    // BAD:1 was refused before and adds only to the count, which becomes 150 + 2 = 152. GOOD comes
    // after the limit on notices was reached and must still be offered.
    file += kludge("BAD:1") + kludge("GOOD");
    const ScanResult result = scanChunked(file, 1 << 16);
    EXPECT_EQ(result.count, 152);
    EXPECT_EQ(result.names, Names{"GOOD"});
    std::string expected = kAccessing;
    for (int i = 0; i < 100; ++i)
        expected += "Refused area name \"BAD:" + std::to_string(i) +
                    "\": not usable in the control files.\n";
    // This line stands once for all 50 names from BAD:100 to BAD:149.
    expected += "Further refused area names are not shown.\n";
    EXPECT_EQ(result.out, expected);
}

TEST(bad_message_scan_test, read_error_ends_the_run_with_a_message) {
    // The 12 readable bytes end inside the first kludge: SOH, tag and colon take 6, "FIRST." the
    // other 6. No name is complete when the read fails.
    const ScanResult result = scanChunked(kludge("FIRST.AREA") + kludge("SECOND.AREA"), 5, 12);
    // A read error is no partial success: the run ends with this exit code, and neither a count
    // nor a list is shown.
    EXPECT_EQ(result.ended, kExitDone);
    EXPECT_EQ(result.out, kAccessing);
    EXPECT_EQ(result.direct, "\n\r\aRead of " + kPath + " failed: Input/output error\n\r");
}

TEST(bad_message_scan_test, missing_file_ends_the_run_with_the_dos_path) {
    // With the empty string nothing exists below drive C. With "fido/msg" a directory bears the
    // name of the file, which must be refused with a reason of its own.
    for (const std::string existing : {"", "fido/msg"}) {
        InProcess run;
        if (!existing.empty())
            run.dir.makeDirectory(existing + "/Bad.Sqd");  // a directory is no file
        SiteConfig site;
        site.messagePath = "C:\\FIDO\\Msg";
        const BadMessageScan scan =
            showBadMessageScan(run.console, run.files, site, readSquishCfg(run.files));
        EXPECT_FALSE(scan.read);
        // Nothing may claim that the file is being scanned when it could not be opened.
        EXPECT_EQ(run.console.out, "");
        // The host path tried, the drive's mapping and why.
        EXPECT_EQ(run.console.direct,
                  "\n\r\aOpen " + kPath + " (" +
                      run.dir.file(existing.empty() ? "FIDO/Msg/Bad.Sqd" : "fido/msg/Bad.Sqd") +
                      "; C: is ORFZELK_DRIVE_C=" + run.dir.path() + ") failed: " +
                      (existing.empty() ? "No such file or directory" : "it is a directory") +
                      "\n\r");
        // A caller that goes on with the result finds no areas to add.
        EXPECT_TRUE(scan.pending.names.empty());
    }
}

TEST(bad_message_scan_test, a_root_without_a_drive_is_read_on_the_current_drive_and_named) {
    // The point lies in drive D:'s directory: "\FIDO" is D:'s, never the point's own FIDO.
    testing::TempDir dir;
    dir.write("FIDO/Msg/Bad.Sqd", kludge("ON.THE.DRIVE"));
    // A decoy with another name: if the path were resolved below the point, the scan would succeed
    // and only the name found would show the mistake.
    dir.write("point/FIDO/Msg/Bad.Sqd", kludge("UNDER.THE.POINT"));
    DriveMap drives;
    drives.set('D', dir.path());
    const auto files = makeHostFileSystem(dir.file("point"), drives);
    SiteConfig site;
    site.messagePath = "\\FIDO\\Msg";
    ScriptedConsole found;
    const BadMessageScan scan = showBadMessageScan(found, *files, site, readSquishCfg(*files));
    EXPECT_TRUE(scan.read);
    EXPECT_EQ(scan.pending.names, Names{"ON.THE.DRIVE"});
    // The path is shown as configured, without a drive letter added.
    EXPECT_EQ(found.out, "Accessing \\FIDO\\Msg\\Bad.Sqd .. scanning, please wait ..\n");

    // Only the drive's file goes; the point's own copy stays, so the next call also proves that
    // there is no falling back on it.
    std::filesystem::remove(dir.file("FIDO/Msg/Bad.Sqd"));
    ScriptedConsole missing;
    EXPECT_FALSE(showBadMessageScan(missing, *files, site, readSquishCfg(*files)).read);
    // Since the configured path names no drive, the message has to say which one was current,
    // besides the host path and the mapping.
    EXPECT_EQ(missing.direct,
              "\n\r\aOpen \\FIDO\\Msg\\Bad.Sqd (" + dir.file("FIDO/Msg/Bad.Sqd") +
                  "; D: is ORFZELK_DRIVE_D=" + dir.path() +
                  ") on the current drive D: failed: No such file or directory\n\r");
}

TEST(bad_message_scan_test, reads_the_real_file_in_blocks_and_long_paths_whole) {
    // Kludges around the first block edges: the SOH last in a block, the tag split, the name
    // split; the path's components are far longer than a DOS name.
    const std::string directory = "Mail/" + std::string(70, 'd') + "/Msg";
    const std::string messagePath = "C:\\MAIL\\" + std::string(70, 'D') + "\\Msg";
    std::string file;
    Names expected;
    int count = 0;
    constexpr std::size_t kBlock = kScanBlockSize;
    // Each edge is the offset of an SOH. At kBlock - 1 it is the last byte of its block; at 2 *
    // kBlock - 3 the block ends after "AR"; at 3 * kBlock - 9 it ends after "SPL" of the name; at
    // 4 * kBlock - 12 it ends after "SPLIT.", just before the digits.
    for (const std::size_t edge : {kBlock - 1, 2 * kBlock - 3, 3 * kBlock - 9, 4 * kBlock - 12}) {
        // Pads up to the edge. The edges must increase and lie beyond the previous kludge, because
        // resize() to a smaller size would cut that kludge off.
        file.resize(edge, 'x');
        expected.push_back("SPLIT." + std::to_string(edge));
        file += kludge(expected.back());
        ++count;
    }
    // Leaves a partly filled last block behind the final kludge.
    file.resize(4 * kBlock + 1000, '\r');
    InProcess run;
    run.dir.write(directory + "/bad.sqd", file);
    SiteConfig site;
    site.messagePath = messagePath;
    const BadMessageScan scan =
        showBadMessageScan(run.console, run.files, site, readSquishCfg(run.files));
    EXPECT_TRUE(scan.read);
    EXPECT_EQ(scan.homelessCount, count);
    EXPECT_EQ(scan.pending.names, expected);
    EXPECT_EQ(run.console.out,
              "Accessing " + messagePath + "\\Bad.Sqd .. scanning, please wait ..\n");
    // The scan must leave the file on disk as it was, byte for byte.
    EXPECT_EQ(run.dir.read(directory + "/bad.sqd"), file);
}

constexpr std::size_t kReadSizes[] = {1, 7, 4096, std::size_t{1} << 20};

// Unlike kludge() it adds no closing NUL: inside a frame the name ends at the next kludge, at a
// NUL or at the end of the control information.
std::string area(const std::string& name) {
    return "\x01"
           "AREA:" +
           name;
}

TEST(bad_message_scan_test, squish_base_is_read_by_its_frames) {
    using namespace std::string_literals;
    const std::string msgid = "\x01MSGID: 2:5020/5000 5f1e2d3c";
    const struct {
        const char* what;
        // The values of a frame are its control information, its text, whether it is deleted, its
        // slack and its message header, in this order; the later ones may be left out.
        std::vector<SquishFrame> frames;
        // Only live frames with a tag in their control information count. Of the three frames with
        // a NUL near the tag, "AR" cut short counts nothing, while "AREA" and "AREA:" each count
        // with an empty name, which makes 2.
        int count;
        // The name must not run on into the text that follows the control information: SU.GENERAL,
        // not SU.GENERALFROM.
        Names names;
    } cases[] = {
        {"no messages", {}, 0, {}},
        {"deleted messages are not counted",
         {{area("FIDO.GONE"), "text", true},
          {msgid + area("SU.GENERAL"), "text"},
          {area("R50.GONE"), "text", true},
          {area("su.general") + msgid, "text"}},
         2,
         {"SU.GENERAL"}},
        {"a tag last in the control information ends with it",
         {{msgid + area("SU.GENERAL"), "FROM: 2:5020/5000\rHello\r"}},
         1,
         {"SU.GENERAL"}},
        {"slack, header and text are not read for kludges",
         {{area("LIVE.AREA"), "see " + area("IN.TEXT") + "\r", false, area("IN.SLACK"),
           "\x01\x01" + area("IN.HEADER")}},
         1,
         {"LIVE.AREA"}},
        {"a NUL ends the control information early",
         {{area("FIRST.AREA") + "\0"s + area("AFTER.NUL"), "text"}},
         1,
         {"FIRST.AREA"}},
        {"a NUL far into long control information ends it too",
         {{msgid + msgid + msgid + msgid + area("FIRST.AREA") + msgid + "\0"s + area("AFTER.NUL"),
           "text"}},
         1,
         {"FIRST.AREA"}},
        {"a NUL inside a tag or right after it",
         {{"\x01"
           "AR\0EA:CUT.TAG"s,
           "text"},
          {"\x01"
           "AREA\0"s +
               area("AFTER.TAG"),
           "text"},
          {"\x01"
           "AREA:\0"s +
               area("AFTER.COLON"),
           "text"}},
         2,
         {}},
        {"live frames without an AREA kludge",
         {{msgid, "text"}, {"", ""}, {area("") + msgid, "text"}},
         1,
         {}},
    };
    for (const auto& c : cases) {
        const SquishBase base = makeSquishBase(c.frames);
        for (const std::size_t chunk : kReadSizes) {
            const ScanResult result = scanChunked(base.bytes, chunk);
            EXPECT_EQ(result.ended, std::nullopt) << c.what;
            EXPECT_EQ(result.count, c.count) << c.what << ", reads of " << chunk;
            EXPECT_EQ(result.names, c.names) << c.what << ", reads of " << chunk;
            // No notice may appear, since these chains are sound. That the frames were really
            // walked is shown by the names: a byte scan would also find IN.TEXT and FIDO.GONE.
            EXPECT_EQ(result.out, kAccessing) << c.what << ", reads of " << chunk;
        }
    }
}

TEST(bad_message_scan_test, broken_chain_gives_one_notice_and_the_byte_scan) {
    // Read byte by byte, the deleted message counts and the name in the text is found.
    const std::vector<SquishFrame> frames = {
        {area("FIRST.AREA"), "\rtext"},
        {area("DELETED.AREA"), "\rtext", true},
        {area("LAST.AREA") + "\x01PID: X", "see " + area("IN.TEXT") + "\r--- end\r"},
    };
    const Names byteScan = {"FIRST.AREA", "DELETED.AREA", "LAST.AREA", "IN.TEXT"};
    const SquishBase sound = makeSquishBase(frames);
    const std::uint32_t first = sound.frames[0];
    // The deleted frame, number 1, is not part of the chain, which leads from frame 0 straight to
    // frame 2. The sound base therefore holds 2 messages.
    const std::uint32_t last = sound.frames[2];
    const struct {
        const char* what;
        // Damages a copy of the sound base. The lambdas refer to the local offsets first and last,
        // which must outlive the table.
        std::function<void(SquishBase&)> breakIt;
        // Where the notice points. A link that leads astray is reported by its target, such as 200
        // or 1 << 20, and most other faults by the start of the frame. Where the base header
        // itself disagrees it is the offset of the header field.
        std::uint32_t offset;
        std::string problem;
    } cases[] = {
        {"a loop", [&](SquishBase& b) { b.setFrameField(2, SquishBase::kNext, first); }, last,
         "the chain comes back to this frame"},
        {"a frame past the end",
         [&](SquishBase& b) { b.setFrameField(0, SquishBase::kNext, 1u << 20); }, 1u << 20,
         "the chain leads to a frame outside the file's frames"},
        {"a frame inside the base header",
         [&](SquishBase& b) { b.setU32(SquishBase::kFirstFrame, 200); }, 200,
         "the chain leads to a frame outside the file's frames"},
        {"a wrong id", [&](SquishBase& b) { b.setFrameField(2, SquishBase::kId, 0x12345678); },
         last, "the frame id is 12345678, not AFAE4453"},
        {"a truncated last frame", [&](SquishBase& b) { b.bytes.resize(b.bytes.size() - 3); }, last,
         "the frame is cut off by the end of the file"},
        {"a frame header cut off", [&](SquishBase& b) { b.bytes.resize(last + 20); }, last,
         "the frame header is cut off by the end of the file"},
        {"a control length larger than the message",
         [&](SquishBase& b) { b.setFrameField(0, SquishBase::kControlLength, 200); }, first,
         "the control information is longer than the message"},
        // Frame by frame these chains are sound; the base header tells that they are not whole.
        {"no first frame", [&](SquishBase& b) { b.setU32(SquishBase::kFirstFrame, 0); },
         SquishBase::kFirstFrame,
         "the chain ends, but the base header's last frame is at " + std::to_string(last)},
        {"an end after the first frame",
         [&](SquishBase& b) { b.setFrameField(0, SquishBase::kNext, 0); }, first,
         "the chain ends, but the base header's last frame is at " + std::to_string(last)},
        {"a message count the chain does not hold",
         [&](SquishBase& b) { b.setU32(SquishBase::kMessageCount, 3); }, SquishBase::kMessageCount,
         "the base header counts 3 messages, the chain 2"},
        {"a message longer than its frame",
         [&](SquishBase& b) { b.setFrameField(0, SquishBase::kMessageLength, 100000); }, first,
         "the message is longer than its frame"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that the damages do not add up.
        SquishBase base = sound;
        c.breakIt(base);
        for (const std::size_t chunk : kReadSizes) {
            const ScanResult result = scanChunked(base.bytes, chunk);
            EXPECT_EQ(result.ended, std::nullopt) << c.what;
            // Only a frame header cut off loses the last message's bytes.
            const bool lastGone = base.bytes.size() < last + 100;
            EXPECT_EQ(result.names, lastGone ? (Names{"FIRST.AREA", "DELETED.AREA"}) : byteScan)
                << c.what << ", reads of " << chunk;
            // When the chain breaks at the last frame, the walk has already met FIRST.AREA. The
            // count of 4 rather than 5 shows that its findings are not added to those of the byte
            // scan.
            EXPECT_EQ(result.count, lastGone ? 2 : 4) << c.what << ", reads of " << chunk;
            EXPECT_EQ(result.out, kAccessing + kPath + " is no sound Squish base: at offset " +
                                      std::to_string(c.offset) + " " + c.problem +
                                      ". It was scanned byte by byte.\n")
                << c.what << ", reads of " << chunk;
        }
    }
}

TEST(bad_message_scan_test, a_near_miss_of_a_base_header_is_scanned_silently_byte_by_byte) {
    SquishBase base = makeSquishBase({{area("LIVE.AREA"), "\rtext"}, {area("GONE"), "\rx", true}});
    const std::string header = base.bytes;
    // Each pair is an offset in the header and the two-byte value put there, low byte first. One
    // changed field is enough for the file not to be taken for a Squish base.
    for (const auto& [offset, value] : {std::pair<std::size_t, unsigned>{0, 0x0201},
                                        std::pair<std::size_t, unsigned>{130, 0x1D}}) {
        base.bytes = header;
        base.bytes[offset] = static_cast<char>(value & 0xFF);
        base.bytes[offset + 1] = static_cast<char>(value >> 8);
        const ScanResult result = scanChunked(base.bytes, 4096);
        // The deleted message is counted too, which tells the byte scan from a walk.
        EXPECT_EQ(result.count, 2);
        EXPECT_EQ(result.names, (Names{"LIVE.AREA", "GONE"}));
        EXPECT_EQ(result.out, kAccessing);
    }
    // A first frame beyond the file's end.
    base.bytes = header;
    // The offset equals the file size, the first position outside the file. This is passed over
    // silently, whereas a first frame at 200, inside the header, gives a notice in the test above.
    base.setU32(SquishBase::kFirstFrame, static_cast<std::uint32_t>(header.size()));
    EXPECT_EQ(scanChunked(base.bytes, 4096).out, kAccessing);
}

// Every second frame is deleted, and each text is 1 MiB long, so reading more than the control
// information shows up in the byte counter.
TEST(bad_message_scan_test, walk_skips_long_texts_and_deleted_frames_without_reading_them) {
    std::vector<SquishFrame> frames;
    frames.reserve(8);
    for (int i = 0; i < 8; ++i)
        frames.emplace_back(area("AREA." + std::to_string(i)), std::string(1 << 20, 'T'),
                            i % 2 == 1);
    const SquishBase base = makeSquishBase(frames);
    const ScanResult result = scanChunked(base.bytes, std::size_t{1} << 20);
    EXPECT_EQ(result.count, 4);
    EXPECT_EQ(result.names, (Names{"AREA.0", "AREA.2", "AREA.4", "AREA.6"}));
    // The base is a little over 8 MiB, so the limit lies just above 2 MiB. Reading the four live
    // texts alone would take 4 MiB.
    EXPECT_LT(result.bytesRead, base.bytes.size() / 4);
}

TEST(bad_message_scan_test, names_that_squish_cfg_defines_are_counted_not_offered) {
    // The keyword counts in any letter case, but a line behind a semicolon defines nothing, so
    // IN.REMARK is still offered.
    const std::string squishCfg = testing::dos(
        "EchoArea FIDO.TEST  C:\\FIDO\\Msg\\FIDOTEST  -$m200  2:2448/41\n"
        "; EchoArea IN.REMARK  C:\\FIDO\\Msg\\REMARK\n"
        "ECHOAREA A1 C:\\A1\nEchoArea A2 C:\\A2\nEchoArea A3 C:\\A3\nEchoArea A4 C:\\A4\n"
        "EchoArea A5 C:\\A5\nEchoArea A6 C:\\A6\n");
    const std::string file =
        kludge("fido.test") + kludge("NEW.AREA") + kludge("FIDO.TEST") + kludge("IN.REMARK");
    ScanResult result = scanChunked(file, 4096, std::string::npos, squishCfg);
    EXPECT_EQ(result.count, 4);
    EXPECT_EQ(result.names, (Names{"NEW.AREA", "IN.REMARK"}));
    // The defined area is named once, in the spelling of the message file and not in that of
    // squish.cfg, although two kludges bear it.
    EXPECT_EQ(result.out, kAccessing +
                              "Not offered, squish.cfg defines them already: fido.test.\n"
                              "Check the links of these areas: the tosser left their messages "
                              "in Bad.Sqd.\n");

    // A few are named, the rest counted; a frame walk tells the same.
    std::vector<SquishFrame> frames;
    // Six of these names are defined: five are listed in order of appearance, and A6 is the "1
    // more". The repeats A1 and a6 raise only the count, to 9.
    for (const char* name : {"a1", "A2", "A3", "NEW", "A4", "a5", "A6", "A1", "a6"})
        frames.emplace_back(area(name), "text");
    result = scanChunked(makeSquishBase(frames).bytes, 4096, std::string::npos, squishCfg);
    EXPECT_EQ(result.count, 9);
    EXPECT_EQ(result.names, Names{"NEW"});
    EXPECT_EQ(result.out, kAccessing +
                              "Not offered, squish.cfg defines them already: a1, A2, A3, A4, a5 "
                              "and 1 more.\n"
                              "Check the links of these areas: the tosser left their messages "
                              "in Bad.Sqd.\n");
}

TEST(bad_message_scan_test, the_sample_point_keeps_a_sound_squish_base) {
    const std::string bytes =
        testing::readFileOrMissing(std::string(ORFZELK_SOURCE_DIR) + "/examples/FIDO/Msg/Bad.Sqd");
    testing::MemoryFileSystem files(4096);
    files.put(kPath, bytes);
    std::unique_ptr<ByteReader> reader;
    // ASSERT rather than EXPECT, because the reader is dereferenced below.
    ASSERT_TRUE(files.openReader(kPath, reader).ok());
    // With no areas defined, no name is held back and all that the walk finds is offered.
    const DefinedAreas defined;
    AreaFindings findings(defined, {});
    // Calling the walk itself shows that the sample passes as a sound base, without a byte scan
    // standing in.
    EXPECT_EQ(walkSquishBase(*reader, findings).kind, WalkOutcome::Kind::walked);
    EXPECT_EQ(findings.homelessCount(), 5);
    EXPECT_EQ(findings.pending().names, (Names{"FIDO.HAM", "R50.SYSOP", "PASCAL"}));
    EXPECT_EQ(scanNoticesText(findings.notices()), "");
}

TEST(bad_message_scan_test, the_sample_base_cut_after_its_header_or_first_frame_is_read_whole) {
    // A chain that ends early holds fewer messages than the header counts: the byte scan then
    // finds the areas that the walk would miss.
    const std::string bytes =
        testing::readFileOrMissing(std::string(ORFZELK_SOURCE_DIR) + "/examples/FIDO/Msg/Bad.Sqd");
    // The header fields are copied from these bytes below, so a missing or very short sample must
    // stop the test here.
    ASSERT_GT(bytes.size(), 256u);
    // The list of frames stays empty, so fields are set by their offset in the file and not by
    // frame number.
    SquishBase sample{bytes, {}};
    std::uint32_t first = 0;
    std::memcpy(&first, bytes.data() + SquishBase::kFirstFrame, 4);
    std::uint32_t last = 0;
    std::memcpy(&last, bytes.data() + SquishBase::kLastFrame, 4);
    // A zero in the header's field leaves a chain of no frames; a zero in the first frame's link
    // ends the chain after one message.
    for (const std::size_t field :
         {std::size_t{SquishBase::kFirstFrame}, first + SquishBase::kNext}) {
        SquishBase base = sample;
        base.setU32(field, 0);
        const ScanResult result = scanChunked(base.bytes, 4096);
        EXPECT_EQ(result.names, (Names{"FIDO.HAM", "R50.SYSOP", "PASCAL"})) << field;
        EXPECT_EQ(result.out, kAccessing + kPath + " is no sound Squish base: at offset " +
                                  std::to_string(field == SquishBase::kFirstFrame ? field : first) +
                                  " the chain ends, but the base header's last frame is at " +
                                  std::to_string(last) + ". It was scanned byte by byte.\n")
            << field;
    }
}

}  // namespace
}  // namespace orfzelk
