// The memory tools against the simulated radio: the spreadsheet's bank read
// (also with late and lost answers) and bank write, the .2k0 round trip from
// one radio to another, and the repeater export into the main window.
#include "Bench.h"

#include "MemoryChannel.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;
using radiotools::ChannelFromAnswer;
using radiotools::TMemoryChannel;

namespace {

// A zero tone or shift leaves the channel plain. A non-zero shift brings a fixed offset of 600000
// Hz, so HILLTOP, with tone 15 and shift 2, gets 600 kHz to go with its 146.94 MHz.
zent::sim::Memory memory(long long hz, int mode, const std::string& name, int tone = 0, int shift = 0) {
    zent::sim::Memory m;
    m.freq = hz;
    m.mode = mode;
    m.name = name;
    if (tone) {
        m.toneType = 1;
        m.toneNr = tone;
    }
    m.shift = shift;
    m.offset = shift ? 600000 : 0;
    return m;
}

// A created station whose radio holds memories in every bank.
class ToolBench {
public:
    // The edges of banks 0 and 1 (0, 99, 100, 199) are filled so that an off-by-one between row
    // and channel shows. The .2k0 test depends on there being nine channels.
    ToolBench() {
        auto& mem = bench.radio.state().memories;
        mem[0] = memory(7074000, 2, "FT8");
        mem[5] = memory(14200000, 2, "NET");
        mem[37] = memory(145500000, 4, "SIMPLEX");
        mem[99] = memory(50125000, 1, "SIX");
        mem[100] = memory(3573000, 9, "RTTY");
        mem[112] = memory(146940000, 4, "HILLTOP", 15, 2);
        mem[199] = memory(28500000, 5, "TEN");
        mem[210] = memory(442025000, 4, "UHF", 8, 1);
        mem[295] = memory(1296100000, 3, "LOCKED");
        bench.create();
        // The tests tick the read timers themselves on the virtual clock; the
        // real timers must not tick in between on a slow build.
        sheet().Timer1->setInterval(3600 * 1000);
        tool().Timer2->setInterval(3600 * 1000);
        bench.mark();
    }

    TSHMemory& sheet() { return *bench.windows->SHMemory; }
    TForm2k0& tool() { return *bench.windows->Form2k0; }

    // Runs a paced read to its end as its timer would, `tickMs` apart.
    void run(zent::Timer* timer, int tickMs = 150) {
        // The timer is asked again after settling, because an event handled there may have ended
        // the read. The guard stops an endless read after 2000 ticks, and the final 500 ms let
        // late answers arrive.
        for (int guard = 0; timer->enabled() && guard < 2000; ++guard) {
            bench.settle(tickMs);
            if (timer->enabled()) timer->trigger();
        }
        bench.settle(500);
    }

    Transcript only(const char* prefix) const {
        Transcript t;
        // With start position 0, rfind matches at the beginning of a command and nowhere else. The
        // order of sending is kept, which the tests compare.
        for (const std::string& s : bench.sent())
            if (s.rfind(prefix, 0) == 0) t.push_back(s);
        return t;
    }

    // The radio's channel n as its answer cuts into fields.
    TMemoryChannel channel(int n) { return *ChannelFromAnswer(bench.radio.mrAnswer(0, n)); }

    Bench bench;
};

// Bank 1, channel 5 gives "MR0105;". The bank must be a single digit for the command to keep its
// seven characters.
Transcript requests(int bank) {
    Transcript t;
    for (int c = 0; c < 100; ++c) t.push_back("MR0" + std::to_string(bank) + (c < 10 ? "0" : "") + std::to_string(c) + ";");
    return t;
}

} // namespace

// ---- the bank read ---------------------------------------------------------------------

