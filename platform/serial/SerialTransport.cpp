#include "SerialTransport.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>

#include <poll.h>

namespace zent {

QtSerialTransport::QtSerialTransport() : port_(std::make_unique<QSerialPort>()) {
    // Read errors since bytes last arrived.
    auto readErrors = std::make_shared<int>(0);
    QObject::connect(port_.get(), &QSerialPort::readyRead, [this, readErrors] {
        *readErrors = 0;
        // waitFor...() emits readyRead from inside our own pumps and writes;
        // those must not dispatch, the caller is pausing.
        if (!inWait_ && onReadyRead) onReadyRead();
    });
    QObject::connect(port_.get(), &QSerialPort::errorOccurred, [this, readErrors](QSerialPort::SerialPortError e) {
        // A removed USB adapter reports a resource error. A hung-up terminal
        // reads end of file, which the port reports as a read error, again and
        // again while it stays open; a single one between good reads is not
        // taken for a loss.
        if (e == QSerialPort::ResourceError) deviceGone(lossReason());
        else if (e == QSerialPort::ReadError && ++*readErrors >= 2) deviceGone(lossReason());
        if (gone_) *readErrors = 0;
    });
}

// A read that finds end of file sets no error number, so the port's own text
// is whatever an earlier call left behind ("Operation not supported" after a
// modem-line call a pseudo-terminal refuses). The descriptor and the device
// file say what really happened.
QString QtSerialTransport::lossReason() const {
    const int fd = int(port_->handle());
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP)) return QStringLiteral("the device hung up");
    }
    if (!device_.isEmpty() && !QFileInfo::exists(device_)) return QStringLiteral("the device was removed");
    return port_->errorString();
}

void QtSerialTransport::deviceGone(const QString& reason) {
    if (gone_ || !port_->isOpen()) return;
    gone_ = true;
    error_ = reason.isEmpty() ? QStringLiteral("the device stopped answering") : reason;
    // Not from inside the port's own call (a read or a write of ours may be
    // on the stack): the close and the report follow from the event loop.
    // Until then nothing is read or written.
    QMetaObject::invokeMethod(
        port_.get(),
        [this] {
            if (!gone_) return;
            const QString why = error_;
            if (port_->isOpen()) port_->close();
            if (onLost) onLost(why);
        },
        Qt::QueuedConnection);
}

QtSerialTransport::~QtSerialTransport() { close(); }

// The port reads whenever its descriptor is readable, and wakes the event
// loop once per byte on a slow line. Its read notifier (a child of the port)
// is switched off for a moment and on again; any read of ours in between
// turns it on earlier, as the port does itself after every read. A port that
// keeps its notifier elsewhere simply reads as before.
void QtSerialTransport::holdReading(int ms) {
    if (!isOpen() || held_) return;
    const int fd = int(port_->handle());
    QSocketNotifier* notifier = nullptr;
    for (QSocketNotifier* n : port_->findChildren<QSocketNotifier*>(Qt::FindDirectChildrenOnly))
        if (n->type() == QSocketNotifier::Read && n->socket() == fd && n->isEnabled()) notifier = n;
    if (!notifier) return;
    if (!holdTimer_) {
        holdTimer_ = std::make_unique<QTimer>();
        holdTimer_->setSingleShot(true);
        holdTimer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(holdTimer_.get(), &QTimer::timeout, [this] {
            // Only the notifier switched off, and only while its port is open
            // (a closed port deleted it, or will).
            if (held_ && port_->isOpen() && int(port_->handle()) == int(held_->socket())) held_->setEnabled(true);
            held_ = nullptr;
        });
    }
    held_ = notifier;
    notifier->setEnabled(false);
    holdTimer_->start(ms);
}

static QSerialPort::Parity toQt(Parity p) {
    switch (p) {
    case Parity::Odd: return QSerialPort::OddParity;
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::Mark: return QSerialPort::MarkParity;
    case Parity::Space: return QSerialPort::SpaceParity;
    case Parity::None: break;
    }
    return QSerialPort::NoParity;
}

static QSerialPort::StopBits toQt(StopBits s) {
    switch (s) {
    case StopBits::OneAndHalf: return QSerialPort::OneAndHalfStop;
    case StopBits::Two: return QSerialPort::TwoStop;
    case StopBits::One: break;
    }
    return QSerialPort::OneStop;
}

bool QtSerialTransport::open(const SerialSettings& s) {
    close();
    gone_ = false;
    error_.clear();
    device_ = s.device;
    port_->setPortName(s.device);
    port_->setBaudRate(s.baudRate);
    port_->setDataBits(QSerialPort::DataBits(s.dataBits));
    port_->setParity(toQt(s.parity));
    port_->setStopBits(toQt(s.stopBits));
    port_->setFlowControl(QSerialPort::NoFlowControl);
    port_->setReadBufferSize(0);
    if (!port_->open(QIODevice::ReadWrite)) {
        error_ = port_->errorString();
        if (port_->error() == QSerialPort::PermissionError)
            error_ += QStringLiteral(" (is the user in the \"dialout\" group?)");
        return false;
    }
    return true;
}

