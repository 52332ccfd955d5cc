#pragma once

#include <gtest/gtest.h>

#include <map>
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

// Whether `bytes` are exactly those of the file tests/golden/<name>; while updating, the file is
// written anew with them instead.
::testing::AssertionResult matchesGolden(const std::string& name, const std::string& bytes);

// Whether the tests write the stored bytes anew instead of comparing them
// (ORFZELK_GOLDEN_UPDATE=1, as scripts/update-golden.sh sets it).
bool updatingGolden();

// The whole texts that one test expects, stored in tests/golden/tables/<suite>/<test>.txt: a key
// and its bytes for each, the control bytes escaped so that a change reads well in a diff. While
// updating, the table records what the test's runs gave and writes itself anew when it goes, so
// it lives as long as the test that makes it.
class GoldenTable {
  public:
    GoldenTable();
    ~GoldenTable();
    GoldenTable(const GoldenTable&) = delete;
    GoldenTable& operator=(const GoldenTable&) = delete;

    // Whether `bytes` are exactly the stored bytes of `key`, a test's temporary directory in them
    // written "<dir>".
    ::testing::AssertionResult matches(const std::string& key, const std::string& bytes);

  private:
    std::string path_;
    std::map<std::string, std::string> stored_;
    std::map<std::string, std::string> seen_;
};

// The table's form of some bytes, and back.
std::string goldenTableText(const std::map<std::string, std::string>& entries);
std::map<std::string, std::string> goldenTableEntries(std::string_view text);

}  // namespace orfzelk::testing
