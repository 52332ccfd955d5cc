#pragma once

#include <cstddef>
#include <string>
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

// Areas waiting to be added to the control files, from the bad-message scan or typed by hand.
inline constexpr std::size_t kMaxPendingAreas = 100;
struct PendingAreas {
    std::vector<std::string> names;
};

// The echo areas of squish.cfg in file order: row i is shown to the operator as number i + 1.
struct EchoAreaTable {
    std::vector<std::string> areaPaths;
    std::vector<std::string> areaLimits;

    std::size_t size() const { return areaPaths.size(); }
    void clear() {
        areaPaths.clear();
        areaLimits.clear();
    }
    void add(std::string path, std::string limit) {
        areaPaths.push_back(std::move(path));
        areaLimits.push_back(std::move(limit));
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