TEST(SheetRead, FillsEveryRowFromTheRadioWithoutBlockingTheWindow) {
    ToolBench b;
    b.sheet().SpinEdit1->setValue(1);
    b.sheet().Button3Click();
    EXPECT_TRUE(b.sheet().Timer1->enabled());
    EXPECT_TRUE(b.sheet().Label11->isVisibleTo(&b.sheet()));
    EXPECT_TRUE(b.bench.sent().empty()) << "the click only starts the timer";
    // The window answers while the read runs.
    b.sheet().Timer1->trigger();
    // The converter has to work between two ticks of the read: 146.94 MHz becomes 146940000 Hz,
    // padded to eleven digits.
    b.sheet().Edit1->setText(QStringLiteral("146.94"));
    b.sheet().Button6Click();
    EXPECT_EQ(b.sheet().Edit2->text(), "00146940000");
    b.run(b.sheet().Timer1);

    // The real timer may also tick while events are processed (a slow build
    // then asks some channels once more); the first pass is every channel in order.
    const Transcript mr = b.only("MR");
    ASSERT_GE(mr.size(), 100u);
    EXPECT_EQ(Transcript(mr.begin(), mr.begin() + 100), requests(1));
    for (const std::string& m : mr) EXPECT_EQ(m.substr(0, 4), "MR01") << m;
    // Grid row 0 is the heading, so row r of bank 1 holds channel 99 + r, while column 0 shows the
    // number within the bank. Row 13 is channel 112, HILLTOP, labelled 12.
    for (int r = 1; r <= 100; ++r) {
        EXPECT_EQ(b.sheet().rowChannel(r).fields, b.channel(99 + r).fields) << "row " << r;
        EXPECT_EQ(b.sheet().StringGrid1->cells(0, r), QString::number(r - 1));
    }
    EXPECT_EQ(b.sheet().rowChannel(13)[radiotools::MemField::Name], "HILLTOP ");
    EXPECT_FALSE(b.sheet().Label11->isVisibleTo(&b.sheet()));
    EXPECT_TRUE(b.bench.dialogs.texts().isEmpty());
}

// Both latencies exceed the 150 ms tick of run(): at 200 ms an answer comes in after one further
// request, at 320 ms after two. Filing it under the latest request would put it in the wrong row.
TEST(SheetRead, LateAndLostAnswersStillLandOnTheirOwnRows) {
    for (int latency : {200, 320}) {
        ToolBench b;
        b.bench.radio.faults().latencyMs = latency;
        b.bench.radio.faults().loseEvery = 6;
        b.sheet().Button3Click();
        b.run(b.sheet().Timer1);
        int missing = 0;
        for (int r = 1; r <= 100; ++r) {
            const TMemoryChannel row = b.sheet().rowChannel(r);
            // Whether a channel is lost on both asks depends on how the drops fall, so two
            // outcomes pass: an empty row marked with ?, or the channel's own data. A neighbour's
            // data fails.
            if (b.sheet().StringGrid1->cells(0, r).endsWith(QLatin1Char('?'))) {
                ++missing;
                EXPECT_TRUE(row.params().empty()) << "a marked row holds nothing";
            } else {
                EXPECT_EQ(row.fields, b.channel(r - 1).fields) << "latency " << latency << " row " << r;
            }
        }
        const Transcript mr = b.only("MR");
        EXPECT_GT(mr.size(), 100u) << "unanswered channels are asked once more";
        for (const std::string& m : mr) EXPECT_EQ(m.size(), 7u) << m;
        if (missing) {
            ASSERT_FALSE(b.bench.dialogs.texts().isEmpty());
            EXPECT_TRUE(b.bench.dialogs.texts().back().contains(QStringLiteral("is incomplete")));
        }
    }
}

TEST(SheetRead, ASilentRadioLeavesEveryRowMarkedAndSaysSo) {
    ToolBench b;
    b.bench.radio.faults().latencyMs = 60000;  // nothing arrives within the read
    // An answer for channel 5, less its last character, is planted as a leftover. A read that took
    // it for a fresh one would fill a row, so row 6, which stands for channel 5, must end as "5?".
    b.bench.main().state.MemoryAnswer = QString::fromStdString(b.bench.radio.mrAnswer(0, 5)).chopped(1);
    b.sheet().Button3Click();
    b.run(b.sheet().Timer1);
    for (int r = 1; r <= 100; ++r) EXPECT_TRUE(b.sheet().rowChannel(r).params().empty()) << "no stale answer in row " << r;
    EXPECT_EQ(b.sheet().StringGrid1->cells(0, 6), "5?");
    ASSERT_EQ(b.bench.dialogs.texts().size(), 1);
    EXPECT_TRUE(b.bench.dialogs.texts().front().contains(QStringLiteral("no answer for 100 channel(s)")));
    // Each channel is asked twice before the read gives up. At 150 ms a tick that is about 30 s of
    // virtual time, well within the 60 s latency.
    EXPECT_EQ(b.only("MR").size(), 200u);
}

// ---- the bank write -------------------------------------------------------------------

