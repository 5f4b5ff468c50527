// The Memory tab against the simulated radio: reading a bank into the grid
// (also with late and lost answers), the channel box, visiting a channel from
// the grid, the external memories with their file and scan, and printing.
#include "Bench.h"

#include "GridDump.h"
#include "PrintDevice.h"

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;
using zent::sim::Model;

namespace {

// A created main window; the radio holds a few memories in banks 0 and 1.
class MemBench {
public:
    // The memories go into the simulated radio before create(), so whatever the window reads while
    // starting already sees them. The closing mark() drops the startup traffic, and each test
    // therefore looks only at the commands it causes itself.
    explicit MemBench(Model model = Model::TS2000) : bench(model) {
        bench.setRadioType(model == Model::TS480 ? 4 : 0);
        auto& mem = bench.radio.state().memories;
        // The index is flat: bank times 100 plus channel. mem[12] is bank 0 channel 12, and
        // mem[112] is bank 1 channel 12, which the tests expect in grid row 13 of their own bank.
        mem[0] = memory(7074000, 2, "FT8");
        mem[1] = memory(14200000, 2, "NET");
        mem[12] = memory(14200000, 2, "DX NET");
        mem[37] = memory(145500000, 4, "SIMPLEX");
        mem[99] = memory(50125000, 1, "SIX");
        mem[100] = memory(3573000, 9, "RTTY");
        mem[112] = memory(14195000, 3, "CW");
        mem[199] = memory(28500000, 5, "TEN");
        bench.create();
        // A known start string lets the bank read test check that the packet has "SM0" again once
        // the read is over.
        m().CSm0Packet.setStartString("SM0");
        bench.mark();
    }

    static zent::sim::Memory memory(long long hz, int mode, const std::string& name) {
        zent::sim::Memory x;
        x.freq = hz;
        x.mode = mode;
        x.name = name;
        return x;
    }

    TPktForm1& m() { return bench.main(); }

    // Runs the bank read to its end as its 20 ms timer would (the real timer
    // may also tick while events are processed; a stopped timer never does).
    void runRead() {
        // A full bank needs 100 requests and one closing step, so 200 rounds are ample. The limit
        // keeps a timer that never stops from hanging the test.
        for (int guard = 0; m().Timer2->enabled() && guard < 200; ++guard) {
            bench.settle(20);
            // The timer is asked again because settle() may have let the real timer run the
            // closing step in the meantime.
            if (m().Timer2->enabled()) m().Timer2->trigger();
        }
        bench.settle(300);  // late answers
    }

    // Keeps order and repeats, so the result can be compared with a whole expected sequence even
    // when other commands were sent in between. A command counts only if the prefix stands at its
    // very start.
    Transcript only(const char* prefix) const {
        Transcript t;
        for (const std::string& s : bench.sent())
            if (s.rfind(prefix, 0) == 0) t.push_back(s);
        return t;
    }

    // Row 0 holds the titles, so channel n of the bank stands in row n + 1.
    QStringList row(int r) { return m().StringGrid1->rowTexts(r); }

    Bench bench;
};

// The name field of an answer is eight characters wide and the grid keeps its trailing blanks, so
// expected names need the same padding. leftJustified() does not cut a longer name.
QString pad(const std::string& name) { return QString::fromStdString(name).leftJustified(8, QLatin1Char(' ')); }

} // namespace

// ---- the bank read ------------------------------------------------------------------

TEST(MemoryBank, ReadingBankOneAsksEveryChannelInOrderAndFillsTheRows) {
    MemBench b;
    // Choosing the bank is enough to start the read; no button is pressed here.
    b.m().RadioGroup3->setItemIndex(1);
    b.runRead();
    Transcript want;
    // The third and fourth characters are "0" and the bank, followed by the channel as two digits:
    // channel 5 of bank 1 is MR0105;.
    for (int ch = 0; ch < 100; ++ch) want.push_back(QStringLiteral("MR01%1;").arg(ch, 2, 10, QLatin1Char('0')).toStdString());
    EXPECT_EQ(b.only("MR"), want) << "the last step sends nothing";
    EXPECT_EQ(b.row(0), (QStringList{"ChNo.", "Memory", " Freq.", " Mode"}));
    EXPECT_EQ(b.row(1), (QStringList{"00", pad("RTTY"), "3.573", "FSK-R"}));
    EXPECT_EQ(b.row(13), (QStringList{"12", pad("CW"), "14.195", "CW"}));
    EXPECT_EQ(b.row(100), (QStringList{"99", pad("TEN"), "28.5", "AM"}));
    // Channel 1 of bank 1 was not filled by the bench. Its row still gets a channel number, eight
    // blanks for the name and plain zeros, which sets it apart from a row whose answer was lost.
    EXPECT_EQ(b.row(2), (QStringList{"01", pad(""), "0", "0"})) << "an empty channel";
    EXPECT_TRUE(b.m().state.MemoryTabShown);
    EXPECT_EQ(b.m().Button34->caption(), "reLOAD");
    EXPECT_EQ(b.m().Panel6->title(), "Memory 1 Loaded");
    EXPECT_EQ(b.m().state.MemoryChannelIndex, 0);
    EXPECT_EQ(b.m().CSm0Packet.startString(), "SM0");
    EXPECT_EQ(b.only("TC 1;").size(), 1u) << "the display reset re-reads the radio at the end";
}

