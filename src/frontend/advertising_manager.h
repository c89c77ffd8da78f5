#pragma once
// The advertising manager: one per run, made with the first scene that carries it and kept
// across scene loads (later copies make it reload its ads and destroy themselves). It gathers
// the player's consent, starts both ad services, keeps a banner, an interstitial and a
// rewarded ad of the primary network loaded, falls back to the video network's placements when
// a full-screen ad is not ready, and pays a watched rewarded ad to the hub of the current scene
// (money, or a doubled refill). Every service callback arrives on the main thread between
// frames; nothing waits for an ad.
#include <memory>
#include <optional>
#include <string>

#include "economy/advertising.h"
#include "frontend/developer_info.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/video_ad_network.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/published.h"

namespace furrow {

class ConsentController;

class Ads final : public Component, public Advertising, public VideoAdListener {
 public:
  static constexpr Published<Ads> _instance{};

  bool DebugLogOn = false;
  DeveloperInfoPtr devInfo;  // the config record by name, or one written in place
  std::shared_ptr<BannerView> _bannerView;
  std::shared_ptr<InterstitialAd> _interstitialAd;
  std::shared_ptr<RewardedAd> _rewardedAd;
  int positionBanner = 0;
  std::string Android_Interstitial = "Android_Interstitial";
  std::string Android_Rewarded = "Android_Rewarded";
  std::string iOS_Interstitial = "iOS_Interstitial";
  std::string iOS_Rewarded = "iOS_Rewarded";
  bool isVideoReady = false;
  bool isVideoAds = false;
  Ref<ConsentController> _consentController;

  // What a static would hold in a program with one world: kept per world, across scenes.
  struct Statics {
    int videoAds = 1;                    // the reward of the next rewarded ad: 1 money, 2 doubled refill
    std::optional<bool> _isInitialized;  // primary start: absent, starting (false), started (true)
  };
  Statics& statics() const;

  Ads* GetInstance() const { return _instance.in(world()); }
  void SetVideoAds(int temp) override;
  bool IsReadyVideo();
  void InitializeMobileAds();
  void InitializeMobileAdsConsent();
  void OpenAdInspector();
  void OpenPrivacyOptions();
  void ReloadAds();
  void BannerCreateView(int position) override;
  void BannerLoadAd(int position) override;
  void BannerShowAd();
  void BannerHideAd();
  void BannerDestroyAd();
  void BannerChangePosition(int position);
  void BannerListenToAdEvents();
  void InterstitialLoadAd();
  void InterstitialDestroyAd();
  void InterstitialRegisterEventHandlers(InterstitialAd& ad);
  void InterstitialShowAd() override;
  void RewardedLoadAd();
  void RewardedDestroyAd();
  void RewardedRegisterEventHandlers(RewardedAd& ad);
  void RewardedShowAd() override;
  void RewardedVideoAdShow() override;
  void PrintDebugLog(const std::string& debugInfo) const;

  bool RewardedVideoAvailable() const override;

  // The video network's listener.
  void OnInitializationComplete() override {}
  void OnInitializationFailed(const std::string&, const std::string&) override {}
  void OnVideoAdLoaded(const std::string& placementId) override;
  void OnVideoAdFailedToLoad(const std::string& placementId, const std::string& error, const std::string& message) override;
  void OnVideoAdShowFailure(const std::string&, const std::string&, const std::string&) override {}
  void OnVideoAdShowStart(const std::string&) override {}
  void OnVideoAdShowClick(const std::string&) override {}
  void OnVideoAdShowComplete(const std::string& placementId, ShowCompletionState showCompletionState) override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void Declare(Declaration<Ads>& d);

 private:
  AdNetwork* Primary() const;
  VideoAdNetwork* Video() const;
  Ref<VideoAdListener> Listener();
  void DebugAndError(const std::string& line) const;
  void PayReward();
  // A handler that runs `f(manager, args...)` only while this manager lives.
  template <class F>
  auto Guarded(F f) {
    return [self = Ref<Ads>(this), f](auto&&... args) {
      if (Ads* ads = self.get()) f(*ads, args...);
    };
  }
  bool copy_ = false;  // a later copy, destroying itself
};

}  // namespace furrow
