/*
 * Makes one stored float usable by checking its key, finiteness and range in turn.
 */
#include "play/stored_setting.h"

#include <algorithm>
#include <cmath>

#include "platform/store/settings_store.h"

namespace furrow {

float StoredWithin(const SettingsStore& store, std::string_view key, float fallback, float low, float high) {
  if (!store.HasKey(key)) return fallback;
  const float v = store.GetFloat(key, fallback);
  // Finiteness is tested first because std::clamp would hand a NaN straight back.
  return std::isfinite(v) ? std::clamp(v, low, high) : fallback;
}

}  // namespace furrow
