// The 2D particle widget with the game's effects, through the GUI manager's own particle library and
// device on the test program's GL context.
#include "../render/GuiRig.h"
#include "Support/ScratchFolder.h"

#include "Core/gui/resources/cParticle2DFile.h"
#include "Core/gui/resources/cParticleFileIO.h"
#include "Core/gui/widgets/cParticle2D.h"
#include "Core/object/cClassInfo.h"
#include "Core/object/cClassManager.h"
#include "particles/MoteParticles/IMoteParticleEmitter.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/mote/CGraphics_R3D.h"
#include "r3d-bgfx/r3d.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{

using Tovk::cParticle2D;
using Tovk::cParticle2DFile;
using Tovk::cParticleFileIO;
using Tovk::cWidget;

constexpr float kFrame = 0.02f; ///< One effect frame: the library runs at 50 frames per second.

/// A file of the game's data as the build makes it from its source.
std::string builtFile(const std::string& name)
{
    // A file that can't be opened gives an empty string here, not an error.
    std::ifstream in(std::string(DT_BINARY_DIR) + "/content/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Offsets from kSeekEnd count backwards, unlike those of fseek: 30 from the end of 100 bytes is
// position 70, and -30 would be past the end and is held at 100. Targets outside the block are
// held at 0 or 100, and an unknown origin such as 3 leaves the position where it was.
TEST(ParticleFileIO, SeekKeepsThePositionInsideTheBlock)
{
    struct sCase
    {
        long start;
        long offset;
        int origin;
        long expected;
    };
    // A 100-byte block.
    const sCase cases[] = {
        {10, -5, cParticleFileIO::kSeekSet, 0},
        {10, 40, cParticleFileIO::kSeekSet, 40},
        {10, 140, cParticleFileIO::kSeekSet, 100},
        {10, 30, cParticleFileIO::kSeekEnd, 70},
        {10, -30, cParticleFileIO::kSeekEnd, 100},
        {10, 0, cParticleFileIO::kSeekEnd, 100},
        {10, 200, cParticleFileIO::kSeekEnd, 0},
        {10, 15, cParticleFileIO::kSeekCurrent, 25},
        {10, -15, cParticleFileIO::kSeekCurrent, 0},
        {90, 15, cParticleFileIO::kSeekCurrent, 100},
        {10, 50, 3, 10},
    };
    std::vector<unsigned char> block(100);
    for (const sCase& c : cases)
    {
        cParticleFileIO io(block.data(), long(block.size()));
        io.Seek(c.start, cParticleFileIO::kSeekSet);
        // Seek returns 0 even when the target was held at an edge or the origin is unknown, so
        // Tell is what shows where it ended.
        EXPECT_EQ(io.Seek(c.offset, c.origin), 0);
        EXPECT_EQ(io.Tell(), c.expected)
            << "from " << c.start << " by " << c.offset << " origin " << c.origin;
    }
}

TEST(ParticleFileIO, ReadAndWriteStopAtTheEndOfTheBlock)
{
    std::vector<unsigned char> block = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    cParticleFileIO io(block.data(), long(block.size()));
    io.Seek(6, cParticleFileIO::kSeekSet);
    unsigned char out[8] = {};
    // From position 6 of a 10-byte block there are 4 bytes left, and Read returns the number it
    // copied, not the number asked for.
    EXPECT_EQ(io.Read(out, 8), 4);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 4), (std::vector<unsigned char>{7, 8, 9, 10}));
    EXPECT_EQ(io.Tell(), 10);
    EXPECT_EQ(io.Read(out, 8), 0);
    EXPECT_EQ(io.Read(out, -3), 0);

    const unsigned char in[5] = {50, 51, 52, 53, 54};
    // Two back from the end is position 8, so two of the five bytes fit. The block keeps its size
    // and the other three are dropped.
    io.Seek(2, cParticleFileIO::kSeekEnd);
    EXPECT_EQ(io.Write(in, 5), 2);
    EXPECT_EQ(block, (std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 7, 8, 50, 51}));
}

