#pragma once
// What the store file holds right now, read through a connection of its own (which also plays
// back a journal left by an interrupted save, as the next start of the game would).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store/store_database.h"

namespace furrow::test {

class DiskView {
 public:
  explicit DiskView(const std::string& path) {
    StoreDatabase::Opening opening = StoreDatabase::Open(path, StoreDatabase::Settings{});
    usable_ = opening.verdict == StoreDatabase::Verdict::kUsable;
    reason_ = opening.reason;
    values_ = std::move(opening.values);
  }

  bool usable() const { return usable_; }
  const std::string& reason() const { return reason_; }
  std::size_t KeyCount() const { return values_.size(); }
  bool HasKey(std::string_view key) const { return values_.contains(key); }
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const { return Get(key, fallback); }
  float GetFloat(std::string_view key, float fallback = 0.0f) const { return Get(key, fallback); }
  std::string GetString(std::string_view key, std::string fallback = "") const { return Get(key, fallback); }

 private:
  template <typename T>
  T Get(std::string_view key, T fallback) const {
    auto it = values_.find(key);
    const T* v = it == values_.end() ? nullptr : std::get_if<T>(&it->second);
    return v ? *v : fallback;
  }

  bool usable_ = false;
  std::string reason_;
  StoreMirror values_;
};

}  // namespace furrow::test
