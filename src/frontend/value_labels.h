#pragma once
// How the settings screens write a value beside its control: "150 %", "65°", "1.75".
#include <string>

namespace furrow {

// A share (1 is "100 %"), to the whole percent.
std::string PercentLabel(float share);
// Degrees, to the whole degree.
std::string DegreesLabel(float degrees);
// At most two decimals, without trailing zeros: 1.5, 1.75, 2.
std::string NumberLabel(float value);

}  // namespace furrow
