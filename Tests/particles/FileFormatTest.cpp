/*
 * Checks the effect-file reader, and in one test the writer, against bytes that HandFile lays out
 * for a chosen format version. A test takes those bytes, often spoils a few, and passes them to
 * Load, which wraps them in a MemoryIO and hands that to the library; a null result means the file
 * was refused. Most tests never call Init, so parsing and linking by id are checked without a
 * graphics device. The last test does call it, with a FrameKeeper supplying the shape frames that
 * the effect file only names.
 */
#include "particles/Engine/CArchive.h"
#include "particles/Engine/CMemoryFile.h"
#include "particles/MoteParticles/CMoteFile.h"
#include "particles/MoteParticles/CMoteParticleEmitter.h"
#include "particles/MoteParticles/CMoteParticleLayerPrototype.h"
#include "particles/MoteParticles/CMoteParticleLibrary.h"
#include "particles/MoteParticles/IMoteBitmapsFileLoader.h"

#include "EmitterTestFixture.h"
#include "FileHandLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace MoteParticles;

namespace
{
/// The host's byte source over bytes in memory.
class MemoryIO : public IMoteFileIO
{
public:
    // mFile is built from mData's pointer and size, and members are constructed in declaration
    // order, so mData has to stay declared above mFile.
    explicit MemoryIO(std::vector<unsigned char> data) : mData(std::move(data)), mFile(mData.data(), Size())
    {
    }
    long Read(void* buffer, long size) override { return mFile.Read(buffer, size); }
    long Write(const void*, long) override { return 0; }
    long Seek(long offset, int origin) override { return mFile.Seek(offset, origin); }
    long Tell() override { return mFile.Tell(); }

private:
    long Size() const { return static_cast<long>(mData.size()); }
    std::vector<unsigned char> mData;
    Engine::CMemoryFile mFile;
};

// The MemoryIO dies on return, so whatever a test reads from the file afterwards must have been
// taken in during the load. The caller owns the result.
std::unique_ptr<CMoteFile> Load(CMoteParticleLibrary& library, std::vector<unsigned char> bytes)
{
    MemoryIO io(std::move(bytes));
    return std::unique_ptr<CMoteFile>(library.LoadMoteFile(&io));
}

// Each value falls in a different stretch of HandFile's version checks: 0x15000 is below them all,
// 0x16000 adds key extras, a spawn field and a trailer word, 0x23000 adds the 48-byte block,
// 0x24FFF has the radius of 0x24000 but is the last version before 0x25000, and 0x28000 has passed
// every check.
const int kVersions[] = {0x15000, 0x16000, 0x23000, 0x24FFF, 0x28000};
} // namespace

