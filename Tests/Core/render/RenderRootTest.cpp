/*
 * Tests the render root: finding files in search folders, working off the load queue within a time
 * budget, preparing model text, reloading, cloning materials and measuring nodes. A handle object
 * made by name queues its resource, and loadResource, loadResources or update then reads the file
 * and passes it to the layer, which may queue further resources. For an XML model the embedded
 * materials are first cut out and made into resources of their own, then the rest is turned into
 * the model text form. One root at a time is reachable through mSingleton.
 */
#include "RenderFixture.h"

#include <cstring>

namespace
{

using rendertest::RenderTest;
using Tovk::cRenderResMaterial;
using Tovk::cRenderRoot;
namespace eRenderResourceType = Tovk::eRenderResourceType;

// Gives -1 when the material has no such uniform, a value none of the files here use, so a failed
// load cannot pass for a loaded one.
float uniformX(const cRenderResMaterial& material, const char* name)
{
    float x = -1.0f;
    material.getUniform(name, &x, nullptr, nullptr, nullptr);
    return x;
}

TEST_F(RenderTest, SearchFoldersWithTheFullNameComeBeforeTheLastComponent)
{
    root->addResourcePath(eRenderResourceType::Material, "first/");
    root->addResourcePath(eRenderResourceType::Material, "second/");
    root->addResourcePath(eRenderResourceType::Material, "first/"); // moves to the end
    EXPECT_EQ(root->getResourcePaths(eRenderResourceType::Material),
              (std::vector<std::string>{"second/", "first/"}));

    writeFile("first/sub/which.material", "float4 which=[1 0 0 0]");
    writeFile("second/which.material", "float4 which=[2 0 0 0]");
    // The folders stand in the order second/, first/. No second/sub/which.material exists, so the
    // search goes on to first/ with the full name and finds 1, before second/which.material is
    // tried as a bare file name.
    cRenderResMaterial full("sub/which.material", 0);
    root->loadResource(full);
    EXPECT_EQ(uniformX(full, "which"), 1.0f)
        << "a folder with the full name wins over an earlier folder's leaf";

    // No folder holds other/which.material, so the last component is tried in folder order and
    // second/ answers with 2.
    cRenderResMaterial leaf("other/which.material", 0);
    root->loadResource(leaf);
    EXPECT_EQ(uniformX(leaf, "which"), 2.0f);

    writeFile("which.material", "float4 which=[3 0 0 0]");
    cRenderResMaterial asNamed("which.material", 0);
    root->loadResource(asNamed);
    EXPECT_EQ(uniformX(asNamed, "which"), 3.0f) << "the name as it stands comes first";

    root->removeResourcePath(eRenderResourceType::Material, "second/");
    // Removing a folder that was not added changes nothing.
    root->removeResourcePath(eRenderResourceType::Material, "absent/");
    EXPECT_EQ(root->getResourcePaths(eRenderResourceType::Material), std::vector<std::string>{"first/"});
}

TEST_F(RenderTest, AnEmbeddedMaterialsNameIsLookedUpAsItsModelFile)
{
    // The part from # on is cut before the file is looked up, and the file's content is then
    // loaded as the material's text.
    writeFile("models/car/car.xml", "float4 tint=[5 0 0 0]");
    cRenderResMaterial paint("models/car/car.xml#paint", 0);
    root->loadResource(paint);
    EXPECT_TRUE(paint.isLoaded());
    EXPECT_EQ(uniformX(paint, "tint"), 5.0f);
}

TEST_F(RenderTest, MissingAndBrokenFilesCountAsDoneSoTheQueueEmpties)
{
    writeFile("broken.geo", "R3DG\x63\0\0\0");
    Tovk::cRenderResGeometry broken("broken.geo", 0);
    Tovk::cRenderResGeometry missing("nowhere.geo", 0);
    Tovk::cRenderResTexture missingTexture("nowhere.png", 0);
    ASSERT_EQ(root->getUnloadedResourceCount(), 3);
    EXPECT_TRUE(root->hasUnloadedResource());

    // A negative budget means no limit, so the call goes on until the queue is empty. A failed
    // load must leave the queue too, otherwise this would not end.
    EXPECT_TRUE(root->loadResources(-1.0f));
    EXPECT_EQ(root->getUnloadedResourceCount(), 0);
    EXPECT_FALSE(root->hasUnloadedResource());
    // An empty queue does not mean success: a missing file is done but not loaded, so callers have
    // to ask the resource itself.
    EXPECT_FALSE(missing.isLoaded());
    // A second pass finds nothing to do.
    EXPECT_TRUE(root->loadResources(-1.0f));
}

/// Every error the 3D layer reports costs the loader 50 ms on the stepping clock.
void slowLoaderMessage(int, const char*)
{
    // The clock counts nanoseconds: 50 x 1,000,000 is 50 ms. It stands still otherwise, so the
    // loader's time is exactly 50 ms per reported error.
    platform::PlatformClock::advance(50 * 1000000LL);
}

TEST_F(RenderTest, ABudgetStopsLoadingOnceTheResourceThatExceededItIsDone)
{
    r3dSetMessageCallback(slowLoaderMessage);
    std::vector<Tovk::cRenderResGeometry> queued;
    for (int i = 0; i < 10; ++i)
    {
        const std::string name = "slow" + std::to_string(i) + ".geo";
        // The explicit length 8 keeps the three zero bytes, at which a plain literal would be cut
        // off.
        writeFile(name, std::string("R3DG\x63\0\0\0", 8)); // a version no loader reads: one error each
        // The handle objects stay in the vector so that their resources remain referenced while
        // they wait.
        queued.emplace_back(name.c_str(), 0);
    }
    root->mLoadBudget = 0.1f;
    root->update(); // 0.05 s, 0.10 s, then 0.15 s exceeds the budget
    // The budget is compared after a resource is done, and 0.10 s does not yet exceed 0.1, so a
    // third one is loaded: 10 - 3 = 7.
    EXPECT_EQ(root->getUnloadedResourceCount(), 7);
    // Each call measures from its own start, so three more go and 7 - 3 = 4 remain. False says
    // that work is left.
    EXPECT_FALSE(root->loadResources(0.1f));
    EXPECT_EQ(root->getUnloadedResourceCount(), 4);
    // However small the budget, one resource is loaded per call.
    EXPECT_FALSE(root->loadResources(1e-9f));
    EXPECT_EQ(root->getUnloadedResourceCount(), 3);
    EXPECT_TRUE(root->loadResources(-1.0f));
    EXPECT_EQ(root->getUnloadedResourceCount(), 0);
}

TEST_F(RenderTest, WithoutABudgetResourcesQueuedByLoadsAreLoadedInTheSameUpdate)
{
    writeFile("g.geo", squareGeometryFile());
    writeFile("m.r3d",
              "Model m { geometry = g.geo Mesh square { batchStart = 0 batchCount = 6 vertRStart = 0 "
              "vertREnd = 3 } }");
    Tovk::cRenderResModel model("m.r3d", 0);
    // Only the model is queued so far. The geometry joins the queue while the model's text is
    // read, so update must look at the queue again after each load instead of working through a
    // list taken at the start.
    ASSERT_EQ(root->getUnloadedResourceCount(), 1);
    root->update();
    EXPECT_TRUE(model.isLoaded());
    EXPECT_TRUE(model.getGeometry().isLoaded());
    EXPECT_EQ(model.getGeometry().getVertexCount(), 4);
    EXPECT_EQ(root->getUnloadedResourceCount(), 0);
}

TEST_F(RenderTest, AModelLoadedWithItsGeometryNowNeedsNoUpdate)
{
    writeFile("g.geo", squareGeometryFile());
    writeFile("m.r3d", "Model m { geometry = g.geo }");
    Tovk::cRenderResModel model("m.r3d", 0);
    // Loads the model first, since its text names the geometry, and then that geometry, both
    // before returning.
    model.loadWithGeometry();
    EXPECT_TRUE(model.isLoaded());
    EXPECT_TRUE(model.getGeometry().isLoaded());
}

TEST_F(RenderTest, ShadersLoadedThroughTheRootAreNeverReleased)
{
    writeFile("s.shader", "garbage");
    const int shader = r3dAddResource(6, "s.shader", 0);
    root->loadResource(shader);
    // Two references existed: the one from r3dAddResource, given back here, and one that the root
    // took in loadResource. The 1 left over keeps the shader through the release. Its content
    // plays no part, as the file is not a valid shader.
    EXPECT_EQ(r3dRemoveResource(shader), 1) << "the root's own reference is left";
    root->releaseUnusedResources();
    EXPECT_EQ(r3dFindResource(6, "s.shader"), shader);
}

TEST_F(RenderTest, TexturesAreNotReadWhileTextureLoadingIsOff)
{
    writeFile("t.png", "not read");
    r3dSetOption(6, 0.0f);
    Tovk::cRenderResTexture texture("t.png", 0);
    root->loadResource(texture);
    // The texture counts as done although its file was not read; otherwise it would stay in the
    // queue for as long as loading is off.
    EXPECT_EQ(root->getUnloadedResourceCount(), 0);
    r3dSetOption(6, 1.0f);
}

TEST_F(RenderTest, PathMacrosBecomeTheFoundFilesFolderAndName)
{
    const char text[] = "$path$/tex.png $path_and_name$_diffuse.png $path";
    char* out = nullptr;
    unsigned outLength = 0;
    // The folder is models/car and the name car, without its extension. The last $path has no
    // closing $ and stays as text.
    cRenderRoot::processPathMacro("models/car/car.r3d", text, sizeof(text), out, outLength);
    const std::string expected = "models/car/tex.png models/car/car_diffuse.png $path";
    EXPECT_EQ(outLength, expected.size() + 1);
    EXPECT_EQ(std::string(out), expected);
    // The length already counts the terminator, and one more zero follows it, so the array is at
    // least outLength + 1 bytes long.
    EXPECT_EQ(out[outLength], '\0');
    // The array comes from new[] and belongs to the caller. It must go before out is passed again,
    // because the next call stores a new pointer there.
    delete[] out;

    // A path without a folder gives an empty folder.
    const char bare[] = "$path$|$path_and_name$";
    cRenderRoot::processPathMacro("car.r3d", bare, sizeof(bare), out, outLength);
    // The folder is empty, but the slash between folder and name is still written, which gives
    // /car.
    EXPECT_EQ(std::string(out), "|/car");
    delete[] out;

    // "$path_and_name$" ends in the "$" that begins "$path$": the copy replaces the longer macro and
    // leaves "path$" as text, and the output is sized for exactly that, whether the values are
    // shorter or longer than their macros.
    const struct
    {
        const char* foundPath;
        const char* expected;
    } overlaps[] = {
        {"car.r3d", "/carpath$"},
        {"models/car/car.r3d", "models/car/carpath$"},
    };
    const char overlap[] = "$path_and_name$path$";
    for (const auto& c : overlaps)
    {
        cRenderRoot::processPathMacro(c.foundPath, overlap, sizeof(overlap), out, outLength);
        EXPECT_EQ(outLength, std::strlen(c.expected) + 1) << c.foundPath;
        // Compares all outLength bytes, the terminator included, so a wrong size cannot hide
        // behind a matching text.
        EXPECT_EQ(std::string(out, outLength), std::string(c.expected, std::strlen(c.expected) + 1))
            << c.foundPath;
        delete[] out;
    }
}

TEST_F(RenderTest, EmbeddedMaterialsBecomeResourcesAndLeaveTheModelText)
{
    // Two materials with nothing between them: the second must not lose its first byte.
    const std::string xml =
        "<Model name=\"car\"><Materials>"
        "<Material name=\"paint\"><Uniform name=\"tint\" a=\"0.5\" b=\"1\" c=\"2\" d=\"3\"/>"
        "<Sampler name=\"albedo\" map=\"paint.png\" mipmaps=\"1\" sRGB=\"yes\"/></Material>"
        "<Material name=\"glass\"><Uniform name=\"clear\" a=\"4\" b=\"0\" c=\"0\" d=\"0\"/></Material>"
        // Its text form is longer than the element itself.
        "<Material name=\"bare\"><Uniform/><Uniform/><Uniform/></Material>"
        // Material text has no link entry: the attribute is dropped so the rest still loads.
        "<Material name=\"linked\" link=\"models/base#paint\">"
        "<Uniform name=\"shine\" a=\"6\" b=\"0\" c=\"0\" d=\"0\"/></Material>"
        "</Materials><Mesh name=\"body\"/></Model>";
    // The length counts the terminator on the way in and, as checked below, on the way out.
    unsigned length = unsigned(xml.size()) + 1;
    char* text = new char[length];
    std::memcpy(text, xml.c_str(), length);
    cRenderRoot::processEmbeddedMaterials("models/car", text, length);
    // The block goes with its own tags, and the text after it closes up, so the mesh that follows
    // is kept.
    EXPECT_EQ(std::string(text), "<Model name=\"car\"><Mesh name=\"body\"/></Model>");
    EXPECT_EQ(length, std::strlen(text) + 1);
    delete[] text;

    // The resource's name is the first argument, a # and the material's name.
    cRenderResMaterial paint(r3dFindResource(4, "models/car#paint"));
    ASSERT_NE(paint.getHandle(), 0);
    EXPECT_TRUE(paint.isLoaded());
    float a = 0, b = 0, c = 0, d = 0;
    // The attributes a to d become the four components in order.
    EXPECT_TRUE(paint.getUniform("tint", &a, &b, &c, &d));
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(d, 3.0f);
    const int texture = paint.getTexture("albedo");
    ASSERT_NE(texture, 0);
    EXPECT_EQ(std::string(r3dGetResName(texture)), "paint.png");
    // mipmaps 1 reads as true (no flag 4), sRGB "yes" as false (no flag 0x40).
    EXPECT_EQ(resource(texture)->getFlags() & 0x44, 0);

    cRenderResMaterial glass(r3dFindResource(4, "models/car#glass"));
    ASSERT_NE(glass.getHandle(), 0);
    EXPECT_EQ(uniformX(glass, "clear"), 4.0f);
    // Three empty uniforms are enough to make the text outgrow its element, so the buffer for it
    // cannot be sized from the XML.
    EXPECT_NE(r3dFindResource(4, "models/car#bare"), 0);

    cRenderResMaterial linked(r3dFindResource(4, "models/car#linked"));
    ASSERT_NE(linked.getHandle(), 0);
    EXPECT_TRUE(linked.isLoaded());
    EXPECT_EQ(uniformX(linked, "shine"), 6.0f);
}

TEST_F(RenderTest, AMaterialsBlockWithoutItsEndOrWithBrokenElementsKeepsTheModel)
{
    // In the second case the first end tag stands before the start tag. The end has to be searched
    // from the start tag onwards, or the block would have a negative length.
    const std::string cases[] = {
        "<Model><Materials><Material name=\"a\"></Material>",             // no </Materials>
        "</Materials><Model><Materials><Material name=\"a\"></Material>", // end before the start
    };
    for (const std::string& xml : cases)
    {
        unsigned length = unsigned(xml.size()) + 1;
        char* text = new char[length];
        std::memcpy(text, xml.c_str(), length);
        cRenderRoot::processEmbeddedMaterials("m", text, length);
        EXPECT_EQ(std::string(text), xml);
        delete[] text;
    }
    // Neither case left a resource behind: the block's two ends must be found before any material
    // in it is created.
    EXPECT_EQ(r3dFindResource(4, "m#a"), 0);

    // An element without a quoted name ends the scan; the block still leaves the text.
    const std::string unnamed = "<M><Materials><Material name=x>...........</Material>"
                                "<Material name=\"b\"></Material></Materials></M>";
    unsigned length = unsigned(unnamed.size()) + 1;
    char* text = new char[length];
    std::memcpy(text, unnamed.c_str(), length);
    cRenderRoot::processEmbeddedMaterials("u", text, length);
    EXPECT_EQ(std::string(text), "<M></M>");
    delete[] text;
}

TEST_F(RenderTest, XmlModelsBecomeTheModelTextForm)
{
    const std::string xml = "<Model name=\"car\" scale=\"-0.5\" count=\"3\" kind=\"abc\" half=\".5\">"
                            "<Mesh name=\"body\" material=\"paint\"><Joint/></Mesh>"
                            "<Materials/><Mesh name=\"skipped\"/></Model>";
    // The name attribute moves in front of the brace. Values such as -0.5 and 3 are written bare,
    // while abc is quoted, and so is .5, which begins with a dot. An element without a name gets
    // an empty one, as the joint does.
    const std::string expected = "\nModel \"car\" { scale=-0.5 count=3 kind=\"abc\" half=\".5\" "
                                 "\nMesh \"body\" { material=\"paint\" \nJoint \"\" { }\n}\n}\n";
    // Neither the Materials element nor the mesh after it reaches the text. Embedded materials
    // therefore have to be cut out before this conversion, not after it.
    EXPECT_EQ(cRenderRoot::convertXmlModel(xml.c_str(), unsigned(xml.size()) + 1), expected);

    // Short elements grow to more than twice their size: the text form is not bounded by the XML's.
    std::string many = "<M>";
    std::string grown = "\nM \"\" { ";
    for (int i = 0; i < 200; ++i)
    {
        // Four characters of XML become ten characters of text, so 200 elements turn 800 into
        // 2000.
        many += "<J/>";
        grown += "\nJ \"\" { }\n";
    }
    many += "</M>";
    grown += "}\n";
    EXPECT_EQ(cRenderRoot::convertXmlModel(many.c_str(), unsigned(many.size()) + 1), grown);
}

TEST_F(RenderTest, AnXmlModelFileLoadsWithItsEmbeddedMaterials)
{
    writeFile("g.geo", squareGeometryFile());
    // The mesh names its material by the model file's path without the extension, then # and the
    // name. That is the name under which the embedded material is registered.
    writeFile(
        "models/car.xml",
        "<Model name=\"car\" geometry=\"g.geo\"><Materials>"
        "<Material name=\"paint\"><Uniform name=\"tint\" a=\"7\" b=\"0\" c=\"0\" d=\"0\"/></Material>"
        "</Materials><Mesh name=\"body\" material=\"models/car#paint\" batchStart=\"0\" batchCount=\"6\" "
        "vertRStart=\"0\" vertREnd=\"3\"/></Model>");
    Tovk::cRenderResModel model("models/car.xml", 0);
    // One update is enough for the model, its embedded material and its geometry, because no
    // budget is set.
    root->update();
    ASSERT_TRUE(model.isLoaded());
    EXPECT_EQ(r3dGetResElemCount(model.getHandle(), 102), 1);

    const int node = r3dAddModel(1, model.getHandle());
    const int mesh = r3dGetNodeChild(node, 0);
    // Reads the material from the mesh node, which shows what the model really resolved its
    // reference to, not just that a material of that name exists.
    cRenderResMaterial used(r3dGetNodeParamI(mesh, 300));
    EXPECT_EQ(used.getName(), "models/car#paint");
    EXPECT_EQ(uniformX(used, "tint"), 7.0f);
}

TEST_F(RenderTest, ReloadingAFileLoadsItsResourceAgain)
{
    root->addResourcePath(eRenderResourceType::Material, "mats/");
    writeFile("mats/r.material", "float4 v=[1 0 0 0]");
    cRenderResMaterial material("r.material", 0);
    root->loadResource(material);
    ASSERT_EQ(uniformX(material, "v"), 1.0f);
    writeFile("mats/r.material", "float4 v=[2 0 0 0]");
    // Takes the path of the file, not the resource's name. Removing the search folder mats/ leaves
    // r.material, the name the resource was made with.
    root->reloadResource("mats/r.material"); // found through the folder prefix
    // The same handle object sees the new value, so a reload replaces the content and keeps the
    // resource.
    EXPECT_EQ(uniformX(material, "v"), 2.0f);
    // A path that matches no resource is passed over.
    root->reloadResource("mats/absent.material");
}

TEST_F(RenderTest, ClonedMaterialsArePrivateToTheModelAndSharedAmongItsMeshes)
{
    cRenderResMaterial shared("shared.material", 0);
    // Loaded from memory before the model, so that both meshes find it by name without a file.
    shared.load("float4 v=[1 0 0 0]", unsigned(std::strlen("float4 v=[1 0 0 0]")) + 1);
    Tovk::cRenderResGeometry geometry("two.geo", 0);
    float positions[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    unsigned indices[6] = {0, 1, 2, 0, 2, 3};
    geometry.load(4, 6, positions, indices, nullptr, nullptr, nullptr, nullptr, nullptr);
    Tovk::cRenderResModel res("two.r3d", 0);
    // The empty braces give the primitive type its zero value, the same 0 that the model text
    // shows for Triangles.
    Tovk::sRenderResModelMeshDesc meshes[2] = {{"a", "shared.material", 0, 6, 0, 3, {}},
                                               {"b", "shared.material", 0, 6, 0, 3, {}}};
    res.load("two.geo", meshes, 2);
    const int first = r3dAddModel(1, res.getHandle());
    const int second = r3dAddModel(1, res.getHandle());

    // Both models share one resource and one material up to here. Cloning must change the first
    // instance alone.
    root->cloneMaterials(first);
    const std::vector<r3dNodeMesh> firstMeshes = root->getMeshes(first, true);
    ASSERT_EQ(firstMeshes.size(), 2u);
    const int clone = r3dGetNodeParamI(firstMeshes[0], 300);
    EXPECT_NE(clone, shared.getHandle());
    // Two meshes with the same material get one clone between them, so a later change to it shows
    // on both.
    EXPECT_EQ(r3dGetNodeParamI(firstMeshes[1], 300), clone);
    EXPECT_EQ(r3dGetNodeParamI(root->getMeshes(second, false)[0], 300), shared.getHandle());
    root->releaseUnusedResources();
    EXPECT_EQ(r3dGetResType(clone), 4) << "the meshes keep the clone";
    // No handle object holds the clone; the meshes' own use is all that keeps it through the
    // release. Code that needs it beyond the model's life must wrap the handle.
    EXPECT_EQ(resource(clone)->getUserRefCount(), 0);

    // A mesh node is refused and keeps the material it has.
    root->cloneMaterials(firstMeshes[0]); // not a model: only logged
    EXPECT_EQ(r3dGetNodeParamI(firstMeshes[0], 300), clone);
}

TEST_F(RenderTest, LocalBoxesIgnoreTheNodesOwnTransform)
{
    Tovk::cRenderResModel res = squareModel();
    const int node = r3dAddModel(1, res.getHandle());
    // With this transform the box would span x from 97 to 103. The local box must still be the
    // square's -1 to 1.
    r3dSetNodeTransform(node, 100, 0, 0, 0, 0, 0, 3, 3, 3);
    float minX = 0, maxX = 0, maxY = 0;
    root->getLocalAABB(node, &minX, nullptr, nullptr, &maxX, &maxY, nullptr);
    EXPECT_FLOAT_EQ(minX, -1);
    EXPECT_FLOAT_EQ(maxX, 1);
    EXPECT_FLOAT_EQ(maxY, 1);
    float tx = 0, sx = 0;
    r3dGetNodeTransform(node, &tx, nullptr, nullptr, nullptr, nullptr, nullptr, &sx, nullptr, nullptr);
    // Whatever the measuring does to the node on the way, the caller's position and scale must be
    // in place afterwards.
    EXPECT_FLOAT_EQ(tx, 100);
    EXPECT_FLOAT_EQ(sx, 3);
    std::vector<r3dNode> children;
    // Handle 0 stands for no node and gives an empty list.
    root->getChildNodes(children, 0, true);
    EXPECT_TRUE(children.empty());
}

TEST_F(RenderTest, WindowSizeIsStoredAndAnnounced)
{
    int raised = 0;
    struct sCounter
    {
        int* count;
        void onChange() { ++*count; }
    } counter{&raised};
    // The event does not manage this handler's lifetime, so counter, a local of this test, must
    // still exist whenever the event is raised.
    root->mViewportChangedEvent.addNonManagedHandler(
        Tovk::cEvent<>::tDelegate(&counter, &sCounter::onChange));
    root->setViewportSize(1280, 720);
    EXPECT_EQ(root->mViewportWidth, 1280u);
    EXPECT_EQ(root->mViewportHeight, 720u);
    // Width and height change together and raise the event once, not once per side.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(cRenderRoot::mSingleton, root.get());
}

TEST_F(RenderTest, TheRootSetsTheLayersOptionsAndLeavesItRunning)
{
    EXPECT_EQ(r3dGetOption(4), 8.0f);
    EXPECT_EQ(r3dGetOption(9), 0.0f);
    EXPECT_EQ(r3dGetOption(1), 1.0f);
    // Without a budget, update works off the whole queue; a test that wants a limit sets one
    // itself.
    EXPECT_EQ(root->mLoadBudget, -1.0f);
    EXPECT_EQ(root->mViewportWidth, 320u);
    EXPECT_EQ(root->mViewportHeight, 240u);

    const cRenderResMaterial existing("found.material", 0);
    // The result is a new handle object that the caller owns, hence the unique_ptr. A failed
    // search returns null.
    std::unique_ptr<cRenderResMaterial> found(
        root->findResource(eRenderResourceType::Material, "found.material"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getHandle(), existing.getHandle());
    EXPECT_EQ(root->findResource(eRenderResourceType::Material, "absent.material"), nullptr);
    // The type is part of the search: the name exists, but as a material.
    EXPECT_EQ(root->findResource(eRenderResourceType::Texture, "found.material"), nullptr);

    // Ended before TearDown to see what it leaves behind. The singleton pointer is cleared, while
    // the layer runs on until the fixture releases it; the fixture's own reset then finds an empty
    // pointer and does nothing.
    root.reset();
    EXPECT_EQ(cRenderRoot::mSingleton, nullptr);
    EXPECT_TRUE(r3dBgfx::Modules::isInitialized());
}

} // namespace
