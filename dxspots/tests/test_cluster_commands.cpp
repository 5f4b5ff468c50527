// The cluster window's command buttons, filters, command lists, posting,
// personal data, host list editor and help items against the fake node, and
// its listing displays: the forecast summary, listing tuning, clearing.
#include "ClusterFixture.h"

#include <QDir>
#include <QTextBlock>
#include <QUrl>

using namespace zent;
using namespace zent::test;

namespace {

// Helpers for checking what the node was sent. Both line getters leave out the login line, so
// tests that use them call login() first, and both return everything since then, not just what is
// new since the last call.
class ClusterCommands : public ClusterWindow {
protected:
    // Waits until the node holds `n` lines after the login line; returns them.
    QStringList after(int n) {
        // The extra one is the login line: after(5) waits for six lines. The result of the wait is
        // ignored on purpose of the comparison that follows: on a timeout the shorter list is
        // returned and the caller's check shows which lines are absent.
        waitFor([&] { return node.lines().size() >= n + 1; }, 2000);
        return node.lines().mid(1);
    }
    // Lets anything still on its way arrive.
    QStringList settled() {
        // That nothing more is sent gives no condition to wait for, so the event loop simply runs
        // for a fixed 30 ms.
        QTest::qWait(30);
        return node.lines().mid(1);
    }
    void choose(ComboBox* box, int index) {
        // Setting the index from code does not emit activated, which Qt keeps for a user's pick,
        // so the signal is emitted by hand to reach the window's handler.
        box->setItemIndex(index);
        emit box->activated(index);
    }
};

// Same layout as kWwvRow but a day older and with other numbers, so a summary taken from the wrong
// row would show.
const char* kWwvOlder = "16-Dec-2026   18   140   5   1 No Storms -> No Storms                 <VE7CC>";

}  // namespace

TEST_F(ClusterCommands, EachButtonSendsItsLineInEitherMode) {
    login();
    // The chosen count ends up in the vhf, uhf, hf and all lines below as "show/dx 50 on vhf" or
    // "sh/dx 50"; plain s/dx does not use it.
    form().ComboBox10->setItemIndex(2);   // "50"
    struct Case {
        const char* name;
        Button* button;
        const char* line;      // nullptr: nothing sent
        const char* message;   // nullptr: no message
        int page;              // the tab brought forward, -1 when not checked
    };
    TDXNMainForm& f = form();
    const Case spider[] = {
        {"s/dx", f.Button13, "sh/dx", nullptr, 10},
        {"s/wwv", f.Button17, "show/wwv", nullptr, 9},
        {"s/wcy", f.Button20, "show/wcy", nullptr, 9},
        {"s/filters", f.Button24, "show/filter", nullptr, -1},
        {"s/muf", f.Button19, "show/muf W", nullptr, -1},
        {"tab s/wwv", f.Button21, "show/wwv", nullptr, -1},
        {"tab s/wcy", f.Button22, "show/wcy", nullptr, -1},
        {"vhf", f.Button25, "show/dx 50 on vhf", nullptr, 10},
        {"all", f.Button26, "sh/dx 50", nullptr, 10},
        {"uhf", f.Button28, "show/dx 50 on uhf", nullptr, 10},
        {"hf", f.Button29, "show/dx 50 on hf", nullptr, 10},
    };
    // With AR-Cluster the listing buttons bring page 13 forward instead of 9 or 10, and the WCY
    // buttons and the tab's s/wwv answer with a message instead of a line.
    const Case ar[] = {
        {"ar s/dx", f.Button13, "sh/dx", nullptr, 13},
        {"ar s/wwv", f.Button17, "show/wwv", nullptr, 13},
        {"ar s/wcy", f.Button20, nullptr, "Feature not available in AR-Cluster", -1},
        {"ar tab s/wwv", f.Button21, nullptr, "Feature not available with AR-Cluster module.", -1},
        {"ar tab s/wcy", f.Button22, nullptr, "Feature not available with AR-Cluster", -1},
        {"ar s/filters", f.Button24, "show/filter", nullptr, -1},
    };
    auto run = [&](const Case& c) {
        SCOPED_TRACE(c.name);
        // Line and dialog counts are taken before the click, so each case checks its own effect
        // and not a total.
        const int before = int(node.lines().size());
        const std::size_t boxes = dialogs.records().size();
        // Starting from page 5, which no case expects, keeps a page check from passing on the page
        // left by the case before.
        f.PageControl1->setActivePageIndex(5);
        f.edtMESSAGE->setText(QStringLiteral("typed"));
        c.button->click();
        if (c.line) {
            // A failed ASSERT leaves just this lambda, so the remaining cases still run.
            ASSERT_TRUE(waitFor([&] { return int(node.lines().size()) == before + 1; }));
            EXPECT_EQ(node.lines().last(), QLatin1String(c.line));
            // A sent command also empties the message field, which is why it was filled with
            // "typed" before the click.
            EXPECT_TRUE(f.edtMESSAGE->text().isEmpty());
        } else {
            // settled() leaves out the login line while before counts it, hence the added one: 12
            // lines before the click have to give 11 here.
            EXPECT_EQ(settled().size() + 1, before);
        }
        if (c.message) {
            ASSERT_EQ(dialogs.records().size(), boxes + 1);
            EXPECT_EQ(dialogs.texts().last(), QLatin1String(c.message));
        } else {
            EXPECT_EQ(dialogs.records().size(), boxes);
        }
        if (c.page >= 0) {
            EXPECT_EQ(f.PageControl1->activePageIndex(), c.page);
        }
    };
    for (const Case& c : spider) run(c);
    // Read before the AR cases. Of the four forecast clicks so far the tab's s/wcy came last, so
    // the heading shows the WCY columns, such as Exp.K and GMF.
    EXPECT_EQ(f.Panel7->caption(), QStringLiteral(
        "   Date                 Hour       SF        A       K    Exp.K        R   SA       GMF            Aurora  "
        "                                Logger"));
    // Switches the window to AR-Cluster for the second table.
    f.CheckBox10->setChecked(true);
    for (const Case& c : ar) run(c);
}

