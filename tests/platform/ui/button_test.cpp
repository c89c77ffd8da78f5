// Buttons: a tap on a button runs its bound operation through the target component's
// declaration; a hidden panel, a button that is not interactable (itself or through a canvas
// group) or a tap that ends off the button does nothing; Click() from code obeys the same.
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "support/temp_dir.h"
#include "ui_fixture.h"

namespace furrow::test {
namespace {

// A panel holding a button with a label; the button presses the recorder and hides the panel's
// neighbour "Other".
const char* kScreen = R"([{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
  "children": [
    {"name": "Panel", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [600, 400]}}, {"type": "CanvasGroup"}],
     "children": [
       {"name": "Go", "components": [
          {"type": "RectTransform", "fields": {"anchoredPosition": [100, 50], "sizeDelta": [160, 60]}},
          {"type": "Image"},
          {"type": "Button", "fields": {"onClick": [
             {"target": "/Game", "method": "OpRecorder.Press"},
             {"target": "/Canvas/Other", "method": "SceneObject.SetActive", "argument": false}]}}],
        "children": [{"name": "Label", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Text", "fields": {"text": "Go"}}]}]}]},
    {"name": "Other", "components": [{"type": "RectTransform"}]}]}])";

class Buttons : public UiFixture {
 public:
  void SetUp() override {
    UiFixture::SetUp();
    Load(kScreen);
    Layout();
    button = Find("/Canvas/Panel/Go").GetComponent<Button>();
  }
  Button* button = nullptr;
};

TEST_F(Buttons, ATapOnTheButtonRunsItsBoundOperations) {
  const Vector2 at = Centre("/Canvas/Panel/Go");
  EXPECT_NEAR(at.x, 640 + 100, 0.01f);
  EXPECT_NEAR(at.y, 360 + 50, 0.01f);
  Tap(at);
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"Press"});
  EXPECT_FALSE(Find("/Canvas/Other").activeSelf()) << "SceneObject.SetActive hides the target";
}

TEST_F(Buttons, NothingHappensWhenTheButtonCannotBeUsed) {
  struct Case {
    const char* what;
    std::function<void(Buttons&)> arrange;
  };
  const Case cases[] = {
      {"panel hidden", [](Buttons& t) { t.Find("/Canvas/Panel").SetActive(false); }},
      {"button not interactable", [](Buttons& t) { t.button->interactable = false; }},
      {"group not interactable", [](Buttons& t) { t.Find("/Canvas/Panel").GetComponent<CanvasGroup>()->interactable = false; }},
      {"button disabled", [](Buttons& t) { t.button->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SetUp();
    const Vector2 at = Centre("/Canvas/Panel/Go");
    c.arrange(*this);
    Tap(at);
    EXPECT_TRUE(recorder->calls.empty()) << c.what << " (tap)";
    button->Click();
    EXPECT_TRUE(recorder->calls.empty()) << c.what << " (Click)";
    EXPECT_TRUE(Find("/Canvas/Other").activeSelf()) << c.what;
  }
}

TEST_F(Buttons, ClickFromCodeWorksLikeATap) {
  button->Click();
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"Press"});
  // The automation script finds it through the declaration by name.
  const OpDecl* click = button->Type()->decl.FindOp("Click");
  ASSERT_NE(click, nullptr);
  click->call(button->Type()->fields_of(button), nlohmann::json());
  EXPECT_EQ(recorder->calls.size(), 2u);
}

TEST_F(Buttons, ATapThatSlidesOffTheButtonIsNoClick) {
  const Vector2 at = Centre("/Canvas/Panel/Go");
  world.input().TouchDown(0, at);
  Frame();
  world.input().TouchMove(0, at + Vector2{300, 0});
  Frame();
  world.input().TouchUp(0);
  Frame();
  EXPECT_TRUE(recorder->calls.empty());
  // A tap beside the button hits nothing at all.
  Tap(at + Vector2{0, 100});
  EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(Buttons, ABrokenBindingIsLoggedAndTheOthersStillRun) {
  LogCapture log;
  button->onClick.calls.insert(button->onClick.calls.begin(), UiCall{Ref<SceneObject>(&Find("/Game")), "OpRecorder.NoSuchOp", {}});
  button->onClick.calls.insert(button->onClick.calls.begin(), UiCall{Ref<SceneObject>(&Find("/Game")), "OpRecorder.SetAmount", {}});
  button->Click();
  EXPECT_TRUE(log.Contains("/Canvas/Panel/Go"));
  EXPECT_TRUE(log.Contains("NoSuchOp"));
  EXPECT_TRUE(log.Contains("SetAmount")) << "an operation needing an argument gets none from a button";
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"Press"});
}

}  // namespace
}  // namespace furrow::test
