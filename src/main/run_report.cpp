/*
 * Gathers what a run did as an ordered list of entries and renders that list in two forms:
 * tab-separated facts and prefixed complaints for the console, and dated lines for the log. Facts,
 * changes, warnings and failures go into the same list, and the mark of each entry later picks its
 * stream and its form. The marks also decide whether a quiet run prints and whether a log is
 * written, so printing and logging have to come after the entries are gathered. A log that can't
 * be written adds one more entry to the list it was rendering.
 */
#include "main/run_report.h"

#include <algorithm>
#include <utility>

#include "catalogue/setting_file.h"
#include "common/point_files.h"
#include "main/fact_line.h"

namespace orfzelk {
namespace {

// --log - turns the log off.
constexpr std::string_view kNoLog = "-";

// The fact as factLine writes it.
std::string factOf(const ReportEntry& entry) {
    // Only the fields pass through factField; the kind goes in as it is, so a tab in a kind would
    // read as a field boundary.
    std::string line = entry.kind;
    for (const std::string& field : entry.fields) {
        line += '\t';
        line += factField(field);
    }
    return line;
}

}  // namespace

void RunReport::add(ReportEntry::Mark mark, std::string_view kind,
                    std::initializer_list<std::string_view> fields) {
    ReportEntry entry;
    entry.mark = mark;
    entry.kind = kind;
    // Each view is copied into a string the entry owns, so callers may pass temporaries in the
    // braces.
    for (const std::string_view field : fields)
        entry.fields.emplace_back(field);
    entries_.push_back(std::move(entry));
}

void RunReport::fact(std::string_view kind, std::initializer_list<std::string_view> fields) {
    add(ReportEntry::Mark::fact, kind, fields);
}

void RunReport::change(std::string_view kind, std::initializer_list<std::string_view> fields) {
    add(ReportEntry::Mark::change, kind, fields);
}

void RunReport::warning(std::string text) {
    // The two empty braces are kind and fields; this relies on the member order of ReportEntry.
    entries_.push_back({ReportEntry::Mark::warning, {}, {}, std::move(text)});
}

void RunReport::failure(std::string text) {
    entries_.push_back({ReportEntry::Mark::failure, {}, {}, std::move(text)});
}

bool RunReport::changed() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const ReportEntry& entry) {
        return entry.mark == ReportEntry::Mark::change;
    });
}

// Warnings don't count, so a run that met nothing worse prints nothing under quiet and leaves the
// log alone.
bool RunReport::failed() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const ReportEntry& entry) {
        return entry.mark == ReportEntry::Mark::failure;
    });
}

void printReport(Console& console, const RunReport& report, bool quiet) {
    if (quiet && !report.changed() && !report.failed())
        return;
    // Both streams are collected whole and written after the loop, so the facts go out before the
    // first complaint even where the entries alternate.
    std::string out;
    std::string err;
    for (const ReportEntry& entry : report.entries()) {
        switch (entry.mark) {
            case ReportEntry::Mark::fact:
            case ReportEntry::Mark::change:
                out += factOf(entry);
                out += console.lineEnd();
                break;
            case ReportEntry::Mark::warning:
            case ReportEntry::Mark::failure:
                err += kComplaintStart;
                err += factField(entry.text);
                err += console.lineEnd();
                break;
        }
    }
    if (!out.empty())
        console.write(out);
    if (!err.empty())
        console.writeDirect(err);
}

std::string logText(const RunReport& report, const DateTime& when, std::string_view lineEnd) {
    // Made once, so all lines of one append carry the same time. The blanks at both ends part it
    // from the mark before it and the text after it.
    const std::string stamp = " " + dateTimeText(when) + " " + std::string(kLogProgramId) + " ";
    std::string text;
    for (const ReportEntry& entry : report.entries()) {
        switch (entry.mark) {
            case ReportEntry::Mark::fact:
            case ReportEntry::Mark::change:
                text += "+" + stamp + entry.kind;
                for (const std::string& field : entry.fields)
                    text += " " + factField(field);
                break;
            case ReportEntry::Mark::warning:
            case ReportEntry::Mark::failure:
                text += "!" + stamp + factField(entry.text);
                break;
        }
        text += lineEnd;
    }
    return text;
}

std::optional<std::string> logFileOf(const std::optional<std::string>& option, FileReader& files) {
    // With an option given, the setting file isn't even read, and "-" ends the choice here instead
    // of falling through to the setting or the default.
    if (option)
        return *option == kNoLog ? std::nullopt : option;
    if (std::optional<std::string> setting = readSettingFile(files).settings.logFile)
        return *setting == kNoLog ? std::nullopt : setting;
    return std::string(kDefaultLogFile);
}

std::optional<std::string> appendRunLog(FileSystem& files, RunReport& report,
                                        const std::optional<std::string>& file,
                                        const DateTime& when, std::string_view lineEnd) {
    if (!file || (!report.changed() && !report.failed()))
        return std::nullopt;
    const FileResult written = files.appendFile(*file, logText(report, when, lineEnd));
    if (written.ok())
        return std::nullopt;
    std::string warning = "cannot write the log " + *file + " (" + files.placeOf(*file).path +
                          "): " + written.reason + "; the control files are as reported";
    // Added after logText has rendered the entries, and as a warning, so failed() keeps the answer
    // it had before the append.
    report.warning(warning);
    return warning;
}

}  // namespace orfzelk
