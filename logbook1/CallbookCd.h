#pragma once
// The callbook: a station's record looked up by call in the callbook files
// of a folder (the place of the CD in its drive). The window sees only these
// calls, so any backend can stand behind it (LicenceCallbook.h is the one the
// program uses; tests put fakes here).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zent::log1 {

inline constexpr std::size_t kCallbookRecordSize = 301;  // 300 characters and the zero
inline constexpr std::size_t kCallbookCallMax = 10;
// The drive is a folder path here; cutting it at a drive letter's 80
// characters would look in another folder.
inline constexpr std::size_t kCallbookDriveMax = 4095;

// Long work on a callbook folder done a step at a time, so the window
// stays usable: Step() returns true while there is more to do.
class CallbookIndexJob {
public:
    virtual ~CallbookIndexJob() = default;
    virtual bool Step() = 0;
    virtual int Percent() const = 0;
    // Empty when the work succeeded.
    virtual std::string FailureText() const = 0;
};

class CallbookCd {
public:
    virtual ~CallbookCd() = default;
    virtual uint16_t GetVersionNr() = 0;
    // ErrorCode 0 and Mismatch 0: the CD in the drive can be read.
    virtual void CheckDatabaseFormat(int16_t& errorCode, uint16_t& mismatch, const std::string& drive) = 0;
    // ErrorCode 0: `result` holds the record, zero-terminated. The caller
    // zeroes the buffer first and gives at most kCallbookCallMax characters
    // of call and kCallbookDriveMax of drive.
    virtual void GetCallInfo(int16_t& errorCode, std::array<char, kCallbookRecordSize>& result, const std::string& call,
                             const std::string& drive) = 0;
    // Work that must be done on the folder before lookups can succeed (an
    // index to build), in steps; null when there is none.
    virtual std::unique_ptr<CallbookIndexJob> IndexJob(const std::string&) { return nullptr; }
};

// What the window shows of a record. The record begins with control code 1
// and field k ends with control code k + 1; fields are printable text.
struct CallbookFields {
    std::string Text;                         // the printable characters up to the zero
    std::string Label7, Label8, Label10, Label11, Label12, Label13, Label14, Label15;
};
// Slices a raw record buffer. Only the bytes before the first zero (or the
// whole buffer when there is none) are read: what lies behind the zero is
// left over from earlier use and never shown.
CallbookFields SliceCallbookRecord(const char* buffer, std::size_t size);

}  // namespace zent::log1
