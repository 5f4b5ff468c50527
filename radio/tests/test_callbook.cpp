// The radio program's copy of the callbook window, with a fake service on 127.0.0.1.
#include "Bench.h"
#include "FakeCallbookServer.h"

#include "PrevPrint.h"
#include "qorCallBTelnet.h"

#include <gtest/gtest.h>

#include <QSettings>

using namespace radio;
using namespace radio::test;
using zent::callbook::testing::FakeCallbookServer;
using zent::callbook::testing::waitUntil;

TEST(Zent2Callbook, SummaryIntoTheMainCaptionAndExitRestoresIt) {
    Bench bench; // makes the application the server's socket needs
    FakeCallbookServer server;
    {
        QSettings ini(QDir(bench.dir.path()).filePath("Callbook.ini"), QSettings::IniFormat);
        ini.setValue("Callbook/Host", "127.0.0.1");
        ini.setValue("Callbook/Port", server.port());
    }
    bench.create();
    TCallbookForm& cb = *bench.windows->CallbookForm;
    EXPECT_EQ(cb.windowTitle(), "U.S. Callbook de 127.0.0.1");
    EXPECT_FALSE(cb.isVisible());
    cb.show();

    cb.Button40Click();
    ASSERT_TRUE(waitUntil([&] { return cb.connected() && cb.memRcvMessage2->toPlainText().contains("callbook>"); }));
    cb.Edit14->setText("K0XYZ");
    cb.Button42Click();
    ASSERT_TRUE(waitUntil([&] { return !cb.lookupPending(); }, 6000));
    // Whatever the logbook's mode would be: the summary goes into the main caption.
    EXPECT_TRUE(bench.main().windowTitle().startsWith(QString(12, ' ') + "K0XYZ    JONATHAN"));
    EXPECT_EQ(cb.Label3->text(), "DOE, JONATHAN Q");

    // The address goes to the label-printing list, which shows itself; Print shows it again once closed.
    radiotools::TPrtFm& list = *bench.windows->PrtFm;
    ASSERT_TRUE(cb.Button1->isVisibleTo(&cb));
    cb.Button1Click();
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(list.Memo1->toPlainText().contains("DOE, JONATHAN Q"));
    list.hide();
    ASSERT_NE(cb.Print2, nullptr);
    cb.Print2->trigger();
    EXPECT_TRUE(list.isVisible());

    cb.Exit2->trigger();
    EXPECT_EQ(bench.main().windowTitle(), "ZENT II for TS-2000");
    EXPECT_FALSE(cb.isVisible());
    EXPECT_FALSE(cb.connected());
    EXPECT_TRUE(cb.Button40->isVisibleTo(&cb));
    ASSERT_TRUE(waitUntil([&] { return !server.hasClient(); }));
    EXPECT_EQ(server.received.last(), "quit");
}
