/*
 * Checks the layer between the engine and the particle library, from the bytes of an effect file
 * up to the state of a draw. A typical test loads an effect, places a node that is stepped a given
 * number of times at 0.02 s, and reads the outcome through the r3d calls, the emitter or the
 * graphics device. The log and the batch counter keep what earlier steps left in them, so they are
 * emptied before an exact value is expected.
 */
#include "MoteFixture.h"

#include <cmath>
#include <cstring>

using namespace motetest;
using r3dMote::MoteNodeParams;

TEST(MoteFileReader, SeeksReadsAndWritesWithinTheBytes)
{
    struct Case
    {
        long start;
        long offset;
        // Origin 0 counts from the start, 1 from the current position and 2 backwards from the
        // end, so offset 4 with origin 2 lands on 10 - 4 = 6. Another origin, such as 7, leaves
        // the position alone.
        int origin;
        // Results are held within 0 and the size: 8 + 5 stops at 10 and 3 - 9 at 0.
        long expected;
    } cases[] = {
        {0, 4, 2, 6}, {0, -4, 2, 10}, {0, 0, 2, 10}, {3, 20, 0, 10}, {3, 4, 0, 4},
        {3, 4, 1, 7}, {8, 5, 1, 10},  {5, 1, 7, 5},  {3, -7, 0, 0},  {3, -9, 1, 0},
    };
    char bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const Case& c : cases)
    {
        r3dMote::cParticleFileIO io(bytes, 10);
        io.Seek(c.start, 0);
        // Seek reports 0 even when it had to clamp the position or did not know the origin.
        EXPECT_EQ(io.Seek(c.offset, c.origin), 0);
        EXPECT_EQ(io.Tell(), c.expected) << c.start << " " << c.offset << " " << c.origin;
    }

    r3dMote::cParticleFileIO io(bytes, 10);
    char out[20] = {};
    io.Seek(6, 0);
    // Only the 4 bytes from position 6 to the end are left, so a request for 20 gives 4 and the
    // next one 0.
    EXPECT_EQ(io.Read(out, 20), 4);
    EXPECT_EQ(out[0], 6);
    EXPECT_EQ(out[3], 9);
    EXPECT_EQ(io.Read(out, 20), 0);
    // Before the bytes nothing is read, whatever the offset asked for.
    io.Seek(-100, 0);
    EXPECT_EQ(io.Read(out, 2), 2);
    EXPECT_EQ(out[1], 1);

    const char in[3] = {40, 41, 42};
    io.Seek(8, 0);
    // Two of the three bytes fit. They land in the caller's own array, so the reader works on that
    // memory rather than a copy, and the array must outlive it.
    EXPECT_EQ(io.Write(in, 3), 2);
    EXPECT_EQ(bytes[8], 40);
    EXPECT_EQ(bytes[9], 41);
}

TEST_F(MoteTest, ExtensionRegistersTheEffectTypeAndTheParticleRenderFunction)
{
    EXPECT_TRUE(r3dCheckExtension("Mote"));
    ASSERT_NE(r3dMote::ExtMote::device(), nullptr);
    ASSERT_NE(r3dMote::ExtMote::mParticleLibrary, nullptr);
    // This limit sets how particles are split into draws: the 600 dots of the grid test need two
    // batches, 512 and 88.
    EXPECT_EQ(r3dMote::ExtMote::mParticleLibrary->GetMaxRenderParticleQuads(), 512);

    const int res = r3dAddResource(kEffectType, "particles/smoke.mote", 0);
    ASSERT_NE(res, 0);
    EXPECT_EQ(r3dGetResType(res), kEffectType);
    // Type and function must match in the same entry, and exactly one entry may do so; a count
    // also catches a double registration.
    int functions = 0;
    for (const r3dBgfx::RenderFuncListItem& item : r3dBgfx::Modules::renderer().getRenderFuncs())
        functions += item.nodeType == kParticleNodeType && item.draw == r3dMote::MoteNode::renderFunc;
    EXPECT_EQ(functions, 1);
}

