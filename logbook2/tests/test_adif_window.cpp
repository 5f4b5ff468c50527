// The ADIF window with the logbook window: the two Maintenance items, export,
// import into the staging grid, building and reviewing a new logbook.
#include "AdifExport.h"
#include "QOR_ADIF.h"
#include "WindowFixture.h"

#include "AdifSamples.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QSet>
#include <QProgressBar>
#include <QTableView>

using namespace zent;
using namespace zent::log2;
using namespace zent::log2::testing;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so comparing the
// result with known text also fails when the file is missing.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly empties an existing file first, so the bytes given become its whole
// content. ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
// helper: the failure is recorded, but the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The frequency and the band agree (14.205 lies in the 20 metre band), so only the call sign and
// the ID tell two contacts apart.
TQsoRecord contact(const QString& call, qint64 id) {
    TQsoRecord r;
    r.STATION = call;
    r.ID = id;
    r.DATE = QDate(2014, 3, 14);
    r.TIME = QStringLiteral("20:31");
    r.FREQ = QStringLiteral("14.205");
    r.BAND = 20;
    r.MODE = QStringLiteral("USB");
    return r;
}

// The logbook window on "mylog.cds" (two contacts) with the ADIF window beside it.
struct AdifBench : WindowBench {
    std::unique_ptr<TADIFform> adif;

    // The contacts are appended before start(), so the logbook window finds them in the file. The
    // ADIF window shares the bench's scripted dialogs: answers queued there serve its questions,
    // and its messages land in the same records. The form gets a plain pointer, while the bench
    // keeps ownership of the window.
    AdifBench() {
        LogbookStore s;
        s.open(logbooks() + "mylog.cds");
        s.appendMany({contact("K1AB", 1), contact("K2CD", 2)});
        start(false);
        adif = std::make_unique<TADIFform>(programDir, dialogs);
        form->setAdifWindow(adif.get());
        form->show();
    }

    // The path ends in a slash because callers append a bare file name to it; a test that needs
    // the folder alone chops the slash off.
    QString logbooks() const { return programDir + "logbooks/"; }
    // Searches from the oldest record, because a message usually follows the file dialog and
    // last() would then return that message. The result is nullptr when no file dialog was opened.
    const ScriptedDialogs::Record* firstFileChoice() const {
        for (const auto& r : dialogs.records())
            if (r.kind == DialogKind::File) return &r;
        return nullptr;
    }
    // Opens the file in a store of its own, so the number comes from the disk and not from what a
    // window holds in memory. A result of -1 means the file could not be opened as a logbook,
    // which keeps it apart from an empty logbook, 0.
    int logbookCount(const QString& name) const {
        LogbookStore s;
        return s.open(logbooks() + name) == LogbookStore::OpenResult::Opened ? s.count() : -1;
    }
    // Imports `files` (paths) through the window.
    void import(const QStringList& files) {
        // The order matters: the menu handler puts the window in its import direction, and the
        // file answer must be queued before the click, which asks for it at once.
        form->ConvertADIF1Click();
        dialogs.answerNextFiles(files);
        adif->BitBtn3->click();
        // The raw text may still be loading when the click returns, so checks on Memo3 have to
        // wait for it.
        waitFor([this] { return !adif->rawTextLoading(); });
    }
};

} // namespace

