#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "support/host.h"

namespace orfzelk::testing {

// A fresh directory for one test, removed with everything in it at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The host path of a name inside the directory ("a/b" has the host's separators).
    std::string file(std::string_view name) const;

    // Writes a file (creating directories on the way); relative names are inside the directory.
    void write(std::string_view name, std::string_view bytes) const;
    std::string read(std::string_view name) const;
    bool exists(std::string_view name) const;
    // Whether the entry is a symbolic link itself, whatever it leads to.
    bool isLink(std::string_view name) const;
    // Whether the directory holds an entry of exactly this spelling (exists() follows the host's
    // rules, which on Windows ignore case).
    bool holdsSpelling(std::string_view name) const;
    // Whether the directory holds these entries and nothing else.
    bool holdsOnly(std::initializer_list<const char*> names) const;
    void makeDirectory(std::string_view name) const;
    void setMode(std::string_view name, unsigned mode) const;

  private:
    std::string path_;
};

// Adds bytes at the end of a file, as a peer that takes no run lock would.
void appendToFile(const std::string& path, std::string_view bytes);

// Reads a whole file, or "<missing>" when it does not exist.
std::string readFileOrMissing(const std::string& path);

}  // namespace orfzelk::testing
