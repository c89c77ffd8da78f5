#pragma once
// The screens our ad networks show: a full-screen card (an interstitial, a rewarded card, a
// video), a banner strip, and their moving parts (countdown, progress bar, close or skip).
#include <functional>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/ads/house_ad_config.h"
#include "platform/scene/handle.h"

namespace furrow {

class Image;
class SceneObject;
class Text;

struct CardView {
  Ref<SceneObject> root;
  Ref<Text> countdown;     // seconds left, in a disc at the card's corner
  Ref<SceneObject> close;  // the close or skip button (hidden until allowed)
  Ref<Text> closeCaption;
  Ref<Image> progress;     // a bar along the card's foot (rewarded cards and videos)
  Ref<Text> footer;        // a line above the bar
};

enum class CardStyle { Interstitial, Rewarded, Video };

CardView BuildCard(SceneObject& overlay, const HouseCreative& creative, CardStyle style, std::function<void()> on_close,
                   std::function<void()> on_click);

// The banner strip at the top or the bottom, in the standard size (scaled as a phone shows it).
Ref<SceneObject> BuildBanner(SceneObject& overlay, const HouseCreative& creative, AdPosition position, AdSize size,
                             std::function<void()> on_click);

// Updates a card's countdown (seconds left, or hidden at 0), its bar (0..1) and its close button.
void ShowCardTime(const CardView& card, float seconds_left, float progress, bool close_allowed, const std::string& close_text);

}  // namespace furrow
