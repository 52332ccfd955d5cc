#pragma once

#include <string>

#include "catalogue/echo_area_table.h"
#include "common/console.h"
#include "common/files.h"
#include "common/outcome.h"
#include "common/pending_areas.h"
#include "common/run_values.h"
#include "manual/manual_entry.h"
#include "writers/new_areas.h"

namespace orfzelk {

// The refusal of a name given for a new area, as the dialogue shows it.
std::string refusedNameText(const std::string& name, NameRefusal why);

// One notice of settling as the dialogue shows it, one line.
std::string settleNoticeText(const SettleNotice& notice);

// The dialogues' step: settles the pending names and shows each name left out or moved. The
// lines of squish.cfg are those of `squishCfg` as the run read it, else of squish.cfg now.
NewAreas settleShowing(Console& console, FileSystem& files, const SiteConfig& site,
                       const PendingAreas& pending, const SquishCfgText* squishCfg = nullptr);

// Shows the homeless messages found and offers to add their areas to the control files; the
// outcome's exit code is 1 when the operator asks for a new toss. Both work from squish.cfg as
// the run read it (`squishCfg`), else as it is when they begin.
Outcome runOrphanDialogue(Console& console, FileSystem& files, const SiteConfig& site,
                          int homelessCount, const PendingAreas& pending,
                          const SquishCfgText* squishCfg = nullptr);

// Takes typed area names and offers to add them to the three control files.
EntryOutcome runManualEntry(Console& console, FileSystem& files, const SiteConfig& site,
                            const SquishCfgText* squishCfg = nullptr);

}  // namespace orfzelk
