// The Repeaters tab against the simulated radio: writing a repeater to a VFO
// or the sub receiver, the refusals, the radio groups, sheets saved and
// loaded in the station folder, search and sort.
#include "Bench.h"

#include <QAction>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;
using zent::sim::Model;

namespace {

class RptBench {
public:
    explicit RptBench(Model model = Model::TS2000) : bench(model) {
        bench.setRadioType(model == Model::TS480 ? 4 : 0);
        bench.create();
        // A known receiver, so selecting it again sends nothing of its own.
        m().RadioGroup8->setItemIndex(0);
        bench.mark();
    }
    TPktForm1& m() { return bench.main(); }

    // Row 1 is always populated; `cells` go into `row` and the row is double-clicked.
    Transcript write(int target, const QStringList& cells, int row = 2) {
        m().StringGrid4->setRowTexts(1, {"1", "FIRST", "145.000", "-", "", "FM", "", ""});
        m().StringGrid4->setRowTexts(row, cells);
        m().RadioGroup26->setItemIndex(target);
        m().StringGrid4->moveTo(0, row);
        bench.mark();
        bench.dialogs.clear();
        m().StringGrid4->OnDblClick();
        return bench.sent();
    }

    Bench bench;
};

QStringList repeater(const char* rx, const char* tx, const char* tone, const char* mode = "FM", const char* power = "") {
    return {"2", "CLUB", rx, tx, tone, mode, "", power};
}

} // namespace

TEST(RepeaterWrite, SplitRepeaterToVfoA) {
    RptBench b;
    EXPECT_EQ(b.write(0, repeater("146.94", "146.34", "88.5")),
              (Transcript{"OF000600000;", "OS2;", "TN08;", "PC;", "FA00146940000;", "MD4;", "OF000600000;"}));
    EXPECT_EQ(b.m().RadioGroup27->itemIndex(), 2);
    EXPECT_EQ(b.m().SpinEdit9->value(), 600);
    EXPECT_TRUE(b.bench.dialogs.records().empty());
    EXPECT_EQ(b.bench.radio.state().vfo[0], 146940000);
    EXPECT_EQ(b.bench.radio.state().repeaterOffset, 600000);
}

TEST(RepeaterWrite, OffsetDirectionsAndStandardSplits) {
    RptBench b;
    Transcript t = b.write(0, repeater("147.00", "147.60", ""));
    EXPECT_EQ(t.front(), "OF000600000;");
    EXPECT_EQ(b.m().RadioGroup27->itemIndex(), 1);
    t = b.write(0, repeater("146.52", "-", ""));
    // "-" twice, the group's own "OS2;", the offset button, and the final offset.
    EXPECT_EQ(Transcript(t.begin(), t.begin() + 4), (Transcript{"OS2;", "OS2;", "OS2;", "OF000600000;"}));
    EXPECT_EQ(std::count(t.begin(), t.end(), "OF000600000;"), 2);
    t = b.write(1, repeater("146.52", "+", "", "USB", "50"));
    EXPECT_EQ(Transcript(t.begin(), t.begin() + 3), (Transcript{"OS1;", "OS1;", "OS1;"}));
    EXPECT_NE(std::find(t.begin(), t.end(), "PC050;"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "FB00146520000;"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "MD2;"), t.end());
    EXPECT_EQ(b.m().StatusBar1->panelText(7), "050 watt");
}

TEST(RepeaterWrite, RefusalsSendOnlyTheOffset) {
    RptBench b;
    EXPECT_EQ(b.write(2, repeater("52.525", "51.525", "")), Transcript{"OF000600000;"});
    EXPECT_EQ(b.bench.dialogs.texts(), QStringList{"The subradio is only for frequencies of 2 meters and above."});
    EXPECT_EQ(b.write(-1, repeater("146.94", "146.34", "")), Transcript{"OF000600000;"});
    EXPECT_EQ(b.bench.dialogs.records().size(), 1u);
    b.m().StringGrid4->setRowTexts(1, {});
    b.m().StringGrid4->moveTo(0, 1);
    b.bench.mark();
    b.m().StringGrid4->OnDblClick();
    EXPECT_EQ(b.bench.sent(), Transcript{"OF000600000;"});
    // A receive text that is no number (a "," decimal mark too) sends nothing at all.
    EXPECT_TRUE(b.write(0, repeater("146,94", "", "")).empty());
    EXPECT_EQ(b.bench.dialogs.records().size(), 1u);
}

