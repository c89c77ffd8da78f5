#include "platform/render/animator.h"

#include <algorithm>

#include "platform/math/scalar.h"
#include "platform/runtime/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/world.h"

namespace furrow {

void AnimatorParameter::Declare(Declaration<AnimatorParameter>& d) {
  d.Field("name", &AnimatorParameter::name).Field("value", &AnimatorParameter::value);
}

void AnimationTrack::Declare(Declaration<AnimationTrack>& d) {
  d.Field("parameter", &AnimationTrack::parameter)
      .Field("target", &AnimationTrack::target)
      .Field("component", &AnimationTrack::component)
      .Field("field", &AnimationTrack::field)
      .Field("off", &AnimationTrack::off)
      .Field("on", &AnimationTrack::on)
      .Field("seconds", &AnimationTrack::seconds)
      .Field("smooth", &AnimationTrack::smooth)
      .Field("progress", &AnimationTrack::progress)
      .Field("spin", &AnimationTrack::spin)
      .Field("axis", &AnimationTrack::axis);
}

namespace {

// The value between `a` and `b` at t: numbers and lists of numbers blend, anything else
// switches half-way.
Json Blend(const Json& a, const Json& b, float t) {
  if (a.is_number() && b.is_number()) {
    // In doubles: a value no float holds stays itself, and the field it goes to refuses it.
    const double from = a.get<double>(), to = b.get<double>(), v = from + (to - from) * t;
    const Json exact = v;
    float f = 0;
    return JsonToFiniteFloat(exact, f) ? FloatToJson(f) : exact;
  }
  if (a.is_array() && b.is_array() && a.size() == b.size()) {
    Json out = Json::array();
    for (size_t i = 0; i < a.size(); ++i) out.push_back(Blend(a[i], b[i], t));
    return out;
  }
  return t >= 0.5f ? b : a;
}

bool ToVector(const Json& j, Vector3& out) {
  float f[3];
  if (!JsonToFloats(j, f, 3)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

}  // namespace

bool Animator::ParameterValue(const std::string& name) const {
  for (const AnimatorParameter& p : parameters)
    if (p.name == name) return p.value;
  return false;
}

void Animator::SetBool(const std::string& name, bool value) {
  for (AnimatorParameter& p : parameters)
    if (p.name == name) {
      p.value = value;
      return;
    }
  parameters.push_back({name, value});
}

bool Animator::GetBool(const std::string& name) const { return ParameterValue(name); }

// A track may animate any declared field, this animator's own tracks included, so a track's
// work can replace the list being walked: the passes go by index, check the length before each
// track, and Apply copies what it needs out of the track before it changes anything.
void Animator::Settle() {
  for (size_t i = 0; i < tracks.size(); ++i) {
    tracks[i].progress = ParameterValue(tracks[i].parameter) ? 1.0f : 0.0f;
    Apply(i);
  }
}

void Animator::Start() {
  broken_.assign(tracks.size(), false);
  for (size_t i = 0; i < tracks.size(); ++i) Apply(i);
}

void Animator::Update() {
  const GameClock& clock = world().clock();
  const float dt = unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime();
  for (size_t i = 0; i < tracks.size(); ++i) {
    AnimationTrack& t = tracks[i];
    if (t.spin != 0) {
      Spin(i, dt);
      continue;
    }
    const float goal = ParameterValue(t.parameter) ? 1.0f : 0.0f;
    if (t.progress == goal) continue;
    t.progress = t.seconds <= 0 ? goal : math::MoveTowards(t.progress, goal, dt / t.seconds);
    Apply(i);
  }
}

void Animator::Fail(size_t index, const std::string& why) {
  if (index < broken_.size()) broken_[index] = true;
  log::Error("animator " + sceneObject().Path() + ", track " + std::to_string(index) + ": " + why);
}

Transform* Animator::TrackTarget(size_t index) {
  const std::string& path = tracks[index].target;
  Transform* target = path.empty() ? &transform() : transform().Find(path);
  if (!target) Fail(index, "no object \"" + path + "\" below it");
  return target;
}

void Animator::Spin(size_t index, float dt) {
  if (broken_.size() != tracks.size()) broken_.resize(tracks.size(), false);
  if (broken_[index]) return;
  AnimationTrack& t = tracks[index];
  const float goal = ParameterValue(t.parameter) ? 1.0f : 0.0f;
  t.progress = t.seconds <= 0 ? goal : math::MoveTowards(t.progress, goal, dt / t.seconds);
  if (t.progress == 0) return;  // at rest
  const Vector3 axis = t.axis.Normalized();
  if (axis == Vector3::Zero()) return Fail(index, "a spin needs an \"axis\" of some length");
  const float degrees = t.spin * (t.smooth ? math::SmoothStep(0, 1, t.progress) : t.progress) * dt;
  Transform* target = TrackTarget(index);
  if (!target) return;
  // About its own axis: after its own rotation. Renormalised, so the turns of a long run do
  // not build up into a scale.
  target->SetLocalRotation((target->localRotation() * Quaternion::AngleAxis(degrees, axis)).Normalized());
}

void Animator::Apply(size_t index) {
  if (broken_.size() != tracks.size()) broken_.resize(tracks.size(), false);
  if (broken_[index]) return;
  auto fail = [&](const std::string& why) { Fail(index, why); };
  const AnimationTrack& track = tracks[index];
  if (track.spin != 0) return;  // a spin has no pose of its own
  if (track.off.empty() || track.on.empty()) return fail("needs both \"off\" and \"on\" values");

  Transform* target = TrackTarget(index);
  if (!target) return;
  const float t = track.smooth ? math::SmoothStep(0, 1, track.progress) : track.progress;
  const Json value = Blend(track.off.value, track.on.value, t);
  const std::string component = track.component, field_name = track.field;
  // From here on `track` may be gone.

  if (component == "Transform") {
    Vector3 v;
    if (!ToVector(value, v)) return fail("transform values are [x, y, z]");
    if (field_name == "localPosition") target->SetLocalPosition(v);
    else if (field_name == "localEulerAngles") target->SetLocalEulerAngles(v);
    else if (field_name == "localScale") target->SetLocalScale(v);
    else return fail("a transform animates localPosition, localEulerAngles or localScale");
    return;
  }
  for (const auto& c : target->sceneObject().components()) {
    const ComponentType* type = c->Type();
    if (!type || type->decl.name != component) continue;
    const FieldDecl* field = type->decl.FindField(field_name);
    if (!field) return fail(component + " has no field \"" + field_name + "\"");
    LoadContext ctx(&world());
    field->load(type->fields_of(c.get()), value, ctx);
    if (ctx.failed()) fail(ctx.error());
    return;
  }
  fail("no " + component + " on " + target->sceneObject().Path());
}

void Animator::Declare(Declaration<Animator>& d) {
  d.Field("parameters", &Animator::parameters)
      .Field("tracks", &Animator::tracks)
      .Field("unscaledTime", &Animator::unscaledTime)
      .Op("SetTrue", &Animator::SetTrue)
      .Op("SetFalse", &Animator::SetFalse)
      .Op("Flip", &Animator::Flip);
}

}  // namespace furrow