// Each direction gets a bench of its own, because opening the window for one of them disables both
// menu items.
TEST(AdifWindow, TheMaintenanceItemsOpenItForOneDirectionAndLeavingItShowsTheLogbook) {
    AdifBench b;
    ASSERT_TRUE(b.form->CreateADIF1->isEnabled());
    b.form->CreateADIF1->trigger();
    EXPECT_TRUE(b.adif->isVisible());
    EXPECT_FALSE(b.form->isVisible());
    EXPECT_TRUE(b.adif->BitBtn1->isVisible());
    EXPECT_FALSE(b.adif->BitBtn3->isVisible());
    EXPECT_FALSE(b.adif->Button1->isVisible());
    EXPECT_FALSE(b.adif->CheckBox2->isVisible());
    EXPECT_FALSE(b.form->CreateADIF1->isEnabled());
    EXPECT_FALSE(b.form->ConvertADIF1->isEnabled());
    EXPECT_EQ(b.adif->windowTitle(), "ZENT / ADIF Conversions");

    b.adif->Exit1->trigger();
    EXPECT_TRUE(b.form->isVisible());
    EXPECT_FALSE(b.adif->isVisible());
    EXPECT_TRUE(b.dialogs.last()->text.startsWith("After creating an ADIF or converting an ADIF, ZENT must be shut-down"));

    AdifBench c;
    c.form->ConvertADIF1->trigger();
    EXPECT_FALSE(c.adif->BitBtn1->isVisible());
    EXPECT_TRUE(c.adif->BitBtn3->isVisible());
    EXPECT_TRUE(c.adif->CheckBox2->isVisible());
    EXPECT_FALSE(c.form->isVisible());
    c.adif->close(); // the close box brings the logbook back too
    EXPECT_TRUE(c.form->isVisible());

    // The window is closed by now, so isVisible() would be false for each of its children.
    // isVisibleTo() asks whether the memo would show if the window did, which lets the help item
    // be tested as a toggle.
    c.adif->Help2->trigger();
    EXPECT_TRUE(c.adif->Memo1->isVisibleTo(c.adif.get()));
    c.adif->Help2->trigger();
    EXPECT_FALSE(c.adif->Memo1->isVisibleTo(c.adif.get()));
}

// One bench runs through five exports in turn, so the files and tick boxes left by one step are
// still there for the next.
TEST(AdifWindow, ExportWritesTheChosenLogbookBesideIt) {
    AdifBench b;
    b.form->CreateADIF1Click();
    b.dialogs.answerNextFiles(QStringList{b.logbooks() + "mylog.cds"});
    b.adif->BitBtn1->click();
    const auto* choice = b.firstFileChoice();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->title, "ZENT Logbook File to Convert");
    EXPECT_EQ(choice->file.folder, b.logbooks().chopped(1)); // the dialog starts in the logbooks folder
    EXPECT_EQ(b.dialogs.last()->text, "mylog.cds was converted to ADIF as mylog.adi");
    EXPECT_EQ(b.dialogs.last()->kind, DialogKind::Information);
    EXPECT_EQ(b.adif->StaticText1->caption(), "Finished converting Logbook to an ADIF.");
    EXPECT_EQ(b.adif->StatusBar1->panelText(2), "File : mylog.cds");
    // A finished export locks the import button; the cancelled export further down leaves both
    // buttons enabled.
    EXPECT_FALSE(b.adif->BitBtn3->isEnabled());
    EXPECT_TRUE(b.adif->DBGrid2->isVisibleTo(b.adif.get()));
    EXPECT_EQ(b.adif->DBGrid2->model()->rowCount(), 2);
    const QByteArray written = fileBytes(b.logbooks() + "mylog.adi");
    // The expected bytes come from converting the open logbook's store again, so this checks that
    // the file holds the whole conversion and not how the ADIF text itself is formed.
    EXPECT_EQ(written, adifOfLogbook(b.form->store(), "mylog.cds"));
    EXPECT_EQ(b.logbookCount("mylog.cds"), 2); // read, never written

    // A second export asks before replacing; No keeps the old file.
    writeBytes(b.logbooks() + "mylog.adi", "old");
    b.dialogs.answerNextFiles(QStringList{b.logbooks() + "mylog.cds"});
    b.dialogs.answerNext(DialogButton::No);
    b.adif->BitBtn1->click();
    EXPECT_EQ(fileBytes(b.logbooks() + "mylog.adi"), "old");
    // Without this check the test would also pass if the export stopped before asking: the unused
    // No shows that the question never came.
    EXPECT_TRUE(b.dialogs.allAnswersUsed());

    // Ticked: a .txt file, and a long name is cut to 8 characters after saying so.
    QFile::copy(b.logbooks() + "mylog.cds", b.logbooks() + "contestlog12.cds");
    b.adif->CheckBox1->setChecked(true);
    b.dialogs.answerNextFiles(QStringList{b.logbooks() + "contestlog12.cds"});
    b.adif->BitBtn1->click();
    // Of the 12 characters in "contestlog12" the first 8 remain, "contestl", and the extension is
    // not counted. The whole list of texts is searched because other messages may follow this one.
    EXPECT_TRUE(b.dialogs.texts().contains("File name truncated. ZENT file names limited to 8 characters."));
    EXPECT_TRUE(QFile::exists(b.logbooks() + "contestl.txt"));

    // Cancel.
    b.dialogs.answerNextFiles(std::nullopt);
    b.adif->BitBtn1->click();
    EXPECT_EQ(b.adif->StatusBar1->panelText(2), "File : was cancelled");
    EXPECT_TRUE(b.adif->BitBtn1->isEnabled());
    EXPECT_TRUE(b.adif->BitBtn3->isEnabled());

    // A file that is no logbook is refused and nothing is written.
    writeBytes(b.logbooks() + "junk.cds", "not a logbook");
    const int boxes = int(b.dialogs.records().size());
    b.dialogs.answerNextFiles(QStringList{b.logbooks() + "junk.cds"});
    b.adif->BitBtn1->click();
    EXPECT_EQ(b.dialogs.last()->kind, DialogKind::Error);
    // The file dialog counts as a record too, so one refused export adds two: the choice and the
    // error.
    EXPECT_EQ(int(b.dialogs.records().size()), boxes + 2);
    EXPECT_FALSE(QFile::exists(b.logbooks() + "junk.adi"));
    EXPECT_EQ(fileBytes(b.logbooks() + "junk.cds"), "not a logbook");
}

