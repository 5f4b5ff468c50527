#pragma once
// What the logbook makes of the radio program's two published items, and the
// band table that turns a frequency into a band in metres.
#include <QDateTime>
#include <QString>

#include <optional>

namespace zent::log2 {

// Names of the link to the radio program: its topic and the two items.
inline constexpr const char* kRadioTopic = "zentDDESConv1";
inline constexpr const char* kFrequencyItem = "zentDDEItem1";
inline constexpr const char* kModeItem = "zentDDEItem2";

// The frequency as a number of MHz; nothing for an empty or non-numeric text.
std::optional<double> frequencyMHz(const QString& text);

// Band of the band field ("160" ... "2"); nothing outside the table.
std::optional<QString> bandOfFrequency(const QString& freqText);
// Band that Log It stores: the same table plus "0" for 149 to 1300 MHz.
std::optional<QString> logBandOfFrequency(const QString& freqText);

// Item 1 ("zentDDEItem1"): the frequency in MHz.
struct FrequencyItem {
    QString text;    // up to 15 characters after the first ":" (the whole text without one)
    QString display; // three decimals, "14.205"
    std::optional<QString> band; // for the band field; nothing keeps the field as it is
};
// Nothing for an empty or non-numeric frequency: the displays keep their text.
std::optional<FrequencyItem> parseFrequencyItem(const QString& item);

// Item 2 ("zentDDEItem2"): mode, low cut, high cut and power separated by " , ".
struct ModeItem {
    QString mode;   // the first three characters, trimmed ("USB", "CW", "FSK")
    QString report; // "599" when the text before the first "," is CW, else "59"
};
ModeItem parseModeItem(const QString& item);

// The UTC moment: local time plus the station's offset in whole hours.
QDateTime utcMoment(const QDateTime& local, int offsetHours);
// The clock beside "UTC" ("hh:mm") and the status bar's date and time.
QString clockText(const QDateTime& utc);
QString statusClockText(const QDateTime& utc);

} // namespace zent::log2
