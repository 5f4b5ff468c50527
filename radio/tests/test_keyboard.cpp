// The main window as a keyboard-only operator meets it.
#include "Bench.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;

// The keyboard starts at START, and Tab goes round every control of the
// window, the page tabs included, and comes back to START: never caught in
// the pages below the front panel.
TEST(Keyboard, FocusStartsAtStartAndTabGoesRoundTheWholeWindow) {
    Bench bench;
    bench.create();
    TPktForm1& m = bench.main();
    m.show();
    QApplication::setActiveWindow(&m);
    bench.settle();
    ASSERT_EQ(QApplication::focusWidget(), m.sButton1);
    QSet<QWidget*> seen;
    int steps = 0;
    do {
        seen.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
    } while (QApplication::focusWidget() != m.sButton1 && ++steps < 1000);
    EXPECT_EQ(QApplication::focusWidget(), m.sButton1) << "Tab never came back to START";
    for (QWidget* w : std::initializer_list<QWidget*>{m.BitBtn4, m.BitBtn6, m.PageControl1->tabBar()})
        EXPECT_TRUE(seen.contains(w)) << w->objectName().toStdString();
    m.hide();
}

namespace {

// The main window shown and active, as the operator meets it.
struct ShownMain {
    Bench bench;
    ShownMain() {
        bench.create();
        m().show();
        QApplication::setActiveWindow(&m());
        bench.settle();
    }
    ~ShownMain() { m().hide(); }
    TPktForm1& m() { return bench.main(); }
};

// The letter after a single "&" of a caption, lower case; none without one.
QChar altLetter(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return {};
}

} // namespace

// Every menu of the menu bar opens with its own Alt letter, and none takes
// the letters of the front panel's SPEECH, HinTs, Beat Cancel and Exit.
TEST(Keyboard, EveryMenuOfTheBarHasAnAltLetterOfItsOwn) {
    ShownMain s;
    QHash<QChar, QString> owner;
    QStringList bar;
    for (QAction* a : s.m().menuBar()->actions()) bar << a->text();
    for (QAction* a : s.m().menuBar()->actions()) {
        if (!a->isVisible()) continue;
        const QChar letter = altLetter(a->text());
        EXPECT_FALSE(letter.isNull()) << "no Alt letter: " << a->text().toStdString() << " in "
                                      << bar.join(" | ").toStdString();
        if (letter.isNull()) continue;
        EXPECT_FALSE(owner.contains(letter))
            << a->text().toStdString() << " and " << owner.value(letter).toStdString() << " share Alt+" << QString(letter).toStdString();
        owner.insert(letter, a->text());
    }
    EXPECT_EQ(owner.value('l'), "Speech Too&ls") << "the speech menu";
    for (const char* name : {"SCheckbox6", "SCheckBox7", "BitBtn6"}) {
        auto* b = s.m().findChild<QAbstractButton*>(name);
        ASSERT_TRUE(b) << name;
        EXPECT_FALSE(owner.contains(altLetter(b->text()))) << name;
    }
    EXPECT_EQ(altLetter(s.m().SCheckbox6->text()), 's') << "SPEECH keeps Alt+S";
}

// Tab walks the "About Panel" page as it reads: top to bottom, each row left
// to right. A page first shown after the window was ordered had its
// controls in one corner then, and Tab went through it backwards.
TEST(Keyboard, TabFollowsReadingOrderOnTheAboutPanel) {
    ShownMain s;
    QWidget* page = s.m().tabSheet(10);
    s.m().PageControl1->setCurrentWidget(page);
    s.bench.settle();
    s.m().PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> walk;
    for (int i = 0; i < 400 && walk.size() < 40; ++i) {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        if (page->isAncestorOf(f)) {
            if (walk.contains(f)) break;  // round once
            walk << f;
        } else if (!walk.isEmpty()) {
            break;  // left the page
        }
        QTest::keyClick(f, Qt::Key_Tab);
    }
    ASSERT_GE(walk.size(), 10) << "the tools and the dashboard";
    EXPECT_EQ(walk.first(), s.m().Memo3) << "the page starts with the instructions at its top";
    for (qsizetype i = 1; i < walk.size(); ++i) {
        const QRect a(walk[i - 1]->mapTo(page, QPoint()), walk[i - 1]->size());
        const QRect b(walk[i]->mapTo(page, QPoint()), walk[i]->size());
        const bool above = b.bottom() < a.top();
        const bool sameRow = b.top() <= a.bottom() && a.top() <= b.bottom();
        EXPECT_FALSE(above || (sameRow && b.right() < a.left()))
            << walk[i - 1]->objectName().toStdString() << " then " << walk[i]->objectName().toStdString();
    }
    const qsizetype tools = walk.indexOf(s.m().BitBtn7), last = walk.indexOf(s.m().Label12);
    EXPECT_TRUE(tools >= 0 && last > tools) << "Start comes before Check for updates";
}

// Every ShortCuts item works except "Type Ahead", which has no action of
// its own (the CW tab's box is sent with its own button), as README says.
TEST(Keyboard, OnlyTypeAheadOfTheShortCutsIsDisabled) {
    ShownMain s;
    auto* menu = s.m().findChild<QMenu*>("ShortCuts1");
    ASSERT_TRUE(menu);
    QStringList disabled;
    std::function<void(QMenu*)> collect = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->menu()) collect(a->menu());
            else if (!a->isSeparator() && !a->isEnabled()) disabled << a->objectName();
        }
    };
    collect(menu);
    EXPECT_EQ(disabled, QStringList{"TypeAhead1"});
}
