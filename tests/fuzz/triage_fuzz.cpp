// What the homeless areas of Bad.Sqd hold, gathered for the names that the plain walk of the base
// offers, with reads and blocks of varied sizes. The first input byte picks both sizes and the
// boss's zone; the rest is the file.
#include <algorithm>

#include "catalogue/defined_areas.h"
#include "fuzz_support.h"
#include "orphans/area_kludges.h"
#include "orphans/area_triage.h"
#include "orphans/squish_base.h"

namespace orfzelk::fuzz {
namespace {

constexpr std::size_t kReadSizes[] = {1, 3, 28, 255, 4096, std::size_t{1} << 20};
// Blocks this small put their ends anywhere in a small input.
constexpr std::size_t kBlockSizes[] = {1, 2, 29, 300, 1000};

AreaTriageOutcome triage(const std::string& bytes, std::size_t readSize,
                         const std::vector<std::string>& tags, std::uint16_t zone,
                         ScanSizes sizes = {}) {
    testing::MemoryFileSystem files(readSize);
    files.put("Bad.Sqd", bytes);
    std::unique_ptr<ByteReader> reader;
    FUZZ_CHECK(files.openReader("Bad.Sqd", reader).ok());
    return triageAreas(*reader, tags, zone, sizes);
}

// The subject holds at most kSubjectBytes bytes of its field, and no NUL, which ends it.
bool shownSubject(const std::string& subject) {
    return subject.size() <= AreaTriage::kSubjectBytes && subject.find('\0') == std::string::npos;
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
    const auto zone = static_cast<std::uint16_t>(data[0] / std::size(kReadSizes));
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    // The plain walk: the names it offers are the ones reported.
    MemoryByteReader plainReader(bytes);
    const DefinedAreas defined;
    AreaFindings findings(defined, {});
    const WalkOutcome plain = walkSquishBase(plainReader, findings);
    std::vector<std::string> tags = findings.pending().names;
    tags.emplace_back("NOT.IN.THE.BASE");

    const AreaTriageOutcome whole = triage(bytes, std::size_t{1} << 20, tags, zone);
    FUZZ_CHECK(whole.walk.kind != WalkOutcome::Kind::readFailed);
    FUZZ_CHECK(whole.areas.size() == tags.size());
    // The triage walks the chain by the plain walk's rules.
    FUZZ_CHECK((whole.walk.kind == WalkOutcome::Kind::walked) ==
               (plain.kind == WalkOutcome::Kind::walked));

    // However the reads and blocks split the file, the figures are the same.
    const AreaTriageOutcome split = triage(bytes, readSize, tags, zone, {blockSize, blockSize});
    FUZZ_CHECK(split.walk.kind == whole.walk.kind);
    FUZZ_CHECK(split.areas == whole.areas);

    std::uint64_t messages = 0;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const AreaTriage& area = whole.areas[i];
        FUZZ_CHECK(area.tag == tags[i]);
        messages += area.messages;
        // Each message counts at most once per area, with a kludge of the plain scan's.
        FUZZ_CHECK(area.messages <= static_cast<std::uint64_t>(findings.homelessCount()));
        FUZZ_CHECK(area.bytes >= area.messages * squish::kMessageHeaderSize);
        FUZZ_CHECK(area.bytes <= bytes.size() || area.messages == 0);
        FUZZ_CHECK(area.links.size() <= AreaTriage::kShownLinks);
        FUZZ_CHECK(area.links.size() == std::min(area.everyLink.size(), AreaTriage::kShownLinks));
        FUZZ_CHECK(area.everyLink.size() <= area.messages);
        for (const NodeAddress& link : area.links)
            FUZZ_CHECK(area.everyLink.count(linkKey(link)) == 1);
        FUZZ_CHECK(shownSubject(area.subject));
        FUZZ_CHECK(area.firstWritten.has_value() == area.lastWritten.has_value());
        if (area.firstWritten) {
            FUZZ_CHECK(area.firstWritten->valid() && area.lastWritten->valid());
            FUZZ_CHECK(*area.firstWritten <= *area.lastWritten);
        }
        if (area.messages == 0)
            FUZZ_CHECK(area.bytes == 0 && area.everyLink.empty() && area.subject.empty() &&
                       !area.firstWritten);
        FUZZ_CHECK(fromAcceptedLink(area, nullptr));
        FUZZ_CHECK(fromAcceptedLink(area, [](const NodeAddress&) { return true; }) ==
                   (area.messages > 0));
        FUZZ_CHECK(!fromAcceptedLink(area, [](const NodeAddress&) { return false; }));
    }
    FUZZ_CHECK(whole.areas.back().messages == 0);
    // Over the messages of the chain, the areas hold no more than the plain scan's kludges.
    if (plain.kind == WalkOutcome::Kind::walked)
        FUZZ_CHECK(messages <= static_cast<std::uint64_t>(findings.homelessCount()));
    else
        FUZZ_CHECK(messages == 0);

    // The link of any text is an address that it or its origin gave, in the boss's zone.
    const NodeAddress origin{0, 1, 2};
    const NodeAddress link = linkOfMessage(bytes, origin, zone);
    FUZZ_CHECK(link.zone == zone);
    return 0;
}
