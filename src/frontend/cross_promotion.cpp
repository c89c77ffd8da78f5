/*
 * Fetches a link text and a picture over the network and puts them on a button. Start launches two
 * independent tasks, which may finish in either order; each waits until its request's callback
 * fills a shared answer, then stores its result and raises its own flag. ButtonClick reads both
 * flags and falls back to the configured page unless both are set. OnDestroy cancels the two
 * requests by the ids the tasks recorded.
 */
#include "frontend/cross_promotion.h"

#include <memory>
#include <optional>

#include "platform/device/device.h"
#include "platform/render/sprite.h"
#include "platform/runtime/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace furrow {

namespace {

using Answer = std::shared_ptr<std::optional<WebResponse>>;

// The wait holds a plain pointer: g++ 12 may destroy a temporary of a co_await expression
// twice, which a captured shared_ptr does not survive. The answer itself is kept alive by the
// task's frame and by the request's callback.
detail::WaitAwaiter Arrival(const Answer& answer) {
  const std::optional<WebResponse>* slot = answer.get();
  // The wait ends on a failed answer as well as a good one, since both fill the slot; the caller
  // has to look at `ok` before using the content.
  return WaitUntil([slot] { return slot->has_value(); });
}

// A link text usually ends with a line break; the check wants the bare address.
std::string Trimmed(const std::string& text) {
  const char* space = " \t\r\n";
  const size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return {};
  // For "  abc\r\n" the first kept character is at 2 and the last at 4, so the length is 4 - 2 + 1
  // = 3. Text of nothing but blanks has already returned empty above, so the second search always
  // finds something.
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

void ImageDownload::Start() {
  // Put out before the network is looked at, so that it stays dark when the device is offline and
  // no task runs.
  if (SceneObject* light = ImageLight.get()) light->SetActive(false);
  link = InfoOrDefaults(devInfo).androidBitlyLink;
  image = InfoOrDefaults(devInfo).androidBitlyImage;
  Device* device = world().Service<Device>();
  // Leaving here keeps both flags false, so a click opens the configured page.
  if (!device || device->internetReachability() == NetworkReachability::NotReachable) return;
  StartTask(GetText());
  StartTask(GetTexture());
}

// The tasks write to this component's members when they resume, so their requests are given up
// with it. An id is still 0 if its request was never made.
void ImageDownload::OnDestroy() {
  if (WebRequests* web = world().Service<WebRequests>()) {
    web->Cancel(link_request_);
    web->Cancel(image_request_);
  }
}

Task ImageDownload::GetText() {
  WebRequests* web = world().Service<WebRequests>();
  if (!web) {
    log::Error("cross-promotion: this world makes no web requests");
    co_return;
  }
  Answer answer = std::make_shared<std::optional<WebResponse>>();
  // The callback holds the shared answer and not the component, so it can write its copy whatever
  // has become of the button.
  link_request_ = web->GetText(link, [answer](const WebResponse& r) { *answer = r; });
  co_await Arrival(answer);
  const WebResponse& r = **answer;
  if (!r.ok) {
    log::Error("cross-promotion link: " + r.error);
    co_return;
  }
  log::Info(r.text);
  // Checked here, as it arrives, and again when opened: a bad text never becomes the button's link.
  const UrlDecision checked = CheckUrl(Trimmed(r.text), UrlOrigin::Network);
  if (!checked.allowed) {
    log::Error("cross-promotion link refused (" + checked.reason + "): " + LoggableUrl(r.text));
    co_return;
  }
  // The address kept is the one the check returned, not the raw text. The flag goes up after it,
  // so a raised flag means the link is filled in.
  downloadedLink = checked.url;
  downloadedLinkBool = true;
}

Task ImageDownload::GetTexture() {
  WebRequests* web = world().Service<WebRequests>();
  if (!web) co_return;  // GetText has said so
  Answer answer = std::make_shared<std::optional<WebResponse>>();
  image_request_ = web->GetImage(image, [answer](const WebResponse& r) { *answer = r; });
  co_await Arrival(answer);
  // Not const, because the pixels are moved out of the answer below instead of being copied.
  WebResponse& r = **answer;
  if (!r.ok) {
    log::Error("cross-promotion picture: " + r.error);
    co_return;
  }
  auto texture = std::make_shared<Texture>("CrossPromotion", r.image.width, r.image.height);
  texture->pixels() = std::move(r.image.rgba);
  texture->filterMode = TextureFilter::Bilinear;
  texture->wrapMode = TextureWrap::Clamp;
  // Called once the pixels and both modes are in place, and before the sprite is made from the
  // texture.
  texture->Apply();
  downloadedImage = texture;
  if (Image* button_image = DownloadButtonImage.get()) button_image->sprite = MakeSprite(texture, "CrossPromotion");
  if (Text* caption = publisherText.get()) caption->SetEnabled(false);
  if (SceneObject* light = ImageLight.get()) light->SetActive(true);
  downloadedImageBool = true;
}

void ImageDownload::ButtonClick() {
  Device* device = world().Service<Device>();
  if (!device) return;
  // One arrival alone is not enough: with the picture here but the link failed or refused, the
  // configured page opens. The origin passed along tells the device whether the address was
  // downloaded or came from the configuration.
  if (downloadedLinkBool && downloadedImageBool) device->OpenURL(downloadedLink, UrlOrigin::Network);
  else device->OpenURL(InfoOrDefaults(devInfo).MoreLink(), UrlOrigin::OwnConfiguration);
}

void ImageDownload::Declare(Declaration<ImageDownload>& d) {
  d.Field("devInfo", &ImageDownload::devInfo)
      .Field("link", &ImageDownload::link)
      .Field("image", &ImageDownload::image)
      .Field("downloadedImage", &ImageDownload::downloadedImage)
      .Field("downloadedLink", &ImageDownload::downloadedLink)
      .Field("ImageLight", &ImageDownload::ImageLight)
      .Field("DownloadButtonImage", &ImageDownload::DownloadButtonImage)
      .Field("DownloadButton", &ImageDownload::DownloadButton)
      .Field("publisherText", &ImageDownload::publisherText)
      .Field("downloadedLinkBool", &ImageDownload::downloadedLinkBool)
      .Field("downloadedImageBool", &ImageDownload::downloadedImageBool)
      .Op("ButtonClick", &ImageDownload::ButtonClick);
}

}  // namespace furrow
