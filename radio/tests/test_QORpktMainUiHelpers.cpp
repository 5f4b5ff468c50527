#include "QORpktMainUiHelpers.h"
#include "StringGrid.h"

#include "TestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

using namespace radio;

TEST(MainUiHelpers, AutoSizeGridColumns) {
    testApp();
    zent::StringGrid g("StringGrid5");
    g.setColCount(3);
    g.setRowCount(4);
    g.setCells(0, 1, "146.520");
    g.setCells(0, 3, "Repeater on the hill");
    g.setCells(1, 2, "i");
    AutoSizeGridColumns(&g);
    const QFontMetrics fm = g.fontMetrics();
    EXPECT_EQ(g.colWidth(0), fm.horizontalAdvance("Repeater on the hill") + 5);
    EXPECT_EQ(g.colWidth(1), std::max(10, fm.horizontalAdvance("i")) + 5);
    EXPECT_EQ(g.colWidth(2), 15); // empty column
}

TEST(MainUiHelpers, ScaleFormToScreen) {
    testApp();
    QWidget w;
    w.resize(1280, 800);
    QFont f = w.font();
    f.setPointSizeF(10);
    w.setFont(f);
    ScaleFormToScreen(&w, 1280, 800, QSize(1024, 600));
    EXPECT_EQ(w.size(), QSize(1024, 600));
    EXPECT_DOUBLE_EQ(w.font().pointSizeF(), 8.0);

    // Same width as the design, or no design size: nothing changes.
    ScaleFormToScreen(&w, 1024, 700, QSize(1024, 768));
    ScaleFormToScreen(&w, 0, 0, QSize(1024, 768));
    EXPECT_EQ(w.size(), QSize(1024, 600));
}

TEST(MainUiHelpers, SystemTexts) {
    testApp();
    WindowsVersionFlags flags;
    flags.IsWin7 = true;
    EXPECT_FALSE(GetWindowsVersionText(&flags).isEmpty());
    EXPECT_FALSE(flags.IsWin7);
    EXPECT_FALSE(IsWow64());
    EXPECT_TRUE(ProcessBitsText().endsWith("-bit"));
    (void)IsInternetConnected(); // answers without blocking or crashing, whatever the network
    EXPECT_FALSE(IsRemovableDrive("/proc"));
    EXPECT_FALSE(IsRemovableDrive("/no/such/path"));
}

TEST(MainUiHelpers, QStringFormsSeeTheSameRules) {
    EXPECT_TRUE(radio::IsInteger(QString("-7")));
    EXPECT_FALSE(radio::IsFloat(QString("7,035")));
    EXPECT_FALSE(radio::HasNoLowerCase(QString("Fm")));
    EXPECT_TRUE(radio::IsInteger("12")); // literals stay unambiguous
}
