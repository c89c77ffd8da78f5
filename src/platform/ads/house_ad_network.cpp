/*
 * Serves banners, interstitials and rewarded cards from the house configuration and reports their
 * events. The network owns one Shared state, which the ads reach through weak pointers, so an ad
 * that outlives the network finds it gone and does nothing. Loads and most events wait in its due
 * list; Tick runs those first and then advances the one full-screen card. That single card slot is
 * shared by interstitials, rewarded cards and the inspector, so one of them on screen blocks the
 * others. The consent answer is kept apart from this, in the world's settings store.
 */
#include "platform/ads/house_ad_network.h"

#include <cstdio>

#include "platform/ads/ad_cards.h"
#include "platform/ads/ad_ui.h"
#include "platform/ads/due_list.h"
#include "platform/ui/image.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"

namespace furrow {

namespace {

constexpr int kBannerOrder = 1000, kCardOrder = 1001;  // above every scene's canvases
constexpr int kNoFill = 3, kNotReady = 4, kBusy = 5;
const AdValue kHouseValue{0, "XXX"};  // our own ads earn nothing

std::string Seconds(float s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(s));
  return text;
}

}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "UNKNOWN";
    case ConsentStatus::Required: return "REQUIRED";
    case ConsentStatus::NotRequired: return "NOT_REQUIRED";
    case ConsentStatus::Obtained: return "OBTAINED";
  }
  // Reached only when the status matches none of the cases above.
  return "UNKNOWN";
}

// State common to the network and its ads. The functions queued in due belong to this object, so
// they must not hold a strong pointer back to it, or it would keep itself alive.
struct HouseAdNetwork::Shared {
  World* world = nullptr;
  HouseAdConfig config;
  bool configured = false;
  // This seed is replaced when the configuration is read or set, which happens before the first
  // fill roll.
  Random random{20240611};
  Ref<SceneObject> bannerOverlay, cardOverlay;
  DueList due;
  // The full-screen card on screen: advanced each tick; false once it has gone.
  std::function<bool(float)> card;
  std::vector<std::function<std::string()>> inventory;  // a line per live ad, for the inspector
  size_t nextCard = 0, nextBanner = 0;

  void Later(float seconds, std::function<void()> run) { due.Later(seconds, std::move(run)); }
  // Even with no delay the function does not run inside the call: it is due on the next Tick, also
  // when dt is 0, because the due list takes whatever has 0 or less left.
  void Post(std::function<void()> run) { Later(0, std::move(run)); }
  // Reads the file on first use and seeds the random source once. The world must be attached
  // before that for the asset folder to be known; a later Attach does not read the file again.
  const HouseAdConfig& Config() {
    if (!configured) {
      config = LoadHouseAdConfig(world ? world->scenes().assetFolder() + "/ads/house_ads.json" : std::string());
      random.Seed(config.seed);
      configured = true;
    }
    return config;
  }
  // Each call takes one value from the seeded sequence, so the order in which loads land decides
  // which of them get an ad.
  bool Fills(float rate) { return random.Value() < rate; }
  // Serves the list in turn: with three entries the counter runs 0, 1, 2, 3, and 3 % 3 starts
  // again at the first. The list must not be empty, which the loader and SetConfig see to. The
  // result refers into the configuration, so it must not be kept across a SetConfig.
  const HouseCreative& NextOf(const std::vector<HouseCreative>& list, size_t& next) {
    const HouseCreative& c = list[next % list.size()];
    ++next;
    return c;
  }
  SceneObject* Overlay(bool cards) {
    if (!world) return nullptr;
    return cards ? &ad_ui::Overlay(*world, cardOverlay, "Ad Cards", kCardOrder)
                 : &ad_ui::Overlay(*world, bannerOverlay, "Ad Banners", kBannerOrder);
  }
  void Tick(float dt) {
    due.Run(dt);
    // The slot stays set while its function runs, so a Show made from inside it is refused as busy
    // and does not replace the function being executed. A card opened by a due callback above gets
    // its first step in this same tick.
    if (card && !card(dt)) card = nullptr;
  }
};

