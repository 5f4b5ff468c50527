// The ADIF window in the program: the clock and the main window around it,
// both directions with their file choices and questions scripted, editing
// the grid before the build, and what bad input leaves behind.
#include "WindowFixture.h"

#include "AdifSamples.h"

#include <QTableView>

using namespace zent;
using namespace zent::log1;
using namespace zent::log1::testing;

namespace {

// Neither contact has a report or a serial number, so the defaults of the import can be seen in
// what is built from it. Dates and times are valid, which leaves a test free to spoil one cell and
// know the cause of the refusal.
const char kTwoContacts[] =
    "made by hand\r\n<EOH>\r\n"
    "<CALL:5>QQ1XY<QSO_DATE:8>20240101<TIME_ON:4>1200<BAND:3>20M<FREQ:6>14.070<MODE:2>CW<EOR>\r\n"
    "<CALL:5>QQ2AB<QSO_DATE:8>20240102<TIME_ON:4>1300<BAND:3>40M<FREQ:5>7.010<MODE:3>SSB<EOR>\r\n";

struct AdifBench : WindowBench {
    // This function hides the base member of the same name, so the qualified name is needed to
    // reach the pointer. It is empty until start has run.
    TADIFform& adif() { return *WindowBench::adif; }
    void openWindow() {
        // The window is opened through the main window's menu action and not by show, so what the
        // main window does around it, such as stopping its clock, is part of the test.
        form->CreateConvertADIF1->trigger();
        ASSERT_TRUE(adif().isVisible());
    }
    // The calls of the log `name` in file order.
    std::vector<std::string> calls(const std::string& name) {
        // A data set of its own reads the file from disk, independent of the grid and of the log
        // the main window has loaded. Field 3 is STATION.
        dbf::TZedirizDataSet ds;
        ds.SetTableName(name);
        ds.Open();
        std::vector<std::string> out;
        for (ds.First(); !ds.Eof() && !ds.IsEmpty(); ds.Next()) out.push_back(ds.FieldText(3));
        return out;
    }
};

}  // namespace

TEST(AdifWindow, ClockStandsWhileShownAndTheMainWindowComesBack) {
    AdifBench b;
    TForm1& f = b.start();
    f.show();
    // The clock must be running beforehand, or finding it stopped after the window opens would
    // prove nothing.
    ASSERT_TRUE(f.Timer1->enabled());
    b.openWindow();
    EXPECT_EQ(QStringLiteral("Log / ADIF Conversions"), b.adif().windowTitle());
    EXPECT_FALSE(f.Timer1->enabled());
    b.adif().Button6->click();
    EXPECT_FALSE(b.adif().isVisible());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.Timer1->enabled());
    b.adif().Help2->trigger();
    EXPECT_TRUE(b.boxes().last().startsWith(QLatin1String("ADIF file name must be 8 characters")));
}

TEST(AdifWindow, ImportAnsweredYesBuildsTheLogAndANewImportStartsEmpty) {
    AdifBench b;
    TForm1& f = b.start();
    f.show();
    b.openWindow();
    dbftest::WriteFile("Contest.adi", kTwoContacts);
    // The boxes are answered while click is still running, so the answers are queued first, in the
    // order they are needed: the file, then Yes to building the log.
    b.dialogs.answerNextFile(QString::fromStdString(b.folder.path("Contest.adi")));
    b.dialogs.answerNext(DialogButton::Yes);
    b.adif().BitBtn2->click();
    EXPECT_EQ((std::vector<std::string>{"QQ1XY", "QQ2AB"}), b.calls("Contest.dbf"));
    EXPECT_TRUE(b.folder.has("CONTEST.cdx"));
    EXPECT_EQ(QStringLiteral("2"), b.adif().Label6->caption());
    EXPECT_EQ(2, b.adif().staging().rowCount());
    EXPECT_TRUE(b.adif().windowTitle().contains(QLatin1String("\"Contest.dbf\" was created OK")));
    // isVisibleTo asks whether the control would show with its window, so the result does not
    // depend on the window being on screen at that moment.
    EXPECT_TRUE(b.adif().Button6->isVisibleTo(&b.adif()));
    EXPECT_TRUE(b.adif().CheckBox6->isVisibleTo(&b.adif()));
    EXPECT_FALSE(b.adif().Label9->isVisibleTo(&b.adif()));
    // The main window waits until this one is left.
    EXPECT_FALSE(f.isVisible());
    b.adif().CheckBox6->click();
    EXPECT_TRUE(b.adif().Memo3->toPlainText().contains(QLatin1String("<CALL:5>QQ2AB")));

    // A second, smaller file: the grid holds its one record only.
    dbftest::WriteFile("one.adi", "<EOH><CALL:4>QQ9Z<QSO_DATE:8>20240103<EOR>");
    b.dialogs.answerNextFile(QString::fromStdString(b.folder.path("one.adi")));
    b.dialogs.answerNext(DialogButton::Yes);
    b.adif().BitBtn2->click();
    // A grid that kept the first import would hold three rows here, and its old contacts would go
    // into one.dbf as well.
    EXPECT_EQ(1, b.adif().staging().rowCount());
    EXPECT_EQ((std::vector<std::string>{"QQ9Z"}), b.calls("one.dbf"));
    b.adif().Exit1->trigger();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.Timer1->enabled());
    // An answer left over would mean that an expected question was not asked.
    EXPECT_TRUE(b.dialogs.allAnswersUsed());
}

