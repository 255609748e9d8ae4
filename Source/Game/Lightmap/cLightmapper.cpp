/*
 * Draws soft shadows into a lightmap seen from above, and decals into the scene, as batches of
 * textured quads. Slots and templates are read once from JSON; a new record copies its size and
 * texture corners from a template, and callers then move it by id. update() sets the covered area,
 * the world-to-lightmap transform and the eye position, so it has to run before the frame's
 * drawing. The pipeline starts drawing through two registered commands, which reach the current
 * instance through the singleton. Shadows and decals share one index buffer and one scratch list.
 */
#include "Game/Lightmap/cLightmapper.h"

#include "Core/engine/cGameEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/files/cFile.h"
#include "Core/files/cFileManager.h"
#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderRoot.h"
#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/pipelines/PipelineResource.h"
#include "r3d-bgfx/renderer/Renderer.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/shaders/ShaderContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

constexpr const char* kLogCategory = "Lightmapper";
constexpr unsigned kVerticesPerQuad = 4;
constexpr unsigned kIndicesPerQuad = 6;
// In radians. A template's Rotation counts these, so Rotation 3 stands for 270 degrees.
constexpr float kQuarterTurn = 1.5707963f;

/// The pipeline commands are registered once per process; every lightmapper made afterwards draws
/// through the same entries.
bool gCommandsRegistered = false;

} // namespace

cLightmapper::cLightmapper()
{
    if (!gCommandsRegistered)
    {
        r3dBgfx::PipelineResource::registerCommand("DrawTerrainLightmap", nullptr, &LightmapCmdProcessFunc);
        r3dBgfx::PipelineResource::registerCommand("DrawTerrainDecal", nullptr, &DecalCmdProcessFunc);
        gCommandsRegistered = true;
    }

    Tovk::cRenderRoot* root = Tovk::cRenderRoot::mSingleton;
    mLightmapMaterial = Tovk::cRenderResMaterial(kLightmapMaterial, 0);
    const Tovk::cRenderResTexture sheet(kSheetTexture, 0);
    mDecalMaterial = Tovk::cRenderResMaterial(kDecalMaterial, 0);
    // Without a render root nothing is loaded here; drawing therefore checks that each material
    // handle resolves before it binds it.
    if (root)
    {
        root->loadResource(mLightmapMaterial);
        root->loadResource(sheet);
        root->loadResource(mDecalMaterial);
    }
    mLightmapMaterial.setTexture("castersMap", sheet, 0, true);

    // Five floats, 20 bytes: ground x and z, u, v, strength. writeCasterQuad writes exactly this
    // order, so the two must change together.
    mCasterDecl.begin()
        .add(bgfx::Attrib::Position, 2, bgfx::AttribType::Float)
        .add(bgfx::Attrib::TexCoord0, 2, bgfx::AttribType::Float)
        .add(bgfx::Attrib::TexCoord1, 1, bgfx::AttribType::Float)
        .end();
    // 24 bytes: five floats, then four colour bytes that the shader receives scaled to 0..1.
    // drawDecals copies the two parts by hand in this order.
    mDecalDecl.begin()
        .add(bgfx::Attrib::Position, 3, bgfx::AttribType::Float)
        .add(bgfx::Attrib::TexCoord0, 2, bgfx::AttribType::Float)
        .add(bgfx::Attrib::Color0, 4, bgfx::AttribType::Uint8, true)
        .end();
    // The caster layout with two more floats, 28 bytes in all. TexCoord1 holds the strength first
    // and then the point's x and z, so the first five floats can come straight from
    // writeCasterQuad.
    mGroupDecl.begin()
        .add(bgfx::Attrib::Position, 2, bgfx::AttribType::Float)
        .add(bgfx::Attrib::TexCoord0, 2, bgfx::AttribType::Float)
        .add(bgfx::Attrib::TexCoord1, 3, bgfx::AttribType::Float)
        .end();

    createBgfxResources();
    // Slots come first, because loadTemplates turns each slot name into an index into mSlots.
    loadSlots();
    loadTemplates();
    if (Tovk::cGameEngine* engine = Tovk::cGameEngine::mSingleton)
        engine->mDeviceResetEvent.addNonManagedHandler(
            Tovk::cEvent<bool>::tDelegate(this, &cLightmapper::onDeviceReset));
}

cLightmapper::~cLightmapper()
{
    // The delegate has to match the one added in the constructor; left registered, it would call
    // into a destroyed object at the next device reset.
    if (Tovk::cGameEngine* engine = Tovk::cGameEngine::mSingleton)
        engine->mDeviceResetEvent.removeHandler(
            Tovk::cEvent<bool>::tDelegate(this, &cLightmapper::onDeviceReset));
    destroyBgfxResources();
}

