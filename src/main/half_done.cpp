/*
 * Reads the program's log back to tell whether its last run stopped between the control files. One
 * pass over the log keeps the lines of the last stamp; a second collects the areas added and the
 * files backed up, and the result follows from those sets. The kept lines are views into the log
 * text, while the tags handed back are strings of their own.
 */
#include "main/half_done.h"

#include <string>
#include <vector>

#include "common/lines.h"
#include "common/point_files.h"

namespace orfzelk {
namespace {

constexpr std::size_t kStampSize = 18;  // "01 Jan 27 03:12:44"
constexpr std::string_view kProgramId = " ORFZ ";

// A line of the log: its mark, the date and time it was written and its fact's words.
struct LogLine {
    char mark = 0;
    std::string_view stamp;
    std::string_view fact;
};

bool readLogLine(std::string_view text, LogLine& line) {
    // The mark stands at 0, a blank at 1, the stamp at 2 to 19, the program id at 20 to 25 and the
    // fact from 26 on.
    if (text.size() < 2 + kStampSize + kProgramId.size() || text[1] != ' ')
        return false;
    if (text.substr(2 + kStampSize, kProgramId.size()) != kProgramId)
        return false;
    line.mark = text[0];
    line.stamp = text.substr(2, kStampSize);
    line.fact = text.substr(2 + kStampSize + kProgramId.size());
    return line.mark == '+' || line.mark == '!';
}

// The words of a fact, one blank apart.
std::string_view word(std::string_view& rest) {
    const std::size_t blank = rest.find(' ');
    const std::string_view first = rest.substr(0, blank);
    // After the last word the rest is empty, and further calls give empty words, so a short fact
    // needs no check of its own.
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    return first;
}

}  // namespace

HalfDoneRun halfDoneRun(std::string_view log) {
    // The last run's lines: those after the last change of date and time.
    std::string_view runStamp;
    std::vector<LogLine> run;
    for (const Line& text : LineList(log)) {
        LogLine line;
        if (!readLogLine(text.text, line))
            continue;
        // The first line read differs from the empty stamp; each later change drops the lines
        // gathered before it.
        if (line.stamp != runStamp) {
            run.clear();
            runStamp = line.stamp;
        }
        run.push_back(line);
    }
    AsciiCaseSet squishTags;
    AsciiCaseSet editorTags;
    bool editorReplaced = false;
    bool mailReplaced = false;
    for (const LogLine& line : run) {
        if (line.mark != '+')
            continue;
        std::string_view rest = line.fact;
        const std::string_view kind = word(rest);
        if (kind == "added") {
            const std::string_view tag = word(rest);
            const std::string_view file = word(rest);
            if (file == kSquishCfg)
                squishTags.emplace(tag);
            else if (file == kMsgedCfg)
                editorTags.emplace(tag);
        } else if (kind == "backup") {
            const std::string_view file = word(rest);
            editorReplaced = editorReplaced || file == kMsgedCfg;
            mailReplaced = mailReplaced || file == kMailBat;
        }
    }
    HalfDoneRun done;
    // One missing backup is enough: with every tag in msged.cfg but no mail.bat backup, the run is
    // found and editorTags stays empty.
    done.found = !squishTags.empty() && !(editorReplaced && mailReplaced);
    if (!done.found)
        return done;
    for (const std::string& tag : squishTags) {
        if (editorTags.count(tag) == 0)
            done.editorTags.insert(tag);
    }
    return done;
}

}  // namespace orfzelk