namespace {

using Shared = HouseAdNetwork::Shared;

template <class F, class... A>
void Fire(const F& handler, A&&... args) {
  // Handlers are optional, and calling an empty std::function would throw.
  if (handler) handler(std::forward<A>(args)...);
}

// A banner that can be loaded again and again. visible_ holds what the caller last asked for,
// apart from whether a strip exists, so Show before the load has landed takes effect on arrival.
// It must be owned by a shared_ptr, because the delayed callbacks use weak_from_this.
class HouseBanner final : public BannerView, public std::enable_shared_from_this<HouseBanner> {
 public:
  HouseBanner(std::weak_ptr<Shared> shared, std::string unit, AdSize size, AdPosition position)
      : shared_(std::move(shared)), unit_(std::move(unit)), size_(size), position_(position) {}
  ~HouseBanner() override { DropStrip(); }

  void LoadAd(const AdRequest&) override {
    auto s = shared_.lock();
    if (!s || destroyed_) return;
    // Only the latest load may land: after two quick calls generation_ is 2, so the first
    // callback, which carries 1, is ignored. The strip on screen stays until the new ad arrives.
    const int generation = ++generation_;
    const float delay = s->Config().loadDelay;
    std::weak_ptr<HouseBanner> self = weak_from_this();
    s->Later(delay, [self, generation, delay] {
      auto b = self.lock();
      if (b && !b->destroyed_ && b->generation_ == generation) b->Arrive(delay);
    });
  }
  void Show() override {
    visible_ = true;
    if (SceneObject* strip = strip_.get()) {
      strip->SetActive(true);
      Seen();
    }
  }
  void Hide() override {
    visible_ = false;
    if (SceneObject* strip = strip_.get()) strip->SetActive(false);
  }
  void Destroy() override {
    // Also stops a load that is still waiting, since its callback checks this flag.
    destroyed_ = true;
    DropStrip();
  }
  std::string GetResponseInfo() const override { return response_; }
  std::string Describe() const {
    return "Banner " + unit_ + (position_ == AdPosition::Top ? " (top): " : " (bottom): ") +
           (strip_.get() ? (visible_ ? "loaded, showing" : "loaded, hidden") : "no ad loaded");
  }

 private:
  void Arrive(float delay) {
    auto s = shared_.lock();
    if (!s) return;
    // With no fill the method leaves before DropStrip, so the previous ad stays up. Reading config
    // directly is enough here because LoadAd has already called Config().
    if (!s->Fills(s->config.fillRate)) {
      Fire(OnBannerAdLoadFailed, AdError{kNoFill, "No fill."});
      return;
    }
    const HouseCreative& c = s->NextOf(s->config.banners, s->nextBanner);
    DropStrip();
    if (SceneObject* overlay = s->Overlay(false)) {
      std::weak_ptr<HouseBanner> self = weak_from_this();
      std::weak_ptr<Shared> weak = shared_;
      strip_ = BuildBanner(*overlay, c, position_, size_, [self, weak] {
        // The click is posted so that the handler runs from Tick and not from inside the strip's
        // callback. Both captures are weak, so the strip keeps neither the banner nor the network
        // alive.
        if (auto s2 = weak.lock())
          s2->Post([self] {
            if (auto b = self.lock()) Fire(b->OnAdClicked);
          });
      });
    }
    response_ = std::string(HouseAdNetwork::kName) + " banner " + unit_ + ", \"" + c.title + "\" after " + Seconds(delay);
    // A new ad earns its own impression.
    seen_ = false;
    Fire(OnBannerAdLoaded);
    // visible_ is read after the loaded handler, so a Show or Hide made in that handler counts.
    if (visible_) Show();
  }
  // Reports the impression and its value once per loaded ad; hiding the banner and showing it
  // again adds nothing.
  void Seen() {
    if (seen_) return;
    seen_ = true;
    auto s = shared_.lock();
    if (!s) return;
    std::weak_ptr<HouseBanner> self = weak_from_this();
    s->Post([self] {
      if (auto b = self.lock()) {
        Fire(b->OnAdImpressionRecorded);
        Fire(b->OnAdPaid, kHouseValue);
      }
    });
  }
  // Can be called repeatedly: the handle is checked first, so a strip that has already gone is
  // skipped.
  void DropStrip() {
    if (SceneObject* strip = strip_.get()) strip->world().Destroy(*strip);
    strip_ = nullptr;
  }

