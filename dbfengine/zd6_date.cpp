/*
 * Converts dates between calendar fields, Julian day numbers, eight-digit record text and display
 * text. Two file-local helpers do the calendar arithmetic around 1970, EncodeJulian and
 * DecodeJulian shift their results to Julian days, and the text conversions build on those two. A
 * day number of 0 or less stands for a blank date and comes out as spaces or zeros. One shared
 * instance holds the short date format, which both the display output and the text parser read
 * through DatePicture.
 */
#include "zd6_date.h"

#include <cctype>
#include <ctime>
#include <vector>

#include "zd6_glbl.h"
#include "zd6_tool.h"

namespace zent::dbf {

namespace {
// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Counting the year from March puts the leap day at its very end, so January and February
    // belong to the year before: 1 January 1980 becomes year 1979 with doy 306.
    y -= m <= 2;
    // Integer division truncates toward zero, so a negative year is moved down by 399 first to
    // land in the right 400-year block.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 1 March of year 0 and 1 January
    // 1970. For 1 January 1980 this gives 4 * 146097 + 138732 - 719468 = 3652.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}
void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days contained in doe so that a plain division by 365 gives the year; the
    // last term only matters on the final day of a 400-year block.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March as 0, so 10 and 11 are January and February, which fall in the
    // next calendar year.
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}
constexpr long long kJulian1970 = 2440588;  // Julian day number of 1 January 1970
}  // namespace

TzdDBFDate::TzdDBFDate() {
    // 2444240 is 1 January 1980; its day count from 30 December 1899 is 29221.
    const long long count1980 = daysFromCivil(1980, 1, 1) - daysFromCivil(1899, 12, 30);
    // 2444240 - 29221 = 2415019, the value TextToJulian also returns for an impossible eight-digit
    // date.
    JulianOffset = static_cast<int32_t>(2444240 - count1980);
}

TzdDBFDate& DBFDate() {
    // Built on the first call and shared from then on, so a changed ShortDateFormat shows in later
    // text conversions of whoever uses it.
    static TzdDBFDate instance;
    return instance;
}

bool TzdDBFDate::ValidDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static const int mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int md = mdays[month - 1];
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) md = 29;
    return day <= md;
}

int32_t TzdDBFDate::EncodeJulian(int year, int month, int day) const {
    return static_cast<int32_t>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                                kJulian1970);
}

void TzdDBFDate::DecodeJulian(int32_t jd, uint16_t& year, uint16_t& month, uint16_t& day) const {
    year = month = day = 0;
    // Year 0 tells the caller that there is no date; a year that does not fit 16 bits ends the
    // same way.
    if (jd <= 0) return;
    long long y;
    unsigned m, d;
    civilFromDays(static_cast<long long>(jd) - kJulian1970, y, m, d);
    if (y < 0 || y > 65535) return;
    year = static_cast<uint16_t>(y);
    month = static_cast<uint16_t>(m);
    day = static_cast<uint16_t>(d);
}