TEST_F(ClusterCommands, ButtonsThatNeedTheNodeSendNothingWithoutIt) {
    // Makes the window without logging in, so there is no connection for the whole first part.
    form();
    for (Button* b : {form().Button13, form().Button20, form().Button24, form().Button19, form().Button25,
                      form().Button26, form().Button10, form().Button14})
        b->click();
    form().ListBox3DblClick();
    // The toolbar's forecast choice is remembered even offline.
    form().Button17->click();
    EXPECT_TRUE(form().WwvRequested);
    EXPECT_FALSE(form().WcyRequested);
    QTest::qWait(30);
    EXPECT_TRUE(node.received.isEmpty());
    // No connection at all shows that the clicks did not open one on their own either.
    EXPECT_EQ(node.connections, 0);
    // And they stay disabled until "Enter Web Cluster".
    for (Button* b : {form().Button13, form().Button17, form().Button20, form().Button24, form().Button10,
                      form().Button14})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    login();
    for (Button* b : {form().Button13, form().Button17, form().Button10, form().Button14}) EXPECT_TRUE(b->isEnabled());
}

TEST_F(ClusterCommands, FixedFiltersPerRowAndWithoutARow) {
    login();
    EXPECT_EQ(form().ListBox3->count(), 18);
    EXPECT_TRUE(form().ListBox3->isVisibleTo(&form()));
    // Both rows are sent without a wait between them, as TCP keeps the order and the whole
    // sequence is compared once at the end.
    for (int row : {1, 9}) {
        form().ListBox3->setItemIndex(row);
        form().ListBox3DblClick();
    }
    // Without a selected row a double click lifts the filters: "clear/spots all" here and
    // "set/filter dxbm/off" once CheckBox10 is on.
    form().ListBox3->setItemIndex(-1);
    form().ListBox3DblClick();
    form().CheckBox10->setChecked(true);
    // Row 9 is the 20 m filter in both modes: a frequency range, 14000/14350, for one and the list
    // of 20 m modes for the other.
    form().ListBox3->setItemIndex(9);
    form().ListBox3DblClick();
    form().ListBox3->setItemIndex(-1);
    form().ListBox3DblClick();
    EXPECT_EQ(after(5), (QStringList{"reject/spots not on hf", "acc/spots freq 14000/14350", "clear/spots all",
                                     "set/filter dxbm/pass 20-cw,20-rtty,20-ssb", "set/filter dxbm/off"}));
}

