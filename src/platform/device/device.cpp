/*
 * Gates links: the gesture check comes first, then the URL policy, and only a link that passes
 * both reaches the subclass's Launch.
 */
#include "platform/device/device.h"

#include "platform/device/user_gesture.h"
#include "platform/runtime/log.h"

namespace furrow {

bool Device::OpenURL(const std::string& url, UrlOrigin origin) {
  if (!UserGesture::active()) {
    log::Error("link not opened (not from a tap or click): " + LoggableUrl(url));
    return false;
  }
  const UrlDecision d = CheckUrl(url, origin);
  if (!d.allowed) {
    log::Error("link refused (" + d.reason + "): " + LoggableUrl(url));
    return false;
  }
  return Launch(d.url);
}

}  // namespace furrow
