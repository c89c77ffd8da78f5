// The advertising manager over our own two ad networks, through real frames: one manager for
// the run, its start-up and consent, its fallbacks to the video network, what it pays, and the
// exact lines it writes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "economy/game_ui.h"
#include "frontend/advertising_manager.h"
#include "game_components.h"
#include "platform/ads/consent_controller.h"
#include "platform/runtime/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/window/presentation_services.h"

namespace furrow::test {
namespace {

using Json = nlohmann::json;

struct Line {
  bool error;
  std::string text;
};

class AdsTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    log::GetSink(previousSink, previousUser);
    log::SetSink([](bool is_error, std::string_view line, void* user) {
      static_cast<AdsTest*>(user)->lines.push_back({is_error, std::string(line)});
    }, this);
    HouseAdConfig config;
    config.loadDelay = 0.5f;
    config.videoLoadDelay = 0.5f;
    config.closeAfterSeconds = 1;
    config.rewardedSeconds = 1;
    config.videoSeconds = 2;
    config.skipAfterSeconds = 0.5f;
    config.cards = {{"tip", "Card", "A card of ours.", {0.3f, 0.5f, 0.3f, 1}}};
    config.banners = {{"tip", "Banner", "A banner of ours.", {0.3f, 0.5f, 0.3f, 1}}};
    this->config = config;
    NewRun();
  }
  void TearDown() override {
    EndRun();
    log::SetSink(previousSink, previousUser);
  }
  // A new run of the game: a new world with new services; the settings store stays.
  void NewRun() {
    EndRun();
    services = std::make_unique<PresentationServices>();
    services->ads.primary.SetConfig(config);
    world = std::make_unique<World>();
    world->SetService<SettingsStore>(&store);
    services->Attach(*world);
  }
  void EndRun() {
    if (!world) return;
    world->DestroyAllExceptPersistent();
    for (SceneObject* root : std::vector<SceneObject*>(world->roots())) world->Destroy(*root);
    world->FlushDestroyed();
    world.reset();
    services.reset();
  }

  // A scene with the manager and its consent form (and the hub when `with_hub`).
  void LoadScene(const std::string& name, bool with_ads, bool with_hub, bool debug = true) {
    Json objects = Json::array();
    if (with_hub) objects.push_back({{"name", "Main Camera"}, {"components", {{{"type", "GameUI"}}}}});
    if (with_ads)
      objects.push_back({{"name", "Ads"},
                         {"components",
                          {{{"type", "ConsentController"}},
                           {{"type", "Ads"},
                            {"fields",
                             {{"DebugLogOn", debug},
                              {"devInfo", {{"VideoAdsAndroid", "furrow-house"}, {"bannerPosition", "Top"}}},
                              {"_consentController", "/Ads"}}}}}}});
    std::string error;
    ASSERT_TRUE(world->scenes().LoadFromJson(Json{{"objects", objects}}, name, &error)) << error;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->RunFrame(0.1f);
  }
  Ads* manager() { return Ads::_instance.in(*world); }
  GameUI* hub() { return GameUI::manager.in(*world); }
  Button* Find(const std::string& path) {
    SceneObject* o = world->FindByPath(path);
    return o ? o->GetComponent<Button>() : nullptr;
  }
  void Consent(bool allowed) {
    Button* b = Find(allowed ? "/Consent Form/Consent/Panel/Allow" : "/Consent Form/Consent/Panel/Decline");
    ASSERT_NE(b, nullptr) << "the consent form is showing";
    b->Click();
    Frames(1);
  }
  // Waits on the card for its close (or skip) button and presses it.
  void CloseCard(int frames_first) {
    Frames(frames_first);
    Button* close = Find("/Ad Cards/Ad Card/Card/Close");
    ASSERT_NE(close, nullptr) << "a card with its close button is on screen";
    close->Click();
    Frames(2);
  }
  std::string CloseCaption() {
    SceneObject* o = world->FindByPath("/Ad Cards/Ad Card/Card/Close/Caption");
    return o ? o->GetComponent<Text>()->text : "";
  }
  // A started manager with consent given and all three ads loaded.
  void Started(bool with_hub, bool debug = true) {
    LoadScene("Scene", true, with_hub, debug);
    Frames(1);
    Consent(true);
    Frames(8);
  }
  std::vector<std::string> DebugLines() const {
    std::vector<std::string> out;
    for (const Line& l : lines)
      if (!l.error && l.text.starts_with("Debug LOG: ")) out.push_back(l.text.substr(11));
    return out;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const Line& l : lines)
      if (l.error) out.push_back(l.text);
    return out;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : DebugLines()) n += l == line;
    return n;
  }

  std::vector<Line> lines;
  log::Sink previousSink = nullptr;
  void* previousUser = nullptr;
  HouseAdConfig config;
  SettingsStore store;
  std::unique_ptr<PresentationServices> services;
  std::unique_ptr<World> world;
};

