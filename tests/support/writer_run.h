#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/control_files.h"
#include "common/session.h"
#include "support/in_process.h"

namespace orfzelk::testing {

// What one run of a writer of new areas left: its exit code (none when it returned), its control
// file and backup afterwards, the console's two outputs, and whether it said it updated the file.
struct WriterRun {
    std::optional<int> exitCode;
    std::string file;
    std::string backup;
    std::string out;
    std::string direct;
    bool updated = false;
};

// Runs `writer` on a point whose only file is `files.control` with `content`, with these names
// pending, the message root C:\MAIL\Msg and the boss node 9:99/99.
inline WriterRun runWriter(bool (*writer)(Session&), const ControlFileNames& files,
                           const std::string& content, const std::vector<std::string>& pending) {
    InProcess run;
    run.session.site.messagePath = "C:\\MAIL\\Msg";
    run.session.site.bossNodeAddress = "9:99/99";
    run.session.pendingAreas.names = pending;
    const std::string control(files.control);
    const std::string backup(files.backup);
    run.dir.write(control, content);
    bool updated = false;
    const std::optional<int> exitCode =
        run.run([&](Session& session) { updated = writer(session); });
    return {exitCode,        run.dir.read(control), run.dir.read(backup),
            run.console.out, run.console.direct,    updated};
}

}  // namespace orfzelk::testing
