/*
 * Runs the refuse file updates on an in-memory file system and checks both the bytes on it and the
 * RefuseChange returned. rememberRemovedTags appends tags and makes the file if needed;
 * forgetAddedTags takes a tag's own lines out. The calls within a test build on each other, since
 * each one finds the files as the last one left them.
 */
#include "catalogue/refuse_update.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file_system.h"

// The refuse file changed as a control file is: its backup beside it, a missing file made new,
// the lines of the tags added by name taken out.

namespace orfzelk {
namespace {

const DateTime kWhen{2027, 1, 1, 3, 12, 44};

TEST(refuse_update_test, the_backup_takes_the_extension_rbk_beside_the_file) {
    const struct {
        const char* file;
        const char* backup;
    } cases[] = {
        {"orfzelk.ref", "orfzelk.rbk"},
        {"C:\\FIDO\\refuse.lst", "C:\\FIDO\\refuse.rbk"},
        {"C:\\FIDO.D\\refuse", "C:\\FIDO.D\\refuse.rbk"},
        {"refuse.RBK", "refuse.bak"},
        {"noext", "noext.rbk"},
    };
    // The dot in the directory FIDO.D is not taken for an extension. A file already ending in
    // .RBK, in either case, gets .bak, or it would be its own backup.
    for (const auto& c : cases)
        EXPECT_EQ(refuseBackupName(c.file), c.backup) << c.file;
}

TEST(refuse_update_test, a_missing_file_is_made_and_an_existing_one_keeps_its_backup) {
    testing::MemoryFileSystem files;
    Settings settings;
    const RefuseChange made = rememberRemovedTags(files, settings, {"FIDO.JUNK"}, kWhen);
    EXPECT_TRUE(made.changed() && made.created);
    // With no earlier file there is nothing to back up, so the name stays empty.
    EXPECT_EQ(made.backup, "");
    ASSERT_NE(files.get("orfzelk.ref"), nullptr);
    EXPECT_EQ(*files.get("orfzelk.ref"), "; removed 01 Jan 27 03:12:44\r\nFIDO.JUNK\r\n");
    EXPECT_EQ(files.get("orfzelk.rbk"), nullptr);

    const RefuseChange again = rememberRemovedTags(files, settings, {"fido.junk", "R50#1"}, kWhen);
    EXPECT_EQ(again.appended, std::vector<std::string>{"R50#1"});
    EXPECT_EQ(again.listed, std::vector<std::string>{"fido.junk"});
    EXPECT_EQ(again.backup, "orfzelk.rbk");
    // The backup holds the text from before this call, so R50[#]1 is not in it.
    EXPECT_EQ(*files.get("orfzelk.rbk"), "; removed 01 Jan 27 03:12:44\r\nFIDO.JUNK\r\n");
    EXPECT_EQ(*files.get("orfzelk.ref"),
              "; removed 01 Jan 27 03:12:44\r\nFIDO.JUNK\r\n"
              "; removed 01 Jan 27 03:12:44\r\nR50[#]1\r\n");

    // Nothing new to refuse: neither the file nor its backup is written.
    files.replaced.clear();
    const RefuseChange none = rememberRemovedTags(files, settings, {"FIDO.JUNK"}, kWhen);
    EXPECT_EQ(none.update.status, UpdateStatus::unchanged);
    EXPECT_TRUE(files.replaced.empty());
}

TEST(refuse_update_test, an_area_added_by_name_loses_its_line_and_no_file_is_made_for_it) {
    testing::MemoryFileSystem files;
    Settings settings;
    settings.refuseFile = "C:\\FIDO\\refuse.lst";
    // Unlike remembering, forgetting makes no file: there is no line to take out.
    const RefuseChange nothing = forgetAddedTags(files, settings, {"FIDO.JUNK"});
    EXPECT_EQ(nothing.update.status, UpdateStatus::unchanged);
    EXPECT_EQ(files.get("C:\\FIDO\\refuse.lst"), nullptr);

    files.put("C:\\FIDO\\refuse.lst", "FIDO.JUNK\nFIDO.*\n\x1A");
    const RefuseChange change = forgetAddedTags(files, settings, {"fido.junk"});
    EXPECT_TRUE(change.changed());
    // The LF endings and the Ctrl-Z come through unchanged.
    EXPECT_EQ(*files.get("C:\\FIDO\\refuse.lst"), "FIDO.*\n\x1A");
    EXPECT_EQ(*files.get("C:\\FIDO\\refuse.rbk"), "FIDO.JUNK\nFIDO.*\n\x1A");
    ASSERT_EQ(change.takenOut.size(), 1u);
    EXPECT_EQ(change.takenOut[0].linesTakenOut, 1u);
    // The area is still refused by this mask, so the caller is told of it.
    EXPECT_EQ(change.takenOut[0].matchingMasks, std::vector<std::string>{"FIDO.*"});
}

}  // namespace
}  // namespace orfzelk
