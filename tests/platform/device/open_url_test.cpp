// Opening links: only inside a tap's handling, only as the policy allows (a refusal logs one
// line), and on the desktop through the opener found on PATH, started directly so that the
// link, whatever it holds, arrives as exactly one argument.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/device/desktop_device.h"
#include "platform/device/user_gesture.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

// A stand-in for xdg-open first on PATH: writes its argument count and arguments to a file.
class FakeOpener {
 public:
  FakeOpener() {
    const std::string script = dir_.File("xdg-open");
    std::ofstream(script) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } >> '"
                          << dir_.File("calls.txt") << "'\n";
    chmod(script.c_str(), 0755);
    const char* old = std::getenv("PATH");
    old_path_ = old ? old : "";
    setenv("PATH", (dir_.path().string() + ":" + old_path_).c_str(), 1);
  }
  ~FakeOpener() { setenv("PATH", old_path_.c_str(), 1); }
  std::string Calls() const {
    std::ifstream in(dir_.File("calls.txt"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  TempDir dir_;
  std::string old_path_;
};

TEST(OpenUrl, TheLinkArrivesAsExactlyOneArgument) {
  FakeOpener opener;
  DesktopDevice device;
  const std::string url = "https://example.com/?q=a;b$(touch%20x)'\"`id`";
  {
    UserGesture tap;
    ASSERT_TRUE(device.OpenURL(url));
  }
  device.WaitForLaunches();
  EXPECT_EQ(opener.Calls(), "1\n" + url + "\n");
}

TEST(OpenUrl, StoreLinksOpenAsTheStoresWebPage) {
  FakeOpener opener;
  DesktopDevice device;
  UserGesture tap;
  ASSERT_TRUE(device.OpenURL("market://details?id=com.example.farm"));
  device.WaitForLaunches();
  EXPECT_EQ(opener.Calls(), "1\nhttps://play.google.com/store/apps/details?id=com.example.farm\n");
}

TEST(OpenUrl, RefusedLinksAreLoggedAndNeverReachTheOpener) {
  FakeOpener opener;
  DesktopDevice device;
  struct Case {
    const char* url;
    bool in_tap;
    const char* logged;
  };
  const Case cases[] = {
      {"file:///etc/passwd", true, "scheme \"file\" is not allowed"},
      {"intent://scan/#Intent;end", true, "is not allowed"},
      {"https://example.com/", false, "not from a tap or click"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    if (c.in_tap) {
      UserGesture tap;
      EXPECT_FALSE(device.OpenURL(c.url)) << c.url;
    } else {
      EXPECT_FALSE(device.OpenURL(c.url)) << c.url;
    }
    EXPECT_TRUE(log.Contains(c.logged)) << c.url << ": " << log.text();
    EXPECT_TRUE(log.Contains(c.url)) << "the line names the link";
  }
  device.WaitForLaunches();
  EXPECT_EQ(opener.Calls(), "");
}

TEST(OpenUrl, ADownloadedLinkMustBeHttps) {
  NullDevice device;
  UserGesture tap;
  LogCapture log;
  EXPECT_FALSE(device.OpenURL("http://promo.example.com/", UrlOrigin::Network));
  EXPECT_TRUE(device.OpenURL("https://promo.example.com/", UrlOrigin::Network));
  EXPECT_EQ(device.openedUrls, std::vector<std::string>{"https://promo.example.com/"});
}

TEST(OpenUrl, AMissingOpenerIsLogged) {
  DesktopDevice device;
  device.opener = "furrow-no-such-opener";
  UserGesture tap;
  LogCapture log;
  EXPECT_FALSE(device.OpenURL("https://example.com/"));
  EXPECT_TRUE(log.Contains("furrow-no-such-opener"));
}

TEST(Device, ClipboardAndReachabilityWithoutAWindow) {
  DesktopDevice device;
  device.SetClipboardText("Harvest time!");
  EXPECT_EQ(device.GetClipboardText(), "Harvest time!");
  const NetworkReachability r = device.internetReachability();
  EXPECT_TRUE(r == NetworkReachability::NotReachable || r == NetworkReachability::ReachableViaLocalAreaNetwork);
  NullDevice null_device;
  null_device.Vibrate();
  EXPECT_EQ(null_device.vibrations, 1);
  EXPECT_EQ(null_device.internetReachability(), NetworkReachability::NotReachable);
}

}  // namespace
}  // namespace furrow::test
