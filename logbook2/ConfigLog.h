#pragma once
// The station settings of ConfigLog.cfg, one a line: the eight every
// version reads, then the "Cnfm Log" switch on a ninth line. A reader that
// takes the first eight lines is not disturbed by it, and a file written
// before it existed (eight lines) leaves the switch at its default, off.
#include <QString>
#include <QStringList>

#include <optional>

namespace zent::log2 {

struct ConfigLog {
    QString ownCall;       // 1, upper case
    QString tenTen;        // 2
    QString latitude;      // 3, north positive
    QString longitude;     // 4, east positive
    QString utcOffset;     // 5, whole hours added to the local clock
    QString autoDx = QStringLiteral("AUTODXYES"); // 6, "AUTODXYES" or "AUTODXNO"
    QString logbook;       // 7, default logbook file name in logbooks/
    QString screen = QStringLiteral("Default Screen"); // 8, "Full Screen" or "Default Screen"
    bool logAtOnce = false;  // 9, "CNFMLOGYES" or "CNFMLOGNO": "Cnfm Log", Log It without the question

    // Missing lines leave the defaults; a ninth line other than the two
    // words leaves the switch off; lines past the ninth are ignored.
    static ConfigLog fromLines(const QStringList& lines);
    QStringList toLines() const;

    // Line 5 as hours; nothing when it is not a whole number from -12 to 12.
    std::optional<int> offsetHours() const;
    bool autoDxOn() const { return autoDx == QLatin1String("AUTODXYES"); }
    bool fullScreen() const { return screen == QLatin1String("Full Screen"); }
};

} // namespace zent::log2
