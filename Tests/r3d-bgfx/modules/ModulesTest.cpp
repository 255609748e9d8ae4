/*
 * Checks the engine as a whole: starting and starting again, the registered resource types, the
 * default textures, a device reset and the calls extensions receive. Most tests use the engine
 * started by the fixture; the failed start and the ExtensionManager test set up what they need
 * themselves. TestExtension writes its calls to the shared list extensionCalls, so a test that
 * compares the list has to clear it first.
 */
#include "ModulesFixture.h"

#include "r3d-bgfx/modules/ExtensionManager.h"
#include "r3d-bgfx/textures/TextureResource.h"

#include <cstring>

using namespace modtest;
using namespace r3dBgfx;

namespace
{

std::vector<std::string> extensionCalls;

// Records init, reset, release and deletion in the order they happen, with the reset flag as 1 or
// 0 in the text. The result of init is chosen by the test.
class TestExtension : public IExtension
{
public:
    TestExtension(const char* name, bool initResult) : _name(name), _initResult(initResult) {}
    ~TestExtension() override { extensionCalls.push_back(std::string("delete ") + _name); }

    const char* getName() override { return _name; }
    bool init() override
    {
        extensionCalls.push_back(std::string("init ") + _name);
        return _initResult;
    }
    void release() override { extensionCalls.push_back(std::string("release ") + _name); }
    void reset(bool release) override
    {
        extensionCalls.push_back(std::string(release ? "reset1 " : "reset0 ") + _name);
    }

private:
    // Only the pointer is kept and the destructor still reads it, so the name must outlive the
    // extension; the tests pass string literals.
    const char* _name;
    bool _initResult;
};

} // namespace

// Does without the fixture, which would have the graphics device running already. It therefore has
// to release the engine and shut the device down itself.
TEST(Modules, FailedStartIsRunAgainByTheNextOne)
{
    testsupport::GlContext* gl = testsupport::GlContext::get();
    ASSERT_NE(gl, nullptr);

    // Without a running graphics device the renderer cannot start.
    EXPECT_FALSE(r3dInit(nullptr));
    // A failed start leaves no resource types registered, so the next one begins from nothing.
    EXPECT_EQ(Modules::resMan().getRegEntry(ResourceTypes::Texture), nullptr);

    ASSERT_TRUE(bgfx::init());
    EXPECT_TRUE(r3dInit(nullptr));
    EXPECT_NE(Modules::resMan().getRegEntry(ResourceTypes::Texture), nullptr);
    EXPECT_NE(Modules::resMan().findResource(ResourceTypes::Texture, "$Tex2D"), nullptr);
    // Once started, a further call does nothing.
    EXPECT_TRUE(r3dInit(nullptr));

    r3dRelease();
    bgfx::shutdown();
}

TEST_F(ModulesTest, StartRegistersTheResourceTypesInOrder)
{
    // The index is the type number. Types begin at 1, so entry 0 only fills the place.
    const char* names[] = {"",     "Model",  "Geometry", "Animation", "Material",
                           "Code", "Shader", "Texture",  "Pipeline"};
    for (int type = 1; type <= 8; ++type)
    {
        const ResourceRegEntry* entry = Modules::resMan().getRegEntry(type);
        // Reporting and going on, instead of ending the test, lets the remaining types be checked
        // without following a null entry.
        if (!entry)
        {
            ADD_FAILURE() << "type " << type << " is not registered";
            continue;
        }
        EXPECT_EQ(entry->typeString, names[type]);
        EXPECT_NE(entry->factoryFunc, nullptr);
    }
    EXPECT_STREQ(r3dGetVersionString(), "R3D_BGFX 0.1");
}

TEST_F(ModulesTest, DefaultTexturesAreHeldByTheRendererAndFilled)
{
    ResourceManager& resMan = Modules::resMan();
    auto* tex2D = static_cast<TextureResource*>(resMan.findResource(ResourceTypes::Texture, "$Tex2D"));
    auto* texCube = static_cast<TextureResource*>(resMan.findResource(ResourceTypes::Texture, "$TexCube"));
    ASSERT_NE(tex2D, nullptr);
    ASSERT_NE(texCube, nullptr);
    // The volume texture exists only where the device reports support for it, so its absence alone
    // is no failure.
    EXPECT_EQ(resMan.findResource(ResourceTypes::Texture, "$Tex3D") != nullptr, r3dGetCaps(7) != 0);

    for (TextureResource* tex : {tex2D, texCube})
    {
        EXPECT_TRUE(tex->isLoaded());
        // One internal reference and none from a user: this is what keeps the textures through the
        // releaseUnusedResources call below.
        EXPECT_EQ(tex->getRefCount(), 1);
        EXPECT_EQ(tex->getUserRefCount(), 0);
        EXPECT_EQ(tex->getParamI(TextureResData::ImgWidthI, 0), 32);
    }
    EXPECT_EQ(tex2D->getParamI(TextureResData::TexSliceCountI, 0), 1);
    // A cube counts its six faces as slices.
    EXPECT_EQ(texCube->getParamI(TextureResData::TexSliceCountI, 0), 6);

    resMan.releaseUnusedResources();
    EXPECT_EQ(resMan.findResource(ResourceTypes::Texture, "$Tex2D"), tex2D);

    int width = 0, height = 0, bytesPerPixel = 0;
    // 32 * 32 pixels of 4 bytes are 4096 bytes. They start at 0, so a read that did not arrive
    // cannot pass for the expected 0xFF.
    std::vector<uint8_t> pixels(32 * 32 * 4, 0);
    ASSERT_TRUE(tex2D->read(0, width, height, bytesPerPixel, pixels.data()));
    // The data arrives with a later frame, so the buffer must stay alive and unread until these
    // calls are done.
    bgfx::frame();
    bgfx::frame();
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_EQ(pixels[i], 0xFF) << i;
}

