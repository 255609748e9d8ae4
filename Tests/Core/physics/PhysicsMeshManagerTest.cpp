// The physics-mesh cache over the real file manager (Java VM, asset folder in a temporary folder).

#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/physics/BulletShapeCompound.h"
#include "Core/physics/BulletShapeStaticConcave.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/physics/cPhysicsMeshEntry.h"
#include "Core/physics/cPhysicsMeshManager.h"
#include "Platform/MurmurHash2A.h"
#include "Support/CommaLocale.h"
#include "Support/GameFolders.h"
#include "Support/JavaVm.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace Tovk;
using testsupport::JavaVm;
using testsupport::LocalRef;

/// A ".phy" file: 8 unread bytes, the indices, the vertices.
std::string phyBytes(const std::vector<int32_t>& indices, const std::vector<float>& xyz)
{
    // The quad below gives 8 + 4 + 24 + 4 + 48 = 88 bytes; the tests that cut or patch the data
    // rely on these offsets.
    std::string bytes(8, 'x');
    auto put = [&](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
    const int32_t indexCount = static_cast<int32_t>(indices.size());
    put(&indexCount, 4);
    put(indices.data(), indices.size() * 4);
    // Three floats make one vertex, so the count is a third of the float count.
    const int32_t vertexCount = static_cast<int32_t>(xyz.size() / 3);
    put(&vertexCount, 4);
    put(xyz.data(), xyz.size() * 4);
    return bytes;
}

// Two triangles that share the edge from vertex 0 to vertex 2 and together cover a unit square in
// the plane y = 0.
const std::vector<int32_t> kQuadIndices = {0, 1, 2, 0, 2, 3};
const std::vector<float> kQuadVertices = {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1};

// Gives each test its own game folder and an empty cache. Tests write descriptions below data with
// write and load them by the same relative name. The cache is declared last, so it is destroyed
// before the logger.
class MeshCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolders = std::make_unique<testsupport::GameFolders>("mesh-cache");
        mRoot = mFolders->root();
        // An ofstream does not create folders, so without this the writes into physics would fail
        // silently.
        fs::create_directories(mRoot / "data/physics");
    }
    void TearDown() override
    {
        // The cache is emptied while the game folder still exists, so the order of these two lines
        // matters.
        mCache.flush();
        mFolders.reset();
    }
    void write(const std::string& name, const std::string& bytes)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it. Binary mode keeps the bytes of a .phy file unchanged.
        std::ofstream(mRoot / "data" / name, std::ios::binary) << bytes;
    }

    cLogger mLogger;
    std::unique_ptr<testsupport::GameFolders> mFolders;
    fs::path mRoot;
    cPhysicsMeshManager mCache;
};

// The sides a, b and c are full lengths, not half extents. The type is capitalised here and in
// lower case elsewhere, so both spellings have to be accepted.
const char* kCrate = R"(<Body friction="0.7" restitution="0.25" rolling_friction="0.05" walkable="1"
    pivotOffset="0.5 1.25 -2" material="wood">
  <Shape type="Box" mass="4" a="2" b="4" c="6"/>
</Body>)";

TEST_F(MeshCache, EntriesAreSharedByNameWithoutCaseAndScale)
{
    write("physics/crate.xml", kCrate);
    cPhysicsMeshEntry* one = mCache.loadMesh("physics/crate.xml", 1.0f, false);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(mCache.loadMesh("physics/crate.xml", 1.0f, false), one);
    EXPECT_EQ(mCache.loadMesh("PHYSICS/Crate.XML", 1.0f, false), one);
    // The scale is part of the key, so the same file at another scale is a second entry with a
    // shape of its own.
    cPhysicsMeshEntry* two = mCache.loadMesh("physics/crate.xml", 2.0f, false);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(two, one);
    EXPECT_EQ(mCache.getEntryCount(), 2u);

    EXPECT_TRUE(one->mWalkable);
    EXPECT_FLOAT_EQ(one->mFriction, 0.7f);
    EXPECT_FLOAT_EQ(one->mRestitution, 0.25f);
    EXPECT_FLOAT_EQ(one->mRollingFriction, 0.05f);
    EXPECT_TRUE(one->mHasPivotOffset);
    EXPECT_FLOAT_EQ(one->mPivotOffset.y, 1.25f);
    EXPECT_FLOAT_EQ(one->mPivotOffset.z, -2.0f);
    EXPECT_EQ(one->getShape()->getMaterial(), ePhysicsMaterial::Wood);
    // Scale 2: the box is 4 × 8 × 12 and weighs 8.
    const btVector3 half =
        static_cast<btBoxShape*>(two->getShape()->getBulletShape())->getHalfExtentsWithMargin();
    // Half of 6 × 2 is 6, and this value includes the collision margin.
    EXPECT_FLOAT_EQ(half.z(), 6.0f);
    // Mass grows linearly with the scale, 4 × 2 = 8, not with the volume, which would give 32.
    EXPECT_FLOAT_EQ(two->getShape()->getMass(), 8.0f);
    // The margin is not multiplied by the scale; otherwise it would be 0.08 here.
    EXPECT_FLOAT_EQ(two->getShape()->getBulletShape()->getMargin(), 0.04f);

    // A unique load makes a fresh entry in the key's place; the old one stays alive.
    cPhysicsMeshEntry* fresh = mCache.loadMesh("physics/crate.xml", 1.0f, true);
    EXPECT_NE(fresh, one);
    EXPECT_EQ(mCache.loadMesh("physics/crate.xml", 1.0f, false), fresh);
    EXPECT_FLOAT_EQ(one->mFriction, 0.7f);
}