void cLightmapper::createBgfxResources()
{
    // Two vec4, one for each row of mTransform.
    mUVTransformUniform = bgfx::createUniform(kUVTransformUniform, bgfx::UniformType::Vec4, 2);
    // bgfx takes over this memory with createIndexBuffer and releases it itself, so there is no
    // matching free here.
    const bgfx::Memory* memory = bgfx::alloc(kMaxQuads * kIndicesPerQuad * sizeof(uint16_t));
    auto* indices = reinterpret_cast<uint16_t*>(memory->data);
    for (unsigned q = 0; q < kMaxQuads; ++q)
    {
        // Quad 1 starts at vertex 4 and gets the indices 4, 5, 6, 6, 7, 4. The indices are 16 bits
        // wide, so kMaxQuads times four must not exceed 65536.
        const uint16_t first = uint16_t(q * kVerticesPerQuad);
        const uint16_t quad[kIndicesPerQuad] = {
            first, uint16_t(first + 1), uint16_t(first + 2), uint16_t(first + 2), uint16_t(first + 3), first};
        std::memcpy(indices + q * kIndicesPerQuad, quad, sizeof(quad));
    }
    mQuadIndices = bgfx::createIndexBuffer(memory);
}

void cLightmapper::destroyBgfxResources()
{
    // After a lost device the layer has forgotten the old handles; they are only dropped then.
    if (bgfx::isValid(mQuadIndices))
        bgfx::destroyIndexBuffer(mQuadIndices);
    if (bgfx::isValid(mUVTransformUniform))
        bgfx::destroyUniform(mUVTransformUniform);
    // Invalid handles make a second call do nothing, as both destroy calls above test the handle
    // first.
    mQuadIndices = {bgfx::kInvalidHandle};
    mUVTransformUniform = {bgfx::kInvalidHandle};
}

void cLightmapper::onDeviceReset(bool lost)
{
    // The event comes with true when the device goes and with false when it is back; only then can
    // new resources be made.
    if (lost)
        return;
    // Dropped, not destroyed: the numbers belong to the former device and might by now name
    // something else.
    mQuadIndices = {bgfx::kInvalidHandle};
    mUVTransformUniform = {bgfx::kInvalidHandle};
    createBgfxResources();
}

// ---- Slots and templates ------------------------------------------------------------------------

namespace
{

/// The file's bytes, zero-terminated in a buffer of their own for the in-place parse; empty when
/// the file is missing.
std::vector<char> loadText(const char* path)
{
    std::vector<char> text;
    Tovk::cFileManager* files = Tovk::cFileManager::mSingleton;
    if (!files)
        return text;
    const Tovk::shared_ptr<Tovk::cFile> file = files->load(path);
    if (!file || !file->getData() || file->getSize() == 0)
        return text;
    // The copy outlives the cFile, which is released on return, and gives the parser bytes it may
    // write to.
    text.assign(file->getData(), file->getData() + file->getSize());
    // The terminator counts in size(), which is why both callers pass size() - 1 as the length.
    text.push_back('\0');
    return text;
}

float element(const json_node& array, int index)
{
    return array.child(index).value_float(0.0f);
}

} // namespace

void cLightmapper::loadSlots()
{
    mSlots.clear();
    std::vector<char> text = loadText(kSlotsFile);
    if (text.empty())
        return;
    json_doc doc;
    // The parse works inside text, so text is declared before doc and stays alive until the last
    // node has been read. Names that are kept go into strings of their own.
    const json_node root = doc.parse_buffer_inplace(text.data(), unsigned(text.size() - 1));
    if (!root)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "Cannot parse Soft_Shadows.json");
        return;
    }
    const json_node image = root.child("Image");
    // A missing image size counts as 1, which means that the layer positions are taken as
    // fractions of the sheet already.
    const float width = image.child("width") ? image.child("width").value_float(0.0f) : 1.0f;
    const float height = image.child("height") ? image.child("height").value_float(0.0f) : 1.0f;
    for (json_node layer = root.child("Layers").first_child(); layer; layer = layer.next_sibling())
    {
        // A repeated name is logged but the slot is still added. getSlotID returns the first
        // match, so templates keep using the earlier one.
        if (getSlotID(layer.name()) >= 0)
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                       "Soft_Shadows.json Name already used '%s'", layer.name());
        const json_node position = layer.child("posLeftBottom");
        const json_node size = layer.child("size");
        const float x = element(position, 0);
        const float y = element(position, 1);
        sSlot slot;
        slot.mName = layer.name();
        // Pixels become fractions of the sheet: with a width of 1024, a left edge at 256 and a
        // size of 128 give mLeft 0.25 and mRight 0.375.
        slot.mLeft = x / width;
        slot.mBottom = y / height;
        slot.mRight = (x + element(size, 0)) / width;
        slot.mTop = (y + element(size, 1)) / height;
        mSlots.push_back(slot);
    }
}

