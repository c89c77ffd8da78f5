#pragma once
// The UI scale: how much larger than its designed size the UI is drawn. The player picks 75 to
// 200 %, or automatic.
//
// Automatic keeps a canvas unit at least as large on the screen as it is in a 1280 x 720
// window of an ordinary desktop screen (96 pixels an inch): a canvas that scales with the
// window shrinks with a small window or on a small, dense screen, and there automatic makes it
// up, to at most 200 %; on larger windows the canvas scaling alone is enough (100 %). The
// screen's physical density counts where the system tells it; otherwise its points stand in
// for it (96 points an inch, so a screen of two pixels a point counts as 192 pixels an inch).
namespace furrow {

// What the UI is laid out for: the screen in pixels and the player's choice.
struct UiScreen {
  int width = 1280, height = 720;
  float dpiScale = 1;     // pixels per point
  float physicalDpi = 0;  // pixels per inch as the system reports it, 0 when unknown
  float uiScale = 1;      // the player's choice: 0 automatic, else 0.75..2
};

inline constexpr float kMinUiScale = 0.75f, kMaxUiScale = 2.0f;

// The scale for a canvas whose own scaling to the screen gives `canvas_scale` pixels a unit.
float UiScaleFor(const UiScreen& screen, float canvas_scale);

}  // namespace furrow
