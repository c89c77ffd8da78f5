#pragma once
// The game hub: one per game map, on the main camera's object. It holds the play state that
// the vehicles and the HUD share (play/play_state.h) and runs the hub's own rules:
// - at creation it publishes itself and waits paused for the player (or resumes a saved game
//   at once) with the stored control set on screen;
// - on its first frame it switches the audio listener on once half a second of play has run;
// - every frame it writes the HUD texts, grows wood, collects the animals' products, guides the
//   tutorial on the minimap, burns or refills the fuel and drives the loading bar;
// - its level-flow operations (level_flow.cpp) pause and resume, refuel from the pause menu,
//   choose the controls and the seed, and restart or leave the map behind a fade.
#include <memory>
#include <string>

#include "platform/runtime/task.h"
#include "platform/scene/declaration.h"
#include "play/component_refs.h"
#include "play/play_state.h"
#include "vehicles/full_map_switch.h"

namespace furrow {

struct SceneLoadOperation;
class World;

// The shop's line for an offer not bought yet.
std::string ShopPriceText(int price);

class GameUI : public PlayState, public FullMapSwitch {
 public:
  // This world's hub, as the hub (folders below this one see it as PlayState::manager).
  struct PublishedHub {
    GameUI* in(const World& world) const;
  };
  static constexpr PublishedHub manager{};

  // Scene changes: at once, or faded out behind the loading bar.
  void LoadedLevel(int number);    // loads scene `number` now, without fade or bar
  void RestLevel();                // the map again
  void MenuLevel();                // back to the menu (scene 0), after an interstitial
  Task LoadLevelGame(float waitTime, int number);  // waits `waitTime` game seconds, then loads
  Task LoadLevelAsync(int number);                 // the load behind the loading bar
  // The mission flag: driving is blocked while a mission starts.
  void StartCurrentMission();
  void CancelCurrentMission();
  void ShowMap(bool active) override;
  bool FullMapShown() const override { return ShowingMap; }
  // Pause and play.
  void PuasedLevel();
  void ResumeLevel();
  void RefillPauseLevel();  // 500 money: resume with a refill
  void TapToStart();        // play, with no panel touched
  // Choices.
  void SelectControlMode(std::string mode);  // "WheelSteer", "Buttons" or "Accel"
  void SelectSeedType(int current);          // 1 wheat, 2 corn
  void VideoAdsTest();
  // The shop (shop.cpp): browse the offers, buy the one on show.
  void NextVehicle();
  void PreviousVehicle();
  void BuyVehicle();
  // A bought offer: marked, woken in the map, and driveable when it is a vehicle (the saved
  // game replays this for every offer it finds bought).
  void AddBoughtVehicle(VehicleSetting& offer);
  // Trades (trading.cpp).
  void BuyFarm();          // 50000 for the field on offer
  void LoadTrailerWood();  // a full stack onto the driven vehicle's empty trailer
  void BuyCows();
  void BuyChikens();
  void BuySheeps();
  void SellMilk();
  void SellEgges();
  void SellCheese();
  void RefillInGame();           // 500 money
  void RefillingFuel();          // free, with an interstitial
  void RefillingFuel2x();        // asks for a rewarded video
  void RewardRefillingFuel2x();  // its reward: a refill that then burns at half rate
  void GetFreeMoney();           // asks for a rewarded video
  void RewardFreeCoin();         // its reward: 2000
  void SaveGame();               // the save button's answer once the game is written
  void SaveFailed();             // ... and when it could not be (the button stays pressable)

  // The reward kinds of a rewarded video.
  static constexpr int kRewardMoney = 1;
  static constexpr int kRewardDoubleRefill = 2;

  // Shown when a rewarded video is asked for and none can play.
  Ref<SceneObject> noVideoPanel;

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Declare(Declaration<GameUI>& d);

 private:
  bool FuelOff = false;  // the out-of-fuel panel has opened for the current empty tank
  bool Fuel2X = false;   // half-rate burn after a rewarded double refill
  float woodTimer = 25;  // seconds to the next unit of wood
  std::shared_ptr<SceneLoadOperation> sceneLoadingOperation;  // the load behind the bar
  bool ShowingMap = false;
  float animalsTimer = 15;  // seconds to the animals' next products

  Task EnableListenerWhenPlaying();
  // Starts loading scene `number`, held back until the loading bar lets it in.
  void StartHeldLoad(int number);
  // Shows one of the three on-screen control sets ("WheelSteer", "Buttons", "Accel").
  void ShowControlSet(const std::string& set);
  // The master volume as the sound setting says (on unless the player muted the game).
  void RestoreVolume();
  void SetMasterVolume(float volume);
  void SetBlur(bool on);
  void WriteTexts();
  void BurnFuel(float dt);
  void WritePauseStatistics();
  void ShowOffer(int step);
  void BuyAnimal(int& count, int price);
  void SellProduct(int& stock, int price);
  void RequestRewardedAd(int kind);
};

}  // namespace furrow
