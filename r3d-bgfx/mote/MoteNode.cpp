/*
 * Runs one particle emitter as a scene node. The constructor creates the emitter from the effect's
 * file, and update advances it and hands it the emission position, in the library's units.
 * Attaching registers the node with the visible scene, whose list of visible items renderFunc
 * later filters for particle nodes. For each matching command, draw binds the material, sets the
 * camera and the device's draw parameters, and lets the emitter render through the shared device.
 * An emitter may be missing, so the methods that use it test for null first.
 */
#include "r3d-bgfx/mote/MoteNode.h"

#include "particles/MoteParticles/IMoteFile.h"
#include "particles/MoteParticles/IMoteParticleEmitter.h"
#include "particles/MoteParticles/IMoteParticleEmitterPrototype.h"
#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/math/Matrix4f.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/mote/CGraphics_R3D.h"
#include "r3d-bgfx/mote/ExtMote.h"
#include "r3d-bgfx/mote/MoteResource.h"
#include "r3d-bgfx/r3dHandles.h"
#include "r3d-bgfx/renderer/Renderer.h"
#include "r3d-bgfx/scene/CameraNode.h"
#include "r3d-bgfx/scene/Scene.h"

#include <cmath>
#include <cstring>
#include <vector>

using r3dBgfx::BoundingBox;
using r3dBgfx::Matrix4f;
using r3dBgfx::Modules;
using r3dBgfx::Vec3f;

namespace r3dMote
{

namespace
{
/// The library takes its direction matrix as rows; the default maps the scene's up to its z.
constexpr float kDefaultDirection[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}};
// Above this z component the direction counts as close to the z axis, and crossing it with z would
// give a side vector near zero length.
constexpr float kReferenceAxisLimit = 0.9f;
constexpr int kLastItem = 2;

// Vector parameters take index 0 to 2. The test must come before the cast to unsigned, which would
// turn -1 into a huge index.
bool isItem(int index)
{
    return index >= 0 && index <= kLastItem;
}

// Turns a distance into a key that shrinks as the distance grows. The bits of non-negative floats
// order like the numbers themselves, and inverting them reverses that order: 1.0 is 0x3F800000 and
// gives 0xC07FFFFF, 2.0 is 0x40000000 and gives the smaller 0xBFFFFFFF. The distance must not be
// negative; draw passes a vector length.
uint32_t depthKey(float distance)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &distance, sizeof(bits));
    return ~bits;
}
} // namespace

MoteNode::MoteNode(const char* emitterName, MoteResource* effect, r3dBgfx::MaterialResource* material)
    : r3dBgfx::SceneNode(r3dBgfx::SceneNodeTypes::ParticleEffect), mMaterial(material), mEffect(effect)
{
    MoteParticles::IMoteFile* file = effect ? effect->getFile() : nullptr;
    if (!file)
        return;
    if (emitterName && emitterName[0] != '\0')
        mEmitter = file->CreateEmitter(emitterName);
    else if (file->GetFileEmitters() > 0)
    {
        // The file's first emitter; a file without emitters gives a node without one.
        MoteParticles::IMoteParticleEmitterPrototype* first = file->GetFileEmitter(0);
        mEmitter = first ? file->CreateEmitter(first->GetName()) : nullptr;
    }
    if (!mEmitter)
        return;
    mEmitter->SetScale(kEmitterScale);
    mEmitter->SetDirectionMatrix(kDefaultDirection);
}

MoteNode::~MoteNode()
{
    // The destructor body runs before the members are destroyed, so the emitter goes while the
    // node still holds its reference to the effect.
    delete mEmitter;
    mEmitter = nullptr;
}

r3dBgfx::MaterialResource* MoteNode::getMaterial() const
{
    return mMaterial.get();
}

int MoteNode::getParamI(int param)
{
    switch (param)
    {
    case MoteNodeParams::MatResI:
        return mMaterial ? mMaterial->getHandle() : 0;
    case MoteNodeParams::EmittingI:
        return mEmitting ? 1 : 0;
    case MoteNodeParams::HasParticlesI:
        return mEmitter && mEmitter->HasParticles() ? 1 : 0;
    case MoteNodeParams::InfiniteLifeI:
        return mEmitter && mEmitter->HasInfiniteLife() ? 1 : 0;
    case MoteNodeParams::LocalSpaceI:
        return mLocalSpace ? 1 : 0;
    default:
        return SceneNode::getParamI(param);
    }
}

void MoteNode::setParamI(int param, int value)
{
    switch (param)
    {
    case MoteNodeParams::MatResI:
    {
        r3dBgfx::Resource* res = r3dBgfx::flat::findRes(value);
        // A handle that is not a material sets the error and leaves the current material in place.
        if (!res || res->getType() != r3dBgfx::ResourceTypes::Material)
        {
            Modules::setError("Invalid handle in r3dSetNodeParamI for R3DEXTMote::MatResI");
            return;
        }
        mMaterial = static_cast<r3dBgfx::MaterialResource*>(res);
        return;
    }
    case MoteNodeParams::EmittingI:
        mEmitting = value != 0;
        return;
    case MoteNodeParams::LocalSpaceI:
        mLocalSpace = value != 0;
        return;
    default:
        SceneNode::setParamI(param, value);
    }
}

