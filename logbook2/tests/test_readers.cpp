// What the readers say: pure utterance tables, and the window's readers
// through the recording voice (each reader, the switch, the spelled calls).
#include "LogReaders.h"
#include "LogTextFiles.h"
#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <QTableView>

using namespace zent;
using namespace zent::log2;
using namespace zent::log2::testing;

namespace {
// Each entry is an abbreviation, a tab and the words to speak. OH has a second tab and ZZ has
// none, to cover both irregular shapes.
const QStringList kWords{"TX\tTexas", "TN\tTennessee", "OH\tOhio\tBuckeye State", "ZZ"};

// A contact with a different text in each field, since some readers find the field by comparing
// texts. The remark contains markup so that escaping can be checked.
TQsoRecord sample() {
    TQsoRecord r;
    r.DATE = QDate(2014, 3, 15);
    r.TIME = "02:30";
    r.ID = 7;
    r.STATION = "W5ABC";
    r.BAND = 20;
    r.QTH = "United States";
    r.NRSENT = "59";
    r.NRRCVD = "57";
    r.SPARE1 = "BOB";
    r.MODE = "USB";
    r.STATE = "TX";
    r.QSLS = "Y";
    r.CITY = "AUSTIN";
    r.REMARK = "NICE <SPELL> SIGNAL";
    r.GRIDSQR = "EM10";
    return r;
}
} // namespace

TEST(WordList, SpokenFormIsTheFirstEntryBeginningWithTheAbbreviation) {
    const struct {
        const char* abbr;
        const char* spoken;
    } cases[] = {{"TX", "Texas"}, {"tx", "Texas"}, {"T", "Texas"}, {"OH", "Ohio\tBuckeye State"}, {"ZZ", ""}, {"QQ", ""}, {"", ""}};
    // Case is ignored and the first match wins, so "T" gives Texas although Tennessee fits too.
    // What follows the first tab is returned whole, further tabs included. An entry without a tab,
    // an unknown abbreviation and an empty one all give an empty text.
    for (const auto& c : cases) EXPECT_EQ(spokenForm(kWords, c.abbr), c.spoken) << c.abbr;
    // The spoken part is limited to 24 characters.
    EXPECT_EQ(spokenForm({"XX\t" + QString(40, 'a')}, "XX"), QString(24, 'a'));
}

TEST(Readers, EntryAnnouncementFollowsTheOrder) {
    TQsoRecord r = sample();
    // The texts come in the order of the names given, not in the order of the record. The QSL mark
    // is spoken as stored, which is why Y follows QSL directly.
    EXPECT_EQ(entryAnnouncement(r, {"Station", "QSLs"}, kWords), (QStringList{"<SPELL> W5ABC</SPELL>", "QSLY  was sent."}));
    r.QSLS.clear();
    EXPECT_EQ(entryAnnouncement(r, {"QSLs", "QSLr"}, kWords), (QStringList{"QSL was not sent.", "QSL has not been received."}));
    EXPECT_EQ(entryAnnouncement(r, {"State"}, kWords), (QStringList{"state is", "State is .Texas"}));
    // Without a word list the lead-in is still spoken, but no state name follows.
    EXPECT_EQ(entryAnnouncement(r, {"State"}, {}), QStringList{"state is"});
    // The empty name, Freq and Bogus add nothing, so an order list with unusable entries still
    // gives the rest.
    EXPECT_EQ(entryAnnouncement(r, {"Station", "Name", "Date", "", "Freq", "Bogus"}, kWords),
              (QStringList{"<SPELL> W5ABC</SPELL>", "name is BOB", "03/15/2014"}));
    // Outside text is escaped before it meets the markup.
    EXPECT_EQ(entryAnnouncement(r, {"Remarks"}, kWords), QStringList{"Remarks .NICE &lt;SPELL&gt; SIGNAL"});
    // Short values count as missing: the two-letter name is announced as not listed, while BOB
    // above was read. A one-letter mode is passed over in silence, and an empty QTH has a sentence
    // of its own.
    r.SPARE1 = "AL";
    r.QTH = "";
    r.MODE = "C";
    EXPECT_EQ(entryAnnouncement(r, {"Name", "QTH", "Mode", "City"}, kWords),
              (QStringList{"no name listed", "QTH is not indicated", "City is .AUSTIN"}));
}

