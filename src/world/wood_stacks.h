#pragma once
// The wood yard's stock as log stacks: of its children (one stack each, in order), as many show
// as the hub has units of wood (`PlayState::currentWoods`, 0..10), every frame, so the yard
// empties as wood is taken and fills as it grows back. Without a hub the yard stands empty.
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"

namespace furrow {

class WoodStacks final : public Component {
 public:
  // How many stacks show now.
  int shown() const { return shown_; }

  void Start() override;
  void Update() override;

  static void Declare(Declaration<WoodStacks>&) {}

 private:
  int shown_ = 0;
};

}  // namespace furrow
