#pragma once
// A pen's animals, shown by the hub's count of their kind (`PlayState::animals`): of the pen's
// children (the animals the scene places, in order) as many show as the hub has, up to all of
// them, and each of those grazes and wanders inside the pen's `areaMin`..`areaMax` (its own x
// and z) on the scaled clock (grazing.h), its "Head" child dipping while it grazes. Without a
// hub the pen stands empty.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "world/grazing.h"

namespace furrow {

// Which of the hub's counts a pen shows (named as the hub names them).
enum class PenAnimal { cows, chikens, sheeps };
FURROW_ENUM_NAMES(PenAnimal, "cows", "chikens", "sheeps");

class AnimalHerd final : public Component {
 public:
  PenAnimal animal = PenAnimal::cows;
  Vector2 areaMin{-5, -5}, areaMax{5, 5};
  float walkSpeed = 0.4f;
  float turnRate = 50;
  float bobPeriod = 2.5f;
  float bobAngle = 35;
  int seed = 1;  // of the animals' own random source (never the world's)

  int shown() const { return shown_; }

  void Start() override;
  void Update() override;

  static void Declare(Declaration<AnimalHerd>& d);

 private:
  GrazingRules Rules() const;
  int Wanted() const;

  std::vector<Grazer> grazers_;
  int shown_ = 0;
};

}  // namespace furrow
