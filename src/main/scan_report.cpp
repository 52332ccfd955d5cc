#include "main/scan_report.h"

#include <optional>
#include <string>

#include "catalogue/refuse_update.h"
#include "common/outcome.h"
#include "main/fact_line.h"
#include "main/point.h"
#include "main/refuse_texts.h"
#include "main/scan_texts.h"
#include "main/site_config.h"
#include "main/text_sink.h"

namespace orfzelk {
namespace {

std::string_view stateWord(TagState state) {
    switch (state) {
        case TagState::pending:
            return "pending";
        case TagState::defined:
            return "defined";
        case TagState::refused:
            return "refused";
        case TagState::unaccepted:
            return "unaccepted";
        case TagState::held:
            return "held";
    }
    return {};
}

std::string dateOrEmpty(const std::optional<MessageDate>& date) {
    return date ? showMessageDate(*date) : std::string();
}

}  // namespace

std::string scanReportLine(const ReportedTag& tag) {
    const AreaTriage& area = tag.held;
    std::string links;
    for (const NodeAddress& link : area.links) {
        if (!links.empty())
            links += ' ';
        links += linkText(link);
    }
    return factLine(
        factField(area.tag),
        {stateWord(tag.state), tag.mask, std::to_string(area.messages), std::to_string(area.bytes),
         dateOrEmpty(area.firstWritten), dateOrEmpty(area.lastWritten), links, area.subject});
}

int runScanReport(Console& console, FileSystem& files) {
    ReportSink sink(console, false);
    const SiteConfigRead site = readSiteConfig(files);
    for (const RefusedSiteValue& refused : site.refused)
        sink.failure(refusedValueText(refused));
    if (site.unreadable)
        sink.failure(kSiteConfigUnreadable);
    if (!site.site)
        return kExitDone;
    const PointSettings settings = readPointSettings(files);
    for (const std::string& warning : settings.warnings)
        sink.complain("orfzelk: " + warning);
    const RefuseFileText refuse = readRefuseFile(files, settings.settings);
    sink.warning(refuseReadWarning(refuse));
    const RefuseList refused(refuse.bytes);
    const BadMessageReport report = reportBadMessages(
        files, *site.site, definedAreasOf(readSquishCfg(files)), refused, settings.settings);
    if (!report.scan.opened) {
        sink.failure(scanOpenFailedText(report.scan));
        return kExitDone;
    }
    // Standard output holds the report's lines alone.
    sink.warning(brokenBaseText(report.scan));
    if (!report.scan.read) {
        sink.failure(scanReadFailedText(report.scan));
        return kExitDone;
    }
    sink.flush();
    std::string lines;
    for (const ReportedTag& tag : report.tags)
        lines += scanReportLine(tag) + "\n";
    console.write(lines);
    return kExitDone;
}

}  // namespace orfzelk
