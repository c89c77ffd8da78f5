#pragma once
// Numbers as the HUD writes them.
#include <string>

namespace furrow {

// `value` with one digit after the decimal point ("35.0", "-0.5").
std::string OneDecimal(float value);

}  // namespace furrow