TEST_F(MeshCache, EachLookupFindsItsOwnKeyAfterLongerAndShorterOnes)
{
    write("physics/crate.xml", kCrate);
    write("physics/crate_kept_under_a_much_longer_name.xml", kCrate);
    const char* kLong = "physics/crate_kept_under_a_much_longer_name.xml";
    cPhysicsMeshEntry* longOne = mCache.loadMesh(kLong, 1.0f, false);
    cPhysicsMeshEntry* shortOne = mCache.loadMesh("physics/crate.xml", 1.0f, false);
    // Scale 10 makes a key one character longer than scale 1, and the two differ only in the
    // number at the end.
    cPhysicsMeshEntry* shortTen = mCache.loadMesh("physics/crate.xml", 10.0f, false);
    ASSERT_NE(longOne, nullptr);
    ASSERT_NE(shortOne, nullptr);
    ASSERT_NE(shortTen, nullptr);
    EXPECT_NE(shortOne, longOne);
    EXPECT_NE(shortTen, shortOne);
    EXPECT_EQ(mCache.getEntryCount(), 3u);
    // Looked up again, each in an order that follows a longer or a shorter key than its own.
    const struct
    {
        const char* name;
        float scale;
        cPhysicsMeshEntry* entry;
    } kLookups[] = {{"PHYSICS/CRATE.XML", 1.0f, shortOne},
                    {kLong, 1.0f, longOne},
                    {"physics/crate.xml", 10.0f, shortTen},
                    {"physics/Crate.xml", 1.0f, shortOne},
                    {kLong, 1.0f, longOne}};
    for (const auto& lookup : kLookups)
        EXPECT_EQ(mCache.loadMesh(lookup.name, lookup.scale, false), lookup.entry)
            << lookup.name << " at " << lookup.scale;
    // Had a lookup missed its key, it would have loaded the file again and could have raised the
    // count.
    EXPECT_EQ(mCache.getEntryCount(), 3u);
}

TEST_F(MeshCache, DefaultsAndNumbersUnderADecimalCommaLocale)
{
    write("physics/plain.xml", R"(<Body><Shape type="sphere" mass="1.5" radius="0.25"/></Body>)");
    write("physics/comma.xml",
          R"(<Body friction="0.75"><Shape type="sphere" mass="2.5" radius="0.5"/></Body>)");
    // The description sets no attributes on its Body, so the values below are the defaults.
    cPhysicsMeshEntry* plain = mCache.loadMesh("physics/plain.xml", 1.0f, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->mFriction, 0.5f);
    EXPECT_FLOAT_EQ(plain->mRestitution, 0.1f);
    EXPECT_FLOAT_EQ(plain->mRollingFriction, 0.0f);
    EXPECT_FALSE(plain->mWalkable);
    EXPECT_FALSE(plain->mHasPivotOffset);
    EXPECT_EQ(plain->getShape()->getMaterial(), ePhysicsMaterial::None);

    uint32_t commaHash = 0;
    cPhysicsMeshEntry* comma = nullptr;
    {
        testsupport::CommaLocale locale(LC_NUMERIC);
        ASSERT_TRUE(locale.active());
        // The key contains the scale as text. With a decimal comma it would hash differently from
        // the key built after the locale is restored, and the same mesh would be cached twice.
        commaHash = cPhysicsMeshManager::getHash("a", 0.5f);
        comma = mCache.loadMesh("physics/comma.xml", 1.5f, false);
    }
    ASSERT_NE(comma, nullptr);
    EXPECT_FLOAT_EQ(comma->mFriction, 0.75f);
    // 2.5 × 1.5 = 3.75. A parser that followed the locale would stop at the point and read 2,
    // giving 3.
    EXPECT_FLOAT_EQ(comma->getShape()->getMass(), 3.75f);
    EXPECT_EQ(commaHash, cPhysicsMeshManager::getHash("a", 0.5f));
}