TEST(AdifWindow, AnsweredNoTheEditedGridIsBuiltByTheButton) {
    AdifBench b;
    b.start().show();
    b.openWindow();
    dbftest::WriteFile("edit.adi", kTwoContacts);
    b.dialogs.answerNextFile(QString::fromStdString(b.folder.path("edit.adi")));
    b.dialogs.answerNext(DialogButton::No);
    b.adif().BitBtn2->click();
    EXPECT_FALSE(b.folder.has("edit.dbf"));
    EXPECT_TRUE(b.boxes().last().startsWith(QLatin1String("You clicked no.")));
    // click also works on a hidden button, so the button's being offered to the operator is
    // checked separately. The test stops here if it is not.
    ASSERT_TRUE(b.adif().Button1->isVisibleTo(&b.adif()));
    StagingModel& grid = b.adif().staging();
    // A bad time is named by its row and nothing is written ...
    grid.setData(grid.index(1, sTime), QStringLiteral("2599"), Qt::EditRole);
    b.adif().Button1->click();
    EXPECT_TRUE(b.boxes().last().startsWith(QLatin1String("Row 2 could not be converted")));
    EXPECT_FALSE(b.folder.has("edit.dbf"));
    EXPECT_TRUE(b.form->isVisible());
    EXPECT_TRUE(b.form->Timer1->enabled());
    // ... and once corrected, the edited call goes into the log.
    grid.setData(grid.index(1, sTime), QStringLiteral("1300"), Qt::EditRole);
    grid.setData(grid.index(0, sCall), QStringLiteral("QQ1ZZ"), Qt::EditRole);
    b.adif().Button1->click();
    EXPECT_EQ((std::vector<std::string>{"QQ1ZZ", "QQ2AB"}), b.calls("edit.dbf"));
}

