// The drift check on a large point: `--make DIR N` writes a point in step with N echo areas
// (squish.cfg, msged.cfg with an editor line for each, mail.bat with the region the program
// writes, the message directory), as the writers write them; `DIR` checks it and prints the
// number of findings (0 for a point made here). The drive C is DIR.
//
// Usage: drift_check --make DIR N | drift_check DIR
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/echo_area_table.h"
#include "common/files.h"
#include "common/lines.h"
#include "common/text.h"
#include "manual/drift_check.h"
#include "writers/maintenance_sections.h"
#include "writers/msged_writer.h"

namespace {

const orfzelk::SiteConfig kSite = {"C:\\FIDO\\Msg", "2:2448/41", "DOS", false};

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

int make(const std::string& directory, long count) {
    using namespace orfzelk;
    std::filesystem::create_directories(std::filesystem::path(directory) / "FIDO" / "Msg");
    LineWriter squish;
    squish.add("; Squish configuration of point 2:2448/41.7");
    squish.add("NetArea  NETMAIL  C:\\FIDO\\Msg\\NETMAIL  -$");
    LineWriter msged;
    msged.add("; Msged configuration");
    EchoAreaTable table;
    for (long i = 1; i <= count; ++i) {
        const std::string tag = formatText("FIDO.ECHO.%06ld", i);
        const std::string base = formatText("C:\\FIDO\\Msg\\E%06ld", i);
        squish.add("EchoArea " + tag + "  " + base + "  -$m200  2:2448/41");
        msged.add(squishEchoLine(tag, base));
        table.add(base, "-$M200");
    }
    squish.add("Pack Modify");
    msged.add("Editor C:\\BIN\\EDIT.COM");
    LineWriter mail;
    mail.add("@echo off");
    mail.add("ORFZELK");
    writeMaintenanceSections(kSite, table, mail);
    mail.add("");
    mail.add(":dos");
    const std::filesystem::path root(directory);
    writeFile(root / "squish.cfg", squish.bytes());
    writeFile(root / "msged.cfg", msged.bytes());
    writeFile(root / "mail.bat", mail.bytes());
    return 0;
}

int check(const std::string& directory) {
    using namespace orfzelk;
    DriveMap drives;
    drives.set('C', directory);
    const std::unique_ptr<FileSystem> files = makeHostFileSystem(directory, drives);
    const std::vector<DriftFinding> findings = checkDrift(*files, kSite);
    std::printf("%zu\n", findings.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--make")
        return make(argv[2], std::strtol(argv[3], nullptr, 10));
    if (argc == 2)
        return check(argv[1]);
    std::fprintf(stderr, "usage: drift_check --make DIR N | drift_check DIR\n");
    return 2;
}