TEST(Readers, CellAndArrowReadersCompareTexts) {
    const TQsoRecord r = sample();
    // An empty cell is announced by its column. A filled cell is matched against the record's
    // values, so 59 under REMARK is read as the sent report. Equal texts in two fields can
    // therefore be read as the wrong one, which is why the sample keeps them apart.
    const struct {
        const char* column;
        const char* cell;
        QStringList spoken;
    } cells[] = {
        {"REMARK", "", {"REMARK is empty."}},
        {"NAME", "", {"Name is empty."}},
        {"GRIDSQR", "EM10", {"Grid square ", "<SPELL> EM10 </SPELL>"}},
        {"NRSENT", "59", {"sent r.s.t.", "<SPELL> 59 </SPELL>"}},
        {"NRRCVD", "57", {"received r.s.t.", "<SPELL> 57 </SPELL>"}},
        {"STATION", "W5ABC", {"<SPELL> W5ABC</SPELL>"}},
        {"MODE", "USB", {"Upper Side Band"}},
        {"STATE", "TX", {"state ", "Texas"}},
        {"CITY", "AUSTIN", {"CITY is", "AUSTIN"}},
        {"REMARK", "59", {"sent r.s.t.", "<SPELL> 59 </SPELL>"}}, // texts, not columns
    };
    for (const auto& c : cells) EXPECT_EQ(cellReading(c.column, c.cell, r, kWords), c.spoken) << c.column << " " << c.cell;
    TQsoRecord fm = r;
    fm.MODE = "FM";
    EXPECT_EQ(cellReading("MODE", "FM", fm, kWords), QStringList{"F.M."});

    // The arrow reader gets no column, only the cell's text. Unlike cellReading it gives the state
    // without a lead-in, and it says nothing for an empty cell or for a state that the word list
    // lacks.
    EXPECT_EQ(arrowReading("W5ABC", r, kWords), QStringList{"<SPELL> W5ABC </SPELL>"});
    EXPECT_EQ(arrowReading("USB", r, kWords), QStringList{"Upper Side Band"});
    EXPECT_EQ(arrowReading("TX", r, kWords), QStringList{"Texas"});
    EXPECT_EQ(arrowReading("TX", r, {}), QStringList{});
    EXPECT_EQ(arrowReading("AUSTIN", r, kWords), QStringList{"AUSTIN"});
    EXPECT_EQ(arrowReading("", r, kWords), QStringList{});
}

TEST(Readers, CurrentRowReviewAndDxCountry) {
    // The odd spacing and the missing spaces are part of the expected texts, because the lists are
    // compared exactly.
    EXPECT_EQ(currentRowReading(sample(), kWords),
              (QStringList{"date  03/15/2014   time02:30  call is  . ", "<SPELL> W5ABC </SPELL>",
                           "   name isBOB the QTH isUnited States   . ", "state is", "Texas", " R.S.T. sent is",
                           "<SPELL> 59 </SPELL>", "R.S.T. received is", "<SPELL> 57 </SPELL>"}));
    // Remarks alone do not count as something to review.
    EXPECT_EQ(reviewReading({"", "", "", "", "JUST REMARKS"}), QStringList{"There is nothing to review."});
    // The empty third entry is skipped without a word, and the typed call is escaped before it is
    // put between the spelling tags.
    EXPECT_EQ(reviewReading({"K5<X", "BOB", "", "TX", "HI"}),
              (QStringList{"Call sign ", "<SPELL>K5&lt;X</SPELL>", "Name BOB", "the State TX", "Remarks HI"}));
    EXPECT_EQ(dxCountryReading(""), "You must enter a callsign in the Station field first.");
    EXPECT_EQ(dxCountryReading("Fed. Rep. of Germany"), "Fed. Rep. of Germany. is the DX.");
}

namespace {
// Logs one contact through the window's own handlers, as a radio and an operator would. The mode
// and frequency arrive first, then the call and the other fields are filled in, and the last click
// logs it. No report is set here; a USB mode item carries 59.
void logOne(WindowBench& b, const QString& call) {
    b.form->DdeClientItem2Change("USB , 300 , 2700 , 100");
    b.form->DdeClientItem1Change("14.20000");
    b.type(call);
    b.form->Edit3->setText("BOB");
    b.form->LogEdit6->setText("TX");
    b.form->CheckBox15->setChecked(true);
    b.form->BitBtn2Click();
}
} // namespace

