#pragma once
// Reading JSON we did not write ourselves without ever throwing: a missing key or a value of
// another type gives the fallback.
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace furrow {

template <class T>
T JsonValueOr(const nlohmann::json& j, const char* key, T fallback) {
  if (!j.is_object()) return fallback;
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if constexpr (std::is_same_v<T, bool>) {
    return it->is_boolean() ? it->template get<bool>() : fallback;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return it->is_string() ? it->template get<std::string>() : fallback;
  } else if constexpr (std::is_arithmetic_v<T>) {
    return it->is_number() ? it->template get<T>() : fallback;
  } else {
    return *it;  // plain JSON
  }
}

}  // namespace furrow
