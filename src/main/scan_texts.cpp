/*
 * Scans the bad message base for the dialogue and words the result. The step at the end drives the
 * rest: a failure to open or read goes out through writeDirect and ends it, otherwise the notices
 * about names that are not offered follow. The text functions write nothing themselves, and those
 * for a broken base and for the notices give an empty string when there is nothing to say, so
 * their results are written without a test. The backup of squish.cfg serves to tell areas added by
 * its last change from older ones.
 */
#include "main/scan_texts.h"

#include <optional>
#include <string>
#include <vector>

#include "common/area_name.h"
#include "common/lines.h"
#include "common/pending_areas.h"
#include "common/point_files.h"
#include "common/text.h"
#include "main/report_facts.h"

namespace orfzelk {
namespace {

// The areas of squish.cfg as its backup holds them, when there is one: the areas that squish.cfg
// holds and the backup does not were added by the last run that changed squish.cfg.
std::optional<DefinedAreas> backupAreas(FileReader& files) {
    std::string bytes;
    // Any failure to read counts as no backup, not just a missing file. Without one, the notices
    // treat each defined name as an older area.
    if (!files.readFile(kSquishBak, bytes).ok())
        return std::nullopt;
    return definedAreasOf(LineList(splitDosText(bytes).text));
}

}  // namespace

std::string scanProgressText(const BadMessageScan& scan) {
    return "Accessing " + scan.path + " .. scanning, please wait ..\n";
}

std::string scanOpenFailedText(const BadMessageScan& scan, FileReader& files) {
    std::string where = placeText(files, scan.path);
    if (scan.currentDrive)
        where += formatText(" on the current drive %c:", *scan.currentDrive);
    const std::string cause =
        scan.specialFile ? FileResult::notRegular().reason : scan.openFailure.reason;
    return "\n\r\aOpen " + where + " failed: " + cause + "\n\r";
}

std::string scanReadFailedText(const BadMessageScan& scan) {
    return "\n\r\aRead of " + scan.path + " failed: " + scan.readError + "\n\r";
}

std::string brokenBaseText(const BadMessageScan& scan) {
    if (!scan.broken)
        return {};
    // The cast makes the argument match %llu whatever integer type the offset has.
    return formatText(
        "%s is no sound Squish base: at offset %llu %s. It was scanned byte by byte.\n",
        scan.path.c_str(), static_cast<unsigned long long>(scan.broken->offset),
        scan.broken->problem.c_str());
}

std::string scanNoticesText(const ScanNotices& notices, const DefinedAreas* lastBackup) {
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
                // The length is that of the whole name, while the name kept may be only its start:
                // 40 characters kept of 300 are shown with "..." before the closing quote.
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
    // The names squish.cfg defines are worded after the loop, so that they form one closing
    // notice; without them the text is complete here.
    if (notices.definedShown.empty())
        return text;
    text += "Not offered, squish.cfg defines them already: ";
    std::vector<std::string> recent;
    std::vector<std::string> others;
    for (std::size_t i = 0; i < notices.definedShown.size(); ++i) {
        const std::string& name = notices.definedShown[i];
        if (i > 0)
            text += ", ";
        // A name goes to recent only if there is a backup and it lacks the name. The order of the
        // list is kept within both groups.
        text += showAreaName(name);
        (lastBackup && !lastBackup->defines(name) ? recent : others).push_back(showAreaName(name));
    }
    // The count also covers names that were not kept for showing: 12 counted with 10 shown gives
    // "and 2 more".
    if (notices.definedCount > notices.definedShown.size())
        text += formatText(" and %zu more", notices.definedCount - notices.definedShown.size());
    text += ".\n";
    // An area that the last change of squish.cfg added has had no toss since, as a rule: its
    // messages wait for it. Only for the others the links are in doubt.
    if (!others.empty() || notices.definedCount > notices.definedShown.size()) {
        // If A is in the backup and B is not, this sentence names A and the next one names B. With
        // no recent name, "these areas" stands for the whole list, including the names only
        // counted.
        text += "Check the links of " +
                (recent.empty() ? std::string("these areas") : listedInProse(others)) +
                ": the tosser left their messages in Bad.Sqd.\n";
    }
    if (!recent.empty()) {
        // When no name went to others, "them" points back at the list just printed, which saves
        // naming the areas twice.
        text += (others.empty() ? std::string("The last run added them")
                                : "The last run added " + listedInProse(recent)) +
                ": the messages stay in Bad.Sqd until the next toss.\n";
    }
    return text;
}

BadMessageScan showBadMessageScan(Console& console, FileReader& files, const SiteConfig& site,
                                  const SquishCfgText& squishCfg, const ScanRules& rules) {
    const DefinedAreas defined = definedAreasOf(squishCfg);
    BadMessageScan scan = scanBadMessages(files, site, defined, rules);
    if (!scan.opened) {
        console.writeDirect(scanOpenFailedText(scan, files));
        return scan;
    }
    console.write(scanProgressText(scan));
    // Written before the read result is tested, so a base that is broken and then fails to read
    // shows both texts.
    console.write(brokenBaseText(scan));
    if (!scan.read) {
        console.writeDirect(scanReadFailedText(scan));
        return scan;
    }
    // The backup is read only if there are defined names to sort. The optional stays in this scope
    // because scanNoticesText gets a pointer into it, and null when it is empty.
    const std::optional<DefinedAreas> backup =
        scan.notices.definedShown.empty() ? std::nullopt : backupAreas(files);
    console.write(scanNoticesText(scan.notices, backup ? &*backup : nullptr));
    return scan;
}

}  // namespace orfzelk
