#pragma once
// A float setting of ours read back from the settings store, held to the range the settings
// screen offers, so a hand-edited or older store cannot push it out of what the game expects.
#include <string_view>

namespace furrow {

class SettingsStore;

// `fallback` when the key is not kept or holds no finite number; else the value clamped.
float StoredWithin(const SettingsStore& store, std::string_view key, float fallback, float low, float high);

}  // namespace furrow
