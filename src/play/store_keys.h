#pragma once
// Every key the game keeps in the settings store, in one list: the saved game's, the
// settings', and the rate dialog's. Per-object keys are a prefix followed directly by the
// object's name (no separator: "Pos_X" + "Plow1" is "Pos_XPlow1"), per-offer keys a prefix
// followed by the shop offer's index. Stored files of earlier releases use these exact
// spellings, so they stay as they are.
#include <array>
#include <string>
#include <string_view>

namespace furrow::store_keys {

// The saved game.
inline constexpr std::string_view kSaveGame = "SaveGame";  // 1 once a game has been saved
inline constexpr std::string_view kCurrentTutorial = "CurrentTutorial";
inline constexpr std::string_view kWoodStatus = "WoodStatus";
inline constexpr std::string_view kAnimalCows = "AnimalCows";
inline constexpr std::string_view kAnimalChikens = "AnimalChikens";
inline constexpr std::string_view kAnimalSheeps = "AnimalSheeps";
inline constexpr std::string_view kAnimalMilk = "AnimalMilk";
inline constexpr std::string_view kAnimalEgges = "AnimalEgges";
inline constexpr std::string_view kAnimalCheese = "AnimalCheese";
inline constexpr std::string_view kMyMoney = "MyMoney";
inline constexpr std::string_view kSaveSceneObjects = "SaveSceneObjects";
inline constexpr std::string_view kCurrentVehicle = "CurrentVehicle";  // string: the driven vehicle's name
inline constexpr std::string_view kCameraSwitch = "CameraSwitch";
// Prefixes of per-offer keys.
inline constexpr std::string_view kBoughtVehicle = "BoughtVehicle";
// Prefixes of per-object keys.
inline constexpr std::string_view kPosX = "Pos_X", kPosY = "Pos_Y", kPosZ = "Pos_Z";
inline constexpr std::string_view kRotX = "Rot_X", kRotY = "Rot_Y", kRotZ = "Rot_Z";
inline constexpr std::string_view kCombineHarvestStatus = "CombineHarvestStatus";
inline constexpr std::string_view kTrailerWoodStatus = "TrailerWoodStatus";
inline constexpr std::string_view kTrailerHarvestStatus = "TrailerHarvestStatus";
inline constexpr std::string_view kConnected = "Connected";
inline constexpr std::string_view kConnectedRoot = "ConnectedRoot";
inline constexpr std::string_view kHarvestMode = "HarvestMode";
// Prefixes of per-field keys.
inline constexpr std::string_view kBoughGround = "BoughGround";
inline constexpr std::string_view kGroundStatuse = "GroundStatuse";      // string: the state's name
inline constexpr std::string_view kCurrentFarmStatus = "CurrentFarmStatus";  // 0 none, 1 wheat, 2 corn

// The settings.
inline constexpr std::string_view kControlMode = "ControlMode";  // "Buttons", "WheelSteer" or "Accel"
inline constexpr std::string_view kQualitySettings = "QualitySettings";
inline constexpr std::string_view kSensitivity = "Sensitivity";
inline constexpr std::string_view kAudioActive = "AudioActive";        // 1 = sound off
inline constexpr std::string_view kMusicActive = "MusicActive";        // 1 = menu music muted
inline constexpr std::string_view kVibrationActive = "VibrationActive";  // 1 = vibration off
// The desktop's own settings, under keys of ours ("Window." and later "Desktop."): the window
// as the player left it (platform/app/window_memory.h). A new game keeps them with the six
// settings above; erasing everything clears them.
// The player's answer to the ads' consent form is kept like a setting (platform/ads).
inline constexpr std::string_view kAdConsent = "AdConsent";
inline constexpr std::array<std::string_view, 3> kDesktopSettingsPrefixes = {"Window.", "Desktop.", kAdConsent};
inline constexpr std::string_view kColourSafe = "Desktop.ColourSafe";  // 1: the colour-blind-safe state tints
inline constexpr std::string_view kCameraDistance = "Desktop.CameraDistance";  // float factor (camera_comfort.h)
inline constexpr std::string_view kFieldOfView = "Desktop.FieldOfView";        // float degrees at rest
inline constexpr std::string_view kCameraShake = "Desktop.CameraShake";        // float 0..1
inline constexpr std::string_view kPadDeadZone = "Desktop.PadDeadZone";  // float: share of the stick's travel (pad_settings.h)
inline constexpr std::string_view kPadCurve = "Desktop.PadCurve";        // float: the steering curve's exponent
inline constexpr std::string_view kPadCruise = "Desktop.PadCruise";      // int: 1 a pull of the right trigger latches throttle
// The rate dialog.
inline constexpr std::string_view kRateNumber = "RateNumber";
inline constexpr std::string_view kRateDialog = "RateDialog";
inline constexpr std::string_view kPackageName = "packagename";
inline constexpr std::string_view kDeveloperName = "developername";

// `prefix` followed by an object's or field's name.
inline std::string Of(std::string_view prefix, std::string_view name) {
  std::string key(prefix);
  key += name;
  return key;
}
// `prefix` followed by a shop offer's index.
inline std::string Of(std::string_view prefix, int index) { return Of(prefix, std::to_string(index)); }

}  // namespace furrow::store_keys