TEST_F(MoteTest, AddingANodeRefusesAWrongParentEffectOrMaterial)
{
    const int smoke = effect("particles/smoke.mote", effectBytes("smoke.mote"));
    ASSERT_TRUE(r3dIsResLoaded(smoke));
    const int model = r3dAddResource(r3dBgfx::ResourceTypes::Model, "m.r3d", 0);
    const int light = r3dAddLightNode(1, "lamp", 0, "LIGHTING", "SHADOWMAP");

    struct Case
    {
        // Each row spoils one argument and keeps the other two valid, so a refusal can only come
        // from that one. The wrong values cover zero, an unknown handle and existing handles of
        // another type.
        int parent, effect, material;
    } refused[] = {{0, smoke, material},    {light, smoke, material}, {1, 0, material},
                   {1, material, material}, {1, 12345, material},     {1, smoke, 0},
                   {1, smoke, smoke},       {1, smoke, model}};
    for (const Case& c : refused)
    {
        EXPECT_EQ(r3dextAddMoteNode(c.parent, "fx", c.effect, "", c.material), 0)
            << c.parent << " " << c.effect << " " << c.material;
        EXPECT_TRUE(r3dGetError());
    }

    // Null is accepted for both the node name and the emitter name; the node still finds the
    // effect's emitter, Smoke.
    const int fx = r3dextAddMoteNode(1, nullptr, smoke, nullptr, material);
    ASSERT_NE(fx, 0);
    EXPECT_EQ(r3dGetNodeType(fx), kParticleNodeType);
    EXPECT_EQ(r3dGetNodeParamI(fx, MoteNodeParams::MatResI), material);
    ASSERT_NE(emitter(fx), nullptr);
    EXPECT_STREQ(emitter(fx)->GetName(), "Smoke");
    // The update tells by its result whether the handle was a particle node; a light is refused.
    EXPECT_FALSE(r3dextUpdateMote(light, 0.02f));
    EXPECT_TRUE(r3dextUpdateMote(fx, 0.02f));
}

TEST_F(MoteTest, EveryEffectOfTheGameLoadsAndMakesParticles)
{
    const std::filesystem::path folder = std::filesystem::path(DT_BINARY_DIR) / "content" / "particles";
    int effects = 0;
    // The order of the entries is unspecified, so nothing here may depend on which effect comes
    // first. A missing folder makes the iterator throw.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() != ".mote")
            continue;
        // Counted because a loop over a folder without effects would otherwise pass without
        // checking anything.
        ++effects;
        const std::string name = "particles/" + entry.path().filename().string();
        const int res = effect(name.c_str(), readFile(entry.path()));
        const auto* mote =
            static_cast<r3dMote::MoteResource*>(r3dBgfx::Modules::resMan().resolveResHandle(res));
        ASSERT_NE(mote, nullptr) << name;
        EXPECT_NE(mote->getFile(), nullptr) << name;
        // Half a second in, every effect has particles: bursts have not died and streams have begun.
        const int fx = place(res, 0.0f, 0.0f, 0.0f, 25);
        ASSERT_NE(fx, 0) << name;
        EXPECT_NE(node(fx)->getEmitter(), nullptr) << name;
        EXPECT_EQ(r3dGetNodeParamI(fx, MoteNodeParams::HasParticlesI), 1) << name;
        // The node goes before the next effect is placed, so one effect is in the scene at a time.
        r3dRemoveNode(fx);
    }
    // The wheels' four kinds of ground, water, dirt and engine smoke, the explosions, pickups and
    // chests: thirteen effects.
    EXPECT_EQ(effects, 13);
}

