/*
 * Each ad passes through the same loop: a load request, a callback that stores the ad and attaches
 * its handlers, a show, and for full-screen ads a new load once the ad closes. Callbacks hold a
 * handle to the manager and do nothing once it is gone. The primary network is started from
 * several places, and `_isInitialized` in the lasting statics lets one start through at a time.
 * Both networks' rewarded ads end in `PayReward`, which pays by the kind last set with
 * `SetVideoAds`, so that call has to come before the ad is shown.
 */
#include "frontend/advertising_manager.h"

#include <sstream>

#include "economy/game_ui.h"
#include "platform/ads/consent_controller.h"
#include "platform/runtime/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace furrow {

namespace {

// The values of `Statics::videoAds` that `PayReward` answers to; any other value pays nothing.
constexpr int kMoney = 1, kDoubleRefill = 2;

// Stream formatting drops trailing zeros: 10.0 becomes "10", where std::to_string would give
// "10.000000".
std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// The amount is written as it arrives, in millionths of the currency unit: 2500 with code USD
// gives "Banner view paid 2500 USD.", which is 0.0025 dollars.
std::string Paid(const char* what, const AdValue& v) {
  return std::string(what) + " paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".";
}

}  // namespace

// Looked up in the world on each call instead of being held in a member, so a manager made later
// finds the same reward kind and start state.
Ads::Statics& Ads::statics() const { return world().Lasting<Statics>(); }
AdNetwork* Ads::Primary() const { return world().Service<AdNetwork>(); }
VideoAdNetwork* Ads::Video() const { return world().Service<VideoAdNetwork>(); }
Ref<VideoAdListener> Ads::Listener() { return Ref<VideoAdListener>::Bind(this, *this); }

void Ads::PrintDebugLog(const std::string& debugInfo) const {
  if (DebugLogOn) log::Info("Debug LOG: " + debugInfo);
}

// The error is logged whatever `DebugLogOn` says; with the switch on, the line appears twice, once
// as information and once as an error.
void Ads::DebugAndError(const std::string& line) const {
  PrintDebugLog(line);
  log::Error(line);
}

// --- Life -------------------------------------------------------------------------------

void Ads::Awake() {
  // The published manager is looked up before this one publishes itself. That order is what lets a
  // later copy find the first one instead of itself.
  Ads* existing = _instance.in(world());
  if (existing) existing->ReloadAds();
  if (existing && existing != this) {
    // Set before the destruction is asked for, because `Start` and `OnDestroy` read it to leave
    // the surviving manager's services and publication alone.
    copy_ = true;
    world().Destroy(sceneObject());
    return;
  }
  world().Publish(*this);
  // Only an object without a parent is handed over to be kept; one that sits under another object
  // is left to its parent's lifetime.
  if (!sceneObject().transform().parent()) world().KeepAcrossScenes(sceneObject());
}

void Ads::OnDestroy() {
  // Without this check a copy going away would run the withdrawal that belongs to the manager in
  // use.
  if (copy_) return;
  world().Withdraw(*this);
  if (_bannerView) _bannerView->Destroy();
}

// Settings are given to the primary network before it can be started. If requests are already
// allowed, the start does not wait for the consent form; the consent callback then calls
// `InitializeMobileAds` again, which returns at once if the first start is pending or done.
void Ads::Start() {
  if (copy_) return;
  if (AdNetwork* net = Primary()) {
    net->SetPauseAppWhileFullScreen(true);
    net->SetEventsOnMainThread(true);
    if (net->CanRequestAds()) InitializeMobileAds();
  }
  InitializeMobileAdsConsent();
  if (VideoAdNetwork* video = Video(); video && video->IsSupported())
    video->Initialize(InfoOrDefaults(devInfo).VideoAdsAndroid, false, Listener());
  ReloadAds();
}

void Ads::InitializeMobileAds() {
  AdNetwork* net = Primary();
  // Any value stops a second start: false means one is under way, true that it succeeded. Only an
  // absent value lets the call through.
  if (!net || statics()._isInitialized.has_value()) return;
  // Written before the request goes out, so that a call arriving while the answer is pending is
  // turned away.
  statics()._isInitialized = false;
  PrintDebugLog(net->name() + " Initializing.");
  net->Initialize([self = Ref<Ads>(this)](const std::string* status) {
    Ads* ads = self.get();
    if (!ads) return;
    // The network is looked up again when the answer comes, since the handle guards the manager
    // alone; without a network the log lines simply lack its name.
    AdNetwork* n = ads->Primary();
    const std::string name = n ? n->name() : std::string();
    if (status) {
      ads->PrintDebugLog(name + " initialization complete.");
      ads->statics()._isInitialized = true;
    } else {
      ads->DebugAndError(name + " initialization failed.");
      // Back to absent, not false: a later call, such as one after the privacy form closes, may
      // then try again.
      ads->statics()._isInitialized.reset();
    }
  });
}

