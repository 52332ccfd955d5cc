#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/files.h"
#include "common/process_end.h"
#include "common/scripted_console.h"
#include "common/session.h"
#include "support/temp_dir.h"

namespace orfzelk::testing {

// One tool run in process: a temporary directory as the current directory (drive C: maps to it
// as well), a scripted console and a fresh session.
struct InProcess {
    explicit InProcess(std::string keys = {})
        : console(std::move(keys)),
          hostFiles(makeHostFileSystem(dir.path(), drivesAtDir())),
          files(*hostFiles),
          session(console, files) {}

    DriveMap drivesAtDir() const {
        DriveMap drives;
        drives.set('C', dir.path());
        return drives;
    }

    // Runs `tool`; gives the exit code when it ended the process, nothing when it returned.
    std::optional<int> run(const std::function<void(Session&)>& tool) {
        try {
            tool(session);
        } catch (const ProcessEnd& end) {
            return end.exitCode;
        }
        return std::nullopt;
    }

    TempDir dir;
    ScriptedConsole console;
    std::unique_ptr<FileSystem> hostFiles;
    FileSystem& files;
    Session session;
};

// Text with DOS line ends: every "\n" becomes "\r\n".
std::string dos(std::string_view text);

}  // namespace orfzelk::testing
