#pragma once
// The serial port object of the CAT link.
//
// Received bytes are moved into a pending buffer by pump() (run by the clock
// while a caller pauses, and on readyRead) and handed to the packet splitters
// and receive taps by dispatch() (run by the clock's processMessages() and, in
// a program, from the event loop). A pause therefore never runs a handler.
//
// Every write is pushed out at once: QSerialPort on Unix only writes from the
// event loop, and callers pause right after writing.
#include "DataPacket.h"
#include "SerialTransport.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace zent {

class Clock;

class ComPort : public QObject {
    Q_OBJECT
public:
    // A port over a real device (QSerialPort).
    explicit ComPort(QObject* parent = nullptr);
    // A port over any transport (tests: FakeSerialTransport, the in-process radio).
    explicit ComPort(std::unique_ptr<SerialTransport> transport, QObject* parent = nullptr);
    ~ComPort() override;

    // Settings. "COM1".."COMn" stand for /dev/ttyS0..; anything else is a device path.
    void setPort(const QString& port) { port_ = port; }
    const QString& port() const { return port_; }
    QString deviceName() const { return deviceForPort(port_); }
    static QString deviceForPort(const QString& port);

    void setBaudRate(int baud) { settings_.baudRate = baud; }
    int baudRate() const { return settings_.baudRate; }
    QString baudRateText() const { return QString::number(settings_.baudRate); }
    void setDataBits(int bits) { settings_.dataBits = bits; }
    int dataBits() const { return settings_.dataBits; }
    void setParity(Parity p) { settings_.parity = p; }
    Parity parity() const { return settings_.parity; }
    void setStopBits(StopBits s) { settings_.stopBits = s; }
    StopBits stopBits() const { return settings_.stopBits; }

    // Modem line states applied right after open, before anything else
    // (Linux raises both on open, which would key a PTT line).
    void setRtsOnOpen(bool on) { rtsOnOpen_ = on; }
    void setDtrOnOpen(bool on) { dtrOnOpen_ = on; }
    bool setRts(bool on);
    bool setDtr(bool on);

    // Applied at once when open, else at the next open.
    bool setFlowControl(FlowControl f);
    FlowControl flowControl() const { return flow_; }

    bool open();
    // Drops RTS and DTR, then closes (the transmitter is never left keyed).
    void close();
    void setConnected(bool on);
    bool connected() const;
    QString errorString() const { return error_; }

    // Drops unread input, unsent output and any partial answer.
    void clearBuffers();
    // One write of the whole command, flushed; false when the port is not open
    // or the bytes did not leave.
    bool writeStr(const QByteArray& text);
    bool writeStr(const QString& text) { return writeStr(text.toLatin1()); }
    // Sees every write that left, with its bytes (a window follows what it
    // told the device, whoever in the window wrote it).
    std::function<void(const QByteArray&)> onWritten;

    // INI file, section [ComPort]: Port, BaudRate, DataBits, StopBits, Parity.
    bool storeSettings(const QString& iniPath) const;
    // Keeps the current value of every key that is missing or not valid.
    bool loadSettings(const QString& iniPath);

    // Registers the pump and the dispatcher with a clock (nullptr detaches).
    // The clock must outlive the port or be detached first.
    void attachClock(Clock* clock);
    void pump();
    // Hands everything pending to the taps and the splitters (the clock's
    // processMessages()).
    void dispatch();
    // From the event loop: at most kAnswersPerBatch answers, then the loop
    // runs (repaints, the item server's clients) before the next batch.
    void dispatchBatch();
    static constexpr qsizetype kAnswersPerBatch = 200;
    // When reads come this close together and leave an answer unfinished
    // (a slow line, a byte or two per read), the rest may gather this long
    // before the next read: a few wakes per answer instead of one per byte.
    static constexpr int kGatherMs = 4;

    PacketDispatcher& packets() { return packets_; }
    // Taps see every received chunk, in arrival order, when it is dispatched
    // (the terminal controls). Returns an id for removeReceiveTap.
    int addReceiveTap(std::function<void(const QByteArray&)> tap);
    void removeReceiveTap(int id);

    SerialTransport& transport() { return *transport_; }
    // Bytes thrown away because the pending buffer was full.
    quint64 overflowBytes() const { return overflow_; }
    static constexpr qsizetype kMaxPending = 1 << 20;

signals:
    void opened();
    void closed();
    // The device went away while open (unplugged, hung up): the port is
    // closed by then (closed() came first), and stays closed until opened
    // again. `reason` is the system's word for it.
    void lost(const QString& reason);

private:
    void onReadyRead();
    void onLost(const QString& reason);

    std::unique_ptr<SerialTransport> transport_;
    QString port_ = QStringLiteral("COM1");
    SerialSettings settings_;
    FlowControl flow_ = FlowControl::None;
    bool rtsOnOpen_ = false;
    bool dtrOnOpen_ = false;
    QString error_;
    QByteArray pending_;
    quint64 overflow_ = 0;
    PacketDispatcher packets_;
    struct Tap { int id; std::function<void(const QByteArray&)> fn; };
    std::vector<Tap> taps_;
    int nextTap_ = 1;
    Clock* clock_ = nullptr;
    int pumpId_ = 0, dispatcherId_ = 0;
    bool dispatchQueued_ = false;
    int64_t lastReadMs_ = -1000;  // clock time of the last read from the event loop
    void queueBatch();
    void takePending();
    bool readIntoPending();
};

QString parityText(Parity p);
QString stopBitsText(StopBits s);

} // namespace zent
