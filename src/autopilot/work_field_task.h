#pragma once
// Working a field: drive to the first pass, switch the implement on with the HUD's start-work
// button once the vehicle is on the field (where the game shows it), and drive back-and-forth
// passes (field_passes.h) with forward U-turns on the headland until the work is done. The
// task ends when `done` says so (the field has changed its state, a grain tank is full); when
// the passes run out first, it drives again over the rows whose ground is still unworked.
#include <functional>
#include <memory>

#include "autopilot/drive_tasks.h"
#include "autopilot/field_passes.h"
#include "platform/scene/handle.h"

namespace furrow {

class SceneObject;

struct WorkOptions {
  float workSpeed = 5;      // m/s on a pass
  float turnSpeed = 2.5f;   // m/s the headland turns are planned for
  float cutWidth = 0;       // m between passes; 0: one pass per row of the field's ground grid
  float overrun = 0;        // m past the field's edges; 0: as far as the implement trails
};

// The field's rectangle (and its ground grid rows) from its mesh.
bool FieldArea(const SceneObject& field, FieldRectangle& area);
// The rows of the field's ground grid that still have unworked (black) ground.
std::vector<int> UnworkedRows(const SceneObject& field, const FieldRectangle& area);

class WorkFieldTask : public AutopilotTask {
 public:
  using Done = std::function<bool(Autopilot&)>;
  WorkFieldTask(std::string what, Ref<SceneObject> field, Done done, WorkOptions options = {});
  std::string Describe() const override { return what_; }
  TaskState Frame(Autopilot& pilot) override;
  DriveCommand Drive(Autopilot& pilot) override;

 private:
  bool Plan(Autopilot& pilot);
  void SwitchOnWhenShown(Autopilot& pilot);
  std::string what_;
  Ref<SceneObject> field_;
  Done done_;
  WorkOptions options_;
  PathDrive drive_;
  bool planned_ = false;
  int rounds_ = 0;
};

}  // namespace furrow