// With a step of 20 ms, a latency of 45 or 130 ms lets several more requests go out before an
// answer arrives. The row must therefore follow from the channel number inside the answer; taking
// it from the current step would put names in the wrong rows.
TEST(MemoryBank, LateAndLostAnswersNeverMoveARow) {
    for (int latency : {0, 45, 130}) {
        MemBench b;
        b.bench.radio.faults().latencyMs = latency;
        // With every ninth answer lost, a bank of 100 loses about 11 and fills about 89 rows, so
        // the limit of 80 below leaves some margin. Rows 13 and 38 are checked by content, so
        // their answers have to be among those that get through.
        b.bench.radio.faults().loseEvery = 9;
        // RadioGroup3 is left alone, and the rows expected below belong to bank 0.
        b.m().Button34->click();
        b.runRead();
        int filled = 0;
        for (int r = 1; r <= 100; ++r) {
            const QString ch = b.m().StringGrid1->cells(0, r);
            if (ch.isEmpty()) continue;  // a lost answer leaves its row empty
            ++filled;
            // Row r must show channel r - 1, for example "37" in row 38, however late the answer
            // came.
            EXPECT_EQ(ch, QStringLiteral("%1").arg(r - 1, 2, 10, QLatin1Char('0'))) << "latency " << latency;
        }
        EXPECT_GT(filled, 80) << latency;
        EXPECT_EQ(b.row(13), (QStringList{"12", pad("DX NET"), "14.2", "USB"})) << latency;
        EXPECT_EQ(b.row(38), (QStringList{"37", pad("SIMPLEX"), "145.5", "FM"})) << latency;
    }
}

TEST(MemoryBank, ShiftedOrMissingRowsLeaveTheHintColour) {
    MemBench b;
    // The reference is the palette's own base colour, not a fixed white, so the comparison also
    // holds under a theme with another background.
    const QColor white = QApplication::palette().color(QPalette::Base);
    b.m().TabSheet4Show();  // nothing read yet: it starts a read
    EXPECT_TRUE(b.m().Timer2->enabled());
    EXPECT_NE(b.m().StringGrid1->palette().color(QPalette::Base), white);
    b.runRead();
    EXPECT_EQ(b.m().StringGrid1->palette().color(QPalette::Base), white);
    // Without this mark the MR commands of the first read would still be in the transcript and
    // hide whether the second show asks again.
    b.bench.mark();
    b.m().TabSheet4Show();  // a complete bank: no new read
    EXPECT_FALSE(b.m().Timer2->enabled());
    EXPECT_TRUE(b.only("MR").empty());
}

// PCT is switched on after the read has begun, so it is the timer step that has to notice it.
// Stopping the timer there is also what keeps the message from coming back with each tick.
TEST(MemoryBank, ReadStopsWithOneMessageWhilePctIsOn) {
    MemBench b;
    b.m().Button34->click();
    b.m().state.PctOn = true;
    // Drops whatever the click has already sent, so a remaining MR command could only come from
    // the tick under test.
    b.bench.mark();
    b.m().Timer2->trigger();
    EXPECT_FALSE(b.m().Timer2->enabled());
    EXPECT_TRUE(b.only("MR").empty());
    EXPECT_EQ(b.bench.dialogs.texts(), QStringList{"Close PCT first"});
}

