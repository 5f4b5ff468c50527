/*
 * Drives the logbook's main window through its handlers and widgets, and checks what it shows,
 * says, stores and writes to its settings file. A test builds its own WindowBench, puts in place
 * what the window must find at its start, such as settings lines, logbook files or country data,
 * and then calls start, which returns the window. Radio values go in through tune and operator
 * input through type or a field's setText. The answer to a question is queued with answerNext
 * before the click that raises it. Results are read back from the widgets, the recorded boxes and
 * speech, the open store and files in programDir.
 */
#include "WindowFixture.h"

#include "InstanceEndpoint.h"
#include "LinkClient.h"
#include "LogCountry.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QTest>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTableView>

#include <future>

using namespace zent;
using namespace zent::log2;
using namespace zent::log2::testing;

namespace {
// An empty store gives nullopt, so row is not asked for index -1. Rows are kept in the order they
// were logged, so the last index is the newest contact. Callers check the count or the optional
// before they use the arrow operator.
std::optional<TQsoRecord> lastContact(TForm1& f) {
    if (!f.store().count()) return std::nullopt;
    return f.store().row(f.store().count() - 1);
}
} // namespace

// No logbook has been picked by hand here, so panel 1 reads " LogBook: " with a leading space.
// After a choice from the list the same panel reads "Current Log: " instead, and other tests rely
// on that difference.
TEST(LogbookWindow, StartsWithTheDefaultLogbookAndTheSettings) {
    WindowBench b;
    TForm1& f = b.start();
    EXPECT_EQ(f.windowTitle(), "ZENT Log II");
    EXPECT_TRUE(f.store().isOpen());
    EXPECT_EQ(f.StatusBar1->panelText(0), " Version 2.02");
    EXPECT_EQ(f.StatusBar1->panelText(1), " LogBook: mylog.cds");
    EXPECT_EQ(f.Label11->caption(), "N0CALL");
    EXPECT_EQ(f.Label16->caption(), "0");
    EXPECT_TRUE(f.CheckBox2->checked());
    EXPECT_EQ(f.PageControl1->activePageIndex(), 0);
    EXPECT_TRUE(b.dialogs.records().empty());
}

// Three starts that must end with no store open, each in its own block with its own bench and its
// own logbook name in the settings. The window itself still starts each time, and a box tells the
// operator about the logbook.
TEST(LogbookWindow, MissingOrForeignDefaultLogbook) {
    {
        WindowBench b(configLines("0", "gone.cds"));
        TForm1& f = b.start();
        EXPECT_FALSE(f.store().isOpen());
        EXPECT_EQ(b.dialogs.texts(), QStringList{"Could not find logbook"});
        // Nothing is shown as open when nothing is.
        EXPECT_EQ(f.StatusBar1->panelText(1), " LogBook: None Loaded");
    }
    {
        // An old binary logbook: refused with the way across, and left byte for byte.
        WindowBench b(configLines("0", "old.cds"));
        // The length 8 has to be given because the literal holds zero bytes; without it QByteArray
        // would stop at the first one, after five bytes.
        const QByteArray old = QByteArray("\x96\x19\xE0\xBD\x01\x00\x00\x00", 8) + QByteArray(300, 'x');
        QFile file(b.programDir + "logbooks/old.cds");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
        file.close();
        TForm1& f = b.start();
        EXPECT_FALSE(f.store().isOpen());
        ASSERT_EQ(b.dialogs.records().size(), 1u);
        EXPECT_TRUE(b.dialogs.last()->text.contains("ADIF"));
        EXPECT_EQ(f.StatusBar1->panelText(1), " LogBook: None Loaded");
        // With no logbook open, a full logging attempt and a close are run on purpose. Neither may
        // create, convert or append to the refused file, which the byte comparison below proves.
        b.tune("14.20000");
        f.LogEdit3->setText("W1AW");
        f.BitBtn2Click();
        f.close();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), old);
    }
    {
        // Line 7 names a path: only plain names inside logbooks/ are opened.
        WindowBench b(configLines("0", "../ConfigLog.cfg"));
        // The path does lead to a file that exists, the settings file one folder up, so the
        // refusal comes from the form of the name and not from a failed search.
        TForm1& f = b.start();
        EXPECT_FALSE(f.store().isOpen());
        EXPECT_EQ(b.dialogs.texts(), QStringList{"Could not find logbook"});
    }
}