TEST_F(MeshCache, KeyIsMurmurHashOfLowerCaseNameAndTwelveDecimals)
{
    // The scale follows the name directly, with no separator, and the name is in lower case
    // whatever the caller passed.
    const std::string key = "models/crate.xml1.500000000000";
    EXPECT_EQ(cPhysicsMeshManager::getHash("Models/CRATE.xml", 1.5f),
              platform::murmurHash2A(key.data(), key.size()));
    // Values of MurmurHash2A with seed 0 from a separate implementation of the published algorithm.
    EXPECT_EQ(platform::murmurHash2A("", 0), 0u);
    EXPECT_EQ(platform::murmurHash2A("a", 1), 0x0803888bu);
    EXPECT_EQ(platform::murmurHash2A("abcd", 4), 0x5c193c47u);
}

TEST_F(MeshCache, NamesWhoseKeysCollideKeepTheirOwnEntries)
{
    // These two keys hash alike (found by a search with a separate implementation of the hash).
    const char* first = "physics/c33634.xml";
    const char* second = "physics/c92417.xml";
    // The rest proves nothing unless the two hashes are equal, so a change to the key format stops
    // the test here and calls for a new pair of names.
    ASSERT_EQ(cPhysicsMeshManager::getHash(first, 1.0f), cPhysicsMeshManager::getHash(second, 1.0f));
    write(first, R"(<Body friction="0.2"><Shape type="sphere" mass="1" radius="1"/></Body>)");
    write(second, R"(<Body friction="0.9"><Shape type="box" mass="1" a="1" b="1" c="1"/></Body>)");
    cPhysicsMeshEntry* a = mCache.loadMesh(first, 1.0f, false);
    cPhysicsMeshEntry* b = mCache.loadMesh(second, 1.0f, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // A cache that compared hashes alone would return the first entry here, with friction 0.2 and
    // a sphere.
    EXPECT_FLOAT_EQ(b->mFriction, 0.9f);
    EXPECT_EQ(b->getShape()->getKind(), eShapeKind::Box);
    EXPECT_EQ(mCache.loadMesh(first, 1.0f, false), a);
    EXPECT_EQ(mCache.loadMesh(second, 1.0f, false), b);
}

TEST_F(MeshCache, PlacementDecidesBetweenABareShapeAndACompound)
{
    write("physics/centred.xml", R"(<Body><Shape type="box" mass="1" a="1" b="1" c="1"/></Body>)");
    // An offset of 0.02 counts as a placement, while the 0.005 offset and 0.005 yaw of the next
    // file do not, so the tolerance lies between those values.
    write("physics/moved.xml",
          R"(<Body><Shape type="box" mass="1" a="1" b="1" c="1"><Pos x="0.02" y="0" z="0"/></Shape></Body>)");
    write(
        "physics/nudged.xml",
        R"(<Body><Shape type="box" mass="1" a="1" b="1" c="1"><Pos x="0.005"/><Ori y="0.005"/></Shape></Body>)");
    // 0.7071068 is the sine and cosine of 45°, half the angle, so the quaternion is a turn of 90°
    // about y. There is no position, which shows that rotation alone is enough for a compound.
    write("physics/turned.xml", R"(<Body material="METAL"><Shape type="box" mass="1" a="1" b="1" c="1">
        <QuatOri x="0" y="0.7071068" z="0" w="0.7071068"/></Shape></Body>)");
    // The cone is not a known type and has to be skipped without failing the load. Were its mass
    // counted, the total at scale 2 would be 228 instead of 30.
    write("physics/pair.xml", R"(<Body><Shape type="box" mass="10" a="1" b="1" c="1"/>
        <Shape type="sphere" mass="5" radius="1"><Pos y="2"/></Shape><Shape type="cone" mass="99"/></Body>)");

    EXPECT_EQ(mCache.loadMesh("physics/centred.xml", 1.0f, false)->getShape()->getKind(), eShapeKind::Box);
    EXPECT_EQ(mCache.loadMesh("physics/nudged.xml", 1.0f, false)->getShape()->getKind(), eShapeKind::Box);

    BulletShape* moved = mCache.loadMesh("physics/moved.xml", 1.0f, false)->getShape();
    ASSERT_EQ(moved->getKind(), eShapeKind::Compound);
    auto* compound = static_cast<BulletShapeCompound*>(moved);
    ASSERT_EQ(compound->getNumChildren(), 1);
    // The offset is held in the child transform, as a bare shape has no place for it.
    EXPECT_FLOAT_EQ(compound->getChildTransform(0).getOrigin().x(), 0.02f);
    EXPECT_EQ(compound->getChildShape(0)->getBulletShape(), nullptr); // the compound owns it now

    // Turned by its quaternion alone, the lone box keeps the turn inside a compound.
    BulletShape* turned = mCache.loadMesh("physics/turned.xml", 1.0f, false)->getShape();
    ASSERT_EQ(turned->getKind(), eShapeKind::Compound);
    EXPECT_EQ(turned->getMaterial(), ePhysicsMaterial::Metal);
    const btVector3 x =
        static_cast<BulletShapeCompound*>(turned)->getChildTransform(0).getBasis().getColumn(0);
    EXPECT_NEAR(x.z(), -1.0f, 1e-5f); // 90° about y takes x to −z

    BulletShape* pair = mCache.loadMesh("physics/pair.xml", 2.0f, false)->getShape();
    ASSERT_EQ(pair->getKind(), eShapeKind::Compound);
    EXPECT_FLOAT_EQ(pair->getMass(), 30.0f); // (10 + 5) × 2; the unknown type makes no shape
    EXPECT_EQ(static_cast<BulletShapeCompound*>(pair)->getNumChildren(), 2);
    // Child offsets are scaled along with the shapes: 2 × 2 = 4.
    EXPECT_FLOAT_EQ(static_cast<BulletShapeCompound*>(pair)->getChildTransform(1).getOrigin().y(), 4.0f);
}

TEST_F(MeshCache, YawPitchRollFollowTheZyxConvention)
{
    // Here y stands for yaw, not for the y axis as it does in Pos. The angle is in radians, and
    // 1.5707963 is a quarter turn.
    write(
        "physics/yaw.xml",
        R"(<Body><Shape type="box" mass="1" a="1" b="1" c="1"><Ori y="1.5707963" p="0" r="0"/></Shape></Body>)");
    BulletShape* shape = mCache.loadMesh("physics/yaw.xml", 1.0f, false)->getShape();
    ASSERT_EQ(shape->getKind(), eShapeKind::Compound);
    // Yaw turns about z: x goes to y.
    const btVector3 x =
        static_cast<BulletShapeCompound*>(shape)->getChildTransform(0).getBasis().getColumn(0);
    // A turn about the y axis would leave this component at 0, so the check tells the two readings
    // apart.
    EXPECT_NEAR(x.y(), 1.0f, 1e-5f);
}

TEST_F(MeshCache, MeshesTakeTheirTrianglesFromThePhyFile)
{
    write("physics/floor.xml",
          R"(<Body material="stone"><Shape type="mesh" idxStart="0" idxCount="6" vertFirst="0"
        vertCount="4"><Pos x="3"/></Shape></Body>)");
    // The geometry is found by the name of the description, with .phy in place of .xml, so the two
    // files have to share a base name.
    write("physics/floor.phy", phyBytes(kQuadIndices, kQuadVertices));
    cPhysicsMeshEntry* entry = mCache.loadMesh("physics/floor.xml", 2.0f, false);
    ASSERT_NE(entry, nullptr);
    // Placed, but a lone shape with geometry stays bare.
    ASSERT_EQ(entry->getShape()->getKind(), eShapeKind::StaticConcave);
    EXPECT_EQ(entry->getShape()->getMaterial(), ePhysicsMaterial::Stone);
    int count = 0;
    const btVector3* vertices =
        static_cast<BulletShapeStaticConcave*>(entry->getShape())->getVertexData(count);
    ASSERT_EQ(count, 4);
    // Vertex 2 is (1, 0, 1) in the file and is doubled by the scale. The offset of 3 from Pos is
    // not added to the vertex data; that would give an x above 2.
    EXPECT_EQ(vertices[2], btVector3(2, 0, 2));

    btVector3* loaded = nullptr;
    int* indices = nullptr;
    int vertexCount = -1;
    int indexCount = -1;
    // Reads the file directly, past the cache, so the vertices come back unscaled. On success the
    // caller owns both arrays and frees them with delete[].
    ASSERT_TRUE(
        cPhysicsMeshManager::loadPhyMesh("physics/floor.phy", loaded, indices, vertexCount, indexCount));
    EXPECT_EQ(vertexCount, 4);
    EXPECT_EQ(indexCount, 6);
    EXPECT_EQ(loaded[1], btVector3(1, 0, 0)); // the cache scaled its own copy
    delete[] loaded;
    delete[] indices;
}

TEST_F(MeshCache, BrokenDescriptionsAndGeometryGiveNull)
{
    write("physics/nobody.xml", R"(<Shape type="box"/>)");
    write("physics/broken.xml", "<Body><Shape");
    write("physics/empty.xml", R"(<Body friction="1"></Body>)");
    // No .phy file is written for this one, so the convex shape has no vertices to use.
    write("physics/nogeom.xml", R"(<Body><Shape type="convex" vertFirst="0" vertCount="4"/></Body>)");
    const std::string meshRange =
        R"(<Body><Shape type="mesh" idxStart="%I" idxCount="6" vertFirst="%V" vertCount="4"/></Body>)";
    auto rangeFile = [&](const char* name, const char* idx, const char* vert)
    {
        std::string text = meshRange;
        text.replace(text.find("%I"), 2, idx);
        text.replace(text.find("%V"), 2, vert);
        write(std::string("physics/") + name + ".xml", text);
        write(std::string("physics/") + name + ".phy", phyBytes(kQuadIndices, kQuadVertices));
    };
    // Indices 1 to 6 are asked for, but the last one in the file is 5.
    rangeFile("pastindices", "1", "0");
    rangeFile("pastvertices", "0", "1");
    // Here start plus count is -4 + 4 = 0, which passes a check of the end alone, so the start has
    // to be checked as well.
    rangeFile("negative", "0", "-4");
    write("physics/short.xml",
          R"(<Body><Shape type="mesh" idxStart="0" idxCount="6" vertFirst="0" vertCount="4"/></Body>)");
    std::string shortPhy = phyBytes(kQuadIndices, kQuadVertices);
    // One byte less cuts the last float, leaving 87 of the 88 bytes that the counts call for.
    shortPhy.resize(shortPhy.size() - 1);
    write("physics/short.phy", shortPhy);
    write("physics/stray.xml",
          R"(<Body><Shape type="mesh" idxStart="0" idxCount="6" vertFirst="0" vertCount="4"/></Body>)");
    // The counts fit the file, but the last index is 7 with only four vertices, so the index
    // values themselves have to be checked.
    write("physics/stray.phy", phyBytes({0, 1, 2, 0, 2, 7}, kQuadVertices));

    for (const char* name :
         {"physics/missing.xml", "physics/nobody.xml", "physics/broken.xml", "physics/empty.xml",
          "physics/nogeom.xml", "physics/pastindices.xml", "physics/pastvertices.xml", "physics/negative.xml",
          "physics/short.xml", "physics/stray.xml"})
        EXPECT_EQ(mCache.loadMesh(name, 1.0f, false), nullptr) << name;
    // A failed load must leave no entry behind.
    EXPECT_EQ(mCache.getEntryCount(), 0u);
}

TEST_F(MeshCache, PhyCountsMustFitTheFile)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool ok;
    };
    std::string hugeIndices(8, 0);
    // Four bytes for each of this many indices exceed 32 bits, so a size computed in an int would
    // overflow and could seem to fit the 12-byte file.
    const int32_t huge = 0x7fffffff;
    hugeIndices.append(reinterpret_cast<const char*>(&huge), 4);
    std::string negative = phyBytes({}, {});
    const int32_t minusOne = -1;
    // The index count sits at offset 8, right after the unread bytes.
    negative.replace(8, 4, reinterpret_cast<const char*>(&minusOne), 4);
    // Zero counts are valid and succeed. In the last case the vertices start at byte 40, so
    // cutting at 50 leaves 10 of their 48 bytes.
    const Case cases[] = {
        {"whole", phyBytes(kQuadIndices, kQuadVertices), true},
        {"no triangles", phyBytes({}, {}), true},
        {"header only", std::string(8, 0), false},
        {"index count past the end", hugeIndices, false},
        {"negative index count", negative, false},
        {"vertices cut short", phyBytes(kQuadIndices, kQuadVertices).substr(0, 50), false},
    };
    for (const Case& c : cases)
    {
        btVector3* vertices = nullptr;
        int* indices = nullptr;
        // The value -7 is never a valid count, so finding it again after a failure shows that the
        // outputs were not written.
        int vertexCount = -7;
        int indexCount = -7;
        const bool ok =
            cPhysicsMeshManager::readPhyMesh(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(),
                                             vertices, indices, vertexCount, indexCount);
        EXPECT_EQ(ok, c.ok) << c.what;
        if (!ok)
        {
            EXPECT_EQ(vertexCount, -7) << c.what;
        }
        // Runs after failures too, so a failed read has to leave pointers that delete[] accepts,
        // such as the initial null.
        delete[] vertices;
        delete[] indices;
    }
}

