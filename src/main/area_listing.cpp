#include "main/area_listing.h"

#include <string>
#include <string_view>
#include <utility>

#include "catalogue/echo_area_table.h"
#include "common/console.h"
#include "common/text.h"

namespace orfzelk {
namespace {

constexpr std::string_view kAccessFailure = "\n\rAccess Failure!\n\r";

constexpr std::string_view kHeading = "    #  EchoName  *  actual name may exceed 8 characters\n";
constexpr char kRuleByte = '\xC4';  // horizontal line segment in code page 437
constexpr std::size_t kRuleLength = 15;
constexpr std::string_view kRuleTitle = "      Static limit\n";
constexpr char kRowMark = '\x04';  // small diamond in code page 437
constexpr std::string_view kPagePause = "\nPress a key to continue .. ";
constexpr std::string_view kEndOfListing = "\nEnd of listing .. press a key ";

// The first page holds 16 rows, every later page 15.
constexpr std::size_t kFirstPageRows = 16;
constexpr std::size_t kPageRows = 15;

constexpr std::size_t kNameWidth = 15;

// The name column shows the last component of the area's path, padded to its width; a longer
// name is shown in full and pushes the limit text to the right.
std::string shownName(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    std::string name(slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1));
    if (name.size() < kNameWidth)
        name.append(kNameWidth - name.size(), ' ');
    return name;
}

bool pauseAfter(std::size_t row, std::size_t rows) {
    const bool lastRow = row + 1 == rows;
    return row + 1 >= kFirstPageRows && row % kPageRows == 0 && !lastRow;
}

}  // namespace

std::string squishCfgFailureText(const FileResult& failure) {
    std::string text(kAccessFailure);
    if (!failure.missing())
        text += "squish.cfg: " + failure.reason + "\n\r";
    return text;
}

EchoAreaTable readEchoAreaTable(FileReader& files, Console& console) {
    EchoAreaRead read = readEchoAreaTable(files);
    if (!read.table) {
        console.writeDirect(squishCfgFailureText(read.failure));
        return {};
    }
    return std::move(*read.table);
}

void listEchoAreas(Console& console, const EchoAreaTable& table) {
    const std::size_t rows = table.size();

    console.write(formatText("\nTOTAL MESSAGE AREAS DETECTED IN SQUISH.CFG = %zu\n\n", rows));
    console.write(kHeading);
    console.write(std::string(kRuleLength, kRuleByte));
    console.write(kRuleTitle);

    for (std::size_t row = 0; row < rows; ++row) {
        // The row reads "\x04 %3d  %-15s  %s\n"; the texts are appended as bytes.
        console.write(std::string(1, kRowMark) + formatText(" %3zu  ", row + 1) +
                      shownName(table[row].areaPath) + "  " + table[row].areaLimit + "\n");
        if (pauseAfter(row, rows)) {
            console.write(kPagePause);
            waitForKey(console);
            console.write("\n\n");
        }
    }

    console.write(kEndOfListing);
    waitForKey(console);
    console.write("\n");
}

}  // namespace orfzelk
