/*
 * Turns a placement's compact data into child objects. Place bounds the request with MaxCopies,
 * expands the template once, gets numbered poses from Copies, drops the names its children already
 * have and builds the rest in batches, waking nothing until the last batch is done. During a load
 * the form lists call CheckWhenLoaded, which defers one Check of the total count and the template.
 * Both paths apply the same limit and template expansion, but Check fails the load while Place
 * only logs and returns.
 */
#include "platform/scene/placement.h"

#include <map>
#include <set>

#include "platform/math/quaternion.h"
#include "platform/runtime/log.h"
#include "platform/scene/declaration.h"
#include "platform/scene/placement_layout.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace furrow {

namespace {

// Copies are built this many at a time, so that a big placement never holds the descriptions
// of all its copies at once.
constexpr size_t kBuildBatch = 256;

const std::string& NameOr(const std::string& own, const std::string& fallback) {
  return own.empty() ? fallback : own;
}

// A missing key, a description that is no object and a value that does not read as three floats
// all give the fallback, without an error.
Vector3 VectorOr(const Json& desc, const char* key, Vector3 fallback) {
  float f[3];
  if (desc.is_object() && desc.contains(key) && JsonToFloats(desc[key], f, 3)) return {f[0], f[1], f[2]};
  return fallback;
}

Json VectorJson(Vector3 v) { return Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)}); }

// One copy's description: the expanded template, posed by the copy on top of the template's own
// pose (a post whose template stands it 0.75 m up stands on the ground where it is placed).
Json DescribeCopy(const Json& base, const Placement::Copy& copy) {
  Json desc = base;
  desc["name"] = copy.name;
  const PlacedPose& pose = copy.pose;
  const Vector3 own_position = VectorOr(base, "position", {});
  const Vector3 own_rotation = VectorOr(base, "rotation", {});
  const Vector3 own_scale = VectorOr(base, "scale", Vector3::One());
  const Quaternion turn = Quaternion::Euler(pose.rotation);
  // The template's own offset is scaled and turned with the copy. A template at [0, 0.75, 0]
  // placed at [5, 0, 3] with scale 2 ends up at [5, 1.5, 3].
  desc["position"] = VectorJson(pose.position + turn * (own_position * pose.scale));
  // With no rotation in the template, the pose's angles are written as given, which spares them a
  // round trip through a quaternion that could return different angles for the same turn.
  desc["rotation"] = VectorJson(own_rotation == Vector3{} ? pose.rotation
                                                           : (turn * Quaternion::Euler(own_rotation)).EulerAngles());
  desc["scale"] = VectorJson(own_scale * pose.scale);
  return desc;
}

size_t GridCount(const PlacementGrid& grid) {
  // Tested before the casts, since a negative int would become a huge size_t.
  if (grid.columns < 1 || grid.rows < 1) return 0;
  return static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows);
}

}  // namespace

size_t Placement::MaxCopies() const {
  size_t count = poses.size();
  for (const PlacementLine& line : lines) count += LineCopyCount(line);
  for (const PlacementScatter& s : scatter) count += s.count > 0 ? static_cast<size_t>(s.count) : 0;
  for (const PlacementGrid& grid : grids) count += GridCount(grid);
  return count;
}

std::vector<Placement::Copy> Placement::Copies() const {
  const std::string& base = NameOr(name, templateName);
  std::vector<Copy> copies;
  std::map<std::string, size_t> numbers;
  std::vector<PlacedPose> laid;
  // Names and numbers the poses in `laid`, then empties it for the next form. Counters go by name,
  // not by form: 3 poses and an unnamed line of 2 give "Post 0" to "Post 4", while a line named
  // "Lamp" starts at "Lamp 0".
  auto take = [&](const std::string& copy_name) {
    for (const PlacedPose& pose : laid) copies.push_back({copy_name + " " + std::to_string(numbers[copy_name]++), pose});
    laid.clear();
  };
  laid.assign(poses.begin(), poses.end());
  take(base);
  for (const PlacementLine& line : lines) {
    AppendLinePoses(line, laid);
    take(NameOr(line.name, base));
  }
  for (const PlacementScatter& s : scatter) {
    AppendScatterPoses(s, laid);
    take(NameOr(s.name, base));
  }
  for (const PlacementGrid& grid : grids) {
    AppendGridPoses(grid, laid);
    take(NameOr(grid.name, base));
  }
  return copies;
}

