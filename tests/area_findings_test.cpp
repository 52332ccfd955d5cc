#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "catalogue/defined_areas.h"
#include "main/scan_texts.h"
#include "orphans/area_kludges.h"

// The names met before are known by their bytes: the results are those of a scan that judges
// every name anew.

namespace orfzelk {
namespace {

using Names = std::vector<std::string>;

struct Found {
    int count = 0;
    Names names;
    std::string notices;
};

// Fed in pieces of `piece` bytes, or whole.
Found scanBytes(const std::string& bytes, NameCache cache, const DefinedAreas& defined = {},
                std::size_t piece = 0) {
    AreaFindings findings(defined, {}, cache);
    KludgeScanner scanner(findings);
    const std::size_t step = piece == 0 ? bytes.size() : piece;
    for (std::size_t at = 0; at < bytes.size(); at += step)
        scanner.feed(bytes.data() + at, std::min(step, bytes.size() - at));
    scanner.finish();
    return {findings.homelessCount(), findings.pending().names,
            scanNoticesText(findings.notices())};
}

std::string kludges(const Names& names) {
    std::string bytes;
    for (const std::string& name : names)
        bytes +=
            "\x01"
            "AREA:" +
            name + std::string(1, '\0');
    return bytes;
}

// How many of `names`, in their order, a cache of recent names does not know by their bytes.
std::size_t unknownTo(const Names& names) {
    RecentNames recent;
    std::size_t unknown = 0;
    for (const std::string& name : names)
        unknown += !recent.seenBefore(name);
    return unknown;
}

// Names that fall into one set of slots, more of them than the set holds.
Names namesOfOneSet(std::size_t count) {
    Names names;
    const std::size_t set = RecentNames::setOf("COLLIDE.0");
    for (int i = 0; names.size() < count; ++i) {
        const std::string name = "COLLIDE." + std::to_string(i);
        if (RecentNames::setOf(name) == set)
            names.push_back(name);
    }
    return names;
}

// The areas of a point: prefixes and topics as the echo lists name them.
Names pointAreas() {
    const Names prefixes = {"FIDO",  "RU",  "SU",    "R50", "NET",  "ZZ",  "MO", "FN",
                            "AMIGA", "OS2", "LINUX", "BBS", "ENET", "PVT", "XSU"};
    const Names topics = {"GENERAL", "TEST", "SYSOP", "CHAT"};
    Names names;
    for (const std::string& topic : topics) {
        for (const std::string& prefix : prefixes)
            names.push_back(prefix + "." + topic);
    }
    names.push_back("NETMAIL");
    names.push_back("BAD_MSGS");
    return names;
}

TEST(area_findings_test, names_known_by_their_bytes_give_what_judging_each_gives) {
    using namespace std::string_literals;
    const Names collide = namesOfOneSet(RecentNames::kWays + 2);
    Names manyRefused;
    for (int i = 0; i < 120; ++i)
        manyRefused.push_back("BAD NAME " + std::to_string(i));
    const std::string over39(40, 'L');
    const std::string filler(100, 'F');
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"names that collide in a set", kludges(collide) + kludges(collide) +
                                            kludges({collide[2], collide[0], collide[3]}) +
                                            kludges(collide)},
        {"names that differ only in letter case",
         kludges({"Fido.Test", "FIDO.TEST", "fido.test", "Fido.Test", "Sq.Area", "SQ.AREA",
                  "bad name", "BAD NAME", "bad name", "sq.area", "FIDO.TEST"})},
        {"names longer than a slot",
         kludges({std::string(39, 'N'), over39, over39, std::string(39, 'N'), filler, filler + "X",
                  filler, filler + "x", std::string(39, 'n'), over39})},
        {"a name refused and then met again",
         kludges({"A|B", "OK.AREA", "A|B"}) + kludges(collide) + kludges({"A|B", "a|b"}) +
             kludges(manyRefused) + kludges({"A|B", "NEW.AFTER"}) + kludges(manyRefused)},
        {"a name cut at the next kludge and the same name ended by a NUL",
         "\x01"
         "AREA:CUT.AREA\x01PID: X\0\x01"
         "AREA:CUT.AREA\0\x01"
         "AREA:CUT.AREA\r\x01"
         "AREA:CUT.AREAS\n"s},
    };
    DefinedAreas defined;
    defined.add("SQ.AREA");
    for (const auto& c : cases) {
        const Found cached = scanBytes(c.bytes, NameCache::on, defined);
        const Found judged = scanBytes(c.bytes, NameCache::off, defined);
        EXPECT_EQ(cached.count, judged.count) << c.what;
        EXPECT_EQ(cached.names, judged.names) << c.what;
        EXPECT_EQ(cached.notices, judged.notices) << c.what;
    }
}

