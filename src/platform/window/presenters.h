#pragma once
// The two presenters the app loop can drive.
//
// The window presenter: an SDL window (resizable, high-DPI aware, full screen on request,
// vsync) with OpenGL 3.3 (or OpenGL ES 3.0), the UI drawn through Dear ImGui, sound through
// OpenAL, the desktop device services. Input: the keyboard; the left mouse button is one
// finger; holding the right mouse button (or Ctrl with the left) puts two fingers down around
// the pointer, and moving the mouse left or right pinches them in or out; touch screens give
// real fingers; the accelerometer where SDL finds one, otherwise I, J, K and L tilt the
// device forward, left, back and right; Escape is the back key; F11 toggles full screen; F12
// saves a screenshot into the user data folder's "screenshots".
//
// The headless presenter: no window, no drawing, no sound device; the UI is laid out at the
// requested size (1280 × 720 unless told otherwise), so a scripted touch at a screen point
// hits the same widget a finger there would, and isVisible is worked out as in a window.
#include <memory>

#include "platform/app/presenter.h"

namespace furrow {

std::unique_ptr<Presenter> CreateWindowPresenter();
std::unique_ptr<Presenter> CreateHeadlessPresenter();

}  // namespace furrow