TEST(LogbookWindow, ChoosingALogbookFromTheList) {
    WindowBench b;
    // Both files are made before the start by the same call, so they differ only in name. That
    // shows dummy.cds is refused for its name and not for its content.
    LogbookStore::create(b.programDir + "logbooks/dummy.cds");
    LogbookStore::create(b.programDir + "logbooks/second.cds");
    TForm1& f = b.start();
    // The refusal also closes mylog.cds, which was open since the start. The panel therefore has
    // to fall back to None Loaded rather than go on naming the earlier logbook.
    f.Button16Click("dummy.cds");
    EXPECT_FALSE(f.store().isOpen());
    EXPECT_TRUE(b.spoke("Cannot use this file."));
    EXPECT_EQ(f.StatusBar1->panelText(1), " LogBook: None Loaded");

    f.Button16Click("second.cds");
    EXPECT_TRUE(f.store().isOpen());
    EXPECT_EQ(f.currentLogName(), "second.cds");
    EXPECT_EQ(f.StatusBar1->panelText(1), "Current Log: second.cds");
    EXPECT_TRUE(b.spoke("Current Log is second.cds"));
    // The list is in name order and still offers dummy.cds; the refusal happens when it is chosen,
    // not when the list is filled.
    const QStringList listed = f.FileListBox1->items();
    EXPECT_EQ(listed, (QStringList{"dummy.cds", "mylog.cds", "second.cds"}));
}

// The frequency is cut to three decimals for the label and also picks the band, while the mode
// picks the default reports: 599 for CW and 59 for USB.
TEST(LogbookWindow, RadioItemsSetFrequencyBandModeAndReports) {
    WindowBench b;
    TForm1& f = b.start();
    b.tune("14.20000", "CW , 400 , 1000 , 100");
    EXPECT_EQ(f.Label4->caption(), "14.200");
    EXPECT_EQ(f.LogEdit7->text(), "20");
    EXPECT_EQ(f.Label5->caption(), "CW");
    EXPECT_EQ(f.LogEdit4->text(), "599");
    EXPECT_EQ(f.LogEdit5->text(), "599");

    b.tune("5.35700", "USB , 300 , 2700 , 100");
    EXPECT_EQ(f.Label4->caption(), "5.357");
    // The 20 is left from 14.200 and does not belong to 5.357. The field alone is thus no proof of
    // a valid band, and logging on such a frequency is refused, as the test of refused cases
    // shows.
    EXPECT_EQ(f.LogEdit7->text(), "20"); // 60 m is not in the table
    EXPECT_EQ(f.LogEdit4->text(), "59");
    EXPECT_EQ(f.Label5->caption(), "USB");

    // A frequency that is no number changes nothing and shows no box.
    f.DdeClientItem1Change("garbage");
    EXPECT_EQ(f.Label4->caption(), "5.357");
    EXPECT_TRUE(b.dialogs.records().empty());
}

// The bench clock stands at 20:30 on March 14, 2014. Adding 6 hours gives 02:30 on March 15, so
// the date must be taken from the shifted time and not from the local day.
TEST(LogbookWindow, UtcClockWithOffsetAcrossMidnight) {
    WindowBench b(configLines("6"));
    TForm1& f = b.start();
    f.Timer1->trigger();
    EXPECT_EQ(f.Label1->caption(), "02:30");
    EXPECT_EQ(f.StatusBar1->panelText(2), "03/15/2014    02:30");
}

// "six" is no number, so the offset becomes 0 and the label shows the bench clock unshifted,
// 20:30. The complaint must come once over all five ticks, since a box at each tick would make the
// window unusable.
TEST(LogbookWindow, BadOffsetFallsBackOnceNotEveryTick) {
    WindowBench b(configLines("six"));
    TForm1& f = b.start();
    for (int i = 0; i < 5; ++i) f.Timer1->trigger();
    EXPECT_EQ(b.dialogs.records().size(), 1u);
    EXPECT_EQ(f.utcOffsetHours(), 0);
    EXPECT_EQ(f.Label1->caption(), "20:30");
}

