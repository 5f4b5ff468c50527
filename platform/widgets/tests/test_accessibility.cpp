#include "Accessibility.h"
#include "Controls.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QMainWindow>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTest>
#include <QGridLayout>
#include <QVBoxLayout>

using namespace zent;

namespace {

QString nameOf(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }

// A window with the cases that go wrong: shared captions told apart by their
// hints, controls without caption, a field with a label bound to it, numbered
// radio items, a page of a tab widget.
struct Window : QMainWindow {
    Button* bandUp = new Button("BitBtn1", "Up");
    Button* freqUp = new Button("BitBtn4", "Up");
    Button* stop = new Button("BitBtn15");
    Button* start = new Button("sButton1", "Wait");
    RadioGroup* bank = new RadioGroup("RadioGroup3");
    SpinEdit* channel = new SpinEdit("SpinEdit8");
    Label* nameLabel = new Label("Label5", "&Name");
    Edit* name = new Edit("Edit3");
    Memo* commands = new Memo("Memo1");
    PageControl* pages = new PageControl("PageControl1");

    Window() {
        setObjectName("TestForm");
        auto* body = new QWidget;
        auto* v = new QVBoxLayout(body);
        bandUp->setToolTip("Band Up");
        freqUp->setToolTip("Frequency Up");
        stop->setToolTip("F2 Key - truncate audio stream");
        bank->setCaption("Memory Bank");
        bank->setItems({"0", "1", "2"});
        nameLabel->setBuddy(name);
        auto* sheet = new TabSheet("TabSheet2", "Int. TNC");
        new QVBoxLayout(sheet);
        sheet->layout()->addWidget(commands);
        pages->addSheet(new TabSheet("TabSheet1", "Terminal"));
        pages->addSheet(sheet);
        for (QWidget* w : std::initializer_list<QWidget*>{bandUp, freqUp, stop, start, bank, channel, nameLabel, name, pages})
            v->addWidget(w);
        channel->setToolTip("Memory channel");
        setCentralWidget(body);
    }
};

} // namespace

TEST(Accessibility, ControlsAreNamedByCaptionHintGroupOrLabelAndToldApartByHint) {
    testApp();
    Window w;
    w.show();
    nameWindowControls(&w);
    struct Case {
        QWidget* control;
        const char* name;
    };
    const Case cases[] = {
        {w.bandUp, "Up, Band Up"},
        {w.freqUp, "Up, Frequency Up"},
        {w.stop, "F2 Key - truncate audio stream"},
        {w.bank->button(1), "Memory Bank 1"},
        {w.channel, "Memory channel"},
        {w.name, "Name"},
        {w.commands, "Int. TNC"},
    };
    for (const Case& c : cases) EXPECT_EQ(nameOf(c.control), c.name) << c.control->objectName().toStdString();
    EXPECT_EQ(accessibilityProblems(&w), QStringList());
}

TEST(Accessibility, ANameFollowsTheCaptionAsItChanges) {
    testApp();
    Window w;
    w.show();
    EXPECT_EQ(nameOf(w.start), "Wait");
    w.start->setCaption("START");
    EXPECT_EQ(nameOf(w.start), "START");
    // A name the window set itself is kept.
    w.channel->setAccessibleName("Channel number");
    nameWindowControls(&w);
    EXPECT_EQ(nameOf(w.channel), "Channel number");
}

