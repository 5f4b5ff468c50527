#pragma once
// The amateur bands by their ADIF names and edges (MHz, both edges inside the band).
#include <optional>
#include <string_view>

namespace zent::adif {

// The band name ("160m", "20m", "70cm") of a frequency in MHz; nothing outside every band.
std::optional<std::string_view> bandOfFrequency(double mhz);
// True when `name` is one of the band names (any letter case).
bool isBandName(std::string_view name);

} // namespace zent::adif
