#include "autopilot/field_passes.h"

#include <algorithm>
#include <cmath>

namespace furrow {

std::vector<int> StridedRows(const std::vector<int>& rows, int stride) {
  std::vector<int> sorted = rows;
  std::sort(sorted.begin(), sorted.end());
  const int n = static_cast<int>(sorted.size());
  stride = std::max(1, std::min(stride, n / 2));
  std::vector<int> order;
  for (int chain = 0; chain < stride; ++chain)
    for (int i = chain; i < n; i += stride) order.push_back(sorted[static_cast<size_t>(i)]);
  return order;
}

std::vector<FieldPass> PlanPasses(const FieldRectangle& field, float turnRadius, Vector2 entry, float overrun,
                                  const std::vector<int>& rowsWanted) {
  const int rows = std::max(1, field.rows);
  const float pitch = field.width / static_cast<float>(rows);
  const Vector2 along = Normalized(field.along);
  const Vector2 across{along.y, -along.x};  // to the right of `along`
  auto rowCentre = [&](int r) {
    return field.centre + across * (-field.width / 2 + pitch * (static_cast<float>(r) + 0.5f));
  };

  std::vector<int> wanted = rowsWanted;
  if (wanted.empty())
    for (int r = 0; r < rows; ++r) wanted.push_back(r);
  // Start on the side of the field nearest to where the vehicle comes in: from the high side,
  // the rows are numbered from there for the strides and turned back afterwards.
  const bool fromHighSide = Vector2::Dot(entry - field.centre, across) > 0;
  auto flip = [&](std::vector<int> list) {
    if (fromHighSide)
      for (int& r : list) r = rows - 1 - r;
    return list;
  };
  const int stride = static_cast<int>(std::ceil(2 * turnRadius / pitch));
  const std::vector<int> order = flip(StridedRows(flip(wanted), stride));

  // The first pass starts at the end nearest to the entry.
  const float endSide = Vector2::Dot(entry - field.centre, along);
  bool forward = endSide <= 0;
  std::vector<FieldPass> passes;
  const float half = field.length / 2 + overrun;
  for (int r : order) {
    const Vector2 c = rowCentre(r);
    const Vector2 a = c - along * half, b = c + along * half;
    passes.push_back({r, forward ? a : b, forward ? b : a});
    forward = !forward;
  }
  return passes;
}

}  // namespace furrow
