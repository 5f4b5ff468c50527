// The port setup dialog applies device and baud, reopens an open port on
// them, and refuses (keeping the port as it was) what cannot be opened.
#include "ComPort.h"
#include "PortSetupDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

QApplication* app() {
    static int c = 1;
    static char n[] = "test_port_setup";
    static char* v[] = {n, nullptr};
    static QApplication* x = new QApplication(c, v);
    return x;
}

struct Fixture {
    Fixture() {
        app();
        auto t = std::make_unique<zent::FakeSerialTransport>();
        fake = t.get();
        port = std::make_unique<zent::ComPort>(std::move(t));
        port->setPort(QStringLiteral("COM1"));
        port->setBaudRate(57600);
    }
    ~Fixture() { zent::PortSetupDialog::accessProblem = saved; }
    zent::FakeSerialTransport* fake;
    std::unique_ptr<zent::ComPort> port;
    std::function<QString(const QString&)> saved = zent::PortSetupDialog::accessProblem;
};

TEST(PortSetupDialog, OkAppliesDeviceAndBaudAndReopensAnOpenPort) {
    Fixture f;
    ASSERT_TRUE(f.port->open());
    bool accepted = false;
    int calls = 0;
    auto* d = zent::PortSetupDialog::ask(*f.port, nullptr, [&](bool ok) { accepted = ok, ++calls; });
    EXPECT_EQ(d->chosenPort(), QStringLiteral("COM1"));
    EXPECT_EQ(d->BaudBox->currentText(), QStringLiteral("57600"));
    d->setChosenPort(QStringLiteral("  /dev/ttyUSB3 "));
    d->setChosenBaud(9600);
    d->accept();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(f.port->port(), QStringLiteral("/dev/ttyUSB3"));
    EXPECT_EQ(f.port->baudRate(), 9600);
    EXPECT_TRUE(f.port->connected());
    EXPECT_EQ(f.fake->settings().device, QStringLiteral("/dev/ttyUSB3"));
    EXPECT_EQ(f.fake->settings().baudRate, 9600);
}

TEST(PortSetupDialog, CancelChangesNothing) {
    Fixture f;
    bool accepted = true;
    auto* d = zent::PortSetupDialog::ask(*f.port, nullptr, [&](bool ok) { accepted = ok; });
    d->setChosenPort(QStringLiteral("COM4"));
    d->reject();
    EXPECT_FALSE(accepted);
    EXPECT_EQ(f.port->port(), QStringLiteral("COM1"));
}

TEST(PortSetupDialog, RefusalsKeepTheDialogAndThePortAndSayWhy) {
    struct Case {
        const char* port;
        const char* openFailure;   // the device refuses to open
        const char* accessProblem; // the system says no before we try
        const char* shown;
    };
    const Case cases[] = {
        {"", nullptr, nullptr, "Choose or type a serial device."},
        {"/dev/ttyUSB0", nullptr, "permission denied (is the user in the \"dialout\" group?)",
         "You may not open /dev/ttyUSB0: permission denied (is the user in the \"dialout\" group?)"},
        {"COM7", "No such file or directory", nullptr, "Could not open /dev/ttyS6: No such file or directory"},
    };
    for (const Case& c : cases) {
        Fixture f;
        ASSERT_TRUE(f.port->open());
        zent::PortSetupDialog::accessProblem = [&c](const QString&) {
            return c.accessProblem ? QString::fromLatin1(c.accessProblem) : QString();
        };
        int calls = 0;
        auto* d = zent::PortSetupDialog::ask(*f.port, nullptr, [&](bool) { ++calls; });
        d->setChosenPort(QString::fromLatin1(c.port));
        d->setChosenBaud(19200);
        if (c.openFailure) f.fake->failNextOpen(QString::fromLatin1(c.openFailure));
        d->accept();
        EXPECT_EQ(calls, 0) << c.port;
        EXPECT_TRUE(d->isVisible()) << c.port;
        EXPECT_EQ(d->Problem->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(f.port->port(), QStringLiteral("COM1"));
        EXPECT_EQ(f.port->baudRate(), 57600);
        EXPECT_TRUE(f.port->connected()) << c.port;
        d->reject();
    }
}

} // namespace
