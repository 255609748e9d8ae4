// Stepping 500 awake bodies through the engine's world against the same bodies in a bare library world
// built with the library's defaults; compare the two as a ratio within one run.

#include "Core/engine/cTimer.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace
{

constexpr int kBodies = 500;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmUpSteps = 30;

/// Where body i starts: a loose 10 × 10 × 5 stack above a ground box, so that bodies fall, touch and
/// stay awake.
btTransform placeOf(int i)
{
    btTransform transform = btTransform::getIdentity();
    transform.setOrigin(btVector3(static_cast<float>(i % 10) * 1.1f,
                                  1.0f + static_cast<float>(i / 100) * 1.1f,
                                  static_cast<float>((i / 10) % 10) * 1.1f));
    return transform;
}

/// The engine's world: the engine's solver settings and filter, engine bodies.
struct EngineScene
{
    EngineScene()
    {
        world.init(Tovk::vec3(0.0f, -9.81f, 0.0f), 10, false, false);
        float groundSize[3] = {200.0f, 2.0f, 200.0f};
        ground.init(btTransform::getIdentity(), groundSize, 0.0f);
        float boxSize[3] = {1.0f, 1.0f, 1.0f};
        box.init(btTransform::getIdentity(), boxSize, 1.0f);
        btTransform below = btTransform::getIdentity();
        below.setOrigin(btVector3(0, -1, 0));
        bodies.emplace_back(world.createRigidBody(&ground, below, 16, -1));
        for (int i = 0; i < kBodies; ++i)
        {
            bodies.emplace_back(world.createRigidBody(&box, placeOf(i), 1, -1));
            bodies.back()->disableDeactivation();
        }
    }
    ~EngineScene() { bodies.clear(); }

    Tovk::PhysicsWorld world;
    Tovk::BulletShapeBox ground;
    Tovk::BulletShapeBox box;
    std::vector<std::unique_ptr<Tovk::BulletRigidBody>> bodies;
};

/// The same bodies in a library world with its own defaults and no filter of ours.
struct BareScene
{
    BareScene()
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration),
          groundShape(btVector3(100.0f, 1.0f, 100.0f)), boxShape(btVector3(0.5f, 0.5f, 0.5f))
    {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        btTransform below = btTransform::getIdentity();
        below.setOrigin(btVector3(0, -1, 0));
        add(0.0f, &groundShape, below);
        for (int i = 0; i < kBodies; ++i)
            add(1.0f, &boxShape, placeOf(i))->setActivationState(DISABLE_DEACTIVATION);
    }
    ~BareScene()
    {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }
    btRigidBody* add(float mass, btCollisionShape* shape, const btTransform& at)
    {
        btVector3 inertia(0, 0, 0);
        if (mass != 0.0f)
            shape->calculateLocalInertia(mass, inertia);
        states.push_back(std::make_unique<btDefaultMotionState>(at));
        bodies.push_back(std::make_unique<btRigidBody>(mass, states.back().get(), shape, inertia));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape groundShape;
    btBoxShape boxShape;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

void BM_EngineWorldStep500(benchmark::State& state)
{
    EngineScene scene;
    for (int i = 0; i < kWarmUpSteps; ++i)
        scene.world.step(kStep, 1);
    for (auto _ : state)
        scene.world.step(kStep, 1);
    state.counters["active"] = scene.world.getNumActiveBodies();
}
BENCHMARK(BM_EngineWorldStep500)->Unit(benchmark::kMicrosecond);

void BM_BareWorldStep500(benchmark::State& state)
{
    BareScene scene;
    // The bare world gets the engine's solver iterations so that both solve the same work.
    scene.world.getSolverInfo().m_numIterations = 10;
    for (int i = 0; i < kWarmUpSteps; ++i)
        scene.world.stepSimulation(kStep, 1, kStep);
    for (auto _ : state)
        scene.world.stepSimulation(kStep, 1, kStep);
}
BENCHMARK(BM_BareWorldStep500)->Unit(benchmark::kMicrosecond);

/// Both worlds stepped in turn, so that a change in the machine's load falls on both alike; the
/// counter "ratio" is the engine world's time over the bare world's.
void BM_EngineOverBareStep500(benchmark::State& state)
{
    EngineScene engine;
    BareScene bare;
    bare.world.getSolverInfo().m_numIterations = 10;
    for (int i = 0; i < kWarmUpSteps; ++i)
    {
        engine.world.step(kStep, 1);
        bare.world.stepSimulation(kStep, 1, kStep);
    }
    double engineSeconds = 0.0;
    double bareSeconds = 0.0;
    for (auto _ : state)
    {
        long long start = Tovk::cTimer::getPC();
        engine.world.step(kStep, 1);
        long long middle = Tovk::cTimer::getPC();
        bare.world.stepSimulation(kStep, 1, kStep);
        long long end = Tovk::cTimer::getPC();
        engineSeconds += Tovk::cTimer::getPCDifference(start, middle);
        bareSeconds += Tovk::cTimer::getPCDifference(middle, end);
    }
    state.counters["ratio"] = bareSeconds > 0.0 ? engineSeconds / bareSeconds : 0.0;
}
BENCHMARK(BM_EngineOverBareStep500)->Unit(benchmark::kMicrosecond);

} // namespace
