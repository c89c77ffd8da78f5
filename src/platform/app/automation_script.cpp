/*
 * Turns a JSON list of actions into timed steps and plays them into a world while frames run.
 * Loading checks each action's shape, works out its absolute time and sorts the list, so mistakes
 * in the script's form stop it before it starts. Apply is then called once a frame, ahead of the
 * world's own step, and runs whatever has come due. Input actions go to the world's Input, while
 * press, call and set reach components through their type declarations. Quit and screenshot
 * requests are only noted here for the app's loop to collect. An action that fails while running
 * is logged and the script goes on.
 */
#include "platform/app/automation_script.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/json_read.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/json_file.h"
#include "platform/scene/world.h"

namespace furrow {

using Json = nlohmann::json;

namespace {

// "Component.Field" or "Component.Operation" on the object at `path`.
Component* FindComponent(World& world, const std::string& path, const std::string& dotted,
                         std::string& member, std::string& error) {
  // Splits at the first dot, so "Door.Open" looks for a component type "Door" and hands back
  // "Open" in `member`. Whether that member exists is left to the caller to check.
  const size_t dot = dotted.find('.');
  if (dot == std::string::npos) {
    error = "\"" + dotted + "\" should be Component.Name";
    return nullptr;
  }
  const std::string type = dotted.substr(0, dot);
  member = dotted.substr(dot + 1);
  SceneObject* obj = world.FindByPath(path, true);
  if (!obj) {
    error = "no object at \"" + path + "\"";
    return nullptr;
  }
  // The first live component of the type wins. One that is being destroyed is passed over, so a
  // replacement already on the same object can still be found.
  for (const auto& c : obj->components()) {
    const ComponentType* t = c->Type();
    if (t && t->decl.name == type && !c->IsBeingDestroyed()) return c.get();
  }
  error = "no " + type + " on \"" + path + "\"";
  return nullptr;
}

// One row of the action table: the name used in scripts, the kind it maps to and the keys it
// accepts. A new kind also needs a case in ReadAction and one in AutomationScript::Run.
struct ActionKind {
  const char* name;
  AutomationScript::Kind kind;
  // The keys the action reads besides "do", "at" and "after".
  std::vector<std::string_view> keys;
};
using Kind = AutomationScript::Kind;
const ActionKind kKinds[] = {
    {"key", Kind::Key, {"key", "down"}},
    {"axis", Kind::Axis, {"axis", "value"}},
    {"touch", Kind::Touch, {"x", "y", "phase", "finger"}},
    {"tap", Kind::Tap, {"x", "y", "finger"}},
    {"drag", Kind::Drag, {"from", "to", "seconds", "finger"}},
    {"press", Kind::Press, {"path"}},
    {"call", Kind::Call, {"path", "op", "arg"}},
    {"set", Kind::Set, {"path", "field", "value"}},
    {"tilt", Kind::Tilt, {"value"}},
    {"wait", Kind::Wait, {"seconds"}},
    {"quit", Kind::Quit, {}},
    {"screenshot", Kind::Screenshot, {"file"}},
};

// The reverse lookup through the same table, used when a running action has to be named in the
// log.
const char* KindName(Kind kind) {
  for (const ActionKind& k : kKinds)
    if (k.kind == kind) return k.name;
  return "?";
}

// Reads the keys of one action into its typed form; the first problem becomes the message.
class ActionReader {
 public:
  // Keeps references to the action and to the caller's error string, so a reader must not outlive
  // either. `where` is copied because callers pass a temporary.
  ActionReader(const Json& a, std::string where, std::string& error) : a_(a), where_(std::move(where)), error_(error) {}

  // Returns false in every case, so a check can be written as `test || Fail(...)` and its result
  // returned directly.
  bool Fail(const std::string& message) {
    error_ = log::OneLine(where_ + ": " + message);
    return false;
  }
  bool Has(const char* key) const { return a_.contains(key); }
  // Checks presence only. The typed readers below accept a missing key, so a required one needs
  // both calls.
  bool Need(const char* key) { return Has(key) || Fail(std::string("needs \"") + key + "\""); }

