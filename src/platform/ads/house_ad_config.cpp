/*
 * Reads the house ad configuration from JSON and makes sure there is at least one card and one
 * banner to serve. The helpers throw on bad input, and a single catch turns that into a log line
 * and the built-in values. A setting the file leaves out keeps its default from the struct.
 */
#include "platform/ads/house_ad_config.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/runtime/log.h"

namespace furrow {

namespace {

using Json = nlohmann::json;

// Fills each list on its own, so a file with cards but no banners keeps its cards and gains the
// built-in banner. The house network indexes modulo the list size, so neither list may stay empty.
void Defaults(HouseAdConfig& c) {
  if (c.cards.empty())
    c.cards.push_back({"tip", "Plow, seed, harvest", "A field takes a plow, then the seeder, then a minute to grow.", {0.25f, 0.55f, 0.3f, 1}});
  if (c.banners.empty()) c.banners.push_back({"tip", "Furrow tip", "Sell your grain at the elevator.", {0.85f, 0.6f, 0.15f, 1}});
}

float Number(const Json& j, const char* key, float fallback, float lo, float hi) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) throw std::runtime_error(std::string(key) + " is not a number");
  const float v = j[key].get<float>();
  // Negated so that a NaN, which fails both comparisons, is refused too.
  if (!(v >= lo && v <= hi)) throw std::runtime_error(std::string(key) + " must be from " + std::to_string(lo) + " to " + std::to_string(hi));
  return v;
}

std::vector<HouseCreative> Creatives(const Json& j, const char* key) {
  std::vector<HouseCreative> out;
  if (!j.contains(key)) return out;
  for (const Json& c : j.at(key)) {
    HouseCreative h;
    h.kind = c.value("kind", "tip");
    // A creative without a title throws here, which drops the whole file and not just this entry.
    h.title = c.at("title").get<std::string>();
    h.text = c.value("text", "");
    if (c.contains("accent")) {
      const Json& a = c["accent"];
      h.accent = {a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>(), 1};
    }
    out.push_back(std::move(h));
  }
  return out;
}

}  // namespace

HouseAdConfig LoadHouseAdConfig(const std::string& path) {
  HouseAdConfig c;
  std::ifstream in(path);
  if (!in) {
    log::Error("house ads: cannot read " + path + "; showing the built-in card only");
    Defaults(c);
    return c;
  }
  try {
    const Json j = Json::parse(in);
    c.loadDelay = Number(j, "loadDelay", c.loadDelay, 0, 60);
    c.fillRate = Number(j, "fillRate", c.fillRate, 0, 1);
    c.closeAfterSeconds = Number(j, "closeAfterSeconds", c.closeAfterSeconds, 0, 30);
    c.rewardedSeconds = Number(j, "rewardedSeconds", c.rewardedSeconds, 0, 60);
    c.videoLoadDelay = Number(j, "videoLoadDelay", c.videoLoadDelay, 0, 60);
    c.videoFillRate = Number(j, "videoFillRate", c.videoFillRate, 0, 1);
    c.videoSeconds = Number(j, "videoSeconds", c.videoSeconds, 0, 60);
    c.skipAfterSeconds = Number(j, "skipAfterSeconds", c.skipAfterSeconds, 0, 60);
    c.cards = Creatives(j, "cards");
    c.banners = Creatives(j, "banners");
  } catch (const std::exception& e) {
    log::Error("house ads: " + path + ": " + e.what() + "; showing the built-in card only");
    // Discards what was read before the error: with loadDelay 5 followed by fillRate 2, loadDelay
    // goes back to 1.
    c = HouseAdConfig{};
  }
  Defaults(c);
  return c;
}

}  // namespace furrow
