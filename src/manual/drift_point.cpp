/*
 * Parses the control files once into the lists and lookups that the drift check and the sync
 * share. The DriftPoint constructor goes through squish.cfg, then msged.cfg, then the files
 * msged.cfg includes, and the lookups by tag answer from what it gathered. The tags and bases in
 * the area lists are views, so the text behind them must outlive the lists. For mail.bat,
 * regionPlace finds where the maintenance region stands and writtenRegion gives the text that
 * belongs there.
 */
#include "manual/drift_point.h"

#include <string>

#include "catalogue/area_lines.h"
#include "catalogue/echo_area_table.h"
#include "common/text.h"
#include "writers/mail_bat.h"
#include "writers/maintenance_sections.h"
#include "writers/msged_writer.h"

namespace orfzelk {
namespace {

constexpr std::string_view kLimitFlag = "-$";
constexpr std::string_view kPassThroughFlag = "-0";

bool isNumber(std::string_view word) {
    if (word.empty())
        return false;
    for (const char c : word) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The flags of an area line: the words after its base, each up to a control byte.
void readFlags(std::string_view line, SquishAreaLine& area) {
    // Steps over the keyword, the tag and the base, so the flags start at the fourth word.
    std::string_view rest = skipWord(skipWord(skipWord(line)));
    bool bareLimit = false;
    for (; !rest.empty(); rest = skipWord(rest)) {
        const std::string_view word = upToControlByte(firstWord(rest));
        // A number counts only right after a word that is exactly "-$": in "-$ 500" the first word
        // sets bareLimit and 500 becomes limitNode, while "-$m500" gives squishFormat alone. The
        // first such number is kept.
        if (bareLimit && isNumber(word) && !area.limitAsNode) {
            area.limitAsNode = true;
            area.limitNode = word;
        }
        bareLimit = word == kLimitFlag;
        if (word.starts_with(kLimitFlag))
            area.squishFormat = true;
        if (word == kPassThroughFlag)
            area.passedThrough = true;
    }
}

}  // namespace

bool namesBase(std::string_view base) {
    return !base.empty() && base.front() != '-';
}

DriftPoint::DriftPoint(const DriftFiles& files)
    : squishText(splitDosText(files.squishCfg)),
      msgedText(splitDosText(files.msgedCfg)),
      mailText(splitDosText(files.mailBat)) {
    std::size_t index = 0;
    for (const Line& line : LineList(squishText.text)) {
        const std::string_view tag = squishAreaTag(line.text);
        if (!tag.empty()) {
            SquishAreaLine area;
            area.index = index;
            area.tag = tag;
            area.base = squishAreaBase(line.text);
            area.echo = isEchoAreaLine(line.text);
            // Asked before the tag is added below; the other way round, every area would count as
            // a repeat.
            area.again = defined.defines(tag);
            readFlags(line.text, area);
            defined.add(tag);
            squishAreas.push_back(area);
        }
        if (std::optional<EchoAreaRow> row = readEchoAreaLine(line.text)) {
            row->lineIndex = index;
            row->lineText = line.text;
            table.add(std::move(*row));
        }
        ++index;
    }
    index = 0;
    editorLineOf.reserve(squishAreas.size());
    for (const Line& line : LineList(msgedText.text)) {
        const MsgedArea area = msgedAreaOf(line.text);
        if (!area.tag.empty()) {
            // Keeps the first line of a repeated tag. A position is stored, not a pointer, because
            // msgedAreas still grows and may move its elements.
            editorLineOf.emplace(area.tag, msgedAreas.size());
            msgedAreas.push_back({index, area.tag, area.base, isSquishEchoLine(line.text)});
        }
        ++index;
    }
    for (const std::string& included : files.msgedIncluded) {
        for (const Line& line : LineList(splitDosText(included).text)) {
            const MsgedArea area = msgedAreaOf(line.text);
            if (!area.tag.empty())
                includedEditorTags.emplace(area.tag);
        }
    }
}

bool DriftPoint::includesEditorLine(std::string_view tag) const {
    return includedEditorTags.find(tag) != includedEditorTags.end();
}

const MsgedAreaLine* DriftPoint::editorLine(std::string_view tag) const {
    const auto found = editorLineOf.find(tag);
    return found == editorLineOf.end() ? nullptr : &msgedAreas[found->second];
}

RegionPlace regionPlace(const LineList& lines) {
    RegionPlace place;
    std::size_t index = 0;
    for (const Line& line : lines) {
        // An end marker counts only after a start, so one standing earlier is passed over, and a
        // start without a later end leaves place.end empty.
        if (!place.start) {
            if (isMaintenanceStart(line))
                place.start = index;
        } else if (isMaintenanceEnd(line)) {
            place.end = index;
            break;
        }
        ++index;
    }
    return place;
}

std::string writtenRegion(const SiteConfig& site, const EchoAreaTable& table) {
    // The region's left-out paths are findings of their own here.
    LineWriter out("\n");
    writeMaintenanceSections(site, table, out);
    out.add("");
    return out.bytes();
}

}  // namespace orfzelk
