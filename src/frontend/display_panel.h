#pragma once
// The display screen beside the quality buttons (the menu's own): the UI's size (Automatic or
// 75 to 200 %), the 3D image's resolution (the quality level's own or 50 to 100 %), a frame cap
// (30, 60 or none), vertical sync and the colour-blind-safe tints of the fields' states. Each
// change goes to the display at once and into the store.
//
// The two sizes are sliders over steps: step 0 is the automatic choice, the others the sizes of
// `kUiScales` / `kRenderScales`, so a pad's left and right move one step at a time.
#include <vector>

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace furrow {

class Image;
class Slider;
class Text;
class Toggle;

inline constexpr float kUiScales[] = {0, 0.75f, 1, 1.25f, 1.5f, 1.75f, 2};
inline constexpr float kRenderScales[] = {0, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1};
inline constexpr int kFrameCaps[] = {30, 60, 0};  // the frame-cap buttons, in order

class DisplayPanel final : public Component {
 public:
  Ref<Slider> uiScaleSlider;
  Ref<Text> uiScaleValue;
  Ref<Slider> renderScaleSlider;
  Ref<Text> renderScaleValue;
  std::vector<Ref<Image>> frameCapButtons;  // "30 FPS", "60 FPS", "UNLIMITED": the chosen one lit
  Ref<Toggle> vSyncToggle;
  Ref<Toggle> colourSafeToggle;
  Color lit{0.98f, 0.72f, 0.2f, 1};
  Color idle{0.62f, 0.58f, 0.5f, 1};

  void SetUiScale(float step);
  void SetRenderScale(float step);
  void SetFrameCap(int fps);
  void SetVSync(bool on);
  void SetColourSafe(bool on);

  void OnEnable() override;
  // The render scale's automatic choice follows the quality buttons beside it.
  void Update() override;
  static void Declare(Declaration<DisplayPanel>& d);

 private:
  void Keep();
  void ShowValues();
  int shownQuality_ = -1;
};

}  // namespace furrow
