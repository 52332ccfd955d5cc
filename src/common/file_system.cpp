/*
 * Carries out file operations named by DOS paths on the host's file system. resolve maps a name
 * through the drive table and matches its components ignoring case; the host then finds the target
 * behind that path, and the target's entry tells whether the operation may go on. Replacing and
 * creating both end in replaceTarget, which writes a temporary file and renames it over the
 * target. The drive of the current directory is worked out once and kept for resolve,
 * canonicalPath and placeOf. The readers at the top deal with files whose size changes while they
 * are read.
 */
#include "common/file_system.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <utility>

#include "common/text.h"

namespace orfzelk {

MappedFileReader::~MappedFileReader() = default;

// Once a view has found the file cut short, reads give 0 bytes and error() gives the reason, so a
// caller must ask error() before it takes 0 for the end of the file.
std::size_t MappedFileReader::read(char* buffer, std::size_t size) {
    return cutShort() ? 0 : readHost(buffer, size);
}

bool MappedFileReader::seek(std::uint64_t offset) {
    return !cutShort() && seekHost(offset);
}

const std::string& MappedFileReader::error() const {
    return cutShort() ? MappedView::cutShortReason() : error_;
}

std::string_view MappedFileReader::view(std::uint64_t offset, std::size_t size) {
    // The mapping is made at the first view, so a file that is only read in blocks is not mapped.
    if (!mapped_)
        mapped_ = std::make_unique<MappedView>(file_, size_);
    return mapped_->view(offset, size);
}

bool MappedFileReader::cutShort() const {
    return mapped_ && mapped_->cutShort();
}

// Views handed out earlier point into the mapping and must not be used after this call. The next
// call of view maps the file again.
void MappedFileReader::releaseViews() {
    mapped_.reset();
}

namespace {

// Stops a reader whose file keeps growing, which could otherwise be read without end. The limit is
// the size at opening plus kReadPastOpenSize, and the error, once set, makes later reads and seeks
// fail.
class BoundedReader final : public ByteReader {
  public:
    // limit_ must be worked out from the member reader_, as the parameter is empty after the move;
    // this works because reader_ is declared first.
    explicit BoundedReader(std::unique_ptr<ByteReader> reader)
        : reader_(std::move(reader)), limit_(reader_->size() + kReadPastOpenSize) {}

    // One byte more than the bound allows is asked for, to tell a file that grew past it from
    // one that ends there.
    std::size_t read(char* buffer, std::size_t size) override {
        if (!error_.empty() || size == 0)
            return 0;
        // With a limit of 100 and the position at 96, a request for 10 bytes asks for 5. Getting 4
        // ends exactly at the limit and is fine; getting 5 moves the position to 101 and fails.
        const std::uint64_t left = position_ < limit_ ? limit_ - position_ : 0;
        const std::size_t got = reader_->read(
            buffer, static_cast<std::size_t>(std::min<std::uint64_t>(size, left + 1)));
        position_ += got;
        if (position_ > limit_) {
            error_ = faultResult(FileFault::growing).reason;
            return 0;
        }
        return got;
    }
    bool seek(std::uint64_t offset) override {
        if (!error_.empty() || !reader_->seek(offset))
            return false;
        // The position changes only after the inner seek worked, so the count stays in step with
        // the reader. Beyond the limit `left` is 0, and the next read asks for a single byte.
        position_ = offset;
        return true;
    }
    std::uint64_t size() const override { return reader_->size(); }
    const std::string& error() const override { return error_.empty() ? reader_->error() : error_; }
    std::string_view view(std::uint64_t offset, std::size_t size) override {
        return reader_->view(offset, size);
    }