void Ads::InitializeMobileAdsConsent() {
  AdNetwork* net = Primary();
  const std::string name = net ? net->name() : std::string();
  PrintDebugLog(name + " gathering consent.");
  // The form is a scene object reached through a handle. Without it no consent is gathered here,
  // and the primary network starts only if requests were already allowed.
  ConsentController* form = _consentController.get();
  if (!form) {
    DebugAndError("Failed to gather consent with error: no consent form in the scene");
    return;
  }
  form->GatherConsent([self = Ref<Ads>(this)](const std::string* error) {
    Ads* ads = self.get();
    if (!ads) return;
    AdNetwork* n = ads->Primary();
    if (error) {
      ads->DebugAndError("Failed to gather consent with error: " + *error);
    } else if (n) {
      ads->PrintDebugLog(n->name() + " consent updated: " + ConsentStatusName(n->consentStatus()));
    }
    // Asked after an error too. What decides is whether the network allows requests, not whether
    // this round of consent went well.
    if (n && n->CanRequestAds()) ads->InitializeMobileAds();
  });
}

void Ads::OpenAdInspector() {
  AdNetwork* net = Primary();
  if (!net) return;
  PrintDebugLog("Opening ad inspector.");
  net->OpenAdInspector([self = Ref<Ads>(this)](const AdError* error) {
    Ads* ads = self.get();
    if (!ads) return;
    if (error) ads->DebugAndError("Ad inspector failed to open with error : " + error->ToString());
    else ads->PrintDebugLog("Ad inspector closed.");
  });
}

void Ads::OpenPrivacyOptions() {
  ConsentController* form = _consentController.get();
  if (!form) return;
  form->ShowPrivacyOptionsForm([self = Ref<Ads>(this)](const std::string* error) {
    Ads* ads = self.get();
    if (!ads) return;
    // A changed choice may have just allowed requests, so the start is tried here as well; it has
    // no effect when the network is already running.
    if (error) ads->DebugAndError("Failed to show the privacy options form with error: " + *error);
    else if (AdNetwork* n = ads->Primary(); n && n->CanRequestAds()) ads->InitializeMobileAds();
  });
}

// The banner keeps an existing view and only requests new content, so the configured position
// matters just when there is no view yet. The two full-screen ads are destroyed and requested
// afresh.
void Ads::ReloadAds() {
  BannerLoadAd(static_cast<int>(InfoOrDefaults(devInfo).bannerPosition));
  InterstitialLoadAd();
  RewardedLoadAd();
}

void Ads::SetVideoAds(int temp) { statics().videoAds = temp; }

// Refreshes `isVideoReady` as it answers. `RewardedVideoAvailable` gives the same answer but
// leaves the field untouched, which lets it be const.
bool Ads::IsReadyVideo() {
  if (_rewardedAd && _rewardedAd->CanShowAd()) {
    isVideoReady = true;
    return true;
  }
  isVideoReady = isVideoAds;
  return isVideoReady;
}

bool Ads::RewardedVideoAvailable() const { return (_rewardedAd && _rewardedAd->CanShowAd()) || isVideoAds; }

// --- Banner ------------------------------------------------------------------------------

void Ads::BannerCreateView(int position) {
  PrintDebugLog("Creating banner view, in position: " + std::to_string(position));
  positionBanner = position;
  AdNetwork* net = Primary();
  if (!net) return;
  if (_bannerView) BannerDestroyAd();
  _bannerView = net->CreateBanner(InfoOrDefaults(devInfo).adAndroidBanner, AdSize{}, position == 0 ? AdPosition::Bottom : AdPosition::Top);
  BannerListenToAdEvents();
  PrintDebugLog("Banner view created.");
}