TEST(area_findings_test, a_full_list_and_a_defined_area_met_100000_times) {
    Names names;
    for (int i = 0; i < 130; ++i)
        names.push_back("AREA." + std::to_string(i));
    std::string bytes = kludges(names);
    for (int i = 0; i < 100000; ++i)
        bytes += kludges({i % 2 ? "Fido.Defined" : "FIDO.DEFINED"});
    bytes += kludges({"AREA.7", "area.131"});
    DefinedAreas defined;
    defined.add("FIDO.DEFINED");
    const Found cached = scanBytes(bytes, NameCache::on, defined);
    const Found judged = scanBytes(bytes, NameCache::off, defined);
    EXPECT_EQ(cached.count, 100132);
    EXPECT_EQ(cached.count, judged.count);
    EXPECT_EQ(cached.names, judged.names);
    EXPECT_EQ(cached.names.size(), kMaxPendingAreas);
    EXPECT_EQ(cached.notices, judged.notices);
    EXPECT_EQ(cached.notices,
              "The list of new areas is full (100 areas): the other areas wait for the next run.\n"
              "Not offered, squish.cfg defines them already: FIDO.DEFINED.\n"
              "Check the links of these areas: the tosser left their messages in Bad.Sqd.\n");
    // Each spelling is judged once.
    Names met = names;
    for (int i = 0; i < 100000; ++i)
        met.push_back(i % 2 ? "Fido.Defined" : "FIDO.DEFINED");
    met.insert(met.end(), {"AREA.7", "area.131"});
    EXPECT_LE(unknownTo(met), names.size() + 2 + 2);
}

TEST(area_findings_test, names_cut_short_at_an_unusable_byte_give_what_whole_names_give) {
    // Names that run on into a text: once no more refused names are shown, a name is counted at
    // its first byte that no usable name holds. Fed a byte at a time, every name is judged whole.
    using namespace std::string_literals;
    std::string bytes;
    for (int i = 0; i < 130; ++i)
        bytes +=
            "\x01"
            "AREA:FIDO.RUN" +
            std::to_string(i) + "Hello All!\r\x01PATH: 1/2\r";
    bytes +=
        "\x01"
        "AREA:NEW.ONE\0\x01"
        "AREA:TAB\tTHEN\x01"
        "AREA:LATE.AREA\n\x01"
        "AREA:HIGH\xb0"s +
        std::string(70, 'H') +
        "\x01"
        "AREA:LAST ONE";
    // The first hundred refused names are shown, then one line for the rest.
    std::string refused;
    for (int i = 0; i < 100; ++i)
        refused += "Refused area name \"FIDO.RUN" + std::to_string(i) +
                   "Hello\\x20All!\": not usable in the control files.\n";
    refused += "Further refused area names are not shown.\n";
    for (const NameCache cache : {NameCache::on, NameCache::off}) {
        const Found whole = scanBytes(bytes, cache);
        const Found piecemeal = scanBytes(bytes, cache, {}, 1);
        EXPECT_EQ(whole.count, 135);
        EXPECT_EQ(whole.count, piecemeal.count);
        EXPECT_EQ(whole.names, piecemeal.names);
        EXPECT_EQ(whole.names, (Names{"NEW.ONE", "LATE.AREA"}));
        EXPECT_EQ(whole.notices, piecemeal.notices);
        EXPECT_EQ(whole.notices, refused);
    }
}

TEST(area_findings_test, bytes_past_the_control_information_are_read_but_never_found) {
    // What lies after the control information in the window looks like kludges and NULs.
    using namespace std::string_literals;
    const struct {
        std::string control;
        std::string after;
    } cases[] = {
        {"\x01MSGID: 1/2 3",
         "\x01"
         "AREA:GHOST\0"s},
        {"\x01PID: X\x01", "AREA:GHOST"},
        {"\x01PID: X",
         " \x01"
         "AREA:GHOST\0"s},
        {"\x01"
         "AREA:CUT",
         "MORE\0\x01"
         "AREA:GHOST"s},
        {"\x01"
         "AREA:TAB",
         "\tX"},
        {std::string(100, 'x') + "\x01" + "AREA:LONG.AREA", "\0"s + std::string(100, '\0')},
        {std::string(63, 'x') + "\x01", "AREA:GHOST" + std::string(64, 'y')},
    };
    const DefinedAreas defined;
    for (const auto& c : cases) {
        // Right after the end and a little further, with room for whole steps of the search.
        const std::string window = c.control + c.after + "zz" + c.after + std::string(80, 'z');
        AreaFindings bounded(defined, {});
        AreaFindings readOn(defined, {});
        const std::size_t used = scanControlInformation(window.data(), c.control.size(), bounded);
        EXPECT_EQ(scanControlInformation(window.data(), c.control.size(), readOn, window.size()),
                  used);
        EXPECT_EQ(readOn.homelessCount(), bounded.homelessCount()) << c.control;
        EXPECT_EQ(readOn.pending().names, bounded.pending().names) << c.control;
        EXPECT_EQ(readOn.notices(), bounded.notices()) << c.control;
        EXPECT_EQ(used, c.control.size());
    }
}

TEST(area_findings_test, the_areas_of_a_point_spread_over_the_sets) {
    // Short names that differ only in their last bytes must not crowd a few sets.
    const Names areas = pointAreas();
    std::vector<int> load(RecentNames::kSets);
    for (const std::string& name : areas)
        ++load[RecentNames::setOf(name)];
    std::size_t used = 0;
    for (const int names : load) {
        EXPECT_LE(names, static_cast<int>(RecentNames::kWays));
        used += names > 0;
    }
    EXPECT_GE(used, areas.size() * 9 / 10);

    // So each is judged once however often and in whatever order it comes.
    Names met;
    for (std::size_t i = 0; i < 20000; ++i)
        met.push_back(areas[(i * 7919) % areas.size()]);
    EXPECT_EQ(unknownTo(met), areas.size());

    // Numbered names fill the sets about as a random spread would.
    std::set<std::size_t> sets;
    for (std::size_t i = 0; i < RecentNames::kSets; ++i)
        sets.insert(RecentNames::setOf("AREA." + std::to_string(i)));
    EXPECT_GE(sets.size(), RecentNames::kSets / 2);
}

}  // namespace
}  // namespace orfzelk
