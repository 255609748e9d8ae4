// The library as a host drives it: a written effect file loaded through the library's entry
// points, its textures made and released, emitters made by name and by cloning, moved, prepared and
// drawn through the library's one shared buffer, several emitters drawn as one run, and particle
// meshes built at load for the layers that ask for them.
#include "EmitterTestFixture.h"
#include "particles/Engine/CArchive.h"
#include "particles/Engine/CMemoryFile.h"
#include "particles/MoteParticles/CMoteFile.h"
#include "particles/MoteParticles/CMoteParticleLibrary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace MoteTest;

namespace
{

// DT_BINARY_DIR comes from the build, so these tests depend on a separately built program at this
// place in the build tree; SetUp stops the test when it is absent.
const std::string kTool = std::string(DT_BINARY_DIR) + "/Tools/motewrite";
// Has to equal burst-count in kDescription. The lifetime test also sets it by hand as the burst
// count of its own prototype.
constexpr int kBurst = 5;
// WithMesh registers the mesh under this id and the layer in kDescription asks for it by the same
// number, so the two have to change together.
constexpr unsigned kMeshId = 3;
// A quad is written as four vertices, so a full burst moves the cursor by 5 x 4 = 20.
constexpr int kQuadVertices = 4;

/// One layer that bursts kBurst particles of shape 1 and asks for mesh 3; every scale 1.
const char* const kDescription = R"(shape 1 dot
frame dot.tga 1 1
emitter Puff
life-scale 0:1
size-scale 0:1
number-scale 0:1
spin-scale 0:1
velocity-scale 0:1
visibility-scale 0:1
motion-randomness-scale 0:1
weight-scale 0:1
particle-scale 0:1
air-influence-scale 0:1
orbit-scale 0:1
attraction-scale 0:1
mesh-spin-scale 0:1
tint 0.25 0.5 0.75 1
air 2 3
layer Dot
shape-id 1
orientation-mode 0
burst 1
burst-count 5
colour 0 1 1 1 1
life 0:500
size 0:1
height 0:1
visibility 0:1
size-over-life 0:1
height-over-life 0:1
visibility-over-life 0:1
velocity-over-life 0:1
spin-over-life 0:1
weight-over-life 0:1
motion-randomness-over-life 0:1
air-influence-over-life 0:1
orbit-over-life 0:1
attraction-over-life 0:1
mesh-spin-over-life 0:1
mesh 3 1 1 0
emitter Spare
)";

/// 1 x 1 pixel, 32 bits, uncompressed.
const std::vector<unsigned char> kTga = {0, 0, 2, 0, 0, 0,  0,    0,    0,    0,    0,
                                         0, 1, 0, 1, 0, 32, 0x28, 0x10, 0x20, 0x30, 0x40};

// Serves the library's file interface from bytes in memory, so the result of WithMesh can be
// loaded without going through the disk.
class MemoryIO : public IMoteFileIO
{
public:
    // The parameter has been moved from by the time mFile is built, so mFile takes its address and
    // size from mData.
    explicit MemoryIO(std::vector<unsigned char> data)
        : mData(std::move(data)), mFile(mData.data(), static_cast<long>(mData.size()))
    {
    }
    long Read(void* buffer, long size) override { return mFile.Read(buffer, size); }
    // Loading just reads; a write stores nothing and reports 0 bytes.
    long Write(const void*, long) override { return 0; }
    long Seek(long offset, int origin) override { return mFile.Seek(offset, origin); }
    long Tell() override { return mFile.Tell(); }

private:
    // Must stay declared before mFile: members are initialised in declaration order, and mFile's
    // initialiser reads this vector.
    std::vector<unsigned char> mData;
    Engine::CMemoryFile mFile;
};

// Hands emitters to RenderEmitters in the order given. It borrows the pointers and deletes
// nothing, so the emitters must outlive the list.
class EmitterList : public IMoteRenderEmitterList
{
public:
    explicit EmitterList(std::vector<IMoteParticleEmitter*> emitters) : mEmitters(std::move(emitters)) {}
    int GetCount() override { return static_cast<int>(mEmitters.size()); }
    // The index is not checked here; a caller has to stay within 0 to GetCount() - 1.
    IMoteParticleEmitter* GetEmitter(int index) override { return mEmitters[static_cast<size_t>(index)]; }

private:
    std::vector<IMoteParticleEmitter*> mEmitters;
};

