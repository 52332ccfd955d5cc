#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace orfzelk {

// The tag of an area line of squish.cfg: the word after its keyword, for the echo areas and the
// netmail, local, bad-message and dupe areas alike. Empty for any other line, and for an
// indented one.
std::string_view squishAreaTag(std::string_view line);

// The message base of such an area line as the tosser reads it: the word after the tag.
std::string_view squishAreaBase(std::string_view line);

// A message base path as the file system resolves it rather than as it is written: the drive,
// then the directories from the root (or from the current directory, for a relative path),
// ASCII case folded; empty and "." components dropped, ".." taking back the one before it.
struct MessageBaseKey {
    char drive = 0;    // upper-case letter, or 0 when the path names none
    std::string path;  // "\A\B" from the root, "A\B" relative
};
MessageBaseKey messageBaseKey(std::string_view dosPath);

// Message bases in use. A path without a drive letter lies on the drive the tools run from,
// which may be any: it is the same base as the same path on every drive.
class MessageBases {
  public:
    void add(std::string_view dosPath);
    bool contains(std::string_view dosPath) const;

  private:
    // For each path, the drives it is used on (0 for none named).
    std::unordered_map<std::string, std::string> drives_;
};

}  // namespace orfzelk
