/*
 * Submits the visible mesh nodes for a list of render commands. rendererDraw first tallies which
 * models are fully visible per command, then walks the visible list: meshes of batching models go
 * into a hash table of pending batches, the others are bound and submitted at once. A batch is
 * drawn when it is full, when its slot is needed for another key, or at the end of the pass. The
 * table, the pass counter and the matrix arrays are process-wide and unlocked, so passes must not
 * overlap. rendererInit has to run before the first batch is drawn, since it creates the uniform
 * that batches fill.
 */
#include "r3d-bgfx/renderer/MeshRenderer.h"

#include "r3d-bgfx/geometry/GeometryResource.h"
#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/scene/MeshNode.h"
#include "r3d-bgfx/scene/ModelNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace r3dBgfx
{

bgfx::UniformHandle MeshRenderer::_uniInstanceParam = {bgfx::kInvalidHandle};

namespace
{
// 127 buckets of 4 slots make 508 entries; bucket b owns entries 4b to 4b + 3.
constexpr unsigned kBatchTableSize = MeshRenderer::kBatchBuckets * MeshRenderer::kBatchSlots;
constexpr float kUnitToShort = 32767.0f;

/// Process-wide and made once, so a steady frame allocates nothing.
struct BatchTable
{
    DynamicBatch slots[kBatchTableSize];
    // Parallel to slots. A count of 0 marks the slot free, whatever key and node pointers are
    // still in it.
    unsigned counts[kBatchTableSize] = {};
};
BatchTable& batchTable()
{
    static BatchTable table;
    return table;
}
/// Counts the render function's calls, so that a model's tally knows whether it is of this one.
uint32_t& drawPass()
{
    static uint32_t pass = 0;
    return pass;
}

Matrix4f* batchMatrices()
{
    // Scratch space that the next chunk overwrites. This works because bgfx::setTransform copies
    // the matrices into its own cache.
    static Matrix4f matrices[DynamicBatch::kMaxCopies];
    return matrices;
}
Matrix4f* skinningMatrices()
{
    static Matrix4f matrices[MeshRenderer::kMaxSkinningMatrices];
    return matrices;
}

/// The joint's skinning matrix from its three stored rows; the bottom row is (0, 0, 0, 1).
Matrix4f skinMatrix(const std::vector<Vec4f>& rows, unsigned joint)
{
    Matrix4f m;
    // The rows are transposed into column order: joint 2 reads rows 6 to 8, and the fourth
    // component of row 6, its x translation, lands in x[12]. The loop leaves the bottom row as the
    // constructor set it.
    for (unsigned r = 0; r < 3; ++r)
    {
        const Vec4f& row = rows[3 * joint + r];
        for (unsigned c = 0; c < 4; ++c)
            m.x[c * 4 + r] = row[c];
    }
    return m;
}

int16_t packUnit(float value)
{
    // The clamp keeps the product inside int16_t, as a skinned normal can be longer than 1. The
    // cast drops the fraction, so 0.5 becomes 16383, and -1 gives -32767.
    return static_cast<int16_t>(std::clamp(value, -1.0f, 1.0f) * kUnitToShort);
}

void countDraw(uint32_t indices)
{
    StatManager& stats = Modules::stats();
    stats.incStat(EngineStats::BatchCount, 1.0f);
    // Three indices count as one triangle: 15 copies of a 36-index mesh add 180 triangles but a
    // single batch.
    stats.incStat(EngineStats::TriangleCount, float(indices) / 3.0f);
}

void applyScissor(const RenderableCommand& command)
{
    // Called before each submit, because bgfx forgets the scissor once a draw is submitted.
    if (command.scissor != RenderableCommand::kNoScissor)
        bgfx::setScissor(command.scissor);
}

bool sameKey(const DynamicBatch& batch, int commandIndex, const GeometryResource* geometry,
             const MaterialResource* material, uint64_t overrideFlags, uint64_t renderState, uint32_t start,
             uint32_t count)
{
    // Different keys can hash to the same bucket, so the full key is compared. The render state is
    // not part of the hash at all, so this is the only place that keeps batches of different
    // states apart.
    return batch.commandIndex == commandIndex && batch.geometry == geometry && batch.material == material &&
           batch.overrideFlags == overrideFlags && batch.renderState == renderState &&
           batch.batchStart == start && batch.batchCount == count;
}

} // namespace

void MeshRenderer::rendererInit()
{
    _uniInstanceParam = bgfx::createUniform("u_inst0", bgfx::UniformType::Vec4, DynamicBatch::kMaxCopies);
}

bool MeshRenderer::hasBlending(uint64_t state)
{
    constexpr uint64_t kLowBlendBits = 0xFFFFF000ull;
    constexpr uint64_t kHighBlendBits = 0x3ull << 32;
    // Together the masks cover bits 12 to 33, so a state with only the low twelve bits set does
    // not count as blended.
    return (state & kLowBlendBits) != 0 || (state & kHighBlendBits) != 0;
}

uint32_t MeshRenderer::blendedSortDepth(float distance)
{
    // Written as a negated test so that NaN is caught along with zero and negative distances; all
    // of them count as nearest. A negative float has its sign bit set, and its complement would
    // sort as farther than every positive distance.
    if (!(distance > 0.0f))
        return 0xFFFFFFFFu;
    uint32_t bits = 0;
    std::memcpy(&bits, &distance, sizeof(bits));
    // The bits of positive floats grow with their value, so the complement reverses the order: 1.0
    // is 0x3F800000 and gives 0xC07FFFFF, while 2.0 is 0x40000000 and gives 0xBFFFFFFF.
    return ~bits;
}

void MeshRenderer::rendererDraw(const Vec3f& cameraPosition, const RenderableCommand* commands,
                                unsigned count)
{
    // Every count is 0 between passes: the pass's end draws and empties whatever is gathered.
    BatchTable& table = batchTable();
    Renderer& renderer = Modules::renderer();
    StatManager& stats = Modules::stats();
    // Has to finish before the loop below, since drawnWhole compares complete counts; one built up
    // during the walk would still be short when a model's first mesh is met.
    tallyWholeModels(commands, count);

    for (const VisibleRenderableItem& item : Modules::visScene().getVisibleRenderables())
    {
        if (item.type != SceneNodeTypes::Mesh)
            continue;
        auto* mesh = static_cast<MeshNode*>(item.node);
        ModelNode* model = mesh->getModel();
        GeometryResource* geometry = model ? model->getGeometry() : nullptr;
        // The index range is added in 64 bits so that it cannot wrap: 0xFFFFFFF0 + 0x20 would
        // become 0x10 in 32 bits and pass the test.
        if (!geometry || mesh->getBatchCount() == 0 ||
            uint64_t(geometry->getIndexCount()) < uint64_t(mesh->getBatchStart()) + mesh->getBatchCount())
            continue;

        // These values belong to the mesh, not to one command: the first command that needs the
        // vertices or transforms creates them and the later ones reuse them. A failed upload is
        // remembered too, so it is not tried again for each command.
        bgfx::TransientVertexBuffer transient = {};
        bool transientMade = false;
        bool transientFailed = false;
        bool transformsSet = false;
        uint32_t transformCache = 0;
        uint16_t transformCount = 1;
        const bool batched = model->isDynamicBatching() && mesh->isBatchable();

        for (unsigned j = 0; j < count; ++j)
        {
            const RenderableCommand& command = commands[j];
            if ((command.frustumMask & item.frustumBits) == 0)
                continue;
            if (batched)
            {
                if (drawnWhole(*model, j))
                {
                    WholeBatchTally& tally = model->wholeBatchTally();
                    // One bit per command. In a three-mesh model the first mesh met gathers the
                    // copy and sets the bit, and the other two find it set and add nothing.
                    if ((tally.gathered & (1u << j)) == 0)
                    {
                        tally.gathered |= 1u << j;
                        gatherIntoBatch(*mesh, *model, model->getWholeBatchStart(),
                                        model->getWholeBatchCount(), int(j), commands, count);
                    }
                    continue;
                }
                // The model is not drawn whole for this command, for instance because part of it
                // is out of view, so the mesh contributes only its own index range.
                gatherIntoBatch(*mesh, *model, mesh->getBatchStart(), mesh->getBatchCount(), int(j), commands,
                                count);
                continue;
            }

            uint64_t flags = 0;
            // At most one of the two flags is set; skinning wins when a skinned model also has
            // instances.
            if (mesh->isGpuSkinned())
                flags = kFlagGpuSkinning;
            else if (model->getInstanceCount() >= 2)
                flags = kFlagInstancing;
            uint64_t state = 0;
            if (!renderer.setMaterial(command.view, mesh->getMaterial(), model->getMaterialOverride(),
                                      command.context, command.light, mesh->getRenderState(), flags, &state))
            {
                // Nothing of this draw is recorded yet (at most a program the next draw replaces), while
                // the values the pipeline set for its views wait for the next draw; a discard would
                // drop those for the whole frame.
                continue;
            }

            const bool ownVertices = (geometry->getFlags() & int(ResourceFlags::NoGeoVertexBuffer)) == 0 &&
                                     !mesh->isSoftwareSkinned();
            if (ownVertices)
            {
                bgfx::setVertexBuffer(geometry->getVertexBuffer());
                bgfx::setIndexBuffer(geometry->getIndexBuffer(), mesh->getBatchStart(),
                                     mesh->getBatchCount());
            }
            else
            {
                if (!transientMade && !transientFailed)
                {
                    // Uploaded only now, after setMaterial accepted the draw, so a mesh whose
                    // material is refused for every command uses no transient memory.
                    transientMade = uploadTransientGeometry(transient, *model, *mesh, *geometry);
                    transientFailed = !transientMade;
                }
                if (!transientMade)
                {
                    // Unlike the refusal above, setMaterial has succeeded here, and what it
                    // recorded would otherwise carry over into the next submitted draw.
                    bgfx::discard();
                    continue;
                }
                bgfx::setVertexBuffer(&transient);
                // Vertex 0 of the transient buffer is the first vertex of the mesh's range, not of
                // the geometry, so the indices bound here are read relative to that range.
                const bgfx::IndexBufferHandle indices = bgfx::isValid(geometry->getMeshIndexBuffer())
                                                            ? geometry->getMeshIndexBuffer()
                                                            : geometry->getIndexBuffer();
                bgfx::setIndexBuffer(indices, mesh->getBatchStart(), mesh->getBatchCount());
            }

            if (!transformsSet)
            {
                transformsSet = true;
                if (mesh->isGpuSkinned())
                {
                    // Limited to the 100 matrices the scratch array holds; joints beyond that are
                    // not sent.
                    const unsigned joints = std::min(model->getSkeletonJointCount(), kMaxSkinningMatrices);
                    Matrix4f* matrices = skinningMatrices();
                    for (unsigned k = 0; k < joints; ++k)
                        Matrix4f::fastMult43(matrices[k], mesh->getTransform(),
                                             skinMatrix(model->getSkinMatRows(), k));
                    transformCount = static_cast<uint16_t>(std::max(joints, 1u));
                    transformCache = bgfx::setTransform(matrices, transformCount);
                }
                else
                    transformCache = bgfx::setTransform(mesh->getTransform().x, 1);
            }
            else
                bgfx::setTransform(transformCache, transformCount);

            const int instances = model->getInstanceCount();
            const int stride = model->getInstanceStride();
            // Room for every instance is checked first, so a buffer holding only some of them is
            // never allocated.
            if (instances >= 2 && stride > 0 && model->getInstanceData() &&
                bgfx::getAvailInstanceDataBuffer(uint32_t(instances), uint16_t(stride)) >=
                    uint32_t(instances))
            {
                const bgfx::InstanceDataBuffer* data =
                    bgfx::allocInstanceDataBuffer(uint32_t(instances), uint16_t(stride));
                if (data)
                {
                    std::memcpy(data->data, model->getInstanceData(), size_t(instances) * size_t(stride));
                    bgfx::setInstanceDataBuffer(data, uint32_t(instances));
                }
            }

            uint32_t depth = 0;
            // state was filled in by setMaterial, so this must follow it. Draws without blending
            // keep depth 0; blended ones are measured from the camera to the centre of the world
            // box, plus the model's offset.
            if (hasBlending(state))
            {
                const BoundingBox& box = mesh->getWorldBox();
                const Vec3f centre = (box.min + box.max) * 0.5f;
                depth = blendedSortDepth((centre - cameraPosition).length() + model->getSortDepthOffset());
            }
            applyScissor(command);
            bgfx::submit(command.view, static_cast<int32_t>(depth));
            stats.incStat(EngineStats::BatchCount, 1.0f);
            stats.incStat(EngineStats::TriangleCount, float(mesh->getBatchCount()) / 3.0f);
        }
    }

    // Slots hold node pointers and command indices that are only meaningful for this pass, so
    // partly filled batches are drawn before returning. The batch draw does not touch the counts;
    // they are cleared here.
    for (unsigned slot = 0; slot < kBatchTableSize; ++slot)
        if (table.counts[slot] > 0)
        {
            rendererDynamicBatchDraw(table.slots[slot], table.counts[slot], commands, count);
            table.counts[slot] = 0;
        }
}

void MeshRenderer::tallyWholeModels(const RenderableCommand* commands, unsigned count)
{
    // Raising the number makes the tallies of earlier passes stale at once, without visiting their
    // models.
    ++drawPass();
    // Walked from the back: the draw that follows walks the list from the front, and so starts on the
    // meshes and models this walk brought into the caches last, instead of on those it brought in first
    // and the rest of the list has pushed out since. A tally does not depend on the order.
    const std::vector<VisibleRenderableItem>& items = Modules::visScene().getVisibleRenderables();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
    {
        const VisibleRenderableItem& item = *it;
        if (item.type != SceneNodeTypes::Mesh)
            continue;
        auto* mesh = static_cast<MeshNode*>(item.node);
        ModelNode* model = mesh->getModel();
        if (!model || !model->isDynamicBatching() || model->getWholeBatchCount() == 0)
            continue;
        WholeBatchTally& tally = model->wholeBatchTally();
        // The first visible mesh of a model in this pass resets its tally. The -1 means that
        // eligibility has not been worked out yet.
        if (tally.pass != drawPass())
            tally = WholeBatchTally{drawPass(), 0, -1, {}};
        for (unsigned j = 0; j < count && j < WholeBatchTally::kCommands; ++j)
            if ((commands[j].frustumMask & item.frustumBits) != 0 && tally.seen[j] < UINT8_MAX)
                ++tally.seen[j];
    }
}

bool MeshRenderer::drawnWhole(ModelNode& model, unsigned commandIndex)
{
    if (model.getWholeBatchCount() == 0 || commandIndex >= WholeBatchTally::kCommands)
        return false;
    WholeBatchTally& tally = model.wholeBatchTally();
    if (tally.pass != drawPass())
        return false;
    std::vector<MeshNode>& meshes = model.getMeshes();
    // Worked out once per pass, on the first request, and shared by all commands, because none of
    // these conditions depends on the command.
    if (tally.eligible < 0)
    {
        const GeometryResource* geometry = model.getGeometry();
        bool alike =
            geometry && meshes.size() <= UINT8_MAX &&
            geometry->getDynamicBatchStart(model.getWholeBatchStart(), model.getWholeBatchCount()) >= 0;
        const MeshNode& first = meshes.front();
        // The merged copy takes material, state and transform from whichever mesh is met first, so
        // one differing mesh would be drawn wrongly. Transforms are compared bit by bit; 0.0
        // against -0.0 counts as different and merely leads to separate draws.
        for (const MeshNode& mesh : meshes)
            alike = alike && mesh.isBatchable() && mesh.getBatchCount() > 0 &&
                    mesh.getMaterial() == first.getMaterial() &&
                    mesh.getRenderState() == first.getRenderState() &&
                    std::memcmp(mesh.getTransform().x, first.getTransform().x,
                                sizeof(first.getTransform().x)) == 0;
        tally.eligible = alike ? 1 : 0;
    }
    // With four meshes of which a command sees three, the answer is false and those three are
    // gathered singly; another command that sees all four still gets the whole copy.
    return tally.eligible == 1 && tally.seen[commandIndex] == meshes.size();
}

void MeshRenderer::gatherIntoBatch(MeshNode& mesh, ModelNode& model, uint32_t start, uint32_t indexCount,
                                   int commandIndex, const RenderableCommand* commands, unsigned count)
{
    BatchTable& table = batchTable();
    const GeometryResource* geometry = model.getGeometry();
    MaterialResource* material = mesh.getMaterial();
    const MaterialResource* override = model.getMaterialOverride();
    // Only the override's flags enter the batch; the material remains the mesh's own.
    const uint64_t overrideFlags = override ? override->getShaderFlags() : 0;
    const float* shaderParams = model.getShaderParams();
    const Vec4f params(shaderParams[0], shaderParams[1], shaderParams[2], shaderParams[3]);

    // The bucket comes from resource handles, not addresses, so the order batches are drawn in
    // is the same from run to run.
    struct
    {
        int32_t command;
        int32_t geometry;
        int32_t material;
        // The flags are split so that the struct consists of seven 4-byte fields. A 64-bit member
        // after three ints would bring padding, and its undefined bytes would go into the hash.
        uint32_t flagsLow, flagsHigh;
        uint32_t start, count;
    } key = {commandIndex,
             geometry->getHandle(),
             material ? material->getHandle() : 0,
             uint32_t(overrideFlags),
             uint32_t(overrideFlags >> 32),
             start,
             indexCount};
    const unsigned bucket = bx::hashMurmur2A(&key, sizeof(key)) % kBatchBuckets;
    DynamicBatch* slots = &table.slots[bucket * kBatchSlots];
    unsigned* counts = &table.counts[bucket * kBatchSlots];

    for (unsigned s = 0; s < kBatchSlots; ++s)
    {
        // The count is tested first because an empty slot still carries the key of its last batch.
        if (counts[s] == 0 || !sameKey(slots[s], commandIndex, geometry, material, overrideFlags,
                                       mesh.getRenderState(), start, indexCount))
            continue;
        slots[s].nodes[counts[s]] = &mesh;
        slots[s].params[counts[s]] = params;
        // Drawn as soon as the fifteenth copy is in, so counts[s] is always a valid index for the
        // next one.
        if (++counts[s] == DynamicBatch::kMaxCopies)
        {
            rendererDynamicBatchDraw(slots[s], counts[s], commands, count);
            counts[s] = 0;
        }
        return;
    }

    unsigned chosen = kBatchSlots;
    for (unsigned s = 0; s < kBatchSlots && chosen == kBatchSlots; ++s)
        if (counts[s] == 0)
            chosen = s;
    // All four slots hold other keys, so one must be drawn early. The fullest is taken, and the
    // lowest slot on a tie: with counts 3, 9, 9, 2 it is slot 1. Its count needs no reset, as it
    // is set to 1 below.
    if (chosen == kBatchSlots)
    {
        chosen = 0;
        for (unsigned s = 1; s < kBatchSlots; ++s)
            if (counts[s] > counts[chosen])
                chosen = s;
        rendererDynamicBatchDraw(slots[chosen], counts[chosen], commands, count);
    }
    DynamicBatch& batch = slots[chosen];
    // The whole key is replaced together with copy 0. Later entries of nodes and params stay stale
    // until the count reaches them.
    batch.commandIndex = commandIndex;
    batch.geometry = geometry;
    batch.material = material;
    batch.overrideFlags = overrideFlags;
    batch.renderState = mesh.getRenderState();
    batch.batchStart = start;
    batch.batchCount = indexCount;
    batch.nodes[0] = &mesh;
    batch.params[0] = params;
    counts[chosen] = 1;
}

void MeshRenderer::rendererDynamicBatchDraw(const DynamicBatch& batch, unsigned copies,
                                            const RenderableCommand* commands, unsigned count)
{
    if (copies == 0 || batch.commandIndex < 0 || unsigned(batch.commandIndex) >= count)
        return;
    const RenderableCommand& command = commands[batch.commandIndex];
    const GeometryResource& geometry = *batch.geometry;
    const int start = geometry.getDynamicBatchStart(batch.batchStart, batch.batchCount);
    // The batch buffers hold as many copies as the geometry was prepared with; a range or copy
    // count they do not hold would draw indices of another mesh or past the buffer's end.
    const unsigned prepared = geometry.getBatchCopies() > 0 ? unsigned(geometry.getBatchCopies()) : 0u;
    if (start < 0 || prepared == 0)
    {
        Modules::log().write(LogLevel::Error, "invalid dynamic batch setup");
        return;
    }

    Renderer& renderer = Modules::renderer();
    const uint64_t flags = batch.overrideFlags | kFlagDynamicBatch;
    Matrix4f* matrices = batchMatrices();
    // Copies are split to fit the prepared buffers: 15 copies with 6 prepared are drawn as 6, 6
    // and 3.
    for (unsigned first = 0; first < copies; first += prepared)
    {
        const unsigned chunk = std::min(copies - first, std::min(prepared, DynamicBatch::kMaxCopies));
        // Repeated for each chunk because submitting uses up the bound state. No override material
        // is passed, as its flags are already contained in flags. A refusal also drops the
        // remaining chunks.
        if (!renderer.setMaterial(command.view, batch.material, nullptr, command.context, command.light,
                                  batch.renderState, flags, nullptr))
            return; // nothing recorded; the pipeline's values wait for the next draw
        // Copies lie one after another in the batch index buffer, so a longer or shorter run from
        // the same start selects how many are drawn.
        bgfx::setIndexBuffer(geometry.getBatchIndexBuffer(), uint32_t(start), chunk * batch.batchCount);
        bgfx::setVertexBuffer(geometry.getVertexBuffer());
        // Matrices and parameters both restart at 0 in each chunk, so copy c finds its own pair at
        // index c.
        for (unsigned c = 0; c < chunk; ++c)
            matrices[c] = batch.nodes[first + c]->getTransform();
        bgfx::setTransform(matrices, static_cast<uint16_t>(chunk));
        bgfx::setUniform(_uniInstanceParam, &batch.params[first], static_cast<uint16_t>(chunk));
        applyScissor(command);
        bgfx::submit(command.view, 0);
        countDraw(chunk * batch.batchCount);
    }
}

bool MeshRenderer::uploadTransientGeometry(bgfx::TransientVertexBuffer& buffer, ModelNode& model,
                                           MeshNode& mesh, GeometryResource& geometry)
{
    const uint32_t first = mesh.getVertRStart();
    const uint32_t last = mesh.getVertREnd();
    const Vec3f* positions = geometry.getPositions();
    const VertexDataTan* tangents = geometry.getTangentData();
    const VertexDataStatic* statics = geometry.getStaticData();
    // Ranges come from files: the vertices read must exist.
    if (first > last || last >= uint32_t(geometry.getVertexCount()) || !positions || !tangents || !statics)
        return false;
    // A range from 10 to 13 holds four vertices.
    const uint32_t n = last - first + 1;
    if (bgfx::getAvailTransientVertexBuffer(n, GeometryResource::decl) < n)
        return false;

    const bool skinned = mesh.isSoftwareSkinned();
    const std::vector<Vec4f>& rows = model.getSkinMatRows();
    const unsigned joints = model.getSkeletonJointCount();
    // Every joint index is checked before any memory is taken, so a bad one costs no transient
    // space and the skinning loop can index the rows without tests. Joints with zero weight are
    // checked as well.
    if (skinned)
        for (uint32_t v = first; v <= last; ++v)
            for (uint8_t joint : statics[v].jointVec)
                if (joint >= joints)
                    return false;

    bgfx::allocTransientVertexBuffer(&buffer, n, GeometryResource::decl);
    if (!buffer.data)
        return false;

    const bool timed = Modules::config().TimeStatistics;
    Timer* timer = Modules::stats().getTimer(EngineStats::GeoUpdateTime);
    // All failure exits lie above this point, so an enabled timer is always stopped again below.
    if (timed)
        timer->setEnabled(true);

    uint8_t* out = buffer.data;
    for (uint32_t v = first; v <= last; ++v, out += GeometryResource::kPackedVertexSize)
    {
        const VertexDataStatic& record = statics[v];
        Vec3f position = positions[v];
        Vec3f normal = tangents[v].normal;
        Vec3f tangent = tangents[v].tangent;
        if (skinned)
        {
            const float sum = float(record.weightVec[0]) + float(record.weightVec[1]) +
                              float(record.weightVec[2]) + float(record.weightVec[3]);
            // A vertex without weight stays where it was stored instead of collapsing.
            if (sum > 0.0f)
            {
                Matrix4f blended;
                std::fill(std::begin(blended.x), std::end(blended.x), 0.0f);
                for (unsigned k = 0; k < 4; ++k)
                {
                    // Dividing by the sum makes the weights add up to 1 whatever their stored
                    // total: 128, 64, 64, 0 become 0.5, 0.25, 0.25, 0.
                    const float weight = float(record.weightVec[k]) / sum;
                    if (weight == 0.0f)
                        continue;
                    const Matrix4f m = skinMatrix(rows, record.jointVec[k]);
                    for (unsigned e = 0; e < 16; ++e)
                        blended.x[e] += weight * m.x[e];
                }
                // The weighted sum of the bottom corners can miss 1 by rounding, so it is set
                // exactly.
                blended.x[15] = 1.0f;
                position = blended * position;
                // Directions use only the 3x3 part, so the translation does not affect them. They
                // are not normalised again after blending.
                normal = blended.mult33Vec(normal);
                tangent = blended.mult33Vec(tangent);
            }
        }
        // The fourth normal value only fills the 8 bytes; the tangent's fourth carries the
        // handedness.
        const int16_t packedNormal[4] = {packUnit(normal.x), packUnit(normal.y), packUnit(normal.z), 0};
        const int16_t packedTangent[4] = {packUnit(tangent.x), packUnit(tangent.y), packUnit(tangent.z),
                                          packUnit(tangents[v].handedness)};
        // Position takes bytes 0 to 11, normal 12 to 19, tangent 20 to 27, and the static record
        // follows from 28. These offsets must agree with GeometryResource::decl, and
        // kPackedVertexSize with their total.
        std::memcpy(out, &position, 12);
        std::memcpy(out + 12, packedNormal, 8);
        std::memcpy(out + 20, packedTangent, 8);
        std::memcpy(out + 28, &record, sizeof(VertexDataStatic));
    }

    if (timed)
        timer->setEnabled(false);
    return true;
}

} // namespace r3dBgfx