TEST_F(ModulesTest, DeviceResetUnloadsResourcesAndRefillsTheDefaults)
{
    extensionCalls.clear();
    // The manager takes over the object and deletes it, so the test keeps no pointer to it.
    Modules::extMan().installExtension(new TestExtension("probe", true));

    ResourceManager& resMan = Modules::resMan();
    const int code = resMan.addResource(ResourceTypes::Code, "shaders/common.code", 0, true);
    const char text[] = "float x;";
    // Needs real data, since only a loaded resource can show that the reset unloads it.
    ASSERT_TRUE(resMan.resolveResHandle(code)->load(text, static_cast<int>(std::strlen(text))));
    Resource* tex2D = resMan.findResource(ResourceTypes::Texture, "$Tex2D");
    const int tex2DHandle = tex2D->getHandle();
    EXPECT_EQ(resMan.getUnloadedResourceCount(), 0);

    // A reset comes in two halves: true while the old device still exists, false once the new one
    // is running. The shutdown and restart have to lie between them.
    r3dHandleBgfxReset(true);
    EXPECT_FALSE(resMan.resolveResHandle(code)->isLoaded());
    // Everything waits for its data again, the default textures too until they are refilled.
    EXPECT_FALSE(tex2D->isLoaded());
    std::vector<int> waiting;
    // The argument counts through the waiting resources, and 0 marks the end. The default textures
    // were made at start-up and come before the code resource added here.
    for (int i = 0; resMan.queryUnloadedResource(i) != 0; ++i)
        waiting.push_back(resMan.queryUnloadedResource(i));
    EXPECT_EQ(waiting.back(), code);
    EXPECT_EQ(waiting.front(), tex2DHandle);

    bgfx::shutdown();
    ASSERT_TRUE(bgfx::init());
    r3dHandleBgfxReset(false);

    // The defaults come back under their handles, loaded again; the others wait for their data.
    tex2D = resMan.findResource(ResourceTypes::Texture, "$Tex2D");
    ASSERT_NE(tex2D, nullptr);
    EXPECT_EQ(tex2D->getHandle(), tex2DHandle);
    EXPECT_TRUE(tex2D->isLoaded());
    EXPECT_TRUE(resMan.findResource(ResourceTypes::Texture, "$TexCube")->isLoaded());
    // Only the code resource is left, since the engine cannot bring back data that the test
    // supplied.
    EXPECT_EQ(resMan.getUnloadedResourceCount(), 1);
    EXPECT_EQ(Modules::renderer().getShadowMapWidth(), 1024u);

    // No release or deletion appears, as the extension stays installed through the reset.
    const std::vector<std::string> expected = {"init probe", "reset1 probe", "reset0 probe"};
    EXPECT_EQ(extensionCalls, expected);
}

TEST(ExtensionManager, InstalledExtensionsAreFoundByExactNameAndReleasedInOrder)
{
    extensionCalls.clear();
    {
        // The block ends the manager's life before the list is compared, so the releases made by
        // its destructor are included.
        ExtensionManager manager;
        EXPECT_TRUE(manager.installExtension(new TestExtension("Mote", true)));
        // A failing init still leaves it installed.
        EXPECT_FALSE(manager.installExtension(new TestExtension("Broken", false)));
        EXPECT_TRUE(manager.checkExtension("Mote"));
        EXPECT_TRUE(manager.checkExtension("Broken"));
        EXPECT_FALSE(manager.checkExtension("mote"));
        EXPECT_FALSE(manager.checkExtension(""));
        EXPECT_STREQ(manager.getExtension("Broken")->getName(), "Broken");
        EXPECT_EQ(manager.getExtension("Other"), nullptr);
        // Reaches the extension whose init failed as well. At the end, each one is released and
        // deleted before the next is touched.
        manager.reset(true);
    }
    const std::vector<std::string> expected = {"init Mote",      "init Broken",  "reset1 Mote",
                                               "reset1 Broken",  "release Mote", "delete Mote",
                                               "release Broken", "delete Broken"};
    EXPECT_EQ(extensionCalls, expected);
}

TEST_F(ModulesTest, FlatExtensionCheckTakesANullName)
{
    EXPECT_FALSE(r3dCheckExtension(nullptr));
    // The particle-effect extension is installed at start-up.
    EXPECT_TRUE(r3dCheckExtension("Mote"));
    EXPECT_FALSE(r3dCheckExtension("mote"));
}

TEST_F(ModulesTest, ResourceTypesReleaseWhileTheManagerIsStillReachable)
{
    // Static so that the lambda below can set it without a capture, which it must not have to
    // serve as a plain function pointer. A static keeps its value when the test is repeated, hence
    // the assignment that follows.
    static bool reachable = false;
    reachable = false;
    Modules::resMan().registerResType(
        90, "Probe", nullptr,
        [] { reachable = Modules::isInitialized() && Modules::resMan().getRegEntry(90); }, nullptr);
    // Runs the release function registered above, which must still find the engine initialized and
    // its own type entry in place. TearDown calls r3dRelease once more, so a second call has to be
    // accepted.
    r3dRelease();
    EXPECT_TRUE(reachable);
}