// Needs mSlots filled. The stored index is a position in that list, so reloading the slots alone
// could leave templates pointing at the wrong picture.
void cLightmapper::loadTemplates()
{
    mTemplates.clear();
    std::vector<char> text = loadText(kTemplatesFile);
    if (text.empty())
        return;
    json_doc doc;
    const json_node root = doc.parse_buffer_inplace(text.data(), unsigned(text.size() - 1));
    if (!root)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "Cannot parse Soft_Shadows_Templates.json");
        return;
    }
    for (json_node entry = root.first_child(); entry; entry = entry.next_sibling())
    {
        sCasterTemplate tmpl;
        tmpl.mName = entry.name();
        const char* slotName = entry.child("Slot").text();
        tmpl.mSlot = getSlotID(slotName);
        // The template is kept with slot -1: its name still resolves and records can be made from
        // it, but updateFromTemplate gives them no picture.
        if (tmpl.mSlot < 0)
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                       "Soft_Shadows_Templates.json: invalid slot '%s'", slotName);
        const json_node size = entry.child("Size");
        const json_node offset = entry.child("Offset");
        tmpl.mSizeX = element(size, 0);
        tmpl.mSizeY = element(size, 1);
        tmpl.mOffsetX = element(offset, 0);
        tmpl.mOffsetY = element(offset, 1);
        tmpl.mRotation = entry.child("Rotation").value_int(0);
        tmpl.mFlipU = entry.child("FlipU").value_bool();
        const json_node useOrientation = entry.child("UseOrientation");
        // Turning with the object is the default; a template has to say false to stay aligned with
        // the world axes.
        tmpl.mUseOrientation = useOrientation ? useOrientation.value_bool() : true;
        mTemplates.push_back(tmpl);
    }
}

int cLightmapper::getSlotID(const char* name) const
{
    // A linear search in file order. A null name matches nothing and ends in -1, the same answer
    // as for an unknown name.
    for (size_t i = 0; i < mSlots.size(); ++i)
        if (name && mSlots[i].mName == name)
            return int(i);
    return -1;
}

int cLightmapper::getTemplateID(const char* name) const
{
    for (size_t i = 0; i < mTemplates.size(); ++i)
        if (name && mTemplates[i].mName == name)
            return int(i);
    return -1;
}

// ---- Records ---------------------------------------------------------------------------------------

