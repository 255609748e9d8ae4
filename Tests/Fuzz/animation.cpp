// Animation files come from the archive and the asset folder: the reader must take only what lies
// inside the bytes and refuse counts the bytes do not back; whatever it accepts, the controller
// must blend without reading outside the frames, at any time and weight.
#include "RendererHarness.h"
#include "r3d-bgfx/animation/AnimationController.h"
#include "r3d-bgfx/animation/AnimationResource.h"
#include "r3d-bgfx/modules/Modules.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{

class Node : public r3dBgfx::IAnimatableNode
{
public:
    Node(std::string name, Node* parent) : mName(std::move(name)), mParent(parent) {}
    const std::string& getANName() override { return mName; }
    r3dBgfx::IAnimatableNode* getANParent() override { return mParent; }
    r3dBgfx::Matrix4f& getANRelTransRef() override { return mTransform; }

private:
    std::string mName;
    Node* mParent;
    r3dBgfx::Matrix4f mTransform;
};

/// The first entity's name field, so that one node finds an entity whatever the file names.
std::string firstEntityName(const std::vector<char>& bytes)
{
    constexpr size_t kFirstName = 16;
    if (bytes.size() <= kFirstName)
        return std::string();
    const size_t n = std::min<size_t>(256, bytes.size() - kFirstName);
    const char* name = bytes.data() + kFirstName;
    return std::string(name, strnlen(name, n));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzsupport::RendererHarness harness;
    std::vector<char> bytes(data, data + size);
    r3dBgfx::AnimationResource anim("fuzz", 0);
    if (!anim.load(bytes.data(), int(bytes.size())))
        return 0;

    Node root(firstEntityName(bytes), nullptr);
    Node child("root", &root);
    Node other("", &child);
    r3dBgfx::AnimationController controller;
    for (Node* node : {&root, &child, &other})
        controller.registerNode(node);
    // Stages on two layers, one with a start node and one additive, at times and weights that
    // include the awkward ones.
    controller.setupAnimStage(0, &anim, 0, "", false);
    controller.setupAnimStage(3, &anim, 1, root.getANName(), false);
    controller.setupAnimStage(7, &anim, 1, "", true);
    const float times[] = {0.0f,
                           1.5f,
                           -2.25f,
                           1e9f,
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
    const float weights[] = {1.0f, 0.25f, 0.0f, -1.0f};
    for (size_t i = 0; i < std::size(times); ++i)
    {
        controller.setAnimParams(0, times[i], weights[i % std::size(weights)]);
        controller.setAnimParams(3, times[(i + 1) % std::size(times)], 0.5f);
        controller.setAnimParams(7, times[(i + 2) % std::size(times)], weights[(i + 1) % std::size(weights)]);
        r3dBgfx::Modules::config().SnapAnimation = (i & 1) != 0;
        controller.animate((i & 2) != 0);
    }
    // The lone-stage fast path.
    controller.setupAnimStage(3, nullptr, 0, "", false);
    controller.setupAnimStage(7, nullptr, 0, "", false);
    controller.setAnimParams(0, times[data[0] % std::size(times)], 1.0f);
    r3dBgfx::Modules::config().SnapAnimation = true;
    controller.animate(true);
    return 0;
}
