/*
 * Turns the text of the setting file into a Settings value, collecting a warning for what it
 * cannot use instead of stopping. Each line is cut down to a keyword and its values, and the line
 * reader either changes the settings or adds reasons to a shared list. The parsing loop then turns
 * those reasons into warnings with file name and line number, and empties the list before the next
 * line. A file that cannot be read gives the defaults together with the result of the read.
 */
#include "catalogue/setting_file.h"

#include <algorithm>
#include <utility>

#include "common/area_name.h"
#include "common/lines.h"
#include "common/text.h"

namespace orfzelk {
namespace {

constexpr char kCommentStart = ';';

// The words of a value text.
std::vector<std::string_view> wordsOf(std::string_view text) {
    // The words are views into the text and live no longer than it does. A text of blanks alone
    // gives an empty list.
    std::vector<std::string_view> words;
    for (std::string_view word = firstWord(text); !word.empty(); word = firstWord(text)) {
        words.push_back(word);
        text = skipWord(text);
    }
    return words;
}

// Only the ends are cut; blanks inside stay, so a name of several words is kept whole.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool holdsControlByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), isControlByte);
}

// Bytes outside 0x21 to 0x7E are written as hex, which keeps raw control bytes out of the
// warnings. A blank is among them: the name "My Point" is shown as "My\x20Point".
std::string quoted(std::string_view value) {
    return "\"" + showAreaName(value) + "\"";
}

// One line of the file, its keyword known: applies it, or says why it cannot.
class LineReader {
  public:
    // Both arguments are kept as references, so they must outlive the reader.
    LineReader(Settings& settings, std::vector<std::string>& reasons)
        : settings_(settings), reasons_(reasons) {}

    // A value that is turned down leaves its setting as it stood, at the default or at what an
    // earlier line gave. The helpers add the reason themselves, so nothing more is reported here.
    void apply(std::string_view keyword, std::string_view values) {
        if (equalsIgnoreCase(keyword, "RefuseFile")) {
            if (const auto path = oneWord("RefuseFile", "a path", values))
                settings_.refuseFile = *path;
        } else if (equalsIgnoreCase(keyword, "LogFile")) {
            if (const auto path = oneWord("LogFile", "a path", values))
                settings_.logFile = *path;
        } else if (equalsIgnoreCase(keyword, "AcceptFrom")) {
            acceptFrom(values);
        } else if (equalsIgnoreCase(keyword, "MaxNewAreas")) {
            maxNewAreas(values);
        } else if (equalsIgnoreCase(keyword, "AreafixPassword")) {
            if (const auto password = oneWord("AreafixPassword", "a password", values))
                settings_.areafixPassword = *password;
        } else if (equalsIgnoreCase(keyword, "AreafixName")) {
            if (const auto name = restOfLine("AreafixName", values))
                settings_.areafixName = *name;
        } else if (equalsIgnoreCase(keyword, "SysopName")) {
            if (const auto name = restOfLine("SysopName", values))
                settings_.sysopName = *name;
        } else {
            reasons_.push_back("unknown keyword " + quoted(keyword));
        }
    }

  private:
    // Gives the word, or adds exactly one reason and gives nothing. "LogFile a b" yields "LogFile
    // takes one word, not 2", and neither word is used.
    std::optional<std::string> oneWord(std::string_view keyword, std::string_view what,
                                       std::string_view values) {
        const std::vector<std::string_view> words = wordsOf(values);
        if (words.empty()) {
            reasons_.push_back(std::string(keyword) + " needs " + std::string(what));
            return std::nullopt;
        }
        if (words.size() > 1) {
            reasons_.push_back(std::string(keyword) + " takes one word, not " +
                               std::to_string(words.size()));
            return std::nullopt;
        }
        if (holdsControlByte(words[0])) {
            reasons_.push_back(std::string(keyword) + " " + quoted(words[0]) +
                               " holds a control byte");
            return std::nullopt;
        }
        return std::string(words[0]);
    }

    std::optional<std::string> restOfLine(std::string_view keyword, std::string_view values) {
        const std::string_view name = trimmed(values);
        if (name.empty()) {
            reasons_.push_back(std::string(keyword) + " needs a name");
            return std::nullopt;
        }
        if (holdsControlByte(name)) {
            reasons_.push_back(std::string(keyword) + " " + quoted(name) + " holds a control byte");
            return std::nullopt;
        }
        return std::string(name);
    }