TEST_F(MoteTest, RejectedFilesAndMissingEmittersGiveNodesThatDrawNothing)
{
    const std::string smoke = effectBytes("smoke.mote");
    // This file is well formed and is accepted; it only has no emitter to offer.
    const std::string noEmitter = writtenEffect("empty", "# a shape and no emitter\nshape 1 blank\n");
    ASSERT_FALSE(noEmitter.empty());
    struct Case
    {
        const char* name;
        // One byte less and one byte more are both refused, so the file's length has to match its
        // content exactly.
        std::string bytes;
        const char* emitterName;
    } cases[] = {
        {"cut-short.mote", smoke.substr(0, smoke.size() - 1), ""},
        {"half.mote", smoke.substr(0, smoke.size() / 2), ""},
        {"one-more.mote", smoke + std::string(1, '\0'), ""},
        {"no-emitter.mote", noEmitter, ""},
        {"smoke.mote", smoke, "NoSuchEmitter"},
    };
    const int cam = camera(0.0f, 1.0f, 10.0f, 0.0f);
    for (const Case& c : cases)
    {
        // Empties the log, so the comparison below sees only what loading this case wrote.
        messages();
        const int res = effect(c.name, c.bytes);
        // The resource counts as loaded, so it is not asked for again, but holds no file; the log
        // names a file the library refused.
        EXPECT_TRUE(r3dIsResLoaded(res)) << c.name;
        const auto* mote =
            static_cast<r3dMote::MoteResource*>(r3dBgfx::Modules::resMan().resolveResHandle(res));
        // True for the three damaged files. The other two load properly and fail later, when the
        // node looks for its emitter.
        const bool refused = std::string(c.name) != "no-emitter.mote" && std::string(c.name) != "smoke.mote";
        EXPECT_EQ(mote->getFile() == nullptr, refused) << c.name;
        EXPECT_EQ(messages(),
                  refused ? std::vector<std::string>{std::string("Mote resource '") + c.name +
                                                     "': Invalid particle effect file (cut short or damaged)"}
                          : std::vector<std::string>())
            << c.name;

        // A node is made even without an emitter, so code that uses getEmitter has to expect null.
        const int fx = place(res, 0.0f, 0.0f, 0.0f, 10, c.emitterName);
        ASSERT_NE(fx, 0) << c.name;
        EXPECT_EQ(node(fx)->getEmitter(), nullptr) << c.name;
        EXPECT_EQ(r3dGetNodeParamI(fx, MoteNodeParams::HasParticlesI), 0);
        EXPECT_EQ(r3dGetNodeParamI(fx, MoteNodeParams::InfiniteLifeI), 0);
        // Parameters that need the emitter do nothing.
        r3dSetNodeParamF(fx, MoteNodeParams::ScaleF, 0, 2.0f);
        r3dSetNodeParamF(fx, MoteNodeParams::DirectionF, 2, 1.0f);
        r3dSetNodeParamF(fx, MoteNodeParams::EmissionRateF, 0, 3.0f);
        EXPECT_FALSE(r3dGetError());

        // The read with reset clears the count, so the one after the draw covers that draw alone.
        r3dGetStat(r3dBgfx::EngineStats::BatchCount, true);
        draw(cam);
        EXPECT_EQ(r3dGetStat(r3dBgfx::EngineStats::BatchCount, true), 0.0f) << c.name;
        r3dRemoveNode(fx);
    }
}