void cLightmapper::updateFromTemplate(sProjectedRect& rect, int templateIndex) const
{
    // The index is not checked here; callers pass only what getTemplateID returned after ruling
    // out -1.
    const sCasterTemplate& tmpl = mTemplates[size_t(templateIndex)];
    rect.mHalfSizeX = tmpl.mSizeX * 0.5f;
    rect.mHalfSizeY = tmpl.mSizeY * 0.5f;
    rect.mOffsetX = tmpl.mOffsetX;
    rect.mOffsetY = tmpl.mOffsetY;
    // The distance from the record's position to the corner at plus half size, offset included:
    // half sizes 3 and 4 without an offset give 5. drawLightmap widens its area test by this
    // value.
    rect.mRadius = std::sqrt((rect.mHalfSizeX + rect.mOffsetX) * (rect.mHalfSizeX + rect.mOffsetX) +
                             (rect.mHalfSizeY + rect.mOffsetY) * (rect.mHalfSizeY + rect.mOffsetY));
    rect.mUseOrientation = tmpl.mUseOrientation;
    // Identity axes, set once here, since updateShadowCaster leaves the axes alone for such a
    // record.
    if (!rect.mUseOrientation)
    {
        rect.mM00 = 1.0f;
        rect.mM01 = 0.0f;
        rect.mM10 = 0.0f;
        rect.mM11 = 1.0f;
    }

    // A template whose slot does not exist has no picture: all four corners sample the sheet's
    // bottom-left texel, which the sheet keeps empty.
    if (tmpl.mSlot < 0 || size_t(tmpl.mSlot) >= mSlots.size())
    {
        std::memset(rect.mUV, 0, sizeof(rect.mUV));
        return;
    }
    // From here the slot is handled as a centre and two half extents, so that turning and
    // mirroring only change the signs of the corners.
    const sSlot& slot = mSlots[size_t(tmpl.mSlot)];
    const float cu = (slot.mLeft + slot.mRight) * 0.5f;
    const float cv = (slot.mBottom + slot.mTop) * 0.5f;
    const float hu = (slot.mRight - slot.mLeft) * 0.5f;
    const float hv = (slot.mTop - slot.mBottom) * 0.5f;
    const float angle = float(tmpl.mRotation) * kQuarterTurn;
    // Whole quarter turns: rounded so that the corners land exactly on the slot's edges.
    const float s = std::round(std::sin(angle));
    const float c = std::round(std::cos(angle));
    // Corner signs in the order in which writeCasterQuad and drawDecals list the corners: left
    // top, left bottom, right bottom, right top in the record's own x and y. Changing the order in
    // one place would twist the picture.
    static constexpr float kT[4] = {1.0f, 1.0f, -1.0f, -1.0f};
    static constexpr float kW[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    // Corner 0 has t = 1 and w = -1. Rotation 0 (s = 0, c = 1) puts it at the slot's mRight and
    // mBottom; Rotation 1 (s = 1, c = 0) moves it to mRight and mTop. The flip is applied to t
    // before the turn, so it mirrors the picture along its own axis whatever the rotation.
    for (int k = 0; k < 4; ++k)
    {
        const float t = tmpl.mFlipU ? -kT[k] : kT[k];
        const float w = kW[k];
        rect.mUV[k][0] = cu + hu * (c * t - s * w);
        rect.mUV[k][1] = cv + hv * (s * t + c * w);
    }
}

// Shared by casters and decals. The returned id is an index into the list and stays valid while
// the list grows, but a pointer to a record does not, because emplace_back may move them all.
int cLightmapper::createProjectedRect(std::vector<sProjectedRect>& list, const char* templateName)
{
    const int templateIndex = getTemplateID(templateName);
    if (templateIndex < 0)
        return -1;
    size_t index = 0;
    // Takes the first freed entry before growing: if entry 1 of three is free, the new id is 1. An
    // id must therefore be forgotten once destroyed, as it may soon name another record.
    while (index < list.size() && list[index].mTemplate >= 0)
        ++index;
    if (index == list.size())
        list.emplace_back();
    sProjectedRect& rect = list[index];
    // Clears what the entry's former user left behind, such as position, opacity or sprite mode,
    // before the template fills in its part.
    rect = sProjectedRect();
    rect.mTemplate = templateIndex;
    updateFromTemplate(rect, templateIndex);
    return int(index);
}

namespace
{

// Turns an id into a record, or null if it is negative, past the end or freed. The update and
// destroy calls can thus take the -1 of a failed create and do nothing.
template <class T> T* record(std::vector<T>& list, int id)
{
    if (id < 0 || size_t(id) >= list.size() || list[size_t(id)].mTemplate < 0)
        return nullptr;
    return &list[size_t(id)];
}

} // namespace

int cLightmapper::createShadowCaster(const char* templateName)
{
    return createProjectedRect(mShadowCasters, templateName);
}

void cLightmapper::destroyShadowCaster(int id)
{
    // Only marks the entry as free; erasing it would shift the ids of the records behind it.
    if (sProjectedRect* rect = record(mShadowCasters, id))
        rect->mTemplate = -1;
}

void cLightmapper::updateShadowCaster(int id, const float* matrix, float opacity)
{
    sProjectedRect* rect = record(mShadowCasters, id);
    if (!rect || !matrix)
        return;
    // The matrix holds four floats per axis with the translation last, so 12 and 14 are world x
    // and z. The height at 13 is not used, as the lightmap is flat.
    rect->mPosX = matrix[12];
    rect->mPosZ = matrix[14];
    if (rect->mUseOrientation)
    {
        // Ground parts of the object's x axis (0 and 2) and z axis (8 and 10). They are not
        // normalised, so scale carries over and a tilted axis shortens the shadow.
        rect->mM00 = matrix[0];
        rect->mM01 = matrix[2];
        rect->mM10 = matrix[8];
        rect->mM11 = matrix[10];
    }
    rect->mOpacity = opacity;
}

int cLightmapper::createDecal(const char* templateName, unsigned color)
{
    const int id = createProjectedRect(mDecals, templateName);
    // Read as 0xRRGGBB. The top byte is ignored when drawing, where alpha comes from the opacity
    // instead.
    if (id >= 0)
        mDecals[size_t(id)].mColor = color;
    return id;
}

void cLightmapper::destroyDecal(int id)
{
    if (sProjectedRect* rect = record(mDecals, id))
        rect->mTemplate = -1;
}

void cLightmapper::updateDecal(int id, const Tovk::vec3& position, const Tovk::vec3& direction, float opacity)
{
    sProjectedRect* rect = record(mDecals, id);
    if (!rect)
        return;
    rect->mPosX = position.x;
    rect->mPosZ = position.z;
    rect->mHeight = position.y + kDecalLift;
    const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // A straight up or down direction has no ground heading; the decal keeps the one it had.
    if (length > 0.0f)
    {
        // The record's x axis follows the heading and its y axis lies at a right angle to it. A
        // direction with x = 3 and z = 4 gives the axes (0.6, 0.8) and (0.8, -0.6).
        const float dx = direction.x / length;
        const float dz = direction.z / length;
        rect->mM00 = dx;
        rect->mM01 = dz;
        rect->mM10 = dz;
        rect->mM11 = -dx;
    }
    rect->mOpacity = opacity;
    // The last update decides the mode, so one decal can switch between lying flat and facing the
    // camera.
    rect->mSprite = false;
}

void cLightmapper::updateDecalSprite(int id, const Tovk::vec3& position, float opacity)
{
    sProjectedRect* rect = record(mDecals, id);
    if (!rect)
        return;
    rect->mPosX = position.x;
    rect->mPosZ = position.z;
    rect->mHeight = position.y + kDecalLift;
    rect->mOpacity = opacity;
    // The ground axes are left as they are; drawing ignores them in this mode, and a later
    // updateDecal with a vertical direction falls back on them.
    rect->mSprite = true;
}

int cLightmapper::createShadowCasterGroup(const char* templateName, Tovk::vec2* points, unsigned count)
{
    const int templateIndex = getTemplateID(templateName);
    // An empty group cannot be stored, because an empty point list is what marks an entry as free.
    if (count == 0 || !points || templateIndex < 0)
        return -1;
    size_t index = 0;
    while (index < mGroups.size() && !mGroups[index].mPoints.empty())
        ++index;
    if (index == mGroups.size())
        mGroups.emplace_back();
    sShadowCasterGroup& group = mGroups[index];
    group = sShadowCasterGroup();
    group.mTemplate = templateIndex;
    // One size, offset and set of texture corners serves the whole group; only the position
    // differs from point to point.
    updateFromTemplate(group, templateIndex);
    group.mPoints.assign(points, points + count);
    // The box encloses the points, whose y holds world z. Points (0, 2) and (4, 6) give the centre
    // (2, 4) and half extents of 2 and 2, which drawGroups uses to skip a whole group with one
    // test.
    float minX = points[0].x, maxX = points[0].x, minZ = points[0].y, maxZ = points[0].y;
    for (unsigned i = 1; i < count; ++i)
    {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minZ = std::min(minZ, points[i].y);
        maxZ = std::max(maxZ, points[i].y);
    }
    group.mCenterX = (minX + maxX) * 0.5f;
    group.mCenterZ = (minZ + maxZ) * 0.5f;
    group.mBoxHalfX = (maxX - minX) * 0.5f;
    group.mBoxHalfZ = (maxZ - minZ) * 0.5f;
    return int(index);
}

void cLightmapper::destroyShadowCasterGroup(int id)
{
    if (id >= 0 && size_t(id) < mGroups.size())
    {
        // Emptying the list frees the entry for reuse and makes drawGroups pass over it; the ids
        // of the other groups stay as they were.
        mGroups[size_t(id)].mPoints.clear();
        mGroups[size_t(id)].mPoints.shrink_to_fit();
    }
}

// ---- Following the camera ------------------------------------------------------------------------

void cLightmapper::update(Tovk::cRenderNodeCamera* camera)
{
    if (!camera)
        return;
    float ox = 0.0f, oy = 0.0f, oz = 0.0f, dx = 0.0f, dy = 0.0f, dz = 0.0f;
    // The ray through the middle of the screen, as an origin and a direction.
    camera->unproject(0.5f, 0.5f, &ox, &oy, &oz, &dx, &dy, &dz);
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length > 0.0f)
    {
        // The length includes dy, so a steep view reaches less far over the ground: (0, -4, 3)
        // gives dz = 0.6 and puts the centre 0.6 times kFollowDistance ahead. dy itself is not
        // needed any more.
        dx /= length;
        dz /= length;
    }
    const float x = ox + dx * kFollowDistance;
    const float z = oz + dz * kFollowDistance;
    Tovk::vec2 corners[4] = {{x - kFollowDistance, z - kFollowDistance},
                             {x - kFollowDistance, z + kFollowDistance},
                             {x + kFollowDistance, z - kFollowDistance},
                             {x + kFollowDistance, z + kFollowDistance}};
    // The corner order matters to the overload: 0 and 1 share one x side, 2 and 3 the other, and
    // the even ones have the smaller z.
    update(corners);
    // Only this overload stores the eye; after a call with bare corners, sprites keep facing the
    // previous one.
    mEyePos = camera->getEyePos();
}

