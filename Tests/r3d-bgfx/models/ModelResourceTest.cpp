/*
 * Loads short model texts into a ModelResource and checks what comes out: the flat list of nodes,
 * their transforms, inline materials, logged problems, numbered parameters, clones and the release
 * of whatever a model holds. A test gets its resource from model(), feeds it through loadText and
 * reads the result back through the template, the parameters or find(). Siblings stand newest
 * first in the list, so the indexes used here run against the order in the text. messages()
 * empties what it returns, so a check sees just the messages logged since the call before it.
 */
#include "../materials/ResourceFixture.h"

#include "r3d-bgfx/math/Vec3f.h"

#include <cmath>

using r3dBgfx::MaterialResource;
using r3dBgfx::ModelResource;
using r3dBgfx::ModelSubNodeTpl;
using r3dBgfx::ResourceTypes;

namespace
{

class ModelTest : public restest::ResourceTest
{
protected:
    // The default name matters to several tests: inline materials and clones build their own names
    // from it, such as models/car.r3d#paint.
    ModelResource* model(const std::string& name = "models/car.r3d")
    {
        return add<ModelResource>(ResourceTypes::Model, name);
    }

    // The model must have a template already, since its pointer is followed without a check.
    static const ModelSubNodeTpl& subNode(const ModelResource& res, size_t index)
    {
        return *res.getModelTpl()->subNodes.at(index);
    }
};

// The tolerance is needed for the rotations: the cosine of 90 degrees does not come out as exactly
// zero in float arithmetic, so an exact comparison could fail.
void expectPoint(const r3dBgfx::Vec3f& p, float x, float y, float z)
{
    EXPECT_NEAR(p.x, x, 1e-6f);
    EXPECT_NEAR(p.y, y, 1e-6f);
    EXPECT_NEAR(p.z, z, 1e-6f);
}

TEST_F(ModelTest, SiblingsAreListedNewestFirstAndChildrenStandTogether)
{
    ModelResource* res = model();
    ASSERT_TRUE(loadText(*res, R"(Model car {
        Mesh A { }
        Mesh B { Joint J { jointIndex = 3 } Mesh C { primType = 1 } }
    })"));
    EXPECT_TRUE(messages().empty());
    const r3dBgfx::ModelNodeTpl* tpl = res->getModelTpl();
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->topLevelCount, 2);
    EXPECT_EQ(tpl->meshCount, 3);
    EXPECT_EQ(tpl->jointCount, 1);

    // One row for each node in list order. parentIndex and firstChildIndex are positions in that
    // same list, and -1 marks a top level node. B at 0 has two children starting at 2, so C and J
    // both name 0 as their parent.
    struct Expected
    {
        const char* name;
        // 2 for a mesh, 3 for a joint.
        int type;
        int parent;
        int firstChild;
        int childCount;
    };
    // Top level B, A; then B's children C, J; leaves point past the end.
    const Expected expected[] = {
        {"B", 2, -1, 2, 2}, {"A", 2, -1, 4, 0}, {"C", 2, 0, 4, 0}, {"J", 3, 0, 4, 0}};
    ASSERT_EQ(tpl->subNodes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(expected[i].name);
        const ModelSubNodeTpl& node = subNode(*res, i);
        EXPECT_EQ(node.name, expected[i].name);
        EXPECT_EQ(node.type, expected[i].type);
        EXPECT_EQ(node.parentIndex, expected[i].parent);
        EXPECT_EQ(node.firstChildIndex, expected[i].firstChild);
        EXPECT_EQ(node.childCount, expected[i].childCount);
    }
    // primType = 1 sets bit 49 and nothing else: 1 shifted left by 49 is 0x0002000000000000. B
    // gives no primType and stays at 0.
    EXPECT_EQ(subNode(*res, 2).primitiveState, 0x0002000000000000ull);
    EXPECT_EQ(subNode(*res, 0).primitiveState, 0u);
    EXPECT_EQ(subNode(*res, 3).jointIndex, 3u);

    // Mesh number n counts meshes in that order: B, A, C.
    res->setParamI(103, 1, 11);
    // Mesh number and list index agree here because the one joint stands last; a joint further
    // forward would push the two apart.
    EXPECT_EQ(subNode(*res, 1).batchStart, 11u);
}