TEST_F(MoteTest, ParametersReachTheEmitter)
{
    const int fx = place(effect("particles/smoke.mote", effectBytes("smoke.mote")), 0.0f, 0.0f, 0.0f, 0);
    MoteParticles::CMoteParticleEmitter* e = emitter(fx);
    ASSERT_NE(e, nullptr);
    // The emitter gets the node's scale times 0.01, so 1 becomes 0.01 and 2 becomes 0.02, while
    // the node parameter reads back unscaled.
    EXPECT_FLOAT_EQ(e->GetScale(), 0.01f);
    EXPECT_FLOAT_EQ(r3dGetNodeParamF(fx, MoteNodeParams::ScaleF, 0), 1.0f);
    r3dSetNodeParamF(fx, MoteNodeParams::ScaleF, 0, 2.0f);
    EXPECT_FLOAT_EQ(e->GetScale(), 0.02f);
    EXPECT_FLOAT_EQ(r3dGetNodeParamF(fx, MoteNodeParams::ScaleF, 0), 2.0f);

    const auto rows = [&]
    { return std::vector<float>(&e->GetDirectionMatrix()[0][0], &e->GetDirectionMatrix()[0][0] + 9); };
    // The rows are up, side and direction, and the direction starts as +y. This is a starting
    // value of its own: the rule worked out below would give other signs for +y.
    const std::vector<float> start = {1, 0, 0, 0, 0, 1, 0, 1, 0};
    EXPECT_EQ(rows(), start);
    // Components arrive one at a time. A direction of zero length has no axis to build from, so
    // the matrix stays as it was.
    r3dSetNodeParamF(fx, MoteNodeParams::DirectionF, 0, 0.0f);
    r3dSetNodeParamF(fx, MoteNodeParams::DirectionF, 1, 0.0f);
    EXPECT_EQ(rows(), start);
    r3dSetNodeParamF(fx, MoteNodeParams::DirectionF, 2, 1.0f);
    // |z| > 0.9: the reference axis is y; s = y x d = (1, 0, 0), u = s x d = (0, -1, 0).
    EXPECT_EQ(rows(), (std::vector<float>{0, -1, 0, 1, 0, 0, 0, 0, 1}));
    // d = (0, 2, 0): reference z; s = z x d normalised = (-1, 0, 0); u = s x d = (0, 0, -2).
    r3dSetNodeParamF(fx, MoteNodeParams::DirectionF, 1, 2.0f);
    // Between the two calls the direction is briefly (0, 2, 1), so the matrix is compared only
    // after both. Only the side row is normalised; the length 2 of the direction remains in the
    // other two rows.
    r3dSetNodeParamF(fx, MoteNodeParams::DirectionF, 2, 0.0f);
    EXPECT_EQ(rows(), (std::vector<float>{0, 0, -2, -1, 0, 0, 0, 2, 0}));

    const float air[3] = {0.5f, -0.25f, 2.0f};
    for (int i = 0; i < 3; ++i)
        r3dSetNodeParamF(fx, MoteNodeParams::AirVectorF, i, air[i]);
    float ax = 0, ay = 0, az = 0;
    e->GetAirVector(ax, ay, az);
    EXPECT_EQ((std::vector<float>{ax, ay, az}), (std::vector<float>{0.5f, -0.25f, 2.0f}));

    // Setting one component keeps the others: the axis (1, 0, 0) becomes (1, 3, 0).
    r3dSetNodeParamF(fx, MoteNodeParams::ShapeAxisF, 1, 3.0f);
    EXPECT_FLOAT_EQ(r3dGetNodeParamF(fx, MoteNodeParams::ShapeAxisF, 0), 1.0f);
    EXPECT_FLOAT_EQ(r3dGetNodeParamF(fx, MoteNodeParams::ShapeAxisF, 1), 3.0f);
    EXPECT_FLOAT_EQ(r3dGetNodeParamF(fx, MoteNodeParams::ShapeAxisF, 2), 0.0f);
    // Shows that no error is pending, so the one expected below comes from asking for component 3
    // of a three-part value.
    EXPECT_FALSE(r3dGetError());
    EXPECT_TRUE(std::isnan(r3dGetNodeParamF(fx, MoteNodeParams::ShapeAxisF, 3)));
    EXPECT_TRUE(r3dGetError());

    r3dSetNodeParamF(fx, MoteNodeParams::EmissionRateF, 0, 0.25f);
    EXPECT_FLOAT_EQ(e->GetEmissionRate(), 0.25f);
    EXPECT_FLOAT_EQ(r3dGetNodeParamF(fx, MoteNodeParams::EmissionRateF, 0), 0.25f);
    r3dSetNodeParamF(fx, MoteNodeParams::LocalOffsetF, 2, -1.5f);
    EXPECT_FLOAT_EQ(r3dGetNodeParamF(fx, MoteNodeParams::LocalOffsetF, 2), -1.5f);
    // The value is kept as a flag, so 5 reads back as 1.
    r3dSetNodeParamI(fx, MoteNodeParams::LocalSpaceI, 5);
    EXPECT_EQ(r3dGetNodeParamI(fx, MoteNodeParams::LocalSpaceI), 1);
    r3dSetNodeParamI(fx, MoteNodeParams::EmittingI, 0);
    EXPECT_EQ(r3dGetNodeParamI(fx, MoteNodeParams::EmittingI), 0);

    // The box follows the node's transform into the visibility scene.
    const float size[3] = {2.0f, 3.0f, 4.0f};
    for (int i = 0; i < 3; ++i)
        r3dSetNodeParamF(fx, MoteNodeParams::BoxSizeF, i, size[i]);
    r3dSetNodeTransform(fx, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    // The update must come first, as it carries the new transform and box into the visibility
    // scene read below.
    r3dBgfx::Modules::sceneMan().updateNodes();
    EXPECT_EQ(node(fx)->getLocalBox().min, r3dBgfx::Vec3f(-2, -3, -4));
    EXPECT_EQ(node(fx)->getLocalBox().max, r3dBgfx::Vec3f(2, 3, 4));
    int found = 0;
    for (const r3dBgfx::RenderableItem& item : visScene().getRenderables())
        if (item.node == node(fx))
        {
            ++found;
            EXPECT_EQ(item.type, uint32_t(kParticleNodeType));
            EXPECT_EQ(item.bbox.min, r3dBgfx::Vec3f(8, -3, -4));
            EXPECT_EQ(item.bbox.max, r3dBgfx::Vec3f(12, 3, 4));
        }
    // The checks in the loop run only on a match; without this count a node absent from the scene
    // would pass.
    EXPECT_EQ(found, 1);

    // Only a material may be given; a wrong handle changes nothing.
    const int other =
        loadText(r3dBgfx::ResourceTypes::Material, "other.material", "Shader = particle.shader");
    // No resource, an unknown handle and a resource of the wrong type: in each case the old
    // material has to stay.
    for (int wrong : {0, 999, particleShader})
    {
        r3dSetNodeParamI(fx, MoteNodeParams::MatResI, wrong);
        EXPECT_TRUE(r3dGetError());
        EXPECT_EQ(r3dGetNodeParamI(fx, MoteNodeParams::MatResI), material);
    }
    EXPECT_NE(messages().size(), 0u);
    r3dSetNodeParamI(fx, MoteNodeParams::MatResI, other);
    EXPECT_FALSE(r3dGetError());
    EXPECT_EQ(r3dGetNodeParamI(fx, MoteNodeParams::MatResI), other);
}

TEST_F(MoteTest, ANodeThatStoppedEmittingRunsOutOfParticles)
{
    // 25 steps of 0.02 s give the 0.5 s expected from getTime below.
    const int fx = place(effect("particles/smoke.mote", effectBytes("smoke.mote")), 0.0f, 0.0f, 0.0f, 25);
    EXPECT_EQ(r3dGetNodeParamI(fx, MoteNodeParams::HasParticlesI), 1);
    EXPECT_EQ(r3dGetNodeParamI(fx, MoteNodeParams::InfiniteLifeI), 0);
    EXPECT_FLOAT_EQ(node(fx)->getTime(), 0.5f);
    r3dSetNodeParamI(fx, MoteNodeParams::EmittingI, 0);
    // Puffs live 100 frames: two seconds after the stop none is left, and none is born again.
    for (int i = 0; i < 110; ++i)
        r3dextUpdateMote(fx, 0.02f);
    // 110 steps are ten more than the 100 frames a puff lives, so even one born just before the
    // stop is gone.
    EXPECT_EQ(r3dGetNodeParamI(fx, MoteNodeParams::HasParticlesI), 0);
    for (int i = 0; i < 10; ++i)
        r3dextUpdateMote(fx, 0.02f);
    EXPECT_EQ(emitter(fx)->GetNumParticles(), 0);
}

TEST_F(MoteTest, BlendModesBecomeRenderState)
{
    using Device = MoteParticles::MoteGraphics::IDevice;
    // These bits join the state as soon as a blend function is set; the fresh state below does not
    // have them.
    constexpr uint64_t kAlphaBits = 0x100000 | 0x2000000;
    constexpr uint64_t kUpper = uint64_t(0x10000010) << 32;
    struct Case
    {
        int source, destination;
        // Source and destination share one coding, the destination four bits higher: BLEND_ONE is
        // 0x2000 as source and 0x20000 as destination.
        uint64_t blend;
    } cases[] = {
        {Device::BLEND_SRC_ALPHA, Device::BLEND_INV_SRC_ALPHA, 0x5000 | 0x60000},
        {Device::BLEND_SRC_ALPHA, Device::BLEND_ONE, 0x5000 | 0x20000},
        {Device::BLEND_ONE, Device::BLEND_ONE, 0x2000 | 0x20000},
        {Device::BLEND_DEST_COLOR, Device::BLEND_ZERO, 0x9000 | 0x10000},
        {Device::BLEND_ZERO, Device::BLEND_INV_SRC_ALPHA, 0x1000 | 0x60000},
        // 3 is no factor the device knows: it counts as 0.
        {3, Device::BLEND_ONE, 0x20000},
    };
    MoteParticles::CGraphics_R3D graphics;
    EXPECT_EQ(graphics.GetState(), uint64_t(0x13) | kUpper);
    // Clears the log, so the single message expected at the end must come from the one unknown
    // factor in the table.
    messages();
    for (const Case& c : cases)
    {
        graphics.SetBlendFunc(Device::EBlend(c.source), Device::EBlend(c.destination));
        EXPECT_EQ(graphics.GetState(), uint64_t(0x13) | c.blend | kAlphaBits | kUpper) << c.source;
    }
    EXPECT_EQ(messages(), std::vector<std::string>{"R3D_Mote: unsupported blend function"});
}

TEST_F(MoteTest, AdditiveEffectsTakeNoFogAndFartherEffectsSortFirst)
{
    const int cam = camera(0.0f, 0.0f, 10.0f, 0.0f);
    const int smoke = place(effect("particles/smoke.mote", effectBytes("smoke.mote")), 0.0f, 0.0f, 0.0f, 10);
    draw(cam);
    EXPECT_FLOAT_EQ(device().GetLastFogMultiplier()[0], 1.0f);
    const uint64_t blend = device().GetState() & BGFX_STATE_BLEND_MASK;
    // The mask keeps the colour factors: 0x5000 is source alpha and 0x60000 its inverse, ordinary
    // alpha blending, for which fog stays at full strength.
    EXPECT_EQ(blend & 0xFF000, uint64_t(0x65000));
    const float ten = 10.0f;
    uint32_t tenBits = 0;
    // Copying the bytes reads the float's bit pattern without breaking the aliasing rules.
    std::memcpy(&tenBits, &ten, 4);
    // The camera is 10 units from the effect. Bits of positive floats grow with their value, so
    // the complement shrinks with distance: 10 gives 0xBEDFFFFF and 20 gives 0xBE5FFFFF.
    EXPECT_EQ(device().GetDepthKey(), ~tenBits);
    // The particles are already in world space here, so no matrix goes with the draw.
    EXPECT_FALSE(device().HasWorldMatrix());
    EXPECT_TRUE(device().GetDepthTest());

    // With the smoke gone, the state read after the next draw belongs to the sparks.
    r3dRemoveNode(smoke);
    const int sparks =
        place(effect("particles/Sparkler.mote", effectBytes("Sparkler.mote")), 0.0f, 0.0f, -10.0f, 2);
    draw(cam);
    // An additive draw adds its colour to the picture, so blending it towards a fog colour would
    // brighten the background; the multiplier is therefore 0.
    EXPECT_FLOAT_EQ(device().GetLastFogMultiplier()[0], 0.0f);
    EXPECT_EQ(device().GetState() & 0xFF000, uint64_t(0x25000));
    // Twice as far, so a smaller key: it is drawn before nearer effects.
    EXPECT_LT(device().GetDepthKey(), ~tenBits);

    // In local space the node's matrix goes with the draw.
    r3dSetNodeParamI(sparks, MoteNodeParams::LocalSpaceI, 1);
    draw(cam);
    // Stops the test here if there is no matrix, as the next line reads from it. Element 14 is the
    // z translation, the node's -10.
    ASSERT_TRUE(device().HasWorldMatrix());
    EXPECT_FLOAT_EQ(device().GetWorldMatrix()[14], -10.0f);
}

TEST_F(MoteTest, TheMeshScenesEmbeddedBitmapsBecomeDeviceBitmaps)
{
    auto* library = static_cast<MoteParticles::CMoteParticleLibrary*>(r3dMote::ExtMote::mParticleLibrary);
    MoteParticles::CMoteFile file(library);
    // A 2 x 1 true-colour TGA, stored blue, green, red, alpha; and bytes no decoder takes.
    const std::vector<unsigned char> tga = {0,    0,    2,    0,    0,    0,    0,    0,   0,
                                            0,    0,    0,    2,    0,    1,    0,    32,  0x28,
                                            0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};
    MoteParticles::CMoteAse& scene = file.GetMeshes().GetAse();
    scene.AddBitmap().m_Image = tga;
    // The undecodable bitmap keeps its place in the list with a null device bitmap, so users of
    // the list have to check for null.
    scene.AddBitmap().m_Image = {1, 2, 3, 4, 5};

    for (int round = 0; round < 2; ++round)
    {
        // A rebuild after a lost device makes them again in place of the first ones.
        file.CreateTextures();
        // Fetched anew in each round, because DestroyTextures ends the life of the bitmaps made
        // before it.
        const MoteParticles::MoteGraphics::CBitmap* bitmap = scene.m_Bitmaps[0].m_pDeviceBitmap.get();
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->width, 2u);
        EXPECT_EQ(bitmap->height, 1u);
        EXPECT_EQ(bitmap->format, 0u);
        // Red and blue change places on the way: the stored 10 20 30 40 becomes 30 20 10 40, with
        // alpha staying last.
        EXPECT_EQ((std::vector<int>(bitmap->pixels, bitmap->pixels + 8)),
                  (std::vector<int>{0x30, 0x20, 0x10, 0x40, 0x70, 0x60, 0x50, 0x80}));
        EXPECT_EQ(scene.m_Bitmaps[1].m_pDeviceBitmap, nullptr);
        file.DestroyTextures();
    }
}