  private:
    std::unique_ptr<ByteReader> reader_;
    std::uint64_t limit_;
    std::uint64_t position_ = 0;
    std::string error_;
};

}  // namespace

std::unique_ptr<ByteReader> boundedBySizeAtOpen(std::unique_ptr<ByteReader> reader) {
    return std::make_unique<BoundedReader>(std::move(reader));
}

namespace {

// temporaryNameOf writes a name of this shape and isTemporaryOf recognises it. The marker, the
// length and the alphabet serve both, and after a change to them temporaries left by earlier runs
// are no longer recognised.
constexpr std::string_view kTemporaryMarker = ".orfzelk-";
constexpr std::size_t kTemporaryUniqueLength = 6;
constexpr std::string_view kUniqueAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Attempts at a free name for the temporary file before giving up.
constexpr int kTemporaryNameAttempts = 100;
// The bytes read at a time when a file is compared with what it should hold.
constexpr std::size_t kCompareBlock = std::size_t{64} * 1024;

bool isDotName(std::string_view component) {
    return component == "." || component == "..";
}

// An empty directory gets the separator as well, so "" and "a" give "/a" on a host that separates
// with "/".
std::string joined(const HostFiles& host, std::string directory, std::string_view name) {
    if (directory.empty() || directory.back() != host.separator())
        directory += host.separator();
    return directory.append(name);
}

bool isSeparatorOf(const HostFiles& host, char c) {
    return c == '/' || c == host.separator();
}

// "X:" names the current directory of drive X; its root is "X:" and a separator.
bool isBareDrive(std::string_view path) {
    return path.size() == 2 && path[1] == ':';
}

// Drops the separators that end a path, but not those of a root ("/", "X:\").
void trimSeparators(const HostFiles& host, std::string& path) {
    while (path.size() > 1 && isSeparatorOf(host, path.back()) &&
           !isBareDrive(std::string_view(path).substr(0, path.size() - 1)))
        path.pop_back();
}

// Whether the directory `outer` is `inner` or holds it; both spelled alike.
bool holdsDirectory(const HostFiles& host, std::string_view outer, std::string_view inner) {
    if (!inner.starts_with(outer))
        return false;
    // The prefix must end at a component: "/a" holds "/a/b" but not "/ab", where the next
    // character is "b". Equal sizes are tested first, so that the index into `inner` stays within
    // it. An outer path that ends in a separator, such as "/", needs no further one.
    return inner.size() == outer.size() || (!outer.empty() && isSeparatorOf(host, outer.back())) ||
           isSeparatorOf(host, inner[outer.size()]);
}

// Both "/" and the host's own separator count, and the later of the two wins. The result is npos
// only when neither occurs.
std::size_t lastSeparator(const HostFiles& host, const std::string& path) {
    const std::size_t own = path.find_last_of(host.separator());
    const std::size_t slash = path.find_last_of('/');
    if (own == std::string::npos)
        return slash;
    return slash == std::string::npos ? own : std::max(own, slash);
}

std::string baseOf(const HostFiles& host, const std::string& path) {
    const std::size_t separator = lastSeparator(host, path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The entry of `directory` named `name`: the exact spelling when it exists, else the first entry
// (in byte order) whose name matches ignoring ASCII case. Empty when there is none. The whole
// directory is listed, so that no character of a name acts as a wildcard.
std::string matchEntry(HostFiles& host, const std::string& directory, const std::string& name) {
    if (host.hasExactEntry(joined(host, directory, name)))
        return name;
    std::vector<std::string> matches;
    for (std::string& entry : host.entries(directory, false)) {
        if (entry == name)
            return entry;
        if (equalsIgnoreCase(entry, name))
            matches.push_back(std::move(entry));
    }
    if (matches.empty())
        return {};
    // The lowest name in byte order makes the choice independent of the order in which the host
    // lists entries: of "Readme" and "README" it is "README".
    return *std::min_element(matches.begin(), matches.end());
}

// The random part is drawn once per process. The counter makes two calls within the same clock
// tick give different seeds, also when they come from different threads.
unsigned long long freshSeed() {
    static std::atomic<unsigned long long> counter{0};
    static const unsigned long long base = [] {
        std::random_device device;
        return (static_cast<unsigned long long>(device()) << 32) ^ device();
    }();
    const auto now = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    return base ^ (now * 2654435761ull) ^ (counter.fetch_add(1) * 40503ull);
}

// The one wording of every host's failures; any other keeps the host's own text.
constexpr std::pair<FileFault, std::string_view> kFaultTexts[] = {
    {FileFault::directory, "it is a directory"},
    {FileFault::readOnlyFile, "the file is read-only"},
    {FileFault::readOnlyDirectory, "the directory is read-only"},
    {FileFault::accessDenied, "access is denied"},
    {FileFault::diskFull, "the disk is full"},
    {FileFault::inUse, "another program has the file open"},
    {FileFault::foreignLink, "it is a link to a file of another owner"},
    {FileFault::link, "it is a symbolic link"},
    {FileFault::hardLink, "the file has another name (a hard link)"},
    {FileFault::growing, "the file grew while it was read"},
};

// Whether the target holds exactly `expected`; no more of it is read than could match.
bool holds(HostTarget& target, std::string_view expected) {
    std::unique_ptr<ByteReader> reader;
    if (!target.openReader(reader).ok())
        return false;
    std::string block(kCompareBlock, '\0');
    std::size_t matched = 0;
    for (;;) {
        // One byte more than is still expected is asked for, so that a longer file is noticed:
        // with 3 bytes expected and 5 in the file, the read may give 4, which is over 3 and fails.
        // With nothing expected, one byte is asked for, and only an empty file matches.
        const std::size_t want = std::min(kCompareBlock, expected.size() - matched + 1);
        const std::size_t n = reader->read(block.data(), want);
        // A read of 0 bytes means the end or an error. Only an end without an error, after all the
        // expected bytes, counts as a match.
        if (n == 0)
            return reader->error().empty() && matched == expected.size();
        if (n > expected.size() - matched ||
            std::string_view(block.data(), n) != expected.substr(matched, n))
            return false;
        matched += n;
    }
}

}  // namespace

FileResult faultResult(FileFault fault, std::string_view hostText) {
    // Missing and not regular have results of their own, which callers can tell from a plain
    // failure; they must not be turned into mere text.
    if (fault == FileFault::missing)
        return FileResult::notFound();
    if (fault == FileFault::notRegular)
        return FileResult::notRegular();
    for (const auto& [known, text] : kFaultTexts) {
        if (known == fault)
            return FileResult::failure(std::string(text));
    }
    // Reached by a fault that has no entry in the table.
    return FileResult::failure(std::string(hostText));
}

FileResult stepFailed(std::string_view step, const FileResult& cause) {
    return FileResult::failure(std::string(step) + ": " + cause.reason);
}

// The seed is written in base 62 with the lowest digit first: for "a.cfg", seed 0 gives
// ".a.cfg.orfzelk-000000" and seed 63 gives ".a.cfg.orfzelk-110000". The leading dot and the base
// name tie the temporary to its file.
std::string temporaryNameOf(std::string_view base, unsigned long long seed) {
    std::string name = "." + std::string(base) + std::string(kTemporaryMarker);
    for (std::size_t i = 0; i < kTemporaryUniqueLength; ++i) {
        name += kUniqueAlphabet[seed % kUniqueAlphabet.size()];
        seed /= kUniqueAlphabet.size();
    }
    return name;
}

bool isTemporaryOf(std::string_view entry, std::string_view base) {
    const std::size_t prefix = 1 + base.size() + kTemporaryMarker.size();
    // The length is tested first, so that the index and the cuts below stay within the entry. For
    // "a.cfg" the prefix is 1 + 5 + 9 = 15 characters and the whole name 21.
    if (entry.size() != prefix + kTemporaryUniqueLength || entry[0] != '.')
        return false;
    // The base may differ in case, as file names do throughout, but the marker must match exactly.
    if (!equalsIgnoreCase(entry.substr(1, base.size()), base) ||
        entry.substr(1 + base.size(), kTemporaryMarker.size()) != kTemporaryMarker)
        return false;
    const std::string_view unique = entry.substr(prefix);
    return std::all_of(unique.begin(), unique.end(),
                       [](char c) { return kUniqueAlphabet.find(c) != std::string_view::npos; });
}

RunLockAttempt HostFiles::lock(const std::string& path, LockFileWrites writes) {
    return tryRunLock(path, writes);
}

// For a host that does not override this, a path that exists is its own spelling. One that cannot
// be inspected counts as having none, so callers fall back to the text they have.
std::optional<std::string> HostFiles::existingSpelling(const std::string& path) {
    const HostEntry entry = inspect(path, true);
    if (entry.kind == HostEntry::Kind::missing || entry.kind == HostEntry::Kind::failed)
        return std::nullopt;
    return path;
}

SharedFileSystem::SharedFileSystem(std::unique_ptr<HostFiles> host, std::string currentDirectory,
                                   DriveMap drives)
    : host_(std::move(host)),
      currentDirectory_(std::move(currentDirectory)),
      drives_(std::move(drives)) {}

// Takes over the directory and the drives, but not the cached drive, which this object works out
// through its own host.
SharedFileSystem::SharedFileSystem(const SharedFileSystem& under, std::unique_ptr<HostFiles> host)
    : host_(std::move(host)), currentDirectory_(under.currentDirectory_), drives_(under.drives_) {}

std::string SharedFileSystem::resolve(std::string_view name) const {
    const DosPath path = parseDosPath(name);
    // "\name" starts at the current drive's root and needs that drive. "X:name" and "X:\name"
    // bring their own, and a plain "name" leaves it at 0 and starts in the current directory.
    const char drive = path.drive || !path.fromRoot ? path.drive : driveOfCurrentDirectory();
    std::string host;
    if (!drive)
        host = currentDirectory_;
    else if (const auto mapped = drives_.directoryOf(drive))
        host = *mapped;
    else
        host = host_->driveRoot(drive);
    // "X:\" becomes "X:": every component follows with its own separator.
    while (host.size() > 1 && (host.back() == '/' || host.back() == host_->separator()))
        host.pop_back();
    // Once a component is not found, nothing below it can exist either. The rest is appended as
    // the host would name it, without further look-ups, which gives the path of a file still to be
    // made.
    bool missing = false;
    for (const std::string& part : path.components) {
        const std::string component = host_->hostName(part);
        std::string entry;
        // "." and ".." are passed on to the host as they stand: they are not looked up, and they
        // do not mark the path as missing.
        if (!missing && !isDotName(part))
            entry = matchEntry(*host_, host, component);
        if (entry.empty()) {
            entry = component;
            if (!isDotName(part))
                missing = true;
        }
        host = joined(*host_, host, entry);
    }
    return host;
}

// Finds the longest leading part of the path that exists, takes the host's spelling of it and
// appends the rest unchanged. When "/a/b" exists but "/a/b/new" does not, "/a/b/new/x" is cut back
// twice before "/a/b" is spelled and "/new/x" follows. When no part exists, the path comes back as
// it was.
std::string SharedFileSystem::spelledOnHost(const std::string& path) const {
    std::size_t end = path.size();
    while (end > 0) {
        std::string head = path.substr(0, end);
        if (isBareDrive(head))
            head += host_->separator();
        if (std::optional<std::string> spelled = host_->existingSpelling(head)) {
            const std::string_view tail = std::string_view(path).substr(end);
            // A head such as "X:\" ends in a separator and the tail may begin with one; without
            // this cut the result would have both.
            if (!spelled->empty() && isSeparatorOf(*host_, spelled->back()) && !tail.empty() &&
                isSeparatorOf(*host_, tail.front()))
                spelled->pop_back();
            return spelled->append(tail);
        }
        const std::size_t separator = lastSeparator(*host_, path.substr(0, end));
        if (separator == std::string::npos || end == 1)
            break;
        // A separator at 0 leaves "/" as the next head to try; the test of `end == 1` above then
        // stops the loop.
        end = separator == 0 ? 1 : separator;
    }
    return path;
}

// The deepest mapped directory that holds the current one wins: with C at "/dos" and D at
// "/dos/mail", the current directory "/dos/mail/in" is on D. Two drives mapped to the same
// directory give the earlier letter, since a later one must be deeper. Without a match, the drive
// letter of the host path itself is used, and then C. The result is kept, so the search runs once.
char SharedFileSystem::driveOfCurrentDirectory() const {
    if (currentDrive_ != 0)
        return currentDrive_;
    const std::string here = upperAscii(spelledOnHost(currentDirectory_));
    std::size_t deepest = 0;
    for (char drive = 'A'; drive <= 'Z'; ++drive) {
        const std::optional<std::string> mapped = drives_.directoryOf(drive);
        if (!mapped)
            continue;
        std::string there = upperAscii(spelledOnHost(*mapped));
        trimSeparators(*host_, there);
        if (holdsDirectory(*host_, there, here) && (currentDrive_ == 0 || there.size() > deepest)) {
            currentDrive_ = drive;
            // Kept upper-cased and without a separator at its end, the form canonicalPath compares
            // with. It stays empty when no mapped drive holds the current directory.
            currentRoot_ = std::move(there);
            deepest = currentRoot_.size();
        }
    }
    if (currentDrive_ == 0 && here.size() >= 2 && here[1] == ':' && here[0] >= 'A' &&
        here[0] <= 'Z')
        currentDrive_ = here[0];
    if (currentDrive_ == 0)
        currentDrive_ = 'C';
    return currentDrive_;
}

// Gives a key for comparing names, not a path to open: the upper-cased text may name no file on a
// host that tells case apart.
std::string SharedFileSystem::canonicalPath(std::string_view name) {
    const DosPathParts parts = splitDosPath(name);
    // Must run before the loop below, because it also sets currentRoot_, the place where ".."
    // stops.
    const char current = driveOfCurrentDirectory();
    // "X:name" starts in the current directory only when X is the current drive; on another drive
    // it starts at that drive's root.
    const bool fromCurrent = !parts.rooted && (parts.drive == 0 || parts.drive == current);
    std::string path;
    if (fromCurrent) {
        path = currentDirectory_;
    } else {
        const char drive = parts.drive != 0 ? parts.drive : current;
        const std::optional<std::string> mapped = drives_.directoryOf(drive);
        path = mapped ? *mapped : host_->driveRoot(drive);
    }
    if (isBareDrive(path))
        path += host_->separator();
    path = spelledOnHost(path);
    // ".." above a relative path leaves the current directory, up to its drive's root; a path
    // from another drive's root stays there.
    for (std::size_t up = 0; fromCurrent && up < parts.ups; ++up) {
        // With the root at "/dos" and "/dos/mail/in" as the current directory, three steps up give
        // "/dos/mail", then "/dos", and the third stops at the root.
        trimSeparators(*host_, path);
        if (!currentRoot_.empty() && upperAscii(path) == currentRoot_)
            break;
        const std::size_t separator = lastSeparator(*host_, path);
        // A path whose last separator ends it is a root of the host, such as "/" or "X:\", and has
        // nothing above it.
        if (separator == std::string::npos || separator + 1 == path.size())
            break;
        path.resize(separator == 0 ? 1 : separator);
        // Going up from "X:\a" leaves "X:", which would mean the current directory of that drive,
        // so the separator is put back.
        if (isBareDrive(path))
            path += host_->separator();
    }
    // Each name as the directory holds it, ignoring case, as far as the directories exist.
    bool missing = false;
    for (const std::string_view part : parts.components) {
        const std::string component = host_->hostName(part);
        std::string entry = missing ? std::string() : matchEntry(*host_, path, component);
        if (entry.empty()) {
            entry = component;
            missing = true;
        }
        path = joined(*host_, path, entry);
    }
    path = spelledOnHost(path);
    trimSeparators(*host_, path);
    return upperAscii(path);
}

// A link to a file of another owner is there, and its read fails with the reason: it is not
// taken for a missing file, which a tool would pass by.
bool SharedFileSystem::exists(std::string_view name) {
    const HostEntry::Kind kind = host_->inspect(resolve(name), true).kind;
    return kind == HostEntry::Kind::file || kind == HostEntry::Kind::foreignLink;
}

// A missing file is not writable by this test, though createFile could make it.
bool SharedFileSystem::isWritable(std::string_view name) {
    const HostEntry entry = host_->inspect(resolve(name), true);
    return entry.kind == HostEntry::Kind::file && !entry.readOnly;
}

bool SharedFileSystem::isSpecialFile(std::string_view name) {
    const HostEntry entry = host_->inspect(resolve(name), true);
    return entry.kind == HostEntry::Kind::file && entry.special;
}

bool SharedFileSystem::isDirectory(std::string_view name) {
    return host_->inspect(resolve(name), true).kind == HostEntry::Kind::directory;
}

std::vector<std::string> SharedFileSystem::entryNames(std::string_view directory) {
    const std::string path = resolve(directory);
    // Anything but a directory gives an empty list, so a caller cannot tell a missing directory
    // from an empty one.
    if (host_->inspect(path, true).kind != HostEntry::Kind::directory)
        return {};
    return host_->entries(path, false);
}

char SharedFileSystem::currentDrive() {
    return driveOfCurrentDirectory();
}

FileResult SharedFileSystem::readFile(std::string_view name, std::string& bytes) {
    std::unique_ptr<ByteReader> reader;
    FileResult opened = host_->openReader(resolve(name), reader);
    if (!opened.ok())
        return opened;
    return readRemaining(*reader, bytes);
}

FileResult SharedFileSystem::openReader(std::string_view name,
                                        std::unique_ptr<ByteReader>& reader) {
    return host_->openReader(resolve(name), reader);
}

// Goes through replaceAt, which follows a link: the file it leads to gets the new content and the
// link stays.
FileResult SharedFileSystem::replaceFileIfUnchanged(std::string_view name, std::string_view bytes,
                                                    std::string_view expected) {
    return replaceAt(resolve(name), bytes, &expected);
}

// Writes a copy of `like`, which must hold exactly `bytes` at this moment. A link at `like` is
// followed to reach the model file, while a link at `name` is not and is itself replaced, so that
// the file it leads to keeps its content.
FileResult SharedFileSystem::replaceFileLike(std::string_view name, std::string_view bytes,
                                             std::string_view like) {
    std::unique_ptr<HostTarget> model;
    if (FileResult found = host_->find(resolve(like), true, model); !found.ok())
        return found;
    const HostEntry& entry = model->entry();
    if (entry.kind == HostEntry::Kind::failed)
        return entry.failure;
    if (entry.kind != HostEntry::Kind::file)
        return faultResult(FileFault::missing);
    // The copy is of the file found, never of what a link on the way led to meanwhile.
    if (!holds(*model, bytes))
        return FileResult::changedMeanwhile();
    std::unique_ptr<HostTarget> target;
    if (FileResult found = host_->find(resolve(name), false, target); !found.ok())
        return found;
    return replaceTarget(*target, bytes, model.get(), nullptr);
}

// A link at this name counts as taken even when it leads nowhere, because it is looked at without
// being followed.
FileResult SharedFileSystem::createFile(std::string_view name, std::string_view bytes) {
    std::unique_ptr<HostTarget> target;
    if (FileResult found = host_->find(resolve(name), false, target); !found.ok())
        return found;
    if (target->entry().kind != HostEntry::Kind::missing)
        return FileResult::changedMeanwhile();
    return replaceTarget(*target, bytes, nullptr, nullptr);
}

// Only the outcome of the look-up matters; the target found is dropped again.
FileResult SharedFileSystem::checkLinks(std::string_view name) {
    std::unique_ptr<HostTarget> target;
    return host_->find(resolve(name), true, target);
}

HostPlace SharedFileSystem::placeOf(std::string_view name) {
    HostPlace place;
    // The directory as the host spells it, and the name in it as found there: a link of that name
    // is never followed, so that nothing is told of where a link leads.
    const std::size_t cut = name.find_last_of("\\/");
    const std::string_view base = cut == std::string_view::npos ? name : name.substr(cut + 1);
    // The separator is kept where it makes a root: "\a" resolves "\" and "X:\a" resolves "X:\",
    // while "sub\a" resolves just "sub".
    std::string directory = cut == std::string_view::npos      ? currentDirectory_
                            : cut == 0 || name[cut - 1] == ':' ? resolve(name.substr(0, cut + 1))
                                                               : resolve(name.substr(0, cut));
    if (std::optional<std::string> spelled = host_->existingSpelling(directory))
        directory = std::move(*spelled);
    std::string entry(base);
    for (const std::string& existing : host_->entries(directory, false)) {
        if (existing == base) {
            entry = existing;
            break;
        }
        // An exact match ends the search, wherever it stands in the list. Until then the first
        // name that differs only in case is kept, since `entry` no longer equals `base` after it.
        if (entry == base && equalsIgnoreCase(existing, base))
            entry = existing;
    }
    while (directory.size() > 1 &&
           (directory.back() == '/' || directory.back() == host_->separator()))
        directory.pop_back();
    place.path = directory + host_->separator() + entry;
    const DosPath path = parseDosPath(name);
    place.drive = path.drive || !path.fromRoot ? path.drive : driveOfCurrentDirectory();
    if (place.drive)
        place.mappedTo = drives_.directoryOf(place.drive);
    return place;
}

// Appends in place, without a temporary file. A link is refused and not followed, and the checks
// come before the first byte is written. A missing file is passed on to the target's append like
// an existing one.
FileResult SharedFileSystem::appendFile(std::string_view name, std::string_view bytes) {
    std::unique_ptr<HostTarget> target;
    if (FileResult found = host_->find(resolve(name), false, target); !found.ok())
        return found;
    switch (target->entry().kind) {
        case HostEntry::Kind::missing:
        case HostEntry::Kind::file:
            break;
        case HostEntry::Kind::directory:
            return faultResult(FileFault::directory);
        case HostEntry::Kind::link:
        case HostEntry::Kind::foreignLink:
            return faultResult(FileFault::link);
        case HostEntry::Kind::failed:
            return target->entry().failure;
    }
    if (target->entry().special)
        return faultResult(FileFault::notRegular);
    // As a replace would: a file without a write bit is not written, whoever runs.
    if (target->entry().kind == HostEntry::Kind::file && target->entry().readOnly)
        return faultResult(FileFault::readOnlyFile);
    return target->append(bytes);
}

RunLockAttempt SharedFileSystem::lockRun(std::string_view name, LockFileWrites writes) {
    return host_->lock(resolve(name), writes);
}

// The name alone marks a leftover, so a temporary still in use would match too: no replace of this
// file may be under way. Failed look-ups are passed over, as nothing is reported to the caller.
void SharedFileSystem::removeLeftoverTemporaries(std::string_view name) {
    const auto removeBeside = [this](HostTarget& target) {
        const std::string base = baseOf(*host_, target.path());
        for (const std::string& entry : target.plainFilesBeside()) {
            if (isTemporaryOf(entry, base))
                target.removeBeside(entry);
        }
    };
    // A backup's link is replaced itself, a control file's is followed: either may have left one.
    const std::string path = resolve(name);
    std::unique_ptr<HostTarget> itself;
    if (host_->find(path, false, itself).ok())
        removeBeside(*itself);
    std::unique_ptr<HostTarget> target;
    // Without a link both look-ups give the same path, and the directory need not be gone through
    // twice.
    if (host_->find(path, true, target).ok() && (!itself || target->path() != itself->path()))
        removeBeside(*target);
}

FileResult SharedFileSystem::replaceAt(const std::string& path, std::string_view bytes,
                                       const std::string_view* expected) {
    std::unique_ptr<HostTarget> target;
    if (FileResult found = host_->find(path, true, target); !found.ok())
        return found;
    return replaceTarget(*target, bytes, nullptr, expected);
}

// The atomic replace of the held target: the new content goes to a temporary file beside it,
// is synced, and is renamed into place. Its permissions come from `like` when given, else from
// the file's old self; a new file gets the defaults of the process.
FileResult SharedFileSystem::replaceTarget(HostTarget& target, std::string_view bytes,
                                           const HostTarget* like,
                                           const std::string_view* expected) {
    // The entry is what the look-up found. The refusals below rest on it and come before anything
    // is written.
    const HostEntry& entry = target.entry();
    switch (entry.kind) {
        case HostEntry::Kind::failed:
        case HostEntry::Kind::foreignLink:
            return entry.failure;
        case HostEntry::Kind::directory:
            return faultResult(FileFault::directory);
        case HostEntry::Kind::file:
            if (entry.readOnly)
                return faultResult(FileFault::readOnlyFile);
            break;
        case HostEntry::Kind::link:  // not followed: the link itself is replaced
        case HostEntry::Kind::missing:
            break;
    }
    if (FileResult writable = target.mayCreateBeside(); !writable.ok())
        return writable;

    // A file that is replaced passes on its own permissions unless `like` is given. A missing
    // file, or a link that is itself replaced, has no model.
    const HostTarget* model = like;
    if (!model && entry.kind == HostEntry::Kind::file)
        model = &target;
    const std::string base = baseOf(*host_, target.path());
    std::unique_ptr<NewFile> file;
    FileResult why;
    // Another name is tried only when the last one was taken. Other failures, such as a full disk,
    // would meet the next name as well and end the loop at once, with the reason in `why`.
    for (int attempt = 0; attempt < kTemporaryNameAttempts && !file; ++attempt) {
        bool taken = false;
        file = target.createBeside(temporaryNameOf(base, freshSeed()), model, like != nullptr,
                                   taken, why);
        if (!file && !taken)
            break;
    }
    if (!file)
        return stepFailed("cannot create a temporary file", why);
    if (FileResult written = file->write(bytes); !written.ok())
        return stepFailed("write failed", written);
    // Synced before the rename, so that after a crash the file's name does not lead to content
    // that never reached the disk.
    if (FileResult synced = file->sync(); !synced.ok())
        return stepFailed("sync failed", synced);
    if (FileResult closed = file->close(); !closed.ok())
        return stepFailed("close failed", closed);
    // Peers and editors do not take the run lock: the last look comes once the new content is
    // on the disk, so that only the rename itself is left open to them.
    if (expected && !holds(target, *expected))
        return FileResult::changedMeanwhile();
    if (FileResult moved = file->moveOnto(); !moved.ok())
        return stepFailed("rename failed", moved);
    // The rename is a change to the directory, which needs its own sync to last through a crash.
    // The new content is already in place, so the replace counts as done.
    target.syncDirectory();
    return FileResult::success();
}

}  // namespace orfzelk
