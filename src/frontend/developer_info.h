#pragma once
// The game's public identity, kept as a configuration asset (assets/config/NAME.json): the
// store links, package and publisher names, the privacy page, the advertising ids and the
// cross-promotion addresses. The menu, the cross-promotion banner and the advertising manager
// share one read-only record; a scene names it ("devInfo": "DeveloperInfo") or writes one in
// place.
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/declaration.h"
#include "platform/scene/field_codec.h"

namespace furrow {

class Device;

enum class BannerPosition { Bottom, Top };
FURROW_ENUM_NAMES(BannerPosition, "Bottom", "Top");

struct DeveloperInfo {
  std::string AndroidDeveloperLinkURL = "https://play.google.com/store/apps/developer?id=";
  std::string AndroidDeveloperName;
  std::string AndroidAppLinkURL = "https://play.google.com/store/apps/details?id=";
  std::string AndroidGamePackageName;
  std::string iOSDeveloperLinkURL = "itms-apps://itunes.apple.com/developer/id";
  std::string iOSDeveloperName;
  std::string iOSAppLinkURL = "itms-apps://itunes.apple.com/app/id";
  std::string iOSGamePackageName;
  std::string PrivacyPolicyLinkURL = "https://furrow.example/PrivacyPolicy/privacy.html";
  std::string VideoAdsAndroid;
  std::string VideoAdsIOS;
  BannerPosition bannerPosition = BannerPosition::Top;
  std::string appIdAndroid = "INSERT_ANDROID_APP_ID";
  std::string adAndroidBanner = "INSERT_ANDROID_HOUSE_BANNER";
  std::string adAndroidInterstitial = "INSERT_ANDROID_HOUSE_INTERSTITIAL";
  std::string adAndroidRewarded = "INSERT_ANDROID_HOUSE_REWARDED";
  std::string appIdIOS = "INSERT_IOS_APP_ID";
  std::string adIOSBanner = "INSERT_IOS_HOUSE_BANNER";
  std::string adIOSInterstitial = "INSERT_IOS_HOUSE_INTERSTITIAL";
  std::string adIOSRewarded = "INSERT_IOS_HOUSE_REWARDED";
  std::string androidBitlyLink;
  std::string androidBitlyImage;
  std::string IOSBitlyLink;
  std::string IOSBitlyImage;

  // The config asset this record was read from ("" for one written in place).
  std::string assetName;

  // Links into the store and to the publisher's pages, opened through the device (only while
  // a tap is handled, and only as the link policy allows).
  std::string RateLink() const { return AndroidAppLinkURL + AndroidGamePackageName; }
  std::string MoreLink() const { return AndroidDeveloperLinkURL + AndroidDeveloperName; }
  void Rate(Device& device) const;
  void More(Device& device) const;
  void PrivacyPolicy(Device& device) const;
  // Sharing goes through the rate dialog; the record itself shares nothing.
  void Share() const {}

  static void Declare(Declaration<DeveloperInfo>& d);
};

using DeveloperInfoPtr = std::shared_ptr<const DeveloperInfo>;

// The record, or one of the defaults where a component was given none.
inline const DeveloperInfo& InfoOrDefaults(const DeveloperInfoPtr& info) {
  static const DeveloperInfo defaults;
  return info ? *info : defaults;
}

// Reads assets/config/NAME.json under `asset_folder` (strict: every key must be a field).
// Nothing, with `error` set, when the file is missing or malformed.
DeveloperInfoPtr LoadDeveloperInfo(std::string_view name, const std::string& asset_folder, std::string& error);

// In scene files: the config asset's name, or the record written in place.
template <>
struct FieldCodec<DeveloperInfoPtr> {
  static Json Save(const DeveloperInfoPtr& info, SaveContext& ctx);
  static void Load(DeveloperInfoPtr& info, const Json& j, LoadContext& ctx);
};

}  // namespace furrow
