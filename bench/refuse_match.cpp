// Times the refuse file on a large input: a file of MIB MiB (default 1) of removed tags, one a
// line under a dated comment every 20 lines, then WILDCARDS masks with wildcards (default 50).
// Prints, as the median of ROUNDS rounds (default 15): the file read into its masks; the look-up
// of 10,000 tags, a tenth of them refused by their own line and the rest by no mask, so that
// every wildcard mask is tried for each; one tag taken out; ten removed tags appended.
//
// Built with the program's own sources by bench/refuse.sh.
//
// Usage: refuse_match [MIB] [WILDCARDS] [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/refuse_file.h"

namespace {

using Clock = std::chrono::steady_clock;

double medianMs(int rounds, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const Clock::time_point start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orfzelk;
    const double mib = argc > 1 ? std::atof(argv[1]) : 1.0;
    const int wildcards = argc > 2 ? std::atoi(argv[2]) : 50;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 15;

    std::string bytes;
    int tags = 0;
    while (static_cast<double>(bytes.size()) < mib * 1024 * 1024) {
        if (tags % 20 == 0)
            bytes += "; removed 01 Jan 27 03:12:44\r\n";
        bytes += "R" + std::to_string(tags % 90 + 10) + ".AREA" + std::to_string(tags) + "\r\n";
        ++tags;
    }
    for (int i = 0; i < wildcards; ++i)
        bytes += "NET" + std::to_string(i) + ".*.[A-F]#?\r\n";

    std::vector<std::string> lookups;
    for (int i = 0; i < 10000; ++i) {
        lookups.push_back(i % 10 == 0 ? "r" + std::to_string((i * 7) % tags % 90 + 10) + ".area" +
                                            std::to_string((i * 7) % tags)
                                      : "FIDO.NEW" + std::to_string(i));
    }
    std::size_t refused = 0;
    const double read = medianMs(rounds, [&] { refused += RefuseList(bytes).masks().size(); });
    const RefuseList list(bytes);
    const double look = medianMs(rounds, [&] {
        for (const std::string& tag : lookups)
            refused += list.firstMatch(tag) != nullptr;
    });
    const double takeOut =
        medianMs(rounds, [&] { refused += takeOutTags(bytes, {"R10.AREA0"}).bytes.size(); });
    std::vector<std::string> removed;
    for (int i = 0; i < 10; ++i)
        removed.push_back("FIDO.GONE" + std::to_string(i));
    const double append = medianMs(rounds, [&] {
        refused += appendRemovedTags(bytes, removed, DateTime{2027, 1, 1, 3, 12, 44}).bytes.size();
    });
    std::printf("refuse file: %.2f MiB, %d tags, %d wildcard masks\n",
                static_cast<double>(bytes.size()) / (1024 * 1024), tags, wildcards);
    std::printf("read into masks:        %8.2f ms\n", read);
    std::printf("10,000 look-ups:        %8.2f ms\n", look);
    std::printf("one tag taken out:      %8.2f ms\n", takeOut);
    std::printf("ten tags appended:      %8.2f ms\n", append);
    return refused == 0 ? 1 : 0;
}
