#pragma once
// The real ADIF files of other logging programs, with what their first and
// last contacts hold (read from the files independently of our reader).
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zent::adif::testing {

struct Contact {
    const char *call, *date, *time, *band, *freq, *mode;
};

struct Sample {
    const char* file;
    std::size_t records;
    Contact first, last;
};

inline const std::vector<Sample>& samples() {
    static const std::vector<Sample> s = {
        {"ADIF_316_test_QSOs_2025_08_27.adi", 6191,
         {"VE3AAA", "20250627", "000000", "20m", "14.05", "SSB"},
         {"3D2ISQ", "20250721", "125443", "17m", "18.16421", "OLIVIA"}},
        {"Log4OM.adi", 122,
         {"KE8LVA", "20210130", "150739", "40m", "7.278000", "SSB"},
         {"WA0PYW", "20210225", "180610", "40m", "7.171000", "SSB"}},
        {"N3FJP-AClogAdif.adi", 438,
         {"N5ILQ", "20220602", "182054", "20M", "14.06100", "CW"},
         {"WA9LEY", "20210123", "192200", "40M", "7.21000", "SSB"}},
        {"lotwreport.adi", 438,
         {"N5ILQ", "20220602", "182054", "20M", "14.06100", "CW"},
         {"WA9LEY", "20210123", "192200", "40M", "7.21000", "SSB"}},
        {"qrz.adi", 931,
         {"KG9IV", "20201010", "2015", "2m", "146.655", "FM"},
         {"KL7TC", "20220612", "0134", "20m", "14.342", "SSB"}},
        {"skcc-logger.adi", 15,
         {"N2KPJ", "20220109", "200306", "20M", "14.044000", "CW"},
         {"VE9VIC", "20220109", "205646", "20M", "14.044000", "CW"}},
    };
    return s;
}

inline std::string samplePath(const std::string& file) { return std::string(ZENT_ADIF_SAMPLES) + "/" + file; }

// The whole file; empty when it cannot be read.
inline std::string readSample(const std::string& file) {
    std::ifstream in(samplePath(file), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool haveSamples() { return std::string(ZENT_ADIF_SAMPLES).size() > 0; }

} // namespace zent::adif::testing
