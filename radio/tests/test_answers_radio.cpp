// The answers with the simulated radio pushing its changes (auto-information
// on), and random and mutated answers through the splitters into every
// handler.
#include "AnswersBench.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <random>

using namespace radio;
using namespace radio::test;
using zent::sim::Model;

namespace {

// A started station: START's burst has run and its answers have settled.
struct Running : AnswersBench {
    explicit Running(Model model = Model::TS2000) : AnswersBench(model, Link::Radio) {
        m.sButton1->click();
        settleAll();
        mark();
    }
    // Lets the radio's answers and their follow-ups run until the line is quiet.
    // Returns the number of rounds it took (bounded).
    int settleAll(int maxRounds = 60) {
        size_t last = bench.cat->writes().size();
        int quiet = 0;
        for (int round = 0; round < maxRounds; ++round) {
            bench.settle();
            const size_t now = bench.cat->writes().size();
            quiet = now == last && !bench.radio.hasOutput() ? quiet + 1 : 0;
            last = now;
            if (quiet >= 3) return round;
        }
        return maxRounds;
    }
    void operatorDoes(const char* commands) { ASSERT_TRUE(bench.radio.frontPanel(commands, bench.clock.nowMs())); }
};

} // namespace

TEST(RadioPushes, ARetuneShowsTheFrequency) {
    Running r;
    ASSERT_EQ(r.m.RadioGroup8->itemIndex(), 0);
    r.operatorDoes("FA00007074000;");
    r.settleAll();
    EXPECT_EQ(r.m.answerControl<zent::Label>("Label1")->caption(), "7.07400");
    EXPECT_EQ(r.m.Label11->caption(), "7.07400");
    EXPECT_EQ(r.m.Label55->caption(), "00007074000");
    EXPECT_EQ(r.m.VfoADigits, "00007074000");
    // The radio pushes FA before IF: the IF answer publishes what the FA
    // answer left on display.
    ASSERT_FALSE(r.item1.isEmpty());
    EXPECT_EQ(r.item1.last(), "7.07400");
    r.operatorDoes("FA00003573000;");
    r.settleAll();
    EXPECT_EQ(r.m.Label11->caption(), "3.57300");
    EXPECT_EQ(r.item1.last(), "3.57300");
}

TEST(RadioPushes, AModeChangeMovesTheSelectorWhichSendsItsCommands) {
    Running r;
    const int clicks = r.modeClicks;
    r.operatorDoes("MD3;");
    r.settleAll();
    EXPECT_EQ(r.m.RadioGroup2->itemIndex(), 2);
    EXPECT_EQ(r.m.state.ModeDigit, "3");
    EXPECT_EQ(r.m.state.CurrentModeText, "CW");
    EXPECT_EQ(r.modeClicks, clicks + 1);
    const Transcript sent = r.sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "MD3;"), sent.end()) << "the MODE selector's own command";
    EXPECT_TRUE(r.m.item2().startsWith("CW , "));
    EXPECT_EQ(r.bench.radio.state().mode, 3);
}

TEST(RadioPushes, EchoesBetweenAnswersAndControlsStayBounded) {
    // A radio that reports every set it takes, as a push: each command the
    // answers cause comes straight back as an answer.
    Running r;
    r.bench.radio.faults().echoSets = true;
    r.m.state.ModeDigit = "3";
    struct Step { const char* panel; };
    const Step steps[] = {{"MD3;"}, {"FW0500;"}, {"AN2;"}, {"PC050;"}, {"FA00007074000;"}, {"MD2;"},
                          {"NB1;"}, {"SH05;"},   {"IS 0700;"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.panel);
        r.mark();
        r.operatorDoes(s.panel);
        const int rounds = r.settleAll(200);
        EXPECT_LT(rounds, 200) << "the line never went quiet";
        EXPECT_LT(r.sent().size(), 20u);
    }
    EXPECT_EQ(r.m.RadioGroup2->itemIndex(), 0);
    EXPECT_EQ(r.m.TrackBar4->position(), 50);
    EXPECT_EQ(r.m.AntennaText, "Antenna 2");
    EXPECT_EQ(r.bench.radio.state().pc, 50) << "the radio's power came from the operator, not from an answer";
}

TEST(RadioPushes, Ts480MeterScaling) {
    Running r(Model::TS480);
    r.operatorDoes("SM00015;");
    r.m.ComPort1->writeStr(QByteArray("SM0;"));
    r.settleAll();
    EXPECT_EQ(r.m.state.SMeterValue, 15);
    EXPECT_EQ(r.m.Label62->caption(), "S - 6");
}

// ---- random and mutated answers --------------------------------------------------

