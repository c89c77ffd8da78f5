/*
 * Decides whether a link may be opened and in what form. CheckUrl tests length and characters
 * first, then either matches a store link against fixed patterns or has libcurl parse the URL,
 * checks its parts and returns the parser's own spelling. Each refusal carries a reason, and
 * LoggableUrl makes the link fit for a log line.
 */
#include "platform/device/url_policy.h"

#include <curl/curl.h>

#include <memory>
#include <regex>

namespace furrow {

namespace {

constexpr size_t kMaxUrl = 2048;
constexpr const char* kStoreApp = "https://play.google.com/store/apps/details?id=";
constexpr const char* kStoreSearch = "https://play.google.com/store/search?c=apps&q=pub:";

// The range starts at 0x21, so spaces are refused along with control characters.
bool PrintableAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x21 || c > 0x7e) return false;
  return true;
}

struct UrlHandle {
  // Null when memory runs out, which CheckUrl tests before use; the cleanup accepts null.
  CURLU* h = curl_url();
  ~UrlHandle() { curl_url_cleanup(h); }
};

// A part of a parsed URL, or "" when it has none.
std::string Part(CURLU* h, CURLUPart part) {
  char* value = nullptr;
  if (curl_url_get(h, part, &value, 0) != CURLUE_OK || !value) return {};
  std::string out(value);
  // The string belongs to libcurl's allocator, so it is copied and then released with curl_free.
  curl_free(value);
  return out;
}

UrlDecision Refuse(std::string reason) { return {false, {}, std::move(reason)}; }

}  // namespace

std::string LoggableUrl(std::string_view url) {
  std::string out;
  // A line break becomes '?' too, so one link cannot spread over several log lines.
  for (unsigned char c : url.substr(0, 160)) out += (c < 0x20 || c > 0x7e) ? '?' : static_cast<char>(c);
  if (url.size() > 160) out += "...";
  return out;
}

UrlDecision CheckUrl(std::string_view url, UrlOrigin origin) {
  if (url.empty()) return Refuse("empty link");
  if (url.size() > kMaxUrl) return Refuse("longer than 2 KB");
  if (!PrintableAscii(url)) return Refuse("not printable ASCII");

  if (url.starts_with("market:")) {
    if (origin != UrlOrigin::OwnConfiguration) return Refuse("store links come from our own configuration only");
    // Package names: dot-separated words; publisher names: words, digits, spaces as %20.
    static const std::regex details(R"(market://details\?id=([A-Za-z][A-Za-z0-9_]*(\.[A-Za-z][A-Za-z0-9_]*)+))");
    // The name cannot contain '&' or '#', so it cannot add parameters to the web address it is
    // appended to.
    static const std::regex search(R"(market://search\?q=pub:([A-Za-z0-9._%+-]+))");
    std::cmatch m;
    // The matches point into this copy, so it has to outlive m.
    const std::string text(url);
    if (std::regex_match(text.c_str(), m, details)) return {true, kStoreApp + m[1].str(), {}};
    if (std::regex_match(text.c_str(), m, search)) return {true, kStoreSearch + m[1].str(), {}};
    return Refuse("not one of the store's link forms");
  }

  UrlHandle u;
  if (!u.h) return Refuse("out of memory");
  const std::string text(url);
  // Unknown schemes are let through the parser so that the scheme check below can refuse them by
  // name.
  if (curl_url_set(u.h, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return Refuse("not a well-formed URL");
  const std::string scheme = Part(u.h, CURLUPART_SCHEME);
  const bool https = scheme == "https", http = scheme == "http";
  if (origin == UrlOrigin::Network ? !https : !(https || http))
    return Refuse("scheme \"" + scheme + "\" is not allowed" + (origin == UrlOrigin::Network ? " for a downloaded link" : ""));
  // A host right after "//": the parser would read "https:///x" as host "x", which is not
  // what was written.
  const size_t slashes = url.find("://");
  if (slashes == std::string_view::npos || slashes + 3 >= url.size() || url[slashes + 3] == '/' ||
      url[slashes + 3] == '\\')
    return Refuse("no host after \"://\"");

  if (!Part(u.h, CURLUPART_USER).empty() || !Part(u.h, CURLUPART_PASSWORD).empty())
    return Refuse("user information in a link");
  if (Part(u.h, CURLUPART_HOST).empty()) return Refuse("no host");
  std::string out = Part(u.h, CURLUPART_URL);
  // Parsing can change the text, so the limits are applied again to the form that will be opened.
  if (out.empty() || out.size() > kMaxUrl || !PrintableAscii(out)) return Refuse("cannot be written back safely");
  return {true, out, {}};
}

}  // namespace furrow
