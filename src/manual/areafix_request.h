#pragma once

// The areafix request: one netmail to the boss's areafix robot, written into the tosser's own
// netmail area (squish.cfg's NetArea line) so that the next toss packs and sends it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/setting_file.h"
#include "common/update_file.h"
#include "writers/netmail_message.h"

namespace orfzelk {

// The serial of the last MSGID written, kept in the point directory as 8 hex digits and a line
// end. The next serial is the clock's seconds, or the last one + 1 when that is not below them:
// two requests in one second, or after the clock was set back, never share a serial. The file
// is written in place, before the message that takes the serial.
inline constexpr std::string_view kMsgidSerialFile = "orfzelk.mid";

// The netmail area as squish.cfg's first NetArea line names it: its base path, and whether the
// line's "-$" flag (alone or with a value, as "-$m500") makes it a Squish base; without the
// flag the base is a directory of *.MSG files.
struct NetmailArea {
    std::string tag;
    std::string base;
    bool squish = false;
};
std::optional<NetmailArea> netmailAreaOf(std::string_view squishCfgLines);

// "zone:net/node" with an optional ".point" and "@domain"; each part 0-65535.
std::optional<FidoAddress> parseFidoAddress(std::string_view text);

// The point's own address: the first address of squish.cfg's first Address line.
std::optional<FidoAddress> pointAddressOf(std::string_view squishCfgLines);

// What a request is made from.
struct AreafixInputs {
    Settings settings;                  // the robot, the sysop and the password
    std::string_view squishCfgLines;    // for NetArea and Address
    std::string bossAddress;            // Vor.Cfg's boss node address as written
    std::vector<std::string> commands;  // "+TAG" or "-TAG", one a line
    std::string version;
    MessageTime written;
    std::uint32_t clockSerial = 0;  // the clock's seconds, for the MSGID serial
    bool dryRun = false;            // compose and show, write nothing
};

// What came of it.
struct AreafixRequest {
    enum class Status {
        noPassword,  // the settings name no AreafixPassword: nothing is sent
        shown,       // a dry run: the message as it would be written
        written,     // the message is in the netmail area
        failed,      // nothing was written; `reason` says why
    };
    Status status = Status::failed;
    std::string reason;  // failed: what stopped it, never the password
    std::vector<std::string> commands;
    NetmailMessage message;
    std::optional<NetmailArea> area;
    std::uint32_t number = 0;  // written: the message's number in the area
};

// Composes the request and, unless a dry run, takes the next MSGID serial (kMsgidSerialFile)
// and stores the message in the netmail area. `files` reach the serial file and the area.
AreafixRequest sendAreafixRequest(UpdateFiles& files, const AreafixInputs& inputs);

// The next serial after `last` for a clock of `clockSerial` seconds.
std::uint32_t nextMsgidSerial(std::optional<std::uint32_t> last, std::uint32_t clockSerial);

}  // namespace orfzelk
