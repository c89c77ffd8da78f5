#pragma once
// Our consent form (a component beside the advertising manager): it asks the player once
// whether our ads may be shown, keeps the answer through the primary network's consent
// information (in the settings store), and can be shown again as the privacy options.
#include <functional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace furrow {

class SceneObject;

class ConsentController final : public Component {
 public:
  // `error` is nullptr on success, else why the form could not be shown.
  using Done = std::function<void(const std::string* error)>;

  // Asks only while the player has not answered; otherwise `done` runs at once.
  void GatherConsent(Done done);
  // Always asks again (the privacy options).
  void ShowPrivacyOptionsForm(Done done);
  bool formShowing() const { return static_cast<bool>(form_.get()); }

  void OnDestroy() override;
  static void Declare(Declaration<ConsentController>& d);

 private:
  void Ask(Done done);
  void Answer(bool allowed);
  Ref<SceneObject> overlay_, form_;
  Done done_;
};

}  // namespace furrow
