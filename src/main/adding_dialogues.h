#pragma once

#include <functional>
#include <string>

#include "catalogue/echo_area_table.h"
#include "common/console.h"
#include "common/files.h"
#include "common/outcome.h"
#include "common/pending_areas.h"
#include "common/run_values.h"
#include "main/run_report.h"
#include "manual/manual_entry.h"
#include "writers/new_areas.h"

namespace orfzelk {

// The refusal of a name given for a new area, as the dialogue shows it.
std::string refusedNameText(const std::string& name, NameRefusal why);

// One notice of settling as the dialogue shows it, one line.
std::string settleNoticeText(const SettleNotice& notice);

// The dialogues' step: settles the pending names and shows each name left out or moved. The
// lines of squish.cfg and of msged.cfg (with the files it includes) are those of `squishCfg` and
// `msgedCfg` as the run read them.
NewAreas settleShowing(Console& console, FileSystem& files, const SiteConfig& site,
                       const PendingAreas& pending, const SquishCfgText& squishCfg,
                       const MsgedCfgText& msgedCfg, RunReport* report = nullptr);

// Shows the homeless messages found and offers to add their areas to the control files; the
// outcome's exit code is 1 when the operator asks for a new toss. Both work from squish.cfg and
// msged.cfg as the run read them (`squishCfg`, `msgedCfg`). What it did goes into `report`
// too, for the log.
Outcome runOrphanDialogue(Console& console, FileSystem& files, const SiteConfig& site,
                          int homelessCount, const PendingAreas& pending,
                          const SquishCfgText& squishCfg, const MsgedCfgText& msgedCfg,
                          RunReport* report = nullptr);

// A step run once the update questions are answered, before the closing text.
using AfterUpdates = std::function<void(const Outcome& outcome)>;

// Takes typed area names and offers to add them to the three control files, from squish.cfg and
// msged.cfg as the run read them; `after` runs once the files are updated.
EntryOutcome runManualEntry(Console& console, FileSystem& files, const SiteConfig& site,
                            const SquishCfgText& squishCfg, const MsgedCfgText& msgedCfg,
                            RunReport* report = nullptr, const AfterUpdates& after = {});

}  // namespace orfzelk
