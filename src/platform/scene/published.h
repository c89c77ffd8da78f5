#pragma once
// A per-world singleton, reached through a static of its class:
//
//   class GameHub : public Component {
//    public:
//     static constexpr Published<GameHub> manager{};
//     void Awake() override { world().Publish(*this); }
//     void OnDestroy() override { world().Withdraw(*this); }
//   };
//   ... GameHub::manager.in(world()) ...
//
// Each world has its own slot, filled at the component's creation and cleared at its
// destruction (or when it dies), so a second world, a reloaded scene or a test never sees
// another world's instance.
#include "platform/scene/world.h"

namespace furrow {

template <class T>
struct Published {
  T* in(const World& world) const { return world.Published<T>(); }
};

}  // namespace furrow
