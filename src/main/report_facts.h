#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/echo_area_table.h"
#include "catalogue/limit_editor.h"
#include "catalogue/refuse_update.h"
#include "common/control_file.h"
#include "common/files.h"
#include "common/outcome.h"
#include "common/pending_areas.h"
#include "common/run_values.h"
#include "main/run_report.h"
#include "main/site_config.h"
#include "manual/manual_entry.h"
#include "orphans/bad_message_scan.h"
#include "writers/new_areas.h"
#include "writers/update_questions.h"

namespace orfzelk {

// The reason of the "toss" fact.
inline constexpr std::string_view kTossFactReason =
    "squish.cfg or msged.cfg gained an area: exit code 1";

// The report renderer: the results of the floors as the facts, warnings and failures of a
// RunReport. The unattended forms print them; every run that changes a file logs them.

// Where a name was looked for on this host, for a failure line: its host path and, for a DOS
// path with a drive, the directory ORFZELK_DRIVE_<letter> maps the drive to, or that the
// variable is not set: "C:\FIDO\Msg\Bad.Sqd (/srv/fido/FIDO/Msg/Bad.Sqd; C: is
// ORFZELK_DRIVE_C=/srv/fido)".
std::string placeText(FileReader& files, std::string_view name);

// Vor.Cfg as read: the failure to read it, each value refused, the lines it lacks.
void reportSiteConfig(RunReport& report, FileReader& files, const SiteConfigRead& read);

// The scan of Bad.Sqd: a missing Bad.Sqd is a "nothing" fact (no homeless mail), any other
// failure to open or read it a failure; a base that is not sound a warning; each refused name a
// "refused" fact and each name squish.cfg defines a "defined" fact.
void reportScan(RunReport& report, FileReader& files, const BadMessageScan& scan);

// A name given for a new area and refused.
void reportRefusedName(RunReport& report, const std::string& name, NameRefusal why);

// Settling: each name squish.cfg defines, each left out for want of a base, each base moved.
void reportSettling(RunReport& report, const std::vector<SettleNotice>& notices);

// The adding writers' steps, one after the other: each area added to each file with its base,
// each backup, each file left unchanged and why, each failure; then the TOSS.
class AddingReporter {
  public:
    AddingReporter(RunReport& report, FileReader& files, const SiteConfig& site,
                   const NewAreas& areas)
        : report_(report), files_(files), site_(site), areas_(areas) {}

    void step(UpdateStep step, const FileUpdate& update);
    // After the last step: the files left out of step, and the TOSS that the outcome calls for.
    void finish(const SquishCfgText& squishCfg, const Outcome& outcome);

  private:
    std::string baseOf(const std::string& name) const;

    RunReport& report_;
    FileReader& files_;
    const SiteConfig& site_;
    const NewAreas& areas_;
    std::vector<std::string> addedToSquishCfg_;
};

// One removal pass over its file: each area removed with its base, each kept or not found, the
// backup, the file left unchanged, a failure.
void reportRemovalPass(RunReport& report, FileReader& files, UpdateStep step,
                       const EchoAreaTable& table, const FileUpdate& update);

// The removal's files left out of step, when a pass failed after another changed its file.
void reportOutOfStep(RunReport& report, const Outcome& outcome);

// The limit pass: each limit written (old and new flag), each area whose line has no flag, the
// backup, the file left unchanged, a failure.
void reportLimitPass(RunReport& report, FileReader& files, const EchoAreaTable& table,
                     const ChosenAreas& chosen, const LimitPass& pass);

// The new areas that the scan held back: `refused` with the refuse file and the mask,
// `unaccepted` with the first link seen.
void reportHeldBack(RunReport& report, const BadMessageScan& scan, std::string_view refuseFile);

// A refuse file that is there and could not be read: "cannot read orfzelk.ref (...): why".
std::string refuseUnreadable(FileReader& files, const RefuseFileText& text);

// What a change of the refuse file did: `refusing` for each removed tag written into it,
// `unrefused` for each tag added by name whose line it lost, `masked` for each mask that still
// matches such a tag, the backup; or why it could not be changed.
void reportRefuseChange(RunReport& report, FileReader& files, const RefuseChange& change);

}  // namespace orfzelk
