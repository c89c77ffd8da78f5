#pragma once
// What the UI's layout and drawing need of one object's components, found once and kept until
// the object's components change (they are only ever appended, and freed at a frame's end, so
// their count and the serial of the last one tell). Keyed by address and never followed for a
// gone object: entries the layout no longer meets are forgotten now and then.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/ui_draw_item.h"

namespace furrow {

class SceneObject;
class Component;
class RectTransform;
class CanvasGroup;
class Selectable;
class Toggle;
class Text;
class FlowLayout;
class FitContent;
class CompactForm;
class ScrollView;

struct UiParts {
  size_t count = 0;
  uint64_t lastSerial = 0;
  uint64_t seenInLayout = 0;
  RectTransform* rect = nullptr;
  std::vector<CanvasGroup*> groups;
  std::vector<Selectable*> selectables;
  std::vector<Toggle*> toggles;
  bool isCanvas = false;
  std::vector<std::pair<UiDrawItem::Kind, Component*>> drawn;  // graphics, sliders, toggles
  // The layout's: the first of each on the object.
  Text* text = nullptr;
  FlowLayout* flow = nullptr;
  FitContent* fit = nullptr;
  CompactForm* form = nullptr;
  ScrollView* scroll = nullptr;
};

class UiPartsCache {
 public:
  const UiParts& Of(const SceneObject& obj, uint64_t layout);
  // Forgets the objects not met since layout `layout`.
  void ForgetOlderThan(uint64_t layout);
  size_t size() const { return parts_.size(); }

 private:
  std::unordered_map<const SceneObject*, UiParts> parts_;
};

}  // namespace furrow
