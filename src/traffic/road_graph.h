#pragma once
// The road network's shape, worked out from the roads' centre lines on plain numbers: where
// roads meet (a crossing, or a lane ending on or close beside another road) a junction stands;
// a lane end that meets nothing is a dead end (a junction of one way). Between two junctions a
// road becomes one piece of evenly spaced nodes, kept back from each junction's centre so that
// a car halts at the first node before it. Ground points are (x, z).
#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace furrow {

struct RoadLine {
  std::string name;
  std::vector<Vector2> points;  // a closed road repeats its first point at the end
  bool center = false;          // driven on its centre line
};

struct RoadGraphOptions {
  float joinDistance = 10;     // a lane end this close to another road joins it
  float mergeDistance = 3;     // meeting points this close are one junction
  float nodeSpacing = 16;      // largest gap between nodes
  float approach = 14;         // from a junction's centre to the first node
  float deadEndApproach = 6;   // from a dead end to the last node
  float minPieceLength = 8;    // shorter pieces are left out
};

struct RoadGraph {
  struct End {
    int piece = 0;
    bool last = false;  // the piece's last node meets the junction (else its first)
  };
  struct Junction {
    Vector2 position;
    bool deadEnd = false;
    std::vector<End> ends;  // in order of their direction's angle
  };
  struct Piece {
    int road = 0;  // index into the roads given
    bool center = false;
    std::vector<Vector2> nodes;  // at least two
    int from = -1, to = -1;      // the junctions at its first and last node
  };
  std::vector<Junction> junctions;
  std::vector<Piece> pieces;

  // The node of `end` (its piece's first or last).
  Vector2 EndNode(const End& end) const {
    const Piece& p = pieces[static_cast<size_t>(end.piece)];
    return end.last ? p.nodes.back() : p.nodes.front();
  }
};

RoadGraph BuildRoadGraph(const std::vector<RoadLine>& roads, const RoadGraphOptions& options = {});

}  // namespace furrow