// Fixture that puts the effects into files, the rig's table from which the manager loads by name,
// and gives the manager a root widget. Tests add effects under that root, move them on with step
// and, where the picture matters, draw the tree between beginFrame and endFrame.
class Particle2D : public guitest::GuiRig
{
protected:
    void SetUp() override
    {
        GuiRig::SetUp();
        // A failed ASSERT in the base set-up returns from that function alone, so it has to be
        // asked for here before its results are used.
        if (HasFatalFailure())
            return;
        // The particle device draws its quads with the 3D layer's shared quad index buffer, as in the
        // game, where the 3D layer starts before any screen.
        ASSERT_TRUE(r3dBgfx::Modules::init(nullptr));
        // A cParticle2D takes this material by itself, so it must be in files before the first
        // widget is made.
        files["particle.gmt"] = guitest::readSourceFile("Content/gui/engine/gui-bgfx/particle.gmt");
        for (const char* effect : {"Sparkler.mote", "smoke.mote"})
            files[effect] = builtFile(std::string("particles/") + effect);
        files["broken.mote"] = std::string(64, 'x');
        // The function that makes this effect returns a string, where a gtest ASSERT can't be
        // used. It reports failure with an empty result, which the next line turns into a failed
        // set-up.
        files["immortal.mote"] = immortalSmoke();
        ASSERT_FALSE(files["immortal.mote"].empty());
        root = new cWidget();
        manager->setRootWidget(root.get());
    }

    // Goes from the users down to what they use: the widgets lose their references and are deleted
    // while the manager still exists, then the manager goes, then the 3D layer. bgfx is last,
    // because its handles can be destroyed only while it runs.
    void TearDown() override
    {
        root = nullptr;
        manager->setRootWidget(nullptr);
        cWidget::deleteUnreferencedWidgets();
        manager.reset();
        r3dBgfx::Modules::release();
        bgfx::shutdown();
    }

    /// A widget of the effect's first emitter, child of the root.
    cParticle2D* add(const char* file)
    {
        auto* widget = new cParticle2D(file, nullptr);
        root->addChild(widget, 0);
        return widget;
    }

