/*
 * Writes one contact into the open log and answers the entry page's questions about calls already
 * in it. LogContact checks the entry texts with WholeNumber, gets the next serial number through
 * HighestNumber, then fills and posts one appended record. HighestNumber changes the filter and
 * may move the order and position of the data set that LogContact goes on to use, so it has to run
 * before Append. FilterToCall sets the view that IsDuplicate later searches.
 */
#include "ContactLog.h"

#include "LogFilters.h"

#include "zd6_tool.h"

#include <charconv>
#include <cmath>

namespace zent::log1 {

using namespace zent::dbf;

// Strips blanks at both ends and takes one leading plus, which from_chars would refuse. The digits
// must reach the last nonblank: " +59 " gives 59, while "59a", "+" and a value beyond 64 bits give
// nothing.
std::optional<int64_t> WholeNumber(const std::string& text) {
    std::size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos) return std::nullopt;
    std::size_t b = text.find_last_not_of(' ');
    const char* first = text.data() + a;
    const char* last = text.data() + b + 1;
    if (*first == '+') ++first;
    int64_t v = 0;
    const auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr != last) return std::nullopt;
    return v;
}

std::string LoggedMode(const std::string& modeDisplay, bool ssbAsPsk) {
    return ssbAsPsk && modeDisplay == "USB" ? std::string("PSK") : modeDisplay;
}

namespace {
// Tag positions count from 1. Only the tag's own name is raised to upper case, so `name` must be
// passed in upper case.
bool HasTag(TZedirizDataSet& log, const std::string& name) {
    for (int i = 1; i <= log.IndexTagCount(); ++i)
        if (UpperStr(log.IndexTagName(i)) == name) return true;
    return false;
}

// The field may arrive as a double or as an integer; a double is cut toward zero, and any other
// kind of value counts as 0.
int64_t NumberHere(TZedirizDataSet& log) {
    const TFieldValue v = log.FieldValue("NUMBER");
    if (const auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(std::trunc(*d));
    if (const auto* i = std::get_if<int64_t>(&v)) return *i;
    return 0;
}
}  // namespace

int64_t HighestNumber(TZedirizDataSet& log) {
    // A filter would hide records and let a serial number be given twice.
    if (log.Filtered()) log.SetFiltered(false);
    int64_t high = 0;
    if (HasTag(log, "NUMBER")) {
        // The NUMBER tag's last key is the highest number.
        const std::string order = log.IndexName();
        log.SelectIndexTag("NUMBER");
        log.Last();
        if (!log.IsEmpty()) high = NumberHere(log);
        // Selecting the tag above changed the caller's order, so it is put back; if no index was
        // selected before, DATE becomes the order.
        log.SelectIndexTag(order.empty() ? std::string("DATE") : order);
        return high;
    }
    // Without the tag the whole log is walked. `high` starts at 0, so an empty log gives 0 and its
    // first contact gets number 1.
    for (log.First(); !log.Eof() && !log.IsEmpty(); log.Next()) high = std::max(high, NumberHere(log));
    return high;
}

LogItOutcome LogContact(LogTable& table, const ContactEntry& e, const TDateValue& date, const std::string& time) {
    LogItOutcome out;
    TZedirizDataSet& log = table.Data();
    if (!log.Active()) {
        out.Refusal = "No log is open: the contact was not logged.";
        return out;
    }
    if (e.Call.empty()) {
        out.Refusal = "Please enter callsign!";
        return out;
    }
    // All three texts are checked before the log is touched, so a refusal here leaves filter,
    // order and position as they were.
    const auto band = WholeNumber(e.Band), sent = WholeNumber(e.Sent), rcvd = WholeNumber(e.Rcvd);
    if (!band || !sent || !rcvd) {
        out.Refusal = std::string("The ") + (!band ? "band" : !sent ? "sent report" : "received report") +
                      " is not a whole number: the contact was not logged.";
        return out;
    }
    try {
        out.Number = HighestNumber(log) + 1;
        if (UpperStr(log.IndexName()) != "DATE" && HasTag(log, "DATE")) log.SelectIndexTag("DATE");
        log.Append();
        try {
            log.SetFieldValue("DATE", date);
            log.SetFieldValue("TIME", time);
            log.SetFieldValue("NUMBER", out.Number);
            log.SetFieldValue("STATION", UpperStr(e.Call));
            log.SetFieldValue("NRSENT", *sent);
            log.SetFieldValue("NRRCVD", *rcvd);
            log.SetFieldValue("STATE", e.State);
            log.SetFieldValue("BAND", *band);
            log.SetFieldValue("SPARE1", e.Name);
            log.SetFieldValue("CITY", e.City);
            log.SetFieldValue("QTH", e.Qth);
            log.SetFieldValue("MODE", e.Mode);
            log.SetFieldValue("FREQ", e.Freq);
            log.SetFieldValue("PREFIX", e.Prefix);
            log.SetFieldValue("CQZONE", e.CqZone);
            log.SetFieldValue("ITUZONE", e.ItuZone);
            log.SetFieldValue("REMARK", e.Remark);
            log.SetFieldValue("GRIDSQR", e.Grid);
            log.SetFieldValue("OPERATR", e.Operator);
            log.SetFieldValue("TXPWR", e.Power);
            log.Post();
        } catch (...) {
            // A record still in insert state is given up before the error travels on to the outer
            // handler, which turns it into a refusal text.
            if (log.State() == TDataSetState::Insert) log.Cancel();
            throw;
        }
        log.Last();
    } catch (const std::exception& ex) {
        out.Refusal = std::string("The contact was not logged: ") + ex.what();
        // The number was set before the append, so it is taken back: a refused contact reports 0.
        out.Number = 0;
        return out;
    }
    out.Logged = true;
    return out;
}

void FilterToCall(LogTable& table, const std::string& call, bool exact) {
    if (exact && call.empty()) {
        table.FilterOff();
        return;
    }
    table.FilterOn(CallEntryFilter(call, exact));
}

bool IsDuplicate(TZedirizDataSet& log, const std::string& call, int64_t band) {
    if (call.empty() || !log.Active()) return false;
    DBFObject* h = log.TableHandler();
    if (log.Filtered() && h->FilterActive) {
        // The filter's own records (found through the call's tag when the
        // filter was set), read by number: no walk along an order.
        const int bandField = log.FieldIndex("BAND"), stationField = log.FieldIndex("STATION");
        const int32_t n = h->RecordCount;
        // Asking again from r + 1 moves past the record just seen; a result below 1 or beyond the
        // record count ends the search.
        for (int32_t r = h->NextInFilterSet(1); r > 0 && r <= n; r = h->NextInFilterSet(r + 1)) {
            if (log.RecordDeleted(r)) continue;
            const std::vector<TFieldValue> v = log.RecordValues(r);
            const auto* station = std::get_if<std::string>(&v[std::size_t(stationField)]);
            const auto* b = std::get_if<double>(&v[std::size_t(bandField)]);
            // The station need only begin with the call, and letter case counts: QQ1X matches
            // QQ1XA on the same band. LogContact stores stations in upper case.
            if (station && b && station->compare(0, call.size(), call) == 0 && static_cast<int64_t>(*b) == band)
                return true;
        }
        return false;
    }
    // The engine compares the last field of a search by its start: the call
    // goes last so that QQ1X finds QQ1XA.
    return log.Locate("BAND;STATION", {band, call}, TLocateOptions{false, true});
}

}  // namespace zent::log1
