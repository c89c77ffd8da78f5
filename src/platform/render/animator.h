#pragma once
// Simple authored animations driven by named bool parameters. Each track moves one declared
// field of a component (or a transform's local position, angles or scale) between its `off`
// and `on` values over `seconds`, toward `on` while its parameter is true and back while it
// is false. Numbers, vectors and colours are blended; a bool switches half-way.
//
//   {"type": "Animator", "fields": {
//      "parameters": [{"name": "active"}],
//      "tracks": [{"parameter": "active", "target": "Arm", "component": "Transform",
//                  "field": "localEulerAngles", "off": [0, 0, 0], "on": [35, 0, 0], "seconds": 1.2}]}}
//
// `target` is a path below the animator's object ("" for the object itself).
//
// A track with `spin` (degrees a second) turns its target about its own `axis` instead, for as
// long as the parameter holds: it winds up to full speed over `seconds` and runs down again
// over `seconds` once the parameter clears (a reel, a disc, a fan). It needs no `off` or `on`.
//
//   {"parameter": "active", "target": "Reel", "spin": 270, "axis": [0, -1, 0], "seconds": 0.8}
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/math/vector.h"
#include "platform/render/any_value.h"

namespace furrow {

struct AnimatorParameter {
  std::string name;
  bool value = false;
  static void Declare(Declaration<AnimatorParameter>& d);
};

struct AnimationTrack {
  std::string parameter;
  std::string target;                  // path below the animator's object; "" is the object
  std::string component = "Transform"; // a registered component type, or "Transform"
  std::string field;                   // "localPosition", "localEulerAngles", "localScale" or a declared field
  AnyValue off;
  AnyValue on;
  float seconds = 1;
  bool smooth = true;                  // eased at both ends
  float progress = 0;                  // 0 at `off` (at rest), 1 at `on` (full speed)
  float spin = 0;                      // degrees a second at full speed; 0: a track between two values
  Vector3 axis = Vector3::Up();        // what a spin turns about, in the target's own frame
  static void Declare(Declaration<AnimationTrack>& d);
};

class Animator final : public Component {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationTrack> tracks;
  bool unscaledTime = false;  // runs while the game is paused (fades)

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Player operations for buttons: a parameter by name set, cleared or flipped.
  void SetTrue(const std::string& name) { SetBool(name, true); }
  void SetFalse(const std::string& name) { SetBool(name, false); }
  void Flip(const std::string& name) { SetBool(name, !GetBool(name)); }
  // Jumps every track to where its parameter points (no blending).
  void Settle();

  void Start() override;
  void Update() override;
  static void Declare(Declaration<Animator>& d);

 private:
  void Apply(size_t index);
  void Spin(size_t index, float dt);
  // The track's target, or nullptr after reporting the track broken.
  Transform* TrackTarget(size_t index);
  void Fail(size_t index, const std::string& why);
  bool ParameterValue(const std::string& name) const;
  std::vector<bool> broken_;  // tracks that failed once, reported once
};

}  // namespace furrow
