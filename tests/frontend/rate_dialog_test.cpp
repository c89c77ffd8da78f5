// The rate dialog over many loads of its scene, its answers and what it opens or shares; the
// store links of the configuration record and the menu's buttons that open them.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "frontend/developer_info.h"
#include "frontend/rate_dialog.h"
#include "menu_fixture.h"
#include "platform/device/user_gesture.h"
#include "play/store_keys.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

namespace keys = store_keys;

// The dialog alone in a scene with its panel, loaded again for every "load".
class RateDialogTest : public MenuWorld {
 protected:
  void Load(const std::string& package = "com.furrowfields.farm") {
    const nlohmann::json scene = {
        {"objects",
         {{{"name", "Rate Panel"}},
          {{"name", "Rate Dialog"},
           {"components",
            {{{"type", "RateDialog"},
              {"fields", {{"packageName", package}, {"developerName", "Furrow Fields"}, {"RatePanel", "/Rate Panel"}}}}}}}}}};
    std::string error;
    ASSERT_TRUE(world.scenes().LoadFromJson(scene, "RateTest", &error)) << error;
  }
  RateDialog& Dialog() { return *Object("/Rate Dialog").GetComponent<RateDialog>(); }
  bool PanelShown() { return Object("/Rate Panel").activeSelf(); }
  NullDevice& Device() { return static_cast<NullDevice&>(*services.device); }
  RecordingShare& Share() { return static_cast<RecordingShare&>(*services.share); }
  // Runs `op` as a tap on one of the panel's buttons would (links open only then).
  template <class F>
  void Tapped(F op) {
    UserGesture gesture;
    op();
  }
};

// One row per load, or an answer given on the load before. The counter and the answer are
// read from the store after the load.
TEST_F(RateDialogTest, TheCounterTableOverManyLoads) {
  enum Step { kLoad, kYes, kNo, kLater };
  struct Row {
    Step step;
    bool shown;
    int number, answer;
  } rows[] = {
      {kLoad, false, 1, 0},  // the very first load asks nothing
      {kLoad, true, 2, 0},   {kLoad, true, 3, 0},
      {kLater, false, 3, 3},
      {kLoad, true, 1, 0},   // the count reaches 4: asked again, counted from 1
      {kLoad, true, 2, 0},
      {kNo, false, 2, 2},
      {kLoad, false, 3, 2},  {kLoad, false, 4, 2}, {kLoad, false, 5, 2}, {kLoad, false, 6, 2},
      {kLoad, false, 7, 2},  {kLoad, false, 8, 2}, {kLoad, false, 9, 2},
      {kLoad, true, 1, 0},   // the count reaches 10 after No
      {kLoad, true, 2, 0},   {kLoad, true, 3, 0},  {kLoad, true, 4, 0}, {kLoad, true, 5, 0},
      // Later given once the count has passed 4 counts from the answer.
      {kLater, false, 1, 3},
      {kLoad, false, 2, 3},  {kLoad, false, 3, 3}, {kLoad, true, 1, 0},
      {kLoad, true, 2, 0},   {kLoad, true, 3, 0},  {kLoad, true, 4, 0}, {kLoad, true, 5, 0},
      {kLoad, true, 6, 0},   {kLoad, true, 7, 0},  {kLoad, true, 8, 0}, {kLoad, true, 9, 0},
      {kLoad, true, 10, 0},  {kLoad, true, 11, 0},
      // So does No given past 10: asked again nine loads later.
      {kNo, false, 1, 2},
      {kLoad, false, 2, 2},  {kLoad, false, 3, 2}, {kLoad, false, 4, 2}, {kLoad, false, 5, 2},
      {kLoad, false, 6, 2},  {kLoad, false, 7, 2}, {kLoad, false, 8, 2}, {kLoad, false, 9, 2},
      {kLoad, true, 1, 0},
      {kYes, false, 1, 1},
      // After Yes, never again.
      {kLoad, false, 2, 1},  {kLoad, false, 3, 1}, {kLoad, false, 4, 1}, {kLoad, false, 10, 1},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE("row " + std::to_string(i));
    switch (r.step) {
      case kLoad:
        // A jump in the count stands for loads in between that asked nothing.
        if (store.GetInt(keys::kRateNumber) + 1 < r.number) store.SetInt(keys::kRateNumber, r.number - 1);
        Load();
        break;
      case kYes: Tapped([&] { Dialog().ClickYes(); }); break;
      case kNo: Dialog().ClickNo(); break;
      case kLater: Dialog().ClickRemindMeLater(); break;
    }
    EXPECT_EQ(PanelShown(), r.shown);
    EXPECT_EQ(store.GetInt(keys::kRateNumber), r.number);
    EXPECT_EQ(store.GetInt(keys::kRateDialog), r.answer);
  }
}

