/*
 * Exercises host file updates where POSIX permissions, links and owners decide the outcome, on
 * real files in a temporary directory for each test. Calls go through the UpdateFiles object from
 * makeHostUpdateFiles, and the directory is then read back to see that a refused call changed
 * nothing. The effective user matters: the permission test is skipped for root, while the last
 * part of the link test runs only for root.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "common/update_file.h"
#include "support/temp_dir.h"
#include "writers/netmail_message.h"
#include "writers/stored_message.h"

namespace orfzelk {
namespace {

using testing::TempDir;

class OneSerial final : public MsgidSerials {
  public:
    std::uint32_t next() override { return 1; }
};

TEST(update_file_posix_test, a_read_only_netmail_directory_is_reported_and_left_alone) {
    if (geteuid() == 0)
        GTEST_SKIP() << "the permission bits do not bind root";
    TempDir dir;
    dir.write("net/3.MSG", "three");
    // Mode 0555 still lets the directory be listed and searched, so 3.MSG can be found, but no
    // entry can be added.
    dir.setMode("net", 0555);
    NetmailRequest r;
    r.toName = "AreaFix";
    r.fromName = "Sysop";
    r.password = "secret";
    r.commands = {"+A"};
    OneSerial serials;
    const std::unique_ptr<UpdateFiles> files = makeHostUpdateFiles(dir.path(), DriveMap());
    const NetmailStored result =
        storeMessageFile(*files, "net", composeNetmail(r, serials).message);
    // Write permission comes back before the checks, since entries cannot be removed from a
    // directory without it.
    dir.setMode("net", 0755);
    EXPECT_EQ(result.status, NetmailStored::Status::failed);
    EXPECT_EQ(result.reason, "net: cannot create a message in it: the directory is read-only");
    EXPECT_TRUE(dir.holdsOnly({"net"}));
    EXPECT_EQ(dir.read("net/3.MSG"), "three");
}

// A base reached through a link is opened only where the link leads to a file of the link's own
// owner, and the entry opened is the one that was looked at: never a link put in its place.
TEST(update_file_posix_test, a_link_to_a_base_of_another_owner_is_refused) {
    TempDir dir;
    dir.write("net.sqd", "base");
    ASSERT_EQ(symlink("net.sqd", dir.file("mine.sqd").c_str()), 0);
    const std::unique_ptr<UpdateFiles> files = makeHostUpdateFiles(dir.path(), DriveMap());
    std::unique_ptr<UpdateFile> file;
    // The same user made the link and its target, so the owners match and the link is followed.
    ASSERT_TRUE(files->openExisting("mine.sqd", file).ok());
    std::string bytes;
    ASSERT_TRUE(file->readAt(0, 4, bytes).ok());
    EXPECT_EQ(bytes, "base");

    // A new message file is never made through a link, not even a dangling one.
    ASSERT_EQ(symlink("elsewhere.msg", dir.file("1.MSG").c_str()), 0);
    bool taken = false;
    std::unique_ptr<UpdateFile> made;
    // The dangling link itself occupies the name 1.MSG. Creating through it would make
    // elsewhere.msg instead.
    EXPECT_FALSE(files->createNew("1.MSG", made, taken).ok());
    EXPECT_TRUE(taken);
    EXPECT_FALSE(dir.exists("elsewhere.msg"));

    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give the link another owner";
    // lchown changes the link and not net.sqd, so the link now belongs to 65534 and its target
    // still to root.
    ASSERT_EQ(lchown(dir.file("mine.sqd").c_str(), 65534, 65534), 0);
    std::unique_ptr<UpdateFile> refused;
    const FileResult opened = files->openExisting("mine.sqd", refused);
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(opened.reason, "it is a link to a file of another owner");
    EXPECT_FALSE(refused);
}

TEST(update_file_posix_test, a_new_file_takes_only_a_name_that_is_free) {
    TempDir dir;
    dir.write("net/work", "new");
    dir.write("net/5.MSG", "five");
    const std::unique_ptr<UpdateFiles> files = makeHostUpdateFiles(dir.path(), DriveMap());
    bool taken = false;
    // A plain POSIX rename would silently replace 5.MSG here.
    EXPECT_FALSE(files->moveNew("net/work", "net/5.MSG", taken).ok());
    EXPECT_TRUE(taken);
    EXPECT_EQ(dir.read("net/5.MSG"), "five");
    EXPECT_EQ(dir.read("net/work"), "new");
    ASSERT_TRUE(files->moveNew("net/work", "net/6.MSG", taken).ok());
    // The refused move left this flag true, so the successful one must have cleared it.
    EXPECT_FALSE(taken);
    EXPECT_EQ(dir.read("net/6.MSG"), "new");
    EXPECT_FALSE(dir.exists("net/work"));
}

}  // namespace
}  // namespace orfzelk
