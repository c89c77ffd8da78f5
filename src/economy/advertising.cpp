/*
 * Looks the manager up by component type on every call, keeping no pointer.
 */
#include "economy/advertising.h"

#include "platform/scene/world.h"

namespace furrow {

Advertising* FindAdvertising(const World& world) { return world.FindComponent<Advertising>(); }

}  // namespace furrow
