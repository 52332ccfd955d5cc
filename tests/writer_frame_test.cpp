#include "writers/writer_frame.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/host.h"
#include "support/in_process.h"
#include "support/shown_steps.h"
#include "support/writer_run.h"
#include "writers/msged_writer.h"
#include "writers/squish_writer.h"

namespace orfzelk {
namespace {

using testing::InProcess;

// The two writers of new areas in their shared frame: the control file as the writer names it
// and as the test spells it on disk, an area line it holds, the backup it may hold already, and
// what the step shows before it writes the backup.
struct NewAreaWriterCase {
    testing::NewAreaWriterFunction writer;
    const char* controlName;
    const char* fileOnDisk;
    const char* backup;
    const char* missingMessage;
    std::string before;
    std::optional<std::string> oldBackup;
    const char* progress;
};

const NewAreaWriterCase kWriters[] = {
    {testing::insertSquishAreasShown, "squish.cfg", "squish.cfg", "squish.bak",
     "\n\rCouldn't open Squish.Cfg!\n\r", "EchoArea A C:\\A\r\n", "old backup",
     "\n\nMessage Base limiter not found! Check Squish.cfg ..\nAdding Orphan areas to your "
     "Squish.Cfg"},
    {testing::insertMsgedAreasShown, "msged.cfg", "MSGED.CFG", "msged.bak",
     "\n\rCouldn't open Msged.Cfg!\n\r", "Squish Echo A C:\\A A\r\n", std::nullopt,
     "\nAdding Orphan areas to your Msged.Cfg"},
};

const NewAreas kTest = {{"TEST", "TEST"}};

TEST(writer_frame_test, missing_file_ends_process_with_zero_and_touches_nothing) {
    for (const NewAreaWriterCase& c : kWriters) {
        InProcess run;
        EXPECT_EQ(c.writer(run.console, run.files, testing::writerSite(), kTest).update.status,
                  UpdateStatus::failed)
            << c.controlName;
        EXPECT_EQ(run.console.out, "\n") << c.controlName;
        EXPECT_EQ(run.console.direct, c.missingMessage) << c.controlName;
        EXPECT_FALSE(run.dir.exists(c.fileOnDisk)) << c.controlName;
        EXPECT_FALSE(run.dir.exists(c.backup)) << c.controlName;
    }
}

TEST(writer_frame_test, failed_update_ends_process_with_zero_and_leaves_files_alone) {
    for (const NewAreaWriterCase& c : kWriters) {
        for (const bool readOnlyDirectory : {false, true}) {
            if (readOnlyDirectory && !testing::host::readOnlyDirectoriesExist())
                continue;
            InProcess run;
            run.dir.write(c.fileOnDisk, c.before);
            if (c.oldBackup)
                run.dir.write(c.backup, *c.oldBackup);
            if (readOnlyDirectory) {
                run.dir.setMode(".", 0555);
            } else {
                run.dir.setMode(c.fileOnDisk, 0444);
            }
            EXPECT_EQ(c.writer(run.console, run.files, testing::writerSite(), kTest).update.status,
                      UpdateStatus::failed)
                << c.controlName;
            run.dir.setMode(".", 0755);
            EXPECT_EQ(run.dir.read(c.fileOnDisk), c.before) << c.controlName;
            if (c.oldBackup)
                EXPECT_EQ(run.dir.read(c.backup), *c.oldBackup) << c.controlName;
            else
                EXPECT_FALSE(run.dir.exists(c.backup)) << c.controlName;
            // A read-only file is refused before the step shows anything but its line feed; a
            // read-only directory refuses the backup after the progress line.
            const std::string name = c.controlName;
            EXPECT_EQ(run.console.out, readOnlyDirectory ? c.progress : "\n") << name;
            EXPECT_EQ(run.console.direct,
                      "\n\r! Can't update " + name + ": " +
                          (readOnlyDirectory ? "the backup " + std::string(c.backup) +
                                                   " could not be written (the directory is "
                                                   "read-only)"
                                             : std::string("the file is read-only")) +
                          "; " + name + " is unchanged.\n\r")
                << name;
        }
    }
}

}  // namespace
}  // namespace orfzelk
