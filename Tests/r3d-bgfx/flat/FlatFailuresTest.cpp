/*
 * Calls the flat r3d functions with handles, parents and pointers they have to refuse, and checks
 * the return value, the error flag and the exact log text. Two tests are driven by tables of
 * sBadCall rows, which expectFailure judges after the caller has collected the three outcomes. Log
 * texts are compared as complete lists, so tests drain what their setup logged before they provoke
 * a failure. The remaining tests cover calls that fail without raising the error flag, prefetching
 * that must stay silent, and a stub that reports on stderr.
 */
#include "FlatFixture.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

namespace
{

using flattest::FlatTest;

/// One flat call on a bad handle and the failure value it must give.
struct sBadCall
{
    // Has to match the function's real name exactly: it is compared with the end of the log
    // message, and the resource test also picks rows by it.
    const char* function;
    // A double holds every int, INT_MIN included, so one signature serves all rows. Strings are
    // passed on as their length, and functions without a result yield a fixed 0.0, which leaves
    // only the flag and the message to test them.
    std::function<double(int)> call; ///< the result as a number (NaN stays NaN)
    double expected;                 ///< NaN: a quiet NaN
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Takes outcomes already collected, since reading them here would be too late to fix their order.
// For kind "resource" and the row r3dGetResType, the one accepted message is "Invalid resource
// handle in r3dGetResType".
void expectFailure(const sBadCall& row, int handle, const char* kind,
                   const std::vector<std::string>& messages, double result, bool errorFlag)
{
    SCOPED_TRACE(std::string(row.function) + " on handle " + std::to_string(handle));
    // NaN is unequal even to itself, so a plain comparison could not pass for these rows.
    if (std::isnan(row.expected))
        EXPECT_TRUE(std::isnan(result));
    else
        EXPECT_EQ(result, row.expected);
    EXPECT_TRUE(errorFlag);
    // Guards the index below. The assertion leaves only this helper, so the caller's loop goes on
    // with the next row.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::string("Invalid ") + kind + " handle in " + row.function);
}

TEST_F(FlatTest, BadResourceHandlesGiveEachFunctionsFailureValueAndNameIt)
{
    const int pipeline = r3dAddResource(8, "p.pipeline", 0);
    const int freed = r3dAddResource(4, "gone.material", 0);
    // Both calls come before the loop, so that the number in freed no longer names a resource when
    // the rows run.
    r3dRemoveResource(freed);
    r3dReleaseUnusedResources();
    drainMessages();

    float f[4] = {};
    // Most functions fail with 0. The parameter getters use INT_MIN and NaN instead, which stand
    // apart from ordinary parameter values, and r3dFindResElem gives -1, which cannot be mistaken
    // for the index 0.
    const std::vector<sBadCall> rows = {
        {"r3dGetResType", [](int h) { return r3dGetResType(h); }, 0},
        {"r3dGetResName", [](int h) { return double(std::string(r3dGetResName(h)).size()); }, 0},
        {"r3dAddResourceRef", [](int h) { return r3dAddResourceRef(h), 0.0; }, 0},
        {"r3dCloneResource", [](int h) { return r3dCloneResource(h, "copy"); }, 0},
        {"r3dRemoveResource", [](int h) { return r3dRemoveResource(h); }, -1},
        {"r3dIsResLoaded", [](int h) { return r3dIsResLoaded(h); }, 0},
        {"r3dLoadResource", [](int h) { return r3dLoadResource(h, "x", 1); }, 0},
        {"r3dGetResElemCount", [](int h) { return r3dGetResElemCount(h, 400); }, 0},
        {"r3dFindResElem", [](int h) { return r3dFindResElem(h, 401, 405, "albedo"); }, -1},
        {"r3dGetResParamI", [](int h) { return r3dGetResParamI(h, 0, 0, 404); }, INT_MIN},
        {"r3dGetResParamF", [](int h) { return r3dGetResParamF(h, 402, 0, 408, 0); }, kNaN},
        {"r3dGetResParamFV", [&f](int h) { return r3dGetResParamFV(h, 110, 0, f, 4); }, 0},
        {"r3dGetResParamStr",
         [](int h) { return double(std::string(r3dGetResParamStr(h, 0, 0, 405)).size()); }, 0},
        {"r3dMapResStream", [](int h) { return r3dMapResStream(h, 200, 0, 205, true, false) ? 1.0 : 0.0; },
         0},
        {"r3dShaderPreLoadCombination", [](int h) { return r3dShaderPreLoadCombination(h, 1); }, 0},
        {"r3dMaterialCompileShaderCombination",
         [](int h) { return r3dMaterialCompileShaderCombination(h, 1, 0); }, 0},
        {"r3dSetMaterialUniform", [](int h) { return r3dSetMaterialUniform(h, "u", 1, 2, 3, 4, true); }, 0},
        {"r3dSetMaterialShaderFlag", [](int h) { return r3dSetMaterialShaderFlag(h, "_F01_A", true); }, 0},
        {"r3dResizePipelineBuffers", [](int h) { return r3dResizePipelineBuffers(h, 64, 64); }, 0},
        {"r3dLoadGeometry", [](int h) { return r3dLoadGeometry(h, 3, 3); }, 0},
        {"r3dReadTexture", [](int h) { return r3dReadTexture(h, 0, nullptr, nullptr, nullptr, nullptr, 0); },
         0},
    };
    // 0, a handle beyond the table, a freed handle, and a live resource of a type no row takes.
    for (int handle : {0, 5000, freed, pipeline})
        for (const sBadCall& row : rows)
        {
            // This is the one row for which a pipeline is the right type, so the call would not be
            // refused for its handle.
            if (handle == pipeline && std::string(row.function) == "r3dResizePipelineBuffers")
                continue;
            // Marks the rows that need one particular type of resource and so must refuse a live
            // pipeline: six of them, four found by "Material" or "Shader" in the name and two
            // listed in full. The search is case-sensitive. A new typed row whose name fits
            // neither pattern has to be added here, or it is skipped for the pipeline handle.
            const bool typed = std::string(row.function).find("Material") != std::string::npos ||
                               std::string(row.function).find("Shader") != std::string::npos ||
                               std::string(row.function) == "r3dLoadGeometry" ||
                               std::string(row.function) == "r3dReadTexture";
            if (handle == pipeline && !typed)
                continue;
            // The result and the flag go into locals first because C++ leaves the order of
            // evaluating arguments open. Written inside the call below, the flag or the messages
            // could be read before the function has run.
            const double result = row.call(handle);
            const bool flag = r3dGetError();
            expectFailure(row, handle, "resource", messageTexts(), result, flag);
        }
}

TEST_F(FlatTest, BadNodeHandlesGiveEachFunctionsFailureValueAndNameIt)
{
    const int model = r3dAddModel(1, quadModel());
    // Created and removed at once, to have a handle that was valid and now names nothing.
    const int gone = r3dAddModel(1, quadModel());
    r3dRemoveNode(gone);
    drainMessages();

    // Sixteen floats are room for a 4x4 matrix. Several rows pass the same buffer for all outputs,
    // which is fine as its contents are never checked.
    float out[16] = {};
    // r3dCheckNodeVisibility gets the bad handle twice, as node and as camera, and still has to
    // log a single message.
    const std::vector<sBadCall> rows = {
        {"r3dGetNodeType", [](int h) { return r3dGetNodeType(h); }, 0},
        {"r3dGetNodeParent", [](int h) { return r3dGetNodeParent(h); }, 0},
        {"r3dGetNodeChild", [](int h) { return r3dGetNodeChild(h, 0); }, 0},
        {"r3dRemoveNode", [](int h) { return r3dRemoveNode(h); }, 0},
        {"r3dCheckNodeTransFlag", [](int h) { return r3dCheckNodeTransFlag(h, true); }, 0},
        {"r3dGetNodeTransform",
         [&out](int h) { return r3dGetNodeTransform(h, out, out, out, out, out, out, out, out, out); }, 0},
        {"r3dSetNodeTransMat", [&out](int h) { return r3dSetNodeTransMat(h, out); }, 0},
        {"r3dGetNodeParamI", [](int h) { return r3dGetNodeParamI(h, 200); }, INT_MIN},
        {"r3dGetNodeParamF", [](int h) { return r3dGetNodeParamF(h, 208, 0); }, kNaN},
        {"r3dGetNodeParamStr", [](int h) { return double(std::string(r3dGetNodeParamStr(h, 1)).size()); }, 0},
        {"r3dGetNodeFlags", [](int h) { return r3dGetNodeFlags(h); }, 0},
        {"r3dGetNodeAABB", [&out](int h) { return r3dGetNodeAABB(h, out, out, out, out, out, out, true); },
         0},
        {"r3dCheckIntersection", [](int h) { return r3dCheckIntersection(h, 0, 0, 1, 0, 0, -2); }, 0},
        {"r3dCheckNodeVisibility", [](int h) { return r3dCheckNodeVisibility(h, h, false, false); }, -1},
        {"r3dSetNodeTransformQ", [](int h) { return r3dSetNodeTransformQ(h, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1); },
         0},
        {"r3dGetNodeTransMats", [](int h) { return r3dGetNodeTransMats(h, nullptr, nullptr); }, 0},
        {"r3dSetNodeFlags", [](int h) { return r3dSetNodeFlags(h, 1, false, true), 0.0; }, 0},
        {"r3dSetNodeParamF", [](int h) { return r3dSetNodeParamF(h, 208, 0, 1), 0.0; }, 0},
    };
    // The order matters: the first five rows take a camera, and the last loop of this test picks
    // them by index. A further camera row belongs before r3dUpdateModel, with that loop's bound
    // raised to match.
    const std::vector<sBadCall> cameraRows = {
        {"r3dFrustumTest", [](int h) { return r3dFrustumTest(h, false, false); }, -1},
        {"r3dGetCameraProjMat", [&out](int h) { return r3dGetCameraProjMat(h, out); }, 0},
        {"r3dSetupCameraView", [](int h) { return r3dSetupCameraView(h, 60, 1, 1, 10); }, 0},
        {"r3dRender", [](int h) { return r3dRender(h), 0.0; }, 0},
        {"r3dRenderNodes", [](int h) { return r3dRenderNodes(h, &h, 1), 0.0; }, 0},
        {"r3dUpdateModel", [](int h) { return r3dUpdateModel(h, 1); }, 0},
        {"r3dSetModelAnimParams", [](int h) { return r3dSetModelAnimParams(h, 0, 0, 1); }, 0},
        {"r3dSetModelMorpher", [](int h) { return r3dSetModelMorpher(h, "smile", 1); }, 0},
        {"r3dGetMeshNodeLocalAABB",
         [](int h)
         { return r3dGetMeshNodeLocalAABB(h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); },
         0},
    };
    // 0, the root (which is no node), a removed node, a handle beyond the table.
    for (int handle : {0, 1, gone, 4000})
    {
        for (const sBadCall& row : rows)
        {
            const double result = row.call(handle);
            const bool flag = r3dGetError();
            expectFailure(row, handle, "node", messageTexts(), result, flag);
        }
        for (const sBadCall& row : cameraRows)
        {
            const double result = row.call(handle);
            const bool flag = r3dGetError();
            expectFailure(row, handle, "node", messageTexts(), result, flag);
        }
    }
    // A live node of the wrong type for a typed function: the camera ones on a model.
    for (int row = 0; row < 5; ++row)
    {
        // The model is still alive here, as the loops above passed only bad handles. The refusal
        // must therefore come from the type check, and it is worded just like that for a dead
        // handle.
        const double result = cameraRows[size_t(row)].call(model);
        const bool flag = r3dGetError();
        expectFailure(cameraRows[size_t(row)], model, "node", messageTexts(), result, flag);
    }
}

TEST_F(FlatTest, PrefetchingAnyHandleReportsNothingAndLeavesTheNodeAsItIs)
{
    const int model = r3dAddModel(1, quadModel());
    const int mesh = r3dGetNodeChild(model, 0);
    // The joint is reached through the mesh, so the list below covers a live node at each level of
    // the model.
    const int joint = r3dGetNodeChild(mesh, 0);
    const int gone = r3dAddModel(1, quadModel());
    r3dRemoveNode(gone);
    ASSERT_TRUE(r3dSetNodeTransform(model, 1, 2, 3, 0, 90, 0, 1, 1, 1));
    r3dUpdateModel(model, 1);
    // Clears the transformed flag after the transform and the update, both of which could set it.
    // The last check can then read a set flag as the work of a prefetch.
    r3dCheckNodeTransFlag(model, true);
    drainMessages();
    float before[9] = {};
    r3dGetNodeTransform(model, &before[0], &before[1], &before[2], &before[3], &before[4], &before[5],
                        &before[6], &before[7], &before[8]);

    for (int handle : {0, 1, gone, 4000, model, mesh, joint})
    {
        r3dPrefetchNode(handle);
        r3dPrefetchModelSubNodes(handle);
        EXPECT_FALSE(r3dGetError()) << handle;
        EXPECT_TRUE(messageTexts().empty()) << handle;
    }
    float after[9] = {};
    r3dGetNodeTransform(model, &after[0], &after[1], &after[2], &after[3], &after[4], &after[5], &after[6],
                        &after[7], &after[8]);
    // Compares the bits, so even a change from 0 to -0 would be noticed.
    EXPECT_EQ(std::memcmp(before, after, sizeof(before)), 0);
    EXPECT_FALSE(r3dCheckNodeTransFlag(model, false));
}

TEST_F(FlatTest, NewNodesHangFromTheRootOnly)
{
    const int model = quadModel();
    const int first = r3dAddModel(1, model);
    ASSERT_NE(first, 0);
    drainMessages();
    // A node exists at handle 2, yet it is no parent new nodes may have.
    ASSERT_NE(r3dGetNodeType(2), 0);
    for (int parent : {0, 2, first})
    {
        EXPECT_EQ(r3dAddModel(parent, model), 0);
        EXPECT_TRUE(r3dGetError());
        // Parent 0 gets this same message and not the one for invalid node handles. The function
        // name follows the sentence without a space, and the comparison is exact.
        EXPECT_EQ(messageTexts(),
                  std::vector<std::string>{"Invalid handle, only RootHandle is allowedr3dAddModel"});
    }
    // Refused for its parent as well, so the rule is not special to models. The message names the
    // function that was called.
    EXPECT_EQ(r3dAddCameraNode(3, nullptr, r3dAddResource(8, "p.pipeline", 0)), 0);
    EXPECT_EQ(messageTexts(),
              std::vector<std::string>{"Invalid handle, only RootHandle is allowedr3dAddCameraNode"});
}

TEST_F(FlatTest, AModelNotLoadedYetGivesNoNodeAndNoError)
{
    const int model = r3dAddResource(1, "later.r3d", 0);
    // Unlike a bad handle, a resource that still waits for its data is no error. Callers get 0 and
    // cannot learn the reason from r3dGetError.
    EXPECT_EQ(r3dAddModel(1, model), 0);
    EXPECT_FALSE(r3dGetError());
}

TEST_F(FlatTest, MeshesAndJointsStayWithTheirModel)
{
    const int model = r3dAddModel(1, quadModel());
    const int mesh = r3dGetNodeChild(model, 0);
    const int joint = r3dGetNodeChild(mesh, 0);
    ASSERT_EQ(r3dGetNodeType(mesh), 2);
    ASSERT_EQ(r3dGetNodeType(joint), 3);
    drainMessages();

    for (int sub : {mesh, joint})
    {
        EXPECT_FALSE(r3dRemoveNode(sub));
        // The refusal is only logged. A caller that watches the error flag alone would miss it.
        EXPECT_FALSE(r3dGetError());
        EXPECT_EQ(messageTexts(), std::vector<std::string>{"Cannot remove Mesh/Joint nodes"});
        // Holds for the joint too: it is found as child 0 of the mesh, yet it names the model as
        // its parent. Going down and then up again therefore need not lead back to the same node.
        EXPECT_EQ(r3dGetNodeParent(sub), model);
    }
    // A model directly under the root reports parent 0, not the root's handle 1.
    EXPECT_EQ(r3dGetNodeParent(model), 0);
    EXPECT_EQ(r3dGetNodeChild(model, 1), 0);
    EXPECT_EQ(r3dGetNodeChild(joint, 0), 0);
    // The count covers the model alone, although its mesh and joint have handles of their own.
    EXPECT_EQ(r3dGetNodeCount(), 1);

    EXPECT_TRUE(r3dRemoveNode(model));
    // Removing the model takes its mesh along, and the old handle then reads as type 0.
    EXPECT_EQ(r3dGetNodeType(mesh), 0);
    EXPECT_EQ(r3dGetNodeCount(), 0);
}

TEST_F(FlatTest, NullPointersAndUnsupportedOverlaysAreErrors)
{
    const int model = r3dAddModel(1, quadModel());
    const int camera = r3dAddCameraNode(1, nullptr, r3dAddResource(8, "p.pipeline", 0));
    drainMessages();
    // The model and the camera are valid, so the null pointer is all that can be refused in the
    // first two rows. The lambdas capture by reference, which holds because they run before the
    // test returns.
    struct
    {
        std::function<void()> call;
        const char* message;
    } rows[] = {
        {[&] { r3dSetNodeTransMat(model, nullptr); }, "Invalid pointer in r3dSetNodeTransMat"},
        {[&] { r3dGetCameraProjMat(camera, nullptr); }, "Invalid pointer in r3dGetCameraProjMat"},
        {[] { r3dShowOverlays(nullptr, 0, 1, 1, 1, 1, 0, 0); }, "r3dShowOverlays not supported"},
        {[] { r3dClearOverlays(); }, "r3dClearOverlays not supported"},
    };
    for (auto& row : rows)
    {
        row.call();
        EXPECT_TRUE(r3dGetError());
        EXPECT_EQ(messageTexts(), std::vector<std::string>{row.message});
    }
}

TEST_F(FlatTest, RenderTargetDataWithoutAPipelineIsNotImplemented)
{
    // Capturing has to start before the first call, since the stub may print there and then never
    // again.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(r3dGetRenderTargetData(0, "", "shot.png"));
    EXPECT_FALSE(r3dGetRenderTargetData(0, "", "shot.png"));
    const std::string printed = testing::internal::GetCapturedStderr();
    // Printed once per process: empty when an earlier test of this program already asked.
    if (!printed.empty())
    {
        // Position 0 means the output begins with this text. The match ends at the bracket, so
        // what is printed after it stays open.
        EXPECT_EQ(printed.find("STUBBED: Implement this at r3dGetRenderTargetData ("), 0u);
        // Searching from position 1 skips the hit at 0 and would find a second print, which the
        // two calls above must not cause.
        EXPECT_EQ(printed.find("STUBBED", 1), std::string::npos);
    }
}

} // namespace
