/*
 * Compares squish.cfg, msged.cfg and mail.bat with each other and with the message bases on disk,
 * and returns the places where they disagree. The texts are read first; a file that can't be read
 * becomes a finding itself and switches off the checks that need it. squish.cfg is the reference:
 * its area lines are checked alone and on disk, then the editor lines and the generated region of
 * mail.bat are held against them. Just the search for calls inside mail.bat does without it. The
 * findings come back sorted by file and line.
 */
#include "manual/drift_check.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include "catalogue/area_lines.h"
#include "common/area_name.h"
#include "common/ascii_case_set.h"
#include "common/point_files.h"
#include "common/squish_header.h"
#include "common/text.h"
#include "manual/drift_point.h"
#include "writers/maintenance_sections.h"
#include "writers/msged_writer.h"
#include "writers/new_areas.h"

namespace orfzelk {
namespace {

constexpr std::string_view kProgramName = "ORFZELK";
constexpr std::string_view kDataExtension = ".Sqd";
constexpr std::string_view kIndexExtension = ".Sqi";
// Stands in for the directory of a base written without one, as an empty name can't be looked up.
constexpr std::string_view kHere = ".";
// Where the compared region has no more lines.
constexpr std::string_view kRegionEnds = "the end of the region";

// The place of a file in the report: squish.cfg, then msged.cfg, then mail.bat, which gets the 2
// left for any other name.
int fileRank(std::string_view file) {
    if (file == kSquishCfg)
        return 0;
    return file == kMsgedCfg ? 1 : 2;
}

// Whether a line of mail.bat runs the program: its command, after an "@" and a "call", names
// the program, with or without a directory and an extension.
bool callsProgram(std::string_view line) {
    // Each call of `nextWord` takes one word off the front of `rest`. "@call C:\BIN\Orfzelk.exe"
    // gives "@call", then "call", then the path, which is cut down to "Orfzelk" and matches
    // whatever its case.
    std::string_view rest = line;
    const auto nextWord = [&rest] {
        const std::string_view word = upToControlByte(firstWord(rest));
        rest = skipWord(rest);
        return word;
    };
    std::string_view command = nextWord();
    // The "@" may be joined to the command or stand alone before it; when nothing is left after
    // it, the command is the next word.
    if (command.starts_with('@')) {
        command.remove_prefix(1);
        if (command.empty())
            command = nextWord();
    }
    if (equalsIgnoreCase(command, "call"))
        command = nextWord();
    // The directory goes before the extension: in "..\ORFZELK.EXE" the first dot belongs to the
    // directory, and cutting there first would leave an empty name.
    const std::size_t slash = command.find_last_of("\\/:");
    if (slash != std::string_view::npos)
        command.remove_prefix(slash + 1);
    command = command.substr(0, command.find('.'));
    return equalsIgnoreCase(command, kProgramName);
}

// Made for one run: it keeps references to the reader, the site and the read texts, so these must
// outlive it, and `run` moves the findings out.
class DriftChecker {
  public:
    DriftChecker(FileReader& files, const SiteConfig& site, const DriftFiles& read)
        : files_(files), site_(site), read_(read), point_(read), locator_(files) {}

    std::vector<DriftFinding> run() {
        // Starting from the unread files keeps them in the report even when no check can run.
        findings_ = read_.unread;
        if (read_.squishRead) {
            checkSquishAreas();
            if (read_.msgedRead)
                checkEditorLines();
            if (read_.mailRead)
                checkRegion();
        }
        if (read_.mailRead)
            checkCalls();
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const DriftFinding& a, const DriftFinding& b) {
                             const int rankA = fileRank(a.file);
                             const int rankB = fileRank(b.file);
                             return rankA != rankB ? rankA < rankB : a.line < b.line;
                         });
        return std::move(findings_);
    }

  private:
    // Takes a line index counted from 0 and stores the line number counted from 1. A finding that
    // may belong to no line is pushed directly instead, with 0.
    void add(DriftKind kind, std::string_view file, std::size_t index, std::string_view tag,
             std::string found, std::string expected) {
        findings_.push_back(
            {kind, file, index + 1, std::string(tag), std::move(found), std::move(expected)});
    }

