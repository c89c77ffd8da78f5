/*
 * Asks the player whether ads may be shown and hands the answer to the world's ad network. Both
 * public requests lead to Ask, which builds the form and parks the caller's callback in done_. A
 * button press then goes to Answer, which records the choice, closes the form and runs that
 * callback. form_ marks a form as open, and a second request is turned away while it is set.
 */
#include "platform/ads/consent_controller.h"

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_ui.h"
#include "platform/ui/image.h"
#include "platform/ui/pad_navigation.h"
#include "platform/scene/declaration.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace furrow {

namespace {

constexpr int kFormOrder = 1002;  // above the ad cards

}  // namespace

void ConsentController::GatherConsent(Done done) {
  AdNetwork* network = world().Service<AdNetwork>();
  if (network && network->consentStatus() == ConsentStatus::Obtained) {
    done(nullptr);
    return;
  }
  Ask(std::move(done));
}

void ConsentController::ShowPrivacyOptionsForm(Done done) { Ask(std::move(done)); }

void ConsentController::Ask(Done done) {
  static const std::string no_network = "no ad network in this world";
  static const std::string busy = "the consent form is already open";
  // Both refusals return before done_ is set, so a second request cannot overwrite the callback of
  // the form already open.
  if (!world().Service<AdNetwork>()) return done(&no_network);
  if (form_.get()) return done(&busy);
  done_ = std::move(done);

  using ad_ui::Place;
  SceneObject& overlay = ad_ui::Overlay(world(), overlay_, "Consent Form", kFormOrder);
  SceneObject& root = ad_ui::Box(overlay, "Consent", Place::Fill(), {0, 0, 0, 0.6f}).sceneObject();
  form_ = Ref<SceneObject>(root);
  // A gamepad answers it too; "back" is no answer.
  root.AddComponent<PadNavigation>().backKey = false;
  SceneObject& panel = ad_ui::Box(root, "Panel", Place::Centre({0, 0}, {720, 400}), {0.98f, 0.96f, 0.91f, 1}, true).sceneObject();
  const Color ink{0.12f, 0.14f, 0.12f, 1};
  ad_ui::Label(panel, "Title", "Ads in Furrow", {{0, 1}, {1, 1}, {0, -52}, {-60, 48}}, 34, ink, TextAnchor::MiddleCenter, true);
  ad_ui::Label(panel, "Text",
               "Furrow is free. Now and then it shows a card or a banner with a farming tip or one of our "
               "other modes. These ads are made by us, drawn on this device, and nothing about you is "
               "collected or sent anywhere. You can change your answer later in the settings.",
               {{0, 0}, {1, 1}, {0, 10}, {-80, -190}}, 22, {0.28f, 0.3f, 0.28f, 1}, TextAnchor::UpperCenter);
  // The buttons hold a handle and look the controller up on each press, so a press after it has
  // gone does nothing.
  Ref<ConsentController> self(this);
  ad_ui::Press(panel, "Allow", "ALLOW ADS", {{0.5f, 0}, {0.5f, 0}, {130, 56}, {230, 58}}, {0.25f, 0.55f, 0.3f, 1},
               {1, 1, 1, 1}, [self] {
                 if (ConsentController* c = self.get()) c->Answer(true);
               });
  ad_ui::Press(panel, "Decline", "NO THANKS", {{0.5f, 0}, {0.5f, 0}, {-130, 56}, {230, 58}}, {0.55f, 0.56f, 0.55f, 1},
               {1, 1, 1, 1}, [self] {
                 if (ConsentController* c = self.get()) c->Answer(false);
               });
}

void ConsentController::Answer(bool allowed) {
  if (AdNetwork* network = world().Service<AdNetwork>()) network->RecordConsent(allowed);
  if (SceneObject* form = form_.get()) world().Destroy(*form);
  form_ = nullptr;
  // form_ and done_ are emptied before the callback runs, so the callback may open the form again
  // without being refused as busy or having its new callback wiped.
  Done done = std::move(done_);
  done_ = nullptr;
  if (done) done(nullptr);
}

void ConsentController::OnDestroy() {
  // Takes a form that is still open down with the controller; done_ is not called here.
  if (SceneObject* form = form_.get()) world().Destroy(*form);
}

void ConsentController::Declare(Declaration<ConsentController>&) {}

}  // namespace furrow
