#pragma once

#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace orfzelk::testing {

// A file under tests/golden, byte for byte ("<missing>" when there is none): a stored transcript
// of a whole run ("transcripts/<case>/stdout", ".../files/squish.cfg") or a fixture. The
// transcripts are written anew by scripts/update-golden.sh.
inline std::string goldenBytes(std::string_view name) {
    return readFileOrMissing(std::string(ORFZELK_SOURCE_DIR) + "/tests/golden/" +
                             std::string(name));
}

// One stored run of tests/golden/transcripts: what it printed and left.
struct GoldenRun {
    std::string name;
    std::string out() const { return goldenBytes("transcripts/" + name + "/stdout"); }
    std::string err() const { return goldenBytes("transcripts/" + name + "/stderr"); }
    std::string file(std::string_view path) const {
        return goldenBytes("transcripts/" + name + "/files/" + std::string(path));
    }
};

}  // namespace orfzelk::testing
