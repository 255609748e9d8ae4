#pragma once
// The renderer's services on the graphics layer over the test program's real GL context, with
// the resource types they register and the messages their log collected.

#include "Platform/bgfx/bgfx.h"
#include "Support/GlContext.h"
#include "r3d-bgfx/geometry/GeometryResource.h"
#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/models/ModelResource.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/pipelines/PipelineResource.h"
#include "r3d-bgfx/renderer/Renderer.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/shaders/CodeResource.h"
#include "r3d-bgfx/shaders/ShaderResource.h"
#include "r3d-bgfx/textures/TextureResource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace restest
{

class ResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gl = testsupport::GlContext::get();
        ASSERT_NE(gl, nullptr);
        ASSERT_TRUE(bgfx::init());
        bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
        ASSERT_TRUE(r3dBgfx::Modules::init(nullptr));
        messages();
    }

    void TearDown() override
    {
        r3dBgfx::Modules::release();
        bgfx::shutdown();
    }

    static r3dBgfx::ResourceManager& manager() { return r3dBgfx::Modules::resMan(); }

    /// A resource added through the flat interface's road (one user reference).
    template <class T> static T* add(int type, const std::string& name, int flags = 0)
    {
        return static_cast<T*>(manager().resolveResHandle(manager().addResource(type, name, flags, true)));
    }

    static r3dBgfx::Resource* find(int type, const std::string& name)
    {
        return manager().findResource(type, name);
    }

    static bool loadText(r3dBgfx::Resource& res, const std::string& text)
    {
        return res.load(text.c_str(), int(text.size()));
    }

    /// The texts of the messages logged since the last call.
    static std::vector<std::string> messages()
    {
        std::vector<std::string> texts;
        r3dBgfx::LogMessage message;
        while (r3dBgfx::Modules::log().getMessage(message))
            texts.push_back(message.text);
        return texts;
    }

    testsupport::GlContext* gl = nullptr;
};

} // namespace restest
