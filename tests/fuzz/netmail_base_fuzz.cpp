// The check of the netmail Squish base that an append relies on, and the append itself. The
// input is the data file (.SQD), the separator, then the index (.SQI).
#include "fuzz_support.h"
#include "support/described_squish.h"
#include "support/memory_update_files.h"
#include "writers/netmail_message.h"
#include "writers/squish_netmail.h"

namespace orfzelk::fuzz {
namespace {

constexpr std::string_view kSeparator = "\n--SQI--\n";
constexpr const char* kPassword = "Fuzzy-Secret";

class Serials final : public MsgidSerials {
  public:
    std::uint32_t next() override { return 0x1234abcd; }
};

NetmailMessage request() {
    NetmailRequest r;
    r.toName = "AreaFix";
    r.fromName = "Sysop";
    r.password = kPassword;
    r.from = {2, 5020, 1, 7};
    r.to = {2, 5020, 1, 0};
    r.commands = {"-FIDO.TEST"};
    r.version = "1.0";
    Serials serials;
    return composeNetmail(r, serials).message;
}

}  // namespace
}  // namespace orfzelk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orfzelk;
    using namespace orfzelk::fuzz;
    namespace described = orfzelk::testing::described;
    const std::optional<InputParts> parts = partsOf(data, size, kSeparator);
    if (!parts)
        return 0;
    const std::string& sqd = parts->before;
    const std::string& sqi = parts->after;

    StringSource dataSource(sqd);
    StringSource indexSource(sqi);
    const SquishNetmailBase found = checkSquishNetmail(dataSource, indexSource);
    FUZZ_CHECK(found.sound == found.problem.empty());
    // A base found sound reads as sound from the format's own description, with as many
    // messages, each inside the used part of the file.
    const std::optional<described::Base> read = described::readBase(sqd, sqi);
    if (found.sound) {
        FUZZ_CHECK(read.has_value());
        FUZZ_CHECK(read->messages.size() == found.count);
        FUZZ_CHECK(found.endFrame <= sqd.size());
        for (const described::Message& m : read->messages)
            FUZZ_CHECK(m.frame >= 256 && m.frame < found.endFrame);
    }

    testing::MemoryUpdateFiles files;
    files.files["NET.sqd"] = sqd;
    files.files["NET.sqi"] = sqi;
    const NetmailMessage message = request();
    const NetmailStored stored = appendToSquishNetmail(files, "NET", message);
    FUZZ_CHECK(stored.reason.find(kPassword) == std::string::npos);
    if (!found.sound) {
        // A base that is not sound is left exactly as it was.
        FUZZ_CHECK(stored.status == NetmailStored::Status::unsound);
        FUZZ_CHECK(files.steps.empty());
        FUZZ_CHECK(files.files["NET.sqd"] == sqd && files.files["NET.sqi"] == sqi);
        return 0;
    }
    const NetmailMessage& m = message;
    const std::uint64_t frameSize = squishFrameOf(m, found.lastFrame, found.nextUmsgid).size();
    const bool full = found.nextUmsgid == 0xFFFFFFFFu || found.count == 0xFFFFFFFFu ||
                      found.endFrame + frameSize > 0xFFFFFFFFu;
    if (full) {
        FUZZ_CHECK(stored.status == NetmailStored::Status::full);
        FUZZ_CHECK(files.steps.empty());
        return 0;
    }
    FUZZ_CHECK(stored.ok());
    FUZZ_CHECK(stored.number == found.count + 1);
    // After the append the base is sound, one message longer, the new one last and whole, and
    // the old index records as they were.
    const std::string& newData = files.files["NET.sqd"];
    const std::string& newIndex = files.files["NET.sqi"];
    StringSource afterData(newData);
    StringSource afterIndex(newIndex);
    const SquishNetmailBase after = checkSquishNetmail(afterData, afterIndex);
    FUZZ_CHECK(after.sound);
    FUZZ_CHECK(after.count == found.count + 1);
    const std::optional<described::Base> reread = described::readBase(newData, newIndex);
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(reread->messages.size() == found.count + 1);
    FUZZ_CHECK(reread->messages.back().text == message.text);
    FUZZ_CHECK(reread->messages.back().subject == kPassword);
    FUZZ_CHECK(reread->index.back().hash == described::nameHash("AreaFix"));
    const std::size_t oldRecords = std::size_t{found.count} * 12;
    FUZZ_CHECK(newIndex.compare(0, oldRecords, sqi, 0, oldRecords) == 0);
    // Nothing before the old end of the frames changed but the header and one link.
    for (std::size_t i = 256; i < found.endFrame; ++i) {
        const bool link = found.count != 0 && i >= found.lastFrame + 4u && i < found.lastFrame + 8u;
        FUZZ_CHECK(link || newData[i] == sqd[i]);
    }
    return 0;
}
