#include "main/scan_texts.h"

#include <string>

#include "common/area_name.h"
#include "common/lines.h"
#include "common/pending_areas.h"
#include "common/text.h"

namespace orfzelk {

std::string scanProgressText(const BadMessageScan& scan) {
    return "Accessing " + scan.path + " .. scanning, please wait ..\n";
}

std::string scanOpenFailedText(const BadMessageScan& scan) {
    std::string where = scan.path;
    if (scan.currentDrive)
        where += formatText(" on the current drive %c:", *scan.currentDrive);
    if (scan.specialFile)
        return "\n\r\aOpen " + where + " failed: " + FileResult::notRegular().reason + "\n\r";
    return "\n\r\aOpen " + where + " failed!\n\r";
}

std::string scanReadFailedText(const BadMessageScan& scan) {
    return "\n\r\aRead of " + scan.path + " failed: " + scan.readError + "\n\r";
}

std::string brokenBaseText(const BadMessageScan& scan) {
    if (!scan.broken)
        return {};
    return formatText(
        "%s is no sound Squish base: at offset %llu %s. It was scanned byte by byte.\n",
        scan.path.c_str(), static_cast<unsigned long long>(scan.broken->offset),
        scan.broken->problem.c_str());
}

std::string scanNoticesText(const ScanNotices& notices) {
    std::string text;
    for (const ScanNotice& notice : notices.inOrder) {
        switch (notice.kind) {
            case ScanNotice::Kind::listFull:
                text += formatText(
                    "The list of new areas is full (%zu areas): the other areas wait for the next "
                    "run.\n",
                    kMaxPendingAreas);
                break;
            case ScanNotice::Kind::moreRefused:
                text += "Further refused area names are not shown.\n";
                break;
            case ScanNotice::Kind::refused:
                text += "Refused area name \"" + showAreaName(notice.name);
                if (notice.length > notice.name.size())
                    text += "...";
                text += '"';
                if (notice.length > kMaxAreaNameLength) {
                    text += formatText(" (%zu characters): longer than %zu characters.\n",
                                       notice.length, kMaxAreaNameLength);
                } else {
                    text += ": not usable in the control files.\n";
                }
                break;
        }
    }
    if (notices.definedShown.empty())
        return text;
    text += "Not offered, squish.cfg defines them already: ";
    for (std::size_t i = 0; i < notices.definedShown.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += showAreaName(notices.definedShown[i]);
    }
    if (notices.definedCount > notices.definedShown.size())
        text += formatText(" and %zu more", notices.definedCount - notices.definedShown.size());
    text += ". Check the links of these areas: the tosser left their messages in Bad.Sqd.\n";
    return text;
}

BadMessageScan showBadMessageScan(Console& console, FileReader& files, const SiteConfig& site,
                                  const SquishCfgText& squishCfg) {
    const DefinedAreas defined = definedAreasOf(squishCfg);
    BadMessageScan scan = scanBadMessages(files, site, defined);
    if (!scan.opened) {
        console.writeDirect(scanOpenFailedText(scan));
        return scan;
    }
    console.write(scanProgressText(scan));
    console.write(brokenBaseText(scan));
    if (!scan.read) {
        console.writeDirect(scanReadFailedText(scan));
        return scan;
    }
    console.write(scanNoticesText(scan.notices));
    return scan;
}

}  // namespace orfzelk