  // Every key is one the action reads (or a note): "at_point" for "x" is a mistake to report.
  bool OnlyKeys(const std::vector<std::string_view>& keys) {
    for (auto it = a_.begin(); it != a_.end(); ++it) {
      const std::string& k = it.key();
      if (k == "do" || k == "at" || k == "after" || IsNoteKey(k) || std::find(keys.begin(), keys.end(), k) != keys.end())
        continue;
      return Fail("\"" + k + "\" is not a key of this action");
    }
    return true;
  }
  // Like the other typed readers, succeeds on a missing key and leaves `out` alone. Whatever the
  // caller put there beforehand is the default, as with "down" for a touch phase.
  bool Text(const char* key, std::string& out) {
    if (!Has(key)) return true;
    if (!a_[key].is_string()) return Fail(std::string("\"") + key + "\" must be text");
    out = a_[key].get<std::string>();
    return true;
  }
  bool Bool(const char* key, bool& out) {
    if (!Has(key)) return true;
    if (!a_[key].is_boolean()) return Fail(std::string("\"") + key + "\" must be true or false");
    out = a_[key].get<bool>();
    return true;
  }
  bool Float(const char* key, float& out) {
    if (!Has(key)) return true;
    if (!JsonToFiniteFloat(a_[key], out)) return Fail(std::string("\"") + key + "\" must be a number");
    return true;
  }
  bool Seconds(const char* key, double& out) {
    if (!Has(key)) return true;
    const Json& v = a_[key];
    // The number test comes first because get<double>() throws on other types. Writing the range
    // as !(x >= 0) turns away NaN along with negative values.
    if (!v.is_number() || !(v.get<double>() >= 0) || !std::isfinite(v.get<double>()))
      return Fail(std::string("\"") + key + "\" must be seconds >= 0");
    out = v.get<double>();
    return true;
  }
  bool Finger(int& out) {
    if (!Has("finger")) return true;
    if (!JsonToWhole(a_["finger"], out) || out < 0 || out > 9) return Fail("\"finger\" must be a whole number 0..9");
    return true;
  }
  bool Point(const char* key, Vector2& out) {
    if (!Has(key)) return true;
    const Json& v = a_[key];
    if (!v.is_array() || v.size() != 2 || !JsonToFiniteFloat(v[0], out.x) || !JsonToFiniteFloat(v[1], out.y))
      return Fail(std::string("\"") + key + "\" must be [x, y]");
    return true;
  }
  // The key must be present: a const JSON object cannot insert a missing one, and looking it up is
  // undefined. Callers ask Has or Need first.
  const Json& operator[](const char* key) const { return a_[key]; }

 private:
  const Json& a_;
  const std::string where_;
  std::string& error_;
};

// Fills `out` from one list entry. On failure `out` may be half filled and must be dropped, as
// Load does. `i` counts from 0 and is kept as the action's index for later messages.
bool ReadAction(const Json& a, size_t i, AutomationScript::Action& out, std::string& error) {
  const std::string where = "action " + std::to_string(i);
  if (!a.is_object() || !a.contains("do") || !a["do"].is_string()) {
    error = where + ": needs \"do\"";
    return false;
  }
  const std::string kind = a["do"].get<std::string>();
  const auto* k = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const ActionKind& n) { return kind == n.name; });
  if (k == std::end(kKinds)) {
    error = log::OneLine(where + ": unknown action \"" + kind + "\"");
    return false;
  }
  ActionReader r(a, where + " (" + kind + ")", error);
  out.kind = k->kind;
  out.index = i;
  double after = 0;
  // "after" is only validated here, since its meaning depends on the actions before it. Load reads
  // it again to compute the time, relying on this check.
  if (!r.OnlyKeys(k->keys) || !r.Seconds("at", out.at) || !r.Seconds("after", after)) return false;
  switch (out.kind) {
    case Kind::Key: {
      std::string name;
      if (!r.Need("key") || !r.Text("key", name) || !r.Bool("down", out.down)) return false;
      out.key = KeyFromName(name);
      return out.key != Key::None || r.Fail("unknown key \"" + name + "\"");
    }
    case Kind::Axis:
      out.axis_value = NAN;  // no value releases it
      if (!r.Need("axis") || !r.Text("axis", out.axis)) return false;
      // A missing or null "value" keeps the NAN set above, and a number replaces it.
      return !r.Has("value") || r["value"].is_null() || r.Float("value", out.axis_value);
    case Kind::Tilt:
      // "value" is optional: without it the action keeps the tilt it was created with.
      if (r.Has("value")) {
        const Json& v = r["value"];
        float g[3];
        if (!v.is_array() || v.size() != 3 || !JsonToFiniteFloat(v[0], g[0]) || !JsonToFiniteFloat(v[1], g[1]) ||
            !JsonToFiniteFloat(v[2], g[2]))
          return r.Fail("\"value\" must be [x, y, z] in g");
        out.tilt = {g[0], g[1], g[2]};
      }
      return true;
    case Kind::Touch: {
      std::string phase = "down";
      if (!r.Text("phase", phase)) return false;
      if (phase == "down") out.phase = AutomationScript::Phase::Down;
      else if (phase == "move") out.phase = AutomationScript::Phase::Move;
      else if (phase == "up") out.phase = AutomationScript::Phase::Up;
      else return r.Fail("\"phase\" must be \"down\", \"move\" or \"up\"");
      // A touch shares the point and finger checks of a tap, so even an "up" has to give x and y,
      // although Run lifts by finger alone.
      [[fallthrough]];
    }
    case Kind::Tap:
      return r.Need("x") && r.Need("y") && r.Float("x", out.point.x) && r.Float("y", out.point.y) && r.Finger(out.finger);
    case Kind::Drag:
      // A malformed point ends with this message too, replacing the one Point wrote.
      if (!r.Has("from") || !r.Has("to") || !r.Point("from", out.point) || !r.Point("to", out.to))
        return r.Fail("\"from\" and \"to\" must be [x, y]");
      return r.Seconds("seconds", out.seconds) && r.Finger(out.finger);
    case Kind::Press:
      return r.Need("path") && r.Text("path", out.path);
    case Kind::Call:
      if (!r.Need("path") || !r.Need("op") || !r.Text("path", out.path) || !r.Text("op", out.member)) return false;
      if (r.Has("arg")) out.value = r["arg"];
      return true;
    case Kind::Set:
      if (!r.Need("path") || !r.Need("field") || !r.Need("value") || !r.Text("path", out.path) ||
          !r.Text("field", out.member))
        return false;
      // Any JSON value is accepted at this stage. Whether it suits the field is found out when the
      // action runs and the component is at hand.
      out.value = r["value"];
      return true;
    case Kind::Wait:
      return r.Need("seconds") && r.Seconds("seconds", out.seconds);
    case Kind::Quit:
      return true;
    case Kind::Screenshot:
      return r.Need("file") && r.Text("file", out.path) && (!out.path.empty() || r.Fail("\"file\" is empty"));
  }
  return false;
}

}  // namespace

