#pragma once
// The configuration record of the app's public identity: store links, publisher names, the
// privacy page, the advertising identifiers and the cross-promotion addresses. Scene data
// carries it inline ("devInfo": {...}) on the components that read it; it does not change
// while the game runs.
#include <string>

#include "platform/scene/declaration.h"

namespace furrow {

enum class BannerPosition { Bottom, Top };
FURROW_ENUM_NAMES(BannerPosition, "Bottom", "Top");

struct DeveloperInfo {
  std::string AndroidDeveloperLinkURL = "https://play.google.com/store/apps/developer?id=";
  std::string AndroidDeveloperName;
  std::string AndroidAppLinkURL = "https://play.google.com/store/apps/details?id=";
  std::string AndroidGamePackageName;
  std::string iOSDeveloperLinkURL = "itms-apps://apps.apple.com/developer/id";
  std::string iOSDeveloperName;
  std::string iOSAppLinkURL = "itms-apps://apps.apple.com/app/id";
  std::string iOSGamePackageName;
  std::string PrivacyPolicyLinkURL = "https://furrow.invalid/privacy";
  std::string VideoAdsAndroid;
  std::string VideoAdsIOS;
  BannerPosition bannerPosition = BannerPosition::Top;
  std::string appIdAndroid = "INSERT_ANDROID_APP_ID";
  std::string adAndroidBanner = "INSERT_ANDROID_HOUSEADS_BANNER";
  std::string adAndroidInterstitial = "INSERT_ANDROID_HOUSEADS_INTERSTITIAL";
  std::string adAndroidRewarded = "INSERT_ANDROID_HOUSEADS_REWARDED";
  std::string appIdIOS = "INSERT_IOS_APP_ID";
  std::string adIOSBanner = "INSERT_IOS_HOUSEADS_BANNER";
  std::string adIOSInterstitial = "INSERT_IOS_HOUSEADS_INTERSTITIAL";
  std::string adIOSRewarded = "INSERT_IOS_HOUSEADS_REWARDED";
  std::string androidBitlyLink;
  std::string androidBitlyImage;
  std::string IOSBitlyLink;
  std::string IOSBitlyImage;

  // The publisher's page of other games (what "More" opens).
  std::string MoreLink() const { return AndroidDeveloperLinkURL + AndroidDeveloperName; }

  static void Declare(Declaration<DeveloperInfo>& d);
};

}  // namespace furrow
