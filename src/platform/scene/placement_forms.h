#pragma once
// The forms in which a `Placement` (placement.h) says where its copies go, as scene data. Every
// position is local to the placing object, in metres; ground-plane points are [x, z]; angles
// are degrees. Each form checks its data as it loads, so a bad value fails the scene load with
// the file, the object and the field, before anything is built.
//
//   pose:    [x, y, z], [x, y, z, yaw], [x, y, z, yaw, scale]
//            or {"position": [x, y, z], "rotation": [ex, ey, ez] or "yaw": a, "scale": s}
//   line:    {"points": [[x, y, z], ...], "spacing": 40, "start": 0, "offsets": [-22, 22],
//             "skipEvery": 0, "alongLine": true, "yaw": 0, "scale": 1, "name": "Post"}
//            Copies every `spacing` metres along the line (measured on the ground plane, from
//            `start`), once per side offset (positive: right of the direction of travel),
//            facing along the line (plus `yaw`) unless `alongLine` is false. `skipEvery: n`
//            leaves out every n-th position from the first on, where another line can put
//            something else.
//   scatter: {"outline": [[x, z], ...]} or {"min": [x, z], "max": [x, z]},
//            plus "count", "seed", "minSpacing", "keepOut": [areas], "y", "yaw",
//            "randomYaw", "scale": [min, max], "name"
//            Up to `count` copies at seeded random points inside the area (even-odd rule for
//            the outline), outside every keep-out area and at least `minSpacing` apart.
//   grid:    {"origin": [x, y, z], "columns": 4, "rows": 3, "step": [dx, dz], "yaw": 0,
//             "scale": 1, "name": "Bale"}
//            Rows along z, columns along x, the whole grid (and each copy) turned by `yaw`
//            about its origin. One row is a row of copies.
#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/field_codec.h"

namespace furrow {

template <class C>
class Declaration;

// The most copies one placement may make: bad data must not fill the memory.
inline constexpr size_t kMaxPlacedCopies = 100000;

// Where one copy goes (local to the placing object).
struct PlacedPose {
  Vector3 position;
  Vector3 rotation;  // Euler angles
  float scale = 1;   // uniform
};

// A ground-plane area: an outline of three or more [x, z] corners, or a rectangle.
struct PlacementArea {
  std::vector<Vector2> outline;
  Vector2 min, max;  // the rectangle, when there is no outline
  static void Declare(Declaration<PlacementArea>& d);
};

struct PlacementLine {
  std::string name;  // copy names (empty: the placement's)
  std::vector<Vector3> points;
  float spacing = 0;
  float start = 0;
  std::vector<float> offsets{0};
  int skipEvery = 0;
  bool alongLine = true;
  float yaw = 0;
  float scale = 1;
  static void Declare(Declaration<PlacementLine>& d);
};

struct PlacementScatter : PlacementArea {
  std::string name;
  int count = 0;
  int seed = 0;
  float minSpacing = 0;
  std::vector<PlacementArea> keepOut;
  float y = 0;
  float yaw = 0;
  bool randomYaw = false;
  Vector2 scale{1, 1};  // each copy's scale is drawn from this range
  static void Declare(Declaration<PlacementScatter>& d);
};

struct PlacementGrid {
  std::string name;
  Vector3 origin;
  int columns = 1;
  int rows = 1;
  Vector2 step{1, 1};
  float yaw = 0;
  float scale = 1;
  static void Declare(Declaration<PlacementGrid>& d);
};

// Each form reads as its declared fields and is then checked as a whole.
template <>
struct FieldCodec<PlacedPose> {
  static Json Save(const PlacedPose& pose, SaveContext& ctx);
  static void Load(PlacedPose& pose, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<PlacementArea> {
  static Json Save(const PlacementArea& area, SaveContext& ctx);
  static void Load(PlacementArea& area, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<PlacementLine> {
  static Json Save(const PlacementLine& line, SaveContext& ctx);
  static void Load(PlacementLine& line, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<PlacementScatter> {
  static Json Save(const PlacementScatter& scatter, SaveContext& ctx);
  static void Load(PlacementScatter& scatter, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<PlacementGrid> {
  static Json Save(const PlacementGrid& grid, SaveContext& ctx);
  static void Load(PlacementGrid& grid, const Json& j, LoadContext& ctx);
};

}  // namespace furrow