bool AutomationScript::LoadFile(const std::string& path, std::string& error) {
  Json script;
  if (!ReadJsonFile(path, script, error)) {
    error = log::OneLine(error);
    return false;
  }
  if (!Load(script, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// Takes either a bare list or an object holding it under "actions", with notes allowed beside it.
// The new list is built aside and moved in at the end, so a script that fails to load leaves the
// earlier actions in place.
bool AutomationScript::Load(const Json& script, std::string& error) {
  // Actions keep copies of their values: nothing deeper than a file may hold.
  if (!NestsWithinLimit(script)) {
    error = "lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  const bool wrapped = script.is_object() && script.contains("actions");
  if (wrapped) {
    for (auto it = script.begin(); it != script.end(); ++it)
      if (it.key() != "actions" && !IsNoteKey(it.key())) {
        error = log::OneLine("\"" + it.key() + "\" is not a key of a script (it has \"actions\")");
        return false;
      }
  }
  const Json& list = wrapped ? script["actions"] : script;
  if (!list.is_array()) {
    error = "a script is a list of actions";
    return false;
  }
  // Hours of play at one action a frame; a file of tiny actions would otherwise weigh many
  // times its size.
  constexpr size_t kMaxActions = 100000;
  // Counts the raw entries before reading them, so waits use up the limit too.
  if (list.size() > kMaxActions) {
    error = "a script of more than " + std::to_string(kMaxActions) + " actions";
    return false;
  }
  std::vector<Action> actions;
  // The running time that "after" and waits build on. A key at 1, a wait of 0.5 and a tap with
  // "after" 0.25 give the key 1 and the tap 1 + 0.5 + 0.25 = 1.75.
  double clock = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    Action a;
    if (!ReadAction(list[i], i, a, error)) return false;
    // Times: "at" is absolute; "after" counts from the previous action; neither means now.
    const Json& spec = list[i];
    // "at" wins when both are given. It may also move the clock backwards, which is why the list
    // is sorted afterwards.
    if (spec.contains("at")) clock = a.at;
    else if (spec.contains("after")) clock += spec["after"].get<double>();
    a.at = clock;
    // A wait only moves the clock and is not stored. Indexes in messages still match the script,
    // because each action took its own while being read.
    if (a.kind == Kind::Wait) {
      clock += a.seconds;
      continue;
    }
    actions.push_back(std::move(a));
  }
  // The sort must be stable: actions with equal times, such as a key down and its release, have to
  // run in the order written.
  std::stable_sort(actions.begin(), actions.end(), [](const Action& x, const Action& y) { return x.at < y.at; });
  actions_ = std::move(actions);
  next_ = 0;
  return true;
}

// Lists the targets of the whole loaded script, so the app can refuse one that clashes with
// another file before any frame runs.
std::vector<std::string> AutomationScript::ScreenshotFiles() const {
  std::vector<std::string> files;
  for (const Action& a : actions_)
    if (a.kind == Kind::Screenshot) files.push_back(a.path);
  return files;
}

// Expects `run_time` not to go back between calls. The order matters: lift fingers left from the
// last call, run what is due, then move the drags. The small tolerance keeps rounding in summed
// frame times from delaying an action by a frame.
void AutomationScript::Apply(World& world, double run_time) {
  Input& input = world.input();
  for (int finger : taps_) input.TouchUp(finger);
  // Has to happen before the due actions run, because they queue this frame's taps here. A tap is
  // thus held through one whole frame and lifted at the next call.
  taps_.clear();
  while (next_ < actions_.size() && actions_[next_].at <= run_time + 1e-9) Run(world, actions_[next_++], run_time);
  for (auto it = drags_.begin(); it != drags_.end();) {
    // Progress from 0 to 1. A 2 second drag begun at 1 is at (1.5 - 1) / 2 = 0.25 when the time is
    // 1.5, so from x 100 to x 300 it stands at 150. Zero seconds jumps straight to the end and
    // avoids dividing by zero.
    const double t = it->seconds <= 0 ? 1.0 : std::clamp((run_time - it->start) / it->seconds, 0.0, 1.0);
    input.TouchMove(it->finger, it->from + (it->to - it->from) * static_cast<float>(t));
    if (t >= 1.0) {
      taps_.push_back(it->finger);  // lift on the next frame, after the last move was seen
      it = drags_.erase(it);
    } else {
      ++it;
    }
  }
}

// Carries out one due action. Problems are gathered in `error` and logged once at the end, so no
// failure here stops the script.
void AutomationScript::Run(World& world, const Action& a, double run_time) {
  Input& input = world.input();
  std::string error;
  switch (a.kind) {
    case Kind::Key:
      input.SetKey(a.key, a.down);
      break;
    case Kind::Axis:
      input.OverrideAxis(a.axis, a.axis_value);
      break;
    case Kind::Tilt:
      input.SetAcceleration(a.tilt);
      break;
    case Kind::Touch:
      if (a.phase == Phase::Down) input.TouchDown(a.finger, a.point);
      else if (a.phase == Phase::Move) input.TouchMove(a.finger, a.point);
      else input.TouchUp(a.finger);
      break;
    case Kind::Tap:
      input.TouchDown(a.finger, a.point);
      taps_.push_back(a.finger);
      break;
    case Kind::Drag:
      input.TouchDown(a.finger, a.point);
      // Starts from the frame's time rather than the action's own, so a drag picked up late still
      // begins at its first point. Apply does the moving and the lifting.
      drags_.push_back({a.finger, a.point, a.to, run_time, a.seconds});
      break;
    case Kind::Press: {
      // Presses the object's button exactly as a click would (it refuses while hidden or
      // not interactable).
      SceneObject* obj = world.FindByPath(a.path, true);
      // Becomes true once a Click operation has been called, whatever the button made of it. A
      // button that refuses the click is therefore not reported as an error.
      bool pressed = false;
      if (obj) {
        for (const auto& c : obj->components()) {
          const ComponentType* t = c->Type();
          const OpDecl* click = t ? t->decl.FindOp("Click") : nullptr;
          if (click) {
            click->call(t->fields_of(c.get()), Json());
            pressed = true;
            break;
          }
        }
      }
      if (!pressed) error = obj ? "nothing to press on \"" + a.path + "\"" : "no object at \"" + a.path + "\"";
      break;
    }
    case Kind::Call: {
      std::string op_name;
      // On failure FindComponent has already written the message. Otherwise the operation must
      // exist and its declared argument must fit the value before it is called.
      if (Component* c = FindComponent(world, a.path, a.member, op_name, error)) {
        const ComponentType* t = c->Type();
        const OpDecl* op = t->decl.FindOp(op_name);
        if (!op) error = t->decl.name + " has no operation \"" + op_name + "\"";
        else if (!OpArgumentFits(op->arg, a.value)) error = a.member + " cannot take " + a.value.dump() + " as its argument";
        else op->call(t->fields_of(c), a.value);
      }
      break;
    }
    case Kind::Set: {
      std::string field;
      // SetField answers with a message, and an empty one means there is nothing to log.
      if (Component* c = FindComponent(world, a.path, a.member, field, error)) error = SetField(*c, field, a.value);
      break;
    }
    case Kind::Quit:
      // Only sets a flag: other actions due in the same call still run, and the app then leaves
      // its loop without running another frame.
      quit_ = true;
      break;
    case Kind::Screenshot:
      screenshots_.push_back(a.path);  // the app takes it once the frame is drawn
      break;
    // Load turns waits into times and never stores them, so this case is here only to cover the
    // kind.
    case Kind::Wait:
      break;
  }
  if (!error.empty()) log::Error("script action " + std::to_string(a.index) + " (" + KindName(a.kind) + "): " + error);
}

}  // namespace furrow