TEST(Accessibility, TheAuditFindsWhatAScreenReaderUserWouldMeet) {
    testApp();
    struct Case {
        const char* fault;
        std::function<void(Window&)> spoil;
        const char* reported;
    };
    const std::vector<Case> cases = {
        {"no name", [](Window& w) { w.stop->setToolTip(""); }, "BitBtn15 (QPushButton) has no accessible name"},
        {"object name", [](Window& w) { w.stop->setAccessibleName("Button54"); }, "named like an object"},
        {"same name, same description",
         [](Window& w) {
             w.bandUp->setAccessibleName("Up");
             w.freqUp->setAccessibleName("Up");
             w.bandUp->setToolTip("");
             w.freqUp->setToolTip("");
         },
         "both named \"Up\""},
        {"too tall", [](Window& w) { w.commands->setMinimumHeight(1200); }, "more than a 1366x768 screen"},
        {"shortcut twice",
         [](Window& w) {
             new QShortcut(QKeySequence("Ctrl+K"), &w);
             new QShortcut(QKeySequence("Ctrl+K"), &w);
         },
         "Ctrl+K is claimed by"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Window w;
        c.spoil(w);
        w.show();
        const QString all = accessibilityProblems(&w).join('\n');
        EXPECT_TRUE(all.contains(c.reported)) << all.toStdString();
    }
    for (const char* name : {"Button54", "SpinEdit8", "Memo10", "sButton1", "BitBtn15"}) EXPECT_TRUE(looksLikeObjectName(name)) << name;
    for (const char* name : {"START", "Memory Bank 1", "VFO A", "F2 Key", "MSG 1", "14.19500"})
        EXPECT_FALSE(looksLikeObjectName(name)) << name;
}

TEST(Accessibility, EveryMenuGetsAnAcceleratorNoShortcutOfTheWindowClaims) {
    testApp();
    Window w;
    QMenu* file = w.menuBar()->addMenu("&File");
    QMenu* speech = w.menuBar()->addMenu("Speech");
    QMenu* style = w.menuBar()->addMenu("Style");
    QMenu* control = w.menuBar()->addMenu("Command && Control");
    speech->addAction("Announce Frequency");
    speech->addAction("Announce MODE");
    auto* input = new QShortcut(QKeySequence("Alt+F"), &w);
    input->setObjectName("INPUTFrequency1");
    w.stop->setText("&FREQUENCY"); // a button whose letter the shortcut has
    w.start->setText("F&ind");     // one that keeps its own
    w.show(); // the watcher gives the accelerators as the window shows
    EXPECT_EQ(file->title(), "Fi&le"); // Alt+F is the shortcut's, Alt+I the button's
    EXPECT_EQ(speech->title(), "&Speech");
    EXPECT_EQ(style->title(), "S&tyle");
    EXPECT_EQ(control->title(), "&Command && Control");
    EXPECT_EQ(speech->actions()[0]->text(), "&Announce Frequency");
    EXPECT_EQ(speech->actions()[1]->text(), "Announce &MODE");
    EXPECT_EQ(w.stop->text(), "F&REQUENCY");
    EXPECT_EQ(w.start->text(), "F&ind");
    EXPECT_EQ(shortcutClashes(&w), QStringList());
}

TEST(Accessibility, WindowsAreKeptWithinTheAvailableScreen) {
    testApp();
    const QRect screen(0, 0, 1366, 740); // 1366x768 less a panel
    struct Case {
        const char* what;
        QRect placed;
        bool ownPlace;
        QSize minimum;
        QRect want;
    };
    const Case cases[] = {
        {"fits and stays", {100, 80, 600, 400}, true, {}, {100, 80, 600, 400}},
        {"taller than the screen is shrunk", {0, 0, 1090, 1600}, true, {}, {0, 0, 1090, 740}},
        {"a saved place off the right and bottom comes back", {3000, 2000, 800, 600}, true, {}, {566, 140, 800, 600}},
        {"a place above and left of the screen comes back", {-500, -300, 400, 300}, true, {}, {0, 0, 400, 300}},
        {"shrinking stops at the minimum size", {0, 0, 2000, 2000}, true, {1400, 500}, {0, 0, 1400, 740}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget w;
        w.setMinimumSize(c.minimum);
        w.resize(c.placed.size());
        if (c.ownPlace) w.move(c.placed.topLeft());
        keepOnScreen(&w, screen);
        EXPECT_EQ(w.size(), c.want.size());
        EXPECT_EQ(w.pos(), c.want.topLeft());
    }

    // The watcher does it as a window is shown, on the screen the window is on.
    QWidget big;
    new Button("Button1", "OK", &big);
    big.resize(5000, 5000);
    big.move(4000, 4000);
    big.show();
    const QRect avail = big.screen()->availableGeometry();
    EXPECT_TRUE(avail.contains(big.frameGeometry()));
}

// Tab as the keyboard meets it: a tall group on the left and a column of two
// controls at one x on its right are read group first, then the column top to
// bottom; the page tabs are entered through their bar; Tab past the last
// control comes back to the first one (never caught in the pages).
TEST(Accessibility, TabFollowsTheReadingOrderAndComesBackToTheFirstControl) {
    testApp();
    QWidget window;
    window.setObjectName("TabForm");
    auto* grid = new QGridLayout(&window);
    auto* group = new RadioGroup("RadioGroup22");
    group->setCaption("Select Radio Type");
    group->setItems({"TS-2000", "TS-480", "TS-590", "TS-870"});
    auto* column = new QVBoxLayout;
    auto* start = new Button("sButton1", "START");
    auto* trace = new CheckBox("CheckBox24", "Trace");
    column->addWidget(start);
    column->addWidget(trace);
    column->addStretch();
    auto* pages = new PageControl("PageControl1");
    auto* sheet = new TabSheet("TabSheet1", "Terminal");
    new QVBoxLayout(sheet);
    auto* onPage = new Button("Button5", "Packet On");
    sheet->layout()->addWidget(onPage);
    pages->addSheet(sheet);
    pages->addSheet(new TabSheet("TabSheet2", "Memory"));
    auto* last = new Button("Button223", "Help");
    grid->addWidget(group, 0, 0);
    grid->addLayout(column, 0, 1);
    grid->addWidget(pages, 1, 0, 1, 2);
    grid->addWidget(last, 2, 0);
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    orderTabsByReading(&window); // as the watcher does once the layout has placed everything
    QWidget* first = group->button(0);
    first->setFocus(Qt::TabFocusReason);
    QWidget* const want[] = {first, start, trace, pages->tabBar(), onPage, last, first};
    for (QWidget* w : want) {
        ASSERT_EQ(QApplication::focusWidget(), w) << "at " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none")
                                                  << ", wanted " << w->objectName().toStdString();
        QTest::keyClick(w, Qt::Key_Tab);
    }
}
