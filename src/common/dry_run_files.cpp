/*
 * Shows a run its own changes without writing them to the disk. DryRunFileSystem notes the name
 * being replaced and then runs the ordinary replace, whose host calls land in DryRunHost. There
 * find wraps the real target in a HeldTarget, createBeside gives a HeldFile that gathers the
 * bytes, and moveOnto passes them to hold, which records the change. Later look-ups and reads ask
 * the held entries first and fall back to the real host. dryRunDiffs turns the recorded changes
 * into text.
 */
#include "common/dry_run_files.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "common/text.h"
#include "common/unified_diff.h"

namespace orfzelk {

// The dry-run host: the real host's primitives, with what the run replaced or removed held in
// memory. Each held entry is known by its directory as the real host spells it and its name,
// so that every spelling of a path that lies there meets it.
class DryRunHost final : public HostFiles {
  public:
    explicit DryRunHost(HostFiles& real) : real_(real) {}

    char separator() const override { return real_.separator(); }
    std::string driveRoot(char drive) const override { return real_.driveRoot(drive); }
    std::string hostName(std::string_view name) const override { return real_.hostName(name); }
    bool hasExactEntry(const std::string& path) override;
    std::vector<std::string> entries(const std::string& directory, bool plainOnly) override;
    HostEntry inspect(const std::string& path, bool followLinks) override;
    FileResult find(const std::string& path, bool followLinks,
                    std::unique_ptr<HostTarget>& target) override;
    FileResult openReader(const std::string& path, std::unique_ptr<ByteReader>& reader) override;
    RunLockAttempt lock(const std::string& path, LockFileWrites writes) override;
    std::optional<std::string> existingSpelling(const std::string& path) override;

    // The name the program gave for the replace under way, for the change it may make.
    void naming(std::string_view name) { naming_ = std::string(name); }
    const std::vector<DryRunChange>& changes() const { return changes_; }

    // An entry that is not removed has a valid change index: hold is the one step that clears
    // `removed` on a kept entry, and it sets `change` as well. bytesOf relies on this, so its
    // callers test `removed` first.
    struct Held {
        std::string directory;  // as the real host spells it
        std::string name;
        bool removed = false;
        std::size_t change = kNoChange;  // its entry in changes_, once replaced
    };
    static constexpr std::size_t kNoChange = static_cast<std::size_t>(-1);

    // The entry held at `path` itself, never through a link; null when there is none.
    Held* heldAt(const std::string& path);
    // The entry held where `path` leads: itself, or for a link of the real host, its target.
    Held* heldFor(const std::string& path);
    HostEntry entryOf(const Held& held) const;
    std::string bytesOf(const Held& held) const { return changes_[held.change].after; }
    // The content a replace moved onto `target` (a real host's target), held from now on.
    void hold(HostTarget& target, std::string bytes);
    void remove(const std::string& path);

  private:
    std::size_t lastSeparator(const std::string& path) const;
    std::string directorySpelling(const std::string& directory);
    // The entry of a path, held or not: its directory as the real host spells it, and its name.
    Held placeOf(const std::string& path);
    Held* heldIn(const std::string& directory, const std::string& name);

    HostFiles& real_;
    // Entries are added and altered but not erased. Adding one may move the others in memory, so a
    // Held pointer is good only until the next hold or remove.
    std::vector<Held> held_;
    // Held entries refer to these by index, so a change must keep its position once it is added.
    std::vector<DryRunChange> changes_;
    std::string naming_;
};

namespace {

// The content of one replace, held until it is moved onto its target.
class HeldFile final : public NewFile {
  public:
    HeldFile(DryRunHost& host, HostTarget& target) : host_(host), target_(target) {}

    // Successive writes are joined, and the run sees none of the bytes before moveOnto.
    FileResult write(std::string_view bytes) override {
        bytes_.append(bytes);
        return FileResult::success();
    }
    FileResult sync() override { return FileResult::success(); }
    FileResult close() override { return FileResult::success(); }
    FileResult moveOnto() override {
        // hold is given the real target, whose entry tells what the disk had, not what the overlay
        // shows. The bytes are moved out, so they can be delivered once.
        host_.hold(target_, std::move(bytes_));
        return FileResult::success();
    }

