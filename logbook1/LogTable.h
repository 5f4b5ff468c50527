#pragma once
// The loaded log: one dBase table with its compound index file beside it,
// worked through the log dataset. Creating a new log, loading one, the
// index build every load ends with, the sort order, the filters, pack,
// reindex and the worked list live here, free of any window, so the window
// only shows what they did.
//
// Engine failures (a file that is no table, a damaged index, a log another
// program holds, a tag that is not there) pass through as EZedirizError
// with the engine's message; a log left closed by one is opened again only
// by the next load.
#include "Zediriz6db.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zent::log1 {

class LogTable {
public:
    // The dataset must outlive this object; it is set up as the log
    // dataset (shared, OEM text translated).
    explicit LogTable(dbf::TZedirizDataSet& dataset);

    dbf::TZedirizDataSet& Data() { return Log; }
    // The loaded log's file name without folder, and its base (up to the
    // first "."), which names the index file. Both keep the previous log's
    // values after a refused or failed load.
    const std::string& LoadedName() const { return Loaded; }
    const std::string& CurrentLogBase() const { return Base; }
    // The index file of the loaded log as it exists in the log's folder
    // (any letter case), empty when there is none.
    std::string IndexFile() const;

    // A new, empty log in the current folder, opened in natural order.
    // `name` must already be a checked plain name (CheckNewLogName). An
    // existing file of that name in any letter case is replaced only when
    // `confirmOverwrite` says yes; false (log closed) otherwise.
    bool Create(const std::string& name, const std::function<bool(const std::string& question)>& confirmOverwrite);

    enum class LoadResult { Loaded, Refused };
    using Confirm = std::function<bool(const std::string& question)>;
    // A log picked in the load list (a path, or a bare name in the current
    // folder): the refused names are turned away and leave the log closed;
    // otherwise opened, indexed and standing on the newest contact in date
    // order. A log that holds fewer contacts than its header counts (the
    // file was cut short) is loaded only when `confirmShort` says yes to
    // ShortLogQuestion; otherwise the log is left closed, the file as it
    // is, and an EZedirizError says why.
    LoadResult LoadPicked(const std::string& path, const Confirm& confirmShort = {});
    // The default log of the settings: the same without the refusal.
    void LoadDefault(const std::string& name, const Confirm& confirmShort = {});
    static std::string ShortLogQuestion(const std::string& logName, int64_t held, int64_t counted);

    // The seven tags in the index file, then date order. Tags the index
    // stamp (LogIndexStamp.h) shows current with the table are kept as they
    // are; missing ones are made, and the rest built again.
    void BuildIndex();
    // Closes the log, and stamps its index file as current when this
    // program was the only one to write the log since it last looked (its
    // own writes keep every tag).
    void Close();
    // Orders the log by a tag and goes to the last record. False (order
    // unchanged) when the log has no index file yet.
    bool SortBy(const std::string& tag);

    // Filters. Each replaces the filter text any other command left and
    // ends on the first record of the view.
    void FilterOff();
    void FilterOn(const std::string& text);
    // On with the text, or off when there is none (as the filter builders
    // of LogFilters.h give them).
    void Filter(const std::optional<std::string>& text) { text ? FilterOn(*text) : FilterOff(); }
    // Switches the filter on or off keeping its text.
    void SetFiltered(bool on);

    // Removes the records marked deleted; the order and filter stay.
    void Pack();
    // Builds every tag of the open index file again.
    void ReIndex();

    // Every non-empty call of the log as it is filtered and ordered, each
    // once (letter case not counted), sorted; ends on the first record.
    std::vector<std::string> StationsWorked();

    // The message for a log another program holds open, when an exclusive
    // opening failed.
    static std::string HeldOpenMessage(const std::string& logName, const std::string& engineMessage);

private:
    // Close, exclusive open, `work`, close, shared open; the shared opening
    // is restored whatever happened.
    void Exclusively(const std::function<void()>& work);
    void DateOrder();
    // Whether the index files open on the log hold the seven log tags, as
    // CreateLogTags makes them, and nothing else.
    bool HasLogTags() const;
    std::string LogFolder() const;  // ends with "/", or empty for the current folder
    dbf::TZedirizDataSet& Log;
    std::string Loaded, Base;
};

// Creates the log table `path` (the 27 fields, dBase IV) on `dataset` and
// opens it. An existing file is replaced when `autoOverwrite`, else only when
// `confirmOverwrite` says yes; false (dataset closed) otherwise.
bool CreateLogFile(dbf::TZedirizDataSet& dataset, const std::string& path, bool autoOverwrite,
                   const std::function<bool(const std::string& question)>& confirmOverwrite = {});
// Makes the seven tags of the log open on `dataset` in the index file `cdx`.
void CreateLogTags(dbf::TZedirizDataSet& dataset, const std::string& cdx);

// The existing file named `name` inside `folder` (empty: the current
// folder) in any letter case, or empty when there is none. An exact match
// wins; otherwise the first match in name order.
std::string FindAnyCase(const std::string& folder, const std::string& name);

}  // namespace zent::log1