    void checkSquishAreas() {
        struct FirstUse {
            std::size_t index;
            std::string_view tag;
        };
        // Tags are matched without regard to ASCII case, so a second definition finds the first
        // one however either is spelled.
        std::unordered_map<std::string_view, std::size_t, AsciiCaseHash, AsciiCaseEqual> firstLine;
        std::unordered_map<std::string, FirstUse> baseUsers;
        firstLine.reserve(point_.squishAreas.size());
        baseUsers.reserve(point_.squishAreas.size());
        for (const SquishAreaLine& area : point_.squishAreas) {
            if (area.again) {
                add(DriftKind::tagTwice, kSquishCfg, area.index, area.tag, "a second definition",
                    formatText("one definition, at line %zu", firstLine[area.tag] + 1));
                continue;
            }
            firstLine.emplace(area.tag, area.index);
            // With "500" as the node text, the finding shows "-$ 500" and expects "-$m500". The
            // area still goes through the checks below.
            if (area.limitAsNode) {
                add(DriftKind::limitAsNode, kSquishCfg, area.index, area.tag,
                    "-$ " + std::string(area.limitNode), "-$m" + std::string(area.limitNode));
            }
            if (!namesBase(area.base))
                continue;
            // DOS reserves device names such as NUL in every directory and with any extension, so
            // such a base would reach the device instead of a file.
            if (const std::optional<std::string_view> name = BaseLocator::writtenName(area.base);
                name && isDosDeviceName(*name)) {
                add(DriftKind::deviceName, kSquishCfg, area.index, area.tag, std::string(area.base),
                    "a base name that is no DOS device");
            }
            // `emplace` leaves an existing entry alone, so a third area on the same base is also
            // reported against the first user. The key stands for the place, so two spellings of
            // one base meet here.
            const auto [user, isNew] =
                baseUsers.emplace(locator_.keyOf(area.base), FirstUse{area.index, area.tag});
            if (!isNew) {
                add(DriftKind::baseTwice, kSquishCfg, area.index, area.tag, std::string(area.base),
                    formatText("a base of its own: line %zu has it for ", user->second.index + 1) +
                        std::string(user->second.tag));
            }
            checkOnDisk(area);
        }
        // These rows are also what the expected mail.bat region is made from, so their paths must
        // survive the batch interpreter: a blank or a comma would split an argument, and a % can
        // start a variable.
        for (const EchoAreaRow& row : point_.table.rows) {
            if (!isBatchSafePath(row.areaPath)) {
                add(DriftKind::batchUnsafePath, kSquishCfg, row.lineIndex,
                    squishAreaTag(row.lineText), row.areaPath,
                    "a path without control bytes, blanks or & | < > ^ % ! , ; = \"");
            }
        }
    }

    // A directory of bases, looked at once however many bases it holds: whether it exists, and
    // the names in it.
    struct BaseDirectory {
        bool exists = true;
        AsciiCaseSet names;
    };

    // The upper-cased key lets "C:\MSG" and "c:\msg" share one look at the disk. The returned
    // reference stays valid when later directories are added, because an unordered_map does not
    // move its elements.
    const BaseDirectory& baseDirectory(const std::string& directory) {
        const std::string key = upperAscii(directory);
        const auto found = directories_.find(key);
        if (found != directories_.end())
            return found->second;
        BaseDirectory seen;
        const std::string name = directory.empty() ? std::string(kHere) : directory;
        seen.exists = files_.isDirectory(name);
        if (seen.exists) {
            for (std::string& entry : files_.entryNames(name))
                seen.names.insert(std::move(entry));
        }
        return directories_.emplace(key, std::move(seen)).first->second;
    }

    // A missing directory ends the check with one finding, since nothing about the files in it
    // could be told. An area that is not in Squish format gets no further than the directory.
    void checkOnDisk(const SquishAreaLine& area) {
        const BaseLocator::Parts parts = BaseLocator::split(area.base);
        const BaseDirectory& directory = baseDirectory(parts.directory);
        if (!directory.exists) {
            add(DriftKind::noDirectory, kSquishCfg, area.index, area.tag, parts.directory,
                "an existing directory");
            return;
        }
        if (!area.squishFormat)
            return;
        // The listing only tells which bases need a closer look.
        if (directory.names.count(parts.name + std::string(kDataExtension)) == 0)
            return;
        const std::string data = std::string(area.base) + std::string(kDataExtension);
        // A base without a data file is no finding. Once the data file is there, a missing index
        // and a bad header are reported separately, so one line can get both.
        if (!files_.exists(data))
            return;
        const std::string index = std::string(area.base) + std::string(kIndexExtension);
        if (!files_.exists(index))
            add(DriftKind::noIndex, kSquishCfg, area.index, area.tag, data + " alone",
                data + " and " + index);
        if (const std::string why = headerProblem(data); !why.empty())
            add(DriftKind::notSquishBase, kSquishCfg, area.index, area.tag, data + ": " + why,
                "a Squish base header");
    }

