// Every window of every program, walked as a screen-reader user meets it:
// each program's windows are created as its main() creates them, every
// top-level window that appeared is shown and audited (names, duplicates,
// object-like names, minimum size, shortcuts claimed twice) and each of its
// menus is opened while Qt's "Ambiguous shortcut" warnings are caught.
//
// A window a program creates at start joins the walk by itself. A new program
// adds one test below that creates its windows as its main() does.
#include "ProgramWalk.h"
#include "Bench.h"

#include "AnsiText.h"
#include "Dialogs.h"
#include "LogbookStore.h"
#include "PSKUnit1.h"
#include "PrevPrint.h"
#include "PrintLog.h"
#include "PrntPrev.h"
#include "RecordingVoice.h"
#include "PSKsetup.h"
#include "TP31Fm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QToolBar>
#include <QSet>
#include <QTemporaryDir>

using a11ywalk::kSmallScreen;
using a11ywalk::ProgramWalk;
using radio::TPktForm1;

TEST(AccessibilityWalk, EveryWindowOfZent2) {
    ProgramWalk walk(radio::test::app());
    radio::test::Bench bench;
    bench.create();
    ASSERT_TRUE(walk.windows().contains(bench.windows->PktForm1));
    QStringList problems = walk.problems();
    // With speech on the main window shows its speech controls, with Alt letters of their own.
    TPktForm1& main = bench.main();
    main.show();
    main.SCheckbox6->setChecked(true);
    ASSERT_TRUE(main.state.SpeechOn);
    main.PageControl1->setActivePage(main.tabSheet(9)); // "Talk to Me"
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&main);
    main.RadioGroup22->button(0)->setFocus(Qt::TabFocusReason); // the keyboard moving brings names and letters up to date
    problems << zent::accessibilityProblems(&main, kSmallScreen);
    main.hide();
    // The spot map's control bar (hidden at start) and the cluster window's Maps tab.
    zent::TGridForm1& spotMap = *bench.windows->GridForm1;
    spotMap.ControlBar1->show();
    spotMap.show();
    QCoreApplication::processEvents();
    problems << zent::accessibilityProblems(&spotMap, kSmallScreen);
    spotMap.hide();
    zent::TDXNMainForm& cluster = *bench.windows->DXNMainForm;
    cluster.PageControl1->setActivePageIndex(14);
    cluster.show();
    QCoreApplication::processEvents();
    problems << zent::accessibilityProblems(&cluster, kSmallScreen);
    cluster.hide();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(AccessibilityWalk, EveryWindowOfZentLog2) {
    ProgramWalk walk(radio::test::app());
    QTemporaryDir dir;
    const QString programDir = dir.path() + QStringLiteral("/QORlog2/");
    QDir().mkpath(programDir + QStringLiteral("logbooks"));
    zent::writeAnsiLines(programDir + QStringLiteral("ConfigLog.cfg"),
                         {"N0CALL", "1111", "35.5", "-97.5", "0", "AUTODXYES", "mylog.cds", "Default Screen"});
    zent::log2::LogbookStore::create(programDir + QStringLiteral("logbooks/mylog.cds"));
    zent::ScriptedDialogs dialogs;
    zent::RecordingVoice voice;
    zent::log2::Log2Services services;
    services.programDir = programDir;
    services.dialogs = &dialogs;
    services.voice = &voice;
    services.radioService = QStringLiteral("ZENT2-walk-%1").arg(QCoreApplication::applicationPid());
    zent::log2::TForm1 form(services);
    zent::log2::TPrintLogbook printLogbook(form, dialogs);
    radiotools::TPrtFm prtFm(dialogs);
    radiotools::TPrintpreview printpreview(dialogs);
    prtFm.setPreview(&printpreview);
    ASSERT_TRUE(walk.windows().contains(&form));
    ASSERT_TRUE(walk.windows().contains(&prtFm));
    ASSERT_TRUE(walk.windows().contains(&printLogbook.preview()));
    const QStringList problems = walk.problems();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(AccessibilityWalk, EveryWindowOfZentPsk) {
    ProgramWalk walk(radio::test::app());
    QTemporaryDir dir;
    zent::ScriptedDialogs dialogs;
    zent::TP31Fm form(dir.path(), dialogs);
    form.FormCreate();  // also makes the preferences window, hidden
    ASSERT_TRUE(walk.windows().contains(&form));
    ASSERT_TRUE(walk.windows().contains(form.PSKpref));
    const QStringList problems = walk.problems();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}
