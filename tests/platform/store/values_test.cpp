// Every kind of value the game stores comes back exactly, in a later run of the program.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "platform/store/child_process.h"
#include "platform/store/outcome_printer.h"
#include "platform/store/settings_store.h"
#include "platform/store/store_value.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

struct ValueCase {
  std::string key;
  StoreValue value;
};

const std::vector<ValueCase>& Cases() {
  using Float = std::numeric_limits<float>;
  using Int = std::numeric_limits<std::int32_t>;
  static const std::vector<ValueCase> cases = {
      {"MyMoney", 2000},
      {"Zero", 0},
      {"MinusOne", -1},
      {"IntMin", Int::min()},
      {"IntMax", Int::max()},
      {"Pos_XPlow1", 12.5f},
      {"pos_xplow1", -3.25f},  // differs from the key above only in case
      {"PositiveZero", 0.0f},
      {"NegativeZero", -0.0f},
      {"Infinity", Float::infinity()},
      {"MinusInfinity", -Float::infinity()},
      {"Tenth", 0.1f},
      {"Largest", Float::max()},
      {"Lowest", Float::lowest()},
      {"SmallestNormal", Float::min()},
      {"SmallestSubnormal", Float::denorm_min()},
      {"ControlMode", std::string("WheelSteer")},
      {"EmptyText", std::string()},
      {"Unicode", std::string("Grüße, Ферма, 農場 🚜")},
      {"EmbeddedNul", std::string("before\0after", 12)},
      {"LongText", std::string(100000, 'x')},
      {"x'); DROP TABLE settings; --", std::string("'; DELETE FROM settings; --")},
      {"key \"with\" quotes; and semicolons", 7},
      {"Feld Süd 🌾", 3},
      {"", std::string("the empty key")},
  };
  return cases;
}

// A value of another type than the case's, written first so that the final write has to
// replace the stored type as well as the value.
StoreValue OtherType(const StoreValue& value) {
  if (std::holds_alternative<std::string>(value)) return 99;
  if (std::holds_alternative<float>(value)) return std::string("was a string");
  return 99.5f;
}

bool Set(SettingsStore& store, const std::string& key, const StoreValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return store.SetInt(key, *i);
  if (const auto* f = std::get_if<float>(&value)) return store.SetFloat(key, *f);
  return store.SetString(key, std::get<std::string>(value));
}

// The value reads back bit for bit, and the getters of the other types give their fallbacks.
void ExpectHolds(const SettingsStore& store, const ValueCase& c) {
  SCOPED_TRACE("key \"" + c.key + "\"");
  ASSERT_TRUE(store.HasKey(c.key));
  constexpr std::int32_t kIntFallback = 123;
  constexpr float kFloatFallback = 4.5f;
  const std::string kTextFallback = "fallback";
  if (const auto* i = std::get_if<std::int32_t>(&c.value)) {
    EXPECT_EQ(store.GetInt(c.key, kIntFallback), *i);
  } else {
    EXPECT_EQ(store.GetInt(c.key, kIntFallback), kIntFallback);
  }
  if (const auto* f = std::get_if<float>(&c.value)) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(c.key, kFloatFallback)),
              std::bit_cast<std::uint32_t>(*f));
  } else {
    EXPECT_EQ(store.GetFloat(c.key, kFloatFallback), kFloatFallback);
  }
  if (const auto* s = std::get_if<std::string>(&c.value)) {
    EXPECT_EQ(store.GetString(c.key, kTextFallback), *s);
  } else {
    EXPECT_EQ(store.GetString(c.key, kTextFallback), kTextFallback);
  }
}

TEST(StoreValues, EveryTypeSurvivesARestartOfTheProgram) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  // Written by another process that then exits, as the previous run of the game would.
  ChildProcess writer([&](int) {
    OpenedStore opened = SettingsStore::Open(path);
    SettingsStore& store = opened.store;
    bool ok = store.IsPersistent();
    for (const ValueCase& c : Cases()) ok = Set(store, c.key, OtherType(c.value)) && ok;
    // Half of the final values in one batch, half as single writes.
    store.BeginBatch();
    for (std::size_t i = 0; i < Cases().size(); i += 2) ok = Set(store, Cases()[i].key, Cases()[i].value) && ok;
    ok = store.CommitBatch() && ok;
    for (std::size_t i = 1; i < Cases().size(); i += 2) ok = Set(store, Cases()[i].key, Cases()[i].value) && ok;
    return ok ? 0 : 1;
  });
  ASSERT_EQ(writer.Wait(), 0);

  OpenedStore opened = SettingsStore::Open(path);
  ASSERT_EQ(opened.outcome, StoreOpenOutcome::kOpenedExisting) << opened.message;
  EXPECT_EQ(opened.store.KeyCount(), Cases().size());  // and the pasted-SQL key ran nothing
  for (const ValueCase& c : Cases()) ExpectHolds(opened.store, c);
  EXPECT_FALSE(opened.store.HasKey("Absent"));
  EXPECT_EQ(opened.store.GetInt("Absent"), 0);
  EXPECT_EQ(opened.store.GetFloat("Absent"), 0.0f);
  EXPECT_EQ(opened.store.GetString("Absent"), "");
  EXPECT_EQ(opened.store.GetInt("CurrentTutorial", -1), -1);
}

TEST(StoreValues, NaNIsRefusedAndTheKeyKeepsItsValue) {
  using Float = std::numeric_limits<float>;
  const float nans[] = {Float::quiet_NaN(), -Float::quiet_NaN(), Float::signaling_NaN(),
                        std::bit_cast<float>(0x7fc01234u)};
  TempDir dir;
  const std::string path = dir.File("settings.db");
  {
    OpenedStore opened = SettingsStore::Open(path);
    SettingsStore& store = opened.store;
    ASSERT_TRUE(store.SetFloat("Sensitivity", 1.5f));
    for (float nan : nans) {
      LogCapture log;
      EXPECT_FALSE(store.SetFloat("Sensitivity", nan));
      EXPECT_FALSE(store.SetFloat("NeverSet", nan));
      store.BeginBatch();
      EXPECT_FALSE(store.SetFloat("Sensitivity", nan));
      EXPECT_TRUE(store.SetInt("MyMoney", 10));
      EXPECT_TRUE(store.CommitBatch());  // the rest of the save still lands
      EXPECT_TRUE(log.Contains("NaN")) << log.text();
      EXPECT_TRUE(log.Contains("Sensitivity")) << log.text();
    }
    EXPECT_EQ(store.GetFloat("Sensitivity"), 1.5f);
    EXPECT_FALSE(store.HasKey("NeverSet"));
  }
  OpenedStore reopened = SettingsStore::Open(path);
  EXPECT_EQ(reopened.store.GetFloat("Sensitivity"), 1.5f);
  EXPECT_EQ(reopened.store.GetInt("MyMoney"), 10);
  EXPECT_FALSE(reopened.store.HasKey("NeverSet"));
}

}  // namespace
}  // namespace furrow::test
