#include "autopilot/work_field_task.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "autopilot/autopilot.h"
#include "autopilot/dubins_path.h"
#include "economy/game_ui.h"
#include "platform/geometry/mesh.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "vehicle/car_controller.h"
#include "vehicle/vehicle_component.h"
#include "vehicles/vehicle_gui.h"

namespace furrow {

namespace {

constexpr int kMaxRounds = 4;
// A blocked headland turn is tried this much earlier each time, m.
constexpr float kTrimStep = 1.5f;
// Unworked ground is painted opaque black.
bool Unworked(const Color& c) { return c.r * c.r + c.g * c.g + c.b * c.b + (c.a - 1) * (c.a - 1) < 1e-6f; }

// How far behind the vehicle's origin its implement works, m.
float TrailOf(const CarController& car) {
  const Transform* implement = car.connectedVehicle.get();
  const VehicleComponent* component = implement ? implement->sceneObject().GetComponent<VehicleComponent>() : nullptr;
  const SceneObject* digger = component ? component->digger.get() : nullptr;
  if (!digger) return 0;
  return std::max(0.0f, -car.transform().InverseTransformPoint(digger->transform().position()).z);
}

}  // namespace

bool FieldArea(const SceneObject& field, FieldRectangle& area) {
  const MeshFilter* mesh = field.GetComponent<MeshFilter>();
  if (!mesh || mesh->shape != "plane") return false;
  const Transform& t = field.transform();
  const Vector3 scale = t.lossyScale();
  const float sx = mesh->size.x * std::fabs(scale.x), sz = mesh->size.z * std::fabs(scale.z);
  area.centre = OnGround(t.position());
  const bool longX = sx >= sz;
  area.along = Normalized(OnGround(longX ? t.right() : t.forward()));
  area.length = longX ? sx : sz;
  area.width = longX ? sz : sx;
  // The grid's cells across the width: along z when the long side is x, and the other way.
  const int cellsX = mesh->segments, cellsZ = mesh->segmentsZ > 0 ? mesh->segmentsZ : mesh->segments;
  area.rows = longX ? cellsZ : cellsX;
  return area.length > 0 && area.width > 0;
}

std::vector<int> UnworkedRows(const SceneObject& field, const FieldRectangle& area) {
  const MeshFilter* filter = field.GetComponent<MeshFilter>();
  const Mesh* mesh = filter ? filter->mesh.get() : nullptr;
  if (!mesh || mesh->colors.size() != mesh->vertices.size()) return {};
  const Transform& t = field.transform();
  const Vector2 across{area.along.y, -area.along.x};
  const float pitch = area.width / static_cast<float>(std::max(1, area.rows));
  std::set<int> rows;
  for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
    const int a = mesh->triangles[i], b = mesh->triangles[i + 1], c = mesh->triangles[i + 2];
    if (!Unworked(mesh->colors[static_cast<size_t>(a)])) continue;
    const Vector3 centroid = (mesh->vertices[static_cast<size_t>(a)] + mesh->vertices[static_cast<size_t>(b)] +
                              mesh->vertices[static_cast<size_t>(c)]) / 3.0f;
    const float side = Vector2::Dot(OnGround(t.TransformPoint(centroid)) - area.centre, across);
    rows.insert(std::clamp(static_cast<int>(std::floor((side + area.width / 2) / pitch)), 0, area.rows - 1));
  }
  return {rows.begin(), rows.end()};
}

WorkFieldTask::WorkFieldTask(std::string what, Ref<SceneObject> field, Done done, WorkOptions options)
    : what_(std::move(what)), field_(std::move(field)), done_(std::move(done)), options_(options), drive_([&] {
        DriveOptions d;
        d.cruiseSpeed = options.workSpeed;
        d.turnSpeed = options.turnSpeed;
        d.endSpeed = 0;
        return d;
      }()) {}

