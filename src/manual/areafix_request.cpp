/*
 * Builds the netmail that carries areafix commands to the boss node and stores it in the point's
 * netmail area. sendAreafixRequest takes the area and the sender's address from the squish.cfg
 * lines, has the message composed with a serial from FileSerials, and stores it in the format the
 * NetArea line calls for. Each missing input ends the request early with a status and, for a
 * failure, a reason. A dry run composes the same way but writes neither the serial file nor the
 * message.
 */
#include "manual/areafix_request.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "catalogue/address_pattern.h"
#include "catalogue/area_lines.h"
#include "common/text.h"
#include "writers/squish_netmail.h"
#include "writers/stored_message.h"

namespace orfzelk {
namespace {

constexpr std::string_view kNetAreaKeyword = "NetArea";
constexpr std::string_view kAddressKeyword = "Address";
constexpr std::string_view kSquishFlag = "-$";
constexpr std::size_t kSerialDigits = 8;

// Each line of the text, without its line end.
template <typename Visit>
void eachLine(std::string_view text, Visit visit) {
    // The visitor returns true to go on and false to stop. A last line without a line end is still
    // visited, and a final line feed adds no empty line: "A\r\nB\n" gives "A" and "B".
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!visit(line))
            return;
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

// The words after a line's keyword, when its first word is `keyword` (the line not indented).
std::optional<std::string_view> afterKeyword(std::string_view line, std::string_view keyword) {
    if (line.empty() || isBlank(line.front()) || !equalsIgnoreCase(firstWord(line), keyword))
        return std::nullopt;
    return skipWord(line);
}

// Keeps the last serial used in a file so that later messages get a higher one. next() can't
// report an error through its number, so the caller must look at problem() after composing.
class FileSerials final : public MsgidSerials {
  public:
    FileSerials(UpdateFiles& files, std::uint32_t clock, bool dryRun)
        : files_(files), clock_(clock), dryRun_(dryRun) {}

    std::uint32_t next() override {
        std::unique_ptr<UpdateFile> file;
        FileResult opened = files_.openExisting(kMsgidSerialFile, file);
        std::optional<std::uint32_t> last;
        if (opened.ok()) {
            std::string bytes;
            if (FileResult read = file->readAt(0, kSerialDigits, bytes); !read.ok())
                return fail("cannot read it", read);
            // Content that is not eight hex digits gives no last serial, and the numbering then
            // starts from the clock as if the file were missing.
            last = serialOf(bytes);
        } else if (!opened.missing()) {
            return fail("cannot open it", opened);
        }
        const std::uint32_t serial = nextMsgidSerial(last, clock_);
        // Must stay ahead of the creation and the write, or a dry run would use up a serial.
        if (dryRun_)
            return serial;
        if (!file) {
            bool taken = false;
            if (FileResult made = files_.createNew(kMsgidSerialFile, file, taken); !made.ok())
                return fail("cannot create it", made);
        }
        // Fixed width lets each write cover the previous one from offset 0: serial 0x1a2b is
        // stored as "00001a2b" and a line end. The serial is handed out only after write and sync
        // succeed, so a number in use is on record.
        const std::string text = formatText("%08x\r\n", unsigned{serial});
        if (FileResult written = file->writeAt(0, text); !written.ok())
            return fail("write failed", written);
        if (FileResult synced = file->sync(); !synced.ok())
            return fail("sync failed", synced);
        return serial;
    }

    const std::string& problem() const { return problem_; }

  private:
    static std::optional<std::uint32_t> serialOf(std::string_view bytes) {
        if (bytes.size() != kSerialDigits)
            return std::nullopt;
        // Each digit shifts the value by four bits, so "0000001f" goes through 1 to 1 * 16 + 15 =
        // 31. Eight digits fill the 32 bits exactly and can't overflow.
        std::uint32_t value = 0;
        for (const char c : bytes) {
            const char folded = toLowerAscii(c);
            if (folded >= '0' && folded <= '9')
                value = (value << 4) | static_cast<std::uint32_t>(folded - '0');
            else if (folded >= 'a' && folded <= 'f')
                value = (value << 4) | static_cast<std::uint32_t>(folded - 'a' + 10);
            else
                return std::nullopt;
        }
        return value;
    }
    // The 0 returned is a filler, not a mark of failure; problem_ is what tells the caller.
    std::uint32_t fail(std::string_view step, const FileResult& why) {
        problem_ = std::string(kMsgidSerialFile) + ": " + std::string(step) +
                   (why.reason.empty() ? "" : ": " + why.reason);
        return 0;
    }

