#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "common/console.h"
#include "common/files.h"

namespace orfzelk {

// Which tool runs, from the command-line switch; the removal tool sets removeMode itself, and
// manual entry clears addMode before it rewrites mail.bat.
struct ModeFlags {
    bool addMode = false;
    bool listMode = false;
    bool sizeMode = false;
    bool removeMode = false;

    bool anySet() const { return addMode || listMode || sizeMode || removeMode; }
};

// The site's values from Vor.Cfg.
struct SiteConfig {
    std::string messagePath;  // line 17 followed by "\Msg"
    std::string bossNodeAddress;
    std::string osName;
    bool useOs2Tools = false;
};

// An area as the writers add it: its name and the directory name of its message base.
struct NewArea {
    std::string name;
    std::string shortName;
};

// Areas waiting to be added to the control files, from the bad-message scan or typed by hand.
// Before the update questions the names are settled once into `newAreas`: the areas that
// squish.cfg does not define yet, each with a message base of its own. Both writers add exactly
// these, so squish.cfg and msged.cfg always name the same base.
inline constexpr std::size_t kMaxPendingAreas = 100;
struct PendingAreas {
    std::vector<std::string> names;
    std::vector<NewArea> newAreas;
    bool settled = false;
};

// One echo area of squish.cfg as the listing shows it, and the line that gave it.
struct EchoAreaRow {
    std::string areaPath;
    std::string areaLimit;
    std::size_t lineIndex = 0;  // that line's place in squish.cfg, counted from 0
    std::string lineText;       // that line as it stood when the table was read
};

// The echo areas of squish.cfg in file order: row i is shown to the operator as number i + 1.
struct EchoAreaTable {
    std::vector<EchoAreaRow> rows;

    std::size_t size() const { return rows.size(); }
    const EchoAreaRow& operator[](std::size_t row) const { return rows[row]; }
    void clear() { rows.clear(); }
    void add(EchoAreaRow row) { rows.push_back(std::move(row)); }
    // A row of no particular line, such as a table made up in a test.
    void add(std::string path, std::string limit) {
        rows.push_back({std::move(path), std::move(limit), rows.size(), {}});
    }
};

// Rows of the echo area table chosen by the operator (counted from 0), and for the limit
// editor the limit typed with each.
struct ChosenAreas {
    std::vector<int> rows;
    std::vector<std::string> chosenLimits;

    std::size_t chosenCount() const { return rows.size(); }
};

// The state of one run, owned by the entry point and handed to every tool.
struct Session {
    Session(Console& console, FileSystem& files) : console(console), files(files) {}

    Console& console;
    FileSystem& files;
    ModeFlags modes;
    SiteConfig site;
    PendingAreas pendingAreas;
    EchoAreaTable echoAreas;
    ChosenAreas chosenAreas;
    int updateCount = 0;  // control files the operator agreed to update in this run
};

}  // namespace orfzelk
