#pragma once
// Reading JSON values we did not write ourselves without ever throwing or truncating: a missing
// key, a value of another type, or a number the type cannot hold gives the fallback (or false).
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace furrow {

// A whole number that T holds exactly: an integer, or a float without a fraction (2.0). False
// for anything else, 4294967297 for an int included, so nothing wraps round.
template <class T>
bool JsonToWhole(const nlohmann::json& j, T& out) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  using Limits = std::numeric_limits<T>;
  if (j.is_number_unsigned()) {
    const std::uint64_t u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(Limits::max())) return false;
    out = static_cast<T>(u);
    return true;
  }
  if (j.is_number_integer()) {
    const std::int64_t i = j.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
      if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(Limits::max())) return false;
    } else {
      if (i < static_cast<std::int64_t>(Limits::min()) || i > static_cast<std::int64_t>(Limits::max())) return false;
    }
    out = static_cast<T>(i);
    return true;
  }
  if (j.is_number_float()) {
    // The bounds are powers of two, exact as doubles, so the comparison itself cannot round.
    const double d = j.get<double>();
    const double top = std::ldexp(1.0, Limits::digits);
    const double bottom = std::is_signed_v<T> ? -top : 0.0;
    if (!(d >= bottom && d < top) || d != std::trunc(d)) return false;
    out = static_cast<T>(d);
    return true;
  }
  return false;
}

// A number that a float holds: finite and within its range (1e39 is not one).
inline bool JsonToFiniteFloat(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

template <class T>
T JsonValueOr(const nlohmann::json& j, const char* key, T fallback) {
  if (!j.is_object()) return fallback;
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if constexpr (std::is_same_v<T, bool>) {
    return it->is_boolean() ? it->template get<bool>() : fallback;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return it->is_string() ? it->template get<std::string>() : fallback;
  } else if constexpr (std::is_integral_v<T>) {
    T v{};
    return JsonToWhole(*it, v) ? v : fallback;
  } else if constexpr (std::is_same_v<T, float>) {
    float v = 0;
    return JsonToFiniteFloat(*it, v) ? v : fallback;
  } else if constexpr (std::is_same_v<T, double>) {
    return it->is_number() && std::isfinite(it->template get<double>()) ? it->template get<double>() : fallback;
  } else {
    return *it;  // plain JSON
  }
}

// Keys starting with an underscore are notes for people ("_comment") wherever keys are
// checked, and never an error.
inline bool IsNoteKey(std::string_view key) { return !key.empty() && key.front() == '_'; }

}  // namespace furrow