    UpdateFiles& files_;
    std::uint32_t clock_;
    bool dryRun_;
    std::string problem_;
};

// Keeps what the request already holds, such as its commands and area, so a failure can still be
// shown with them.
AreafixRequest failed(AreafixRequest request, std::string reason) {
    request.status = AreafixRequest::Status::failed;
    request.reason = std::move(reason);
    return request;
}

}  // namespace

std::optional<NetmailArea> netmailAreaOf(std::string_view squishCfgLines) {
    std::optional<NetmailArea> area;
    eachLine(squishCfgLines, [&](std::string_view line) {
        if (!afterKeyword(line, kNetAreaKeyword))
            return true;
        NetmailArea found;
        found.tag = std::string(squishAreaTag(line));
        found.base = std::string(squishAreaBase(line));
        // A NetArea line without a base is passed over and the search goes on; the first one with
        // a base wins.
        if (found.base.empty())
            return true;
        // The three skips pass the keyword, the tag and the base, leaving the flags. Any flag that
        // begins with "-$" marks a Squish base.
        for (std::string_view words = skipWord(skipWord(skipWord(line))); !words.empty();
             words = skipWord(words)) {
            if (upToControlByte(firstWord(words)).starts_with(kSquishFlag))
                found.squish = true;
        }
        area = std::move(found);
        return false;
    });
    return area;
}

// Accepts zone:net/node with an optional .point and @domain; the domain is dropped and a missing
// point becomes 0. In "1:234/56.7" the colon is at 1, the slash at 5 and the dot at 8, so net has
// 5 - 1 - 1 = 3 characters and node 8 - 5 - 1 = 2.
std::optional<FidoAddress> parseFidoAddress(std::string_view text) {
    text = text.substr(0, text.find('@'));
    const std::size_t colon = text.find(':');
    const std::size_t slash = text.find('/');
    if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon)
        return std::nullopt;
    const std::size_t dot = text.find('.', slash);
    const auto zone = parseAddressPart(text.substr(0, colon));
    const auto net = parseAddressPart(text.substr(colon + 1, slash - colon - 1));
    const auto node = parseAddressPart(
        text.substr(slash + 1, dot == std::string_view::npos ? dot : dot - slash - 1));
    const auto point = dot == std::string_view::npos ? std::optional<std::uint16_t>(0)
                                                     : parseAddressPart(text.substr(dot + 1));
    if (!zone || !net || !node || !point)
        return std::nullopt;
    return FidoAddress{*zone, *net, *node, *point};
}

std::optional<FidoAddress> pointAddressOf(std::string_view squishCfgLines) {
    std::optional<FidoAddress> address;
    eachLine(squishCfgLines, [&](std::string_view line) {
        const std::optional<std::string_view> words = afterKeyword(line, kAddressKeyword);
        if (!words)
            return true;
        // The first Address line decides, even when it does not parse; later ones are not tried.
        address = parseFidoAddress(upToControlByte(firstWord(*words)));
        return false;
    });
    return address;
}

std::uint32_t nextMsgidSerial(std::optional<std::uint32_t> last, std::uint32_t clockSerial) {
    // After the last serial there is none: the clock's start again, as for a new point.
    if (!last || *last == 0xFFFFFFFFu)
        return clockSerial;
    // Stays above the last serial even if the clock was set back: last 0x10 with clock 0x0F gives
    // 0x11, with clock 0x20 it gives 0x20. The test above keeps the + 1 from wrapping to 0.
    return std::max(clockSerial, *last + 1);
}

AreafixRequest sendAreafixRequest(UpdateFiles& files, const AreafixInputs& inputs) {
    AreafixRequest request;
    request.commands = inputs.commands;
    const Settings& settings = inputs.settings;
    // Only an absent password stops here; one that is set but empty goes on to the composer.
    if (!settings.areafixPassword) {
        request.status = AreafixRequest::Status::noPassword;
        return request;
    }
    request.area = netmailAreaOf(inputs.squishCfgLines);
    if (!request.area)
        return failed(std::move(request), "squish.cfg has no NetArea line for the netmail area");
    const std::optional<FidoAddress> from = pointAddressOf(inputs.squishCfgLines);
    if (!from)
        return failed(std::move(request),
                      "squish.cfg has no Address line with this point's address");
    const std::optional<FidoAddress> to = parseFidoAddress(inputs.bossAddress);
    if (!to)
        return failed(std::move(request), "Vor.Cfg's boss node address \"" + inputs.bossAddress +
                                              "\" is no FidoNet address");

    NetmailRequest netmail;
    netmail.toName = settings.areafixName;
    netmail.fromName = settings.sysopName;
    netmail.password = *settings.areafixPassword;
    netmail.from = *from;
    netmail.to = *to;
    netmail.commands = inputs.commands;
    netmail.version = inputs.version;
    netmail.written = inputs.written;
    FileSerials serials(files, inputs.clockSerial, inputs.dryRun);
    ComposedNetmail composed = composeNetmail(netmail, serials);
    if (!composed.ok)
        return failed(std::move(request), composed.problem);
    // Composing can succeed with the filler serial 0, so this check must come before the message
    // is shown or stored.
    if (!serials.problem().empty())
        return failed(std::move(request), serials.problem());
    request.message = std::move(composed.message);
    if (inputs.dryRun) {
        request.status = AreafixRequest::Status::shown;
        return request;
    }
    // The serial is already on disk by now, so a failed store leaves a gap in the numbers and not
    // a repeated one.
    const NetmailStored stored =
        request.area->squish ? appendToSquishNetmail(files, request.area->base, request.message)
                             : storeMessageFile(files, request.area->base, request.message);
    if (!stored.ok())
        return failed(std::move(request), stored.reason);
    request.status = AreafixRequest::Status::written;
    request.number = stored.number;
    return request;
}

}  // namespace orfzelk
