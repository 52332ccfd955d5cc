#pragma once

#include "catalogue/limit_editor.h"
#include "common/console.h"
#include "common/files.h"
#include "common/run_values.h"
#include "main/run_report.h"

namespace orfzelk {

// The notice that comes before the listing which the limit editor works from; waits for a key.
void showLimitNotice(Console& console);

// Pairs of area number and limit typed by the operator until an empty line, or until every area
// of the table has one. An area typed again keeps one entry, with the limit typed last.
ChosenAreas readLimitEntries(Console& console, const EchoAreaTable& table);

// How the pass names an area whose line it cannot process: by its number in the listing, or by
// its tag, for a run that named the areas by tag.
enum class AreaNaming { byListingNumber, byTag };

// The pass as the limit editor shows it: each line as it is sought and found, and a failure of
// the update.
void showLimitPass(Console& console, const EchoAreaTable& table, const LimitPass& pass,
                   AreaNaming naming = AreaNaming::byListingNumber);

// The limit editor's dialogue over the listed table: takes area numbers and limits, asks before
// the pass, and reports it; the pass's facts go into `report` too, for the log.
LimitOutcome editMessageLimits(Console& console, FileSystem& files, const EchoAreaTable& table,
                               RunReport* report = nullptr);

}  // namespace orfzelk
