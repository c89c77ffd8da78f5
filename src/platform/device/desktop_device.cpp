#include "platform/device/desktop_device.h"

#include <SDL2/SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/runtime/log.h"

extern char** environ;

namespace furrow {

namespace {
// A player hammering a link button must not fill the machine with browsers.
constexpr int kMaxOpenersAtOnce = 4;
}

struct DesktopDevice::Launches {
  std::mutex mutex;
  std::condition_variable done;
  int in_flight = 0;
};

std::unique_ptr<Device> CreateDesktopDevice() { return std::make_unique<DesktopDevice>(); }

DesktopDevice::DesktopDevice() : launches_(std::make_shared<Launches>()) {}

// An opener still running (a browser some openers wait for) keeps its waiting thread; the
// game does not wait for the browser to close.
DesktopDevice::~DesktopDevice() {
  if (haptic_) SDL_HapticClose(haptic_);
}

void DesktopDevice::Vibrate() {
  // A game controller in use rumbles instead (every open one: which is in the player's hands
  // is not known here).
  bool rumbled = false;
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
        rumbled = SDL_GameControllerRumble(pad, 0xC000, 0xC000, 250) == 0 || rumbled;
  if (rumbled) return;
  if (!haptic_tried_) {
    haptic_tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
      haptic_ = SDL_HapticOpen(0);
      if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
      }
    }
  }
  if (haptic_) SDL_HapticRumblePlay(haptic_, 0.8f, 250);
}

NetworkReachability DesktopDevice::internetReachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
    up = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void DesktopDevice::SetClipboardText(const std::string& text) {
  clipboard_ = text;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
}

std::string DesktopDevice::GetClipboardText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
  }
  return clipboard_;
}

bool DesktopDevice::Launch(const std::string& url) {
  std::lock_guard lock(launches_->mutex);
  if (launches_->in_flight >= kMaxOpenersAtOnce) {
    log::Error("link not opened: " + std::to_string(launches_->in_flight) + " still opening");
    return false;
  }
  // The link is one argument of the opener itself: no shell ever sees it.
  std::string program = opener, link = url;
  char* argv[] = {program.data(), link.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log::Error("cannot start " + program + " to open a link: " + std::strerror(rc));
    return false;
  }
  ++launches_->in_flight;
  // Some openers wait for the browser to close; reap it off the main thread.
  std::thread([launches = launches_, pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::lock_guard done(launches->mutex);
    --launches->in_flight;
    launches->done.notify_all();
  }).detach();
  return true;
}

void DesktopDevice::WaitForLaunches() {
  std::unique_lock lock(launches_->mutex);
  launches_->done.wait(lock, [this] { return launches_->in_flight == 0; });
}

}  // namespace furrow