// The order of the attributes in the text plays no part: one mesh gives sx before tx, another ty,
// rz and then sx, yet in both the scale is applied first and the translation last.
TEST_F(ModelTest, TransformIsTranslationTimesRotationTimesScale)
{
    ModelResource* res = model();
    ASSERT_TRUE(loadText(*res, R"(Model m {
        Mesh plain { }
        Mesh turned { rx = 90 }
        Mesh moved { sx = 2 tx = 5 }
        Mesh all { ty = 1 rz = 90 sx = 3 }
    })"));
    // Newest first: all, moved, turned, plain.
    const r3dBgfx::Matrix4f& all = subNode(*res, 0).relativeTransform;
    const r3dBgfx::Matrix4f& moved = subNode(*res, 1).relativeTransform;
    const r3dBgfx::Matrix4f& turned = subNode(*res, 2).relativeTransform;
    const r3dBgfx::Matrix4f& plain = subNode(*res, 3).relativeTransform;
    // The diagonal of the sixteen elements lies at 0, 5, 10 and 15, the multiples of five.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(plain.x[i], i % 5 == 0 ? 1.0f : 0.0f);
    // Angles are in degrees and turn right-handed: 90 about x takes +y to +z and +z to -y.
    expectPoint(turned * r3dBgfx::Vec3f(0, 1, 0), 0, 0, 1);
    expectPoint(turned * r3dBgfx::Vec3f(0, 0, 1), 0, -1, 0);
    // Scaling before moving gives 1 * 2 + 5 = 7; the other order would give (1 + 5) * 2 = 12.
    expectPoint(moved * r3dBgfx::Vec3f(1, 0, 0), 7, 0, 0);
    // Scaled to (3, 0, 0), turned to (0, 3, 0), moved up by 1.
    expectPoint(all * r3dBgfx::Vec3f(1, 0, 0), 0, 4, 0);
}

// A material written as #paint is one from the same text and becomes a resource named after the
// model, here first.r3d#paint or last.r3d#paint. A name without the mark, such as shared.material,
// is used as it stands. With the block last, the mesh refers to a material that has not been read
// yet.
TEST_F(ModelTest, InlineMaterialsAreNamedByTheModelWhereverTheBlockStands)
{
    for (bool blockFirst : {true, false})
    {
        SCOPED_TRACE(blockFirst);
        // Both passes run against one manager, so each needs its own model name to keep its inline
        // materials apart from those of the other pass.
        const std::string name = blockFirst ? "first.r3d" : "last.r3d";
        const std::string block = "Materials { Material paint { Shader = s.shader float4 tint = [1 0 0 1] } "
                                  "Material glass Shader = s.shader } }";
        const std::string body =
            "Model m { geometry = car.geo "
            "Mesh body { material = #paint batchStart = 6 batchCount = 36 vertRStart = 4 "
            "vertREnd = 27 } Mesh window { material = #glass } Mesh wheel { material = "
            "shared.material } }";
        ModelResource* res = model(name);
        ASSERT_TRUE(loadText(*res, blockFirst ? block + body : body + block));
        EXPECT_TRUE(messages().empty());

        auto* paint = static_cast<MaterialResource*>(find(ResourceTypes::Material, name + "#paint"));
        ASSERT_NE(paint, nullptr);
        // Inline materials are loaded along with the model, as their text is part of it.
        EXPECT_TRUE(paint->isLoaded());
        ASSERT_EQ(paint->getUniforms().size(), 1u);
        EXPECT_EQ(paint->getUniforms()[0].values[0], 1.0f);
        r3dBgfx::Resource* glass = find(ResourceTypes::Material, name + "#glass");
        ASSERT_NE(glass, nullptr);
        EXPECT_TRUE(glass->isLoaded());
        // A material from outside is only created by the reference to it; its own data has still
        // to be loaded.
        r3dBgfx::Resource* shared = find(ResourceTypes::Material, "shared.material");
        ASSERT_NE(shared, nullptr);
        EXPECT_FALSE(shared->isLoaded());

        // Meshes in subNodes order: wheel, window, body.
        EXPECT_EQ(res->getElemCount(102), 3);
        // 107 is the material handle of a mesh, picked by mesh number: wheel comes last in the
        // text and is therefore number 0.
        EXPECT_EQ(res->getParamI(107, 0), shared->getHandle());
        EXPECT_EQ(res->getParamI(107, 1), glass->getHandle());
        EXPECT_EQ(res->getParamI(107, 2), paint->getHandle());
        // 103 to 106 are batchStart, batchCount, vertRStart and vertREnd, read from body, which is
        // mesh 2.
        EXPECT_EQ(res->getParamI(103, 2), 6);
        EXPECT_EQ(res->getParamI(104, 2), 36);
        EXPECT_EQ(res->getParamI(105, 2), 4);
        EXPECT_EQ(res->getParamI(106, 2), 27);
        EXPECT_EQ(res->getParamI(101, 0), find(ResourceTypes::Geometry, "car.geo")->getHandle());
        // Just one reference is left after loading, for the one mesh that uses paint; reading the
        // Materials block leaves no further one behind.
        EXPECT_EQ(paint->getRefCount(), 1);
    }
}

