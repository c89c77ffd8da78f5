#include "frontend/frontend_components.h"

#include "frontend/main_menu.h"
#include "frontend/rate_dialog.h"
#include "frontend/advertising_manager.h"
#include "frontend/cross_promotion.h"
#include "platform/scene/component_registry.h"

namespace furrow {

void RegisterFrontendComponents(ComponentRegistry& r) {
  r.Register<MainMenu>("MainMenu");
  r.Register<RateDialog>("RateDialog");
  r.Register<ImageDownload>("ImageDownload");
  r.Register<Ads>("Ads");
}

}  // namespace furrow