void cLightmapper::update(Tovk::vec2* c)
{
    // Smallest x, smallest z, largest x, largest z in world axes, for the coarse test in isInArea;
    // the turned frame is worked out separately below.
    mArea[0] = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    mArea[1] = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    mArea[2] = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    mArea[3] = std::max({c[0].y, c[1].y, c[2].y, c[3].y});

    // The lightmap's axis follows the square's sides, so that a turned square still fills it.
    float axisI = (c[1].x - c[0].x) + (c[3].x - c[2].x) + (c[1].y - c[3].y) + (c[0].y - c[2].y);
    // Sums all four sides, so no single corner decides the heading. For an unturned square of side
    // L this gives axisI = 0 and axisE = 4L, normalised to 0 and 1: u then runs along world z and
    // v against world x. The corners must not coincide, as the length divides both.
    float axisE = (c[1].y - c[0].y) + (c[3].y - c[2].y) - (c[1].x - c[3].x) - (c[0].x - c[2].x);
    const float axisLength = std::sqrt(axisI * axisI + axisE * axisE);
    axisI /= axisLength;
    axisE /= axisLength;

    float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    for (int k = 0; k < 4; ++k)
    {
        // The corners in the turned frame; mTransform below applies the same two formulas to world
        // positions.
        const float x = axisE * c[k].y + axisI * c[k].x;
        const float z = axisI * c[k].y - axisE * c[k].x;
        minX = k == 0 ? x : std::min(minX, x);
        maxX = k == 0 ? x : std::max(maxX, x);
        minZ = k == 0 ? z : std::min(minZ, z);
        maxZ = k == 0 ? z : std::max(maxZ, z);
    }
    const float centreX = (minX + maxX) * 0.5f;
    // The margin widens the frame on both sides, so the width grows by twice kAreaMargin.
    const float halfX = kAreaMargin + (maxX - minX) * 0.5f;
    const float widthX = 2.0f * halfX;
    const float centreZ = (minZ + maxZ) * 0.5f;
    const float halfZ = kAreaMargin + (maxZ - minZ) * 0.5f;
    const float widthZ = 2.0f * halfZ;

    // Whole texels of the lightmap grid, so that the shadows do not shimmer as the camera moves.
    const float texelX = widthX / kTexelsU;
    const float texelZ = widthZ / kTexelsV;
    mTransform[0][0] = axisI / widthX;
    mTransform[0][1] = axisE / widthX;
    // Shifts the frame so that its lower edge lands on u = 0, after rounding that edge down to a
    // whole texel. With texels of 0.5, an edge at 10.3 becomes floor(20.6) * 0.5 = 10.0 and stays
    // there until the camera has moved it to 10.5.
    mTransform[0][2] = -texelX * std::floor((centreX - halfX) / texelX) / widthX;
    mTransform[0][3] = 0.0f;
    mTransform[1][0] = -axisE / widthZ;
    mTransform[1][1] = axisI / widthZ;
    mTransform[1][2] = -texelZ * std::floor((centreZ - halfZ) / texelZ) / widthZ;
    mTransform[1][3] = 0.0f;
}

