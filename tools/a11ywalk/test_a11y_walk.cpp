// Every window of every program, walked as a screen-reader user meets it:
// each program's windows are created as its main() creates them, every
// top-level window that appeared is shown and audited (names, duplicates,
// object-like names, minimum size, shortcuts claimed twice) and each of its
// menus is opened while Qt's "Ambiguous shortcut" warnings are caught.
//
// A window a program creates at start joins the walk by itself. A new program
// adds one test below that creates its windows as its main() does.
#include "Accessibility.h"
#include "Bench.h"

#include "AnsiText.h"
#include "Dialogs.h"
#include "LogbookStore.h"
#include "PSKUnit1.h"
#include "PrevPrint.h"
#include "PrintLog.h"
#include "PrntPrev.h"
#include "RecordingVoice.h"
#include "TP31Fm.h"
#include "logbook1/PSKUnit1.h" // zentLog's window (logbook2 has a header of the same name)
#include "NewLogForm.h"
#include "qrLogPrint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>

namespace {

using radio::TPktForm1;

// 1920x1080 at 150 % scaling: smaller than a 1366x768 screen.
const QSize kSmallScreen(1280, 720);

QStringList& warningsCaught() {
    static QStringList caught;
    return caught;
}

QtMessageHandler previousHandler = nullptr;

void catchAmbiguousShortcuts(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("Ambiguous shortcut"))) warningsCaught() << message;
    if (previousHandler) previousHandler(type, context, message);
}

bool isWindowOfItsOwn(const QWidget* w) {
    if (qobject_cast<const QMenu*>(w)) return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop && type != Qt::SplashScreen;
}

// Catches the warnings from construction on, and names the windows that
// appeared between construction and windows().
class ProgramWalk {
public:
    ProgramWalk() {
        radio::test::app();
        for (QWidget* w : QApplication::topLevelWidgets()) before_.insert(w);
        warningsCaught().clear();
        previousHandler = qInstallMessageHandler(catchAmbiguousShortcuts);
    }
    ~ProgramWalk() { qInstallMessageHandler(previousHandler); }

    QList<QWidget*> windows() const {
        QList<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before_.contains(w) && isWindowOfItsOwn(w)) out << w;
        return out;
    }

    // Shows each window, opens each of its menus and lists what is wrong.
    QStringList problems() const {
        QStringList out;
        for (QWidget* w : windows()) {
            w->show();
            QCoreApplication::processEvents();
            out << zent::accessibilityProblems(w, kSmallScreen);
            if (auto* main = qobject_cast<QMainWindow*>(w); main && main->menuWidget())
                for (QMenu* menu : main->menuWidget()->findChildren<QMenu*>()) {
                    menu->popup(w->geometry().topLeft());
                    QCoreApplication::processEvents();
                    menu->hide();
                }
            w->hide();
        }
        return out << warningsCaught();
    }

private:
    QSet<QWidget*> before_;
};

} // namespace

TEST(AccessibilityWalk, EveryWindowOfZent2) {
    ProgramWalk walk;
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
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(AccessibilityWalk, EveryWindowOfZentLog2) {
    ProgramWalk walk;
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

TEST(AccessibilityWalk, EveryWindowOfZentLog) {
    ProgramWalk walk;
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path()); // the logbook's folder is the current folder
    {
        zent::ScriptedDialogs dialogs;
        zent::log1::Log1Services services;
        services.dialogs = &dialogs;
        zent::log1::TForm1 form(services);
        zent::log1::TPrintForm printForm(form);
        form.windows.PrintForm = &printForm;
        zent::log1::TqrLogPrintForm logPrintForm(form, dialogs);
        ASSERT_TRUE(walk.windows().contains(&logPrintForm));
        const QStringList problems = walk.problems();
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }
    QDir::setCurrent(before);
}

TEST(AccessibilityWalk, EveryWindowOfZentPsk) {
    ProgramWalk walk;
    QTemporaryDir dir;
    zent::ScriptedDialogs dialogs;
    zent::TP31Fm form(dir.path(), dialogs);
    form.FormCreate();
    ASSERT_TRUE(walk.windows().contains(&form));
    const QStringList problems = walk.problems();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}
