// The scan of Bad.Sqd with a refuse file and accepted links, and the --scan report over it. The
// input is the refuse file, a line "@@", then the file scanned.
#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/defined_areas.h"
#include "catalogue/refuse_file.h"
#include "catalogue/setting_file.h"
#include "common/ascii_case_set.h"
#include "common/tag_mask.h"
#include "fuzz_support.h"
#include "orphans/bad_message_scan.h"
#include "support/bad_message_run.h"
#include "support/memory_file_system.h"

namespace orfzelk::fuzz {
namespace {

const std::string kSquishCfgBytes = "EchoArea FIDO.TEST C:\\FIDO\\Msg\\FIDOTEST\r\n";

}  // namespace
}  // namespace orfzelk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orfzelk;
    using namespace orfzelk::fuzz;
    const std::optional<InputParts> parts = partsOf(data, size, "\n@@\n");
    if (!parts)
        return 0;
    testing::MemoryFileSystem files;
    files.put(testing::kBadMessagePath, parts->after);
    SiteConfig site;
    site.messagePath = "C:\\FIDO\\Msg";
    site.bossNodeAddress = "2:5020/1";
    const DefinedAreas defined = definedAreasOf(LineList(kSquishCfgBytes));
    const RefuseList refuse(parts->before);
    Settings accepting = parseSettings("AcceptFrom 2:5020/*\r\n").settings;

    const BadMessageScan plain = scanBadMessages(files, site, defined);
    const BadMessageScan refused = scanBadMessages(files, site, defined, ScanRules{&refuse});
    FUZZ_CHECK(plain.read && refused.read);
    FUZZ_CHECK(plain.homelessCount == refused.homelessCount);
    FUZZ_CHECK(plain.refused.empty() && plain.unaccepted.empty());

    // No offered name is refused; each refused tag is matched by its mask, the first in the file
    // that matches it, is offered nowhere else and is no area of squish.cfg.
    AsciiCaseSet seen;
    for (const RefusedTag& tag : refused.refused) {
        const RefuseMask* first = refuse.firstMatch(tag.tag);
        FUZZ_CHECK(first != nullptr && first->mask == tag.mask);
        FUZZ_CHECK(matchesTagMask(tag.mask, tag.tag));
        FUZZ_CHECK(!defined.defines(tag.tag));
        FUZZ_CHECK(seen.insert(tag.tag).second);
    }
    for (const std::string& name : refused.pending.names) {
        FUZZ_CHECK(refuse.firstMatch(name) == nullptr);
        FUZZ_CHECK(seen.count(name) == 0);
    }
    // Below a full list, the refuse file takes out exactly the names whose first spelling it
    // matches, in their order.
    if (plain.pending.names.size() < kMaxPendingAreas) {
        std::vector<std::string> left;
        for (const std::string& name : plain.pending.names) {
            if (refuse.firstMatch(name) == nullptr)
                left.push_back(name);
        }
        FUZZ_CHECK(left == refused.pending.names);
    }

    // Accepted links split the offered names in two, each in its order.
    const BadMessageScan accepted =
        scanBadMessages(files, site, defined, ScanRules{&refuse, &accepting});
    FUZZ_CHECK(accepted.read);
    FUZZ_CHECK(accepted.pending.names.size() + accepted.unaccepted.size() ==
               refused.pending.names.size());
    std::size_t offered = 0;
    std::size_t held = 0;
    for (const std::string& name : refused.pending.names) {
        if (offered < accepted.pending.names.size() && accepted.pending.names[offered] == name)
            ++offered;
        else
            FUZZ_CHECK(held < accepted.unaccepted.size() &&
                       accepted.unaccepted[held++].tag == name);
    }

    // The report names every usable tag once, its state as the adding would see it.
    accepting.maxNewAreas = 2;
    const BadMessageReport report = reportBadMessages(files, site, defined, refuse, accepting);
    FUZZ_CHECK(report.scan.read);
    AsciiCaseSet reported;
    std::size_t pending = 0;
    for (const ReportedTag& tag : report.tags) {
        FUZZ_CHECK(reported.insert(tag.held.tag).second);
        FUZZ_CHECK(tag.held.links.size() <= AreaTriage::kShownLinks);
        FUZZ_CHECK(tag.held.subject.size() <= AreaTriage::kSubjectBytes);
        FUZZ_CHECK(tag.mask.empty() == (tag.state != TagState::refused));
        switch (tag.state) {
            case TagState::defined:
                FUZZ_CHECK(defined.defines(tag.held.tag));
                break;
            case TagState::refused:
                FUZZ_CHECK(refuse.firstMatch(tag.held.tag) != nullptr);
                break;
            case TagState::pending:
                ++pending;
                FUZZ_CHECK(std::find(accepted.pending.names.begin(), accepted.pending.names.end(),
                                     tag.held.tag) != accepted.pending.names.end());
                break;
            case TagState::unaccepted:
            case TagState::held:
                break;
        }
    }
    FUZZ_CHECK(pending <= accepting.maxNewAreas);
    return 0;
}
