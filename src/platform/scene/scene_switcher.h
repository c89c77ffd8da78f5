#pragma once
// Moves between scenes from UI buttons and the back key: `Load("TestGround")` bound to a
// button, and, when `backScene` is set, the back key (Escape) loads that scene.
#include <string>

#include "platform/scene/component.h"

namespace furrow {

class SceneSwitcher final : public Component {
 public:
  std::string backScene;

  void Load(std::string scene);
  void Update() override;

  static void Declare(Declaration<SceneSwitcher>& d);
};

}  // namespace furrow
