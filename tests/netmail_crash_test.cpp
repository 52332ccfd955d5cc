#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/described_squish.h"
#include "support/golden.h"
#include "support/memory_update_files.h"
#include "support/squish_base_writer.h"
#include "writers/netmail_message.h"
#include "writers/squish_netmail.h"

namespace orfzelk {
namespace {

using testing::MemoryUpdateFiles;
using Step = MemoryUpdateFiles::Step;
namespace described = testing::described;

const std::string kData = "NET.sqd";
const std::string kIndex = "NET.sqi";
// The disk keeps a write to one sector whole or not at all; a longer write may land in part.
constexpr std::size_t kSector = 512;

class Serials final : public MsgidSerials {
  public:
    std::uint32_t next() override { return ++last_; }

  private:
    std::uint32_t last_ = 0x100;
};

NetmailMessage message(const char* command) {
    NetmailRequest r;
    r.toName = "AreaFix";
    r.fromName = "Sysop";
    r.password = "secret";
    r.from = {2, 5020, 1, 7};
    r.to = {2, 5020, 1, 0};
    r.commands = {command};
    r.version = "1.0";
    Serials serials;
    return composeNetmail(r, serials).message;
}

using Disk = std::map<std::string, std::string>;

Disk baseWith(int live) {
    std::vector<testing::SquishFrame> frames;
    for (int i = 0; i < live; ++i) {
        // A long text puts the frames across sector ends.
        frames.emplace_back("\x01MSGID: 1",
                            std::string(300 + 97 * static_cast<std::size_t>(i), 'a'));
        frames.emplace_back("", "deleted", true);
    }
    testing::SquishBase base = testing::makeSquishBase(frames);
    base.setU32(20, 40);
    std::string index;
    for (std::size_t i = 0; i < frames.size(); i += 2) {
        for (const std::uint32_t value : {base.frames[i], static_cast<std::uint32_t>(i), 0u}) {
            for (int b = 0; b < 4; ++b)
                index += static_cast<char>((value >> (8 * b)) & 0xFF);
        }
    }
    return {{kData, base.bytes}, {kIndex, index}};
}

// The pieces of a write, one per sector it touches.
std::vector<Step> piecesOf(const Step& write) {
    std::vector<Step> pieces;
    std::uint64_t at = write.offset;
    std::size_t from = 0;
    while (from < write.bytes.size()) {
        const std::size_t length = std::min<std::size_t>(
            write.bytes.size() - from, static_cast<std::size_t>(kSector - at % kSector));
        pieces.push_back({Step::Kind::write, write.file, at, write.bytes.substr(from, length)});
        at += length;
        from += length;
    }
    return pieces;
}

void land(Disk& disk, const Step& write) {
    std::string& bytes = disk[write.file];
    const auto end = static_cast<std::size_t>(write.offset) + write.bytes.size();
    if (bytes.size() < end)
        bytes.resize(end, '\0');
    bytes.replace(static_cast<std::size_t>(write.offset), write.bytes.size(), write.bytes);
}

// Every state the disk may hold after a crash once the first `done` steps were issued: what
// each file had at its last sync, and any of the sector pieces written to it since.
std::vector<Disk> crashStates(const Disk& start, const std::vector<Step>& steps, std::size_t done) {
    Disk durable = start;
    std::map<std::string, std::vector<Step>> pending;
    for (std::size_t i = 0; i < done; ++i) {
        const Step& step = steps[i];
        if (step.kind == Step::Kind::write) {
            for (Step& piece : piecesOf(step))
                pending[step.file].push_back(std::move(piece));
        } else {
            for (const Step& piece : pending[step.file])
                land(durable, piece);
            pending[step.file].clear();
        }
    }
    std::vector<Step> open;
    for (const auto& [file, pieces] : pending)
        open.insert(open.end(), pieces.begin(), pieces.end());
    EXPECT_LE(open.size(), 16u);
    std::vector<Disk> states;
    for (std::uint32_t mask = 0; mask < (1u << open.size()); ++mask) {
        Disk disk = durable;
        for (std::size_t i = 0; i < open.size(); ++i) {
            if (mask & (1u << i))
                land(disk, open[i]);
        }
        states.push_back(std::move(disk));
    }
    return states;
}

// The base either without the new message or with it whole, the others as they were; and a
// further append to it works.
void expectSound(Disk disk, const described::Base& before, const NetmailMessage& added) {
    const std::optional<described::Base> base = described::readBase(disk[kData], disk[kIndex]);
    ASSERT_TRUE(base) << "the base does not read";
    StringSource data(disk[kData]);
    StringSource index(disk[kIndex]);
    ASSERT_TRUE(checkSquishNetmail(data, index).sound);
    const std::size_t old = before.messages.size();
    ASSERT_TRUE(base->messages.size() == old || base->messages.size() == old + 1);
    for (std::size_t i = 0; i < old; ++i) {
        EXPECT_EQ(base->messages[i].frame, before.messages[i].frame);
        EXPECT_EQ(base->messages[i].text, before.messages[i].text);
        EXPECT_EQ(base->index[i].umsgid, before.index[i].umsgid);
    }
    if (base->messages.size() == old + 1) {
        EXPECT_EQ(base->messages.back().text, added.text);
        EXPECT_EQ(base->messages.back().subject, added.subject);
        EXPECT_EQ(base->header.uid, before.header.uid + 1);
    } else {
        EXPECT_EQ(base->header.uid, before.header.uid);
    }

    MemoryUpdateFiles files;
    files.files = disk;
    const NetmailMessage next = message("+NEXT");
    ASSERT_TRUE(appendToSquishNetmail(files, "NET", next).ok());
    const std::optional<described::Base> again =
        described::readBase(files.files[kData], files.files[kIndex]);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->messages.size(), base->messages.size() + 1);
    EXPECT_EQ(again->messages.back().text, next.text);
}

TEST(netmail_crash_test, every_crash_state_of_an_append_leaves_a_sound_base) {
    for (const int live : {0, 1, 3}) {
        SCOPED_TRACE(live);
        const Disk start = baseWith(live);
        const std::optional<described::Base> before =
            described::readBase(start.at(kData), start.at(kIndex));
        ASSERT_TRUE(before);
        MemoryUpdateFiles files;
        files.files = start;
        const NetmailMessage added = message("-FIDO.TEST");
        ASSERT_TRUE(appendToSquishNetmail(files, "NET", added).ok());
        // Each write is synced before the next one, so no crash state mixes two of them.
        for (std::size_t i = 0; i < files.steps.size(); ++i)
            EXPECT_EQ(files.steps[i].kind, i % 2 ? Step::Kind::sync : Step::Kind::write);
        for (std::size_t done = 0; done <= files.steps.size(); ++done) {
            SCOPED_TRACE(done);
            for (const Disk& disk : crashStates(start, files.steps, done))
                expectSound(disk, *before, added);
        }
    }
}

TEST(netmail_crash_test, a_failed_write_or_sync_leaves_a_sound_base) {
    const Disk start = baseWith(2);
    const std::optional<described::Base> before =
        described::readBase(start.at(kData), start.at(kIndex));
    ASSERT_TRUE(before);
    const NetmailMessage added = message("-FIDO.TEST");
    // The failure of each step, whole, as this test's table under tests/golden/tables has it:
    // the file and the write or sync that failed.
    testing::GoldenTable failures;
    for (std::size_t step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        MemoryUpdateFiles files;
        files.files = start;
        files.failStep = step;
        const NetmailStored result = appendToSquishNetmail(files, "NET", added);
        EXPECT_EQ(result.status, NetmailStored::Status::failed);
        EXPECT_TRUE(failures.matches("step " + std::to_string(step), result.reason));
        expectSound(files.files, *before, added);
    }
}

}  // namespace
}  // namespace orfzelk
