#pragma once
// The primary advertising network as the game sees it (a world service): start-up, a banner
// view, interstitial and rewarded full-screen ads loaded one at a time, the consent answer, and
// an inspector of what is loaded. Every callback and event arrives on the main thread, between
// frames; an event with no handler set is dropped.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_types.h"

namespace furrow {

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;  // the view goes; a load under way never reports
  virtual std::string GetResponseInfo() const = 0;  // of the last load

  std::function<void()> OnBannerAdLoaded;
  std::function<void(const AdError&)> OnBannerAdLoadFailed;
  std::function<void(const AdValue&)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
};

class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  // True while loaded and not yet shown (each ad shows once).
  virtual bool CanShowAd() const = 0;
  virtual void Destroy() = 0;
  virtual std::string GetResponseInfo() const = 0;

  std::function<void(const AdValue&)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};

class InterstitialAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
 public:
  // `earned` runs once the player has watched it through, before the close.
  virtual void Show(std::function<void(const AdReward&)> earned) = 0;
};

// Where the consent answer stands.
enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
const char* ConsentStatusName(ConsentStatus status);

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // The network's product name (it begins some of the game's log lines).
  virtual std::string name() const = 0;

  // Phones: pause the app while a full-screen ad shows; deliver events on the main thread.
  virtual void SetPauseAppWhileFullScreen(bool on) = 0;
  virtual void SetEventsOnMainThread(bool on) = 0;

  // `done` gets a status text, or nullptr when the start failed.
  virtual void Initialize(std::function<void(const std::string* status)> done) = 0;

  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
  // `done` gets the ad or an error (never both).
  virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                std::function<void(std::shared_ptr<InterstitialAd>, const AdError*)> done) = 0;
  virtual void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                            std::function<void(std::shared_ptr<RewardedAd>, const AdError*)> done) = 0;

  // Lists what is loaded; `closed` gets nullptr, or an error when it could not open.
  virtual void OpenAdInspector(std::function<void(const AdError*)> closed) = 0;

  // Consent information: whether ads may be requested now (the player allowed them), and
  // whether the player has answered (Obtained) or is still to be asked (Required).
  virtual bool CanRequestAds() const = 0;
  virtual ConsentStatus consentStatus() const = 0;
  // The consent form's answer, kept between runs.
  virtual void RecordConsent(bool allowed) = 0;
};

}  // namespace furrow
