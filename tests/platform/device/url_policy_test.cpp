// Which links may be opened, and as what: one table of allowed and refused links.
#include <gtest/gtest.h>

#include <string>

#include "platform/device/url_policy.h"

namespace furrow::test {
namespace {

TEST(UrlPolicy, TableOfLinks) {
  struct Case {
    std::string url;
    UrlOrigin origin;
    bool allowed;
    std::string opened;  // what goes to the browser when allowed
  };
  const auto own = UrlOrigin::OwnConfiguration, net = UrlOrigin::Network;
  const Case cases[] = {
      {"https://example.com/PrivacyPolicy/privacy.html", own, true, "https://example.com/PrivacyPolicy/privacy.html"},
      {"http://example.com/games", own, true, "http://example.com/games"},
      {"HTTPS://Example.com", own, true, "https://Example.com/"},
      {"https://example.com/a b", own, false, ""},
      {"http://example.com/", net, false, ""},
      {"https://promo.example.com/app?id=1", net, true, "https://promo.example.com/app?id=1"},
      {"market://details?id=com.example.farm", own, true, "https://play.google.com/store/apps/details?id=com.example.farm"},
      {"market://search?q=pub:Example%20Games", own, true, "https://play.google.com/store/search?c=apps&q=pub:Example%20Games"},
      {"market://details?id=com.example.farm&x=1", own, false, ""},
      {"market://details?id=com.example;rm", own, false, ""},
      {"market://details?id=com.example.farm", net, false, ""},
      {"file:///etc/passwd", own, false, ""},
      {"javascript:alert(1)", own, false, ""},
      {"ftp://example.com/", own, false, ""},
      {"https://user:secret@example.com/", own, false, ""},
      {"https://user@example.com/", own, false, ""},
      {"https:///nohost", own, false, ""},
      {"example.com", own, false, ""},
      {"", own, false, ""},
      {"https://example.com/\x01", own, false, ""},
      {"https://example.com/caf\xc3\xa9", own, false, ""},
      {"https://example.com/" + std::string(2100, 'a'), own, false, ""},
      {"https://example.com/?q=a;b$(id)'\"", own, true, "https://example.com/?q=a;b$(id)'\""},
  };
  for (const Case& c : cases) {
    const UrlDecision d = CheckUrl(c.url, c.origin);
    EXPECT_EQ(d.allowed, c.allowed) << c.url << ": " << d.reason;
    if (c.allowed) EXPECT_EQ(d.url, c.opened) << c.url;
    else EXPECT_FALSE(d.reason.empty()) << c.url;
  }
}

TEST(UrlPolicy, LoggedLinksAreShortAndPrintable) {
  const std::string logged = LoggableUrl("https://x/\n" + std::string(500, 'y'));
  EXPECT_EQ(logged.find('\n'), std::string::npos);
  EXPECT_LT(logged.size(), 200u);
}

}  // namespace
}  // namespace furrow::test
