#pragma once
// A particle emitter (exhaust smoke, dust): while `emitting`, it releases `emissionRate`
// particles per second of game time from its object's position, into a cone around the
// object's forward direction, each with the start speed, colour, size and lifetime it has at
// that moment. Particles live in world space, grow, slow down, rise or fall and fade out; they
// stand still while the game is paused. Drawn as soft camera-facing quads.
#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/render/renderer.h"

namespace furrow {

struct Particle {
  Vector3 position;
  Vector3 velocity;
  Color color;
  float size = 1;
  float age = 0;
  float lifetime = 1;
  float rotation = 0;  // degrees about the view direction
  float spin = 0;      // degrees per second
};

class ParticleSystem final : public Renderer {
 public:
  ParticleSystem() : Renderer(RendererKind::Particles) {}

  // What each new particle starts with (the vehicle's exhaust changes these every step).
  float startSpeed = 5;     // m/s along the emission direction
  Color startColor = Color::White();
  float startSize = 1;      // m
  float startLifetime = 5;  // s
  float emissionRate = 10;  // particles per second
  bool emitting = true;     // new particles are released
  bool playOnAwake = true;  // emitting from the start (otherwise only after Play)

  // Shape and motion.
  float shapeAngle = 25;               // half-angle of the emission cone, degrees
  float shapeRadius = 0.1f;            // radius of the disc particles start from, m
  float randomness = 0.2f;             // spread of start size, speed and lifetime (0..1)
  Vector3 acceleration{0, 0.5f, 0};    // world m/s² (smoke rises)
  float drag = 0.8f;                   // 1/s of velocity lost
  float endSizeScale = 2.5f;           // size at the end of life, as a multiple of the start
  int maxParticles = 400;              // at most this many alive (times the quality level's share)
  int randomSeed = 0;                  // 0: derived from the object's path

  void Play() { emitting = true; }
  void Stop() { emitting = false; }  // particles alive live on
  void Clear() { particles_.clear(); }
  void SetEmitting(bool on) { emitting = on; }
  // Releases `count` particles at once.
  void Emit(int count);
  bool isEmitting() const { return emitting; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  void Awake() override;
  void Start() override;
  void Update() override;

  BoundingBox worldBounds() const override;
  MaterialPtr drawMaterial() const override;

  static void Declare(Declaration<ParticleSystem>& d);

  // Advances the particles by `dt` seconds (Update calls it with the frame's game time).
  void Simulate(float dt);

 private:
  float RandomRange(float lo, float hi);
  void SpawnOne();
  int Budget() const;

  std::vector<Particle> particles_;
  float emit_carry_ = 0;  // fraction of a particle owed from earlier frames
  uint64_t rng_ = 0;
};

}  // namespace furrow