// ---- Drawing -------------------------------------------------------------------------------------------

void cLightmapper::LightmapCmdProcessFunc(const r3dBgfx::PipelineCommand&, uint8_t view)
{
    // Looked up on each call, because the registration outlives any single lightmapper; with none
    // alive the command draws nothing.
    if (mSingleton)
        mSingleton->drawLightmap(view);
}

void cLightmapper::DecalCmdProcessFunc(const r3dBgfx::PipelineCommand&, uint8_t view)
{
    if (mSingleton)
        mSingleton->drawDecals(view);
}

bool cLightmapper::isInArea(float x, float z, float growX, float growZ) const
{
    const float centreX = (mArea[0] + mArea[2]) * 0.5f;
    const float centreZ = (mArea[1] + mArea[3]) * 0.5f;
    // Tests two boxes for overlap, edges included. With an area from 0 to 10, a caster at 11 with
    // radius 1.5 counts as inside, since 6 <= 5 + 1.5.
    return std::fabs(x - centreX) <= (mArea[2] - mArea[0]) * 0.5f + growX &&
           std::fabs(z - centreZ) <= (mArea[3] - mArea[1]) * 0.5f + growZ;
}

void cLightmapper::writeCasterQuad(float* out, const sProjectedRect& rect, float x, float z,
                                   float strength) const
{
    // Corners in the record's own frame, in the order the index buffer expects: triangles 0, 1, 2
    // and 2, 3, 0. The position comes as an argument, not from the record, so that a group can
    // write many quads from one record.
    const float lx[4] = {rect.mOffsetX - rect.mHalfSizeX, rect.mOffsetX - rect.mHalfSizeX,
                         rect.mOffsetX + rect.mHalfSizeX, rect.mOffsetX + rect.mHalfSizeX};
    const float ly[4] = {rect.mOffsetY + rect.mHalfSizeY, rect.mOffsetY - rect.mHalfSizeY,
                         rect.mOffsetY - rect.mHalfSizeY, rect.mOffsetY + rect.mHalfSizeY};
    for (int k = 0; k < 4; ++k)
    {
        *out++ = x + rect.mM00 * lx[k] + rect.mM10 * ly[k];
        *out++ = z + rect.mM01 * lx[k] + rect.mM11 * ly[k];
        *out++ = rect.mUV[k][0];
        *out++ = rect.mUV[k][1];
        *out++ = strength;
    }
}

bool cLightmapper::bindLightmapMaterial(uint8_t view)
{
    r3dBgfx::Resource* resource = r3dBgfx::Modules::resMan().resolveResHandle(mLightmapMaterial.getHandle());
    // The type test has to precede the static_cast in the return below, which does not check
    // anything itself.
    if (!resource || resource->getType() != r3dBgfx::ResourceTypes::Material)
        return false;
    static const unsigned context = unsigned(r3dBgfx::ShaderContext::getID("AO"));
    return r3dBgfx::Modules::renderer().setMaterial(view, static_cast<r3dBgfx::MaterialResource*>(resource),
                                                    nullptr, context, nullptr, 0, 0, nullptr);
}

void cLightmapper::setLightmapScissor(uint8_t view) const
{
    // A one-texel border stays clear, so that the terrain beyond the lightmap reads no shadow.
    const r3dBgfx::Renderer& renderer = r3dBgfx::Modules::renderer();
    const uint32_t width = renderer.getViewportWidth();
    const uint32_t height = renderer.getViewportHeight();
    // A 512 texel wide view gets the columns 1 to 510. The comparisons keep the unsigned
    // subtraction from wrapping in views of up to two texels.
    bgfx::setViewScissor(view, 1, 1, uint16_t(width > 2 ? width - 2 : 0),
                         uint16_t(height > 2 ? height - 2 : 0));
}

