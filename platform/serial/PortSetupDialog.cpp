/*
 * Lets the user pick a serial device and baud rate and applies them to an existing ComPort. The
 * constructor fills the boxes from the port's current settings, and nothing is written back until
 * accept(). There the choice is checked, an open port is reopened with the new values, and a
 * failure restores the old ones and keeps the dialog up with the reason.
 */
#include "PortSetupDialog.h"

#include "ComPort.h"
#include "SerialDevices.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>

#include <unistd.h>

namespace zent {

namespace {

// An empty result means no objection. A device that does not exist also gives one, which leaves
// that failure to be reported by opening the port.
QString defaultAccessProblem(const QString& device) {
    const QByteArray path = QFile::encodeName(device);
    if (!QFileInfo::exists(device) || ::access(path.constData(), R_OK | W_OK) == 0) return {};
    return QStringLiteral("permission denied (is the user in the \"dialout\" group?)");
}

} // namespace

// Replaceable check; an empty function turns it off, since accept() tests it before the call.
std::function<QString(const QString&)> PortSetupDialog::accessProblem = defaultAccessProblem;

QStringList PortSetupDialog::systemPorts() {
    return serialDevices();
}

const QList<int>& PortSetupDialog::standardBauds() {
    static const QList<int> bauds{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    return bauds;
}

PortSetupDialog::PortSetupDialog(ComPort& port, QWidget* parent) : QDialog(parent), port_(port) {
    setObjectName(QStringLiteral("PortSetupDialog"));
    setWindowTitle(QStringLiteral("Serial Port / Baud"));
    auto* form = new QFormLayout(this);
    PortBox = new QComboBox(this);
    PortBox->setObjectName(QStringLiteral("PortBox"));
    PortBox->setEditable(true);
    PortBox->setInsertPolicy(QComboBox::NoInsert);
    PortBox->setAccessibleName(QStringLiteral("Port"));
    QStringList ports = systemPorts();
    // The configured port may be unplugged or typed by hand, so it is added when the system list
    // lacks it.
    if (!ports.contains(port.port())) ports.prepend(port.port());
    PortBox->addItems(ports);
    PortBox->setCurrentText(port.port());
    BaudBox = new QComboBox(this);
    BaudBox->setObjectName(QStringLiteral("BaudBox"));
    BaudBox->setAccessibleName(QStringLiteral("Baud rate"));
    // The number is stored as item data because accept() reads the rate from there, not from the
    // text.
    for (int b : standardBauds()) BaudBox->addItem(QString::number(b), b);
    setChosenBaud(port.baudRate());
    Problem = new QLabel(this);
    Problem->setObjectName(QStringLiteral("Problem"));
    Problem->setWordWrap(true);
    Problem->setStyleSheet(QStringLiteral("color: darkred"));
    Problem->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept() is virtual, so OK runs the override below with its checks.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(QStringLiteral("&Port"), PortBox);
    form->addRow(QStringLiteral("&Baud rate"), BaudBox);
    form->addRow(Problem);
    form->addRow(buttons);
}

// Returns at once; the result arrives through done, true only when the settings were accepted. The
// dialog deletes itself on closing, so the returned pointer must not be used after that.
PortSetupDialog* PortSetupDialog::ask(ComPort& port, QWidget* parent, std::function<void(bool)> done) {
    auto* d = new PortSetupDialog(port, parent);
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &QDialog::finished, d, [done = std::move(done)](int result) {
        if (done) done(result == QDialog::Accepted);
    });
    d->open();
    return d;
}

QString PortSetupDialog::chosenPort() const { return PortBox->currentText().trimmed(); }

void PortSetupDialog::setChosenPort(const QString& port) { PortBox->setCurrentText(port); }

void PortSetupDialog::setChosenBaud(int baud) {
    int i = BaudBox->findData(baud);
    // A rate outside the standard list, say 14400, is appended, so opening the dialog and pressing
    // OK does not change it.
    if (i < 0) {
        BaudBox->addItem(QString::number(baud), baud);
        i = BaudBox->count() - 1;
    }
    BaudBox->setCurrentIndex(i);
}

void PortSetupDialog::refuse(const QString& why) {
    Problem->setText(why);
    Problem->show();
    Problem->setAccessibleName(why);
    PortBox->setFocus();
}

void PortSetupDialog::accept() {
    const QString chosen = chosenPort();
    if (chosen.isEmpty()) {
        refuse(QStringLiteral("Choose or type a serial device."));
        return;
    }
    const QString device = ComPort::deviceForPort(chosen);
    if (const QString why = accessProblem ? accessProblem(device) : QString(); !why.isEmpty()) {
        refuse(QStringLiteral("You may not open %1: %2").arg(device, why));
        return;
    }
    const QString oldPort = port_.port();
    const int oldBaud = port_.baudRate();
    const bool wasOpen = port_.connected();
    // Closed before the settings change, so the new device and rate take effect at the open below.
    // A port that was closed stays closed and only stores them.
    if (wasOpen) port_.close();
    port_.setPort(chosen);
    port_.setBaudRate(BaudBox->currentData().toInt());
    if (wasOpen && !port_.open()) {
        // Read before the old port is reopened, as that attempt could replace the text.
        const QString why = port_.errorString();
        port_.setPort(oldPort);
        port_.setBaudRate(oldBaud);
        port_.open();
        refuse(QStringLiteral("Could not open %1: %2").arg(device, why));
        return;
    }
    QDialog::accept();
}

} // namespace zent