// Follows one file through the whole path: import into the staging grid, build with Button3,
// review with Button14, then opening the result in the logbook window. It is skipped where the
// sample files are absent.
TEST(AdifWindow, ImportBuildAndReviewARealFileThatTheLogbookWindowThenOpens) {
    if (!zent::adif::testing::haveSamples()) GTEST_SKIP() << "the real ADIF files are not on this machine";
    AdifBench b;
    b.import({QString::fromStdString(zent::adif::testing::samplePath("skcc-logger.adi"))});
    const auto& choice = *b.firstFileChoice();
    EXPECT_EQ(choice.title, "Select ADI File");
    EXPECT_EQ(choice.file.filter, "ADI files|*.adi|Text files|*.txt|All files|*");
    EXPECT_EQ(b.adif->staging().rowCount(), 15);
    EXPECT_EQ(b.adif->StringGrid1->model()->headerData(3, Qt::Horizontal).toString(), "Station");
    EXPECT_EQ(b.adif->Label6->caption(), "16");
    EXPECT_EQ(b.adif->staging().rows().front()[sStation], "N2KPJ");
    EXPECT_TRUE(b.adif->Memo3->toPlainText().contains("<CALL:5>N2KPJ"));
    EXPECT_FALSE(b.adif->Memo3->toPlainText().contains("SKCCLogger")); // the header is not shown
    EXPECT_EQ(b.adif->StatusBar1->panelText(2), "File : skcc-logger.adi");
    // The reverse of the export case: after an import it is the export button that is locked.
    EXPECT_FALSE(b.adif->BitBtn1->isEnabled());
    // The build button appears only once there are rows to build from, and the click below depends
    // on it, hence the ASSERT.
    ASSERT_TRUE(b.adif->Button3->isVisibleTo(b.adif.get()));
    EXPECT_EQ(b.adif->StaticText1->caption(), " ADIF File was processed.  Check for accuracy, then > ");

    b.adif->Button3->click();
    // The logbook takes the base name of the ADIF file and lands in the logbooks folder; the count
    // is read back from disk.
    EXPECT_EQ(b.logbookCount("skcc-logger.cds"), 15);
    EXPECT_EQ(b.adif->StaticText1->caption(), "ADIF saved as: skcc-logger.cds");
    EXPECT_FALSE(b.adif->BitBtn3->isVisibleTo(b.adif.get()));
    ASSERT_TRUE(b.adif->Button14->isVisibleTo(b.adif.get()));
    b.adif->Button14->click();
    EXPECT_EQ(b.adif->reviewLogbook().count(), 15);
    EXPECT_EQ(b.adif->DBGrid1->model()->rowCount(), 15);
    EXPECT_EQ(b.adif->DBGrid1->model()->headerData(fSPARE1, Qt::Horizontal).toString(), "NAME");
    EXPECT_EQ(b.adif->StaticText1->caption(), " Review the created logbook below and then File>EXIT.");

    // The ADIF window is left first, which brings the logbook window back; that window then opens
    // the new file by its bare name.
    b.adif->Exit1Click();
    b.form->Button16Click("skcc-logger.cds");
    EXPECT_EQ(b.form->store().count(), 15);
    // Rows count from 0, so row 14 is the last of the 15 contacts.
    EXPECT_EQ(b.form->store().row(14).STATION, "VE9VIC");
}