// Pairs CreateParticleLibrary with DestroyParticleLibrary, so that the smart pointer returns a
// library through the entry point and not through a plain delete.
struct LibraryDeleter
{
    void operator()(IMoteParticleLibrary* library) const { DestroyParticleLibrary(library); }
};

// Gives each test its own directory, a freshly written effect file and an initialised library over
// a recording device. Tests read the device's lists and counters to see what the library asked it
// to do.
class LibraryWiring : public ::testing::Test
{
protected:
    // A failed assertion in here ends SetUp at once, and googletest then skips the test body but
    // still runs TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(kTool)) << "build the motewrite target first";
        // The process id keeps parallel runs apart and the test name keeps tests of one process
        // apart, so none removes another's files.
        mRoot = fs::temp_directory_path() / ("motewiring-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(mRoot);
        // The unnamed stream is destroyed at the end of the statement, which closes and flushes
        // the file before the tool has to read it. The name must match the frame line in
        // kDescription.
        std::ofstream(mRoot / "dot.tga", std::ios::binary)
            .write(reinterpret_cast<const char*>(kTga.data()), static_cast<std::streamsize>(kTga.size()));
        std::ofstream(mRoot / "puff.txt", std::ios::binary) << kDescription;
        // The quotes keep a path with spaces as one argument, and the tool's error output is
        // joined to its normal output.
        const std::string command =
            kTool + " '" + (mRoot / "puff.txt").string() + "' '" + (mRoot / "puff.mote").string() + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        mLibrary.reset(CreateParticleLibrary(0x1010F, 0));
        ASSERT_TRUE(mLibrary->Init(&mDevice, nullptr));
    }
    // Files and emitters are locals of the test body and are gone by now, but mLibrary still
    // lives: it goes later, with the fixture object itself.
    void TearDown() override { fs::remove_all(mRoot); }

    std::string Path() const { return (mRoot / "puff.mote").string(); }

    /// The written file with one mesh object (a single triangle) and particle mesh 3 added, as
    /// bytes; laid out by the file's own writer since the tool writes no mesh scene.
    std::vector<unsigned char> WithMesh()
    {
        // This library is not given a device: it serves just to read the file and write it back.
        // It is declared before the file so that it is destroyed after it.
        CMoteParticleLibrary plain(0);
        std::unique_ptr<CMoteFile> file(plain.LoadMoteFile(Path().c_str()));
        EXPECT_NE(file, nullptr);
        // EXPECT_NE records the failure but carries on, and the ASSERT macros cannot be used in a
        // function that returns a value, so the null case needs its own way out.
        if (!file)
            return {};
        CMoteParticleMeshes& meshes = file->GetMeshes();
        CMoteAse::CGeomObject& object = meshes.GetAse().AddGeomObject();
        // The object's id in the scene, which is separate from the mesh id: AddMesh ties mesh 3 to
        // object 11, and the layers know just the 3.
        object.m_nId = 11;
        object.m_Mesh.m_Vertices = {0, 0, 0, 2, 0, 0, 0, 2, 0};
        object.m_Mesh.m_Faces = {0, 1, 2};
        const float unit[3] = {1, 1, 1};
        meshes.AddMesh(kMeshId, 11, unit);
        Engine::CMemoryFile out;
        Engine::CArchive writer(out);
        // Writing with the version the file was loaded with keeps the record layout the same as in
        // the source file.
        file->Serialize(writer, file->GetVersion());
        // The two pointers are taken as a range and the bytes copied, because the memory file ends
        // with this function.
        return {out.GetData(), out.GetData() + out.GetSize()};
    }

    // Declared before mLibrary and so destroyed after it: the library was given this device's
    // address in Init.
    RecordingDevice mDevice;
    std::unique_ptr<IMoteParticleLibrary, LibraryDeleter> mLibrary;
    fs::path mRoot;
};

} // namespace

