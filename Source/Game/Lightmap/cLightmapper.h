#pragma once

#include "Core/math/vec2.h"
#include "Core/math/vec3.h"
#include "Core/object/cSingleton.h"
#include "Core/render/cRenderResource.h"
#include "Platform/bgfx/bgfx.h"

#include <cstdint>
#include <string>
#include <vector>

namespace r3dBgfx
{
struct PipelineCommand;
}

namespace Tovk
{
class cRenderNodeCamera;
}

/// A small terrain lightmap that follows the camera. Each frame the pipeline command
/// "DrawTerrainLightmap" draws soft blob shadows, scorch marks and grass tufts into it as quads cut
/// from one sprite sheet, and the terrain shader reads it through the world-to-lightmap transform;
/// "DrawTerrainDecal" draws ground decals in world space. Owners make casters, caster groups and
/// decals by template name, move them every frame and destroy them; ids stay valid because freed
/// records are reused, never erased.
class cLightmapper : public cSingleton<cLightmapper>
{
public:
    /// Casters, decals and quads of one group drawn by one submit: the size of the quad index buffer.
    static constexpr unsigned kMaxQuads = 1024;
    /// Texels of the lightmap the offsets snap to.
    static constexpr float kTexelsU = 384.0f;
    static constexpr float kTexelsV = 256.0f;
    /// World units of margin around the area the camera sees.
    static constexpr float kAreaMargin = 7.0f;
    /// Half size of the square the camera follows, and its distance along the view.
    static constexpr float kFollowDistance = 40.0f;
    /// Decals float this far above the point they are placed at.
    static constexpr float kDecalLift = 0.3f;

    static constexpr const char* kSheetTexture = "models/Objects/Soft_Shadows.tga";
    static constexpr const char* kSlotsFile = "models/Objects/Soft_Shadows.json";
    static constexpr const char* kTemplatesFile = "models/Objects/Soft_Shadows_Templates.json";
    static constexpr const char* kLightmapMaterial = "lightmapGen.material";
    static constexpr const char* kDecalMaterial = "levels/materials/decal.material";
    static constexpr const char* kUVTransformUniform = "terrainLightmapUVTransform";

    /// A rectangle of the sprite sheet, 0..1.
    struct sSlot
    {
        std::string mName;
        float mLeft = 0.0f;
        float mBottom = 0.0f;
        float mRight = 0.0f;
        float mTop = 0.0f;
    };

    struct sCasterTemplate
    {
        std::string mName;
        int mSlot = -1;      ///< -1 when no slot has the name the template gives.
        float mSizeX = 0.0f; ///< World units.
        float mSizeY = 0.0f;
        float mOffsetX = 0.0f;
        float mOffsetY = 0.0f;
        int mRotation = 0; ///< Quarter turns of the picture in the sheet.
        bool mFlipU = false;
        bool mUseOrientation = true;
    };

    /// A shadow caster or a decal.
    struct sProjectedRect
    {
        float mPosX = 0.0f;
        float mPosZ = 0.0f;
        /// The caster's x axis is (m00, m01) and its y axis (m10, m11) in the xz-plane.
        float mM00 = 1.0f;
        float mM01 = 0.0f;
        float mM10 = 0.0f;
        float mM11 = 1.0f;
        float mHeight = 0.0f; ///< Decals only.
        float mOpacity = 1.0f;
        uint32_t mColor = 0xFFFFFFFFu; ///< RGB in the low three bytes; decals only.
        bool mUseOrientation = true;
        bool mSprite = false; ///< A decal drawn facing the camera.
        float mHalfSizeX = 0.0f;
        float mHalfSizeY = 0.0f;
        float mOffsetX = 0.0f;
        float mOffsetY = 0.0f;
        float mRadius = 0.0f;
        float mUV[4][2] = {}; ///< Sheet coordinates of the four corners.
        int mTemplate = -1;   ///< -1 for a free record.
    };

    struct sShadowCasterGroup : sProjectedRect
    {
        float mCenterX = 0.0f;
        float mCenterZ = 0.0f;
        float mBoxHalfX = 0.0f; ///< Half the points' bounding box.
        float mBoxHalfZ = 0.0f;
        std::vector<Tovk::vec2> mPoints; ///< World x and z; empty for a free group.
    };

    cLightmapper();
    ~cLightmapper();
    cLightmapper(const cLightmapper&) = delete;
    cLightmapper& operator=(const cLightmapper&) = delete;

    /// false: the device has been rebuilt, so the uniform and the index buffer are made again.
    void onDeviceReset(bool lost);

    /// -1 when no slot has the name.
    int getSlotID(const char* name) const;
    int getTemplateID(const char* name) const;