    /// The game's smoke with particles that never die, written by the effect writer.
    static std::string immortalSmoke()
    {
        const std::filesystem::path dir = testsupport::scratchFolder("particle2d-test");
        // SetUp comes through here for each test, so a copy may be left from the one before;
        // without overwrite_existing, copy_file would throw on it.
        std::filesystem::copy_file(std::filesystem::path(DT_BINARY_DIR) / "content/particles/puff.tga",
                                   dir / "puff.tga", std::filesystem::copy_options::overwrite_existing);
        std::string text = guitest::readSourceFile("Content/particles/smoke.txt");
        // The first match alone is changed. If the source has none, the empty result stops the
        // set-up, so the test can't run on smoke whose particles still die.
        const std::size_t at = text.find("immortal 0");
        if (at == std::string::npos)
            return {};
        // Both strings are 10 characters long, so the rest of the text keeps its place.
        text.replace(at, 10, "immortal 1");
        // The stream is a temporary that closes at the end of this statement, so the text is fully
        // on disk before the tool reads it.
        std::ofstream(dir / "immortal.txt", std::ios::binary) << text;
        const std::string command = std::string(DT_BINARY_DIR) + "/Tools/motewrite " +
                                    (dir / "immortal.txt").string() + " " + (dir / "immortal.mote").string();
        // A nonzero result means that the tool failed or could not be started.
        if (std::system(command.c_str()) != 0)
            return {};
        std::ifstream in(dir / "immortal.mote", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    /// The game's sparks as two layers, one red and one green, written by the effect writer.
    static std::string redAndGreenSparks()
    {
        const std::filesystem::path dir = testsupport::scratchFolder("particle2d-test");
        std::filesystem::copy_file(std::filesystem::path(DT_BINARY_DIR) / "content/particles/spark.tga",
                                   dir / "spark.tga", std::filesystem::copy_options::overwrite_existing);
        const std::string text = guitest::readSourceFile("Content/particles/Sparkler.txt");
        const std::size_t layer = text.find("layer Spark");
        // The search starts at the layer, so a colour line standing before it is not taken. If the
        // layer was not found, this search fails as well, and the check below covers both.
        const std::size_t colour = text.find("colour ", layer);
        if (layer == std::string::npos || colour == std::string::npos)
            return {};
        // The body runs from the layer's first line up to its colour line. What follows in the
        // source is left out, and each copy of the body gets a colour line of its own.
        const std::string body = text.substr(layer, colour - layer);
        const std::string twoLayers = text.substr(0, layer) + body + "colour 0 1 0 0 1 1 1 0 0 1\n" + body +
                                      "colour 0 0 1 0 1 1 0 1 0 1\n";
        // As above, the temporary stream is closed before the tool starts.
        std::ofstream(dir / "twolayers.txt", std::ios::binary) << twoLayers;
        const std::string command = std::string(DT_BINARY_DIR) + "/Tools/motewrite " +
                                    (dir / "twolayers.txt").string() + " " +
                                    (dir / "twolayers.mote").string();
        if (std::system(command.c_str()) != 0)
            return {};
        std::ifstream in(dir / "twolayers.mote", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Runs the scheduled updates for dt seconds without drawing, so an effect can be moved on
    // without a frame.
    void step(float dt) { manager->getScheduleQueue().process(dt); }

    // The fixture's own reference to the tree, given up in TearDown before the leftover widgets
    // are deleted.
    Tovk::shared_ptr<cWidget> root;
};

TEST_F(Particle2D, ReflectedUnderWidgetWithItsTwoUpdateSwitches)
{
    const Tovk::cClassInfo* widget = Tovk::cClassManager::getClassInfo("cWidget");
    const Tovk::cClassInfo* info = Tovk::cClassManager::getClassInfo("cParticle2D");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getParent(), widget);
    const std::vector<Tovk::cProperty*>& properties = info->getProperties();
    // Inherited properties come first in the list, so the class's own two start at the parent's
    // count.
    const std::size_t own = widget->getProperties().size();
    ASSERT_EQ(properties.size(), own + 2);
    const char* const names[] = {"RemoveOnFinish", "Paused"};
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(properties[own + i]->getName(), names[i]);
        EXPECT_EQ(properties[own + i]->getType(), Tovk::ePropertyType::Bool) << names[i];
        EXPECT_EQ(properties[own + i]->getAttributes().groupName, "Update") << names[i];
    }

    const Tovk::shared_ptr<cParticle2D> made(
        dynamic_cast<cParticle2D*>(Tovk::cClassManager::create("cParticle2D")));
    ASSERT_NE(made.get(), nullptr);
    EXPECT_EQ(made->getEmitter(), nullptr);
    EXPECT_FALSE(made->getActive());
    EXPECT_FALSE(made->getPaused());
    EXPECT_FALSE(made->getRemoveOnFinish());
    EXPECT_TRUE(made->mEmit);
    ASSERT_NE(made->getMaterial(), nullptr);
    // Loading the same name again has to give the very object that the widget holds, not a second
    // copy.
    EXPECT_EQ(made->getMaterial(), manager->loadResource<Tovk::cGuiMaterial>("particle.gmt", false));
}

TEST_F(Particle2D, AFileThatIsNoEffectReportsFailureAndGivesAWidgetThatDoesNothing)
{
    // A failed load still returns a resource object, so a caller has to ask isLoaded; a check for
    // null is not enough.
    Tovk::cGuiResource* resource =
        manager->loadResource(Tovk::eGuiResourceType::Particle2DFile, "broken.mote", false);
    ASSERT_NE(resource, nullptr);
    EXPECT_FALSE(resource->isLoaded());
    EXPECT_FALSE(manager->loadResource(resource));
    // Loading the bytes directly fails too, which shows that the content is refused and not the
    // file lookup.
    std::string bytes = files["broken.mote"];
    EXPECT_FALSE(resource->load(bytes.data(), unsigned(bytes.size())));
    EXPECT_FALSE(resource->isLoaded());

    for (const char* name : {"broken.mote", "missing.mote"})
    {
        cParticle2D* widget = add(name);
        EXPECT_EQ(widget->getEmitter(), nullptr) << name;
        // With no emitter the effect has not finished, it has never run: the widget stays under
        // its parent although removal is on, and its time stands still.
        widget->setRemoveOnFinish(true);
        step(kFrame);
        EXPECT_EQ(widget->getTime(), 0.0f) << name;
        EXPECT_EQ(widget->getParent(), root.get()) << name;
        beginFrame();
        // Nothing is checked after this draw; it is enough that it runs through without an
        // emitter.
        widget->draw(renderer);
        endFrame();
    }
}

TEST_F(Particle2D, FileListsItsEmittersAndMakesThemByName)
{
    auto* file = manager->loadResource<cParticle2DFile>("Sparkler.mote", false);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->isLoaded());
    ASSERT_EQ(file->getFileEmitterCount(), 1u);
    EXPECT_STREQ(file->getFileEmitterName(0), "Sparks");
    EXPECT_EQ(file->getFileEmitterName(1), nullptr);

    // The caller owns the emitter it gets, and a null name picks the first one in the file.
    std::unique_ptr<MoteParticles::IMoteParticleEmitter> first(file->createEmitter(nullptr));
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetName(), "Sparks");
    // A name that is not in the file gives null and does not fall back to the first emitter.
    EXPECT_EQ(file->createEmitter("NoSuchEmitter"), nullptr);

