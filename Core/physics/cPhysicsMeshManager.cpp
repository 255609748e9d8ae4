/*
 * Builds one collision shape from an XML body description and optional binary triangle data, and
 * keeps it in a cache keyed by name and scale. A load makes the key text, hashes it and searches
 * the cache; on a miss, or when a unique load is asked for, the files are read, each shape element
 * is built and placed, and several shapes are joined in a compound. Bodies hold plain pointers to
 * these shapes, so an entry taken out of the cache waits in mRetired until its shape's user count
 * has dropped to zero. The steps that turn bytes into shapes do not touch the cache.
 */
#include "Core/physics/cPhysicsMeshManager.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cByteReader.h"
#include "Core/files/cFileManager.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/physics/BulletShapeCapsule.h"
#include "Core/physics/BulletShapeCompound.h"
#include "Core/physics/BulletShapeConvex.h"
#include "Core/physics/BulletShapeCylinder.h"
#include "Core/physics/BulletShapeSphere.h"
#include "Core/physics/BulletShapeStaticConcave.h"
#include "Core/physics/cPhysicsMeshEntry.h"
#include "Platform/MurmurHash2A.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <strings.h>

namespace Tovk
{

namespace
{

constexpr const char* kCategory = "physics";
constexpr float kPlacedThreshold = 0.01f; ///< Offsets and angles below it count as none.
constexpr size_t kPhyHeaderSize = 8;      ///< Bytes no reader looks at.
// Enough decimals to keep neighbouring scales apart: 1 and the next float above it, about
// 1.00000012, get different keys.
constexpr int kScaleDigits = 12;

/// The description's material names and their codes.
constexpr struct
{
    const char* name;
    ePhysicsMaterial::Enum code;
} kMaterials[] = {
    {"metal", ePhysicsMaterial::Metal},       {"wood", ePhysicsMaterial::Wood},
    {"rubber", ePhysicsMaterial::Rubber},     {"stone", ePhysicsMaterial::Stone},
    {"carmetal", ePhysicsMaterial::CarMetal},
};

/// A number from the description, read the same under every locale; fallback when there is none.
const char* readFloat(const char* text, float& out)
{
    // std::from_chars accepts neither leading white space nor a plus sign, so both are stepped
    // over first.
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    if (*text == '+')
        ++text;
    const char* end = text + std::strlen(text);
    float value = 0.0f;
    const auto [next, error] = std::from_chars(text, end, value);
    // Text that is no number, or one out of range, gives null and leaves out untouched; the
    // callers' fallbacks rest on that.
    if (error != std::errc())
        return nullptr;
    out = value;
    // The place after the number lets a caller read several numbers from one string.
    return next;
}

// A missing attribute and an unreadable one both give the fallback, since value starts as the
// fallback and readFloat writes it only on success. Text after the number is ignored.
float floatAttribute(const pugi::xml_node& node, const char* name, float fallback)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    float value = fallback;
    if (attribute)
        readFloat(attribute.value(), value);
    return value;
}

// pugixml gives an empty string for a missing attribute, and std::from_chars leaves value alone
// when it finds no digits, so both cases end in the fallback. Reading stops at the first character
// that is not a digit: "12.7" gives 12.
int intAttribute(const pugi::xml_node& node, const char* name, int fallback)
{
    const char* text = node.attribute(name).value();
    while (*text == ' ')
        ++text;
    int value = fallback;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

// Compares without regard to case; an absent or unknown name gives None.
int materialCode(const char* name)
{
    for (const auto& material : kMaterials)
        if (strcasecmp(name, material.name) == 0)
            return material.code;
    return ePhysicsMaterial::None;
}

// The surface values already in info are the defaults for absent attributes, so the caller decides
// them. walkable differs: it is overwritten each time, and anything but 1 makes it false.
void readBodyInfo(const pugi::xml_node& body, sPhysicsBodyInfo& info)
{
    info.walkable = intAttribute(body, "walkable", 0) == 1;
    info.friction = floatAttribute(body, "friction", info.friction);
    info.restitution = floatAttribute(body, "restitution", info.restitution);
    info.rollingFriction = floatAttribute(body, "rolling_friction", info.rollingFriction);
    if (const pugi::xml_attribute pivot = body.attribute("pivotOffset"))
    {
        float xyz[3] = {};
        const char* text = pivot.value();
        // One attribute holds three numbers parted by white space. The first failure makes text
        // null and stops further reading, so "1 2" or "1,2,3" gives no pivot at all rather than a
        // partial one.
        for (float& value : xyz)
            if (text)
                text = readFloat(text, value);
        if (text)
        {
            info.pivot.offset = vec3(xyz[0], xyz[1], xyz[2]);
            info.pivot.given = true;
        }
    }
}

/// The geometry of a ".phy" file; the arrays are freed with the record.
struct sPhyGeometry
{
    btVector3* vertices = nullptr;
    int* indices = nullptr;
    int vertexCount = 0;
    int indexCount = 0;
    // Set only when readPhyMesh succeeded; a file that loaded but could not be read counts as
    // absent.
    bool present = false;

    // The record owns both arrays, so it is handed on by reference: a copy would share the
    // pointers and delete them twice. Null pointers, as left by a failed read, are fine for
    // delete[].
    ~sPhyGeometry()
    {
        delete[] vertices;
        delete[] indices;
    }
    // Compares count with what is left after first, because first + count could overflow. With 10
    // vertices, first 8 and count 3 fail, as only 2 are left. An empty range is refused, since
    // buildShape takes the address of the first copied point.
    bool holdsVertices(int first, int count) const
    {
        return present && first >= 0 && count > 0 && first <= vertexCount && count <= vertexCount - first;
    }
    // The same test for indices, except that an empty range passes.
    bool holdsIndices(int first, int count) const
    {
        return present && first >= 0 && count >= 0 && first <= indexCount && count <= indexCount - first;
    }
};

/// A shape's place in its body: where it sits and whether that differs from the body's origin.
struct sPlacement
{
    btTransform transform = btTransform::getIdentity();
    bool placed = false;
};

// Only the position is scaled; a turn is the same at any size. Missing Pos or Ori elements are
// null nodes in pugixml, whose attributes all fall back to 0, which means no offset and no turn.
sPlacement readPlacement(const pugi::xml_node& shape, float scale)
{
    sPlacement placement;
    const pugi::xml_node pos = shape.child("Pos");
    const btVector3 origin(floatAttribute(pos, "x", 0.0f) * scale, floatAttribute(pos, "y", 0.0f) * scale,
                           floatAttribute(pos, "z", 0.0f) * scale);
    placement.transform.setOrigin(origin);
    const pugi::xml_node ori = shape.child("Ori");
    const btVector3 ypr(floatAttribute(ori, "y", 0.0f), floatAttribute(ori, "p", 0.0f),
                        floatAttribute(ori, "r", 0.0f));
    // For angles the length of the three taken together measures the turn; it serves only the
    // threshold test below.
    float turn = ypr.length();
    btQuaternion rotation;
    // A QuatOri element wins over Ori. With no attributes its defaults 0, 0, 0, 1 are the
    // identity.
    if (const pugi::xml_node quat = shape.child("QuatOri"))
    {
        rotation = btQuaternion(floatAttribute(quat, "x", 0.0f), floatAttribute(quat, "y", 0.0f),
                                floatAttribute(quat, "z", 0.0f), floatAttribute(quat, "w", 1.0f));
        // A quaternion of length zero cannot be normalized: the division would fill the rotation
        // with invalid numbers.
        if (rotation.length2() == 0.0f)
            rotation = btQuaternion::getIdentity();
        rotation.normalize();
        // A lone shape turned by its quaternion alone must keep that turn, so it counts as placed.
        turn = rotation.getAngle();
        // A quaternion and its negative are the same rotation, but getAngle can report up to a
        // full circle. Taking the shorter way round makes (0, 0, 0, -1), with an angle of two pi,
        // count as a turn of 0.
        if (turn > SIMD_PI)
            turn = SIMD_2_PI - turn;
    }
    else
    {
        // The angles are radians: y turns about the Z axis, p about Y and r about X.
        rotation.setEulerZYX(ypr.getX(), ypr.getY(), ypr.getZ());
    }
    placement.transform.setRotation(rotation);
    placement.placed = origin.length() > kPlacedThreshold || turn > kPlacedThreshold;
    return placement;
}

/// Copies a vertex range, scaled; the loaded array stays as read, so ranges may overlap.
btAlignedObjectArray<btVector3> scaledRange(const sPhyGeometry& geometry, int first, int count, float scale)
{
    btAlignedObjectArray<btVector3> points;
    points.resize(count);
    for (int i = 0; i < count; ++i)
        points[i] = geometry.vertices[first + i] * scale;
    return points;
}

/// One Shape element as a built wrapper; null for a type that makes no shape or a failure (failed set).
std::unique_ptr<BulletShape> buildShape(const pugi::xml_node& node, const sPhyGeometry& geometry,
                                        const char* phyPath, float scale, float mass, bool& failed)
{
    // An absent or unknown type matches no branch below and returns null with failed unchanged;
    // the caller then skips the element instead of giving up on the description.
    const char* type = node.attribute("type").value();
    const sPlacement placement = readPlacement(node, scale);
    std::unique_ptr<BulletShape> shape;
    if (strcasecmp(type, "box") == 0)
    {
        // init takes a bare array whose length depends on the wrapper: three sizes here, one
        // radius for a sphere, radius then height for a cylinder or capsule.
        float size[3] = {floatAttribute(node, "a", 0.0f) * scale, floatAttribute(node, "b", 0.0f) * scale,
                         floatAttribute(node, "c", 0.0f) * scale};
        shape = std::make_unique<BulletShapeBox>();
        shape->init(placement.transform, size, mass);
    }
    else if (strcasecmp(type, "sphere") == 0)
    {
        float radius = floatAttribute(node, "radius", 0.0f) * scale;
        shape = std::make_unique<BulletShapeSphere>();
        shape->init(placement.transform, &radius, mass);
    }
    else if (strcasecmp(type, "cylinder") == 0 || strcasecmp(type, "capsule") == 0)
    {
        float params[2] = {floatAttribute(node, "radius", 0.0f) * scale,
                           floatAttribute(node, "height", 0.0f) * scale};
        if (strcasecmp(type, "cylinder") == 0)
            shape = std::make_unique<BulletShapeCylinder>();
        else
            shape = std::make_unique<BulletShapeCapsule>();
        shape->init(placement.transform, params, mass);
    }
    else if (strcasecmp(type, "mesh") == 0 || strcasecmp(type, "convex") == 0)
    {
        // Only mesh and convex shapes need the geometry. Its absence sets failed, which makes the
        // caller drop the whole body, not just this shape.
        if (!geometry.present)
        {
            cLogger::logInternal(eLogSeverity::AssetError, kCategory, "Missing phys geom data: %s", phyPath);
            failed = true;
            return nullptr;
        }
        // The default count of 0 is refused by holdsVertices, so an element without vertCount
        // fails.
        const int vertFirst = intAttribute(node, "vertFirst", 0);
        const int vertCount = intAttribute(node, "vertCount", 0);
        const bool mesh = strcasecmp(type, "mesh") == 0;
        const int idxStart = intAttribute(node, "idxStart", 0);
        const int idxCount = intAttribute(node, "idxCount", 0);
        // The index range matters only for a mesh; a convex shape is built from its points alone
        // and may leave it out.
        if (!geometry.holdsVertices(vertFirst, vertCount) ||
            (mesh && !geometry.holdsIndices(idxStart, idxCount)))
        {
            cLogger::logInternal(eLogSeverity::AssetError, kCategory,
                                 "Shape range outside phys geom data: %s", phyPath);
            failed = true;
            return nullptr;
        }
        btAlignedObjectArray<btVector3> points = scaledRange(geometry, vertFirst, vertCount, scale);
        if (mesh)
        {
            auto concave = std::make_unique<BulletShapeStaticConcave>();
            // The index values are passed as read, while points begins at vertFirst.
            concave->setData(&points[0], vertCount, geometry.indices + idxStart, idxCount);
            shape = std::move(concave);
        }
        else
        {
            auto convex = std::make_unique<BulletShapeConvex>();
            convex->setData(&points[0], vertCount);
            shape = std::move(convex);
        }
        // setData built the library shape; init places it.
        shape->init(placement.transform, nullptr, mass);
        // A wrapper without a library shape must not get past here, as setMargin below is called
        // through that pointer.
        if (!shape->getBulletShape())
        {
            failed = true;
            return nullptr;
        }
    }
    else
    {
        return nullptr;
    }
    // The margin belongs to the library shape, so it can be set only once init or setData has made
    // one.
    shape->getBulletShape()->setMargin(cPhysicsMeshManager::kCollisionMargin);
    return shape;
}

} // namespace

cPhysicsMeshManager::~cPhysicsMeshManager()
{
    // After this the cache is empty and mRetired holds only entries whose shapes still have users.
    flush();
    if (!mRetired.empty())
    {
        // A body outlived every world; leaving its shape is safer than freeing what it collides with.
        cLogger::logInternal(eLogSeverity::CodeWarning, kCategory,
                             "%d physics shapes still in use at shutdown", static_cast<int>(mRetired.size()));
        for (std::unique_ptr<cPhysicsMeshEntry>& entry : mRetired)
            entry.release();
    }
}

// "Data/Crate.xml" at scale 1 becomes "data/crate.xml1.000000000000". A null name is treated as an
// empty one.
void cPhysicsMeshManager::makeKeyText(const char* name, float scale, std::string& key)
{
    // The longest finite float takes a sign, 39 digits, a point and 12 decimals, 53 characters in
    // all, so 64 are enough.
    char digits[64];
    key.clear();
    key.reserve((name ? std::strlen(name) : 0) + sizeof(digits));
    key.append(name ? name : "");
    // Lowers only the ASCII letters, so the key does not depend on the locale; other bytes pass
    // unchanged.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // Fixed notation with 12 decimals, as "%.12f" gives it, but the same under every locale.
    const auto [end, error] = std::to_chars(digits, digits + sizeof(digits), static_cast<double>(scale),
                                            std::chars_format::fixed, kScaleDigits);
    if (error == std::errc())
        key.append(digits, end);
}

// Gives the same value that loadMesh and addMesh compute for their lookups, as all three hash the
// text from makeKeyText.
uint32_t cPhysicsMeshManager::getHash(const char* name, float scale)
{
    std::string key;
    makeKeyText(name, scale, key);
    return platform::murmurHash2A(key.data(), key.size());
}

// The hash only picks the slot; the full key text is then compared, so two names with equal hashes
// are not mixed up.
cPhysicsMeshEntry* cPhysicsMeshManager::findEntry(uint32_t hash, const std::string& keyText) const
{
    const auto slot = mCache.find(hash);
    if (slot == mCache.end())
        return nullptr;
    for (const std::unique_ptr<cPhysicsMeshEntry>& entry : slot->second)
        if (entry->mKey == keyText)
            return entry.get();
    return nullptr;
}

// Keeps at most one entry for a key. A new entry with a known key takes the old one's place, so
// later lookups find the newest.
void cPhysicsMeshManager::storeEntry(uint32_t hash, std::unique_ptr<cPhysicsMeshEntry> entry)
{
    std::vector<std::unique_ptr<cPhysicsMeshEntry>>& slot = mCache[hash];
    for (std::unique_ptr<cPhysicsMeshEntry>& held : slot)
    {
        if (held->mKey == entry->mKey)
        {
            // Bodies made from the replaced entry may still use its shape.
            mRetired.push_back(std::move(held));
            held = std::move(entry);
            return;
        }
    }
    // Reached for a new slot, or when the slot holds only other keys with the same hash.
    slot.push_back(std::move(entry));
}

cPhysicsMeshEntry* cPhysicsMeshManager::loadMesh(const char* file, float scale, bool unique)
{
    if (!file)
        return nullptr;
    // Every body and piece of debris made from a cached mesh looks it up here: the key is built in
    // room kept from the last lookup and copied only for a new entry.
    makeKeyText(file, scale, mKeyScratch);
    const uint32_t hash = platform::murmurHash2A(mKeyScratch.data(), mKeyScratch.size());
    // A unique load skips the search but is still stored under the same key, so the next ordinary
    // load of this file and scale returns the new entry.
    if (!unique)
    {
        if (cPhysicsMeshEntry* cached = findEntry(hash, mKeyScratch))
            return cached;
    }
    const std::string keyText = mKeyScratch;
    sPhysicsBodyInfo info;
    std::unique_ptr<BulletShape> shape(parseMesh(file, scale, info));
    // Nothing is stored for a failure, so each later call for the same file tries again.
    if (!shape)
        return nullptr;
    auto entry = std::make_unique<cPhysicsMeshEntry>(file, std::move(shape), scale);
    entry->mKey = keyText;
    entry->mWalkable = info.walkable;
    entry->mFriction = info.friction;
    entry->mRestitution = info.restitution;
    entry->mRollingFriction = info.rollingFriction;
    if (info.pivot.given)
    {
        entry->mPivotOffset = info.pivot.offset;
        entry->mHasPivotOffset = true;
    }
    // Taken before the move, which empties entry; the object itself stays at the same address
    // under the cache's ownership.
    cPhysicsMeshEntry* result = entry.get();
    storeEntry(hash, std::move(entry));
    return result;
}

cPhysicsMeshEntry* cPhysicsMeshManager::addMesh(BulletShape* shape, const char* name, bool walkable)
{
    if (!shape || !name)
        return nullptr;
    std::string keyText;
    // The scale is fixed at 1, so an ordinary loadMesh of this name at scale 1 finds the entry
    // without reading a file.
    makeKeyText(name, 1.0f, keyText);
    const uint32_t hash = platform::murmurHash2A(keyText.data(), keyText.size());
    if (cPhysicsMeshEntry* cached = findEntry(hash, keyText))
        return cached;
    // Ownership of shape passes here and not before: on the earlier returns the caller still owns
    // it. The surface values stay at the entry's defaults.
    auto entry = std::make_unique<cPhysicsMeshEntry>(name, std::unique_ptr<BulletShape>(shape), 1.0f);
    entry->mKey = keyText;
    entry->mWalkable = walkable;
    cPhysicsMeshEntry* result = entry.get();
    storeEntry(hash, std::move(entry));
    return result;
}

// Unused entries are destroyed within this call, so an entry pointer kept from loadMesh or addMesh
// outlives it only while its shape has users.
void cPhysicsMeshManager::flush()
{
    // The moves leave null pointers in the slots, which findEntry would dereference, so the cache
    // is cleared straight after.
    for (auto& [hash, slot] : mCache)
        for (std::unique_ptr<cPhysicsMeshEntry>& entry : slot)
            mRetired.push_back(std::move(entry));
    mCache.clear();
    reapRetired();
}

void cPhysicsMeshManager::reapRetired()
{
    // A world dies while another world's bodies may still collide with a shared shape.
    std::vector<std::unique_ptr<cPhysicsMeshEntry>> inUse;
    for (std::unique_ptr<cPhysicsMeshEntry>& entry : mRetired)
        if (entry->getShape() && entry->getShape()->getUserCount() > 0)
            inUse.push_back(std::move(entry));
    // Entries not moved to inUse are destroyed here, when the old list is replaced.
    mRetired = std::move(inUse);
}

BulletShape* cPhysicsMeshManager::parseMesh(const char* file, float scale, sPhysicsBodyInfo& info)
{
    cFileManager* files = cFileManager::mSingleton;
    if (!file || !files)
        return nullptr;
    const shared_ptr<cFile> description = files->load(file);
    if (description->getState() != eFileState::Loaded || !description->getData())
        return nullptr;
    std::string dir;
    std::string base;
    cFileManager::splitPath(cFileManager::cleanPath(file), &dir, &base, nullptr);
    // Without a directory no slash is added, as the path would then begin at the root.
    const std::string phyPath = (dir.empty() ? std::string() : dir + "/") + base + ".phy";
    // The cooked geometry is optional: without it the description alone makes the shape.
    const shared_ptr<cFile> phy = files->load(phyPath.c_str(), false);
    const bool havePhy = phy->getState() == eFileState::Loaded && phy->getData();
    // The pointers lead into the loaded files; description and phy hold those until the call
    // returns.
    return parseMeshData(reinterpret_cast<const char*>(description->getData()), description->getSize(),
                         havePhy ? phy->getData() : nullptr, havePhy ? phy->getSize() : 0, phyPath.c_str(),
                         scale, info);
}

// info is filled before the shapes are built, so it may have changed even when the result is null.
// The caller owns the returned shape.
BulletShape* cPhysicsMeshManager::parseMeshData(const char* xml, size_t xmlSize, const uint8_t* phy,
                                                size_t phySize, const char* phyPath, float scale,
                                                sPhysicsBodyInfo& info)
{
    // pugixml parses in place, and the loaded file may be shared, so it works on a copy.
    std::vector<char> text(xml, xml + xmlSize);
    // In-place parsing leaves the document pointing into text, so text is declared first and
    // destroyed last.
    pugi::xml_document document;
    if (text.empty() || !document.load_buffer_inplace(text.data(), text.size()))
        return nullptr;
    sPhyGeometry geometry;
    // A failed read is not an error yet: a description of boxes and spheres still builds, and
    // buildShape reports the lack when a shape needs the triangles.
    if (phy && phySize)
        geometry.present = readPhyMesh(phy, phySize, geometry.vertices, geometry.indices,
                                       geometry.vertexCount, geometry.indexCount);
    const pugi::xml_node body = document.child("Body");
    if (!body)
        return nullptr;
    readBodyInfo(body, info);

    std::vector<std::unique_ptr<BulletShape>> shapes;
    bool firstPlaced = false;
    for (const pugi::xml_node node : body.children("Shape"))
    {
        // Mass grows in step with the scale, not with the volume: 10 at scale 2 gives 20. The
        // substitute mass for unique shapes is not scaled.
        float mass = floatAttribute(node, "mass", 0.0f) * scale;
        if (mass <= 0.0f && mUniqueShape)
            mass = kUniqueShapeMass;
        bool failed = false;
        std::unique_ptr<BulletShape> shape = buildShape(node, geometry, phyPath, scale, mass, failed);
        // Shapes built so far are freed by their unique_ptrs.
        if (failed)
            return nullptr;
        if (!shape)
            continue;
        // Only the first shape's placement is kept, because it matters only when that shape stays
        // the sole one.
        if (shapes.empty())
            firstPlaced = readPlacement(node, scale).placed;
        shapes.push_back(std::move(shape));
    }
    if (shapes.empty())
        return nullptr;

    BulletShape* result = nullptr;
    // A lone shape is returned as it is when it sits at the origin or when geometry was read. A
    // lone box at x = 1 without geometry goes into a compound, which keeps its offset.
    if (shapes.size() == 1 && (!firstPlaced || geometry.present))
    {
        result = shapes.front().release();
    }
    else
    {
        auto* compound = new BulletShapeCompound();
        compound->init(btTransform::getIdentity(), nullptr, 0.0f);
        for (std::unique_ptr<BulletShape>& shape : shapes)
        {
            BulletShape* child = shape.release();
            compound->AddShapeToCompound(child);
            // The compound deletes the children's library shapes; each is deleted once.
            child->clearBulletShape();
        }
        result = compound;
    }
    // The material is set on the outermost shape; for a compound the children get none here.
    result->setMaterial(materialCode(body.attribute("material").value()));
    return result;
}

bool cPhysicsMeshManager::loadPhyMesh(const char* file, btVector3*& vertices, int*& indices, int& vertexCount,
                                      int& indexCount)
{
    cFileManager* files = cFileManager::mSingleton;
    if (!file || !files)
        return false;
    // phy keeps the bytes alive while readPhyMesh copies them into the new arrays.
    const shared_ptr<cFile> phy = files->load(file);
    if (phy->getState() != eFileState::Loaded || !phy->getData() || phy->getSize() == 0)
        return false;
    return readPhyMesh(phy->getData(), phy->getSize(), vertices, indices, vertexCount, indexCount);
}

// The layout is 8 skipped bytes, the index count, the indices, the vertex count, then three floats
// a vertex. One triangle with 3 vertices takes 8 + 4 + 12 + 4 + 36 = 64 bytes.
bool cPhysicsMeshManager::readPhyMesh(const uint8_t* data, size_t size, btVector3*& vertices, int*& indices,
                                      int& vertexCount, int& indexCount)
{
    if (!data || size == 0)
        return false;
    cByteReader reader(data, size);
    reader.skip(kPhyHeaderSize);
    const int32_t indexTotal = reader.readI32();
    // The count is tested before it sizes anything, since a negative one would turn into a huge
    // size in the cast below.
    if (!reader.ok() || indexTotal < 0 || !reader.canHold(static_cast<uint64_t>(indexTotal), sizeof(int32_t)))
        return false;
    const uint8_t* indexBytes = reader.readSpan(static_cast<size_t>(indexTotal) * sizeof(int32_t));
    const int32_t vertexTotal = reader.readI32();
    constexpr size_t kVertexBytes = 3 * sizeof(float);
    if (!reader.ok() || vertexTotal < 0 || !reader.canHold(static_cast<uint64_t>(vertexTotal), kVertexBytes))
        return false;
    const uint8_t* vertexBytes = reader.readSpan(static_cast<size_t>(vertexTotal) * kVertexBytes);
    // Last failing return. Nothing has been allocated up to here, so the outputs keep their old
    // values on failure and no array needs freeing.
    if (!reader.ok())
        return false;

    // At least one element is allocated, so success gives pointers that are not null even for a
    // count of 0.
    indices = new int[indexTotal > 0 ? indexTotal : 1];
    for (int32_t i = 0; i < indexTotal; ++i)
        indices[i] = static_cast<int>(cByteReader::loadU32(indexBytes + i * sizeof(int32_t)));
    vertices = new btVector3[vertexTotal > 0 ? vertexTotal : 1];
    for (int32_t i = 0; i < vertexTotal; ++i)
    {
        const uint8_t* at = vertexBytes + i * kVertexBytes;
        vertices[i].setValue(cByteReader::loadFloat(at), cByteReader::loadFloat(at + 4),
                             cByteReader::loadFloat(at + 8));
        vertices[i].setW(0.0f);
    }
    indexCount = indexTotal;
    vertexCount = vertexTotal;
    return true;
}

} // namespace Tovk
