// zentLog's windows walked as a screen-reader user meets them, created as its
// main() creates them: the logbook window on a log in its folder, the
// new-log window and the log print window. (A program of its own: zentLog's window headers share
// their names with zentLog2's.)
#include "ProgramWalk.h"

#include "NewLogForm.h"
#include "PSKUnit1.h"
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
    zent::log1::TqrLogPrintForm logPrintForm(form, dialogs);
    ASSERT_TRUE(walk.windows().contains(&form));
    ASSERT_TRUE(walk.windows().contains(&printForm));
    ASSERT_TRUE(walk.windows().contains(&logPrintForm));
    const QStringList problems = walk.problems();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    QDir::setCurrent(before);
}
