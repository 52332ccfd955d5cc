#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace orfzelk {

// The site's values from Vor.Cfg.
struct SiteConfig {
    std::string messagePath;  // line 17 followed by "\Msg"
    std::string bossNodeAddress;
    std::string osName;
    bool useOs2Tools = false;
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
    void add(EchoAreaRow row) { rows.push_back(std::move(row)); }
    // A row of no particular line, such as a table made up in a test.
    void add(std::string path, std::string limit) {
        rows.push_back({std::move(path), std::move(limit), rows.size(), {}});
    }
};

// An area chosen by the operator: its row of the echo area table (counted from 0) and, for the
// limit editor, the limit typed with it.
struct ChosenArea {
    std::size_t row = 0;
    std::string limit;

    bool operator==(const ChosenArea&) const = default;
};

// The areas chosen by the operator, in the order typed until a tool sorts them.
struct ChosenAreas {
    std::vector<ChosenArea> areas;

    std::size_t chosenCount() const { return areas.size(); }
};

}  // namespace orfzelk
