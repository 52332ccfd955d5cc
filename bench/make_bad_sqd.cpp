// Writes a bad-message base data file (Bad.Sqd) of realistic homeless messages to standard
// output: the base header, then one frame per message with its binary header fields (message
// numbers, node numbers and dates hold 0x01 bytes now and then), the kludges MSGID, AREA, PID
// and TZUTC in the control information, and a text with CR line ends, SEEN-BY and PATH lines.
//
// Usage: make_bad_sqd BYTES [AREAS]   (AREAS distinct area names, 300 when not given)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Random {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
};

void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}
void putText(std::string& out, const std::string& text, std::size_t field) {
    std::string padded = text.substr(0, field - 1);
    padded.resize(field, '\0');
    out += padded;
}

const char* const kPrefixes[] = {"FIDO",  "RU",  "SU",    "R50", "NET",  "ZZ",  "MO", "FN",
                                 "AMIGA", "OS2", "LINUX", "BBS", "ENET", "PVT", "XSU"};
const char* const kWords[] = {
    "GENERAL", "TEST",  "SYSOP", "CHAT",  "HUMOR", "COMP",  "LINUX",    "NEWS",     "TECH",
    "ANSI",    "HAM",   "RADIO", "GAMES", "ELITE", "MUSIC", "HARDWARE", "SOFTWARE", "NETMAIL",
    "DEBATE",  "BOOKS", "CARS",  "FILES", "MODEM", "BINKD", "SQUISH",   "HOBBY"};
const char* const kNames[] = {"Sergey Ivanov", "Bjorn Larsen", "Mike Stone", "All",      "Ann Ross",
                              "Pavel Orlov",   "Tom Jennings", "Kurt Weber", "Moderator"};
const char* const kText[] = {"the",    "node",  "point",   "toss",   "mail",   "area",
                             "echo",   "link",  "uplink",  "config", "tosser", "editor",
                             "please", "check", "message", "base",   "reply",  "hello",
                             "thanks", "today", "problem", "works",  "again",  "modem"};

std::vector<std::string> makeAreaNames(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; names.size() < count; ++i) {
        const std::size_t prefixes = sizeof kPrefixes / sizeof *kPrefixes;
        const std::size_t words = sizeof kWords / sizeof *kWords;
        std::string name =
            std::string(kPrefixes[i % prefixes]) + "." + kWords[(i / prefixes) % words];
        if (i >= prefixes * words)
            name += std::to_string(i / (prefixes * words));
        names.push_back(name);
    }
    return names;
}

template <std::size_t N>
const char* pick(Random& random, const char* const (&list)[N]) {
    return list[random.below(N)];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s BYTES [AREAS]\n", argv[0]);
        return 2;
    }
    const std::uint64_t target = std::strtoull(argv[1], nullptr, 10);
    const std::size_t areaCount = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 300;
    const std::vector<std::string> areas = makeAreaNames(areaCount);
    Random random;

    constexpr std::uint32_t kHeaderSize = 256;
    constexpr std::uint32_t kFrameHeaderSize = 28;
    constexpr std::uint32_t kMessageHeaderSize = 238;

    std::string base;
    put16(base, kHeaderSize);
    put16(base, 0);
    for (int i = 0; i < 5; ++i)
        put32(base, 0);  // counts and the uid: not needed to find the kludges
    putText(base, "C:\\FIDO\\Msg\\Bad", 80);
    put32(base, kHeaderSize);  // first frame
    for (int i = 0; i < 4; ++i)
        put32(base, 0);
    put32(base, 0);  // max_msg
    put16(base, 0);  // keep_days
    put16(base, kFrameHeaderSize);
    base.resize(kHeaderSize, '\0');
    std::fwrite(base.data(), 1, base.size(), stdout);

    std::uint64_t written = base.size();
    std::uint32_t number = 0;
    std::uint32_t previous = 0;
    std::string frame;
    std::string control;
    std::string text;
    while (written < target) {
        ++number;
        // Popular areas come often, the rest now and then.
        const double u = random.unit();
        const std::string& area = areas[static_cast<std::size_t>(u * u * u * areas.size())];
        const std::uint16_t net = static_cast<std::uint16_t>(random.below(6000) + 1);
        const std::uint16_t node = static_cast<std::uint16_t>(random.below(300) + 1);

        control.clear();
        control += "\x01MSGID: 2:" + std::to_string(net) + "/" + std::to_string(node) + " " +
                   std::to_string(0x5f000000u + random.below(0xFFFFFF));
        if (random.below(4) == 0)
            control += "\x01REPLY: 2:5020/" + std::to_string(random.below(9999)) + " 5e1d2c3b";
        control +=
            "\x01"
            "AREA:" +
            area;
        control += "\x01PID: GoldED+/LNX 1.1.5-b20240101";
        control += "\x01TZUTC: 0300";
        control += '\0';

        text.clear();
        text += "Hello " + std::string(pick(random, kNames)) + "!\r\r";
        const std::uint32_t lines = 4 + random.below(40);
        for (std::uint32_t l = 0; l < lines; ++l) {
            const std::uint32_t words = 6 + random.below(8);
            for (std::uint32_t w = 0; w < words; ++w) {
                text += pick(random, kText);
                text += w + 1 < words ? ' ' : '\r';
            }
        }
        text +=
            "\r--- GoldED+/LNX 1.1.5\r * Origin: Somewhere in FidoNet (2:" + std::to_string(net) +
            "/" + std::to_string(node) + ")\r";
        text += "SEEN-BY: 5020/1 52 100 " + std::to_string(node) + "\r";
        text += "\x01PATH: " + std::to_string(net) + "/" + std::to_string(node) + " 5020/1\r";
        text += '\0';

        const std::uint32_t length =
            kMessageHeaderSize + static_cast<std::uint32_t>(control.size() + text.size());
        const std::uint32_t here = static_cast<std::uint32_t>(written);
        frame.clear();
        put32(frame, 0xAFAE4453u);
        put32(frame, here + kFrameHeaderSize + length);  // next frame
        put32(frame, previous);
        put32(frame, length);
        put32(frame, length);
        put32(frame, static_cast<std::uint32_t>(control.size()));
        put16(frame, 0);
        put16(frame, 0);
        // The message header.
        put32(frame, 0x00000100u);  // attr
        putText(frame, pick(random, kNames), 36);
        putText(frame, pick(random, kNames), 36);
        putText(frame, "Re: " + std::string(pick(random, kText)), 72);
        for (std::uint16_t v : {std::uint16_t{2}, net, node, std::uint16_t{0}, std::uint16_t{2},
                                std::uint16_t{5020}, std::uint16_t{1}, std::uint16_t{0}})
            put16(frame, v);
        put32(frame, 0x58210001u + random.below(0xFFFF));  // date written
        put32(frame, 0x58210101u + random.below(0xFFFF));  // date arrived
        put16(frame, 180);
        put32(frame, number > 1 ? number - 1 : 0);  // reply to
        for (int i = 0; i < 9; ++i)
            put32(frame, 0);
        put32(frame, number);  // umsgid
        putText(frame, "01 Jan 24  12:00:01", 20);
        frame += control;
        frame += text;
        std::fwrite(frame.data(), 1, frame.size(), stdout);
        previous = here;
        written += frame.size();
    }
    std::fprintf(stderr, "%u messages, %llu bytes\n", number,
                 static_cast<unsigned long long>(written));
    return 0;
}
