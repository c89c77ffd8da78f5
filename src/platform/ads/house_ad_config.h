#pragma once
// What our own ad networks serve and how they behave, read from <assets>/ads/house_ads.json:
// the cards (our tips and our other modes), the banner lines, how long a load takes, how often
// one fills, and the timings of the cards on screen.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/color.h"

namespace furrow {

struct HouseCreative {
  std::string kind;  // "tip" or "mode": the badge on the card
  std::string title;
  std::string text;
  Color accent{0.25f, 0.55f, 0.3f, 1};
};

struct HouseAdConfig {
  float loadDelay = 1.0f;  // seconds (unscaled) a primary load takes
  float fillRate = 1.0f;   // the share of loads that bring an ad
  float closeAfterSeconds = 3;  // an interstitial's close button appears after this
  float rewardedSeconds = 5;    // a rewarded card must be watched this long
  float videoLoadDelay = 1.5f;
  float videoFillRate = 1.0f;
  float videoSeconds = 8;       // a video's length
  float skipAfterSeconds = 1;   // a video's skip button appears after this
  uint64_t seed = 20240611;     // the fill rolls: their own random source, never the game's
  std::vector<HouseCreative> cards;
  std::vector<HouseCreative> banners;
};

// The configuration in `path`; a missing or bad file gives one log line and the defaults (one
// card and one banner of our own, so the game still has something to show).
HouseAdConfig LoadHouseAdConfig(const std::string& path);

}  // namespace furrow
