#include "LogTable.h"

#include "LogIndexStamp.h"
#include "LogSchema.h"
#include "zd6_tool.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace zent::log1 {

using namespace zent::dbf;

namespace {
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

std::string FindAnyCase(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    std::error_code ec;
    if (fs::exists(dir / name, ec)) return folder + name;
    std::string best;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (CompareStrNoCase(n, name) == 0 && (best.empty() || n < best)) best = n;
    }
    return best.empty() ? std::string() : folder + best;
}

bool CreateLogFile(TZedirizDataSet& dataset, const std::string& path, bool autoOverwrite,
                   const std::function<bool(const std::string&)>& confirmOverwrite) {
    dataset.Close();
    dataset.SetIndexFiles({});
    dataset.SetIndexName({});
    dataset.SetTableName(path);
    TCreateZedirizDataSet creator;
    creator.DBFTable = &dataset;
    creator.DBFType = TCreateZedirizDataSet::TzdDBFTypes::DBaseIV;
    creator.AutoOverwrite = autoOverwrite;
    creator.CreateFields = LogFieldLines();
    creator.ConfirmOverwrite = confirmOverwrite;
    return creator.CreateTable();
}

void CreateLogTags(TZedirizDataSet& dataset, const std::string& cdx) {
    for (const LogTag& t : LogTags()) dataset.CreateIndexTag(cdx, t.Name, t.Key, "", 1, 0);
}

LogTable::LogTable(TZedirizDataSet& dataset) : Log(dataset) {
    Log.TranslateASCII = true;
    Log.Exclusive = false;
}

std::string LogTable::LogFolder() const {
    return FolderOf(Log.Active() ? Log.TableHandler()->FileName : Log.TableName());
}

std::string LogTable::IndexFile() const {
    if (Base.empty()) return {};
    return FindAnyCase(LogFolder(), Base + ".cdx");
}

bool LogTable::Create(const std::string& name, const std::function<bool(const std::string&)>& confirmOverwrite) {
    Log.Close();
    // The file that exists under another letter case is the one replaced,
    // so the folder never holds two logs differing only in case.
    std::string target = FindAnyCase({}, name);
    if (target.empty()) target = name;
    if (!CreateLogFile(Log, target, false, confirmOverwrite)) return false;
    Loaded = FileNameOnly(Log.TableName());
    Base = LogBase(Loaded);
    return true;
}

LogTable::LoadResult LogTable::LoadPicked(const std::string& path, const Confirm& confirmShort) {
    Log.Close();
    if (IsRefusedLogName(FileNameOnly(path))) return LoadResult::Refused;
    LoadDefault(path, confirmShort);
    return LoadResult::Loaded;
}

std::string LogTable::ShortLogQuestion(const std::string& logName, int64_t held, int64_t counted) {
    return "The log " + logName + " holds " + std::to_string(held) + " contacts, but its header counts " +
           std::to_string(counted) +
           ": the file has been cut short, and the missing contacts are not in it. Use it anyway? The next "
           "contact logged makes the shorter count final. Answer No to leave the file as it is (to copy it "
           "aside or mend it first).";
}

void LogTable::LoadDefault(const std::string& name, const Confirm& confirmShort) {
    Close();
    // The previous log's index file must not be opened on this one.
    Log.SetIndexFiles({});
    Log.SetIndexName({});
    Log.SetTableName(name);
    Log.Open();
    // A table cut short (a copy broken off, a disk that filled) still
    // opens; the first write would put the smaller count in the header and
    // hide the loss, so the operator decides before anything is written.
    if (const ZDO_dBHandler* h = Log.TableHandler(); h && h->HeaderRecordCount > h->RecordCount) {
        const std::string logName = FileNameOnly(Log.TableName());
        const int64_t held = h->RecordCount, counted = h->HeaderRecordCount;
        if (!confirmShort || !confirmShort(ShortLogQuestion(logName, held, counted))) {
            Log.Close();
            throw EZedirizError("The log " + logName + " was not loaded and is left as it is: it holds " +
                                std::to_string(held) + " contacts, but its header counts " + std::to_string(counted) +
                                ".");
        }
    }
    Log.Last();
    Loaded = FileNameOnly(Log.TableName());
    Base = LogBase(Loaded);
    BuildIndex();
}

void LogTable::BuildIndex() {
    if (Loaded.empty()) {
        DateOrder();
        return;
    }
    const std::string folder = LogFolder();
    const std::string upper = UpperStr(LogBase(Loaded));
    Log.Close();
    Log.SetIndexFiles({});
    Log.SetIndexName({});
    Log.SetTableName(folder + Loaded);
    // An index file already there under any letter case is the one used.
    std::string cdx = FindAnyCase(folder, upper + ".cdx");
    const bool existed = !cdx.empty();
    if (!existed) cdx = folder + upper + ".cdx";
    // A compound index file only ever grows: a tag made again leaves its
    // old pages behind. So a file that already has the seven tags is built
    // again as a whole, which starts it from empty, and a file that lacks
    // some gets them and is then built again the same way. Only while no
    // other program holds the log, though: one that does keeps the tags
    // current itself and must not see them rebuilt under it.
    bool alone = true;
    Log.Exclusive = true;
    try {
        Log.Open();
    } catch (const EZedirizError&) {
        alone = false;
    }
    Log.Close();
    Log.Exclusive = false;
    bool complete = false;
    if (existed) {
        Log.SetIndexFiles({FileNameOnly(cdx)});
        Log.Open();  // a damaged index file stops the load here, untouched
        complete = HasLogTags();
        Log.Close();
        Log.SetIndexFiles({});
    }
    if (!complete || !alone) {
        Log.Open();
        if (!complete) CreateLogTags(Log, cdx);
        Log.Close();
    }
    Log.SetIndexFiles({FileNameOnly(cdx)});
    // Tags that the stamp shows current with the table are not built
    // again: that is what makes a large log open at once. Tags the stamp
    // cannot vouch for (changed or damaged behind our back, made by an
    // older program, never stamped) are rebuilt as before.
    const std::string table = folder + Loaded;
    const bool current = existed && complete && LogIndexStampHolds(table, cdx);
    if (alone && existed && !current) Exclusively([this] { Log.RebuildIndexes(); });
    Log.Close();
    if (alone && !current) WriteLogIndexStamp(table, cdx);
    Log.SetIndexName("DATE");
    DateOrder();
}

