#pragma once
// The seven station settings of ConfigLog.cfg, one value a line, no keys,
// Windows-1252 text (kept here as its bytes) with CR LF line ends.
#include <string>
#include <string_view>

namespace zent::log1 {

struct LogSettings {
    std::string OwnCallsign;     // 1, upper case
    std::string TenTenNumber;    // 2
    std::string HomeLatitude;    // 3, decimal degrees, north positive
    std::string HomeLongitude;   // 4, decimal degrees, east positive
    std::string UtcOffsetText;   // 5, whole hours added to the local clock
    std::string AutoDxSetting;   // 6, "AUTODXYES" or "AUTODXNO"
    std::string DefaultLogFile;  // 7, log loaded at start

    // The file's bytes; CR LF or LF line ends, a missing line reads empty,
    // lines past the seventh are ignored.
    static LogSettings FromText(std::string_view bytes);
    // The seven lines, each ended by CR LF.
    std::string ToText() const;

    // Line 5 as hours. A text that is not a whole number from -12 to 12
    // (an empty one too) gives 0 and valid == false, so start-up goes on
    // with the clock on local time instead of stopping half-way.
    struct Offset {
        int Hours = 0;
        bool Valid = false;
    };
    Offset UtcOffset() const;
    bool AutoDx() const { return AutoDxSetting == "AUTODXYES"; }
};

// Said once when line 5 could not be used.
inline constexpr const char* kBadOffsetNotice =
    "The UTC offset in ConfigLog.cfg is missing or not a whole number from -12 to 12; 0 is used until it is "
    "set with \"Configure\".";

// The "Configure" checks of the station position, in order. Empty when both
// texts are accepted, else the message to show (nothing is stored then).
// A text that is no plain decimal number ("ABC", "1e5") gets the range
// message of its coordinate.
std::string CheckStationPosition(const std::string& latitude, const std::string& longitude);

// A plain decimal number with "." ("-97.5", "45", "+3."), blanks around
// allowed; false for anything else.
bool ParseDecimal(std::string_view text, double& out);

}  // namespace zent::log1
