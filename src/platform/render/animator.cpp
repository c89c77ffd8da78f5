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
      .Field("progress", &AnimationTrack::progress);
}

namespace {

// The value between `a` and `b` at t: numbers and lists of numbers blend, anything else
// switches half-way.
Json Blend(const Json& a, const Json& b, float t) {
  if (a.is_number() && b.is_number())
    return FloatToJson(math::Lerp(a.get<float>(), b.get<float>(), t));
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

void Animator::Settle() {
  for (AnimationTrack& t : tracks) {
    t.progress = ParameterValue(t.parameter) ? 1.0f : 0.0f;
    Apply(t);
  }
}

void Animator::Start() {
  broken_.assign(tracks.size(), false);
  for (AnimationTrack& t : tracks) Apply(t);
}

void Animator::Update() {
  const GameClock& clock = world().clock();
  const float dt = unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime();
  for (AnimationTrack& t : tracks) {
    const float goal = ParameterValue(t.parameter) ? 1.0f : 0.0f;
    if (t.progress == goal) continue;
    t.progress = t.seconds <= 0 ? goal : math::MoveTowards(t.progress, goal, dt / t.seconds);
    Apply(t);
  }
}

void Animator::Apply(AnimationTrack& track) {
  const size_t index = static_cast<size_t>(&track - tracks.data());
  if (broken_.size() != tracks.size()) broken_.resize(tracks.size(), false);
  if (broken_[index]) return;
  auto fail = [&](const std::string& why) {
    broken_[index] = true;
    log::Error("animator " + sceneObject().Path() + ", track " + std::to_string(index) + ": " + why);
  };
  if (track.off.empty() || track.on.empty()) return fail("needs both \"off\" and \"on\" values");

  Transform* target = track.target.empty() ? &transform() : transform().Find(track.target);
  if (!target) return fail("no object \"" + track.target + "\" below it");
  const float t = track.smooth ? math::SmoothStep(0, 1, track.progress) : track.progress;
  const Json value = Blend(track.off.value, track.on.value, t);

  if (track.component == "Transform") {
    Vector3 v;
    if (!ToVector(value, v)) return fail("transform values are [x, y, z]");
    if (track.field == "localPosition") target->SetLocalPosition(v);
    else if (track.field == "localEulerAngles") target->SetLocalEulerAngles(v);
    else if (track.field == "localScale") target->SetLocalScale(v);
    else return fail("a transform animates localPosition, localEulerAngles or localScale");
    return;
  }
  for (const auto& c : target->sceneObject().components()) {
    const ComponentType* type = c->Type();
    if (!type || type->decl.name != track.component) continue;
    const FieldDecl* field = type->decl.FindField(track.field);
    if (!field) return fail(track.component + " has no field \"" + track.field + "\"");
    LoadContext ctx(&world());
    field->load(type->fields_of(c.get()), value, ctx);
    if (ctx.failed()) fail(ctx.error());
    return;
  }
  fail("no " + track.component + " on " + target->sceneObject().Path());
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