// Logs two contacts in one run, to cover the first ID of an empty logbook and the next one after
// it. The clock is moved between them, so both sides of midnight are covered with the same offset
// of 6.
TEST(LogIt, FirstAndLaterIdsAndTheRecord) {
    WindowBench b(configLines("6"));
    TForm1& f = b.start();
    b.tune("14.20500", "USB , 300 , 2700 , 100");
    f.LogEdit3->setText("K5ABC");
    f.Edit3->setText("ROBERTO FRANCISCO DE LA VEGA"); // 28 characters
    f.LogEdit9->setText("TULSA");
    f.logedit10->setText("EM15");
    // The question comes up inside BitBtn2Click, so its answer must be waiting before the call.
    b.dialogs.answerNext(DialogButton::Yes);
    f.BitBtn2Click();
    ASSERT_EQ(f.store().count(), 1);
    const auto r = lastContact(f);
    EXPECT_EQ(r->ID, 1);
    EXPECT_EQ(r->STATION, "K5ABC");
    // The name is cut to its first 19 characters: "ROBERTO " is 8, "FRANCISCO " brings it to 18,
    // and the D of "DE" is the last one kept.
    EXPECT_EQ(r->SPARE1, "ROBERTO FRANCISCO D");
    EXPECT_EQ(r->DATE, QDate(2014, 3, 15));
    EXPECT_EQ(r->TIME, "02:30");
    EXPECT_EQ(r->BAND, 20);
    EXPECT_EQ(r->FREQ, "14.205");
    EXPECT_EQ(r->MODE, "USB");
    EXPECT_EQ(r->NRSENT, "59");
    EXPECT_EQ(r->GRIDSQR, "EM15");
    EXPECT_EQ(r->OPERATR, "N0CALL");
    EXPECT_EQ(r->TXPWR, "100");
    EXPECT_EQ(b.dialogs.last()->text, "Log this contact?");
    EXPECT_TRUE(b.spoke("This contact was Logged."));
    // Fields emptied; reports and band stay.
    EXPECT_TRUE(f.LogEdit3->text().isEmpty());
    EXPECT_TRUE(f.Edit3->text().isEmpty());
    EXPECT_TRUE(f.logedit10->text().isEmpty());
    EXPECT_EQ(f.LogEdit4->text(), "59");
    EXPECT_EQ(f.LogEdit7->text(), "20");

    // 01:00 plus 6 hours is 07:00 on the same day, so this contact has the same UTC date as the
    // first although the local day has changed.
    b.now = QDateTime(QDate(2014, 3, 15), QTime(1, 0));
    b.tune("7.05000", "CW , 400 , 1000 , 100");
    f.LogEdit3->setText("W1AW");
    b.dialogs.answerNext(DialogButton::Yes);
    f.BitBtn2Click();
    ASSERT_EQ(f.store().count(), 2);
    EXPECT_EQ(lastContact(f)->ID, 2);
    EXPECT_EQ(lastContact(f)->NRSENT, "599");
    EXPECT_EQ(lastContact(f)->BAND, 40);
    EXPECT_EQ(lastContact(f)->DATE, QDate(2014, 3, 15));
    EXPECT_EQ(lastContact(f)->TIME, "07:00");
    EXPECT_EQ(f.model().rowCount(), 2);
}

// The shift goes back over midnight: 01:10 on March 15 minus 2 hours is 23:10 on March 14. Date
// and time in the record must come from the same shifted moment.
TEST(LogIt, UtcDateWithNegativeOffset) {
    WindowBench b(configLines("-2"));
    b.now = QDateTime(QDate(2014, 3, 15), QTime(1, 10));
    TForm1& f = b.start();
    b.tune("21.20000");
    f.LogEdit3->setText("JA1XYZ");
    b.dialogs.answerNext(DialogButton::Yes);
    f.BitBtn2Click();
    ASSERT_EQ(f.store().count(), 1);
    EXPECT_EQ(lastContact(f)->DATE, QDate(2014, 3, 14));
    EXPECT_EQ(lastContact(f)->TIME, "23:10");
}

// A contact that is not logged must leave the typed fields alone, so the operator can put the
// cause right and try again without retyping. Each case gets a fresh bench, so no band or answer
// carries over from the one before.
TEST(LogIt, RefusedCasesKeepTheFieldsSayWhyAndLogNothing) {
    struct Case {
        const char* what;
        const char* freq;       // nullptr: the radio never sent one
        DialogButton answer;
        const char* spoken;
    };
    // A null freq means the radio sends nothing, and the band field is then emptied as well. A
    // null spoken marks the cases where the operator answers Yes and the program itself refuses;
    // the other two are the operator's own refusals.
    const Case cases[] = {
        {"no frequency from the radio and no band typed", nullptr, DialogButton::Yes, nullptr},
        {"60 m is outside the band table", "5.35700", DialogButton::Yes, nullptr},
        {"answered No", "14.20000", DialogButton::No, "the contact was not Logged"},
        {"box closed", "14.20000", DialogButton::Cancel, "logging request"},
    };
    for (const auto& c : cases) {
        WindowBench b;
        TForm1& f = b.start();
        if (c.freq) b.tune(c.freq);
        else f.LogEdit7->setText(QString());
        f.LogEdit3->setText("K5ABC");
        f.Edit3->setText("BOB");
        b.dialogs.answerNext(c.answer);
        f.BitBtn2Click();
        EXPECT_EQ(f.store().count(), 0) << c.what;
        EXPECT_FALSE(b.spoke("This contact was Logged.")) << c.what;
        EXPECT_EQ(f.LogEdit3->text(), "K5ABC") << c.what;
        EXPECT_EQ(f.Edit3->text(), "BOB") << c.what;
        // For the operator's own refusals a spoken line is enough. When the program refuses after
        // a Yes, at least two boxes are expected, and the last must be the one that says the
        // contact was not logged.
        if (c.spoken) {
            EXPECT_TRUE(b.spoke(c.spoken)) << c.what;
        } else {
            // Said on screen and by the voice.
            ASSERT_GE(b.dialogs.records().size(), 2u) << c.what;
            EXPECT_TRUE(b.dialogs.last()->text.contains("not logged")) << c.what;
            EXPECT_TRUE(b.voice.rawTexts().last().contains("not logged")) << c.what;
        }
    }
    // An empty callsign is caught before the question is raised, so the hint is spoken and no box
    // appears.
    WindowBench b;
    TForm1& f = b.start();
    f.BitBtn2Click();
    EXPECT_TRUE(b.spoke("You must enter a callsign first."));
    EXPECT_TRUE(b.dialogs.records().empty());
}

