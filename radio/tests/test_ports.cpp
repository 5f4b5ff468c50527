// The "&Preferences" menu: the port setup dialog (also behind the alive
// box's OK), forcing a port by name, the radio's own baud rate, and the
// station configuration.
#include "Bench.h"
#include "PortSetupDialog.h"
#include "PortWindows.h"
#include "SerialDevices.h"

#include "DConfig.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace radio;
using namespace radio::test;
using zent::DialogButton;

namespace {

QString storedPort(const Bench& bench) {
    return QSettings(QDir(bench.dir.path()).filePath(QStringLiteral("zent2.ini")), QSettings::IniFormat)
        .value(QStringLiteral("ComPort/Port"))
        .toString();
}

zent::PortSetupDialog* setupDialog(TPktForm1& m) { return m.findChild<zent::PortSetupDialog*>(); }

} // namespace

TEST(RadioBaud, EachItemSendsItsMenuCommandAndHides) {
    const char* commands[] = {"EX05600001;", "EX05600002;", "EX05600003;", "EX05600004;"};
    Bench bench;
    bench.create();
    TRadioBaud2& w = *bench.windows->RadioBaud2;
    for (int item = 0; item < 4; ++item) {
        bench.main().ChangeRadioBaud1->trigger();
        ASSERT_TRUE(w.isVisible());
        w.ComboBox1->setItemIndex(item);
        bench.dialogs.answerNext(DialogButton::Yes);
        bench.mark();
        w.Button1->click();
        EXPECT_EQ(bench.sent(), Transcript{commands[item]});
        EXPECT_FALSE(w.isVisible());
    }
}

TEST(RadioBaud, RefusalsAndNoChoiceWriteNothing) {
    struct Case {
        int radioType;
        int item;
        DialogButton answer;
        const char* message;  // after the warning
        bool staysShown;
    };
    const Case cases[] = {
        {4, 3, DialogButton::Yes, "This does not work with a TS-480", true},
        {0, -1, DialogButton::Yes, nullptr, false},   // confirmed without a rate: hidden, nothing written
        {0, 3, DialogButton::No, nullptr, true},
    };
    for (const Case& c : cases) {
        Bench bench;
        bench.setRadioType(c.radioType);
        bench.create();
        TRadioBaud2& w = *bench.windows->RadioBaud2;
        w.show();
        w.ComboBox1->setItemIndex(c.item);
        bench.dialogs.clear();
        bench.dialogs.answerNext(c.answer);
        bench.mark();
        w.Button1->click();
        EXPECT_TRUE(bench.sent().empty()) << c.radioType << " " << c.item;
        EXPECT_EQ(w.isVisible(), c.staysShown) << c.item;
        ASSERT_EQ(bench.dialogs.records().size(), c.message ? 2u : 1u) << c.item;
        EXPECT_TRUE(bench.dialogs.records()[0].text.startsWith("** WARNING ** When you change the baud"));
        if (c.message) {
            EXPECT_EQ(bench.dialogs.last()->text, c.message);
        }
    }
}

TEST(RadioBaud, AWriteThatFailsIsReported) {
    Bench bench(zent::sim::Model::TS2000, Link::NoPort);
    bench.create();
    TRadioBaud2& w = *bench.windows->RadioBaud2;
    w.show();
    w.ComboBox1->setItemIndex(3);
    bench.dialogs.clear();
    bench.dialogs.answerNext(DialogButton::Yes);
    w.Button1->click();
    EXPECT_EQ(bench.dialogs.last()->text, "A problem occured when attempting to change the radio baud rate.");
    EXPECT_TRUE(w.isVisible());
}

TEST(ForcePort, APortThatDoesNotExistKeepsTheWindowAndTheLink) {
    Bench bench;
    bench.create();
    TPktForm1& m = bench.main();
    const QString before = m.ComPort1->port();
    TForcePorts& w = *bench.windows->ForcePorts;
    m.ForceaPort1->trigger();
    ASSERT_TRUE(w.isVisible());
    w.ComboBox3->setText(QStringLiteral("COM7"));
    bench.dialogs.clear();
    bench.dialogs.answerNext(DialogButton::Yes);
    bench.cat->failNextOpen(QStringLiteral("No such file or directory"));
    w.Button25->click();
    ASSERT_EQ(bench.dialogs.records().size(), 2u);
    EXPECT_EQ(bench.dialogs.records()[0].text,
              "** WARNING ** you cannot select a modem port or a port that does not exist on your computer or a port "
              "that is in use by another program. This tool tries to force COM7. Do you want to continue?");
    EXPECT_EQ(bench.dialogs.last()->text, "A problem occured when attempting to select a serial port.\n"
                                          "/dev/ttyS6: No such file or directory");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(m.ComPort1->port(), before);
    EXPECT_TRUE(m.ComPort1->connected());
}

