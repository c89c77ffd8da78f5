#pragma once
// A check of a scene's UI as the layout leaves it, over the UI tree (not pictures), for every
// screen the tree can show: found from the tree itself, so a panel added later is checked too.
//
// The screens: a canvas's full-screen children and the children it shows later (inactive as
// loaded) are layers, drawn over the rest; its other children share the screen as one layer.
// Within a layer every element shares the room with its neighbours. An element that is
// hidden as loaded is shown in every state of its layer, except that elements in the same
// place under one parent (cards of a stack, a light switch's two faces, the three steering
// sets) are alternatives: the states show each of them in turn.
//
// The problems: an element out of the screen or out of the plate it sits on, two neighbours
// overlapping, a text whose lines do not fit its rectangle; texts smaller than a size; texts
// with too little contrast against the plates behind them (translucent plates counted over a
// white and over a black world, the worse of the two).
#include <functional>
#include <string>
#include <vector>

namespace furrow {
class SceneObject;
class UiSystem;
}  // namespace furrow

namespace furrow::test {

class UiScreens {
 public:
  // Reads the screens of the canvas as it stands now.
  explicit UiScreens(SceneObject& canvas);
  // Runs `check` with each screen shown (the active flags as it needs them; as they were
  // after). `members` are the layer's top elements.
  using Check = std::function<void(const std::string& screen, const std::vector<SceneObject*>& members)>;
  void ForEach(const Check& check);

 private:
  struct Layer {
    std::string name;
    std::vector<SceneObject*> members;
    std::vector<std::vector<SceneObject*>> groups;  // alternatives, or one element hidden as loaded
    size_t states = 1;
  };
  void Collect(SceneObject& o, Layer& layer);
  SceneObject& canvas_;
  std::vector<std::pair<SceneObject*, bool>> loaded_;  // every object's active flag as read
  std::vector<Layer> layers_;
};

// Out of the screen, out of its plate, on a neighbour, or clipped: one line each, by path.
std::vector<std::string> LayoutProblems(const UiSystem& ui, const std::vector<SceneObject*>& members);
// Texts drawn smaller than `min_pixels`.
std::vector<std::string> TextSizeProblems(const std::vector<SceneObject*>& members, float min_pixels);
// Texts with less contrast than `min_ratio` against what is behind them.
std::vector<std::string> ContrastProblems(const std::vector<SceneObject*>& members, float min_ratio);

// The WCAG contrast ratio of two opaque sRGB colours (1 to 21).
float ContrastRatio(float r1, float g1, float b1, float r2, float g2, float b2);

}  // namespace furrow::test
