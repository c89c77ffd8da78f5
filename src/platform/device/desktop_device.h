#pragma once
// The desktop device: SDL haptics where a device has one, links handed to xdg-open (found on
// PATH, started directly with the link as its one argument, never through a shell), the
// network interfaces for reachability, and the SDL clipboard (an in-process one while no
// window exists).
#include <memory>
#include <string>

#include "platform/device/device.h"

struct _SDL_Haptic;

namespace furrow {

class DesktopDevice final : public Device {
 public:
  DesktopDevice();
  ~DesktopDevice() override;

  void Vibrate() override;
  NetworkReachability internetReachability() override;
  void SetClipboardText(const std::string& text) override;
  std::string GetClipboardText() override;

  // Waits until every started opener has exited (tests).
  void WaitForLaunches();

  // The opener program (found on PATH).
  std::string opener = "xdg-open";

 protected:
  bool Launch(const std::string& url) override;

 private:
  struct Launches;  // shared with the threads that wait for the openers
  std::shared_ptr<Launches> launches_;
  _SDL_Haptic* haptic_ = nullptr;
  bool haptic_tried_ = false;
  std::string clipboard_;
};

}  // namespace furrow
