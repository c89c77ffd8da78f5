/*
 * Builds the house ads' cards and banners out of the ad_ui widgets. BuildCard lays out one
 * full-screen card, with parts that depend on its CardStyle, and returns handles to the parts that
 * change; ShowCardTime takes that CardView and updates them as time passes. BuildBanner returns
 * its strip inactive, so the caller has to activate it. No state is kept here, and presses go
 * straight to the callbacks passed in.
 */
#include "platform/ads/ad_cards.h"

#include <cmath>

#include "platform/ads/ad_ui.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pad_navigation.h"
#include "platform/ui/text.h"

namespace furrow {

namespace {

using ad_ui::Place;

constexpr Color kInk{0.12f, 0.14f, 0.12f, 1};
constexpr Color kPaper{0.98f, 0.96f, 0.91f, 1};
constexpr Color kNight{0.09f, 0.1f, 0.12f, 1};
constexpr Color kWhite{1, 1, 1, 1};
// Banners are specified in points; a phone shows 320 of them across about 37 % of its width,
// which is this many of our 1280 reference units per point.
constexpr float kPointScale = 1.45f;

std::string Badge(const HouseCreative& c) { return c.kind == "mode" ? "NEW MODE" : "FARM TIP"; }

}  // namespace

// The dim backdrop is the parent of the whole card and is what root refers to. For an Interstitial
// the progress and footer handles stay empty.
CardView BuildCard(SceneObject& overlay, const HouseCreative& creative, CardStyle style, std::function<void()> on_close,
                   std::function<void()> on_click) {
  const bool video = style == CardStyle::Video;
  const Color paper = video ? kNight : kPaper, ink = video ? kWhite : kInk;
  CardView v;
  Image& dim = ad_ui::Box(overlay, "Ad Card", Place::Fill(), {0, 0, 0, video ? 0.94f : 0.86f});
  SceneObject& root = dim.sceneObject();
  v.root = Ref<SceneObject>(root);

  // A card with a progress bar is taller: the bar and its line sit under the button.
  const float foot = style == CardStyle::Interstitial ? 0 : 56;
  // The card is 470 high as an Interstitial and 526 with the bar, growing equally up and down from
  // its centre.
  SceneObject& card = ad_ui::Box(root, "Card", Place::Centre({0, 0}, {780, 470 + foot}), paper, true).sceneObject();
  SceneObject& header =
      ad_ui::Box(card, "Header", {{0, 1}, {1, 1}, {0, -100}, {-28, 180}}, creative.accent, true).sceneObject();
  ad_ui::Label(header, "Headline", Badge(creative), Place::Fill(), 60, kWhite, TextAnchor::MiddleCenter, true);
  SceneObject& badge = ad_ui::Box(header, "Badge", {{0, 1}, {0, 1}, {70, -26}, {112, 30}}, {0, 0, 0, 0.45f}, true).sceneObject();
  ad_ui::Label(badge, "Text", video ? "VIDEO" : "AD", Place::Fill(), 16, kWhite, TextAnchor::MiddleCenter, true);

  // Adding foot / 2 makes up for the card's growth: the title sits 275 below the top edge in both
  // cases (235 + 40, or 263 + 12). The body and the button are shifted the same way.
  ad_ui::Label(card, "Title", creative.title, Place::Centre({0, -40 + foot / 2}, {700, 50}), 34, ink, TextAnchor::MiddleCenter, true);
  ad_ui::Label(card, "Body", creative.text, Place::Centre({0, -105 + foot / 2}, {660, 80}), 23,
               video ? Color{0.8f, 0.82f, 0.85f, 1} : Color{0.3f, 0.32f, 0.3f, 1}, TextAnchor::UpperCenter);
  ad_ui::Press(card, "Action", creative.kind == "mode" ? "TRY IT" : "GOT IT", Place::Centre({0, -185 + foot / 2}, {220, 54}),
               creative.accent, kWhite, std::move(on_click));

  if (style != CardStyle::Interstitial) {
    // Track and bar share one rectangle, and the track is made first so that the bar fills over
    // it. The stretched anchors with -60 leave 30 units free on each side, 720 of the card's 780.
    ad_ui::Box(card, "Track", {{0, 0}, {1, 0}, {0, 18}, {-60, 8}}, video ? Color{1, 1, 1, 0.18f} : Color{0, 0, 0, 0.1f}, false);
    Image& bar = ad_ui::Box(card, "Progress", {{0, 0}, {1, 0}, {0, 18}, {-60, 8}}, creative.accent, false);
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0;
    v.progress = Ref<Image>(bar);
    v.footer = Ref<Text>(ad_ui::Label(card, "Footer", "", {{0, 0}, {1, 0}, {0, 40}, {-60, 24}}, 17,
                                      video ? Color{0.75f, 0.77f, 0.8f, 1} : Color{0.4f, 0.42f, 0.4f, 1}));
  }

  // The disc and the close button share the top right corner, both ending 18 units from the card's
  // edge (44 - 26 and 62 - 44). ShowCardTime therefore never shows them together.
  SceneObject& disc = ad_ui::Box(card, "Countdown", {{1, 1}, {1, 1}, {-44, -44}, {52, 52}}, {0, 0, 0, 0.55f}, true).sceneObject();
  v.countdown = Ref<Text>(ad_ui::Label(disc, "Seconds", "", Place::Fill(), 24, kWhite, TextAnchor::MiddleCenter, true));
  Button& close = ad_ui::Press(card, "Close", "X", {{1, 1}, {1, 1}, {-62, -44}, {88, 52}}, {0, 0, 0, 0.7f}, kWhite,
                               std::move(on_close), 22);
  close.sceneObject().SetActive(false);
  v.close = Ref<SceneObject>(close.sceneObject());
  // With a gamepad: the focus goes to the close as soon as it shows, and "back" presses it
  // (nothing before it is allowed).
  auto& pad = root.AddComponent<PadNavigation>();
  pad.backButton = Ref<Button>(close);
  pad.preferred = Ref<Selectable>(close);
  // Relies on ad_ui::Press giving the button its caption as first child; a child added before it
  // would break this lookup.
  v.closeCaption = Ref<Text>(close.sceneObject().transform().children()[0]->sceneObject().GetComponent<Text>());
  return v;
}

void ShowCardTime(const CardView& card, float seconds_left, float progress, bool close_allowed, const std::string& close_text) {
  if (Text* t = card.countdown.get()) {
    // Rounds up, so 4.2 seconds show as 5 and the last fraction still shows 1. At zero or below
    // the text is empty.
    const int whole = static_cast<int>(std::ceil(seconds_left));
    t->text = whole > 0 ? std::to_string(whole) : "";
    // The label's parent is the disc, so the background disappears along with the number.
    t->transform().parent()->sceneObject().SetActive(whole > 0 && !close_allowed);
  }
  // Cards without a bar have an empty handle here, so the progress value is ignored for them.
  if (Image* bar = card.progress.get()) bar->fillAmount = progress;
  if (SceneObject* close = card.close.get()) close->SetActive(close_allowed);
  if (Text* caption = card.closeCaption.get()) caption->text = close_text;
}

Ref<SceneObject> BuildBanner(SceneObject& overlay, const HouseCreative& creative, AdPosition position, AdSize size,
                             std::function<void()> on_click) {
  // The standard 320 x 50 banner becomes 464 x 72.5 units. Anchored to the screen's edge and moved
  // inwards by half its height, 36.25, it lies flush with that edge.
  const float w = static_cast<float>(size.width) * kPointScale, h = static_cast<float>(size.height) * kPointScale;
  const bool top = position == AdPosition::Top;
  const Place place{{0.5f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f}, {0, top ? -h / 2 : h / 2}, {w, h}};
  Image& back = ad_ui::Box(overlay, "Ad Banner", place, kPaper, true);
  SceneObject& strip = back.sceneObject();
  strip.AddComponent<Button>().onClick.AddListener(std::move(on_click));
  // Offsets scale with the strip's height. At 72.5 the tag spans about 5 to 85 units from the
  // left, and the two text lines start at about 98, clear of it.
  SceneObject& tag = ad_ui::Box(strip, "Tag", {{0, 0}, {0, 1}, {h * 0.62f, 0}, {h * 1.1f, -12}}, creative.accent, true).sceneObject();
  ad_ui::Label(tag, "Text", creative.kind == "mode" ? "MODE" : "TIP", Place::Fill(), 18, kWhite, TextAnchor::MiddleCenter, true);
  ad_ui::Label(strip, "Title", creative.title, {{0, 0.5f}, {1, 1}, {h * 0.6f, -2}, {-h * 1.5f, -6}}, 19, kInk,
               TextAnchor::LowerLeft, true);
  ad_ui::Label(strip, "Text", creative.text, {{0, 0}, {1, 0.5f}, {h * 0.6f, 2}, {-h * 1.5f, -6}}, 15,
               {0.3f, 0.32f, 0.3f, 1}, TextAnchor::UpperLeft);
  SceneObject& ad = ad_ui::Box(strip, "Badge", {{1, 1}, {1, 1}, {-18, -12}, {28, 16}}, {0, 0, 0, 0.4f}, true).sceneObject();
  ad_ui::Label(ad, "Text", "AD", Place::Fill(), 11, kWhite, TextAnchor::MiddleCenter, true);
  strip.SetActive(false);
  return Ref<SceneObject>(strip);
}

}  // namespace furrow
