#include "autopilot/autoplay.h"

#include "autopilot/autopilot.h"
#include "autopilot/errands_script.h"
#include "autopilot/tutorial_script.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace furrow {

namespace {

constexpr const char* kPilotName = "Autopilot";

AutoplayState StateOf(World& world) {
  const SceneObject* object = world.FindByName(kPilotName, true);
  const Autopilot* pilot = object ? object->GetComponent<Autopilot>() : nullptr;
  // The map was left or reloaded: nobody plays on.
  if (!pilot || pilot->failed()) return AutoplayState::GaveUp;
  return pilot->finished() ? AutoplayState::Done : AutoplayState::Playing;
}

}  // namespace

std::optional<Autoplay> FindAutoplay(const std::string& name, std::string& error) {
  void (*script)(Autopilot&) = nullptr;
  if (name == "tutorial") script = AddTutorialScript;
  if (name == "errands") script = AddErrandsScript;
  if (!script) {
    error = "no such automatic player (there are: tutorial, errands)";
    return std::nullopt;
  }
  Autoplay play;
  play.scene = "GameMap";
  play.start = [script](World& world) {
    Autopilot& pilot = world.CreateObject(kPilotName).AddComponent<Autopilot>();
    pilot.printTimeline = true;
    script(pilot);
  };
  play.state = StateOf;
  return play;
}

}  // namespace furrow