TEST(WindowReaders, EachReaderSpeaksOnlyWithSpeak) {
    WindowBench b;
    // Both files are written before the window starts, so that it can load them. The comma in the
    // word list stands where the tab is in memory.
    writeAnsiLines(b.programDir + "wordlist.txt", {"TX,Texas"});
    writeAnsiLines(b.programDir + "LogAnnounce.txt", announceFileLines({"Station", "Name", "State"}));
    TForm1& f = b.start();
    logOne(b, "W5ABC");
    // The readers below need a stored contact, so the test stops here if logging failed.
    ASSERT_EQ(f.store().count(), 1);

    // Logging speaks too; clearing the voice leaves only the texts of the next click for the exact
    // comparison.
    b.voice.clear();
    f.Button33Click();
    EXPECT_EQ(b.voice.rawTexts(), (QStringList{"<SPELL> W5ABC</SPELL>", "name is BOB", "state is", "State is .Texas"}));

    b.voice.clear();
    f.ViewLog1Click();
    ASSERT_GE(b.voice.rawTexts().size(), 5);
    EXPECT_EQ(b.voice.rawTexts()[0], "Review the log book spreadsheet...");
    EXPECT_TRUE(b.spoke("<SPELL> W5ABC </SPELL>"));
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet1);

    b.voice.clear();
    f.LogEdit3->setText("K5<X>");
    f.Review1Click();
    EXPECT_TRUE(b.spoke("<SPELL>K5&lt;X&gt;</SPELL>"));

    b.voice.clear();
    // The country is taken from this status panel. Emptying it gives the prompt for a callsign,
    // whatever was logged before.
    f.StatusBar1->setPanelText(3, QString());
    f.DXCountry1Click();
    EXPECT_EQ(b.voice.rawTexts(), QStringList{"You must enter a callsign in the Station field first."});

    // Speech off: the readers say nothing; "Observe and Edit Logbook" still gives its three hints.
    f.CheckBox11->setChecked(false);
    if (b.freqForm) b.freqForm->hide();
    b.voice.clear();
    f.Button33Click();
    f.ViewLog1Click();
    f.Review1Click();
    f.DXCountry1Click();
    f.Button26Click();
    EXPECT_TRUE(b.voice.rawTexts().isEmpty()) << b.voice.rawTexts().join("|").toStdString();
    f.EditLogbook1Click();
    // These hints are spoken in spite of the switch, and the page is turned as well.
    EXPECT_EQ(b.voice.rawTexts().size(), 3);
    EXPECT_EQ(b.voice.rawTexts()[0], "This is the log navigating screen.");
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet5);
}

TEST(WindowReaders, NavigationHaltsThenReadsOnTheViewPage) {
    WindowBench b;
    writeAnsiLines(b.programDir + "LogAnnounce.txt", announceFileLines({"Station"}));
    TForm1& f = b.start();
    logOne(b, "W5ABC");
    logOne(b, "K8XY");
    f.PageControl1->setActivePage(f.TabSheet5);
    EXPECT_TRUE(b.spoke("View log sheet active"));
    EXPECT_EQ(f.ListBox9->items().first(), "Station");
    b.voice.clear();
    f.Button30Click();
    // Cancel must come before the new call, or the earlier reading would run on over it. The
    // events show the call as it is heard, letter by letter, while rawTexts shows the markup.
    EXPECT_EQ(b.voice.events(), (QStringList{"cancel", "speak:W 5 A B C"}));
    EXPECT_EQ(f.DBEdit1->text(), "W5ABC");
    EXPECT_EQ(f.DBText9->caption(), "BOB");
    b.voice.clear();
    f.Button29Click();
    EXPECT_EQ(b.voice.events(), (QStringList{"cancel", "speak:K 8 X Y"}));
    // Entering another column of the log grid reads the cell.
    f.PageControl1->setActivePage(f.TabSheet1);
    f.DBGrid1->setFocus();
    b.voice.clear();
    // Column 2 holds the station, as the reading below confirms. The row stays the current one, so
    // the cell belongs to K8XY, reached by the last move.
    f.DBGrid1->setCurrentIndex(f.model().index(f.currentGridRow(), 2));
    f.DBGrid1ColEnter();
    EXPECT_TRUE(b.spoke("<SPELL> K8XY</SPELL>"));
}

