// Pointer hooks: a finger that goes down on an element, drags and lifts delivers pointer
// down, begin drag, drags and end of drag in that order, with positions and a 'used' flag the
// handlers set; a press that never drags gets no end of drag; the hooks take events from the
// element's children too.
#include "platform/ui/pointer_events.h"
#include "ui_fixture.h"

namespace furrow::test {
namespace {

const char* kScreen = R"([{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
  "children": [{"name": "Wheel", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [-300, -100], "sizeDelta": [200, 200]}},
      {"type": "Image"}, {"type": "PointerEvents"}],
    "children": [{"name": "Hub", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [40, 40]}}, {"type": "Image"}]}]}]}])";

class PointerHooks : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Load(kScreen);
    Layout();
    hooks = Find("/Canvas/Wheel").GetComponent<PointerEvents>();
    auto record = [this](const char* name, bool use) {
      return [this, name, use](PointerEventData& e) {
        if (use) e.Use();
        events.push_back(std::string(name) + " " + std::to_string(static_cast<int>(e.position.x)) + "," +
                         std::to_string(static_cast<int>(e.position.y)) + (e.used ? " used" : ""));
      };
    };
    hooks->Add(PointerEventType::PointerDown, record("down", true));
    hooks->Add(PointerEventType::BeginDrag, record("begin", false));
    hooks->Add(PointerEventType::Drag, record("drag", true));
    hooks->Add(PointerEventType::EndDrag, record("end", false));
  }
  PointerEvents* hooks = nullptr;
  std::vector<std::string> events;
};

TEST_F(PointerHooks, DownDragAndEndOfDragArriveInOrder) {
  // The wheel's centre is at (340, 260).
  world.input().TouchDown(0, {340, 300});
  Frame();
  world.input().TouchMove(0, {360, 290});
  Frame();
  world.input().TouchMove(0, {380, 270});
  Frame();
  Frame();  // holding still: no drag event
  world.input().TouchUp(0);
  Frame();
  const std::vector<std::string> expected = {"down 340,300 used", "begin 360,290", "drag 360,290 used",
                                             "drag 380,270 used", "end 380,270"};
  EXPECT_EQ(events, expected);
}

TEST_F(PointerHooks, APressWithoutDragGetsNoEndOfDrag) {
  world.input().TouchDown(0, {345, 262});
  Frame();
  world.input().TouchMove(0, {348, 262});  // under the drag threshold
  Frame();
  world.input().TouchUp(0);
  Frame();
  EXPECT_EQ(events, std::vector<std::string>{"down 345,262 used"});
}

TEST_F(PointerHooks, TheHooksTakeTheirChildrensEventsAndAFingerThatVanishesEndsTheDrag) {
  world.input().TouchDown(3, {340, 260});  // on the hub, a child of the wheel
  Frame();
  world.input().TouchMove(3, {340, 200});
  Frame();
  world.input().ReleaseAll();  // the window lost focus: every finger is lifted
  Frame();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events.front(), "down 340,260 used");
  EXPECT_EQ(events.back(), "end 340,200");
}

TEST_F(PointerHooks, SceneDataTriggersRunBoundOperations) {
  hooks->triggers.push_back({PointerEventType::PointerDown, {}});
  hooks->triggers.back().callback.calls.push_back({Ref<SceneObject>(&Find("/Game")), "OpRecorder.Press", {}});
  Tap({340, 260});
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"Press"});
}

}  // namespace
}  // namespace furrow::test