void Ads::BannerLoadAd(int position) {
  if (!_bannerView) BannerCreateView(position);
  // Creation leaves the view empty when there is no primary network, so it is tested a second
  // time.
  if (!_bannerView) return;
  PrintDebugLog("Loading banner ad.");
  _bannerView->LoadAd(AdRequest{});
}

void Ads::BannerShowAd() {
  if (!_bannerView) return;
  PrintDebugLog("Showing banner view.");
  _bannerView->Show();
}

void Ads::BannerHideAd() {
  if (!_bannerView) return;
  PrintDebugLog("Hiding banner view.");
  _bannerView->Hide();
}

void Ads::BannerDestroyAd() {
  if (!_bannerView) return;
  PrintDebugLog("Destroying banner view.");
  _bannerView->Destroy();
  // Emptying the pointer is what makes the show and hide calls do nothing and lets the next load
  // create a new view.
  _bannerView.reset();
}

void Ads::BannerChangePosition(int position) {
  // The position is fixed when a view is created, so moving the banner means replacing it. The
  // load that follows finds the new view and fills it.
  BannerCreateView(position);
  BannerLoadAd(position);
}

// Needs an existing view, which it dereferences unchecked; `BannerCreateView` calls it right after
// making one. Each handler goes through `Guarded`, which passes the manager in as the first
// argument.
void Ads::BannerListenToAdEvents() {
  BannerView& b = *_bannerView;
  auto with = [this](auto&& f) { return Guarded(f); };
  b.OnBannerAdLoaded = with([](Ads& a) {
    // The view may have been destroyed between the request and this event.
    if (!a._bannerView) return;
    a.PrintDebugLog("Banner view loaded an ad with response : " + a._bannerView->GetResponseInfo());
    // A loaded banner shows itself, so a reload also brings back one hidden by `BannerHideAd`.
    a._bannerView->Show();
  });
  b.OnBannerAdLoadFailed = with([](Ads& a, const AdError& e) { a.DebugAndError("Banner view failed to load an ad with error : " + e.ToString()); });
  b.OnAdPaid = with([](Ads& a, const AdValue& v) { a.PrintDebugLog(Paid("Banner view", v)); });
  b.OnAdImpressionRecorded = with([](Ads& a) { a.PrintDebugLog("Banner view recorded an impression."); });
  b.OnAdClicked = with([](Ads& a) { a.PrintDebugLog("Banner view was clicked."); });
  b.OnAdFullScreenContentOpened = with([](Ads& a) { a.PrintDebugLog("Banner view full screen content opened."); });
  b.OnAdFullScreenContentClosed = with([](Ads& a) { a.PrintDebugLog("Banner view full screen content closed."); });
}

// --- Interstitial ------------------------------------------------------------------------

void Ads::InterstitialDestroyAd() {
  if (!_interstitialAd) return;
  PrintDebugLog("Destroying interstitial ad.");
  _interstitialAd->Destroy();
  _interstitialAd.reset();
}

// Asks both networks at once, so the fallback placement is requested before it is known whether
// the primary ad will arrive. The member stays empty until the callback stores an ad, and until
// then `InterstitialShowAd` takes the fallback path.
void Ads::InterstitialLoadAd() {
  InterstitialDestroyAd();
  PrintDebugLog("Loading interstitial ad.");
  if (AdNetwork* net = Primary()) {
    net->LoadInterstitial(InfoOrDefaults(devInfo).adAndroidInterstitial, AdRequest{},
                          [self = Ref<Ads>(this)](std::shared_ptr<InterstitialAd> ad, const AdError* error) {
                            Ads* a = self.get();
                            if (!a) return;
                            if (error) {
                              a->DebugAndError("Interstitial ad failed to load an ad with error : " + error->ToString());
                            } else if (ad) {
                              a->PrintDebugLog("Interstitial ad loaded with response : " + ad->GetResponseInfo());
                              // The member shares ownership, which keeps the ad alive after the
                              // callback returns.
                              a->_interstitialAd = ad;
                              a->InterstitialRegisterEventHandlers(*ad);
                            } else {
                              a->DebugAndError("Unexpected error: Interstitial load event fired with null ad and null error.");
                            }
                          });
  }
  if (VideoAdNetwork* video = Video()) video->Load(Android_Interstitial, Listener());
}

