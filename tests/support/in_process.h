#pragma once

#include <memory>
#include <string>

#include "common/files.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace orfzelk::testing {

// One tool run in process: a temporary directory as the current directory (drive C: maps to it
// as well) and a scripted console.
struct InProcess {
    explicit InProcess(std::string keys = {})
        : console(std::move(keys)),
          hostFiles(makeHostFileSystem(dir.path(), drivesAtDir())),
          files(*hostFiles) {}

    DriveMap drivesAtDir() const {
        DriveMap drives;
        drives.set('C', dir.path());
        return drives;
    }

    TempDir dir;
    ScriptedConsole console;
    std::unique_ptr<FileSystem> hostFiles;
    FileSystem& files;
};

// Text with DOS line ends: every "\n" becomes "\r\n".
std::string dos(std::string_view text);

}  // namespace orfzelk::testing
