#pragma once
// Test failures name the open outcome instead of printing its bytes.
#include <ostream>

#include "platform/store/store_open_outcome.h"

namespace furrow {

inline void PrintTo(StoreOpenOutcome outcome, std::ostream* out) { *out << ToString(outcome); }

}  // namespace furrow
