#include "catalogue/echo_area_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/area_listing.h"
#include "support/in_process.h"

namespace orfzelk {
namespace {

using testing::dos;
using testing::InProcess;

// Just the two texts under test, so a comparison doesn't depend on anything else an entry of the
// table holds.
struct Row {
    std::string path;
    std::string limit;
    bool operator==(const Row&) const = default;
    // GoogleTest finds this friend by argument-dependent lookup. PrintToString escapes control
    // bytes, so a CR or tab left in a path is visible in the failure message.
    friend void PrintTo(const Row& row, std::ostream* os) {
        *os << "{" << ::testing::PrintToString(row.path) << ", "
            << ::testing::PrintToString(row.limit) << "}";
    }
};

std::vector<Row> rowsOf(const EchoAreaTable& table) {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < table.size(); ++i)
        rows.push_back({table[i].areaPath, table[i].areaLimit});
    return rows;
}

// Each line gets a run and a directory of its own, so no case sees the file of another.
std::vector<Row> scanLine(const std::string& line) {
    InProcess run;
    run.dir.write("squish.cfg", dos(line + "\n"));
    const EchoAreaRead read = readEchoAreaTable(run.files);
    EXPECT_TRUE(read.table);
    // ASSERT_TRUE can't be used in a function that returns a value. After a failed check the empty
    // list keeps a missing table from being dereferenced.
    return read.table ? rowsOf(*read.table) : std::vector<Row>{};
}

TEST(echo_area_table_test, reads_path_and_limit_text_of_each_area_line) {
    const struct {
        std::string line;
        std::vector<Row> rows;
    } cases[] = {
        {"EchoArea LOCAL C:\\MAIL\\MSG\\LOCAL -$m200", {{"C:\\MAIL\\MSG\\LOCAL", "-$M200"}}},
        {"EchoArea LOCAL C:\\MAIL\\MSG\\LOCAL -$ -0", {{"C:\\MAIL\\MSG\\LOCAL", "-$"}}},
        {"EchoArea LOCAL C:\\MAIL\\MSG\\LOCAL", {{"C:\\MAIL\\MSG\\LOCAL", "n/a"}}},
        // The base is the word after the tag, with or without a drive letter; a colon later in
        // the line, in a link, counts for nothing.
        {"EchoArea LOCAL \\MAIL\\MSG\\LOCAL", {{"\\MAIL\\MSG\\LOCAL", "n/a"}}},
        {"EchoArea  NODRIVE  \\FIDO\\Msg\\NODRIVE  -$m30  2:246/1",
         {{"\\FIDO\\Msg\\NODRIVE", "-$M30"}}},
        {"EchoArea A Msg\\A -p2:250/1", {{"Msg\\A", "n/a"}}},
        {"EchoArea A C:Msg\\A 2:250/1 D:\\x", {{"C:Msg\\A", "n/a"}}},
        {"EchoArea A", {}},
        {"EchoArea A  \t ", {}},
        // The keyword in any case, and a first word that merely begins with it.
        {"ECHOAREA A C:\\Msg\\A -$M5", {{"C:\\Msg\\A", "-$M5"}}},
        {"echoarea b c:\\msg\\b", {{"c:\\msg\\b", "n/a"}}},
        {"EchoAreaX B C:\\Msg\\B", {{"C:\\Msg\\B", "n/a"}}},
        // Not area lines.
        {" EchoArea A C:\\Msg\\A", {}},
        {"\tEchoArea A C:\\Msg\\A", {}},
        {";EchoArea A C:\\Msg\\A", {}},
        {"NetArea NET C:\\Msg\\Net", {}},
        {"EchoAre", {}},
        // The flag is the first word after the base that starts with "-$": a "-$" in the base
        // leaves the base as written, and one inside a later word is no flag.
        {"EchoArea A C:\\FIDO\\Msg\\A-$b  -$m5", {{"C:\\FIDO\\Msg\\A-$b", "-$M5"}}},
        {"EchoArea A C:\\Msg\\a-$bc", {{"C:\\Msg\\a-$bc", "n/a"}}},
        {"EchoArea A -$m9 C:\\Msg\\A", {{"-$m9", "n/a"}}},
        {"EchoArea A C:\\Msg\\A 2:2/1-$m9 -$d5 -$m7", {{"C:\\Msg\\A", "-$D5"}}},
        // The limit text is cut to seven characters; the base never is.
        {"EchoArea A C:\\Msg\\A -$m123456789", {{"C:\\Msg\\A", "-$M1234"}}},
        {"EchoArea A C:\\A\\Very\\Long\\Message\\Base\\Path\\Name -$m1",
         {{"C:\\A\\Very\\Long\\Message\\Base\\Path\\Name", "-$M1"}}},
        // A tab separates words as a space does.
        {"EchoArea\tA\tC:\\Msg\\A\t-$m200\t-0", {{"C:\\Msg\\A", "-$M200"}}},
        {"EchoArea A C:\\Msg\\A -$m7\t-0", {{"C:\\Msg\\A", "-$M7"}}},
        // Any other control byte is part of its word: the base keeps it (and the batch file then
        // leaves the area out), the limit text ends before it. CRs that end the line belong to
        // its line end.
        {"EchoArea A C:\\Msg\\A\r-$m200\r   2:2448/44", {{"C:\\Msg\\A\r-$m200\r", "n/a"}}},
        {"EchoArea A C:\\Msg\\A\r", {{"C:\\Msg\\A", "n/a"}}},
        {"EchoArea A C:\\Msg\\A -$m9\r\r", {{"C:\\Msg\\A", "-$M9"}}},
        {"EchoArea A C:\\Msg\\A\x01"
         "B -$m9\x7F",
         {{"C:\\Msg\\A\x01"
           "B",
           "-$M9"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scanLine(c.line), c.rows) << c.line;
}

TEST(echo_area_table_test, keeps_file_order_and_reads_a_last_line_without_line_end) {
    InProcess run;
    // The last line is joined on outside dos(), so the file ends right after "Three". The Origin
    // and NetArea lines must leave no gap between the rows.
    run.dir.write("squish.cfg", dos("; Squish configuration\n"
                                    "Origin 2:250/1\n"
                                    "EchoArea ONE C:\\Msg\\One -$m100\n"
                                    "NetArea NET C:\\Msg\\Net\n"
                                    "EchoArea TWO C:\\Msg\\Two\n") +
                                    "EchoArea THREE C:\\Msg\\Three");
    EXPECT_EQ(rowsOf(readEchoAreaTable(run.files, run.console)),
              (std::vector<Row>{
                  {"C:\\Msg\\One", "-$M100"}, {"C:\\Msg\\Two", "n/a"}, {"C:\\Msg\\Three", "n/a"}}));
    EXPECT_EQ(run.console.out, "");
    EXPECT_EQ(run.console.direct, "");
}

TEST(echo_area_table_test, reads_afresh_and_has_no_row_limit) {
    InProcess run;
    std::string config;
    for (int i = 1; i <= 130; ++i)
        config += "EchoArea A" + std::to_string(i) + " C:\\Msg\\A" + std::to_string(i) + "\n";
    run.dir.write("squish.cfg", dos(config));
    const EchoAreaRead read = readEchoAreaTable(run.files);
    ASSERT_TRUE(read.table);
    // Has to stop the test on a wrong count, because front() and back() of an empty vector are
    // undefined.
    ASSERT_EQ(read.table->size(), 130u);
    EXPECT_EQ(read.table->rows.front().areaPath, "C:\\Msg\\A1");
    EXPECT_EQ(read.table->rows.back().areaPath, "C:\\Msg\\A130");
}

TEST(echo_area_table_test, missing_file_says_so_directly_and_empties_the_table) {
    InProcess run;
    const EchoAreaRead read = readEchoAreaTable(run.files);
    EXPECT_FALSE(read.table);
    EXPECT_TRUE(read.failure.missing());
    EXPECT_EQ(run.console.transcript, "");
    EXPECT_EQ(readEchoAreaTable(run.files, run.console).size(), 0u);
    EXPECT_EQ(run.console.direct, "\n\rAccess Failure!\n\r");
    EXPECT_EQ(run.console.out, "");
}

TEST(echo_area_table_test, finds_squish_cfg_whatever_the_case_of_its_name) {
    InProcess run;
    // The name is in capitals here and in lower case in the other tests, so the lookup must ignore
    // case even on a file system that doesn't.
    run.dir.write("SQUISH.CFG", dos("EchoArea A C:\\Msg\\A\n"));
    const EchoAreaRead read = readEchoAreaTable(run.files);
    ASSERT_TRUE(read.table);
    EXPECT_EQ(read.table->size(), 1u);
}

}  // namespace
}  // namespace orfzelk
