#include "ConfigLog.h"

#include <optional>

namespace zent::log2 {

namespace {
constexpr const char* kLogAtOnceYes = "CNFMLOGYES";
constexpr const char* kLogAtOnceNo = "CNFMLOGNO";
}  // namespace

ConfigLog ConfigLog::fromLines(const QStringList& lines) {
    ConfigLog c;
    QString* fields[] = {&c.ownCall, &c.tenTen, &c.latitude, &c.longitude,
                        &c.utcOffset, &c.autoDx, &c.logbook, &c.screen};
    for (int i = 0; i < 8 && i < lines.size(); ++i) *fields[i] = lines[i];
    if (lines.size() > 8) c.logAtOnce = lines[8].trimmed() == QLatin1String(kLogAtOnceYes);
    return c;
}

QStringList ConfigLog::toLines() const {
    return {ownCall, tenTen, latitude,  longitude, utcOffset, autoDx, logbook, screen,
            QLatin1String(logAtOnce ? kLogAtOnceYes : kLogAtOnceNo)};
}

std::optional<int> ConfigLog::offsetHours() const {
    bool ok = false;
    const int h = utcOffset.trimmed().toInt(&ok);
    if (!ok || h < -12 || h > 12) return std::nullopt;
    return h;
}

} // namespace zent::log2