void Ads::InterstitialRegisterEventHandlers(InterstitialAd& ad) {
  auto with = [this](auto&& f) { return Guarded(f); };
  ad.OnAdPaid = with([](Ads& a, const AdValue& v) { a.PrintDebugLog(Paid("Interstitial ad", v)); });
  ad.OnAdImpressionRecorded = with([](Ads& a) { a.PrintDebugLog("Interstitial ad recorded an impression."); });
  ad.OnAdClicked = with([](Ads& a) { a.PrintDebugLog("Interstitial ad was clicked."); });
  ad.OnAdFullScreenContentOpened = with([](Ads& a) { a.PrintDebugLog("Interstitial ad full screen content opened."); });
  ad.OnAdFullScreenContentClosed = with([](Ads& a) {
    a.PrintDebugLog("Interstitial ad full screen content closed.");
    // The ad just closed has been used up. Loading destroys it and asks for the next one.
    a.InterstitialLoadAd();
  });
  ad.OnAdFullScreenContentFailed = with([](Ads& a, const AdError& e) {
    a.DebugAndError("Interstitial ad failed to open full screen content with error : " + e.ToString());
  });
}

// Shows whichever ad is ready and returns without waiting. The primary ad is replaced by its close
// handler, the video one by `OnVideoAdShowComplete`.
void Ads::InterstitialShowAd() {
  if (_interstitialAd && _interstitialAd->CanShowAd()) {
    PrintDebugLog("Showing interstitial ad.");
    _interstitialAd->Show();
    return;
  }
  DebugAndError("Interstitial ad is not ready yet.");
  if (VideoAdNetwork* video = Video()) video->Show(Android_Interstitial, Listener());
}

// --- Rewarded ----------------------------------------------------------------------------

void Ads::RewardedDestroyAd() {
  if (!_rewardedAd) return;
  PrintDebugLog("Destroying rewarded ad.");
  _rewardedAd->Destroy();
  _rewardedAd.reset();
}

// Same course as `InterstitialLoadAd`: the old ad goes first, then both networks are asked.
void Ads::RewardedLoadAd() {
  RewardedDestroyAd();
  PrintDebugLog("Loading rewarded ad.");
  if (AdNetwork* net = Primary()) {
    net->LoadRewarded(InfoOrDefaults(devInfo).adAndroidRewarded, AdRequest{},
                      [self = Ref<Ads>(this)](std::shared_ptr<RewardedAd> ad, const AdError* error) {
                        Ads* a = self.get();
                        if (!a) return;
                        if (error) {
                          a->DebugAndError("Rewarded ad failed to load an ad with error : " + error->ToString());
                        } else if (ad) {
                          a->PrintDebugLog("Rewarded ad loaded with response : " + ad->GetResponseInfo());
                          a->_rewardedAd = ad;
                          a->RewardedRegisterEventHandlers(*ad);
                        } else {
                          a->DebugAndError("Unexpected error: Rewarded load event fired with null ad and null error.");
                        }
                      });
  }
  if (VideoAdNetwork* video = Video()) video->Load(Android_Rewarded, Listener());
}

void Ads::RewardedRegisterEventHandlers(RewardedAd& ad) {
  auto with = [this](auto&& f) { return Guarded(f); };
  ad.OnAdPaid = with([](Ads& a, const AdValue& v) { a.PrintDebugLog(Paid("Rewarded ad", v)); });
  ad.OnAdImpressionRecorded = with([](Ads& a) { a.PrintDebugLog("Rewarded ad recorded an impression."); });
  ad.OnAdClicked = with([](Ads& a) { a.PrintDebugLog("Rewarded ad was clicked."); });
  ad.OnAdFullScreenContentOpened = with([](Ads& a) { a.PrintDebugLog("Rewarded ad full screen content opened."); });
  ad.OnAdFullScreenContentClosed = with([](Ads& a) {
    a.PrintDebugLog("Rewarded ad full screen content closed.");
    // Closing only fetches the next ad. Payment hangs on the reward callback given to `Show`, so
    // an ad closed early pays nothing.
    a.RewardedLoadAd();
  });
  ad.OnAdFullScreenContentFailed = with([](Ads& a, const AdError& e) {
    a.DebugAndError("Rewarded ad failed to open full screen content with error : " + e.ToString());
  });
}

