#pragma once

#include <string>

#include "common/console.h"
#include "common/files.h"
#include "orphans/bad_message_scan.h"

namespace orfzelk {

// One line of the --scan report for a tag, without its line end: tab-separated, each field as
// factField shows it,
//   TAG  STATE  MASK  MESSAGES  BYTES  FIRST  LAST  LINKS  SUBJECT
// STATE one of pending, defined, refused, unaccepted, held; MASK the refusing mask (empty for
// the other states); FIRST and LAST the dates written as "YYYY-MM-DD hh:mm:ss" (empty where no
// message had a valid date); LINKS the first links seen, blank-separated; SUBJECT the newest
// message's subject, cut.
std::string scanReportLine(const ReportedTag& tag);

// --scan: what each homeless area of Bad.Sqd holds, one line a tag, on standard output. It reads
// only: no run lock, no change. Failures go to standard error. Gives the exit code, always 0.
int runScanReport(Console& console, FileSystem& files);

}  // namespace orfzelk