TEST_F(RateDialogTest, EachLoadKeepsTheNamesInTheStore) {
  Load("");
  EXPECT_EQ(store.GetString(keys::kPackageName), " ");
  EXPECT_EQ(store.GetString(keys::kDeveloperName), "Furrow Fields");
  Load();
  EXPECT_EQ(store.GetString(keys::kPackageName), "com.furrowfields.farm");
}

TEST_F(RateDialogTest, RatingSharingAndThePublishersGames) {
  Load();
  Tapped([&] { Dialog().ClickYes(); });
  Tapped([&] { Dialog().MoreGames(); });
  EXPECT_EQ(Device().openedUrls,
            (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.furrowfields.farm",
                                      "https://play.google.com/store/search?c=apps&q=pub:Furrow%20Fields"}));
  Dialog().Share();
  ASSERT_EQ(Share().sharedTexts.size(), 1u);
  EXPECT_EQ(Share().sharedTexts[0], "Download this FREE game: \nhttps://play.google.com/store/apps/details?id=com.furrowfields.farm");
  // Without a package name the text still goes, ending with the bare address.
  Load("");
  Dialog().Share();
  EXPECT_EQ(Share().sharedTexts.back(), "Download this FREE game: \nhttps://play.google.com/store/apps/details?id=");
  // Nothing opens without a tap, and Reset clears the store.
  Dialog().RateUs();
  EXPECT_EQ(Device().openedUrls.size(), 2u);
  Dialog().Reset();
  EXPECT_EQ(store.KeyCount(), 0u);
}

TEST_F(RateDialogTest, TheShippedRecordAndItsLinks) {
  std::string error;
  const DeveloperInfoPtr shipped = LoadDeveloperInfo("DeveloperInfo", FURROW_SOURCE_DIR "/assets", error);
  ASSERT_NE(shipped, nullptr) << error;
  EXPECT_EQ(shipped->RateLink(), "https://play.google.com/store/apps/details?id=com.furrowfields.farm");
  EXPECT_EQ(shipped->MoreLink(), "https://play.google.com/store/apps/developer?id=Furrow+Fields");
  EXPECT_EQ(shipped->bannerPosition, BannerPosition::Top);
  for (const std::string* id : {&shipped->adAndroidBanner, &shipped->adAndroidInterstitial, &shipped->adAndroidRewarded})
    EXPECT_TRUE(id->starts_with("INSERT_ANDROID_")) << *id;
  // A new record opens the bare store address when no package is named.
  EXPECT_EQ(DeveloperInfo().RateLink(), "https://play.google.com/store/apps/details?id=");
  // Names stay inside the config folder; a key the record lacks is refused with its place.
  EXPECT_EQ(LoadDeveloperInfo("../scenes/MainMenu", FURROW_SOURCE_DIR "/assets", error), nullptr);
  TempDir dir;
  std::filesystem::create_directories(dir.File("config"));
  std::ofstream(dir.File("config/Bad.json")) << R"({"AndroidAppLinkURL": "https://x.example/", "AndroidAppLinkUrl": "typo"})";
  EXPECT_EQ(LoadDeveloperInfo("Bad", dir.path().string(), error), nullptr);
  EXPECT_NE(error.find("AndroidAppLinkUrl"), std::string::npos) << error;
}

// The menu's own links, pressed as a finger would.
TEST_F(RateDialogTest, TheMenusButtonsOpenTheirPages) {
  OpenMenu();
  Press("/Canvas/Main Panel/Rate");
  Press("/Canvas/Main Panel/More Games");
  Menu()->SettingActive(true);
  Press(std::string(kSettings) + "/Privacy");
  Press(std::string(kSettings) + "/Community");
  Press("/Canvas/Main Panel/Share");
  EXPECT_EQ(Device().openedUrls, (std::vector<std::string>{
                                     "https://play.google.com/store/apps/details?id=com.furrowfields.farm",
                                     "https://play.google.com/store/apps/developer?id=Furrow+Fields",
                                     "https://furrow.example/PrivacyPolicy/privacy.html",
                                     "https://furrow.example/community",
                                 }));
  EXPECT_EQ(Share().sharedTexts.size(), 1u);
}

}  // namespace
}  // namespace furrow::test
