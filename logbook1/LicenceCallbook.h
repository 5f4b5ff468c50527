#pragma once
// The callbook on the U.S. amateur licence files: the public licence dump
// (EN.dat, HD.dat and AM.dat out of l_amat.zip, pipe-delimited) in a folder
// the operator names, and optionally the Census ZIP-code gazetteer
// (*Gaz_zcta_national*.txt) for a latitude and longitude by ZIP code.
//
// Those files are indexed once into a dBase table with a compound index on
// the call (CALLBOOK.DBF, CALLBOOK.CDX and the stamp CALLBOOK.VER beside
// them), so that a lookup is one seek. The stamp names the sizes and times
// of the files the index was built from; a changed file makes the index
// stale and it is built again. The build runs in steps (LicenceIndexBuild)
// so that a window can keep answering while a million rows are read.
//
// Error codes of the checks and lookups (the README lists them too):
#include "CallbookCd.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zent::dbf {
class ZDO_dBHandler;
class ZDO_dBaseFld;
}  // namespace zent::dbf

namespace zent::log1 {

enum LicenceError : int16_t {
    kLicenceNoFolder = 1,         // the folder does not exist
    kLicenceNoFiles = 2,          // EN.dat, HD.dat or AM.dat is not in the folder
    kLicenceNotIndexed = 3,       // the files are not indexed yet (or changed since)
    kLicenceIndexFailed = 4,      // the index could not be written
    kLicenceNotFound = 5,         // the call is not in the licence files
    kLicenceIndexUnreadable = 6,  // the index is there but cannot be read
    kLicenceLayout = 7,           // the files are not of the layout read here
};
// The version of the index layout (what the version check shows).
inline constexpr uint16_t kLicenceCallbookVersion = 1;

// The licence files found in a folder (any letter case); empty when missing.
struct LicenceFiles {
    std::string En, Hd, Am, Zcta;
    bool Complete() const { return !En.empty() && !Hd.empty() && !Am.empty(); }
};
LicenceFiles FindLicenceFiles(const std::string& folder);

// Splits one line at `sep`; the fields view into `line`.
std::vector<std::string_view> SplitFields(std::string_view line, char sep);

// One station as the index holds it.
struct LicenceRecord {
    std::string Call, Name, Street, City, State, Zip, Class, Status, Granted, Expires, PreviousCall, Lat, Lon;
};

// The record text the callbook window slices: control code 1, then field k
// ended by control code k + 1, 17 fields, at most 300 characters:
//  1 name, 2 street address, 3 call, 4 ZIP code, 5 state, 6 city,
//  7 licence class letter, 8 licence status letter, 9 grant date,
// 10 longitude (degrees west positive), 11 latitude, 12 expiry date,
// 13 county (the licence files hold none), 14 previous call, 15 empty,
// 16 licence class name, 17 licence status in words.
std::string LicenceRecordText(const LicenceRecord& r);

// The longitude of the gazetteer (east positive) as the distance routine
// reads it (west positive), keeping its digits.
std::string WestPositive(std::string_view eastPositive);

// Builds the index of a folder in steps. Step() does about `budgetMs` of
// work and returns true while there is more; then Failed() tells how it
// ended. Nothing is replaced until the new index is whole.
class LicenceIndexBuild {
public:
    explicit LicenceIndexBuild(std::string folder);
    ~LicenceIndexBuild();
    bool Step(int budgetMs = 40);
    int Percent() const;
    bool Failed() const { return !Failure.empty(); }
    const std::string& FailureText() const { return Failure; }
    const std::string& Folder() const { return Dir; }

private:
    struct Licence;
    enum class Phase { Start, Headers, Amateurs, Entities, Index, Done };
    bool Begin();
    bool ReadSome(std::ifstream& in, const char* type, int64_t deadlineNs,
                  void (LicenceIndexBuild::*row)(const std::vector<std::string_view>&));
    void HeaderRow(const std::vector<std::string_view>& f);
    void AmateurRow(const std::vector<std::string_view>& f);
    void EntityRow(const std::vector<std::string_view>& f);
    Licence* Find(uint32_t usi);
    void Finish();
    void Fail(const std::string& why);
    void Cleanup();

    std::string Dir;
    LicenceFiles Files;
    Phase At = Phase::Start;
    std::string Failure;
    std::ifstream In;
    std::string Pending;  // the record read last, completed by continuation lines
    std::vector<Licence> Licences;
    bool Sorted = false;
    std::vector<std::pair<uint32_t, std::pair<std::string, std::string>>> Zips;  // ZIP -> latitude, longitude
    std::unique_ptr<dbf::ZDO_dBaseFld> Table;
    int64_t BytesTotal = 1, BytesDone = 0, FileBase = 0;
};

// The backend of the callbook window on such a folder (the window's drive
// box holds the folder).
class LicenceCallbook : public CallbookCd {
public:
    LicenceCallbook();
    ~LicenceCallbook() override;
    uint16_t GetVersionNr() override { return kLicenceCallbookVersion; }
    void CheckDatabaseFormat(int16_t& errorCode, uint16_t& mismatch, const std::string& drive) override;
    void GetCallInfo(int16_t& errorCode, std::array<char, kCallbookRecordSize>& result, const std::string& call,
                     const std::string& drive) override;
    std::unique_ptr<CallbookIndexJob> IndexJob(const std::string& drive) override;

    // The record of a call, or the error code.
    int16_t Lookup(const std::string& folder, const std::string& call, LicenceRecord& out);

private:
    // 0 when the folder is ready for lookups, else the error code.
    int16_t State(const std::string& folder, bool& mismatch);
    friend class LicenceBuildJob;
    std::string OpenFolder, OpenStamp;
    std::string FailedFolder, FailedStamp;  // the last build that failed, and on which files
    std::unique_ptr<dbf::ZDO_dBHandler> Open;
};

}  // namespace zent::log1
