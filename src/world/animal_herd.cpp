/*
 * Runs a pen of animals by pairing grazers_[i] with the i-th child transform. Start builds one
 * Grazer per child from its scene pose, and Update shows the wanted number of children, steps
 * their grazers and writes the results back to the transforms. The pairing is by index alone, so
 * the children must keep their order after Start.
 */
#include "world/animal_herd.h"

#include "platform/math/quaternion.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "play/play_state.h"
#include "world/shown_children.h"

namespace furrow {

// Built afresh for each use, so a changed field counts from the next frame; the grazing times and
// stride keep the GrazingRules defaults.
GrazingRules AnimalHerd::Rules() const {
  GrazingRules r;
  r.areaMin = areaMin;
  r.areaMax = areaMax;
  r.walkSpeed = walkSpeed;
  r.turnRate = turnRate;
  r.bobPeriod = bobPeriod;
  r.bobAngle = bobAngle;
  return r;
}

int AnimalHerd::Wanted() const {
  const PlayState* hub = PlayState::manager.in(world());
  if (!hub) return 0;
  switch (animal) {
    case PenAnimal::cows: return hub->animals.cows;
    case PenAnimal::chikens: return hub->animals.chikens;
    case PenAnimal::sheeps: return hub->animals.sheeps;
  }
  return 0;
}

void AnimalHerd::Start() {
  const GrazingRules rules = Rules();
  const auto& children = transform().children();
  grazers_.clear();
  for (size_t i = 0; i < children.size(); ++i) {
    const Vector3 p = children[i]->localPosition();
    // Seed 1 gives child 0 the value 7920 and child 1 the value 112649; unsigned arithmetic wraps,
    // so large or negative seeds are fine.
    const auto s = static_cast<uint32_t>(seed) * 7919u + static_cast<uint32_t>(i) * 104729u + 1u;
    grazers_.push_back(StartGrazer({p.x, p.z}, children[i]->localEulerAngles().y, s, rules));
  }
  Update();
}

void AnimalHerd::Update() {
  shown_ = ShowFirstChildren(transform(), Wanted());
  const GrazingRules rules = Rules();
  const float dt = world().clock().deltaTime();
  const auto& children = transform().children();
  // Hidden animals are not stepped and later resume where they stopped.
  for (size_t i = 0; i < grazers_.size() && i < children.size() && static_cast<int>(i) < shown_; ++i) {
    Grazer& g = grazers_[i];
    StepGrazer(g, rules, dt);
    Transform& animal = *children[i];
    // The grazer's y is the pen's z; the height stays the child's own.
    animal.SetLocalPosition({g.at.x, animal.localPosition().y, g.at.y});
    animal.SetLocalRotation(Quaternion::Euler(0, g.heading, 0));
    if (Transform* head = animal.Find("Head")) head->SetLocalRotation(Quaternion::Euler(g.head, 0, 0));
  }
}

void AnimalHerd::Declare(Declaration<AnimalHerd>& d) {
  d.Field("animal", &AnimalHerd::animal)
      .Field("areaMin", &AnimalHerd::areaMin)
      .Field("areaMax", &AnimalHerd::areaMax)
      .Field("walkSpeed", &AnimalHerd::walkSpeed, Within(0.0f, 5.0f))
      .Field("turnRate", &AnimalHerd::turnRate, Within(0.0f, 720.0f))
      .Field("bobPeriod", &AnimalHerd::bobPeriod, Within(0.1f, 60.0f))
      .Field("bobAngle", &AnimalHerd::bobAngle, Within(0.0f, 90.0f))
      .Field("seed", &AnimalHerd::seed);
}

}  // namespace furrow