// No answer is queued because no box may come up. The grid, county and Ten-Ten values are typed in
// but must not reach the record; county and Ten-Ten also stay in their fields for later use.
TEST(LogIt, CnfmLogLogsWithoutTheQuestionAndSkipsTheMoreFields) {
    WindowBench b;
    TForm1& f = b.start();
    b.tune("14.07000");
    f.CheckBox15->setChecked(true);
    f.LogEdit3->setText("G4ABC");
    f.logedit10->setText("IO91");
    f.Edit20->setText("SURREY");
    f.Edit22->setText("777");
    f.BitBtn2Click();
    EXPECT_TRUE(b.dialogs.records().empty());
    ASSERT_EQ(f.store().count(), 1);
    EXPECT_TRUE(lastContact(f)->GRIDSQR.isEmpty());
    EXPECT_TRUE(lastContact(f)->COUNTY.isEmpty());
    EXPECT_FALSE(lastContact(f)->TENTEN);
    EXPECT_EQ(lastContact(f)->BAND, 20);
    EXPECT_EQ(f.Edit20->text(), "SURREY"); // county, Ten-Ten and IOTA stay
    EXPECT_EQ(f.Edit22->text(), "777");
    EXPECT_TRUE(b.spoke("This contact was Logged."));
}

// The switch turns USB into PSK and leaves LSB as it is, so one contact is logged in each mode on
// the same frequency. The power typed on the set page is what the record gets.
TEST(LogIt, SsbAsPskAndPowerFromTheSetPage) {
    WindowBench b;
    TForm1& f = b.start();
    f.CheckBox7->setChecked(true);
    f.Edit18->setText("5");
    for (const char* mode : {"USB , 300 , 2700 , 100", "LSB , 300 , 2700 , 100"}) {
        b.tune("14.07000", mode);
        f.LogEdit3->setText("G4ABC");
        b.dialogs.answerNext(DialogButton::Yes);
        f.BitBtn2Click();
    }
    ASSERT_EQ(f.store().count(), 2);
    EXPECT_EQ(f.store().row(0).MODE, "PSK");
    EXPECT_EQ(f.store().row(1).MODE, "LSB");
    EXPECT_EQ(f.store().row(1).TXPWR, "5");
}

TEST(ContactEntry, TypingFiltersTheGridAndLightsDuplicatesOnTheSameBand) {
    WindowBench b;
    {
        // The rows are written before the start, in a block of their own, so this store is
        // destroyed before the window opens the same file.
        LogbookStore s;
        ASSERT_EQ(s.open(b.programDir + "logbooks/mylog.cds"), LogbookStore::OpenResult::Opened);
        const std::pair<const char*, qint64> rows[] = {{"K5ABC", 20}, {"K5XY", 40}, {"K5ABC", 40}, {"W1AW", 20}};
        qint64 id = 0;
        for (const auto& [call, band] : rows) {
            TQsoRecord r;
            r.STATION = call;
            r.BAND = band;
            r.ID = ++id;
            r.DATE = QDate(2020, 1, 1);
            // The ID is padded to two digits, so the times run from 10:01 to 10:04 and each row
            // differs from the others on the same date.
            r.TIME = QStringLiteral("10:%1").arg(id, 2, 10, QLatin1Char('0'));
            ASSERT_TRUE(s.append(r));
        }
    }
    TForm1& f = b.start();
    b.tune("14.20000");
    EXPECT_EQ(f.model().rowCount(), 4);
    // Two rows match, one on 20 m and one on 40 m. The grid shows both whatever the band, but the
    // banner needs a match on the tuned band, here the 20 m row.
    b.type("K5ABC");
    EXPECT_EQ(f.model().rowCount(), 2);
    EXPECT_FALSE(f.StaticText1->isHidden());
    b.tune("21.20000"); // no K5ABC on 15 m: the banner goes without retyping the call
    EXPECT_TRUE(f.StaticText1->isHidden());
    b.tune("7.03000");  // and comes back on 40 m
    EXPECT_FALSE(f.StaticText1->isHidden());
    b.tune("21.20000");
    b.type("K5ABC");
    EXPECT_TRUE(f.StaticText1->isHidden());

    f.CheckBox10->setChecked(false); // callsigns beginning with the text
    b.type("K5");
    EXPECT_EQ(f.model().rowCount(), 3);
    // No callsign begins with K5 and a quote, so the count drops from 3 to 0. The quote has to be
    // matched as plain text and must not end or break the filter.
    b.type("K5'");
    EXPECT_EQ(f.model().rowCount(), 0);

    f.CheckBox10->setChecked(true);
    b.type("");
    EXPECT_EQ(f.model().rowCount(), 4);

    // Searching by callsign works only while the sort is on DATE. Otherwise the typed text is
    // thrown away and the reason is spoken, so the field never shows a filter that is not in
    // force.
    f.ComboBox5->setText("BAND");
    f.LogEdit3->setText("W");
    EXPECT_TRUE(b.spoke("Sort must be on DATE."));
    EXPECT_TRUE(f.LogEdit3->text().isEmpty());
}