  std::weak_ptr<Shared> shared_;
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  Ref<SceneObject> strip_;
  std::string response_;
  int generation_ = 0;
  bool visible_ = false, destroyed_ = false, seen_ = false;
};

// An interstitial or a rewarded card: loaded once, shown once.
template <class Base>
class HouseFullScreen : public Base, public std::enable_shared_from_this<HouseFullScreen<Base>> {
 public:
  // Decides at compile time how the two kinds differ: a rewarded card runs for rewardedSeconds and
  // pays out, an interstitial only holds back its close button for closeAfterSeconds.
  static constexpr bool kRewarded = std::is_same_v<Base, RewardedAd>;

  HouseFullScreen(std::weak_ptr<Shared> shared, std::string unit, HouseCreative creative, std::string response)
      : shared_(std::move(shared)), unit_(std::move(unit)), creative_(std::move(creative)), response_(std::move(response)) {}

  bool CanShowAd() const override { return state_ == State::Loaded && !shared_.expired(); }
  void Destroy() override {
    // A card already on screen is left alone and ends through its close button.
    if (state_ == State::Loaded) state_ = State::Destroyed;
  }
  std::string GetResponseInfo() const override { return response_; }
  std::string Describe() const {
    return std::string(kRewarded ? "Rewarded " : "Interstitial ") + unit_ + ": " +
           (state_ == State::Loaded ? "ready" : state_ == State::Showing ? "on screen" : "used");
  }

  // Set by LoadFullScreen before the ad is handed over.
  AdReward reward_;

 protected:
  // Puts the card on screen and installs its per-tick function in the shared slot. Refusals are
  // posted, so the caller hears of them in a later Tick; if the network has gone nothing is
  // reported.
  void Open(std::function<void(const AdReward&)> earned) {
    auto s = shared_.lock();
    if (!s) return;
    auto self = this->shared_from_this();
    // The posted function keeps the pointer in why, so pass string literals only.
    auto fail = [&](int code, const char* why) {
      s->Post([self, code, why] { Fire(self->OnAdFullScreenContentFailed, AdError{code, why}); });
    };
    if (!CanShowAd()) return fail(kNotReady, "The ad has been shown or destroyed.");
    // state_ is still Loaded after this refusal, so the same ad can be shown once the slot is
    // free.
    if (s->card) return fail(kBusy, "Another ad is on screen.");
    SceneObject* overlay = s->Overlay(true);
    if (!overlay) return fail(kNotReady, "Nothing to draw on.");
    state_ = State::Showing;
    card_ = BuildCard(*overlay, creative_, kRewarded ? CardStyle::Rewarded : CardStyle::Interstitial,
                      [self] { self->closePressed_ = true; },
                      [self, weak = shared_] {
                        if (auto s2 = weak.lock()) s2->Post([self] { Fire(self->OnAdClicked); });
                      });
    s->Post([self] {
      Fire(self->OnAdFullScreenContentOpened);
      Fire(self->OnAdImpressionRecorded);
      Fire(self->OnAdPaid, kHouseValue);
    });
    const float length = kRewarded ? s->config.rewardedSeconds : s->config.closeAfterSeconds;
    const AdReward reward = reward_;
    // The function holds the ad strongly, which keeps it alive while on screen even if the caller
    // drops its pointer. The running time and the paid flag live in the function itself.
    s->card = [self, length, earned = std::move(earned), reward, elapsed = 0.0f, paid = false](float dt) mutable {
      elapsed += dt;
      const bool through = elapsed >= length;
      // Pays as soon as the time is up, without waiting for the close: with a length of 5 and
      // steps of 2 the totals are 2, 4 and 6, so the third step pays and paid stops the fourth.
      // Interstitials pass an empty function, which the kRewarded test keeps from being called.
      if (kRewarded && through && !paid) {
        paid = true;
        earned(reward);
      }
      if (self->closePressed_ && through) {
        if (SceneObject* root = self->card_.root.get()) root->world().Destroy(*root);
        self->state_ = State::Done;
        Fire(self->OnAdFullScreenContentClosed);
        return false;
      }
      // Forgets a press made too early, so the card does not close by itself when the time runs
      // out.
      self->closePressed_ = false;
      const float left = through ? 0 : length - elapsed;
      // Progress is capped at 1, and a length of 0 counts as complete to avoid dividing by zero.
      // With a length of 3, an elapsed 1.5 gives 1.5 left and progress 0.5.
      ShowCardTime(self->card_, left, length > 0 ? std::min(1.0f, elapsed / length) : 1.0f, through, through && kRewarded ? "CLOSE" : "X");
      if (kRewarded)
        if (Text* footer = self->card_.footer.get()) footer->text = through ? "Reward earned" : "Watch to the end for your reward";
      return true;
    };
  }