TEST(MemoryBank, TheAnswerFeedsTheMemoryToolsAndTheChannelBox) {
    MemBench b;
    // The list of the 2k0 form is checked at the end; the capture flag is set first so that
    // incoming answers are collected there.
    b.bench.windows->Form2k0->Capture2k0Active = true;
    // The answers are built directly and handed to the packet handler, so the test depends neither
    // on timing nor on the request that would normally come first.
    const std::string full = b.bench.radio.mrAnswer(0, 12);
    const std::string empty = b.bench.radio.mrAnswer(0, 5);
    b.m().CMemoryPacketPacket(QByteArray::fromStdString(empty));
    EXPECT_EQ(b.m().Label78->caption(), "        ");
    EXPECT_NE(b.m().SpinEdit8->styleSheet(), "") << "an empty channel greys the channel number";
    b.m().CMemoryPacketPacket(QByteArray::fromStdString(full));
    // The stored answer lacks the closing semicolon while Edit10 shows the whole text, so code
    // that uses one in place of the other has to allow for that character.
    EXPECT_EQ(b.m().state.MemoryAnswer.toStdString(), full.substr(0, full.size() - 1));
    EXPECT_EQ(b.m().Edit10->text().toStdString(), full);
    EXPECT_EQ(b.m().Label78->caption(), pad("DX NET"));
    EXPECT_EQ(b.m().SpinEdit8->styleSheet(), "");
    // A full answer has 50 characters. substr(2, 47) leaves out the leading "MR" and the final
    // ";". The list holds one entry although two answers were handled, because channel 5 is empty.
    EXPECT_EQ(b.bench.windows->Form2k0->ListBox2->items(), QStringList{QString::fromStdString(full.substr(2, 47))})
        << "only channels that hold a frequency";
    // This has the form of the read command and carries no fields. The name of the previous
    // channel must be cleared, or it would seem to belong to this one.
    b.m().CMemoryPacketPacket("MR0012;");
    EXPECT_EQ(b.m().Label78->caption(), "") << "a malformed answer names nothing";
}

// ---- the channel box -----------------------------------------------------------------

TEST(ChannelBox, QuickChangesSelectOnceAndTheNameIsSpokenWithItsOwnAnswer) {
    MemBench b;
    b.m().state.SpeechOn = true;
    // A stale name is put in place so that speaking too early, before the channel's own answer is
    // in, would show up in the spoken text.
    b.m().Label78->setCaption("OLD NAME");
    // Each change falls within the pause of Timer12, so channels 10 and 11 never reach the radio
    // and only 12 does.
    for (int ch : {10, 11, 12}) b.m().SpinEdit8->setValue(ch);
    EXPECT_TRUE(b.m().Timer12->enabled());
    EXPECT_TRUE(b.bench.sent().empty()) << "nothing before the pause";
    b.m().Timer12->trigger();
    // The channel is read first and selected second. MC takes the bank digit and two channel
    // digits, so 012 is bank 0 channel 12.
    EXPECT_EQ(b.bench.sent(), (Transcript{"MR0012;", "MC012;"}));
    EXPECT_FALSE(b.m().Timer12->enabled());
    b.bench.settle(50);
    // The channel's own name, once; the radio's reports of the new mode and
    // VFO may be spoken after it.
    const QStringList spoken = b.bench.voice.rawTexts();
    ASSERT_FALSE(spoken.isEmpty());
    // The name follows the number without a blank, and its padding is spoken text too, hence pad()
    // here.
    EXPECT_EQ(spoken.front(), "Memory Channel 12" + pad("DX NET"));
    EXPECT_EQ(spoken.filter("Memory Channel").size(), 1);
    EXPECT_EQ(b.bench.radio.state().memChannel, 12);
}

TEST(ChannelBox, TheRadioReportingItsChannelSelectsNothing) {
    MemBench b;
    // The report moves the channel box but must not start Timer12. Otherwise the radio would be
    // told to select the channel it has just reported.
    b.m().cMchPacketPacket("MC037;");
    EXPECT_EQ(b.m().SpinEdit8->value(), 37);
    EXPECT_FALSE(b.m().Timer12->enabled());
    EXPECT_EQ(b.bench.sent(), Transcript{"IF;"});
    // While the operator's own choice waits, the radio's report does not replace it.
    b.m().SpinEdit8->setValue(20);
    b.m().cMchPacketPacket("MC005;");
    EXPECT_EQ(b.m().SpinEdit8->value(), 20);
    // Clears the traffic caused by the two reports, leaving only what the waiting choice sends.
    b.bench.mark();
    b.m().Timer12->trigger();
    EXPECT_EQ(b.bench.sent(), (Transcript{"MR0020;", "MC020;"}));
}

