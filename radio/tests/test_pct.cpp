// The packet-cluster spot list: PK answers into the list within the chosen
// bands, once each, named and announced; the list's limit; tuning by
// double-click; the simulated radio reporting spots while "CM1;" is on.
#include "AnswersBench.h"
#include "PkAnswer.h"

#include <QAction>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;

namespace {

// The list line of a spot: fields as the answer has them, outer blanks removed.
QString spotLine(const std::string& freq, std::string call, std::string comment = "", const std::string& time = "1234Z") {
    call.resize(12, ' ');
    comment.resize(20, ' ');
    return QString::fromStdString(freq + " " + call + " " + comment + " " + time).trimmed();
}

QStringList lines(const zent::ListBox* l) { return l->items(); }

void chooseBands(TPktForm1& m, int low, int high) {
    m.ComboBox1->setItemIndex(low);
    m.ComboBox1Change();
    m.ComboBox2->setItemIndex(high);
    m.ComboBox2Change();
}

} // namespace

TEST(SpotList, ASpotIsListedOnceNamedAndAnnounced) {
    AnswersBench b;
    b.m.state.SpeechOn = true;
    b.m.CheckBox14->setChecked(true);
    b.feed(pk("00014025000", "FO0AA/M", "QSX UP 2"));
    b.feed(pk("00014025000", "FO0AA/M", "QSX UP 2"));
    const QString line = spotLine("14.02500", "FO0AA/M", "QSX UP 2");
    EXPECT_TRUE(line.startsWith("14.02500 FO0AA/M      QSX UP 2"));
    EXPECT_EQ(lines(b.m.ListBox4), QStringList{line});
    EXPECT_EQ(b.m.ListBox4->itemIndex(), 0);
    // The trimmed callsign reaches the suffix rules.
    EXPECT_EQ(b.m.Label10->caption(), "Marquesas Is.");
    EXPECT_EQ(b.bench.voice.rawTexts(), QStringList{"Marquesas Is..14.02500Mhz FO0AA/M"});

    // Text from the air is never markup.
    b.bench.voice.clear();
    b.feed(pk("00007025500", "<SPELL>&1", "", "     "));
    EXPECT_EQ(b.m.ListBox4->count(), 2);
    ASSERT_EQ(b.bench.voice.rawTexts().size(), 1);
    EXPECT_TRUE(b.bench.voice.rawTexts()[0].endsWith("&lt;SPELL&gt;&amp;1")) << b.bench.voice.rawTexts()[0].toStdString();

    // Without DX checking the label stays; malformed answers add nothing.
    b.m.CheckBox1->setChecked(false);
    b.m.Label10->setCaption("kept");
    b.feed(pk("00021025000", "JA1XYZ"));
    EXPECT_EQ(b.m.Label10->caption(), "kept");
    for (const char* bad : {"PK;", "PK0001402500", "PKABCDEFGHIJK;"}) b.feed(bad);
    EXPECT_EQ(b.m.ListBox4->count(), 3);
    EXPECT_TRUE(b.sent().empty());
}

TEST(SpotList, BandBoundsAreWholeHertzAndIndependent) {
    AnswersBench b;
    EXPECT_EQ(b.m.ComboBox1->items(),
              (QStringList{"160", "80", "40", "30", "20", "17", "15", "12", "10", "6", "2", "None"}));
    EXPECT_EQ(b.m.ComboBox1->itemIndex(), 11);
    EXPECT_EQ(b.m.Label90->caption(), "1.8 MHz");
    EXPECT_EQ(b.m.Label126->caption(), "1300 MHz");
    // First run (no ZENT.cfg): the whole range is accepted at once.
    b.feed(pk("00001800000", "K1A"));
    EXPECT_EQ(b.m.ListBox4->count(), 1);

    struct Case { int low, high; const char* digits; bool kept; };
    const Case cases[] = {
        {0, 0, "00001800000", true},  {0, 0, "00002000000", true},  {0, 0, "00002000100", false},
        {5, 5, "00018068000", true},  {5, 5, "00018067900", false}, {4, 4, "00014350000", true},
        {4, 4, "00014360000", false}, {4, 2, "00014100000", false}, {2, 4, "00010120000", true},
    };
    for (const Case& c : cases) {
        b.m.Button37->click();
        chooseBands(b.m, c.low, c.high);
        b.feed(pk(c.digits, "W1AW"));
        EXPECT_EQ(b.m.ListBox4->count(), c.kept ? 1 : 0) << c.low << "/" << c.high << " " << c.digits;
    }
    chooseBands(b.m, 5, 4);
    EXPECT_EQ(b.m.Label90->caption(), "18.068 MHz");
    EXPECT_EQ(b.m.Label126->caption(), "14.35 MHz");
    EXPECT_DOUBLE_EQ(b.m.state.PctLowMHz, 18.068);
}