TEST(FileFormat, HandLaidFilesLoadAtEveryVersion)
{
    CMoteParticleLibrary library(0);
    for (int version : kVersions)
    {
        SCOPED_TRACE(version);
        const std::unique_ptr<CMoteFile> file = Load(library, HandFile(version).Whole().bytes);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file->GetFileEmitters(), 1);
        CMoteParticleEmitterPrototype* fire = file->FindEmitter("Fire");
        ASSERT_NE(fire, nullptr);
        EXPECT_EQ(file->FindEmitter("fire"), nullptr) << "names match byte for byte";
        EXPECT_EQ(file->FindEmitter("Fir"), nullptr);

        // HandFile writes one size key of 3 and, from 0x25000 on, a second of 5. A newer file
        // therefore gives width 3 and height 5, while an older one has its single value doubled
        // for both, 2 * 3 = 6. The counts differ: a missing count across repeats the count along,
        // 3, without doubling.
        const bool shapeHeight = version >= 0x25000;
        EXPECT_FLOAT_EQ(fire->m_ShapeWidth.GetValue(0), shapeHeight ? 3.0f : 6.0f);
        EXPECT_FLOAT_EQ(fire->m_ShapeHeight.GetValue(0), shapeHeight ? 5.0f : 6.0f);
        EXPECT_EQ(fire->m_nCountAlong, 3);
        EXPECT_EQ(fire->m_nCountAcross, shapeHeight ? 4 : 3);
        EXPECT_EQ(fire->m_nSubEmitterSpawn, version >= 0x16000 ? 1 : 0);
        // Versions before 0x24000 store no radius, so the reader supplies 100; later ones give the
        // stored 50.
        EXPECT_EQ(fire->GetContainerRadius(), version >= 0x24000 ? 50.0f : 100.0f);
        EXPECT_EQ(fire->m_fAirY, -0.25f);
        EXPECT_EQ(fire->m_Tint[2], 0.25f);
        EXPECT_TRUE(fire->m_bOrderedPlacement);
        EXPECT_FALSE(fire->m_bReverseDirection);
        EXPECT_EQ(fire->m_nShapeKind, CMoteParticleEmitterPrototype::SHAPE_RECTANGLE);
        EXPECT_TRUE(fire->IsVolumeEmitter());

        ASSERT_EQ(fire->GetLayerCount(), 1);
        CMoteParticleLayerPrototype& glow = fire->GetLayer(0);
        EXPECT_STREQ(glow.GetName().c_str(), "Glow");
        EXPECT_EQ(glow.GetOwnerEmitter(), fire);
        EXPECT_FALSE(glow.m_bAdditive);
        EXPECT_EQ(glow.m_nRotationOffset, 45);
        EXPECT_TRUE(glow.HasFlag(CMoteParticleLayerPrototype::FLAG_SEPARATE_HEIGHT));
        EXPECT_EQ(glow.m_Life.GetValue(0), 50.0f);
        EXPECT_EQ(glow.m_Height.GetValue(0), version >= 0x26000 ? 9.0f : 2.0f) << "old files copy the size";
        // The key count is checked as well as the value because both cases evaluate to 0: from
        // 0x27000 on the list is stored, and stored empty.
        EXPECT_EQ(glow.m_VisibilityVariation.GetKeyCount(), version >= 0x27000 ? 0 : 1)
            << "old files: one key of 0";
        EXPECT_EQ(glow.m_VisibilityVariation.GetValue(0), 0.0f);
        EXPECT_EQ(glow.m_fAttachToEmitter, 0.75f);
        EXPECT_EQ(glow.m_nOrientationMode, CMoteParticleLayerPrototype::ORIENTATION_LOOK_AT);
        EXPECT_EQ(glow.m_fOrientation[2], 0.3f);
        // The mesh block of this file is empty, yet the set keeps its reference to mesh 3: an id
        // with no mesh behind it does not make the load fail.
        ASSERT_EQ(glow.m_MeshSet.size(), 1u);
        EXPECT_EQ(glow.m_MeshSet[0].meshId, 3u);
        EXPECT_EQ(glow.GetMeshTotalWeight(), 2);
        EXPECT_TRUE(glow.m_MeshSet[0].randomAxis);
        EXPECT_FALSE(glow.m_bSourceAlpha);
        EXPECT_EQ(glow.m_nBurstCount, 12);
        EXPECT_EQ(glow.m_fPivot[1], -0.5f);

        ASSERT_EQ(file->GetShapeCount(), 2);
        // The layer stores shape id 7, which the reader turns into a pointer to the first shape.
        // Nothing names id 9.
        EXPECT_EQ(glow.GetShape(), &file->GetShape(0));
        EXPECT_EQ(file->GetShape(0).GetFrameCount(), 1);
        EXPECT_EQ(file->GetShape(0).GetFrame(0).GetImageBytes().size(), 3u);
        EXPECT_EQ(file->GetShape(0).GetFrame(0).mWidth, 2.0f);
        EXPECT_TRUE(file->GetShape(0).mPingPong);
        EXPECT_EQ(file->GetShape(0).mRandomStartFrame, version >= 0x25000);
        EXPECT_EQ(file->GetShape(1).GetFrameCount(), 0) << "a shape no layer uses drops its frames";
    }
}

// The reader has to end exactly on the last byte: a body that parses in full is still refused when
// one byte is left over.
TEST(FileFormat, OneByteTooManyOrTooFewLoadsAsNull)
{
    CMoteParticleLibrary library(0);
    for (int version : kVersions)
    {
        SCOPED_TRACE(version);
        std::vector<unsigned char> longer = HandFile(version).Whole().bytes;
        longer.push_back(0);
        EXPECT_EQ(Load(library, longer), nullptr);
        std::vector<unsigned char> shorter = HandFile(version).Whole().bytes;
        shorter.pop_back();
        EXPECT_EQ(Load(library, shorter), nullptr);
        // Cut anywhere, the file never loads.
        const std::vector<unsigned char> whole = HandFile(version).Whole().bytes;
        // A step of 7 shares no factor with the 4-byte fields, so cuts at 0, 7, 14 and 21 differ
        // in their remainder by 4, and the first leaves an empty file.
        for (size_t cut = 0; cut < whole.size(); cut += 7)
            ASSERT_EQ(Load(library, std::vector<unsigned char>(whole.begin(), whole.begin() + cut)), nullptr)
                << cut;
    }
}

