// The built data against the game: every file of the asset folder and its archive loads through the
// game's own loader for its kind with nothing logged, and every data name that the code or the data
// spells is found where the game looks for it.

#include "BuiltData.h"
#include "DataNames.h"
#include "DataReferences.h"

#include "Support/GameFolders.h"
#include "Support/GlContext.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/audio/cSoundBuffer.h"
#include "Core/audio/cVorbisDecoder.h"
#include "Core/engine/cGameEngine.h"
#include "Core/files/cFileManager.h"
#include "Core/files/json_doc.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/resources/cGuiResource.h"
#include "Core/object/cObject.h"
#include "Core/physics/cPhysicsMeshManager.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderRoot.h"
#include "Core/world/cGameWorld.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cGameData.h"
#include "Game/Level/Environment/cEnvironmentCache.h"
#include "Game/Level/Environment/sCameraAnimation.h"
#include "Game/Level/GameClasses.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cResourceProject.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/Terrain/cLevelResources.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/mote/MoteResource.h"
#include "r3d-bgfx/resources/ResourceManager.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace datacoverage;

// ---------------------------------------------------------------------------------------------
// The scanners on small fixtures.

TEST(DataNameScan, KeepsTheDataLiteralsOfCodeAndNothingElse)
{
    // The outer literal carries the tag src so that the inner raw string can hold its own closing
    // bracket and quote. The lines that must yield nothing fail for different reasons: names
    // inside comments, a space in the log message, the percent sign of a format, an extension
    // without a stem, the colon of a web address and a literal without an extension. The quoted
    // double quote before kAfter checks that a character literal does not open a string and
    // swallow the name behind it.
    const std::string source = R"src(
// Loads "models/commented.r3d" on first use.
/* "images/blocked.png" and
   "sounds/blocked.wav" */
const char* kModel = "models/known/thing.r3d";
TOVK_LOG_ERROR("Files", "Cannot open models/x.r3d");
std::snprintf(name, sizeof(name), "sounds/%s.wav", prefix);
const char* kExtension = ".png";
const char* kUrl = "https://example.invalid/page.json";
const char* kRaw = R"(levels/raw.lvl)";
const char kQuote = '"'; const char* kAfter = "fonts/after_quote.fnt"; // "fonts/trailing.fnt"
const char* kPlain = "hello world";
)src";
    // The names come in the order they stand in the source, since the scanner neither sorts nor
    // drops repeats.
    const std::vector<std::string> expected = {"models/known/thing.r3d", "levels/raw.lvl",
                                               "fonts/after_quote.fnt"};
    EXPECT_EQ(dataNamesInSource(source), expected);
}

TEST(DataNameScan, FindsTheNamesInsideDataFiles)
{
    struct sCase
    {
        // Labels the case in a failure message; the bytes themselves may hold zeros and control
        // characters.
        const char* what;
        std::string bytes;
        std::vector<std::string> names;
    };
    // The binary case gives its lengths explicitly because a plain C string would end at the first
    // zero: 4 prefix bytes, 12 of "levels/a.lvl" and 3 more make 19. In the last case "1.png5"
    // does not end in an extension and ".png" has no stem, so both are refused.
    const sCase cases[] = {
        {"json",
         R"({"snd": {"name": "sounds/hit/splat01.wav"}, "id": 3, "note": "A sentence."})",
         {"sounds/hit/splat01.wav"}},
        {"model text",
         "Model car {\n\tgeometry = models/vehicles/car.geo\n\tShader = mesh.shader\n}",
         {"models/vehicles/car.geo", "mesh.shader"}},
        {"xml", R"(<page id="0" file="font.png"/><Body friction="0.6"/>)", {"font.png"}},
        {"binary",
         std::string("\x04\0\0\0levels/a.lvl\0\x7f\x10", 19) + "default.env" + std::string("\0\xff", 2),
         {"levels/a.lvl", "default.env"}},
        {"relative and at a sentence's end", "see ./images/a.png. Then", {"images/a.png"}},
        {"no names", "version 2, 0.5 and 1.png5 and .png alone", {}},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(dataNamesInBytes(c.bytes), c.names) << c.what;
}

TEST(DataNameScan, ComposesTheCachedSoundsAndTheSideFilesOfLevelsWithTerrain)
{
    // The numbers after a stem act as first, last and digit count: {"hit/two_", 1, 3, 2} gives
    // two_01 to two_03, {"three", 0, 1, 1} gives three0 and three1, and zero digits give the bare
    // stem. The entry of kOther must not appear, which shows that the reading stops at the end of
    // the right table.
    const std::string table = R"(
constexpr sSoundRange kCachedSounds[] = {
    {"one", 0, 0, 0},
    {"hit/two_", 1, 3, 2},
    {"three", 0, 1, 1},
};
constexpr sSoundRange kOther[] = { {"outside", 0, 0, 0} };
)";
    const std::vector<sNameUse> uses = {
        {"levels/hills.lvl", "code", {}}, {"levels/flat.lvl", "code", {}}, {"fonts/mono.fixfnt", "code", {}}};
    // Just the hills level holds the heightmap component's class name, so it alone gets the two
    // terrain pictures and the sun file. The flat level answers with no bytes and must add
    // nothing.
    const auto bytesOf = [](const std::string& name) {
        return name == "levels/hills.lvl" ? std::string("COMP\0cLevelComponent_Heightmap", 30)
                                          : std::string();
    };

    std::vector<std::string> names;
    for (const sNameUse& use : composedNames(uses, bytesOf, table, "table.cpp"))
        names.push_back(use.name);
    const std::vector<std::string> expected = {
        "levels/hills_tex0.tga", "levels/hills_tex1.tga", "levels/hills_sun.bin",  "fonts/mono.png",
        "sounds/one.wav",        "sounds/hit/two_01.wav", "sounds/hit/two_02.wav", "sounds/hit/two_03.wav",
        "sounds/three0.wav",     "sounds/three1.wav"};
    EXPECT_EQ(names, expected);

    // A table that moved away is reported, not taken as empty.
    const std::vector<sNameUse> lost = composedNames({}, bytesOf, "no table here", "table.cpp");
    // Fatal on purpose: the next line indexes the first element, which an empty result would not
    // have.
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].where, "table.cpp");
}