TEST_F(MeshCache, MasslessShapesWeighFiftyOnlyWhileUnique)
{
    write("physics/light.xml", R"(<Body><Shape type="box" mass="0" a="1" b="1" c="1"/></Body>)");
    EXPECT_FLOAT_EQ(mCache.loadMesh("physics/light.xml", 1.0f, false)->getShape()->getMass(), 0.0f);
    // This switch is separate from the last argument of loadMesh. Both loads below pass true and
    // so bypass the cached entry, but only the one made with the switch on weighs 50.
    mCache.setUniqueShape(true);
    EXPECT_FLOAT_EQ(mCache.loadMesh("physics/light.xml", 1.0f, true)->getShape()->getMass(), 50.0f);
    mCache.setUniqueShape(false);
    EXPECT_FLOAT_EQ(mCache.loadMesh("physics/light.xml", 1.0f, true)->getShape()->getMass(), 0.0f);
}

TEST_F(MeshCache, FlushKeepsShapesThatLiveBodiesUse)
{
    write("physics/crate.xml", kCrate);
    PhysicsWorld other;
    other.init(vec3(0, -9.81f, 0), 10, false, false);
    cPhysicsMeshEntry* entry = mCache.loadMesh("physics/crate.xml", 1.0f, false);
    ASSERT_NE(entry, nullptr);
    // Declared after the world, so if the test ends early the body is still destroyed before it.
    std::unique_ptr<BulletRigidBody> body(
        other.createRigidBody(entry->getShape(), btTransform::getIdentity(), 1, -1));

    // Another world dies and flushes the cache; this body still collides with the shape.
    mCache.flush();
    // The entry has left the lookup table but is still alive, because the body points at its
    // Bullet shape; the checks below read it through the old pointer.
    EXPECT_EQ(mCache.getEntryCount(), 0u);
    EXPECT_EQ(body->getBody()->getCollisionShape(), entry->getShape()->getBulletShape());
    for (int i = 0; i < 5; ++i)
        other.step(1.0f / 60.0f, 1);
    EXPECT_FLOAT_EQ(entry->mFriction, 0.7f);
    // The body has to go before the second flush, which may then free the shape. The entry pointer
    // must not be used after that.
    body.reset();
    mCache.flush(); // now nothing uses it
}

TEST_F(MeshCache, AddMeshRegistersAShapeOnce)
{
    auto* box = new BulletShapeBox();
    float size[3] = {1, 1, 1};
    box->init(btTransform::getIdentity(), size, 1.0f);
    // The cache takes over the box, so the test does not delete it.
    cPhysicsMeshEntry* entry = mCache.addMesh(box, "Generated/Box", true);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getShape(), box);
    EXPECT_TRUE(entry->mWalkable);
    BulletShapeBox second;
    // The name is already taken in another case, so the existing entry is returned. The second
    // shape lives on the stack and must not be adopted, as the cache would outlive it.
    EXPECT_EQ(mCache.addMesh(&second, "generated/box", false), entry);
    // No file has this name, so the entry can only come from addMesh, which therefore files its
    // shapes under scale 1.
    EXPECT_EQ(mCache.loadMesh("GENERATED/BOX", 1.0f, false), entry);
}

} // namespace
