/*
 * Turns a building into a ruin when its health runs out and remembers that per map in the player's
 * progress. addDamage leads to healthChanged, which stores the id, while imDestroyed starts a
 * countdown; when update finds it elapsed, it swaps model and body, throws the parts and frees the
 * walk map. create builds the ruin directly for a building already stored as destroyed. The parts
 * come from a JSON descriptor and the walk map rectangles from an XML file, both read through
 * readText.
 */
#include "Game/Actors/Destructibles/cActorDestroyableBuilding.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"
#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"
#include "Core/gui/widgets/cSlider.h"
#include "Core/gui/widgets/cViewport3D.h"
#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/physics/cPhysicsMeshEntry.h"
#include "Core/physics/cPhysicsMeshManager.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderWorld.h"
#include "Core/world/MeshActorBody.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Data/cUserData.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/cGameWorldHmap.h"

#include <LinearMath/btTransform.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace
{
constexpr short kRuinGroup = 1;
constexpr short kRuinMask = -1;

float floatAttribute(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).as_float(0.0f);
}

/// A quaternion of all zeros stands for no rotation.
btMatrix3x3 rotationOf(const btQuaternion& q)
{
    // Normalizing divides by the length, so a zero quaternion has to be caught first.
    if (q.length2() == 0.0f)
        return btMatrix3x3::getIdentity();
    return btMatrix3x3(q.normalized());
}

/// The file's bytes with a terminator, or nothing when it is missing or empty.
std::vector<char> readText(const std::string& name)
{
    Tovk::cFileManager* files = Tovk::cFileManager::mSingleton;
    Tovk::shared_ptr<Tovk::cFile> file = files ? files->load(name.c_str()) : Tovk::shared_ptr<Tovk::cFile>();
    std::vector<char> text;
    if (!file || !file->getData() || file->getSize() == 0)
        return text;
    text.assign(file->getData(), file->getData() + file->getSize());
    // The terminator is counted in the vector's size, which is why the parsers are given size() -
    // 1.
    text.push_back('\0');
    return text;
}
} // namespace

void cActorDestroyableBuilding::registerClass()
{
    Reflect::begin();
    Reflect::property("NeedsHpSlider", &cActorDestroyableBuilding::getNeedsHpSlider,
                      &cActorDestroyableBuilding::setNeedsHpSlider);
    Reflect::property("Destroyed", &cActorDestroyableBuilding::getDestroyed,
                      &cActorDestroyableBuilding::setDestroyed);
    Reflect::property("DestroyedRenderModelFilename",
                      &cActorDestroyableBuilding::getDestroyedRenderModelFilename,
                      &cActorDestroyableBuilding::setDestroyedRenderModelFilename);
    Reflect::property("DestroyedPhysicsFilename", &cActorDestroyableBuilding::getDestroyedPhysicsFilename,
                      &cActorDestroyableBuilding::setDestroyedPhysicsFilename);
    Reflect::property("WalkMapFilename", &cActorDestroyableBuilding::getWalkMapFilename,
                      &cActorDestroyableBuilding::setWalkMapFilename);
    Reflect::property("PartDescriptor", &cActorDestroyableBuilding::getPartDescriptor,
                      &cActorDestroyableBuilding::setPartDescriptor);
    Reflect::property("PartSpawnDelay", &cActorDestroyableBuilding::getPartSpawnDelay,
                      &cActorDestroyableBuilding::setPartSpawnDelay);
}

cActorDestroyableBuilding::cActorDestroyableBuilding()
{
    mSideCode = eSideCode::Building;
}

cActorDestroyableBuilding::~cActorDestroyableBuilding()
{
    delete mParts;
}

