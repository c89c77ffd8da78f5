/*
 * Reads the configuration record from a named JSON file or from a scene, writes it back, and opens
 * its links through the device. The field codec chooses by the kind of JSON value: null for no
 * record, a string for a config file's name, anything else for a record written in place. A record
 * read by name carries that name in `assetName`, and saving uses it to write the same form again.
 * Errors travel as text from LoadDeveloperInfo into the load context.
 */
#include "frontend/developer_info.h"

#include <cctype>

#include "platform/device/device.h"
#include "platform/scene/json_file.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace furrow {

void DeveloperInfo::Rate(Device& device) const { device.OpenURL(RateLink()); }
void DeveloperInfo::More(Device& device) const { device.OpenURL(MoreLink()); }
void DeveloperInfo::PrivacyPolicy(Device& device) const { device.OpenURL(PrivacyPolicyLinkURL); }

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

namespace {

// A name is one file of the config folder, never a path out of it.
bool PlainName(std::string_view name) {
  // "DeveloperInfo" passes, while "../x" fails at its first dot, and slashes fail the same way. A
  // name of 64 characters is still accepted, one of 65 is not.
  if (name.empty() || name.size() > 64) return false;
  // The cast matters: isalnum is undefined for a negative value, which a plain char can hold for
  // bytes above 127.
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ')) return false;
  return true;
}

}  // namespace

DeveloperInfoPtr LoadDeveloperInfo(std::string_view name, const std::string& asset_folder, std::string& error) {
  if (!PlainName(name)) {
    error = "\"" + std::string(name) + "\" is not the name of a config file";
    return nullptr;
  }
  // With the folder "assets" and the name "DeveloperInfo" this gives
  // "assets/config/DeveloperInfo.json". The name must have passed PlainName before it is joined in
  // here.
  const std::string path = asset_folder + "/config/" + std::string(name) + ".json";
  Json desc;
  if (!ReadJsonFile(path, desc, error)) return nullptr;
  auto info = std::make_shared<DeveloperInfo>();
  LoadContext ctx(nullptr);
  ctx.file = path;
  LoadRecord(RecordDecl<DeveloperInfo>(), info.get(), desc, ctx);
  // A record that failed part way is dropped whole, so the caller gets a complete record or null
  // with `error` set.
  if (ctx.failed()) {
    error = ctx.error();
    return nullptr;
  }
  // Set by hand because `assetName` is not among the declared fields. Save depends on it to tell a
  // named record from one written in place.
  info->assetName = std::string(name);
  return info;
}

Json FieldCodec<DeveloperInfoPtr>::Save(const DeveloperInfoPtr& info, SaveContext& ctx) {
  if (!info) return nullptr;
  // Only the name is written, so the file's values are not copied into the scene.
  if (!info->assetName.empty()) return info->assetName;
  return SaveRecord(RecordDecl<DeveloperInfo>(), info.get(), ctx);
}

void FieldCodec<DeveloperInfoPtr>::Load(DeveloperInfoPtr& info, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    info.reset();
  } else if (j.is_string()) {
    const std::string folder = ctx.world() ? ctx.world()->scenes().assetFolder() : std::string();
    std::string error;
    // On failure `info` keeps what it held before, and the reason goes to the context.
    if (DeveloperInfoPtr loaded = LoadDeveloperInfo(j.get<std::string>(), folder, error)) info = std::move(loaded);
    else ctx.Fail(error);
  } else {
    // Filled apart and handed over only if the context has no failure, so a bad record never
    // replaces the old one. Its `assetName` stays empty, which makes Save write it in place again.
    auto fresh = std::make_shared<DeveloperInfo>();
    LoadRecord(RecordDecl<DeveloperInfo>(), fresh.get(), j, ctx);
    if (!ctx.failed()) info = std::move(fresh);
  }
}

}  // namespace furrow
