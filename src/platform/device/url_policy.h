#pragma once
// Which links the game may open, and in what form. A link is at most 2 KB of printable ASCII;
// it must parse as a URL with a host and without user info; its scheme is exactly "https"
// when it came from the network, "http" or "https" when it is one of our own configured
// links. The store's "market://details?id=…" and "market://search?q=pub:…" forms are taken
// only by exact pattern and become the store's web pages on desktop. What is opened is the
// URL as the parser writes it back, never the text as given.
#include <string>
#include <string_view>

namespace furrow {

enum class UrlOrigin { OwnConfiguration, Network };

struct UrlDecision {
  bool allowed = false;
  std::string url;     // the link to open when allowed
  std::string reason;  // why not, when refused
};

UrlDecision CheckUrl(std::string_view url, UrlOrigin origin);

// The URL cut to a loggable length with anything unprintable replaced.
std::string LoggableUrl(std::string_view url);

}  // namespace furrow