TEST(FileFormat, TrailerFollowsTheVersion)
{
    // The same body read as the neighbouring version has the wrong trailer and is refused.
    CMoteParticleLibrary library(0);
    HandFile old(0x15FFF);
    old.Whole();
    std::vector<unsigned char> asNewer = old.bytes;
    // The version is stored low byte first at offset 4, so FF 5F 01 becomes 00 60 01; the body
    // stays as it was.
    asNewer[4] = 0x00, asNewer[5] = 0x60, asNewer[6] = 0x01;
    EXPECT_NE(Load(library, old.bytes), nullptr);
    EXPECT_EQ(Load(library, asNewer), nullptr) << "0x16000 expects the key extras and the trailer word";

    std::vector<unsigned char> block = HandFile(0x23000).Whole().bytes;
    // Dropping 12 integers of 4 bytes leaves the layout of 0x22FFF under the number 0x23000. The
    // file written as 0x22FFF ends at the same point and loads, so the limit lies exactly between
    // the two.
    block.resize(block.size() - 48);
    EXPECT_EQ(Load(library, block), nullptr) << "0x23000 needs the 48-byte block";
    std::vector<unsigned char> word = HandFile(0x22FFF).Whole().bytes;
    EXPECT_NE(Load(library, word), nullptr);
}

TEST(FileFormat, LibraryFlagKeepsUnusedShapes)
{
    CMoteParticleLibrary keeping(CMoteParticleLibrary::FLAG_KEEP_UNUSED_SHAPES);
    const std::unique_ptr<CMoteFile> file = Load(keeping, HandFile(0x28000).Whole().bytes);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetShape(1).GetFrameCount(), 1);
    // Being used and being present are separate: the kept shape is present but unused, and after
    // RemoveShape the first one is unused too while the count stays 2. FindShape goes by the
    // stored id, 9, not by the index, 1.
    EXPECT_TRUE(file->IsShapeUsed(&file->GetShape(0)));
    EXPECT_FALSE(file->IsShapeUsed(&file->GetShape(1)));
    EXPECT_EQ(file->FindShape(9), &file->GetShape(1));
    EXPECT_EQ(file->FindShape(8), nullptr);
    file->RemoveShape(&file->GetShape(0));
    EXPECT_FALSE(file->IsShapeUsed(&file->GetShape(0)));
    EXPECT_EQ(file->GetShapeCount(), 2) << "the shape itself stays";
}

TEST(FileFormat, HostileCountsAreRefused)
{
    CMoteParticleLibrary library(0);
    struct Case
    {
        const char* what;
        size_t offset; ///< Of the count in the hand-laid file.
    };
    // Signature, version, then the four counts of the empty mesh block; the shape count follows.
    const Case cases[] = {{"bitmap count", 8},
                          {"material count", 12},
                          {"object count", 16},
                          {"particle mesh count", 20},
                          {"shape count", 24}};
    for (const Case& c : cases)
    {
        // The values go wrong in different ways: -1 is negative, 0x7FFFFFFF overflows an int once
        // multiplied by a record size, and 100000 is an ordinary number that a file of about a
        // thousand bytes cannot hold.
        for (int count : {-1, 0x7FFFFFFF, 100000})
        {
            std::vector<unsigned char> bytes = HandFile(0x28000).Whole().bytes;
            for (int i = 0; i < 4; ++i)
                bytes[c.offset + static_cast<size_t>(i)] =
                    static_cast<unsigned char>(static_cast<unsigned>(count) >> (8 * i));
            EXPECT_EQ(Load(library, bytes), nullptr) << c.what << " " << count;
        }
    }
}