TEST_F(ModelTest, ReloadingAModelReadsItsInlineMaterialsAgain)
{
    ModelResource* res = model();
    ASSERT_TRUE(loadText(*res, "Materials { Material paint { float4 tint = [1 0 0 1] } }"));
    auto* paint = static_cast<MaterialResource*>(find(ResourceTypes::Material, "models/car.r3d#paint"));
    ASSERT_NE(paint, nullptr);
    res->unload();
    ASSERT_TRUE(
        loadText(*res, "Materials { Material paint { float4 tint = [0 1 0 1] float4 gloss = [2] } }"));
    // The second load fills the existing material instead of making another, so pointers and
    // handles taken earlier still reach it.
    EXPECT_EQ(find(ResourceTypes::Material, "models/car.r3d#paint"), paint);
    // Two uniforms and not three: the tint of the first text is gone, and the one now at index 0
    // has its second component set.
    ASSERT_EQ(paint->getUniforms().size(), 2u);
    EXPECT_EQ(paint->getUniforms()[0].values[1], 1.0f);
}

TEST_F(ModelTest, ReadingProblemsAreLoggedAndKeepWhatWasBuilt)
{
    struct Case
    {
        const char* text;
        // In the order they are logged, written with car.r3d where the resource's own name will
        // stand.
        std::vector<std::string> logged;
        int meshes; ///< -1: no template
    };
    // Reading stops at the first token that does not fit, and the nodes begun by then stay: foo
    // inside b leaves a and b but c is not reached, which makes 2 meshes. Text that ends inside a
    // block yields an empty token, hence the double space in some messages. A second Model block
    // replaces the first instead of adding to it, so an empty one brings the count back to 0.
    const Case cases[] = {
        {"Bogus Model m { Mesh a {} }", {"Invalid token Bogus while parsing car.r3d"}, -1},
        {"Model m { Mesh a {} Mesh b { foo } Mesh c {} }",
         {"Invalid token foo while parsing mesh in car.r3d"},
         2},
        {"Model m { Mesh a {} size = 2 }", {"Invalid token size while parsing model in car.r3d"}, 1},
        {"Model m { Joint j { batchStart = 1 } }",
         {"Invalid token batchStart while parsing joint car.r3d"},
         0},
        {"Model m { Mesh a {} geometry = g.geo",
         {"Model parsing expected '}'", "Invalid token  while parsing model in car.r3d"},
         1},
        {"Model m { Mesh a { tx = 1", {"Invalid token  while parsing mesh in car.r3d"}, 1},
        {"Model m { Mesh a {} } Materials Material x {}",
         {"Invalid token Material while parsing car.r3d"},
         1},
        {"Materials { Material x {} Texture t }", {"Invalid token Texture while parsing car.r3d"}, -1},
        {"Model m { Mesh a {} } Model n { Mesh b {} Mesh c {} }", {}, 2},
        {"Model m { Mesh a {} } Model n {}", {}, 0},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // A name for each case, car0.r3d, car1.r3d and so on, keeps the cases from meeting each
        // other's resources.
        ModelResource* res = model("car" + std::to_string(index++) + ".r3d");
        // The name the messages give is the resource's own.
        std::vector<std::string> logged;
        for (const std::string& line : c.logged)
        {
            std::string expected = line;
            // Not each message holds a name; one without it is compared unchanged. The 7 below is
            // the length of car.r3d.
            size_t at = expected.find("car.r3d");
            if (at != std::string::npos)
                expected.replace(at, 7, res->getName());
            logged.push_back(expected);
        }
        // A problem in the text does not fail the load: the result is true and the resource counts
        // as loaded, so the log is the only sign of it.
        EXPECT_TRUE(loadText(*res, c.text));
        EXPECT_TRUE(res->isLoaded());
        EXPECT_EQ(messages(), logged);
        if (c.meshes < 0)
            EXPECT_EQ(res->getModelTpl(), nullptr);
        else
            ASSERT_NE(res->getModelTpl(), nullptr);
        // A missing template answers like one without meshes, so -1 becomes 0 here.
        EXPECT_EQ(res->getElemCount(102), std::max(c.meshes, 0));
    }
}

