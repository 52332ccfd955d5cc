#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "support/memory_file_system.h"
#include "support/scripted_console.h"

namespace orfzelk::testing {

// The files of a point in memory, with the calls of a TempDir that the tool tests use.
class MemoryDir {
  public:
    explicit MemoryDir(MemoryFileSystem& files) : files_(files) {}

    void write(std::string_view name, std::string_view bytes) const {
        files_.put(name, std::string(bytes));
    }
    // The file's bytes, or "<missing>" when there is none.
    std::string read(std::string_view name) const {
        const std::string* bytes = files_.get(name);
        return bytes == nullptr ? "<missing>" : *bytes;
    }
    bool exists(std::string_view name) const { return files_.get(name) != nullptr; }
    void remove(std::string_view name) const { files_.remove(name); }
    void setReadOnly(std::string_view name) const { files_.setReadOnly(name); }

  private:
    MemoryFileSystem& files_;
};

// One tool run in process on a point in memory: its files, a scripted console, and the record
// of what the run touched (`memory.written()`, `memory.removed()`).
struct InMemory {
    explicit InMemory(std::string keys = {}) : console(std::move(keys)) {}

    // Nothing written and nothing removed.
    bool touchedNothing() const { return memory.written().empty() && memory.removed().empty(); }

    ScriptedConsole console;
    MemoryFileSystem memory;
    FileSystem& files = memory;
    MemoryDir dir{memory};
};

}  // namespace orfzelk::testing
