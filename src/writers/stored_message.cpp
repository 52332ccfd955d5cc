/*
 * Stores a netmail message as a numbered .MSG file of its own: a fixed binary header, then the
 * kludge lines and the text. The directory is listed first, and the highest number found there
 * sets the first number to try. The whole image is then built in memory, written to a work file
 * and synced, and a move to the numbered name makes it a message. Failures after the work file is
 * made remove it again, and callers get the same NetmailStored result that the Squish append
 * returns.
 */
#include "writers/stored_message.h"

#include <algorithm>
#include <memory>

#include "common/text.h"

namespace orfzelk {
namespace {

// The header's fields.
constexpr std::size_t kFromAt = 0;
constexpr std::size_t kToAt = 36;
constexpr std::size_t kSubjectAt = 72;
constexpr std::size_t kDateAt = 144;
// Holds at most 19 characters, since putText keeps the last byte for the NUL.
constexpr std::size_t kDateField = 20;
constexpr std::size_t kDestNodeAt = 166;
constexpr std::size_t kOrigNodeAt = 168;
// The nets stand origin first, whereas the nodes, zones and points stand destination first.
constexpr std::size_t kOrigNetAt = 172;
constexpr std::size_t kDestNetAt = 174;
constexpr std::size_t kDestZoneAt = 176;
constexpr std::size_t kOrigZoneAt = 178;
constexpr std::size_t kDestPointAt = 180;
constexpr std::size_t kOrigPointAt = 182;
constexpr std::size_t kAttributeAt = 186;
constexpr std::string_view kExtension = ".msg";
// The message before it is numbered: no tosser or editor takes it for one.
constexpr std::string_view kWorkFile = "ORFZELK.$$$";
// More digits would not fit the 32-bit number.
constexpr std::size_t kMaxNumberDigits = 9;

// Low byte first whatever the host's byte order: 0x1234 is stored as 34 12. Both bytes must
// already exist in `out`.
void put16(std::string& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>(value >> 8);
}

// Cuts the text to field - 1 bytes and overwrites just as many, so the length of `out` and the
// later offsets stay put. The zero fill of the buffer supplies the closing NUL and the padding.
void putText(std::string& out, std::size_t at, std::string_view text, std::size_t field) {
    out.replace(at, std::min(text.size(), field - 1), text.substr(0, field - 1));
}

std::string joined(std::string_view directory, std::string_view name) {
    std::string path(directory);
    // A path ending in a colon, such as "C:", gets no backslash, which would turn the drive's
    // current directory into its root.
    if (!path.empty() && path.back() != '\\' && path.back() != '/' && path.back() != ':')
        path += '\\';
    return path.append(name);
}

NetmailStored failed(NetmailStored::Status status, std::string reason) {
    NetmailStored result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

}  // namespace

std::string storedMessageOf(const NetmailMessage& message) {
    std::string bytes(kStoredHeaderSize, '\0');
    putText(bytes, kFromAt, message.fromName, kNameField);
    putText(bytes, kToAt, message.toName, kNameField);
    putText(bytes, kSubjectAt, message.subject, kSubjectField);
    putText(bytes, kDateAt, ftsDate(message.written), kDateField);
    put16(bytes, kDestNodeAt, message.to.node);
    put16(bytes, kOrigNodeAt, message.from.node);
    put16(bytes, kOrigNetAt, message.from.net);
    put16(bytes, kDestNetAt, message.to.net);
    put16(bytes, kDestZoneAt, message.to.zone);
    put16(bytes, kOrigZoneAt, message.from.zone);
    put16(bytes, kDestPointAt, message.to.point);
    put16(bytes, kOrigPointAt, message.from.point);
    // This header has 16 bits for the attributes, so the upper half of the 32-bit value is
    // dropped.
    put16(bytes, kAttributeAt, static_cast<std::uint16_t>(message.attributes & 0xFFFF));
    // Each kludge becomes a line ended by CR ahead of the text; unlike in a Squish frame, no NUL
    // closes them and no length is stored.
    for (const std::string& kludge : message.kludges)
        bytes += '\x01' + kludge + '\r';
    return bytes + message.text;
}

// Names "3.MSG", "12.msg" and "notes.msg" give 13; a list without numbered messages gives 1. Gaps
// are not filled.
std::uint32_t nextMessageNumber(const std::vector<std::string>& names) {
    std::uint32_t highest = 0;
    for (const std::string& name : names) {
        // The size test also passes over a bare ".msg", so std::stoul below never gets an empty
        // string, on which it would throw.
        if (name.size() <= kExtension.size() ||
            !equalsIgnoreCase(std::string_view(name).substr(name.size() - kExtension.size()),
                              kExtension))
            continue;
        const std::string_view digits =
            std::string_view(name).substr(0, name.size() - kExtension.size());
        if (digits.size() > kMaxNumberDigits ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        highest = std::max(highest, static_cast<std::uint32_t>(std::stoul(std::string(digits))));
    }
    return highest + 1;
}

// The message is written whole under a name that no reader of the directory takes for a
// message, synced, and only then given its number: a crash leaves either no new message or the
// whole one (and at worst the work file, which the next request writes anew). A number that
// another program takes meanwhile is passed by.
NetmailStored storeMessageFile(UpdateFiles& files, std::string_view directory,
                               const NetmailMessage& message) {
    const std::string where(directory);
    std::vector<std::string> names;
    if (FileResult listed = files.listFiles(directory, names); !listed.ok())
        return failed(NetmailStored::Status::failed, where + ": cannot list it: " + listed.reason);
    const std::string work = joined(directory, kWorkFile);
    std::unique_ptr<UpdateFile> file;
    bool taken = false;
    FileResult made = files.createNew(work, file, taken);
    if (taken) {
        // Left by a request that a crash ended before it was numbered.
        files.removeMade(work);
        made = files.createNew(work, file, taken);
    }
    if (!made.ok()) {
        return failed(NetmailStored::Status::failed,
                      where + ": cannot create a message in it: " + made.reason);
    }
    FileResult step = file->writeAt(0, storedMessageOf(message));
    const char* what = "write failed";
    if (step.ok()) {
        step = file->sync();
        what = "sync failed";
    }
    // The file object is given up before the work file is removed or moved, as an open handle can
    // block either on Windows.
    file.reset();
    if (!step.ok()) {
        files.removeMade(work);
        return failed(NetmailStored::Status::failed, work + ": " + what + ": " + step.reason);
    }
    std::uint32_t number = nextMessageNumber(names);
    for (int attempt = 0; attempt < kStoredNumberAttempts; ++attempt, ++number) {
        const std::string name = joined(directory, formatText("%u.MSG", unsigned{number}));
        FileResult moved = files.moveNew(work, name, taken);
        // Tested before moved.ok(), because a taken number calls for the next one (13, then 14)
        // and does not end the attempt.
        if (taken)
            continue;
        if (!moved.ok()) {
            files.removeMade(work);
            return failed(NetmailStored::Status::failed,
                          name + ": cannot give the message this name: " + moved.reason);
        }
        files.syncDirectory(directory);
        NetmailStored result;
        result.status = NetmailStored::Status::written;
        result.number = number;
        return result;
    }
    files.removeMade(work);
    return failed(NetmailStored::Status::failed,
                  where + ": every message number tried was taken meanwhile");
}

}  // namespace orfzelk