// A keyboard-only operator starts on the callsign and tabs through the
// entry fields in the order they are read, each named by its label.
TEST(ContactEntry, TabVisitsTheEntryFieldsInReadingOrderFromTheCallsign) {
    // The bench is not tuned here, because a linked radio hides the band and mode fields and they
    // would drop out of the tab order.
    WindowBench b;
    TForm1& f = b.start();
    f.show();
    QApplication::setActiveWindow(&f);
    // Focus arrives through the event loop after the window is activated, so it has to be waited
    // for before the first check.
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == f.LogEdit3; }));
    const std::pair<QWidget*, const char*> fields[] = {
        {f.LogEdit3, "Station"}, {f.Edit3, "Name"},     {f.LogEdit9, "City"}, {f.Edit4, "Remarks"},
        {f.LogEdit4, "Sent"},    {f.LogEdit5, "Rcvd"},  {f.LogEdit8, "QTH"},  {f.logedit10, "Grid"},
        // no radio is linked: its band and mode are typed
        {f.LogEdit7, "Band"},    {f.Edit7, "Mode"}};
    for (const auto& [field, label] : fields) {
        SCOPED_TRACE(label);
        EXPECT_EQ(QApplication::focusWidget(), field) << QApplication::focusWidget()->objectName().toStdString();
        EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), label);
        // Tab is sent after the checks, so each pass leaves the focus on the next field of the
        // table and the last one leaves it on the Log It button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), f.BitBtn2) << "then Log It";
    f.hide();
}

TEST(ContactEntry, CountryAndZonesFromCtyDat) {
    // The expected values depend on an installed country file, so without one the test is skipped
    // rather than failed. The tests further down bring their own data and run everywhere.
    const QString cty = countryFilePath(QString()); // the system's copy (hamradio-files)
    if (cty.isEmpty()) GTEST_SKIP() << "no cty.dat installed";
    WindowBench b;
    b.country = loadCountryLookup(cty);
    TForm1& f = b.start();
    b.tune("14.20000");
    b.type("DL1ABC");
    EXPECT_EQ(f.LogEdit8->text(), "Fed. Rep. of Germany");
    EXPECT_EQ(f.CQZoneEdit->text(), "14");
    EXPECT_EQ(f.ITUZoneEdit->text(), "28");
    EXPECT_EQ(f.prefixValue(), "DL");
    EXPECT_EQ(f.StatusBar1->panelText(3), "Fed. Rep. of Germany");
    EXPECT_EQ(f.StatusBar1->panelText(5), "DL");
    b.dialogs.answerNext(DialogButton::Yes);
    f.BitBtn2Click();
    ASSERT_EQ(f.store().count(), 1);
    EXPECT_EQ(lastContact(f)->QTH, "Fed. Rep. of Germany");
    EXPECT_EQ(lastContact(f)->PREFIX, "DL");
    EXPECT_EQ(lastContact(f)->CQZONE, "14");
}

// Clear empties the callsign and name but keeps the report, even one typed over the default (579
// in place of 599), and the county. Frequency, band and mode stay too, so the next contact can be
// logged without the radio sending them again.
TEST(ContactEntry, ClearKeepsWhatCameFromTheRadio) {
    WindowBench b;
    TForm1& f = b.start();
    b.tune("14.20000", "CW , 400 , 1000 , 100");
    f.LogEdit3->setText("K5ABC");
    f.Edit3->setText("BOB");
    f.LogEdit4->setText("579");
    f.Edit20->setText("TULSA");
    f.BitBtn3Click();
    EXPECT_TRUE(f.LogEdit3->text().isEmpty());
    EXPECT_TRUE(f.Edit3->text().isEmpty());
    EXPECT_EQ(f.LogEdit4->text(), "579");
    EXPECT_EQ(f.Edit20->text(), "TULSA");
    EXPECT_EQ(f.LogEdit7->text(), "20");
    EXPECT_EQ(f.Label4->caption(), "14.200");
    EXPECT_EQ(f.Label5->caption(), "CW");
    EXPECT_TRUE(b.spoke("Clear all logging fields."));
    EXPECT_TRUE(b.spoke("Logging screen cleared."));
    f.LogEdit3->setText("W1AW");
    b.dialogs.answerNext(DialogButton::Yes);
    f.BitBtn2Click();
    ASSERT_EQ(f.store().count(), 1);
    EXPECT_EQ(lastContact(f)->BAND, 20);
}