TEST_F(ClusterCommands, CommandListsCopySendAndShow) {
    login();
    TDXNMainForm& f = form();
    ASSERT_GT(f.ComboBox4->count(), 1);
    // Choosing an entry just copies it into the message field and makes that field visible;
    // nothing goes out until the double click below.
    choose(f.ComboBox4, 1);
    EXPECT_TRUE(f.SCheckBox4->checked());
    EXPECT_TRUE(f.edtMESSAGE->isVisibleTo(&f));
    EXPECT_EQ(f.edtMESSAGE->text(), f.ComboBox4->itemText(1));
    f.ComboBox4DblClick();
    // The empty field is the sign that the line was sent; the text itself is checked in the list
    // at the end.
    EXPECT_TRUE(f.edtMESSAGE->text().isEmpty());

    f.CheckBox10->setChecked(true);
    ASSERT_GT(f.ComboBox11->count(), 0);
    // Unchecked again, so that the next choice has to set it anew for the check to pass.
    f.SCheckBox4->setChecked(false);
    choose(f.ComboBox11, 0);
    EXPECT_TRUE(f.SCheckBox4->checked());
    f.ComboBox11DblClick();
    EXPECT_EQ(f.edtMESSAGE->text(), f.ComboBox11->itemText(0));   // copied, not sent
    f.edtMESSAGE->setText({});
    // This list sends on the choice itself, without a double click, so three choices give the last
    // three lines expected below.
    for (int i : {0, 1, 2}) choose(f.ComboBox12, i);
    EXPECT_EQ(f.PageControl1->activePageIndex(), 13);
    // Four lines in all: one from ComboBox4 and three from ComboBox12. ComboBox11 adds none, which
    // confirms that its double click sent nothing.
    EXPECT_EQ(after(4), (QStringList{f.ComboBox4->itemText(1), "set/nofilter", "show/filter", "set/filter K,VE/pass"}));

    // The command summary shows while its menu item is checked.
    f.CommandSummary1->trigger();
    EXPECT_TRUE(f.ComboBox9->isVisibleTo(&f));
    // A double click puts the summary away and has to uncheck its menu item too, or the next use
    // of the menu would start from the wrong state.
    f.ComboBox9->OnDblClick();
    EXPECT_FALSE(f.ComboBox9->isVisibleTo(&f));
    EXPECT_FALSE(f.CommandSummary1->isChecked());
}

TEST_F(ClusterCommands, PostingASpotAsksAndSendsOnlyOnYes) {
    login();
    TDXNMainForm& f = form();
    // The background that marks a required field as empty; it gives way to white as soon as there
    // is text.
    const QColor empty(0xFF, 0xCC, 0xCC);
    EXPECT_EQ(f.Edit3->palette().color(QPalette::Base), empty);   // from creation on
    EXPECT_EQ(f.Edit4->palette().color(QPalette::Base), empty);
    f.Edit3->setText(QStringLiteral("14.025"));
    f.Edit4->setText(QStringLiteral("JA1XYZ"));
    f.Edit5->setText(QStringLiteral("599 up 2"));
    EXPECT_EQ(f.Edit3->palette().color(QPalette::Base), QColor(Qt::white));

    // The answer is set before the click, because the question is asked and answered while click()
    // is still running.
    dialogs.answerNext(DialogButton::No);
    f.Button10->click();
    EXPECT_EQ(dialogs.last()->title, QStringLiteral("Post SPOT?"));
    EXPECT_EQ(f.Edit4->text(), QStringLiteral("JA1XYZ"));   // kept for another try
    dialogs.answerNext(DialogButton::Yes);
    f.Button10->click();
    // A single line proves that the refused first try sent nothing. It is "DX", frequency, call
    // and comment, joined by single blanks.
    EXPECT_EQ(after(1), QStringList{QStringLiteral("DX 14.025 JA1XYZ 599 up 2")});
    for (Edit* e : {f.Edit3, f.Edit4, f.Edit5}) EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(f.Edit4->palette().color(QPalette::Base), empty);

    // Missing fields are warned about; the operator may still post.
    f.Edit4->setText(QStringLiteral("VP8/G3ABC"));
    dialogs.answerNext(DialogButton::Yes);
    f.Button10->click();
    // The last two texts, in order: first the warning about the missing field, then the usual
    // question.
    EXPECT_EQ(dialogs.texts().mid(dialogs.texts().size() - 2),
              (QStringList{"You did not fill in critical informaton.", "Do you want to post this spot?"}));
    // Empty fields keep their separators: no frequency leaves two blanks after DX, and no comment
    // leaves one at the end. after(2) counts the first post as well.
    EXPECT_EQ(after(2).last(), QStringLiteral("DX  VP8/G3ABC "));
}

