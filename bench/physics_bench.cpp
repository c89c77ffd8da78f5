// The cost of one physics step with 1, 10, 50 and 200 test vehicles driving on the mesh ground,
// per vehicle, against the same rig on Bullet's own raycast vehicle. Ours is timed as the
// world runs it (PhysicsWorld::PhysicsStep: taking up scene changes, wheels, solver, writing
// poses back, contact events); the peer is a bare Bullet world stepping with its vehicles as
// actions. Figures are medians of per-step times over five runs of 500 steps each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "platform/geometry/mesh.h"
#include "platform/geometry/mesh_shapes.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_wheel.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace {

using namespace furrow;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;
// One simulated second (50 × 0.02 s) before timing starts, so the drop onto the ground is not
// measured; parked runs take four times as many.
constexpr int kSettleSteps = 50;
constexpr int kTimedSteps = 500;
constexpr float kSpacing = 8;  // m between vehicles on the grid

// The same rig on both sides: TestVehicle.json's numbers.
constexpr float kMass = 1500, kRadius = 0.4f, kTravel = 0.3f, kSpring = 35000, kDamper = 4500;
constexpr float kMotor = 100;  // N·m per wheel: they drive, so none sleeps
// The front pair comes first: PeerWorld marks wheels 0 and 1 as front wheels by index.
const btVector3 kWheelMounts[] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};

// Lays vehicles out row by row on the smallest square grid that holds n. For n = 10 the side is 4,
// so vehicle 5 is in column 1, row 1, at x = (1 - 2) * 8 = -8 and z = -8 - 100 = -108. Both rigs
// use it, so they start from the same places.
Vector3 GridPosition(int i, int n) {
  const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
  return {(i % side - side / 2) * kSpacing, 0.6f, (i / side - side / 2) * kSpacing - 100};
}

// Medians (µs per step) by benchmark name, for the comparison printed at the end.
std::map<std::string, std::vector<double>>& Samples() {
  // Built on first use and kept until the program ends, so TimeSteps can fill it and
  // PrintComparison can read it after the benchmarks have finished.
  static std::map<std::string, std::vector<double>> samples;
  return samples;
}

// Takes a copy because nth_element reorders its input. An even count gives the upper of the two
// middle values (1, 2, 3, 4 gives 3), and no samples give 0, which the table shows for a benchmark
// that did not run.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Times each step itself and keeps the sample twice: in a list for this repetition's counter, and
// under the key, where all repetitions add up for the final table.
template <class StepFn>
void TimeSteps(benchmark::State& state, const std::string& key, int vehicles, StepFn step) {
  std::vector<double>& all = Samples()[key];
  std::vector<double> mine;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    step();
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    // The library wants seconds here, and uses them because Configure asks for manual time.
    state.SetIterationTime(us * 1e-6);
    mine.push_back(us);
    all.push_back(us);
  }
  state.counters["us_per_vehicle"] = Median(mine) / vehicles;
}

// --- Ours ----------------------------------------------------------------------------------

void OursDriving(benchmark::State& state, int substeps, bool parked) {
  const int n = static_cast<int>(state.range(0));
  RegisterPhysicsComponents();
  ComponentRegistry::Global().Register<MeshFilter>("MeshFilter");
  World world;
  // Declared after the world it works on, so it is destroyed first.
  PhysicsWorld physics(world);
  world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets");
  world.scenes().Instantiate("TestMeshGround");
  std::vector<PhysicsWheel*> wheels;
  for (int i = 0; i < n; ++i) {
    SceneObject* v = world.scenes().Instantiate("TestVehicle");
    v->transform().SetPosition(GridPosition(i, n));
    v->GetComponentsInChildren(wheels);
  }
  for (PhysicsWheel* w : wheels) {
    // Both counts are the same, so the number of sub-steps cannot vary between them during a run.
    w->ConfigureVehicleSubsteps(5, substeps, substeps);
    w->motorTorque = parked ? 0 : kMotor;
    w->brakeTorque = parked ? 500 : 0;
  }
  // Parked vehicles get 200 steps, 4 s of simulated time, to come to rest under their brakes
  // before timing.
  for (int i = 0; i < kSettleSteps * (parked ? 4 : 1); ++i) physics.PhysicsStep(kStep);
  // Gives keys such as "ours/10", "ours, 20 sub-steps/10" or "ours, parked/10". PrintComparison
  // spells out the same text, and a mismatch would show as 0 there, not as an error.
  const std::string key = std::string(parked ? "ours, parked" : "ours") +
                          (substeps > 1 ? ", " + std::to_string(substeps) + " sub-steps" : "") + "/" + std::to_string(n);
  TimeSteps(state, key, n, [&] { physics.PhysicsStep(kStep); });
}

void BM_Ours(benchmark::State& state) { OursDriving(state, 1, false); }
void BM_OursTwentySubsteps(benchmark::State& state) { OursDriving(state, 20, false); }
void BM_OursParked(benchmark::State& state) { OursDriving(state, 1, true); }

// --- Bullet's raycast vehicle on the same rig -------------------------------------------------

