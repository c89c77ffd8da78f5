#pragma once
// The automation script: a JSON list of timed actions applied to the world between frames, so
// a headless run can drive the game as a player would (see docs/automation.md).
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/input.h"
#include "platform/math/vector.h"

namespace furrow {

class World;

class AutomationScript {
 public:
  // Reads and checks the whole script up front: a bad action fails here with its index, and
  // what is read here is all that running an action looks at.
  bool Load(const nlohmann::json& script, std::string& error);
  bool LoadFile(const std::string& path, std::string& error);

  // Applies every action due by `run_time` (unscaled seconds since the start), and moves
  // drags in progress. Call once before each frame.
  void Apply(World& world, double run_time);
  bool quitRequested() const { return quit_; }
  // Screenshots the actions due so far asked for, oldest first; taking them empties the list.
  std::vector<std::string> TakeScreenshotRequests() { return std::exchange(screenshots_, {}); }
  // Every file a screenshot action names (for the run's check of its outputs).
  std::vector<std::string> ScreenshotFiles() const;
  bool finished() const { return next_ >= actions_.size() && drags_.empty(); }

  enum class Kind { Key, Axis, Touch, Tap, Drag, Press, Call, Set, Tilt, Wait, Quit, Screenshot };
  enum class Phase { Down, Move, Up };

  // One action as read: only the members its kind uses are set.
  struct Action {
    double at = 0;
    size_t index = 0;
    Kind kind = Kind::Quit;
    Key key = Key::None;
    bool down = true;
    std::string axis;
    float axis_value = 0;  // NaN releases the axis
    Vector3 tilt{0, 0, -1};
    Vector2 point, to;     // touch and tap at `point`; a drag from `point` to `to`
    Phase phase = Phase::Down;
    int finger = 0;
    double seconds = 0.5;
    std::string path;      // the object of press, call and set; the file of a screenshot
    std::string member;    // "Component.Operation" or "Component.field"
    nlohmann::json value;  // the argument of call, the value of set
  };

 private:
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
  std::vector<std::string> screenshots_;
};

}  // namespace furrow