TEST(AdifWindow, BadFilesTheLoadedLogAndTheOverwriteQuestionLeaveLogsAsTheyWere) {
    AdifBench b;
    // The configuration names mylog.dbf as the default log, so the file has to exist before the
    // main window starts if it is to be loaded.
    logtest::WriteGeneratedLog("mylog.dbf", 3);
    TForm1& f = b.start();
    f.show();
    b.openWindow();
    dbftest::WriteFile("Keep.dbf", "not touched");
    dbftest::WriteFile("keep.adi", kTwoContacts);
    // The text begins with a zero byte, so its length of seven is given; as a plain C string it
    // would be empty and test the wrong case.
    dbftest::WriteFile("binary.adi", std::string("\0\1\2\3ELF", 7));
    dbftest::WriteFile("empty.adi", "");
    dbftest::WriteFile("cut.adi", "<EOH><CALL:5>QQ1XY<EOR><CALL:5>QQ");
    struct Case {
        const char* file;
        const char* says;
    };
    for (const Case& c : {Case{"binary.adi", "binary data"}, Case{"empty.adi", "no ADIF records"},
                          Case{"cut.adi", "cut short"}}) {
        // The main window is hidden and its clock stopped again in each round. The checks then
        // show that this refusal brought them back, not the one before. A file choice alone is
        // scripted, as these files are refused before the question about building.
        f.hide();
        f.Timer1->setEnabled(false);
        b.dialogs.answerNextFile(QString::fromStdString(b.folder.path(c.file)));
        b.adif().BitBtn2->click();
        EXPECT_TRUE(b.boxes().last().contains(QLatin1String(c.says))) << b.boxes().last().toStdString();
        EXPECT_TRUE(f.isVisible()) << c.file;
        EXPECT_TRUE(f.Timer1->enabled()) << c.file;
        EXPECT_TRUE(b.adif().Button6->isVisibleTo(&b.adif()));
    }
    // Declining the overwrite question keeps the old file.
    b.dialogs.answerNextFile(QString::fromStdString(b.folder.path("keep.adi")));
    // Yes starts the build and No declines the overwrite that follows.
    b.dialogs.answerNext(DialogButton::Yes);
    b.dialogs.answerNext(DialogButton::No);
    b.adif().BitBtn2->click();
    EXPECT_EQ(QStringLiteral("Table exists.  Do you want to overwrite?"), b.boxes().last());
    EXPECT_EQ("not touched", b.file("Keep.dbf"));
    // A table under another name would be a remnant of the declined build.
    for (const std::string& name : b.folder.files())
        EXPECT_TRUE(name.find(".dbf") == std::string::npos || name == "Keep.dbf" || name == "mylog.dbf") << name;
    EXPECT_TRUE(b.dialogs.allAnswersUsed());

    // The loaded log is never replaced by an import.
    b.dialogs.answerNextFile(QString::fromStdString(b.folder.path("mylog.adi")));
    // The log's name comes from the ADIF file's name, so mylog.adi aims at mylog.dbf, which is
    // loaded. The import must refuse before it writes, and the bytes are compared to prove it.
    dbftest::WriteFile("mylog.adi", kTwoContacts);
    const std::string before = b.file("mylog.dbf");
    b.adif().BitBtn2->click();
    EXPECT_TRUE(b.boxes().last().contains(QLatin1String("Unload the log \"mylog.dbf\""))) << b.boxes().last().toStdString();
    EXPECT_EQ(before, b.file("mylog.dbf"));
}

// The grid waits for the edited-file button while the operator may load
// the very log it would replace: the button refuses it as the import does.
TEST(AdifWindow, TheEditedGridNeverReplacesTheLogLoadedMeanwhile) {
    AdifBench b;
    logtest::WriteGeneratedLog("mylog.dbf", 3);
    logtest::WriteGeneratedLog("other.dbf", 3);
    TForm1& f = b.start();
    f.show();
    b.openWindow();
    dbftest::WriteFile("other.adi", kTwoContacts);
    b.dialogs.answerNextFile(QString::fromStdString(b.folder.path("other.adi")));
    // Answering No keeps the two contacts in the grid for other.dbf. At this point other.dbf is
    // not loaded, so the import itself has no cause to refuse.
    b.dialogs.answerNext(DialogButton::No);
    b.adif().BitBtn2->click();
    b.adif().Button6->click();
    b.pick(QStringLiteral("other.dbf"));
    ASSERT_EQ("other.dbf", f.logTable.LoadedName());
    const std::string before = b.file("other.dbf");
    b.openWindow();
    // This Yes may stay unused when the button refuses first, so the test does not check that the
    // answers were used up.
    b.dialogs.answerNext(DialogButton::Yes);  // the overwrite question, should it come
    ASSERT_TRUE(b.adif().Button1->isVisibleTo(&b.adif()));
    b.adif().Button1->click();
    EXPECT_TRUE(b.boxes().last().contains(QLatin1String("Unload the log \"other.dbf\""))) << b.boxes().last().toStdString();
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary tables.
    EXPECT_TRUE(before == b.file("other.dbf")) << "the loaded log was replaced";
    EXPECT_TRUE(f.isVisible());
}

