// ZENT2 and zentLog2 on a real X server with a window manager, as the
// operator meets them:
// - every print preview, closed by its "Quit" menu and by the title bar,
//   gives the keyboard back to the program's window;
// - a box asked for by a tool window stands above that tool window (also a
//   stay-on-top one) and brings no other window over it.
#include "WindowChecks.h"

#include "Bench.h"

#include "AnsiText.h"
#include "CSV.h"
#include "Dialogs.h"
#include "LogbookStore.h"
#include "PSKUnit1.h"
#include "PrevPrint.h"
#include "PrintLog.h"
#include "PrntPrev.h"
#include "RecordingVoice.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using xsession::ClosePath;

namespace {

// The X session for this test program; the QApplication is made on it.
xsession::XSession* session(QString* why) {
    xsession::XSession* x = xsession::XSession::start(why);
    if (x) radio::test::app();
    return x;
}

} // namespace

TEST(XWindows, Zent2LabelPreviewGivesTheKeyboardBack) {
    QString why;
    xsession::XSession* x = session(&why);
    if (!x) GTEST_SKIP() << why.toStdString();
    radio::test::Bench bench;
    bench.create();
    QTemporaryDir out;
    radio::TPrintpreview& preview = *bench.windows->Printpreview;
    preview.setDevice(zent::PrinterDevice::pdf(out.filePath(QStringLiteral("labels%1.pdf")), 100));
    radio::TPktForm1& main = bench.main();
    main.show();
    radiotools::TPrtFm& labels = *bench.windows->PrtFm;
    for (ClosePath path : {ClosePath::QuitMenu, ClosePath::TitleBar}) {
        SCOPED_TRACE(xsession::name(path));
        ASSERT_TRUE(xsession::keyReaches(*x, main));
        labels.showList();
        labels.PreviewBtn->click();
        ASSERT_TRUE(preview.isVisible());
        ASSERT_TRUE(xsession::closePreview(*x, preview, path));
        labels.hide();
        EXPECT_TRUE(xsession::keyReaches(*x, main));
    }
    main.hide();
}

TEST(XWindows, ZentLog2PreviewsGiveTheKeyboardBack) {
    QString why;
    xsession::XSession* x = session(&why);
    if (!x) GTEST_SKIP() << why.toStdString();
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
    services.radioService = QStringLiteral("ZENT2-x-%1").arg(QCoreApplication::applicationPid());
    zent::log2::TForm1 form(services);
    zent::log2::TPrintLogbook printLogbook(form, dialogs);
    printLogbook.preview().setDevice(zent::PrinterDevice::pdf(dir.filePath(QStringLiteral("log%1.pdf")), 100));
    radiotools::TPrtFm labels(dialogs);
    radiotools::TPrintpreview labelPreview(dialogs);
    labelPreview.setDevice(zent::PrinterDevice::pdf(dir.filePath(QStringLiteral("labels%1.pdf")), 100));
    labels.setPreview(&labelPreview);
    form.show();
    ASSERT_FALSE(form.currentLogName().isEmpty());

    for (ClosePath path : {ClosePath::QuitMenu, ClosePath::TitleBar}) {
        SCOPED_TRACE(xsession::name(path));
        // File > Print Current Logbook: the logbook window makes way for the preview.
        ASSERT_TRUE(xsession::keyReaches(*x, form));
        form.Print1->trigger();
        ASSERT_TRUE(printLogbook.preview().isVisible());
        ASSERT_TRUE(xsession::closePreview(*x, printLogbook.preview(), path));
        EXPECT_TRUE(xsession::keyReaches(*x, form));
        // The callbook's address labels.
        labels.showList();
        labels.PreviewBtn->click();
        ASSERT_TRUE(labelPreview.isVisible());
        ASSERT_TRUE(xsession::closePreview(*x, labelPreview, path));
        labels.hide();
        EXPECT_TRUE(xsession::keyReaches(*x, form));
    }
    EXPECT_TRUE(dialogs.records().empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    form.hide();
}

TEST(XWindows, ABoxStandsAboveTheToolWindowThatAsked) {
    QString why;
    xsession::XSession* x = session(&why);
    if (!x) GTEST_SKIP() << why.toStdString();
    radio::test::Bench bench;
    bench.create();
    radio::TPktForm1& main = bench.main();
    // Real boxes, with the main window as the program's window, as main() makes them.
    zent::QtDialogs dialogs(&main);
    QTemporaryDir folder;
    radiotools::TCSVForm csv(*bench.windows->memoryLink, dialogs, folder.path()); // stay on top
    radiotools::TPrtFm labels(dialogs);                                          // an ordinary tool window
    main.show();
    ASSERT_TRUE(xsession::keyReaches(*x, main));

    // The Repeater CSV Export Tool's note, asked while the operator works in it.
    csv.show();
    ASSERT_TRUE(xsession::keyReaches(*x, csv));
    const xsession::BoxPlacement note = xsession::placementOfBox(*x, csv, {&main}, [&] { csv.Button2Click(); });
    EXPECT_TRUE(note.seen);
    EXPECT_TRUE(note.aboveOwner);
    EXPECT_TRUE(note.othersStayed);
    csv.hide();

    // Address Printing's About box: the main window stays below the tool window.
    labels.show();
    ASSERT_TRUE(xsession::keyReaches(*x, labels));
    ASSERT_TRUE(x->isAbove(labels.winId(), main.winId()));
    const xsession::BoxPlacement about = xsession::placementOfBox(*x, labels, {&main}, [&] { labels.About1Click(); });
    EXPECT_TRUE(about.seen);
    EXPECT_TRUE(about.aboveOwner);
    EXPECT_TRUE(about.othersStayed);
    labels.hide();
    main.hide();
}