/// A data folder of the test's own with a few files, read through the game's file manager.
TEST(DataNames, EachNameMissingFromTheDataIsReportedOnce)
{
    testsupport::GameFolders folders("datanames");
    for (const char* name : {"models/known/thing.r3d", "engine/r3d-bgfx/materials/lit.material",
                             "images/photo.jpg", "fonts/page.png"})
    {
        // An output stream does not create folders, so the parents have to exist before the file
        // is opened.
        fs::create_directories((folders.data() / name).parent_path());
        std::ofstream(folders.data() / name) << "x";
    }
    const std::vector<sNameUse> uses = {
        {"models/known/thing.r3d", "a.cpp", {}},
        {"lit.material", "b.cpp", {}},        // a bare name in the renderer's material folder
        {"images/photo.png", "c.cpp", {}},    // the picture loader takes the JPEG
        {"page.png", "fonts/x.fnt", "fonts"}, // beside the file that names it
        {"models/absent.r3d", "d.cpp", {}},
        {"models/absent.r3d", "e.cpp", {}},
    };
    // Six uses leave one missing name. The two uses of "models/absent.r3d" collapse into one entry
    // that keeps the first place, "d.cpp", so a name used in many files does not flood the report.
    const std::vector<sNameUse> missing =
        missingNames(uses, [&](const std::string& name) { return folders.files().fileExists(name.c_str()); });
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].name, "models/absent.r3d");
    EXPECT_EQ(missing[0].where, "d.cpp");
}

// ---------------------------------------------------------------------------------------------
// The built data.

const fs::path kBuiltData = fs::path(DT_BINARY_DIR) / "data";
/// The folders whose code names game data.
constexpr const char* kCodeFolders[] = {"Source", "Core", "r3d-bgfx"};
/// The source that holds the table of sounds the drive caches by composed names.
constexpr const char* kCachedSoundsSource = "Source/Game/World/cGameWorldApocalypseLevel.cpp";
/// Kinds of data file that carry the names of other data files.
constexpr const char* kNamingKinds[] = {".json", ".xml", ".r3d",  ".material", ".pipeline", ".shader", ".env",
                                        ".gmt",  ".fnt", ".fntx", ".fixfnt",   ".lvl",      ".mote"};