// The name of the imported file decides which logbook the build would write, so "mylog.adi" aims
// at the open "mylog.cds" and "other.adi" at a logbook that merely exists.
TEST(AdifWindow, BuildNeverReplacesTheOpenLogbookAndAsksBeforeReplacingAnother) {
    AdifBench b;
    const QString adi = b.programDir + "mylog.adi";
    writeBytes(adi, "<CALL:4>W1XY<QSO_DATE:8>20210310<TIME_ON:4>1915<FREQ:5>7.050<EOR>");
    b.import({adi});
    b.adif->Button3->click();
    EXPECT_TRUE(b.dialogs.last()->text.contains("mylog.cds is the logbook in use"));
    EXPECT_EQ(b.logbookCount("mylog.cds"), 2);
    // Both the file and the window's own store must still hold the two contacts.
    EXPECT_EQ(b.form->store().count(), 2);
    EXPECT_FALSE(b.adif->Button14->isVisibleTo(b.adif.get()));

    // Another logbook of that name: asked, No keeps it, Yes replaces it.
    AdifBench c;
    // The existing logbook is created empty so that the counts tell the outcomes apart: 0 means it
    // was kept, 1 means it was replaced by the imported contact.
    LogbookStore::create(c.logbooks() + "other.cds");
    writeBytes(c.programDir + "other.adi", fileBytes(adi));
    c.import({c.programDir + "other.adi"});
    c.dialogs.answerNext(DialogButton::No);
    c.adif->Button3->click();
    EXPECT_EQ(c.logbookCount("other.cds"), 0);
    // The staged rows survive the No, so a second click can build without importing again.
    c.dialogs.answerNext(DialogButton::Yes);
    c.adif->Button3->click();
    EXPECT_EQ(c.logbookCount("other.cds"), 1);
    EXPECT_TRUE(c.dialogs.allAnswersUsed());
}

TEST(AdifWindow, ABadRowOrABadFileWritesNothing) {
    AdifBench b;
    const QString adi = b.programDir + "rows.adi";
    // The second contact has neither FREQ nor BAND on purpose: it is what the warning after the
    // successful build names.
    writeBytes(adi, "<CALL:4>W1XY<QSO_DATE:8>20210310<FREQ:5>7.050<EOR>\r\n<CALL:4>W2XY<QSO_DATE:8>20210311<EOR>\r\n");
    b.import({adi});
    ASSERT_EQ(b.adif->staging().rowCount(), 2);
    // The edit goes through the grid's model. Index 1 is the second row, which the message counts
    // from 1 and calls "Row 2".
    b.adif->staging().setData(b.adif->staging().index(1, sDate), "2021x311", Qt::EditRole);
    b.adif->Button3->click();
    EXPECT_EQ(b.dialogs.last()->text, "Row 2 could not be converted: the date \"2021x311\" is not a date (yyyymmdd). "
                                      "No logbook was written.");
    // The first row was valid, yet no file exists: a build writes all rows or none.
    EXPECT_FALSE(QFile::exists(b.logbooks() + "rows.cds"));
    EXPECT_EQ(b.adif->StringGrid1->currentIndex().row(), 1);

    // Corrected, it builds; the contact without frequency or band is named.
    b.adif->staging().setData(b.adif->staging().index(1, sDate), "20210311", Qt::EditRole);
    b.adif->Button3->click();
    EXPECT_EQ(b.logbookCount("rows.cds"), 2);
    // The contact without a band is still written, as the count of 2 shows; the message only names
    // its row.
    EXPECT_TRUE(b.dialogs.last()->text.startsWith("1 contacts have neither a frequency in a band nor a band (rows 2)"));

    // A binary file and a file without contacts: a clear message each, no rows, no build.
    AdifBench c;
    // The length is given because the data holds zero bytes: without it QByteArray would stop at
    // the first one, after 4 of the 11 bytes.
    writeBytes(c.programDir + "photo.adi", QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11));
    writeBytes(c.programDir + "empty.adi", "Log\r\n<EOH>\r\n");
    c.import({c.programDir + "photo.adi", c.programDir + "empty.adi"});
    QStringList errors;
    // Only errors are collected, since the file dialog is in the records too. Both must be there
    // in file order, so the first bad file does not stop the second from being read.
    for (const auto& r : c.dialogs.records())
        if (r.kind == DialogKind::Error) errors << r.text;
    EXPECT_EQ(errors, (QStringList{"photo.adi is not an ADIF file: it holds binary data.",
                                   "empty.adi holds no ADIF contacts."}));
    EXPECT_EQ(c.adif->staging().rowCount(), 0);
    EXPECT_FALSE(c.adif->Button3->isVisibleTo(c.adif.get()));
    // Listing the folder catches a logbook written under any name, not just the two expected ones.
    EXPECT_EQ(QDir(c.logbooks()).entryList({"*.cds"}), QStringList{"mylog.cds"});
    EXPECT_EQ(c.form->store().count(), 2);
}

