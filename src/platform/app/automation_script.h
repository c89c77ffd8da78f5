#pragma once
// The automation script: a JSON list of timed actions applied to the world between frames, so
// a headless run can drive the game as a player would (see docs/automation.md).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/vector.h"

namespace furrow {

class World;

class AutomationScript {
 public:
  // Reads and checks the whole script up front: a bad action fails here with its index.
  bool Load(const nlohmann::json& script, std::string& error);
  bool LoadFile(const std::string& path, std::string& error);

  // Applies every action due by `run_time` (unscaled seconds since the start), and moves
  // drags in progress. Call once before each frame.
  void Apply(World& world, double run_time);
  bool quitRequested() const { return quit_; }
  bool finished() const { return next_ >= actions_.size() && drags_.empty(); }

 private:
  struct Action {
    double at = 0;
    nlohmann::json spec;
    size_t index = 0;
  };
  struct Drag {
    int finger;
    Vector2 from, to;
    double start, seconds;
  };
  void Run(World& world, const Action& a, double run_time);

  std::vector<Action> actions_;
  std::vector<Drag> drags_;
  std::vector<int> taps_;  // fingers to lift on the next frame
  size_t next_ = 0;
  bool quit_ = false;
};

}  // namespace furrow
