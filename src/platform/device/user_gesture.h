#pragma once
// Marks the stretch of code that runs because the player tapped or clicked something. Links
// open only inside one, so no timer, script or download can send the player to a web page.
namespace furrow {

class UserGesture {
 public:
  UserGesture();
  ~UserGesture();
  UserGesture(const UserGesture&) = delete;
  UserGesture& operator=(const UserGesture&) = delete;

  // True while a tap's or click's handlers run on this thread.
  static bool active();
};

}  // namespace furrow