// The reward kind is read when the ad pays, not when it is shown. `SetVideoAds(2)` followed by
// this call ends in the doubled refill, and the kind stays 2 until it is set again.
void Ads::RewardedShowAd() {
  if (_rewardedAd && _rewardedAd->CanShowAd()) {
    log::Info("Showing rewarded ad.");  // written whatever DebugLogOn says
    _rewardedAd->Show([self = Ref<Ads>(this)](const AdReward& reward) {
      Ads* a = self.get();
      if (!a) return;
      // What the network says it granted does not change what the game pays.
      a->PrintDebugLog("Rewarded ad granted a reward: " + Number(reward.amount) + " " + reward.type);
      a->PayReward();
    });
    return;
  }
  PrintDebugLog("Rewarded ad is not ready yet.");
  if (VideoAdNetwork* video = Video()) video->Show(Android_Rewarded, Listener());
}

// Goes straight to the video network even if a primary ad is ready; the reward then comes through
// `OnVideoAdShowComplete`.
void Ads::RewardedVideoAdShow() {
  if (VideoAdNetwork* video = Video()) video->Show(Android_Rewarded, Listener());
}

void Ads::PayReward() {
  GameUI* hub = GameUI::manager.in(world());
  if (!hub) return;  // the menu has no hub: nothing is paid there
  if (statics().videoAds == kMoney) hub->RewardFreeCoin();
  else if (statics().videoAds == kDoubleRefill) hub->RewardRefillingFuel2x();
}

// --- The video network's listener --------------------------------------------------------

void Ads::OnVideoAdLoaded(const std::string&) { isVideoAds = true; }
void Ads::OnVideoAdFailedToLoad(const std::string&, const std::string&, const std::string&) { isVideoAds = false; }

// Pays only for the rewarded placement watched to its end: a skipped ad or an interstitial earns
// nothing. Both placements are requested again in every case, so the next fallback has something
// to show.
void Ads::OnVideoAdShowComplete(const std::string& placementId, ShowCompletionState showCompletionState) {
  if (GameUI::manager.in(world()) && placementId == Android_Rewarded && showCompletionState == ShowCompletionState::Completed)
    PayReward();
  if (VideoAdNetwork* video = Video()) {
    video->Load(Android_Interstitial, Listener());
    video->Load(Android_Rewarded, Listener());
  }
}

// The names are written out as strings, so renaming a member leaves its declared name unchanged.
void Ads::Declare(Declaration<Ads>& d) {
  d.Field("DebugLogOn", &Ads::DebugLogOn)
      .Field("devInfo", &Ads::devInfo)
      .Field("positionBanner", &Ads::positionBanner)
      .Field("Android_Interstitial", &Ads::Android_Interstitial)
      .Field("Android_Rewarded", &Ads::Android_Rewarded)
      .Field("iOS_Interstitial", &Ads::iOS_Interstitial)
      .Field("iOS_Rewarded", &Ads::iOS_Rewarded)
      .Field("isVideoReady", &Ads::isVideoReady)
      .Field("isVideoAds", &Ads::isVideoAds)
      .Field("_consentController", &Ads::_consentController)
      .Op("SetVideoAds", &Ads::SetVideoAds)
      .Op("InitializeMobileAds", &Ads::InitializeMobileAds)
      .Op("InitializeMobileAdsConsent", &Ads::InitializeMobileAdsConsent)
      .Op("OpenAdInspector", &Ads::OpenAdInspector)
      .Op("OpenPrivacyOptions", &Ads::OpenPrivacyOptions)
      .Op("ReloadAds", &Ads::ReloadAds)
      .Op("BannerCreateView", &Ads::BannerCreateView)
      .Op("BannerLoadAd", &Ads::BannerLoadAd)
      .Op("BannerShowAd", &Ads::BannerShowAd)
      .Op("BannerHideAd", &Ads::BannerHideAd)
      .Op("BannerDestroyAd", &Ads::BannerDestroyAd)
      .Op("BannerChangePosition", &Ads::BannerChangePosition)
      .Op("InterstitialLoadAd", &Ads::InterstitialLoadAd)
      .Op("InterstitialDestroyAd", &Ads::InterstitialDestroyAd)
      .Op("InterstitialShowAd", &Ads::InterstitialShowAd)
      .Op("RewardedLoadAd", &Ads::RewardedLoadAd)
      .Op("RewardedDestroyAd", &Ads::RewardedDestroyAd)
      .Op("RewardedShowAd", &Ads::RewardedShowAd)
      .Op("RewardedVideoAdShow", &Ads::RewardedVideoAdShow);
}

}  // namespace furrow
