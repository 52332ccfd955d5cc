// The drift check and the sync plan over any three control files: the input is squish.cfg,
// msged.cfg and mail.bat, divided by kFileMarker. The findings stand in file order, each at a
// line of its file; once the plan is applied, the check finds what it left and none of what it
// mended, and a second plan changes nothing. The plan that finishes a run's own areas adds only
// their lines and takes none out.
#include "fuzz_support.h"
#include "manual/drift_check.h"
#include "manual/drift_sync.h"

namespace orfzelk::fuzz {
namespace {

const std::string_view kFileMarker = std::string_view("\0file\0", 6);

std::size_t lineCount(std::string_view bytes) {
    std::size_t lines = 0;
    for (const Line& line : LineList(splitDosText(bytes).text)) {
        static_cast<void>(line);
        ++lines;
    }
    return lines;
}

int rank(std::string_view file) {
    return file == "squish.cfg" ? 0 : file == "msged.cfg" ? 1 : 2;
}

}  // namespace
}  // namespace orfzelk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orfzelk;
    using namespace orfzelk::fuzz;
    const std::optional<InputParts> first = partsOf(data, size, kFileMarker);
    if (!first)
        return 0;
    const std::optional<InputParts> second =
        partsOf(reinterpret_cast<const std::uint8_t*>(first->after.data()), first->after.size(),
                kFileMarker);
    if (!second)
        return 0;
    testing::MemoryFileSystem files;
    files.put("squish.cfg", first->before);
    files.put("msged.cfg", second->before);
    files.put("mail.bat", second->after);
    files.put("C:\\FIDO\\Msg\\Bad.Sqd", "");
    SiteConfig site;
    site.messagePath = "C:\\FIDO\\Msg";

    const std::vector<DriftFinding> findings = checkDrift(files, site);
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const DriftFinding& finding = findings[i];
        FUZZ_CHECK(finding.file == "squish.cfg" || finding.file == "msged.cfg" ||
                   finding.file == "mail.bat");
        FUZZ_CHECK(finding.line <= lineCount(*files.get(finding.file)));
        if (i > 0) {
            const DriftFinding& before = findings[i - 1];
            FUZZ_CHECK(rank(before.file) < rank(finding.file) ||
                       (rank(before.file) == rank(finding.file) && before.line <= finding.line));
        }
    }

    // Finishing a run that added every other area without an editor line: it adds no line the
    // run did not add and takes none out.
    AsciiCaseSet runTags;
    std::size_t without = 0;
    for (const DriftFinding& finding : findings) {
        if (finding.kind == DriftKind::noEditorLine && without++ % 2 == 0)
            runTags.insert(finding.tag);
    }
    const SyncPlan finishing = finishingPlan(files, site, readDriftFiles(files), runTags);
    FUZZ_CHECK(finishing.removed.empty());
    for (const SyncedLine& line : finishing.added)
        FUZZ_CHECK(runTags.count(line.tag) != 0);

    const SyncPlan plan = syncPlan(files, site, readDriftFiles(files));
    FUZZ_CHECK(plan.left.size() <= findings.size());
    if (plan.msgedCfg)
        files.put("msged.cfg", *plan.msgedCfg);
    if (plan.mailBat)
        files.put("mail.bat", *plan.mailBat);
    // What the plan mends is gone, and nothing else changed in kind.
    const auto count = [](const std::vector<DriftFinding>& found, DriftKind kind) {
        std::size_t n = 0;
        for (const DriftFinding& finding : found)
            n += finding.kind == kind ? 1 : 0;
        return n;
    };
    const std::vector<DriftFinding> after = checkDrift(files, site);
    FUZZ_CHECK(count(after, DriftKind::noEditorLine) + plan.added.size() ==
               count(findings, DriftKind::noEditorLine));
    FUZZ_CHECK(count(after, DriftKind::undefinedEditorLine) + plan.removed.size() ==
               count(findings, DriftKind::undefinedEditorLine));
    FUZZ_CHECK(!plan.regionWritten || count(after, DriftKind::regionDiffers) == 0);
    FUZZ_CHECK(count(after, DriftKind::noEditorLine) +
                   count(after, DriftKind::undefinedEditorLine) +
                   count(after, DriftKind::regionDiffers) ==
               count(plan.left, DriftKind::noEditorLine) +
                   count(plan.left, DriftKind::undefinedEditorLine) +
                   count(plan.left, DriftKind::regionDiffers));
    const SyncPlan again = syncPlan(files, site, readDriftFiles(files));
    FUZZ_CHECK(!again.msgedCfg && !again.mailBat);
    return 0;
}