TEST(RepeaterWrite, TonesKnownUnknownAndToTheSubRadio) {
    RptBench b;
    Transcript t = b.write(0, repeater("146.94", "", "100"));
    EXPECT_NE(std::find(t.begin(), t.end(), "TN12;"), t.end());
    t = b.write(0, repeater("146.94", "", "88.6"));
    EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& s) { return s.rfind("TN", 0) == 0; }), 0);
    EXPECT_EQ(b.bench.dialogs.records().size(), 1u) << "an unknown tone is told, never sent as \"TN;\"";
    t = b.write(2, repeater("446.00", "", "1750"));
    EXPECT_NE(std::find(t.begin(), t.end(), "TN39;"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "FC00446000000;"), t.end());
    EXPECT_EQ(b.m().RadioGroup10->itemIndex(), 1);
}

TEST(RepeaterControls, GroupsSendTheirCommands) {
    RptBench b;
    b.m().RadioGroup21->setItemIndex(1);
    b.m().RadioGroup23->setItemIndex(1);
    b.m().RadioGroup24->setItemIndex(0);
    b.m().RadioGroup25->setItemIndex(1);
    b.m().RadioGroup27->setItemIndex(3);
    b.m().RadioGroup28->setItemIndex(0);  // not in FM: nothing
    b.m().SpinEdit9->setValue(5000);
    b.m().Button18->click();
    b.m().ComboBox12->setItemIndex(38);
    b.m().ComboBox12->OnChange();
    EXPECT_EQ(b.bench.sent(), (Transcript{"TO1;", "EX04200001;", "EX04300000;", "EX04400001;", "OS3;", "OF005000000;",
                                          "TN39;"}));
    EXPECT_EQ(b.m().ComboBox12->count(), 39);
    EXPECT_EQ(b.m().ComboBox12->itemText(0), "67.0");
}

TEST(RepeaterControls, MenuNumberSwitchesAreOffForTheTs480) {
    RptBench b(Model::TS480);
    for (zent::RadioGroup* g : {b.m().RadioGroup23, b.m().RadioGroup24, b.m().RadioGroup25}) {
        EXPECT_FALSE(g->isEnabled());
        g->setItemIndex(1);
    }
    EXPECT_TRUE(b.bench.sent().empty());
    EXPECT_EQ(b.m().RadioGroup26->count(), 2) << "no sub radio";
}

TEST(RepeaterControls, TheTabAsksForTheOffsetAndItsAnswerLandsInTheOffsetBox) {
    RptBench b;
    b.m().show();
    b.bench.mark();
    b.m().PageControl1->setCurrentWidget(b.m().tabSheet(13));
    b.m().hide();
    EXPECT_EQ(b.bench.sent(), Transcript{"OF;"});
    b.bench.settle(50);
    EXPECT_EQ(b.m().SpinEdit9->value(), 600);
    EXPECT_EQ(b.m().GroupBox19->title(), "0600000");
    EXPECT_TRUE(b.m().tabSheet(13)->isAncestorOf(b.m().GroupBox19));
    EXPECT_EQ(b.m().findChildren<QGroupBox*>("GroupBox19").size(), 1);
    EXPECT_EQ(b.m().findChildren<zent::SpinEdit*>("SpinEdit9").size(), 1);
    EXPECT_EQ(b.m().RadioGroup26->caption(), "Write this to:");
    EXPECT_EQ(b.m().RadioGroup26->itemIndex(), -1);
}

// ---- sheets --------------------------------------------------------------------------

