#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/golden.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

// Whole runs of the built program, byte for byte. Each directory under tests/golden/transcripts
// is one run:
//   point    the point it starts from: "examples" (the sample point) or the name of a point
//            under tests/golden/points
//   args     the arguments, one a line
//   stdin    all of standard input (the keys of a dialogue)
//   stdout, stderr, exit, files/   what the run printed, its exit code, and every file of the
//            point afterwards
// The point's directory is named <point> in the output, and the lock file's process id <pid>.
// With ORFZELK_GOLDEN_UPDATE=1 the runs write stdout, stderr, exit and files/ anew instead of
// comparing them (scripts/update-golden.sh), for review with git diff.
namespace orfzelk::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kGolden = fs::path(ORFZELK_SOURCE_DIR) / "tests" / "golden";
constexpr std::string_view kLockFile = "orfzelk.lck";
constexpr std::string_view kLogFile = "orfzelk.log";

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        ADD_FAILURE() << "cannot write " << path.string();
}

std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(kGolden / "transcripts", error)) {
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty())
        return;
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// What varies from run to run: the point's directory, as given and in either kind of slash, and
// the separators of a host path inside it, as "/".
std::string normalised(std::string text, const std::string& directory) {
    for (const std::string& spelling : {directory, fs::path(directory).generic_string(),
                                        fs::path(directory).make_preferred().string()})
        replaceAll(text, spelling, "<point>");
    constexpr std::string_view kPoint = "<point>";
    constexpr std::string_view kPathEnd = " ;)\t\r\n\"";
    for (std::size_t at = text.find(kPoint); at != std::string::npos; at = text.find(kPoint, at)) {
        at += kPoint.size();
        for (; at < text.size() && kPathEnd.find(text[at]) == std::string_view::npos; ++at) {
            if (text[at] == '\\')
                text[at] = '/';
        }
    }
    return text;
}

// The lock file notes the process id of the run that took it.
std::string withoutProcessId(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] >= '0' && bytes[i] <= '9') {
            while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9')
                ++i;
            out += "<pid>";
        } else {
            out += bytes[i++];
        }
    }
    return out;
}

// The refuse file dates the tags that a removal wrote into it, and so does a dry run's diff.
std::string withoutRemovalDates(std::string bytes) {
    constexpr std::string_view kRemoved = "; removed ";
    constexpr std::size_t kDateSize = 18;  // "01 Jan 27 03:12:44"
    for (std::size_t at = bytes.find(kRemoved); at != std::string::npos;
         at = bytes.find(kRemoved, at + 1)) {
        const std::size_t date = at + kRemoved.size();
        if (bytes.size() - date >= kDateSize)
            bytes.replace(date, kDateSize, "<date>");
    }
    return bytes;
}

// An areafix request takes its date and its MSGID serial from the clock: a dry run shows them in
// the message's "Date:" line, after "MSGID: <address> " and in its "request" fact.
std::string withoutRequestClock(std::string text) {
    constexpr std::string_view kDate = "  Date:       ";
    for (std::size_t at = text.find(kDate); at != std::string::npos;
         at = text.find(kDate, at + 1)) {
        const std::size_t from = at + kDate.size();
        text.replace(from, text.find('\n', from) - from, "<date>");
    }
    constexpr std::size_t kSerialSize = 8;
    for (const std::string_view key :
         {std::string_view("MSGID: "), std::string_view("request\t")}) {
        for (std::size_t at = text.find(key); at != std::string::npos;
             at = text.find(key, at + 1)) {
            const std::size_t blank = text.find(' ', at + key.size());
            if (blank == std::string::npos || blank > text.find('\n', at) ||
                text.size() - blank - 1 < kSerialSize)
                continue;
            text.replace(blank + 1, kSerialSize, "<serial>");
        }
    }
    return text;
}

// The log dates each line: "+ 01 Jan 27 03:12:44 ORFZ ..." becomes "+ <date> ORFZ ...".
std::string withoutDates(const std::string& bytes) {
    constexpr std::string_view kSample = "01 Jan 27 03:12:44";
    std::string out;
    std::size_t line = 0;
    while (line < bytes.size()) {
        std::size_t end = bytes.find('\n', line);
        end = end == std::string::npos ? bytes.size() : end + 1;
        std::string text = bytes.substr(line, end - line);
        if (text.size() > 2 + kSample.size() && (text[0] == '+' || text[0] == '!') &&
            text[1] == ' ')
            text.replace(2, kSample.size(), "<date>");
        out += text;
        line = end;
    }
    return out;
}