TEST_F(ModelTest, AModelOfMaterialsAloneHasNoTemplate)
{
    ModelResource* res = model();
    ASSERT_TRUE(loadText(*res, "Materials { Material a { } }"));
    EXPECT_EQ(res->getModelTpl(), nullptr);
    // Element 100 exists even without a template, while meshes and joints count zero and the
    // geometry handle reads as 0. None of these reads raises an error, so a caller may ask before
    // knowing whether there is a model.
    EXPECT_EQ(res->getElemCount(100), 1);
    EXPECT_EQ(res->getElemCount(102), 0);
    EXPECT_EQ(res->getElemCount(108), 0);
    EXPECT_EQ(res->getParamI(101, 0), 0);
    EXPECT_FALSE(r3dBgfx::Modules::getError());
}

TEST_F(ModelTest, JointParametersAndTheGeometryHandle)
{
    ModelResource* res = model();
    ASSERT_TRUE(loadText(*res, "Model m { Joint hip { tx = 1 ty = 2 tz = 3 Joint knee { } } }"));
    // 108 counts the joints and 109 gives their names. hip gets the lower number because a parent
    // stands before its children.
    EXPECT_EQ(res->getElemCount(108), 2);
    EXPECT_STREQ(res->getParamStr(109, 0), "hip");
    EXPECT_STREQ(res->getParamStr(109, 1), "knee");
    // Four floats more than a matrix needs, filled with a value that does not occur in it, to show
    // that a larger count still writes no more than sixteen.
    float matrix[20];
    std::fill(std::begin(matrix), std::end(matrix), -7.0f);
    EXPECT_TRUE(res->getParamFV(110, 0, matrix, 20));
    // The translation fills elements 12 to 14, as the matrix is stored column by column.
    EXPECT_EQ(matrix[12], 1.0f);
    EXPECT_EQ(matrix[13], 2.0f);
    EXPECT_EQ(matrix[14], 3.0f);
    EXPECT_EQ(matrix[15], 1.0f);
    for (int i = 16; i < 20; ++i)
        EXPECT_EQ(matrix[i], -7.0f);
    std::fill(std::begin(matrix), std::end(matrix), -7.0f);
    // A smaller count cuts the copy short: three floats are written and the fourth keeps its -7.
    EXPECT_TRUE(res->getParamFV(110, 0, matrix, 3));
    EXPECT_EQ(matrix[0], 1.0f);
    EXPECT_EQ(matrix[3], -7.0f);
    // The joints are numbered 0 and 1, so 2 is the first index out of range.
    EXPECT_FALSE(res->getParamFV(110, 2, matrix, 16));
    EXPECT_EQ(res->getParamI(101, 0), 0);

    auto* geometry = add<r3dBgfx::GeometryResource>(ResourceTypes::Geometry, "body.geo");
    auto* texture = add<r3dBgfx::TextureResource>(ResourceTypes::Texture, "body.png");
    // Reading the error flag also clears it, so the check below concerns the new handle alone.
    r3dBgfx::Modules::getError();
    res->setParamI(101, 0, geometry->getHandle());
    EXPECT_EQ(res->getParamI(101, 0), geometry->getHandle());
    EXPECT_FALSE(r3dBgfx::Modules::getError());
    messages();
    // The handle is valid but belongs to a texture. It is refused by type, and the geometry set
    // before stays in place.
    res->setParamI(101, 0, texture->getHandle());
    EXPECT_TRUE(r3dBgfx::Modules::getError());
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Invalid handle in r3dSetReseParamI for R3DModelRes::GeoResI"});
    EXPECT_EQ(res->getParamI(101, 0), geometry->getHandle());
    // Without meshes the mesh parameters belong to the base resource; material handles are read only.
    EXPECT_EQ(res->getParamI(103, 0), INT_MIN);
    EXPECT_TRUE(r3dBgfx::Modules::getError());
}