TEST(ForcePort, ADevicePathIsTakenAndStoredAtClose) {
    Bench bench;
    bench.create();
    TPktForm1& m = bench.main();
    TForcePorts& w = *bench.windows->ForcePorts;
    w.show();
    w.ComboBox3->setText(QStringLiteral("/dev/ttyUSB0"));
    bench.dialogs.answerNext(DialogButton::No);
    w.Button25->click();
    EXPECT_NE(m.ComPort1->port(), QStringLiteral("/dev/ttyUSB0"));
    bench.dialogs.answerNext(DialogButton::Yes);
    w.Button25->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(m.ComPort1->port(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_TRUE(m.ComPort1->connected());
    EXPECT_EQ(bench.cat->settings().device, QStringLiteral("/dev/ttyUSB0"));
    m.close();
    EXPECT_EQ(storedPort(bench), QStringLiteral("/dev/ttyUSB0"));
}

TEST(ForcePort, FindPortsListsTheSystemsDevices) {
    Bench bench;
    bench.create();
    TForcePorts& w = *bench.windows->ForcePorts;
    w.ListBox1->setItems({QStringLiteral("old")});
    w.ListPorts = [] { return QStringList{}; };
    w.show();
    w.ComboBox3->setText(QStringLiteral("/dev/ttyS3"));
    w.Button21->click();
    EXPECT_EQ(w.ListBox1->items(), QStringList{"old"}); // nothing reported: unchanged
    w.ListPorts = [] { return QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}; };
    w.Button21->click();
    EXPECT_EQ(w.ListBox1->items(), (QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}));
    EXPECT_TRUE(w.ComboBox3->items().contains("/dev/ttyUSB0"));
    EXPECT_EQ(w.ComboBox3->text(), "/dev/ttyS3"); // the operator's choice stays
}

// The ports offered are the computer's serial devices (a device folder made
// for the test here), by their stable by-id names where they have one; no
// COM names that mean nothing on this system. The port in use is chosen.
TEST(ForcePort, OffersTheSystemsSerialDevicesAndThePortInUse) {
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("dev/serial/by-id"));
    const QString dev = root.filePath(QStringLiteral("dev"));
    for (const char* n : {"ttyS0", "ttyUSB0", "ttyACM0"}) {
        QFile f(dev + QLatin1Char('/') + QString::fromLatin1(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(QStringLiteral("../../ttyUSB0"), dev + QStringLiteral("/serial/by-id/usb-FTDI_A9XYZ-if00-port0")));
    Bench bench;
    bench.create();
    TPktForm1& m = bench.main();
    TForcePorts& w = *bench.windows->ForcePorts;
    w.ListPorts = [&] { return zent::serialDevices(dev, root.filePath(QStringLiteral("sys"))); };
    m.ForceaPort1->trigger();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.ComboBox3->items(), (QStringList{dev + "/serial/by-id/usb-FTDI_A9XYZ-if00-port0", dev + "/ttyACM0",
                                                 dev + "/ttyS0"}));
    EXPECT_EQ(w.ComboBox3->text(), m.ComPort1->port());
    // A device plugged in while the window was away is there at the next showing.
    w.hide();
    QFile plugged(dev + QStringLiteral("/ttyUSB1"));
    ASSERT_TRUE(plugged.open(QIODevice::WriteOnly));
    m.ForceaPort1->trigger();
    EXPECT_TRUE(w.ComboBox3->items().contains(dev + "/ttyUSB1"));
}

TEST(PortSetup, ADeviceChosenInTheDialogIsShownAndStoredAtClose) {
    Bench bench;
    bench.create();
    TPktForm1& m = bench.main();
    m.SerialPorts1->trigger();
    zent::PortSetupDialog* d = setupDialog(m);
    ASSERT_NE(d, nullptr);
    d->setChosenPort(QStringLiteral("/dev/ttyUSB1"));
    d->setChosenBaud(38400);
    d->accept();
    EXPECT_EQ(m.StatusBar1->panelText(4), " /dev/ttyUSB1 38400 ");
    EXPECT_TRUE(m.ComPort1->connected());
    m.close();
    EXPECT_EQ(storedPort(bench), QStringLiteral("/dev/ttyUSB1"));
}

TEST(Preferences, GeneralConfigureOpensTheStationConfiguration) {
    Bench bench;
    bench.create();
    ASSERT_FALSE(bench.windows->ConfigForm1->isVisible());
    bench.main().Configure1->trigger();
    EXPECT_TRUE(bench.windows->ConfigForm1->isVisible());
    bench.windows->ConfigForm1->hide();
}
