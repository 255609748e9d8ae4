#pragma once

#include "r3d-bgfx/math/BoundingBox.h"
#include "r3d-bgfx/math/Vec3f.h"
#include "r3d-bgfx/resources/SmartResPtr.h"
#include "r3d-bgfx/scene/SceneNode.h"

namespace MoteParticles
{
class CGraphics_R3D;
class IMoteParticleEmitter;
} // namespace MoteParticles

namespace r3dBgfx
{
class MaterialResource;
struct RenderableCommand;
} // namespace r3dBgfx

namespace r3dMote
{

class MoteResource;

/// Parameters of a particle node, beside those of every node.
struct MoteNodeParams
{
    enum Enum
    {
        MatResI = 11000,
        EmittingI = 11001,
        HasParticlesI = 11003,
        InfiniteLifeI = 11004,
        ScaleF = 11005,
        DirectionF = 11006,
        AirVectorF = 11007,
        ShapeAxisF = 11008,
        BoxSizeF = 11009,
        LocalSpaceI = 11010,
        LocalOffsetF = 11011,
        EmissionRateF = 11012
    };
};

/// One live emitter of an effect file, under the scene root. Without an emitter (the file was
/// rejected, has no emitter, or none of the name asked for) the node draws nothing.
class MoteNode : public r3dBgfx::SceneNode
{
public:
    /// The library's units are hundredths of the scene's.
    static constexpr float kEmitterScale = 0.01f;

    MoteNode(const char* emitterName, MoteResource* effect, r3dBgfx::MaterialResource* material);
    ~MoteNode() override;

    int getParamI(int param) override;
    void setParamI(int param, int value) override;
    float getParamF(int param, int index) override;
    void setParamF(int param, int index, float value) override;

    void onAttach() override;
    void onDetach() override;
    void onUpdateTransform() override;

    /// Advances the simulation by dt seconds.
    void update(float dt);

    /// The render function of node type 101.
    static void renderFunc(const r3dBgfx::Vec3f& cameraPosition, const r3dBgfx::RenderableCommand* commands,
                           unsigned count);

    MoteParticles::IMoteParticleEmitter* getEmitter() const { return mEmitter; }
    r3dBgfx::MaterialResource* getMaterial() const;
    MoteResource* getEffect() const { return mEffect.get(); }
    float getTime() const { return mTime; }
    bool isEmitting() const { return mEmitting; }
    bool isLocalSpace() const { return mLocalSpace; }
    const r3dBgfx::BoundingBox& getLocalBox() const { return mLocalBox; }
    const r3dBgfx::Vec3f& getLocalOffset() const { return mLocalOffset; }

private:
    void rebuildDirectionMatrix();
    void draw(const r3dBgfx::RenderableCommand& command, const r3dBgfx::Vec3f& cameraPosition,
              MoteParticles::CGraphics_R3D& device);

    r3dBgfx::SmartResPtr<r3dBgfx::MaterialResource> mMaterial;
    r3dBgfx::SmartResPtr<MoteResource> mEffect;
    MoteParticles::IMoteParticleEmitter* mEmitter = nullptr; ///< owned
    float mTime = 0.0f;                                      ///< s, the simulation clock
    bool mEmitting = true;
    bool mLocalSpace = false;
    r3dBgfx::Vec3f mDirection{0.0f, 1.0f, 0.0f};
    r3dBgfx::Vec3f mAirVector{1.0f, 0.0f, 0.0f};
    r3dBgfx::Vec3f mShapeAxis{1.0f, 0.0f, 0.0f};
    r3dBgfx::Vec3f mLocalOffset;
    r3dBgfx::BoundingBox mLocalBox{r3dBgfx::Vec3f(-5.0f, -5.0f, -5.0f), r3dBgfx::Vec3f(5.0f, 5.0f, 5.0f)};
    int mRenderableHandle = 0;
};

} // namespace r3dMote
