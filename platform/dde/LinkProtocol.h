#pragma once
// The line protocol between link servers and clients.
//
// UTF-8 lines ending in LF. Client to server:
//   ADVISE <topic> <item>     UNADVISE <topic> <item>     REQUEST <topic> <item>
//   POKE <topic> <item> <value>     CLOSE
// Server to client:
//   DATA <topic> <item> <value>     ERROR <text>     OK <text>
// A value is one line: LF inside it travels as "\n", a backslash as "\\".
#include <QByteArray>
#include <QString>
#include <optional>

namespace zent {

// Longest line either side accepts (LF included); a peer that sends a longer
// one is dropped, so a stuck or hostile peer cannot grow our buffers.
inline constexpr int kMaxLinkLine = 64 * 1024;

QString escapeLinkValue(const QString& value);
QString unescapeLinkValue(const QString& text);

struct LinkMessage {
    enum class Kind { Advise, Unadvise, Request, Poke, Close, Data, Error, Ok, Invalid };
    Kind kind = Kind::Invalid;
    QString topic;
    QString item;
    QString value; // unescaped value of POKE and DATA; the text of ERROR and OK
};

// Parses one line without its LF. Unknown verbs, missing or empty names and
// invalid UTF-8 give Kind::Invalid.
LinkMessage parseLinkLine(const QByteArray& line);

// Formats one message as a complete line (LF included).
QByteArray formatLinkMessage(const LinkMessage& m);
QByteArray formatData(const QString& topic, const QString& item, const QString& value);
QByteArray formatError(const QString& text);

// Collects received bytes and hands out complete lines. Once a line grows past
// kMaxLinkLine the buffer reports overflow and yields nothing more.
class LineBuffer {
public:
    void append(const QByteArray& bytes);
    std::optional<QByteArray> takeLine();
    bool overflowed() const { return overflow_; }
    // Bytes of a line still waiting for its LF.
    bool hasPartialLine() const { return !buf_.isEmpty(); }

private:
    QByteArray buf_;
    qsizetype scanned_ = 0;
    bool overflow_ = false;
};

} // namespace zent