TEST(AdifWindow, ExportWritesTheChosenLogInTheFolder) {
    AdifBench b;
    b.start();
    b.openWindow();
    // An empty optional plays the operator who closes the file choice without picking a file.
    b.dialogs.answerNextFile(std::nullopt);
    b.adif().BitBtn1->click();
    EXPECT_EQ(QStringLiteral("Open logbook file was cancelled,"), b.boxes().last());
    dbftest::WriteFile("expedition.adi", kTwoContacts);
    b.dialogs.answerNextFile(QString::fromStdString(b.folder.path("expedition.adi")));
    b.dialogs.answerNext(DialogButton::Yes);
    b.adif().BitBtn2->click();
    ASSERT_TRUE(b.folder.has("expedition.dbf"));
    b.dialogs.answerNextFile(QString::fromStdString(b.folder.path("expedition.dbf")));
    // CheckBox1 selects the txt extension. The base name is cut from expedition to expediti as
    // well, so two boxes appear, and the cut is announced before the result.
    b.adif().CheckBox1->setChecked(true);
    b.adif().BitBtn1->click();
    const QStringList boxes = b.boxes();
    EXPECT_EQ(QStringLiteral("File name truncated. QORlog file names are limited to 8 characters."), boxes[boxes.size() - 2]);
    EXPECT_EQ(QStringLiteral("expedition.dbf was converted to ADIF as expediti.txt"), boxes.last());
    const std::string text = b.file("expediti.txt");
    // Finding the text at position 0 means that the file starts with it.
    EXPECT_EQ(0u, text.find("QORlog Version 1.01\r\n"));
    // The imported file had no reports; the import filled in 1 for both, and the export writes
    // that value out with length 1.
    EXPECT_NE(std::string::npos, text.find("<CALL:5>QQ2AB<RST_SENT:1>1<RST_RCVD:1>1<FREQ:5>7.010<MODE:3>SSB"));
}

// The country list is read only when an XMLOG file is built: without it the
// import still builds, with the countries "unknown"; with it, the names.
TEST(AdifWindow, XmlogImportReadsTheCountryListOnlyWhenNeeded) {
    // The bench puts the configuration and cty.dat in the folder but no countrycodes2.txt, so the
    // first build takes place without the list.
    AdifBench b;
    b.start().show();
    b.openWindow();
    b.adif().CheckBox3->setChecked(true);
    dbftest::WriteFile("xm.adi", "<EOH><CALL:4>VE3A<DXCC:1>1<QTH:7>Toronto<QSO_DATE:8>20240101<EOR>");
    b.dialogs.answerNextFile(QString::fromStdString(b.folder.path("xm.adi")));
    b.dialogs.answerNext(DialogButton::Yes);
    b.adif().BitBtn2->click();
    EXPECT_TRUE(b.boxes().contains(QStringLiteral(
        "countrycodes2.txt is missing or empty in the logbook's folder, so the countries of this XMLOG file are "
        "written as \"unknown\".")));
    // A new data set is opened on each call, so the second reading sees the rebuilt file. Toronto
    // stands in CITY both times, since the QTH text moves there whether or not the country is
    // found.
    auto qth = [&] {
        dbf::TZedirizDataSet ds;
        ds.SetTableName("xm.dbf");
        ds.Open();
        ds.First();
        return ds.FieldText(ds.FieldIndex("QTH")) + "|" + ds.FieldText(ds.FieldIndex("CITY"));
    };
    EXPECT_EQ("unknown|Toronto", qth());
    // The list is written after the window was opened and the first build made, so it must be read
    // at build time. It spells the number 001 where the file has 1, and the two still match; the
    // quotes around Canada do not reach the log.
    dbftest::WriteFile("countrycodes2.txt", "PREFIX\t\"ENTITY\"\tCONT\tITU\tCQ\tDXCC\r\nVE\t\"Canada\"\tNA\t9\t5\t001\r\n");
    b.dialogs.answerNextFile(QString::fromStdString(b.folder.path("xm.adi")));
    b.dialogs.answerNext(DialogButton::Yes);
    b.dialogs.answerNext(DialogButton::Yes);  // replace the first build
    b.adif().BitBtn2->click();
    EXPECT_EQ("Canada|Toronto", qth());
    EXPECT_TRUE(b.dialogs.allAnswersUsed());
}