/// The GUI's materials are asked for by name within this folder.
constexpr const char* kGuiMaterialFolder = "engine/gui-bgfx/";
// Pictures below these folders go through the GUI's image loader and other pictures through the
// renderer's texture. JSON files here are taken as image atlases rather than as game data.
constexpr const char* kGuiPictureFolders[] = {"images/", "fonts/"};
// An .ogg below this folder is decoded as a whole piece of music; one elsewhere is loaded as a
// sound buffer like a .wav.
constexpr const char* kMusicFolder = "music/";
/// The root of the levels' project, as the splash state makes it.
constexpr const char* kLevelsRoot = "levels/";
// Compared with the whole data name, letter case included, to pick the sound manager as the
// reader.
constexpr const char* kSoundTypesFile = "sounds/Sounds.json";
// The order is part of the contract: loadJson picks the loader by index (0 maps, 1 vehicles,
// otherwise weapons), and the name test reads the maps from index 0.
constexpr const char* kGameDataFiles[] = {"levels/maps.json", "vehicles/vehicles.json",
                                          "vehicles/weapons.json"};
/// Names the code spells that the data does not have on purpose, each with why.
struct sKnownGap
{
    // Matched exactly against the missing name, so letter case counts.
    const char* name;
    const char* reason;
};
// An entry excuses a name while it is really missing. Once the file turns up the name test fails
// until the entry is removed, so the list cannot go stale.
constexpr sKnownGap kKnownGaps[] = {
    {"models/garage/garage.r3d",
     "asked for only by the base scene's reload of a changed file; the scene draws "
     "models/Garage/Garage_Big.r3d, so the name looks stale rather than the model missing"},
};
/// An optional companion of a bitmap font, read when the font is.
constexpr const char* kFontExtra = ".fntx";
/// The physics descriptions are the XML documents of this root element.
constexpr const char* kPhysicsRoot = "Body";

// The size check has to come first: for a text shorter than the ending the unsigned subtraction
// would wrap round and compare would throw.
bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
// A text shorter than the start needs no check of its own: compare clamps the length to what is
// there and the shorter text then differs.
bool startsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// Changes the ASCII letters alone, so the result does not depend on the locale and the bytes of
// other characters stay as they are.
std::string lowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// Reads in binary so that the bytes arrive untranslated. A file that cannot be opened gives an
// empty text, not an error.
std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// The lines written at error level: the engine's log writes only errors and important information,
/// at one priority under its tag, and no loader has information of that weight, so each of its lines
/// counts; the libraries write their errors with "E/" or "F/".
std::vector<std::string> loggedErrors(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (startsWith(line, "I/ravlo:") || startsWith(line, "E/") || startsWith(line, "F/"))
            lines.push_back(line);
    return lines;
}

void registerClassesOnce()
{
    // Each test makes its own engine within one process, but the registration runs during the
    // first call alone; later tests reuse what it left behind.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       Tovk::cObject::registerClass();
                       Tovk::cGameWorld::registerClasses();
                       registerGameClasses();
                   });
}

/// The engine over an asset folder, with the game's managers that loaders of its files lean on.
class GameLoaders : public ::testing::Test
{
protected:
    /// Starts over the built asset folder with its archive open, as after the splash state, or with
    /// `built` false over the test's own data folder.
    void start(bool built)
    {
        // A fatal check leaves this function alone, but start is the last call of SetUp, and
        // googletest then skips the test's body and still runs TearDown. TearDown therefore has to
        // cope with pointers that were not filled yet.
        ASSERT_NE(testsupport::GlContext::get(), nullptr);
        folders = std::make_unique<testsupport::GameFolders>("datacoverage");
        if (built)
        {
            ASSERT_TRUE(fs::exists(kBuiltData / kArchiveName)) << kBuiltData;
            // Has to follow the making of the test's own folders and precede the engine, so that
            // the engine starts over the built folder instead of the temporary one.
            testsupport::setJavaProperty("dusktrail.dataDir", kBuiltData.string());
        }
        engine = std::make_unique<Tovk::cGameEngine>(Tovk::cGameEngine::kRunTasks);
        registerClassesOnce();
        // Valid from the engine's construction until TearDown destroys it. The fixture borrows the
        // pointer and takes it anew at the next start.
        files = Tovk::cFileManager::mSingleton;
        ASSERT_NE(files, nullptr);
        if (built)
        {
            ASSERT_NE(files->loadPackage(kArchiveName, Tovk::ePackageMode::HeaderInMemory), nullptr);
        }
        // The lightmapper adds the pipeline command that draws the terrain's lightmap and loads its
        // own pictures and materials, as the splash state makes it once the archive is open.
        testing::internal::CaptureStderr();
        lightmapper = std::make_unique<cLightmapper>();
        // The lightmapper's queued resources are loaded while stderr is still captured. Left in
        // the queue, their errors would be blamed on the first file that a test loads.
        loadQueued();
        const std::string log = testing::internal::GetCapturedStderr();
        // Over the test's own folder the lightmapper's complaints are captured and dropped, as
        // that test is about its faulty files alone.
        if (built)
        {
            for (const std::string& line : loggedErrors(log))
                ADD_FAILURE() << "the lightmapper: " << line;
        }
    }