TEST(RepeaterSheets, SaveThenLoadGivesTheSheetBackWithItsTitles) {
    RptBench b;
    QDir(b.bench.dir.path()).mkdir("REPEATERS");  // any letter case
    zent::StringGrid* g = b.m().StringGrid4;
    g->setRowTexts(1, {"1", "Main St", "146.94", "-", "88.5", "FM", "", "50"});
    g->setRowTexts(2, {"2", "Hill", "147.00", "+", "", "", "", ""});
    const QString path = QDir(b.bench.dir.path()).filePath("REPEATERS/club.arp");
    b.bench.dialogs.answerNextFile(path);
    b.m().Button214->click();
    ASSERT_TRUE(b.bench.fileExists("REPEATERS/club.arp"));
    const auto& saveBox = b.bench.dialogs.records().back();
    EXPECT_EQ(saveBox.file.folder, QDir(b.bench.dir.path()).filePath("REPEATERS"));
    EXPECT_EQ(saveBox.file.filterIndex, 1);
    EXPECT_EQ(saveBox.file.defaultSuffix, "arp");
    // Saving again replaces the file.
    g->setCells(1, 2, "Valley");
    b.bench.dialogs.answerNextFile(path);
    b.m().Button214->click();
    for (int r = 1; r < g->rowCount(); ++r) g->setRowTexts(r, {});
    b.bench.dialogs.answerNextFile(path);
    b.m().Button213->click();
    EXPECT_EQ(b.bench.dialogs.records().back().file.folder, QDir(b.bench.dir.path()).filePath("REPEATERS"));
    EXPECT_EQ(g->rowTexts(0), (QStringList{"Mem.", "Name", "RX Mhz", "TX Mhz", "Tone", "Mode", " ", "P.Out"}));
    EXPECT_EQ(g->rowTexts(1), (QStringList{"1", "Main St", "146.94", "-", "88.5", "FM", "", "50"}));
    EXPECT_EQ(g->rowTexts(2), (QStringList{"2", "Valley", "147.00", "+", "", "", "", ""}));
}

TEST(RepeaterSheets, CancelledAndBadFilesChangeNothing) {
    RptBench b;
    b.m().StringGrid4->setRowTexts(1, {"1", "KEEP"});
    b.m().Button213->click();
    EXPECT_EQ(b.bench.dialogs.texts(), (QStringList{"Load ZENT Repeater Files", "Open ZENT Repeater Files was cancelled"}));
    b.m().Button214->click();
    EXPECT_EQ(b.bench.dialogs.texts().last(), "Save file was cancelled");
    b.bench.writeFile("bad.arp", {"8", "99999999", "x"});
    b.bench.dialogs.answerNextFile(QDir(b.bench.dir.path()).filePath("bad.arp"));
    b.m().Button213->click();
    EXPECT_EQ(b.m().StringGrid4->cells(1, 1), "KEEP");
    EXPECT_EQ(b.m().StringGrid4->rowCount(), 151);
}

TEST(RepeaterSheets, SearchMatchesWholeCellsIgnoringCase) {
    RptBench b;
    zent::StringGrid* g = b.m().StringGrid4;
    g->setRowTexts(1, {"1", "Main St", "146.94"});
    g->setRowTexts(2, {"2", "Hill", "147.00"});
    g->setRowTexts(3, {"3", "MAIN", "145.11"});
    g->moveTo(0, 1);
    b.m().Edit21->setText(" main ");
    int key = Qt::Key_Return;
    b.m().Edit21->OnKeyDown(key, Qt::NoModifier);
    EXPECT_EQ(g->row(), 3);
    EXPECT_EQ(g->col(), 1);
}

TEST(RepeaterSheets, SortOnAColumnAndTheImportTool) {
    RptBench b;
    zent::StringGrid* g = b.m().StringGrid4;
    g->setRowCount(4);
    g->setRowTexts(1, {"1", "zulu", "146.94"});
    g->setRowTexts(2, {"2", "Alpha", "147.00"});
    g->setRowTexts(3, {"3", "bravo", "145.11"});
    b.m().SpinEdit4->setValue(1);
    b.m().Button217->click();
    EXPECT_EQ(g->cells(1, 1), "Alpha");
    EXPECT_EQ(g->cells(1, 3), "zulu");
    b.m().Button215->click();
    EXPECT_TRUE(b.bench.windows->CSVForm->isVisible());
    b.bench.windows->CSVForm->hide();
}
