#include <gtest/gtest.h>

#include <map>

#include "TestData.h"
#include "UCTYSupport.h"

using namespace zent;
using zent::test::dataPath;
using zent::test::readText;

namespace {

struct Expect {
    const char* call;
    const char* name;
    const char* cq;
    const char* itu;
    const char* prefix;
};

class CtyFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(cty.LoadCtyPath(dataPath("cty_fixture.dat"))); }
    CtySupport cty;
};

TEST_F(CtyFixture, LongestListedHeadWinsWithItsOverrides) {
    const Expect cases[] = {
        {"DL1ABC", "Fed. Rep. of Germany", "14", "28", "DL"},
        {"JA1ABC", "Japan", "25", "45", "JA"},
        {"VK6ABC", "Australia", "29", "58", "VK"},      // VK6(29)[58]
        {"VK8XY", "Australia", "29", "55", "VK"},       // override as the last item before ";"
        {"VK2XY", "Australia", "30", "55", "VK"},
        {"UA9ABC", "Asiatic Russia", "17", "30", "UA9"},
        {"UA0ABC", "Asiatic Russia", "19", "33", "UA9"},
        {"UA3ABC", "European Russia", "16", "29", "UA"},
        {"R3A", "European Russia", "16", "29", "UA"},
        {"W1XYZ", "United States of America", "05", "08", "K"},
        {"9M2ABC", "West Malaysia", "28", "54", "9M2"},
        {"1A0KM", "Sov Mil Order of Malta", "15", "28", "1A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        auto m = cty.Find(c.call);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->entry.Name, c.name);
        EXPECT_EQ(m->entry.CQ, c.cq);
        EXPECT_EQ(m->entry.ITU, c.itu);
        EXPECT_EQ(m->entry.Prefix, c.prefix);
    }
}

TEST_F(CtyFixture, EntityLineColumnsAreCutAndTrimmed) {
    auto m = cty.Find("CE3ABC");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->entry.Name, "Chile");
    EXPECT_EQ(m->entry.Continent, "SA");
    EXPECT_EQ(m->entry.Lat, "-30.00");
    EXPECT_EQ(m->entry.Lon, "71.00");
    EXPECT_EQ(m->entry.UtcOffset, "4.0");
    EXPECT_EQ(m->entry.Prefix, "CE");
}

TEST_F(CtyFixture, ExactCallItemsMatchOnlyTheWholeCall) {
    // "=9M2/PG5M" is listed under Spratly Islands; 9M2 itself is West Malaysia.
    auto m = cty.Find("9M2/PG5M");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->entry.Name, "Spratly Islands");
    // A longer call that begins with the exact call is not that station.
    m = cty.Find("9M2/PG5MX");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->entry.Name, "West Malaysia");
    // "=DX0K" names one call; DX0KA has no listed head.
    EXPECT_TRUE(cty.Find("DX0K"));
    EXPECT_FALSE(cty.Find("DX0KA"));
    // W1AW is listed as "=W1AW(5)[8]": exact call with overrides.
    m = cty.Find("W1AW");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->lookupCall, "W1AW");
}

TEST_F(CtyFixture, EqualityNotPrefixAndCaseMatters) {
    // "VK" with a digit is listed only as VK6/VK8; VH is a two-letter item.
    EXPECT_EQ(cty.Find("VH")->matchedText, "VH");
    EXPECT_FALSE(cty.Find("X"));
    EXPECT_FALSE(cty.Find("dl1abc"));
    EXPECT_FALSE(cty.Find(""));
}

TEST_F(CtyFixture, MissLeavesEveryOutputUntouched) {
    std::string n = "n", cq = "c", itu = "i", co = "o", la = "a", lo = "b", ut = "u", pf = "p";
    EXPECT_FALSE(cty.FindCtyEntity("QQ1QQ", n, cq, itu, co, la, lo, ut, pf));
    EXPECT_EQ(n + cq + itu + co + la + lo + ut + pf, "ncioabup");
    EXPECT_TRUE(cty.FindCtyEntity("DL1ABC", n, cq, itu, co, la, lo, ut, pf));
    EXPECT_EQ(n, "Fed. Rep. of Germany");
    EXPECT_EQ(lo, "-10.00");
}

