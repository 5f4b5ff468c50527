/*
 * Cuts a received byte stream into answers at ";" and hands each one to the packets whose start
 * string it begins with. Bytes are appended to one buffer; dispatch() first lets lookAhead() note
 * the newest answer for each coalesced packet, then cuts answers from the front and passes them to
 * offer(), which calls deliver() on the takers. Handlers may re-enter, so head_ moves past an
 * answer before its handlers run, and used bytes are removed only when the outermost dispatch()
 * ends.
 */
#include "DataPacket.h"

#include "ComPort.h"

#include <algorithm>
#include <cstring>

namespace zent {

DataPacket::DataPacket(QString name) : name_(std::move(name)) {}

DataPacket::~DataPacket() { setDispatcher(nullptr); }

void DataPacket::setComPort(ComPort* port) {
    port_ = port;
    setDispatcher(port ? &port->packets() : nullptr);
}

// Detaching comes first because detach() clears dispatcher_, which attach() then sets; the other
// order would leave a bound packet with a null pointer.
void DataPacket::setDispatcher(PacketDispatcher* d) {
    if (d == dispatcher_) return;
    if (dispatcher_) dispatcher_->detach(this);
    if (d) d->attach(this);
    if (!d) port_ = nullptr;
}

// An empty start string matches nothing, rather than everything. The length test also keeps the
// comparison inside the answer.
bool DataPacket::matches(const char* answer, qsizetype len) const {
    const qsizetype n = start_.size();
    if (!enabled_ || n == 0 || len < n) return false;
    if (answer[0] != start_[0]) return false;
    return std::memcmp(answer, start_.constData(), size_t(n)) == 0;
}

void DataPacket::deliver(const char* answer, qsizetype len) {
    if (!handler_) return;
    // The length excludes ";", hence the + 1: with a limit of 1024, an answer of 1023 bytes passes
    // and one of 1024 does not.
    if (len + 1 > maxBuffer_) return;
    if (include_) {
        QByteArray whole;
        whole.reserve(len + 1);
        whole.append(answer, len);
        whole.append(';');
        handler_(whole);
    } else {
        const qsizetype n = start_.size();
        handler_(QByteArray(answer + n, len - n));
    }
}

// Packets may outlive the dispatcher, so their back pointers are cleared; otherwise their
// destructors would detach from a dead object.
PacketDispatcher::~PacketDispatcher() {
    for (DataPacket* p : packets_) {
        p->dispatcher_ = nullptr;
        p->port_ = nullptr;
    }
}

void PacketDispatcher::attach(DataPacket* p) {
    if (!p || std::find(packets_.begin(), packets_.end(), p) != packets_.end()) return;
    packets_.push_back(p);
    p->dispatcher_ = this;
    // Tells an offer() in progress that its collected takers may be out of date.
    ++generation_;
}

void PacketDispatcher::detach(DataPacket* p) {
    auto it = std::find(packets_.begin(), packets_.end(), p);
    if (it == packets_.end()) return;
    packets_.erase(it);
    p->dispatcher_ = nullptr;
    ++generation_;
}

void PacketDispatcher::feed(const QByteArray& bytes) { feed(bytes.constData(), bytes.size()); }

void PacketDispatcher::feed(const char* data, qsizetype len) {
    append(data, len);
    dispatch();
}

void PacketDispatcher::append(const char* data, qsizetype len) {
    if (len > 0) buf_.append(data, len);
}

void PacketDispatcher::clear() {
    buf_.clear();
    head_ = 0;
    scanned_ = 0;
    discarding_ = false;
    newest_.clear();
    lookAhead_ = 0;
    lookScanned_ = 0;
}

bool PacketDispatcher::hasCompleteAnswer() const {
    const qsizetype avail = buf_.size() - head_;
    return avail > 0 && std::memchr(buf_.constData() + head_, ';', size_t(avail)) != nullptr;
}

static inline bool canBeginAnswer(char c) { return (c >= 'A' && c <= 'Z') || c == '?'; }

qsizetype PacketDispatcher::skipNoise(const char* answer, qsizetype len) {
    qsizetype skip = 0;
    while (skip < len && !canBeginAnswer(answer[skip])) ++skip;
    return skip;
}

// Notes, for each coalesced packet, the newest complete answer waiting for it.
void PacketDispatcher::lookAhead() {
    // Answers already cut out need no look, so the look-ahead never lags behind the head.
    if (lookAhead_ < head_) {
        lookAhead_ = head_;
        lookScanned_ = 0;
    }
    // Looked at for every read, so byte by byte on a slow link: the packets
    // are only gathered once an answer is complete.
    std::vector<DataPacket*> coalesced;
    bool gathered = false;
    for (;;) {
        const qsizetype avail = buf_.size() - lookAhead_;
        if (avail <= 0) break;
        const char* base = buf_.constData() + lookAhead_;
        const void* hit = std::memchr(base + lookScanned_, ';', size_t(avail - lookScanned_));
        if (!hit) {
            lookScanned_ = avail;
            break;
        }
        const qsizetype len = static_cast<const char*>(hit) - base;
        if (!gathered) {
            gathered = true;
            for (DataPacket* p : packets_)
                if (p->coalesced_ && p->enabled_ && p->handler_) coalesced.push_back(p);
        }
        // The rest of an overlong run is dropped, never delivered.
        const bool dropped = discarding_ && lookAhead_ == head_;
        if (!dropped && !coalesced.empty()) {
            const qsizetype skip = skipNoise(base, len);
            for (DataPacket* p : coalesced) {
                // An answer too long for the packet is not noted: it would suppress an older one
                // that fits, and then not be delivered itself.
                if (!p->matches(base + skip, len - skip) || len - skip + 1 > p->maxBuffer_) continue;
                auto it = std::find_if(newest_.begin(), newest_.end(), [p](const Newest& n) { return n.packet == p; });
                if (it == newest_.end()) newest_.push_back({p, lookAhead_});
                else it->at = lookAhead_;
            }
        }
        lookAhead_ += len + 1;
        lookScanned_ = 0;
    }
}

// A negative maxAnswers means no limit. The tail of a discarded run does not count towards it.
void PacketDispatcher::dispatch(qsizetype maxAnswers) {
    ++depth_;
    lookAhead();
    qsizetype handed = 0;
    for (;;) {
        if (maxAnswers >= 0 && handed >= maxAnswers) break;
        const qsizetype avail = buf_.size() - head_;
        if (avail <= 0) break;
        const char* base = buf_.constData() + head_;
        const void* hit = std::memchr(base + scanned_, ';', size_t(avail - scanned_));
        if (!hit) {
            // The next call searches only new bytes: after "FA0" it resumes at byte 3 when "1;"
            // arrives.
            scanned_ = avail;
            if (avail > kMaxAnswer) {
                // An answer never gets this long: drop the run and skip to the next ";".
                dropped_ += quint64(avail);
                head_ = buf_.size();
                scanned_ = 0;
                discarding_ = true;
                lookAhead_ = head_;
                lookScanned_ = 0;
            }
            break;
        }
        const qsizetype len = static_cast<const char*>(hit) - base;
        // Take the answer out before any handler runs (handlers may re-enter).
        const qsizetype at = head_;
        QByteArray answer(base, len);
        head_ += len + 1;
        scanned_ = 0;
        // This is the tail of a run already dropped. If "xx;FA1;" follows, "xx;" is thrown away
        // and "FA1" is the first answer offered.
        if (discarding_) {
            discarding_ = false;
            dropped_ += quint64(len + 1);
            continue;
        }
        ++handed;
        offer(answer.constData(), answer.size(), at);
    }
    --depth_;
    if (depth_ == 0) compact();
}

void PacketDispatcher::offer(const char* answer, qsizetype len, qsizetype at) {
    // Skip what cannot begin an answer (line noise, stray control bytes).
    const qsizetype skip = skipNoise(answer, len);
    dropped_ += quint64(skip);
    answer += skip;
    len -= skip;
    // A lone ";" or pure noise ends here and is not counted as an answer.
    if (len <= 0) return;
    ++answers_;

    // Collect the takers first: handlers may attach, detach or re-key packets.
    DataPacket* local[16];
    std::vector<DataPacket*> more;
    int n = 0;
    bool superseded = false;
    for (DataPacket* p : packets_) {
        if (!p->matches(answer, len)) continue;
        if (p->coalesced_) {
            auto it = std::find_if(newest_.begin(), newest_.end(), [p](const Newest& e) { return e.packet == p; });
            // Both positions are starts in buf_. With "IF1;IF2;" waiting, the newest is at 4, so
            // the answer at 0 is skipped and the one at 4 is delivered.
            if (it != newest_.end() && it->at > at) {
                superseded = true;
                continue;
            }
        }
        if (n < 16) local[n++] = p;
        else more.push_back(p);
    }
    if (superseded) ++superseded_;
    if (n == 0) return;
    const std::uint64_t gen = generation_;
    // While the generation is unchanged no search is needed. After a change the pointer is only
    // compared, not followed, so a packet destroyed by an earlier handler is skipped.
    auto still = [&](DataPacket* p) {
        return gen == generation_ || std::find(packets_.begin(), packets_.end(), p) != packets_.end();
    };
    for (int i = 0; i < n; ++i)
        if (still(local[i])) local[i]->deliver(answer, len);
    for (DataPacket* p : more)
        if (still(p)) p->deliver(answer, len);
}

// Moves the unread bytes to the front. Each stored position must shift by the same head_: with 8
// bytes used, an answer noted at 12 is now at 4.
void PacketDispatcher::compact() {
    if (head_ == 0) return;
    if (head_ >= buf_.size()) {
        buf_.resize(0);  // keeps its room: the next answer is not a new allocation
    } else {
        buf_.remove(0, head_);
    }
    // Positions noted ahead move with the buffer; those behind were used.
    newest_.erase(std::remove_if(newest_.begin(), newest_.end(), [this](const Newest& e) { return e.at < head_; }),
                  newest_.end());
    for (Newest& e : newest_) e.at -= head_;
    if (lookAhead_ < head_) {
        lookAhead_ = 0;
        lookScanned_ = 0;
    } else {
        lookAhead_ -= head_;
    }
    head_ = 0;
}

} // namespace zent