void cLightmapper::drawLightmap(uint8_t view)
{
    mLastCasterQuads = 0;
    mLastGroupQuads = 0;
    mLastSubmits = 0;
    // Makes bgfx keep the submission order in this view, so casters come before groups and batches
    // are not reordered.
    bgfx::setViewSeq(view, true);
    bgfx::setUniform(mUVTransformUniform, mTransform[0], 2);

    // A member only to keep its capacity from frame to frame. It holds pointers into the record
    // lists, good for this call only, and drawDecals clears and refills it.
    std::vector<const sProjectedRect*>& visible = mDrawList;
    visible.clear();
    for (const sProjectedRect& caster : mShadowCasters)
    {
        // The index buffer holds kMaxQuads quads; casters later in the list are left out for this
        // frame.
        if (visible.size() == kMaxQuads)
            break;
        if (caster.mTemplate >= 0 && isInArea(caster.mPosX, caster.mPosZ, caster.mRadius, caster.mRadius))
            visible.push_back(&caster);
    }

    if (!visible.empty())
    {
        // Returning here or at the next test also skips the groups, which use the same material
        // and transient memory.
        if (!bindLightmapMaterial(view))
            return;
        const uint32_t vertexCount = uint32_t(visible.size()) * kVerticesPerQuad;
        // Asked first because the allocation does not promise the full amount; fewer vertices than
        // quads would mean writing past the buffer.
        if (bgfx::getAvailTransientVertexBuffer(vertexCount, mCasterDecl) < vertexCount)
            return;
        bgfx::TransientVertexBuffer vertices;
        bgfx::allocTransientVertexBuffer(&vertices, vertexCount, mCasterDecl);
        auto* out = reinterpret_cast<float*>(vertices.data);
        // In floats, as out is a float pointer: 4 vertices * 20 bytes / 4 = 20 floats for each
        // quad.
        const unsigned floatsPerQuad = kVerticesPerQuad * mCasterDecl.getStride() / sizeof(float);
        for (size_t i = 0; i < visible.size(); ++i)
            writeCasterQuad(out + i * floatsPerQuad, *visible[i], visible[i]->mPosX, visible[i]->mPosZ,
                            visible[i]->mOpacity * mShadowStrength);
        bgfx::setUniform(mUVTransformUniform, mTransform[0], 2);
        bgfx::setVertexBuffer(&vertices);
        bgfx::setIndexBuffer(mQuadIndices, 0, uint32_t(visible.size()) * kIndicesPerQuad);
        setLightmapScissor(view);
        bgfx::submit(view, 0);
        mLastCasterQuads = unsigned(visible.size());
        ++mLastSubmits;
    }

    drawGroups(view);
}

void cLightmapper::drawGroups(uint8_t view)
{
    // Every group's quads share the material and the vertex layout, and the view draws in order,
    // so one submit holds the quads of as many groups as the quad index buffer has room for; more
    // go into further submits instead of indexing past the buffer's end.
    unsigned total = 0;
    // Counts the quads to come, so that each buffer can be sized exactly. The test must stay the
    // same as in the drawing loop below, or the room worked out there would not match the points.
    for (const sShadowCasterGroup& group : mGroups)
        if (!group.mPoints.empty() &&
            isInArea(group.mCenterX, group.mCenterZ, group.mBoxHalfX, group.mBoxHalfZ))
            total += unsigned(group.mPoints.size());

    const unsigned groupFloatsPerVertex = mGroupDecl.getStride() / sizeof(float);
    bgfx::TransientVertexBuffer vertices;
    unsigned batchQuads = 0;
    unsigned batchRoom = 0;
    for (const sShadowCasterGroup& group : mGroups)
    {
        if (group.mPoints.empty() ||
            !isInArea(group.mCenterX, group.mCenterZ, group.mBoxHalfX, group.mBoxHalfZ))
            continue;
        const float strength = group.mOpacity * mShadowStrength;
        for (const Tovk::vec2& point : group.mPoints)
        {
            if (batchQuads == 0)
            {
                // mLastGroupQuads counts the quads written so far and was set to zero by
                // drawLightmap, so the difference is what remains. With kMaxQuads + 10 points the
                // first batch gets kMaxQuads and the second 10.
                const unsigned room = std::min(kMaxQuads, total - mLastGroupQuads);
                const uint32_t vertexCount = room * kVerticesPerQuad;
                // The material is bound again for each batch, since a submit uses up the draw
                // state. If this fails, batches already submitted still show and the rest is
                // dropped.
                if (!bindLightmapMaterial(view) ||
                    bgfx::getAvailTransientVertexBuffer(vertexCount, mGroupDecl) < vertexCount)
                    return;
                bgfx::allocTransientVertexBuffer(&vertices, vertexCount, mGroupDecl);
                batchRoom = room;
            }
            float quad[kVerticesPerQuad * 5];
            writeCasterQuad(quad, group, point.x, point.y, strength);
            // Each vertex also carries its tuft's root, for shaders that sway the grass.
            auto* out = reinterpret_cast<float*>(vertices.data);
            for (unsigned k = 0; k < kVerticesPerQuad; ++k)
            {
                float* vertex = out + (batchQuads * kVerticesPerQuad + k) * groupFloatsPerVertex;
                // Five floats from the caster layout go to the front of a seven-float vertex; the
                // two after them complete mGroupDecl.
                std::memcpy(vertex, quad + k * 5, 5 * sizeof(float));
                vertex[5] = point.x;
                vertex[6] = point.y;
            }
            ++mLastGroupQuads;
            // The room never exceeds what remains, so the last point always fills the last batch.
            // That is why no submit is needed after the loops.
            if (++batchQuads == batchRoom)
            {
                bgfx::setUniform(mUVTransformUniform, mTransform[0], 2);
                bgfx::setVertexBuffer(&vertices);
                bgfx::setIndexBuffer(mQuadIndices, 0, batchQuads * kIndicesPerQuad);
                setLightmapScissor(view);
                bgfx::submit(view, 0);
                ++mLastSubmits;
                batchQuads = 0;
            }
        }
    }
}