TEST_F(CtyFixture, CallAreaPositions) {
    struct Case {
        const char* call;
        bool on;
        const char* lat;
        const char* lon;
    } cases[] = {
        {"W1XYZ", true, "43.41", "71.56"},    // "W" matches, call-area text "W1"
        {"W1AW", true, "43.41", "71.56"},     // whole call matched at the first level
        {"W1XYZ", false, "37.60", "91.87"},   // switched off: the file's position
        {"AA1AA", true, "43.41", "71.56"},
        {"NZ1AB", true, "37.60", "91.87"},    // "NZ" holds no digit
        {"CE8ABC", true, "-53.15", "71.0"},   // Magallanes lies south
        {"CE0ABC", true, "-30.00", "71.00"},  // no row 0 for Chile
        {"VE8AA", true, "44.35", "78.75"},    // no row 8 for Canada
        {"VK6ABC", true, "-31.9", "-115.83"},
        {"JA1ABC", true, "36.25", "-139.5"},
        {"PY9ZZ", true, "-15.0", "55.0"},
        {"DL1ABC", true, "51.00", "-10.00"},  // no table for Germany
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + (c.on ? " on" : " off"));
        auto m = cty.Find(c.call, c.on);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->entry.Lat, c.lat);
        EXPECT_EQ(m->entry.Lon, c.lon);
    }
}

TEST(CtyHelpers, KeepCharsAndItemComparison) {
    EXPECT_EQ(KeepCharsInSet("", "0123456789"), "11");
    EXPECT_EQ(CallAreaDigits("W1"), "1");
    EXPECT_EQ(CallAreaDigits("3D2AB"), "32");
    EXPECT_EQ(CallAreaDigits("AB12345"), "12");   // only the first four characters
    EXPECT_EQ(CallAreaDigits("NZ"), "");
    EXPECT_TRUE(MatchCtyPrefix("UA0", "UA0(19)[33]"));
    EXPECT_TRUE(MatchCtyPrefix("VK6", "VK6[58](29)"));
    EXPECT_FALSE(MatchCtyPrefix("VK", "VK6"));
    EXPECT_FALSE(MatchCtyPrefix("", ""));
    EXPECT_FALSE(CallAreaPosition("Chile", 11));
    EXPECT_EQ(CallAreaPosition("United States", 0)->first, "41.13");
}

TEST(CtyReader, BlankLinesAndTrailingTextDoNotBreakLookups) {
    std::string text = readText(dataPath("cty_fixture.dat"));
    CtySupport cty;
    // Blank lines between entities, CRLF ends and text after the last ";".
    std::string messy;
    for (char c : text) {
        if (c == '\n') messy += "\r\n";
        else messy += c;
        if (c == ';') messy += "\r\n";
    }
    messy += "\r\n   \r\nsome trailing words";
    cty.LoadCtyText(messy);
    EXPECT_EQ(cty.entityCount(), 13u);   // twelve and the trailing text
    for (const char* call : {"DL1ABC", "PY1AA", "QQ1QQ", "X"}) {
        SCOPED_TRACE(call);
        EXPECT_EQ(bool(cty.Find(call)), std::string(call) != "QQ1QQ" && std::string(call) != "X");
    }
    EXPECT_EQ(cty.Find("UA0ABC")->entry.CQ, "19");
    // A file that ends inside an entity.
    cty.LoadCtyText("Germany:                  14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n    DA,DL,");
    EXPECT_EQ(cty.Find("DL1ABC")->entry.Name, "Germany");
}

TEST(CtyReader, CarriageReturnLineEndsAndTextThatIsNoItem) {
    // Lines ended by CR alone; the entity's second line holds neither "," nor
    // ";", which the layout gives no item: it matches nothing and ends the entity.
    CtySupport cty;
    cty.LoadCtyText(
        "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\r    DA,DL,\r    DJ\r"
        "Japan:                    25:  45:  AS:   36.40:  -138.38:    -9.0:  JA:\r    JA,JR;\r");
    EXPECT_EQ(cty.entityCount(), 2u);
    EXPECT_EQ(cty.Find("DL1ABC")->entry.Name, "Fed. Rep. of Germany");
    EXPECT_FALSE(cty.Find("DJ1ABC"));
    EXPECT_FALSE(cty.Find("DJ"));
    EXPECT_EQ(cty.Find("JR1ABC")->entry.Name, "Japan");
    EXPECT_EQ(cty.Find("JA1ABC")->entry.Lon, "-138.38");
}

TEST(CtyReader, MissingFileLeavesAnEmptyReader) {
    CtySupport cty;
    cty.LoadCtyPath(dataPath("cty_fixture.dat"));
    std::string error;
    EXPECT_FALSE(cty.LoadCtyPath("/nonexistent/cty.dat", &error));
    EXPECT_NE(error.find("/nonexistent/cty.dat"), std::string::npos);
    EXPECT_EQ(cty.CtySupportLineCount(), 0);
    EXPECT_FALSE(cty.Find("DL1ABC"));
}

TEST(CtyReader, TwoInstancesAreIndependent) {
    UCTYSupport().LoadCtyPath(dataPath("cty_fixture.dat"));
    UCTYSupportDX().LoadCtyText("");
    EXPECT_TRUE(UCTYSupport().Find("DL1ABC"));
    EXPECT_FALSE(UCTYSupportDX().Find("DL1ABC"));
    EXPECT_EQ(UCTYSupportDX().CtySupportLineCount(), 0);
}