// Follows the order a host uses: load, create textures, create an emitter, Prepare, Move, Render.
// It then takes the textures through invalidating, destroying and making them again.
TEST_F(LibraryWiring, EmitterMadeByNameDrawsItsBurstThroughTheSharedBuffer)
{
    std::unique_ptr<IMoteFile> file(mLibrary->LoadMoteFile(Path().c_str()));
    ASSERT_NE(file, nullptr);
    // Puff and Spare; an emitter without layers counts as well.
    EXPECT_EQ(file->GetFileEmitters(), 2);
    file->CreateTextures();
    EXPECT_EQ(mDevice.liveTextures, 1) << "one frame of the one shape a layer uses";
    unsigned bytes = 0, textures = 0;
    file->GetMemoryUsage(bytes, textures);
    // One pixel of 32 bits is 4 bytes.
    EXPECT_EQ(bytes, 4u);
    EXPECT_EQ(textures, 1u);

    // Names are matched with case, and an unknown name gives null.
    EXPECT_EQ(file->CreateEmitter("puff"), nullptr);
    std::unique_ptr<IMoteParticleEmitter> emitter(file->CreateEmitter("Puff"));
    ASSERT_NE(emitter, nullptr);
    EXPECT_STREQ(emitter->GetName(), "Puff");
    emitter->Prepare(0.0f, 0.02f, 1.0f, 2.0f, 0.0f, 1);
    emitter->Move(0.02f, 0.02f);
    EXPECT_EQ(emitter->GetNumParticles(), kBurst);
    // Dropping what was recorded so far makes the counts below belong to this one Render.
    mDevice.draws.clear();
    mDevice.uploads.clear();
    EXPECT_EQ(emitter->Render(), kBurst);
    ASSERT_EQ(mDevice.draws.size(), 1u);
    EXPECT_EQ(mDevice.draws[0].quads, static_cast<unsigned>(kBurst));
    ASSERT_EQ(mDevice.uploads.size(), 1u);
    // 5 quads x 4 vertices x 28 bytes = 560, so the upload covers just the vertices in use.
    EXPECT_EQ(mDevice.uploads[0].size, static_cast<unsigned>(kBurst * kQuadVertices * 28));
    ASSERT_FALSE(mDevice.textures.empty());
    EXPECT_NE(mDevice.textures.back(), nullptr) << "the layer draws with its shape's frame texture";
    EXPECT_EQ(static_cast<CMoteParticleLibrary*>(mLibrary.get())->GetVertexCursor(), kBurst * kQuadVertices)
        << "the library's cursor is the one the layer moved on";

    // Has to come before DestroyTextures, because the next check still reads the texture through
    // the recorded pointer.
    file->InvalidateTextures();
    EXPECT_TRUE(static_cast<FakeTexture*>(mDevice.textures.back())->invalidated);
    file->DestroyTextures();
    EXPECT_EQ(mDevice.liveTextures, 0);
    // A second round shows that a file can make its textures again after destroying them, and that
    // the count returns to 0.
    file->CreateTextures();
    EXPECT_EQ(mDevice.liveTextures, 1);
    file->DestroyTextures();
    EXPECT_EQ(mDevice.liveTextures, 0);
    emitter.reset();
}

