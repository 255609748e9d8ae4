// Model texts come from the game data, converted from XML or written as text: any text must give
// a model whose flattened tree is consistent, or none, and the model must then be cloned and be
// freed with the geometry and materials it named.
#include "RendererHarness.h"

#include "r3d-bgfx/models/ModelResource.h"

#include <cstddef>
#include <cstdint>

namespace
{

/// Every child range lies inside the list and points back at its parent; the counts add up.
void checkTemplate(const r3dBgfx::ModelNodeTpl& tpl)
{
    const int count = static_cast<int>(tpl.subNodes.size());
    int meshes = 0;
    int joints = 0;
    int topLevel = 0;
    for (int i = 0; i < count; ++i)
    {
        const r3dBgfx::ModelSubNodeTpl& node = *tpl.subNodes[static_cast<size_t>(i)];
        meshes += node.type == r3dBgfx::ModelSubNodeTypes::Mesh;
        joints += node.type == r3dBgfx::ModelSubNodeTypes::Joint;
        topLevel += node.parentIndex == -1;
        if (node.parentIndex >= i || node.childCount < 0 || node.firstChildIndex + node.childCount > count)
            __builtin_trap();
        for (int c = node.firstChildIndex; c < node.firstChildIndex + node.childCount; ++c)
            if (tpl.subNodes[static_cast<size_t>(c)]->parentIndex != i)
                __builtin_trap();
    }
    if (meshes != tpl.meshCount || joints != tpl.jointCount || topLevel != tpl.topLevelCount ||
        meshes + joints != count)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzsupport::RendererHarness harness;
    auto* model = harness.add<r3dBgfx::ModelResource>(r3dBgfx::ResourceTypes::Model, "models/fuzz.r3d");
    if (!model)
        __builtin_trap();
    model->load(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (const r3dBgfx::ModelNodeTpl* tpl = model->getModelTpl())
        checkTemplate(*tpl);

    for (int i = 0; i < model->getElemCount(r3dBgfx::ModelResData::MeshElem); ++i)
        model->getParamI(r3dBgfx::ModelResData::MeshMatResI, i);
    float matrix[16];
    for (int i = 0; i < model->getElemCount(r3dBgfx::ModelResData::JointElem); ++i)
        if (!model->getParamFV(r3dBgfx::ModelResData::JointRelMatF, i, matrix, 16) ||
            !model->getParamStr(r3dBgfx::ModelResData::JointNameStr, i))
            __builtin_trap();

    if (r3dBgfx::Resource* copy =
            harness.manager().resolveResHandle(harness.manager().cloneResource(*model, "")))
    {
        if (const r3dBgfx::ModelNodeTpl* tpl = static_cast<r3dBgfx::ModelResource*>(copy)->getModelTpl())
            checkTemplate(*tpl);
        harness.drop(*copy);
    }
    harness.drop(*model);
    // Everything the text named went with the model.
    if (harness.manager().getNextResource(r3dBgfx::ResourceTypes::Model, 0) ||
        harness.manager().getNextResource(r3dBgfx::ResourceTypes::Geometry, 0) ||
        harness.manager().getNextResource(r3dBgfx::ResourceTypes::Material, 0))
        __builtin_trap();
    r3dBgfx::Modules::getError();
    return 0;
}