    // The emitter made above is still alive here and is destroyed at the end of the test, after
    // its file was unloaded.
    EXPECT_TRUE(file->unload());
    EXPECT_FALSE(file->isLoaded());
    EXPECT_EQ(file->getFileEmitterCount(), 0u);
    EXPECT_EQ(file->createEmitter(nullptr), nullptr);
    // The second call finds nothing loaded and says so with false.
    EXPECT_FALSE(file->unload());
}

TEST_F(Particle2D, FiniteEffectLeavesItsParentOnTheUpdateAfterItsLastParticleDied)
{
    cParticle2D* widget = add("Sparkler.mote");
    ASSERT_NE(widget->getEmitter(), nullptr);
    EXPECT_FALSE(widget->getEmitter()->HasInfiniteLife());
    widget->setRemoveOnFinish(true);
    // Once the widget leaves its parent, this reference keeps it alive, and the loop goes on
    // reading its emitter after that.
    const Tovk::shared_ptr<cWidget> hold(widget);

    bool sawParticles = false;
    int updates = 0;
    // Sparks live 60 frames (1.2 s) and up to 30 % longer: the effect is over well within 5 s.
    while (widget->getParent() && updates < 250)
    {
        step(kFrame);
        ++updates;
        const bool alive = widget->getEmitter()->HasParticles();
        sawParticles = sawParticles || alive;
        // Compared after every step, so removal must come in the very update that leaves no
        // particles, neither earlier nor later. It also means that the first update must already
        // have made particles.
        EXPECT_EQ(widget->getParent() != nullptr, alive) << "update " << updates;
    }
    EXPECT_TRUE(sawParticles);
    EXPECT_EQ(widget->getParent(), nullptr);
    // The shortest life is 60 updates. The longest is 60 x 1.3 = 78, and 80 leaves two to spare.
    EXPECT_GE(updates, 60);
    EXPECT_LE(updates, 80);
}

TEST_F(Particle2D, EffectsThatNeverEndOrNeverStartedStay)
{
    cParticle2D* smoke = add("immortal.mote");
    cParticle2D* silent = add("Sparkler.mote");
    ASSERT_NE(smoke->getEmitter(), nullptr);
    ASSERT_NE(silent->getEmitter(), nullptr);
    EXPECT_TRUE(smoke->getEmitter()->HasInfiniteLife());
    smoke->setRemoveOnFinish(true);
    silent->setRemoveOnFinish(true);
    // Without emission the effect does not start, and an effect that has not started must not
    // count as finished although it has no particles.
    silent->mEmit = false;

    // 300 frames are 6 seconds, longer than the 250 updates within which the sparks are over when
    // they do emit.
    for (int i = 0; i < 300; ++i)
        step(kFrame);
    EXPECT_EQ(smoke->getParent(), root.get());
    EXPECT_EQ(silent->getParent(), root.get());
    EXPECT_FALSE(silent->getStarted());
    EXPECT_TRUE(smoke->getStarted());
    // The time is summed up from 300 float steps, so it is compared with a tolerance.
    EXPECT_NEAR(smoke->getTime(), 300 * kFrame, 1e-3);
}

