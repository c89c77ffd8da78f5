// The promotion button against a real server on the loopback address: what it shows and what
// it opens for every outcome of its two fetches, with frames running all the while.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <thread>

#include "frontend/cross_promotion.h"
#include "game_components.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/window/presentation_services.h"
#include "support/loopback_server.h"
#include "support/png_bytes.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

constexpr const char* kMore = "https://play.google.com/store/apps/developer?id=FurrowFields";

class CrossPromotion : public testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    auto device = std::make_unique<NullDevice>();
    device->reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    devicePtr = device.get();
    services = std::make_unique<PresentationServices>(nullptr, std::move(device));
    WebLimits limits;
    limits.totalTimeoutMs = 600;
    limits.maxTextBytes = 4096;
    services->web = std::make_unique<WebRequests>(limits);
    services->Attach(world);
  }
  void TearDown() override { world.DestroyAllExceptPersistent(); }

  void Load(const std::string& link, const std::string& image) {
    nlohmann::json dev = {{"AndroidDeveloperName", "FurrowFields"}, {"androidBitlyLink", link}, {"androidBitlyImage", image}};
    nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "CrossPromotion", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [300, 150]}},
          {"type": "Image"}, {"type": "Button", "fields": {"onClick": [{"target": "/Promo", "method": "ImageDownload.ButtonClick"}]}}],
         "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "MORE GAMES"}}]},
                      {"name": "Light", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]},
      {"name": "Promo", "components": [{"type": "ImageDownload", "fields": {
        "ImageLight": "/Canvas/CrossPromotion/Light", "DownloadButtonImage": "/Canvas/CrossPromotion",
        "DownloadButton": "/Canvas/CrossPromotion", "publisherText": "/Canvas/CrossPromotion/Caption"}}]}]})");
    scene["objects"][1]["components"][0]["fields"]["devInfo"] = dev;
    std::string error;
    ASSERT_TRUE(world.scenes().LoadFromJson(scene, "Promo", &error)) << error;
    promo = world.FindByName("Promo")->GetComponent<ImageDownload>();
    builtIn = Find("/Canvas/CrossPromotion").GetComponent<Image>()->sprite;
  }
  SceneObject& Find(const std::string& path) { return *world.FindByPath(path, true); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(1.0f / 60);
  }
  // Frames until both fetches have answered.
  void Settle() {
    Frames(1);
    for (int i = 0; services->web->pending() > 0 && i < 4000; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Frames(1);
    ASSERT_EQ(services->web->pending(), 0u);
  }
  std::string Press() {
    devicePtr->openedUrls.clear();
    Find("/Canvas/CrossPromotion").GetComponent<Button>()->Click();
    return devicePtr->openedUrls.empty() ? "" : devicePtr->openedUrls.back();
  }
  bool PictureShown() {
    return Find("/Canvas/CrossPromotion").GetComponent<Image>()->sprite != builtIn &&
           !Find("/Canvas/CrossPromotion/Caption").GetComponent<Text>()->enabled() &&
           Find("/Canvas/CrossPromotion/Light").activeSelf();
  }

  LoopbackServer server;
  std::unique_ptr<PresentationServices> services;
  World world;
  NullDevice* devicePtr = nullptr;
  ImageDownload* promo = nullptr;
  SpritePtr builtIn;
};