    /// What went wrong loading the file through its loader, and every error line logged meanwhile.
    std::vector<std::string> faultsOf(const std::string& name)
    {
        // Googletest allows one capture of stderr at a time, so the loaders called below must not
        // start another, and the capture in start has to be over by now.
        testing::internal::CaptureStderr();
        const std::string failure = loadThroughGame(name);
        std::vector<std::string> faults = loggedErrors(testing::internal::GetCapturedStderr());
        // The loader's own answer goes in front of the log lines. A file can also fail by its log
        // alone, with a loader that answered "".
        if (!failure.empty())
            faults.insert(faults.begin(), failure);
        return faults;
    }

    // Takes things down in the reverse order of their making: the game's managers while the engine
    // still lives, then the engine, and last the folders it was working over.
    void TearDown() override
    {
        levelResources.reset();
        project.reset();
        lightmapper.reset();
        engine.reset();
        folders.reset();
    }

    // Copies the bytes out, because the file may be released when the shared pointer goes at the
    // return. A missing file, a failed load and an empty file all come back as an empty string, so
    // callers cannot tell them apart.
    std::string bytesOf(const std::string& name)
    {
        const Tovk::shared_ptr<Tovk::cFile> file = files->load(name.c_str());
        if (!file || file->getState() != Tovk::eFileState::Loaded || !file->getData())
            return {};
        return std::string(reinterpret_cast<const char*>(file->getData()), file->getSize());
    }

    /// Loads the resources the loads so far have queued (a model's materials and textures).
    static void loadQueued()
    {
        Tovk::cRenderRoot* root = Tovk::cRenderRoot::mSingleton;
        // Loading one resource can queue more, as a model brings materials and these bring
        // textures, so one pass is not enough. The limit of 16 passes keeps a resource that stays
        // unloaded from hanging the test.
        for (int i = 0; i < 16 && root->hasUnloadedResource(); ++i)
            root->loadResources(0.0f);
    }

    // The resource lives on the stack of this call, so the queue has to be worked off and the
    // state asked for before the return.
    template <class R> static std::string loadRenderResource(const std::string& name)
    {
        R resource(name.c_str(), 0);
        resource.loadFromFile();
        loadQueued();
        return resource.isLoaded() ? "" : "the renderer did not load it";
    }

    // A null resource and one that exists without being loaded count as the same failure.
    static std::string guiResult(const Tovk::cGuiResource* resource)
    {
        return resource && resource->isLoaded() ? "" : "the GUI did not load it";
    }