TEST_F(ClusterCommands, FieldKeyRulesAndHelpers) {
    TDXNMainForm& f = form();
    QTest::keyClicks(f.Edit3, QStringLiteral("14.0aB"));
    EXPECT_EQ(f.Edit3->text(), QStringLiteral("14.0B"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Characters are not allowed")});
    QTest::keyClick(f.Edit3, Qt::Key_Backspace);
    EXPECT_EQ(f.Edit3->text(), QStringLiteral("14.0B"));
    EXPECT_EQ(dialogs.texts().size(), 2);

    // Thirty characters fill the field exactly and bring no message; the next one is refused with
    // a message and leaves the text as it was.
    QTest::keyClicks(f.Edit5, QString(30, QLatin1Char('x')));
    EXPECT_EQ(dialogs.texts().size(), 2);
    QTest::keyClicks(f.Edit5, QStringLiteral("y"));
    EXPECT_EQ(f.Edit5->text(), QString(30, QLatin1Char('x')));
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Only 30 characters allowed"));
    QTest::keyClick(f.Edit5, Qt::Key_Backspace);   // a full field can be shortened
    EXPECT_EQ(f.Edit5->text().size(), 29);

    main.frequency = QStringLiteral("1296.1234567");
    f.Button15->click();
    // Ten characters of the twelve in the caption are kept: "1296.1234567" becomes "1296.12345",
    // cut and not rounded.
    EXPECT_EQ(f.Edit3->text(), QStringLiteral("1296.12345"));
    f.Button40->click();
    // FN31 is the home grid the fake main window reports; the other square is left for the
    // operator to fill in between the brackets.
    EXPECT_EQ(f.Edit5->text(), QStringLiteral("FN31<  >    "));
}

TEST_F(ClusterCommands, PersonalDataInOrderWithAnEmptyHomeNode) {
    login();
    TDXNMainForm& f = form();
    f.Edit6->setText(QStringLiteral("Hiram"));
    f.Edit7->setText(QStringLiteral("Newington"));
    // Edit8 is still empty at this point, so the click ends in the message and no line is sent.
    f.Button14->click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Enter information in all the fields please. (Home Node not required)"));
    f.Edit8->setText(QStringLiteral("FN31pr"));
    dialogs.answerNext(DialogButton::No);
    f.Button14->click();
    EXPECT_EQ(dialogs.last()->title, QStringLiteral("Personal Data"));
    dialogs.answerNext(DialogButton::Yes);
    f.Button14->click();
    // Exactly four lines, in this order, so the incomplete try and the one answered with No sent
    // none. The home node is optional, but its command still goes out with an empty value.
    EXPECT_EQ(after(4), (QStringList{"set/name Hiram", "set/qth Newington", "set/qra FN31pr", "set/home "}));
    f.CheckBox10->setChecked(true);
    f.Button14->click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("AR-Cluster not supported yet"));
    // Still the same four lines: with AR-Cluster chosen the button answers with a message only.
    EXPECT_EQ(settled().size(), 4);
}

TEST_F(ClusterCommands, HostListEditorLoadsReplacesAndSaves) {
    TDXNMainForm& f = form();
    f.ModifyHostList1->trigger();
    EXPECT_EQ(f.PageControl1->activePageIndex(), 11);
    f.Button37->click();
    // The first list offered is SpiderDX.txt, read here from the test's folder and compared line
    // by line with the editor.
    EXPECT_EQ(f.Memo4->lines(), readAnsiLines(folder() + QStringLiteral("SpiderDX.txt")).value());

    // The radio group decides which list the editor's captions, Button39 and Button38 refer to;
    // from here on it is the AR-Cluster one.
    f.RadioGroup1->setItemIndex(1);
    EXPECT_EQ(f.Label45->caption(), QStringLiteral("AR-Cluster Host List"));
    EXPECT_EQ(f.Button39->caption(), QStringLiteral("Replace AR-Cluster List"));
    const QStringList three{"node1.example:", "node2.example:", "node3.example:"};
    f.Memo4->setLines(three);
    // Replaces the drop-down's entries only; the file is written by Button38 further down.
    f.Button39->click();
    EXPECT_EQ(f.ComboBox7->items(), three);
    EXPECT_EQ(f.ComboBox7->placeholderText(), QStringLiteral("AR-Cluster Hosts"));
    f.Button38->click();
    EXPECT_EQ(readAnsiLines(folder() + QStringLiteral("AR-ClusterDX.txt")).value(), three);
    // One matching file means that saving left no second copy beside the list under a similar
    // name.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).filter(QStringLiteral("AR-ClusterDX")).size(), 1);

    // An empty memo changes neither the list nor the file.
    f.Memo4->clear();
    f.Button39->click();
    f.Button38->click();
    EXPECT_EQ(f.ComboBox7->count(), 3);
    EXPECT_EQ(readAnsiLines(folder() + QStringLiteral("AR-ClusterDX.txt")).value(), three);

    f.Button51->click();
    // Leaving the editor returns to page 5 and hides its tab again, which the menu item had
    // brought up.
    EXPECT_EQ(f.PageControl1->activePageIndex(), 5);
    EXPECT_FALSE(f.PageControl1->isTabVisible(11));
}

TEST_F(ClusterCommands, HelpItemsOpenPagesOnlyWhenOnline) {
    TDXNMainForm& f = form();
    QList<QUrl> opened;
    // Replaces the opener with a recorder, so no browser starts and the test can look at the
    // addresses. opened has to be declared before it, as the lambda refers to it.
    f.OpenUrl = [&](const QUrl& u) { opened << u; };
    f.show();
    dialogs.answerNext(DialogButton::Yes);
    f.SpiderCommands1->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(dialogs.last()->title, QStringLiteral("Connected?"));

    dialogs.answerNext(DialogButton::No);
    f.ArGeneral1->trigger();
    // Still one address: after No the page is not opened, and the window is hidden as well.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(dialogs.texts().last(),
              QStringLiteral("You MUST be connected to the Internet to use this feature.  Otherwise your PC may crash!"));
    EXPECT_FALSE(f.isVisible());

    f.GeneralHelp1->trigger();
    // The local help file does not exist in the folder yet, so this gives a message and no
    // address. No question is asked, which is why no answer is set.
    EXPECT_TRUE(dialogs.texts().last().startsWith(QStringLiteral("Could not find the help file ZENTII_1.htm in ")));
    writeFile(QStringLiteral("ZENTII_1.htm"), {QStringLiteral("help")});
    f.GeneralHelp1->trigger();
    ASSERT_EQ(opened.size(), 2);
    // Once the file is there the same item opens it as a local file, the second address recorded.
    EXPECT_TRUE(opened[1].isLocalFile());

    f.QuickStart1->trigger();
    EXPECT_TRUE(dialogs.texts().last().startsWith(QStringLiteral("PC MUST be connected to the Internet!\n\n1a) ")));
}