TEST(SpotList, The202ndLineEmptiesTheList) {
    AnswersBench b;
    for (int i = 0; i < 201; ++i) b.feed(pk("000140" + std::to_string(10000 + i) , "W1AW"));
    EXPECT_EQ(b.m.ListBox4->count(), 201);
    b.feed(pk("00014020000", "W1AW"));
    EXPECT_EQ(b.m.ListBox4->count(), 0);
    b.feed(pk("00014020100", "W1AW"));
    EXPECT_EQ(b.m.ListBox4->count(), 1);
}

TEST(SpotList, ClickNamesTheSpotAndDoubleClickTunesTheReceivingVfo) {
    AnswersBench b;
    b.feed(pk("00007025500", "JA1XYZ"));
    b.feed(pk("00014000000", "4U1ITU"));
    EXPECT_EQ(b.m.ListBox4->itemText(1), spotLine("14.00000", "4U1ITU"));
    b.m.state.SpeechOn = true;
    b.m.Label10->setCaption("");
    b.m.ListBox4->setItemIndex(0);
    b.m.ListBox4Click();
    EXPECT_EQ(b.m.Label10->caption(), "Japan");
    EXPECT_EQ(b.bench.voice.rawTexts().last(), "Japan" + spotLine("7.025500", "JA1XYZ").left(50));

    b.mark();
    b.m.RadioGroup8->setItemIndex(0);
    b.m.ListBox4DblClick();
    b.m.RadioGroup8->setItemIndex(1);
    b.m.ListBox4DblClick();
    b.m.ListBox4->setItemIndex(1);
    b.m.ListBox4DblClick();
    EXPECT_EQ(b.sent(), (Transcript{"FA00007025500;", "FB00007025500;", "FB00014000000;"}));

    // Nothing selected, or a frequency the radio type cannot take: nothing sent.
    b.mark();
    b.m.ListBox4->setItemIndex(-1);
    b.m.ListBox4DblClick();
    b.m.ListBox4Click();
    b.m.Button37->click();
    b.m.ListBox4->addItem("1296.100 G3XYZ");
    b.m.ListBox4->addItem("abc DL1ABC");
    b.m.state.RadioType = 4;
    for (int i : {0, 1}) {
        b.m.ListBox4->setItemIndex(i);
        b.m.ListBox4DblClick();
    }
    EXPECT_TRUE(b.sent().empty());
    EXPECT_TRUE(b.m.Label10->caption().isEmpty());
}

TEST(SpotList, TheRadioReportsSpotsWhilePacketClusterTuningIsOn) {
    Bench bench;
    bench.create();
    TPktForm1& m = bench.main();
    m.state.SpeechOn = true;
    m.CheckBox14->setChecked(true);
    const std::string spot = pk("00014025000", "DL1ABC", "CQ");
    EXPECT_FALSE(bench.radio.reportSpot(spot, bench.clock.nowMs()));

    bench.mark();
    m.PCT1->setEnabled(true);
    m.PCT1->trigger();
    EXPECT_EQ(bench.sent(), (Transcript{"CM1;", "AI2;"}));
    EXPECT_TRUE(m.state.PctOn);
    EXPECT_EQ(m.Button36->caption(), "PCT ON");
    bench.settle();
    ASSERT_TRUE(bench.radio.reportSpot(spot, bench.clock.nowMs()));
    bench.settle();
    EXPECT_EQ(m.ListBox4->items(), QStringList{spotLine("14.02500", "DL1ABC", "CQ")});
    EXPECT_EQ(bench.voice.rawTexts().last(), m.Label10->caption() + ".14.02500Mhz DL1ABC");

    bench.mark();
    m.Button36->click();
    EXPECT_EQ(bench.sent(), Transcript{"CM0;"});
    EXPECT_FALSE(m.state.PctOn);
    EXPECT_EQ(m.Button36->caption(), "PCT OFF");
    bench.settle();
    EXPECT_FALSE(bench.radio.reportSpot(spot, bench.clock.nowMs()));
}

TEST(StationToolControls, AnswersMoveTheRealKeyerSpeedAndSpotBox) {
    AnswersBench b;
    b.feed("KS025;");
    EXPECT_EQ(b.m.SpinEdit1->value(), 25);
    EXPECT_EQ(b.sent(), Transcript{"KS025;"});
    b.feed("AS101000141950009;");
    EXPECT_EQ(b.m.GroupBox1->title(), "9");
    if (b.m.AnswerPanel) {
        EXPECT_EQ(b.m.AnswerPanel->findChild<QWidget*>("SpinEdit1"), nullptr);
        EXPECT_EQ(b.m.AnswerPanel->findChild<QWidget*>("GroupBox1"), nullptr);
    }
    EXPECT_EQ(b.m.findChildren<zent::SpinEdit*>("SpinEdit1").size(), 1);
    EXPECT_EQ(b.m.findChildren<QGroupBox*>("GroupBox1").size(), 1);
}