void cLightmapper::drawDecals(uint8_t view)
{
    mLastDecalQuads = 0;
    std::vector<const sProjectedRect*>& live = mDrawList;
    live.clear();
    for (const sProjectedRect& decal : mDecals)
    {
        if (live.size() == kMaxQuads)
            break;
        // Decals are drawn wherever they are; the lightmap's area does not limit them.
        if (decal.mTemplate >= 0)
            live.push_back(&decal);
    }
    if (live.empty())
        return;
    r3dBgfx::Resource* resource = r3dBgfx::Modules::resMan().resolveResHandle(mDecalMaterial.getHandle());
    if (!resource || resource->getType() != r3dBgfx::ResourceTypes::Material)
        return;
    static const unsigned context = unsigned(r3dBgfx::ShaderContext::getID("GEOMETRY"));
    if (!r3dBgfx::Modules::renderer().setMaterial(view, static_cast<r3dBgfx::MaterialResource*>(resource),
                                                  nullptr, context, nullptr, 0, 0, nullptr))
        return;
    const uint32_t vertexCount = uint32_t(live.size()) * kVerticesPerQuad;
    if (bgfx::getAvailTransientVertexBuffer(vertexCount, mDecalDecl) < vertexCount)
        return;
    bgfx::TransientVertexBuffer vertices;
    bgfx::allocTransientVertexBuffer(&vertices, vertexCount, mDecalDecl);

    const uint16_t stride = mDecalDecl.getStride();
    for (size_t i = 0; i < live.size(); ++i)
    {
        const sProjectedRect& decal = *live[i];
        float a[3], b[3];
        if (decal.mSprite)
        {
            // The direction from the eye to the decal. When the two coincide it stays zero and the
            // quad collapses to a point, without a division by zero.
            float d[3] = {decal.mPosX - mEyePos.x, decal.mHeight - mEyePos.y, decal.mPosZ - mEyePos.z};
            const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            if (length > 0.0f)
                for (float& v : d)
                    v /= length;
            // Two axes at right angles to the view direction and to each other, a level and b
            // upright. Looking along +z, d = (0, 0, 1) gives a = (-1, 0, 0) and b = (0, -1, 0).
            // Both have the same length, so the picture keeps its proportions.
            a[0] = -d[2];
            a[1] = 0.0f;
            a[2] = d[0];
            b[0] = d[0] * d[1];
            b[1] = -(d[0] * d[0] + d[2] * d[2]);
            b[2] = d[1] * d[2];
        }
        else
        {
            // Flat on the ground: the axes from updateDecal have no height part, so all four
            // corners lie at mHeight.
            a[0] = decal.mM00;
            a[1] = 0.0f;
            a[2] = decal.mM01;
            b[0] = decal.mM10;
            b[1] = 0.0f;
            b[2] = decal.mM11;
        }
        const float la[4] = {decal.mOffsetX - decal.mHalfSizeX, decal.mOffsetX - decal.mHalfSizeX,
                             decal.mHalfSizeX + decal.mOffsetX, decal.mHalfSizeX + decal.mOffsetX};
        const float lb[4] = {decal.mHalfSizeY + decal.mOffsetY, decal.mOffsetY - decal.mHalfSizeY,
                             decal.mOffsetY - decal.mHalfSizeY, decal.mHalfSizeY + decal.mOffsetY};
        const float centre[3] = {decal.mPosX, decal.mHeight, decal.mPosZ};
        // Clamped before the cast, because a value outside 0..255 does not fit a byte. An opacity
        // of 0.5 gives 127.5, cut to 127.
        const float alpha = std::clamp(decal.mOpacity, 0.0f, 1.0f) * 255.0f;
        // Reordered to red, green, blue, alpha bytes: 0xFF8000 becomes 255, 128, 0.
        const uint8_t colour[4] = {uint8_t((decal.mColor >> 16) & 0xFF), uint8_t((decal.mColor >> 8) & 0xFF),
                                   uint8_t(decal.mColor & 0xFF), uint8_t(alpha)};
        for (int k = 0; k < 4; ++k)
        {
            // Steps in bytes, as the vertex mixes floats with colour bytes: with a stride of 24,
            // corner 2 of quad 1 starts at (4 + 2) * 24 = 144.
            uint8_t* vertex = vertices.data + (i * kVerticesPerQuad + size_t(k)) * stride;
            float values[5];
            for (int axis = 0; axis < 3; ++axis)
                values[axis] = centre[axis] + a[axis] * la[k] + b[axis] * lb[k];
            values[3] = decal.mUV[k][0];
            values[4] = decal.mUV[k][1];
            std::memcpy(vertex, values, sizeof(values));
            std::memcpy(vertex + sizeof(values), colour, sizeof(colour));
        }
    }
    bgfx::setVertexBuffer(&vertices);
    bgfx::setIndexBuffer(mQuadIndices, 0, uint32_t(live.size()) * kIndicesPerQuad);
    bgfx::submit(view, -1);
    // Set only after the submit, so the count stays 0 when an earlier return left the decals
    // undrawn.
    mLastDecalQuads = unsigned(live.size());
}
