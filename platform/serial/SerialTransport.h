#pragma once
// The byte pipe under a ComPort. QtSerialTransport drives a real device (or a
// pseudo-terminal); FakeSerialTransport records what the port does so tests can
// run a ComPort without a tty, and is the base of the in-process radio link.
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include <QPointer>

class QSerialPort;
class QSocketNotifier;
class QTimer;

namespace zent {

enum class FlowControl { None, Hardware };
enum class Parity { None, Odd, Even, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };

struct SerialSettings {
    QString device;  // "/dev/ttyS0", "/dev/ttyUSB0", "/dev/pts/3" ...
    int baudRate = 57600;
    int dataBits = 8;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
};

class SerialTransport {
public:
    virtual ~SerialTransport() = default;

    // Opens with no flow control; the port sets lines and flow afterwards.
    virtual bool open(const SerialSettings& s) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Writes all bytes and waits until they have left; false when they did not.
    virtual bool write(const QByteArray& bytes) = 0;
    // Everything received so far (without waiting).
    virtual QByteArray readAll() = 0;
    // Drops unread input and unsent output.
    virtual void clear() = 0;
    virtual bool setRts(bool on) = 0;
    virtual bool setDtr(bool on) = 0;
    virtual bool setFlowControl(FlowControl f) = 0;
    virtual QString errorString() const = 0;
    // Lets received bytes gather for `ms` before the next onReadyRead (a slow
    // line delivers an answer a byte per wake otherwise). A read ends it early.
    virtual void holdReading(int ms) { (void)ms; }

    // Called when bytes arrive while the event loop runs (never from inside
    // a pump, a write or a wait of the port itself).
    std::function<void()> onReadyRead;
    // Called once, from the event loop, when the device went away for good
    // (unplugged, hung up, end of file): the transport is closed by then and
    // every later write fails until it is opened again.
    std::function<void(const QString& reason)> onLost;
};

class QtSerialTransport final : public SerialTransport {
public:
    QtSerialTransport();
    ~QtSerialTransport() override;
    bool open(const SerialSettings& s) override;
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    void clear() override;
    bool setRts(bool on) override;
    bool setDtr(bool on) override;
    bool setFlowControl(FlowControl f) override;
    QString errorString() const override;
    void holdReading(int ms) override;

    // How long a write may wait for the line (hardware flow can hold it).
    void setWriteTimeoutMs(int ms) { writeTimeoutMs_ = ms; }

private:
    void deviceGone(const QString& reason);
    // Why the open device stopped working, in words the operator can act on.
    QString lossReason() const;

    std::unique_ptr<QSerialPort> port_;
    // The port's read notifier while a hold has it switched off.
    QPointer<QSocketNotifier> held_;
    std::unique_ptr<QTimer> holdTimer_;
    QString device_;  // the path opened
    bool inWait_ = false;
    bool gone_ = false;
    int writeTimeoutMs_ = 2000;
    QString error_;
};

// Records every action in order; received bytes are injected by the test.
class FakeSerialTransport : public SerialTransport {
public:
    struct Event {
        enum Kind { Open, Close, Write, Rts, Dtr, Flow, Clear, Lost } kind;
        QByteArray bytes;  // Write
        bool on = false;   // Rts, Dtr; Flow: true = hardware
    };

    bool open(const SerialSettings& s) override;
    void close() override;
    bool isOpen() const override { return open_; }
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    void clear() override;
    bool setRts(bool on) override;
    bool setDtr(bool on) override;
    bool setFlowControl(FlowControl f) override;
    QString errorString() const override { return error_; }
    void holdReading(int ms) override { lastHoldMs_ = ms; ++holds_; }

    // Test controls.
    void inject(const QByteArray& bytes) { incoming_.append(bytes); }
    void failNextOpen(const QString& why) { failOpen_ = why; }
    // The device disappears (cable pulled): closed at once, onLost told.
    void loseDevice(const QString& reason);
    // How often the port asked for received bytes (a dead link must not be polled).
    int readCalls() const { return readCalls_; }
    // How often the port let bytes gather, and for how long the last time.
    int holds() const { return holds_; }
    int lastHoldMs() const { return lastHoldMs_; }
    const std::vector<Event>& events() const { return events_; }
    // Only the written texts, in order.
    std::vector<QByteArray> writes() const;
    // All written bytes as one text.
    QByteArray written() const;
    void clearEvents() { events_.clear(); }
    bool rts() const { return rts_; }
    bool dtr() const { return dtr_; }
    FlowControl flow() const { return flow_; }
    const SerialSettings& settings() const { return settings_; }

protected:
    // Where written bytes go after being recorded (the in-process radio).
    virtual void deliver(const QByteArray& bytes) { (void)bytes; }
    QByteArray incoming_;

private:
    std::vector<Event> events_;
    SerialSettings settings_;
    bool open_ = false;
    int readCalls_ = 0;
    int holds_ = 0, lastHoldMs_ = 0;
    bool rts_ = false, dtr_ = false;
    FlowControl flow_ = FlowControl::None;
    QString failOpen_;
    QString error_;
};

} // namespace zent
