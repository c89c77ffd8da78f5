/*
 * Plays video ads by placement, borrowing the house network's fill rolls, cards and overlay. A
 * placement goes from Load, through a delayed fill roll, to ready, and Show uses that readiness
 * up. Tick drives it all: first the reports and loads that are due, then the video on screen,
 * which stays in playing_ until its function returns false.
 */
#include "platform/ads/house_video_network.h"

#include "platform/ads/house_ad_network.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"

namespace furrow {

namespace {

// A listener that has gone by the time of the report is skipped.
void Tell(const Ref<VideoAdListener>& listener, const std::function<void(VideoAdListener&)>& call) {
  if (VideoAdListener* l = listener.get()) call(*l);
}

}  // namespace

void HouseVideoNetwork::Initialize(const std::string& gameId, bool, Ref<VideoAdListener> listener) {
  const bool ok = !gameId.empty();
  // Takes effect at once, while the listener is told later, so Load works straight after a
  // successful Initialize.
  initialized_ = ok;
  Later(0, [listener, ok] {
    Tell(listener, [ok](VideoAdListener& l) {
      if (ok) l.OnInitializationComplete();
      else l.OnInitializationFailed("INVALID_ARGUMENT", "no game id");
    });
  });
}

bool HouseVideoNetwork::loaded(const std::string& placementId) const {
  // Uses find because operator[] would insert an entry and cannot be used in a const method.
  auto it = loaded_.find(placementId);
  return it != loaded_.end() && it->second;
}

void HouseVideoNetwork::Load(const std::string& placementId, Ref<VideoAdListener> listener) {
  if (!initialized_) {
    Later(0, [listener, placementId] {
      Tell(listener, [&](VideoAdListener& l) { l.OnVideoAdFailedToLoad(placementId, "NOT_INITIALIZED", "the video network has not started"); });
    });
    return;
  }
  // Counted per placement, so a newer load replaces only an older one for the same placement. The
  // replaced load returns before rolling and takes nothing from the random sequence.
  const int generation = ++loads_[placementId];
  Later(house_.config().videoLoadDelay, [this, listener, placementId, generation] {
    if (loads_[placementId] != generation) return;
    // The primary network's random source rolls the fill too: one seeded sequence for all ads.
    const bool fills = house_.RollFill(house_.config().videoFillRate);
    loaded_[placementId] = fills;
    Tell(listener, [&](VideoAdListener& l) {
      if (fills) l.OnVideoAdLoaded(placementId);
      else l.OnVideoAdFailedToLoad(placementId, "NO_FILL", "No fill.");
    });
  });
}

void HouseVideoNetwork::Show(const std::string& placementId, Ref<VideoAdListener> listener) {
  // The pointers are kept until the report is delivered, so pass string literals only.
  auto fail = [&](const char* error, const char* message) {
    Later(0, [listener, placementId, error, message] {
      Tell(listener, [&](VideoAdListener& l) { l.OnVideoAdShowFailure(placementId, error, message); });
    });
  };
  if (!loaded(placementId)) return fail("NOT_READY", "placement not ready");
  if (playing_ || house_.fullScreenShowing()) return fail("ALREADY_SHOWING", "another ad is on screen");
  SceneObject* overlay = house_.CardOverlay();
  if (!overlay) return fail("INTERNAL_ERROR", "nothing to draw on");
  // One load pays for one showing. Clearing it after the checks leaves the placement ready when
  // the show was refused.
  loaded_[placementId] = false;

  // Shared by the card's buttons and the per-tick function, so a press is acted on in the next
  // step.
  struct Play {
    CardView card;
    bool close = false;  // skipped or closed after the end
    float elapsed = 0;
  };
  auto play = std::make_shared<Play>();
  play->card = BuildCard(*overlay, house_.NextCard(), CardStyle::Video,
                         [play] { play->close = true; },
                         [this, listener, placementId] {
                           Later(0, [listener, placementId] { Tell(listener, [&](VideoAdListener& l) { l.OnVideoAdShowClick(placementId); }); });
                         });
  Later(0, [listener, placementId] { Tell(listener, [&](VideoAdListener& l) { l.OnVideoAdShowStart(placementId); }); });
  const float length = house_.config().videoSeconds, skip_after = house_.config().skipAfterSeconds;
  playing_ = [play, listener, placementId, length, skip_after](float dt) {
    play->elapsed += dt;
    const bool through = play->elapsed >= length;
    // This step's time is already counted when the outcome is chosen: with a length of 8, closing
    // at 3 is Skipped, while a press at 7.9 followed by a step of 0.2 is Completed.
    if (play->close) {
      if (SceneObject* root = play->card.root.get()) root->world().Destroy(*root);
      const ShowCompletionState state = through ? ShowCompletionState::Completed : ShowCompletionState::Skipped;
      Tell(listener, [&](VideoAdListener& l) { l.OnVideoAdShowComplete(placementId, state); });
      return false;
    }
    // The end also brings up the button, so a skip delay longer than the video cannot hold it
    // back.
    ShowCardTime(play->card, through ? 0 : length - play->elapsed, length > 0 ? std::min(1.0f, play->elapsed / length) : 1.0f,
                 play->elapsed >= skip_after || through, through ? "CLOSE" : "SKIP");
    // Drops the fraction and adds one, so 7.5 seconds left reads 8 and 0.4 reads 1, and the
    // countdown does not show 0 while the video runs.
    if (Text* footer = play->card.footer.get())
      footer->text = through ? "Thanks for watching" : "Video ends in " + std::to_string(static_cast<int>(length - play->elapsed) + 1) + " s";
    return true;
  };
}

void HouseVideoNetwork::Tick(float dt) {
  due_.Run(dt);
  // playing_ is still set while its function runs, so a Show made by the completion listener is
  // refused and cannot replace the function in use.
  if (playing_ && !playing_(dt)) playing_ = nullptr;
}

}  // namespace furrow
