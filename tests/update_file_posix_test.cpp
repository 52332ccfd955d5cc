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
    dir.setMode("net", 0755);
    EXPECT_EQ(result.status, NetmailStored::Status::failed);
    EXPECT_EQ(result.reason, "net\\4.MSG: cannot create it: the directory is read-only");
    EXPECT_TRUE(dir.holdsOnly({"net"}));
    EXPECT_EQ(dir.read("net/3.MSG"), "three");
}

}  // namespace
}  // namespace orfzelk
