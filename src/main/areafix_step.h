#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/setting_file.h"
#include "common/files.h"
#include "common/outcome.h"
#include "common/run_values.h"
#include "common/update_file.h"
#include "main/run_report.h"
#include "main/text_sink.h"
#include "manual/areafix_request.h"

namespace orfzelk {

// Where a run reaches the message bases that it changes in place: the host's, or a test's.
using UpdateFilesMaker = std::function<std::unique_ptr<UpdateFiles>()>;
std::unique_ptr<UpdateFiles> hostUpdateFiles();

// The areafix request for `commands`: the run's settings (orfzelk.cfg as the point read it),
// Vor.Cfg's boss address and squish.cfg as they stand now. A setting file that holds the password
// and that others may read sends nothing.
AreafixRequest requestAreafix(FileSystem& files, const UpdateFilesMaker& netmail,
                              const Settings& settings, const std::vector<std::string>& commands,
                              bool dryRun);

// A "-TAG" command for each area whose line left squish.cfg, in the order of the table.
std::vector<std::string> removalCommands(const EchoAreaTable& table, const Outcome& removal);

// The request's texts: for the dialogue, and as the run's report (and log) holds it, a
// "request" change when it was written (or, in a dry run, would be), else a warning or a
// failure; and the message as a dry run shows it, its subject (the password) never shown.
// `afterRemoval` tells that a removal came before it, which stands whatever becomes of the request.
void showAreafixRequest(TextSink& sink, const AreafixRequest& request, bool afterRemoval);
void reportAreafixRequest(RunReport& report, const AreafixRequest& request, bool afterRemoval);
std::string shownAreafixRequest(const AreafixRequest& request);

// The step after the removal passes, in the dialogue and in the report: the request of the areas
// removed, when there are any. The dialogue's goes into `report` too, for the log.
void requestRemovedAreas(TextSink& sink, FileSystem& files, const UpdateFilesMaker& netmail,
                         const Settings& settings, const EchoAreaTable& table,
                         const Outcome& removal, RunReport* report);
// Nothing when no area left squish.cfg.
std::optional<AreafixRequest> reportRemovedAreas(RunReport& report, FileSystem& files,
                                                 const UpdateFilesMaker& netmail,
                                                 const Settings& settings,
                                                 const EchoAreaTable& table, const Outcome& removal,
                                                 bool dryRun);

}  // namespace orfzelk