TEST(FileFormat, AMeshSetWhoseWeightsLeaveTheIntegerRangeIsRefused)
{
    CMoteParticleLibrary library(0);
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    struct Case
    {
        std::vector<int> weights;
        bool loads;
    };
    // The running total must stay inside int, not just the final one. {kMost - 1, 1} ends exactly
    // on the maximum and loads, {kMost, kLeast} comes to -1 and loads, but {kMost, 1, -1} is
    // refused because it passes the maximum at its second weight, although the sum would come back
    // to kMost.
    const Case cases[] = {{{kMost - 1, 1}, true}, {{kMost, 1}, false},     {{kLeast + 1, -1}, true},
                          {{kLeast, -1}, false},  {{kMost, kLeast}, true}, {{kMost, 1, -1}, false}};
    for (const Case& c : cases)
    {
        HandFile hand(0x28000);
        hand.meshWeights = c.weights;
        const std::unique_ptr<CMoteFile> file = Load(library, hand.Whole().bytes);
        ASSERT_EQ(file != nullptr, c.loads) << testing::PrintToString(c.weights);
        if (!file)
            continue;
        // Summed in 64 bits so that the test's own addition cannot overflow.
        long long total = 0;
        for (int weight : c.weights)
            total += weight;
        EXPECT_EQ(file->FindEmitter("Fire")->GetLayer(0).GetMeshTotalWeight(), total);
    }
}

TEST(FileFormat, MeshSceneRecordsAreReadAndLinkedById)
{
    CMoteParticleLibrary library(0);
    // A file of nothing but a meshes block, laid out by hand; `channels` and `kind` spoil it.
    const auto file = [](int channels, int kind)
    {
        HandFile f(0x28000);
        // The records carry ids unlike their positions, so a link made by position would show.
        // Bitmap 77 and object 99 are named here but not defined.
        f.Int(0x45544F4D).Int(f.v);
        f.Int(1).Int(4).Text("tex").Int(2).Byte(0xAB).Byte(0xCD);
        f.Int(1).Int(9);
        for (int i = 0; i < 13; ++i)
            f.Float(static_cast<float>(i));
        f.Int(1).Float(1).Float(2).Float(3).Float(4).Float(5).Int(4);  // first texture: bitmap 4
        f.Int(1).Float(0).Float(0).Float(0).Float(0).Float(0).Int(77); // second: no such bitmap
        f.Int(1).Int(kind).Int(11).Text("rock");
        for (int i = 0; i < 12; ++i)
            f.Float(i == 3 ? 7.0f : 0.0f);
        f.Int(3).Float(0).Float(0).Float(0).Float(1).Float(0).Float(0).Float(0).Float(1).Float(0);
        f.Int(1).Int(0).Int(1).Int(2);
        f.Int(channels);
        for (int c = 0; c < channels; ++c)
            f.Int(1).Float(0.25f).Float(0.75f).Int(1).Int(0).Int(0).Int(0);
        f.Int(9);
        f.Int(2).Int(3).Int(11).Float(1).Float(2).Float(3).Int(5).Int(99).Float(1).Float(1).Float(1);
        f.Int(0).Int(0).Int(0);
        for (int i = 0; i < 12; ++i)
            f.Int(0);
        return f.bytes;
    };
    const std::unique_ptr<CMoteFile> loaded = Load(library, file(1, 1));
    ASSERT_NE(loaded, nullptr);
    CMoteAse& scene = loaded->GetMeshes().GetAse();
    ASSERT_NE(scene.FindBitmap(4), nullptr);
    EXPECT_EQ(scene.FindBitmap(4)->m_Image, (std::vector<unsigned char>{0xAB, 0xCD}));
    EXPECT_STREQ(scene.FindBitmap(4)->m_Name.c_str(), "tex");
    CMoteAse::CMaterial* material = scene.FindMaterial(9);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->m_fValues[12], 12.0f);
    EXPECT_EQ(material->m_FirstTexture.m_fValues[4], 5.0f);
    EXPECT_EQ(material->m_FirstTexture.m_pBitmap, scene.FindBitmap(4));
    EXPECT_TRUE(material->m_bHasSecondTexture);
    // An unknown id gives a null link rather than a refusal, so code using a texture has to check
    // the bitmap even when the flag says a second texture exists.
    EXPECT_EQ(material->m_SecondTexture.m_pBitmap, nullptr);
    ASSERT_NE(scene.FindObject(11), nullptr);
    ASSERT_EQ(scene.FindObject(11)->GetObjectType(), CMoteAse::CObject::OBJECT_GEOMETRIC);
    auto& rock = static_cast<CMoteAse::CGeomObject&>(*scene.FindObject(11));
    EXPECT_STREQ(rock.m_Name.c_str(), "rock");
    EXPECT_EQ(rock.m_fTM[0][3], 7.0f);
    EXPECT_EQ(rock.m_Mesh.GetVertexCount(), 3);
    EXPECT_EQ(rock.m_Mesh.GetFaceCount(), 1);
    EXPECT_EQ(rock.m_Mesh.m_Faces[2], 2);
    ASSERT_EQ(rock.m_Mesh.m_Channels.size(), 1u);
    EXPECT_EQ(rock.m_Mesh.m_Channels[0].m_TexVertices[1], 0.75f);
    EXPECT_EQ(rock.m_pMaterial, material);
    ASSERT_NE(loaded->GetMeshes().FindMesh(3), nullptr);
    EXPECT_EQ(loaded->GetMeshes().FindMesh(3)->m_pObject, &rock);
    EXPECT_EQ(loaded->GetMeshes().FindMesh(3)->m_fScale[1], 2.0f);
    ASSERT_NE(loaded->GetMeshes().FindMesh(5), nullptr);
    EXPECT_EQ(loaded->GetMeshes().FindMesh(5)->m_pObject, nullptr) << "no object has id 99";

    // Written back, a mesh gives all 128 of its channels, the ones it did not hold empty.
    Engine::CMemoryFile out;
    Engine::CArchive writer(out);
    // The ids written must lead to the right records again: after the second load the mesh link is
    // compared with the object of the new file, not of the old one.
    loaded->Serialize(writer, loaded->GetVersion());
    const std::unique_ptr<CMoteFile> again =
        Load(library, std::vector<unsigned char>(out.GetData(), out.GetData() + out.GetSize()));
    ASSERT_NE(again, nullptr);
    auto& rewritten = static_cast<CMoteAse::CGeomObject&>(*again->GetMeshes().GetAse().FindObject(11));
    ASSERT_EQ(rewritten.m_Mesh.m_Channels.size(), 128u);
    EXPECT_EQ(rewritten.m_Mesh.m_Channels[0].m_TexVertices, (std::vector<float>{0.25f, 0.75f}));
    EXPECT_TRUE(rewritten.m_Mesh.m_Channels[127].m_TexFaces.empty());
    EXPECT_EQ(again->GetMeshes().FindMesh(3)->m_pObject, &rewritten);

    EXPECT_NE(Load(library, file(128, 1)), nullptr) << "a mesh has room for 128 channels";
    EXPECT_EQ(Load(library, file(129, 1)), nullptr);
    EXPECT_EQ(Load(library, file(1, 2)), nullptr) << "the only object kind is 1";
}