// RenderEmitters joins the particle lists of matching layers for the length of one draw and then
// parts them. The test checks the joined draw first and the state of the lists afterwards.
TEST_F(LibraryWiring, SeveralEmittersOfOnePrototypeDrawAsOneRun)
{
    std::unique_ptr<IMoteFile> file(mLibrary->LoadMoteFile(Path().c_str()));
    ASSERT_NE(file, nullptr);
    file->CreateTextures();
    std::vector<std::unique_ptr<IMoteParticleEmitter>> emitters;
    for (int i = 0; i < 3; ++i)
        emitters.emplace_back(file->CreateEmitter("Puff"));
    // The middle emitter stays empty: the chain must step over its empty list.
    for (int i : {0, 2})
    {
        emitters[static_cast<size_t>(i)]->Prepare(0.0f, 0.02f, static_cast<float>(i), 0.0f, 0.0f, 1);
        emitters[static_cast<size_t>(i)]->Move(0.02f, 0.02f);
    }
    EmitterList none({});
    EXPECT_EQ(file->RenderEmitters(none), 0);
    mDevice.draws.clear();
    // A list of one has no neighbour to join and gives the same count as the emitter's own Render.
    EmitterList one({emitters[0].get()});
    EXPECT_EQ(file->RenderEmitters(one), kBurst);
    EXPECT_EQ(mDevice.draws.size(), 1u);

    mDevice.draws.clear();
    EmitterList all({emitters[0].get(), emitters[1].get(), emitters[2].get()});
    // The result is the sum over the list: 5 + 0 + 5 = 10.
    EXPECT_EQ(file->RenderEmitters(all), 2 * kBurst);
    ASSERT_EQ(mDevice.draws.size(), 1u) << "one run for the layer of all three";
    EXPECT_EQ(mDevice.draws[0].quads, static_cast<unsigned>(2 * kBurst));

    // The links are cut again: each emitter alone still draws only its own particles.
    for (int i : {0, 2})
        EXPECT_EQ(emitters[static_cast<size_t>(i)]->Render(), kBurst);
    EXPECT_EQ(emitters[1]->Render(), 0);
    // The casts reach the concrete layers, whose list ends are not part of the interface. With the
    // middle list empty, the tail of the first and the head of the third are the two ends that
    // were joined.
    auto& first = static_cast<CMoteParticleEmitter&>(*emitters[0]).GetLayer(0);
    // The next check dereferences this pointer, so a null has to end the test here.
    ASSERT_NE(first.GetLast(), nullptr);
    EXPECT_EQ(first.GetLast()->next, nullptr);
    auto& third = static_cast<CMoteParticleEmitter&>(*emitters[2]).GetLayer(0);
    EXPECT_EQ(third.GetFirst()->prev, nullptr);
    emitters.clear();
}

// A prototype offers the same calls as a live emitter: it answers questions about its settings,
// while its clones do the running.
TEST_F(LibraryWiring, PrototypeAnswersForItselfAndClonesLiveEmitters)
{
    std::unique_ptr<IMoteFile> file(mLibrary->LoadMoteFile(Path().c_str()));
    ASSERT_NE(file, nullptr);
    IMoteParticleEmitterPrototype* prototype = file->FindEmitter("Puff");
    ASSERT_NE(prototype, nullptr);
    // Emitters are numbered in the order of the description, so Puff is 0.
    EXPECT_EQ(file->GetFileEmitter(0), prototype);
    EXPECT_STREQ(prototype->GetName(), "Puff");
    EXPECT_FALSE(prototype->IsVolumeEmitter());
    EXPECT_FALSE(prototype->HasInfiniteLife());
    EXPECT_EQ(prototype->GetContainerRadius(), 100.0f);
    EXPECT_EQ(prototype->GetEmissionRate(), 1.0f);
    // z starts at 9 so that the 0 expected below must have been written by the call; the air line
    // of the description gives just two numbers.
    float x = 0, y = 0, z = 9, a = 0;
    prototype->GetAirVector(x, y, z);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 3.0f);
    EXPECT_EQ(z, 0.0f);
    prototype->GetShapeAxisVector(x, y, z);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(z, 1.0f);
    prototype->GetTintColor(x, y, z, a);
    // 0.25 and 0.75 are exact in binary, so they come through the file unchanged and can be
    // compared for equality.
    EXPECT_EQ(x, 0.25f);
    EXPECT_EQ(z, 0.75f);
    int data = 0;
    prototype->SetUserData(&data);
    EXPECT_EQ(prototype->GetUserData(), &data);
    // What belongs to running answers 0 and changes nothing.
    prototype->Prepare(0.0f, 0.02f, 0, 0, 0, 1);
    EXPECT_FALSE(prototype->HasParticles());
    EXPECT_EQ(prototype->GetNumParticles(), 0);
    EXPECT_EQ(prototype->Render(), 0);
    EXPECT_EQ(prototype->GetFPS(), 0);

    // The caller owns the clone. No textures were created in this test, so this also shows that
    // particles are drawn and counted without them.
    std::unique_ptr<IMoteParticleEmitter> clone(prototype->CloneEmitter());
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetName(), "Puff");
    clone->Prepare(0.0f, 0.02f, 0, 0, 0, 1);
    clone->Move(0.02f, 0.02f);
    mDevice.draws.clear();
    EXPECT_EQ(clone->Render(), kBurst) << "a clone draws through the library's buffer too";
    EXPECT_EQ(mDevice.draws.size(), 1u);
}

