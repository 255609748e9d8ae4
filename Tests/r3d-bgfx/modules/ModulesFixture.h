#pragma once
// The renderer started through its flat interface on the graphics layer over the test program's
// real GL context, on a clock that moves only when a test advances it.

#include "Platform/PlatformClock.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GlContext.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/renderer/Renderer.h"
#include "r3d-bgfx/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace modtest
{

constexpr int64_t kMillisecond = 1000000;

class ModulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!platform::PlatformClock::isStepping())
            platform::PlatformClock::startStepping();
        gl = testsupport::GlContext::get();
        ASSERT_NE(gl, nullptr);
        ASSERT_TRUE(bgfx::init());
        bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
        ASSERT_TRUE(r3dInit(nullptr));
        drainMessages();
        r3dGetError();
    }

    void TearDown() override
    {
        r3dRelease();
        bgfx::shutdown();
    }

    /// Every queued message, oldest first, emptying the queue.
    static std::vector<r3dBgfx::LogMessage> drainMessages()
    {
        std::vector<r3dBgfx::LogMessage> all;
        r3dBgfx::LogMessage msg;
        while (r3dBgfx::Modules::log().getMessage(msg))
            all.push_back(msg);
        return all;
    }

    testsupport::GlContext* gl = nullptr;
};

} // namespace modtest
