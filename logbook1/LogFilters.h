#pragma once
// Filter texts of the log, built from what the operator typed or picked.
// Every text literal goes through the engine's quoting, so a quote or a
// bracket in a call neither breaks the filter nor changes its meaning.
// An empty result means "switch the filter off".
#include <optional>
#include <string>

namespace zent::log1 {

// The band box: "NONE" switches off; a band in metres filters on it. Other
// text (the box is a list, so only a forged one) raises EZedirizExpression.
std::optional<std::string> BandFilter(const std::string& band);
// "< Find Call": calls beginning with the text.
std::optional<std::string> FindCallFilter(const std::string& call);
// The navigator's find: calls beginning with the text less its last
// character.
std::optional<std::string> NavigatorFindFilter(const std::string& call);
// The call typed on the LOG page: "STATION = 'K'" (that call only) or, when
// not exact, "STATION = 'K*'" (every call beginning with it).
std::string CallEntryFilter(const std::string& call, bool exact);
// A call picked in the worked list: that call exactly.
std::string WorkedCallFilter(const std::string& call);

}  // namespace zent::log1
