/*
 * Turns the operator's band or call into filter text, where nullopt means no filter.
 */
#include "LogFilters.h"

#include "zd6_glbl.h"
#include "zdExpLiteral.h"

namespace zent::log1 {

using zent::dbf::ExpQuote;

std::optional<std::string> BandFilter(const std::string& band) {
    if (band == "NONE") return std::nullopt;
    // The band goes into the filter unquoted, so only one to four digits pass: "20" gives "BAND
    // =20", while an empty band throws.
    bool digits = !band.empty() && band.size() <= 4;
    for (char c : band) digits = digits && c >= '0' && c <= '9';
    if (!digits) throw zent::dbf::EZedirizExpression("Band " + band + " cannot be used in a filter");
    return "BAND =" + band;
}

std::optional<std::string> FindCallFilter(const std::string& call) {
    if (call.empty()) return std::nullopt;
    return "STATION = " + ExpQuote(call + "*");
}

std::optional<std::string> NavigatorFindFilter(const std::string& call) {
    if (call.empty()) return std::nullopt;
    // The empty check above keeps size() - 1 from wrapping; "K1AB" searches K1A*, and "K" leaves
    // just *.
    return "STATION = " + ExpQuote(call.substr(0, call.size() - 1) + "*");
}

std::string CallEntryFilter(const std::string& call, bool exact) {
    return "STATION = " + ExpQuote(exact ? call : call + "*");
}

std::string WorkedCallFilter(const std::string& call) { return "STATION = " + ExpQuote(call); }

}  // namespace zent::log1
