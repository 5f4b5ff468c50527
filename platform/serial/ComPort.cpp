#include "ComPort.h"

#include "Clock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>

namespace zent {

ComPort::ComPort(QObject* parent) : ComPort(std::make_unique<QtSerialTransport>(), parent) {}

ComPort::ComPort(std::unique_ptr<SerialTransport> transport, QObject* parent)
    : QObject(parent), transport_(std::move(transport)) {
    transport_->onReadyRead = [this] { onReadyRead(); };
    transport_->onLost = [this](const QString& reason) { onLost(reason); };
}

ComPort::~ComPort() {
    attachClock(nullptr);
    close();
    transport_->onReadyRead = nullptr;
    transport_->onLost = nullptr;
}

QString ComPort::deviceForPort(const QString& port) {
    static const QRegularExpression com(QStringLiteral("^COM([0-9]{1,3})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = com.match(port.trimmed());
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        if (n >= 1) return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    }
    return port.trimmed();
}

bool ComPort::open() {
    if (transport_->isOpen()) return true;
    SerialSettings s = settings_;
    s.device = deviceName();
    if (s.device.isEmpty()) {
        error_ = tr("No port selected");
        return false;
    }
    if (!transport_->open(s)) {
        error_ = transport_->errorString();
        return false;
    }
    error_.clear();
    // First the modem lines, then anything else. Devices without modem lines
    // (pseudo-terminals) refuse; that is not an error of the port.
    transport_->setRts(rtsOnOpen_);
    transport_->setDtr(dtrOnOpen_);
    if (flow_ == FlowControl::Hardware) transport_->setFlowControl(flow_);
    emit opened();
    return true;
}

void ComPort::close() {
    if (!transport_->isOpen()) return;
    if (flow_ == FlowControl::Hardware) transport_->setFlowControl(FlowControl::None);
    transport_->setRts(false);
    transport_->setDtr(false);
    transport_->close();
    emit closed();
}

void ComPort::onLost(const QString& reason) {
    // What was received before the loss is still handed on; a partial answer
    // can never be completed and goes.
    dispatch();
    pending_.clear();
    packets_.clear();
    transport_->close();
    error_ = reason;
    emit closed();
    emit lost(reason);
}

void ComPort::setConnected(bool on) {
    if (on) open();
    else close();
}

bool ComPort::connected() const { return transport_->isOpen(); }

bool ComPort::setRts(bool on) { return transport_->isOpen() && transport_->setRts(on); }

bool ComPort::setDtr(bool on) { return transport_->isOpen() && transport_->setDtr(on); }

bool ComPort::setFlowControl(FlowControl f) {
    flow_ = f;
    if (!transport_->isOpen()) return true;
    return transport_->setFlowControl(f);
}

void ComPort::clearBuffers() {
    if (transport_->isOpen()) transport_->clear();
    pending_.clear();
    packets_.clear();
}

bool ComPort::writeStr(const QByteArray& text) {
    if (!transport_->isOpen()) {
        error_ = tr("Port not open");
        return false;
    }
    if (!transport_->write(text)) {
        error_ = transport_->errorString();
        return false;
    }
    if (onWritten) onWritten(text);
    return true;
}

// --- settings ----------------------------------------------------------------

QString parityText(Parity p) {
    switch (p) {
    case Parity::Odd: return QStringLiteral("Odd");
    case Parity::Even: return QStringLiteral("Even");
    case Parity::Mark: return QStringLiteral("Mark");
    case Parity::Space: return QStringLiteral("Space");
    case Parity::None: break;
    }
    return QStringLiteral("None");
}

QString stopBitsText(StopBits s) {
    switch (s) {
    case StopBits::OneAndHalf: return QStringLiteral("1.5");
    case StopBits::Two: return QStringLiteral("2");
    case StopBits::One: break;
    }
    return QStringLiteral("1");
}

bool ComPort::storeSettings(const QString& iniPath) const {
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("ComPort"));
    ini.setValue(QStringLiteral("Port"), port_);
    ini.setValue(QStringLiteral("BaudRate"), settings_.baudRate);
    ini.setValue(QStringLiteral("DataBits"), settings_.dataBits);
    ini.setValue(QStringLiteral("StopBits"), stopBitsText(settings_.stopBits));
    ini.setValue(QStringLiteral("Parity"), parityText(settings_.parity));
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

bool ComPort::loadSettings(const QString& iniPath) {
    if (!QFileInfo::exists(iniPath)) return false;
    QSettings ini(iniPath, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) return false;
    ini.beginGroup(QStringLiteral("ComPort"));
    const QString port = ini.value(QStringLiteral("Port")).toString().trimmed();
    if (!port.isEmpty()) port_ = port;
    bool ok = false;
    const int baud = ini.value(QStringLiteral("BaudRate")).toString().toInt(&ok);
    if (ok && baud > 0 && baud <= 4000000) settings_.baudRate = baud;
    const int bits = ini.value(QStringLiteral("DataBits")).toString().toInt(&ok);
    if (ok && bits >= 5 && bits <= 8) settings_.dataBits = bits;
    const QString stop = ini.value(QStringLiteral("StopBits")).toString().trimmed();
    for (StopBits s : {StopBits::One, StopBits::OneAndHalf, StopBits::Two})
        if (stop == stopBitsText(s)) settings_.stopBits = s;
    const QString parity = ini.value(QStringLiteral("Parity")).toString().trimmed();
    for (Parity p : {Parity::None, Parity::Odd, Parity::Even, Parity::Mark, Parity::Space})
        if (parity.compare(parityText(p), Qt::CaseInsensitive) == 0) settings_.parity = p;
    ini.endGroup();
    return true;
}

// --- receiving ---------------------------------------------------------------

void ComPort::attachClock(Clock* clock) {
    if (clock_) {
        clock_->remove(pumpId_);
        clock_->remove(dispatcherId_);
        pumpId_ = dispatcherId_ = 0;
    }
    clock_ = clock;
    if (clock_) {
        pumpId_ = clock_->addPump([this] { pump(); });
        dispatcherId_ = clock_->addDispatcher([this] { dispatch(); });
    }
}

void ComPort::pump() {
    if (readIntoPending()) queueBatch();
}

bool ComPort::readIntoPending() {
    if (!transport_->isOpen()) return false;
    const QByteArray bytes = transport_->readAll();
    if (bytes.isEmpty()) return false;
    const qsizetype room = kMaxPending - pending_.size();
    if (bytes.size() > room) {
        // Nobody has dispatched for a very long time; keep the newest data.
        overflow_ += quint64(bytes.size() - std::max<qsizetype>(room, 0));
        if (room > 0) pending_.append(bytes.constData(), room);
    } else {
        pending_.append(bytes);
    }
    return true;
}

// Bytes read while a caller pauses are handed on by the event loop later,
// even when no more bytes arrive.
void ComPort::queueBatch() {
    if (dispatchQueued_ || !QCoreApplication::instance()) return;
    dispatchQueued_ = true;
    QMetaObject::invokeMethod(this, [this] { dispatchQueued_ = false; dispatchBatch(); }, Qt::QueuedConnection);
}

void ComPort::takePending() {
    // Handlers may re-enter through processMessages(); each chunk leaves
    // the pending buffer before anyone sees it.
    while (!pending_.isEmpty()) {
        QByteArray chunk;
        chunk.swap(pending_);
        // A tap may add or remove taps. They are taken in the order of their
        // ids (which only grow), each found by the id after the last one that
        // ran, so the list is not copied for every chunk (byte by byte on a
        // slow link). A tap added meanwhile sees the next chunk.
        const int newest = nextTap_ - 1;
        int last = 0;
        for (;;) {
            const auto next = std::find_if(taps_.begin(), taps_.end(), [last](const Tap& t) { return t.id > last; });
            if (next == taps_.end() || next->id > newest) break;
            last = next->id;
            const auto fn = next->fn;  // the tap may remove itself while it runs
            if (fn) fn(chunk);
        }
        packets_.append(chunk.constData(), chunk.size());
    }
}

void ComPort::dispatch() {
    // Handlers that pause read more into the pending buffer; that is handed
    // on too, after what came before it.
    do {
        takePending();
        packets_.dispatch();
    } while (!pending_.isEmpty());
}

void ComPort::dispatchBatch() {
    takePending();
    packets_.dispatch(kAnswersPerBatch);
    if (!pending_.isEmpty() || packets_.hasCompleteAnswer()) queueBatch();
}

void ComPort::onReadyRead() {
    readIntoPending();
    dispatchBatch();
    if (!clock_) return;
    const int64_t now = clock_->nowMs();
    const bool close = now - lastReadMs_ <= kGatherMs;
    lastReadMs_ = now;
    // Nothing complete is waiting, only the start of an answer: its rest
    // can gather. A lone byte after a quiet spell is read at once.
    if (close && !dispatchQueued_ && packets_.pendingSize() > 0 && transport_->isOpen())
        transport_->holdReading(kGatherMs);
}

int ComPort::addReceiveTap(std::function<void(const QByteArray&)> tap) {
    taps_.push_back({nextTap_, std::move(tap)});
    return nextTap_++;
}

void ComPort::removeReceiveTap(int id) {
    taps_.erase(std::remove_if(taps_.begin(), taps_.end(), [id](const Tap& t) { return t.id == id; }), taps_.end());
}

} // namespace zent
