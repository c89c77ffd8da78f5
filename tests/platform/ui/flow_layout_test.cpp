// Flows, plates that fit their text, compact forms and the UI scale: items in lines that wrap
// where the room ends, lines that stack away from the edge they are aligned to, widgets beside
// a flow placed by it, plates as large as their captions and never larger than their parent,
// another place for an element on a small canvas, and a canvas drawn larger by the UI scale.
#include <string>

#include "platform/ui/canvas.h"
#include "platform/ui/text_metrics.h"
#include "ui_fixture.h"

namespace furrow::test {
namespace {

class FlowTest : public UiFixture {
 protected:
  // Loads a screen in place of the last one.
  void Reload(const std::string& ui_objects) {
    for (const char* root : {"/Canvas", "/Game"})
      while (SceneObject* old = world.FindByPath(root)) {
        world.Destroy(*old);
        world.RunFrame(0.02f);
      }
    Load(ui_objects);
  }
};

// The screen rectangle of an element: left, bottom, width, height in pixels.
Rect ScreenRect(SceneObject& o) {
  const auto c = o.GetComponent<RectTransform>()->GetScreenCorners();
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

std::string Box(const char* name, float w, float h, const char* extra = "") {
  return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [)" +
         std::to_string(w) + ", " + std::to_string(h) + "]}}, {\"type\": \"Image\"}" + extra + "]}";
}

// Five 100 × 40 boxes in a 300 × 200 flow at the canvas's lower-left corner (10 apart).
std::string FlowScreen(const char* direction, const char* alignment) {
  std::string boxes;
  for (int i = 0; i < 5; ++i) boxes += (i ? ", " : "") + Box(("B" + std::to_string(i)).c_str(), 100, 40);
  return std::string(R"([{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Flow", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [300, 200]}},
      {"type": "FlowLayout", "fields": {"direction": ")") + direction + R"(", "alignment": ")" + alignment +
         R"(", "spacing": [10, 10]}}],
     "children": [)" + boxes + "]}]}]";
}

TEST_F(FlowTest, LinesWrapWhereTheRoomEndsAndStackAwayFromTheirEdge) {
  struct Case {
    const char* direction;
    const char* alignment;
    Vector2 b0, b2, b4;  // lower-left corners
  };
  const Case cases[] = {
      // Rows of two (a third would need 320): from the top down, items from the left.
      {"Row", "UpperLeft", {0, 160}, {0, 110}, {0, 60}},
      // Against the right edge: a row of two spans 210.
      {"Row", "UpperRight", {90, 160}, {90, 110}, {200, 60}},
      // Aligned to the bottom, the first row stays at the bottom and the next go up.
      {"Row", "LowerLeft", {0, 0}, {0, 50}, {0, 100}},
      {"Row", "MiddleCenter", {45, 130}, {45, 80}, {100, 30}},
      // Columns of four (a fifth would need 240): the first at the left, the next rightwards.
      {"Column", "UpperLeft", {0, 160}, {0, 60}, {110, 160}},
      // Aligned to the right edge, the first column is there and the next is left of it.
      {"Column", "UpperRight", {200, 160}, {200, 60}, {90, 160}},
      // Aligned to the bottom, a short column sits at the bottom too.
      {"Column", "LowerLeft", {0, 150}, {0, 50}, {110, 0}},
  };
  for (const Case& c : cases) {
    Reload(FlowScreen(c.direction, c.alignment));
    Layout();
    const std::string what = std::string(c.direction) + " " + c.alignment;
    EXPECT_EQ(ScreenRect(Find("/Canvas/Flow/B0")).min(), c.b0) << what;
    EXPECT_EQ(ScreenRect(Find("/Canvas/Flow/B2")).min(), c.b2) << what;
    EXPECT_EQ(ScreenRect(Find("/Canvas/Flow/B4")).min(), c.b4) << what;
    EXPECT_EQ(ScreenRect(Find("/Canvas/Flow/B4")).size(), Vector2(100, 40)) << what;
  }
}