TEST_F(Particle2D, PausedEffectKeepsItsParticlesFrozen)
{
    cParticle2D* widget = add("smoke.mote");
    ASSERT_NE(widget->getEmitter(), nullptr);
    for (int i = 0; i < 50; ++i)
        step(kFrame);
    const int particles = widget->getEmitter()->GetNumParticles();
    ASSERT_GT(particles, 0);
    widget->setPaused(true);
    for (int i = 0; i < 50; ++i)
        step(kFrame);
    // Smoke particles neither die nor appear during the pause, though the queue ran for another 50
    // frames.
    EXPECT_EQ(widget->getEmitter()->GetNumParticles(), particles);
    // The time stays at 50 x 0.02 = 1 second; had it gone on through the pause, it would be 2.
    EXPECT_NEAR(widget->getTime(), 50 * kFrame, 1e-4);
    EXPECT_TRUE(widget->getPaused());
}

TEST_F(Particle2D, WidgetDrawsItsEffectInTheGui)
{
    cParticle2D* widget = add("Sparkler.mote");
    ASSERT_NE(widget->getEmitter(), nullptr);
    const int w = gl->width();
    const int h = gl->height();
    widget->setPosition({float(w) / 2.0f, float(h) / 2.0f});
    widget->setColor({1.0f, 0.5f, 0.25f});
    widget->setOpacity(0.75f);
    for (int i = 0; i < 5; ++i)
        step(kFrame);
    ASSERT_TRUE(widget->getEmitter()->HasParticles());
    float tint[4] = {};
    widget->getEmitter()->GetTintColor(tint[0], tint[1], tint[2], tint[3]);
    // The widget's colour reaches the emitter as its tint, with the opacity as the fourth value.
    EXPECT_EQ(std::vector<float>(tint, tint + 4), (std::vector<float>{1.0f, 0.5f, 0.25f, 0.75f}));
    // A paused effect is still drawn.
    widget->setPaused(true);

    beginFrame();
    root->drawHier(renderer);
    endFrame();

    std::vector<uint8_t> rows(size_t(w) * size_t(h) * 4);
    int lit = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto px = pixel(x, y);
            // The picture is stored top row first, so line y goes to row h - 1 - y: y = 0 becomes
            // the last row.
            std::copy(px.begin(), px.end(),
                      rows.begin() + long((size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4));
            // Blue is left out of the count; the tint takes it down to a quarter.
            lit += (px[0] > 40 || px[1] > 40) ? 1 : 0;
        }
    // The picture is written before the checks, so the path in a failure message leads to a file
    // that shows what was drawn.
    const std::filesystem::path out = testsupport::scratchFolder("particle2d-test") / "sparkler.png";
    std::ofstream(out, std::ios::binary) << guitest::png(rows, w, h);
    EXPECT_GT(lit, 20) << out;
    // The centre, where the sparks start, is lit.
    const auto centre = pixel(w / 2, h / 2);
    EXPECT_GT(int(centre[0]) + int(centre[1]), 80) << out;
}

TEST_F(Particle2D, EffectLooksTheSameWhateverTheGuiDrewBeforeIt)
{
    cParticle2D* widget = add("Sparkler.mote");
    ASSERT_NE(widget->getEmitter(), nullptr);
    const int w = gl->width();
    const int h = gl->height();
    widget->setPosition({float(w) / 2.0f, float(h) / 2.0f});
    for (int i = 0; i < 5; ++i)
        step(kFrame);
    // Paused, so that both pictures show the same particles and differ only in what was drawn
    // before them.
    widget->setPaused(true);
    Tovk::cImage* grey = solidImage("grey.png", 4, 4, {100, 100, 100, 255});

    // The quad's batch leaves its own colour in the GUI's colour uniform, far from the effect.
    const auto picture = [&](bool quadFirst)
    {
        beginFrame();
        if (quadFirst)
            drawQuad(grey, quad(0.0f, 0.0f, 4.0f, 4.0f));
        root->drawHier(renderer);
        endFrame();
        // A block of 32 by 32 pixels around the centre is compared, which leaves the small quad at
        // the origin out of it.
        std::vector<unsigned char> centre;
        for (int y = h / 2 - 16; y < h / 2 + 16; ++y)
            for (int x = w / 2 - 16; x < w / 2 + 16; ++x)
                for (unsigned char c : pixel(x, y))
                    centre.push_back(c);
        return centre;
    };
    const std::vector<unsigned char> alone = picture(false);
    ASSERT_GT(std::count_if(alone.begin(), alone.end(), [](unsigned char c) { return c > 40; }), 20);
    // The effect has to set its own colour state; if it took over what the quad's batch left
    // behind, the two blocks would differ.
    EXPECT_EQ(picture(true), alone);
}