TEST(SheetWrite, ABankWrittenAndReadBackGivesTheSameMemories) {
    ToolBench b;
    b.sheet().Button3Click();
    b.run(b.sheet().Timer1);
    std::vector<std::string> before;
    for (int n = 0; n < 100; ++n) before.push_back(b.bench.radio.mrAnswer(0, n));
    // Into bank 1 (the bank digit is replaced), from an emptied radio.
    b.bench.radio.state().memories.clear();
    b.sheet().SpinEdit1->setValue(1);
    b.bench.mark();
    b.bench.dialogs.answerNext(zent::DialogButton::Ok);
    b.sheet().Button7Click();
    b.bench.settle();
    const Transcript mw = b.only("MW");
    ASSERT_EQ(mw.size(), 100u);
    // The write runs from channel 99 down to 0 and includes empty channels, so entry i is channel
    // 99 - i and mw[62] is channel 37. After MW come 0, bank digit 1, channel 99, eleven frequency
    // digits and the mode.
    EXPECT_EQ(mw.front(), "MW019900050125000100000000000000000000000SIX     ;");
    EXPECT_EQ(mw[62], "MW013700145500000400000000000000000000000SIMPLEX ;");
    EXPECT_EQ(mw.back(), "MW010000007074000200000000000000000000000FT8     ;");
    // The first six characters hold command, bank and channel, which differ between channel n and
    // its copy at 100 + n. From position 6 on the two must agree.
    for (int n = 0; n < 100; ++n)
        EXPECT_EQ(b.bench.radio.mrAnswer(0, 100 + n).substr(6), before[size_t(n)].substr(6)) << n;
    EXPECT_EQ(b.bench.dialogs.records().front().title, "Open Error");
}

TEST(SheetWrite, ProtectedChannelsOfBank2AreNeverWritten) {
    ToolBench b;
    b.sheet().SpinEdit1->setValue(2);
    b.sheet().Button3Click();
    b.run(b.sheet().Timer1);
    EXPECT_TRUE(b.sheet().CheckBox3->isVisibleTo(&b.sheet()));
    b.bench.mark();
    b.bench.dialogs.answerNext(zent::DialogButton::Ok);
    b.sheet().Button7Click();
    const Transcript mw = b.only("MW");
    // Channels 90 to 99 are skipped while CheckBox3 is unchecked, so the downward write begins at
    // 89. Characters 4 and 5 of a command are the channel within the bank.
    ASSERT_EQ(mw.size(), 90u);
    EXPECT_EQ(mw.front().substr(0, 6), "MW0289");
    EXPECT_EQ(mw.back().substr(0, 6), "MW0200");
    for (const std::string& m : mw) EXPECT_LT(std::stoi(m.substr(4, 2)), 90) << m;

    b.bench.mark();
    b.sheet().CheckBox3->setChecked(true);
    b.bench.dialogs.answerNext(zent::DialogButton::Ok);
    b.sheet().Button7Click();
    EXPECT_EQ(b.only("MW").size(), 100u) << "with the box checked all of bank 2";
}

// ---- .2k0 files ----------------------------------------------------------------------

