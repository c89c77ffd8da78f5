#pragma once
// Saves as the game makes them: every key of one "generation" written in one batch, each value
// derived from the generation number, so that a reader can tell whether the store holds one
// whole save or pieces of two.
#include <gtest/gtest.h>

#include <string>

#include "platform/store/settings_store.h"

namespace furrow::test {

constexpr int kKeysPerType = 40;

inline std::string GenerationText(int g, int i) {
  // Lengths vary with the generation so that saves grow and shrink the file.
  return "gen " + std::to_string(g) + " key " + std::to_string(i) + " " +
         std::string(static_cast<std::size_t>(40 + (g % 3) * 300), static_cast<char>('a' + g % 26));
}

inline float GenerationFloat(int g, int i) { return static_cast<float>(g) + static_cast<float>(i) / 8.0f; }

inline bool WriteGeneration(SettingsStore& store, int g) {
  SettingsBatch batch(store);
  for (int i = 0; i < kKeysPerType; ++i) {
    const std::string n = std::to_string(i);
    store.SetInt("Int" + n, g * 1000 + i);
    store.SetFloat("Float" + n, GenerationFloat(g, i));
    store.SetString("Text" + n, GenerationText(g, i));
  }
  store.SetInt("Generation", g);
  return batch.Commit();
}

// Anything with the store's getters: the store itself, or a fresh look at the file.
template <typename Reader>
testing::AssertionResult HoldsGeneration(const Reader& store, int g) {
  if (store.GetInt("Generation", -1) != (g == 0 ? -1 : g)) {
    return testing::AssertionFailure() << "Generation is " << store.GetInt("Generation", -1)
                                       << ", expected " << g;
  }
  for (int i = 0; i < kKeysPerType; ++i) {
    const std::string n = std::to_string(i);
    const bool ok = g == 0 ? !store.HasKey("Int" + n) && !store.HasKey("Float" + n) && !store.HasKey("Text" + n)
                           : store.GetInt("Int" + n, -1) == g * 1000 + i &&
                                 store.GetFloat("Float" + n, -1.0f) == GenerationFloat(g, i) &&
                                 store.GetString("Text" + n) == GenerationText(g, i);
    if (!ok) {
      return testing::AssertionFailure() << "key " << i << " does not belong to generation " << g
                                         << " (Int" << n << " = " << store.GetInt("Int" + n, -1) << ")";
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace furrow::test