void Placement::Place() {
  const size_t most = MaxCopies();
  if (most == 0) return;
  const std::string where = sceneObject().Path() + ": Placement";
  // Refused before Copies lays out a single pose. The limit holds for the sum of all forms, so two
  // lines of 60000 copies fail here although each passes its own check.
  if (most > kMaxPlacedCopies) {
    log::Error(where + ": places up to " + std::to_string(most) + " copies; at most " +
               std::to_string(kMaxPlacedCopies));
    return;
  }
  if (templateName.empty()) {
    log::Error(where + ".template: missing (the template to place)");
    return;
  }
  SceneBuilder builder(world(), world().scenes().templates());
  Json base;
  std::string error;
  if (!builder.Expand(Json{{"template", templateName}}, base, error)) {
    log::Error(where + ".template: " + error);
    return;
  }

  std::set<std::string, std::less<>> taken;
  for (const Transform* child : transform().children())
    if (!child->sceneObject().IsBeingDestroyed()) taken.insert(child->sceneObject().name);
  std::vector<Copy> copies = Copies();
  // Filtering comes after numbering, so the copies still to be made keep the numbers they would
  // have had anyway.
  std::erase_if(copies, [&](const Copy& c) { return taken.count(c.name) > 0; });

  // All or nothing: the copies wake only once every one of them has been built.
  const std::string file = "template " + templateName + " placed by " + sceneObject().Path();
  std::vector<SceneObject*> built;
  // 600 copies are built as 256, 256 and 88. If a later batch fails, the earlier ones, built but
  // not yet awake, are destroyed again.
  for (size_t at = 0; at < copies.size(); at += kBuildBatch) {
    Json batch = Json::array();
    for (size_t i = at; i < std::min(copies.size(), at + kBuildBatch); ++i) batch.push_back(DescribeCopy(base, copies[i]));
    BuildResult result = builder.Build(batch, &transform(), file);
    if (!result.ok()) {
      for (SceneObject* copy : built) world().Destroy(*copy);
      log::Error(result.error);
      return;
    }
    built.insert(built.end(), result.roots.begin(), result.roots.end());
  }
  for (SceneObject* copy : built) world().AwakeSubtree(*copy);
}

void Placement::CheckWhenLoaded(LoadContext& ctx) {
  // Up to four lists ask during one load, and the flag lets only the first defer a check. It is
  // cleared when the check runs, so that a later load is checked again.
  if (check_due_) return;
  check_due_ = true;
  ctx.Defer([this](LoadContext& c) {
    check_due_ = false;
    Check(c);
  });
}

void Placement::Check(LoadContext& ctx) {
  // The check was asked for by one of the lists; what it finds concerns the whole placement.
  if (!ctx.field_path.empty()) ctx.field_path.pop_back();
  const size_t most = MaxCopies();
  if (most > kMaxPlacedCopies) {
    ctx.Fail("places up to " + std::to_string(most) + " copies; at most " + std::to_string(kMaxPlacedCopies));
    return;
  }
  if (most == 0) return;
  LoadContext::FieldScope scope(ctx, "template");
  if (templateName.empty()) {
    ctx.Fail("missing (the template to place)");
    return;
  }
  // Templates are reached through the world, so without one the check ends with the count and the
  // name.
  if (!ctx.world()) return;
  SceneBuilder builder(*ctx.world(), ctx.world()->scenes().templates());
  Json expanded;
  std::string error;
  if (!builder.Expand(Json{{"template", templateName}}, expanded, error)) ctx.Fail(error);
}

void Placement::Declare(Declaration<Placement>& d) {
  d.Field("template", &Placement::templateName)
      .Field("name", &Placement::name)
      .Field("poses", &Placement::poses)
      .Field("lines", &Placement::lines)
      .Field("scatter", &Placement::scatter)
      .Field("grids", &Placement::grids);
}

}  // namespace furrow
