/*
 * Ages, moves, retires and releases particles, all held in one vector in world space. Update hands
 * the frame's time to Simulate, which steps the living particles first and then releases new ones
 * through Emit and SpawnOne, so a newcomer first moves in the next step. Start seeds a private
 * random state that SpawnOne draws from, and Budget limits each release.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/math/scalar.h"
#include "platform/render/display.h"
#include "platform/scene/declaration.h"
#include "platform/scene/world.h"

namespace furrow {

namespace {
constexpr int kHardParticleCap = 10000;
}

void ParticleSystem::Awake() {
  // Only ever switches emission off: an emitter declared with emitting false stays off even when
  // playOnAwake is true.
  if (!playOnAwake) emitting = false;
}

void ParticleSystem::Start() {
  // Our own random stream: smoke must not shift the game's random numbers, and the same
  // scene gives the same smoke on every run.
  const uint64_t seed = randomSeed != 0 ? static_cast<uint64_t>(randomSeed)
                                        : std::hash<std::string>{}(sceneObject().Path());
  // The added 1 turns a path hash of 0 into a non-zero state.
  rng_ = seed * 0x9E3779B97F4A7C15ull + 1;
}

float ParticleSystem::RandomRange(float lo, float hi) {
  // Zero is a fixed point of the shifts and xors below, so every later draw would be the same.
  if (rng_ == 0) rng_ = 0x2545F4914F6CDD1Dull;
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 7;
  rng_ ^= rng_ << 17;
  const float u = static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
  return lo + (hi - lo) * u;
}

int ParticleSystem::Budget() const {
  float share = 1;
  if (const Display* d = world().Service<Display>()) share = d->quality().particleShare;
  // 400 particles at a share of 0.5 give 200. A lower budget removes no living particles; it only
  // holds back new ones.
  return std::clamp(static_cast<int>(std::lround(static_cast<float>(maxParticles) * share)), 0, kHardParticleCap);
}

// The order of the random draws is part of the result: adding, dropping or swapping one changes
// the particles that follow under the same seed.
void ParticleSystem::SpawnOne() {
  const Transform& t = transform();
  const float spread = math::Clamp01(randomness);
  // A direction inside the cone around forward, and a start point on the disc across it.
  const float angle = RandomRange(0, std::max(0.0f, shapeAngle)) * math::kDegToRad;
  const float around = RandomRange(0, 2 * math::kPi);
  const Vector3 local_dir{std::sin(angle) * std::cos(around), std::sin(angle) * std::sin(around), std::cos(angle)};
  // The square root spreads starts evenly over the disc: a draw of 0.25 gives half the radius,
  // which encloses a quarter of the area. Sharing around with the direction makes particles head
  // outward from the axis.
  const float r = shapeRadius * std::sqrt(RandomRange(0, 1));
  const Vector3 local_pos{r * std::cos(around), r * std::sin(around), 0};

  Particle p;
  p.position = t.TransformPoint(local_pos);
  const float speed = startSpeed * RandomRange(1 - spread, 1 + spread);
  p.velocity = t.TransformDirection(local_dir) * speed;
  p.color = startColor;
  p.size = std::max(0.0f, startSize * RandomRange(1 - spread, 1 + spread));
  // At randomness 1 the factor can reach 0, so the floor keeps a lifetime positive.
  p.lifetime = std::max(0.05f, startLifetime * RandomRange(1 - spread, 1 + spread));
  p.rotation = RandomRange(0, 360);
  p.spin = RandomRange(-45, 45);
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  const int budget = Budget();
  for (int i = 0; i < count && particleCount() < budget; ++i) SpawnOne();
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Exponential decay makes the drag factor independent of how time is divided: two half steps
  // multiply to one whole step.
  const float keep = std::exp(-std::max(0.0f, drag) * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + acceleration * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  // Expired particles go before the release below, freeing their places in the budget.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting && emissionRate > 0) {
    // At 10 per second and steps of 0.016 s, each adds 0.16; the seventh reaches 1.12, releases
    // one and carries 0.12. Particles refused by the budget are already subtracted, so no backlog
    // builds up.
    emit_carry_ += emissionRate * dt;
    const int due = static_cast<int>(emit_carry_);
    emit_carry_ -= static_cast<float>(due);
    Emit(due);
  }
}

void ParticleSystem::Update() { Simulate(world().clock().deltaTime()); }

BoundingBox ParticleSystem::worldBounds() const {
  BoundingBox box;
  float largest = 0;
  for (const Particle& p : particles_) {
    box.Encapsulate(p.position);
    largest = std::max(largest, p.size * endSizeScale);
  }
  // An emitter that is about to release smoke counts from where it stands.
  if (box.empty() && emitting) box.Encapsulate(transform().position());
  // A size of 1 with endSizeScale 2.5 gives 1.25 here; the 0.1 minimum covers tiny particles and a
  // lone emitter position.
  box.Expand(std::max(largest / 2, 0.1f));
  return box;
}

MaterialPtr ParticleSystem::drawMaterial() const {
  static const MaterialPtr fallback = BuiltinMaterial("Particle");
  return material ? material : fallback;
}

void ParticleSystem::Declare(Declaration<ParticleSystem>& d) {
  d.Inherit<Renderer>()
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("emitting", &ParticleSystem::emitting)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("randomness", &ParticleSystem::randomness)
      .Field("acceleration", &ParticleSystem::acceleration)
      .Field("drag", &ParticleSystem::drag)
      .Field("endSizeScale", &ParticleSystem::endSizeScale)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("randomSeed", &ParticleSystem::randomSeed)
      .Op("Play", &ParticleSystem::Play)
      .Op("Stop", &ParticleSystem::Stop)
      .Op("Clear", &ParticleSystem::Clear)
      .Op("SetEmitting", &ParticleSystem::SetEmitting);
}

}  // namespace furrow