void cActorDestroyableBuilding::create(Tovk::cGameWorld* world)
{
    cGameWorldApocalypse* game = gameplayWorld(world);
    const bool fromEditor = game && game->isPlayedFromEditor();
    cUserData* progress = cUserData::mSingleton;
    // A level played from the editor ignores stored progress, so its buildings start whole even if
    // they were destroyed in the real game.
    if (!fromEditor && progress && progress->isActorInSet(progress->getCurrentMap(), mUID))
    {
        // The names are swapped ahead of the base create below, so the base already works with the
        // ruin's files. An empty name leaves the intact one in place.
        if (!mDestroyedRenderModelFilename.empty())
            mRenderModelFilename = mDestroyedRenderModelFilename;
        if (!mDestroyedPhysicsFilename.empty())
            mPhysicsFilename = mDestroyedPhysicsFilename;
        mDestroyedAtLoad = true;
        mHealth = kDeathHandled;
    }
    // Loading appends to mPartOffsets and raises mPartCount, so a second create must not repeat
    // it. mWorld is set early because loadParts hands it to the particle system before the base
    // create has run.
    if (!mCreatedOnce && !mPartDescriptor.empty())
    {
        mWorld = world;
        loadParts(mPartDescriptor);
    }
    mCreatedOnce = true;
    cActorDestroyable::create(world);
    // Also catches a building placed with no health. Both calls replace what the base create has
    // just made.
    if (mHealth <= 0)
    {
        createDestroyedRenderNode();
        createDestroyedPhysics();
    }
    if (mNeedsHpSlider)
        createHpSlider();
    // A ruin blocks no ground through this file, so its rectangles are added just for a building
    // that still stands.
    if (!mWalkMapFilename.empty() && mHealth >= 1)
        addWalkmap();
}

void cActorDestroyableBuilding::loadParts(const std::string& file)
{
    std::vector<char> text = readText(file);
    if (text.empty())
        return;
    json_doc doc;
    // The document is parsed inside the text buffer, so text has to outlive doc and must not
    // change while nodes are read.
    const json_node root(doc.parse_buffer_inplace(text.data(), text.size() - 1));
    if (!root)
        return;
    mExplosionForce = root.child("explosionForce").value_float(0.0f);
    for (json_node part = root.first_child(); part; part = part.next_sibling())
    {
        // Parts are repeated children named "part" beside explosionForce, so other names are
        // passed over.
        if (std::strcmp(part.name(), "part") != 0)
            continue;
        const json_node offset = part.child("offset");
        mPartOffsets.push_back(Tovk::vec3(offset.child(0).value_float(0.0f),
                                          offset.child(1).value_float(0.0f),
                                          offset.child(2).value_float(0.0f)));
        if (!mParts)
            mParts = new cMeshParticleSystem(mWorld);
        // The type number equals the part's index in mPartOffsets; spawnParts relies on the two
        // running in step.
        mParts->addType(mPartCount, part.child("render").text(), part.child("physics").text(), 1.0f);
        ++mPartCount;
    }
}

void cActorDestroyableBuilding::addWalkmap()
{
    // Only a height map world has a walk map to mark.
    auto* hmap = dynamic_cast<cGameWorldHmap*>(mWorld);
    if (!hmap)
        return;
    const char* name = mWalkMapFilename.c_str();
    std::vector<char> text = readText(mWalkMapFilename);
    if (text.empty())
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, "", "Walkmap file not found:%s", name);
        return;
    }
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size() - 1))
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, "", "Walkmap file parse error:%s", name);
        return;
    }
    const pugi::xml_node body = doc.child("Body");
    if (!body)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, "", "Walkmap file invalid format:%s",
                                   name);
        return;
    }
    const btTransform actor(btQuaternion(mOrientation.x, mOrientation.y, mOrientation.z, mOrientation.w),
                            btVector3(mPosition.x, mPosition.y, mPosition.z));
    // Kept outside the loop, so a Shape without QuatOri takes the last one read. The zeros stand
    // for no rotation until the first appears.
    btQuaternion orientation(0.0f, 0.0f, 0.0f, 0.0f);
    for (pugi::xml_node shape = body.child("Shape"); shape; shape = shape.next_sibling("Shape"))
    {
        const pugi::xml_node pos = shape.child("Pos");
        if (const pugi::xml_node ori = shape.child("QuatOri"))
            orientation = btQuaternion(floatAttribute(ori, "x"), floatAttribute(ori, "y"),
                                       floatAttribute(ori, "z"), floatAttribute(ori, "w"));
        const char* type = shape.attribute("type").as_string("");
        if (strcasecmp(type, "box") != 0)
        {
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, "",
                                       "Walkmap unsupported shape(%s) in :%s", type, name);
            // An unsupported shape is logged and skipped; the boxes after it still count.
            continue;
        }
        const btTransform local(
            rotationOf(orientation),
            btVector3(floatAttribute(pos, "x"), floatAttribute(pos, "y"), floatAttribute(pos, "z")));
        const float a = floatAttribute(shape, "a");
        const float b = floatAttribute(shape, "b");
        const float c = floatAttribute(shape, "c");
        // a, b and c are full edge lengths, and the three corners span the top face. With a = 4, b
        // = 2, c = 6 they are (-2, 1, -3), (-2, 1, 3) and (2, 1, -3), giving edges of 6 along z
        // and 4 along x.
        const btVector3 corners[3] = {btVector3(-a / 2, b / 2, -c / 2), btVector3(-a / 2, b / 2, c / 2),
                                      btVector3(a / 2, b / 2, -c / 2)};
        Tovk::vec3 points[3];
        for (int i = 0; i < 3; ++i)
        {
            // The scale comes after the shape's own transform and before the actor's, so it also
            // stretches the offset: a Pos x of 3 at mScale 2 lies 6 from the actor.
            const btVector3 p = actor * ((local * corners[i]) * mScale);
            points[i] = Tovk::vec3(p.x(), p.y(), p.z());
        }
        // Passed as one corner and two edge vectors; the returned id is needed to take the
        // rectangle out again.
        mWalkRects.push_back(hmap->addWalkMapRect(points[0], points[1] - points[0], points[2] - points[0]));
    }
}

