/*
 * Ties each front-end component type to the name it is registered under, in the registry the
 * caller passes in. The names are string literals, so renaming a class leaves its registered name
 * as it was.
 */
#include "frontend/frontend_components.h"

#include "frontend/bindings_panel.h"
#include "frontend/camera_panel.h"
#include "frontend/display_panel.h"
#include "frontend/gamepad_panel.h"
#include "frontend/main_menu.h"
#include "frontend/rate_dialog.h"
#include "frontend/advertising_manager.h"
#include "frontend/cross_promotion.h"
#include "platform/scene/component_registry.h"

namespace furrow {

void RegisterFrontendComponents(ComponentRegistry& r) {
  r.Register<MainMenu>("MainMenu");
  r.Register<BindingsPanel>("BindingsPanel");
  r.Register<GamepadPanel>("GamepadPanel");
  r.Register<DisplayPanel>("DisplayPanel");
  r.Register<CameraPanel>("CameraPanel");
  r.Register<RateDialog>("RateDialog");
  r.Register<ImageDownload>("ImageDownload");
  r.Register<Ads>("Ads");
}

}  // namespace furrow