 private:
  enum class State { Loaded, Showing, Done, Destroyed };

  std::weak_ptr<Shared> shared_;
  std::string unit_;
  HouseCreative creative_;
  std::string response_;
  State state_ = State::Loaded;
  CardView card_;
  bool closePressed_ = false;
};

class HouseInterstitial final : public HouseFullScreen<InterstitialAd> {
 public:
  using HouseFullScreen::HouseFullScreen;
  void Show() override { Open({}); }
};

class HouseRewarded final : public HouseFullScreen<RewardedAd> {
 public:
  using HouseFullScreen::HouseFullScreen;
  void Show(std::function<void(const AdReward&)> earned) override { Open(std::move(earned)); }
};

// Loads one full-screen ad after the configured delay, filled at the configured rate.
template <class Ad, class Done>
void LoadFullScreen(const std::shared_ptr<Shared>& s, const std::string& unit, const AdReward& reward, Done done) {
  // Config() makes sure the file is read and the random source seeded before the callback uses
  // config directly.
  const float delay = s->Config().loadDelay;
  std::weak_ptr<Shared> weak = s;
  s->Later(delay, [weak, unit, reward, delay, done = std::move(done)] {
    auto s2 = weak.lock();
    if (!s2) return;
    if (!s2->Fills(s2->config.fillRate)) {
      // The error lives on the stack, so the receiver may use the pointer only during the call.
      const AdError no_fill{kNoFill, "No fill."};
      done(nullptr, &no_fill);
      return;
    }
    const HouseCreative& c = s2->NextOf(s2->config.cards, s2->nextCard);
    auto ad = std::make_shared<Ad>(weak, unit, c,
                                   std::string(HouseAdNetwork::kName) + " " + unit + ", \"" + c.title + "\" after " + Seconds(delay));
    ad->reward_ = reward;
    // The inventory watches the ad without owning it; once the receiver drops it, the line comes
    // back empty and the inspector removes the entry.
    std::weak_ptr<Ad> seen = ad;
    s2->inventory.push_back([seen] { auto a = seen.lock(); return a ? a->Describe() : std::string(); });
    done(ad, nullptr);
  });
}

}  // namespace

HouseAdNetwork::HouseAdNetwork() : shared_(std::make_shared<Shared>()) {}
HouseAdNetwork::~HouseAdNetwork() = default;

void HouseAdNetwork::Attach(World& world) { shared_->world = &world; }
void HouseAdNetwork::SetConfig(HouseAdConfig config) {
  // Takes the place of the file: configured is set below, so Config() will not read it afterwards.
  // The loader's result never has an empty list, which makes it a source for whichever list is
  // missing.
  shared_->config = std::move(config);
  if (shared_->config.cards.empty() || shared_->config.banners.empty()) {
    HouseAdConfig fallback = LoadHouseAdConfig("");
    if (shared_->config.cards.empty()) shared_->config.cards = fallback.cards;
    if (shared_->config.banners.empty()) shared_->config.banners = fallback.banners;
  }
  shared_->random.Seed(shared_->config.seed);
  shared_->configured = true;
}
const HouseAdConfig& HouseAdNetwork::config() { return shared_->Config(); }
void HouseAdNetwork::Tick(float dt) { shared_->Tick(dt); }
bool HouseAdNetwork::fullScreenShowing() const { return static_cast<bool>(shared_->card); }
bool HouseAdNetwork::RollFill(float rate) {
  // Called for its effect: the source must be seeded before the roll.
  shared_->Config();
  return shared_->Fills(rate);
}
const HouseCreative& HouseAdNetwork::NextCard() { return shared_->NextOf(shared_->Config().cards, shared_->nextCard); }
SceneObject* HouseAdNetwork::CardOverlay() { return shared_->Overlay(true); }

void HouseAdNetwork::Initialize(std::function<void(const std::string* status)> done) {
  // The switch is read now, so changing it before the next Tick does not alter this result.
  const bool fail = failInitialization;
  shared_->Post([done = std::move(done), fail] {
    static const std::string ready = "ready";
    done(fail ? nullptr : &ready);
  });
}