void cActorDestroyableBuilding::removeWalkmap()
{
    if (auto* hmap = dynamic_cast<cGameWorldHmap*>(mWorld))
        for (int id : mWalkRects)
            hmap->removeWalkMapRect(id);
    // Forgetting the ids makes a second call harmless, as when destroy follows a collapse.
    mWalkRects.clear();
}

int cActorDestroyableBuilding::addDamage(int amount, Tovk::vec3 position, cActorDestroyable* source,
                                         int& bonus)
{
    const int dealt = cActorDestroyable::addDamage(amount, position, source, bonus);
    // Comes after the base has taken the damage off, since it looks at the resulting health.
    healthChanged();
    return dealt;
}

void cActorDestroyableBuilding::healthChanged()
{
    // Records at exactly 0. create looks the id up on the next load, and both sides leave out
    // levels played from the editor.
    if (mHealth != 0)
        return;
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (game && game->isPlayedFromEditor())
        return;
    if (cUserData* progress = cUserData::mSingleton)
        progress->addActorToSet(progress->getCurrentMap(), mUID);
}

// Just the centre and the damage are used, so the full amount lands whatever the distance. The
// bonus is dropped because an explosion passes no source.
void cActorDestroyableBuilding::inExplosionArea(Tovk::vec3 centre, float, float, float, int damage, bool)
{
    int bonus = 0;
    addDamage(damage, centre, nullptr, bonus);
}

void cActorDestroyableBuilding::imDestroyed()
{
    mDestroyPending = true;
    mDestroyTimer = mPartSpawnDelay;
    // Raised at once, while the visible collapse waits for mPartSpawnDelay to run down in update.
    mDestroyedEvent.raise(mWorld);
}

void cActorDestroyableBuilding::createHpSlider()
{
    // A repeated create would otherwise leave the old bar in the viewport. The pointer is cleared
    // before the early return, so it never refers to a removed bar.
    if (mHpSlider)
        mHpSlider->removeFromParent();
    mHpSlider = nullptr;
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game || !game->getViewPort())
        return;
    auto* bar = new Tovk::cSlider(kHealthBarImage, Tovk::sGuiRectangle{0.0f, 16.0f, 128.0f, 16.0f},
                                  Tovk::sGuiRectangle{0.0f, 0.0f, 128.0f, 16.0f}, Tovk::eSliderType::Fill);
    game->getViewPort()->addChild(bar, kHealthBarZ);
    mHpSlider = bar;
    hideHpSlider();
    game->addToHpComponentUpdateList(this);
}