TEST(FileFormat, LibrariesAreCountedAndNullIsIgnored)
{
    const int before = CMoteParticleLibrary::GetLiveLibraries();
    IMoteParticleLibrary* library = CreateParticleLibrary(0x1010F, 0);
    EXPECT_EQ(CMoteParticleLibrary::GetLiveLibraries(), before + 1);
    EXPECT_EQ(library->GetMaxRenderParticleQuads(), 512);
    // LoadMoteFile is overloaded for a byte source and a path, so a bare nullptr would be
    // ambiguous; the cast picks the first.
    EXPECT_EQ(library->LoadMoteFile(static_cast<IMoteFileIO*>(nullptr)), nullptr);
    EXPECT_EQ(library->LoadMoteFile("/nonexistent/effect.mote"), nullptr);
    DestroyParticleLibrary(library);
    DestroyParticleLibrary(nullptr);
    EXPECT_EQ(CMoteParticleLibrary::GetLiveLibraries(), before);
}

TEST(FileFormat, EmittersAreMadeByExactName)
{
    CMoteParticleLibrary library(0);
    const std::unique_ptr<CMoteFile> file = Load(library, HandFile(0x28000).Whole().bytes);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->CreateEmitter("FIRE"), nullptr);
    EXPECT_EQ(file->CreateEmitter(nullptr), nullptr);
    CMoteParticleEmitter* emitter = file->CreateEmitter("Fire", 1.0f);
    ASSERT_NE(emitter, nullptr);
    // An emitter goes back through the file that made it, not through delete.
    file->RemoveEmitter(emitter);
    file->RemoveEmitter(nullptr);

    // Without a device nothing is made, and the file reports no texture memory.
    file->CreateTextures();
    // Starting at 9 shows that the zeros were written by the call.
    unsigned first = 9, second = 9;
    file->GetMemoryUsage(first, second);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 0u);
    file->InvalidateTextures();
    file->DestroyTextures();
}

