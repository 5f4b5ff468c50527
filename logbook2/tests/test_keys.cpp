// The menu keys through real key events: each reaches its item wherever the
// focus is on the LOG page (the entry fields take Ctrl+C, Ctrl+Z, Ctrl+A and
// Ctrl+X for themselves unless the window gives them to its menu), and the
// TenTen field's keys.
#include "LogGrid.h"
#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

using namespace zent;
using namespace zent::log2;
using namespace zent::log2::testing;

namespace {

std::vector<QAction*> menuActions(QWidget* menu) {
    std::vector<QAction*> out;
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            const auto inner = menuActions(a->menu());
            out.insert(out.end(), inner.begin(), inner.end());
        } else {
            out.push_back(a);
        }
    }
    return out;
}

QAction* actionNamed(TForm1& f, const QString& text) {
    for (QAction* a : menuActions(f.menuBar()))
        // Accelerator marks aside; the key text may stand after a tab or a blank.
        if (QString(a->text()).remove(QLatin1Char('&')).replace(QLatin1Char('\t'), QLatin1Char(' ')) ==
            QString(text).replace(QLatin1Char('\t'), QLatin1Char(' ')))
            return a;
    return nullptr;
}

struct Shown {
    WindowBench b;
    TForm1& f;
    Shown() : f(b.start(false)) {
        f.show();
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        f.CheckBox16->setChecked(true); // the County / TenTen / IOTA fields
    }
    bool focusOn(QWidget* w) {
        if (b.freqForm) b.freqForm->hide();
        if (b.printForm) b.printForm->hide();
        f.PageControl1->setActivePage(f.TabSheet1);
        QApplication::setActiveWindow(&f);
        w->setFocus();
        return waitFor([w] { return w->hasFocus(); }, 2000);
    }
};

} // namespace

TEST(MenuKeys, EveryShortcutReachesItsItemFromEachEntryFieldAndTheGrid) {
    Shown s;
    TForm1& f = s.f;
    const struct {
        const char* item;
        QKeyCombination key;
    } keys[] = {
        {"Log Contacts", Qt::CTRL | Qt::Key_Z},      {"View Log", Qt::CTRL | Qt::Key_A},
        {"Observe and Edit Logbook", Qt::CTRL | Qt::Key_O}, {"Check DX Record", Qt::CTRL | Qt::Key_X},
        {"Check W.A.S.", Qt::CTRL | Qt::Key_F},      {"Halt Speech Cue", QKeyCombination(Qt::Key_F3)},
        {"Station", Qt::CTRL | Qt::Key_S},           {"Name", Qt::CTRL | Qt::Key_N},
        {"Town", Qt::CTRL | Qt::Key_T},              {"State", Qt::CTRL | Qt::Key_E},
        {"Remarks", Qt::CTRL | Qt::Key_Q},           {"Grid Square", Qt::CTRL | Qt::Key_G},
        {"Sent RST", Qt::CTRL | Qt::Key_M},          {"Clear", Qt::CTRL | Qt::Key_C},
        {"Log It", Qt::CTRL | Qt::Key_L},            {"Review", Qt::CTRL | Qt::Key_R},
        {"DX Country", Qt::CTRL | Qt::Key_D},        {"Earlier Contact", Qt::CTRL | Qt::Key_H},
        {"Later Contact", Qt::CTRL | Qt::Key_I},     {"Find a Contact", Qt::CTRL | Qt::Key_J},
        {"Help", QKeyCombination(Qt::Key_F1)},       {"Pause Help", QKeyCombination(Qt::Key_F2)},
    };
    QWidget* places[] = {f.LogEdit3, f.Edit3, f.LogEdit9, f.Edit4, f.LogEdit4, f.Edit20, f.Edit22, f.Edit23, f.DBGrid1};
    for (const auto& k : keys) {
        QAction* a = actionNamed(f, QString::fromLatin1(k.item));
        ASSERT_NE(a, nullptr) << k.item;
        EXPECT_EQ(a->shortcut(), QKeySequence(k.key)) << k.item;
        QSignalSpy spy(a, &QAction::triggered);
        for (QWidget* w : places) {
            ASSERT_TRUE(s.focusOn(w)) << w->objectName().toStdString();
            const int before = spy.count();
            QTest::keyClick(w, k.key.key(), k.key.keyboardModifiers());
            EXPECT_EQ(spy.count(), before + 1) << k.item << " from " << w->objectName().toStdString();
        }
    }
    // Ctrl+G belongs to "Grid Square"; the "Viewing" item only shows it.
    ASSERT_TRUE(s.focusOn(f.LogEdit3));
    QTest::keyClick(f.LogEdit3, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(f.logedit10->hasFocus());
    QAction* viewing = actionNamed(f, "Most Recent Contact\tCtrl+G");
    ASSERT_NE(viewing, nullptr);
    EXPECT_TRUE(viewing->shortcut().isEmpty());
}

TEST(MenuKeys, CtrlCClearsAndCtrlZLogsContactsInsteadOfCopyAndUndo) {
    Shown s;
    TForm1& f = s.f;
    ASSERT_TRUE(s.focusOn(f.Edit3));
    QTest::keyClicks(f.Edit3, "BOB");
    QTest::keyClick(f.Edit3, Qt::Key_A, Qt::ControlModifier); // would select all
    QTest::keyClick(f.Edit3, Qt::Key_C, Qt::ControlModifier); // Clear, not Copy
    EXPECT_EQ(f.Edit3->text(), "");
    ASSERT_TRUE(s.focusOn(f.Edit4));
    QTest::keyClicks(f.Edit4, "HI");
    QTest::keyClick(f.Edit4, Qt::Key_Z, Qt::ControlModifier); // Log Contacts, not Undo
    EXPECT_EQ(f.Edit4->text(), "HI");
    EXPECT_TRUE(f.LogEdit3->hasFocus());
    // Ctrl+Alt+C is EXIT, also from a field whose own Copy is Ctrl+C.
    ASSERT_TRUE(s.focusOn(f.Edit3));
    QTest::keyClick(f.Edit3, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.store().isOpen());
}

TEST(MenuKeys, TenTenTakesDigitsRefusesLettersAndLetsTabLeave) {
    Shown s;
    TForm1& f = s.f;
    ASSERT_TRUE(s.focusOn(f.Edit22));
    QTest::keyClicks(f.Edit22, "12");
    QTest::keyClick(f.Edit22, Qt::Key_X);
    EXPECT_EQ(f.Edit22->text(), "12");
    EXPECT_EQ(s.b.dialogs.texts(), QStringList{"Invalid key"});
    QTest::keyClick(f.Edit22, Qt::Key_Left);
    QTest::keyClick(f.Edit22, Qt::Key_Delete);
    EXPECT_EQ(f.Edit22->text(), "1");
    QTest::keyClick(f.Edit22, Qt::Key_Backspace);
    EXPECT_EQ(f.Edit22->text(), "");
    QTest::keyClick(f.Edit22, Qt::Key_Tab);
    EXPECT_FALSE(f.Edit22->hasFocus());
    EXPECT_EQ(s.b.dialogs.texts(), QStringList{"Invalid key"});
}
