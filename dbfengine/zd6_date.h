// Dates of the table engine: Julian day numbers, the record form
// "yyyymmdd" and the display form of the engine's short date picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zent::dbf {

class TzdDBFDate {
public:
    TzdDBFDate();

    int32_t JulianOffset;         // Julian day of the day count 0 (30 Dec 1899)
    bool FourDigitYears = true;
    // The engine's short date format (both logbooks fix it to this).
    std::string ShortDateFormat = "MM/DD/YYYY";

    void DecodeJulian(int32_t jd, uint16_t& year, uint16_t& month, uint16_t& day) const;
    int32_t EncodeJulian(int year, int month, int day) const;  // no validity check
    static bool ValidDate(int year, int month, int day);
    int32_t TodayJulian() const;
    int JulianDOW(int32_t jd) const;
    std::string JulianToDTOS(int32_t jd) const;
    std::string DatePicture() const;
    std::string JulianToText(int32_t jd) const;
    // Raises EZedirizError "'%s' is not a valid date" for text that is no date.
    int32_t TextToJulian(std::string_view text) const;
};

// The one shared date converter.
TzdDBFDate& DBFDate();

}  // namespace zent::dbf
