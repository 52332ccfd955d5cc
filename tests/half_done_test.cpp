/*
 * Builds log texts by hand, passes them to halfDoneRun and checks two results: whether the last
 * run in the log left the control files out of step, and which tags it wrote to squish.cfg but not
 * to msged.cfg. An older half-done run stands in front of each non-empty case, so that an answer
 * taken from the wrong run shows.
 */
#include "main/half_done.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/in_process.h"

namespace orfzelk {
namespace {

// A set, so the comparison ignores the order of the tags and any repeats.
std::set<std::string> tagsOf(const HalfDoneRun& run) {
    return {run.editorTags.begin(), run.editorTags.end()};
}

// OLD went into squish.cfg and no line adds it to msged.cfg, so this run would give found and OLD
// if it were read in place of the run after it.
const std::string kEarlierRun = testing::dos(
    "+ 31 Dec 26 03:15:02 ORFZ added OLD squish.cfg C:\\FIDO\\Msg\\OLD\n"
    "+ 31 Dec 26 03:15:02 ORFZ backup squish.cfg squish.bak\n"
    "! 31 Dec 26 03:15:02 ORFZ the control files are out of step: squish.cfg was "
    "updated, msged.cfg and mail.bat were left behind\n");

TEST(half_done_test, the_last_run_alone_tells_what_is_left_to_finish) {
    const struct {
        const char* name;
        std::string lastRun;
        bool found;
        std::set<std::string> editorTags;
    } cases[] = {
        {"mail.bat could not be replaced",
         "+ 01 Jan 27 03:15:07 ORFZ added FIDO.HAM squish.cfg C:\\FIDO\\Msg\\FIDO.HAM\n"
         "+ 01 Jan 27 03:15:07 ORFZ added PASCAL squish.cfg C:\\FIDO\\Msg\\PASCAL\n"
         "+ 01 Jan 27 03:15:07 ORFZ backup squish.cfg squish.bak\n"
         "+ 01 Jan 27 03:15:07 ORFZ added FIDO.HAM msged.cfg C:\\FIDO\\Msg\\FIDO.HAM\n"
         "+ 01 Jan 27 03:15:07 ORFZ added PASCAL msged.cfg C:\\FIDO\\Msg\\PASCAL\n"
         "+ 01 Jan 27 03:15:07 ORFZ backup msged.cfg msged.bak\n"
         "! 01 Jan 27 03:15:07 ORFZ cannot update mail.bat: access is denied\n",
         true,
         {}},
        {"msged.cfg and mail.bat could not be replaced",
         "+ 01 Jan 27 03:15:07 ORFZ added FIDO.HAM squish.cfg C:\\FIDO\\Msg\\FIDO.HAM\n"
         "+ 01 Jan 27 03:15:07 ORFZ backup squish.cfg squish.bak\n"
         "! 01 Jan 27 03:15:07 ORFZ cannot update msged.cfg: the disk is full\n",
         true,
         {"FIDO.HAM"}},
        {"every file replaced",
         "+ 01 Jan 27 03:15:07 ORFZ added FIDO.HAM squish.cfg C:\\FIDO\\Msg\\FIDO.HAM\n"
         "+ 01 Jan 27 03:15:07 ORFZ backup squish.cfg squish.bak\n"
         "+ 01 Jan 27 03:15:07 ORFZ added FIDO.HAM msged.cfg C:\\FIDO\\Msg\\FIDO.HAM\n"
         "+ 01 Jan 27 03:15:07 ORFZ backup msged.cfg msged.bak\n"
         "+ 01 Jan 27 03:15:07 ORFZ added FIDO.HAM mail.bat C:\\FIDO\\Msg\\FIDO.HAM\n"
         "+ 01 Jan 27 03:15:07 ORFZ backup mail.bat mail.bak\n",
         false,
         {}},
        {"a later run that added nothing",
         "+ 01 Jan 27 03:15:07 ORFZ removed LOCAL squish.cfg C:\\FIDO\\Msg\\LOCAL\n"
         "+ 01 Jan 27 03:15:07 ORFZ backup squish.cfg squish.bak\n",
         false,
         {}},
        {"no log", "", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The "no log" case needs a wholly empty text; with the earlier run in front it would give
        // OLD.
        const std::string log =
            std::string(c.lastRun.empty() ? "" : kEarlierRun) + testing::dos(c.lastRun);
        const HalfDoneRun run = halfDoneRun(log);
        EXPECT_EQ(run.found, c.found);
        EXPECT_EQ(tagsOf(run), c.editorTags);
    }
    // The earlier run alone was half-done; lines of another form are passed over.
    const HalfDoneRun earlier = halfDoneRun("a line of another program\n" + kEarlierRun + "\n");
    EXPECT_TRUE(earlier.found);
    EXPECT_EQ(tagsOf(earlier), std::set<std::string>{"OLD"});
}

}  // namespace
}  // namespace orfzelk
