// A scroll view: its content shows and takes taps only inside its window, a drag moves it with
// the finger and the mouse wheel by notches, never past either end.
#include <string>

#include "platform/input/gamepad.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "ui_fixture.h"

namespace furrow::test {
namespace {

// A window 200 × 100 at the screen's centre over a column of six 40-high buttons, 10 apart
// (290 high: it scrolls 190).
std::string Screen() {
  std::string items;
  for (int i = 0; i < 6; ++i)
    items += std::string(i ? ", " : "") + R"({"name": "B)" + std::to_string(i) + R"(", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [200, 40]}}, {"type": "Image"},
      {"type": "Button", "fields": {"onClick": [{"target": "/Game", "method": "OpRecorder.Press"}]}}]})";
  return R"([{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "PadNavigation"}], "children": [
    {"name": "Window", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
      {"type": "Image", "fields": {"color": [0, 0, 0, 0]}},
      {"type": "ScrollView"},
      {"type": "FlowLayout", "fields": {"direction": "Column", "wrap": false, "spacing": [0, 10]}}],
     "children": [)" + items + "]}]}]";
}

using ScrollTest = UiFixture;

TEST_F(ScrollTest, ContentShowsInTheWindowAndScrollsWithinItsEnds) {
  Load(Screen());
  Frame();
  Frame();
  ScrollView& view = *Find("/Canvas/Window").GetComponent<ScrollView>();
  EXPECT_FLOAT_EQ(view.range(), 190);
  // The window spans y 310..410; B0 fills its top (370..410), B4 lies below it (170..210).
  EXPECT_EQ(ui.Raycast({640, 390}), &Find("/Canvas/Window/B0"));
  EXPECT_EQ(ui.Raycast({640, 200}), nullptr);
  for (const UiDrawItem& item : ui.drawList())
    if (&item.component->sceneObject() == &Find("/Canvas/Window/B4")) {
      ASSERT_TRUE(item.clip.has_value());
      EXPECT_EQ(*item.clip, Rect(540, 310, 200, 100));
    }
  // A finger dragging 100 up moves the content 100 up: B3 (220..260) comes to 320..360.
  world.input().TouchDown(0, {640, 320});
  Frame();
  world.input().TouchMove(0, {640, 420});
  Frame();
  world.input().TouchUp(0);
  Frame();
  EXPECT_FLOAT_EQ(view.offset, 100);
  EXPECT_EQ(ui.Raycast({640, 350}), &Find("/Canvas/Window/B3"));
  EXPECT_TRUE(recorder->calls.empty()) << "a drag is no tap";
  // Two notches towards the player scroll down, to the end and no further.
  world.input().AddScroll(-2);
  world.input().SetMousePosition({640, 350});
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(view.offset, 190);
  EXPECT_EQ(ui.Raycast({640, 330}), &Find("/Canvas/Window/B5"));
  Tap({640, 330});
  EXPECT_EQ(recorder->calls.size(), 1u);
  world.input().AddScroll(10);
  Frame();
  EXPECT_FLOAT_EQ(view.offset, 0);
}

// With a pad, the focus moves down the list and the window follows it; the window itself is
// no stop.
TEST_F(ScrollTest, ThePadsFocusScrollsItsControlIntoView) {
  Load(Screen());
  Gamepad& pad = world.input().pad();
  pad.SetConnected(true);
  Frame();
  Frame();
  ScrollView& view = *Find("/Canvas/Window").GetComponent<ScrollView>();
  // Frames as the presenters run them, with the pad's moves after the pointers.
  auto frame = [&] {
    Frame();
    ui.Navigate(world);
  };
  auto press = [&](PadButton b) {
    pad.SetButton(b, true);
    frame();
    pad.SetButton(b, false);
    frame();
  };
  press(PadButton::DpadDown);  // the first press takes the focus
  for (int i = 0; i < 8 && ui.focused() != Find("/Canvas/Window/B5").GetComponent<Selectable>(); ++i) press(PadButton::DpadDown);
  ASSERT_EQ(ui.focused(), Find("/Canvas/Window/B5").GetComponent<Selectable>());
  EXPECT_FLOAT_EQ(view.offset, 190);
  EXPECT_EQ(ui.Raycast({640, 330}), &Find("/Canvas/Window/B5"));
  for (int i = 0; i < 8 && ui.focused() != Find("/Canvas/Window/B0").GetComponent<Selectable>(); ++i) press(PadButton::DpadUp);
  EXPECT_FLOAT_EQ(view.offset, 0);
}

}  // namespace
}  // namespace furrow::test
