#include "frontend/main_menu.h"

#include <string_view>
#include <utility>

#include "economy/advertising.h"
#include "economy/loading_bar.h"
#include "economy/shown.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/device/device.h"
#include "platform/math/scalar.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/runtime/quit_request.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "play/pad_settings.h"
#include "play/store_keys.h"

namespace furrow {

namespace {

constexpr const char* kGameScene = "GameMap";
constexpr int kMenuScene = 0;
constexpr float kFadeSeconds = 1.5f;
constexpr float kLoadDelaySeconds = 0.4f;
constexpr int kBottomBanner = 0;
// Quality as the store keeps it (1-based): a first start settles on the middle one, erase on
// the best.
constexpr int kFirstStartQuality = 2;
constexpr int kErasedQuality = 3;
// The camera's slow breath: 55 to 65 degrees and back over 40 seconds.
constexpr float kBaseFieldOfView = 55, kFieldOfViewSwing = 10, kFieldOfViewRate = 0.5f;
constexpr const char* kPrivacyPath = "/PrivacyPolicy/privacy.html";

const Color kQualityLit{0.98f, 0.72f, 0.2f, 1};
const Color kQualityIdle{0.62f, 0.58f, 0.5f, 1};

}  // namespace

void MainMenu::Awake() {
  world().clock().timeScale = 1;  // the map may have been left paused

  // A world without a store reads as a fresh one.
  SettingsStore* store = world().Service<SettingsStore>();
  const SettingsStore fresh;
  const SettingsStore& stored = store ? *store : fresh;
  ControlMode = stored.GetString(store_keys::kControlMode, "Buttons");
  QualitySettingMode = stored.GetInt(store_keys::kQualitySettings);
  Sensitivity = stored.GetFloat(store_keys::kSensitivity);
  AudioActive = stored.GetInt(store_keys::kAudioActive);
  MusicActive = stored.GetInt(store_keys::kMusicActive);
  VibrationActive = stored.GetInt(store_keys::kVibrationActive);
  // The desktop's controls too: after an erase the input goes back to every default.
  ApplyStoredControls(world().input(), store);

  // No sensitivity stored yet: the slider and the store start at 1 (the field keeps what it read).
  if (Sensitivity == 0) {
    if (Slider* slider = sensitivitySlider.get()) slider->SetValueWithoutNotify(1);
    if (store) store->SetFloat(store_keys::kSensitivity, 1.0f);
  } else if (Slider* slider = sensitivitySlider.get()) {
    slider->SetValueWithoutNotify(Sensitivity);
  }

  // Nothing stored (a first start, or a value no quality has): the middle level. A stored 1 is
  // the player's choice of the lowest level and stays so.
  if (QualitySettingMode <= 0) {
    QualitySettingMode = kFirstStartQuality;
    if (store) store->SetInt(store_keys::kQualitySettings, QualitySettingMode);
  }
  ApplyQualityLevel(QualitySettingMode - 1);

  ShowControlToggles();

  // Full screen at the device's own resolution, unless the player asked for a window.
  if (Display* display = world().Service<Display>()) display->RequestFullScreen();

  if (Toggle* t = vibrationToggle.get()) t->SetIsOnWithoutNotify(VibrationActive == 0);
  if (Toggle* t = audioToggle.get()) t->SetIsOnWithoutNotify(AudioActive == 0);
  if (Toggle* t = musicToggle.get()) t->SetIsOnWithoutNotify(MusicActive == 0);
  SetMasterVolume(AudioActive != 0 ? 0.0f : 1.0f);
  MuteMusic(MusicActive != 0);
}

void MainMenu::Start() {
  if (Advertising* ads = FindAdvertising(world())) {
    ads->BannerCreateView(kBottomBanner);
    ads->BannerLoadAd(kBottomBanner);
  }
}

void MainMenu::Update() {
  if (sceneLoadingOperation) AdvanceLoadingBar(loadingBar.get(), *sceneLoadingOperation, world().clock().deltaTime());
  if (Camera* camera = sceneObject().GetComponent<Camera>())
    camera->fieldOfView =
        kBaseFieldOfView + math::PingPong(kFieldOfViewRate * static_cast<float>(world().clock().time), kFieldOfViewSwing);
}

void MainMenu::ShowControlToggles() {
  const bool buttons = ControlMode.empty() || ControlMode == "Buttons";
  const bool wheel = ControlMode == "WheelSteer", accel = ControlMode == "Accel";
  if (!buttons && !wheel && !accel) return;  // a mode this menu does not know: left as the scene has it
  if (Toggle* t = ButtonMode.get()) t->SetIsOnWithoutNotify(buttons);
  if (Toggle* t = WheelSteerMode.get()) t->SetIsOnWithoutNotify(wheel);
  if (Toggle* t = AccelMode.get()) t->SetIsOnWithoutNotify(accel);
}

// The store keeps the six settings (and the desktop's own: the window, the controls' bindings,
// the camera and the palette) through a new game; the saved game and the rate dialog's counters
// go. Cleared and written back in one batch, so a crash in between loses no setting.
void MainMenu::NewGame() {
  if (starting_) return;
  if (SettingsStore* store = world().Service<SettingsStore>()) {
    SettingsBatch batch(*store);
    store->DeleteAllExcept({store_keys::kDesktopSettingsPrefixes.begin(), store_keys::kDesktopSettingsPrefixes.end()});
    store->SetFloat(store_keys::kSensitivity, Sensitivity);
    store->SetString(store_keys::kControlMode, ControlMode);
    store->SetInt(store_keys::kQualitySettings, QualitySettingMode);
    store->SetInt(store_keys::kMusicActive, MusicActive);
    store->SetInt(store_keys::kAudioActive, AudioActive);
    store->SetInt(store_keys::kVibrationActive, VibrationActive);
    batch.Commit();
  }
  BeginGameStart();
}

void MainMenu::ContinueGame() {
  if (starting_) return;
  SetShown(DownloadCanvas, false);
  BeginGameStart();
}

// Once the way into the game has begun, a second tap (or an erase) would start a second load
// or pull the store from under the map being loaded: the menu waits for its load instead.
void MainMenu::BeginGameStart() {
  starting_ = true;
  if (Animator* fade = FadeBackGround.get()) fade->SetBool("FadeOut", true);
  StartTask(StartGame(kFadeSeconds));
}

Task MainMenu::StartGame(float waitTime) {
  co_await WaitForSeconds(waitTime);
  StartTask(LoadGameMap());
}

// The map waits at 0.9 until the loading bar has run past the progress (Update); then it
// replaces the menu, and this task ends with it. A load that fails brings the menu back.
Task MainMenu::LoadGameMap() {
  co_await WaitForSeconds(kLoadDelaySeconds);
  if (Advertising* ads = FindAdvertising(world())) ads->InterstitialShowAd();
  sceneLoadingOperation = world().scenes().LoadSceneAsync(kGameScene);
  sceneLoadingOperation->allowSceneActivation = false;
  co_await WaitUntil([this] { return sceneLoadingOperation->isDone && sceneLoadingOperation->progress >= 0.9f; });
  if (!sceneLoadingOperation->failed) co_return;
  sceneLoadingOperation.reset();
  if (Slider* bar = loadingBar.get()) bar->SetValueWithoutNotify(0);
  if (Animator* fade = FadeBackGround.get()) fade->SetBool("FadeOut", false);
  starting_ = false;
}

void MainMenu::EraseSave() {
  if (starting_) return;
  if (SettingsStore* store = world().Service<SettingsStore>()) {
    SettingsBatch batch(*store);
    store->DeleteAll();
    store->SetInt(store_keys::kQualitySettings, kErasedQuality);
    batch.Commit();
  }
  // The display's own choices were erased with the rest: back to a first start's.
  if (Display* display = world().Service<Display>()) {
    display->SetUiScale(0);
    display->SetRenderScaleChoice(0);
    display->SetFrameCap(0);
    display->vSync = true;
  }
  world().scenes().LoadScene(kMenuScene);
}

void MainMenu::SettingActive(bool activePanel) {
  SetShown(DownloadCanvas, false);
  SetShown(settingsPanel, activePanel);
}

void MainMenu::ChooseControlMode(bool isOn, const char* mode) {
  if (!isOn) return;  // the toggle turned off by the one turned on
  ControlMode = mode;
  if (SettingsStore* store = world().Service<SettingsStore>()) store->SetString(store_keys::kControlMode, ControlMode);
}

void MainMenu::ControlModeButtons(bool isOn) { ChooseControlMode(isOn, "Buttons"); }
void MainMenu::ControlModeWheelSteer(bool isOn) { ChooseControlMode(isOn, "WheelSteer"); }
void MainMenu::ControlModeAccel(bool isOn) { ChooseControlMode(isOn, "Accel"); }

void MainMenu::QualitySetting(int quality) {
  ApplyQualityLevel(quality - 1);
  QualitySettingMode = quality;
  if (SettingsStore* store = world().Service<SettingsStore>()) store->SetInt(store_keys::kQualitySettings, quality);
}

void MainMenu::ApplyQualityLevel(int level) {
  Display* display = world().Service<Display>();
  if (!display) return;
  display->SetQualityLevel(level, true);
  for (size_t i = 0; i < qualityButtons.size(); ++i)
    if (Image* button = qualityButtons[i].get())
      button->color = static_cast<int>(i) == display->qualityLevel() ? kQualityLit : kQualityIdle;
}

void MainMenu::EditSensitivity() {
  const Slider* slider = sensitivitySlider.get();
  if (!slider) return;
  Sensitivity = slider->value;
  if (SettingsStore* store = world().Service<SettingsStore>()) store->SetFloat(store_keys::kSensitivity, Sensitivity);
}

void MainMenu::DisableAudioButton(bool isOn) {
  SetMasterVolume(isOn ? 1.0f : 0.0f);
  AudioActive = isOn ? 0 : 1;
  if (SettingsStore* store = world().Service<SettingsStore>()) store->SetInt(store_keys::kAudioActive, AudioActive);
}

void MainMenu::DisableMusicButton(bool isOn) {
  MuteMusic(!isOn);
  MusicActive = isOn ? 0 : 1;
  if (SettingsStore* store = world().Service<SettingsStore>()) store->SetInt(store_keys::kMusicActive, MusicActive);
}

void MainMenu::DisableVibration(bool isOn) {
  VibrationActive = isOn ? 0 : 1;
  if (SettingsStore* store = world().Service<SettingsStore>())
    store->SetInt(store_keys::kVibrationActive, VibrationActive);
}

void MainMenu::ClickRateButton() {
  if (Device* device = world().Service<Device>(); device && devInfo) devInfo->Rate(*device);
}

void MainMenu::ClickMoreButton() {
  if (Device* device = world().Service<Device>(); device && devInfo) devInfo->More(*device);
}

void MainMenu::ShareOnFacebook() { OpenLink(socialPage); }

void MainMenu::OpenPrivacyPolicy() { OpenLink(publisherSite + kPrivacyPath); }

void MainMenu::ClickExitButton() { world().Lasting<QuitRequest>().requested = true; }

void MainMenu::OpenLink(const std::string& url) {
  if (Device* device = world().Service<Device>()) device->OpenURL(url);
}

void MainMenu::MuteMusic(bool muted) {
  if (AudioSource* music = sceneObject().GetComponent<AudioSource>()) music->mute = muted;
}

void MainMenu::SetMasterVolume(float volume) {
  if (AudioService* audio = world().Service<AudioService>()) audio->SetMasterVolume(volume);
}

void MainMenu::Declare(Declaration<MainMenu>& d) {
  d.Field("devInfo", &MainMenu::devInfo)
      .Field("settingsPanel", &MainMenu::settingsPanel)
      .Field("DownloadCanvas", &MainMenu::DownloadCanvas)
      .Field("sensitivitySlider", &MainMenu::sensitivitySlider)
      .Field("loadingBar", &MainMenu::loadingBar)
      .Field("audioToggle", &MainMenu::audioToggle)
      .Field("musicToggle", &MainMenu::musicToggle)
      .Field("vibrationToggle", &MainMenu::vibrationToggle)
      .Field("ButtonMode", &MainMenu::ButtonMode)
      .Field("WheelSteerMode", &MainMenu::WheelSteerMode)
      .Field("AccelMode", &MainMenu::AccelMode)
      .Field("FadeBackGround", &MainMenu::FadeBackGround)
      .Field("ControlMode", &MainMenu::ControlMode)
      .Field("QualitySettingMode", &MainMenu::QualitySettingMode)
      .Field("Sensitivity", &MainMenu::Sensitivity)
      .Field("AudioActive", &MainMenu::AudioActive)
      .Field("MusicActive", &MainMenu::MusicActive)
      .Field("VibrationActive", &MainMenu::VibrationActive)
      .Field("publisherSite", &MainMenu::publisherSite)
      .Field("socialPage", &MainMenu::socialPage)
      .Field("qualityButtons", &MainMenu::qualityButtons)
      .Op("NewGame", &MainMenu::NewGame)
      .Op("ContinueGame", &MainMenu::ContinueGame)
      .Op("EraseSave", &MainMenu::EraseSave)
      .Op("SettingActive", &MainMenu::SettingActive)
      .Op("ControlModeButtons", &MainMenu::ControlModeButtons)
      .Op("ControlModeWheelSteer", &MainMenu::ControlModeWheelSteer)
      .Op("ControlModeAccel", &MainMenu::ControlModeAccel)
      .Op("QualitySetting", &MainMenu::QualitySetting)
      .Op("EditSensitivity", &MainMenu::EditSensitivity)
      .Op("DisableAudioButton", &MainMenu::DisableAudioButton)
      .Op("DisableMusicButton", &MainMenu::DisableMusicButton)
      .Op("DisableVibration", &MainMenu::DisableVibration)
      .Op("ClickRateButton", &MainMenu::ClickRateButton)
      .Op("ClickMoreButton", &MainMenu::ClickMoreButton)
      .Op("ShareOnFacebook", &MainMenu::ShareOnFacebook)
      .Op("OpenPrivacyPolicy", &MainMenu::OpenPrivacyPolicy)
      .Op("ClickExitButton", &MainMenu::ClickExitButton);
}

}  // namespace furrow