void QtSerialTransport::close() {
    // Closed by its owner: a loss not yet reported is no longer news.
    gone_ = false;
    held_ = nullptr;
    if (holdTimer_) holdTimer_->stop();
    if (port_->isOpen()) port_->close();
}

bool QtSerialTransport::isOpen() const { return port_->isOpen() && !gone_; }

bool QtSerialTransport::write(const QByteArray& bytes) {
    if (!isOpen()) {
        error_ = QStringLiteral("port not open");
        return false;
    }
    if (port_->write(bytes) != bytes.size()) {
        error_ = port_->errorString();
        return false;
    }
    // QSerialPort only writes from the event loop on Unix; push the bytes out
    // now so they leave before the caller pauses.
    inWait_ = true;
    bool ok = true;
    while (port_->bytesToWrite() > 0) {
        if (!port_->waitForBytesWritten(writeTimeoutMs_)) {
            ok = false;
            error_ = port_->errorString();
            break;
        }
    }
    inWait_ = false;
    return ok;
}

QByteArray QtSerialTransport::readAll() {
    if (!isOpen()) return {};
    // Without the event loop the bytes sit in the driver; a zero wait pulls
    // them in. When the port already holds bytes (we were called for its
    // readyRead) the extra poll is skipped: at one byte per read it would
    // double the system calls per byte.
    if (port_->bytesAvailable() == 0) {
        inWait_ = true;
        port_->waitForReadyRead(0);
        inWait_ = false;
    }
    return port_->readAll();
}

void QtSerialTransport::clear() {
    if (port_->isOpen()) port_->clear(QSerialPort::AllDirections);
}

bool QtSerialTransport::setRts(bool on) {
    // Ports without modem lines (pseudo-terminals) refuse; not fatal.
    return port_->isOpen() && port_->setRequestToSend(on);
}

bool QtSerialTransport::setDtr(bool on) { return port_->isOpen() && port_->setDataTerminalReady(on); }

bool QtSerialTransport::setFlowControl(FlowControl f) {
    return port_->setFlowControl(f == FlowControl::Hardware ? QSerialPort::HardwareControl
                                                            : QSerialPort::NoFlowControl);
}

QString QtSerialTransport::errorString() const { return error_.isEmpty() ? port_->errorString() : error_; }

// ---------------------------------------------------------------------------

bool FakeSerialTransport::open(const SerialSettings& s) {
    settings_ = s;
    if (!failOpen_.isEmpty()) {
        error_ = failOpen_;
        failOpen_.clear();
        return false;
    }
    open_ = true;
    // Like the Linux driver: opening raises both modem lines.
    rts_ = dtr_ = true;
    flow_ = FlowControl::None;
    events_.push_back({Event::Open, {}, false});
    return true;
}

void FakeSerialTransport::loseDevice(const QString& reason) {
    if (!open_) return;
    open_ = false;
    rts_ = dtr_ = false;
    error_ = reason;
    incoming_.clear();
    events_.push_back({Event::Lost, {}, false});
    if (onLost) onLost(reason);
}

void FakeSerialTransport::close() {
    if (!open_) return;
    open_ = false;
    events_.push_back({Event::Close, {}, false});
}

bool FakeSerialTransport::write(const QByteArray& bytes) {
    if (!open_) {
        error_ = QStringLiteral("port not open");
        return false;
    }
    events_.push_back({Event::Write, bytes, false});
    deliver(bytes);
    return true;
}

QByteArray FakeSerialTransport::readAll() {
    ++readCalls_;
    QByteArray out;
    out.swap(incoming_);
    return out;
}

void FakeSerialTransport::clear() {
    incoming_.clear();
    events_.push_back({Event::Clear, {}, false});
}

bool FakeSerialTransport::setRts(bool on) {
    if (!open_) return false;
    rts_ = on;
    events_.push_back({Event::Rts, {}, on});
    return true;
}

bool FakeSerialTransport::setDtr(bool on) {
    if (!open_) return false;
    dtr_ = on;
    events_.push_back({Event::Dtr, {}, on});
    return true;
}

bool FakeSerialTransport::setFlowControl(FlowControl f) {
    flow_ = f;
    events_.push_back({Event::Flow, {}, f == FlowControl::Hardware});
    return true;
}

std::vector<QByteArray> FakeSerialTransport::writes() const {
    std::vector<QByteArray> out;
    for (const auto& e : events_)
        if (e.kind == Event::Write) out.push_back(e.bytes);
    return out;
}

QByteArray FakeSerialTransport::written() const {
    QByteArray out;
    for (const auto& e : events_)
        if (e.kind == Event::Write) out += e.bytes;
    return out;
}

} // namespace zent
