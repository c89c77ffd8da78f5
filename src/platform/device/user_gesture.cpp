/*
 * Counts open gesture scopes per thread, so ending a nested one leaves the outer active.
 */
#include "platform/device/user_gesture.h"

namespace furrow {

namespace {
thread_local int depth = 0;
}

UserGesture::UserGesture() { ++depth; }
UserGesture::~UserGesture() { --depth; }
bool UserGesture::active() { return depth > 0; }

}  // namespace furrow
