#pragma once
// A packet-cluster spot as the radio reports it.
#include <string>

namespace radio::test {

// "PK" + 11 digits + call (12) + comment (20) + time (5) + ";"
inline std::string pk(const std::string& digits, const std::string& call, const std::string& comment = "",
                      const std::string& time = "1234Z") {
    std::string c = call, m = comment;
    c.resize(12, ' ');
    m.resize(20, ' ');
    return "PK" + digits + c + m + time + ";";
}

} // namespace radio::test
