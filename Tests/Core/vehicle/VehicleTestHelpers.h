#pragma once

#include "Core/engine/cLogger.h"
#include "Core/math/vec3.h"
#include "Core/physics/PhysicsWorld.h"
#include "Support/GameFolders.h"

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace vehicletest
{

constexpr float kStep = Tovk::PhysicsWorld::kFixedStep; // one internal step of the world per update
// The game's fixed step: the world then runs its 1/60 s step on only some of the calls.
constexpr float kGameStep = 0.01f;

// The test car's wheels, as wheelXml writes them: springs of stiffness 25, so that at rest each wheel
// carries a quarter of the weight at a compression of g / (4 × 25) = 0.0981 m.
constexpr float kGravity = 9.81f;
constexpr float kRestLength = 0.5f;
constexpr float kRadius = 0.35f;
constexpr float kConnectionY = -0.3f;
constexpr float kStiffness = 25.0f;

/// A transform that only places, at (x, y, z).
inline btTransform at(float x, float y, float z)
{
    btTransform transform = btTransform::getIdentity();
    transform.setOrigin(btVector3(x, y, z));
    return transform;
}

/// No component is NaN or infinite.
inline bool finite(const btVector3& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

/// A WHEEL element of the test car's wheel at (x, z) under the chassis, with the elements of extra.
inline std::string wheelXml(float x, float z, const std::string& extra)
{
    return "<WHEEL><CONNECTIONPOINT x=\"" + std::to_string(x) + "\" y=\"-0.3\" z=\"" + std::to_string(z) +
           "\"/><SUSPENSION_RESTLENGTH value=\"0.5\"/><SUSPENSIONTRAVEL value=\"0.03\"/>"
           "<STIFFNESS value=\"25\"/><DAMPINGCOMPRESSION value=\"3\"/><DAMPINGRELAXATION value=\"4\"/>"
           "<RADIUS value=\"0.35\"/>" +
           extra + "</WHEEL>";
}

/// A physics world of flat ground under the test gravity, and a game folder whose data folder the
/// definitions are written to and read from through the real file manager.
class FlatGround : public ::testing::Test
{
protected:
    explicit FlatGround(const char* folderName) : mFolderName(folderName) {}

    void SetUp() override
    {
        mFolders = std::make_unique<testsupport::GameFolders>(mFolderName);
        mRoot = mFolders->root();
        mWorld.init(Tovk::vec3(0.0f, -kGravity, 0.0f), 10, false, false);
        mWorld.createPlane();
    }
    void TearDown() override { mFolders.reset(); }
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(mRoot / "data" / name, std::ios::binary) << text;
    }

    const char* mFolderName;
    Tovk::cLogger mLogger;
    std::unique_ptr<testsupport::GameFolders> mFolders;
    std::filesystem::path mRoot;
    Tovk::PhysicsWorld mWorld;
};

} // namespace vehicletest