// The report of the unattended forms ends each line in CR LF on Windows, the dialogues keep
// their bytes: the stored transcripts hold LF alone, and every line must have had its CR.
std::string withoutHostLineEnds(const std::string& text, bool unattended) {
#if defined(_WIN32)
    if (!unattended)
        return text;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "a line without CR LF at " << i;
            if (!out.empty() && out.back() == '\r')
                out.pop_back();
        }
        out += text[i];
    }
    return out;
#else
    static_cast<void>(unattended);
    return text;
#endif
}

using Files = std::map<std::string, std::string>;

Files filesUnder(const fs::path& directory) {
    Files files;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(directory, error)) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = fs::relative(entry.path(), directory).generic_string();
        files[name] = bytesOf(entry.path());
    }
    return files;
}

struct Transcript {
    std::string out;
    std::string err;
    std::string exit;
    Files files;
};

Transcript stored(const fs::path& dir) {
    return {bytesOf(dir / "stdout"), bytesOf(dir / "stderr"), bytesOf(dir / "exit"),
            filesUnder(dir / "files")};
}

void store(const fs::path& dir, const Transcript& transcript) {
    writeBytes(dir / "stdout", transcript.out);
    writeBytes(dir / "stderr", transcript.err);
    writeBytes(dir / "exit", transcript.exit);
    fs::remove_all(dir / "files");
    for (const auto& [name, bytes] : transcript.files)
        writeBytes(dir / "files" / fs::path(name), bytes);
}

Transcript run(const fs::path& dir) {
    const std::string point = linesOf(bytesOf(dir / "point")).at(0);
    const TempDir work;
    fs::copy(point == "examples" ? fs::path(ORFZELK_SOURCE_DIR) / "examples"
                                 : kGolden / "points" / point,
             work.path(), fs::copy_options::recursive);
    // A setting file that holds the areafix password is kept from the other users, as it must be.
    if (const fs::path settings = fs::path(work.path()) / "orfzelk.cfg"; fs::exists(settings))
        fs::permissions(settings, fs::perms::owner_read | fs::perms::owner_write);
    const std::vector<std::string> arguments = linesOf(bytesOf(dir / "args"));
    const bool unattended = !arguments.empty() && arguments.front().starts_with("--");
    const ProgramRun done = runOrfzelkBinary(
        arguments, {work.path(), bytesOf(dir / "stdin"), {{"ORFZELK_DRIVE_C", work.path()}}, 20s});
    EXPECT_FALSE(done.timedOut);
    // A dry run's diff of the refuse file shows the date of a removal as well.
    Transcript transcript{withoutRequestClock(withoutRemovalDates(
                              normalised(withoutHostLineEnds(done.out, unattended), work.path()))),
                          normalised(withoutHostLineEnds(done.err, unattended), work.path()),
                          std::to_string(done.exitCode) + "\n", filesUnder(work.path())};
    if (const auto lock = transcript.files.find(std::string(kLockFile));
        lock != transcript.files.end())
        lock->second = withoutProcessId(lock->second);
    if (const auto log = transcript.files.find(std::string(kLogFile));
        log != transcript.files.end())
        log->second = normalised(withoutDates(withoutHostLineEnds(log->second, true)), work.path());
    if (const auto refuse = transcript.files.find("orfzelk.ref"); refuse != transcript.files.end())
        refuse->second = withoutRemovalDates(refuse->second);
    return transcript;
}

class golden_transcripts_test : public ::testing::TestWithParam<std::string> {};

TEST_P(golden_transcripts_test, the_run_prints_and_leaves_the_stored_bytes) {
    const fs::path dir = kGolden / "transcripts" / GetParam();
    const Transcript now = run(dir);
    if (updatingGolden()) {
        store(dir, now);
        return;
    }
    const Transcript expected = stored(dir);
    EXPECT_EQ(now.out, expected.out) << "stdout";
    EXPECT_EQ(now.err, expected.err) << "stderr";
    EXPECT_EQ(now.exit, expected.exit) << "exit";
    std::vector<std::string> names, expectedNames;
    for (const auto& [name, bytes] : now.files)
        names.push_back(name);
    for (const auto& [name, bytes] : expected.files)
        expectedNames.push_back(name);
    EXPECT_EQ(names, expectedNames) << "the point's files";
    for (const auto& [name, bytes] : expected.files) {
        const auto found = now.files.find(name);
        if (found != now.files.end()) {
            EXPECT_EQ(found->second, bytes) << name;
        }
    }
}

// A case's name is its directory's.
std::string caseName(const ::testing::TestParamInfo<std::string>& param) {
    return param.param;
}

INSTANTIATE_TEST_SUITE_P(cases, golden_transcripts_test, ::testing::ValuesIn(caseNames()),
                         caseName);

}  // namespace
}  // namespace orfzelk::testing