namespace
{
/// The host's keeper of shape frames outside the effect file: three frames of 128 x 64 pixels.
class FrameKeeper : public IMoteBitmapsFileLoader, public IMoteExternalBitmaps
{
public:
    class Texture : public MoteGraphics::ITexture
    {
    public:
        // The textures are array members of the keeper, so releasing one must not free it.
        void Release() override {}
        void Invalidate() override {}
        void GetMemoryUsage(unsigned&, unsigned&) override {}
    };

    // Null arguments are recorded as text, since assigning a null pointer to a std::string is
    // undefined. Returning this makes the keeper both loader and bitmaps, so the test can later
    // compare the pointer passed to Close.
    IMoteExternalBitmaps* Open(const char* path, const char* shapeName) override
    {
        openedPath = path ? path : "(null)";
        openedShape = shapeName ? shapeName : "(null)";
        return this;
    }
    void Close(IMoteExternalBitmaps* bitmaps) override { closed.push_back(bitmaps); }
    int GetFrameCount(const char* shapeName) override
    {
        return shapeName && shapeName == openedShape ? 3 : 0;
    }
    MoteGraphics::ITexture* GetFrameTexture(const char*, int frame, int& width, int& height, float& leftU,
                                            float& topV, float& rightU, float& bottomV) override
    {
        // A frame covers a quarter of the texture's width and half its height: frame 1 spans u
        // from 0.25 to 0.5. Only frames 0 to 2 have an entry in textures, in line with
        // GetFrameCount.
        width = 128, height = 64;
        leftU = 0.25f * frame, topV = 0.0f, rightU = 0.25f * frame + 0.25f, bottomV = 0.5f;
        return &textures[frame];
    }

    std::string openedPath, openedShape;
    std::vector<IMoteExternalBitmaps*> closed;
    Texture textures[3];
};
} // namespace

TEST(FileFormat, ExternalShapeFramesComeFromTheLoaderGivenToInit)
{
    // The file is put together piece by piece because Whole writes only embedded images. The shape
    // has id 7, the one Layer refers to, so it counts as used and keeps its frames.
    HandFile hand(0x28000);
    hand.Int(0x45544F4D).Int(hand.v).Int(0).Int(0).Int(0).Int(0);
    hand.Int(1).ExternalShape(7, "dot", "fx/dots.atlas");
    hand.Int(1).Emitter().Int(0);
    for (int i = 0; i < 12; ++i)
        hand.Int(0);

    // Keeper and device are declared before the library, and so destroyed after it, because the
    // library is given pointers to both.
    FrameKeeper keeper;
    MoteTest::RecordingDevice device;
    CMoteParticleLibrary library(0);
    // Init comes before the load because the frames are opened while the file is read: Open has
    // recorded its arguments before CreateTextures runs.
    ASSERT_TRUE(library.Init(&device, &keeper));
    {
        const std::unique_ptr<CMoteFile> file = Load(library, hand.bytes);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(keeper.openedPath, "fx/dots.atlas");
        EXPECT_EQ(keeper.openedShape, "dot");
        ASSERT_EQ(file->GetShape(0).GetFrameCount(), 3);
        file->CreateTextures();
        const CMoteParticleShapeFrame& second = file->GetShape(0).GetFrame(1);
        EXPECT_EQ(second.GetTexture(), &keeper.textures[1]);
        // 128 x 64 pixels keep their proportion with the longer side at 64.
        EXPECT_FLOAT_EQ(second.mWidth, 64.0f);
        EXPECT_FLOAT_EQ(second.mHeight, 32.0f);
        EXPECT_FLOAT_EQ(second.mLeftU, 0.25f);
        EXPECT_FLOAT_EQ(second.mRightU, 0.5f);
        EXPECT_FLOAT_EQ(second.mBottomV, 0.5f);
        EXPECT_TRUE(keeper.closed.empty());
    }
    ASSERT_EQ(keeper.closed.size(), 1u) << "the shape hands its frames back when the file goes";
    EXPECT_EQ(keeper.closed[0], &keeper);
    library.Done();
}