// The visit has two stages: the click switches the radio to memory operation at once with FR2;,
// and the channel itself follows through the same Timer12 pause as a change made by hand in the
// channel box.
TEST(ChannelBox, DoubleClickVisitsTheChannel) {
    MemBench b;
    b.m().RadioGroup3->setItemIndex(0);
    b.m().StringGrid1->setRowTexts(38, {"37", "SIMPLEX", "145.5", "FM"});
    // Arguments are column, then row. The double click works on the current row, so the cursor has
    // to be moved first.
    b.m().StringGrid1->moveTo(0, 38);
    b.bench.mark();
    b.m().StringGrid1->OnDblClick();
    EXPECT_EQ(b.m().ListBox1->items(), (QStringList{"37", "SIMPLEX", "145.5", "FM"}));
    EXPECT_EQ(b.m().SpinEdit8->value(), 37);
    EXPECT_EQ(b.m().RadioGroup8->itemIndex(), 2);
    EXPECT_TRUE(b.m().GroupBox4->isVisibleTo(&b.m()));
    // Only the first command is fixed here. What follows FR2; is left open so that other reads
    // after the switch do not break the test.
    const Transcript first = b.bench.sent();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "FR2;");
    b.bench.mark();
    b.m().Timer12->trigger();
    EXPECT_EQ(b.bench.sent(), (Transcript{"MR0037;", "MC037;"}));
}

// The limits are those of one bank, 0 to 99. Stepping past an end leaves the value as it is; it
// neither wraps nor moves to the next bank.
TEST(ChannelBox, MenuKeysStopAtTheEndsAndTheTs480HasOneBank) {
    MemBench b;
    b.m().SpinEdit8->setValue(99);
    b.m().panelAction("IncrementChannelNumber1")->trigger();
    EXPECT_EQ(b.m().SpinEdit8->value(), 99);
    b.m().panelAction("DecrementChannelNumber1")->trigger();
    EXPECT_EQ(b.m().SpinEdit8->value(), 98);
    b.m().SpinEdit8->setValue(0);
    b.m().panelAction("DecrementChannelNumber1")->trigger();
    EXPECT_EQ(b.m().SpinEdit8->value(), 0);

    MemBench t(Model::TS480);
    // Bank 2 is chosen on purpose. The commands must still carry bank digit 0, because this model
    // has a single bank: MR0004; and not MR0204;.
    t.m().SpinEdit2->setValue(2);
    t.m().SpinEdit8->setValue(4);
    t.bench.mark();
    t.m().Timer12->trigger();
    EXPECT_EQ(t.bench.sent(), (Transcript{"MR0004;", "MC004;"}));
}

// The caption changes together with the command, and the transcript holds exactly one command for
// each click.
TEST(ChannelBox, ScanButtonTogglesTheRadiosMemoryScan) {
    MemBench b;
    b.m().Button131->click();
    EXPECT_EQ(b.m().Button131->caption(), "Scanning");
    b.m().Button131->click();
    EXPECT_EQ(b.m().Button131->caption(), "Start Scan");
    EXPECT_EQ(b.bench.sent(), (Transcript{"SC1;", "SC0;"}));
}

// ---- the external memories -------------------------------------------------------------

namespace {

// Builds a row in the column order of StringGrid2. Column 0, titled "Mem#", stays empty, so the
// name is column 1 and the power column 7.
QStringList extRow(const char* name, const char* freq, const char* mode, const char* gain, const char* vox,
                   const char* proc, const char* power) {
    return {"", name, freq, mode, gain, vox, proc, power};
}

} // namespace

TEST(ExternalMemories, StartWithoutAFileKeepsItsBurstAndShowsTheTitlesOverEmptyRows) {
    MemBench b;
    // The test is about a start without a file, so a file left in the bench folder would make it
    // pass or fail for the wrong reason.
    ASSERT_FALSE(b.bench.fileExists("zentEMD.cfg"));
    b.m().sButton1->click();
    EXPECT_FALSE(b.m().Panel1->isVisibleTo(&b.m())) << "the burst ran to its end";
    EXPECT_TRUE(b.bench.dialogs.records().empty()) << b.bench.dialogs.texts().join('|').toStdString();
    const zent::StringGrid* g = b.m().StringGrid2;
    // One title row and 150 memories, which is why the loops run from 1 to 150.
    EXPECT_EQ(g->rowCount(), 151);
    EXPECT_EQ(g->rowTexts(0), (QStringList{"Mem#", "Name", "Freq.", "Mode", "MGain", "VOX", "Proc.", "POut"}));
    for (int r = 1; r < 151; ++r) EXPECT_EQ(g->rowTexts(r).join(""), "") << r;
}

