// The window: start-up with its settings, Configure, the clock, closing,
// the menus, loading and creating logs, order, filters, pack and the worked
// list, all through the window's own controls.
#include "WindowFixture.h"

#include "LogSchema.h"
#include "log_fixture.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QFile>
#include <QDir>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSet>

using namespace zent;
using namespace zent::dbf;
using namespace zent::log1;
using namespace zent::log1::testing;

namespace {

// Held as a QString so that it can be counted among the texts of the message boxes.
const QString kNotice = QString::fromLatin1(kBadOffsetNotice);

// Walks the form's own data set, so the result shows the sort order and the filter in force. It
// moves the cursor and leaves it at the end; a test that needs a certain record must go there
// again afterwards.
QStringList calls(TForm1& f) {
    QStringList out;
    auto& ds = f.dbf1;
    for (ds.First(); !ds.Eof() && !ds.IsEmpty(); ds.Next()) out << QString::fromStdString(ds.FieldText(kStationField));
    return out;
}

// Dates are given as year, month and day without separators, so 20240105 is 5 January 2024. Fields
// not set here stay as Append leaves them.
void addContact(TZedirizDataSet& ds, const char* call, double band, const char* date, const char* time = "12:00") {
    ds.Append();
    ds.SetFieldValue("DATE", std::string(date));
    ds.SetFieldValue("TIME", std::string(time));
    ds.SetFieldValue("STATION", std::string(call));
    ds.SetFieldValue("BAND", band);
    ds.Post();
}

// mylog.dbf with a few contacts on two bands.
void makeMyLog() {
    // Call it after the bench is made and before start(), so that the form finds the log when it
    // opens its default one. The contacts are entered out of date order, so entry order cannot
    // pass for a sort. The lower-case call and the one with a quote are there for the sorting and
    // filter tests.
    logtest::CreateLog("mylog.dbf");
    TZedirizDataSet ds;
    ds.SetTableName("mylog.dbf");
    ds.Open();
    addContact(ds, "QQ1XA", 20, "20240105");
    addContact(ds, "QQ1XB", 40, "20240102");
    addContact(ds, "QQ2O'K", 20, "20240103");
    addContact(ds, "QQ1YA", 20, "20240104");
    addContact(ds, "qq1xa", 80, "20240101");
}

// The rows separate two things that can go wrong on their own. A bad or absent offset brings the
// notice and counts as 0, but a named log is still loaded. A default log that does not exist
// leaves the window without a log and brings no message at all.
TEST(Start, SettingsFilesFromMissingToGood) {
    struct Case {
        const char* name;
        std::optional<std::string> config;
        QString call;
        int spin;
        bool autoDx, notice, logLoaded;
    } cases[] = {
        {"missing", std::nullopt, "", 0, false, true, false},
        {"short", std::string("N0CALL\r\n1\r\n"), "N0CALL", 0, false, true, false},
        {"offset not a number", goodConfig("x"), "N0CALL", 0, true, true, true},
        {"offset out of range", goodConfig("-13"), "N0CALL", 0, true, true, true},
        {"good", goodConfig("-6", "mylog.dbf", "AUTODXNO"), "N0CALL", -6, false, false, true},
        {"default log missing", goodConfig("2", "gone.dbf"), "N0CALL", 2, true, false, false},
    };
    for (const auto& c : cases) {
        WindowBench b(c.config);
        // The log is made for every row, so where none is loaded the settings are the cause and
        // not an empty folder.
        makeMyLog();
        TForm1& f = b.start();
        EXPECT_EQ(c.call, f.Label11->text()) << c.name;
        EXPECT_EQ(c.call, f.Edit12->text()) << c.name;
        EXPECT_EQ(c.spin, f.SpinEdit1->value()) << c.name;
        EXPECT_EQ(c.spin, f.utcOffsetHours()) << c.name;
        EXPECT_EQ(c.autoDx, f.CheckBox1->checked()) << c.name;
        EXPECT_EQ(c.autoDx, f.CheckBox2->checked()) << c.name;
        EXPECT_EQ(c.notice ? 1 : 0, b.boxes().count(kNotice)) << c.name;
        EXPECT_EQ(c.logLoaded, f.dbf1.Active()) << c.name;
        // With no log loaded at start-up the panel is empty; the text "None Loaded" comes only
        // after a refused pick.
        EXPECT_EQ(c.logLoaded ? QString(" LogBook: mylog.dbf") : QString(), f.StatusBar1->panelText(1)) << c.name;
        EXPECT_EQ(QString(" Version 1.04"), f.StatusBar1->panelText(0));
        // isVisibleTo asks whether the control would show along with the form, so the answer does
        // not depend on the form being on the screen.
        EXPECT_TRUE(f.Panel2->isVisibleTo(&f));
        EXPECT_EQ(c.logLoaded, f.DBGrid1->isVisibleTo(&f)) << c.name;
        // The total is checked beside the count of the notice, so that no other box slips in.
        EXPECT_EQ(c.notice ? 1 : 0, b.boxes().size()) << c.name << b.boxes().join("|").toStdString();
        if (c.logLoaded) {
            // QQ1XA was entered first but has the latest date, so this holds only if the log is
            // sorted by date and the cursor is put on its last record.
            EXPECT_EQ("QQ1XA", f.dbf1.FieldText(kStationField)) << "newest contact in date order";
        }
        b.dialogs.clear();
    }
}

// An unchanged session must give back the same bytes. Without a settings file the window still
// writes seven lines: the offset stays empty instead of becoming 0, so the next start gives the
// notice again, and the DX switch is written as AUTODXNO.
TEST(Start, ClosingWritesTheSevenLinesBack) {
    WindowBench b(goodConfig("-6", "mylog.dbf", "AUTODXNO"));
    TForm1& f = b.start();
    f.close();
    EXPECT_EQ(goodConfig("-6", "mylog.dbf", "AUTODXNO"), b.file("ConfigLog.cfg"));

    WindowBench fresh(std::nullopt);
    TForm1& g = fresh.start();
    g.close();
    EXPECT_EQ("\r\n\r\n\r\n\r\n\r\nAUTODXNO\r\n\r\n", fresh.file("ConfigLog.cfg"));
}

// A refused position holds back the whole form: the callsign, offset and DX switch typed with it
// are valid, yet none of them may be stored.
TEST(Configure, ChecksThePositionAndStoresOnlyWhenAllPass) {
    struct Case {
        const char *lat, *lon;
        const char* message;  // empty: stored
    } cases[] = {
        {"abc", "-97.5", "Cannot save.  Latitude must be non-alphanumeric and must be in range -90.0 to 90.0"},
        {"45.5", "-200", "Cannot save.  Longitude must be in range -180.0 to 180.0"},
        {"ABC", "1", "Cannot save.  Latitude must be in range -90.0 to 90.0"},
        {"45.5", "10.25", ""},
    };
    for (const auto& c : cases) {
        WindowBench b;
        TForm1& f = b.start();
        // Empties the record, so that boxes() below holds only what the save brings up.
        b.dialogs.clear();
        f.Button3Click();
        EXPECT_FALSE(f.Panel4->isHidden());
        f.Edit12->setText("w1aw");
        f.Edit13->setText(c.lat);
        f.Edit14->setText(c.lon);
        f.SpinEdit1->setValue(3);
        f.CheckBox1->setChecked(false);
        f.BitBtn4Click();
        const bool stored = std::string(c.message).empty();
        EXPECT_EQ(stored ? QStringList() : QStringList{c.message}, b.boxes()) << c.lat << " " << c.lon;
        // The callsign is typed in lower case and stored in capitals.
        EXPECT_EQ(stored ? "W1AW" : "N0CALL", f.Label11->text().toStdString());
        EXPECT_EQ(stored ? 3 : 0, f.utcOffsetHours());
        // The DX switch follows at once.
        EXPECT_EQ(!stored, f.CheckBox2->checked());
        // Written at once, before any close: a killed program keeps them.
        const LogSettings early = LogSettings::FromText(b.file("ConfigLog.cfg"));
        EXPECT_EQ(stored ? "10.25" : "-97.5", early.HomeLongitude);
        EXPECT_EQ(stored ? "W1AW" : "N0CALL", early.OwnCallsign);
        // After a refused save the fields still hold the rejected entries. Closing must write the
        // settings last stored and not what the controls show.
        f.close();
        const LogSettings written = LogSettings::FromText(b.file("ConfigLog.cfg"));
        EXPECT_EQ(stored ? "AUTODXNO" : "AUTODXYES", written.AutoDxSetting);
        EXPECT_EQ(stored ? "10.25" : "-97.5", written.HomeLongitude);
    }
}

// The offset is added to the local time: 22:30:05 plus 6 hours is 04:30:05 on the next day, so the
// date has to roll over as well. The timer handler is called directly, which spares the test a
// wait of one interval.
TEST(Clock, ShowsUtcFromTheOffset) {
    WindowBench b(goodConfig("6"));
    b.now = QDateTime(QDate(2014, 3, 14), QTime(22, 30, 5));
    TForm1& f = b.start();
    f.Timer1Timer();
    EXPECT_EQ(QString("03/15/2014 04:30:05"), f.StatusBar1->panelText(2));
    EXPECT_EQ(QString("04:30"), f.Label1->text());
    EXPECT_TRUE(f.Timer1->enabled());
    EXPECT_EQ(1000, f.Timer1->interval());
}

// The items are triggered as a user would, and the outcome is read from the page, button or window
// that each one affects.
TEST(Menus, EachItemDoesItsWork) {
    WindowBench b;
    TForm1& f = b.start();
    b.dialogs.clear();
    f.Help1->trigger();
    // value(0) gives an empty string when no box came up, so the test fails here instead of
    // reading past the end of the list.
    EXPECT_EQ(QString("Please use the Help for the logbook that is in the main ZENT II module."), b.boxes().value(0));
    f.About1->trigger();
    ASSERT_TRUE(b.dialogs.last());
    EXPECT_EQ(QString("About ZENT Log"), b.dialogs.last()->title);
    f.Configuration1->trigger();
    EXPECT_EQ(f.TabSheet3, f.PageControl1->activePage());
    f.AdjustLogBook1->trigger();
    EXPECT_EQ(f.TabSheet2, f.PageControl1->activePage());
    EXPECT_FALSE(f.BitBtn6->isEnabled());
    // This item is a switch: the first trigger enables the button and the second disables it
    // again.
    f.RadioAmateurCallBook1->trigger();
    EXPECT_TRUE(f.BitBtn6->isEnabled());
    f.RadioAmateurCallBook1->trigger();
    EXPECT_FALSE(f.BitBtn6->isEnabled());
    EXPECT_FALSE(f.HamCall1->isEnabled());
    EXPECT_FALSE(f.QORCall1->isEnabled());
    f.NEWLog1->trigger();
    EXPECT_TRUE(b.printForm->isVisible());
    EXPECT_EQ(QString("Create New LogBook "), b.printForm->windowTitle());
    // The new-log window is still open at this point, and it must not keep the main window from
    // closing.
    f.EXIT1->trigger();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(b.file("ConfigLog.cfg").empty());
}

// Listing and loading apply different rules. 1log.dbf is left out for its first character and
// notes.txt for its extension, while dummy.dbf is listed and refused only when picked.
TEST(Logs, LoadListPickAndRefusal) {
    WindowBench b(goodConfig("0", ""));
    makeMyLog();
    for (const char* other : {"1log.dbf", "Dummy.dbf", "dummy.dbf", "notes.txt"}) dbftest::WriteFile(other, "");
    // Turns the empty Dummy.dbf into a real table. The two names differ only in case, so the test
    // needs a file system that keeps them apart.
    logtest::CreateLog("Dummy.dbf");
    TForm1& f = b.start();
    f.LoadLog1Click();
    EXPECT_EQ(f.TabSheet1, f.PageControl1->activePage());
    EXPECT_TRUE(f.FileListBox1->isVisibleTo(&f));
    QStringList listed = f.FileListBox1->items();
    // Sorted here, so the test does not depend on the order in which the list shows the files.
    listed.sort();
    EXPECT_EQ((QStringList{"Dummy.dbf", "dummy.dbf", "mylog.dbf"}), listed);

    b.pick("mylog.dbf");
    EXPECT_TRUE(b.boxes().isEmpty()) << b.boxes().join("|").toStdString();
    EXPECT_EQ(QString(" LogBook: mylog.dbf"), f.StatusBar1->panelText(1));
    EXPECT_EQ(QString("mylog.dbf"), f.Label19->text());
    EXPECT_FALSE(f.FileListBox1->isVisibleTo(&f));
    EXPECT_TRUE(b.folder.has("MYLOG.cdx"));
    EXPECT_EQ("QQ1XA", f.dbf1.FieldText(kStationField));
    // Rows count from 0, so row 4 is the last of the five contacts, the newest by date.
    EXPECT_EQ(4, f.DataSource1->model()->currentRow());

    // The refusal does not go back to the log that was open: mylog.dbf is closed and the window is
    // left with none.
    b.pick("dummy.dbf");
    EXPECT_EQ(QStringList{"Cannot use this file."}, b.boxes());
    EXPECT_EQ(QString(" LogBook: None Loaded"), f.StatusBar1->panelText(1));
    EXPECT_FALSE(f.dbf1.Active());
    b.dialogs.clear();
    b.pick("Dummy.dbf");
    EXPECT_TRUE(f.dbf1.Active());
    EXPECT_EQ(QString(" LogBook: Dummy.dbf"), f.StatusBar1->panelText(1));
}

// The chooser changes only which folder the new-log window lists. The log itself is still made in
// the current folder, even under a name picked from elsewhere.
TEST(Logs, NewLogWindowsFolderChooserSteersItsListOnly) {
    WindowBench b(goodConfig("0", ""));
    TForm1& f = b.start();
    f.NEWLog1Click();
    TPrintForm& n = *b.printForm;
    EXPECT_EQ(QDir::fromNativeSeparators(n.Label2->caption()), QDir::currentPath());
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    for (const char* name : {"club.dbf", "club.cdx", "notes.txt"}) {
        QFile file(other.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The answer must be queued before the click that opens the chooser.
    b.dialogs.answerNextFolder(other.path());
    n.DirectoryListBox1->click();
    EXPECT_EQ(b.dialogs.records().back().kind, DialogKind::Folder);
    EXPECT_EQ(b.dialogs.records().back().file.folder, QDir::currentPath());
    EXPECT_EQ(n.FileListBox1->items(), QStringList{"club.dbf"});
    // Cancelled, or gone: the list stays.
    n.DirectoryListBox1->click();
    // The click before this one had no answer queued and so counts as cancelled. This one names a
    // folder that does not exist, which brings a warning.
    b.dialogs.answerNextFolder(other.filePath("gone"));
    n.DirectoryListBox1->click();
    EXPECT_EQ(b.dialogs.records().back().kind, DialogKind::Warning);
    EXPECT_EQ(n.FileListBox1->items(), QStringList{"club.dbf"});
    // A picked name is made in the log folder; the picked file is left alone.
    n.FileListBox1->setItemIndex(0);
    n.FileListBox1->OnClick();
    EXPECT_EQ(n.Edit1->text(), "club.dbf");
    n.Button3Click();
    EXPECT_TRUE(QFile::exists(QDir::current().filePath("club.dbf")));
    // The picked file was created empty, so a size of 0 shows that no table was written over it.
    EXPECT_EQ(QFileInfo(other.filePath("club.dbf")).size(), 0);
}

// The window is used again on the next opening, so it would come back with the focus and text it
// had when closed. The focus is moved to the button before closing to prove that opening returns
// it to the name.
TEST(Logs, NewLogWindowOpensWithTheKeyboardInTheName) {
    WindowBench b(goodConfig("0", ""));
    TForm1& f = b.start();
    f.NEWLog1Click();
    TPrintForm& n = *b.printForm;
    // The window's own focusWidget() is asked, which gives an answer even when the window is not
    // the active one.
    EXPECT_EQ(n.focusWidget(), n.Edit1);
    n.Edit1->setText("first");
    n.Button3->setFocus();
    n.close();
    f.NEWLog1Click();
    EXPECT_EQ(n.focusWidget(), n.Edit1);
    EXPECT_EQ(n.Edit1->selectedText(), "first");  // typing replaces it
}

// Two bad names leave the window open and no log loaded. A good one closes it, makes the table and
// loads it into the main window in one step.
TEST(Logs, NewLogWindowMakesALogThatSortsAtOnce) {
    WindowBench b(goodConfig("0", ""));
    TForm1& f = b.start();
    f.NEWLog1Click();
    TPrintForm& n = *b.printForm;
    EXPECT_EQ(QString("*.dbf"), n.Edit1->text());
    n.Button3Click();  // "*.dbf" is no file name
    EXPECT_TRUE(n.isVisible());
    EXPECT_FALSE(f.dbf1.Active());
    n.Edit1->setText("1log");
    n.Button3Click();
    EXPECT_EQ(QString("Must not start with a numeral"), b.boxes().last());
    b.dialogs.clear();
    n.Edit1->setText("test");
    n.Button3Click();
    EXPECT_FALSE(n.isVisible());
    EXPECT_TRUE(b.boxes().isEmpty());
    EXPECT_EQ(QString(" LogBook: test.dbf"), f.StatusBar1->panelText(1));
    EXPECT_TRUE(f.dbf1.Active());
    EXPECT_TRUE(f.dbf1.IsEmpty());
    EXPECT_TRUE(f.DBGrid1->isVisibleTo(&f));
    // A new log has its index from the start: it sorts without a reload.
    f.ComboBox5->setText("BAND");
    f.ComboBox5Change();
    EXPECT_TRUE(b.boxes().isEmpty()) << b.boxes().join("|").toStdString();
    // Searched without regard to case, as only the presence of the index matters here.
    EXPECT_FALSE(FindAnyCase({}, "test.cdx").empty());
    EXPECT_TRUE(f.FileListBox1->items().contains("test.dbf"));
    f.ComboBox5->setText("DATE");
    f.ComboBox5Change();

    // Again: the overwrite question, answered No, keeps the log.
    b.dialogs.clear();
    // This contact is the marker: had the log been overwritten, the count below would be 0.
    addContact(f.dbf1, "QQ9Z", 20, "20240101");
    f.NEWLog1Click();
    n.Edit1->setText("test.dbf");
    b.dialogs.answerNext(DialogButton::No);
    n.Button3Click();
    EXPECT_EQ(QStringList{"Table exists.  Do you want to overwrite?"}, b.boxes());
    // A second data set opens the file itself, so the count comes from the table on disk and not
    // from the window's view of it.
    TZedirizDataSet check;
    check.SetTableName("test.dbf");
    check.Open();
    EXPECT_EQ(1, check.RecordCount());
}

// The steps build on each other: the order, filter and selection left by one are the start of the
// next, so they cannot be moved about freely.
TEST(Logs, SortBandAndCallFiltersThroughTheControls) {
    WindowBench b;
    makeMyLog();
    TForm1& f = b.start();
    EXPECT_EQ((QStringList{"qq1xa", "QQ1XB", "QQ2O'K", "QQ1YA", "QQ1XA"}), calls(f));

    f.ComboBox5->setText("STATION");
    f.ComboBox5Change();
    // Capitals sort before small letters, so qq1xa comes last although QQ1XA is first.
    EXPECT_EQ((QStringList{"QQ1XA", "QQ1XB", "QQ1YA", "QQ2O'K", "qq1xa"}), calls(f));
    f.ComboBox5->setText("DATE");
    f.ComboBox5Change();

    f.ComboBox8->setText("20");
    f.ComboBox8Change();
    // The filter keeps the date order chosen just before.
    EXPECT_EQ((QStringList{"QQ2O'K", "QQ1YA", "QQ1XA"}), calls(f));
    // "Stations Worked" under the band filter.
    f.Button15Click();
    // The list goes by call, while the grid under the same filter goes by date.
    EXPECT_EQ((QStringList{"QQ1XA", "QQ1YA", "QQ2O'K"}), f.ListBox3->items());
    // A worked call with a quote filters on itself and ends on its last contact.
    f.ListBox3->setItemIndex(2);
    f.ListBox3DblClick();
    // The call holds a single quote, so the filter text has to use double quotes around it. It
    // also replaces the band filter instead of adding to it.
    EXPECT_EQ("STATION = \"QQ2O'K\"", f.dbf1.Filter());
    EXPECT_EQ(QStringList{"QQ2O'K"}, calls(f));

    // "Filtered ?" checked: all; unchecked: the filter text again.
    f.sCheckBox1->setChecked(true);
    // The box lifts the filter without losing its text, which is why unchecking brings back the
    // same single contact.
    EXPECT_EQ(5, calls(f).size());
    f.sCheckBox1->setChecked(false);
    EXPECT_EQ(QStringList{"QQ2O'K"}, calls(f));

    f.ComboBox8->setText("NONE");
    // NONE also clears a filter that was set by call, not only one set by band.
    f.ComboBox8Change();
    EXPECT_EQ(5, calls(f).size());

    // Find call by Enter in the find field, and the navigator's find.
    f.Edit19->setText("QQ1X");
    // Character 13 is the Enter key.
    QChar enter(13);
    f.Edit19->OnKeyPress(enter);
    EXPECT_EQ("STATION = 'QQ1X*'", f.dbf1.Filter());
    // The match respects case: qq1xa is not found by QQ1X*.
    EXPECT_EQ((QStringList{"QQ1XB", "QQ1XA"}), calls(f));
    f.ZedirizNavigator1->click(TZedirizNavigator::nbFind);
    // The navigator searches more widely than Enter: QQ1* also takes in QQ1YA.
    EXPECT_EQ("STATION = 'QQ1*'", f.dbf1.Filter());
    EXPECT_EQ((QStringList{"QQ1XB", "QQ1YA", "QQ1XA"}), calls(f));
    f.Edit19->setText("");
    f.Button14Click();
    EXPECT_FALSE(f.dbf1.Filtered());
    EXPECT_TRUE(b.boxes().isEmpty()) << b.boxes().join("|").toStdString();
}

// Deleting only hides a contact from the window. The record stays in the table until a pack
// removes it, which is why the table handler still counts 5 after the delete and 4 after the pack.
TEST(Logs, PackAndReIndexThroughTheWindow) {
    WindowBench b;
    makeMyLog();
    TForm1& f = b.start();
    f.PageControl1->setActivePage(f.TabSheet2);
    // In date order the first record is qq1xa, and two steps on is the one to delete.
    f.dbf1.First();
    f.dbf1.Next();
    f.dbf1.Next();  // QQ2O'K
    b.dialogs.answerNext(DialogButton::Ok);
    f.ZedirizNavigator1->click(TZedirizNavigator::nbDelete);
    EXPECT_EQ(QString("Delete record?"), b.boxes().last());
    EXPECT_EQ((QStringList{"qq1xa", "QQ1XB", "QQ1YA", "QQ1XA"}), calls(f));

    // Answering No must leave the table as it was, with the deleted record still in it.
    b.dialogs.answerNext(DialogButton::No);
    f.Button13Click();
    EXPECT_EQ(5, f.dbf1.TableHandler()->RecordCount);
    b.dialogs.answerNext(DialogButton::Yes);
    f.Button13Click();
    ASSERT_NE(nullptr, b.dialogs.last());
    EXPECT_EQ(QString("Contest"), b.dialogs.last()->title);
    EXPECT_EQ(4, f.dbf1.TableHandler()->RecordCount);
    EXPECT_EQ((QStringList{"qq1xa", "QQ1XB", "QQ1YA", "QQ1XA"}), calls(f));
    // Rebuilding the index must change neither the contacts nor their order, and it brings up no
    // box.
    f.Button12Click();
    EXPECT_EQ((QStringList{"qq1xa", "QQ1XB", "QQ1YA", "QQ1XA"}), calls(f));
    // The three boxes are the delete question and the two pack questions.
    EXPECT_EQ(3, b.boxes().size()) << b.boxes().join("|").toStdString();
}

// A file with the right extension that holds no table gives one error box and leaves no log open.
// Its bytes must stay as they were, so a failed load never writes to the file.
TEST(Logs, EngineFailuresAreReportedAndTheWindowStaysUsable) {
    WindowBench b(goodConfig("0", ""));
    dbftest::WriteFile("broken.dbf", "no table here");
    TForm1& f = b.start();
    b.pick("broken.dbf");
    ASSERT_EQ(1, b.boxes().size());
    EXPECT_EQ(DialogKind::Error, b.dialogs.last()->kind);
    EXPECT_FALSE(f.dbf1.Active());
    EXPECT_EQ("no table here", b.file("broken.dbf"));
}

// Goes over the controls that can take the focus. Each needs an accessible name of its own, since
// two controls with the same name cannot be told apart by ear.
TEST(Access, EveryControlHasAUniqueNameAndTheWindowFits) {
    WindowBench b;
    TForm1& f = b.start();
    QSet<QString> seen;
    for (QWidget* w : f.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w);
        // Leaves out controls that never take the focus, unnamed ones, and the parts that Qt makes
        // for itself, whose names begin with qt_.
        if (!control || w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty() ||
            w->objectName().startsWith("qt_"))
            continue;
        // The text field inside an editable combo box is part of that box, which is checked under
        // its own name.
        if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) continue;
        const QString name = w->accessibleName();
        EXPECT_FALSE(name.isEmpty()) << w->objectName().toStdString();
        // An object name such as Edit12 tells a user nothing, so it does not count as an
        // accessible name.
        EXPECT_NE(name, w->objectName()) << w->objectName().toStdString();
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
        seen.insert(name);
    }
    // The window must fit on a screen of 1366 by 768 pixels.
    EXPECT_LE(f.width(), 1366);
    EXPECT_LE(f.height(), 768);
}

}  // namespace
