#pragma once
// Reading a station's listing out of the lines a callbook service sent, and
// the texts made from it. Plain functions over lines, so the whole reading is
// tested without a connection.
#include <QString>
#include <QtGlobal>
#include <QStringList>

#include <string_view>

namespace zent::callbook {

// Lines of one look-up kept at most; older lines are dropped first.
inline constexpr int kMaxTrafficLines = 400;
// Lines a service may send after a call sign (or after connecting) before
// its answer counts as endless: the connection is closed and the operator told.
inline constexpr int kMaxAnswerLines = 1000;
// Bytes taken from the connection per turn of the event loop; the rest waits
// in the socket (the sender is held back by TCP), so the windows stay live.
inline constexpr qint64 kMaxReadBytes = 16 * 1024;

// What one look-up's lines say.
struct Listing {
    bool notFound = false;  // a line beginning "Sorry" came first
    int callLine = -1;      // index of the line beginning "Call", -1: none yet
    QString callText, nameText, streetText, cityText; // the "Call" line and the three after it
    QString extra[3];       // the 10th to 12th lines after the "Call" line
    QString countyText, gridText, latitudeText, longitudeText; // the last line naming each

    // Values picked out of the lines above.
    QString call, firstName, city, state, county, grid;

    bool found() const { return callLine >= 0; }
};

// Walks the lines from the first: a "Sorry" line ends the walk as not
// found, the first "Call" line is the listing. Missing lines give empty texts.
Listing readListing(const QStringList& lines);

// True once the listing can be read without waiting for more: "Sorry", or
// every line the listing uses has come and the line after the last of them.
bool listingComplete(const QStringList& lines);
// True when the listing has its "Call" line and the three after it (name,
// street, city): enough to read once the service has stopped sending.
bool listingUsable(const QStringList& lines);

// The summary a look-up writes into the caption of the window it serves.
QString summaryCaption(const Listing& l, const QString& host);

// The lines "Add to Printing" appends for a shown listing, from the texts of
// the call, name, street and city labels.
QStringList addressLines(const QString& callLabel, const QString& name, const QString& street, const QString& city);

// One received line as text: bytes that are not printable 7-bit characters
// (controls, escapes, binary) are dropped, then the line is trimmed.
QString cleanLine(std::string_view bytes);

// The receive filter of the connection: lines of cluster command replies are
// hidden until a line of the station's own or a spot line comes.
class LineFilter {
public:
    explicit LineFilter(QString ownCall = {}) : ownCall_(ownCall.trimmed()) {}
    // True when `line` (trimmed) is shown.
    bool pass(const QString& line);
    int state() const { return state_; }

private:
    QString ownCall_;
    int state_ = 0;
};

} // namespace zent::callbook
