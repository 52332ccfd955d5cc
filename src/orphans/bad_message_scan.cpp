#include "orphans/bad_message_scan.h"

#include <algorithm>
#include <memory>
#include <string>

#include "catalogue/defined_areas.h"
#include "common/process_end.h"
#include "common/text.h"
#include "orphans/area_kludges.h"
#include "orphans/squish_base.h"

namespace orfzelk {
namespace {

constexpr std::string_view kBadMessageFile = "\\Bad.Sqd";

[[noreturn]] void readFailed(Session& session, const std::string& path, const ByteReader& reader) {
    // Half a scan would offer half the areas as if they were all.
    session.console.writeDirect("\n\r\aRead of " + path + " failed: " + reader.error() + "\n\r");
    endProcess(kExitDone);
}

}  // namespace

int scanBadMessages(Session& session) {
    const std::string path = session.site.messagePath + std::string(kBadMessageFile);
    std::unique_ptr<ByteReader> reader;
    if (!session.files.openReader(path, reader).ok()) {
        session.console.writeDirect("\n\r\aOpen " + path + " failed!\n\r");
        endProcess(kExitDone);
    }
    session.console.write("Accessing " + path + " .. scanning, please wait ..\n");

    // A name that squish.cfg defines is no new area, however it is spelled.
    const DefinedAreas defined = readDefinedAreas(session.files);
    auto findings = std::make_unique<AreaFindings>(defined, session.pendingAreas);
    const WalkOutcome walk = walkSquishBase(*reader, *findings);
    switch (walk.kind) {
        case WalkOutcome::Kind::walked:
            break;
        case WalkOutcome::Kind::readFailed:
            readFailed(session, path, *reader);
        case WalkOutcome::Kind::broken:
            session.console.write(formatText(
                "%s is no sound Squish base: at offset %llu %s. It was scanned byte by byte.\n",
                path.c_str(), static_cast<unsigned long long>(walk.offset), walk.problem.c_str()));
            [[fallthrough]];
        case WalkOutcome::Kind::notABase:
            // Any writer's file of bad messages: every byte is looked at, and nothing is missed.
            findings = std::make_unique<AreaFindings>(defined, session.pendingAreas);
            if (!reader->seek(0) || !scanAllBytes(*reader, *findings))
                readFailed(session, path, *reader);
            break;
    }
    session.console.write(findings->notices());
    session.pendingAreas = findings->takePending();
    return findings->homelessCount();
}

PendingInsert addPendingArea(PendingAreas& pending, std::string_view name) {
    const bool listed = name.empty() || std::any_of(pending.names.begin(), pending.names.end(),
                                                    [&](const std::string& n) {
                                                        return equalsIgnoreCase(n, name);
                                                    });
    if (listed)
        return PendingInsert::listed;
    if (pending.names.size() >= kMaxPendingAreas)
        return PendingInsert::full;
    pending.names.emplace_back(name);
    return PendingInsert::added;
}

}  // namespace orfzelk