TEST(WindowReaders, HaltPauseAndHelp) {
    WindowBench b;
    writeAnsiLines(b.programDir + "RuzOzIzive.txt", {"Press F1 for help.", "Escape toggles."});
    TForm1& f = b.start();
    EXPECT_EQ(f.Memo2->lines().first(), "Press F1 for help.");
    b.voice.clear();
    // Help queues two texts: a short title and then the whole of Memo2 as one utterance.
    f.Help2Click();
    EXPECT_EQ(b.voice.rawTexts().first(), " Help is in main ZENT Help.");
    EXPECT_TRUE(b.voice.rawTexts().last().startsWith("Press F1 for help."));
    ASSERT_TRUE(b.voice.finishOne()); // the first sentence heard, the help text under way
    f.PauseHelp1Click();
    EXPECT_TRUE(f.pauseFlag());
    EXPECT_TRUE(b.voice.isPaused());
    EXPECT_EQ(b.voice.events().last(), "pause");
    EXPECT_TRUE(b.voice.queue().last().startsWith("Press F1 for help.")); // held, not dropped
    // While paused the voice finishes nothing, so the held text stays in the queue.
    EXPECT_FALSE(b.voice.finishOne());
    // The count is kept to show that going on adds no new utterance.
    const qsizetype said = b.voice.rawTexts().size();
    f.PauseHelp1Click(); // goes on where it stopped, without starting the help again
    EXPECT_FALSE(f.pauseFlag());
    EXPECT_FALSE(b.voice.isPaused());
    EXPECT_EQ(b.voice.rawTexts().size(), said);
    b.voice.finishAll();
    EXPECT_TRUE(b.voice.finished().last().startsWith("Press F1 for help."));

    // "Help" while paused goes on with the paused reading instead of a second one.
    f.Help2Click();
    f.PauseHelp1Click();
    // From here on only the title may be added; a second copy of the help text would show up in
    // the comparison below.
    const qsizetype before = b.voice.rawTexts().size();
    f.Help2Click();
    EXPECT_FALSE(f.pauseFlag());
    EXPECT_FALSE(b.voice.isPaused());
    EXPECT_EQ(b.voice.rawTexts().mid(before), QStringList{" Help is in main ZENT Help."});
    // Resume is the last event, so the title is queued while the voice is still paused.
    EXPECT_EQ(b.voice.events().last(), "resume");

    // "Halt Speech Cue" while paused lets the voice speak again, with an empty queue.
    f.PauseHelp1Click();
    f.HaltSpeechCue1Click();
    EXPECT_FALSE(f.pauseFlag());
    EXPECT_FALSE(b.voice.isPaused());
    EXPECT_TRUE(b.voice.queue().isEmpty());
    // The order matters: the pause is lifted first and the queue is cancelled after it. A cancel
    // alone would leave the voice paused and later texts unheard.
    EXPECT_EQ(b.voice.events().mid(b.voice.events().size() - 3), (QStringList{"pause", "resume", "cancel"}));

    // Speech off: the help is a message.
    f.CheckBox11->setChecked(false);
    b.dialogs.clear();
    f.Help2Click();
    // Exactly one message is shown, and its text is not the one loaded into Memo2.
    ASSERT_EQ(b.dialogs.records().size(), 1u);
    EXPECT_TRUE(b.dialogs.last()->text.startsWith("Convert dbf logbooks to cds logs."));
}

TEST(WindowReaders, StateNameOnEnterIsTheWholeTextAfterTheTab) {
    WindowBench b;
    // The line has two commas, and both become tabs when it is read. The spoken name runs from the
    // first tab to the end, so the second tab stays in it and Columbia is not lost.
    writeAnsiLines(b.programDir + "wordlist.txt", {"DC,District of, Columbia"});
    TForm1& f = b.start();
    f.LogEdit6->setText("DC");
    int key = Qt::Key_Return;
    b.voice.clear();
    // The key handler is called directly, so the test does not depend on which control has the
    // focus.
    f.LogEdit6->OnKeyDown(key, Qt::NoModifier);
    EXPECT_EQ(b.voice.rawTexts(), QStringList{"District of\t Columbia"});
}
