#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/echo_area_table.h"
#include "common/point_files.h"
#include "common/run_values.h"
#include "main/adding_dialogues.h"
#include "support/in_process.h"
#include "support/shown_steps.h"
#include "support/text_assertions.h"
#include "writers/new_areas.h"
#include "writers/writer_frame.h"

namespace orfzelk::testing {

// The writers of new areas as the adding dialogues call them.
using NewAreaWriterFunction = FileUpdate (*)(Console&, FileSystem&, const SiteConfig&,
                                             const NewAreas&);

// What one run of a writer of new areas left: the status of its update, its control file and
// backup afterwards, and the console's two outputs.
struct WriterRun {
    UpdateStatus status = UpdateStatus::failed;
    std::string file;
    std::string backup;
    std::string out;
    std::string direct;
};

// The site of the writer tests: the message root C:\MAIL\Msg and the boss node 9:99/99.
inline SiteConfig writerSite() {
    SiteConfig site;
    site.messagePath = "C:\\MAIL\\Msg";
    site.bossNodeAddress = "9:99/99";
    return site;
}

// Runs `writer` on a point whose only file is `files.control` with `content`, with these names
// pending and settled first.
inline WriterRun runWriter(NewAreaWriterFunction writer, const ControlFileNames& files,
                           const std::string& content, const std::vector<std::string>& pending) {
    InProcess run;
    const SiteConfig site = writerSite();
    const std::string control(files.control);
    const std::string backup(files.backup);
    run.dir.write(control, content);
    const NewAreas newAreas = settleShowing(run.console, run.files, site, {pending},
                                            readSquishCfg(run.files), readMsgedCfg(run.files));
    const FileUpdate result = writer(run.console, run.files, site, newAreas);
    return {result.update.status, run.dir.read(control), run.dir.read(backup), run.console.out,
            run.console.direct};
}

// One case of a writer's block rules: the file before, the names pending, the file after.
struct BlockRuleCase {
    const char* what;
    std::string before;
    std::vector<std::string> pending;
    std::string after;
};

// Runs `writer` over each case. A file that gets no new line is abandoned: untouched, without a
// backup, and not reported as edited; one that gets lines is changed and backed up.
template <std::size_t N>
void expectBlockRules(NewAreaWriterFunction writer, const ControlFileNames& files,
                      const BlockRuleCase (&cases)[N]) {
    for (const BlockRuleCase& c : cases) {
        const WriterRun run = runWriter(writer, files, c.before, c.pending);
        EXPECT_EQ(run.file, c.after) << c.what;
        const bool gotLines = c.after != c.before;
        EXPECT_EQ(run.status, gotLines ? UpdateStatus::changed : UpdateStatus::abandoned) << c.what;
        EXPECT_EQ(run.backup, gotLines ? c.before : "<missing>") << c.what;
        EXPECT_TRUE(holdsIf(gotLines, run.out, "editing complete")) << c.what;
        EXPECT_TRUE(holdsIf(!gotLines, run.out, "left unchanged")) << c.what;
    }
}

}  // namespace orfzelk::testing