namespace {

const std::vector<std::string> kSeeds = {
    IfTs2000(), IfTs2000("00144390000", "-00150", '1', '1', '1', '9', '3'), IfTs480(), "FA00014195000;", "FB00007074000;", "FC00144390000;",
    "MD3;", "MD9;", "MC005;", "OF000600000;", "SM00015;", "SM10012;", "RM10004;", "RM20012;", "PC100;", "PC003;",
    "SH06;", "SL00;", "FW0500;", "IS 0800;", "IS+0650;", "NB1;", "PR0;", "PA10;", "VX1;", "DC11;", "SB1;", "PS1;",
    "AN2;", "KS025;", "SA0010000ISS     ;", "AS101000141950009;", "KY0;", "EX0120000;", "?;",
};

std::string mutate(std::string s, std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 6), byte(0, 255), printable(32, 126);
    const int n = 1 + int(rng() % 3);
    for (int i = 0; i < n; ++i) {
        const size_t at = s.empty() ? 0 : rng() % s.size();
        switch (kind(rng)) {
        case 0: if (!s.empty()) s[at] = char(printable(rng)); break;                 // replace
        case 1: s.insert(s.begin() + long(at), char(printable(rng))); break;          // insert
        case 2: if (!s.empty()) s.erase(at, 1); break;                                // delete
        case 3: s = s.substr(0, at) + ";"; break;                                     // truncate
        case 4: if (!s.empty()) s[at] = char('0' + rng() % 10); break;                // another digit
        case 5: s.insert(at, std::string(1 + rng() % 40, char(printable(rng)))); break; // a long run
        default: if (!s.empty()) s[at] = char(byte(rng)); break;                      // any byte
        }
    }
    return s;
}

bool digitsOrEmpty(const QString& s, int n) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return s.isEmpty() || (s.size() == n && digits.match(s).hasMatch());
}

} // namespace

TEST(AnswerFuzz, RandomAndMutatedAnswersReachEveryHandlerHarmlessly) {
    for (Model model : {Model::TS2000, Model::TS480}) {
        SCOPED_TRACE(model == Model::TS480 ? "TS-480" : "TS-2000");
        AnswersBench b(model);
        b.m.CSm1Packet.setStartString("SM1");
        b.m.state.VoxText = "OFF";
        std::mt19937 rng(model == Model::TS480 ? 480 : 2000);
        for (int i = 0; i < 2500; ++i) {
            std::string chunk;
            switch (rng() % 4) {
            case 0: chunk = kSeeds[rng() % kSeeds.size()]; break;
            case 1:
            case 2: chunk = mutate(kSeeds[rng() % kSeeds.size()], rng); break;
            default:
                for (size_t n = rng() % 64; n; --n) chunk.push_back(char(rng() % 4 == 0 ? ';' : rng() % 256));
            }
            b.feed(chunk);
            if (i % 200 == 0) b.bench.settle(1);
        }
        b.feed(";");
        // Whatever arrived, the shared fields keep their forms.
        EXPECT_TRUE(digitsOrEmpty(b.m.VfoADigits, 11));
        EXPECT_TRUE(digitsOrEmpty(b.m.VfoBDigits, 11));
        EXPECT_TRUE(digitsOrEmpty(b.m.VfoCDigits, 11));
        EXPECT_TRUE(digitsOrEmpty(b.m.Label55->caption(), 11));
        EXPECT_TRUE(digitsOrEmpty(b.m.Label56->caption(), 11));
        EXPECT_TRUE(QStringList({"1", "2", "3", "4", "5", "6", "9"}).contains(b.m.state.ModeDigit));
        bool ok = false;
        b.m.state.FilterLowText.toInt(&ok);
        EXPECT_TRUE(ok) << b.m.state.FilterLowText.toStdString();
        b.m.state.FilterHighText.toInt(&ok);
        EXPECT_TRUE(ok) << b.m.state.FilterHighText.toStdString();
        EXPECT_GE(b.m.TrackBar4->position(), b.m.TrackBar4->minimum());
        EXPECT_LE(b.m.TrackBar4->position(), b.m.TrackBar4->maximum());
        // Every command the answers sent is a whole command.
        for (const std::string& c : b.sent()) {
            ASSERT_FALSE(c.empty());
            EXPECT_EQ(c.back(), ';') << c;
            EXPECT_EQ(c.find(';'), c.size() - 1) << c;
            if (c.rfind("FA", 0) == 0 || c.rfind("FB", 0) == 0 || c.rfind("FC", 0) == 0) {
                EXPECT_EQ(c.size(), 14u) << c;
            }
        }
    }
}