    /// Loads the file through the loader the game opens its kind with; what went wrong, or "".
    std::string loadThroughGame(const std::string& name)
    {
        using T = Tovk::eGuiResourceType::Enum;
        // The branches run from special to general, and their order matters: GUI pictures before
        // textures, sounds before music, atlases before other JSON and camera flights before other
        // .bin files. Swapping a pair would send files to the wrong loader or leave a branch
        // unreachable.
        Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
        const bool guiPicture = std::any_of(std::begin(kGuiPictureFolders), std::end(kGuiPictureFolders),
                                            [&](const char* folder) { return startsWith(name, folder); });
        if (endsWith(name, ".r3d"))
        {
            Tovk::cRenderResModel model(name.c_str(), 0);
            model.loadWithGeometry();
            loadQueued();
            // The geometry is asked separately, so that a model whose own text loaded but whose
            // geometry did not is still reported.
            return model.isLoaded() && model.getGeometry().isLoaded() ? "" : "the model did not load";
        }
        if (endsWith(name, ".geo"))
            return loadRenderResource<Tovk::cRenderResGeometry>(name);
        if (endsWith(name, ".anim"))
            return loadRenderResource<Tovk::cRenderResAnimation>(name);
        if (endsWith(name, ".shader"))
            return loadRenderResource<Tovk::cRenderResShader>(name);
        if (endsWith(name, ".material"))
            return loadRenderResource<Tovk::cRenderResMaterial>(name);
        if (endsWith(name, ".pipeline"))
            return loadRenderResource<Tovk::cRenderResPipeline>(name);
        if (endsWith(name, ".mote"))
            return loadEffect(name);
        if ((endsWith(name, ".png") || endsWith(name, ".jpg") || endsWith(name, ".tga")) && guiPicture)
            return guiResult(gui->loadResource(T::Image, name.c_str(), false));
        if (endsWith(name, ".png") || endsWith(name, ".jpg") || endsWith(name, ".tga"))
            return loadRenderResource<Tovk::cRenderResTexture>(name);
        // The GUI takes the name within its material folder: "engine/gui-bgfx/a.gmt" is asked for
        // as "a.gmt". A .gmt elsewhere matches no branch and is reported as a kind without a
        // loader.
        if (endsWith(name, ".gmt") && startsWith(name, kGuiMaterialFolder))
            return guiResult(gui->loadResource(
                T::Material, name.substr(std::string(kGuiMaterialFolder).size()).c_str(), false));
        if (endsWith(name, ".fnt") || endsWith(name, ".fixfnt"))
            return guiResult(gui->loadResource(T::Font, name.c_str(), false));
        // The companion has no loader of its own, so its font is loaded instead: dropping the last
        // letter turns "fonts/a.fntx" into "fonts/a.fnt".
        if (endsWith(name, kFontExtra))
            return guiResult(gui->loadResource(T::Font, name.substr(0, name.size() - 1).c_str(), false));
        if (endsWith(name, ".wav") || (endsWith(name, ".ogg") && !startsWith(name, kMusicFolder)))
            return loadSound(name);
        if (endsWith(name, ".ogg"))
            return loadMusic(name);
        if (endsWith(name, ".lvl"))
            return loadLevel(name);
        if (endsWith(name, ".env"))
            return loadEnvironment(name);
        if (endsWith(name, ".json") && guiPicture)
            return guiResult(gui->loadResource(T::ImageAtlas, name.c_str(), false));
        if (endsWith(name, ".json"))
            return loadJson(name);
        if (endsWith(name, ".xml"))
            return loadXml(name);
        if (endsWith(name, ".bin") && startsWith(name, sCameraAnimation::kFolder))
            return loadCameraAnimation(name);
        // For the remaining .bin files the check goes no further than that there are bytes to
        // read.
        if (endsWith(name, ".bin"))
            return bytesOf(name).empty() ? "empty or unreadable" : "";
        // Reaching this line is a fault in itself, so a new kind of file in the data fails the
        // test until it gets a branch here.
        return "no loader of the game takes this kind of file";
    }

    /// The bridge keeps an effect whose bytes the particle library rejects as loaded, drawing nothing;
    /// a loaded effect has the library's file.
    static std::string loadEffect(const std::string& name)
    {
        Tovk::cRenderResMote effect(name.c_str(), 0);
        effect.loadFromFile();
        loadQueued();
        // Resolved after the queue has run and while the effect still exists, as the handle is
        // taken from it. The cast relies on the handle coming from an effect resource; the null
        // check below covers a handle that resolves to nothing.
        const auto* resource = static_cast<r3dMote::MoteResource*>(
            r3dBgfx::Modules::resMan().resolveResHandle(effect.getHandle()));
        return resource && effect.isLoaded() && resource->getFile() ? ""
                                                                    : "the particle library read no effect";
    }

    std::string loadCameraAnimation(const std::string& name)
    {
        // The bytes are declared before the animation and so outlive it. A length of zero is
        // refused as well, which catches data that is accepted but holds no flight.
        const std::string bytes = bytesOf(name);
        sCameraAnimation animation;
        return animation.loadFromMemory(bytes.data(), unsigned(bytes.size())) &&
                       animation.getAnimLength() > 0.0f
                   ? ""
                   : "no camera keys";
    }

    std::string loadSound(const std::string& name)
    {
        Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton;
        Tovk::cSoundBuffer* buffer = audio->loadBuffer(name.c_str());
        // With a sound device a real buffer id is demanded. Without one the buffer object is all
        // that can be asked for, so on such a machine a bad file has to show up as a null buffer
        // or as a logged error.
        if (audio->hasDevice())
            return buffer && buffer->getBufferID() != 0 ? "" : "the audio engine did not load it";
        return buffer ? "" : "the audio engine made no buffer";
    }

    std::string loadMusic(const std::string& name)
    {
        const std::string bytes = bytesOf(name);
        int channels = 0;
        unsigned rate = 0;
        short* samples = nullptr;
        int frames = 0;
        const bool decoded = Tovk::cVorbisDecoder::decodeAll(bytes.data(), unsigned(bytes.size()), channels,
                                                             rate, samples, frames);
        // The decoder hands over a C allocation that the caller frees. The pointer starts as null,
        // and freeing null does nothing, so no separate path is needed when decoding fails.
        std::free(samples);
        return decoded && frames > 0 ? "" : "the music does not decode";
    }

