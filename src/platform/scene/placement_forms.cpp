/*
 * Reads, checks and saves the forms a placement is made of. A Load first resets its target, then
 * reads the declared fields, and only if that succeeded tests ranges and combinations, reporting a
 * problem at the field it belongs to. Areas are checked by CheckArea for scatters and keep-outs
 * alike, and copy counts are held to kMaxPlacedCopies one form at a time, with line counts taken
 * from the layout code. Save writes what Load accepts: poses in their shortest form, and areas
 * without the shape they do not use.
 */
#include "platform/scene/placement_forms.h"

#include <cmath>

#include "platform/scene/declaration.h"
#include "platform/scene/placement_layout.h"

namespace furrow {

namespace {

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vector2 v) { return Finite(v.x) && Finite(v.y); }
bool Finite(Vector3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
// An empty list passes, so callers that need entries test the size themselves.
template <class T>
bool AllFinite(const std::vector<T>& values) {
  for (const T& v : values)
    if (!Finite(v)) return false;
  return true;
}

// Fails at one field of the form being read.
void FailAt(LoadContext& ctx, const char* field, const std::string& message) {
  LoadContext::FieldScope scope(ctx, field);
  ctx.Fail(message);
}

void CheckFinite(bool finite, LoadContext& ctx, const char* field) {
  if (!finite) FailAt(ctx, field, "must be a finite number");
}

void CheckScale(float scale, LoadContext& ctx) {
  if (!Finite(scale) || scale <= 0) FailAt(ctx, "scale", "must be more than 0");
}

void CheckCount(size_t count, LoadContext& ctx) {
  if (count > kMaxPlacedCopies)
    ctx.Fail("places " + std::to_string(count) + " copies; at most " + std::to_string(kMaxPlacedCopies));
}

// Twice the signed area of an outline (the shoelace sum).
double TwiceArea(const std::vector<Vector2>& outline) {
  // `j` trails `i` by one corner and starts at the last, which closes the outline. A square with
  // corners (0,0), (2,0), (2,2), (0,2) adds 0 + 0 + 4 + 4 = 8, twice its area of 4. The sign
  // depends on the winding, so CheckArea compares the absolute value, and corners may run either
  // way round.
  double sum = 0;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
    sum += static_cast<double>(outline[j].x) * outline[i].y - static_cast<double>(outline[i].x) * outline[j].y;
  return sum;
}

void CheckArea(const PlacementArea& area, const Json& raw, LoadContext& ctx) {
  // The raw keys are examined because the loaded area cannot tell a missing corner from one given
  // as [0, 0].
  const bool outline = raw.contains("outline"), rect = raw.contains("min") || raw.contains("max");
  if (outline && rect) {
    ctx.Fail("give an \"outline\" or a rectangle (\"min\", \"max\"), not both");
  } else if (outline) {
    if (area.outline.size() < 3) FailAt(ctx, "outline", "needs 3 or more [x, z] corners");
    else if (!AllFinite(area.outline)) FailAt(ctx, "outline", "must be finite numbers");
    else if (std::fabs(TwiceArea(area.outline)) < 1e-6) FailAt(ctx, "outline", "encloses no ground (its corners lie in one line)");
  } else if (!raw.contains("min") || !raw.contains("max")) {
    ctx.Fail("needs an \"outline\" of [x, z] corners or a rectangle (\"min\" and \"max\")");
  } else if (!Finite(area.min) || !Finite(area.max)) {
    // Finiteness comes first, so that the comparison below works on real numbers; it also turns
    // down a rectangle with no width or depth.
    ctx.Fail("the rectangle must be finite numbers");
  } else if (!(area.max.x > area.min.x && area.max.y > area.min.y)) {
    FailAt(ctx, "max", "must be above \"min\" in both x and z");
  }
}

// A rectangle or an outline, whichever the area is, without the other's empty fields.
Json DropUnusedShape(Json saved, const PlacementArea& area) {
  // An empty outline marks a rectangle, the same test the layout code uses. The other shape's keys
  // have to go, because CheckArea rejects a record that has both.
  if (area.outline.empty()) {
    saved.erase("outline");
  } else {
    saved.erase("min");
    saved.erase("max");
  }
  return saved;
}

// The long form of a pose, read as a record before its keys are checked together.
struct PoseRecord {
  // Fields absent from the JSON keep these defaults: no rotation and scale 1.
  Vector3 position, rotation;
  float yaw = 0, scale = 1;
  static void Declare(Declaration<PoseRecord>& d) {
    d.Field("position", &PoseRecord::position)
        .Field("rotation", &PoseRecord::rotation)
        .Field("yaw", &PoseRecord::yaw)
        .Field("scale", &PoseRecord::scale);
  }
};

}  // namespace

// --- Declarations -----------------------------------------------------------------------------

void PlacementArea::Declare(Declaration<PlacementArea>& d) {
  d.Field("outline", &PlacementArea::outline).Field("min", &PlacementArea::min).Field("max", &PlacementArea::max);
}

void PlacementLine::Declare(Declaration<PlacementLine>& d) {
  d.Field("name", &PlacementLine::name)
      .Field("points", &PlacementLine::points)
      .Field("spacing", &PlacementLine::spacing)
      .Field("start", &PlacementLine::start)
      .Field("offsets", &PlacementLine::offsets)
      .Field("skipEvery", &PlacementLine::skipEvery)
      .Field("alongLine", &PlacementLine::alongLine)
      .Field("yaw", &PlacementLine::yaw)
      .Field("scale", &PlacementLine::scale);
}

void PlacementScatter::Declare(Declaration<PlacementScatter>& d) {
  d.Inherit<PlacementArea>()
      .Field("name", &PlacementScatter::name)
      .Field("count", &PlacementScatter::count)
      .Field("seed", &PlacementScatter::seed)
      .Field("minSpacing", &PlacementScatter::minSpacing)
      .Field("keepOut", &PlacementScatter::keepOut)
      .Field("y", &PlacementScatter::y)
      .Field("yaw", &PlacementScatter::yaw)
      .Field("randomYaw", &PlacementScatter::randomYaw)
      .Field("scale", &PlacementScatter::scale);
}

void PlacementGrid::Declare(Declaration<PlacementGrid>& d) {
  d.Field("name", &PlacementGrid::name)
      .Field("origin", &PlacementGrid::origin)
      .Field("columns", &PlacementGrid::columns)
      .Field("rows", &PlacementGrid::rows)
      .Field("step", &PlacementGrid::step)
      .Field("yaw", &PlacementGrid::yaw)
      .Field("scale", &PlacementGrid::scale);
}

// --- Poses ------------------------------------------------------------------------------------

Json FieldCodec<PlacedPose>::Save(const PlacedPose& pose, SaveContext& ctx) {
  // The array form has room for yaw only, so a pose tilted about x or z is saved as an object.
  if (pose.rotation.x != 0 || pose.rotation.z != 0) {
    return {{"position", FieldCodec<Vector3>::Save(pose.position, ctx)},
            {"rotation", FieldCodec<Vector3>::Save(pose.rotation, ctx)},
            {"scale", FloatToJson(pose.scale)}};
  }
  Json out = FieldCodec<Vector3>::Save(pose.position, ctx);
  // Array entries are read by position, so a scale other than 1 forces the yaw out as well: yaw 0
  // with scale 2 becomes [x, y, z, 0, 2], and yaw 90 with scale 1 becomes [x, y, z, 90].
  if (pose.rotation.y != 0 || pose.scale != 1) out.push_back(FloatToJson(pose.rotation.y));
  if (pose.scale != 1) out.push_back(FloatToJson(pose.scale));
  return out;
}

void FieldCodec<PlacedPose>::Load(PlacedPose& pose, const Json& j, LoadContext& ctx) {
  pose = PlacedPose{};
  if (j.is_array()) {
    float f[5];
    const size_t n = j.size();
    // The length is tested before the read because `f` holds just five floats.
    if (n < 3 || n > 5 || !JsonToFloats(j, f, n)) {
      ctx.Fail("expected [x, y, z], [x, y, z, yaw] or [x, y, z, yaw, scale]");
      return;
    }
    pose.position = {f[0], f[1], f[2]};
    if (n >= 4) pose.rotation = {0, f[3], 0};
    if (n == 5) pose.scale = f[4];
  } else if (j.is_object()) {
    PoseRecord r;
    LoadRecord(RecordDecl<PoseRecord>(), &r, j, ctx);
    if (ctx.failed()) return;
    // Asked of the JSON, since a position left out would otherwise pass as the default at the
    // origin.
    if (!j.contains("position")) {
      ctx.Fail("a pose needs a \"position\"");
      return;
    }
    if (j.contains("rotation") && j.contains("yaw")) {
      ctx.Fail("give \"rotation\" or \"yaw\", not both");
      return;
    }
    pose = {r.position, j.contains("yaw") ? Vector3{0, r.yaw, 0} : r.rotation, r.scale};
  } else {
    ctx.Fail("expected a pose: [x, y, z, yaw, scale] or {\"position\": [x, y, z], ...}");
    return;
  }
  // Covers both the array and the object form, which meet here.
  if (!Finite(pose.position) || !Finite(pose.rotation)) ctx.Fail("must be finite numbers");
  else CheckScale(pose.scale, ctx);
}

// --- Areas, lines, scatters, grids -----------------------------------------------------------

Json FieldCodec<PlacementArea>::Save(const PlacementArea& area, SaveContext& ctx) {
  return DropUnusedShape(SaveRecord(RecordDecl<PlacementArea>(), &area, ctx), area);
}

void FieldCodec<PlacementArea>::Load(PlacementArea& area, const Json& j, LoadContext& ctx) {
  // Starting from a fresh value keeps fields the JSON leaves out from holding what an earlier load
  // put there.
  area = PlacementArea{};
  LoadRecord(RecordDecl<PlacementArea>(), &area, j, ctx);
  if (!ctx.failed()) CheckArea(area, j, ctx);
}

Json FieldCodec<PlacementLine>::Save(const PlacementLine& line, SaveContext& ctx) {
  return SaveRecord(RecordDecl<PlacementLine>(), &line, ctx);
}

void FieldCodec<PlacementLine>::Load(PlacementLine& line, const Json& j, LoadContext& ctx) {
  line = PlacementLine{};
  LoadRecord(RecordDecl<PlacementLine>(), &line, j, ctx);
  if (ctx.failed()) return;
  // Each test relies on the one before it. The last one counts the points left after merging those
  // at the same ground spot: [[0, 0, 0], [0, 5, 0]] has two points but rises straight up, so it
  // has no direction to follow and fails.
  if (line.points.size() < 2) FailAt(ctx, "points", "needs 2 or more [x, y, z] points");
  else if (!AllFinite(line.points)) FailAt(ctx, "points", "must be finite numbers");
  else if (LinePoints(line).size() < 2) FailAt(ctx, "points", "has no length on the ground (x, z)");
  // The spacing divides the line's length when stations are counted, so zero cannot be allowed.
  if (!Finite(line.spacing) || line.spacing <= 0) FailAt(ctx, "spacing", "must be more than 0");
  if (!Finite(line.start) || line.start < 0) FailAt(ctx, "start", "must be 0 or more");
  if (line.offsets.empty()) FailAt(ctx, "offsets", "needs at least one offset (0 is on the line)");
  CheckFinite(AllFinite(line.offsets), ctx, "offsets");
  // A value of 1 would leave out every position, and the line would place nothing.
  if (line.skipEvery < 0 || line.skipEvery == 1) FailAt(ctx, "skipEvery", "must be 0 (none) or 2 or more");
  CheckFinite(Finite(line.yaw), ctx, "yaw");
  CheckScale(line.scale, ctx);
  // The count is worked out from the points, spacing, start and offsets, so it means something
  // only once they have all passed. A 1200 m line with spacing 40 and two offsets has 31 stations
  // and 62 copies.
  if (!ctx.failed()) CheckCount(LineCopyCount(line), ctx);
}

Json FieldCodec<PlacementScatter>::Save(const PlacementScatter& scatter, SaveContext& ctx) {
  return DropUnusedShape(SaveRecord(RecordDecl<PlacementScatter>(), &scatter, ctx), scatter);
}

void FieldCodec<PlacementScatter>::Load(PlacementScatter& scatter, const Json& j, LoadContext& ctx) {
  scatter = PlacementScatter{};
  LoadRecord(RecordDecl<PlacementScatter>(), &scatter, j, ctx);
  if (ctx.failed()) return;
  // A scatter is itself an area with its shape keys beside its own, so the same JSON object serves
  // for both checks.
  CheckArea(scatter, j, ctx);
  // The cast to size_t happens only for counts of 1 or more, so a negative count is reported as
  // such and not as an enormous one.
  if (scatter.count < 1) FailAt(ctx, "count", "must be 1 or more");
  else CheckCount(static_cast<size_t>(scatter.count), ctx);
  if (!Finite(scatter.minSpacing) || scatter.minSpacing < 0) FailAt(ctx, "minSpacing", "must be 0 or more");
  CheckFinite(Finite(scatter.y), ctx, "y");
  CheckFinite(Finite(scatter.yaw), ctx, "yaw");
  // Equal bounds are allowed and give all copies one size, as the default [1, 1] does.
  if (!Finite(scatter.scale) || scatter.scale.x <= 0 || scatter.scale.y < scatter.scale.x)
    FailAt(ctx, "scale", "expected [min, max] with 0 < min <= max");
}

Json FieldCodec<PlacementGrid>::Save(const PlacementGrid& grid, SaveContext& ctx) {
  return SaveRecord(RecordDecl<PlacementGrid>(), &grid, ctx);
}

void FieldCodec<PlacementGrid>::Load(PlacementGrid& grid, const Json& j, LoadContext& ctx) {
  grid = PlacementGrid{};
  LoadRecord(RecordDecl<PlacementGrid>(), &grid, j, ctx);
  if (ctx.failed()) return;
  if (grid.columns < 1) FailAt(ctx, "columns", "must be 1 or more");
  if (grid.rows < 1) FailAt(ctx, "rows", "must be 1 or more");
  CheckFinite(Finite(grid.origin), ctx, "origin");
  CheckFinite(Finite(grid.step), ctx, "step");
  CheckFinite(Finite(grid.yaw), ctx, "yaw");
  CheckScale(grid.scale, ctx);
  // Both factors are widened before the multiplication: 100000 columns by 100000 rows would
  // overflow a 32-bit int and could slip under the limit.
  if (!ctx.failed()) CheckCount(static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows), ctx);
}

}  // namespace furrow
