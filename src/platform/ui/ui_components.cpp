/*
 * Ties the UI's component classes to their type names in the one global registry, each under its
 * own class name. Scene files refer to these strings, so changing one breaks the files that use
 * it.
 */
#include "platform/ui/ui_components.h"

#include "platform/scene/component_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/compact_form.h"
#include "platform/ui/fit_content.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/pad_navigation.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace furrow {

void RegisterUiComponents() {
  ComponentRegistry& r = ComponentRegistry::Global();
  r.Register<Canvas>("Canvas");
  r.Register<RectTransform>("RectTransform");
  r.Register<CanvasGroup>("CanvasGroup");
  r.Register<Image>("Image");
  r.Register<Text>("Text");
  r.Register<Button>("Button");
  r.Register<Toggle>("Toggle");
  r.Register<ToggleGroup>("ToggleGroup");
  r.Register<Slider>("Slider");
  r.Register<PointerEvents>("PointerEvents");
  r.Register<PadNavigation>("PadNavigation");
  // UiLayout reads these three while sizing and placing elements: a flow lines up its items, a fit
  // grows an element to its content, a compact form overrides its placement.
  r.Register<FlowLayout>("FlowLayout");
  r.Register<FitContent>("FitContent");
  r.Register<CompactForm>("CompactForm");
  r.Register<ScrollView>("ScrollView");
}

}  // namespace furrow
