#include "RadioSim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zent::sim;

namespace {

std::string ask(RadioSim& sim, const std::string& bytes) {
    sim.receive(bytes);
    return sim.takeOutput();
}

struct Exchange {
    const char* sent;
    const char* answer;
};

// Test names: ";" and other specials would upset the test runner's lists.
void PrintTo(const Exchange& e, std::ostream* os) {
    for (const char* c = e.sent; *c; ++c) {
        const bool plain = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9');
        *os << (plain ? *c : *c == ';' ? '.' : '_');
    }
}

class Ts2000Answers : public ::testing::TestWithParam<Exchange> {};

TEST_P(Ts2000Answers, AnswersInTheRadiosLayout) {
    RadioSim sim;
    sim.state().memChannel = 105;
    sim.state().sm[0] = 15;
    sim.state().rm[1] = 4;
    EXPECT_EQ(ask(sim, GetParam().sent), GetParam().answer) << GetParam().sent;
}

INSTANTIATE_TEST_SUITE_P(
    Reads, Ts2000Answers,
    ::testing::Values(Exchange{"FA;", "FA00014195000;"}, Exchange{"FB;", "FB00007074000;"},
                      Exchange{"FC;", "FC00144390000;"}, Exchange{"ID;", "ID019;"}, Exchange{"MD;", "MD2;"},
                      Exchange{"AI;", "AI0;"}, Exchange{"PS;", "PS1;"}, Exchange{"MC;", "MC105;"},
                      Exchange{"SM0;", "SM00015;"}, Exchange{"RM;", "RM10004;"}, Exchange{"PC;", "PC100;"},
                      Exchange{"SH;", "SH06;"}, Exchange{"SL;", "SL05;"}, Exchange{"FW;", "FW2200;"},
                      Exchange{"IS;", "IS 0800;"}, Exchange{"NB;", "NB0;"}, Exchange{"PA;", "PA00;"},
                      Exchange{"PR;", "PR0;"}, Exchange{"VX;", "VX0;"}, Exchange{"DC;", "DC00;"},
                      Exchange{"SB;", "SB0;"}, Exchange{"AN;", "AN1;"}, Exchange{"KS;", "KS020;"},
                      Exchange{"NR;", "NR0;"}, Exchange{"BC;", "BC0;"}, Exchange{"RA;", "RA0000;"},
                      Exchange{"TC;", "TC 1;"}, Exchange{"EX0560000;", "EX05600004;"},
                      Exchange{"EX0280300;", "EX02803000;"}, Exchange{"OF;", "OF000600000;"},
                      // Sets are silent.
                      Exchange{"FA00007074000;", ""}, Exchange{"MD3;", ""}, Exchange{"AI2;", ""},
                      Exchange{"TC 1;", ""}, Exchange{"IS 0800;", ""}, Exchange{"EX01200000;", ""},
                      Exchange{"RM1;", ""}, Exchange{"PS1;", ""}, Exchange{"CM0;", ""}, Exchange{"RX;", ""},
                      // Leading ";" while waking are ignored.
                      Exchange{";;;;PS1;", ""}, Exchange{";;;PS;", "PS1;"},
                      // What it cannot parse.
                      Exchange{"AI2:", "?;"}, Exchange{"XX;", "?;"}, Exchange{"fa;", "?;"},
                      Exchange{"FA123;", "?;"}, Exchange{"MD8;", "?;"}, Exchange{"PC300;", "?;"},
                      Exchange{"EX0990000;", "?;"}, Exchange{"SM00015;", "?;"}, Exchange{"\x01\x02;", "?;"}));

TEST(RadioSimIf, TheOperatingStateIs38CharactersAtFixedPositions) {
    RadioSim sim;
    auto& s = sim.state();
    s.vfo[0] = 14195000;
    s.ritOffset = 150;
    s.rit = true;
    s.mode = 3;
    s.memChannel = 207;
    s.tx = true;
    const std::string a = ask(sim, "IF;");
    ASSERT_EQ(a.size(), 38u);
    EXPECT_EQ(a.substr(0, 2), "IF");
    EXPECT_EQ(a.substr(2, 11), "00014195000");       // 3-13
    EXPECT_EQ(a.substr(17, 6), "+00150");            // 18-23
    EXPECT_EQ(a[23], '1');                           // 24 RIT
    EXPECT_EQ(a[24], '0');                           // 25 XIT
    EXPECT_EQ(a.substr(25, 3), "207");               // 26-28 memory channel
    EXPECT_EQ(a[28], '1');                           // 29 TX
    EXPECT_EQ(a[29], '3');                           // 30 mode
    EXPECT_EQ(a[30], '0');                           // 31 function
    EXPECT_EQ(a[37], ';');

    sim.receive("FR1;FT0;");
    const std::string b = ask(sim, "IF;");
    EXPECT_EQ(b[30], '1');
    EXPECT_EQ(b.substr(2, 11), "00007074000");
    EXPECT_EQ(b[32], '1');  // split: receiving on B, sending on A
}

TEST(RadioSimIf, Ts480HasItsOwnIdAndFieldWidths) {
    RadioSim sim(Model::TS480);
    sim.state().ritOffset = -150;
    EXPECT_EQ(ask(sim, "ID;"), "ID020;");
    const std::string a = ask(sim, "IF;");
    ASSERT_EQ(a.size(), 38u);
    EXPECT_EQ(a.substr(18, 5), "-0150");  // 19-23
    EXPECT_EQ(a[37], ';');
    // What the TS-480 lacks.
    EXPECT_EQ(ask(sim, "FC;"), "?;");
    EXPECT_EQ(ask(sim, "TC 0;"), "?;");
    EXPECT_EQ(ask(sim, "PC200;PC;"), "PC200;");
}

TEST(RadioSimMemory, WrittenChannelReadsBackAt50Characters) {
    RadioSim sim;
    // selector, channel, Hz, mode, lockout, tone type, tone nr, CTCSS, DCS,
    // reverse, shift, offset, step, group, name
    const std::string fields = std::string("0") + "105" + "00144200000" + "4" + "0" + "2" + "08" + "12" + "023" +
                               "0" + "1" + "000600000" + "03" + "1";
    sim.receive("MW" + fields + "FAIRVIEW;");
    const std::string a = ask(sim, "MR0105;");
    ASSERT_EQ(a.size(), 50u);
    EXPECT_EQ(a, "MR" + fields + "FAIRVIEW;");
    sim.receive("MW" + fields + "RPT;");
    EXPECT_EQ(ask(sim, "MR0105;"), "MR" + fields + "RPT     ;");
    const std::string empty = ask(sim, "MR0299;");
    ASSERT_EQ(empty.size(), 50u);
    EXPECT_EQ(empty.substr(6, 11), "00000000000");
    EXPECT_EQ(ask(sim, "MR0300;"), "?;");
}

TEST(RadioSimMenu, MenuSetsAreKeptPerBank) {
    RadioSim sim;
    EXPECT_EQ(ask(sim, "EX0200000;"), "EX0200000" "0;");
    EXPECT_EQ(ask(sim, "EX02000003;EX0200000;"), "EX0200000" "3;");
    EXPECT_EQ(ask(sim, "MF1;EX0200000;"), "EX0200000" "0;");
    EXPECT_EQ(ask(sim, "EX020000033;"), "?;");  // value of the wrong width
}

TEST(RadioSimMenu, OnlyTheSubItemsEachRadioHasAndTheirWidths) {
    RadioSim ts2000;
    struct Case { const char* query; const char* answer; };
    const Case cases[] = {
        {"EX0060200;", "EX0060200" "0;"}, {"EX0280500;", "EX0280500" "0;"}, {"EX0280600;", "?;"},
        {"EX0500600;", "EX0500600" "0;"}, {"EX0450100;", "EX0450100" "0;"}, {"EX0060000;", "?;"},
        {"EX0290200;", "EX0290200" "000;"}, {"EX0510300;", "EX0510300" "00;"}, {"EX0620100;", "EX0620100" "000000000;"},
        {"EX0620300;", "EX0620300" "00;"}, {"EX0610300;", "EX0610300" "000;"},
    };
    for (const Case& c : cases) EXPECT_EQ(ask(ts2000, c.query), c.answer) << c.query;
    RadioSim ts480(Model::TS480);
    EXPECT_EQ(ask(ts480, "EX0060000;"), "EX0060000" "0;");
    EXPECT_EQ(ask(ts480, "EX0060100;"), "?;");
    EXPECT_EQ(ask(ts480, "EX0500000;"), "EX0500000" "00;");
}

TEST(RadioSimPower, SwitchedOffItAnswersNothingUntilPoweredOn) {
    RadioSim sim;
    sim.state().power = false;
    EXPECT_EQ(ask(sim, "PS;PS;FA;AI2:"), "");
    EXPECT_EQ(ask(sim, ";;;PS1;PS;"), "PS1;");
    EXPECT_EQ(ask(sim, ";;;;;;PS0;PS;"), "");
}

TEST(RadioSimTnc, TheTncOwnsThePortUntilTc1) {
    RadioSim sim;
    EXPECT_EQ(ask(sim, "TC 0;"), "");
    EXPECT_EQ(ask(sim, "FA;hello\r"), "");
    sim.tncSend("cmd:");
    EXPECT_EQ(sim.takeOutput(), "cmd:");
    EXPECT_EQ(ask(sim, "TC 1;FA;"), "FA00014195000;");
    EXPECT_EQ(sim.tncReceived(), "FA;hello\r");
}

TEST(RadioSimSpots, SpotsAreReportedOnlyWhilePacketClusterTuningIsOn) {
    RadioSim sim;
    const std::string spot = "PK00014025000DL1ABC      " + std::string(20, ' ') + "1234Z;";
    EXPECT_FALSE(sim.reportSpot(spot));
    EXPECT_EQ(ask(sim, "CM1;"), "");
    EXPECT_TRUE(sim.reportSpot(spot));
    EXPECT_EQ(sim.takeOutput(), spot);
    EXPECT_FALSE(sim.reportSpot("PK"));
    EXPECT_FALSE(sim.reportSpot(""));
    // The TNC owns the port: no CAT answer reaches the computer.
    EXPECT_EQ(ask(sim, "TC 0;"), "");
    EXPECT_FALSE(sim.reportSpot(spot));
    EXPECT_EQ(ask(sim, "TC 1;CM0;"), "");
    EXPECT_FALSE(sim.reportSpot(spot));
}

TEST(RadioSimPanel, FrontPanelChangesArePushedOnlyWithAutoInformation) {
    RadioSim sim;
    EXPECT_TRUE(sim.frontPanel("FA00007010000;"));
    EXPECT_EQ(sim.takeOutput(), "");
    EXPECT_EQ(sim.state().vfo[0], 7010000);
    sim.receive("AI2;");
    EXPECT_TRUE(sim.frontPanel("MD3;"));
    const std::string out = sim.takeOutput();
    ASSERT_EQ(out.size(), 4u + 38u);
    EXPECT_EQ(out.substr(0, 4), "MD3;");
    EXPECT_EQ(out.substr(4, 2), "IF");
    EXPECT_TRUE(sim.frontPanel("SM00021;"));
    EXPECT_EQ(sim.takeOutput(), "SM00021;");
    EXPECT_FALSE(sim.frontPanel("ZZ9;"));
    // The panel is not the computer: only the CAT command is in the log.
    EXPECT_EQ(sim.log(), (std::vector<std::string>{"AI2;"}));
}

TEST(RadioSimAutoInformation, OperatingStateChangesThroughCatArePushed) {
    RadioSim sim;
    // Auto-information off: sets stay silent.
    EXPECT_EQ(ask(sim, "FA00014200000;"), "");
    EXPECT_EQ(ask(sim, "AI2;"), "");
    struct Case { const char* sent; std::string pushed; };
    auto ifFor = [&] { return sim.ifAnswer(); };
    const Case cases[] = {
        {"UP;", "FA00014200010;IF00014200010"},
        {"FA00007010000;", "FA00007010000;IF00007010000"},
        {"MD3;", "MD3;IF00007010000"},
        {"FB00003573000;", "FB00003573000;IF00007010000"},
        {"FR1;", "FR1;IF00003573000"},
        {"FB00003573000;", ""},  // no change, no report
        {"MD3;", ""},
        {"PC050;", ""},          // not part of the operating state
        {"NB1;", ""},
    };
    for (const Case& c : cases) {
        const std::string out = ask(sim, c.sent);
        if (c.pushed.empty()) {
            EXPECT_EQ(out, "") << c.sent;
            continue;
        }
        EXPECT_EQ(out.substr(0, c.pushed.size()), c.pushed) << c.sent;
        EXPECT_EQ(out.substr(out.size() - 38), ifFor()) << c.sent << ": ends with the IF answer";
    }
}

TEST(RadioSimBands, BandKeysMoveThroughTheModelsBandsAndRememberEach) {
    struct Case { Model model; long long from; const char* keys; long long to; };
    const Case cases[] = {
        {Model::TS2000, 14195000, "BU;", 18068000},
        {Model::TS2000, 14195000, "BU;BD;", 14195000},          // back where it was
        {Model::TS2000, 14195000, "BD;", 10100000},
        {Model::TS2000, 1840000, "BD;", 430000000},             // wraps to the top band
        {Model::TS2000, 430100000, "BU;", 1800000},
        {Model::TS480, 50100000, "BU;", 1800000},               // no VHF on this model
        {Model::TS2000, 5000000, "BD;", 3500000},               // between bands: the band below
        {Model::TS2000, 5000000, "BU;", 7000000},
    };
    for (const Case& c : cases) {
        RadioSim sim(c.model);
        sim.state().vfo[0] = c.from;
        EXPECT_EQ(ask(sim, c.keys), "") << c.keys;
        EXPECT_EQ(sim.state().vfo[0], c.to) << c.from << " " << c.keys;
    }
    RadioSim b;
    b.receive("FR1;AI2;");
    const std::string pushed = ask(b, "BU;");
    EXPECT_EQ(pushed.substr(0, 27), "FB00010100000;IF00010100000") << "VFO B moved and reported";
}

TEST(RadioSimSatellite, SatelliteModeIsReadAndSet) {
    RadioSim sim;
    EXPECT_EQ(ask(sim, "SA;"), "SA0000000        ;");
    EXPECT_EQ(ask(sim, "SA1000000AO-51;SA;"), "SA1000000AO-51   ;");
    EXPECT_EQ(ask(sim, "SA12;"), "?;");
    RadioSim ts480(Model::TS480);
    EXPECT_EQ(ask(ts480, "SA;"), "?;");
}

TEST(RadioSimSatellite, TenMemoriesKeepTheirSwitchesAndNames) {
    RadioSim sim;
    EXPECT_EQ(ask(sim, "SA1301000;SI3ISS;SA0710011;SI7AO-91 FO;SA;"), "SA0710011AO-91 FO;");
    sim.state().satChannel = 3;
    EXPECT_EQ(ask(sim, "SA;"), "SA0301000ISS     ;") << "the mode is the radio's, the rest channel 3's";
    EXPECT_EQ(ask(sim, "SI;"), "?;");
    EXPECT_EQ(ask(sim, "SIX;"), "?;");
}

TEST(RadioSimKeyer, BreakInCwMemoriesAndUserEqualizers) {
    struct Case { Model model; const char* sent; const char* answer; };
    const std::string words = "000D000AFFC1007AFF3700CBFF7FFF6B020BFBFC053DFA9502AC03C1ED2B4E604E60ED2B03C102ACFA95053D"
                              "FBFC020BFF6BFF7F00CBFF37007AFFC1000A000D";
    const std::string ur = "UR" + words + ";", ut = "UT" + words + ";";
    const std::string lower = "UR" + std::string(127, '0') + "a;";
    const std::string zeros(128, '0');
    const Case cases[] = {
        {Model::TS2000, "SD;", "SD0400;"},           {Model::TS2000, "SD0050;SD;", "SD0050;"},
        {Model::TS2000, "SD1001;", "?;"},            {Model::TS480, "SD1000;SD;", "SD1000;"},
        {Model::TS2000, "LM2;LM;", "LM2;"},          {Model::TS2000, "LM4;", "?;"},
        {Model::TS480, "LM0;LM;", "LM0;"},           {Model::TS2000, "UT;", ""},
        {Model::TS2000, "UR0000;", "?;"},            {Model::TS480, "UR;", "?;"},
    };
    for (const Case& c : cases) {
        RadioSim sim(c.model);
        const std::string expected = std::string(c.sent) == "UT;" ? "UT" + zeros + ";" : c.answer;
        EXPECT_EQ(ask(sim, c.sent), expected) << c.sent;
    }
    RadioSim sim;
    EXPECT_EQ(ask(sim, ur + "UR;"), ur);
    EXPECT_EQ(ask(sim, ut + "UT;UR;"), ut + ur);
    EXPECT_EQ(ask(sim, lower), "?;");
}

TEST(RadioSimFaults, LatencySplitLossGarbageAndEcho) {
    RadioSim sim;
    sim.faults().latencyMs = 50;
    sim.receive("FA;", 100);
    EXPECT_EQ(sim.takeOutput(149), "");
    EXPECT_EQ(sim.nextDueMs(), 150);
    EXPECT_EQ(sim.takeOutput(150), "FA00014195000;");

    sim.faults() = Faults{};
    sim.faults().maxChunk = 5;
    sim.receive("FA;");
    EXPECT_EQ(sim.takeOutput(), "FA000");
    EXPECT_EQ(sim.takeOutput(), "14195");
    EXPECT_EQ(sim.takeOutput(), "000;");

    sim.faults() = Faults{};
    sim.faults().loseEvery = 2;
    EXPECT_EQ(ask(sim, "MD;MD;MD;MD;"), "MD2;MD2;");

    sim.faults() = Faults{};
    sim.faults().garbageEvery = 1;
    const std::string g = ask(sim, "MD;");
    EXPECT_NE(g, "MD2;");
    EXPECT_EQ(g.substr(g.size() - 4), "MD2;");

    sim.faults() = Faults{};
    sim.faults().echoSets = true;
    EXPECT_EQ(ask(sim, "FB00003573000;"), "FB00003573000;");
}

TEST(RadioSimLog, EveryCommandIsLoggedAsReceived) {
    RadioSim sim;
    std::vector<std::string> hooked;
    sim.onLog = [&](const std::string& l) { hooked.push_back(l); };
    sim.receive(";;;;PS1;AI2;AI2:FA;");
    const std::vector<std::string> expected = {"PS1;", "AI2;", "AI2:", "FA;"};
    EXPECT_EQ(sim.log(), expected);
    EXPECT_EQ(hooked, expected);
}

TEST(RadioSimFuzz, RandomBytesNeverGrowTheInputOrCrash) {
    RadioSim sim;
    uint32_t x = 12345;
    auto rnd = [&] { x = x * 1664525u + 1013904223u; return x >> 8; };
    const char* alphabet = "ABCDEFIKMNPRSTXZ0123456789; +-:?\r\n";
    for (int i = 0; i < 20000; ++i) {
        std::string chunk;
        const int n = int(rnd() % 40);
        for (int k = 0; k < n; ++k) chunk += (rnd() % 8) ? alphabet[rnd() % 35] : char(rnd() & 0xff);
        sim.receive(chunk);
        sim.takeOutput();
    }
    sim.state().tnc = false;
    sim.receive(";;FA;");
    EXPECT_NE(sim.takeOutput().find("FA"), std::string::npos);
}

} // namespace
