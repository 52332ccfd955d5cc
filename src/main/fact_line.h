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
//   refused    TAG   FILE  MASK           a homeless area that refuse file FILE refuses by MASK
//   unaccepted TAG   LINK                 a homeless area from no accepted link (the first seen)
//   held       TAG   MAX                  a homeless area left for the next run (MAX added)
//   refusing   TAG   FILE                 a removed area's tag written into refuse file FILE
//   unrefused  TAG   FILE                 an area added by name: its line left refuse file FILE
//   masked     TAG   FILE  MASK           an area added by name that MASK of FILE still refuses
//   region     FILE  WHAT                 mail.bat's maintenance region written anew
//   request    TO  MSGID  COMMANDS        an areafix request written to the boss TO (its
//                                         address), its MSGID ("<our address> <8 hex digits>")
//                                         and its commands ("-TAG +TAG ...", one blank apart)
// The drift that --check finds, one kind each (--sync leaves those it cannot mend), all with the
// fields FILE LINE TAG FOUND EXPECTED: LINE counts from 1 (0: the file as a whole), TAG is empty
// where no area is concerned:
//   unreadable             a control file or Vor.Cfg that is missing or cannot be read
//   tag-twice              a tag that squish.cfg defines again (any area keyword)
//   base-twice             one message base under two tags of squish.cfg
//   no-editor-line         an EchoArea (not passed through with -0) without an msged.cfg line
//   undefined-editor-line  an msged.cfg "Squish Echo" line of a tag squish.cfg does not define
//   base-differs           a tag whose base in msged.cfg is another than in squish.cfg
//   region-differs         the first line of mail.bat's region that the program writes otherwise
//   no-region              mail.bat without the :sqp line, or without :dos after it
//   no-directory           the directory of a base does not exist
//   no-index               a base's .Sqd without its .Sqi
//   not-squish-base        a .Sqd whose header is no Squish base header
//   call-in-region         mail.bat runs the program below the region's start
//   batch-unsafe-path      a base path the region leaves out (batch characters)
//   device-name            a base named as a DOS device
//   limit-as-node          a bare "-$" before a number, which the tosser reads as a node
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
