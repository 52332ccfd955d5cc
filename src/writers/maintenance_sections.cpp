#include "writers/maintenance_sections.h"

#include <string>

namespace orfzelk {
namespace {

// One utility line per echo area, in table order.
void writeToolLines(const SiteConfig& site, const EchoAreaTable& table, LineWriter& out,
                    std::string_view plainTool, std::string_view os2Tool, std::string_view gap,
                    std::string_view tail) {
    const std::string_view tool = site.useOs2Tools ? os2Tool : plainTool;
    std::string line;
    for (const EchoAreaRow& row : table.rows) {
        line.assign(tool);
        line += gap;
        line += row.areaPath;
        line += tail;
        out.add(line);
    }
}

}  // namespace

void writeMaintenanceSections(const SiteConfig& site, const EchoAreaTable& table, LineWriter& out) {
    const std::string& messagePath = site.messagePath;

    out.add(":sqp");
    out.add("cls");
    writeToolLines(site, table, out, "SQPack", "SQPackP", "  ", "");
    out.add("PAUSE");
    out.add("goto sqmnt");

    out.add("REM  for SQInfo (structural information) on all message areas *");
    out.add(":sqi");
    out.add("cls");
    writeToolLines(site, table, out, "SQInfo", "SQInfoP", " ", " -q");
    out.add("PAUSE");
    out.add("goto sqmnt");

    out.add("REM  for SQFix (fixing) all message areas * lastread pointer will be lost!");
    out.add(":sqf");
    out.add("cls");
    writeToolLines(site, table, out, "SQFix", "SQFixP", " ", "");
    out.add("echo.");
    out.add("if not exist " + messagePath + "\\*.XX? goto keepem");
    out.add("echo Delete bad area (*.XX?) msg files? n/y");
    out.add("CHOOZY N2 Y1");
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
    writeToolLines(site, table, out, "SQReidx", "SQReidxP", " ", "");
    out.add("PAUSE");
    out.add("goto sqmnt");

    out.add("REM  for SQSET (setting) squish msg areas *");
    out.add(":sqs");
    out.add("cls");
    writeToolLines(site, table, out, "SQSet", "SQSetP", " ", "");
    out.add("echo.");
    out.add("echo SQSet operation(s) complete. Please run SQPack");
    out.add("PAUSE");
    out.add("goto sqmnt");
}

}  // namespace orfzelk