TEST_F(FlowTest, AFlowOfWidgetsBesideItPlacesThemAndAHiddenOneLeavesNoGap) {
  // A row at the top-right corner, at most 200 wide, that places the three widgets beside it
  // and is as large as its lines; one of them is a column of two more.
  Load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Row", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                           "anchoredPosition": [-10, -10], "sizeDelta": [0, 0]}},
      {"type": "FitContent", "fields": {"maxSize": [200, 0]}},
      {"type": "FlowLayout", "fields": {"alignment": "UpperRight", "spacing": [10, 10],
        "items": ["/Canvas/A", "/Canvas/Column", "/Canvas/C"]}}]},
    {"name": "Column", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [0, 0]}},
      {"type": "FitContent"},
      {"type": "FlowLayout", "fields": {"direction": "Column", "spacing": [4, 4], "items": ["/Canvas/D", "/Canvas/E"]}}]},
    )" + Box("A", 100, 50) + ", " + Box("C", 80, 50) + ", " + Box("D", 60, 20) + ", " + Box("E", 60, 20) + "]}]");
  Layout(1280, 720);
  // A and the column (60 × 44) fill the first row; C wraps into the second, against the right.
  EXPECT_EQ(ScreenRect(Find("/Canvas/Row")), Rect(1100, 600, 170, 110));
  EXPECT_EQ(ScreenRect(Find("/Canvas/A")), Rect(1100, 660, 100, 50));
  EXPECT_EQ(ScreenRect(Find("/Canvas/D")), Rect(1210, 690, 60, 20));
  EXPECT_EQ(ScreenRect(Find("/Canvas/E")), Rect(1210, 666, 60, 20));
  EXPECT_EQ(ScreenRect(Find("/Canvas/C")), Rect(1190, 600, 80, 50));
  // Without the column, A and C share one row.
  Find("/Canvas/Column").SetActive(false);
  Layout(1280, 720);
  EXPECT_EQ(ScreenRect(Find("/Canvas/Row")), Rect(1080, 660, 190, 50));
  EXPECT_EQ(ScreenRect(Find("/Canvas/A")), Rect(1080, 660, 100, 50));
  EXPECT_EQ(ScreenRect(Find("/Canvas/C")), Rect(1190, 660, 80, 50));
}

TEST_F(FlowTest, ADialogsColumnTakesARowOfItsOwnButtons) {
  // A card as tall as its column: a title, then a row that places two of the card's children
  // (the column leaves them to the row, which stands in their place).
  Load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Card", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [300, 0]}}, {"type": "Image"},
      {"type": "FitContent", "fields": {"horizontal": false}},
      {"type": "FlowLayout", "fields": {"direction": "Column", "alignment": "UpperCenter", "spacing": [10, 10],
        "padding": {"left": 10, "right": 10, "top": 10, "bottom": 10}}}],
     "children": [
      )" + Box("Title", 280, 40) + R"(,
      {"name": "Buttons", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [0, 0]}}, {"type": "FitContent"},
        {"type": "FlowLayout", "fields": {"spacing": [20, 0], "items": ["/Canvas/Card/OK", "/Canvas/Card/Cancel"]}}]},
      )" + Box("OK", 100, 50) + ", " + Box("Cancel", 100, 50) + "]}]}]");
  Layout();
  // 10 + 40 + 10 + 50 + 10 high, centred on the screen; the row centred under the title.
  EXPECT_EQ(ScreenRect(Find("/Canvas/Card")), Rect(490, 300, 300, 120));
  EXPECT_EQ(ScreenRect(Find("/Canvas/Card/Title")), Rect(500, 370, 280, 40));
  EXPECT_EQ(ScreenRect(Find("/Canvas/Card/OK")), Rect(530, 310, 100, 50));
  EXPECT_EQ(ScreenRect(Find("/Canvas/Card/Cancel")), Rect(650, 310, 100, 50));
}

TEST_F(FlowTest, APlateGrowsWithItsCaptionAndStaysInsideItsParent) {
  const TextMetrics metrics;
  const std::string caption = "HAND BRAKE";
  const float one_line = metrics.Width(caption, 20, true), word = metrics.Width("BRAKE", 20, true);
  ASSERT_GT(one_line, 60);
  auto screen = [&](bool wrap) {
    return std::string(R"([{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Button", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [60, 30]}}, {"type": "Image"}, {"type": "FitContent"}],
       "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-16, -6]}},
         {"type": "Text", "fields": {"text": ")") + caption + R"(", "fontSize": 20, "fontStyle": "Bold", "wrap": )" +
           (wrap ? "true" : "false") + R"(}}]}]},
      {"name": "Card", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [900, 100]}}, {"type": "Image"},
        {"type": "FitContent", "fields": {"horizontal": false, "maxSize": [-40, -40]}}]}]}])";
  };
  Load(screen(false));
  Layout();
  // One line: the plate is the caption and its insets wide; its height stays its own.
  EXPECT_NEAR(ScreenRect(Find("/Canvas/Button")).width, one_line + 16, 0.01f);
  EXPECT_NEAR(ScreenRect(Find("/Canvas/Button")).height, 30, 0.01f);
  // The card keeps its own width while the canvas has room, and on a narrow one leaves 40.
  EXPECT_NEAR(ScreenRect(Find("/Canvas/Card")).width, 900, 0.01f);
  Layout(640, 720);  // a canvas 640 / 0.707 = 905 units wide
  const float s = Find("/Canvas").GetComponent<Canvas>()->scaleFactor();
  EXPECT_NEAR(ScreenRect(Find("/Canvas/Card")).width, 640 - 40 * s, 0.01f);

  Reload(screen(true));
  Layout();
  // A wrapping caption keeps the plate as wide as its longest word and takes two lines.
  EXPECT_NEAR(ScreenRect(Find("/Canvas/Button")).width, std::max(60.0f, word + 16), 0.01f);
  EXPECT_NEAR(ScreenRect(Find("/Canvas/Button")).height, TextMetrics::Height(2, 20) + 6, 0.01f);
}