// Starts with Speak off and logs a whole contact to show that nothing at all is spoken, then turns
// it on in the same window and checks the prompts.
TEST(ContactEntry, SpokenEchoOnlyWithSpeak) {
    WindowBench b;
    TForm1& f = b.start(false);
    b.tune("14.20000");
    f.LogEdit3->setText("K5ABC");
    b.dialogs.answerNext(DialogButton::Yes);
    f.BitBtn2Click();
    EXPECT_EQ(f.store().count(), 1);
    EXPECT_TRUE(b.voice.rawTexts().isEmpty());

    f.CheckBox11->setChecked(true);
    f.show();
    f.activateWindow();
    f.LogEdit3->setFocus();
    waitFor([&] { return f.activeField() == TForm1::ActiveField::Callsign; }, 1000);
    // Some platforms give a window no keyboard focus. The rest depends on the callsign field being
    // the active one, so it is skipped there.
    if (f.activeField() != TForm1::ActiveField::Callsign) GTEST_SKIP() << "no keyboard focus on this platform";
    EXPECT_TRUE(b.spoke("   Enter Callsign"));
    // The less-than sign would open a tag in the speech markup, so the raw text must carry it as
    // an entity, while the spoken form has the plain character again.
    f.LogEdit3->setText("W<1");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(f.LogEdit3, &enter);
    EXPECT_EQ(b.voice.rawTexts().last(), "<SPELL> W&lt;1</SPELL>");
    EXPECT_EQ(b.voice.spoken().last(), "W < 1");
    // The event carries its text "x" as a real key press would. The field takes no letters, so it
    // must stay empty and a box must say why.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QCoreApplication::sendEvent(f.Edit22, &letter);
    EXPECT_TRUE(f.Edit22->text().isEmpty());
    EXPECT_EQ(b.dialogs.last()->text, "Invalid key");
}

TEST(LogbookWindow, SettingsWrittenAtCloseAndConfigure) {
    WindowBench b;
    TForm1& f = b.start();
    f.SpinEdit1->setValue(-5);
    f.CheckBox2->setChecked(false);
    f.close();
    auto lines = readAnsiLines(b.programDir + "ConfigLog.cfg");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 9);
    EXPECT_EQ(lines->at(4), "-5");
    EXPECT_EQ(lines->at(5), "AUTODXNO");
    EXPECT_EQ(lines->at(7), "Default Screen");

    // Configure must store the callsign in capitals and put the new offset to use at once, without
    // a restart.
    WindowBench c;
    TForm1& g = c.start();
    g.Edit12->setText("w1aw");
    g.SpinEdit1->setValue(3);
    g.BitBtn4Click();
    EXPECT_EQ(g.utcOffsetHours(), 3);
    lines = readAnsiLines(c.programDir + "ConfigLog.cfg");
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->at(0), "W1AW");
    EXPECT_EQ(lines->at(4), "3");
}

// "Cnfm Log" is the operator's standing choice: kept when it is changed
// (a crash does not lose it), at Configure and at close, and found checked
// at the next start. A file from before (eight lines) starts it unchecked.
TEST(LogbookWindow, CnfmLogIsRememberedBetweenRuns) {
    // Carries the settings written by the first run into the second bench, which has a program
    // folder of its own.
    QStringList kept;
    {
        WindowBench b;  // eight lines, as older versions wrote
        TForm1& f = b.start();
        EXPECT_FALSE(f.CheckBox15->checked());
        f.CheckBox15->click();
        ASSERT_TRUE(f.CheckBox15->checked());
        auto lines = readAnsiLines(b.programDir + "ConfigLog.cfg");
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->size(), 9);
        EXPECT_EQ(lines->at(8), "CNFMLOGYES");
        EXPECT_EQ(lines->at(6), "mylog.cds");
        f.close();
        lines = readAnsiLines(b.programDir + "ConfigLog.cfg");
        ASSERT_TRUE(lines);
        kept = *lines;
        EXPECT_EQ(kept.at(8), "CNFMLOGYES");
    }
    {
        WindowBench c(kept);
        TForm1& g = c.start();
        EXPECT_TRUE(g.CheckBox15->checked());
        g.CheckBox15->click();
        EXPECT_FALSE(g.CheckBox15->checked());
        // The click has already changed the state, so this checks that Configure writes the
        // unchecked value and does not bring back the YES the run started with.
        g.BitBtn4Click();  // Configure writes it too
        auto lines = readAnsiLines(c.programDir + "ConfigLog.cfg");
        ASSERT_TRUE(lines);
        EXPECT_EQ(lines->at(8), "CNFMLOGNO");
    }
}

TEST(LogbookWindow, AnswersTheCloseRequest) {
    WindowBench b;
    TForm1& f = b.start();
    f.show();
    InstanceEndpoint endpoint(uniqueService("zentLog2"));
    ASSERT_TRUE(endpoint.claim());
    QObject::connect(&endpoint, &InstanceEndpoint::closeRequested, &f, &QWidget::close);
    // requestClose blocks until it is answered, and the answer comes from this thread's event
    // loop. It must therefore run on another thread, while waitFor keeps the events going; called
    // directly, it would hold up the very loop it waits for.
    auto asked = std::async(std::launch::async, [&] { return requestClose(endpoint.server().service(), 30000); });
    // This wait is longer than the request's own limit of 30000, so a request that gets no answer
    // ends by itself first and the future's destructor is not left waiting for it.
    ASSERT_TRUE(waitFor([&] { return asked.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 60000));
    EXPECT_TRUE(asked.get());
    // The answer goes out first; the close follows from the event loop.
    EXPECT_TRUE(waitFor([&] { return !f.isVisible() && !f.store().isOpen(); }, 30000));
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.store().isOpen());
}

