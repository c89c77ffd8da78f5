#pragma once
// Plain values the advertising services hand back.
#include <string>

namespace furrow {

struct AdError {
  int code = 0;
  std::string message;
  std::string ToString() const { return "code " + std::to_string(code) + ": " + message; }
};

struct AdValue {
  long long valueMicros = 0;
  std::string currencyCode;
};

struct AdReward {
  double amount = 0;
  std::string type;
};

// A fresh request for each load (our house network asks nothing of it yet).
struct AdRequest {};

enum class AdPosition { Top, Bottom };

// The standard banner: 320 x 50 points.
struct AdSize {
  int width = 320;
  int height = 50;
};

}  // namespace furrow
