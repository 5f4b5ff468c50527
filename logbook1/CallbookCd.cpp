#include "CallbookCd.h"

#include <algorithm>
#include <cstring>

namespace zent::log1 {

namespace {
// Copy(T, start, count) with a 1-based start: nothing for a count below 1;
// a start before the text begins where the text begins.
std::string Copy(const std::string& t, long start, long count) {
    if (count <= 0) return {};
    if (start < 1) start = 1;
    if (static_cast<std::size_t>(start) > t.size()) return {};
    return t.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
}
}  // namespace

CallbookFields SliceCallbookRecord(const char* buffer, std::size_t size) {
    CallbookFields f;
    if (!buffer) return f;
    const std::size_t n = std::min(size, kCallbookRecordSize);
    const std::size_t end = static_cast<std::size_t>(std::find(buffer, buffer + n, '\0') - buffer);
    long P[19] = {};  // last index of control codes 2..18 before the zero
    for (std::size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(buffer[i]);
        if (c >= 32) f.Text.push_back(static_cast<char>(c));
        else if (c < 19) P[c] = static_cast<long>(i);
    }
    const std::string& T = f.Text;
    f.Label7 = Copy(T, 1, P[2] - 1);
    f.Label8 = Copy(T, P[2], P[3] - P[2] - 1);
    f.Label10 = Copy(T, P[6] - 4, P[7] - P[6] - 1);
    f.Label11 = Copy(T, P[5] - 3, P[6] - P[5] - 1);
    f.Label14 = Copy(T, P[10] - 8, P[11] - P[10] - 1);
    f.Label15 = Copy(T, P[11] - 9, P[12] - P[11] - 1);
    if (f.Label11.size() > 1) f.Label12 = Copy(T, P[13] - 11, P[14] - P[13] - 1) + " County";
    if (f.Label10.size() >= 2) f.Label13 = Copy(T, P[16] - 14, P[18] - P[16] - 1);
    return f;
}

}  // namespace zent::log1