// ---- The installed country file --------------------------------------------

// The scan the index replaces, written out plainly: the file is walked entity
// by entity and item by item in order; at each level (the call, then ever
// shorter heads) the first item equal to the level wins.
struct ScanItem {
    std::string entity;
    std::string bare;   // overrides removed
    bool exact = false;
};

std::vector<ScanItem> scanItems(const std::vector<std::string>& lines) {
    auto trim = [](std::string s) {
        while (!s.empty() && (unsigned char)s.front() <= ' ') s.erase(0, 1);
        while (!s.empty() && (unsigned char)s.back() <= ' ') s.pop_back();
        return s;
    };
    std::vector<ScanItem> items;
    std::size_t i = 0;
    while (i < lines.size()) {
        if (trim(lines[i]).empty()) { ++i; continue; }
        std::string name = trim(lines[i].substr(0, 26));
        if (!name.empty() && name.back() == ':') name.pop_back();
        ++i;
        bool ended = false;
        while (!ended && i < lines.size()) {
            std::string rest = trim(lines[i++]);
            for (;;) {
                std::string item;
                auto comma = rest.find(',');
                if (comma != std::string::npos) {
                    item = trim(rest.substr(0, comma));
                    rest = rest.substr(comma + 1);
                } else {
                    item = trim(rest.substr(0, rest.find(';')));
                    ended = true;
                }
                ScanItem it{name, StripCtyOverrides(item), false};
                if (!it.bare.empty() && it.bare[0] == '=') { it.exact = true; it.bare.erase(0, 1); }
                if (!it.bare.empty()) items.push_back(std::move(it));
                if (ended || rest.empty()) break;
            }
        }
    }
    return items;
}

std::optional<std::string> scanLookup(const std::vector<ScanItem>& items, const std::string& call) {
    // First item per level in file order, then the longest level.
    std::vector<const ScanItem*> first(call.size() + 1, nullptr);
    for (const auto& it : items) {
        const std::size_t len = it.bare.size();
        if (len > call.size() || first[len] || call.compare(0, len, it.bare) != 0) continue;
        if (it.exact && len != call.size()) continue;
        first[len] = &it;
    }
    for (std::size_t len = call.size(); len >= 1; --len)
        if (first[len]) return first[len]->entity;
    return std::nullopt;
}

class InstalledCty : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::exists(test::installedCty())) GTEST_SKIP() << "hamradio-files cty.dat is not installed";
        ASSERT_TRUE(cty.LoadCtyPath(test::installedCty()));
    }
    CtySupport cty;
};

TEST_F(InstalledCty, KnownCallsGiveTheirEntities) {
    const std::pair<const char*, const char*> cases[] = {
        {"W1AW", "United States of America"}, {"DL1ABC", "Fed. Rep. of Germany"}, {"JA1ABC", "Japan"},
        {"VK6ABC", "Australia"},  {"UA9ABC", "Asiatic Russia"}, {"UA0ABC", "Asiatic Russia"},
        {"9M2/PG5M", "Spratly Islands"}, {"9M2ABC", "West Malaysia"}, {"UA3ABC", "European Russia"},
    };
    for (const auto& [call, name] : cases) {
        SCOPED_TRACE(call);
        auto m = cty.Find(call);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->entry.Name, name);
    }
    // Asiatic Russia lists UA0A(18)[32], a longer head than UA0(19)[33].
    auto m = cty.Find("UA0ABC");
    EXPECT_EQ(m->entry.CQ, "18");
    EXPECT_EQ(m->entry.ITU, "32");
    EXPECT_EQ(m->matchedText, "UA0A");
    // The call-area table applies to the entity's current name.
    EXPECT_EQ(cty.Find("W6XYZ", true)->entry.Lat, "36.17");
}

TEST_F(InstalledCty, IndexAnswersLikeTheFullScan) {
    std::vector<std::string> lines;
    {
        std::istringstream in(readText(test::installedCty()));
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    const auto items = scanItems(lines);
    std::vector<std::string> calls = {"W1AW", "9M2/PG5M", "UA0ABC", "KH6/W1AW", "3D2AG/P", "VP8ABC", "E51AB"};
    const std::string scp = "/usr/share/hamradio-files/MASTER.SCP";
    if (test::exists(scp)) {
        std::istringstream in(readText(scp));
        int n = 0;
        for (std::string l; std::getline(in, l) && n < 1200;)
            if (!l.empty() && l[0] != '#' && (++n % 3 == 0 || l.find('/') != std::string::npos)) calls.push_back(l);
    }
    for (const auto& call : calls) {
        SCOPED_TRACE(call);
        auto want = scanLookup(items, call);
        auto got = cty.Find(call);
        ASSERT_EQ(bool(want), bool(got));
        if (want) {
            EXPECT_EQ(got->entry.Name, *want);
        }
    }
}

}  // namespace