// A second process logs two contacts into this bench's folder and is killed while it still runs.
// What the window then finds must have reached the file as each contact was logged, not at close.
TEST(Persistence, TwoContactsSurviveAKilledProcess) {
    WindowBench b;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LOG_AND_WAIT), {b.programDir, uniqueService("ZENT2")});
    ASSERT_TRUE(p.waitForStarted(5000));
    // Also ends when the process stops early, so a child that fails at its start shows up at once
    // as a wrong line and does not use up the whole wait.
    ASSERT_TRUE(waitFor([&] { return p.canReadLine() || p.state() == QProcess::NotRunning; }, 20000));
    p.waitForReadyRead(100);
    const QByteArray said = p.readLine().trimmed();
    EXPECT_EQ(said, "LOGGED 2");
    p.kill(); // SIGKILL: nothing runs on the way out
    p.waitForFinished(5000);

    // The window is started only after the child is gone, so it reads the file alone and sees
    // nothing but what the child left there.
    TForm1& f = b.start();
    ASSERT_TRUE(f.store().isOpen());
    ASSERT_EQ(f.store().count(), 2);
    EXPECT_EQ(f.store().row(0).STATION, "W1AW");
    EXPECT_EQ(f.store().row(1).STATION, "DL1ABC");
    EXPECT_EQ(f.store().row(1).ID, 2);
    EXPECT_EQ(f.store().row(1).NRSENT, "599");
    EXPECT_EQ(f.store().row(1).BAND, 40);
}

namespace {

// One entity of each continent, with a call-area zone override for W6.
const char kContinentsCty[] =
    "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
    "    DA,DB,DC,DD,DE,DF,DG,DH,DJ,DK,DL,DM,DN,DO,DP,DQ,DR;\n"
    "Japan:                    25:  45:  AS:   36.40:  -138.38:    -9.0:  JA:\n"
    "    7J,JA,JE,JR;\n"
    "United States of America: 05:  08:  NA:   37.60:    91.87:     5.0:  K:\n"
    "    AA,K,N,W,W6(3)[6];\n"
    "Brazil:                   11:  15:  SA:  -10.00:    53.00:     3.0:  PY:\n"
    "    PP,PY;\n"
    "South Africa:             38:  57:  AF:  -29.07:   -22.63:    -2.0:  ZS:\n"
    "    ZR,ZS,ZT,ZU;\n"
    "Australia:                30:  59:  OC:  -23.70:  -132.33:   -10.0:  VK:\n"
    "    VH,VK;\n"
    "Antarctica:               13:  74:  SA:  -90.00:     0.00:     0.0:  CE9:\n"
    "    CE9,KC4;\n";

// Puts the table above into a cty.dat and loads it through the normal loader, so the results do
// not depend on an installed file. The folder must end with a slash, because the name is simply
// appended. The open is checked with EXPECT because ASSERT cannot be used in a function that
// returns a value.
CountryLookup continentsLookup(const QString& folder) {
    QFile cty(folder + "cty.dat");
    EXPECT_TRUE(cty.open(QIODevice::WriteOnly));
    cty.write(kContinentsCty);
    cty.close();
    return loadCountryLookup(folder + "cty.dat");
}

} // namespace

TEST(ContactEntry, LogCommandsStateShowsTheStateFieldAndTheStateIsLogged) {
    WindowBench b;
    TForm1& f = b.start();
    b.tune("14.20000");
    // isVisible is true only inside a window that is itself shown, so the checks on the state
    // field need this call.
    f.show();
    EXPECT_FALSE(f.LogEdit6->isVisible());
    QAction* state = nullptr;
    // The menu text may hold an ampersand for its access key, so it is removed before the
    // comparison. The shortcut is compared too, so another action with the same text is not taken
    // by mistake.
    for (QAction* a : f.findChildren<QAction*>())
        if (QString(a->text()).remove(u'&') == "State" && a->shortcut() == QKeySequence("Ctrl+E")) state = a;
    ASSERT_TRUE(state);
    state->trigger();
    EXPECT_TRUE(f.LogEdit6->isVisible());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(f.LogEdit6)->text(QAccessible::Name), "State");
    f.LogEdit3->setText("K5ABC");
    f.LogEdit6->setText("TX");
    b.dialogs.answerNext(DialogButton::Yes);
    f.BitBtn2Click();
    ASSERT_TRUE(lastContact(f));
    EXPECT_EQ(lastContact(f)->STATE, "TX");
    f.hide();
}

