// Web requests against a real server on the loopback address: every outcome a fetch can have,
// delivered on the frame loop's thread and never inside a frame that waits for the network.
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/net/web_requests.h"
#include "platform/scene/world.h"
#include "support/loopback_server.h"
#include "support/png_bytes.h"

namespace furrow::test {
namespace {

class WebRequestsTest : public testing::Test {
 protected:
  WebRequestsTest() { world.AddSystem(web.get()); }
  ~WebRequestsTest() override { world.RemoveSystem(web.get()); }

  static WebLimits ShortLimits() {
    WebLimits limits;
    limits.totalTimeoutMs = 600;  // a drip runs past this; nothing honest comes near it here
    limits.maxTextBytes = 1000;
    limits.maxImageBytes = 100000;
    return limits;
  }

  // Runs frames until the answer arrives; `frames` says how many it took.
  WebResponse Await(std::optional<WebResponse>& answer) {
    for (frames = 0; !answer && frames < 4000; ++frames) {
      world.RunFrame(1.0f / 60);
      if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(answer) << "no answer after " << frames << " frames";
    return answer.value_or(WebResponse{});
  }
  WebResponse Text(const std::string& url) {
    std::optional<WebResponse> answer;
    web->GetText(url, [&](const WebResponse& r) { answer = r; });
    return Await(answer);
  }
  WebResponse Image(const std::string& url) {
    std::optional<WebResponse> answer;
    web->GetImage(url, [&](const WebResponse& r) { answer = r; });
    return Await(answer);
  }

  LoopbackServer server;
  std::unique_ptr<WebRequests> web = std::make_unique<WebRequests>(ShortLimits());
  World world;
  int frames = 0;
};

TEST_F(WebRequestsTest, TextsAnswerWithTheirBodyOrWithOneLineSayingWhyNot) {
  server.Route("/link", LoopbackServer::Reply(200, "https://example.org/game\n"));
  server.Route("/gone", LoopbackServer::Reply(404, "nothing here"));
  server.Route("/drip", LoopbackServer::Drip(500, 50));
  server.Route("/chunked", LoopbackServer::Chunked(50 * 1024 * 1024));
  server.Route("/long", LoopbackServer::Reply(200, std::string(5000, 'x')));
  server.Route("/to-http", LoopbackServer::Redirect(server.Url("/link")));
  server.Route("/to-file", LoopbackServer::Redirect("file:///etc/passwd"));
  server.Route("/empty", LoopbackServer::Reply(200, ""));

  struct Case {
    const char* path;
    bool ok;
    const char* says;  // part of the text or of the error
  } cases[] = {
      {"/link", true, "https://example.org/game\n"},
      {"/empty", true, ""},
      {"/gone", false, "HTTP 404"},
      {"/nowhere", false, "HTTP 404"},
      {"/drip", false, "timed out"},
      {"/chunked", false, "larger than 1000 bytes"},  // no length: only the write callback's cap holds
      {"/long", false, "larger than 1000 bytes"},     // a length past the cap: refused up front
      {"/to-http", false, "not supported"},           // redirects are https only
      {"/to-file", false, "not supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const WebResponse r = Text(server.Url(c.path));
    EXPECT_EQ(r.ok, c.ok) << r.error;
    if (c.ok) EXPECT_EQ(r.text, c.says);
    else {
      EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
      EXPECT_NE(r.error.find(c.path), std::string::npos) << "the error names the address: " << r.error;
      EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
  }
  EXPECT_EQ(server.hits("/link"), 1) << "a refused redirect is never followed";
}

TEST_F(WebRequestsTest, AddressesOtherThanHttpsOrThisMachineAreRefusedWithoutARequest) {
  for (const std::string& url : {std::string(), std::string("ftp://127.0.0.1/x"), std::string("http://example.org/x"),
                                std::string("file:///etc/passwd"), std::string("https://exa mple.org/"),
                                std::string("not a url"), std::string(3000, 'a')}) {
    SCOPED_TRACE(url.substr(0, 40));
    std::optional<WebResponse> answer;
    web->GetText(url, [&](const WebResponse& r) { answer = r; });
    EXPECT_FALSE(answer) << "answers come in a frame, never inside the call";
    const WebResponse r = Await(answer);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(frames, 1);
  }
}

TEST_F(WebRequestsTest, PicturesAreDecodedOffTheMainThreadAndBadOnesRefused) {
  const std::string png = PngBytes(8, 4, 0x2080ffff, 0xff0000ff);
  std::string truncated = png.substr(0, png.size() / 2);
  std::string huge_header = png;  // width 100000 in the header (its checksum no longer fits either)
  huge_header[16] = 0, huge_header[17] = 0x01, huge_header[18] = char(0x86), huge_header[19] = char(0xa0);
  server.Route("/ok.png", LoopbackServer::Reply(200, png, "image/png"));
  server.Route("/text.png", LoopbackServer::Reply(200, "<html>not a picture</html>", "image/png"));
  server.Route("/half.png", LoopbackServer::Reply(200, truncated, "image/png"));
  server.Route("/wide.png", LoopbackServer::Reply(200, huge_header, "image/png"));

  const WebResponse ok = Image(server.Url("/ok.png"));
  ASSERT_TRUE(ok.ok) << ok.error;
  EXPECT_EQ(ok.image.width, 8);
  EXPECT_EQ(ok.image.height, 4);
  ASSERT_EQ(ok.image.rgba.size(), 8u * 4 * 4);
  EXPECT_EQ(ok.image.rgba[0], 0x20) << "rows bottom up: the first row is the picture's bottom";
  EXPECT_EQ(ok.image.rgba[(3 * 8) * 4], 0xff) << "the last row is its top";

  for (const char* bad : {"/text.png", "/half.png", "/wide.png"}) {
    SCOPED_TRACE(bad);
    const WebResponse r = Image(server.Url(bad));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.image.rgba.empty());
    EXPECT_NE(r.error.find(bad), std::string::npos) << r.error;
  }
}

TEST_F(WebRequestsTest, FramesRunWhileAnAnswerIsHeldBack) {
  server.Route("/held", LoopbackServer::Held("late"));
  std::optional<WebResponse> answer;
  web->GetText(server.Url("/held"), [&](const WebResponse& r) { answer = r; });
  // The server answers only after these frames: a request that held the frame up would never
  // get here.
  for (int i = 0; i < 30; ++i) world.RunFrame(1.0f / 60);
  EXPECT_FALSE(answer);
  EXPECT_EQ(web->pending(), 1u);
  server.Release();
  EXPECT_EQ(Await(answer).text, "late");
  EXPECT_EQ(web->pending(), 0u);
}

TEST_F(WebRequestsTest, ACancelledRequestNeverAnswersAndStoppingDropsWhatRuns) {
  server.Route("/drip", LoopbackServer::Drip(100000, 20));
  server.Route("/link", LoopbackServer::Reply(200, "x"));
  bool cancelled_answered = false;
  const WebRequestId id = web->GetText(server.Url("/drip"), [&](const WebResponse&) { cancelled_answered = true; });
  web->Cancel(id);
  EXPECT_EQ(Text(server.Url("/link")).text, "x");
  EXPECT_FALSE(cancelled_answered);

  // Dropping the service mid-transfer returns (the worker lets the drip go) and calls nothing.
  bool answered = false;
  web->GetText(server.Url("/drip"), [&](const WebResponse&) { answered = true; });
  world.RemoveSystem(web.get());
  web.reset();
  EXPECT_FALSE(answered);
  web = std::make_unique<WebRequests>(ShortLimits());
  world.AddSystem(web.get());
}

}  // namespace
}  // namespace furrow::test
