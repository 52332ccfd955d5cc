/*
 * Checks that a removal stands when file modes keep its areafix request from being sent. Both
 * tests build a RequestPoint, change a mode once the point is set up, and run --remove. They
 * expect exit status 0 and FIDO.TEST gone from squish.cfg, with the unsent request showing only as
 * a message in the console's direct output.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "areafix_point.h"
#include "support/text_assertions.h"

namespace orfzelk {
namespace {

using testing::holds;
using testing::RequestPoint;

TEST(areafix_request_posix_test, a_setting_file_others_may_read_sends_nothing) {
    const struct {
        unsigned mode;
        const char* text;
    } modes[] = {{0640, "0640"}, {0604, "0604"}, {0660, "0660"}, {0644, "0644"}};
    for (const auto& [mode, text] : modes) {
        SCOPED_TRACE(text);
        RequestPoint point("NetArea NETMAIL C:\\FIDO\\NETMAIL -$\n");
        testing::putEmptyBase(point.dir);
        // Replaces the 0600 that RequestPoint sets. Every mode in the table lets the group or
        // others read, and 0604 covers others without the group.
        point.dir.setMode("orfzelk.cfg", mode);
        const std::string data = point.dir.read("FIDO/NETMAIL.SQD");
        EXPECT_EQ(point.run({"--remove", "FIDO.TEST"}), 0);
        EXPECT_TRUE(point.removed());
        EXPECT_EQ(point.console.direct,
                  "orfzelk: no areafix request was written: orfzelk.cfg holds the areafix "
                  "password and others may read it (mode " +
                      std::string(text) +
                      "); chmod 600 orfzelk.cfg lets it be sent; the removal stands, and "
                      "--request can send it later\n");
        EXPECT_EQ(point.dir.read("FIDO/NETMAIL.SQD"), data);
        // The refusal comes before a serial is stored, so orfzelk.mid is never created.
        EXPECT_FALSE(point.dir.exists("orfzelk.mid"));
    }
}

TEST(areafix_request_posix_test, a_read_only_netmail_directory_is_reported_and_the_removal_stands) {
    if (geteuid() == 0)
        GTEST_SKIP() << "the permission bits do not bind root";
    RequestPoint point("NetArea NETMAIL C:\\FIDO\\NETMAIL\n");
    point.dir.makeDirectory("FIDO/NETMAIL");
    // 0555 keeps read and search permission, so the directory can still be listed but no file can
    // be created in it.
    point.dir.setMode("FIDO/NETMAIL", 0555);
    EXPECT_EQ(point.run({"--remove", "FIDO.TEST"}), 0);
    point.dir.setMode("FIDO/NETMAIL", 0755);
    EXPECT_TRUE(point.removed());
    EXPECT_TRUE(
        holds(point.console.direct,
              "C:\\FIDO\\NETMAIL: cannot create a message in it: the directory is read-only; the "
              "removal stands"));
}

}  // namespace
}  // namespace orfzelk
