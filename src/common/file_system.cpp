#include "common/file_system.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <utility>

#include "common/text.h"

namespace orfzelk {

MappedFileReader::~MappedFileReader() = default;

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
    if (!mapped_)
        mapped_ = std::make_unique<MappedView>(file_, size_);
    return mapped_->view(offset, size);
}

bool MappedFileReader::cutShort() const {
    return mapped_ && mapped_->cutShort();
}

void MappedFileReader::releaseViews() {
    mapped_.reset();
}

namespace {

class BoundedReader final : public ByteReader {
  public:
    explicit BoundedReader(std::unique_ptr<ByteReader> reader)
        : reader_(std::move(reader)), limit_(reader_->size() + kReadPastOpenSize) {}

    // One byte more than the bound allows is asked for, to tell a file that grew past it from
    // one that ends there.
    std::size_t read(char* buffer, std::size_t size) override {
        if (!error_.empty() || size == 0)
            return 0;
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

constexpr std::string_view kTemporaryMarker = ".orfzelk-";
constexpr std::size_t kTemporaryUniqueLength = 6;
constexpr std::string_view kUniqueAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Attempts at a free name for the temporary file before giving up.
constexpr int kTemporaryNameAttempts = 100;

bool isDotName(std::string_view component) {
    return component == "." || component == "..";
}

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
    return inner.size() == outer.size() || (!outer.empty() && isSeparatorOf(host, outer.back())) ||
           isSeparatorOf(host, inner[outer.size()]);
}

std::size_t lastSeparator(const HostFiles& host, const std::string& path) {
    const std::size_t own = path.find_last_of(host.separator());
    const std::size_t slash = path.find_last_of('/');
    if (own == std::string::npos)
        return slash;
    return slash == std::string::npos ? own : std::max(own, slash);
}

std::string parentOf(const HostFiles& host, const std::string& path) {
    const std::size_t separator = lastSeparator(host, path);
    if (separator == std::string::npos)
        return ".";
    if (separator == 0)
        return path.substr(0, 1);
    return path.substr(0, separator);  // "X:" for a file in a Windows drive's root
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
    return *std::min_element(matches.begin(), matches.end());
}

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

}  // namespace

FileResult faultResult(FileFault fault, std::string_view hostText) {
    if (fault == FileFault::missing)
        return FileResult::notFound();
    if (fault == FileFault::notRegular)
        return FileResult::notRegular();
    for (const auto& [known, text] : kFaultTexts) {
        if (known == fault)
            return FileResult::failure(std::string(text));
    }
    return FileResult::failure(std::string(hostText));
}

FileResult stepFailed(std::string_view step, const FileResult& cause) {
    return FileResult::failure(std::string(step) + ": " + cause.reason);
}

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
    if (entry.size() != prefix + kTemporaryUniqueLength || entry[0] != '.')
        return false;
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

std::string SharedFileSystem::resolve(std::string_view name) const {
    const DosPath path = parseDosPath(name);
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
    bool missing = false;
    for (const std::string& part : path.components) {
        const std::string component = host_->hostName(part);
        std::string entry;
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

std::string SharedFileSystem::spelledOnHost(const std::string& path) const {
    std::size_t end = path.size();
    while (end > 0) {
        std::string head = path.substr(0, end);
        if (isBareDrive(head))
            head += host_->separator();
        if (std::optional<std::string> spelled = host_->existingSpelling(head)) {
            const std::string_view tail = std::string_view(path).substr(end);
            if (!spelled->empty() && isSeparatorOf(*host_, spelled->back()) && !tail.empty() &&
                isSeparatorOf(*host_, tail.front()))
                spelled->pop_back();
            return spelled->append(tail);
        }
        const std::size_t separator = lastSeparator(*host_, path.substr(0, end));
        if (separator == std::string::npos || end == 1)
            break;
        end = separator == 0 ? 1 : separator;
    }
    return path;
}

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

std::string SharedFileSystem::canonicalPath(std::string_view name) {
    const DosPathParts parts = splitDosPath(name);
    const char current = driveOfCurrentDirectory();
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
        trimSeparators(*host_, path);
        if (!currentRoot_.empty() && upperAscii(path) == currentRoot_)
            break;
        const std::size_t separator = lastSeparator(*host_, path);
        if (separator == std::string::npos || separator + 1 == path.size())
            break;
        path.resize(separator == 0 ? 1 : separator);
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

bool SharedFileSystem::exists(std::string_view name) {
    return host_->inspect(resolve(name), true).kind == HostEntry::Kind::file;
}

bool SharedFileSystem::isWritable(std::string_view name) {
    const HostEntry entry = host_->inspect(resolve(name), true);
    return entry.kind == HostEntry::Kind::file && !entry.readOnly;
}

bool SharedFileSystem::isSpecialFile(std::string_view name) {
    const HostEntry entry = host_->inspect(resolve(name), true);
    return entry.kind == HostEntry::Kind::file && entry.special;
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

FileResult SharedFileSystem::replaceFile(std::string_view name, std::string_view bytes) {
    return replaceAt(resolve(name), bytes, {});
}

FileResult SharedFileSystem::replaceFileIfUnchanged(std::string_view name, std::string_view bytes,
                                                    std::string_view expected) {
    Replace how;
    how.expected = &expected;
    return replaceAt(resolve(name), bytes, how);
}

FileResult SharedFileSystem::replaceFileLike(std::string_view name, std::string_view bytes,
                                             std::string_view like) {
    std::string model;
    if (FileResult found = host_->finalTarget(resolve(like), model); !found.ok())
        return found;
    const HostEntry entry = host_->inspect(model, false);
    if (entry.kind == HostEntry::Kind::failed)
        return entry.failure;
    if (entry.kind != HostEntry::Kind::file)
        return faultResult(FileFault::missing);
    Replace how;
    how.followLinks = false;
    how.like = &model;
    return replaceAt(resolve(name), bytes, how);
}

FileResult SharedFileSystem::checkLinks(std::string_view name) {
    std::string target;
    return host_->finalTarget(resolve(name), target);
}

RunLockAttempt SharedFileSystem::lockRun(std::string_view name, LockFileWrites writes) {
    return host_->lock(resolve(name), writes);
}

void SharedFileSystem::removeLeftoverTemporaries(std::string_view name) {
    const auto removeBeside = [this](const std::string& path) {
        const std::string directory = parentOf(*host_, path);
        const std::string base = baseOf(*host_, path);
        for (const std::string& entry : host_->entries(directory, true)) {
            if (isTemporaryOf(entry, base))
                host_->remove(joined(*host_, directory, entry));
        }
    };
    // A backup's link is replaced itself, a control file's is followed: either may have left one.
    const std::string path = resolve(name);
    removeBeside(path);
    std::string target;
    if (host_->finalTarget(path, target).ok() && target != path)
        removeBeside(target);
}

// The atomic replace of the file at `path`: the new content goes to a temporary file beside
// the target, is synced, and is renamed into place. Its permissions come from `like` when
// given, else from the file's old self; a new file gets the defaults of the process.
FileResult SharedFileSystem::replaceAt(const std::string& path, std::string_view bytes,
                                       const Replace& how) {
    std::string target = path;
    if (how.followLinks) {
        if (FileResult resolved = host_->finalTarget(path, target); !resolved.ok())
            return resolved;
    }
    const HostEntry entry = host_->inspect(target, false);
    switch (entry.kind) {
        case HostEntry::Kind::failed:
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
    const std::string directory = parentOf(*host_, target);
    if (FileResult writable = host_->mayCreateIn(directory); !writable.ok())
        return writable;

    const std::string* model = how.like;
    if (!model && entry.kind == HostEntry::Kind::file)
        model = &target;
    const std::string base = baseOf(*host_, target);
    std::unique_ptr<NewFile> file;
    FileResult why;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && !file; ++attempt) {
        bool taken = false;
        file = host_->createNew(joined(*host_, directory, temporaryNameOf(base, freshSeed())),
                                model, how.like != nullptr, taken, why);
        if (!file && !taken)
            break;
    }
    if (!file)
        return stepFailed("cannot create a temporary file", why);
    if (FileResult written = file->write(bytes); !written.ok())
        return stepFailed("write failed", written);
    if (FileResult synced = file->sync(); !synced.ok())
        return stepFailed("sync failed", synced);
    if (FileResult closed = file->close(); !closed.ok())
        return stepFailed("close failed", closed);
    if (how.expected) {
        // Peers and editors do not take the run lock: the last look comes once the new content
        // is on the disk, so that only the rename itself is left open to them.
        std::string now;
        std::unique_ptr<ByteReader> reader;
        if (!host_->openReader(target, reader).ok() || !readRemaining(*reader, now).ok() ||
            now != *how.expected)
            return FileResult::changedMeanwhile();
    }
    if (FileResult moved = file->moveOnto(target); !moved.ok())
        return stepFailed("rename failed", moved);
    host_->syncDirectory(directory);
    return FileResult::success();
}

}  // namespace orfzelk
