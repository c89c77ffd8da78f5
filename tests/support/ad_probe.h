#pragma once
// Stands in for the front end's advertising manager and writes down what it is asked. Header
// only: the suites that include it link the game.
#include <string>
#include <vector>

#include "economy/advertising.h"
#include "platform/scene/component.h"

namespace furrow::test {

class AdProbe final : public Component, public Advertising {
 public:
  std::vector<std::string> calls;
  void BannerCreateView(int position) override { calls.push_back("BannerCreateView " + std::to_string(position)); }
  void BannerLoadAd(int position) override { calls.push_back("BannerLoadAd " + std::to_string(position)); }
  void InterstitialShowAd() override { calls.push_back("InterstitialShowAd"); }
  void SetVideoAds(int temp) override { calls.push_back("SetVideoAds " + std::to_string(temp)); }
  void RewardedShowAd() override { calls.push_back("RewardedShowAd"); }
  void RewardedVideoAdShow() override { calls.push_back("RewardedVideoAdShow"); }
  bool RewardedVideoAvailable() const override { return videoReady; }
  bool videoReady = true;
};

}  // namespace furrow::test
