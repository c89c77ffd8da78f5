#pragma once
// The video advertising network as the game sees it (a world service): placements loaded and
// shown by id, with a listener told of every step on the main thread. A listener is held as a
// handle bound to its owner, so a listener that is gone is simply not called.
#include <string>

#include "platform/scene/handle.h"

namespace furrow {

enum class ShowCompletionState { Skipped, Completed, Unknown };

class VideoAdListener {
 public:
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(const std::string& error, const std::string& message) = 0;
  virtual void OnVideoAdLoaded(const std::string& placementId) = 0;
  virtual void OnVideoAdFailedToLoad(const std::string& placementId, const std::string& error,
                                     const std::string& message) = 0;
  virtual void OnVideoAdShowFailure(const std::string& placementId, const std::string& error,
                                    const std::string& message) = 0;
  virtual void OnVideoAdShowStart(const std::string& placementId) = 0;
  virtual void OnVideoAdShowClick(const std::string& placementId) = 0;
  virtual void OnVideoAdShowComplete(const std::string& placementId, ShowCompletionState state) = 0;

 protected:
  ~VideoAdListener() = default;
};

class VideoAdNetwork {
 public:
  virtual ~VideoAdNetwork() = default;
  virtual bool IsSupported() const = 0;
  virtual void Initialize(const std::string& gameId, bool testMode, Ref<VideoAdListener> listener) = 0;
  virtual void Load(const std::string& placementId, Ref<VideoAdListener> listener) = 0;
  virtual void Show(const std::string& placementId, Ref<VideoAdListener> listener) = 0;
};

}  // namespace furrow
