#pragma once
// The window as the player left it: its place, its windowed size and whether it was in full
// screen (the player's own last choice, F11), kept in the settings store and brought back at
// the next start. A size or --fullscreen on the command line wins over what was kept.
#include <string_view>

#include "platform/app/presenter.h"

namespace furrow {

class SettingsStore;
struct AppOptions;

namespace window_keys {
inline constexpr std::string_view kX = "Window.X";
inline constexpr std::string_view kY = "Window.Y";
inline constexpr std::string_view kWidth = "Window.Width";
inline constexpr std::string_view kHeight = "Window.Height";
inline constexpr std::string_view kFullScreen = "Window.FullScreen";
inline constexpr std::string_view kAll[] = {kX, kY, kWidth, kHeight, kFullScreen};
}  // namespace window_keys

// The window options for this start: the command line's, with what the store kept where the
// command line says nothing.
void ApplyRememberedWindow(const SettingsStore& store, const AppOptions& options, PresenterOptions& window);
// Keeps `placement` (one batch; nothing when it is not known).
void RememberWindow(SettingsStore& store, const WindowPlacement& placement);

}  // namespace furrow
