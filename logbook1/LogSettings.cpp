/*
 * Turns the settings file into seven texts and back, and checks those that must be numbers.
 * FromText and ToText store the values without judging them; UtcOffset reads its line when asked,
 * and CheckStationPosition tests a position before it is stored. Line order is the only link
 * between a value and its meaning.
 */
#include "LogSettings.h"

#include <charconv>

namespace zent::log1 {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// An empty text counts as bad here, so one test covers both cases.
bool HasLowercaseOrEmpty(const std::string& s) {
    if (s.empty()) return true;
    for (char c : s)
        if (c >= 'a' && c <= 'z') return true;
    return false;
}

}  // namespace

LogSettings LogSettings::FromText(std::string_view bytes) {
    LogSettings s;
    // The order here is the line order of the file and must match the list in ToText.
    std::string* lines[] = {&s.OwnCallsign,   &s.TenTenNumber,  &s.HomeLatitude,  &s.HomeLongitude,
                            &s.UtcOffsetText, &s.AutoDxSetting, &s.DefaultLogFile};
    size_t n = 0;
    // The limit of 7 keeps n inside the array when the file has more lines.
    while (!bytes.empty() && n < 7) {
        const size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        *lines[n++] = std::string(line);
        // Without this stop, a last line with no LF would never be consumed: npos + 1 wraps to 0,
        // and the same text would fill the remaining settings.
        if (lf == std::string_view::npos) break;
        bytes.remove_prefix(lf + 1);
    }
    return s;
}

std::string LogSettings::ToText() const {
    std::string out;
    for (const std::string* l : {&OwnCallsign, &TenTenNumber, &HomeLatitude, &HomeLongitude, &UtcOffsetText,
                                 &AutoDxSetting, &DefaultLogFile}) {
        out += *l;
        out += "\r\n";
    }
    return out;
}

LogSettings::Offset LogSettings::UtcOffset() const {
    std::string_view t = Trim(UtcOffsetText);
    // from_chars accepts a minus sign but no plus.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    int h = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), h);
    // The whole text must be used up: "5.5" stops at the point and is refused, as is "13".
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || h < -12 || h > 12) return {0, false};
    return {h, true};
}

// The value in out is changed only on success.
bool ParseDecimal(std::string_view text, double& out) {
    std::string_view t = Trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // Digits and at most one point; from_chars would also take exponents,
    // "inf" and "nan", which are no coordinates.
    bool digit = false, point = false;
    for (char c : t) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    // Refuses an empty text, a lone sign and a lone point.
    if (!digit) return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != t.data() + t.size()) return false;
    out = negative ? -v : v;
    return true;
}

std::string CheckStationPosition(const std::string& latitude, const std::string& longitude) {
    // Both texts pass this test before either range is checked, so "95" with an empty longitude
    // reports the longitude. "45n" stops here, while "45N" gets the range message below.
    if (HasLowercaseOrEmpty(latitude))
        return "Cannot save.  Latitude must be non-alphanumeric and must be in range -90.0 to 90.0";
    if (HasLowercaseOrEmpty(longitude))
        return "Cannot save.  Longitude must be non-alphanumeric and must be in range -180.0 to 180.0";
    double lat = 0, lon = 0;
    // The limits themselves are accepted: "90" passes, "90.1" does not.
    if (!ParseDecimal(latitude, lat) || lat < -90.0 || lat > 90.0)
        return "Cannot save.  Latitude must be in range -90.0 to 90.0";
    if (!ParseDecimal(longitude, lon) || lon < -180.0 || lon > 180.0)
        return "Cannot save.  Longitude must be in range -180.0 to 180.0";
    return {};
}

}  // namespace zent::log1