TEST_F(ModelTest, CloneOwnsEqualSubNodesSharingGeometryAndMaterials)
{
    ModelResource* res = model();
    ASSERT_TRUE(
        loadText(*res, "Model m { geometry = g.geo Mesh a { material = m.material rx = 30 Joint j {} } }"));
    r3dBgfx::Resource* geometry = find(ResourceTypes::Geometry, "g.geo");
    r3dBgfx::Resource* material = find(ResourceTypes::Material, "m.material");
    auto* copy = static_cast<ModelResource*>(manager().resolveResHandle(manager().cloneResource(*res, "")));
    ASSERT_NE(copy, nullptr);
    // The name is made of the source's name, a bar and the copy's own handle, so two clones of one
    // model differ: handle 7 would give models/car.r3d|7.
    EXPECT_EQ(copy->getName(), "models/car.r3d|" + std::to_string(copy->getHandle()));
    EXPECT_TRUE(copy->isLoaded());
    ASSERT_NE(copy->getModelTpl(), res->getModelTpl());
    ASSERT_EQ(copy->getModelTpl()->subNodes.size(), 2u);
    EXPECT_EQ(copy->getModelTpl()->topLevelCount, 1);
    EXPECT_EQ(copy->getModelTpl()->meshCount, 1);
    EXPECT_EQ(copy->getModelTpl()->jointCount, 1);
    for (size_t i = 0; i < 2; ++i)
    {
        const ModelSubNodeTpl& a = subNode(*res, i);
        const ModelSubNodeTpl& b = subNode(*copy, i);
        // The nodes are separate objects, so a change to one model's nodes does not show in the
        // other, while the material they refer to is the same resource.
        EXPECT_NE(&a, &b);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.parentIndex, b.parentIndex);
        EXPECT_EQ(a.childCount, b.childCount);
        EXPECT_EQ(a.material.getBase(), b.material.getBase());
        EXPECT_TRUE(std::equal(std::begin(a.relativeTransform.x), std::end(a.relativeTransform.x),
                               std::begin(b.relativeTransform.x)));
    }
    // One reference from the original and one from the clone, so either model can go without
    // taking the shared parts from the other.
    EXPECT_EQ(geometry->getRefCount(), 2);
    EXPECT_EQ(material->getRefCount(), 2);
}

// Checks that a single releaseUnusedResources frees a whole chain: the model, the geometry and
// materials it refers to, and the texture and shader that its inline material refers to in turn.
class ModelReleaseTest : public ModelTest
{
protected:
    /// A model with a geometry, a material of its own and a shared one; with partsFirst the
    /// geometry and the shared material are made before the model, so their handles lie below it.
    void releaseInOnePass(bool partsFirst)
    {
        std::vector<r3dBgfx::Resource*> parts;
        if (partsFirst)
            parts = {add<r3dBgfx::Resource>(ResourceTypes::Geometry, "car.geo"),
                     add<r3dBgfx::Resource>(ResourceTypes::Material, "paint.material")};
        ModelResource* res = model();
        ASSERT_TRUE(
            loadText(*res, "Materials { Material glass { Shader = glass.shader Sampler env { map = env.png } "
                           "} } Model m { geometry = car.geo Mesh body { material = paint.material } "
                           "Mesh window { material = #glass } }"));
        // Gives up the test's own hold, so that from here on only the model keeps these parts
        // alive.
        for (r3dBgfx::Resource* part : parts)
            manager().removeResource(*part, true);
        std::vector<int> handles = {res->getHandle()};
        for (const char* name :
             {"car.geo", "paint.material", "models/car.r3d#glass", "env.png", "glass.shader"})
        {
            r3dBgfx::Resource* part = nullptr;
            // The names do not tell the type, so the types are tried in turn until one matches.
            for (int type : {ResourceTypes::Geometry, ResourceTypes::Material, ResourceTypes::Texture,
                             ResourceTypes::Shader})
                if (!part)
                    part = find(type, name);
            ASSERT_NE(part, nullptr) << name;
            handles.push_back(part->getHandle());
        }
        // Entry 0 is the model and entry 1 the geometry. This makes sure that the two tests really
        // cover both handle orders.
        EXPECT_EQ(partsFirst, handles[1] < handles[0]);

        manager().releaseUnusedResources();
        EXPECT_NE(manager().resolveResHandle(res->getHandle()), nullptr); // still held by the test
        manager().removeResource(*res, true);
        // The parts become unused only when the model goes, and the texture and shader only when
        // the inline material goes, so this one call has to follow the chain to its end.
        manager().releaseUnusedResources();
        for (int handle : handles)
            EXPECT_EQ(manager().resolveResHandle(handle), nullptr) << handle;
    }
};

TEST_F(ModelReleaseTest, ModelBeforeItsPartsIsFreedWithThemInOnePass)
{
    releaseInOnePass(false);
}

// The geometry and the shared material have lower handles than the model, so one walk up the
// handles would pass them while the model still refers to them.
TEST_F(ModelReleaseTest, PartsBeforeTheirModelAreFreedWithItInOnePass)
{
    releaseInOnePass(true);
}

} // namespace
