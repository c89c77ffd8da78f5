/*
 * Decides at each creation of the dialog whether to show its panel, using a load count and the
 * last answer kept in the settings store. CountRateDialogLoad advances the count and may clear the
 * answer to ask again; the buttons go through Answer, which records the reply and closes the
 * panel. Both write inside a batch that they commit at the end. The links and the share text are
 * built from the package and developer names.
 */
#include "frontend/rate_dialog.h"

#include <cctype>
#include <cstdio>

#include "economy/shown.h"
#include "platform/device/device.h"
#include "platform/device/share_service.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "play/store_keys.h"

namespace furrow {

namespace {

constexpr const char* kStoreAppPage = "https://play.google.com/store/apps/details?id=";
constexpr const char* kStoreDetails = "market://details?id=";
constexpr const char* kStorePublisherSearch = "market://search?q=pub:";

// A name as it may stand in a link's query: letters, digits and ". _ -" as they are, the rest
// (a space in a publisher's name) as %XX.
std::string QueryEncoded(const std::string& text) {
  std::string out;
  // The unsigned type matters: isalnum is undefined for negative values, which a plain char can
  // hold for bytes outside ASCII.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two hex digits and the terminating null: a space becomes "%20".
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// The store keeps a single blank for an unset name.
std::string StoredName(const std::string& name) { return name.empty() ? std::string(" ") : name; }

}  // namespace

// On an empty store the first load finds 0, stays hidden and stores 1; the second finds 1 with no
// answer and shows the panel, storing 2. If the player then picks Later, the next load counts 3
// and the one after counts 4, which asks again.
bool CountRateDialogLoad(SettingsStore& store, const std::string& packageName, const std::string& developerName) {
  const int loads = store.GetInt(store_keys::kRateNumber);
  const int answer = store.GetInt(store_keys::kRateDialog);
  SettingsBatch batch(store);
  // Tests the count from before this load, which is why the first load never shows the panel.
  bool shown = loads > 0 && answer == static_cast<int>(RateAnswer::None);
  store.SetInt(store_keys::kRateNumber, loads + 1);
  store.SetString(store_keys::kPackageName, StoredName(packageName));
  store.SetString(store_keys::kDeveloperName, StoredName(developerName));
  if (answer == static_cast<int>(RateAnswer::Rated)) shown = false;
  // Read back after the increment, so the marks are compared with a count that includes this load.
  const int counted = store.GetInt(store_keys::kRateNumber);
  const bool ask_again = (counted == kRateAgainAfterNo && answer == static_cast<int>(RateAnswer::Declined)) ||
                         (counted == kRateAgainAfterLater && answer == static_cast<int>(RateAnswer::Later));
  if (ask_again) {
    shown = true;
    // Restarts at 1 rather than 0, so with the answer cleared the next load also shows the panel
    // if the player leaves it unanswered.
    store.SetInt(store_keys::kRateNumber, 1);
    store.SetInt(store_keys::kRateDialog, static_cast<int>(RateAnswer::None));
  }
  batch.Commit();
  return shown;
}

// Hidden first, so that the panel stays closed in a world without a store.
void RateDialog::Awake() {
  SetShown(RatePanel, false);
  if (SettingsStore* store = world().Service<SettingsStore>())
    SetShown(RatePanel, CountRateDialogLoad(*store, packageName, developerName));
}

void RateDialog::ClickYes() {
  RateUs();
  Answer(RateAnswer::Rated);
}

void RateDialog::ClickNo() { Answer(RateAnswer::Declined); }

void RateDialog::ClickRemindMeLater() { Answer(RateAnswer::Later); }

// An answer given once the count has already passed the mark at which it would ask again
// counts from here instead: otherwise the mark is never met and the player who asked to be
// reminded never is.
void RateDialog::Answer(RateAnswer answer) {
  // Closed before the store is looked up, so a button always dismisses the panel even when the
  // answer cannot be kept.
  SetShown(RatePanel, false);
  SettingsStore* store = world().Service<SettingsStore>();
  if (!store) return;
  SettingsBatch batch(*store);
  store->SetInt(store_keys::kRateDialog, static_cast<int>(answer));
  // Zero stands for an answer with no mark, which leaves the count alone.
  const int mark = answer == RateAnswer::Declined ? kRateAgainAfterNo
                   : answer == RateAnswer::Later  ? kRateAgainAfterLater
                                                  : 0;
  // Later given at count 4 sets the count to 1, so the third load from here reaches 4 and asks.
  // Equality must count too, since the next load would already make it 5.
  if (mark > 0 && store->GetInt(store_keys::kRateNumber) >= mark) store->SetInt(store_keys::kRateNumber, 1);
  batch.Commit();
}

// Opens the page without recording an answer; only ClickYes does both.
void RateDialog::RateUs() {
  if (Device* device = world().Service<Device>()) device->OpenURL(kStoreDetails + packageName);
}

void RateDialog::MoreGames() {
  if (Device* device = world().Service<Device>()) device->OpenURL(kStorePublisherSearch + QueryEncoded(developerName));
}

std::string RateDialog::ShareText() const { return std::string("Download this FREE game: \n") + kStoreAppPage + packageName; }

void RateDialog::Share() {
  if (ShareService* share = world().Service<ShareService>()) share->ShareText(ShareText());
}

void RateDialog::Reset() {
  if (SettingsStore* store = world().Service<SettingsStore>()) store->DeleteAll();
}

void RateDialog::Declare(Declaration<RateDialog>& d) {
  d.Field("packageName", &RateDialog::packageName)
      .Field("developerName", &RateDialog::developerName)
      .Field("RatePanel", &RateDialog::RatePanel)
      .Op("ClickYes", &RateDialog::ClickYes)
      .Op("ClickNo", &RateDialog::ClickNo)
      .Op("ClickRemindMeLater", &RateDialog::ClickRemindMeLater)
      .Op("RateUs", &RateDialog::RateUs)
      .Op("MoreGames", &RateDialog::MoreGames)
      .Op("Share", &RateDialog::Share)
      .Op("Reset", &RateDialog::Reset);
}

}  // namespace furrow