    // Why the file holds no Squish base header; empty when it does.
    std::string headerProblem(const std::string& data) {
        // Asked before opening, because opening a device or a pipe can block or have effects of
        // its own.
        if (files_.isSpecialFile(data))
            return "it is not a regular file";
        std::unique_ptr<ByteReader> reader;
        if (const FileResult opened = files_.openReader(data, reader); !opened.ok())
            return opened.reason;
        unsigned char header[squish::kBaseHeaderSize] = {};
        std::size_t have = 0;
        // One read may return fewer bytes than asked for, so reading goes on until the header is
        // full or a read gives 0.
        while (have < sizeof header) {
            const std::size_t n =
                reader->read(reinterpret_cast<char*>(header) + have, sizeof header - have);
            if (n == 0)
                break;
            have += n;
        }
        // A read of 0 bytes can mean an error as well as the end, so the error is looked at before
        // the length; otherwise a failed read would be reported as a short file.
        if (!reader->error().empty())
            return reader->error();
        if (have < sizeof header)
            return "shorter than a base header";
        return isSquishBaseHeader(header, reader->size()) ? std::string() : "no Squish base header";
    }

    // Works in both directions: first from each echo area to its editor line, then from the editor
    // lines back to the definitions. Repeated definitions are passed over.
    void checkEditorLines() {
        for (const SquishAreaLine& area : point_.squishAreas) {
            if (!area.echo || area.again)
                continue;
            const MsgedAreaLine* line = point_.editorLine(area.tag);
            if (!line) {
                // An area that is passed through needs no editor line, and one found in an
                // included file is enough. The expected text is the line as `squishEchoLine`
                // writes it.
                if (!area.passedThrough && !point_.includesEditorLine(area.tag))
                    add(DriftKind::noEditorLine, kSquishCfg, area.index, area.tag,
                        "no line in msged.cfg", squishEchoLine(area.tag, area.base));
                continue;
            }
            // The bases are compared by place, not by text, so a different spelling of the same
            // base is no drift. The finding points at the msged.cfg line, although the loop walks
            // squish.cfg.
            if (namesBase(area.base) &&
                (line->base.empty() || locator_.keyOf(line->base) != locator_.keyOf(area.base))) {
                add(DriftKind::baseDiffers, kMsgedCfg, line->index, area.tag,
                    std::string(line->base), std::string(area.base));
            }
        }
        // Lines that are not marked `squishEcho` are not judged, so an area of another sort may
        // stand in msged.cfg without a definition.
        for (const MsgedAreaLine& line : point_.msgedAreas) {
            if (line.squishEcho && !point_.defined.defines(line.tag))
                add(DriftKind::undefinedEditorLine, kMsgedCfg, line.index, line.tag,
                    "an area that squish.cfg does not define",
                    "no line, or an area line in " + std::string(kSquishCfg));
        }
    }

    void checkRegion() {
        const LineList lines(point_.mailText.text);
        const RegionPlace place = regionPlace(lines);
        // With :sqp but no :dos the finding points at the :sqp line; without :sqp there is no line
        // to point at, so it gets 0.
        if (!place.start || !place.end) {
            findings_.push_back({DriftKind::noRegion,
                                 kMailBat,
                                 place.start ? *place.start + 1 : 0,
                                 {},
                                 place.start ? "no :dos line after :sqp" : "no :sqp line",
                                 "the region from :sqp up to :dos"});
            return;
        }
        // The region is generated anew from the site and the listed areas, and the file's lines
        // are held against that text.
        const std::string written = writtenRegion(site_, point_.table);
        const LineList expected(written);
        auto want = expected.begin();
        std::size_t index = 0;
        // The region runs from `start` up to, not including, `end`, which also bounds this walk.
        // The first difference ends the check: one inserted line would make the lines after it
        // differ too.
        for (auto line = lines.begin(); index < *place.end; ++line, ++index) {
            if (index < *place.start)
                continue;
            if (want == expected.end()) {
                add(DriftKind::regionDiffers, kMailBat, index, {}, std::string(line->text),
                    std::string(kRegionEnds));
                return;
            }
            if (line->text != want->text) {
                add(DriftKind::regionDiffers, kMailBat, index, {}, std::string(line->text),
                    std::string(want->text));
                return;
            }
            ++want;
        }
        if (want != expected.end())
            add(DriftKind::regionDiffers, kMailBat, *place.end, {}, std::string(kRegionEnds),
                std::string(want->text));
    }

