#pragma once

// The netmail that asks the boss's areafix robot to change what the point gets: composed from
// plain values, stored by squish_netmail.h (a Squish base) or stored_message.h (a *.MSG
// directory). The subject is the robot's password: no text made here names it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orfzelk {

struct FidoAddress {
    std::uint16_t zone = 0;
    std::uint16_t net = 0;
    std::uint16_t node = 0;
    std::uint16_t point = 0;
};

// "2:5020/1", with ".5" for a point.
std::string addressText(const FidoAddress& address);
// "2:5020/1" whatever the point.
std::string nodeText(const FidoAddress& address);

// A local time, as the message headers hold it.
struct MessageTime {
    int year = 1980;  // 1980 to 2107
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// "01 Jan 27  18:19:13", the FTS-0001 date field.
std::string ftsDate(const MessageTime& time);
// The DOS date and time words of a stamp.
std::uint16_t dosDate(const MessageTime& time);
std::uint16_t dosTime(const MessageTime& time);

// Where the serials of MSGID kludges come from: no serial is given twice.
class MsgidSerials {
  public:
    virtual ~MsgidSerials() = default;
    virtual std::uint32_t next() = 0;
};

// The header attributes of FTS-0001 (and the low word of a Squish message's).
namespace attribute {
inline constexpr std::uint32_t kPrivate = 0x0001;
inline constexpr std::uint32_t kSent = 0x0008;
inline constexpr std::uint32_t kKillSent = 0x0080;
inline constexpr std::uint32_t kLocal = 0x0100;
}  // namespace attribute

// The names and subject as the stored headers hold them, a NUL included.
inline constexpr std::size_t kNameField = 36;
inline constexpr std::size_t kSubjectField = 72;

struct NetmailRequest {
    std::string toName;                 // the robot
    std::string fromName;               // the sysop
    std::string password;               // the subject
    FidoAddress from;                   // this point
    FidoAddress to;                     // the boss
    std::vector<std::string> commands;  // "+TAG" or "-TAG", one a line
    std::string version;                // the program's
    MessageTime written;
};

struct NetmailMessage {
    std::uint32_t attributes = 0;
    std::string fromName;
    std::string toName;
    std::string subject;
    FidoAddress from;
    FidoAddress to;
    MessageTime written;
    std::string msgid;                 // the MSGID kludge's value: "<address> <8 hex digits>"
    std::vector<std::string> kludges;  // without their SOH: "INTL ...", "FMPT 5", ...
    std::string text;                  // the commands and the tearline, CR line ends, a NUL
};

struct ComposedNetmail {
    bool ok = false;
    std::string problem;  // why not: never the password itself
    NetmailMessage message;
};

// The message: private, kill/sent and local, never sent; kludges INTL, FMPT (for a point), TOPT
// (for a boss that is a point), MSGID with the next serial, PID. A name or a password that does
// not fit its header field, or a command that holds a control byte, makes none.
ComposedNetmail composeNetmail(const NetmailRequest& request, MsgidSerials& serials);

}  // namespace orfzelk
