/*
 * Turns a layer's live particles into textured quads in the staging memory of the shared quad
 * batch and sends them to the device in runs that use the same frame number. Render picks the
 * vertex form, and RenderInternal draws the sub-emitters, sets the blend mode, then walks the
 * particle list and flushes whenever the frame changes or the buffer is full. RenderParticle
 * builds one quad from values cached in the particle's layer, so UpdateParticleRenderingData has
 * to run before it for that layer and frame. That step in turn reads the flag UpdateOrientation
 * leaves behind, and nothing in Render calls UpdateOrientation, so it must have run earlier.
 */
#include "particles/MoteParticles/CMoteParticleLayer.h"

#include "particles/Engine/CRandom.h"
#include "particles/MoteParticles/CMoteParticleEmitter.h"
#include "particles/MoteParticles/CMoteParticleLayerPrototype.h"
#include "particles/MoteParticles/CMoteParticleMesh.h"
#include "particles/MoteParticles/CMoteParticleShape.h"
#include "particles/MoteParticles/CMoteQuadBatch.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace MoteParticles
{

namespace
{

// Fainter particles cost a quad and show nothing.
constexpr float kLeastVisibility = 0.01f;
// Stands in for both frame sides when the layer has no shape or the frame number is out of range.
constexpr float kDefaultFrameSide = 64.0f;

/// The two vertex forms as the device reads them.
struct SVertexWithW
{
    float x, y, z, w;
    uint32_t colour;
    float u, v;
};
struct SVertexWithoutW
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// The fields are all four bytes wide, so no padding creeps in: seven give 28 bytes and six give
// 24. RenderInternal steps through staging by the batch's constants, while StoreVertex places
// fields by these structs, so the two must agree.
static_assert(sizeof(SVertexWithW) == CMoteQuadBatch::kVertexSizeWithW);
static_assert(sizeof(SVertexWithoutW) == CMoteQuadBatch::kVertexSizeWithoutW);

/// Writes one vertex field by field. A vertex built whole on the stack and copied would be read
/// back in wider pieces than it was written in, which stalls the store buffer on every vertex.
template <bool WithW>
void StoreVertex(unsigned char* at, float x, float y, float z, uint32_t colour, const float uv[2])
{
    using Vertex = std::conditional_t<WithW, SVertexWithW, SVertexWithoutW>;
    const auto store = [at](size_t offset, const auto& value)
    { std::memcpy(at + offset, &value, sizeof(value)); };
    store(offsetof(Vertex, x), x);
    store(offsetof(Vertex, y), y);
    store(offsetof(Vertex, z), z);
    // Has to be `if constexpr`: the shorter form has no w member, so the offsetof would not
    // compile for it in an ordinary branch.
    if constexpr (WithW)
        store(offsetof(Vertex, w), 1.0f);
    store(offsetof(Vertex, colour), colour);
    store(offsetof(Vertex, u), uv[0]);
    store(offsetof(Vertex, v), uv[1]);
}

/// Rows of `a` combined with the rows of `b`: result row i = sum over k of a[i][k] x b row k.
void Multiply(const float a[3][3], const float b[3][3], float out[3][3])
{
    // `out` must not be the same array as `a` or `b`, since its entries are written while the
    // inputs are still being read.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}

// Rounds a 0 to 1 channel to the nearest byte and clamps the rest: 0.5 gives 0.5 + 127.5 = 128,
// and 1.2 gives 255. The clamp comes before the cast because converting a float that does not fit
// to unsigned is undefined.
unsigned ToByte(float value)
{
    const float scaled = 0.5f + 255.0f * value;
    if (scaled <= 0.0f)
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return static_cast<unsigned>(scaled);
}

/// The rotation by -angle about a unit normal, applied to row vectors (v R).
void RotateAbout(const float normal[3], float angle, const float in[3], float out[3])
{
    // Half-angle quaternion terms. For normal (0, 0, 1) and a quarter turn, s and w are both about
    // 0.707, so r[0][0] is 0 and r[0][1] is -1, and (1, 0, 0) becomes (0, -1, 0).
    const float s = std::sin(angle * 0.5f);
    const float w = std::cos(angle * 0.5f);
    const float x = normal[0] * s, y = normal[1] * s, z = normal[2] * s;
    const float r[3][3] = {{1 - 2 * y * y - 2 * z * z, 2 * x * y - 2 * w * z, 2 * x * z + 2 * w * y},
                           {2 * x * y + 2 * w * z, 1 - 2 * x * x - 2 * z * z, 2 * y * z - 2 * w * x},
                           {2 * x * z - 2 * w * y, 2 * y * z + 2 * w * x, 1 - 2 * x * x - 2 * y * y}};
    // `in` is read again for each output component, so `out` must be a different array;
    // RenderParticle goes through a temporary for this reason.
    for (int j = 0; j < 3; ++j)
        out[j] = in[0] * r[0][j] + in[1] * r[1][j] + in[2] * r[2][j];
}

} // namespace

// Builds m_Axes, whose rows are the quad's side, up and normal directions for quads that are not
// flat. The layer's own rotation is applied first, then the look-at or camera matrix of the root
// emitter, or identity in other modes.
void CMoteParticleLayer::UpdateOrientation()
{
    const CMoteParticleLayerPrototype& p = *m_pPrototype;
    const float ax = p.m_fOrientation[0], ay = p.m_fOrientation[1], az = p.m_fOrientation[2];
    // Also read by UpdateParticleRenderingData, where an orientation of its own stops a layer
    // under a volume root from being drawn flat.
    m_bOwnOrientation = !(ax == 0.0f && ay == 0.0f && az == 0.0f);
    static const float kIdentity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    if (m_bOwnOrientation)
    {
        const float sx = std::sin(ax), cx = std::cos(ax);
        const float sy = std::sin(ay), cy = std::cos(ay);
        const float sz = std::sin(az), cz = std::cos(az);
        // The product Rz Ry Rx in column-vector form, though its rows are what serve as axes. With
        // only az set to a quarter turn, the side row is (0, -1, 0) and the up row is (1, 0, 0).
        const float rows[3][3] = {{cy * cz, sx * sy * cz - cx * sz, sx * sz + cx * sy * cz},
                                  {cy * sz, cx * cz + sx * sy * sz, cx * sy * sz - sx * cz},
                                  {-sy, sx * cy, cx * cy}};
        std::memcpy(m_Orientation, rows, sizeof(m_Orientation));
    }
    else
    {
        std::memcpy(m_Orientation, kIdentity, sizeof(m_Orientation));
    }
    CMoteParticleEmitter* root = m_pEmitter->GetRoot();
    const float(*other)[3] = p.m_nOrientationMode == CMoteParticleLayerPrototype::ORIENTATION_LOOK_AT
                                 ? root->GetLookatTransform()
                             : p.m_nOrientationMode == CMoteParticleLayerPrototype::ORIENTATION_FACING_CAMERA
                                 ? root->GetCameraMatrix()
                                 : kIdentity;
    if (m_bOwnOrientation)
        Multiply(m_Orientation, other, m_Axes);
    else
        std::memcpy(m_Axes, other, sizeof(m_Axes));
}

// Caches what RenderParticle needs for one frame: frame size, texture rectangle, pivot, colour
// order, flatness and the root's placement. It has to be repeated when the frame or any of these
// sources changes, because RenderParticle reads only the cached copies.
void CMoteParticleLayer::UpdateParticleRenderingData(int frame)
{
    const CMoteParticleLayerPrototype& p = *m_pPrototype;
    CMoteParticleShape* shape = const_cast<CMoteParticleLayerPrototype&>(p).GetShapeSlot();
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
    m_fFrameWidth = kDefaultFrameSide;
    m_fFrameHeight = kDefaultFrameSide;
    // A frame outside the shape's range keeps the defaults set above: the full 0 to 1 texture
    // rectangle and the default sides.
    if (shape && frame >= 0 && frame < shape->GetFrameCount())
    {
        const CMoteParticleShapeFrame& f = shape->GetFrame(frame);
        m_fFrameWidth = f.mWidth;
        m_fFrameHeight = f.mHeight;
        left = f.mLeftU;
        top = f.mTopV;
        right = f.mRightU;
        bottom = f.mBottomV;
    }
    if (p.m_bFlipHorizontally)
        std::swap(left, right);
    // Volume emitters draw with y up, so their images would stand on their heads unflipped.
    if (m_pEmitter->IsVolumeEmitter() != p.m_bFlipVertically)
        std::swap(top, bottom);
    m_TexRect[0] = left;
    m_TexRect[1] = top;
    m_TexRect[2] = right;
    m_TexRect[3] = bottom;
    m_Pivot[0] = p.m_fPivot[0];
    m_Pivot[1] = p.m_fPivot[1];

    CMoteParticleEmitter& root = *m_pEmitter->GetRoot();
    m_bRenderRgba = m_pEmitter->GetQuadBatch() && m_pEmitter->GetQuadBatch()->GetDevice()->IsRGBA();
    // Without a volume root every quad is flat. Under a volume root it is flat only if the layer
    // has no rotation of its own and faces neither the camera nor a look-at target.
    m_bRenderFlat = !root.IsVolumeEmitter() ||
                    (!m_bOwnOrientation &&
                     p.m_nOrientationMode != CMoteParticleLayerPrototype::ORIENTATION_FACING_CAMERA &&
                     p.m_nOrientationMode != CMoteParticleLayerPrototype::ORIENTATION_LOOK_AT);
    root.GetOffset(m_RenderOffset[0], m_RenderOffset[1], m_RenderOffset[2]);
    m_fRenderScale = root.GetScale();
    m_pRenderRoot = &root;
}

int CMoteParticleLayer::Render()
{
    return Render(-1, 0);
}

// A negative count draws everything, zero draws nothing, and a positive one is a limit. `random`
// chooses how a limit is met: by chance per particle, or by a run taken from the newest end of the
// list.
int CMoteParticleLayer::Render(int count, int random)
{
    CMoteQuadBatch* batch = m_pEmitter->GetQuadBatch();
    if (!batch || !batch->GetStaging())
        return 0;
    return batch->IsWithoutW() ? RenderInternal<false>(count, random) : RenderInternal<true>(count, random);
}

template <bool WithW> int CMoteParticleLayer::RenderInternal(int count, int random)
{
    if (!m_pFirst || count == 0)
        return 0;
    CMoteQuadBatch& batch = *m_pEmitter->GetQuadBatch();
    MoteGraphics::IDevice* device = batch.GetDevice();
    const CMoteParticleLayerPrototype& p = *m_pPrototype;
    const int total = count > 0 ? GetNumParticles() : 0;
    int drawn = 0;

    // Sub-emitters draw before the layer's own particles. The blend mode is set and the vertex
    // cursor read only after this loop, so whatever their drawing does to either cannot upset the
    // quads below.
    if (p.GetSubEmitterCount() > 0)
        for (CParticleListItem* item = m_pFirst; item; item = item->next)
            for (int i = 0; i < item->particle.subEmitterCount; ++i)
            {
                CMoteParticleEmitter* sub = item->particle.subEmitters[i].emitter;
                if (!sub)
                    continue;
                if (count < 0)
                    drawn += sub->Render(-1, random);
                else if (total > 0)
                {
                    // Each sub-emitter gets a part of the limit in proportion to its particles,
                    // rounded down: 30 particles with count 50 and total 200 give 1500 / 200 = 7.
                    // The product is formed in 64 bits so that it cannot overflow an int.
                    const int share =
                        static_cast<int>(static_cast<long long>(sub->GetNumParticles()) * count / total);
                    if (share != 0)
                        drawn += sub->Render(share, random);
                }
            }

    device->SetBlendFunc(
        p.m_bSourceAlpha ? MoteGraphics::IDevice::BLEND_SRC_ALPHA : MoteGraphics::IDevice::BLEND_ONE,
        p.m_bAdditive ? MoteGraphics::IDevice::BLEND_ONE : MoteGraphics::IDevice::BLEND_INV_SRC_ALPHA);

    // Order matters only when quads cover each other, so additive layers ignore the newest-first
    // setting and always walk from the oldest.
    const bool newestFirst = !p.m_bAdditive && p.m_bNewestFirst;
    CParticleListItem* tail = m_pLast;
    while (tail && tail->next)
        tail = tail->next; // lists chained across emitters run on past this layer's last
    CParticleListItem* start = newestFirst ? m_pFirst : tail;
    int candidates = -1; // every particle
    if (count > 0 && !random && count < m_nCount)
    {
        candidates = count;
        if (!newestFirst)
        {
            // The walk starts count places older than the newest and stops short of the newest.
            start = m_pFirst;
            for (int i = 0; i < count && start->next; ++i)
                start = start->next;
        }
    }
    Engine::CRandom& generator = CMoteParticleEmitter::GetRandom();
    const int quadBytes =
        4 * (WithW ? CMoteQuadBatch::kVertexSizeWithW : CMoteQuadBatch::kVertexSizeWithoutW);
    unsigned char* staging = batch.GetStaging();
    int quadIndex = batch.mVertexCursor / 4;
    int pending = 0;
    int pendingFrame = -1;
    const CMoteParticleLayer* previousLayer = nullptr;
    for (CParticleListItem* item = start; item && candidates != 0;
         item = newestFirst ? item->next : item->prev)
    {
        // Counts particles visited, not drawn: faint or dead ones use up the limit too. The
        // starting value of -1 is left alone and so never ends the walk.
        if (candidates > 0)
            --candidates;
        // Keeps each particle with a chance of count in m_nCount, so 25 of 100 draws about a
        // quarter, not exactly 25. The earlier conditions ensure the divisor is above zero and
        // that no random number is used up when there is no limit.
        if (count > 0 && random && count < m_nCount &&
            generator.GetDWordRand() % static_cast<unsigned>(m_nCount) >= static_cast<unsigned>(count))
            continue;
        const CParticle& particle = item->particle;
        // The negated comparison also skips a visibility that is not a number, which `<=` would
        // let through.
        if (!(particle.visibility > kLeastVisibility) || !particle.alive)
            continue;
        // Chained lists can hold particles of other layers, and each quad is built from its own
        // layer's cached values, so these are refreshed when the layer changes.
        if (particle.layer != previousLayer)
        {
            particle.layer->UpdateParticleRenderingData(particle.currentFrame);
            previousLayer = particle.layer;
        }
        // Quads already staged belong to the previous texture, so they are flushed before the new
        // one is bound. The quad index is then read again from the cursor, and staging fills from
        // its start.
        if (particle.currentFrame != pendingFrame)
        {
            batch.Flush(pending);
            quadIndex = batch.mVertexCursor / 4;
            pending = 0;
            pendingFrame = particle.currentFrame;
            CMoteParticleShape* shape =
                const_cast<CMoteParticleLayerPrototype*>(particle.layer->m_pPrototype)->GetShapeSlot();
            MoteGraphics::ITexture* texture = shape && pendingFrame < shape->GetFrameCount()
                                                  ? shape->GetFrame(pendingFrame).GetTexture()
                                                  : nullptr;
            device->SetTexture(0, texture);
            particle.layer->UpdateParticleRenderingData(pendingFrame);
        }
        particle.layer->RenderParticle<WithW>(particle, staging + pending * quadBytes);
        ++pending;
        ++quadIndex;
        ++drawn;
        // quadIndex is the cursor's quad plus the pending ones, so this is the end of the shared
        // buffer. The flush comes before the cursor is reset, because the pending quads were
        // counted from the old position.
        if (quadIndex >= CMoteQuadBatch::kMaxQuads)
        {
            batch.Flush(pending);
            pending = 0;
            batch.mVertexCursor = 0;
            quadIndex = 0;
        }
    }
    // Sends the last run, which no change of frame or full buffer has pushed out.
    batch.Flush(pending);
    return drawn;
}

// Writes four vertices at `vertices`, which must have room for them in the chosen form.
template <bool WithW>
void CMoteParticleLayer::RenderParticle(const CParticle& particle, unsigned char* vertices) const
{
    CMoteParticleEmitter& emitter = *m_pEmitter;
    const CMoteParticleLayerPrototype& p = *m_pPrototype;

    // Blends from the particle's colour to its tint: at strength 0.25, a colour of 0 and a tint of
    // 1 give 0.25. The two ends are taken directly, so they stay exact.
    const float k = particle.tintStrength;
    float c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = k == 0.0f   ? particle.color[i]
               : k == 1.0f ? particle.tint[i]
                           : k * particle.tint[i] + (1.0f - k) * particle.color[i];
    const float* ec = emitter.GetColorValues();
    const unsigned red = ToByte(c[0] * ec[0]);
    const unsigned green = ToByte(c[1] * ec[1]);
    const unsigned blue = ToByte(c[2] * ec[2]);
    // Visibility fades only the alpha; the other channels keep their strength.
    const unsigned alpha = ToByte(c[3] * ec[3] * particle.visibility);
    const bool rgba = m_bRenderRgba;
    // Opaque red is 0xFF0000FF in the first order and 0xFFFF0000 in the second.
    const uint32_t colour =
        rgba ? (red | green << 8 | blue << 16 | alpha << 24) : (blue | green << 8 | red << 16 | alpha << 24);

    // How far the particle follows the emitter: 0 leaves it at its own position, 1 pins it to the
    // emitter plus its relative position. Between these, position 10, emitter point 20 and r 0.25
    // give 12.5.
    const float r = p.m_fAttachToEmitter;
    const float* ep = emitter.GetPosition();
    float anchor[3];
    for (int i = 0; i < 3; ++i)
    {
        const float e = ep[i] + particle.relativePosition[i];
        anchor[i] = r == 0.0f   ? particle.position[i]
                    : r == 1.0f ? e
                                : particle.position[i] + r * (e - particle.position[i]);
    }
    // Half the quad's sides: a 64-wide frame with halfWidth 0.5 gives 32, and the corners lie 32
    // to either side of the centre.
    const float f = m_fFrameWidth * particle.halfWidth;
    const float g = m_fFrameHeight * particle.halfHeight;
    float a[3], b[3];
    const bool flat = m_bRenderFlat;
    if (flat)
    {
        const float cs = std::cos(particle.angle), sn = std::sin(particle.angle);
        a[0] = f * cs, a[1] = f * sn, a[2] = 0.0f;
        b[0] = -g * sn, b[1] = g * cs, b[2] = 0.0f;
    }
    else
    {
        float side[3] = {m_Axes[0][0], m_Axes[0][1], m_Axes[0][2]};
        float up[3] = {m_Axes[1][0], m_Axes[1][1], m_Axes[1][2]};
        if (particle.angle != 0.0f)
        {
            float turned[3];
            RotateAbout(m_Axes[2], particle.angle, side, turned);
            std::memcpy(side, turned, sizeof(side));
            RotateAbout(m_Axes[2], particle.angle, up, turned);
            std::memcpy(up, turned, sizeof(up));
        }
        for (int i = 0; i < 3; ++i)
        {
            a[i] = f * side[i];
            b[i] = g * up[i];
        }
    }
    // The pivot is measured in half sides. With the anchor at x 100, half width 32, no turn and a
    // pivot of (1, 0), the centre is at 68, which puts the right edge on the anchor.
    float centre[3];
    for (int i = 0; i < 3; ++i)
        centre[i] = anchor[i] - m_Pivot[0] * a[i] - m_Pivot[1] * b[i];
    // The signs go round the quad's edge, and `uv` lists its corners in the same order; changing
    // one table alone would twist or mirror the image.
    static constexpr float kCornerSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const float uv[4][2] = {{m_TexRect[0], m_TexRect[1]},
                            {m_TexRect[2], m_TexRect[1]},
                            {m_TexRect[2], m_TexRect[3]},
                            {m_TexRect[0], m_TexRect[3]}};
    const float* offset = m_RenderOffset;
    const float scale = m_fRenderScale;
    // A flat quad lies at the depth of its anchor.
    const float flatDepth = offset[2] + scale * anchor[2];
    // The root's local matrix is applied to flat quads only, after offset and scale, and is
    // skipped when it is the identity.
    const bool local = flat && !m_pRenderRoot->IsLocalIdentity();
    const float(*m)[4] = m_pRenderRoot->GetLocalMatrix();
    const int vertexSize = WithW ? CMoteQuadBatch::kVertexSizeWithW : CMoteQuadBatch::kVertexSizeWithoutW;
    for (int v = 0; v < 4; ++v)
    {
        const float alongA = kCornerSigns[v][0], alongB = kCornerSigns[v][1];
        float x = offset[0] + scale * (centre[0] + alongA * a[0] + alongB * b[0]);
        float y = offset[1] + scale * (centre[1] + alongA * a[1] + alongB * b[1]);
        float z = flat ? flatDepth : offset[2] + scale * (centre[2] + alongA * a[2] + alongB * b[2]);
        if (local)
        {
            // Copies are needed because x and y are overwritten while later rows still need the
            // old values.
            const float lx = x, ly = y, lz = z;
            x = m[0][3] + m[0][0] * lx + m[0][1] * ly + m[0][2] * lz;
            y = m[1][3] + m[1][0] * lx + m[1][1] * ly + m[1][2] * lz;
            z = m[2][3] + m[2][0] * lx + m[2][1] * ly + m[2][2] * lz;
        }
        StoreVertex<WithW>(vertices + v * vertexSize, x, y, z, colour, uv[v]);
    }
    if (!flat && particle.mesh)
    {
        // Meshes are not drawn; the device still sees their placement, as hosts that draw them expect.
        MoteGraphics::IDevice* device = emitter.GetQuadBatch()->GetDevice();
        const float ms = particle.meshScale;
        const float* own = particle.mesh->m_fScale;
        const float* axis = particle.meshAxis;
        // The same quaternion form as in RotateAbout, but used with column vectors, as the
        // translation in the last column shows, so the turn is by +angle. meshAxis must have unit
        // length, or the matrix would also distort.
        const float s = std::sin(particle.meshAngle * 0.5f), w = std::cos(particle.meshAngle * 0.5f);
        const float x = axis[0] * s, y = axis[1] * s, z = axis[2] * s;
        const float rot[3][3] = {{1 - 2 * y * y - 2 * z * z, 2 * x * y - 2 * w * z, 2 * x * z + 2 * w * y},
                                 {2 * x * y + 2 * w * z, 1 - 2 * x * x - 2 * z * z, 2 * y * z - 2 * w * x},
                                 {2 * x * z - 2 * w * y, 2 * y * z + 2 * w * x, 1 - 2 * x * x - 2 * y * y}};
        float world[3][4];
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 3; ++j)
                world[i][j] = rot[i][j] * ms * own[j];
            world[i][3] = centre[i];
        }
        device->SetWorldMatrix(world);
        // The identity goes back at once, because the quads still in staging are flushed later and
        // must not inherit the mesh's placement.
        static const float kIdentity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
        device->SetWorldMatrix(kIdentity);
    }
}

// Emits both forms here, where the template's body is, so that code seeing only the declaration
// can link to them.
template int CMoteParticleLayer::RenderInternal<true>(int, int);
template int CMoteParticleLayer::RenderInternal<false>(int, int);

} // namespace MoteParticles