void LogTable::Close() {
    if (!Log.Active()) return;
    const std::string cdx = IndexFile();
    const ZDO_dBHandler* h = Log.TableHandler();
    const std::string table = h ? h->FileName : std::string();
    // Only the log this object loaded, with its seven tags open, is stamped.
    bool ours = h && !Loaded.empty() && FileNameOnly(table) == Loaded && HasLogTags();
    if (ours && !Log.Exclusive) {
        // The table's header on disk is as this program last wrote or read
        // it: nobody else has written the log since, so our own writes,
        // which keep every tag, are all it holds.
        uint8_t disk[32] = {};
        std::ifstream in(table, std::ios::binary);
        ours = in.read(reinterpret_cast<char*>(disk), sizeof disk) && std::memcmp(disk, h->HeaderImage, 8) == 0 &&
               std::memcmp(disk + 16, h->HeaderImage + 16, 4) == 0;
    }
    Log.Close();
    if (cdx.empty() || LogIndexStampHolds(table, cdx)) return;
    if (ours)
        WriteLogIndexStamp(table, cdx);
    else
        DropLogIndexStamp(cdx);
}

bool LogTable::HasLogTags() const {
    const ZDO_dBHandler* h = Log.TableHandler();
    if (!h) return false;
    std::map<std::string, std::string> want, got;
    for (const LogTag& t : LogTags()) want[t.Name] = t.Key;
    for (int i = 1; i <= Log.IndexTagCount(); ++i) {
        const ZDobjIndexTag* tag = h->TagByNumber(i);
        if (!tag || !tag->Ascending || tag->Unique || tag->HasFor) return false;
        got[UpperStr(tag->TagName)] = tag->KeyExpression;
    }
    return want == got;
}

void LogTable::DateOrder() { SortBy("DATE"); }

bool LogTable::SortBy(const std::string& tag) {
    const std::string cdx = IndexFile();
    if (cdx.empty()) return false;
    Log.Close();
    Log.Open();
    // Every write keeps all seven tags current and every load builds them
    // afresh, so a change of order only selects another tag; "ReIndex"
    // rebuilds them on demand.
    Log.OpenIndexFiles(FileNameOnly(cdx), tag);
    Log.SelectIndexTag(tag);
    Log.Last();
    return true;
}

void LogTable::FilterOff() {
    if (Log.Filtered()) Log.SetFiltered(false);
    else if (Log.Active()) Log.First();
}

void LogTable::FilterOn(const std::string& text) {
    Log.SetFilter(text);
    if (!Log.Filtered()) Log.SetFiltered(true);
}

void LogTable::SetFiltered(bool on) { Log.SetFiltered(on); }

std::string LogTable::HeldOpenMessage(const std::string& logName, const std::string& engineMessage) {
    return "The log " + logName + " is open in another program, so it cannot be opened on its own. (" +
           engineMessage + ")";
}

void LogTable::Exclusively(const std::function<void()>& work) {
    Log.Close();
    Log.Exclusive = true;
    try {
        Log.Open();
    } catch (const EZedirizError& e) {
        Log.Exclusive = false;
        Log.Open();
        throw EZedirizError(HeldOpenMessage(Loaded.empty() ? Log.TableName() : Loaded, e.what()));
    }
    try {
        work();
    } catch (...) {
        Log.Close();
        Log.Exclusive = false;
        Log.Open();
        throw;
    }
    Log.Close();
    Log.Exclusive = false;
    Log.Open();
}

void LogTable::Pack() {
    Exclusively([this] { Log.PackTable(); });
}

void LogTable::ReIndex() {
    Exclusively([this] { Log.RebuildIndexes(); });
}

std::vector<std::string> LogTable::StationsWorked() {
    std::map<std::string, std::string> byUpper;  // upper-cased call -> first spelling seen
    if (!Log.Active()) return {};
    for (Log.First(); !Log.Eof(); Log.Next()) {
        const std::string call = Log.FieldText(kStationField);
        if (!call.empty()) byUpper.emplace(UpperStr(call), call);
        if (Log.IsEmpty()) break;
    }
    Log.First();
    std::vector<std::string> out;
    out.reserve(byUpper.size());
    for (auto& [key, call] : byUpper) out.push_back(call);
    return out;
}

}  // namespace zent::log1