TEST_F(AdsTest, OneManagerLivesAcrossSceneLoadsAndEachSceneThatCarriesOneReloadsTheAds) {
  Started(false);
  Ads* first = manager();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->_bannerView && first->_interstitialAd && first->_rewardedAd);
  EXPECT_NE(world->FindByPath("/Ad Banners/Ad Banner"), nullptr) << "the loaded banner shows itself";

  lines.clear();
  LoadScene("Second", true, false);
  Frames(8);
  EXPECT_EQ(manager(), first);
  int managers = 0;
  for (SceneObject* o : world->AllObjects()) managers += o->GetComponent<Ads>() != nullptr;
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(Count("Loading banner ad."), 1);
  EXPECT_EQ(Count("Loading interstitial ad."), 1);
  EXPECT_EQ(Count("Loading rewarded ad."), 1);
  EXPECT_EQ(Count("Interstitial ad loaded with response : Furrow House Ads INSERT_ANDROID_HOUSE_INTERSTITIAL, \"Card\" after 0.5 s"), 1);
  EXPECT_EQ(Count("Furrow House Ads Initializing."), 0) << "the network starts once per run";

  LoadScene("Third", false, false);
  Frames(2);
  EXPECT_EQ(manager(), first);
}

TEST_F(AdsTest, ConsentIsAskedOnceAndThePrimaryNetworkStartsOnlyOnceAllowed) {
  LoadScene("Menu", true, false);
  Frames(3);
  EXPECT_NE(world->FindByPath("/Consent Form/Consent"), nullptr);
  EXPECT_FALSE(manager()->statics()._isInitialized.has_value());
  Consent(true);
  Frames(1);
  EXPECT_EQ(manager()->statics()._isInitialized, std::optional<bool>(true));
  EXPECT_EQ(Count("Furrow House Ads consent updated: OBTAINED"), 1);
  EXPECT_EQ(store.GetInt("AdConsent"), 1);

  // The next run finds the answer: no form, and the network starts before consent is asked.
  NewRun();
  lines.clear();
  LoadScene("Menu", true, false);
  Frames(3);
  EXPECT_EQ(world->FindByPath("/Consent Form/Consent"), nullptr);
  const std::vector<std::string> all = DebugLines();
  ASSERT_GE(all.size(), 3u);
  const std::vector<std::string> start(all.begin(), all.begin() + 3);
  EXPECT_EQ(start, (std::vector<std::string>{"Furrow House Ads Initializing.", "Furrow House Ads gathering consent.",
                                             "Furrow House Ads consent updated: OBTAINED"}));

  // Declined: asked once as well, and the primary network never starts.
  NewRun();
  store.SetInt("AdConsent", 0);
  LoadScene("Menu", true, false);
  Frames(2);
  Consent(false);
  Frames(3);
  EXPECT_FALSE(manager()->statics()._isInitialized.has_value());
  EXPECT_EQ(store.GetInt("AdConsent"), 2);
}

