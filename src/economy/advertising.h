#pragma once
// What the hub asks of the advertising manager: the top banner on the map, an interstitial on
// the way back to the menu, and the rewarded-video test entry. The manager itself lives in the
// front end (one per run, kept across scene loads) and implements this; the hub finds it in its
// own world. A world without one shows no ads, and the hub carries on.
namespace furrow {

class World;

class Advertising {
 public:
  // `position`: 0 bottom, 1 top.
  virtual void BannerCreateView(int position) = 0;
  virtual void BannerLoadAd(int position) = 0;
  virtual void InterstitialShowAd() = 0;
  // The reward the next rewarded ad pays: 1 money, 2 a doubled fuel refill.
  virtual void SetVideoAds(int temp) = 0;
  // A rewarded ad of the primary network, or the video network's when none is ready.
  virtual void RewardedShowAd() = 0;
  // The video network's rewarded placement directly (the hub's test entry).
  virtual void RewardedVideoAdShow() = 0;
  // Whether a rewarded video can play now; asking for one that cannot would pay nothing
  // without telling the player why.
  virtual bool RewardedVideoAvailable() const = 0;

 protected:
  ~Advertising() = default;
};

// The live advertising manager of `world`, or nullptr.
Advertising* FindAdvertising(const World& world);

}  // namespace furrow
