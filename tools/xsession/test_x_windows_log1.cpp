// zentLog on a real X server: its log print preview closed by "Quit" and by
// the title bar gives the keyboard back to the logbook window.
// (A program of its own: zentLog's window headers share their names with zentLog2's.)
#include "WindowChecks.h"
#include "WindowFixture.h"

#include "log_fixture.h"
#include "qrLogPrint.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTemporaryDir>

using namespace zent;
using namespace zent::dbf;
using namespace zent::log1;
using namespace zent::log1::testing;
using xsession::ClosePath;

TEST(XWindowsLog1, PrintPreviewGivesTheKeyboardBack) {
    QString why;
    xsession::XSession* x = xsession::XSession::start(&why);
    if (!x) GTEST_SKIP() << why.toStdString();
    WindowBench b;
    logtest::CreateLog("mylog.dbf");
    {
        TZedirizDataSet ds;
        ds.SetTableName("mylog.dbf");
        ds.Open();
        ds.Append();
        ds.SetFieldValue("DATE", std::string("20240102"));
        ds.SetFieldValue("STATION", std::string("QQ1A"));
        ds.Post();
    }
    TForm1& form = b.start();
    QTemporaryDir out;
    TqrLogPrintForm print(form, b.dialogs);
    print.setDevice(PrinterDevice::pdf(out.filePath(QStringLiteral("log%1.pdf")), 100));
    form.show();
    for (ClosePath path : {ClosePath::QuitMenu, ClosePath::TitleBar}) {
        SCOPED_TRACE(xsession::name(path));
        ASSERT_TRUE(xsession::keyReaches(*x, form));
        form.Print1->trigger();
        ASSERT_TRUE(print.isVisible());
        ASSERT_TRUE(xsession::closePreview(*x, print, path));
        EXPECT_TRUE(xsession::keyReaches(*x, form));
    }
}

// The Sort and Band Filter drop-downs of the stay-on-top logbook window open
// above it, opened by a click of the mouse as the operator opens them.
TEST(XWindowsLog1, DropDownsOpenAboveTheStayOnTopWindow) {
    QString why;
    xsession::XSession* x = xsession::XSession::start(&why);
    if (!x) GTEST_SKIP() << why.toStdString();
    WindowBench b;
    TForm1& form = b.start();
    form.show();
    ASSERT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_TRUE(xsession::keyReaches(*x, form));
    for (ComboBox* box : {form.ComboBox5, form.ComboBox8}) {
        SCOPED_TRACE(box->objectName().toStdString());
        ASSERT_GT(box->count(), 0);
        x->clickAt(box->mapToGlobal(box->rect().center()));
        QWidget* popup = box->view()->window();
        ASSERT_TRUE(xsession::waitUntil([&] { return popup->isVisible(); }));
        EXPECT_TRUE(xsession::waitUntil([&] { return x->isAboveOnScreen(popup->winId(), form.winId()); }, 15000));
        box->hidePopup();
        ASSERT_TRUE(xsession::waitUntil([&] { return !popup->isVisible(); }));
    }
}
