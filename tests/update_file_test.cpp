/*
 * Runs the netmail writers on real files, so that name matching, byte-range locks and exclusive
 * creation are those of the host. The tests lay down a Squish base or numbered message files, pass
 * the message from request() to appendToSquishNetmail or storeMessageFile, and then read the files
 * back, either to parse the new message or to see that nothing changed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "common/update_file.h"
#include "support/described_squish.h"
#include "support/squish_base_writer.h"
#include "support/temp_dir.h"
#include "writers/netmail_message.h"
#include "writers/squish_netmail.h"
#include "writers/stored_message.h"

namespace orfzelk {
namespace {

using testing::TempDir;
namespace described = testing::described;

class OneSerial final : public MsgidSerials {
  public:
    std::uint32_t next() override { return 7; }
};

NetmailMessage request() {
    NetmailRequest r;
    r.toName = "AreaFix";
    r.fromName = "Sysop";
    r.password = "pw";
    r.from = {2, 5020, 1, 7};
    r.to = {2, 5020, 1, 0};
    r.commands = {"-FIDO.TEST"};
    r.version = "1.0";
    OneSerial serials;
    return composeNetmail(r, serials).message;
}

// A base of two messages on the disk, as NETMAIL.SQD and NETMAIL.SQI.
void writeBase(const TempDir& dir) {
    const testing::SquishBase base =
        testing::makeSquishBase({{"\x01MSGID: 1", "one\r"}, {"\x01MSGID: 2", "two\r"}});
    std::string index;
    // Three 32-bit values go in for each message: its entry from base.frames, its number and a
    // zero, which makes 24 bytes for the two.
    for (const std::uint32_t value : {base.frames[0], 1u, 0u, base.frames[1], 2u, 0u}) {
        // The low byte goes first whatever the host's byte order, so 2 is stored as 02 00 00 00.
        for (int b = 0; b < 4; ++b)
            index += static_cast<char>((value >> (8 * b)) & 0xFF);
    }
    dir.write("NETMAIL.SQD", base.bytes);
    dir.write("NETMAIL.SQI", index);
}

TEST(update_file_test, a_base_on_the_disk_is_appended_to_through_names_in_any_case) {
    TempDir dir;
    writeBase(dir);
    const std::unique_ptr<UpdateFiles> files = makeHostUpdateFiles(dir.path(), DriveMap());
    // The lower-case name without an extension has to find both NETMAIL.SQD and NETMAIL.SQI.
    const NetmailStored result = appendToSquishNetmail(*files, "netmail", request());
    ASSERT_TRUE(result.ok()) << result.reason;
    EXPECT_EQ(result.number, 3u);
    const std::optional<described::Base> base =
        described::readBase(dir.read("NETMAIL.SQD"), dir.read("NETMAIL.SQI"));
    ASSERT_TRUE(base);
    ASSERT_EQ(base->messages.size(), 3u);
    EXPECT_EQ(base->messages.back().to, "AreaFix");
    EXPECT_TRUE(dir.holdsOnly({"NETMAIL.SQD", "NETMAIL.SQI"}));
}

TEST(update_file_test, a_lock_of_byte_zero_keeps_out_every_other_open) {
    TempDir dir;
    writeBase(dir);
    const std::unique_ptr<UpdateFiles> files = makeHostUpdateFiles(dir.path(), DriveMap());
    std::unique_ptr<UpdateFile> holder;
    std::unique_ptr<UpdateFile> other;
    ASSERT_TRUE(files->openExisting("NETMAIL.SQD", holder).ok());
    // Both handles belong to one process, so the lock must also conflict between two opens there,
    // which classic POSIX record locks do not.
    ASSERT_TRUE(files->openExisting("NETMAIL.SQD", other).ok());
    FileResult why;
    ASSERT_EQ(holder->tryLockRange(0, 1, why), RangeLock::held);
    EXPECT_EQ(other->tryLockRange(0, 1, why), RangeLock::busy);
    EXPECT_EQ(other->tryLockRange(1, 1, why), RangeLock::held);  // only byte 0 is taken
    other->unlockRange(1, 1);

    const std::string data = dir.read("NETMAIL.SQD");
    const std::string index = dir.read("NETMAIL.SQI");
    const auto start = std::chrono::steady_clock::now();
    // The append opens the base for itself while holder still has byte 0, so it can only wait and
    // then give up as busy.
    const NetmailStored result = appendToSquishNetmail(*files, "NETMAIL", request());
    // The clock was started before the call, so a writer that gave up at the first busy answer
    // would fail here.
    EXPECT_GE(std::chrono::steady_clock::now() - start, kSquishLockWait);
    EXPECT_EQ(result.status, NetmailStored::Status::busy);
    EXPECT_EQ(dir.read("NETMAIL.SQD"), data);
    EXPECT_EQ(dir.read("NETMAIL.SQI"), index);

    holder->unlockRange(0, 1);
    // Byte 0 can be taken again once holder lets go, so the busy answers came from its lock alone.
    EXPECT_EQ(other->tryLockRange(0, 1, why), RangeLock::held);
}

TEST(update_file_test, message_files_are_made_exclusively_after_the_highest_number) {
    TempDir dir;
    dir.write("net/2.MSG", "two");
    dir.write("net/9.msg", "nine");
    const std::unique_ptr<UpdateFiles> files = makeHostUpdateFiles(dir.path(), DriveMap());
    const NetmailStored result = storeMessageFile(*files, "NET", request());
    ASSERT_TRUE(result.ok()) << result.reason;
    // The lower-case 9.msg counts as well, so the highest number is 9 and the next is 10; the gap
    // after 2 is not filled.
    EXPECT_EQ(result.number, 10u);
    const std::optional<described::StoredMessage> m =
        described::readStoredMessage(dir.read("net/10.MSG"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->toUserName, "AreaFix");
    EXPECT_EQ(dir.read("net/9.msg"), "nine");

    std::unique_ptr<UpdateFile> file;
    bool taken = false;
    // The backslash and the upper-case directory lead to the net/10.MSG just stored, so the name
    // is reported as taken.
    EXPECT_FALSE(files->createNew("NET\\10.MSG", file, taken).ok());
    EXPECT_TRUE(taken);
    // A directory that does not exist makes the store fail.
    EXPECT_FALSE(storeMessageFile(*files, "NOWHERE", request()).ok());
}

}  // namespace
}  // namespace orfzelk
