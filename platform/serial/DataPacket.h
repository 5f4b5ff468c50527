#pragma once
// Packet splitters on a received CAT stream.
//
// The radio's answers are "code + parameters + ;". One PacketDispatcher per
// port cuts the stream into answers at ";" and offers each answer to every
// attached DataPacket whose start string the answer begins with, in the order
// the packets were attached. Start strings are matched at the start of an
// answer only, so text inside an answer (a memory named "FAIRVIEW") never
// reaches the FA handler. Two packets with the same start string both get the
// answer.
//
// Bad input: bytes in front of an answer that cannot begin one (anything but
// 'A'..'Z' and '?') are skipped; a run of more than kMaxAnswer bytes without
// ";" is dropped and the dispatcher resynchronises at the next ";".
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace zent {

class ComPort;
class PacketDispatcher;

class DataPacket {
public:
    using Handler = std::function<void(const QByteArray&)>;

    explicit DataPacket(QString name = {});
    ~DataPacket();
    DataPacket(const DataPacket&) = delete;
    DataPacket& operator=(const DataPacket&) = delete;

    const QString& name() const { return name_; }

    // Binds the packet to a port's dispatcher (nullptr unbinds).
    void setComPort(ComPort* port);
    ComPort* comPort() const { return port_; }
    // Binds to a bare dispatcher (tests, benchmarks); nullptr unbinds.
    void setDispatcher(PacketDispatcher* d);
    PacketDispatcher* dispatcher() const { return dispatcher_; }

    // The program switches a packet off by setting a start string that never
    // begins an answer ("xXxXxX") and on again by setting the real one.
    void setStartString(const QByteArray& s) { start_ = s; }
    const QByteArray& startString() const { return start_; }
    // Answers always end at ";".
    static QByteArray stopString() { return QByteArrayLiteral(";"); }

    // true: the handler gets the whole answer with its start string and ";";
    // false (default): only the text between them.
    void setIncludeStrings(bool on) { include_ = on; }
    bool includeStrings() const { return include_; }

    // Answers longer than this (whole, with ";") are not delivered here.
    static constexpr int kDefaultMaxBufferSize = 1024;
    void setMaxBufferSize(int n) { maxBuffer_ = n > 0 ? n : kDefaultMaxBufferSize; }
    int maxBufferSize() const { return maxBuffer_; }

    // A packet can also be switched off without touching its start string.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // For an answer that reports a whole state (the radio's IF): of several
    // such answers waiting in the buffer only the newest reaches this packet,
    // the older ones are superseded. Other packets still get every answer,
    // and the order of what is delivered is the order of arrival.
    void setCoalesced(bool on) { coalesced_ = on; }
    bool isCoalesced() const { return coalesced_; }

    void setOnPacket(Handler h) { handler_ = std::move(h); }
    bool hasHandler() const { return bool(handler_); }

    // Whether an answer (without ";") is for this packet.
    bool matches(const char* answer, qsizetype len) const;

private:
    friend class PacketDispatcher;
    void deliver(const char* answer, qsizetype len);

    QString name_;
    QByteArray start_;
    bool include_ = false;
    bool enabled_ = true;
    bool coalesced_ = false;
    int maxBuffer_ = kDefaultMaxBufferSize;
    Handler handler_;
    ComPort* port_ = nullptr;
    PacketDispatcher* dispatcher_ = nullptr;
};

class PacketDispatcher {
public:
    static constexpr qsizetype kMaxAnswer = 4096;

    PacketDispatcher() = default;
    ~PacketDispatcher();
    PacketDispatcher(const PacketDispatcher&) = delete;
    PacketDispatcher& operator=(const PacketDispatcher&) = delete;

    void attach(DataPacket* p);
    void detach(DataPacket* p);
    const std::vector<DataPacket*>& packets() const { return packets_; }

    // Appends received bytes and hands every complete answer to the packets.
    void feed(const QByteArray& bytes);
    void feed(const char* data, qsizetype len);
    // Appends received bytes without handing anything out.
    void append(const char* data, qsizetype len);
    // Hands out the complete answers already buffered, at most `maxAnswers`
    // of them (the caller lets its event loop run before the rest). A handler
    // may call back into dispatch() (directly or by processing messages):
    // each answer leaves the buffer before any handler sees it, so nothing is
    // delivered twice, and a nested call goes on in arrival order.
    static constexpr qsizetype kAll = -1;
    void dispatch(qsizetype maxAnswers = kAll);
    // Whether a complete answer is waiting.
    bool hasCompleteAnswer() const;
    // Drops the partial answer.
    void clear();

    qsizetype pendingSize() const { return buf_.size() - head_; }
    // Bytes thrown away as garbage (overlong runs, junk before answers).
    std::uint64_t droppedBytes() const { return dropped_; }
    // Answers cut from the stream (delivered or not).
    std::uint64_t answers() const { return answers_; }

    // Answers that a newer one of their kind superseded before delivery.
    std::uint64_t supersededAnswers() const { return superseded_; }

private:
    void offer(const char* answer, qsizetype len, qsizetype at);
    void compact();
    void lookAhead();
    static qsizetype skipNoise(const char* answer, qsizetype len);

    QByteArray buf_;
    qsizetype head_ = 0;      // first byte not yet cut out
    qsizetype scanned_ = 0;   // bytes from head_ known to hold no ";"
    bool discarding_ = false; // inside an overlong run: drop up to the next ";"
    int depth_ = 0;
    std::uint64_t generation_ = 0;
    std::uint64_t dropped_ = 0;
    std::uint64_t answers_ = 0;
    std::uint64_t superseded_ = 0;
    std::vector<DataPacket*> packets_;
    // For each coalesced packet, where in buf_ the newest complete answer
    // for it starts; lookAhead_ is how far complete answers were looked at.
    struct Newest { DataPacket* packet; qsizetype at; };
    std::vector<Newest> newest_;
    qsizetype lookAhead_ = 0;
    qsizetype lookScanned_ = 0; // bytes from lookAhead_ known to hold no ";"
};

} // namespace zent
