/*
 * Gives a test its own directory on the real file system and clears it away when the object goes.
 * Names pass through file(), which puts them under the directory, before they reach the file
 * system. Contents are read and written in binary, so line ends stay as the test gave them.
 */
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/host.h"

namespace orfzelk::testing {

TempDir::TempDir() : path_(host::makeTemporaryDirectory()) {}

TempDir::~TempDir() {
    // Errors go into this code instead of being thrown, since a destructor must not throw.
    std::error_code ignored;
    // Read-only directories left by a test must not keep their contents from going.
    // A link is left as it is: its mode is its target's, which may lie outside.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // The mode is set before the iterator steps on, so a closed subdirectory is open by the
        // time it is entered.
        if (!it->is_symlink(ignored))
            host::setMode(it->path().string(), 0755);
    }
    host::setMode(path_, 0755);
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view name) const {
    // An absolute name replaces the directory instead of being joined to it.
    return (std::filesystem::path(path_) / std::filesystem::path(name)).make_preferred().string();
}

void TempDir::write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path target = file(name);
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + target.string());
}

std::string TempDir::read(std::string_view name) const {
    return readFileOrMissing(file(name));
}

bool TempDir::exists(std::string_view name) const {
    return std::filesystem::exists(file(name));
}

bool TempDir::isLink(std::string_view name) const {
    // symlink_status looks at the link itself, so a link whose target is gone still counts here,
    // while exists() says false for it.
    return std::filesystem::is_symlink(std::filesystem::symlink_status(file(name)));
}

bool TempDir::holdsSpelling(std::string_view name) const {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        // Compares with the names at the top level only, so a name with a separator never matches.
        if (entry.path().filename().string() == name)
            return true;
    }
    return false;
}

bool TempDir::holdsOnly(std::initializer_list<const char*> names) const {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path_))
        ++count;
    for (const char* name : names) {
        if (!exists(name))
            return false;
    }
    // Every name exists and the counts agree, so nothing else is there; this needs distinct names
    // from the top level.
    return count == names.size();
}

void TempDir::makeDirectory(std::string_view name) const {
    std::filesystem::create_directories(file(name));
}

void TempDir::setMode(std::string_view name, unsigned mode) const {
    host::setMode(file(name), mode);
}

void appendToFile(const std::string& path, std::string_view bytes) {
    // Append mode creates the file if it is not there.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFileOrMissing(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An empty file gives an empty string, which keeps it apart from one that cannot be opened.
    if (!in)
        return "<missing>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace orfzelk::testing
