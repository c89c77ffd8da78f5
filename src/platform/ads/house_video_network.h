#pragma once
// Our own video ad network: placements of our cards played as a short "video" that counts down
// and can be skipped. A load takes the configured delay and fills at the configured rate; a
// shown placement must be loaded again. It starts only with a game id. Every listener call
// arrives in Tick, never inside a call.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_cards.h"
#include "platform/ads/due_list.h"
#include "platform/ads/video_ad_network.h"

namespace furrow {

class HouseAdNetwork;
class SceneObject;
class World;

class HouseVideoNetwork final : public VideoAdNetwork {
 public:
  // Shares the primary network's configuration, random source and overlay.
  explicit HouseVideoNetwork(HouseAdNetwork& house) : house_(house) {}

  void Tick(float dt);

  bool IsSupported() const override { return supported; }
  void Initialize(const std::string& gameId, bool testMode, Ref<VideoAdListener> listener) override;
  void Load(const std::string& placementId, Ref<VideoAdListener> listener) override;
  void Show(const std::string& placementId, Ref<VideoAdListener> listener) override;

  bool supported = true;
  bool initialized() const { return initialized_; }
  bool loaded(const std::string& placementId) const;
  bool showing() const { return static_cast<bool>(playing_); }
  // How many loads of the placement have been asked for.
  int loadsAsked(const std::string& placementId) const {
    auto it = loads_.find(placementId);
    return it == loads_.end() ? 0 : it->second;
  }

 private:
  void Later(float seconds, std::function<void()> run) { due_.Later(seconds, std::move(run)); }

  HouseAdNetwork& house_;
  bool initialized_ = false;
  std::map<std::string, bool> loaded_;
  std::map<std::string, int> loads_;  // a newer load replaces an older one still under way
  DueList due_;
  std::function<bool(float)> playing_;
};

}  // namespace furrow