std::shared_ptr<BannerView> HouseAdNetwork::CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
  auto banner = std::make_shared<HouseBanner>(shared_, adUnitId, size, position);
  std::weak_ptr<HouseBanner> seen = banner;
  shared_->inventory.push_back([seen] { auto b = seen.lock(); return b ? b->Describe() : std::string(); });
  return banner;
}

void HouseAdNetwork::LoadInterstitial(const std::string& adUnitId, const AdRequest&,
                                      std::function<void(std::shared_ptr<InterstitialAd>, const AdError*)> done) {
  LoadFullScreen<HouseInterstitial>(shared_, adUnitId, reward, std::move(done));
}

void HouseAdNetwork::LoadRewarded(const std::string& adUnitId, const AdRequest&,
                                  std::function<void(std::shared_ptr<RewardedAd>, const AdError*)> done) {
  LoadFullScreen<HouseRewarded>(shared_, adUnitId, reward, std::move(done));
}

// Shows a snapshot of the live ads, taken when it opens. It occupies the card slot, so full-screen
// ads are refused until it closes.
void HouseAdNetwork::OpenAdInspector(std::function<void(const AdError*)> closed) {
  auto s = shared_;
  SceneObject* overlay = s->Overlay(true);
  if (s->card || !overlay) {
    s->Post([closed] {
      const AdError busy{kBusy, "Another ad is on screen."};
      closed(&busy);
    });
    return;
  }
  std::string lines;
  for (auto it = s->inventory.begin(); it != s->inventory.end();) {
    const std::string line = (*it)();
    if (line.empty()) {
      it = s->inventory.erase(it);  // that ad has gone
      continue;
    }
    lines += line + "\n";
    ++it;
  }
  if (lines.empty()) lines = "Nothing loaded.\n";
  // Shared by the button, which sets it, and the card function, which checks it each tick, so
  // closed runs from Tick and not from the press.
  auto pressed = std::make_shared<bool>(false);
  using ad_ui::Place;
  SceneObject& root = ad_ui::Box(*overlay, "Ad Inspector", Place::Fill(), {0, 0, 0, 0.8f}).sceneObject();
  SceneObject& panel = ad_ui::Box(root, "Panel", Place::Centre({0, 0}, {760, 480}), {0.1f, 0.11f, 0.13f, 1}, true).sceneObject();
  ad_ui::Label(panel, "Title", std::string("Ad inspector: ") + kName, {{0, 1}, {1, 1}, {0, -40}, {-60, 44}}, 28,
               {1, 1, 1, 1}, TextAnchor::MiddleLeft, true);
  ad_ui::Label(panel, "Loaded", lines, {{0, 0}, {1, 1}, {0, 0}, {-60, -170}}, 20, {0.82f, 0.86f, 0.9f, 1},
               TextAnchor::UpperLeft);
  ad_ui::Press(panel, "Close", "CLOSE", {{0.5f, 0}, {0.5f, 0}, {0, 44}, {200, 52}}, {0.85f, 0.6f, 0.15f, 1}, {1, 1, 1, 1},
               [pressed] { *pressed = true; });
  Ref<SceneObject> shown(root);
  s->card = [shown, pressed, closed](float) {
    if (!*pressed) return true;
    if (SceneObject* r = shown.get()) r->world().Destroy(*r);
    closed(nullptr);
    return false;
  };
}

// Stored values: 1 is allowed, 2 is declined, and 0 is read as not answered yet. Without a world
// or a store, ads may not be requested.
bool HouseAdNetwork::CanRequestAds() const {
  const SettingsStore* store = shared_->world ? shared_->world->Service<SettingsStore>() : nullptr;
  return store && store->GetInt(kConsentKey) == 1;
}

ConsentStatus HouseAdNetwork::consentStatus() const {
  const SettingsStore* store = shared_->world ? shared_->world->Service<SettingsStore>() : nullptr;
  if (!store) return ConsentStatus::Unknown;
  // A refusal is also Obtained, since the player has answered; CanRequestAds tells whether the
  // answer was yes.
  return store->GetInt(kConsentKey) == 0 ? ConsentStatus::Required : ConsentStatus::Obtained;
}

void HouseAdNetwork::RecordConsent(bool allowed) {
  if (SettingsStore* store = shared_->world ? shared_->world->Service<SettingsStore>() : nullptr)
    store->SetInt(kConsentKey, allowed ? 1 : 2);
}

}  // namespace furrow