// All contacts go through one window, so a zone or prefix left over from the contact before would
// fail the next case.
TEST(ContactEntry, EveryContinentLogsItsOwnEntityAndZones) {
    WindowBench b;
    b.country = continentsLookup(b.programDir);
    TForm1& f = b.start();
    b.tune("14.20000");
    struct Case {
        const char *call, *qth, *prefix, *cq, *itu;
    } cases[] = {
        {"DL1ABC", "Fed. Rep. of Germany", "DL", "14", "28"}, {"JA1XYZ", "Japan", "JA", "25", "45"},
        {"W6ABC", "United States of America", "K", "3", "6"}, {"PY2AA", "Brazil", "PY", "11", "15"},
        {"ZS6AB", "South Africa", "ZS", "38", "57"},          {"VK2ABC", "Australia", "VK", "30", "59"},
        {"KC4AAA", "Antarctica", "CE9", "13", "74"},
    };
    // Two cases need the longest matching prefix. W6ABC fits both W and W6, and W6(3)[6] replaces
    // the zones 05 and 08 of its entity with 3 and 6. KC4AAA fits K as well as KC4, and must come
    // out as Antarctica with prefix CE9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        b.type(c.call);
        b.dialogs.answerNext(DialogButton::Yes);
        f.BitBtn2Click();
        const auto r = lastContact(f);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->STATION, c.call);
        EXPECT_EQ(r->QTH, c.qth); // whole: "United States of America" is longer than 20
        EXPECT_EQ(r->PREFIX, c.prefix);
        EXPECT_EQ(r->CQZONE, c.cq);
        EXPECT_EQ(r->ITUZONE, c.itu);
    }
}

// No prefix in the table begins with Q, so QQ1ABC matches nothing. The Japan values of the call
// before must then be emptied and not left to be logged with the wrong station. The contact itself
// is still accepted, with those four fields empty.
TEST(ContactEntry, ACallOfNoKnownEntityKeepsNothingOfThePreviousCall) {
    WindowBench b;
    b.country = continentsLookup(b.programDir);
    TForm1& f = b.start();
    b.tune("14.20000");
    b.type("JA1XYZ");
    ASSERT_EQ(f.CQZoneEdit->text(), "25");
    b.type("QQ1ABC");
    EXPECT_TRUE(f.LogEdit8->text().isEmpty());
    EXPECT_TRUE(f.CQZoneEdit->text().isEmpty());
    EXPECT_EQ(f.StatusBar1->panelText(3), "Entity unknown");
    b.dialogs.answerNext(DialogButton::Yes);
    f.BitBtn2Click();
    const auto r = lastContact(f);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->STATION, "QQ1ABC");
    for (const QString& v : {r->QTH, r->PREFIX, r->CQZONE, r->ITUZONE}) EXPECT_TRUE(v.isEmpty()) << v.toStdString();
}

// The window is never shown here, so isVisible would be false for every field. isVisibleTo asks
// whether a field would show if the window did, which is what the link state changes.
TEST(RadioLink, ALinkThatDropsClearsTheRadioValuesAndTheBandAndModeAreTyped) {
    WindowBench b;
    TForm1& f = b.start();
    b.tune("7.03000", "CW , 400 , 1000 , 100");
    EXPECT_EQ(f.Label4->caption(), "7.030");
    EXPECT_FALSE(f.LogEdit7->isVisibleTo(&f));
    EXPECT_FALSE(f.RadioStateLabel->isVisibleTo(&f));

    b.radio->close(); // the radio program ends
    // The loss of the link is noticed in the event loop, some time after the close, and the
    // emptied frequency label is the sign that it has been handled.
    ASSERT_TRUE(waitFor([&] { return f.Label4->caption().isEmpty(); }));
    EXPECT_TRUE(f.Label5->caption().isEmpty());
    EXPECT_TRUE(f.RadioStateLabel->isVisibleTo(&f));
    EXPECT_EQ(f.RadioStateLabel->caption(), QString::fromLatin1(kNoRadio));
    EXPECT_TRUE(b.spoke(QString::fromLatin1(kNoRadio)));
    ASSERT_TRUE(f.LogEdit7->isVisibleTo(&f));
    ASSERT_TRUE(f.Edit7->isVisibleTo(&f));

    // Nothing of the gone radio is logged; what the operator types is.
    f.LogEdit7->setText("20");
    f.Edit7->setText("SSB");
    f.LogEdit3->setText("SP9STL");
    b.dialogs.answerNext(DialogButton::Yes);
    f.BitBtn2Click();
    const auto r = lastContact(f);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->STATION, "SP9STL");
    // The radio was on 7.030 when it went, so a 40 here or a value in FREQ would mean its old
    // state had leaked into the record.
    EXPECT_EQ(r->BAND, 20);
    EXPECT_EQ(r->MODE, "SSB");
    EXPECT_TRUE(r->FREQ.isEmpty());

    // The radio program comes back: its values rule again.
    b.radio->listen();
    b.tune("14.20000");
    // Once a frequency arrives again the typed band is no longer wanted, so the field is hidden
    // along with the notice about the missing radio.
    EXPECT_FALSE(f.LogEdit7->isVisibleTo(&f));
    EXPECT_FALSE(f.RadioStateLabel->isVisibleTo(&f));
}