TEST_F(FlowTest, ASmallCanvasPicksTheFirstFormThatHoldsIt) {
  Load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Map", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                           "anchoredPosition": [-16, -16], "sizeDelta": [200, 200]}},
      {"type": "Image"},
      {"type": "CompactForm", "fields": {"forms": [
        {"maxHeight": 400, "sizeDelta": [100, 100], "anchoredPosition": [-8, -8]},
        {"maxWidth": 900, "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [8, -8]}]}}]}]}])");
  struct Case {
    float uiScale;
    int w, h;
    Rect map;  // in canvas units from the lower-left corner
  };
  const Case cases[] = {
      {1, 1280, 720, {1064, 504, 200, 200}},
      {2, 1280, 720, {532, 252, 100, 100}},   // 640 × 360 units: short
      {1, 720, 1280, {8, 1072, 200, 200}},    // 720 × 1280 units: narrow
      {1.5f, 1280, 720, {8, 272, 200, 200}},  // 853 × 480 units: narrow, not short
  };
  for (const Case& c : cases) {
    ui.Layout(world, UiScreen{c.w, c.h, 1, 0, c.uiScale});
    const float s = Find("/Canvas").GetComponent<Canvas>()->scaleFactor();
    const Rect r = ScreenRect(Find("/Canvas/Map"));
    const Rect units{r.x / s, r.y / s, r.width / s, r.height / s};
    EXPECT_NEAR(units.x, c.map.x, 0.5f) << c.w << "x" << c.h << " at " << c.uiScale;
    EXPECT_NEAR(units.y, c.map.y, 0.5f) << c.w << "x" << c.h << " at " << c.uiScale;
    EXPECT_NEAR(units.width, c.map.width, 0.01f) << c.w << "x" << c.h << " at " << c.uiScale;
  }
  // The element's own fields stay as loaded.
  EXPECT_EQ(Find("/Canvas/Map").GetComponent<RectTransform>()->sizeDelta, Vector2(200, 200));
}

TEST_F(FlowTest, TheUiScaleDrawsTheCanvasLargerFromTheNextLayoutOn) {
  Load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Corner", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                           "anchoredPosition": [20, -20], "sizeDelta": [200, 100]}},
      {"type": "Image"}]}]},
    {"name": "Fixed", "components": [{"type": "Canvas", "fields": {"followsUiScale": false}}, {"type": "RectTransform"}]}])");
  for (float scale : {1.0f, 2.0f, 0.75f, 1.25f}) {
    ui.Layout(world, UiScreen{1920, 1080, 1, 0, scale});
    EXPECT_FLOAT_EQ(Find("/Canvas").GetComponent<Canvas>()->scaleFactor(), 1.5f * scale);
    const Rect r = ScreenRect(Find("/Canvas/Corner"));
    EXPECT_NEAR(r.x, 30 * scale, 1e-3f);
    EXPECT_NEAR(r.y, 1080 - 180 * scale, 1e-3f);
    EXPECT_NEAR(r.width, 300 * scale, 1e-3f);
    EXPECT_NEAR(r.height, 150 * scale, 1e-3f);
    EXPECT_FLOAT_EQ(Find("/Fixed").GetComponent<Canvas>()->scaleFactor(), 1.5f);
  }
}

TEST(UiScale, AutomaticKeepsAUnitAsLargeAsInAWindowOnADesktopScreen) {
  struct Case {
    UiScreen screen;
    float canvas_scale;
    float expected;
  };
  const Case cases[] = {
      {{1280, 720, 1, 0, 0}, 1, 1},             // the designed size
      {{2560, 1440, 1, 0, 0}, 2, 1},            // a large window needs nothing more
      {{800, 450, 1, 0, 0}, 0.625f, 1.6f},      // a small window makes up for its size
      {{400, 225, 1, 0, 0}, 0.3125f, 2},        // at most twice
      {{2560, 1440, 2, 0, 0}, 2, 1},            // a dense screen in a window of 1280 points
      {{1920, 1080, 1, 157, 0}, 1.5f, 1.1f},    // a 14-inch laptop at full screen
      {{1280, 720, 1, 157, 0}, 1, 1.65f},       // and in a window there
      {{1920, 1080, 1, 12, 0}, 1.5f, 1},        // a report no screen has is no measurement
      {{1280, 720, 1, 0, 1.5f}, 1, 1.5f},       // the player's choice
      {{1280, 720, 1, 0, 3}, 1, 2},             // within what the settings offer
      {{1280, 720, 1, 0, 0.5f}, 1, 0.75f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(UiScaleFor(c.screen, c.canvas_scale), c.expected)
        << c.screen.width << "x" << c.screen.height << " dpi scale " << c.screen.dpiScale << " dpi " << c.screen.physicalDpi
        << " choice " << c.screen.uiScale;
}

}  // namespace
}  // namespace furrow::test
