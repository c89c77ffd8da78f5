// Layout: anchors, pivots and offsets in canvas units, scaled from the reference resolution
// to the screen; an element's transform position reads in screen pixels; moving it from code
// moves it; its rotation turns what it covers.
#include "ui_fixture.h"

namespace furrow::test {
namespace {

using LayoutTest = UiFixture;

// A 200 × 100 box 20 units in from the top-left corner, and one stretched across the bottom.
const char* kScreen = R"([{"name": "Canvas", "components": [
    {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}},
    {"type": "RectTransform"}],
  "children": [
    {"name": "Corner", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                           "anchoredPosition": [20, -20], "sizeDelta": [200, 100]}},
      {"type": "Image"}]},
    {"name": "Strip", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                           "anchoredPosition": [0, 10], "sizeDelta": [-40, 50]}},
      {"type": "Image"}]}]}])";

TEST_F(LayoutTest, AnchoredRectanglesFollowTheScreenSize) {
  struct Case {
    int w, h;
    float scale;  // canvas units to pixels
  };
  const Case cases[] = {{1280, 720, 1}, {2560, 1440, 2}, {1920, 1080, 1.5f}, {1280, 1440, 1.4142f}};
  Load(kScreen);
  for (const Case& c : cases) {
    Layout(c.w, c.h);
    const auto corner = Find("/Canvas/Corner").GetComponent<RectTransform>()->GetScreenCorners();
    const float s = c.scale;
    EXPECT_NEAR(corner[1].x, 20 * s, 0.01f) << c.w << "x" << c.h;              // upper-left
    EXPECT_NEAR(corner[1].y, c.h - 20 * s, 0.01f) << c.w << "x" << c.h;
    EXPECT_NEAR(corner[2].x - corner[1].x, 200 * s, 0.01f) << c.w << "x" << c.h;
    EXPECT_NEAR(corner[1].y - corner[0].y, 100 * s, 0.01f) << c.w << "x" << c.h;
    const auto strip = Find("/Canvas/Strip").GetComponent<RectTransform>()->GetScreenCorners();
    EXPECT_NEAR(strip[0].x, 20 * s, 0.01f);
    EXPECT_NEAR(strip[3].x, c.w - 20 * s, 0.01f);
    EXPECT_NEAR(strip[0].y, 10 * s, 0.01f);
  }
}

TEST_F(LayoutTest, TransformPositionReadsInScreenPixelsAndCodeCanMoveIt) {
  Load(kScreen);
  Layout(1920, 1080);
  Transform& corner = Find("/Canvas/Corner").transform();
  EXPECT_NEAR(corner.position().x, 30, 0.01f);  // the pivot: 20 units in, at 1.5 pixels a unit
  EXPECT_NEAR(corner.position().y, 1080 - 30, 0.01f);
  // Code moves it 15 units up (as the gear lever does); the layout keeps it there.
  const Vector3 p = corner.localPosition();
  corner.SetLocalPosition(p + Vector3{0, 15, 0});
  Layout(1920, 1080);
  Layout(1920, 1080);
  EXPECT_NEAR(corner.position().y, 1080 - 30 + 22.5f, 0.01f);
  EXPECT_EQ(Find("/Canvas/Corner").GetComponent<RectTransform>()->anchoredPosition, Vector2(20, -5));
}

// Turning or moving an element from code between two layouts, while the screen changes shape
// (full screen, a resize), still lays it out for the new screen.
TEST_F(LayoutTest, ElementsChangedByCodeFollowANewScreenSize) {
  Load(kScreen);
  Layout(1280, 720);
  Transform& corner = Find("/Canvas/Corner").transform();
  Transform& strip = Find("/Canvas/Strip").transform();
  corner.SetLocalEulerAngles({0, 0, 10});                         // turned, as the steering wheel is
  strip.SetLocalPosition(strip.localPosition() + Vector3{0, 15, 0});  // moved 15 units up
  Layout(1280, 1440);
  const float s = 1.4142f;
  EXPECT_NEAR(corner.position().x, 20 * s, 0.01f);
  EXPECT_NEAR(corner.position().y, 1440 - 20 * s, 0.01f);
  EXPECT_EQ(Find("/Canvas/Corner").GetComponent<RectTransform>()->anchoredPosition, Vector2(20, -20));
  EXPECT_NEAR(strip.position().y, (10 + 15) * s, 0.01f);  // its pivot, on its bottom edge
  EXPECT_EQ(Find("/Canvas/Strip").GetComponent<RectTransform>()->anchoredPosition, Vector2(0, 25));
}

TEST_F(LayoutTest, RotationTurnsWhatAnElementCovers) {
  Load(kScreen);
  SceneObject& corner = Find("/Canvas/Corner");
  corner.GetComponent<RectTransform>()->anchoredPosition = {300, -20};  // its top-left corner at (300, 700)
  Layout();
  const Vector2 right_end{490, 650};  // inside the unturned box, near its right end
  EXPECT_EQ(ui.Raycast(right_end), &corner);
  // Turned 90° clockwise about that corner, the box lies below and left of it instead.
  corner.transform().SetLocalEulerAngles({0, 0, -90});
  Layout();
  EXPECT_EQ(ui.Raycast(right_end), nullptr);
  EXPECT_EQ(ui.Raycast({250, 550}), &corner);
}

}  // namespace
}  // namespace furrow::test
