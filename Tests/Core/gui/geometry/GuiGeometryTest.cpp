/*
 * Checks the plane geometry helpers against values worked out by hand: vector length and damping,
 * the order in which transforms combine, their inverse, and rectangle tests. The cases are
 * independent and need neither a manager nor a fixture. Results that pass through sines or
 * divisions are compared with a small tolerance, the others mostly exactly.
 */
#include "Core/gui/geometry/sGuiRectangle.h"
#include "Core/gui/geometry/sGuiRectanglei.h"
#include "Core/gui/geometry/sGuiTransform.h"
#include "Core/gui/geometry/sGuiVec2.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{

using Tovk::sGuiRectangle;
using Tovk::sGuiRectanglei;
using Tovk::sGuiTransform;
using Tovk::sGuiVec2;

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

void expectNear(const sGuiVec2& actual, const sGuiVec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

TEST(GuiVec2, NormalizeLeavesTooShortVectorsAndReturnsTheOldLength)
{
    sGuiVec2 tiny{0, 0.0005f};
    // The length 0.0005 is under the limit, so the result is 0 and not the real length, and the
    // vector keeps its value.
    EXPECT_EQ(tiny.normalize(), 0.0f);
    EXPECT_EQ(tiny, (sGuiVec2{0, 0.0005f}));

    sGuiVec2 v{3, 4};
    EXPECT_FLOAT_EQ(v.normalize(), 5.0f);
    expectNear(v, {0.6f, 0.8f});
    // The inner parentheses are needed because the macro would otherwise split its arguments at
    // the commas in the braces.
    EXPECT_FLOAT_EQ((sGuiVec2{1, 1}.distance({4, 5})), 5.0f);
    EXPECT_FLOAT_EQ((sGuiVec2{1, 1}.distanceSquared({4, 5})), 25.0f);
}

TEST(GuiVec2, DampenMovesEachComponentTowardsZeroAndStopsThere)
{
    struct sRow
    {
        sGuiVec2 start;
        float amount;
        sGuiVec2 expected;
    };
    // The amount is taken off each component's size: -3 becomes -2. A component smaller than the
    // amount, such as 0.5 or -0.25 against 1, stops at 0 and does not change sign.
    const sRow rows[] = {
        {{0.5f, -3}, 1, {0, -2}},
        {{2, 0}, 0.5f, {1.5f, 0}},
        {{-0.25f, 0.25f}, 1, {0, 0}},
    };
    for (const sRow& row : rows)
    {
        sGuiVec2 v = row.start;
        v.dampen(row.amount);
        EXPECT_EQ(v, row.expected);
    }
}

TEST(GuiTransform, PostMultipliedStepsApplyToThePointFirst)
{
    sGuiTransform t;
    t.translation(10, 0);
    t.rotateThis(kQuarterTurn); // (1, 0) turns to (0, 1) before the move
    expectNear(t.transform({1, 0}), {10, 1});

    sGuiTransform pre;
    pre.translation(10, 0);
    sGuiTransform turn;
    turn.rotation(kQuarterTurn);
    pre.preMul(turn); // the move first, then the turn: (11, 0) -> (0, 11)
    expectNear(pre.transform({1, 0}), {0, 11});

    sGuiTransform scaled;
    scaled.identity();
    scaled.scaleThis(2, 3);
    scaled.translateThis(1, 1);
    // The move, added last, acts first: (0, 0) goes to (1, 1) and is then scaled to (2, 3). The
    // other order would give (1, 1).
    expectNear(scaled.transform({0, 0}), {2, 3});
}

TEST(GuiTransform, InverseUndoesTheTransformOrIsTheIdentityWhenThereIsNone)
{
    sGuiTransform t;
    t.translation(7, -3);
    t.rotateThis(0.4f);
    t.scaleThis(2, 0.5f);
    sGuiTransform inverse;
    inverse.inverse(t);
    expectNear(inverse.transform(t.transform({5, 9})), {5, 9});

    sGuiTransform flat;
    // Scaling x by 0 makes the determinant 0, so no inverse exists. The result must overwrite the
    // inverse left from above with the identity, which returns (3, 8) unchanged.
    flat.scale(0, 1);
    flat.m02 = 4;
    inverse.inverse(flat);
    expectNear(inverse.transform({3, 8}), {3, 8});
}

TEST(GuiRectangles, IntersectOverlapsAndNearestPoints)
{
    EXPECT_EQ(Tovk::Intersect({0, 0, 10, 10}, {5, 5, 10, 10}), (sGuiRectanglei{5, 5, 5, 5}));
    const sGuiRectanglei apart = Tovk::Intersect({0, 0, 10, 10}, {20, 0, 5, 10});
    // Rectangles that are apart give a width of 0 or less, which a caller has to test before using
    // the result.
    EXPECT_LE(apart.width, 0);

    EXPECT_TRUE(Tovk::Overlaps(sGuiRectangle{0, 0, 10, 10}, sGuiRectangle{10, 10, 5, 5})) << "touching";
    EXPECT_FALSE(Tovk::Overlaps(sGuiRectangle{0, 0, 10, 10}, sGuiRectangle{0, 10.5f, 5, 5}));

    sGuiVec2 pa, pb;
    Tovk::GetNearestPoints({0, 0, 10, 10}, {20, 0, 10, 10}, pa, pb);
    // The rectangles face each other across a gap from x = 10 to 20 and share the heights 0 to 10,
    // so the points lie on the facing edges at the middle height, 5.
    EXPECT_EQ(pb, (sGuiVec2{20, 5}));
    EXPECT_EQ(pa, (sGuiVec2{10, 5}));

    // The corners may come in any order: x from 10 and 4 gives 4 with width 6, y from 2 and 8
    // gives 2 with height 6.
    const sGuiRectangle r = Tovk::RectangleFromTwoPoints(10, 2, 4, 8);
    EXPECT_EQ((sGuiVec2{r.x, r.y}), (sGuiVec2{4, 2}));
    EXPECT_EQ((sGuiVec2{r.width, r.height}), (sGuiVec2{6, 6}));
}

} // namespace
