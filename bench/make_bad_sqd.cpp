// Writes a bad-message base data file (Bad.Sqd) of realistic homeless messages: the base header,
// then one frame per message in the order the tosser appends them. Each frame holds the binary
// message header (message numbers, node numbers and dates hold 0x01 bytes now and then), the
// control information with the kludges MSGID, REPLY, AREA, PID and TZUTC and no terminator (AREA
// last in a third of the messages, so a tag ends where the control information ends), and a text
// of 0.5 to 4 KiB with CR line ends, SEEN-BY and PATH lines. A tenth of the messages are deleted:
// their frames are free frames, chained apart from the messages, with their bytes still in place.
//
// Usage: make_bad_sqd [OPTION...] FILE BYTES [AREAS]
//   AREAS   distinct area names, 300 when not given; popular areas come often, the rest now and
//           then
//   --plain the same bytes without a valid base header, as a file that only a scan of every byte
//           can read
//   --small messages of a line each, and the areas picked at random, so that a file holds as
//           many distinct names as it can
//   --even  every area as often as any other, in random order
//   --text MIN MAX  texts of MIN to MAX bytes (default 512 to 4096)
//   --area-last     the AREA kludge last in the control information of every message, as the
//           tossers write it
//   --soh-headers   0x01 bytes in most binary headers, one of them right before a name that
//           begins with A, and the AREA kludge always right after other kludges
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kBaseHeaderSize = 256;
constexpr std::uint32_t kFrameHeaderSize = 28;
constexpr std::uint32_t kMessageHeaderSize = 238;
constexpr std::uint32_t kFrameId = 0xAFAE4453u;
constexpr std::uint32_t kTextMin = 512;
constexpr std::uint32_t kTextMax = 4096;
constexpr std::uint32_t kDeletedOneIn = 10;
constexpr std::uint32_t kAreaLastOneIn = 3;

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

// One chain of frames: the messages, or the free frames.
struct Chain {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int arg = 1;
    bool plain = false;
    bool small = false;
    bool even = false;
    bool sohHeaders = false;
    bool alwaysLast = false;
    std::uint32_t textMin = kTextMin;
    std::uint32_t textMax = kTextMax;
    for (; arg < argc && argv[arg][0] == '-'; ++arg) {
        if (std::strcmp(argv[arg], "--plain") == 0) {
            plain = true;
        } else if (std::strcmp(argv[arg], "--small") == 0) {
            small = true;
        } else if (std::strcmp(argv[arg], "--even") == 0) {
            even = true;
        } else if (std::strcmp(argv[arg], "--area-last") == 0) {
            alwaysLast = true;
        } else if (std::strcmp(argv[arg], "--soh-headers") == 0) {
            sohHeaders = true;
        } else if (std::strcmp(argv[arg], "--text") == 0 && arg + 2 < argc) {
            textMin = static_cast<std::uint32_t>(std::strtoul(argv[arg + 1], nullptr, 10));
            textMax = static_cast<std::uint32_t>(std::strtoul(argv[arg + 2], nullptr, 10));
            arg += 2;
        } else {
            break;
        }
    }
    if (argc - arg < 2 || textMax <= textMin) {
        std::fprintf(stderr, "usage: %s [OPTION...] FILE BYTES [AREAS]\n", argv[0]);
        return 2;
    }
    const char* const path = argv[arg];
    const std::uint64_t target = std::strtoull(argv[arg + 1], nullptr, 10);
    const std::size_t areaCount = argc - arg > 2 ? std::strtoul(argv[arg + 2], nullptr, 10) : 300;
    if (target > 0xF0000000u || areaCount == 0) {
        std::fprintf(stderr, "BYTES must stay below 3.75 GiB, AREAS above 0\n");
        return 2;
    }
    const std::vector<std::string> areas = makeAreaNames(areaCount);
    Random random;

