#pragma once
// The main menu, on the menu camera's object with the menu music's audio source:
// - at creation it reads the settings from the store and puts them on its controls, the
//   renderer's quality level and the sound, and the player's bindings and pad shaping on the
//   input;
// - on its first frame it asks for the advertising banner at the bottom of the screen;
// - new game (the store cleared but for the six settings and the desktop's own), continue and
//   erase (which also puts the display's own choices back); the settings' controls write the
//   store at once (the screens they open are frontend/*_panel.h);
// - starting fades the screen, waits, shows an interstitial and loads "GameMap" behind the
//   loading bar;
// - every frame the camera's field of view breathes slowly between 55 and 65 degrees.
#include <memory>
#include <string>
#include <vector>

#include "frontend/developer_info.h"
#include "platform/runtime/task.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"

namespace furrow {

class Animator;
class AudioSource;
class Image;
class Slider;
class Toggle;
struct SceneLoadOperation;

class MainMenu final : public Component {
 public:
  DeveloperInfoPtr devInfo;
  Ref<SceneObject> settingsPanel;
  Ref<SceneObject> DownloadCanvas;
  Ref<Slider> sensitivitySlider;
  Ref<Slider> loadingBar;
  Ref<Toggle> audioToggle;
  Ref<Toggle> musicToggle;
  Ref<Toggle> vibrationToggle;
  Ref<Toggle> ButtonMode;
  Ref<Toggle> WheelSteerMode;
  Ref<Toggle> AccelMode;
  Ref<Animator> FadeBackGround;
  std::string ControlMode;
  int QualitySettingMode = 1;
  float Sensitivity = 1;
  int AudioActive = 0;
  int MusicActive = 0;
  int VibrationActive = 0;

  // The publisher's pages (our own configuration): the privacy policy lies at
  // "/PrivacyPolicy/privacy.html" under `publisherSite`.
  std::string publisherSite = "https://furrow.example";
  std::string socialPage = "https://furrow.example/community";
  // The quality buttons, lowest first: the one of the running level is lit.
  std::vector<Ref<Image>> qualityButtons;

  void NewGame();
  void ContinueGame();
  void EraseSave();
  void SettingActive(bool activePanel);
  void ControlModeButtons(bool isOn);
  void ControlModeWheelSteer(bool isOn);
  void ControlModeAccel(bool isOn);
  void QualitySetting(int quality);
  void EditSensitivity();
  void DisableAudioButton(bool isOn);
  void DisableMusicButton(bool isOn);
  void DisableVibration(bool isOn);
  void ClickRateButton();
  void ClickMoreButton();
  void ShareOnFacebook();
  void OpenPrivacyPolicy();
  void ClickExitButton();

  // Whether the way into the game has begun (fading, waiting or loading).
  bool starting() const { return starting_; }
  const std::shared_ptr<SceneLoadOperation>& sceneLoading() const { return sceneLoadingOperation; }

  void Awake() override;
  void Start() override;
  void Update() override;
  static void Declare(Declaration<MainMenu>& d);

 private:
  std::shared_ptr<SceneLoadOperation> sceneLoadingOperation;
  bool starting_ = false;

  Task StartGame(float waitTime);
  Task LoadGameMap();
  void BeginGameStart();
  void ChooseControlMode(bool isOn, const char* mode);
  void ApplyQualityLevel(int level);
  void ShowControlToggles();
  void MuteMusic(bool muted);
  void SetMasterVolume(float volume);
  void OpenLink(const std::string& url);
};

}  // namespace furrow
