#include "frontend/developer_info.h"

namespace furrow {

void DeveloperInfo::Declare(Declaration<DeveloperInfo>& d) {
  d.Field("AndroidDeveloperLinkURL", &DeveloperInfo::AndroidDeveloperLinkURL)
      .Field("AndroidDeveloperName", &DeveloperInfo::AndroidDeveloperName)
      .Field("AndroidAppLinkURL", &DeveloperInfo::AndroidAppLinkURL)
      .Field("AndroidGamePackageName", &DeveloperInfo::AndroidGamePackageName)
      .Field("iOSDeveloperLinkURL", &DeveloperInfo::iOSDeveloperLinkURL)
      .Field("iOSDeveloperName", &DeveloperInfo::iOSDeveloperName)
      .Field("iOSAppLinkURL", &DeveloperInfo::iOSAppLinkURL)
      .Field("iOSGamePackageName", &DeveloperInfo::iOSGamePackageName)
      .Field("PrivacyPolicyLinkURL", &DeveloperInfo::PrivacyPolicyLinkURL)
      .Field("VideoAdsAndroid", &DeveloperInfo::VideoAdsAndroid)
      .Field("VideoAdsIOS", &DeveloperInfo::VideoAdsIOS)
      .Field("bannerPosition", &DeveloperInfo::bannerPosition)
      .Field("appIdAndroid", &DeveloperInfo::appIdAndroid)
      .Field("adAndroidBanner", &DeveloperInfo::adAndroidBanner)
      .Field("adAndroidInterstitial", &DeveloperInfo::adAndroidInterstitial)
      .Field("adAndroidRewarded", &DeveloperInfo::adAndroidRewarded)
      .Field("appIdIOS", &DeveloperInfo::appIdIOS)
      .Field("adIOSBanner", &DeveloperInfo::adIOSBanner)
      .Field("adIOSInterstitial", &DeveloperInfo::adIOSInterstitial)
      .Field("adIOSRewarded", &DeveloperInfo::adIOSRewarded)
      .Field("androidBitlyLink", &DeveloperInfo::androidBitlyLink)
      .Field("androidBitlyImage", &DeveloperInfo::androidBitlyImage)
      .Field("IOSBitlyLink", &DeveloperInfo::IOSBitlyLink)
      .Field("IOSBitlyImage", &DeveloperInfo::IOSBitlyImage);
}

}  // namespace furrow
