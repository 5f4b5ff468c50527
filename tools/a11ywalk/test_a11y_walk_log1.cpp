// zentLog's windows walked as a screen-reader user meets them, created as its
// main() creates them: the logbook window on a log in its folder, the
// new-log window, the ADIF window and the log print window. (A program of its own: zentLog's window headers share
// their names with zentLog2's.)
#include "ProgramWalk.h"

#include "ADIFForm.h"
#include "CTConvert.h"
#include "DXStuff.h"
#include "NewLogForm.h"
#include "PSKUnit1.h"
#include "RACForm.h"
#include "qrLogPrint.h"

#include "Dialogs.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>

TEST(AccessibilityWalk, EveryWindowOfZentLog) {
    a11ywalk::ProgramWalk walk(testApp());
    // The program runs in its logbook folder.
    QTemporaryDir folder;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    std::ofstream("ConfigLog.cfg", std::ios::binary) << "N0CALL\r\n1111\r\n35.5\r\n-97.5\r\n0\r\nAUTODXYES\r\nmylog.dbf\r\n";
    zent::ScriptedDialogs dialogs;
    zent::log1::Log1Services services;
    services.dialogs = &dialogs;
    zent::log1::TForm1 form(services);
    zent::log1::TPrintForm printForm(form);
    form.windows.PrintForm = &printForm;
    zent::log1::TADIFform adifForm(form, dialogs);
    form.windows.ADIFform = &adifForm;
    zent::log1::TqrLogPrintForm logPrintForm(form, dialogs);
    ASSERT_TRUE(walk.windows().contains(&form));
    ASSERT_TRUE(walk.windows().contains(&adifForm));
    ASSERT_TRUE(walk.windows().contains(&printForm));
    ASSERT_TRUE(walk.windows().contains(&logPrintForm));
    const QStringList problems = walk.problems();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    QDir::setCurrent(before);
}

// The windows contact entry adds: the callbook window, the DX check and the
// country calculator (never shown by the program, audited all the same), and
// the main window on each of its pages.
TEST(AccessibilityWalk, EveryWindowOfZentLogWithContactEntry) {
    a11ywalk::ProgramWalk walk(testApp());
    QTemporaryDir folder;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    std::ofstream("ConfigLog.cfg", std::ios::binary) << "N0CALL\r\n1111\r\n35.5\r\n-97.5\r\n0\r\nAUTODXYES\r\nmylog.dbf\r\n";
    {
        zent::ScriptedDialogs dialogs;
        zent::log1::Log1Services services;
        services.dialogs = &dialogs;
        services.radioService = QStringLiteral("ZENT2-walk-%1").arg(QCoreApplication::applicationPid());
        services.grabSystemHotKey = [](std::function<void()>) { return true; };
        zent::log1::TForm1 form(services);
        zent::log1::TDXStuff dxStuff(form);
        form.windows.DXStuff = &dxStuff;
        zent::log1::TCTConvert ctConvert(form, QStringLiteral("cty.dat"));
        form.windows.CTConvert = &ctConvert;
        zent::log1::TPrintForm printForm(form);
        form.windows.PrintForm = &printForm;
        zent::log1::TRAC rac(form, nullptr);
        form.windows.RAC = &rac;
        ASSERT_TRUE(walk.windows().contains(&rac));
        QStringList problems = walk.problems();
        for (int page = 0; page < form.PageControl1->count(); ++page) {
            form.show();
            form.PageControl1->setActivePageIndex(page);
            QCoreApplication::processEvents();
            problems << zent::accessibilityProblems(&form, a11ywalk::kSmallScreen);
            form.hide();
        }
        problems.removeDuplicates();
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }
    QDir::setCurrent(before);
}