TEST_F(CrossPromotion, EachOutcomeOfTheTwoFetchesGivesItsLookAndItsLink) {
  const std::string png = PngBytes(64, 32, 0x30a040ff, 0x30a040ff);
  server.Route("/link.txt", LoopbackServer::Reply(200, "https://example.org/our-other-game\n"));
  server.Route("/image.png", LoopbackServer::Reply(200, png, "image/png"));
  server.Route("/bad.png", LoopbackServer::Reply(200, png.substr(0, 60), "image/png"));
  server.Route("/drip", LoopbackServer::Drip(1000, 50));
  server.Route("/huge", LoopbackServer::Chunked(20 * 1024 * 1024));
  server.Route("/to-http", LoopbackServer::Redirect("http://example.org/link.txt"));
  server.Route("/to-file", LoopbackServer::Redirect("file:///etc/hostname"));
  server.Route("/http-link", LoopbackServer::Reply(200, "http://example.org/our-other-game"));
  server.Route("/script-link", LoopbackServer::Reply(200, "javascript:alert(1)"));
  server.Route("/user-link", LoopbackServer::Reply(200, "https://user:secret@example.org/"));
  server.Route("/two-lines", LoopbackServer::Reply(200, "https://example.org/a\nhttps://evil.example/b"));
  server.Route("/shell-link", LoopbackServer::Reply(200, "https://example.org/$(reboot);'\""));

  struct Case {
    const char* name;
    const char* link;
    const char* image;
    bool link_arrives, picture_shown;
    const char* opens;
  } cases[] = {
      {"both arrive", "/link.txt", "/image.png", true, true, "https://example.org/our-other-game"},
      {"link only", "/link.txt", "/missing.png", true, false, kMore},
      {"picture only", "/missing.txt", "/image.png", false, true, kMore},
      {"both missing", "/missing.txt", "/missing.png", false, false, kMore},
      {"link drips past the time limit", "/drip", "/image.png", false, true, kMore},
      {"link far past its size cap", "/huge", "/image.png", false, true, kMore},
      {"picture is no PNG", "/link.txt", "/bad.png", true, false, kMore},
      {"picture past its size cap", "/link.txt", "/huge", true, false, kMore},
      {"link redirected to plain http", "/to-http", "/image.png", false, true, kMore},
      {"link redirected to a file", "/to-file", "/image.png", false, true, kMore},
      {"downloaded link is plain http", "/http-link", "/image.png", false, true, kMore},
      {"downloaded link is a script", "/script-link", "/image.png", false, true, kMore},
      {"downloaded link carries a password", "/user-link", "/image.png", false, true, kMore},
      {"downloaded link is two lines", "/two-lines", "/image.png", false, true, kMore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(server.Url(c.link), server.Url(c.image));
    Settle();
    EXPECT_EQ(promo->downloadedLinkBool, c.link_arrives);
    EXPECT_EQ(promo->downloadedImageBool, c.picture_shown);
    EXPECT_EQ(PictureShown(), c.picture_shown);
    EXPECT_EQ(Press(), c.opens);
  }

  // A link with shell characters is still one checked https address, opened as such.
  Load(server.Url("/shell-link"), server.Url("/image.png"));
  Settle();
  ASSERT_TRUE(promo->downloadedLinkBool);
  const std::string opened = Press();
  EXPECT_TRUE(opened.starts_with("https://example.org/")) << opened;
  EXPECT_EQ(opened.find(' '), std::string::npos);
}

TEST_F(CrossPromotion, TheFetchesRunBesideTheFramesAndFinishInEitherOrder) {
  server.Route("/link.txt", LoopbackServer::Reply(200, "https://example.org/our-other-game"));
  server.Route("/image.png", LoopbackServer::Held(PngBytes(16, 16, 0xffffffff, 0xffffffff), "image/png"));
  Load(server.Url("/link.txt"), server.Url("/image.png"));
  // The picture is held back by the server until these frames have run.
  for (int i = 0; i < 200 && !promo->downloadedLinkBool; ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Frames(30);
  EXPECT_TRUE(promo->downloadedLinkBool);
  EXPECT_FALSE(promo->downloadedImageBool);
  EXPECT_FALSE(Find("/Canvas/CrossPromotion/Light").activeSelf()) << "the highlight waits for the picture";
  EXPECT_EQ(Press(), kMore) << "the promotion link only once the picture is there too";
  server.Release();
  Settle();
  EXPECT_TRUE(PictureShown());
  EXPECT_EQ(Press(), "https://example.org/our-other-game");
}

TEST_F(CrossPromotion, WithoutNetworkOrAddressesTheButtonKeepsItsOwnLookAndOpensThePublishersPage) {
  devicePtr->reachability = NetworkReachability::NotReachable;
  server.Route("/link.txt", LoopbackServer::Reply(200, "https://example.org/our-other-game"));
  Load(server.Url("/link.txt"), server.Url("/image.png"));
  Frames(20);
  EXPECT_EQ(server.hits("/link.txt"), 0) << "nothing is asked for without a network";
  EXPECT_EQ(Press(), kMore);

  devicePtr->reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  LogCapture log;
  Load("", "");
  Settle();
  EXPECT_FALSE(PictureShown());
  EXPECT_EQ(Press(), kMore);
  EXPECT_TRUE(log.Contains("cross-promotion link: no address")) << log.text();
  EXPECT_TRUE(log.Contains("cross-promotion picture: no address")) << log.text();
}

TEST_F(CrossPromotion, AButtonGoneBeforeItsAnswersIsLeftAlone) {
  server.Route("/link.txt", LoopbackServer::Held("https://example.org/our-other-game"));
  Load(server.Url("/link.txt"), server.Url("/link.txt"));
  Frames(5);
  EXPECT_EQ(services->web->pending(), 2u);
  world.Destroy(*world.FindByName("Promo"));
  Frames(1);
  EXPECT_EQ(services->web->pending(), 0u) << "its requests went with it";
  server.Release();
  Frames(20);
}

}  // namespace
}  // namespace furrow::test
