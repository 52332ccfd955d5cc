#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/ascii_case_set.h"
#include "common/files.h"

namespace orfzelk {

// The tag of an area line of squish.cfg: the word after its keyword, for the echo areas and the
// netmail, local, bad-message and dupe areas alike. Empty for any other line, and for an
// indented one.
std::string_view squishAreaTag(std::string_view line);

// The message base of such an area line as the tosser reads it: the word after the tag.
std::string_view squishAreaBase(std::string_view line);

// Where message bases lie on the host, for telling whether two spellings name one base. A base
// is a name in a directory (a Squish base is the files of that name with their extensions, a
// Fido base the directory of that name): the directory is the place the file system resolves
// it to (FileReader::canonicalPath), looked up once for each spelling; the name is compared
// ignoring ASCII case.
class BaseLocator {
  public:
    explicit BaseLocator(FileReader& files) : files_(files) {}

    // A base path taken apart without a look at the disk: its directory as DOS text, and its
    // last name upper-cased. Two paths with different names are never one base.
    struct Parts {
        std::string directory;
        std::string name;
    };
    static Parts split(std::string_view dosPath);
    // The last name of a base path as its text shows it, for a quick test that a path cannot be
    // a given base: nothing when the text does not show it (it ends in "..").
    static std::optional<std::string_view> writtenName(std::string_view dosPath);
    // The place the base names: equal for two spellings of one base, and only for them.
    std::string keyOf(const Parts& parts);
    std::string keyOf(std::string_view dosPath) { return keyOf(split(dosPath)); }

  private:
    FileReader& files_;
    std::unordered_map<std::string, std::string> directories_;  // DOS text -> host place
};

// Message bases in use. Only the bases of the same name as a path asked about are ever located,
// so that a large file costs a look at the disk only for the few paths that could match.
class MessageBases {
  public:
    explicit MessageBases(BaseLocator& locator) : locator_(locator) {}

    void add(std::string_view dosPath);
    bool contains(std::string_view dosPath);

  private:
    struct Named {
        std::vector<std::string> unlocated;  // directories not yet looked up
        std::unordered_set<std::string> keys;
    };
    BaseLocator& locator_;
    std::unordered_map<std::string, Named, AsciiCaseHash, AsciiCaseEqual> named_;  // by name
};

}  // namespace orfzelk