    void checkCalls() {
        const LineList lines(point_.mailText.text);
        const RegionPlace place = regionPlace(lines);
        if (!place.start)
            return;
        std::size_t index = 0;
        for (const Line& line : lines) {
            // Covers all lines after :sqp, also those beyond :dos. The batch interpreter goes back
            // to a position in the file after a command, so a call above the region is unaffected
            // when the region changes length.
            if (index > *place.start && callsProgram(line.text)) {
                add(DriftKind::callInRegion, kMailBat, index, {}, std::string(line.text),
                    formatText("the call above line %zu (:sqp): a rewrite of the region moves "
                               "the line the batch interpreter resumes at",
                               *place.start + 1));
            }
            ++index;
        }
    }

    FileReader& files_;
    const SiteConfig& site_;
    const DriftFiles& read_;
    DriftPoint point_;
    // One locator makes the keys for both files, so the keys of squish.cfg and msged.cfg can be
    // compared.
    BaseLocator locator_;
    std::unordered_map<std::string, BaseDirectory> directories_;  // by upper-cased DOS text
    std::vector<DriftFinding> findings_;
};

bool readOne(FileReader& files, std::string_view name, std::string& bytes,
             std::vector<DriftFinding>& unread) {
    FileResult read = files.isSpecialFile(name) ? FileResult::notRegular()
                      : files.exists(name)      ? files.readFile(name, bytes)
                                                : FileResult::notFound();
    if (read.ok())
        return true;
    // A failed read may have left part of the text behind; callers get an empty text with the
    // false result.
    bytes.clear();
    unread.push_back({DriftKind::unreadable, name, 0, {}, read.reason, "a readable file"});
    return false;
}

}  // namespace

// The switch has no default, so compilers can warn when a new kind lacks its name; "unknown" is
// left for a value outside the enumeration.
std::string_view driftKindName(DriftKind kind) {
    switch (kind) {
        case DriftKind::unreadable:
            return "unreadable";
        case DriftKind::tagTwice:
            return "tag-twice";
        case DriftKind::baseTwice:
            return "base-twice";
        case DriftKind::noEditorLine:
            return "no-editor-line";
        case DriftKind::undefinedEditorLine:
            return "undefined-editor-line";
        case DriftKind::baseDiffers:
            return "base-differs";
        case DriftKind::regionDiffers:
            return "region-differs";
        case DriftKind::noRegion:
            return "no-region";
        case DriftKind::noDirectory:
            return "no-directory";
        case DriftKind::noIndex:
            return "no-index";
        case DriftKind::notSquishBase:
            return "not-squish-base";
        case DriftKind::callInRegion:
            return "call-in-region";
        case DriftKind::batchUnsafePath:
            return "batch-unsafe-path";
        case DriftKind::deviceName:
            return "device-name";
        case DriftKind::limitAsNode:
            return "limit-as-node";
    }
    return "unknown";
}

DriftFiles readDriftFiles(FileReader& files) {
    DriftFiles read;
    read.squishRead = readOne(files, kSquishCfg, read.squishCfg, read.unread);
    read.msgedRead = readOne(files, kMsgedCfg, read.msgedCfg, read.unread);
    if (read.msgedRead) {
        // The first text is skipped because `msgedCfg` already holds the main file; the rest are
        // moved, not copied. The test for an empty list must stay: `begin() + 1` is not valid on
        // an empty vector.
        MsgedCfgText withIncluded = readMsgedCfg(files);
        if (!withIncluded.texts.empty()) {
            read.msgedIncluded.assign(std::make_move_iterator(withIncluded.texts.begin() + 1),
                                      std::make_move_iterator(withIncluded.texts.end()));
        }
    }
    read.mailRead = readOne(files, kMailBat, read.mailBat, read.unread);
    return read;
}

std::vector<DriftFinding> checkDrift(FileReader& files, const SiteConfig& site,
                                     const DriftFiles& point) {
    return DriftChecker(files, site, point).run();
}

// The texts read here are a temporary that lives until the whole call has returned, so the
// checker's references to them hold throughout.
std::vector<DriftFinding> checkDrift(FileReader& files, const SiteConfig& site) {
    return checkDrift(files, site, readDriftFiles(files));
}

}  // namespace orfzelk
