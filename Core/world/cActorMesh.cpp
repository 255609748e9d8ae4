#include "Core/world/cActorMesh.h"

#include "Core/engine/cLogger.h"
#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/cPhysicsMeshManager.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderWorld.h"
#include "Core/world/MeshActorBody.h"
#include "Core/world/cDebugBoxPrimitive.h"
#include "Core/world/cGameWorld.h"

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
    cActor::create(world);
    createNode();
    createBody();
    setRenderNodeTransform();
}

void cActorMesh::createNode()
{
    cRenderResModel model(mRenderModelFilename.c_str(), 0);
    model.loadWithGeometry();
    mNode = new cRenderNodeModel(mWorld ? mWorld->getRenderWorld() : nullptr, model);
}

void cActorMesh::createBody()
{
    if (mPhysicsFilename.empty() || !mWorld)
        return;
    cPhysicsMeshManager* cache = cPhysicsMeshManager::mSingleton;
    cPhysicsMeshEntry* entry = cache ? cache->loadMesh(mPhysicsFilename.c_str(), mScale, false) : nullptr;
    if (!entry)
    {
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
    mNode = nullptr;
    delete mBody;
    mBody = nullptr;
}

void cActorMesh::deleteDebugBoxes()
{
    for (cDebugBoxPrimitive* box : mDebugBoxes)
        delete box;
    mDebugBoxes.clear();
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
    if (mBody)
        mBody->setMatrix(MeshActorBody::toTransform(mPosition, mOrientation));
}

void cActorMesh::reset()
{
    if (mBody)
    {
        mBody->reset();
        mBody->sleep();
    }
    setVisible(true);
}

void cActorMesh::setVisible(bool visible)
{
    if (mNode)
        mNode->setFlags(kDrawnFlag, visible);
}

void cActorMesh::sleepBone()
{
    if (mBody)
        mBody->sleep();
}

void cActorMesh::wakeUpBone()
{
    if (mBody)
        mBody->wake();
}

bool cActorMesh::boneSleeping() const
{
    return mBody ? mBody->isSleeping() : true;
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
    const btTransform transform = mBody->getMatrix();
    if (mNode)
    {
        float matrix[16];
        MeshActorBody::toNodeMatrix(transform, mScale, matrix);
        mNode->setTransformMatrix(matrix);
    }
    const bbox box = mWorld ? mWorld->getWorldBox() : bbox();
    const float floorY = box.centre.y - box.halfSize.y;
    if (MeshActorBody::hasFallenOut(transform.getOrigin().y(), floorY))
        mBody->sleep();
}

namespace
{
struct sBox
{
    vec3 min;
    vec3 max;
};

vec3 centreOf(const sBox& box)
{
    return vec3((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f,
                (box.min.z + box.max.z) * 0.5f);
}

vec3 sizeOf(const sBox& box)
{
    return vec3(box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z);
}
} // namespace

vec3 cActorMesh::getLocalBoundingBoxCenter() const
{
    if (!mNode)
        return vec3();
    sBox box;
    mNode->getLocalAABB(&box.min.x, &box.min.y, &box.min.z, &box.max.x, &box.max.y, &box.max.z);
    return centreOf(box);
}

vec3 cActorMesh::getLocalBoundingBoxSize() const
{
    if (!mNode)
        return vec3();
    sBox box;
    mNode->getLocalAABB(&box.min.x, &box.min.y, &box.min.z, &box.max.x, &box.max.y, &box.max.z);
    return sizeOf(box);
}

vec3 cActorMesh::getWorldBoundingBoxCenter() const
{
    if (!mNode)
        return vec3();
    sBox box;
    mNode->getWorldAABB(&box.min.x, &box.min.y, &box.min.z, &box.max.x, &box.max.y, &box.max.z);
    return centreOf(box);
}

vec3 cActorMesh::getWorldBoundingBoxSize() const
{
    if (!mNode)
        return vec3();
    sBox box;
    mNode->getWorldAABB(&box.min.x, &box.min.y, &box.min.z, &box.max.x, &box.max.y, &box.max.z);
    return sizeOf(box);
}

int cActorMesh::getTriangleCount() const
{
    if (!mNode)
        return 0;
    return mNode->getGeometry().getIndexCount() / kTrianglesPerIndex;
}

} // namespace Tovk
