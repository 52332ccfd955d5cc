#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace orfzelk {

// One line of the unattended report, in the form a script splits: the fact's kind, a fixed
// lower-case word, then its fields, each after one tab. The line carries no line end.
//
// The kinds and their fields (new kinds may come; the fields of a kind keep their place). A fact
// of an area names its tag first:
//   added      TAG   FILE  BASE           an area added to a control file, with its message base
//   removed    TAG   FILE  BASE           an area taken out of a control file
//   limit      TAG   FILE  OLD  NEW       a limiter flag changed (as --list shows it: -$M200)
//   backup     FILE  BACKUP               the backup written before FILE was replaced
//   unchanged  FILE  REASON               FILE left as it was, and why
//   refused    TAG   RULE                 a name that is not added, and the rule that refused it
//   defined    TAG   FILE                 a homeless area that FILE already defines
//   moved      TAG   BASE  REASON         a new area's base settled elsewhere, and why
//   skipped    TAG   FILE  REASON         an area left out of FILE (or its line kept), and why
//   toss       REASON                     exit code 1: toss again
//   nothing    REASON                     a run with nothing to do (no Bad.Sqd, no new area)
//   request    TO  MSGID  COMMANDS        an areafix request written to the boss TO (its
//                                         address), its MSGID ("<our address> <8 hex digits>")
//                                         and its commands ("-TAG +TAG ...", one blank apart)
// The run's report (run_report.h) prints them one a line and logs them; a warning or a failure
// is no fact: it goes to standard error, and to the log with the mark "!".
//
// A field never holds a tab or a line end: every byte below 0x20 and 0x7F are shown as \xNN,
// so a name that came from the network cannot split or end a line. DOS paths keep their
// backslashes as written.
std::string factLine(std::string_view kind, std::initializer_list<std::string_view> fields);

// A field as factLine writes it.
std::string factField(std::string_view field);

}  // namespace orfzelk
