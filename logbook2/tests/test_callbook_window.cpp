// The logbook window's callbook commands with a fake service on 127.0.0.1.
#include "FakeCallbookServer.h"
#include "WindowFixture.h"

#include "qorCallBTelnet.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSettings>

using namespace zent;
using namespace zent::log2;
using namespace zent::log2::testing;
using zent::callbook::testing::FakeCallbookServer;
using zent::callbook::testing::Reply;

namespace {

// A logbook whose callbook settings name the fake service.
struct CallbookBench {
    WindowBench b; // makes the application the server's socket needs
    FakeCallbookServer server;
    TForm1* f = nullptr;

    CallbookBench() {
        QSettings ini(b.programDir + "Callbook.ini", QSettings::IniFormat);
        ini.setValue("Callbook/Host", "127.0.0.1");
        ini.setValue("Callbook/Port", server.port());
        ini.sync();
        f = &b.start();
    }
    callbook::TCallbookForm& cb() { return *f->CallbookForm(); }
    bool lookedUp() {
        return waitFor([&] { return !server.received.isEmpty() && !cb().lookupPending(); }, 6000);
    }
};

TEST(CallbookCommands, PostModeFillsTheEntryAndLogItKeepsIt) {
    CallbookBench t;
    TForm1& f = *t.f;
    EXPECT_EQ(t.cb().host(), "127.0.0.1");
    EXPECT_FALSE(f.Button8->isVisibleTo(&f));
    f.PostCallbook1->trigger();
    EXPECT_TRUE(f.PostCallbook1->isChecked());
    EXPECT_FALSE(f.CheckCallbook1->isChecked());
    EXPECT_TRUE(f.Button8->isVisibleTo(&f));
    EXPECT_EQ(f.Button8->caption(), "CF");
    EXPECT_TRUE(t.server.received.isEmpty()); // nothing is looked up yet

    t.b.tune("14.20500");
    f.LogEdit3->setText("K0XYZ");
    f.Button8->click();
    ASSERT_TRUE(t.lookedUp());
    EXPECT_EQ(t.server.received.first(), "K0XYZ");
    EXPECT_EQ(f.Edit3->text(), "JONATHAN");
    EXPECT_EQ(f.LogEdit9->text(), "SPRINGFIELD");
    EXPECT_EQ(f.LogEdit6->text(), "IL");
    EXPECT_EQ(f.logedit10->text(), "EN59xt");
    EXPECT_TRUE(f.windowTitle().contains("K0XYZ    JONATHAN    12 ELM ST"));

    t.b.dialogs.answerNext(DialogButton::Yes);
    f.BitBtn2Click(); // Log It
    ASSERT_EQ(f.store().count(), 1);
    const TQsoRecord r = f.store().row(0);
    EXPECT_EQ(r.STATION, "K0XYZ");
    EXPECT_EQ(r.SPARE1, "JONATHAN");
    EXPECT_EQ(r.CITY, "SPRINGFIELD");
    EXPECT_EQ(r.STATE, "IL");
    EXPECT_EQ(r.GRIDSQR, "EN59xt");

    // Post mode off empties name, city and state but keeps the grid.
    f.Edit3->setText("X");
    f.LogEdit9->setText("Y");
    f.LogEdit6->setText("Z");
    f.logedit10->setText("EM15");
    f.PostCallbook1->trigger();
    EXPECT_FALSE(f.PostCallbook1->isChecked());
    EXPECT_FALSE(f.Button8->isVisibleTo(&f));
    EXPECT_EQ(f.windowTitle(), "ZENT II");
    EXPECT_EQ(f.Edit3->text(), "");
    EXPECT_EQ(f.LogEdit9->text(), "");
    EXPECT_EQ(f.LogEdit6->text(), "");
    EXPECT_EQ(f.logedit10->text(), "EM15");
}

TEST(CallbookCommands, CheckModeChangesOnlyTheCaption) {
    CallbookBench t;
    TForm1& f = *t.f;
    f.LogEdit3->setText("K0XYZ");
    f.Edit3->setText("BOB");
    f.CheckCallbook1->trigger(); // connects and looks up at once
    EXPECT_TRUE(f.CheckCallbook1->isChecked());
    EXPECT_EQ(f.Button8->caption(), "C");
    ASSERT_TRUE(t.lookedUp());
    EXPECT_TRUE(f.windowTitle().startsWith(QString(12, ' ') + "K0XYZ"));
    EXPECT_TRUE(f.windowTitle().endsWith("(Listing courtesy 127.0.0.1)"));
    EXPECT_EQ(f.Edit3->text(), "BOB");
    EXPECT_EQ(f.LogEdit9->text(), "");
    EXPECT_EQ(f.logedit10->text(), "");
    EXPECT_FALSE(t.cb().isVisible()); // the callbook window works hidden

    f.CheckCallbook1->trigger();
    EXPECT_FALSE(f.CheckCallbook1->isChecked());
    EXPECT_EQ(f.windowTitle(), "ZENT III");
    EXPECT_EQ(f.Button8->caption(), "");
    EXPECT_EQ(f.Edit3->text(), "BOB");
}

TEST(CallbookCommands, MessagesWithoutInternetOrCallsign) {
    CallbookBench t;
    TForm1& f = *t.f;
    // The look-up button of Post mode with an empty callsign field asks for one and sends nothing.
    f.PostCallbook1->trigger();
    f.Button8->click();
    ASSERT_NE(t.b.dialogs.last(), nullptr);
    EXPECT_EQ(t.b.dialogs.last()->text, "Please enter a callsign into the STATION logging field first.");
    EXPECT_EQ(t.cb().Edit14->text(), "");

    // Without a connection the Post command says so and Post mode stays on.
    t.b.online = false;
    f.PostCallbook1->trigger();
    EXPECT_EQ(t.b.dialogs.last()->text, "An Internet connection is required to use this Callbook function.");
    EXPECT_TRUE(f.PostCallbook1->isChecked());
    f.CheckCallbook1->trigger();
    EXPECT_EQ(t.b.dialogs.last()->text, "An Internet connection is required to use this function.");
    EXPECT_FALSE(f.CheckCallbook1->isChecked());
    EXPECT_FALSE(f.PostCallbook1->isChecked()); // the Check command took Post's mark away

    // Check mode with an empty callsign field: the callbook window's own message.
    t.b.online = true;
    t.b.dialogs.clear();
    f.CheckCallbook1->trigger();
    ASSERT_NE(t.b.dialogs.last(), nullptr);
    EXPECT_EQ(t.b.dialogs.last()->text, "Please enter a call sign and try again.");
    EXPECT_EQ(t.b.dialogs.records().size(), 1u); // one box: no connection was tried
    EXPECT_FALSE(t.cb().connected() || t.cb().connecting());
    EXPECT_TRUE(t.server.received.isEmpty());

    // The "C" button with an empty callsign field does nothing more.
    t.b.dialogs.clear();
    f.Button8->click();
    EXPECT_TRUE(t.b.dialogs.records().empty());
}

} // namespace
