#pragma once
// The player's display choices that are not the quality level: the UI's size, the 3D image's
// resolution, a frame cap and vertical sync. Kept in the settings store under keys of ours
// (the desktop's "Desktop." prefix, which a new game keeps), read once the window is open and
// written by the settings screen when the player changes one.
#include <string_view>

namespace furrow {

class Display;
class SettingsStore;

namespace display_keys {
inline constexpr std::string_view kUiScale = "Desktop.UIScale";          // float: 0 follows the screen, else 0.75..2
inline constexpr std::string_view kRenderScale = "Desktop.RenderScale";  // float: 0 the quality level's, else 0.5..1
inline constexpr std::string_view kFrameCap = "Desktop.FrameCap";        // int: 0 none, else frames a second
inline constexpr std::string_view kVSync = "Desktop.VSync";              // int: 1 on, 0 off
inline constexpr std::string_view kAll[] = {kUiScale, kRenderScale, kFrameCap, kVSync};
}  // namespace display_keys

// What the store kept, onto the display; a key not kept leaves the display's value as it is.
void LoadDisplaySettings(const SettingsStore& store, Display& display);
// The display's choices, in one batch.
void SaveDisplaySettings(SettingsStore& store, const Display& display);

}  // namespace furrow
