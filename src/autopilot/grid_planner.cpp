/*
 * Finds a way between two ground points around whatever the blocked callback reports. PlanAround
 * lays a grid over the search rectangle, runs A* from the start's cell to the goal's, follows the
 * came links back into a chain of cells, then uses ClearLine to skip corners a straight line can
 * do without. The exemption near both ends applies in the search and in the shortening alike. An
 * empty result means no way was found.
 */
#include "autopilot/grid_planner.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace furrow {

bool ClearLine(Vector2 a, Vector2 b, float step, const Blocked& blocked) {
  const float length = Vector2::Distance(a, b);
  // Rounding up keeps samples no further apart than step: 2.3 m at 0.5 m gives five intervals of
  // 0.46 m. The minimum of one avoids dividing by zero when a and b coincide.
  const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
  for (int i = 0; i <= n; ++i)
    if (blocked(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)))) return false;
  return true;
}

std::vector<Vector2> PlanAround(Vector2 from, Vector2 to, const GridSearch& search, const Blocked& blocked) {
  float cell = std::max(0.1f, search.cell);
  const Vector2 size = search.max - search.min;
  while ((size.x / cell + 1) * (size.y / cell + 1) > static_cast<float>(search.maxCells)) cell *= 1.5f;
  // One more than the intervals, since cell centres lie on both edges: 10 m at 1 m gives 11
  // columns.
  const int w = static_cast<int>(std::ceil(size.x / cell)) + 1, h = static_cast<int>(std::ceil(size.y / cell)) + 1;
  if (w <= 0 || h <= 0) return {};
  auto cellOf = [&](Vector2 p) {
    const int cx = std::clamp(static_cast<int>(std::lround((p.x - search.min.x) / cell)), 0, w - 1);
    const int cy = std::clamp(static_cast<int>(std::lround((p.y - search.min.y) / cell)), 0, h - 1);
    return cy * w + cx;
  };
  auto centre = [&](int i) { return Vector2{search.min.x + (i % w) * cell, search.min.y + (i / w) * cell}; };
  const int start = cellOf(from), goal = cellOf(to);

  // Around the two ends the vehicle may touch things.
  auto nearEnd = [&](Vector2 p) {
    return Vector2::Distance(p, from) <= search.endClearance || Vector2::Distance(p, to) <= search.endClearance;
  };
  // Blocked cells are asked once, when first reached.
  std::vector<signed char> state(static_cast<size_t>(w * h), -1);  // -1 unknown, 0 clear, 1 blocked
  auto isBlocked = [&](int i) {
    if (i == start || i == goal || nearEnd(centre(i))) return false;
    if (state[i] < 0) state[i] = blocked(centre(i)) ? 1 : 0;
    return state[i] == 1;
  };
  std::vector<float> cost(static_cast<size_t>(w * h), INFINITY);
  std::vector<int> came(static_cast<size_t>(w * h), -1);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  const Vector2 goalAt = centre(goal);
  cost[start] = 0;
  open.push({Vector2::Distance(centre(start), goalAt), start});
  while (!open.empty()) {
    const auto [f, i] = open.top();
    open.pop();
    // The straight-line estimate never exceeds the remaining cost, so the goal's way is the
    // cheapest on the grid once it is popped.
    if (i == goal) break;
    // Taking the estimate off f gives back the cost at push time; if cost[i] has dropped since, a
    // better entry was pushed later. The tolerance absorbs rounding.
    if (f - Vector2::Distance(centre(i), goalAt) > cost[i] + 1e-4f) continue;  // a stale entry
    const int x = i % w, y = i / w;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dy) continue;
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const int n = ny * w + nx;
        if (isBlocked(n)) continue;
        // No cutting a blocked corner on a diagonal.
        if (dx && dy && (isBlocked(y * w + nx) || isBlocked(ny * w + x))) continue;
        const float c = cost[i] + cell * (dx && dy ? 1.41421356f : 1.0f);
        if (c >= cost[n]) continue;
        cost[n] = c;
        came[n] = i;
        open.push({c + Vector2::Distance(centre(n), goalAt), n});
      }
  }
  if (start != goal && came[goal] < 0) return {};

  std::vector<Vector2> cells;
  for (int i = goal; i != start; i = came[i]) cells.push_back(centre(i));
  cells.push_back(from);
  std::reverse(cells.begin(), cells.end());
  cells.back() = to;

  // Keep a corner only where the straight line past it would touch something: from each
  // corner, go as far along the cells as a straight line stays clear.
  auto clear = [&](Vector2 a, Vector2 b) {
    return ClearLine(a, b, cell * 0.2f, [&](Vector2 p) { return !nearEnd(p) && blocked(p); });
  };
  std::vector<Vector2> legs{from};
  size_t at = 0;
  while (at + 1 < cells.size()) {
    // The neighbouring cell is taken without a line check, so each round advances and the loop
    // ends.
    size_t next = at + 1;
    while (next + 1 < cells.size() && clear(cells[at], cells[next + 1])) ++next;
    legs.push_back(cells[next]);
    at = next;
  }
  return legs;
}

}  // namespace furrow