float MoteNode::getParamF(int param, int index)
{
    switch (param)
    {
    case MoteNodeParams::ScaleF:
        // Undoes the factor applied in setParamF: a scale of 2 is stored in the emitter as 0.02
        // and reads back as 2.
        return mEmitter ? mEmitter->GetScale() / kEmitterScale : 0.0f;
    case MoteNodeParams::ShapeAxisF:
        if (!isItem(index))
            break;
        if (!mEmitter)
            return 0.0f;
        {
            Vec3f axis;
            // Read from the emitter, not from mShapeAxis, which holds only what was set through
            // this node.
            mEmitter->GetShapeAxisVector(axis.x, axis.y, axis.z);
            return axis[unsigned(index)];
        }
    case MoteNodeParams::LocalOffsetF:
        if (!isItem(index))
            break;
        return mLocalOffset[unsigned(index)];
    case MoteNodeParams::EmissionRateF:
        return mEmitter ? mEmitter->GetEmissionRate() : 0.0f;
    default:
        break;
    }
    return SceneNode::getParamF(param, index);
}

void MoteNode::setParamF(int param, int index, float value)
{
    switch (param)
    {
    case MoteNodeParams::ScaleF:
        if (mEmitter)
            mEmitter->SetScale(value * kEmitterScale);
        return;
    case MoteNodeParams::DirectionF:
        if (!isItem(index))
            return;
        // Components arrive one call at a time, and only index 2 rebuilds the matrix. Callers
        // therefore set x and y first and z last; a change to x or y alone waits for the next z.
        mDirection[unsigned(index)] = value;
        if (index == kLastItem)
            rebuildDirectionMatrix();
        return;
    case MoteNodeParams::AirVectorF:
        if (!isItem(index))
            return;
        // As with the direction, the emitter gets the vector only when z is set.
        mAirVector[unsigned(index)] = value;
        if (index == kLastItem && mEmitter)
            mEmitter->SetAirVector(mAirVector.x, mAirVector.y, mAirVector.z);
        return;
    case MoteNodeParams::ShapeAxisF:
        if (isItem(index))
            mShapeAxis[unsigned(index)] = value;
        // Unlike direction and air vector, the axis is passed on at every call, so the emitter
        // also sees the steps between.
        if (mEmitter)
            mEmitter->SetShapeAxisVector(mShapeAxis.x, mShapeAxis.y, mShapeAxis.z);
        return;
    case MoteNodeParams::BoxSizeF:
        if (!isItem(index))
            return;
        // The value is a half extent around the node's origin: 3 makes the box run from -3 to 3 on
        // this axis. The world box is worked out in onUpdateTransform, hence the dirty mark.
        mLocalBox.max[unsigned(index)] = value;
        mLocalBox.min[unsigned(index)] = -value;
        markDirty();
        return;
    case MoteNodeParams::LocalOffsetF:
        if (isItem(index))
            mLocalOffset[unsigned(index)] = value;
        return;
    case MoteNodeParams::EmissionRateF:
        if (mEmitter)
            mEmitter->SetEmissionRate(value);
        return;
    default:
        SceneNode::setParamF(param, index, value);
    }
}

// Builds three rows from the direction d: a unit side vector perpendicular to it, an up vector as
// long as d, and d itself. For d = (0, 1, 0) the reference is z, side becomes (-1, 0, 0) and up
// (0, 0, -1).
void MoteNode::rebuildDirectionMatrix()
{
    if (!mEmitter)
        return;
    // The direction is taken as given, not normalised: its length scales the emission along it.
    const Vec3f& d = mDirection;
    const Vec3f reference =
        std::fabs(d.z) > kReferenceAxisLimit ? Vec3f(0.0f, 1.0f, 0.0f) : Vec3f(0.0f, 0.0f, 1.0f);
    const Vec3f side = reference.cross(d).normalized();
    const Vec3f up = side.cross(d);
    const float rows[3][3] = {{up.x, up.y, up.z}, {side.x, side.y, side.z}, {d.x, d.y, d.z}};
    mEmitter->SetDirectionMatrix(rows);
}

void MoteNode::onAttach()
{
    // Without a visible scene the handle stays 0, which the other methods read as not registered.
    if (Modules::hasVisScene())
        mRenderableHandle = Modules::visScene().addRenderableNode(
            this, this, r3dBgfx::SceneNodeTypes::ParticleEffect, getFlags());
}

void MoteNode::onDetach()
{
    if (mRenderableHandle != 0 && Modules::hasVisScene())
        Modules::visScene().removeRenderableNode(mRenderableHandle);
    // Cleared in either case, so a second detach does not remove the same handle again.
    mRenderableHandle = 0;
}

