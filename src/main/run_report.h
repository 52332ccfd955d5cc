#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/date_time.h"
#include "common/files.h"

namespace orfzelk {

// One entry of a run's report: a fact (fact_line.h gives the kinds and their fields), or a
// warning or failure in words: what failed, the host path it was tried at and the cause.
struct ReportEntry {
    enum class Mark { fact, change, warning, failure };
    Mark mark = Mark::fact;
    std::string kind;                 // fact, change
    std::vector<std::string> fields;  // fact, change
    std::string text;                 // warning, failure: one line without its line end

    bool operator==(const ReportEntry&) const = default;
};

// What one run did and met, in order, as the floors' results give it: the value that is printed
// as the report of an unattended form and appended to the log. A change is a fact of a file that
// was written (an area added, removed or limited, a backup).
class RunReport {
  public:
    void fact(std::string_view kind, std::initializer_list<std::string_view> fields);
    void change(std::string_view kind, std::initializer_list<std::string_view> fields);
    void warning(std::string text);
    void failure(std::string text);

    const std::vector<ReportEntry>& entries() const { return entries_; }
    bool changed() const;
    bool failed() const;

  private:
    void add(ReportEntry::Mark mark, std::string_view kind,
             std::initializer_list<std::string_view> fields);

    std::vector<ReportEntry> entries_;
};

// What goes before each warning and failure on standard error.
inline constexpr std::string_view kComplaintStart = "orfzelk: ";

// The report of an unattended form: each fact one line on standard output, each warning and
// failure one line on standard error after "orfzelk: ", every line ending in the host's line
// end. With `quiet` nothing is printed unless the report holds a change or a failure.
void printReport(Console& console, const RunReport& report, bool quiet);

// The short id of this program in the log, as the peers' logs name theirs.
inline constexpr std::string_view kLogProgramId = "ORFZ";

// The report as the log's lines: "+ 01 Jan 27 03:12:44 ORFZ added FIDO.HAM squish.cfg C:\..."
// for a fact, its fields after one blank each, and "! " with the same date and id for a warning
// or a failure; each line ends in `lineEnd`.
std::string logText(const RunReport& report, const DateTime& when, std::string_view lineEnd);

// The clock a run dates its log with.
using Clock = std::function<DateTime()>;

// Where the log goes: `option` is the value of --log ("-" turns the log off); without it the
// LogFile setting of orfzelk.cfg, else orfzelk.log in the point directory. Nothing: no log.
std::optional<std::string> logFileOf(const std::optional<std::string>& option, FileReader& files);

// Appends the report to the log `file` when the run changed or failed in something; a run that
// did neither writes nothing. Call it under the run lock. A log that cannot be written adds one
// warning to the report, which it also gives, and is no failure of the run.
std::optional<std::string> appendRunLog(FileSystem& files, RunReport& report,
                                        const std::optional<std::string>& file,
                                        const DateTime& when, std::string_view lineEnd);

}  // namespace orfzelk
