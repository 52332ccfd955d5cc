// The scan of Bad.Sqd, both the walk of a Squish base and the scan of every byte, with reads of
// varied sizes and in blocks of varied sizes. The first input byte picks both sizes; the rest is
// the file.
#include <algorithm>

#include "catalogue/defined_areas.h"
#include "common/area_name.h"
#include "fuzz_support.h"
#include "orphans/area_kludges.h"
#include "orphans/bad_message_scan.h"
#include "orphans/squish_base.h"
#include "support/bad_message_run.h"
#include "support/control_spans.h"

namespace orfzelk::fuzz {
namespace {

constexpr std::size_t kReadSizes[] = {1, 3, 28, 255, 4096, std::size_t{1} << 20};
// Blocks (and windows) this small put their ends anywhere in a small input.
constexpr std::size_t kBlockSizes[] = {1, 2, 29, 300, 1000};
const std::string kSquishCfgBytes =
    "EchoArea FIDO.TEST C:\\FIDO\\Msg\\FIDOTEST\r\nEchoArea A C:\\A\r\n";

testing::ScanRun scan(const std::string& bytes, std::size_t readSize) {
    testing::MemoryFileSystem files(readSize);
    files.put(testing::kBadMessagePath, bytes);
    files.put("squish.cfg", kSquishCfgBytes);
    return testing::scanInMemory(files);
}

bool disjoint(std::vector<testing::ControlSpan> spans) {
    std::sort(spans.begin(), spans.end(),
              [](const testing::ControlSpan& a, const testing::ControlSpan& b) {
                  return a.begin < b.begin;
              });
    for (std::size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].begin < spans[i - 1].end)
            return false;
    }
    return true;
}

}  // namespace
}  // namespace orfzelk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orfzelk;
    using namespace orfzelk::fuzz;
    if (size == 0)
        return 0;
    const std::size_t readSize = kReadSizes[data[0] % std::size(kReadSizes)];
    const std::size_t blockSize =
        kBlockSizes[data[0] / std::size(kReadSizes) % std::size(kBlockSizes)];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    // However the reads split the file, the scan finds the same.
    const testing::ScanRun whole = scan(bytes, std::size_t{1} << 20);
    const testing::ScanRun split = scan(bytes, readSize);
    FUZZ_CHECK(!whole.ended && !split.ended);
    FUZZ_CHECK(whole.count == split.count);
    FUZZ_CHECK(whole.names == split.names);
    FUZZ_CHECK(whole.out == split.out);
    FUZZ_CHECK(whole.direct == split.direct);

    // Only safe, new, distinct names are offered, and each came with a message.
    FUZZ_CHECK(whole.names.size() <= kMaxPendingAreas);
    FUZZ_CHECK(static_cast<std::size_t>(whole.count) >= whole.names.size());
    const DefinedAreas defined = definedAreasOf(LineList(kSquishCfgBytes));
    for (std::size_t i = 0; i < whole.names.size(); ++i) {
        FUZZ_CHECK(isSafeAreaName(whole.names[i]));
        FUZZ_CHECK(!defined.defines(whole.names[i]));
        for (std::size_t j = 0; j < i; ++j)
            FUZZ_CHECK(!equalsIgnoreCase(whole.names[i], whole.names[j]));
    }

    // The walk reads a part of what the byte scan reads: over frames that do not overlap, it
    // never finds more kludges.
    testing::MemoryFileSystem files(readSize);
    files.put("Bad.Sqd", bytes);
    std::unique_ptr<ByteReader> reader;
    FUZZ_CHECK(files.openReader("Bad.Sqd", reader).ok());
    AreaFindings walked(defined, {});
    const WalkOutcome walk = walkSquishBase(*reader, walked);
    FUZZ_CHECK(walk.kind != WalkOutcome::Kind::readFailed);
    AreaFindings everyByte(defined, {});
    FUZZ_CHECK(reader->seek(0) && scanAllBytes(*reader, everyByte));

    // The names known by their bytes change nothing: judging every name anew finds the same.
    AreaFindings walkedAnew(defined, {}, NameCache::off);
    FUZZ_CHECK(reader->seek(0) && walkSquishBase(*reader, walkedAnew).kind == walk.kind);
    AreaFindings everyByteAnew(defined, {}, NameCache::off);
    FUZZ_CHECK(reader->seek(0) && scanAllBytes(*reader, everyByteAnew));
    for (const auto& [cached, anew] :
         {std::pair<AreaFindings*, AreaFindings*>{&walked, &walkedAnew},
          std::pair<AreaFindings*, AreaFindings*>{&everyByte, &everyByteAnew}}) {
        FUZZ_CHECK(cached->homelessCount() == anew->homelessCount());
        FUZZ_CHECK(cached->pending().names == anew->pending().names);
        FUZZ_CHECK(cached->notices() == anew->notices());
    }
    // Small blocks find what the scan's own blocks find.
    const ScanSizes small{blockSize, blockSize};
    AreaFindings walkedSmall(defined, {});
    FUZZ_CHECK(reader->seek(0) && walkSquishBase(*reader, walkedSmall, small).kind == walk.kind);
    AreaFindings everyByteSmall(defined, {});
    FUZZ_CHECK(reader->seek(0) && scanAllBytes(*reader, everyByteSmall, small));
    for (const auto& [normal, inSmall] :
         {std::pair<AreaFindings*, AreaFindings*>{&walked, &walkedSmall},
          std::pair<AreaFindings*, AreaFindings*>{&everyByte, &everyByteSmall}}) {
        FUZZ_CHECK(normal->homelessCount() == inSmall->homelessCount());
        FUZZ_CHECK(normal->pending().names == inSmall->pending().names);
        FUZZ_CHECK(normal->notices() == inSmall->notices());
    }
    if (walk.kind == WalkOutcome::Kind::walked) {
        // A sound chain, walked apart from the scan, leads to control spans whose bytes give
        // what the walk found, and nothing more.
        const auto found = testing::referenceControlSpans(bytes);
        FUZZ_CHECK(found.has_value());
        const std::vector<testing::ControlSpan>& spans = *found;
        for (const testing::ControlSpan& span : spans)
            FUZZ_CHECK(span.begin <= span.end && span.end <= bytes.size());
        AreaFindings inSpans(defined, {});
        testing::scanSpans(bytes, spans, inSpans);
        FUZZ_CHECK(walked.homelessCount() == inSpans.homelessCount());
        FUZZ_CHECK(walked.pending().names == inSpans.pending().names);
        FUZZ_CHECK(walked.notices() == inSpans.notices());
        if (disjoint(spans))
            FUZZ_CHECK(walked.homelessCount() <= everyByte.homelessCount());
        FUZZ_CHECK(walked.homelessCount() == whole.count);
    } else {
        FUZZ_CHECK(everyByte.homelessCount() == whole.count);
    }
    return 0;
}