void MoteNode::onUpdateTransform()
{
    // Transforms a copy; changing mLocalBox itself would pile up one transform on another.
    BoundingBox box = mLocalBox;
    box.transform(_transform);
    if (mRenderableHandle != 0 && Modules::hasVisScene())
        Modules::visScene().updateRenderableNode(mRenderableHandle, box);
}

void MoteNode::update(float dt)
{
    // Comes first because the emission position below is read from _transform.
    updateTransform();
    if (!mEmitter)
        return;
    mTime += dt;
    mEmitter->Move(mTime, dt);
    // Asked after Move, which may have ended the last particles. With emission off, particles
    // still alive go on being prepared until none are left.
    if (!mEmitting && !mEmitter->HasParticles())
        return;
    // Scene units become library units by dividing by the emitter's scale: at 0.01, a position of
    // 2 becomes 200. In local space only the offset is passed, as the node's transform is applied
    // at drawing through the world matrix.
    const float k = 1.0f / mEmitter->GetScale();
    const Vec3f position = (mLocalSpace ? mLocalOffset : _transform.getTrans()) * k;
    mEmitter->Prepare(mTime, dt, position.x, position.y, position.z, mEmitting ? 1 : 0);
}

void MoteNode::draw(const r3dBgfx::RenderableCommand& command, const Vec3f& cameraPosition,
                    MoteParticles::CGraphics_R3D& device)
{
    r3dBgfx::Renderer& renderer = Modules::renderer();
    if (!mEmitter || !mEmitter->HasParticles())
        return;
    if (!renderer.setMaterial(command.view, mMaterial.get(), nullptr, command.context, command.light, 0, 0,
                              nullptr))
        return; // nothing recorded; a discard would drop the values the pipeline set for its views

    Matrix4f camera = renderer.getCurrentCamera()->getTransform();
    if (mLocalSpace)
    {
        // Local particles are turned by the world matrix when drawn, so the camera is first
        // brought into the node's space by the inverse of the transform. The translation is
        // cleared because only the camera's axes matter here.
        Matrix4f rotation = _transform;
        rotation[12] = rotation[13] = rotation[14] = 0.0f;
        camera = rotation.inverted() * camera;
    }
    // The library reads the first twelve values as three rows of four.
    float cameraRows[4][4] = {};
    // Elements 12 to 14 hold the translation and are left out, so the library gets the camera's
    // axes but not its position.
    std::memcpy(cameraRows, camera.x, sizeof(float) * 12);
    mEmitter->SetCameraMatrix(cameraRows);

    // Measured to the node's origin, so the whole emitter is sorted by one distance, whatever the
    // spread of its particles.
    const float distance = (cameraPosition - _transform.getTrans()).length();
    const r3dBgfx::ShaderCombination* combination = renderer.getBoundCombination();
    // Read after setMaterial, which selects the combination for this command's context and light.
    device.SetProgram(combination ? combination->program : bgfx::ProgramHandle{bgfx::kInvalidHandle});
    device.SetDrawParams(true, command.view, depthKey(distance), mLocalSpace ? _transform.x : nullptr);
    // A light of a forward light loop lights only its own rectangle, as for meshes.
    device.SetScissor(command.scissor);
    mEmitter->Render();
    // Nothing of this node may reach a later caller of the device: the GUI binds its own.
    device.SetProgram({bgfx::kInvalidHandle});
    device.SetScissor(r3dBgfx::RenderableCommand::kNoScissor);
    device.SetTexture(0, nullptr);
}

void MoteNode::renderFunc(const Vec3f& cameraPosition, const r3dBgfx::RenderableCommand* commands,
                          unsigned count)
{
    // The device is looked up by the extension's name, so once for the whole pass.
    MoteParticles::CGraphics_R3D* device = ExtMote::device();
    // draw uses the current camera without testing it, so the pass stops here when there is none.
    if (!Modules::renderer().getCurrentCamera() || !device)
        return;
    // Kept between passes, so that a steady frame allocates nothing; the visible list mostly holds
    // meshes, which each command would otherwise walk again.
    static std::vector<r3dBgfx::VisibleRenderableItem> particles;
    // Clearing keeps the vector's capacity. The list is shared by all calls, so a pass must not
    // start inside another.
    particles.clear();
    for (const r3dBgfx::VisibleRenderableItem& item : Modules::visScene().getVisibleRenderables())
        if (item.type == r3dBgfx::SceneNodeTypes::ParticleEffect)
            particles.push_back(item);
    // A node is drawn once for each command whose mask shares a bit with its frustum bits: bits
    // 101 match mask 100 but not mask 010. Commands form the outer loop, so their order is kept.
    for (unsigned c = 0; c < count; ++c)
        for (const r3dBgfx::VisibleRenderableItem& item : particles)
            if ((item.frustumBits & commands[c].frustumMask) != 0)
                static_cast<MoteNode*>(item.node)->draw(commands[c], cameraPosition, *device);
}

} // namespace r3dMote
