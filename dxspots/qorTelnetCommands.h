// The pure work behind the DX cluster window's command buttons and listing
// displays: the fixed filter commands per mode, the forecast summary made from
// a WWV or WCY reply, the tuning command of a show-DX listing line and the
// posting form's frequency taken from the radio's caption.
//
// Texts are handled one byte a character (Latin-1), as the node sends them,
// so the forecast columns stay byte-true.
#pragma once

#include "FreqText.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zent {

// ---- Fixed filter list ---------------------------------------------------

struct FilterRow {
    const char* item;        // the list's text
    const char* spider;      // DXSpider command
    const char* arCluster;   // AR-Cluster command
};
extern const std::array<FilterRow, 18> kFixedFilters;

// The command for a row of the fixed filter list; a row outside the list
// (nothing selected) clears the filters.
std::string fixedFilterCommand(int row, bool arCluster);

// ---- Forecast summary ----------------------------------------------------

enum class ForecastKind { None, Wwv, Wcy };

// The status-bar summary of a forecast reply from the first four lines of
// the propagation view (a missing line reads as empty). The first line must
// be the echoed "show/w..." command, the "Date" header the second or third
// line; the data row follows the header. Nothing before the data row has
// come, for any other layout or when no forecast was asked for.
std::optional<std::string> forecastSummary(std::string_view l0, std::string_view l1, std::string_view l2,
                                           std::string_view l3, ForecastKind kind);

// ---- Tuning from a show-DX listing ---------------------------------------

// "FA" + Hz as 11 digits + ";" for a listing line whose first word is the
// frequency in kHz ("14025.0 JA1XYZ 17-Dec-2026 ..."). Nothing when the word
// is no exact number or lies outside `range`.
std::optional<std::string> ListingFrequencyToFA(std::string_view line, FreqRange range = kTs2000CatRange);

// ---- Posting form --------------------------------------------------------

// The radio's operating-frequency caption (MHz, "." as separator) cut to at
// most five decimals by dropping characters from its end; a caption without
// "." is cut to five characters.
std::string postingFrequencyText(std::string_view caption);

}  // namespace zent
