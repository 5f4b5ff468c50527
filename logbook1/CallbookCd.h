#pragma once
// The callbook CD: a station's record looked up by call on a CD-ROM through
// the CD maker's library. The library does not exist on this system, so the
// program carries the calls as an interface with a backend that reports
// "not available" the way a missing CD does; a real backend can take its
// place without the window changing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zent::log1 {

inline constexpr std::size_t kCallbookRecordSize = 301;  // 300 characters and the zero
inline constexpr std::size_t kCallbookCallMax = 10;
inline constexpr std::size_t kCallbookDriveMax = 80;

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
    // Says whether there is a CD library at all (the window shows a line
    // when there is none).
    virtual bool Installed() const = 0;
};

// The backend of a system without the CD library: version 0, every check
// and lookup fails with error code -1.
std::unique_ptr<CallbookCd> MakeUnavailableCallbook();
inline constexpr const char* kCallbookNotInstalled = "Callbook CD support is not installed on this system.";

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
