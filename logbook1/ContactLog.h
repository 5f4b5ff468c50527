#pragma once
// Logging one contact into the loaded log, and the call look-ups of the
// entry page (the call filter and the duplicate check). Free of any window:
// the window passes the entry fields' texts as they stand.
#include "LogTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zent::log1 {

// The entry fields and displays that make a contact, as texts.
struct ContactEntry {
    std::string Call, Band, Sent, Rcvd;
    std::string State, City, Qth, Name, Remark, Grid;
    std::string Mode, Freq, Prefix, CqZone, ItuZone;
    std::string Operator, Power;
};

struct LogItOutcome {
    bool Logged = false;
    std::string Refusal;  // why nothing was logged, for the screen
    int64_t Number = 0;   // the serial number given
};

// Appends the contact with the given UTC date and "hh:mm" time. The serial
// number is one more than the highest NUMBER of the whole log, whatever the
// filter and order; the log ends unfiltered in date order on the new
// contact. Nothing is appended (and Refusal says why) when no log is open,
// the call is empty, the band or a report is not a whole number, or the
// engine refuses the append or the post (a log another program holds).
LogItOutcome LogContact(LogTable& log, const ContactEntry& entry, const dbf::TDateValue& date, const std::string& time);

// The highest NUMBER of the whole log (0 for an empty one). Switches the
// filter off; keeps the order.
int64_t HighestNumber(dbf::TZedirizDataSet& log);

// The mode logged: "PSK" for USB while SSB is logged as PSK.
std::string LoggedMode(const std::string& modeDisplay, bool ssbAsPsk);

// A whole number, blanks around allowed.
std::optional<int64_t> WholeNumber(const std::string& text);

// Filters the log to the typed call: that call only, or (not `exact`) every
// call beginning with it; an empty call with `exact` switches the filter off.
void FilterToCall(LogTable& log, const std::string& call, bool exact);

// A contact of the filtered view whose call begins with `call` on `band`.
// An empty call is never a duplicate.
bool IsDuplicate(dbf::TZedirizDataSet& log, const std::string& call, int64_t band);

}  // namespace zent::log1