    std::string loadLevel(const std::string& name)
    {
        // Made by the first level that needs them and kept for the levels after it. loadJson
        // replaces them when it checks the files they are read from.
        if (!project)
            project = std::make_unique<cResourceProject>(kLevelsRoot);
        if (!levelResources)
            levelResources = std::make_unique<cLevelResources>();
        // The level holds a pointer to the world, so the world is declared first and, with locals
        // destroyed in reverse order, goes last.
        Tovk::cGameWorld world(false, false, true);
        cLevel level(&world, false);
        const bool loaded = level.loadFromFile(name.c_str());
        // Runs before the level is destroyed, so that the resources it asked for are loaded while
        // it still uses them and their errors count against this level.
        loadQueued();
        level.destroy(true);
        return loaded ? "" : "the level did not load";
    }

    static std::string loadEnvironment(const std::string& name)
    {
        // Splits the name into folder and leaf: "a/b.env" becomes "a/" and "b.env". Without a
        // slash the root is empty and the whole name is the leaf.
        const size_t slash = name.rfind('/');
        const std::string root = slash == std::string::npos ? "" : name.substr(0, slash + 1);
        // A cache local to the call makes the file be read here instead of being answered from an
        // earlier load.
        cEnvironmentCache cache;
        return cache.get(root.c_str(), "", name.substr(root.size()).c_str()) ? ""
                                                                             : "the environment did not load";
    }

    std::string loadJson(const std::string& name)
    {
        // Parsing in place writes into this copy, so it must be mutable and outlive the document,
        // which the order of declaration ensures. The loaders below read the file again by name
        // and do not see the altered text.
        std::string text = bytesOf(name);
        json_doc doc;
        if (!doc.parse_buffer_inplace(text.data(), unsigned(text.size())))
            return std::string("does not parse: ") + (doc.error_desc() ? doc.error_desc() : "") +
                   " at line " + std::to_string(doc.error_line());
        // The project's constructor gives no result, so the empty answer means no more than that
        // the text parsed. Faults in the content are found in the log lines that faultsOf collects
        // around this call.
        if (name == std::string(kLevelsRoot) + cResourceProject::kNodeFile ||
            name == std::string(kLevelsRoot) + cResourceProject::kPrefabFile)
        {
            // The templates and the prefabs that place them are read together, as the project reads them.
            project.reset();
            // The old project is released before the new one is made; assigning alone would
            // construct the second while the first still lives.
            project = std::make_unique<cResourceProject>(kLevelsRoot);
            return "";
        }
        // Works as for the project: a fresh object forces the file to be read now, and a bad entry
        // shows up in the captured log.
        if (name == cLevelResources::kGroundTypesFile)
        {
            levelResources.reset();
            levelResources = std::make_unique<cLevelResources>();
            return "";
        }
        if (name == kSoundTypesFile)
        {
            cSoundMgr sounds;
            sounds.loadTypes(name.c_str());
            // loadTypes is called without a result to check, so its outcome is judged by the
            // effects: a single type with a variant is enough, and a file that fills no type is
            // reported.
            for (int type = 0; type < eSoundTypes::Count; ++type)
                if (sounds.getType(type) && sounds.getType(type)->getVariantCount() > 0)
                    return "";
            return "no sound effect got a variant";
        }
        // JSON that no branch claims has passed by parsing; the three game data files go on to
        // their own loaders.
        if (std::find(std::begin(kGameDataFiles), std::end(kGameDataFiles), name) == std::end(kGameDataFiles))
            return "";
        cGameData data;
        const bool loaded = name == kGameDataFiles[0]   ? data.loadMaps(name.c_str())
                            : name == kGameDataFiles[1] ? data.loadVehicles(name.c_str())
                                                        : data.loadWeapons(name.c_str());
        return loaded ? "" : "the game data did not take it";
    }

    std::string loadXml(const std::string& name)
    {
        // The document keeps pointing into this buffer after an in-place parse, so the text is
        // declared first and outlives it.
        std::string text = bytesOf(name);
        pugi::xml_document document;
        if (!document.load_buffer_inplace(text.data(), text.size()))
            return "does not parse as XML";
        // Other XML documents, such as a vehicle's, need to be well formed and no more; those with
        // the physics root go on to the mesh manager.
        if (!document.child(kPhysicsRoot))
            return "";
        Tovk::cPhysicsMeshManager* meshes = Tovk::cPhysicsMeshManager::mSingleton;
        return meshes->loadMesh(name.c_str(), 1.0f, true) ? "" : "the physics description did not load";
    }