TEST(AdifWindow, SeveralFilesFillOneGridAndTheLogbookIsNamedAfterTheFirst) {
    AdifBench b;
    // Covers a header ended by a lower-case <eoh>, a space in the name and an upper-case
    // extension. It gives two contacts, and b.txt, which has no header, gives two more.
    writeBytes(b.programDir + "a log.ADI", "hdr <eoh><CALL:4>W1XY<FREQ:5>7.050<EOR><CALL:4>W2XY<FREQ:5>7.050<EOR>");
    // The last value announces 4 characters and has all 4, "7.05", so the contact is whole
    // although its end mark is missing.
    writeBytes(b.programDir + "b.txt", "<CALL:4>W3XY<FREQ:5>7.050<EOR><CALL:4>W4XY<FREQ:4>7.05");
    b.import({b.programDir + "a log.ADI", b.programDir + "b.txt"});
    // b.txt's last contact has no <eor> but every value whole: it is read, and said.
    EXPECT_EQ(b.adif->staging().rowCount(), 4);
    EXPECT_TRUE(b.dialogs.last()->text.startsWith("b.txt ended without <eor>"));
    EXPECT_EQ(b.dialogs.last()->kind, DialogKind::Warning);
    b.adif->Button3->click();
    EXPECT_EQ(b.logbookCount("a log.cds"), 4);
}

// The names are checked as Qt's accessibility interface reports them, over the controls that can
// take the focus.
TEST(AdifWindow, EveryControlHasItsOwnNameForScreenReadersAndTheWindowFitsTheScreen) {
    AdifBench b;
    b.form->ConvertADIF1Click();
    // No single direction shows all of these controls, so they are shown by hand; otherwise the
    // loop would pass over the hidden ones and the size would be taken without them.
    for (QWidget* w : {static_cast<QWidget*>(b.adif->Button1), static_cast<QWidget*>(b.adif->Button3),
                       static_cast<QWidget*>(b.adif->Button14), static_cast<QWidget*>(b.adif->Memo1),
                       static_cast<QWidget*>(b.adif->DBGrid1), static_cast<QWidget*>(b.adif->DBGrid2)})
        w->show(); // every control the window can show
    QSet<QString> names;
    for (QWidget* w : b.adif->findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(b.adif.get()) || w->objectName().isEmpty()) continue;
        if (w->objectName().startsWith("qt_")) continue; // Qt's own parts of a control
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_TRUE(a) << w->objectName().toStdString();
        const QString name = a->text(QAccessible::Name).trimmed();
        EXPECT_FALSE(name.isEmpty()) << w->objectName().toStdString();
        // A name equal to the object name, such as "Button3", would tell a listener nothing.
        EXPECT_NE(name, w->objectName());
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
    }
    // Guards the loop itself: if its filters skipped nearly everything, the checks inside would
    // pass without testing much.
    EXPECT_GE(names.size(), 12);
    const QSize least = b.adif->minimumSizeHint();
    EXPECT_LE(least.width(), 1366);
    EXPECT_LE(least.height(), 768);
}
