/*
 * Builds the batch text of the maintenance region: five sections, each with a label, one utility
 * command per accepted echo area, a PAUSE and a jump to sqmnt. The rows are filtered once, before
 * the first line is written, so every section lists the same areas in the same order, and the
 * rejected rows go back to the caller.
 */
#include "writers/maintenance_sections.h"

#include <string>
#include <vector>

#include "catalogue/area_tags.h"
#include "common/area_name.h"
#include "common/text.h"

namespace orfzelk {
namespace {

// Where delayed expansion is on, cmd expands a variable between two "!" in a command line.
constexpr char kDelayedExpansion = '!';

// The rows whose path a batch interpreter takes as it stands; every other row is left out of the
// sections and kept in `leftOut`.
std::vector<const EchoAreaRow*> batchSafeRows(const EchoAreaTable& table,
                                              std::vector<LeftOutRow>& leftOut) {
    // Holds pointers into `table.rows`, so the table must stay alive and unchanged while the
    // sections are written.
    std::vector<const EchoAreaRow*> rows;
    rows.reserve(table.size());
    for (const EchoAreaRow& row : table.rows) {
        if (isBatchSafePath(row.areaPath)) {
            rows.push_back(&row);
            continue;
        }
        leftOut.push_back({row.lineIndex, row.areaPath, std::string(echoAreaRowTag(row))});
    }
    return rows;
}

// One utility line per echo area, in table order.
void writeToolLines(const SiteConfig& site, const std::vector<const EchoAreaRow*>& rows,
                    LineWriter& out, std::string_view plainTool, std::string_view os2Tool,
                    std::string_view gap, std::string_view tail) {
    // For the path C:\MSG\ECHO, the SQInfo section gets "SQInfo C:\MSG\ECHO -q", or "SQInfoP
    // C:\MSG\ECHO -q" with useOs2Tools set. The blanks come from `gap` and `tail`; none is added
    // here.
    const std::string_view tool = site.useOs2Tools ? os2Tool : plainTool;
    std::string line;
    for (const EchoAreaRow* row : rows) {
        line.assign(tool);
        line += gap;
        line += row->areaPath;
        line += tail;
        out.add(line);
    }
}

}  // namespace

// Under delayed expansion C:\A!B!C would reach the utility with the value of a variable B in its
// middle, hence the extra test.
bool isBatchSafePath(std::string_view path) {
    return isBatchSafeText(path) && path.find(kDelayedExpansion) == std::string_view::npos;
}

std::vector<LeftOutRow> writeMaintenanceSections(const SiteConfig& site, const EchoAreaTable& table,
                                                 LineWriter& out) {
    const std::string& messagePath = site.messagePath;
    std::vector<LeftOutRow> leftOut;
    const std::vector<const EchoAreaRow*> rows = batchSafeRows(table, leftOut);

    // Has to stay a line that isMaintenanceStart accepts, since the next run finds the region by
    // it. For the same reason no generated line may begin with ":dos": that run would take it for
    // the end.
    out.add(":sqp");
    out.add("cls");
    writeToolLines(site, rows, out, "SQPack", "SQPackP", "  ", "");
    out.add("PAUSE");
    // The region itself defines no sqmnt label, so the lines of mail.bat around it must.
    out.add("goto sqmnt");

    out.add("REM  for SQInfo (structural information) on all message areas *");
    out.add(":sqi");
    out.add("cls");
    writeToolLines(site, rows, out, "SQInfo", "SQInfoP", " ", " -q");
    out.add("PAUSE");
    out.add("goto sqmnt");

    out.add("REM  for SQFix (fixing) all message areas * lastread pointer will be lost!");
    out.add(":sqf");
    out.add("cls");
    writeToolLines(site, rows, out, "SQFix", "SQFixP", " ", "");
    out.add("echo.");
    // With no matching file the question and the deletion are both skipped.
    out.add("if not exist " + messagePath + "\\*.XX? goto keepem");
    out.add("echo Delete bad area (*.XX?) msg files? n/y");
    out.add("CHOOZY N2 Y1");
    // "if errorlevel 2" is true for 2 and above, so only a result below 2 goes on to the Del line.
    out.add("if errorlevel 2 goto keepem");
    out.add("echo.");
    out.add("echo Deleting *.XX? files .. Standby ..");
    out.add("Del " + messagePath + "\\*.XX?");
    out.add(":keepem");
    out.add("echo.");
    out.add("PAUSE");
    out.add("goto sqmnt");

    out.add("REM  for SQREIDX (fixing) all message areas * Index structure");
    out.add(":sqr");
    out.add("cls");
    writeToolLines(site, rows, out, "SQReidx", "SQReidxP", " ", "");
    out.add("PAUSE");
    out.add("goto sqmnt");

    out.add("REM  for SQSET (setting) squish msg areas *");
    out.add(":sqs");
    out.add("cls");
    writeToolLines(site, rows, out, "SQSet", "SQSetP", " ", "");
    out.add("echo.");
    out.add("echo SQSet operation(s) complete. Please run SQPack");
    out.add("PAUSE");
    out.add("goto sqmnt");
    return leftOut;
}

}  // namespace orfzelk
