#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalogue/defined_areas.h"
#include "orphans/area_kludges.h"
#include "support/text_assertions.h"

// The names met before are known by their bytes: the results are those of a scan that judges
// every name anew.

namespace orfzelk {
namespace {

using Names = std::vector<std::string>;

struct Found {
    int count = 0;
    Names names;
    std::string notices;
    std::size_t judged = 0;
};

Found scanBytes(const std::string& bytes, NameCache cache, const DefinedAreas& defined = {}) {
    AreaFindings findings(defined, {}, cache);
    KludgeScanner scanner(findings);
    scanner.feed(bytes.data(), bytes.size());
    scanner.finish();
    return {findings.homelessCount(), findings.pending().names, findings.notices(),
            findings.judgedCount()};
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
        EXPECT_EQ(judged.judged, static_cast<std::size_t>(judged.count)) << c.what;
        EXPECT_LT(cached.judged, judged.judged) << c.what;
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
    EXPECT_TRUE(testing::holds(cached.notices, "defines them already: FIDO.DEFINED."));
    // Each spelling is judged once.
    EXPECT_LE(cached.judged, names.size() + 2 + 2);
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
    std::string bytes;
    for (std::size_t i = 0; i < 20000; ++i)
        bytes += kludges({areas[(i * 7919) % areas.size()]});
    EXPECT_EQ(scanBytes(bytes, NameCache::on).judged, areas.size());

    // Numbered names fill the sets about as a random spread would.
    std::set<std::size_t> sets;
    for (std::size_t i = 0; i < RecentNames::kSets; ++i)
        sets.insert(RecentNames::setOf("AREA." + std::to_string(i)));
    EXPECT_GE(sets.size(), RecentNames::kSets / 2);
}

}  // namespace
}  // namespace orfzelk
