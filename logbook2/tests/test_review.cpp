// Reviewing: sort orders, the band filter against the callsign filter, Find
// Call, Locate, the navigator of the Edit page and the grid options.
#include "LogGrid.h"
#include "WindowFixture.h"

#include <gtest/gtest.h>

using namespace zent;
using namespace zent::log2;
using namespace zent::log2::testing;

namespace {

TQsoRecord qso(qint64 id, const char* call, qint64 band, QDate date, const char* time) {
    TQsoRecord r;
    r.ID = id;
    r.STATION = QString::fromLatin1(call);
    r.BAND = band;
    r.DATE = date;
    r.TIME = QString::fromLatin1(time);
    r.MODE = QStringLiteral("USB");
    return r;
}

// Five contacts written out of order.
void fixture(WindowBench& b) {
    LogbookStore s;
    ASSERT_EQ(s.open(b.programDir + "logbooks/mylog.cds"), LogbookStore::OpenResult::Opened);
    const QDate d(2014, 3, 14);
    ASSERT_TRUE(s.appendMany({qso(3, "W5AB", 20, d, "12:00"), qso(1, "K8XY", 40, d.addDays(1), "01:00"),
                              qso(5, "W5ABC", 20, d, "09:30"), qso(2, "DL1ZZ", 15, d.addDays(-3), "23:59"),
                              qso(4, "W5AB", 40, d.addDays(1), "00:30")}));
}

QStringList shownCalls(TForm1& f) {
    QStringList calls;
    for (int i = 0; i < f.model().rowCount(); ++i) calls << f.model().recordAt(i)->STATION;
    return calls;
}

void choose(ComboBox* box, const QString& item, TForm1& f, void (TForm1::*change)()) {
    box->setText(item);
    (f.*change)();
}

} // namespace

TEST(Review, SortOrders) {
    WindowBench b;
    fixture(b);
    TForm1& f = b.start();
    const struct {
        const char* order;
        QStringList calls;
    } cases[] = {
        {"DATE", {"DL1ZZ", "W5ABC", "W5AB", "W5AB", "K8XY"}}, // date, then time
        {"NUMBER", {"K8XY", "DL1ZZ", "W5AB", "W5AB", "W5ABC"}}, // the contact number
        {"BAND", {"DL1ZZ", "W5AB", "W5ABC", "K8XY", "W5AB"}},
        {"STATION", {"DL1ZZ", "K8XY", "W5AB", "W5AB", "W5ABC"}},
    };
    for (const auto& c : cases) {
        choose(f.ComboBox5, c.order, f, &TForm1::ComboBox5Change);
        EXPECT_EQ(shownCalls(f), c.calls) << c.order;
        EXPECT_EQ(f.currentGridRow(), 4) << c.order; // the cursor ends on the last row
    }
}

TEST(Review, BandFilterCallFilterAndFindCallReplaceEachOther) {
    WindowBench b;
    fixture(b);
    TForm1& f = b.start();
    choose(f.ComboBox8, "20", f, &TForm1::ComboBox8Change);
    EXPECT_EQ(shownCalls(f), (QStringList{"W5ABC", "W5AB"}));
    choose(f.ComboBox8, "160", f, &TForm1::ComboBox8Change);
    EXPECT_TRUE(shownCalls(f).isEmpty());
    choose(f.ComboBox8, "20", f, &TForm1::ComboBox8Change);
    // Typing a callsign replaces the band filter.
    b.type("K8XY");
    EXPECT_EQ(shownCalls(f), QStringList{"K8XY"});
    choose(f.ComboBox8, "NONE", f, &TForm1::ComboBox8Change);
    EXPECT_EQ(shownCalls(f).size(), 5);

    // Find Call: every callsign beginning with the text; empty shows all. Quotes are plain text.
    const struct {
        const char* text;
        QStringList calls;
    } finds[] = {{"W5", {"W5ABC", "W5AB", "W5AB"}}, {"w5abc", {"W5ABC"}}, {"", {"DL1ZZ", "W5ABC", "W5AB", "W5AB", "K8XY"}},
                 {"W5' OR '1'='1", {}}};
    for (const auto& c : finds) {
        f.Edit19->setText(c.text);
        f.Button14Click();
        EXPECT_EQ(shownCalls(f), c.calls) << c.text;
    }
    // The band filter replaces Find Call.
    f.Edit19->setText("DL");
    f.Button14Click();
    choose(f.ComboBox8, "40", f, &TForm1::ComboBox8Change);
    EXPECT_EQ(shownCalls(f), (QStringList{"W5AB", "K8XY"}));
}

TEST(Review, TypingWhileSortedOnBandIsRefused) {
    WindowBench b;
    fixture(b);
    TForm1& f = b.start();
    choose(f.ComboBox5, "BAND", f, &TForm1::ComboBox5Change);
    f.LogEdit3->setText("W");
    EXPECT_TRUE(b.spoke("Sort must be on DATE."));
    EXPECT_EQ(f.LogEdit3->text(), "");
}

