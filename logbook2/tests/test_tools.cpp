// The tool windows (new logbook, announcement list, large-print input) and
// the start-up text files when they are missing, damaged or foreign.
#include "LogTextFiles.h"
#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

using namespace zent;
using namespace zent::log2;
using namespace zent::log2::testing;

TEST(NewLogbook, NamesThatCanAndCannotBeUsed) {
    const struct {
        const char* typed;
        const char* file; // "" = refused
    } cases[] = {
        {"field.cds", "field.cds"}, {"field", "field.cds"},     {" field ", "field.cds"}, {"Field.CDS", "Field.CDS"},
        {"2014.cds", "2014.cds"},   {"my.log", "my.log.cds"},   {"", ""},                 {"*.cds", ""},
        {".cds", ""},               {"../field.cds", ""},       {"sub/field.cds", ""},    {"..", ""},
        {"a\\b.cds", ""},           {"/tmp/x.cds", ""},         {".hidden", ""},          {"dummy.cds", ""},
        {"c:field", ""},            {"fi?ld", ""},
    };
    for (const auto& c : cases) {
        QString why;
        EXPECT_EQ(newLogbookFileName(QString::fromLatin1(c.typed), &why), QString::fromLatin1(c.file)) << c.typed;
        EXPECT_EQ(why.isEmpty(), *c.file != 0) << c.typed;
    }
}

TEST(NewLogbook, CreatesAnEmptyCurrentLogbookAndRefusesUsedNames) {
    WindowBench b;
    TForm1& f = b.start();
    b.form->DdeClientItem2Change("USB , 300 , 2700 , 100");
    b.form->DdeClientItem1Change("14.20000");
    b.type("W1AW");
    f.CheckBox15->setChecked(true);
    f.BitBtn2Click();
    ASSERT_EQ(f.store().count(), 1);

    // A used name (in any letter case) is refused and the logbook stays as it was.
    TPrintForm& p = *b.printForm;
    p.Edit1->setText("MYLOG.cds");
    p.Button3Click();
    EXPECT_EQ(b.dialogs.last()->text, "Log name has been used before");
    EXPECT_EQ(f.currentLogName(), "mylog.cds");
    EXPECT_EQ(f.store().count(), 1);

    p.show();
    p.Edit1->setText("field");
    b.voice.clear();
    p.Button3Click();
    EXPECT_TRUE(QFile::exists(b.programDir + "logbooks/field.cds"));
    EXPECT_EQ(f.currentLogName(), "field.cds");
    EXPECT_EQ(f.StatusBar1->panelText(1), "Current Log: field.cds");
    EXPECT_EQ(f.store().count(), 0);
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(b.voice.rawTexts(), (QStringList{"A new log book was created called field.cds  .",
                                               "To start using the new log book named field.cds  type the callsign of a new contact now."}));
    EXPECT_TRUE(f.FileListBox1->items().contains("field.cds"));

    b.type("K8XY");
    f.BitBtn2Click();
    ASSERT_EQ(f.store().count(), 1);
    EXPECT_EQ(f.store().row(0).ID, 1);
    // The logbook left behind kept its contact.
    LogbookStore old;
    ASSERT_EQ(old.open(b.programDir + "logbooks/mylog.cds"), LogbookStore::OpenResult::Opened);
    EXPECT_EQ(old.count(), 1);

    // Clicking a logbook of the list puts its name into the box; a refused name says why.
    p.refreshList();
    p.FileListBox1->setItemIndex(p.FileListBox1->items().indexOf("mylog.cds"));
    p.FileListBox1->OnClick();
    EXPECT_EQ(p.Edit1->text(), "mylog.cds");
    p.Edit1->setText("../escape.cds");
    p.Button3Click();
    EXPECT_FALSE(QFile::exists(b.programDir + "escape.cds"));
    EXPECT_EQ(f.currentLogName(), "field.cds");
}