    std::unique_ptr<testsupport::GameFolders> folders;
    std::unique_ptr<Tovk::cGameEngine> engine;
    std::unique_ptr<cLightmapper> lightmapper;
    // Shared by the levels of one test; null until a level or one of the project's JSON files asks
    // for it.
    std::unique_ptr<cResourceProject> project;
    // Has the same life as the project, but is replaced when the ground types file is checked.
    std::unique_ptr<cLevelResources> levelResources;
    Tovk::cFileManager* files = nullptr;
};

class BuiltData : public GameLoaders
{
protected:
    void SetUp() override { start(true); }

    /// Every file of the built data by data name: the loose ones, then the archive's entries.
    std::vector<std::string> builtFiles()
    {
        // A name that lies loose and is in the archive as well appears twice in the list, as
        // nothing is merged here.
        std::vector<std::string> names = looseFiles(kBuiltData);
        std::string error;
        const std::vector<std::string> archived = archiveEntries(kBuiltData / kArchiveName, error);
        // Non-fatal checks, since googletest's fatal ones need a function that returns void. After
        // a failure the callers go on with the loose files.
        EXPECT_TRUE(error.empty()) << kArchiveName << ": " << error;
        EXPECT_FALSE(archived.empty());
        names.insert(names.end(), archived.begin(), archived.end());
        return names;
    }
};

/// Faulty files in the test's own data folder: each is reported, by its loader's answer or by what
/// was logged while it loaded.
class FaultyData : public GameLoaders
{
protected:
    void SetUp() override { start(false); }
};

TEST_F(FaultyData, EachFaultyFileIsReported)
{
    struct sCase
    {
        const char* name;
        std::string bytes;
    };
    // The cases cover both ways a fault can surface: some loaders refuse the file, while others
    // accept it and leave an error in the log. The lost model is sound text in itself and fails
    // through the geometry it names, which does not exist.
    const sCase cases[] = {
        {"levels/broken.json", R"({"maps": [1, 2 })"},
        {"models/lost.r3d", "Model lost {\n\tgeometry = models/none.geo\n\tMesh body {\n\t}\n}\n"},
        {"images/broken.png", "not a picture"},
        {"sounds/broken.wav", "RIFF\x10\0\0\0WAVEjunk"},
        {"music/broken.ogg", "OggS but no stream"},
        {"particles/broken.mote", "no effect"},
        {"vehicles/broken.xml", "<Vehicle><Wheel></Vehicle>"},
        {"levels/broken.lvl", "LVL?"},
        {"levels/CameraAnimations/cut.bin", "keys"},
        {"levels/ground_types.json", R"({"4": "quicksilver"})"},
        {"sounds/Sounds.json", R"({"snd": {"id": 0}})"},
        {"misc/notes.abc", "a kind of file no loader takes"},
    };
    for (const sCase& c : cases)
    {
        const fs::path path = folders->data() / c.name;
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before the loader opens the file.
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_FALSE(faultsOf(c.name).empty()) << c.name;
    }
}

TEST_F(BuiltData, EveryFileLoadsThroughTheGamesLoaderWithNoErrorLogged)
{
    const std::vector<std::string> names = builtFiles();
    // One engine serves the whole list, so resources held by the managers carry over from file to
    // file. Failures are added without stopping, so one run lists the faults of all files.
    for (const std::string& name : names)
        for (const std::string& fault : faultsOf(name))
            ADD_FAILURE() << name << ": " << fault;
    std::printf("%zu files loaded\n", names.size());
}

