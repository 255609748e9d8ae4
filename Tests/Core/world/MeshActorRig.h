#pragma once
// The mesh actors in a real world: the engine object on the test program's GL context, game folders
// with physics descriptions, and a box model made in code.

#include "Core/engine/cGameEngine.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/cGameWorld.h"
#include "Support/BoxModel.h"
#include "Support/GameFolders.h"
#include "Support/GlContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace meshtest
{

/// The box model's extent: 2 m wide (x), 1 m high (y), 4 m long (z), centred on the origin.
constexpr float kBoxWidth = 2.0f;
constexpr float kBoxHeight = 1.0f;
constexpr float kBoxLength = 4.0f;
constexpr int kBoxTriangles = 12;
constexpr const char* kBoxModel = "box.r3d";
constexpr const char* kQuadModel = "quad.r3d";
constexpr int kQuadTriangles = 2;

/// A crate of one box shape, walkable, with its surface values.
constexpr const char* kCrate =
    R"(<Body friction="0.7" restitution="0.25" rolling_friction="0.05" walkable="1">
  <Shape type="box" mass="4" a="2" b="1" c="4"/>
</Body>)";
/// A prop of one dynamic box, not walkable.
constexpr const char* kProp = R"(<Body friction="0.4"><Shape type="box" mass="2" a="1" b="1" c="1"/></Body>)";
/// A static slab: no mass.
constexpr const char* kSlab = R"(<Body><Shape type="box" mass="0" a="4" b="1" c="4"/></Body>)";
/// Two boxes and a sphere in one compound.
constexpr const char* kPair = R"(<Body>
  <Shape type="box" mass="1" a="1" b="2" c="3"><Pos x="1" y="0" z="0"/></Shape>
  <Shape type="sphere" mass="1" radius="0.5"/>
  <Shape type="box" mass="1" a="2" b="2" c="2"><Pos x="0" y="0" z="-2"/></Shape>
</Body>)";

class MeshActorRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gl = testsupport::GlContext::get();
        ASSERT_NE(gl, nullptr);
        folders = std::make_unique<testsupport::GameFolders>("mesh-actor");
        writeData("physics/crate.xml", kCrate);
        writeData("physics/prop.xml", kProp);
        writeData("physics/slab.xml", kSlab);
        writeData("physics/pair.xml", kPair);
        engine = std::make_unique<Tovk::cGameEngine>(Tovk::cGameEngine::kRunTasks);
        makeModels();
        world = std::make_unique<Tovk::cGameWorld>(false, false, true);
    }

    void TearDown() override
    {
        world.reset();
        boxModel = Tovk::cRenderResModel();
        quadModel = Tovk::cRenderResModel();
        engine.reset();
        folders.reset();
    }

    void writeData(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = folders->data() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    /// The box and a one-quad model over geometries built in code, held for the test.
    void makeModels()
    {
        boxModel = testsupport::boxModel(kBoxModel, {-1.0f, -0.5f, -2.0f}, {1.0f, 0.5f, 2.0f});

        float quad[] = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
        unsigned quadIndices[] = {0, 2, 1, 0, 3, 2};
        Tovk::cRenderResGeometry quadGeometry("quad.geo", 0);
        quadGeometry.load(4, 6, quad, quadIndices, nullptr, nullptr, nullptr, nullptr, nullptr);
        Tovk::sRenderResModelMeshDesc quadMesh("quad", "", 0, 6, 0, 3, Tovk::eRenderPrimitiveType::Triangles);
        quadModel = Tovk::cRenderResModel(kQuadModel, 0);
        quadModel.load("quad.geo", &quadMesh, 1);
        ASSERT_TRUE(boxModel.isLoaded());
        ASSERT_TRUE(quadModel.isLoaded());
    }

    testsupport::GlContext* gl = nullptr;
    std::unique_ptr<testsupport::GameFolders> folders;
    std::unique_ptr<Tovk::cGameEngine> engine;
    Tovk::cRenderResModel boxModel;
    Tovk::cRenderResModel quadModel;
    std::unique_ptr<Tovk::cGameWorld> world;
};

} // namespace meshtest
