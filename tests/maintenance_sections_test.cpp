/*
 * Checks the text writeMaintenanceSections produces for a list of area paths, by comparing it
 * whole with golden regions and by counting its line ends. Each call of the helper builds its own
 * site, table and writer, so no case depends on another.
 */
#include "writers/maintenance_sections.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/in_process.h"
#include "support/maintenance_region.h"

namespace orfzelk {
namespace {

using testing::dos;

std::string sections(const std::vector<std::string>& paths, bool os2) {
    SiteConfig site;
    site.messagePath = "C:\\FIDO\\Msg";
    site.useOs2Tools = os2;
    EchoAreaTable table;
    // Paths go in as given, repeats included; the cases below rely on this order.
    for (const std::string& path : paths)
        table.add(path, "n/a");
    LineWriter out;
    writeMaintenanceSections(site, table, out);
    return out.bytes();
}

TEST(maintenance_sections_test, writes_the_sections_line_for_line) {
    const std::string local = "C:\\FIDO\\Msg\\LOCAL";
    // At 43 characters, this path would expose a cut to a fixed width.
    const std::string longPath = "D:\\Long\\Path\\Of\\More\\Than\\29\\Chars\\FIDOTEST";
    const struct {
        const char* what;
        std::vector<std::string> paths;
        bool os2;
        const char* golden;
    } cases[] = {
        {"no areas, plain", {}, false, "no_areas"},
        {"no areas, OS/2: no tool line, so the same text", {}, true, "no_areas"},
        {"two areas, plain, paths whole and in table order",
         {local, longPath},
         false,
         "local_and_long_path"},
        {"an area listed twice, OS/2 tools", {local, local}, true, "local_twice_os2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sections(c.paths, c.os2), testing::maintenanceRegion(c.golden)) << c.what;
    EXPECT_EQ(sections({}, true), sections({}, false));
}

TEST(maintenance_sections_test, line_count_is_36_plus_5_per_area) {
    // Seven equal paths must give 36 + 35 = 71 lines, so merging repeated areas would fail here
    // too.
    const std::vector<std::string> paths(7, "C:\\X");
    const std::string text = sections(paths, false);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 36 + 5 * 7);
}

}  // namespace
}  // namespace orfzelk