    void acceptFrom(std::string_view values) {
        // Given at all, the keyword restricts: an address left out is a link less, never more.
        std::vector<AddressPattern>& accepted =
            settings_.acceptFrom ? *settings_.acceptFrom : settings_.acceptFrom.emplace();
        const std::vector<std::string_view> words = wordsOf(values);
        // The list was made before this test, so a bare AcceptFrom also leaves it present but
        // empty, and accepts() then turns down each link.
        if (words.empty())
            reasons_.emplace_back("AcceptFrom needs at least one address");
        // Each address is judged alone: a wrong one gets its own warning, and the good ones on the
        // same line still count.
        for (const std::string_view word : words) {
            if (const std::optional<AddressPattern> pattern = parseAddressPattern(word)) {
                accepted.push_back(*pattern);
            } else {
                reasons_.push_back("AcceptFrom " + quoted(word) +
                                   " is no address zone:net/node (* for any part)");
            }
        }
    }

    void maxNewAreas(std::string_view values) {
        const std::vector<std::string_view> words = wordsOf(values);
        if (words.size() != 1) {
            reasons_.push_back(words.empty() ? "MaxNewAreas needs a number"
                                             : "MaxNewAreas takes one number, not " +
                                                   std::to_string(words.size()));
            return;
        }
        const std::string_view word = words[0];
        std::uint64_t value = 0;
        // Only digits pass, so a sign or a decimal point is turned down; 0 and leading zeros are
        // accepted.
        for (const char c : word) {
            if (c < '0' || c > '9') {
                reasons_.push_back("MaxNewAreas " + quoted(word) + " is no whole number");
                return;
            }
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
            // Testing after each digit keeps the value at 4294967295 or less before the next
            // multiplication, so the 64-bit sum cannot overflow however long the word is. For
            // "4294967296" the last step makes 429496729 * 10 + 6, one above the limit, and the
            // word is refused.
            if (value > kLargestMaxNewAreas) {
                reasons_.push_back("MaxNewAreas " + quoted(word) + " is larger than " +
                                   std::to_string(kLargestMaxNewAreas));
                return;
            }
        }
        // The limit fits 32 bits, so the cast loses nothing even where std::size_t is that small.
        settings_.maxNewAreas = static_cast<std::size_t>(value);
    }

    Settings& settings_;
    std::vector<std::string>& reasons_;
};

}  // namespace

bool Settings::accepts(const NodeAddress& link) const {
    // No list and an empty list are opposites: without the keyword every link is accepted, while
    // any_of over an empty list is false and accepts none.
    return !acceptFrom || std::any_of(acceptFrom->begin(), acceptFrom->end(),
                                      [&](const AddressPattern& p) { return p.matches(link); });
}

std::string settingWarningText(const SettingWarning& warning) {
    return warning.file + " line " + std::to_string(warning.line) + ": " + warning.reason;
}

SettingsRead parseSettings(std::string_view bytes, std::string_view file) {
    SettingsRead result;
    std::vector<std::string> reasons;
    LineReader reader(result.settings, reasons);
    std::size_t number = 0;
    for (const Line& line : splitLines(splitDosText(bytes).text)) {
        // Counted before anything is skipped, so comment and blank lines are included and the
        // warning names the line as an editor shows it.
        ++number;
        // Without a ';' find gives npos and the whole line is kept. The cut comes before the words
        // are split, so a value cannot hold a ';': "LogFile a;b" sets "a".
        std::string_view text = line.text.substr(0, line.text.find(kCommentStart));
        // A last line may end in a bare CR, which belongs to the line end.
        while (!text.empty() && (text.back() == '\r' || isBlank(text.back())))
            text.remove_suffix(1);
        const std::string_view keyword = firstWord(text);
        if (keyword.empty())
            continue;
        reader.apply(keyword, skipWord(text));
        // One line can give several reasons, as AcceptFrom does for each wrong address, and all of
        // them get the same line number.
        for (std::string& reason : reasons)
            result.warnings.push_back({std::string(file), number, std::move(reason)});
        // Moving the strings out leaves the entries in the list; uncleared, they would be reported
        // again under the next line's number.
        reasons.clear();
    }
    return result;
}

SettingsRead readSettingFile(FileReader& files, std::string_view name) {
    std::string bytes;
    const FileResult read = files.readFile(name, bytes);
    // The bytes are not parsed after a failed read, so the settings are the defaults and never
    // half a file's. The caller has to look at `read` to tell this from an empty file.
    if (!read.ok()) {
        SettingsRead result;
        result.read = read;
        return result;
    }
    return parseSettings(bytes, name);
}

}  // namespace orfzelk