void cActorDestroyableBuilding::update(float dt)
{
    cActorDestroyable::update(dt);
    // The event for a building stored as destroyed waits for the first update, so it is not raised
    // in the middle of create.
    if (mDestroyedAtLoad)
    {
        mDestroyedAtLoad = false;
        mDestroyedEvent.raise(mWorld);
    }
    // Placed before the pending test, so the pieces keep moving after the collapse is done.
    if (mParts)
        mParts->update(dt);
    if (!mDestroyPending)
        return;
    // With a delay of 0.5 s and a dt of 0.2 the timer runs 0.3, 0.1, -0.1, and the third update
    // brings the building down.
    mDestroyTimer -= dt;
    if (mDestroyTimer > 0.0f)
        return;
    mDestroyPending = false;
    createDestroyedRenderNode();
    // Has to come before spawnParts, which reads its rotation from the new body.
    createDestroyedPhysics();
    spawnParts();
    removeWalkmap();
}

void cActorDestroyableBuilding::createDestroyedRenderNode()
{
    // The intact model goes first, so a building without a ruin model simply disappears.
    delete mNode;
    mNode = nullptr;
    if (mDestroyedRenderModelFilename.empty() || !mWorld)
        return;
    Tovk::cRenderResModel model(mDestroyedRenderModelFilename.c_str(), 0);
    model.loadWithGeometry();
    mNode = new Tovk::cRenderNodeModel(mWorld->getRenderWorld(), model);
    setRenderNodeTransform();
}

void cActorDestroyableBuilding::createDestroyedPhysics()
{
    // Likewise, with no ruin file or a failed load the building is left without a body.
    delete mBody;
    mBody = nullptr;
    if (mDestroyedPhysicsFilename.empty() || !mWorld)
        return;
    Tovk::cPhysicsMeshManager* cache = Tovk::cPhysicsMeshManager::mSingleton;
    Tovk::cPhysicsMeshEntry* entry =
        cache ? cache->loadMesh(mDestroyedPhysicsFilename.c_str(), mScale, false) : nullptr;
    if (!entry)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, "", "File not found: %s",
                                   mDestroyedPhysicsFilename.c_str());
        return;
    }
    Tovk::PhysicsWorld* physics = mWorld->getPhysicsWorld();
    if (!physics)
        return;
    mBody = physics->createRigidBody(
        entry->getShape(), Tovk::MeshActorBody::toTransform(mPosition, mOrientation), kRuinGroup, kRuinMask);
    if (!mBody)
        return;
    mBody->setFriction(entry->mFriction);
    mBody->setUserData(this);
    if (mKinematic)
        mBody->setKinematic();
    if (entry->mWalkable)
        setCollisionFiltering();
    sleepBone();
}

void cActorDestroyableBuilding::spawnParts()
{
    if (!mParts)
        return;
    // No rotation is the fallback when the ruin has no body.
    Tovk::quat rotation(0.0f, 0.0f, 0.0f, 1.0f);
    if (mBody)
    {
        const btQuaternion q = mBody->getMatrix().getRotation();
        rotation = Tovk::quat(q.x(), q.y(), q.z(), q.w());
    }
    const float force = mExplosionForce;
    for (int i = 0; i < mPartCount && i < static_cast<int>(mPartOffsets.size()); ++i)
    {
        const Tovk::vec3 offset = mPartOffsets[i];
        // The offset's direction becomes the way out: (3, 0, 4) has length 5, so a force of 10
        // throws the part with (6, 0, 8).
        Tovk::vec3 d = offset;
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // A part at the building's own origin has no way out: it only spins.
        d = length > 0.0f ? d * (1.0f / length) : Tovk::vec3(0.0f, 0.0f, 0.0f);
        // Subtracting half the force lets the spin go either way: at force 10 a fraction of 0.75
        // gives 2.5 and one of 0.25 gives -2.5.
        const Tovk::vec3 spin(Tovk::randomFraction() * force - force / 2,
                              Tovk::randomFraction() * force - force / 2,
                              Tovk::randomFraction() * force - force / 2);
        mParts->emitParticle(mPosition + offset, rotation, d * force, spin, i, kPartLife);
    }
}

void cActorDestroyableBuilding::destroy()
{
    cActorDestroyable::destroy();
    removeWalkmap();
    // The system is emptied, not deleted, because a later create does not load the parts again;
    // the destructor frees it.
    if (mParts)
        mParts->cleanUp();
}