int32_t TzdDBFDate::TodayJulian() const {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return EncodeJulian(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

int TzdDBFDate::JulianDOW(int32_t jd) const {
    if (jd <= 0) return 0;
    // Runs from 1 for Sunday to 7 for Saturday: 2444240, a Tuesday, gives 2444241 % 7 + 1 = 3.
    return static_cast<int>((static_cast<long long>(jd) + 1) % 7) + 1;
}

std::string TzdDBFDate::JulianToDTOS(int32_t jd) const {
    if (jd <= 0) return std::string(8, ' ');
    uint16_t y, m, d;
    DecodeJulian(jd, y, m, d);
    if (y == 0 || y > 9999) return std::string(8, ' ');
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04u%02u%02u", unsigned(y), unsigned(m), unsigned(d));
    return buf;
}

std::string TzdDBFDate::DatePicture() const {
    std::string p = UpperStr(ShortDateFormat);
    if (FourDigitYears) {
        size_t pos = p.find('Y');
        // A picture without a Y gets the year put in front; otherwise the existing run is widened,
        // so MM/DD/YY becomes MM/DD/YYYY.
        if (pos == std::string::npos) pos = 0;
        while (p.find("YYYY") == std::string::npos) p.insert(pos, 1, 'Y');
    }
    return p;
}

std::string TzdDBFDate::JulianToText(int32_t jd) const {
    std::string pic = DatePicture();
    uint16_t y = 0, m = 0, d = 0;
    if (jd > 0) DecodeJulian(jd, y, m, d);
    if (jd <= 0 || y == 0) return std::string(pic.size(), ' ');
    std::string out;
    for (size_t i = 0; i < pic.size();) {
        char c = pic[i];
        size_t run = 1;
        while (i + run < pic.size() && pic[i + run] == c) ++run;
        char buf[16];
        if (c == 'D' || c == 'M') {
            unsigned v = c == 'D' ? d : m;
            std::snprintf(buf, sizeof buf, run >= 2 ? "%02u" : "%u", v);
            out += buf;
        } else if (c == 'Y') {
            // Three or more Y print the full year, fewer only its last two digits: 2005 gives 05.
            if (run >= 3)
                std::snprintf(buf, sizeof buf, "%04u", unsigned(y));
            else
                std::snprintf(buf, sizeof buf, "%02u", unsigned(y % 100));
            out += buf;
        } else {
            out.append(run, c);
        }
        i += run;
    }
    return out;
}

int32_t TzdDBFDate::TextToJulian(std::string_view text) const {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty() || text == "00000000") return 0;
    if (text.size() == 8) {
        bool digits = true;
        for (char c : text) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (digits) {
            int y = std::stoi(std::string(text.substr(0, 4)));
            int m = std::stoi(std::string(text.substr(4, 2)));
            int d = std::stoi(std::string(text.substr(6, 2)));
            // Eight digits that form no date, such as 20230230, raise no error here, unlike text
            // that goes through the picture parse below.
            if (!ValidDate(y, m, d)) return 2415019;  // the day count 0: 30 December 1899
            return EncodeJulian(y, m, d);
        }
    }
    // Parse with the short date picture: the order of D, M and Y decides.
    std::string pic = DatePicture();
    // A run of one letter counts once, so MM/DD/YYYY yields M, D, Y.
    std::vector<char> order;
    for (char c : pic)
        if ((c == 'D' || c == 'M' || c == 'Y') && (order.empty() || order.back() != c)) order.push_back(c);
    std::vector<int> nums;
    std::vector<size_t> widths;
    size_t i = 0;
    std::string_view t = text;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    bool bad = false;
    while (i < t.size()) {
        if (std::isdigit(static_cast<unsigned char>(t[i]))) {
            size_t j = i;
            // At most six digits are taken, which keeps the value well inside an int; a seventh
            // marks the text as bad.
            long v = 0;
            while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j])) && j - i < 6) v = v * 10 + (t[j++] - '0');
            if (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) bad = true;
            nums.push_back(static_cast<int>(v));
            widths.push_back(j - i);
            i = j;
        } else if (t[i] == '/' || t[i] == '.' || t[i] == '-' || t[i] == ' ') {
            ++i;
        } else {
            bad = true;
            break;
        }
    }
    const std::string err = zdFormat("'%s' is not a valid date", {std::string(text)});
    if (bad || order.size() != 3 || nums.size() < 2 || nums.size() > 3) throw EZedirizError(err);
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    const int curYear = tm.tm_year + 1900;
    int y = curYear, m = 0, d = 0;
    bool yearGiven = nums.size() == 3;
    size_t k = 0;
    for (char c : order) {
        // With only two numbers the place of the year is skipped and the current year stays.
        if (c == 'Y' && !yearGiven) continue;
        if (k >= nums.size()) throw EZedirizError(err);
        int v = nums[k];
        size_t w = widths[k];
        ++k;
        if (c == 'D') d = v;
        if (c == 'M') m = v;
        if (c == 'Y') {
            y = v;
            if (w <= 2) {  // two-digit year: within 50 years of today
                // With 2024 as the current year the pivot is 1974: 80 becomes 1980, while 30 first
                // gives 1930, lies below the pivot and moves to 2030. A year typed with three or
                // more digits is taken as it stands.
                int pivot = curYear - 50;
                y += (pivot / 100) * 100;
                if (y < pivot) y += 100;
            }
        }
    }
    if (!ValidDate(y, m, d)) throw EZedirizError(err);
    return EncodeJulian(y, m, d);
}

}  // namespace zent::dbf
