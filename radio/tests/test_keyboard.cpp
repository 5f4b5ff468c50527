// The main window as a keyboard-only operator meets it.
#include "Bench.h"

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