TEST_F(AdsTest, AFailedStartCanBeRetriedAndAStartUnderWayIsNotRepeated) {
  store.SetInt("AdConsent", 1);
  services->ads.primary.failInitialization = true;
  LoadScene("Menu", true, false);
  Frames(3);
  EXPECT_FALSE(manager()->statics()._isInitialized.has_value());
  EXPECT_EQ(Errors().front(), "Furrow House Ads initialization failed.");
  EXPECT_EQ(Count("Furrow House Ads Initializing."), 1) << "consent's own attempt came while the first was under way";

  services->ads.primary.failInitialization = false;
  manager()->InitializeMobileAds();
  manager()->InitializeMobileAds();
  EXPECT_EQ(manager()->statics()._isInitialized, std::optional<bool>(false));
  Frames(1);
  EXPECT_EQ(manager()->statics()._isInitialized, std::optional<bool>(true));
  EXPECT_EQ(Count("Furrow House Ads Initializing."), 2);
  EXPECT_EQ(Count("Furrow House Ads initialization complete."), 1);
}

TEST_F(AdsTest, FullScreenAdsThatAreNotReadyFallBackToTheVideoPlacements) {
  config.fillRate = 0;  // the primary network fills nothing
  NewRun();
  Started(true);
  EXPECT_FALSE(manager()->_interstitialAd);
  EXPECT_TRUE(services->ads.video.loaded("Android_Interstitial"));

  lines.clear();
  manager()->InterstitialShowAd();
  Frames(1);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Interstitial ad is not ready yet."}));
  EXPECT_TRUE(services->ads.video.showing());
  CloseCard(10);
  EXPECT_FALSE(services->ads.video.showing());

  manager()->RewardedShowAd();
  Frames(1);
  EXPECT_EQ(Count("Rewarded ad is not ready yet."), 1);
  EXPECT_TRUE(services->ads.video.showing());
  EXPECT_TRUE(Errors().size() == 1) << "a rewarded ad not ready is no error";
}

TEST_F(AdsTest, RewardsArePaidToTheHubOfTheSceneOnlyForAWatchedAd) {
  Started(true);
  GameUI& h = *hub();
  const int money = h.myMoney;
  // The game waits paused for the player's choice: a refill stays under way on half a tank.
  h.fuelAmount = 0.5f;

  // The primary rewarded card, watched through: the kind set last decides what is paid.
  manager()->SetVideoAds(1);
  manager()->RewardedShowAd();
  CloseCard(12);
  EXPECT_EQ(h.myMoney, money + 2000);
  Frames(8);  // the next rewarded ad loads after the close
  ASSERT_TRUE(manager()->_rewardedAd && manager()->_rewardedAd->CanShowAd());
  manager()->SetVideoAds(2);
  manager()->RewardedShowAd();
  CloseCard(12);
  // The doubled refill (its half-rate flag is the hub's own): refilling, and no money.
  EXPECT_TRUE(h.refilling);
  EXPECT_EQ(h.myMoney, money + 2000);

  // The video network: skipped pays nothing but reloads both placements; completed pays.
  h.refilling = false;
  Frames(8);  // loads still under way land first
  const int rewarded_loads = services->ads.video.loadsAsked("Android_Rewarded");
  const int interstitial_loads = services->ads.video.loadsAsked("Android_Interstitial");
  manager()->SetVideoAds(2);
  manager()->RewardedVideoAdShow();
  CloseCard(6);
  EXPECT_EQ(CloseCaption(), "") << "the card has gone";
  EXPECT_FALSE(h.refilling) << "skipped";
  EXPECT_EQ(services->ads.video.loadsAsked("Android_Rewarded"), rewarded_loads + 1);
  EXPECT_EQ(services->ads.video.loadsAsked("Android_Interstitial"), interstitial_loads + 1);
  EXPECT_FALSE(services->ads.video.loaded("Android_Rewarded"));
  Frames(6);
  EXPECT_TRUE(services->ads.video.loaded("Android_Rewarded"));

  manager()->RewardedVideoAdShow();
  Frames(22);
  EXPECT_EQ(CloseCaption(), "CLOSE");
  CloseCard(0);
  EXPECT_TRUE(h.refilling) << "videoAds 2: the doubled refill";
  EXPECT_EQ(h.myMoney, money + 2000);

  // A watched interstitial video pays nothing.
  h.refilling = false;
  const int before = h.myMoney;
  manager()->SetVideoAds(1);
  manager()->_interstitialAd.reset();
  manager()->InterstitialShowAd();
  CloseCard(22);
  EXPECT_EQ(h.myMoney, before);
  EXPECT_FALSE(h.refilling);
}

