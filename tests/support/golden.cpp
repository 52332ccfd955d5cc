/*
 * Compares what a test produced with texts stored in the source tree, or rewrites those texts when
 * the environment asks for an update. A single result has a file of raw bytes; a table keeps many
 * keyed results of one test in one escaped text file. A table loads its file on construction,
 * notes each result as it is matched, and in an update run writes the noted results when it is
 * destroyed. Writing and parsing a table must stay exact inverses, or stored results would stop
 * matching.
 */
#include "support/golden.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace orfzelk::testing {
namespace {

// Every line of a value gets the body prefix, so a value that itself starts with "@@ " is not
// taken for a key.
constexpr std::string_view kKey = "@@ ";
constexpr std::string_view kBody = "| ";

std::string escaped(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        // Unsigned, so that bytes from 0x80 up do not turn negative where char is signed and print
        // as more than two hex digits.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            // The escape carries the newline; the real line break after it only makes the table
            // readable and is dropped again on parsing.
            out += "\\n\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte >= 0x7f) {
            // Holds a backslash, the x, two digits and the closing NUL.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// Takes upper case only, which is what escaped() writes; -1 for anything else.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and stays as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char kind = text[++i];
        if (kind == 'n') {
            out += '\n';
        } else if (kind == 'r') {
            out += '\r';
        } else if (kind == 't') {
            // Exactly two digits are taken, so "\x012" gives the byte 1 followed by the character
            // 2.
            out += '\t';
        } else if (kind == 'x' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            // Also turns a doubled backslash back into one.
            out += kind;
        }
    }
    return out;
}

// A test's temporary directory (support/temp_dir.h) differs from run to run: wherever a host path
// names one, as a failure does, the directory is written "<dir>" and the separators of the path
// after it "/", so that a stored text holds on every run and host.
std::string withoutTestDirectories(std::string bytes) {
    constexpr std::string_view kName = "orfzelk-test-";
    constexpr std::string_view kBefore = " (=\t\n\"'";
    constexpr std::string_view kAfter = " ;)\t\r\n\"'";
    for (std::size_t at = bytes.find(kName); at != std::string::npos; at = bytes.find(kName, at)) {
        std::size_t start = at;
        // Walks back to the start of the whole host path, drive included: "open
        // C:\T\orfzelk-test-a1\x\y;" becomes "open <dir>/x/y;".
        while (start > 0 && kBefore.find(bytes[start - 1]) == std::string_view::npos)
            --start;
        std::size_t end = at + kName.size();
        while (end < bytes.size() &&
               (std::isalnum(static_cast<unsigned char>(bytes[end])) != 0 || bytes[end] == '-'))
            ++end;
        bytes.replace(start, end - start, "<dir>");
        // Continues after the five characters of "<dir>", so the search moves forward and ends.
        at = start + 5;
        for (; at < bytes.size() && kAfter.find(bytes[at]) == std::string_view::npos; ++at) {
            if (bytes[at] == '\\')
                bytes[at] = '/';
        }
    }
    return bytes;
}

}  // namespace

bool updatingGolden() {
    const char* update = std::getenv("ORFZELK_GOLDEN_UPDATE");
    return update != nullptr && std::string_view(update) == "1";
}

::testing::AssertionResult matchesGolden(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path =
        std::filesystem::path(ORFZELK_SOURCE_DIR) / "tests" / "golden" / name;
    if (updatingGolden()) {
        std::filesystem::create_directories(path.parent_path());
        // Binary, so that line ends are stored as given on every host.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return ::testing::AssertionFailure() << "cannot write " << path.string();
        return ::testing::AssertionSuccess();
    }
    const std::string stored = goldenBytes(name);
    if (stored == bytes)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << ": got\n"
                                         << goldenTableText({{"now", bytes}}) << "stored\n"
                                         << goldenTableText({{"stored", stored}});
}

// The map hands out keys in sorted order, so the text does not depend on the order in which a test
// matched them. Keys are written unescaped and must hold no newline. An empty value gives a key
// line without body lines.
std::string goldenTableText(const std::map<std::string, std::string>& entries) {
    std::string text;
    for (const auto& [key, bytes] : entries) {
        text += std::string(kKey) + key + "\n";
        const std::string body = escaped(bytes);
        std::size_t at = 0;
        while (at < body.size()) {
            const std::size_t end = body.find('\n', at);
            const std::size_t stop = end == std::string::npos ? body.size() : end;
            text += std::string(kBody) + body.substr(at, stop - at) + "\n";
            // Steps over the line break; a value ending in a newline therefore gets no empty body
            // line after it.
            at = stop + 1;
        }
    }
    return text;
}

std::map<std::string, std::string> goldenTableEntries(std::string_view text) {
    std::map<std::string, std::string> entries;
    // Points into the map, whose elements stay in place as further keys are inserted.
    std::string* current = nullptr;
    std::string body;
    const auto close = [&] {
        if (current != nullptr)
            *current = unescaped(body);
        body.clear();
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        const std::string_view line = text.substr(at, stop - at);
        at = stop + 1;
        if (line.starts_with(kKey)) {
            // Stores the body collected so far under the previous key, so it must come before
            // current moves on.
            close();
            current = &entries[std::string(line.substr(kKey.size()))];
        } else if (line.starts_with(kBody)) {
            // Joined without a line break, since the escapes already hold the newlines of the
            // value. Lines with neither prefix are skipped.
            body += line.substr(kBody.size());
        }
    }
    // No key line follows the last entry to close it.
    close();
    return entries;
}

GoldenTable::GoldenTable() {
    // Null outside a running test; the table is then named "none".
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::string(ORFZELK_SOURCE_DIR) + "/tests/golden/tables/" +
            (test == nullptr ? "none" : std::string(test->test_suite_name()) + "/" + test->name()) +
            ".txt";
    if (!updatingGolden())
        stored_ = goldenTableEntries(readFileOrMissing(path_));
}

GoldenTable::~GoldenTable() {
    // A test that was skipped, or that failed otherwise, leaves the stored table as it is.
    if (!updatingGolden() || ::testing::Test::IsSkipped() || ::testing::Test::HasFailure())
        return;
    // Names of parameterized tests contain slashes, so the path may need further directories.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << goldenTableText(seen_);
    // A destructor has no result to return, so the failure is added to the running test.
    if (!out)
        ADD_FAILURE() << "cannot write " << path_;
}

::testing::AssertionResult GoldenTable::matches(const std::string& key, const std::string& given) {
    // Both the stored and the compared form are the cleaned one, so the directory of this run does
    // not matter.
    const std::string bytes = withoutTestDirectories(given);
    seen_[key] = bytes;
    if (updatingGolden())
        return ::testing::AssertionSuccess();
    // Looked up with find, so that a missing key is reported and not inserted as an empty value.
    const auto found = stored_.find(key);
    if (found == stored_.end())
        return ::testing::AssertionFailure() << "\"" << key << "\" is not stored in " << path_
                                             << " (scripts/update-golden.sh writes it)";
    if (found->second == bytes)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << key << ": got\n"
                                         << goldenTableText({{"now", bytes}}) << "stored\n"
                                         << goldenTableText({{"stored", found->second}});
}

}  // namespace orfzelk::testing