TEST_F(BuiltData, EveryFileNamedByTheCodeOrTheDataIsInTheData)
{
    std::vector<sNameUse> uses;
    const fs::path sources(DT_SOURCE_DIR);
    for (const char* folder : kCodeFolders)
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sources / folder))
        {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            // Written with forward slashes on every platform and relative to the source root, so
            // that reports read alike on different machines.
            const std::string where = fs::relative(entry.path(), sources).generic_string();
            // Name fragments and names known to be no data are dropped first. What is recorded is
            // the answer of nameAskedFor, which may differ from the spelling, and the folder stays
            // empty because code has no data folder of its own to look beside.
            for (const std::string& name : dataNamesInSource(readText(entry.path())))
                if (!isNameFragment(name) && !isNotData(name))
                    uses.push_back({nameAskedFor({name, where, {}}), where, {}});
        }
    // The scan sees the code: the splash state names the game data it loads.
    const auto named = [&](const char* name)
    { return std::any_of(uses.begin(), uses.end(), [&](const sNameUse& use) { return use.name == name; }); };
    // Guards against an empty success: if the scan found nothing, nothing could be missing and the
    // test would pass without having checked the code.
    EXPECT_TRUE(named("vehicles/vehicles.json"));
    EXPECT_TRUE(named("levels/maps.json"));
    const size_t fromCode = uses.size();

    for (const std::string& file : builtFiles())
    {
        if (std::none_of(std::begin(kNamingKinds), std::end(kNamingKinds),
                         [&](const char* kind) { return endsWith(file, kind); }))
            continue;
        // A file may name its neighbour without a folder: for "fonts/x.fnt" the folder "fonts"
        // goes along, so that a bare "page.png" can be looked up beside it. A file at the root
        // passes an empty folder.
        const size_t slash = file.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash);
        for (const std::string& name : dataNamesInBytes(bytesOf(file)))
            uses.push_back({name, file, folder});
    }
    // The same guard for the data: the scan of the built files must have added names to those of
    // the code.
    EXPECT_GT(uses.size(), fromCode);

    // Has to come after both scans, since it derives further names from the levels and fonts
    // already collected. The result is a vector of its own, so appending it to the uses afterwards
    // does not disturb what it was made from.
    const std::vector<sNameUse> composed = composedNames(
        uses, [&](const std::string& name) { return bytesOf(name); }, readText(sources / kCachedSoundsSource),
        kCachedSoundsSource);
    uses.insert(uses.end(), composed.begin(), composed.end());
    // A map names its intro flight, which the game reads from the camera animations' folder.
    cGameData maps;
    ASSERT_TRUE(maps.loadMaps(kGameDataFiles[0]));
    for (int i = 0; i < maps.getNumMaps(); ++i)
        if (const sMapData* map = maps.getMapByIndex(i); map && !map->mCameraAnimation.empty())
            uses.push_back({std::string(sCameraAnimation::kFolder) + map->mCameraAnimation + ".bin",
                            std::string(kGameDataFiles[0]) + " (camera_animation of " + map->mKey + ")",
                            {}});

    // This look-up goes through the file manager and so sees loose files and the open archive
    // alike.
    const std::vector<sNameUse> missing =
        missingNames(uses, [&](const std::string& name) { return files->fileExists(name.c_str()); });
    for (const sNameUse& use : missing)
        if (std::none_of(std::begin(kKnownGaps), std::end(kKnownGaps),
                         [&](const sKnownGap& gap) { return use.name == gap.name; }))
            ADD_FAILURE() << "missing from the data: " << use.name << " (named in " << use.where << ")";
    for (const sKnownGap& gap : kKnownGaps)
    {
        const bool stillMissing = std::any_of(missing.begin(), missing.end(),
                                              [&](const sNameUse& use) { return use.name == gap.name; });
        EXPECT_TRUE(stillMissing) << gap.name << " is no longer missing: take it off the known gaps";
        if (stillMissing)
            std::printf("known gap: %s (%s)\n", gap.name, gap.reason);
    }
    // The desktop's asset folder also finds a loose file under another letter case; a device's does
    // not. The archive's look-up ignores case everywhere.
    std::set<std::string> archived;
    std::string error;
    // Archive names are stored in lower case and looked up in lower case below, while a loose file
    // is asked for exactly as spelled. On a case-sensitive file system a loose "Fonts/a.fnt" named
    // as "fonts/a.fnt" thus fails, but the same entry in the archive passes.
    for (const std::string& entry : archiveEntries(kBuiltData / kArchiveName, error))
        archived.insert(lowerCase(entry));
    const std::vector<sNameUse> caseOnly =
        missingNames(uses, [&](const std::string& name)
                     { return archived.count(lowerCase(name)) || fs::is_regular_file(kBuiltData / name); });
    // The stricter look-up also misses what is missing altogether. Those names were dealt with
    // above, so just the ones that the file manager did find are reported here.
    for (const sNameUse& use : caseOnly)
        if (std::none_of(missing.begin(), missing.end(),
                         [&](const sNameUse& m) { return m.name == use.name; }))
            ADD_FAILURE() << "found only with another letter case, as a device would not: " << use.name
                          << " (named in " << use.where << ")";
    // One name can be used in many places, so the summary gives the uses and the distinct names
    // apart.
    std::set<std::string> distinct;
    for (const sNameUse& use : uses)
        distinct.insert(use.name);
    std::printf("%zu names used, %zu distinct, %zu missing\n", uses.size(), distinct.size(), missing.size());
}

} // namespace
