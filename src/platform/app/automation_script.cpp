#include "platform/app/automation_script.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/json_read.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"

namespace furrow {

using Json = nlohmann::json;

namespace {

bool ReadPoint(const Json& j, Vector2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

// "Component.Field" or "Component.Operation" on the object at `path`.
Component* FindComponent(World& world, const std::string& path, const std::string& dotted,
                         std::string& member, std::string& error) {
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
  for (const auto& c : obj->components()) {
    const ComponentType* t = c->Type();
    if (t && t->decl.name == type && !c->IsBeingDestroyed()) return c.get();
  }
  error = "no " + type + " on \"" + path + "\"";
  return nullptr;
}

const char* const kKinds[] = {"key", "axis", "touch", "tap", "drag", "press", "call", "set", "tilt", "wait", "quit"};

}  // namespace

bool AutomationScript::LoadFile(const std::string& path, std::string& error) {
  Json script;
  if (!ReadJsonFile(path, script, error)) return false;
  if (!Load(script, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool AutomationScript::Load(const Json& script, std::string& error) {
  const Json& list = script.is_object() && script.contains("actions") ? script["actions"] : script;
  if (!list.is_array()) {
    error = "a script is a list of actions";
    return false;
  }
  actions_.clear();
  double clock = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& a = list[i];
    const std::string where = "action " + std::to_string(i);
    if (!a.is_object() || !a.contains("do") || !a["do"].is_string()) {
      error = where + ": needs \"do\"";
      return false;
    }
    const std::string kind = a["do"].get<std::string>();
    if (std::find(std::begin(kKinds), std::end(kKinds), kind) == std::end(kKinds)) {
      error = where + ": unknown action \"" + kind + "\"";
      return false;
    }
    // Times: "at" is absolute; "after" counts from the previous action; neither means now.
    if (a.contains("at")) {
      if (!a["at"].is_number() || a["at"].get<double>() < 0) {
        error = where + ": \"at\" must be seconds >= 0";
        return false;
      }
      clock = a["at"].get<double>();
    } else if (a.contains("after")) {
      if (!a["after"].is_number() || a["after"].get<double>() < 0) {
        error = where + ": \"after\" must be seconds >= 0";
        return false;
      }
      clock += a["after"].get<double>();
    }
    auto need = [&](const char* key) {
      if (a.contains(key)) return true;
      error = where + " (" + kind + "): needs \"" + key + "\"";
      return false;
    };
    // Values the actions read as text or numbers must be of that type.
    for (const char* key : {"key", "axis", "path", "op", "field", "phase"})
      if (a.contains(key) && !a[key].is_string()) {
        error = where + " (" + kind + "): \"" + key + "\" must be text";
        return false;
      }
    for (const char* key : {"x", "y", "seconds", "finger"})
      if (a.contains(key) && !a[key].is_number()) {
        error = where + " (" + kind + "): \"" + key + "\" must be a number";
        return false;
      }
    Vector2 p;
    if (kind == "key" && (!need("key") || !a["key"].is_string() || KeyFromName(a["key"].get<std::string>()) == Key::None)) {
      if (error.empty()) error = where + ": unknown key " + a["key"].dump();
      return false;
    }
    if (kind == "axis" && !need("axis")) return false;
    if ((kind == "touch" || kind == "tap") && !(a.contains("at_point") || (a.contains("x") && a.contains("y")))) {
      error = where + " (" + kind + "): needs \"x\" and \"y\"";
      return false;
    }
    if (kind == "drag" && (!need("from") || !need("to") || !ReadPoint(a["from"], p) || !ReadPoint(a["to"], p))) {
      if (error.empty()) error = where + ": \"from\" and \"to\" must be [x, y]";
      return false;
    }
    if ((kind == "press" || kind == "call" || kind == "set") && !need("path")) return false;
    if (kind == "call" && !need("op")) return false;
    if (kind == "set" && (!need("field") || !need("value"))) return false;
    if (kind == "wait") {
      if (!need("seconds") || !a["seconds"].is_number()) return false;
      clock += a["seconds"].get<double>();
      continue;
    }
    actions_.push_back({clock, a, i});
  }
  std::stable_sort(actions_.begin(), actions_.end(), [](const Action& x, const Action& y) { return x.at < y.at; });
  next_ = 0;
  return true;
}

void AutomationScript::Apply(World& world, double run_time) {
  Input& input = world.input();
  for (int finger : taps_) input.TouchUp(finger);
  taps_.clear();
  while (next_ < actions_.size() && actions_[next_].at <= run_time + 1e-9) Run(world, actions_[next_++], run_time);
  for (auto it = drags_.begin(); it != drags_.end();) {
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

void AutomationScript::Run(World& world, const Action& action, double run_time) {
  const Json& a = action.spec;
  const std::string kind = a["do"].get<std::string>();
  const std::string where = "script action " + std::to_string(action.index) + " (" + kind + ")";
  Input& input = world.input();
  const int finger = JsonValueOr(a, "finger", 0);
  std::string error;

  if (kind == "key") {
    input.SetKey(KeyFromName(a["key"].get<std::string>()), JsonValueOr(a, "down", true));
  } else if (kind == "axis") {
    const Json& v = a.contains("value") ? a["value"] : Json();
    input.OverrideAxis(a["axis"].get<std::string>(), v.is_number() ? v.get<float>() : NAN);
  } else if (kind == "tilt") {
    const Json v = JsonValueOr(a, "value", Json::array({0, 0, -1}));
    float g[3];
    if (JsonToFloats(v, g, 3)) input.SetAcceleration({g[0], g[1], g[2]});
  } else if (kind == "touch" || kind == "tap") {
    const Vector2 p{a["x"].get<float>(), a["y"].get<float>()};
    const std::string phase = JsonValueOr<std::string>(a, "phase", "down");
    if (kind == "tap" || phase == "down") input.TouchDown(finger, p);
    else if (phase == "move") input.TouchMove(finger, p);
    else input.TouchUp(finger);
    if (kind == "tap") taps_.push_back(finger);
  } else if (kind == "drag") {
    Vector2 from, to;
    ReadPoint(a["from"], from);
    ReadPoint(a["to"], to);
    input.TouchDown(finger, from);
    drags_.push_back({finger, from, to, run_time, JsonValueOr(a, "seconds", 0.5)});
  } else if (kind == "press") {
    // Presses the object's button exactly as a click would (it refuses while hidden or
    // not interactable).
    SceneObject* obj = world.FindByPath(a["path"].get<std::string>(), true);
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
    if (!pressed) error = obj ? "nothing to press on \"" + a["path"].get<std::string>() + "\"" : "no object at " + a["path"].dump();
  } else if (kind == "call") {
    std::string op_name;
    if (Component* c = FindComponent(world, a["path"].get<std::string>(), a["op"].get<std::string>(), op_name, error)) {
      const ComponentType* t = c->Type();
      if (const OpDecl* op = t->decl.FindOp(op_name)) op->call(t->fields_of(c), JsonValueOr(a, "arg", Json()));
      else error = t->decl.name + " has no operation \"" + op_name + "\"";
    }
  } else if (kind == "set") {
    std::string field;
    if (Component* c = FindComponent(world, a["path"].get<std::string>(), a["field"].get<std::string>(), field, error))
      error = SetField(*c, field, a["value"]);
  } else if (kind == "quit") {
    quit_ = true;
  }
  if (!error.empty()) log::Error(where + ": " + error);
}

}  // namespace furrow
