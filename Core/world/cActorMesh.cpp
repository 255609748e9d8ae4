/*
 * Keeps a model node and an optional rigid body in step for one actor. create builds the node from
 * the model file, then the body from the physics file, and last puts the stored position,
 * orientation and scale on the node. From then on data runs two ways: setters store a value and
 * push it outwards, while update reads the body's transform and moves the node to it. Either
 * pointer may be null, and destroy nulls both so that the destructor can delete them again without
 * harm.
 */
#include "Core/world/cActorMesh.h"

#include "Core/engine/cLogger.h"
#include "Core/math/bbox2.h"
#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/cPhysicsMeshManager.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderWorld.h"
#include "Core/world/MeshActorBody.h"
#include "Core/world/cDebugBoxPrimitive.h"
#include "Core/world/cGameWorld.h"
#include "r3d-bgfx/r3d.h"

namespace Tovk
{

namespace
{
constexpr int kDrawnFlag = 1;
constexpr int kTrianglesPerIndex = 3;
} // namespace

void cActorMesh::registerClass()
{
    cAttributes orientation;
    orientation.flags = cAttributes::kActorScript | cAttributes::kActorBase;
    Reflect::begin();
    Reflect::property("RenderModelFilename", &cActorMesh::getRenderModelFilename,
                      &cActorMesh::setRenderModelFilename);
    Reflect::property("PhysicsFilename", &cActorMesh::getPhysicsFilename, &cActorMesh::setPhysicsFilename);
    Reflect::property("OrientationYPR", &cActorMesh::getOrientationYPR, &cActorMesh::setOrientationYPR, false,
                      orientation);
    Reflect::property("Kinematic", &cActorMesh::getKinematic, &cActorMesh::setKinematic);
}

cActorMesh::cActorMesh() = default;

cActorMesh::~cActorMesh()
{
    deleteDebugBoxes();
    delete mNode;
    delete mBody;
}

void cActorMesh::create(cGameWorld* world)
{
    // The base class goes first, because createNode and createBody both read mWorld. The transform
    // goes last, because it needs the node.
    cActor::create(world);
    createNode();
    createBody();
    setRenderNodeTransform();
}

void cActorMesh::prefetchNodeWrapper() const
{
    // A prefetch is only a hint to the processor and does not fault on a bad address, so a null
    // mNode needs no check here; the next two methods read through the pointer and do check it.
    __builtin_prefetch(mNode);
}

void cActorMesh::prefetchSceneNode() const
{
    if (mNode)
        r3dPrefetchNode(mNode->getHandle());
}

void cActorMesh::prefetchSubNodes() const
{
    if (mNode)
        r3dPrefetchModelSubNodes(mNode->getHandle());
}

void cActorMesh::createNode()
{
    cRenderResModel model(mRenderModelFilename.c_str(), 0);
    model.loadWithGeometry();
    mNode = new cRenderNodeModel(mWorld ? mWorld->getRenderWorld() : nullptr, model);
}

void cActorMesh::createBody()
{
    // An actor without a physics file is a normal case: mBody stays null and nothing is logged.
    if (mPhysicsFilename.empty() || !mWorld)
        return;
    cPhysicsMeshManager* cache = cPhysicsMeshManager::mSingleton;
    cPhysicsMeshEntry* entry = cache ? cache->loadMesh(mPhysicsFilename.c_str(), mScale, false) : nullptr;
    if (!entry)
    {
        // A missing entry is logged, not fatal: the actor keeps its node and goes on without a
        // body. A missing cache singleton ends here too.
        cLogger::logInternal(eLogSeverity::AssetError, "ActorMesh", "File not found: %s",
                             mPhysicsFilename.c_str());
        return;
    }
    if (PhysicsWorld* physics = mWorld->getPhysicsWorld())
        mBody = MeshActorBody::create(*physics, *entry, *this, mKinematic, false);
}

void cActorMesh::destroy()
{
    deleteDebugBoxes();
    delete mNode;
    // Nulled because the destructor deletes the same pointers, and because update and the setters
    // take null to mean that there is nothing to move.
    mNode = nullptr;
    delete mBody;
    mBody = nullptr;
}

void cActorMesh::deleteDebugBoxes()
{
    for (cDebugBoxPrimitive* box : mDebugBoxes)
        delete box;
    mDebugBoxes.clear();
    // With the flag cleared, the next updateDebugBoxes call builds the boxes afresh instead of
    // expecting them in the emptied list.
    mDebugBoxesAdded = false;
}

void cActorMesh::setRenderModelFilename(const char* name)
{
    mRenderModelFilename = name ? name : "";
    if (mWorldState != eActorWorldState::InWorld || !mWorld)
        return;
    // Held while the node is rebuilt, so that a world released meanwhile stays alive.
    shared_ptr<cRenderWorld> renderWorld = mWorld->getRenderWorld();
    cRenderResModel model(mRenderModelFilename.c_str(), 0);
    model.loadWithGeometry();
    delete mNode;
    mNode = new cRenderNodeModel(renderWorld.get(), model);
    // The new node knows nothing of where the actor stands, so the stored transform is applied
    // again.
    setRenderNodeTransform();
}

void cActorMesh::setPhysicsFilename(const char* name)
{
    mPhysicsFilename = name ? name : "";
}

ypr cActorMesh::getOrientationYPR() const
{
    if (!mNode)
        return ypr();
    ypr angles;
    mNode->getTransform(nullptr, nullptr, nullptr, &angles.x, &angles.y, &angles.z, nullptr, nullptr,
                        nullptr);
    return angles;
}

void cActorMesh::setOrientationYPR(const ypr& angles)
{
    if (!mNode)
        return;
    // Nine values select the overload that takes three angles; the read-back with ten returns the
    // same rotation as a quaternion. That keeps mOrientation equal to what the node shows, so a
    // later setRenderNodeTransform does not turn it back.
    mNode->setTransform(mPosition.x, mPosition.y, mPosition.z, angles.x, angles.y, angles.z, mScale, mScale,
                        mScale);
    mNode->getTransform(nullptr, nullptr, nullptr, &mOrientation.x, &mOrientation.y, &mOrientation.z,
                        &mOrientation.w, nullptr, nullptr, nullptr);
}

void cActorMesh::setPosition(const vec3& position)
{
    mPosition = position;
    setRenderNodeTransform();
    setBonePosOri();
}

void cActorMesh::setOrientation(const quat& orientation)
{
    mOrientation = orientation;
    if (mNode)
        setRenderNodeTransform();
    setBonePosOri();
}

void cActorMesh::setScale(float scale)
{
    // The body keeps the shape it was made with: the physics scale is fixed at create.
    mScale = scale;
    if (mNode)
        setRenderNodeTransform();
}

void cActorMesh::setRenderNodeTransform()
{
    if (!mNode)
        return;
    mNode->setTransform(mPosition.x, mPosition.y, mPosition.z, mOrientation.x, mOrientation.y, mOrientation.z,
                        mOrientation.w, mScale, mScale, mScale);
}

void cActorMesh::setBonePosOri()
{
    MeshActorBody::place(mBody, mPosition, mOrientation);
}

void cActorMesh::reset()
{
    MeshActorBody::settle(mBody);
    setVisible(true);
}

void cActorMesh::setVisible(bool visible)
{
    if (mNode)
        mNode->setFlags(kDrawnFlag, visible);
}

void cActorMesh::sleepBone()
{
    MeshActorBody::sleep(mBody);
}

void cActorMesh::wakeUpBone()
{
    MeshActorBody::wake(mBody);
}

bool cActorMesh::boneSleeping() const
{
    return MeshActorBody::isSleeping(mBody);
}

cRenderNode* cActorMesh::getEditorRenderNode()
{
    return mNode;
}

bool cActorMesh::hasRenderNode(cRenderNode* node)
{
    return node == mNode;
}

void cActorMesh::update(float)
{
    if (!mBody)
        return;
    const btTransform transform = MeshActorBody::follow(*mBody, mWorld);
    if (mNode)
    {
        float matrix[16];
        // A Bullet transform holds only rotation and translation, so the actor's scale is passed
        // in separately.
        MeshActorBody::toNodeMatrix(transform, mScale, matrix);
        MeshActorBody::moveNode(*mNode, matrix);
    }
}

namespace
{
// Reports false and leaves the box untouched without a node, which lets the getters below answer
// with a default vec3.
bool localBox(cRenderNodeModel* node, bbox2& box)
{
    if (!node)
        return false;
    node->getLocalAABB(&box.min.x, &box.min.y, &box.min.z, &box.max.x, &box.max.y, &box.max.z);
    return true;
}

bool worldBox(const cRenderNodeModel* node, bbox2& box)
{
    if (!node)
        return false;
    node->getWorldAABB(&box.min.x, &box.min.y, &box.min.z, &box.max.x, &box.max.y, &box.max.z);
    return true;
}
} // namespace

vec3 cActorMesh::getLocalBoundingBoxCenter() const
{
    bbox2 box;
    return localBox(mNode, box) ? box.centre() : vec3();
}

vec3 cActorMesh::getLocalBoundingBoxSize() const
{
    bbox2 box;
    return localBox(mNode, box) ? box.size() : vec3();
}

vec3 cActorMesh::getWorldBoundingBoxCenter() const
{
    bbox2 box;
    return worldBox(mNode, box) ? box.centre() : vec3();
}

vec3 cActorMesh::getWorldBoundingBoxSize() const
{
    bbox2 box;
    return worldBox(mNode, box) ? box.size() : vec3();
}

int cActorMesh::getTriangleCount() const
{
    if (!mNode)
        return 0;
    // A triangle list uses three indices for each triangle: 36 indices give 12 triangles.
    return mNode->getGeometry().getIndexCount() / kTrianglesPerIndex;
}

} // namespace Tovk
