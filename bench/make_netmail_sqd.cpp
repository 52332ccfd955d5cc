// Writes a netmail Squish base of N messages, as the tosser leaves one: BASE.SQD with its header
// and one frame per message in the order they were appended, every tenth of them deleted (a
// free frame, chained apart, its bytes still in place), and BASE.SQI with an index record for
// each message that is left.
//
// Usage: make_netmail_sqd BASE N
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void put32(std::string& out, std::size_t at, std::uint32_t value) {
    for (int b = 0; b < 4; ++b)
        out[at + static_cast<std::size_t>(b)] = static_cast<char>((value >> (8 * b)) & 0xFF);
}

bool writeFile(const std::string& name, const std::string& bytes) {
    FILE* file = std::fopen(name.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_netmail_sqd BASE N\n");
        return 2;
    }
    const std::string base = argv[1];
    const long n = std::strtol(argv[2], nullptr, 10);
    std::string data(256, '\0');
    std::string index;
    data[0] = 0;
    data[1] = 1;     // the header's length, 256
    data[130] = 28;  // the frame header's length
    std::uint32_t first = 0, last = 0, firstFree = 0, lastFree = 0, live = 0, umsgid = 1;
    for (long i = 0; i < n; ++i) {
        const bool deleted = i % 10 == 9;
        const std::string control = "\x01MSGID: 2:240/5853.7 " + std::to_string(1000 + i) +
                                    "\x01PID: Editor 1.0" + std::string(1, '\0');
        const std::string text = "Hello, this is message " + std::to_string(i) + ".\r--- Editor\r";
        const auto length = static_cast<std::uint32_t>(238 + control.size() + text.size());
        std::string frame(28 + 238, '\0');
        const auto at = static_cast<std::uint32_t>(data.size());
        put32(frame, 0, 0xAFAE4453u);
        std::uint32_t& tail = deleted ? lastFree : last;
        put32(frame, 8, tail);  // back to the last frame of its chain
        put32(frame, 12, length);
        put32(frame, 16, length);
        put32(frame, 20, static_cast<std::uint32_t>(control.size()));
        frame[24] = deleted ? 1 : 0;
        put32(frame, 28, 0x0101);  // private, local
        frame.replace(28 + 4, 5, "Sysop");
        frame.replace(28 + 40, 7, "AreaFix");
        put32(frame, 28 + 214, umsgid);
        if (tail != 0)
            put32(data, tail + 4, at);  // the chain's last frame links on to this one
        else
            (deleted ? firstFree : first) = at;
        tail = at;
        data += frame + control + text;
        if (!deleted) {
            std::string record(12, '\0');
            put32(record, 0, at);
            put32(record, 4, umsgid);
            put32(record, 8, 0x1234);
            index += record;
            ++live;
        }
        ++umsgid;
    }
    put32(data, 4, live);
    put32(data, 8, live);
    put32(data, 20, umsgid);
    put32(data, 104, first);
    put32(data, 108, last);
    put32(data, 112, firstFree);
    put32(data, 116, lastFree);
    put32(data, 120, static_cast<std::uint32_t>(data.size()));
    if (!writeFile(base + ".SQD", data) || !writeFile(base + ".SQI", index)) {
        std::perror(base.c_str());
        return 1;
    }
    return 0;
}
