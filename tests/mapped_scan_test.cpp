#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/defined_areas.h"
#include "common/files.h"
#include "main/scan_texts.h"
#include "orphans/area_kludges.h"
#include "orphans/squish_base.h"
#include "support/control_spans.h"
#include "support/squish_base_writer.h"
#include "support/temp_dir.h"

// The scan of a real file, seen through the host's mapped windows, against the same bytes read
// from memory in small blocks.

namespace orfzelk {
namespace {

using testing::SquishBase;
using testing::SquishFrame;
using testing::TempDir;

// Reads of at most this many bytes split kludges anywhere.
constexpr std::size_t kPiece = 4000;

struct Scanned {
    WalkOutcome::Kind walk = WalkOutcome::Kind::notABase;
    int walkCount = -1;
    std::string walkNotices;
    std::vector<std::string> walkNames;
    bool scanned = false;
    int scanCount = -1;
    std::string scanNotices;
    std::vector<std::string> scanNames;
};

Scanned scan(ByteReader& reader) {
    const DefinedAreas defined;
    Scanned result;
    AreaFindings walked(defined, {});
    result.walk = walkSquishBase(reader, walked).kind;
    result.walkCount = walked.homelessCount();
    result.walkNotices = scanNoticesText(walked.notices());
    result.walkNames = walked.pending().names;
    AreaFindings everyByte(defined, {});
    result.scanned = reader.seek(0) && scanAllBytes(reader, everyByte);
    result.scanCount = everyByte.homelessCount();
    result.scanNotices = scanNoticesText(everyByte.notices());
    result.scanNames = everyByte.pending().names;
    return result;
}

void expectSame(const Scanned& mapped, const Scanned& read) {
    EXPECT_EQ(mapped.walk, read.walk);
    EXPECT_EQ(mapped.walkCount, read.walkCount);
    EXPECT_EQ(mapped.walkNotices, read.walkNotices);
    EXPECT_EQ(mapped.walkNames, read.walkNames);
    EXPECT_TRUE(mapped.scanned);
    EXPECT_TRUE(read.scanned);
    EXPECT_EQ(mapped.scanCount, read.scanCount);
    EXPECT_EQ(mapped.scanNotices, read.scanNotices);
    EXPECT_EQ(mapped.scanNames, read.scanNames);
}

// A base of a little over three windows in which, at every window edge, the AREA kludge of a
// live frame is cut: in its tag, in its name, and in the next edge's case right after the tag.
SquishBase baseAcrossWindows() {
    constexpr std::size_t kFrameOverhead = 28 + 238;
    const std::vector<std::size_t> cutAt = {3, 9, 5};  // bytes of the kludge before the edge
    std::vector<SquishFrame> frames;
    std::uint64_t end = 256;
    std::size_t serial = 0;
    const auto add = [&](SquishFrame frame) {
        end += kFrameOverhead + frame.control.size() + frame.text.size() + frame.slack.size();
        frames.push_back(std::move(frame));
    };
    for (std::size_t edge = 1; edge <= cutAt.size(); ++edge) {
        const std::uint64_t boundary = edge * kScanViewWindow;
        // Ordinary messages, a deleted one now and then, up to shortly before the edge.
        while (end + 6000 < boundary) {
            const std::string name = "AREA.N" + std::to_string(serial % 7);
            add(
                SquishFrame("\x01MSGID: 1\x01"
                            "AREA:" +
                                name,
                            std::string(700 + serial % 900, 't'), serial % 10 == 3,
                            serial % 4 == 0 ? "\x01"
                                              "AREA:SLACK"
                                            : ""));
            ++serial;
        }
        // A filler whose text ends so that the next kludge straddles the edge; that kludge ends
        // at a NUL, so the byte scan takes the same name.
        const std::string straddling =
            "\x01"
            "AREA:EDGE.AREA" +
            std::to_string(edge) + std::string(1, '\0');
        const std::uint64_t fillerEnd = boundary - kFrameOverhead - cutAt[edge - 1];
        add(
            SquishFrame("\x01"
                        "AREA:FILLER",
                        std::string(fillerEnd - end - kFrameOverhead - 11, 'f')));
        add(SquishFrame(straddling, "text"));
    }
    add(
        SquishFrame("\x01"
                    "AREA:LAST",
                    "end"));
    return testing::makeSquishBase(frames);
}

TEST(mapped_scan_test, mapped_windows_give_what_reads_give_across_window_edges) {
    const SquishBase base = baseAcrossWindows();
    std::string plain = base.bytes;
    plain[0] = 'X';  // no base header: the byte scan
    TempDir dir;
    dir.write("Bad.Sqd", base.bytes);
    dir.write("Plain.Sqd", plain);
    const std::unique_ptr<FileSystem> files = makeHostFileSystem(dir.path());

    for (const std::string* bytes : {&base.bytes, static_cast<const std::string*>(&plain)}) {
        SCOPED_TRACE(bytes == &plain ? "plain" : "base");
        std::unique_ptr<ByteReader> reader;
        ASSERT_TRUE(files->openReader(bytes == &plain ? "Plain.Sqd" : "Bad.Sqd", reader).ok());
        // The host does map it: a view is the file's bytes.
        const std::string_view window = reader->view(kScanViewWindow - 100, 200);
        ASSERT_EQ(window, std::string_view(*bytes).substr(kScanViewWindow - 100, 200));
        EXPECT_TRUE(reader->view(bytes->size() - 10, 11).empty());

        MemoryByteReader memory(*bytes, kPiece);
        const Scanned mapped = scan(*reader);
        const Scanned read = scan(memory);
        expectSame(mapped, read);
        EXPECT_EQ(reader->error(), "");
        for (const char* name : {"EDGE.AREA1", "EDGE.AREA2", "EDGE.AREA3"}) {
            EXPECT_NE(std::find(mapped.scanNames.begin(), mapped.scanNames.end(), name),
                      mapped.scanNames.end())
                << name;
        }
        if (bytes == &base.bytes) {
            EXPECT_EQ(mapped.walk, WalkOutcome::Kind::walked);
            // Each edge cuts a control span, and the walk finds what those spans hold.
            const auto spans = testing::referenceControlSpans(base.bytes);
            ASSERT_TRUE(spans.has_value());
            for (std::uint64_t edge = 1; edge <= 3; ++edge) {
                const std::uint64_t boundary = edge * kScanViewWindow;
                EXPECT_TRUE(std::any_of(spans->begin(), spans->end(), [&](auto span) {
                    return span.begin < boundary && boundary < span.end;
                })) << edge;
            }
            const DefinedAreas defined;
            AreaFindings inSpans(defined, {});
            testing::scanSpans(base.bytes, *spans, inSpans);
            EXPECT_EQ(mapped.walkCount, inSpans.homelessCount());
            EXPECT_EQ(mapped.walkNotices, scanNoticesText(inSpans.notices()));
            EXPECT_EQ(mapped.walkNames, inSpans.pending().names);
            for (const char* name : {"EDGE.AREA1", "EDGE.AREA2", "EDGE.AREA3"}) {
                EXPECT_NE(std::find(mapped.walkNames.begin(), mapped.walkNames.end(), name),
                          mapped.walkNames.end())
                    << name;
            }
        } else {
            EXPECT_EQ(mapped.walk, WalkOutcome::Kind::notABase);
        }
    }
}

}  // namespace
}  // namespace orfzelk