TEST(NewLogbook, TheFolderChooserSteersTheListButNewLogbooksStayInTheLogbooksFolder) {
    WindowBench b;
    b.start();
    TPrintForm& p = *b.printForm;
    const QString other = b.programDir + "elsewhere";
    ASSERT_TRUE(QDir().mkpath(other));
    for (const char* name : {"club.cds", "notes.txt"}) {
        QFile f(other + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    p.show();
    EXPECT_EQ(QDir::fromNativeSeparators(p.Label2->caption()), b.form->logbooksDir());

    b.dialogs.answerNextFolder(other);
    p.DirectoryListBox1->click();
    EXPECT_EQ(b.dialogs.last()->kind, DialogKind::Folder);
    EXPECT_EQ(b.dialogs.last()->file.folder, b.form->logbooksDir()); // starts where the list is
    EXPECT_EQ(p.FileListBox1->items(), QStringList{"club.cds"});
    EXPECT_EQ(QDir::fromNativeSeparators(p.Label2->caption()), other);
    // Cancelled, or a folder that is not there: the list stays.
    p.DirectoryListBox1->click();
    b.dialogs.answerNextFolder(other + "/gone");
    p.DirectoryListBox1->click();
    EXPECT_EQ(b.dialogs.last()->kind, DialogKind::Warning);
    EXPECT_EQ(p.FileListBox1->items(), QStringList{"club.cds"});

    // A name picked from the list is created in the logbooks folder, never over the picked file.
    p.FileListBox1->setItemIndex(0);
    p.FileListBox1->OnClick();
    p.Button3Click();
    EXPECT_TRUE(QFile::exists(b.programDir + "logbooks/club.cds"));
    EXPECT_EQ(QFileInfo(other + "/club.cds").size(), 0);
    EXPECT_EQ(b.form->currentLogName(), "club.cds");
}

TEST(Announcements, MoveKeepsOrderAndTheFileAlwaysHasElevenLines) {
    // Three items dropped on the top of the white list, in their order.
    const ListMove m = moveListItems({"Date", "Time", "Station", "Name"}, {"QTH"}, {0, 2, 3}, 0, false);
    EXPECT_EQ(m.from, QStringList{"Time"});
    EXPECT_EQ(m.to, (QStringList{"Date", "Station", "Name", "QTH"}));
    // Reordering inside one list: the first item moved below the second.
    const ListMove r = moveListItems({}, {"A", "B", "C"}, {0}, 2, true);
    EXPECT_EQ(r.to, (QStringList{"B", "A", "C"}));
    EXPECT_EQ(moveListItems({"A"}, {"B"}, {0}, 99, false).to, (QStringList{"B", "A"}));

    EXPECT_EQ(announceFileLines({"Station", "Name", "Date"}),
              (QStringList{"Station", "Name", "Date", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(announceFileLines(announceKeywords()), announceKeywords().mid(0, 11)); // "Freq" falls off
}

TEST(Announcements, CreateNewListSavesAndSurvivesARestart) {
    WindowBench b;
    {
        TForm1& f = b.start();
        TOrderItfm& o = *b.orderForm;
        b.dialogs.clear();
        o.Button4Click();
        EXPECT_EQ(b.dialogs.texts(), QStringList{"You must have at least one item to be announced."});
        EXPECT_FALSE(QFile::exists(b.programDir + "LogAnnounce.txt"));

        for (const char* item : {"Station", "Name", "Date"}) {
            o.ListBox2->clearSelection();
            o.ListBox2->item(o.ListBox2->items().indexOf(item))->setSelected(true);
            o.dropOn(o.ListBox1, o.ListBox2, o.ListBox1->count());
        }
        EXPECT_EQ(o.ListBox1->items(), (QStringList{"Station", "Name", "Date"}));
        EXPECT_FALSE(o.ListBox2->items().contains("Name"));
        o.Button4Click();
        const auto lines = readAnsiLines(b.programDir + "LogAnnounce.txt");
        ASSERT_TRUE(lines);
        EXPECT_EQ(*lines, announceFileLines({"Station", "Name", "Date"}));
        EXPECT_EQ(f.announceList(), *lines);
        EXPECT_EQ(f.ListBox9->items(), *lines);
        f.close();
    }
    // The next start (here a second station folder holding the same file) follows the saved order.
    WindowBench next;
    ASSERT_TRUE(QFile::copy(b.programDir + "LogAnnounce.txt", next.programDir + "LogAnnounce.txt"));
    TForm1& again = next.start();
    EXPECT_EQ(again.announceList(), announceFileLines({"Station", "Name", "Date"}));
    // The menu item shows and hides the window.
    QAction* item = nullptr;
    for (QAction* m : again.menuBar()->actions())
        if (m->menu())
            for (QAction* a : m->menu()->actions())
                if (a->text() == "Create Announcement List") item = a;
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(next.orderForm->isVisible());
    item->trigger();
    EXPECT_FALSE(next.orderForm->isVisible());
}

TEST(LargePrint, EnterHandsTheTextToTheMarkedField) {
    WindowBench b;
    TForm1& f = b.start(false);
    TFreqForm& in = *b.freqForm;
    f.CheckBox11->setChecked(true); // the Speak switch opens the input window, either way
    EXPECT_TRUE(in.isVisible());
    f.CheckBox11->setChecked(false);
    EXPECT_TRUE(in.isVisible());

    const struct {
        QWidget* mark; // the entry field that last had the focus
        Edit* target;  // null: no target
        const char* typed;
        QStringList said;
    } cases[] = {
        {f.LogEdit3, f.LogEdit3, "q5x", {"<SPELL> Q5X</SPELL>"}},
        {f.Edit3, f.Edit3, "bob", {"BOB"}},
        {f.LogEdit9, f.LogEdit9, "austin", {"AUSTIN"}},
        {f.Edit4, f.Edit4, "<hi>", {"&lt;HI&gt;"}},
        {f.LogEdit4, f.LogEdit4, "57", {"<SPELL> 57</SPELL>"}},
        {f.LogEdit8, nullptr, "xyz", {"<SPELL> xyz</SPELL>"}},
    };
    for (const auto& c : cases) {
        f.PageControl1->setActivePage(f.TabSheet1);
        static_cast<Edit*>(c.mark)->OnEnter(); // the field took the focus: its mark is set
        in.show();
        const QString qthBefore = f.LogEdit8->text();
        in.Edit1->setText(c.typed);
        b.voice.clear();
        int key = Qt::Key_Return;
        in.Edit1KeyDown(key);
        EXPECT_EQ(b.voice.rawTexts(), c.said) << c.typed; // spoken whatever the Speak switch
        if (c.target) {
            EXPECT_EQ(c.target->text(), QString::fromLatin1(c.typed).toUpper()) << c.typed;
        } else {
            EXPECT_EQ(f.LogEdit8->text(), qthBefore);
        }
        EXPECT_EQ(in.Edit1->text(), "");
        EXPECT_FALSE(in.isVisible());
    }
    // Entering the box names the marked field; typing echoes each character.
    f.LogEdit3->OnEnter();
    b.voice.clear();
    in.Edit1Enter();
    EXPECT_EQ(b.voice.rawTexts(), QStringList{"Call "});
}

TEST(StartFiles, DamagedFilesLoadWhatIsGoodAndSaySo) {
    WindowBench b;
    QFile words(b.programDir + "wordlist.txt");
    ASSERT_TRUE(words.open(QIODevice::WriteOnly));
    words.write(QByteArray("TX,Texas\r\n") + QByteArray(5000, 'x') + QByteArray("\r\nB") + QByteArray(1, '\0') +
                QByteArray("IN,ARY\r\nOH,Ohio\r\n"));
    words.close();
    QFile help(b.programDir + "RuzOzIzive.txt");
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write(QByteArray(600 * 1024, '\0'));
    help.close();
    QFile announce(b.programDir + "LogAnnounce.txt");
    ASSERT_TRUE(announce.open(QIODevice::WriteOnly));
    announce.write("Station\r\nGARBAGE\r\n\x01\x02\x03\r\nName\r\n");
    announce.close();

    TForm1& f = b.start();
    EXPECT_TRUE(f.store().isOpen()); // the start went on
    EXPECT_EQ(f.wordList(), (QStringList{"TX\tTexas", "OH\tOhio"}));
    EXPECT_EQ(f.Memo2->lines().first(), "ZENT Log loads in the data "); // the built-in help stays
    // Known lines kept, the rest of the eleven from the default order.
    EXPECT_EQ(f.announceList().mid(0, 2), (QStringList{"Station", "Name"}));
    EXPECT_EQ(f.announceList().size(), 2 + 11 - 4);
    ASSERT_EQ(b.dialogs.records().size(), 1u);
    const QString said = b.dialogs.last()->text;
    EXPECT_TRUE(said.contains("wordlist.txt: 2 damaged line(s)")) << said.toStdString();
    EXPECT_TRUE(said.contains("RuzOzIzive.txt")) << said.toStdString();
    EXPECT_TRUE(said.contains("LogAnnounce.txt: 1 damaged line(s)")) << said.toStdString();
    EXPECT_TRUE(said.contains("1 line(s) naming no field")) << said.toStdString();
}

TEST(StartFiles, MissingFilesUseTheDefaultsQuietly) {
    const TextFileLines none = readTextFileLines("/nonexistent/LogAnnounce.txt", 1024, 100);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(announceOrderFrom(none).lines, defaultAnnounceOrder());
    WindowBench b;
    TForm1& f = b.start();
    EXPECT_EQ(f.announceList(), defaultAnnounceOrder());
    EXPECT_TRUE(b.dialogs.records().empty());
}