// Runs the mesh path from end to end: bytes with a scene, the vertex buffer filled during loading,
// and the pointer to the mesh arriving in a particle.
TEST_F(LibraryWiring, MeshesAreBuiltAtLoadAndGivenToTheLayers)
{
    MemoryIO io(WithMesh());
    // Leaves just the uploads of the load that follows.
    mDevice.uploads.clear();
    std::unique_ptr<IMoteFile> loaded(mLibrary->LoadMoteFile(&io));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(mDevice.uploads.size(), 1u) << "the mesh's vertex buffer is filled at load";
    // One triangle has 3 corners of 24 bytes each, 72 in all.
    EXPECT_EQ(mDevice.uploads[0].size, 3u * 24u);
    EXPECT_EQ(mDevice.askedStride, 24u);
    auto& file = static_cast<CMoteFile&>(*loaded);
    // Two links are checked from here: mesh id 3 finds the entry, and the entry has found its
    // scene object, number 11.
    CMoteParticleMesh* mesh = file.GetMeshes().FindMesh(kMeshId);
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(mesh->m_pObject, nullptr);
    EXPECT_EQ(mesh->m_pObject->m_nId, 11u);
    EXPECT_NE(mesh->m_pObject->m_Mesh.m_pVertexBuffer, nullptr);

    std::unique_ptr<CMoteParticleEmitter> emitter(file.CreateEmitter("Puff"));
    ASSERT_NE(emitter, nullptr);
    emitter->Prepare(0.0f, 0.02f, 0, 0, 0, 1);
    // The burst is born within Prepare, so a particle is there before any Move.
    ASSERT_NE(emitter->GetLayer(0).GetFirst(), nullptr);
    EXPECT_EQ(emitter->GetLayer(0).GetFirst()->particle.mesh, mesh) << "the only entry of the set";

    // Without a mesh scene the entry has no mesh, and particles carry none.
    std::unique_ptr<CMoteFile> plain(
        static_cast<CMoteParticleLibrary&>(*mLibrary).LoadMoteFile(Path().c_str()));
    ASSERT_NE(plain, nullptr);
    std::unique_ptr<CMoteParticleEmitter> bare(plain->CreateEmitter("Puff"));
    bare->Prepare(0.0f, 0.02f, 0, 0, 0, 1);
    ASSERT_NE(bare->GetLayer(0).GetFirst(), nullptr);
    EXPECT_EQ(bare->GetLayer(0).GetFirst()->particle.mesh, nullptr);
}

// A plain TEST, because the LibraryWiring fixture would keep a library of its own alive and the
// count could not start at 0.
TEST(LibraryWiringLifetime, LastLibraryGoneFreesTheParticleRecordsForTheNextOne)
{
    ASSERT_EQ(CMoteParticleLibrary::GetLiveLibraries(), 0);
    RecordingDevice device;
    // The emitter below is built directly from a prototype, so it needs a batch of its own in
    // place of the library's shared one.
    CMoteQuadBatch batch;
    batch.Init(&device, 0);
    std::unique_ptr<CMoteParticleEmitterPrototype> prototype = MakePrototype();
    prototype->GetLayer(0).m_nFlags |= CMoteParticleLayerPrototype::FLAG_BURST;
    prototype->GetLayer(0).m_nBurstCount = kBurst;
    // The second round matters most: it asks for particle records after the last library of the
    // first round has freed them.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        IMoteParticleLibrary* first = CreateParticleLibrary(0x1010F, 0);
        IMoteParticleLibrary* second = CreateParticleLibrary(0x1010F, 0);
        EXPECT_EQ(CMoteParticleLibrary::GetLiveLibraries(), 2);
        {
            // The inner scope ends the emitter while both libraries live. Its particles must be
            // given back before the last library frees the store they came from.
            CMoteParticleEmitter emitter(prototype.get(), &batch);
            emitter.Prepare(0.0f, 0.02f, 0, 0, 0, 1);
            EXPECT_EQ(emitter.GetNumParticles(), kBurst);
        }
        // With one library left the count is 1, so the records are not due to be freed yet.
        DestroyParticleLibrary(second);
        EXPECT_EQ(CMoteParticleLibrary::GetLiveLibraries(), 1);
        // The second round takes its records from fresh blocks: the freed ones are not reused.
        DestroyParticleLibrary(first);
        EXPECT_EQ(CMoteParticleLibrary::GetLiveLibraries(), 0);
    }
}
