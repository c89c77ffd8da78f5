#pragma once
// The promotion button of the front end: it shows a picture of another game of ours and opens
// that game's page. Both the picture and the link are fetched when the scene starts, from the
// two addresses in the configuration, so the promotion changes without a new build. Until both
// have arrived (and the link has passed the check for downloaded links), the button keeps its
// own look and opens the publisher's page of other games.
#include <string>

#include "frontend/developer_info.h"
#include "platform/net/web_requests.h"
#include "platform/render/texture.h"
#include "platform/runtime/task.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace furrow {

class Image;
class SceneObject;
class Text;

class ImageDownload final : public Component {
 public:
  DeveloperInfoPtr devInfo;  // the config record by name, or one written in place
  std::string link;   // address of the link text
  std::string image;  // address of the picture
  TexturePtr downloadedImage;
  std::string downloadedLink;  // the checked link, as it will be opened
  Ref<SceneObject> ImageLight;  // shown once the picture has arrived
  Ref<Image> DownloadButtonImage;
  Ref<SceneObject> DownloadButton;
  Ref<Text> publisherText;  // the default caption, hidden once the picture has arrived
  bool downloadedLinkBool = false;
  bool downloadedImageBool = false;

  // The button: the promoted game once both have arrived, else the publisher's page.
  void ButtonClick();

  void Start() override;
  void OnDestroy() override;

  static void Declare(Declaration<ImageDownload>& d);

 private:
  Task GetText();
  Task GetTexture();
  WebRequestId link_request_ = 0, image_request_ = 0;
};

}  // namespace furrow