TEST(Review, LocateSpeaksFoundAndNotFound) {
    WindowBench b;
    fixture(b);
    writeAnsiLines(b.programDir + "LogAnnounce.txt", {"Station", "", "", "", "", "", "", "", "", "", ""});
    TForm1& f = b.start();
    f.PageControl1->setActivePage(f.TabSheet5);
    const struct {
        const char* call;
        QStringList said;
        const char* at; // the callsign at the cursor afterwards ("" = unchanged)
    } cases[] = {
        {"N0NE", {"The callsign.N0NE. was not found in your log."}, ""},
        {"K8XY", {"<SPELL> K8XY</SPELL>", "additional instances of callsign.K8XY. were not found."}, "K8XY"},
        // W5AB twice, and W5ABC begins with it: the first one found, then the next one after it.
        {"w5ab", {"<SPELL> W5AB</SPELL>", "<SPELL> W5AB</SPELL>"}, "W5AB"},
    };
    for (const auto& c : cases) {
        f.Edit21->setText(c.call);
        b.voice.clear();
        f.Button31Click();
        EXPECT_EQ(b.voice.rawTexts(), c.said) << c.call;
        EXPECT_EQ(f.Edit21->text(), "");
        if (*c.at) {
            EXPECT_EQ(f.DBEdit1->text(), c.at);
        }
    }
    // Speech off: nothing is said, the cursor still moves.
    f.CheckBox11->setChecked(false);
    b.freqForm->hide();
    b.voice.clear();
    f.Edit21->setText("DL1ZZ");
    f.Button31Click();
    EXPECT_TRUE(b.voice.rawTexts().isEmpty());
    EXPECT_EQ(f.DBEdit1->text(), "DL1ZZ");
}

TEST(Review, FindAContactMenuFocusesTheLocateBox) {
    WindowBench b;
    TForm1& f = b.start();
    f.FindaContact1Click();
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet5);
    EXPECT_TRUE(f.PageControl1->isTabVisible(f.PageControl1->indexOf(f.TabSheet4)));
    EXPECT_TRUE(b.spoke("Enter a callsign followed by RETUrN NOW."));
}

TEST(Review, NavigatorMovesInsertsAndDeletesAtOnce) {
    WindowBench b;
    fixture(b);
    TForm1& f = b.start();
    f.NavFirst->click();
    EXPECT_EQ(f.currentGridRow(), 0);
    f.NavNext->click();
    f.NavNext->click();
    f.NavPrior->click();
    EXPECT_EQ(f.currentGridRow(), 1);
    EXPECT_EQ(f.currentRecord()->STATION, "W5ABC");

    // Delete asks first; No keeps the contact.
    b.dialogs.answerNext(DialogButton::No);
    f.NavDelete->click();
    EXPECT_EQ(f.store().count(), 5);
    b.dialogs.answerNext(DialogButton::Yes);
    f.NavDelete->click();
    EXPECT_EQ(b.dialogs.last()->text, "Delete record?");
    {
        LogbookStore other; // the file has it already
        ASSERT_EQ(other.open(b.programDir + "logbooks/mylog.cds"), LogbookStore::OpenResult::Opened);
        EXPECT_EQ(other.count(), 4);
        for (int i = 0; i < other.count(); ++i) EXPECT_NE(other.row(i).STATION, "W5ABC");
    }

    f.NavInsert->click();
    EXPECT_EQ(f.store().count(), 5);
    EXPECT_EQ(f.currentRecord()->ID, 5); // one more than the highest left

    // An edit in the editing grid is written at once, upper-cased; Cancel drops an open edit.
    f.NavLast->click();
    const LogGridModel::ContactId contact = f.model().contactAt(f.currentGridRow());
    EXPECT_TRUE(f.model().setData(f.model().index(f.currentGridRow(), 2), "n0new", Qt::EditRole));
    EXPECT_EQ(f.store().contact(contact)->STATION, "N0NEW");
    EXPECT_EQ(f.model().contactAt(f.currentGridRow()), contact); // the cursor stays on the contact
}

TEST(Review, GridOptions) {
    WindowBench b;
    TForm1& f = b.start();
    EXPECT_EQ(f.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    f.CheckBox3->setChecked(true);
    EXPECT_NE(f.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    f.CheckBox4->setChecked(true);
    EXPECT_EQ(f.DBGrid1->font().pointSize(), 12);
    f.CheckBox4->setChecked(false);
    EXPECT_EQ(f.DBGrid1->font().pointSize(), 8);
    f.CheckBox6->setChecked(true);
    EXPECT_EQ(f.DBGrid3->font().pointSize(), 12);

    f.CheckBox14->setChecked(true);
    EXPECT_TRUE(f.DBGrid1->styleSheet().contains("white"));
    f.RedLog1->trigger();
    EXPECT_TRUE(f.RedLog1->isChecked());
    EXPECT_FALSE(f.WhiteLog1->isChecked());
    EXPECT_TRUE(f.DBGrid1->styleSheet().contains("red"));
    f.CheckBox14->setChecked(false);
    EXPECT_TRUE(f.DBGrid1->styleSheet().isEmpty());
}
