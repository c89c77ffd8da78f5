#pragma once
// Our own primary ad network: it serves our cards and banners (our tips and our other modes,
// from the house configuration), never anyone else's. A load takes the configured delay and
// fills at the configured rate (rolled on a random source of its own); cards and banners are
// drawn with our UI above the scene. Time runs on the unscaled clock, so ads load and count
// down while the game is paused. Everything it reports arrives in Tick, never inside a call.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/ads/house_ad_config.h"
#include "platform/math/random.h"
#include "platform/scene/handle.h"

namespace furrow {

class SceneObject;
class SettingsStore;
class World;

class HouseAdNetwork final : public AdNetwork {
 public:
  static constexpr const char* kName = "Furrow House Ads";
  // The settings-store key of the consent answer (see ConsentStatus).
  static constexpr const char* kConsentKey = "AdConsent";

  HouseAdNetwork();
  ~HouseAdNetwork() override;

  // The world whose overlay it draws in, and whose settings store keeps the consent answer.
  void Attach(World& world);
  void SetConfig(HouseAdConfig config);
  const HouseAdConfig& config();
  // Runs what is due: finished loads, events, countdowns.
  void Tick(float dt);

  std::string name() const override { return kName; }
  void SetPauseAppWhileFullScreen(bool on) override { pauseWhileFullScreen = on; }
  void SetEventsOnMainThread(bool on) override { eventsOnMainThread = on; }
  void Initialize(std::function<void(const std::string* status)> done) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
  void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                        std::function<void(std::shared_ptr<InterstitialAd>, const AdError*)> done) override;
  void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                    std::function<void(std::shared_ptr<RewardedAd>, const AdError*)> done) override;
  void OpenAdInspector(std::function<void(const AdError*)> closed) override;
  bool CanRequestAds() const override;
  ConsentStatus consentStatus() const override;
  void RecordConsent(bool allowed) override;

  // Test switches: a start that fails, and the reward a rewarded card grants.
  bool failInitialization = false;
  AdReward reward{10, "coins"};
  bool pauseWhileFullScreen = false;
  bool eventsOnMainThread = false;

  // Whether a full-screen card (or the inspector) is on screen.
  bool fullScreenShowing() const;

  // For the video network: one fill roll of the shared random source, the next card, and the
  // overlay the cards are drawn in (nullptr before Attach).
  bool RollFill(float rate);
  const HouseCreative& NextCard();
  SceneObject* CardOverlay();

  // Internals shared with the ad objects (see house_ad_network.cpp).
  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace furrow
