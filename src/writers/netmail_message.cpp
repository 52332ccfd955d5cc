/*
 * Turns a request into a complete netmail in memory, and gives the address and date forms that its
 * headers and kludges need. composeNetmail checks the whole request first and fills the message
 * only afterwards, so a refused request carries a problem text, an untouched message and `ok`
 * still false.
 */
#include "writers/netmail_message.h"

#include <algorithm>

#include "common/text.h"

namespace orfzelk {
namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kDosEpochYear = 1980;

bool holdsControlByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), isControlByte);
}

}  // namespace

std::string nodeText(const FidoAddress& address) {
    return formatText("%u:%u/%u", unsigned{address.zone}, unsigned{address.net},
                      unsigned{address.node});
}

std::string addressText(const FidoAddress& address) {
    std::string text = nodeText(address);
    if (address.point != 0)
        text += formatText(".%u", unsigned{address.point});
    return text;
}

std::string ftsDate(const MessageTime& time) {
    // The clamp keeps the index inside kMonths, whatever month comes in; the other fields are
    // printed as given, the year by its last two digits (2027 gives 27).
    const int month = std::clamp(time.month, 1, 12);
    return formatText("%02d %s %02d  %02d:%02d:%02d", time.day, kMonths[month - 1], time.year % 100,
                      time.hour, time.minute, time.second);
}

std::uint16_t dosDate(const MessageTime& time) {
    // Seven bits hold the year, so years outside 1980 to 2107 are pulled to the nearer end. 1
    // January 2027 gives 47 << 9 | 1 << 5 | 1 = 0x5E21.
    const int year = std::clamp(time.year - kDosEpochYear, 0, 127);
    return static_cast<std::uint16_t>((year << 9) | ((time.month & 0x0F) << 5) | (time.day & 0x1F));
}

std::uint16_t dosTime(const MessageTime& time) {
    // Five bits are left for the seconds, so they count in twos and an odd second is lost:
    // 18:19:13 gives 18 << 11 | 19 << 5 | 6 = 0x9266.
    return static_cast<std::uint16_t>(((time.hour & 0x1F) << 11) | ((time.minute & 0x3F) << 5) |
                                      ((time.second / 2) & 0x1F));
}

ComposedNetmail composeNetmail(const NetmailRequest& request, MsgidSerials& serials) {
    ComposedNetmail composed;
    // Strictly less, to leave room for the closing NUL: at most 35 characters for a name and 71
    // for the password. A NUL inside would end the stored field early.
    const auto fits = [](std::string_view text, std::size_t field) {
        return text.size() < field && text.find('\0') == std::string_view::npos;
    };
    if (!fits(request.toName, kNameField) || !fits(request.fromName, kNameField)) {
        composed.problem = formatText("a name is longer than %u characters",
                                      static_cast<unsigned>(kNameField - 1));
        return composed;
    }
    if (!fits(request.password, kSubjectField) || request.password.empty()) {
        composed.problem = formatText("the password is empty or longer than %u characters",
                                      static_cast<unsigned>(kSubjectField - 1));
        return composed;
    }
    // Each command becomes one CR-ended line of the text, so a control byte such as CR inside it
    // could split it in two.
    for (const std::string& command : request.commands) {
        if (command.empty() || holdsControlByte(command)) {
            composed.problem = "a command is empty or holds a control character";
            return composed;
        }
    }
    // The loop above passes an empty list, so that case needs its own test.
    if (request.commands.empty()) {
        composed.problem = "there is no command to send";
        return composed;
    }

    NetmailMessage& message = composed.message;
    message.attributes = attribute::kPrivate | attribute::kKillSent | attribute::kLocal;
    message.fromName = request.fromName;
    message.toName = request.toName;
    message.subject = request.password;
    message.from = request.from;
    message.to = request.to;
    message.written = request.written;
    // The serial is drawn only after every check has passed, so a refused request uses none up.
    // Serial 0x1a2b from 2:5020/1.5 gives "2:5020/1.5 00001a2b".
    message.msgid = addressText(request.from) + formatText(" %08x", unsigned{serials.next()});
    // Destination first, then origin, both without points; FMPT and TOPT carry those when they are
    // not 0.
    message.kludges.push_back("INTL " + nodeText(request.to) + " " + nodeText(request.from));
    if (request.from.point != 0)
        message.kludges.push_back(formatText("FMPT %u", unsigned{request.from.point}));
    if (request.to.point != 0)
        message.kludges.push_back(formatText("TOPT %u", unsigned{request.to.point}));
    message.kludges.push_back("MSGID: " + message.msgid);
    message.kludges.push_back("PID: ORFZELK " + request.version);
    for (const std::string& command : request.commands)
        message.text += command + "\r";
    message.text += "--- ORFZELK " + request.version + "\r";
    // Appended as a char, so the NUL counts in the string's size; a "\0" literal would add
    // nothing.
    message.text += '\0';
    composed.ok = true;
    return composed;
}

}  // namespace orfzelk
