// Sliders and toggles: pressing or dragging a slider sets its value from the finger's place
// and passes it to the bound operation; toggles flip on a tap and pass their state; toggles of
// a group are exclusive; a slider's fill and handle follow its value.
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

namespace furrow::test {
namespace {

const char* kScreen = R"([{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
  "children": [
    {"name": "Volume", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, 200], "sizeDelta": [400, 40]}},
      {"type": "Slider", "fields": {"minValue": 0, "maxValue": 2, "value": 1,
        "onValueChanged": [{"target": "/Game", "method": "OpRecorder.SetAmount"}],
        "fillRect": "/Canvas/Volume/Fill"}}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Modes", "components": [{"type": "ToggleGroup"}]},
    {"name": "Buttons", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [-200, 0], "sizeDelta": [120, 40]}},
      {"type": "Toggle", "fields": {"isOn": true, "group": "/Canvas/Modes",
        "onValueChanged": [{"target": "/Game", "method": "OpRecorder.SetOn"}]}}]},
    {"name": "Wheel", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, 0], "sizeDelta": [120, 40]}},
      {"type": "Toggle", "fields": {"isOn": false, "group": "/Canvas/Modes"}}]},
    {"name": "Sound", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [200, 0], "sizeDelta": [120, 40]}},
      {"type": "Toggle", "fields": {"isOn": true,
        "onValueChanged": [{"target": "/Game", "method": "OpRecorder.SetOn"}]}}]}]}])";

class Controls : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Load(kScreen);
    Layout();
  }
  Toggle& T(const char* name) { return *Find(std::string("/Canvas/") + name).GetComponent<Toggle>(); }
};

TEST_F(Controls, ASliderFollowsTheFingerAndPassesItsValue) {
  Slider& s = *Find("/Canvas/Volume").GetComponent<Slider>();
  // The track runs from x 440 to 840 at y 560.
  world.input().TouchDown(0, {540, 560});
  Frame();
  EXPECT_FLOAT_EQ(s.value, 0.5f);
  world.input().TouchMove(0, {1000, 600});  // past the end, and off the track
  Frame();
  EXPECT_FLOAT_EQ(s.value, 2);
  world.input().TouchUp(0);
  Frame();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"SetAmount 0.500000", "SetAmount 2.000000"}));
  const RectTransform& fill = *Find("/Canvas/Volume/Fill").GetComponent<RectTransform>();
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 1);
  s.SetValue(0.5f);
  Layout();
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.25f);
  s.interactable = false;
  Tap({800, 560});
  EXPECT_FLOAT_EQ(s.value, 0.5f);
}

TEST_F(Controls, TogglesFlipOnATapAndPassTheirState) {
  Tap(Centre("/Canvas/Sound"));
  EXPECT_FALSE(T("Sound").isOn);
  Tap(Centre("/Canvas/Sound"));
  EXPECT_TRUE(T("Sound").isOn);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"SetOn false", "SetOn true"}));
}

TEST_F(Controls, ToggleGroupsKeepExactlyOneOn) {
  Tap(Centre("/Canvas/Wheel"));
  EXPECT_TRUE(T("Wheel").isOn);
  EXPECT_FALSE(T("Buttons").isOn);
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"SetOn false"}) << "the one turned off reports it";
  // Tapping the one that is on leaves it on: the group has no empty choice.
  Tap(Centre("/Canvas/Wheel"));
  EXPECT_TRUE(T("Wheel").isOn);
  T("Buttons").SetIsOn(true);
  EXPECT_FALSE(T("Wheel").isOn);
}

}  // namespace
}  // namespace furrow::test