  private:
    DryRunHost& host_;
    HostTarget& target_;
    std::string bytes_;
};

// A real host's target as the overlay shows it.
class HeldTarget final : public HostTarget {
  public:
    // real_ is declared before entry_, so it is already set when entry_ is copied from it. A held
    // entry then takes the place of the disk's, so that a file made earlier in the run counts as
    // present and a removed one as missing.
    HeldTarget(DryRunHost& host, std::unique_ptr<HostTarget> real)
        : host_(host), real_(std::move(real)), entry_(real_->entry()) {
        if (const DryRunHost::Held* held = host_.heldAt(real_->path()))
            entry_ = host_.entryOf(*held);
    }

    const std::string& path() const override { return real_->path(); }
    const HostEntry& entry() const override { return entry_; }
    // A failure only the write itself would meet is not foreseen.
    FileResult mayCreateBeside() override { return FileResult::success(); }
    FileResult openReader(std::unique_ptr<ByteReader>& reader) override {
        // Asked anew instead of relying on entry_, which stays as it was when the target was
        // found: content held since then must show in the comparison that precedes a replace.
        if (const DryRunHost::Held* held = host_.heldAt(real_->path())) {
            if (held->removed)
                return FileResult::notFound();
            reader = std::make_unique<MemoryByteReader>(host_.bytesOf(*held));
            return FileResult::success();
        }
        return real_->openReader(reader);
    }
    // `taken` is false and a file is returned in every case, so the search for a free temporary
    // name in replaceTarget ends at its first try. The name itself is dropped, which is why no
    // temporary of the run shows up in a listing.
    std::unique_ptr<NewFile> createBeside(const std::string&, const HostTarget*, bool, bool& taken,
                                          FileResult&) override {
        taken = false;
        return std::make_unique<HeldFile>(host_, *real_);
    }
    std::vector<std::string> plainFilesBeside() override {
        std::vector<std::string> names = real_->plainFilesBeside();
        // A name removed earlier in the run must not be offered again, though it is still on the
        // disk.
        std::erase_if(names, [&](const std::string& name) {
            const DryRunHost::Held* held = host_.heldAt(beside(name));
            return held && held->removed;
        });
        return names;
    }
    void removeBeside(const std::string& name) override { host_.remove(beside(name)); }
    void syncDirectory() override {}
    // A dry run leaves every file as it is, the log too.
    FileResult append(std::string_view) override {
        return FileResult::failure("a dry run writes no file");
    }

  private:
    // Puts `name` into the target's directory: for the target "/a/b.cfg", "c" becomes "/a/c".
    std::string beside(const std::string& name) const {
        const std::string& path = real_->path();
        const std::size_t separator = path.find_last_of(std::string("/") + separatorOf());
        return separator == std::string::npos ? name : path.substr(0, separator + 1) + name;
    }
    char separatorOf() const { return host_.separator(); }