TEST_F(ClusterCommands, ForecastSummaryAtTheDataRowAndKeptAfter) {
    login();
    TDXNMainForm& f = form();
    // Gives the view something to lose, so that a count of zero after the click really shows the
    // clearing.
    f.Memo1->addLine(QStringLiteral("an older listing"));
    f.Button21->click();   // "s/wwv" on the Propagation tab empties the view first
    EXPECT_EQ(f.Memo1->lineCount(), 0);
    // A marker text: as long as it stands, no summary has been written. It has to survive the
    // command echo and the header and go at the first data row.
    f.StatusBar1->setPanelText(1, QStringLiteral("before"));
    feed("show/wwv");
    feed(kWwvHeader);
    EXPECT_EQ(f.StatusBar1->panelText(1), QStringLiteral("before"));
    feed(kWwvRow);
    const QString summary =
        QStringLiteral("SF- 150 A Index- 10 K Index-   2  No Storms -> No Storms") + QString(16, QLatin1Char(' '));
    EXPECT_EQ(f.StatusBar1->panelText(1), summary);
    feed(kWwvOlder);
    // A second data row of the same reply does not replace the summary, so the topmost row
    // decides.
    EXPECT_EQ(f.StatusBar1->panelText(1), summary);

    // The toolbar's "s/wwv" keeps the older lines above the new reply, so
    // the summary still reads the reply at the top.
    f.Button17->click();
    feed("show/wwv");
    feed(kWwvHeader);
    // Numbers that occur nowhere else, so a summary read from this newer reply could not be
    // mistaken for the old one.
    feed("17-Dec-2026   21   999  99   9 Storms");
    EXPECT_EQ(f.StatusBar1->panelText(1), summary);

    // A WCY request after a WWV one reads the WCY columns.
    f.Button22->click();
    feed("show/wcy");
    feed(kWcyHeader);
    feed(kWcyRow);
    // From kWcyRow in column order: 148, 8, 2, 3, 95, qui, act and no, each put behind its own
    // label.
    EXPECT_EQ(f.StatusBar1->panelText(1), QStringLiteral("SF- 148 A-  8 K-  2 EK-   3 R- 95 SA- qui GMF-  actAurora-    no"));
}