TEST(File2k0Bench, SavedFromOneRadioLoadedIntoAnotherGivesTheSameMemories) {
    ToolBench a;
    const QString file = QDir(a.bench.dir.path()).filePath(QStringLiteral("radio.2k0"));
    a.tool().RadioGroup1->setItemIndex(0);
    EXPECT_FALSE(a.tool().Button2->isHidden());
    a.bench.radio.faults().latencyMs = 180;  // later than a tick: still every channel in its place
    a.bench.dialogs.answerNextFile(file);
    a.tool().Button2Click();
    EXPECT_TRUE(a.tool().Capture2k0Active);
    a.run(a.tool().Timer2);
    EXPECT_FALSE(a.tool().Capture2k0Active);
    Transcript all;
    for (int bank : {0, 1, 2})
        for (const std::string& r : requests(bank)) all.push_back(r);
    const Transcript mr = a.only("MR");
    ASSERT_GE(mr.size(), 300u);
    EXPECT_EQ(Transcript(mr.begin(), mr.begin() + 300), all);
    EXPECT_EQ(a.bench.dialogs.texts().back(), "Memory was saved to: " + file);
    const auto lines = zent::readAnsiLines(file);
    ASSERT_TRUE(lines);
    // Three heading lines and one line for each of the nine filled channels; empty ones are not
    // stored. Index 4 is thus the second channel, 5, and index 11 the last, 295.
    ASSERT_EQ(lines->size(), 12);
    EXPECT_EQ(lines->mid(0, 3), (QStringList{"COMMENT", "", "MEMORY DATA"}));
    EXPECT_TRUE((*lines)[4].startsWith(QStringLiteral("0005")));
    EXPECT_TRUE((*lines)[11].startsWith(QStringLiteral("0295")));

    ToolBench b;
    b.bench.radio.state().memories.clear();
    b.tool().RadioGroup1->setItemIndex(1);
    b.bench.dialogs.answerNextFile(file);
    b.tool().Button7Click();
    EXPECT_FALSE(b.tool().Button8->isHidden());
    b.bench.mark();
    b.bench.dialogs.answerNext(zent::DialogButton::Ok);
    b.tool().Button8Click();
    b.bench.settle();
    EXPECT_EQ(b.only("MW").size(), 9u);
    // The 291 channels without a write are compared too and must answer as empty ones do. The
    // first 41 characters end right before the name.
    for (int n = 0; n < 300; ++n) {
        const std::string want = a.bench.radio.mrAnswer(0, n), got = b.bench.radio.mrAnswer(0, n);
        // Names come back as written: the file keeps them, trailing blanks trimmed.
        EXPECT_EQ(got.substr(0, 41), want.substr(0, 41)) << n;
        EXPECT_EQ(QString::fromStdString(got.substr(41)).trimmed(), QString::fromStdString(want.substr(41)).trimmed()) << n;
    }
}

TEST(File2k0Bench, AFileWithOneBadLineSendsNothingAndNamesIt) {
    ToolBench b;
    const QString file = QDir(b.bench.dir.path()).filePath(QStringLiteral("bad.2k0"));
    zent::writeAnsiLines(file, {"COMMENT", "", "MEMORY DATA", "000500014200000200000000000000000000000NET",
                                "000600014200000200000000000000000000000A;TX1;", "0007000142"});
    b.bench.dialogs.answerNextFile(file);
    b.tool().Button7Click();
    b.bench.dialogs.answerNext(zent::DialogButton::Ok);
    b.tool().Button8Click();
    EXPECT_TRUE(b.only("MW").empty());
    EXPECT_TRUE(b.only("TX").empty());
    EXPECT_EQ(b.bench.dialogs.texts().back(),
              "Nothing was written. Lines the radio cannot take: line 5: Name: contains \";\"; line 6: Frequency: must "
              "have 11 digits");
}

// ---- the repeater export ----------------------------------------------------------------

TEST(RepeaterExport, FillsTheMainWindowsRepeaterSheetAndShowsItsPage) {
    ToolBench b;
    QDir(b.bench.dir.path()).mkpath(QStringLiteral("Repeaters"));
    // The quoted name holds a comma that must not split the field, and the text in columns a and b
    // must not reach the grid.
    b.bench.writeFile(QStringLiteral("Repeaters/repeaters.csv"),
                      {"Name,RX,TX,a,b,Tone", "\"Hill, North\",146.94,-,x,y,110.9", "Ridge,145.31,+,,,100.0"});
    TCSVForm& csv = *b.bench.windows->CSVForm;
    csv.Button1Click();
    csv.Button2Click();
    TPktForm1& m = b.bench.main();
    EXPECT_EQ(m.StringGrid4->rowCount(), 3);
    EXPECT_EQ(m.StringGrid4->rowTexts(0), (QStringList{"Mem.", "Name", "RX Freq", "TX Freq", "Tone", "", "", "P.Out"}));
    EXPECT_EQ(m.StringGrid4->rowTexts(1), (QStringList{"1", "Hill, North", "146.94", "-", "110.9", "", "", ""}));
    EXPECT_EQ(m.PageControl1->activePage(), m.tabSheet(13));

    // Into the spreadsheet, and from there into bank 0 of the radio.
    csv.Button10Click();
    b.bench.mark();
    b.bench.dialogs.answerNext(zent::DialogButton::Ok);
    b.sheet().Button7Click();
    // Tones and signs become numbers: 100.0 is 12 and 110.9 is 15, + is 1 and - is 2. The higher
    // channel goes first, and "Hill, North" is cut to seven characters.
    EXPECT_EQ(b.only("MW"), (Transcript{"MW000100145310000401120000001000600000000Ridge;",
                                         "MW000000146940000401150000002000600000000Hill, N;"}));
    b.sheet().hide();
    m.hide();
}