TEST_F(Particle2D, EveryLayerOfAnEffectIsDrawn)
{
    // The file must be in the table before the widget is made, because the widget looks it up by
    // name.
    files["twolayers.mote"] = redAndGreenSparks();
    ASSERT_FALSE(files["twolayers.mote"].empty());
    cParticle2D* widget = add("twolayers.mote");
    ASSERT_NE(widget->getEmitter(), nullptr);
    const int w = gl->width();
    const int h = gl->height();
    widget->setPosition({float(w) / 2.0f, float(h) / 2.0f});
    for (int i = 0; i < 5; ++i)
        step(kFrame);

    beginFrame();
    root->drawHier(renderer);
    endFrame();
    // The red layer draws first and the green one over it, both where the sparks start.
    const auto centre = pixel(w / 2, h / 2);
    // Red and green are checked apart, because each stands for one layer and a sum could be
    // reached by a single one.
    EXPECT_GT(int(centre[0]), 40);
    EXPECT_GT(int(centre[1]), 40);
}

TEST_F(Particle2D, ParticleDeviceMakesItsUniformAgainOnARestartedGraphicsDevice)
{
    cParticle2D* widget = add("Sparkler.mote");
    ASSERT_NE(widget->getEmitter(), nullptr);
    MoteParticles::CGraphics_R3D* device = manager->getParticleDevice();
    ASSERT_TRUE(bgfx::isValid(device->GetFogUniform()));
    // Kept as a plain number, because the device replaces its handle further down.
    const uint16_t old = device->GetFogUniform().idx;

    // The 3D layer is told before bgfx goes down and again once it is back, so the two calls must
    // enclose the restart.
    r3dHandleBgfxReset(true);
    bgfx::shutdown();
    // RendererType::Count leaves the choice of renderer to bgfx.
    ASSERT_TRUE(bgfx::init(nullptr, bgfx::RendererType::Count, 0, 0, &cache));
    bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
    // Uniforms made first on the new device take the lowest handles, the old one among them.
    std::vector<bgfx::UniformHandle> others;
    // Counts up to and including the old index: with old at 3, four uniforms take handles 0 to 3.
    // A handle kept from before the restart would then be valid but name a different uniform,
    // which the comparisons below can catch.
    for (int i = 0; i <= old; ++i)
        others.push_back(
            bgfx::createUniform(("u_other" + std::to_string(i)).c_str(), bgfx::UniformType::Vec4));
    r3dHandleBgfxReset(false);
    // Comes after the other uniforms were made; earlier, the device could simply be given its old
    // handle again and the test would show nothing.
    manager->reloadGraphicsResources();

    // Uniforms are shared by name, so this is the handle the device must hold.
    const bgfx::UniformHandle fog = bgfx::createUniform("u_fogMultiplierMote", bgfx::UniformType::Vec4);
    EXPECT_EQ(device->GetFogUniform().idx, fog.idx);
    EXPECT_NE(device->GetFogUniform().idx, old);
    // bgfx counts the references to a uniform, so this gives back the one taken here and leaves
    // the device's own in place.
    bgfx::destroyUniform(fog);
    for (bgfx::UniformHandle other : others)
        bgfx::destroyUniform(other);

    // Drawing on the restarted device shows that the rest of the effect's graphics resources came
    // back too, not just the uniform.
    widget->setPosition({float(gl->width()) / 2.0f, float(gl->height()) / 2.0f});
    for (int i = 0; i < 5; ++i)
        step(kFrame);
    beginFrame();
    root->drawHier(renderer);
    endFrame();
    const auto centre = pixel(gl->width() / 2, gl->height() / 2);
    EXPECT_GT(int(centre[0]) + int(centre[1]), 80);
}

} // namespace
