#pragma once
// One stored value and the containers the store keeps them in.
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace furrow {

using StoreValue = std::variant<std::int32_t, float, std::string>;

// Floats compare by bit pattern: -0 and +0 are different saved values, and a value that is
// already stored must not be mistaken for a change (nor the other way round).
inline bool SameValue(const StoreValue& a, const StoreValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

struct StoreKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// Every value the store holds, looked up by key without building a string per read.
using StoreMirror = std::unordered_map<std::string, StoreValue, StoreKeyHash, std::equal_to<>>;

// Writes waiting for one transaction, in key order so that repeated saves touch the file the
// same way each time.
using StoreWrites = std::map<std::string, StoreValue, std::less<>>;

}  // namespace furrow