TEST(ExternalMemories, SaveAndLoadGiveTheSameCells) {
    MemBench b;
    b.m().Button2Click();
    zent::StringGrid* g = b.m().StringGrid2;
    // The accented letter and the euro sign both lie outside ASCII and so show which encoding the
    // file is written in.
    g->setRowTexts(1, extRow("Caf\u00e9 \u20ac", "14.195", "USB", "50", "OFF", "ON", "100"));
    g->setRowTexts(150, extRow("LAST", "1296.1", "FM", "", "", "", "5"));
    g->setCells(1, 2, "two\nlines");
    // A snapshot of the grid before saving, made by a lambda that is called on the spot. Rows 1
    // and 150 are the first and last memory, so a shift by one cell or row would show at one end
    // or the other.
    const auto before = [&] {
        std::vector<QStringList> rows;
        for (int r = 0; r < g->rowCount(); ++r) rows.push_back(g->rowTexts(r));
        return rows;
    }();
    b.m().Button32->click();
    const auto lines = b.bench.readFile("zentEMD.cfg");
    ASSERT_TRUE(lines);
    // Two lines for the counts and one for each cell: 2 + 8 * 151 = 1210. The line break put into
    // a cell above would make it 1211 if it were written as it is.
    EXPECT_EQ(lines->size(), 1210);
    // The cells are stored column by column. After the two counts come the 151 cells of column 0,
    // then the title of column 1, then row 1 of that column.
    EXPECT_EQ(lines->at(2 + 151 + 1), QString("Caf\u00e9 \u20ac"));
    QFile raw(QDir(b.bench.dir.path()).filePath("zentEMD.cfg"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The raw bytes are checked because reading the file back with the same encoding would hide a
    // wrong one. In Windows-1252 the two characters are the single bytes E9 and 80.
    EXPECT_TRUE(raw.readAll().contains("Caf\xe9 \x80\r\n")) << "Windows-1252 with CR LF";
    // Emptying the rows first makes sure that the values compared below came out of the file and
    // were not simply still in the grid.
    for (int r = 1; r < 151; ++r) g->setRowTexts(r, {});
    b.m().Button2->click();
    EXPECT_EQ(g->rowTexts(1), before[1]);
    EXPECT_EQ(g->rowTexts(150), before[150]);
    EXPECT_EQ(g->cells(1, 2), "two lines") << "a line break inside a cell is cleaned on save";
}

TEST(ExternalMemories, ABadFileIsRefusedAndTheGridStays) {
    MemBench b;
    b.m().Button2Click();
    // A marker cell: a load that started to fill the grid before it had checked the whole file
    // would overwrite it.
    b.m().StringGrid2->setCells(1, 1, "KEEP");
    const QStringList bad[] = {
        {"8", "151", "Mem#"},                 // truncated
        {"100000", "151"},                    // absurd column count
        {"eight", "151"},                     // not a number
    };
    // Each bad file gets exactly one message, and both content and column count stay, so a refused
    // load must not have resized the grid either.
    for (const QStringList& file : bad) {
        b.bench.writeFile("zentEMD.cfg", file);
        b.bench.dialogs.clear();
        b.m().Button2->click();
        EXPECT_EQ(b.bench.dialogs.records().size(), 1u) << file.join('|').toStdString();
        EXPECT_EQ(b.m().StringGrid2->cells(1, 1), "KEEP");
        EXPECT_EQ(b.m().StringGrid2->colCount(), 8);
    }
}

TEST(ExternalMemories, DoubleClickWritesTheRowToTheChosenVfo) {
    MemBench b;
    b.m().Button2Click();
    b.m().StringGrid2->setRowTexts(3, extRow("NET", "14.195", "USB", "50", "OFF", "ON", "5"));
    b.m().StringGrid2->setRowTexts(4, extRow("BEACON", ".475", "fm", "x", "on", "", "150"));
    // Index 1 stands for VFO B here, as the FB command and vfo[1] below show; index 0 gives FA.
    b.m().RadioGroup7->setItemIndex(1);
    b.m().StringGrid2->moveTo(0, 3);
    b.bench.mark();
    b.m().StringGrid2->OnDblClick();
    const Transcript t = b.bench.sent();
    // Mode, gain, processor, VOX, power (padded to three digits, read back), then the frequency.
    const Transcript body = {"MD2;", "MG050;", "PR1;", "VX0;", "PC005;", "PC005;", "PC;", "PC;"};
    ASSERT_GE(t.size(), body.size() + 1);
    // The settings must appear as one unbroken run in this order. Commands of the VFO switch may
    // stand before them, so the run is searched for instead of being expected at the start.
    EXPECT_NE(std::search(t.begin(), t.end(), body.begin(), body.end()), t.end());
    // The frequency is given in hertz with eleven digits: 14.195 MHz becomes 00014195000. It
    // closes the sequence, after mode and levels.
    EXPECT_EQ(t.back(), "FB00014195000;");
    EXPECT_EQ(b.m().RadioGroup8->itemIndex(), 1);
    EXPECT_EQ(b.m().StatusBar1->panelText(7), "005 watt");
    EXPECT_EQ(b.bench.radio.state().vfo[1], 14195000);

    // Lower-case texts and a gain that is no number are left out; ".475" is 475 kHz.
    b.m().RadioGroup7->setItemIndex(0);
    b.m().StringGrid2->moveTo(0, 4);
    b.bench.mark();
    b.m().StringGrid2->OnDblClick();
    const Transcript u = b.bench.sent();
    // "fm" is not recognised because the comparison is case-sensitive, and an unknown mode falls
    // back to digit 2. The command is still sent, unlike the one for the gain "x".
    EXPECT_EQ(std::count(u.begin(), u.end(), "MD2;"), 1);
    EXPECT_EQ(std::count_if(u.begin(), u.end(), [](const std::string& s) { return s.rfind("MG", 0) == 0; }), 0);
    EXPECT_EQ(std::count(u.begin(), u.end(), "PC150;"), 2);
    EXPECT_EQ(u.back(), "FA00000475000;");
}

// The other cells of the row are valid, so mode, gain or power would be seen in the transcript if
// they were sent before the frequency was checked. The whole row has to be refused up front, with
// one message.
TEST(ExternalMemories, AFrequencyTheRadioCannotTakeSendsNothing) {
    MemBench b;
    b.m().Button2Click();
    // A decimal comma, a value above the accepted range, and no number at all.
    for (const char* f : {"14,195", "2000", "abc"}) {
        b.m().StringGrid2->setRowTexts(5, extRow("BAD", f, "USB", "50", "ON", "ON", "50"));
        b.m().StringGrid2->moveTo(0, 5);
        b.bench.mark();
        b.bench.dialogs.clear();
        b.m().StringGrid2->OnDblClick();
        EXPECT_TRUE(b.bench.sent().empty()) << f;
        EXPECT_EQ(b.bench.dialogs.records().size(), 1u) << f;
    }
}

TEST(ExternalMemories, ScanWalksTheRangeAndWrapsToItsFirstRow) {
    MemBench b;
    b.m().Button2Click();
    // Row r gets the frequency 14.r MHz, so each FA command tells which row was written. The bytes
    // behind constData() live until the end of the full expression, long enough for extRow() to
    // copy them into a QString.
    for (int r = 1; r <= 6; ++r)
        b.m().StringGrid2->setRowTexts(r, extRow("M", QString("14.%1").arg(r).toLatin1().constData(), "USB", "", "", "",
                                                 r == 3 ? "50" : ""));
    // The range is rows 3 to 5. Rows 1, 2 and 6 are filled as well, so leaving the range would
    // give a wrong frequency instead of an empty row.
    b.m().SpinEdit6->setValue(3);
    b.m().SpinEdit7->setValue(5);
    b.m().Button33->click();
    EXPECT_TRUE(b.m().Timer3->enabled());
    EXPECT_EQ(b.m().Button33->caption(), "Scanning");
    // isHidden() looks at the label's own state and does not depend on whether its tab is being
    // shown.
    EXPECT_FALSE(b.m().Label66->isHidden());
    Transcript freqs;
    // Three rows and four ticks, so the last tick has to wrap from row 5 to row 3.
    for (int i = 0; i < 4; ++i) {
        b.bench.mark();
        b.m().Timer3->trigger();
        const Transcript t = b.bench.sent();
        // The frequency is the last command of a row, as with a double click.
        freqs.push_back(t.back());
        if (i == 0) {
            // The scan's own defaults: MG050, PR0, VX0; power sent once without read-back.
            EXPECT_EQ(Transcript(t.begin(), t.begin() + 5), (Transcript{"MD2;", "MG050;", "PR0;", "VX0;", "PC050;"}));
        }
    }
    EXPECT_EQ(freqs, (Transcript{"FA00014300000;", "FA00014400000;", "FA00014500000;", "FA00014300000;"}));
    EXPECT_TRUE(b.m().Label66->isHidden());
    b.m().Button33->click();
    EXPECT_EQ(b.m().Button33->caption(), "Scan Stopped");
    b.m().Button33->click();
    b.bench.mark();
    b.m().Timer3->trigger();
    // The fourth tick above wrote row 3, so stopping and starting again leads to row 4 and 14.4
    // MHz, not back to the first row.
    EXPECT_EQ(b.bench.sent().back(), "FA00014400000;") << "a new scan goes on after the last row written";
}

// The interval is recomputed when either control changes: 2 seconds give 2000 ms, and ticking
// "Minutes" turns the same 2 into 2 * 60 * 1000 = 120000 ms.
TEST(ExternalMemories, DwellInSecondsOrMinutes) {
    MemBench b;
    b.m().SpinEdit5->setValue(2);
    EXPECT_EQ(b.m().Timer3->interval(), 2000);
    b.m().CheckBox15->setChecked(true);
    EXPECT_EQ(b.m().CheckBox15->text(), "Minutes");
    EXPECT_EQ(b.m().Timer3->interval(), 120000);
    b.m().SpinEdit5->setValue(3);
    EXPECT_EQ(b.m().Timer3->interval(), 180000);
    b.m().CheckBox15->setChecked(false);
    EXPECT_EQ(b.m().Timer3->interval(), 3000);
}

// ---- printing and appearance ----------------------------------------------------------

// Both Print buttons offer the print dialog first, printer or no printer
// (it offers PDF output too); cancelling it prints nothing and says nothing.
TEST(MemoryPrinting, PrintOffersThePrintDialogEvenWithoutAPrinter) {
    MemBench b;
    for (zent::Button* print : {b.m().Button201, b.m().Button202}) {
        b.bench.dialogs.clear();
        // An empty answer stands for Cancel. It is scripted anew for each button, since an answer
        // serves the next print dialog only.
        b.bench.dialogs.answerNextPrint(std::nullopt);
        print->click();
        ASSERT_EQ(b.bench.dialogs.records().size(), 1u) << print->objectName().toStdString();
        EXPECT_EQ(b.bench.dialogs.records()[0].kind, zent::DialogKind::Print);
        EXPECT_EQ(b.bench.dialogs.records()[0].text, "1-1") << "one page";
    }
}

// The message boxes shown, without the print dialogs.
static QStringList messages(const zent::ScriptedDialogs& dialogs) {
    // Tests of the printing path always get a print dialog recorded as well, so message checks
    // have to leave that kind out.
    QStringList out;
    for (const auto& r : dialogs.records())
        if (r.kind != zent::DialogKind::Print) out << r.text;
    return out;
}

// A document that cannot be made is told by the "Print" of the tab's row
// of buttons only; the bank's own button stays quiet.
TEST(MemoryPrinting, FailureIsToldOnlyByTheMenuButton) {
    MemBench b;
    // The folder in the path is never created, so the document cannot be opened even though the
    // dialog was accepted.
    b.m().MakePrintDevice = [&b] {
        return zent::PrinterDevice::pdf(QDir(b.bench.dir.path()).filePath("no such folder/bank%1.pdf"));
    };
    b.bench.dialogs.answerNextPrint(zent::PrintChoice{});
    b.m().Button201->click();
    EXPECT_TRUE(messages(b.bench.dialogs).isEmpty()) << messages(b.bench.dialogs).join('|').toStdString();
    b.bench.dialogs.answerNextPrint(zent::PrintChoice{});
    b.m().Button202->click();
    EXPECT_EQ(messages(b.bench.dialogs), QStringList{"No Printer Found"});
}

// A PDF device that tells the test which document it began.
class TitledPdf : public zent::PrintDevice {
public:
    // Work is passed on to a real PDF device, so the file is truly written. The title goes to a
    // variable of the test, held by reference, which must outlive this device because the window's
    // code takes ownership of it.
    TitledPdf(const QString& pattern, QString& title) : pdf_(zent::PrinterDevice::pdf(pattern, 600)), title_(title) {}
    zent::PageMetrics metrics() const override { return pdf_->metrics(); }
    void setOrientation(QPageLayout::Orientation o) override { pdf_->setOrientation(o); }
    void setPageSize(const QPageSize& size) override { pdf_->setPageSize(size); }
    QPrinter* printer() override { return pdf_->printer(); }
    bool begin(const QString& title) override {
        // Stored before the real begin(), so the title is known even if the document cannot be
        // started.
        title_ = title;
        return pdf_->begin(title);
    }
    bool newPage() override { return pdf_->newPage(); }
    QPainter* painter() override { return pdf_->painter(); }
    bool end() override { return pdf_->end(); }
    void abort() override { pdf_->abort(); }
    bool active() const override { return pdf_->active(); }

private:
    std::unique_ptr<zent::PrinterDevice> pdf_;
    QString& title_;
};

TEST(MemoryPrinting, TheBankGoesOnOnePageOfTheChosenDocument) {
    MemBench b;
    const QDir dir(b.bench.dir.path());
    QString title;
    // The factory replaces the window's own device. The capture is by reference, and both dir and
    // title live until the end of the test. The %1 in the name becomes the document number, hence
    // bank1.pdf below.
    b.m().MakePrintDevice = [&] { return std::make_unique<TitledPdf>(dir.filePath("bank%1.pdf"), title); };
    b.m().StringGrid1->setRowTexts(1, {"00", "FT8", "7.074", "USB"});
    b.m().RadioGroup3->setItemIndex(2);
    b.bench.dialogs.answerNextPrint(zent::PrintChoice{});
    b.m().Button201->click();
    EXPECT_EQ(title, "Memory Bank 2");
    QFile pdf(dir.filePath("bank1.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Page objects are counted in the raw file. The lookahead leaves out "/Type /Pages", the node
    // of the page tree, which would otherwise add one. Latin-1 maps every byte to one character,
    // so binary parts do no harm to the search.
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(R"(/Type\s*/Page(?!s))")), 1) << "one page";
    EXPECT_TRUE(messages(b.bench.dialogs).isEmpty());
}

TEST(MemoryAppearance, FontChoiceAndScalingReachBothGrids) {
    MemBench b;
    b.bench.dialogs.answerNextFont(QFont("Sans", 20));
    // Ticking the box opens the font dialog, which takes the scripted size 20; clearing it brings
    // back size 12 without asking.
    b.m().CheckBox23->setChecked(true);
    for (zent::StringGrid* g : {b.m().StringGrid1, b.m().StringGrid2}) EXPECT_EQ(g->font().pointSize(), 20);
    b.m().CheckBox23->setChecked(false);
    for (zent::StringGrid* g : {b.m().StringGrid1, b.m().StringGrid2}) EXPECT_EQ(g->font().pointSize(), 12);
    b.m().CheckBox23->setChecked(true);  // cancelled: nothing changes
    EXPECT_EQ(b.m().StringGrid1->font().pointSize(), 12);
    // Rows grow by the factor; the font follows the title row's height and
    // the columns the font.
    const int h = b.m().StringGrid2->rowHeight(0);
    b.m().Button123->click();
    // The same two roundings in the same order as the result expected from the window. A title row
    // of 20 pixels grows to 22, 22 * 0.65 = 14.3 gives font size 14, and the columns become 14 * 6
    // = 84 wide. Rounding only once could differ by one for other heights.
    const int size = int(std::lround(std::lround(h * 1.1) * 0.65));
    // Both grids are held to the size worked out from the title row of StringGrid2, so they must
    // not drift apart.
    for (zent::StringGrid* g : {b.m().StringGrid1, b.m().StringGrid2}) {
        EXPECT_EQ(g->font().pointSize(), size);
        EXPECT_EQ(g->colWidth(1), size * 6);
    }
    b.m().Button124->click();
    EXPECT_LT(b.m().StringGrid1->font().pointSize(), size);
}

// ---- the window -----------------------------------------------------------------------

TEST(MemoryWindow, ExternalMemoriesLiveOnTheMemoryTab) {
    MemBench b;
    // A separate tab for the external memories must not exist, since their grid and buttons belong
    // to tab 4.
    EXPECT_EQ(b.m().findChild<zent::TabSheet*>("TabSheet12"), nullptr);
    EXPECT_TRUE(b.m().tabSheet(4)->isAncestorOf(b.m().StringGrid2));
    EXPECT_TRUE(b.m().tabSheet(4)->isAncestorOf(b.m().Button2));
    EXPECT_TRUE(b.m().GroupBox4->isAncestorOf(b.m().SpinEdit8));
    b.m().findChild<QAction*>("ViewInternalMemory1")->trigger();
    EXPECT_EQ(b.m().PageControl1->currentWidget(), b.m().tabSheet(4));
    b.m().findChild<QAction*>("IntMemory1")->trigger();
    EXPECT_TRUE(b.bench.windows->zentControl->isVisible());
    // The action opened a second window; it is hidden again so that it does not stay up after the
    // check.
    b.bench.windows->zentControl->hide();
}
