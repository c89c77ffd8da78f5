#pragma once
// The device services the game uses (a world service): vibration, opening a link in the
// system browser or store, network reachability and the clipboard. The desktop build uses
// SDL and xdg-open; headless runs use NullDevice, which records what it was asked to do.
#include <memory>
#include <string>
#include <vector>

#include "platform/device/url_policy.h"

namespace furrow {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Device {
 public:
  virtual ~Device() = default;

  // A short buzz, where the device can (hard knocks).
  virtual void Vibrate() = 0;
  // Opens a link, only while the player's tap or click is being handled and only as
  // CheckUrl allows; a refused link gets one log line. True when it was handed on.
  bool OpenURL(const std::string& url, UrlOrigin origin = UrlOrigin::OwnConfiguration);
  virtual NetworkReachability internetReachability() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::string GetClipboardText() = 0;

 protected:
  // Hands a checked link to the system.
  virtual bool Launch(const std::string& url) = 0;
};

// Headless: nothing leaves the process.
class NullDevice final : public Device {
 public:
  void Vibrate() override { ++vibrations; }
  NetworkReachability internetReachability() override { return reachability; }
  void SetClipboardText(const std::string& text) override { clipboard = text; }
  std::string GetClipboardText() override { return clipboard; }

  int vibrations = 0;
  std::vector<std::string> openedUrls;  // links that would have opened, as they would have
  NetworkReachability reachability = NetworkReachability::NotReachable;
  std::string clipboard;

 protected:
  bool Launch(const std::string& url) override {
    openedUrls.push_back(url);
    return true;
  }
};

// The desktop device (see desktop_device.h).
std::unique_ptr<Device> CreateDesktopDevice();

}  // namespace furrow