TEST_F(AdsTest, ARewardedAdWatchedInTheMenuPaysNothing) {
  Started(false);
  manager()->SetVideoAds(1);
  manager()->RewardedShowAd();
  CloseCard(12);
  EXPECT_EQ(Count("Rewarded ad granted a reward: 10 coins"), 1);
  EXPECT_EQ(Count("Rewarded ad full screen content closed."), 1);
}

TEST_F(AdsTest, DebugLinesAreWrittenExactlyWithTheSwitchOnAndErrorsEitherWay) {
  const std::vector<std::string> expected = {
      "Furrow House Ads Initializing.",
      "Furrow House Ads gathering consent.",
      "Furrow House Ads consent updated: OBTAINED",
      "Creating banner view, in position: 1",
      "Banner view created.",
      "Loading banner ad.",
      "Loading interstitial ad.",
      "Loading rewarded ad.",
      "Furrow House Ads initialization complete.",
      "Banner view loaded an ad with response : Furrow House Ads banner INSERT_ANDROID_HOUSE_BANNER, \"Banner\" after 0.5 s",
      "Interstitial ad loaded with response : Furrow House Ads INSERT_ANDROID_HOUSE_INTERSTITIAL, \"Card\" after 0.5 s",
      "Rewarded ad loaded with response : Furrow House Ads INSERT_ANDROID_HOUSE_REWARDED, \"Card\" after 0.5 s",
      "Banner view recorded an impression.",
      "Banner view paid 0 XXX.",
      "Showing interstitial ad.",
      "Interstitial ad full screen content opened.",
      "Interstitial ad recorded an impression.",
      "Interstitial ad paid 0 XXX.",
      "Interstitial ad full screen content closed.",
      "Destroying interstitial ad.",
      "Loading interstitial ad.",
      "Rewarded ad full screen content opened.",
      "Rewarded ad recorded an impression.",
      "Rewarded ad paid 0 XXX.",
      "Interstitial ad loaded with response : Furrow House Ads INSERT_ANDROID_HOUSE_INTERSTITIAL, \"Card\" after 0.5 s",
      "Rewarded ad granted a reward: 10 coins",
      "Rewarded ad full screen content closed.",
      "Destroying rewarded ad.",
      "Loading rewarded ad.",
      "Hiding banner view.",
      "Showing banner view.",
      "Destroying banner view.",
      "Destroying interstitial ad.",
      "Interstitial ad is not ready yet.",
  };
  for (bool debug : {true, false}) {
    SCOPED_TRACE(debug ? "DebugLogOn" : "off");
    NewRun();
    store.SetInt("AdConsent", 1);
    lines.clear();
    LoadScene("Menu", true, false, debug);
    Frames(8);
    manager()->InterstitialShowAd();
    CloseCard(12);
    manager()->RewardedShowAd();
    CloseCard(12);
    manager()->BannerHideAd();
    manager()->BannerShowAd();
    manager()->BannerDestroyAd();
    manager()->InterstitialDestroyAd();
    manager()->InterstitialShowAd();  // none loaded: the video placement instead
    Frames(1);
    EXPECT_EQ(DebugLines(), debug ? expected : std::vector<std::string>{});
    EXPECT_EQ(Errors(), std::vector<std::string>{"Interstitial ad is not ready yet."});
    int shown = 0;
    for (const Line& l : lines) shown += l.text == "Showing rewarded ad.";
    EXPECT_EQ(shown, 1) << "written whatever the switch says";
    EXPECT_TRUE(services->ads.video.showing());
  }
}

}  // namespace
}  // namespace furrow::test