struct PeerWorld {
  // Member order matters: each one is built from those above it, and destruction runs in reverse,
  // so the world goes before the solver, broadphase and dispatcher it points to.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::shared_ptr<Mesh> mesh = shapes::Plane(400, 400, 40);
  // Bullet keeps pointers into the mesh's arrays and does not copy them, so the mesh must stay
  // alive and unchanged as long as the shape. The strides are three ints per triangle and one
  // Vector3 per vertex.
  btTriangleIndexVertexArray triangles{mesh->triangleCount(), mesh->triangles.data(), 3 * static_cast<int>(sizeof(int)),
                                       static_cast<int>(mesh->vertices.size()), &mesh->vertices.data()->x,
                                       static_cast<int>(sizeof(Vector3))};
  btBvhTriangleMeshShape ground_shape{&triangles, true, true};
  // Its ray caster only counts rigid bodies as ground.
  btRigidBody ground{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &ground_shape)};
  // Bullet takes half extents: the box is 1.8 m wide, 1 m high and 4.2 m long.
  btBoxShape box{btVector3(0.9f, 0.5f, 2.1f)};
  btCompoundShape chassis_shape;
  btDefaultVehicleRaycaster raycaster{&world};
  btRaycastVehicle::btVehicleTuning tuning;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

  explicit PeerWorld(int n) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.addRigidBody(&ground);
    // The box is raised within the compound, so the centre of mass, at the body's origin, lies
    // 0.35 m below the box's centre.
    chassis_shape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.35f, 0)), &box);
    // Its suspension figures are per kilogram of chassis; its force cap raised so it carries
    // the car at all.
    tuning.m_suspensionStiffness = kSpring / kMass;
    // 4500 / 1500 = 3, the same for compression and rebound.
    tuning.m_suspensionCompression = kDamper / kMass;
    tuning.m_suspensionDamping = kDamper / kMass;
    // In centimetres: 0.3 m becomes 30.
    tuning.m_maxSuspensionTravelCm = kTravel * 100;
    tuning.m_maxSuspensionForce = 1e6f;
    tuning.m_frictionSlip = 1.0f;
    btVector3 inertia;
    chassis_shape.calculateLocalInertia(kMass, inertia);
    for (int i = 0; i < n; ++i) {
      const Vector3 p = GridPosition(i, n);
      btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &chassis_shape, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
      auto body = std::make_unique<btRigidBody>(info);
      // Keeps every chassis awake, so no step gets cheaper because bodies fell asleep.
      body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body.get());
      auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
      // Axis indices for right, up and forward: x, y and z, as the wheel mounts and the grid
      // assume.
      vehicle->setCoordinateSystem(0, 1, 2);
      // Wheels hang along -y and turn about the x axis; the last argument is true for the front
      // pair.
      for (int k = 0; k < 4; ++k)
        vehicle->addWheel(kWheelMounts[k], btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, kRadius, tuning, k < 2);
      world.addAction(vehicle.get());
      // Moving the unique_ptr does not move the object, so the raw pointers already given to the
      // world stay valid.
      bodies.push_back(std::move(body));
      vehicles.push_back(std::move(vehicle));
    }
  }
  // The world holds raw pointers only, and the vehicles and bodies are declared after it and so
  // die before it. They have to be taken out here, while all of them still exist.
  ~PeerWorld() {
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeRigidBody(&ground);
  }
  // Bullet wants a force at the wheel where ours takes a torque: 100 N·m / 0.4 m = 250 N per
  // wheel.
  void Step() {
    for (auto& v : vehicles)
      for (int k = 0; k < 4; ++k) v->applyEngineForce(kMotor / kRadius, k);
    // With 0 as the maximum number of sub-steps, Bullet takes exactly one step of the time passed,
    // without saving up or interpolating, so one call matches one PhysicsStep.
    world.stepSimulation(kStep, 0, kStep);
  }
};

void BM_RaycastVehicle(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PeerWorld peer(n);
  for (int i = 0; i < kSettleSteps; ++i) peer.Step();
  TimeSteps(state, "raycast vehicle/" + std::to_string(n), n, [&] { peer.Step(); });
}

// One setup for all four, so their figures compare: 500 steps in each of 5 repetitions leave 2500
// samples per key. UseManualTime belongs with the SetIterationTime call in TimeSteps.
void Configure(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Iterations(kTimedSteps)->Repetitions(5)->UseManualTime()
      ->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_Ours)->Apply(Configure);
BENCHMARK(BM_RaycastVehicle)->Apply(Configure);
BENCHMARK(BM_OursTwentySubsteps)->Apply(Configure);
BENCHMARK(BM_OursParked)->Apply(Configure);

void PrintComparison() {
  std::printf("\nOne 50 Hz physics step, median µs per vehicle (%d steps x 5 runs each)\n", kTimedSteps);
  std::printf("%9s %10s %16s %8s %22s %14s\n", "vehicles", "ours", "raycast vehicle", "ratio", "ours, 20 sub-steps",
              "ours, parked");
  for (int n : {1, 10, 50, 200}) {
    // The median step is divided by the vehicle count: 500 µs with 50 vehicles prints as 10.
    // Looking up a key that was never filled adds an empty list and gives 0.
    auto per = [&](const std::string& name) { return Median(Samples()[name + "/" + std::to_string(n)]) / n; };
    const double ours = per("ours"), peer = per("raycast vehicle");
    // A ratio below 1 means ours is cheaper; it prints as 0 when the raycast vehicle has no
    // samples, for example when filtered out.
    std::printf("%9d %10.2f %16.2f %8.2f %22.2f %14.2f\n", n, ours, peer, peer > 0 ? ours / peer : 0.0,
                per("ours, 20 sub-steps"), per("ours, parked"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // A mistyped flag ends the program before the long run starts.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Has to follow the runs, which fill the samples it reads.
  PrintComparison();
  return 0;
}
