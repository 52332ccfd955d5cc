/*
 * Carries the text edits for removed and added tags over to the refuse file on disk. Both public
 * changes hand an edit to one common function, which creates a missing file or passes an existing
 * one through updateControlFile with a backup. Each edit also stores its full result in a local
 * variable of its caller, which moves the lists of tags into the RefuseChange afterwards. Those
 * lists tell what the edit worked out; whether it reached the disk is told by the update status
 * alone.
 */
#include "catalogue/refuse_update.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "common/lines.h"

namespace orfzelk {
namespace {

constexpr std::string_view kBackupExtension = ".rbk";
constexpr std::string_view kOtherBackupExtension = ".bak";

// The new text (before any Ctrl-Z) that `edit` makes of the old.
using TextEdit = std::function<std::string(std::string_view text)>;

RefuseChange changeRefuseFile(FileSystem& files, const Settings& settings, const TextEdit& edit) {
    RefuseChange change;
    change.file = settings.refuseFile;
    // A killed run may have left its temporary file beside the refuse file, made or replaced.
    files.removeLeftoverTemporaries(change.file);
    if (!files.exists(change.file)) {
        // A missing file is edited as empty text. When the edit gives nothing back, as when no tag
        // can be written, no empty file is made.
        const std::string bytes = edit({});
        if (bytes.empty()) {
            change.update.status = UpdateStatus::unchanged;
            return change;
        }
        const FileResult made = files.createFile(change.file, bytes);
        if (made.ok()) {
            change.created = true;
            change.update = {UpdateStatus::changed, UpdateReason::none, {}, true, bytes};
        } else if (made.changed()) {
            // Kept apart from other failures: this one is reported as changedMeanwhile, while the
            // branch below passes on the reason that the creation gave.
            change.update = {UpdateStatus::failed, UpdateReason::changedMeanwhile, {}, true, {}};
        } else {
            change.update = {
                UpdateStatus::failed, UpdateReason::writeFailed, made.reason, true, {}};
        }
        return change;
    }
    const std::string backup = refuseBackupName(change.file);
    change.update = updateControlFile(files, change.file, backup,
                                      [&](const LineList& current, LineWriter& out) {
                                          // The edit returns the whole text with its line ends in
                                          // place, so it goes out in one piece and not line by
                                          // line.
                                          out.appendTail(edit(current.bytes()));
                                          return EditResult(EditDecision::commit);
                                      });
    // The name is filled in only after a change, so that a caller does not report a backup for a
    // file left as it was.
    if (change.changed())
        change.backup = backup;
    return change;
}

}  // namespace

RefuseFileText readRefuseFile(FileReader& files, const Settings& settings) {
    RefuseFileText text;
    text.name = settings.refuseFile;
    text.read = files.readFile(text.name, text.bytes);
    // Whatever a failed read may have put into the bytes is dropped, so no masks are taken from
    // part of a file.
    if (!text.read.ok())
        text.bytes.clear();
    return text;
}

std::string refuseBackupName(std::string_view refuseFile) {
    const std::size_t base = refuseFile.find_last_of("\\/:");
    const std::size_t dot = refuseFile.rfind('.');
    std::string_view stem = refuseFile;
    std::string_view extension;
    // A dot counts only after the last separator. "REFUSE.CFG" gives "REFUSE.rbk", but in
    // "C:\NET.1\REFUSE" the dot belongs to the directory, and the result is "C:\NET.1\REFUSE.rbk".
    if (dot != std::string_view::npos && (base == std::string_view::npos || dot > base)) {
        stem = refuseFile.substr(0, dot);
        extension = refuseFile.substr(dot);
    }
    // Without this test "refuse.RBK" could get a backup name that differs from its own in letter
    // case only. The sizes are compared first because std::equal reads as many bytes of the second
    // range as the first one has.
    const bool own = extension.size() == kBackupExtension.size() &&
                     std::equal(extension.begin(), extension.end(), kBackupExtension.begin(),
                                [](char a, char b) { return (a | 0x20) == (b | 0x20); });
    return std::string(stem) + std::string(own ? kOtherBackupExtension : kBackupExtension);
}

RefuseChange rememberRemovedTags(FileSystem& files, const Settings& settings,
                                 const std::vector<std::string>& tags, const DateTime& when) {
    // Captured by reference and filled when the edit runs. If the update ends before that, the
    // three lists stay empty.
    RefuseAppend append;
    RefuseChange change = changeRefuseFile(files, settings, [&](std::string_view text) {
        append = appendRemovedTags(text, tags, when);
        return append.bytes;
    });
    change.appended = std::move(append.appended);
    change.listed = std::move(append.listed);
    change.unwritable = std::move(append.unwritable);
    return change;
}

RefuseChange forgetAddedTags(FileSystem& files, const Settings& settings,
                             const std::vector<std::string>& tags) {
    RefuseChange change;
    change.file = settings.refuseFile;
    // Without a refuse file nothing refuses the tags, and no file is made.
    if (!files.exists(change.file)) {
        // This way out leaves takenOut empty, so a caller cannot count on one entry for each tag.
        change.update.status = UpdateStatus::unchanged;
        return change;
    }
    RefuseTakeOut takeOut;
    // The assignment replaces the whole of `change`, so takenOut has to be filled after it.
    change = changeRefuseFile(files, settings, [&](std::string_view text) {
        takeOut = takeOutTags(text, tags);
        return takeOut.bytes;
    });
    change.takenOut = std::move(takeOut.tags);
    return change;
}

}  // namespace orfzelk
