/*
 * Builds an actor's model and rigid body on bare r3d node handles, with 0 meaning that there is no
 * node. create makes the node, then the body, then applies the stored transform; createPhysics can
 * also be called alone to make the body again. Setters store the new value before pushing it to
 * the node and, for position and orientation, to the body. In the other direction update copies
 * the body's transform to the node. Model loading and local bounds go through the cRenderRoot
 * singleton, while transforms, flags and world bounds go straight to r3d.
 */
#include "Core/world/cActorMesh2.h"

#include "Core/engine/cLogger.h"
#include "Core/math/bbox2.h"
#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/cPhysicsMeshManager.h"
#include "Core/render/cRenderRoot.h"
#include "Core/world/MeshActorBody.h"
#include "Core/world/cGameWorld.h"

namespace Tovk
{

namespace
{
constexpr int kModelGeometryParam = 200;      ///< Node parameter: a model's geometry resource.
constexpr int kGeometryIndexCountParam = 201; ///< Resource parameter: a geometry's index count.
constexpr int kTrianglesPerIndex = 3;

cAttributes fileAttributes(const char* filter)
{
    cAttributes attributes;
    attributes.flags = cAttributes::kFileName;
    attributes.fileFilter = filter;
    return attributes;
}
} // namespace

void cActorMesh2::registerClass()
{
    cAttributes orientation;
    orientation.flags = cAttributes::kActorScript | cAttributes::kActorBase;
    Reflect::begin();
    Reflect::property("RenderModelFilename", &cActorMesh2::getRenderModelFilename,
                      &cActorMesh2::setRenderModelFilename, false, fileAttributes("Model files|r3d"));
    Reflect::property("PhysicsFilename", &cActorMesh2::getPhysicsFilename, &cActorMesh2::setPhysicsFilename,
                      false, fileAttributes("Physics files|xml"));
    Reflect::property("OrientationYPR", &cActorMesh2::getOrientationYPR, &cActorMesh2::setOrientationYPR,
                      false, orientation);
    Reflect::property("Kinematic", &cActorMesh2::getKinematic, &cActorMesh2::setKinematic);
}

cActorMesh2::cActorMesh2() = default;

cActorMesh2::~cActorMesh2()
{
    removeNode();
    delete mBody;
}

void cActorMesh2::create(cGameWorld* world)
{
    cActor::create(world);
    createNode();
    createPhysics(false);
    setRenderNodeTransform();
}

r3dResModel cActorMesh2::loadModel() const
{
    r3dResModel model(mRenderModelFilename.c_str(), 0);
    // Without the render root the handle is returned as it is, with no load asked for.
    if (cRenderRoot* root = cRenderRoot::mSingleton)
        root->loadResourceWithGeometry(model.getHandle());
    return model;
}

void cActorMesh2::createNode()
{
    mNode.create(loadModel());
}

void cActorMesh2::removeNode()
{
    if (mNode.getHandle())
        mNode.destroy();
}

void cActorMesh2::createPhysics(bool force)
{
    // The old body goes before any early return, so a cleared file name, a missing world or a
    // failed load leaves the actor with no body rather than one that no longer fits its settings.
    delete mBody;
    mBody = nullptr;
    if (!mWorld || mPhysicsFilename.empty())
        return;
    cPhysicsMeshManager* cache = cPhysicsMeshManager::mSingleton;
    cPhysicsMeshEntry* entry = nullptr;
    if (cache)
    {
        // The cache is shared, so the unique-shape switch is set only around this one load; left
        // on, it would still be set when the next actor loads its shape.
        cache->setUniqueShape(force);
        entry = cache->loadMesh(mPhysicsFilename.c_str(), mScale, force);
        cache->setUniqueShape(false);
    }
    if (!entry)
    {
        cLogger::logInternal(eLogSeverity::AssetError, "ActorMesh2", "File not found or invalid: %s",
                             mPhysicsFilename.c_str());
        return;
    }
    if (PhysicsWorld* physics = mWorld->getPhysicsWorld())
        mBody = MeshActorBody::create(*physics, *entry, *this, mKinematic, true);
}

void cActorMesh2::destroy()
{
    removeNode();
    delete mBody;
    mBody = nullptr;
}

void cActorMesh2::setRenderModelFilename(const char* name)
{
    mRenderModelFilename = name ? name : "";
    // Before the actor is in a world the name alone is kept, and create loads the model from it.
    if (mWorldState != eActorWorldState::InWorld)
        return;
    // Loaded before the old node goes, so that a model both nodes share is not let go in between.
    const r3dResModel model = loadModel();
    removeNode();
    mNode.create(model);
    if (mNode.getHandle())
        setRenderNodeTransform();
}

void cActorMesh2::setPhysicsFilename(const char* name)
{
    mPhysicsFilename = name ? name : "";
}

void cActorMesh2::setRenderNodeTransform()
{
    if (!mNode.getHandle())
        return;
    r3dSetNodeTransformQ(mNode, mPosition.x, mPosition.y, mPosition.z, mOrientation.x, mOrientation.y,
                         mOrientation.z, mOrientation.w, mScale, mScale, mScale);
}

ypr cActorMesh2::getOrientationYPR() const
{
    ypr degrees;
    if (mNode.getHandle())
        r3dGetNodeTransform(mNode, nullptr, nullptr, nullptr, &degrees.x, &degrees.y, &degrees.z, nullptr,
                            nullptr, nullptr);
    return degrees;
}

void cActorMesh2::setOrientationYPR(const ypr& degrees)
{
    if (!mNode.getHandle())
        return;
    // The angles go in as degrees and come back as a quaternion, so mOrientation matches the node.
    // Unlike setOrientation, this does not place the body.
    r3dSetNodeTransform(mNode, mPosition.x, mPosition.y, mPosition.z, degrees.x, degrees.y, degrees.z, mScale,
                        mScale, mScale);
    r3dGetNodeTransformQ(mNode, nullptr, nullptr, nullptr, &mOrientation.x, &mOrientation.y, &mOrientation.z,
                         &mOrientation.w, nullptr, nullptr, nullptr);
}

void cActorMesh2::setPosition(const vec3& position)
{
    mPosition = position;
    setRenderNodeTransform();
    setBonePosOri();
}

void cActorMesh2::setOrientation(const quat& orientation)
{
    mOrientation = orientation;
    setRenderNodeTransform();
    setBonePosOri();
}

void cActorMesh2::setScale(float scale)
{
    // Only the node is resized. The body's shape took its scale from mScale in createPhysics and
    // keeps it until that runs again.
    mScale = scale;
    setRenderNodeTransform();
}

void cActorMesh2::setBonePosOri()
{
    MeshActorBody::place(mBody, mPosition, mOrientation);
}

int cActorMesh2::getMobility()
{
    // Asked through the virtual getBone, so a derived class that supplies its own body is judged
    // by that one. Bullet treats zero mass as immovable: mass 5 answers kDynamicBody (3), mass 0
    // answers kStaticBody (1), and no body answers kNoBody (0).
    BulletRigidBody* body = getBone();
    if (!body)
        return kNoBody;
    return body->getMass() > 0.0f ? kDynamicBody : kStaticBody;
}

void cActorMesh2::reset()
{
    MeshActorBody::settle(mBody);
    setVisible(true);
}

void cActorMesh2::setVisible(bool visible)
{
    if (mNode.getHandle())
        r3dSetNodeFlags(mNode, kDrawnFlag, visible, true);
}

void cActorMesh2::sleepBone()
{
    MeshActorBody::sleep(mBody);
}

void cActorMesh2::wakeUpBone()
{
    MeshActorBody::wake(mBody);
}

bool cActorMesh2::boneSleeping() const
{
    return MeshActorBody::isSleeping(mBody);
}

bool cActorMesh2::hasR3dNode(int handle)
{
    return handle == mNode.getHandle();
}

void cActorMesh2::update(float)
{
    if (!mBody)
        return;
    const btTransform transform = MeshActorBody::follow(*mBody, mWorld);
    if (mNode.getHandle())
    {
        float matrix[16];
        // The matrix carries the node's scale as well, which a Bullet transform does not hold, so
        // mScale has to be put in on each update.
        MeshActorBody::toNodeMatrix(transform, mScale, matrix);
        r3dSetNodeTransMat(mNode, matrix);
    }
}

namespace
{
// Needs both a node and the render root; either one missing gives false, and the caller then
// returns a default vec3.
bool localBox(int node, bbox2& box)
{
    cRenderRoot* root = cRenderRoot::mSingleton;
    if (!node || !root)
        return false;
    root->getLocalAABB(node, &box.min.x, &box.min.y, &box.min.z, &box.max.x, &box.max.y, &box.max.z);
    return true;
}

bool worldBox(int node, bbox2& box)
{
    // Handle 0 stops before the r3d call; otherwise the result of that call decides whether the
    // box is used.
    return node && r3dGetNodeAABB(node, &box.min.x, &box.min.y, &box.min.z, &box.max.x, &box.max.y,
                                  &box.max.z, false);
}
} // namespace

vec3 cActorMesh2::getLocalBoundingBoxCenter() const
{
    bbox2 box;
    return localBox(mNode, box) ? box.centre() : vec3();
}

vec3 cActorMesh2::getLocalBoundingBoxSize() const
{
    bbox2 box;
    return localBox(mNode, box) ? box.size() : vec3();
}

vec3 cActorMesh2::getWorldBoundingBoxCenter() const
{
    bbox2 box;
    return worldBox(mNode, box) ? box.centre() : vec3();
}

vec3 cActorMesh2::getWorldBoundingBoxSize() const
{
    bbox2 box;
    return worldBox(mNode, box) ? box.size() : vec3();
}

int cActorMesh2::getTriangleCount() const
{
    if (!mNode.getHandle())
        return 0;
    // The count is two lookups away: the node names its geometry resource, and the resource holds
    // the index count. Either answer at or below zero ends in 0; 36 indices give 12 triangles, and
    // a remainder is dropped.
    const int geometry = r3dGetNodeParamI(mNode, kModelGeometryParam);
    if (geometry <= 0)
        return 0;
    const int indices = r3dGetResParamI(geometry, 0, 0, kGeometryIndexCountParam);
    return indices > 0 ? indices / kTrianglesPerIndex : 0;
}

} // namespace Tovk