    // The whole file is built in memory; the base header is filled in when the chains are known.
    std::string file(kBaseHeaderSize, '\0');
    file.reserve(target + kFrameHeaderSize + kMessageHeaderSize + 2 * textMax);
    std::uint32_t written = kBaseHeaderSize;
    std::uint32_t number = 0;
    std::uint32_t deleted = 0;
    Chain chains[2];  // 0: messages, 1: free frames
    // The frame header of each chain's last frame, whose next link waits for the following one.
    std::size_t pendingNext[2] = {0, 0};
    std::string frame;
    std::string control;
    std::string text;
    while (written < target) {
        ++number;
        const bool isDeleted = random.below(kDeletedOneIn) == 0;
        deleted += isDeleted;
        Chain& chain = chains[isDeleted ? 1 : 0];
        // Popular areas come often, the rest now and then; with many areas, every name is rare.
        const double u = random.unit();
        const std::string& area =
            even || areas.size() > 10000
                ? areas[random.below(static_cast<std::uint32_t>(areas.size()))]
                : areas[static_cast<std::size_t>(u * u * u * areas.size())];
        const std::uint16_t net = static_cast<std::uint16_t>(random.below(6000) + 1);
        const std::uint16_t node = static_cast<std::uint16_t>(random.below(300) + 1);

        const std::string areaKludge =
            "\x01"
            "AREA:" +
            area;
        const bool areaLast = !sohHeaders && (alwaysLast || random.below(kAreaLastOneIn) == 0);
        control.clear();
        if (!areaLast && !sohHeaders)
            control += areaKludge;
        control += "\x01MSGID: 2:" + std::to_string(net) + "/" + std::to_string(node) + " " +
                   std::to_string(0x5f000000u + random.below(0xFFFFFF));
        if (random.below(4) == 0)
            control += "\x01REPLY: 2:5020/" + std::to_string(random.below(9999)) + " 5e1d2c3b";
        control += "\x01PID: GoldED+/LNX 1.1.5-b20240101";
        control += "\x01TZUTC: 0300";
        if (areaLast || sohHeaders)
            control += areaKludge;
        if (sohHeaders)
            control +=
                "\x01"
                "CHRS: CP866 2";

        text.clear();
        text += "Hello " + std::string(pick(random, kNames)) + "!\r\r";
        const std::uint32_t size = small ? 0 : textMin + random.below(textMax - textMin);
        while (text.size() < size) {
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

        const std::uint32_t length =
            kMessageHeaderSize + static_cast<std::uint32_t>(control.size() + text.size());
        const std::uint32_t here = written;
        if (pendingNext[isDeleted] != 0) {
            // The chain's last frame links to this one.
            std::string link;
            put32(link, here);
            file.replace(pendingNext[isDeleted], 4, link);
        }
        if (chain.first == 0)
            chain.first = here;
        frame.clear();
        put32(frame, kFrameId);
        put32(frame, 0);  // next frame: filled in by the chain's next frame
        put32(frame, chain.last);
        put32(frame, length);
        put32(frame, length);
        put32(frame, static_cast<std::uint32_t>(control.size()));
        put16(frame, isDeleted ? 1 : 0);
        put16(frame, 0);
        pendingNext[isDeleted] = std::size_t{here} + 4;
        chain.last = here;
        // The message header.
        // attr: its high byte set (0x01) lies right before the name of the sender
        put32(frame, sohHeaders ? 0x01000101u : 0x00000100u);
        putText(frame, sohHeaders && random.below(2) == 0 ? "All" : pick(random, kNames), 36);
        putText(frame, pick(random, kNames), 36);
        putText(frame, "Re: " + std::string(pick(random, kText)), 72);
        for (std::uint16_t v : {std::uint16_t{2}, net, node, std::uint16_t{0}, std::uint16_t{2},
                                std::uint16_t{5020}, std::uint16_t{1}, std::uint16_t{0}})
            put16(frame, v);
        put32(frame, (sohHeaders ? 0x01010101u : 0x58210001u) + random.below(0xFFFF));  // written
        put32(frame, (sohHeaders ? 0x01210101u : 0x58210101u) + random.below(0xFFFF));  // arrived
        put16(frame, 180);
        put32(frame, number > 1 ? number - 1 : 0);  // reply to
        for (int i = 0; i < 9; ++i)
            put32(frame, 0);
        put32(frame, number);  // umsgid
        putText(frame, "01 Jan 24  12:00:01", 20);
        frame += control;
        frame += text;
        file += frame;
        written += static_cast<std::uint32_t>(frame.size());
    }

    std::string base;
    put16(base, plain ? 0 : kBaseHeaderSize);
    put16(base, 0);
    put32(base, number - deleted);  // messages
    put32(base, number - deleted);  // highest message
    put32(base, 0);                 // skip_msg
    put32(base, 0);                 // high water
    put32(base, number + 1);        // next uid
    putText(base, "C:\\FIDO\\Msg\\Bad", 80);
    put32(base, chains[0].first);
    put32(base, chains[0].last);
    put32(base, chains[1].first);
    put32(base, chains[1].last);
    put32(base, written);  // end of the used file
    put32(base, 0);        // max_msg
    put16(base, 0);        // keep_days
    put16(base, plain ? 0 : kFrameHeaderSize);
    base.resize(kBaseHeaderSize, '\0');
    file.replace(0, kBaseHeaderSize, base);
    std::FILE* out = std::fopen(path, "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
        std::fclose(out) != 0) {
        std::perror(path);
        return 1;
    }
    std::fprintf(stderr, "%s: %u messages (%u deleted), %u bytes, %s\n", path, number, deleted,
                 written, plain ? "no base header" : "a Squish base");
    return 0;
}