    DryRunHost& host_;
    std::unique_ptr<HostTarget> real_;
    HostEntry entry_;
};

}  // namespace

std::size_t DryRunHost::lastSeparator(const std::string& path) const {
    return path.find_last_of(std::string("/") + real_.separator());
}

// Held directories are compared as plain text, so separators at the end are cut: "/a/b/" and
// "/a/b" must give the same key. A root stays whole, "/" because of its length of 1 and "X:\"
// because of the test for three characters with a colon. A directory the host cannot spell keeps
// the spelling given.
std::string DryRunHost::directorySpelling(const std::string& directory) {
    std::string spelling = real_.existingSpelling(directory).value_or(directory);
    while (spelling.size() > 1 &&
           (spelling.back() == '/' || spelling.back() == real_.separator()) &&
           !(spelling.size() == 3 && spelling[1] == ':'))
        spelling.pop_back();
    return spelling;
}

DryRunHost::Held* DryRunHost::heldIn(const std::string& directory, const std::string& name) {
    const auto found = std::find_if(held_.begin(), held_.end(), [&](const Held& held) {
        return held.name == name && held.directory == directory;
    });
    return found == held_.end() ? nullptr : &*found;
}

DryRunHost::Held DryRunHost::placeOf(const std::string& path) {
    const std::size_t separator = lastSeparator(path);
    Held place;
    if (separator == std::string::npos) {
        place.directory = directorySpelling(".");
        place.name = path;
    } else {
        // For "/a" the separator is at 0 and one character is kept, so that the directory is "/"
        // and not an empty string.
        place.directory = directorySpelling(path.substr(0, separator == 0 ? 1 : separator));
        place.name = path.substr(separator + 1);
    }
    return place;
}

DryRunHost::Held* DryRunHost::heldAt(const std::string& path) {
    // With nothing held the answer is known, and the host need not be asked how it spells the
    // directory.
    if (held_.empty())
        return nullptr;
    const Held place = placeOf(path);
    return heldIn(place.directory, place.name);
}

DryRunHost::Held* DryRunHost::heldFor(const std::string& path) {
    if (held_.empty())
        return nullptr;
    // The path's own entry comes first: a link that the run replaced is a held file by now, and
    // following the link still on the disk would lead to the wrong content.
    if (Held* held = heldAt(path))
        return held;
    if (real_.inspect(path, false).kind != HostEntry::Kind::link)
        return nullptr;
    std::unique_ptr<HostTarget> target;
    // A target at this same path was already looked up above, so asking again could find nothing
    // new.
    if (!real_.find(path, true, target).ok() || target->path() == path)
        return nullptr;
    return heldAt(target->path());
}

HostEntry DryRunHost::entryOf(const Held& held) const {
    // Only the kind is set. The other fields keep the defaults of HostEntry, whatever the file on
    // the disk has.
    HostEntry entry;
    entry.kind = held.removed ? HostEntry::Kind::missing : HostEntry::Kind::file;
    return entry;
}

// The first replace of a file records its old bytes, and later ones only renew the content: a file
// that holds A, becomes B and then C ends as one change from A to C.
void DryRunHost::hold(HostTarget& target, std::string bytes) {
    Held* held = heldAt(target.path());
    if (!held) {
        held_.push_back(placeOf(target.path()));
        // The pointer is taken after the entry is added, since adding may move the whole vector.
        held = &held_.back();
    }
    held->removed = false;
    // Also true for an entry that was only removed so far, so that its first replace is recorded
    // too.
    if (held->change == kNoChange) {
        DryRunChange change;
        change.name = naming_;
        change.place = target.path();
        const HostEntry::Kind kind = target.entry().kind;
        change.existed = kind == HostEntry::Kind::file || kind == HostEntry::Kind::link;
        if (change.existed) {
            std::unique_ptr<ByteReader> reader;
            // The old bytes come from the real host, which the run leaves as it was. When the read
            // fails they are emptied, so that no half-read content is kept, while `existed` stays
            // true.
            if (!real_.openReader(target.path(), reader).ok() ||
                !readRemaining(*reader, change.before).ok())
                change.before.clear();
        }
        // Taken before the push, when the size is the index the new change is about to get.
        held->change = changes_.size();
        changes_.push_back(std::move(change));
    }
    changes_[held->change].after = std::move(bytes);
}

void DryRunHost::remove(const std::string& path) {
    if (Held* held = heldAt(path)) {
        // The entry stays as a mark that hides the file on the disk. A change it already has is
        // kept, so changes() still lists it and a later hold goes on with the same record.
        held->removed = true;
        return;
    }
    Held place = placeOf(path);
    place.removed = true;
    held_.push_back(std::move(place));
}

bool DryRunHost::hasExactEntry(const std::string& path) {
    if (const Held* held = heldAt(path))
        return !held->removed;
    return real_.hasExactEntry(path);
}

std::vector<std::string> DryRunHost::entries(const std::string& directory, bool plainOnly) {
    std::vector<std::string> names = real_.entries(directory, plainOnly);
    if (held_.empty())
        return names;
    // Brought to the same form that placeOf gives held directories, or the comparison below would
    // miss them.
    const std::string spelling = directorySpelling(directory);
    for (const Held& held : held_) {
        if (held.directory != spelling)
            continue;
        const auto listed = std::find(names.begin(), names.end(), held.name);
        // A removed name is taken out, and a held file is added only when the disk does not list
        // it, so that a replaced file appears once.
        if (held.removed && listed != names.end())
            names.erase(listed);
        else if (!held.removed && listed == names.end())
            names.push_back(held.name);
    }
    return names;
}

HostEntry DryRunHost::inspect(const std::string& path, bool followLinks) {
    // When links are not followed, a link whose target is held must still show as a link, so only
    // the path's own entry counts.
    if (const Held* held = followLinks ? heldFor(path) : heldAt(path))
        return entryOf(*held);
    return real_.inspect(path, followLinks);
}

FileResult DryRunHost::find(const std::string& path, bool followLinks,
                            std::unique_ptr<HostTarget>& target) {
    std::unique_ptr<HostTarget> real;
    if (FileResult found = real_.find(path, followLinks, real); !found.ok())
        return found;
    target = std::make_unique<HeldTarget>(*this, std::move(real));
    return FileResult::success();
}

FileResult DryRunHost::openReader(const std::string& path, std::unique_ptr<ByteReader>& reader) {
    if (const Held* held = heldFor(path)) {
        if (held->removed)
            return FileResult::notFound();
        reader = std::make_unique<MemoryByteReader>(bytesOf(*held));
        return FileResult::success();
    }
    return real_.openReader(path, reader);
}

// An existing lock file is locked for real and names this process while it holds it, so that a
// run refused meanwhile names the dry run; a missing one is not made.
RunLockAttempt DryRunHost::lock(const std::string& path, LockFileWrites writes) {
    // The disk decides here and not the overlay, because only a file that is really there can be
    // locked for other processes to see.
    const HostEntry::Kind kind = real_.inspect(path, true).kind;
    if (kind == HostEntry::Kind::file || kind == HostEntry::Kind::foreignLink)
        return real_.lock(path, writes);
    RunLockAttempt attempt;
    attempt.status = RunLockAttempt::Status::acquired;
    // The caller gets a lock object in this case too and can treat both outcomes alike.
    attempt.lock = std::make_unique<RunLock>();
    return attempt;
}

std::optional<std::string> DryRunHost::existingSpelling(const std::string& path) {
    if (const Held* held = heldAt(path)) {
        if (held->removed)
            return std::nullopt;
        // The file may exist in memory alone, where the real host could not find it, so the
        // spelling given is the answer.
        return path;
    }
    return real_.existingSpelling(path);
}

DryRunFileSystem::DryRunFileSystem(SharedFileSystem& real)
    : DryRunFileSystem(real, std::make_unique<DryRunHost>(hostOf(real))) {}

// The base takes ownership of the host first, and overlay_ then refers to the object the base
// holds. The cast is valid because this constructor accepts nothing but a DryRunHost.
DryRunFileSystem::DryRunFileSystem(SharedFileSystem& real, std::unique_ptr<DryRunHost> host)
    : SharedFileSystem(real, std::move(host)),
      real_(real),
      overlay_(static_cast<DryRunHost&>(this->host())) {}

DryRunFileSystem::~DryRunFileSystem() = default;

std::vector<std::string> DryRunFileSystem::entryNames(std::string_view directory) {
    return real_.entryNames(directory);
}

FileResult DryRunFileSystem::replaceFileIfUnchanged(std::string_view name, std::string_view bytes,
                                                    std::string_view expected) {
    // Must come before the replace: hold reads the name when the content is moved into place, and
    // the host path there no longer tells how the run spelled the file.
    overlay_.naming(name);
    return SharedFileSystem::replaceFileIfUnchanged(name, bytes, expected);
}

FileResult DryRunFileSystem::replaceFileLike(std::string_view name, std::string_view bytes,
                                             std::string_view like) {
    overlay_.naming(name);
    return SharedFileSystem::replaceFileLike(name, bytes, like);
}

FileResult DryRunFileSystem::createFile(std::string_view name, std::string_view bytes) {
    overlay_.naming(name);
    return SharedFileSystem::createFile(name, bytes);
}

const std::vector<DryRunChange>& DryRunFileSystem::changes() const {
    return overlay_.changes();
}

std::string dryRunDiffs(const std::vector<DryRunChange>& changes,
                        std::span<const std::string_view> controlNames) {
    std::string diffs;
    for (const DryRunChange& change : changes) {
        // Names match whatever their case, and the diff header takes the spelling from the list: a
        // change to "A.CFG" that is listed as "a.cfg" is shown as "a.cfg".
        const auto control = std::find_if(
            controlNames.begin(), controlNames.end(),
            [&](std::string_view name) { return equalsIgnoreCase(name, change.name); });
        if (control != controlNames.end())
            diffs += unifiedDiff(*control, change.before, change.after);
    }
    return diffs;
}

}  // namespace orfzelk