TEST_F(ClusterCommands, ListingDoubleClickTunesTheClickedLine) {
    TDXNMainForm& f = form();
    f.Memo2->setLines({QStringLiteral("14025.0 JA1XYZ      17-Dec-2026 0158Z cq test     <K2XYZ>"),
                       QStringLiteral(" 7003.5 VP8/G3ABC   17-Dec-2026 0158Z up 2        <K2XYZ>"),
                       QStringLiteral("50313.0 ZS6ABC      17-Dec-2026 0159Z FT8         <K2XYZ>"),
                       QStringLiteral("Date        Hour   SFI   A   K")});
    f.resize(900, 600);
    // Shown, resized and with the listing's page in front, so that the text is laid out before
    // cursorRect is asked for positions.
    f.show();
    f.PageControl1->setActivePageIndex(10);
    QTest::qWait(20);
    auto lineCentre = [&](int n) {
        // A cursor on block n stands at the start of that line; the added 10 pixels move the click
        // from the edge onto the text.
        QTextCursor c(f.Memo2->document()->findBlockByNumber(n));
        return f.Memo2->cursorRect(c).center() + QPoint(10, 0);
    };
    QTest::mouseDClick(f.Memo2->viewport(), Qt::LeftButton, {}, lineCentre(2));
    QTest::qWait(10);
    EXPECT_EQ(main.written, QStringList{QStringLiteral("FA00050313000;")});
    EXPECT_EQ(clock.pauses(), std::vector<int>{10});
    QTest::mouseDClick(f.Memo2->viewport(), Qt::LeftButton, {}, lineCentre(3));
    QTest::qWait(10);
    // The heading line has no frequency to tune to: no second command and, as checked next, no
    // message either.
    EXPECT_EQ(main.written.size(), 1);
    EXPECT_TRUE(dialogs.records().empty());
}

TEST_F(ClusterCommands, EachClearEmptiesOnlyItsOwnView) {
    TDXNMainForm& f = form();
    for (Memo* m : {f.memRcvMessage, f.Memo1, f.Memo2, f.Memo6}) m->addLine(QStringLiteral("a line"));
    f.Button3->click();
    EXPECT_EQ(f.memRcvMessage->lineCount(), 0);
    // Memo6 got the same line, so its count of one shows that the first button left it alone.
    EXPECT_EQ(f.Memo6->lineCount(), 1);
    f.Button50->click();
    EXPECT_EQ(f.Memo6->lineCount(), 0);
    f.Button23->click();
    f.Button27->click();
    // Line counts cannot be negative, so a sum of zero means that both views are empty.
    EXPECT_EQ(f.Memo1->lineCount() + f.Memo2->lineCount(), 0);
}
