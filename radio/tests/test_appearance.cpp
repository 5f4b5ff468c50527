// The main window's looks: styles through ZENT.cfg, scaling and full screen,
// the tab-stop toggles, the tray's show/hide, the diagnostics tab and the
// snow of the season.
#include "Bench.h"

#include "ZentConfig.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QStyle>

#include <gtest/gtest.h>

namespace radio::test {
namespace {

// Exercises the look of the main window through a Bench, which supplies a station folder, recorded
// dialogs and a settable clock. The tests write their settings files and set the date before
// create(), then trigger menu actions, buttons or timers and compare widget state, the
// application's palette or ZENT.cfg. The style tests read the menu through checkedStyles(), which
// collects the data of the checked actions, so a one-element list proves both the choice and that
// no other item is checked. Style and palette belong to the application and outlive a Bench, so
// leftovers of an earlier run have to be kept in mind.
QStringList checkedStyles(TPktForm1& m) {
    QStringList names;
    for (QAction* a : m.StyleItems->actions())
        if (a->isChecked()) names << a->data().toString();
    return names;
}

TEST(Appearance, StyleRoundTripThroughZentCfg) {
    // The first string is the action's object name, used to find it; the second is the style name
    // the action carries as data and ZENT.cfg stores as its second line.
    const std::pair<const char*, const char*> items[] = {
        {"Fancy1", "Golden Graphite"}, {"oggleWin7AeroGlass1", "Windows"}, {"oggleWin7AeroFrame1", "Slate Classico"},
        {"ICOM1", "Carbon"}, {"Yaesu1", "Auric"}};
    for (const auto& [item, name] : items) {
        SCOPED_TRACE(name);
        QString saved;
        {
            Bench bench;
            // Starting from "Windows" means that four of the cases change the style, while the
            // "Windows" case triggers the item already in force, which must stay checked.
            bench.writeFile("ZENT.cfg", {"0", "Windows", "true", "SpeechOff", "JN58"});
            bench.create();
            TPktForm1& m = bench.main();
            m.findChild<QAction*>(item)->trigger();
            EXPECT_EQ(checkedStyles(m), QStringList{name});
            EXPECT_EQ(m.state.StyleName, name);
            m.close();
            // Closing has written the file by now. A missing or short file yields an empty string
            // here, so the comparison below fails cleanly instead of reading past the end.
            saved = bench.readFile("ZENT.cfg").value_or(QStringList()).value(1);
        }
        EXPECT_EQ(saved, name);
        // The next start applies it.
        Bench again;
        again.writeFile("ZENT.cfg", {"0", saved, "true", "SpeechOff", "JN58"});
        // The first Bench left its style on the application. Without this reset, a start that
        // ignored ZENT.cfg could still pass on "fusion" left over from before.
        QApplication::setStyle("Windows");
        again.create();
        EXPECT_EQ(checkedStyles(again.main()), QStringList{name});
        // Only "Windows" keeps a style of its own; the other four names are looks on top of
        // Fusion, so "Carbon" for example expects "fusion".
        const bool platformLook = saved == "Windows";
        EXPECT_EQ(QApplication::style()->name().toLower(), platformLook ? "windows" : "fusion");
    }
    // Two distinct looks really differ.
    Bench bench;
    bench.create();
    bench.main().SelectStyle("Carbon");
    // The colour is copied out before the next SelectStyle call, because that call replaces the
    // application's palette.
    const QColor carbon = QApplication::palette().color(QPalette::Window);
    bench.main().SelectStyle("Auric");
    EXPECT_NE(QApplication::palette().color(QPalette::Window), carbon);
}

// The frequency readout has a style sheet of its own (its size); its colours
// still follow each style as it comes, also going back to the platform look.
TEST(Appearance, TheFrequencyReadoutTakesTheColoursOfTheStyleInForce) {
    Bench bench;
    bench.create();
    TPktForm1& m = bench.main();
    m.show();
    m.Label11->setCaption(QStringLiteral("14.19500"));
    // The "Windows" item comes up three times, after Slate Classico, Auric and Golden Graphite, so
    // the way back to the platform look is tried from different styles.
    const char* const sequence[] = {"oggleWin7AeroFrame1", "oggleWin7AeroGlass1", "ICOM1", "Yaesu1",
                                    "oggleWin7AeroGlass1", "Fancy1", "oggleWin7AeroGlass1"};
    for (const char* item : sequence) {
        SCOPED_TRACE(item);
        m.findChild<QAction*>(item)->trigger();
        // Change events that are still queued have to reach the label before its colours are
        // compared with the application's.
        QApplication::processEvents();
        const QPalette app = QApplication::palette();
        EXPECT_EQ(m.Label11->palette().color(m.Label11->foregroundRole()), app.color(QPalette::WindowText));
        EXPECT_EQ(m.Label11->palette().color(QPalette::Window), app.color(QPalette::Window));
    }
    m.hide();
}

TEST(Appearance, OneStyleItemAtATimeAndCustomChangesNothing) {
    Bench bench;
    bench.create();
    TPktForm1& m = bench.main();
    m.Fancy1->trigger();
    m.ICOM1->trigger();   // does not leave "ZENT" checked
    EXPECT_EQ(checkedStyles(m), QStringList{"Carbon"});
    m.oggleWin7AeroFrame1->trigger();
    m.Yaesu1->trigger();
    EXPECT_EQ(checkedStyles(m), QStringList{"Auric"});
    // This item only reports through a dialog, which the Bench records. The check mark and the
    // stored name must both stay with "Auric", the style chosen before it.
    m.est1->trigger();
    EXPECT_EQ(bench.dialogs.texts(), QStringList{"Feature not yet implimented. "});
    EXPECT_EQ(checkedStyles(m), QStringList{"Auric"});
    EXPECT_EQ(m.state.StyleName, "Auric");
    EXPECT_FALSE(m.est1->isChecked());
}

TEST(Appearance, ScalingAndFullScreen) {
    Bench bench;
    bench.create();
    TPktForm1& m = bench.main();
    // The sizes are picked so that a step down to nine tenths comes out whole: 1000 by 600 gives
    // 900 by 540, and 400 by 300 gives 360 by 270. The step up must undo it exactly; adding a
    // tenth to 900 would give only 990.
    m.resize(1000, 600);
    bench.windows->DXNMainForm->resize(800, 500);
    bench.windows->GridForm1->resize(400, 300);
    m.ScaleDown1->trigger();
    EXPECT_EQ(m.size(), QSize(900, 540));
    EXPECT_EQ(bench.windows->DXNMainForm->size(), QSize(720, 450));
    EXPECT_EQ(bench.windows->GridForm1->size(), QSize(360, 270));
    m.ScaleUp1->trigger();
    EXPECT_EQ(m.size(), QSize(1000, 600));

    // Full screen twice comes back to where it started, whole.
    const QRect before = m.geometry();
    // The font is kept along with the geometry, so text left at the wrong size after full screen
    // is noticed even when the window's rectangle is right.
    const QFont font = m.font();
    m.FullScreen1->trigger();
    EXPECT_TRUE(m.state.FullScreenOn);
    EXPECT_TRUE(m.FullScreen1->isChecked());
    // Within the screen's available area, however the height scaled it.
    const QRect area = m.screen()->availableGeometry();
    EXPECT_LE(m.width(), area.width());
    EXPECT_LE(m.height(), area.height());
    EXPECT_TRUE(area.contains(m.geometry().topLeft())) << m.geometry().x() << "," << m.geometry().y();
    // With both scaling items off, no scale step can come between entering full screen and leaving
    // it.
    EXPECT_FALSE(m.ScaleDown1->isEnabled());
    EXPECT_FALSE(m.ScaleUp1->isEnabled());
    m.FullScreen1->trigger();
    EXPECT_FALSE(m.state.FullScreenOn);
    EXPECT_FALSE(m.FullScreen1->isChecked());
    EXPECT_TRUE(m.ScaleDown1->isEnabled());
    EXPECT_EQ(m.geometry(), before);
    EXPECT_EQ(m.font(), font);
}

TEST(Appearance, TabStopTogglesFlipAndComeBack) {
    Bench bench;
    bench.create();
    TPktForm1& m = bench.main();
    // Tests the single TabFocus bit, since a policy combines several: StrongFocus contains it and
    // counts as a tab stop, ClickFocus does not.
    auto tabs = [](QWidget* w) { return bool(w->focusPolicy() & Qt::TabFocus); };
    // The stop has to be there at the start, or finding it gone after the toggle would prove
    // nothing.
    ASSERT_TRUE(tabs(m.SCheckbox1));
    m.absToggle1->trigger();
    // The element type is spelled out because check boxes and buttons have different pointer
    // types, from which a bare braced list could not be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{m.SCheckbox1, m.SCheckbox8, m.BitBtn1, m.BitBtn2, m.BitBtn3, m.BitBtn4})
        EXPECT_FALSE(tabs(w)) << w->objectName().toStdString();
    EXPECT_FALSE(m.absToggle1->isChecked());
    m.absToggle1->trigger();
    EXPECT_TRUE(tabs(m.SCheckbox8));
    EXPECT_TRUE(m.absToggle1->isChecked());

    // Read before the toggle, which empties the hint; the second toggle must bring back this same
    // text.
    const QString hint = m.RadioGroup2->toolTip();
    m.absToggleTwo1->trigger();
    EXPECT_FALSE(tabs(m.BitBtn6));
    EXPECT_FALSE(tabs(m.TrackBar4));
    EXPECT_TRUE(m.RadioGroup2->toolTip().isEmpty());
    EXPECT_FALSE(m.absToggleTwo1->isChecked());
    m.absToggleTwo1->trigger();
    EXPECT_TRUE(tabs(m.BitBtn6));
    EXPECT_EQ(m.RadioGroup2->toolTip(), hint);
    EXPECT_TRUE(m.absToggleTwo1->isChecked());
}

TEST(Appearance, TrayShowHideWaitsForTheStartPanel) {
    Bench bench;
    bench.create();
    TPktForm1& m = bench.main();
    m.show();
    m.HideZENTWindow1->trigger();
    EXPECT_TRUE(m.isVisible());
    // Hiding the panel by hand takes the place of a start. The action that had no effect a moment
    // ago now switches between hidden and shown.
    m.Panel1->hide();
    m.HideZENTWindow1->trigger();
    EXPECT_FALSE(m.isVisible());
    m.HideZENTWindow1->trigger();
    EXPECT_TRUE(m.isVisible());
    EXPECT_FALSE(m.isMinimized());
}

TEST(Appearance, DiagnosticsTabOnlyWithTheCode) {
    for (const char* code : {"", "14.070"}) {
        SCOPED_TRACE(code);
        Bench bench;
        if (*code) bench.writeFile("zentapp.ini", {"[Diagnostics]", QString("AccessCode=") + code});
        // The expected code is 27.390 unless zentapp.ini gives an AccessCode, which then takes its
        // place.
        const QString want = *code ? code : "27.390";
        bench.create();
        TPktForm1& m = bench.main();
        zent::TabSheet* play = m.tabSheet(7);
        EXPECT_FALSE(m.PageControl1->isTabVisible(m.PageControl1->indexOf(play)));
        m.sButton1->click(); // the radio's answers bring the VFO A display
        // The radio's answers must be handled before the caption is set by hand, or a late one
        // could overwrite the frequency under test.
        bench.settle();
        auto* vfoA = m.findChild<zent::Label*>("Label1");
        ASSERT_TRUE(vfoA);
        vfoA->setCaption("14.19500");
        m.CheckBox26->click();
        EXPECT_FALSE(m.PageControl1->isTabVisible(m.PageControl1->indexOf(play)));
        // The display shows five decimals, so the code gets two zeros: 27.390 is matched as
        // "27.39000" and 14.070 as "14.07000".
        vfoA->setCaption(want + "00");
        m.CheckBox26->click();
        EXPECT_TRUE(m.PageControl1->isTabVisible(m.PageControl1->indexOf(play)));
        EXPECT_TRUE(play->isEnabled());
        EXPECT_TRUE(bench.dialogs.texts().isEmpty());
        m.Button126->click();
        EXPECT_FALSE(m.PageControl1->isTabVisible(m.PageControl1->indexOf(play)));
        EXPECT_FALSE(play->isEnabled());
    }
}

TEST(Appearance, SnowOnlyInItsSeasonAndInsideThePicture) {
    // The days sit on both edges of the season, which runs from 22 November to 2 January inclusive
    // and so crosses the turn of the year.
    struct Case {
        QDate day;
        bool snow;
    } cases[] = {{{2026, 11, 21}, false}, {{2026, 11, 22}, true}, {{2027, 1, 2}, true}, {{2027, 1, 3}, false},
                 {{2026, 6, 1}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        Bench bench;
        bench.now = QDateTime(c.day, QTime(9, 0));
        bench.create();
        TPktForm1& m = bench.main();
        EXPECT_EQ(m.SnowEventT->interval(), 1000);
        EXPECT_FALSE(m.SnowEventT->enabled());
        m.show();                  // counts from the first show
        // Out of season the button may already be hidden with nothing left to count, so either
        // state is accepted at this point.
        EXPECT_TRUE(m.SnowEventT->enabled() || m.Button250->isHidden());
        m.SnowEventT->trigger();   // a second later
        EXPECT_FALSE(m.SnowEventT->enabled());
        EXPECT_TRUE(m.Button250->isHidden());
        EXPECT_EQ(m.SnowTimer->enabled(), c.snow);
        EXPECT_EQ(m.SnowFlakes.size(), c.snow ? 100u : 0u);
        if (!c.snow) continue;
        EXPECT_EQ(m.SnowTimer->interval(), 10);
        EXPECT_FALSE(m.Label102->isHidden());
        // A second start of the snow adds nothing.
        m.Button250->click();
        EXPECT_EQ(m.SnowFlakes.size(), 100u);
        // At 10 ms a tick this is 30 seconds of snowfall, run at once by calling the handler
        // directly.
        for (int tick = 0; tick < 3000; ++tick) {
            m.SnowTimerTimer();
            for (const TPktForm1::TFloc& f : m.SnowFlakes) {
                // With 3000 ticks and 100 flakes there are 300000 positions to check, so the first
                // stray flake ends the test instead of flooding the output.
                ASSERT_GE(f.PosX, 0.0f);
                ASSERT_LE(f.PosX, float(TPktForm1::kSnowWidth));
                // A flake may sit a full height above the top edge, where it is still entirely out
                // of view.
                ASSERT_GE(f.PosY, -float(f.FIma.height()));
                ASSERT_LE(f.PosY, float(TPktForm1::kSnowHeight));
            }
        }
        // Flakes come in three sizes, in percent of the picture.
        for (const TPktForm1::TFloc& f : m.SnowFlakes) {
            EXPECT_TRUE(f.Zoom >= 1 && f.Zoom <= 3);
            // Zoom is a percentage of the picture's width: a picture 500 wide would give a flake
            // of 15 at Zoom 3.
            EXPECT_EQ(f.FIma.width(), qRound(TPktForm1::kSnowWidth * f.Zoom / 100.0));
        }
    }
}

} // namespace
} // namespace radio::test
