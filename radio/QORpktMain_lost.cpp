// A radio that goes silent with its port open is told after a few polls.
//
// A radio that goes away (USB cable pulled, a hung-up terminal): the port has
// closed itself; polling stops, the status bar and the item clients learn the
// link is down, and the operator hears and reads one message saying which
// device and why. START (the button, the menu item, Ctrl+S, the remote start)
// or the port dialog opens the port again.
#include "QORpktMain.h"

#include "SapiMarkup.h"
#include "Station.h"

#include <QTimer>

namespace radio {

namespace {
constexpr const char* kLinkDown = " link down ";
}

void TPktForm1::bindLinkLoss() {
    QObject::connect(ComPort1.get(), &zent::ComPort::lost, this, [this](const QString& reason) { LinkLost(reason); });
    ComPort1->addReceiveTap([this](const QByteArray& bytes) {
        if (!bytes.isEmpty()) heardSincePoll_ = true;
    });
    // Opened again (START, the remote start, the port dialog): the status bar
    // shows the port instead of the loss.
    QObject::connect(ComPort1.get(), &zent::ComPort::opened, this, [this] {
        linkLost_ = false;
        if (StatusBar1->panelText(4) == QLatin1String(kLinkDown))
            StatusBar1->setPanelText(4, QLatin1Char(' ') + ComPort1->port() + QLatin1Char(' ') +
                                            ComPort1->baudRateText() + QLatin1Char(' '));
    });
}

QString TPktForm1::SilentText(const QString& device) {
    return QStringLiteral("The radio on %1 does not answer. Its frequency is no longer published.").arg(device);
}

void TPktForm1::NotePoll() {
    if (!ComPort1->connected()) return;
    if (heardSincePoll_) {
        heardSincePoll_ = false;
        unansweredPolls_ = 0;
        if (radioSilent_) {
            radioSilent_ = false;
            StatusBar1->showMessage(QStringLiteral("The radio answers again."), 10000);
        }
        return;
    }
    if (radioSilent_ || ++unansweredPolls_ < kSilentPolls) return;
    radioSilent_ = true;
    Item1Text.clear();
    setItem1(QString());
    const QString text = SilentText(ComPort1->deviceName());
    StatusBar1->showMessage(text);
    Say(zent::escapeOutside(text));
}

bool TPktForm1::FrequencyInRange(int64_t hz) {
    const zent::FreqRange r = catRange();
    if (hz >= r.minHz && hz <= r.maxHz) return true;
    StatusBar1->showMessage(QStringLiteral("The radio reported %1 Hz, outside its range; not shown.").arg(hz), 10000);
    return false;
}

QString TPktForm1::LinkLostText(const QString& device, const QString& reason) {
    return QStringLiteral("The radio link on %1 was lost (%2). Nothing more is sent to the radio. Connect the radio "
                          "again, then press START or choose the port again.")
        .arg(device, reason.isEmpty() ? QStringLiteral("the device stopped answering") : reason);
}

void TPktForm1::LinkLost(const QString& reason) {
    if (shutDown_) return;  // the program is leaving anyway
    linkLost_ = true;
    // Nothing asks the radio any more.
    state.StopPolling = true;
    Timer1->setEnabled(false);
    PollTimer->setEnabled(false);
    if (PttLimitTimer) PttLimitTimer->stop();
    StatusBar1->setPanelText(4, QString::fromLatin1(kLinkDown));
    // The last frequency is no longer the radio's: clients see an empty item
    // (no frequency) rather than a stale one a logbook would log.
    Item1Text.clear();
    setItem1(QString());
    const QString text = LinkLostText(ComPort1->deviceName(), reason);
    Say(zent::escapeOutside(text));  // the device name and the reason come from outside
    // Reported from the port's error handler: the box waits until it has returned.
    station_.dialogs.post(zent::DialogKind::Information, {}, text);
}

} // namespace radio
