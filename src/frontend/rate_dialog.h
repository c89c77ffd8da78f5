#pragma once
// The rate dialog: counts the loads of its scene and, from the second on, asks the player to
// rate the game until they answer. Yes never asks again; No asks once more when the count
// reaches 10, Later when it reaches 4, and each such return starts the count over. It also
// shares a download link and opens the publisher's other games. Its whole state lives in the
// settings store ("RateNumber", "RateDialog").
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/declaration.h"

namespace furrow {

class SettingsStore;

// The player's answer as stored under "RateDialog".
enum class RateAnswer { None = 0, Rated = 1, Declined = 2, Later = 3 };

// The load counts at which an answer asks again.
inline constexpr int kRateAgainAfterNo = 10;
inline constexpr int kRateAgainAfterLater = 4;

// One creation of the dialog on the stored counter and answer: whether the panel shows, and
// the store updated for the next load.
bool CountRateDialogLoad(SettingsStore& store, const std::string& packageName, const std::string& developerName);

class RateDialog final : public Component {
 public:
  std::string packageName;
  std::string developerName;
  Ref<SceneObject> RatePanel;

  void ClickYes();
  void ClickNo();
  void ClickRemindMeLater();
  void RateUs();
  void MoreGames();
  void Share();
  void Reset();  // clears the whole settings store; nothing in the game offers it

  // The text `Share` hands to the share service.
  std::string ShareText() const;

  void Awake() override;
  static void Declare(Declaration<RateDialog>& d);

 private:
  void Answer(RateAnswer answer);
};

}  // namespace furrow