    /// -1 when no template has the name.
    int createShadowCaster(const char* templateName);
    void destroyShadowCaster(int id);
    /// The position from the column-major matrix's translation; the orientation from its x and z
    /// axes when the caster follows orientation.
    void updateShadowCaster(int id, const float* matrix, float opacity);

    int createDecal(const char* templateName, unsigned color);
    void destroyDecal(int id);
    /// A decal lying on the ground along the direction.
    void updateDecal(int id, const Tovk::vec3& position, const Tovk::vec3& direction, float opacity);
    /// A decal facing the camera.
    void updateDecalSprite(int id, const Tovk::vec3& position, float opacity);

    /// -1 when count is 0 or no template has the name.
    int createShadowCasterGroup(const char* templateName, Tovk::vec2* points, unsigned count);
    void destroyShadowCasterGroup(int id);

    /// Follows the square the camera looks at.
    void update(Tovk::cRenderNodeCamera* camera);
    /// Fits the lightmap to four xz corners.
    void update(Tovk::vec2* corners);

    static void LightmapCmdProcessFunc(const r3dBgfx::PipelineCommand& command, uint8_t view);
    static void DecalCmdProcessFunc(const r3dBgfx::PipelineCommand& command, uint8_t view);

    /// Draw steps of the pipeline commands, for the running instance.
    void drawLightmap(uint8_t view);
    void drawDecals(uint8_t view);

    void setShadowStrength(float strength) { mShadowStrength = strength; }
    float getShadowStrength() const { return mShadowStrength; }

    const std::vector<sSlot>& getSlots() const { return mSlots; }
    const std::vector<sCasterTemplate>& getTemplates() const { return mTemplates; }
    const std::vector<sProjectedRect>& getShadowCasters() const { return mShadowCasters; }
    const std::vector<sProjectedRect>& getDecals() const { return mDecals; }
    const std::vector<sShadowCasterGroup>& getShadowCasterGroups() const { return mGroups; }
    /// Rows (a, b, c, d): u = a x + b z + c + d, v likewise.
    const float* getTransform() const { return mTransform[0]; }
    /// {min x, min z, max x, max z}.
    const float* getArea() const { return mArea; }
    const Tovk::vec3& getEyePos() const { return mEyePos; }
    /// Quads the last lightmap and decal draws submitted, and their submits.
    unsigned getLastCasterQuads() const { return mLastCasterQuads; }
    unsigned getLastGroupQuads() const { return mLastGroupQuads; }
    unsigned getLastDecalQuads() const { return mLastDecalQuads; }
    unsigned getLastSubmits() const { return mLastSubmits; }

    /// Loads the slots and templates again from their files.
    void loadSlots();
    void loadTemplates();

private:
    void createBgfxResources();
    void destroyBgfxResources();
    int createProjectedRect(std::vector<sProjectedRect>& list, const char* templateName);
    void updateFromTemplate(sProjectedRect& rect, int templateIndex) const;
    bool isInArea(float x, float z, float growX, float growZ) const;
    /// Writes one quad of rect placed at (x, z) into four caster vertices.
    void writeCasterQuad(float* out, const sProjectedRect& rect, float x, float z, float strength) const;
    bool bindLightmapMaterial(uint8_t view);
    /// Draws the caster groups' quads in as few submits as the quad index buffer allows.
    void drawGroups(uint8_t view);
    void setLightmapScissor(uint8_t view) const;

    Tovk::cRenderResMaterial mLightmapMaterial;
    bgfx::IndexBufferHandle mQuadIndices = {bgfx::kInvalidHandle};
    bgfx::VertexDecl mCasterDecl;
    float mShadowStrength = 1.0f;
    Tovk::cRenderResMaterial mDecalMaterial;
    bgfx::VertexDecl mDecalDecl;
    bgfx::UniformHandle mUVTransformUniform = {bgfx::kInvalidHandle};
    float mTransform[2][4] = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}};
    float mArea[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Tovk::vec3 mEyePos;
    std::vector<sSlot> mSlots;
    std::vector<sCasterTemplate> mTemplates;
    std::vector<sProjectedRect> mShadowCasters;
    std::vector<sProjectedRect> mDecals;
    std::vector<sShadowCasterGroup> mGroups;
    bgfx::VertexDecl mGroupDecl;
    std::vector<const sProjectedRect*> mDrawList; ///< Kept between frames, so that drawing allocates nothing.

    unsigned mLastCasterQuads = 0;
    unsigned mLastGroupQuads = 0;
    unsigned mLastDecalQuads = 0;
    unsigned mLastSubmits = 0;
};
