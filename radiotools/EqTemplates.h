#pragma once
// The radio's user equalizer templates without Qt. Each template is 32
// coefficient words of a linear-phase FIR filter (signed 16 bits, Q15, four
// upper-case hexadecimal digits each); the radio takes them as
// "UR" + words + ";" for the receiver and "UT" + words + ";" for the transmitter.
#include <array>
#include <string>
#include <vector>

namespace radiotools {

inline constexpr int kEqTemplateCount = 35;
inline constexpr int kEqWords = 32;
inline constexpr int kEqCommandLength = 2 + 4 * kEqWords + 1;  // 131

struct EqTemplate {
    const char* key;     // "HB1" ... "Flat35"
    const char* words;   // 128 hexadecimal digits
};
extern const std::array<EqTemplate, kEqTemplateCount> kEqTemplates;

// The captions of the choice group in template order ("High Boost 1" ...).
std::string EqTemplateCaption(int index);

// "UR" + words + ";" (transmitter false) or "UT" + words + ";"; empty for an
// index that is no template.
std::string EqCommand(int index, bool transmitter);

// The coefficients of a template as numbers (Q15 words / 32768).
std::vector<double> EqCoefficients(int index);

// The filter's gain in dB at `points` frequencies evenly spaced from 0 to half
// the sample rate (both included), as computed from its coefficients.
std::vector<double> EqResponseDb(int index, int points);

} // namespace radiotools