bool WorkFieldTask::Plan(Autopilot& pilot) {
  const CarController* car = pilot.Driven();
  const SceneObject* field = field_.get();
  FieldRectangle area;
  if (!car || !field || ++rounds_ > kMaxRounds || !FieldArea(*field, area)) return false;
  std::vector<int> rows;
  if (options_.cutWidth > 0) {
    area.rows = std::max(1, static_cast<int>(std::ceil(area.width / options_.cutWidth)));
  } else if (rounds_ > 1) {
    rows = UnworkedRows(*field, area);
    if (rows.empty()) rows.push_back(0);  // nothing left to see: one pass, and `done` decides
  }
  const VehicleReading v = ReadVehicle(*car);
  const float radius = PlanningRadius(*car, options_.turnSpeed, drive_.options().radiusMargin);
  // Past each edge far enough that the implement's working point clears it, and the vehicle
  // is lined up before it comes back in.
  const float overrun = options_.overrun > 0 ? options_.overrun : TrailOf(*car) + v.referenceAhead + 1.0f;
  const std::vector<FieldPass> passes = PlanPasses(area, radius, v.pose.position, overrun, rows);
  if (passes.empty()) return false;

  // To the first pass, then the passes joined by headland turns. A turn that would touch
  // something on the headland (a tree, a parked machine) is made earlier, into the field if it
  // must: the ends of those two passes are left for another round.
  const Obstacles obstacles = ObstaclesFor(pilot.world(), *car, drive_.options().clearance);
  std::vector<Vector2> starts, ends;
  for (const FieldPass& p : passes) {
    starts.push_back(p.start);
    ends.push_back(p.end);
  }
  std::vector<GroundPath> turns;
  for (size_t i = 0; i + 1 < passes.size(); ++i) {
    const Vector2 dir = Normalized(ends[i] - starts[i]);
    const Vector2 next = Normalized(passes[i + 1].end - passes[i + 1].start);
    GroundPath turn;
    for (float trim = 0; trim <= overrun + 2 * radius; trim += kTrimStep) {
      turn = DubinsPath({ends[i] - dir * trim, dir}, {starts[i + 1] + next * trim, next}, radius);
      if (PathClear(turn, obstacles)) {
        ends[i] = ends[i] - dir * trim;
        starts[i + 1] = starts[i + 1] + next * trim;
        break;
      }
    }
    turns.push_back(turn);
  }
  const Vector2 firstDir = Normalized(passes[0].end - passes[0].start);
  GroundPath path = PlanRoute(v.state().reference, {starts[0], true, firstDir}, radius, obstacles);
  if (path.empty()) return false;
  for (size_t i = 0; i < passes.size(); ++i) {
    path.Append(GroundPath(std::vector<Vector2>{starts[i], ends[i]}));
    if (i < turns.size()) path.Append(turns[i]);
  }
  drive_.Follow(std::move(path));
  planned_ = true;
  return true;
}

void WorkFieldTask::SwitchOnWhenShown(Autopilot& pilot) {
  const CarController* car = pilot.Driven();
  const Transform* implement = car ? car->connectedVehicle.get() : nullptr;
  const VehicleComponent* work = implement ? implement->sceneObject().GetComponent<VehicleComponent>() : nullptr;
  if (!work || work->farming) return;
  const GameUI* hub = GameUI::manager.in(pilot.world());
  const VehicleGUI* hud = hub ? hub->vehicleGUI.get() : nullptr;
  if (hud) Autopilot::Press(hud->InactiveVCButton.get());
}

TaskState WorkFieldTask::Frame(Autopilot& pilot) {
  if (done_(pilot)) return TaskState::Done;
  if (!planned_ || drive_.arrived() || drive_.stuck()) {
    if (!Plan(pilot)) return TaskState::Failed;
  }
  SwitchOnWhenShown(pilot);
  return TaskState::Running;
}

DriveCommand WorkFieldTask::Drive(Autopilot& pilot) { return planned_ ? drive_.Step(pilot) : DriveCommand::Hold(); }

}  // namespace furrow
