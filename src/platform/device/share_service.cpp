/*
 * Runs the on-screen notice's countdown: ShowNotice starts it, replacing any current notice, and
 * Advance clears the text once time is up.
 */
#include "platform/device/share_service.h"

#include <algorithm>
#include <utility>

#include "platform/device/device.h"

namespace furrow {

namespace {
constexpr float kFadeSeconds = 0.5f;
}

float ShareService::noticeOpacity() const {
  if (notice_.empty()) return 0;
  // With 0.25 s left the opacity is 0.5; above half a second it is held at 1.
  return std::clamp(notice_left_ / kFadeSeconds, 0.0f, 1.0f);
}

void ShareService::Advance(float dt) {
  if (notice_.empty()) return;
  // A negative step counts as zero, so it cannot lengthen the notice.
  notice_left_ -= std::max(dt, 0.0f);
  if (notice_left_ <= 0) {
    notice_.clear();
    notice_left_ = 0;
  }
}

void ShareService::ShowNotice(std::string text, float seconds) {
  notice_ = std::move(text);
  notice_left_ = seconds;
}

void ClipboardShare::ShareText(const std::string& text) {
  device_.SetClipboardText(text);
  ShowNotice(kNotice, kNoticeSeconds);
}

}  // namespace furrow
