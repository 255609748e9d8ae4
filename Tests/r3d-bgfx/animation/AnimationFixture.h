#pragma once
// Animation files built byte by byte as the format lays them out, nodes to animate, and the
// renderer's services (options, statistics, log) over the test program's GL context.

#include "Platform/bgfx/bgfx.h"
#include "Support/GlContext.h"
#include "r3d-bgfx/animation/AnimationController.h"
#include "r3d-bgfx/animation/AnimationResource.h"
#include "r3d-bgfx/modules/Modules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace animtest
{

class Bytes
{
public:
    Bytes& u32(uint32_t v) { return raw(&v, 4); }
    Bytes& u8(uint8_t v) { return raw(&v, 1); }
    Bytes& f32(float v) { return raw(&v, 4); }
    Bytes& text(const char* s) { return raw(s, std::strlen(s)); }
    Bytes& name(const std::string& s)
    {
        std::vector<char> field(256, 0);
        std::memcpy(field.data(), s.data(), std::min<size_t>(s.size(), 255));
        return raw(field.data(), field.size());
    }
    Bytes& raw(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
        return *this;
    }
    const char* chars() const { return reinterpret_cast<const char*>(data.data()); }
    int size() const { return int(data.size()); }

    std::vector<uint8_t> data;
};

struct Key
{
    float rot[4] = {0, 0, 0, 1};
    float trans[3] = {0, 0, 0};
    float scale[3] = {1, 1, 1};
};

/// A key translated along x, unrotated and unscaled unless given.
inline Key atX(float x, float scale = 1.0f)
{
    Key key;
    key.trans[0] = x;
    key.scale[0] = key.scale[1] = key.scale[2] = scale;
    return key;
}

struct EntityData
{
    std::string name;
    std::vector<Key> keys;
    bool singleFrame = false; ///< version 3: the entity stores one key
};

struct AnimationFile
{
    uint32_t version = 3;
    uint32_t frameCount = 0;
    std::vector<EntityData> entities;

    Bytes write() const
    {
        Bytes b;
        b.text("H3DA").u32(version).u32(uint32_t(entities.size())).u32(frameCount);
        for (const EntityData& entity : entities)
        {
            b.name(entity.name);
            if (version >= 3)
                b.u8(entity.singleFrame ? 1 : 0);
            for (const Key& key : entity.keys)
            {
                for (float v : key.rot)
                    b.f32(v);
                for (float v : key.trans)
                    b.f32(v);
                for (float v : key.scale)
                    b.f32(v);
            }
        }
        return b;
    }
};

/// A node of a small hierarchy, as the model's sub-nodes offer themselves for animation.
class TestNode : public r3dBgfx::IAnimatableNode
{
public:
    TestNode(const std::string& name, TestNode* parent = nullptr) : mName(name), mParent(parent)
    {
        // A transform no animation produces, to tell untouched nodes apart.
        transform.x[12] = -99.0f;
    }
    const std::string& getANName() override { return mName; }
    r3dBgfx::IAnimatableNode* getANParent() override { return mParent; }
    r3dBgfx::Matrix4f& getANRelTransRef() override { return transform; }

    r3dBgfx::Matrix4f transform;

private:
    std::string mName;
    TestNode* mParent;
};

class AnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gl = testsupport::GlContext::get();
        ASSERT_NE(gl, nullptr);
        ASSERT_TRUE(bgfx::init());
        ASSERT_TRUE(r3dBgfx::Modules::init(nullptr));
        messages();
        r3dBgfx::Modules::getError();
    }

    void TearDown() override
    {
        r3dBgfx::Modules::release();
        bgfx::shutdown();
    }

    std::vector<std::string> messages()
    {
        std::vector<std::string> texts;
        r3dBgfx::LogMessage message;
        while (r3dBgfx::Modules::log().getMessage(message))
            texts.push_back(message.text);
        return texts;
    }

    /// A loaded animation that the test owns through one internal reference, as a stage would.
    r3dBgfx::AnimationResource* loadAnimation(const AnimationFile& file, const char* name = "anim")
    {
        auto* anim = new r3dBgfx::AnimationResource(name, 0);
        const Bytes bytes = file.write();
        EXPECT_TRUE(anim->load(bytes.chars(), bytes.size()));
        owned.emplace_back(anim);
        return anim;
    }

    testsupport::GlContext* gl = nullptr;
    std::vector<std::unique_ptr<r3dBgfx::AnimationResource>> owned;
};

} // namespace animtest
