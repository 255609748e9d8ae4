/*
 * Pins down how a widget tree orders, draws, routes events, caches transforms, looks up children
 * and deletes them. Most tests build a small tree under the fixture's root, drive it from the root
 * with drawHier or handleEventHier, and compare the names left in the shared log. The root is a
 * plain widget and so never appears there. Removal only drops a reference: the deletion itself
 * waits for manager->update, which is why the lifetime tests call it and others may still read a
 * widget they have just removed.
 */
#include "WidgetRig.h"

#include "Core/gui/widgets/WidgetPlacement.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace widgettest
{
namespace
{

using Tovk::eWidgetFlags::Focused;
using Tovk::eWidgetFlags::FocusGained;
using Tovk::eWidgetFlags::FocusLost;
using Tovk::eWidgetFlags::FrameChange0;
using Tovk::eWidgetFlags::Hovered;
using Tovk::eWidgetFlags::NodeToParentStale;
using Tovk::eWidgetFlags::NotInTopOrder;

class WidgetTree : public WidgetRig
{
};

// Each row: the z orders (and whether flag bit 7 is set) of the children already there -> the z a
// child added for the top gets.
TEST_F(WidgetTree, TopZOrderIsOneAboveTheCountedChildrenAndAtLeast1001)
{
    struct sRow
    {
        std::vector<std::pair<int, bool>> children;
        int expected;
    };
    // With 5, 2000 and a flagged 5000, the 5000 is passed over and the result is 2000 + 1. For -40
    // and 700 the sum 701 is below the floor, so 1001 is used. INT_MAX stays as it is, since
    // adding one would overflow.
    const sRow rows[] = {
        {{}, 1001},
        {{{5, false}, {2000, false}}, 2001},
        {{{5, false}, {2000, false}, {5000, true}}, 2001},
        {{{-40, false}, {700, false}}, 1001},
        {{{INT_MAX, false}}, INT_MAX},
    };
    for (const sRow& row : rows)
    {
        // A fresh parent for each row, so children of earlier rows do not count towards the top.
        cWidget* parent = new cWidget();
        root->addChild(parent, 0);
        for (const auto& [z, excluded] : row.children)
        {
            cWidget* child = new cWidget();
            child->setStateEnabled(NotInTopOrder, excluded);
            parent->addChild(child, 0);
            parent->reorderChild(child, z); // addChild would read the largest z as the top request
        }
        cWidget* top = new cWidget();
        parent->addChild(top, cWidget::kTopZOrder);
        EXPECT_EQ(top->getZOrder(), row.expected);
        const bool allCounted = std::none_of(row.children.begin(), row.children.end(),
                                             [](const std::pair<int, bool>& child) { return child.second; });
        // An excluded child can lie above the new one: in the third row 5000 stays behind 2001 in
        // the list, so the last place is checked only where no child is excluded. In the INT_MAX
        // row both have the same z, and the later one goes last.
        if (allCounted)
        {
            EXPECT_EQ(parent->getChildren().back().widget.get(), top) << "the new child is drawn last";
        }
    }
}

TEST_F(WidgetTree, DrawingGoesBelowZeroThenSelfThenTheRestAndEventsComeBackTheOtherWay)
{
    // The children are added out of z order, so the expected lists come from sorting and not from
    // insertion. Only the two at zero keep their insertion order.
    cLogWidget* parent = add(root, "parent", 0);
    add(parent, "above", 5);
    add(parent, "zero-a", 0);
    add(parent, "zero-b", 0);
    add(parent, "below", -1);

    root->drawHier(renderer);
    EXPECT_EQ(names(), (std::vector<std::string>{"below", "parent", "zero-a", "zero-b", "above"}));

    log.clear();
    sGuiEvent event = touch(Tovk::eGuiEventType::TouchBegin, 1, 1);
    EXPECT_FALSE(root->handleEventHier(event));
    // The exact reverse of the drawing order, also among equal z: what is drawn last lies on top
    // and is asked first.
    EXPECT_EQ(names(), (std::vector<std::string>{"above", "zero-b", "zero-a", "parent", "below"}));
}

TEST_F(WidgetTree, TheFirstWidgetThatConsumesEndsTheRouting)
{
    cLogWidget* parent = add(root, "parent", 0);
    add(parent, "above", 5);
    // The parent is asked after its children at zero or above, so consuming here keeps the event
    // from the parent as well as from "below".
    add(parent, "middle", 1)->consumes = true;
    add(parent, "below", -1);

    sGuiEvent event = touch(Tovk::eGuiEventType::TouchBegin, 1, 1);
    EXPECT_TRUE(root->handleEventHier(event));
    EXPECT_EQ(names(), (std::vector<std::string>{"above", "middle"}));
}

TEST_F(WidgetTree, OnlyVisibleAndActiveWidgetsRouteEventsToThemselvesAndTheirChildren)
{
    struct sRow
    {
        bool visible;
        bool active;
        std::vector<std::string> expected;
    };
    // The child itself is visible and active in all three rows; only the panel's flags change, so
    // an empty list shows that the panel shuts off its whole subtree.
    const sRow rows[] = {
        {true, true, {"child", "panel"}},
        {false, true, {}},
        {true, false, {}},
    };
    for (const sRow& row : rows)
    {
        log.clear();
        cLogWidget* panel = add(root, "panel", 0);
        add(panel, "child", 0);
        panel->setVisible(row.visible);
        panel->setActive(row.active);
        sGuiEvent event = touch(Tovk::eGuiEventType::TouchBegin, 1, 1);
        root->handleEventHier(event);
        EXPECT_EQ(names(), row.expected) << row.visible << row.active;
        // Leaves the root empty for the next row; otherwise the earlier panel would be asked too
        // and add its names.
        panel->removeFromParent();
    }
}

TEST_F(WidgetTree, AHiddenWidgetIsNotDrawnButItsSubtreeLosesItsFrameBits)
{
    cLogWidget* hidden = add(root, "hidden", 0);
    cLogWidget* child = add(hidden, "child", 0);
    cLogWidget* grandchild = add(child, "grandchild", 0);
    hidden->setVisible(false);
    // Bits are set one and two levels below the hidden widget, so clearing the direct children
    // alone would not pass.
    child->setStateEnabled(FrameChange0, true);
    grandchild->setStateEnabled(FrameChange0, true);

    // The walk has to go through the hidden subtree although it draws nothing there, or bits that
    // belong to one frame would last into later ones.
    root->drawHier(renderer);

    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->isStateEnabled(FrameChange0));
    EXPECT_FALSE(grandchild->isStateEnabled(FrameChange0));
}

TEST_F(WidgetTree, ChildrenDrawUnderTheirParentsTransformAndOpacity)
{
    cLogWidget* parent = add(root, "parent", 0);
    parent->setPosition({100, 50});
    parent->setScale(2);
    parent->setOpacityHier(0.5f);
    cLogWidget* child = add(parent, "child", 0);
    child->setPosition({10, 5});
    child->setOpacityHier(0.5f);

    root->drawHier(renderer);

    // Entry 0 is the parent and entry 1 the child, because a child at z 0 is drawn after its
    // parent.
    ASSERT_EQ(log.size(), 2u);
    // (0, 0) of the child: (10, 5) in the parent, scaled by 2 and moved by (100, 50).
    const sGuiVec2 origin = log[1].model.transform({0, 0});
    EXPECT_FLOAT_EQ(origin.x, 120);
    EXPECT_FLOAT_EQ(origin.y, 60);
    EXPECT_FLOAT_EQ(log[0].alpha, 0.5f);
    // The product of both opacities, 0.5 * 0.5; the parent's own entry above holds just 0.5.
    EXPECT_FLOAT_EQ(log[1].alpha, 0.25f);
    // The one entry left is the default transform that reset() put there.
    EXPECT_EQ(renderer->model.size(), 1u) << "every push is popped";
    EXPECT_TRUE(renderer->alpha.empty());
}

TEST_F(WidgetTree, NodeToParentMovesByMinusAnchorScalesTurnsClockwiseAndMovesToThePosition)
{
    cWidget* widget = new cWidget();
    root->addChild(widget, 0);
    widget->setContentSize({4, 2});
    widget->setAnchorPoint({0.5f, 0.5f});
    widget->setScale(2);
    widget->setRotation(std::numbers::pi_v<float> / 2);
    widget->setPosition({10, 20});

    // The anchor (2, 1) lands on the position; (4, 1) is 2 to its right, scaled to 4 and turned a
    // quarter clockwise on screen (y up), so it lies 4 below the position.
    const sGuiTransform t = widget->getNodeToParentTransform();
    EXPECT_NEAR(t.transform({2, 1}).x, 10, 1e-5);
    EXPECT_NEAR(t.transform({2, 1}).y, 20, 1e-5);
    EXPECT_NEAR(t.transform({4, 1}).x, 10, 1e-5);
    EXPECT_NEAR(t.transform({4, 1}).y, 16, 1e-5);

    // Moving the root leaves the widget's own transform alone and shifts world results: (4, 1)
    // goes to (10, 16) in the root and to (110, 16) in the world.
    root->setPosition({100, 0});
    const sGuiVec2 world = widget->convertToWorldSpace({4, 1});
    EXPECT_NEAR(world.x, 110, 1e-4);
    EXPECT_NEAR(world.y, 16, 1e-4);
    const sGuiVec2 back = widget->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 4, 1e-4);
    EXPECT_NEAR(back.y, 1, 1e-4);
    // Measured from the anchor, which is half of the 4 by 2 size: (4, 1) - (2, 1) = (2, 0).
    const sGuiVec2 fromAnchor = widget->convertToNodeSpaceAR(world);
    EXPECT_NEAR(fromAnchor.x, 2, 1e-4);
    EXPECT_NEAR(fromAnchor.y, 0, 1e-4);
}

TEST_F(WidgetTree, AnUnchangedContentSizeOrAnchorKeepsTheCachedTransform)
{
    cWidget* widget = new cWidget();
    root->addChild(widget, 0);
    widget->setContentSize({40, 20});
    // Called for its side effect: computing the transform clears the stale bit, and the result is
    // not needed.
    widget->getNodeToParentTransform();
    ASSERT_FALSE(widget->isStateEnabled(NodeToParentStale));

    widget->setContentSize({40, 20});
    // Counts as unchanged because a new widget's anchor is (0, 0); with another default this line
    // would mark the transform stale.
    widget->setAnchorPoint({0, 0});
    EXPECT_FALSE(widget->isStateEnabled(NodeToParentStale));

    widget->setContentSize({40, 21});
    EXPECT_TRUE(widget->isStateEnabled(NodeToParentStale));
}

TEST_F(WidgetTree, TagsFindChildrenAndFollowSetTag)
{
    // Cut to 32 bits it would become -705032704, so a lookup that narrows the tag on one side
    // would miss the widget.
    const long long kFarTag = -5000000000LL; // needs all 64 bits
    cWidget* panel = new cWidget();
    root->addChild(panel, 0, 7);
    cWidget* deep = new cWidget();
    panel->addChild(deep, 0, kFarTag);

    EXPECT_EQ(root->getChildByTag(7), panel);
    EXPECT_EQ(root->getChildByTag(kFarTag), nullptr) << "not a direct child";
    EXPECT_EQ(root->getChildByTagRec(kFarTag), deep);
    // The tag matches but the class does not, so the typed lookup gives null instead of a wrongly
    // cast pointer.
    EXPECT_EQ(root->getChildByTag<cLogWidget>(7), nullptr) << "a plain widget is no logging widget";

    // Changed while the panel is attached: lookups through the parent must follow at once, and the
    // old tag must stop matching.
    panel->setTag(8);
    EXPECT_EQ(root->getChildByTag(7), nullptr);
    EXPECT_EQ(root->getChildByTag(8), panel);

    root->removeChildByTag(8);
    EXPECT_EQ(root->getChildCount(), 0);
    // The panel can still be read here because no update has run since its removal.
    EXPECT_EQ(panel->getParent(), nullptr);
}

TEST_F(WidgetTree, ReorderMovesAChildAndIgnoresStrangers)
{
    cLogWidget* a = add(root, "a", 1);
    cLogWidget* b = add(root, "b", 2);
    // Going from 1 to 3 takes "a" past "b" at 2, so the two swap places in the list.
    root->reorderChild(a, 3);
    EXPECT_EQ(root->getChildByIndex<cWidget>(1), a);
    EXPECT_EQ(a->getZOrder(), 3);
    EXPECT_EQ(a->getParent(), root);

    cWidget* stranger = new cWidget();
    // The stranger has no parent to hold a reference, so this one keeps it alive through both
    // calls and releases it at the end of the test.
    const Tovk::shared_ptr<cWidget> keep(stranger);
    // Neither call may touch the list: a child is recognised by being in it, not by its z or by
    // being a widget.
    root->reorderChild(stranger, 0);
    root->removeChild(stranger);
    EXPECT_EQ(root->getChildCount(), 2);
    EXPECT_EQ(root->getChildByIndex<cWidget>(0), b);
}

TEST_F(WidgetTree, AReleasedWidgetLivesUntilTheNextUpdateUnlessItIsTakenBack)
{
    const int before = cLogWidget::sAlive;
    cLogWidget* dropped = add(root, "dropped", 0);
    cLogWidget* kept = add(root, "kept", 0);
    // Drops the last reference, which queues the widget for deletion but does not run its
    // destructor.
    root->removeChild(dropped);
    root->removeChild(kept);
    EXPECT_EQ(cLogWidget::sAlive, before + 2);
    EXPECT_EQ(dropped->name, "dropped") << "still readable";

    root->addChild(kept, 0); // a new reference before the update
    // Deletes what is queued and still without a reference: "dropped" goes, while "kept" has its
    // parent's reference again and stays.
    manager->update(0.016f);
    EXPECT_EQ(cLogWidget::sAlive, before + 1);
    EXPECT_EQ(root->getChildByIndex<cLogWidget>(0), kept);
}

TEST_F(WidgetTree, AHandlerMayRemoveItsOwnWidgetOrItsParent)
{
    const int before = cLogWidget::sAlive;
    cLogWidget* panel = add(root, "panel", 0);
    cLogWidget* self = add(panel, "self", 1);
    add(panel, "lower", 0);
    self->onEvent = [](cLogWidget* widget, sGuiEvent&)
    {
        widget->removeFromParent();
        widget->name = "removed"; // the widget is still there
        return false;             // and routing goes on through the shrunk list
    };
    cLogWidget* parentRemover = add(root, "remover", 5);
    parentRemover->onEvent = [](cLogWidget*, sGuiEvent&) { return false; };

    sGuiEvent event = touch(Tovk::eGuiEventType::TouchBegin, 1, 1);
    root->handleEventHier(event);
    // "self" is listed because it logs before its handler runs, and "lower" shows that the walk
    // went on after the list lost an entry.
    EXPECT_EQ(names(), (std::vector<std::string>{"remover", "self", "lower", "panel"}));
    EXPECT_EQ(self->name, "removed");
    EXPECT_EQ(panel->getChildCount(), 1);

    log.clear();
    // At z 2 it is asked before "lower", so it removes the panel while the routing is still inside
    // the panel's list.
    cLogWidget* inner = add(panel, "inner", 2);
    inner->onEvent = [](cLogWidget* widget, sGuiEvent&)
    {
        cWidget* parent = widget->getParent();
        parent->removeFromParent(); // drops the last reference to the parent and, with it, to this one
        widget->name = "orphan";
        // The removed panel still holds "lower" and "inner", so the count is 2 and the event is
        // consumed. The true result below thus also proves that the parent was readable after its
        // removal.
        return parent->getChildCount() == 2; // both stay readable until the next update
    };
    event = touch(Tovk::eGuiEventType::TouchBegin, 1, 1);
    EXPECT_TRUE(root->handleEventHier(event));
    EXPECT_EQ(inner->name, "orphan");

    // Deletes "self", queued by the first event, and the panel together with its two children. One
    // of the five log widgets made here remains.
    manager->update(0.016f);
    EXPECT_EQ(cLogWidget::sAlive, before + 1) << "only the remover is left";
}

TEST_F(WidgetTree, AHandlerThatRemovesALowerSiblingNeitherRepeatsNorSkipsAWidget)
{
    // Removing "bottom" moves the asking widget down one place in the list; the walk must not ask it
    // again, and must still reach "middle" and the negative side.
    add(root, "under", -1);
    add(root, "bottom", 0);
    add(root, "middle", 0);
    cLogWidget* top = add(root, "top", 1);
    top->onEvent = [](cLogWidget* widget, sGuiEvent&)
    {
        // The list is under, bottom, middle, top, so index 1 is "bottom". Its removal moves "top"
        // from index 3 to 2, and a walk that simply stepped from 3 to 2 would ask "top" twice.
        widget->getParent()->getChildByIndex<cWidget>(1)->removeFromParent();
        return false;
    };
    sGuiEvent event = touch(Tovk::eGuiEventType::TouchBegin, 1, 1);
    EXPECT_FALSE(root->handleEventHier(event));
    EXPECT_EQ(names(), (std::vector<std::string>{"top", "middle", "under"}));

    log.clear();
    // The list is sorted by z, so index 0 is "under" at -1, the last to be asked.
    cLogWidget* lowest = root->getChildByIndex<cLogWidget>(0);
    lowest->onEvent = [](cLogWidget* widget, sGuiEvent&)
    {
        // From the negative side: drops itself and everything else.
        widget->getParent()->removeAllChildren();
        return false;
    };
    // Without this, "top" would again remove index 1, which is now "middle", and the expected
    // names would no longer hold.
    top->onEvent = nullptr;
    event = touch(Tovk::eGuiEventType::TouchBegin, 1, 1);
    EXPECT_FALSE(root->handleEventHier(event));
    // The names match the first pass because "under" is asked last and logs itself before it
    // empties the list.
    EXPECT_EQ(names(), (std::vector<std::string>{"top", "middle", "under"}));
    EXPECT_EQ(root->getChildCount(), 0);
}

/// On its way out, briefly takes a reference to another widget by its plain pointer.
class cReviver : public cWidget
{
public:
    // Taking and dropping a reference brings the other widget's count back to zero, which releases
    // it once more while it already waits for deletion.
    ~cReviver() override { const Tovk::shared_ptr<cWidget> again(other); }
    // Holds no reference, so it must point to a widget that has not been deleted when the reviver
    // dies.
    cWidget* other = nullptr;
};

TEST_F(WidgetTree, AWidgetRevivedWhileItsBatchIsDeletedIsDeletedOnce)
{
    const int before = cLogWidget::sAlive;
    cReviver* reviver = new cReviver();
    cLogWidget* victim = add(root, "victim", 0);
    reviver->other = victim;
    root->addChild(reviver, 0);
    // The order matters: the reviver's destructor has to run while the victim is still waiting in
    // the batch. The other way round it would touch a widget already deleted.
    root->removeChild(reviver); // queued first
    root->removeChild(victim);  // queued second, in the same batch
    manager->update(0.016f);
    // A second deletion would count down twice and leave before - 1.
    EXPECT_EQ(cLogWidget::sAlive, before);
}

TEST_F(WidgetTree, AHandlerWhoseOwnerDiedIsSkippedAndTheEventGoesLower)
{
    cLogWidget* lower = add(root, "lower", 0);
    cLogWidget* upper = add(root, "upper", 1);
    // Makes the widget's own handler one that would consume, so the false result further down
    // shows that it was not used as a fallback.
    upper->consumes = true;
    {
        cWidget* owner = new cWidget();
        // The owner's only reference. It ends with the block, and no update runs before the second
        // event, so the binding must treat a released owner as gone without waiting for its
        // deletion.
        const Tovk::shared_ptr<cWidget> hold(owner);
        upper->setEventHandler(cWidget::tEventHandler(&Tovk::WidgetEventHandler_ReturnTrue), owner);
        sGuiEvent event = touch(Tovk::eGuiEventType::TouchBegin, 1, 1);
        EXPECT_TRUE(root->handleEventHier(event));
        EXPECT_TRUE(log.empty()) << "the bound handler is asked instead of the widget's own";
    }
    sGuiEvent event = touch(Tovk::eGuiEventType::TouchBegin, 1, 1);
    EXPECT_FALSE(root->handleEventHier(event));
    // "upper" is missing: with its handler's owner gone, the widget is passed over rather than
    // asked itself.
    EXPECT_EQ(names(), (std::vector<std::string>{"lower"}));
    (void)lower;
}

class cStateWidget : public cWidget
{
public:
    // Keeps the mask of each report as one entry, so a change of two bits in one call can be told
    // from two reports.
    void onStateChanged(int bits, bool enabled) override { changes.push_back({bits, enabled}); }
    std::vector<std::pair<int, bool>> changes;
};

TEST_F(WidgetTree, StateChangesReportOnlyTheBitsThatChange)
{
    cStateWidget* widget = new cStateWidget();
    root->addChild(widget, 0);
    widget->setStateEnabled(Focused, true);
    widget->setStateEnabled(Focused, true);
    widget->setStateEnabled(Focused | 0x1, false); // visible and focused are set: both change
    widget->setStateEnabled(Focused, false);
    // Four calls give two reports: the repeated set and the final clear change nothing, and the
    // clear of two bits arrives as a single mask.
    EXPECT_EQ(widget->changes, (std::vector<std::pair<int, bool>>{{Focused, true}, {Focused | 0x1, false}}));
    EXPECT_TRUE(widget->isStateEnabled(FocusGained));
    EXPECT_FALSE(widget->isStateEnabled(FocusLost)) << "bit 19 is set only for the focused bit alone";

    widget->setStateEnabled(Focused, true);
    widget->setStateEnabled(Focused, false);
    EXPECT_TRUE(widget->isStateEnabled(FocusLost));
    // The widget is hidden by now, since its visible bit was cleared above, so the per-frame bits
    // have to end even for a widget that is not drawn.
    root->drawHier(renderer);
    EXPECT_FALSE(widget->isStateEnabled(FocusGained | FocusLost)) << "per-frame bits end with the draw";
}

TEST_F(WidgetTree, HoverMarksTheHoveredSubtreeAndPulses)
{
    cWidget* a = new cWidget();
    cWidget* aChild = new cWidget();
    cWidget* b = new cWidget();
    root->addChild(a, 0);
    a->addChild(aChild, 0);
    root->addChild(b, 0);

    a->handleHover(true);
    EXPECT_TRUE(aChild->isStateEnabled(Hovered));
    b->handleHover(false); // not the hovered one: changes nothing
    EXPECT_EQ(manager->getHoveredWidget(), a);
    // The pulse has not moved before the first update, so the hovered widget still reads 1, the
    // same as one that is not hovered.
    EXPECT_FLOAT_EQ(a->getHoverAnim(), 1.0f);
    EXPECT_FLOAT_EQ(b->getHoverAnim(), 1.0f);

    manager->update(0.1f);
    // The phase runs at 8 radians per second, so 0.1 s gives 0.8 and a value of about 0.966. The
    // child reads it although the hover was set on its parent.
    EXPECT_NEAR(aChild->getHoverAnim(), 0.88f + 0.12f * std::sin(0.8f), 1e-6);

    // Moves the hover in one step: "a" and its child lose the bit without a handleHover(false) of
    // their own.
    b->handleHover(true);
    EXPECT_FALSE(a->isStateEnabled(Hovered));
    EXPECT_FALSE(aChild->isStateEnabled(Hovered));
    EXPECT_TRUE(b->isStateEnabled(Hovered));
    b->removeFromParent();
    // A step of zero seconds is enough to delete the removed widget; the manager must then report
    // null instead of the old pointer.
    manager->update(0.0f);
    EXPECT_EQ(manager->getHoveredWidget(), nullptr) << "a dead hovered widget counts as none";
}

TEST_F(WidgetTree, RecursiveVisibilityActivityAndOpacity)
{
    cWidget* parent = new cWidget();
    cWidget* child = new cWidget();
    root->addChild(parent, 0);
    parent->addChild(child, 0);
    parent->setOpacityHier(0.5f);
    child->setOpacityHier(0.4f);
    // The child's 0.4 times the parent's 0.5; the root adds a factor of 1.
    EXPECT_FLOAT_EQ(child->getOpacityHierRec(), 0.2f);
    EXPECT_TRUE(child->isVisibleRec());
    root->setVisible(false);
    EXPECT_FALSE(child->isVisibleRec());
    // Visibility and activity are followed up the tree separately, so hiding the root does not
    // make the child inactive.
    EXPECT_TRUE(child->isActiveRec());
    parent->setActive(false);
    EXPECT_FALSE(child->isActiveRec());
}

TEST_F(WidgetTree, PlacementGivesTheEdgesInTheParentsSpace)
{
    cWidget* widget = new cWidget();
    root->addChild(widget, 0);
    widget->setPosition({100, 50});
    widget->setContentSize({40, 20});
    widget->setAnchorPoint({0.5f, 0.5f});
    widget->setScale(2);
    // Size (40, 20) scaled by 2 is 80 by 40 around (100, 50): x runs from 60 to 140 and y from 30
    // to 70, with the top at the larger y.
    EXPECT_EQ(Tovk::AtRight(widget), (sGuiVec2{140, 50}));
    EXPECT_EQ(Tovk::AtLeft(widget), (sGuiVec2{60, 50}));
    EXPECT_EQ(Tovk::AtTop(widget), (sGuiVec2{100, 70}));
    EXPECT_EQ(Tovk::AtBottom(widget), (sGuiVec2{100, 30}));
    widget->setAnchorPoint({0, 0});
    // With the anchor in the corner the box runs from (100, 50) to (180, 90), so its centre is no
    // longer the position.
    EXPECT_EQ(Tovk::AtCenter(widget), (sGuiVec2{140, 70}));
}

TEST_F(WidgetTree, RegisteredPropertiesReachTheWidgetsSetters)
{
    cWidget* widget = new cWidget();
    root->addChild(widget, 3);
    Tovk::cProperty* position = widget->getProperty("Position");
    ASSERT_NE(position, nullptr);
    position->fromString(static_cast<Tovk::cObject*>(widget), "12 34");
    EXPECT_EQ(widget->getPosition(), (sGuiVec2{12, 34}));
    // Shows that the property goes through the setter; writing the field directly would leave the
    // cached transform in place.
    EXPECT_TRUE(widget->isStateEnabled(NodeToParentStale));
    cWidget::getPropertyPosition()->set(static_cast<Tovk::cObject*>(widget), Tovk::float2{5, 6});
    EXPECT_EQ(widget->getPosition(), (sGuiVec2{5, 6}));
    EXPECT_EQ(widget->getProperty("ZOrder")->toString(static_cast<Tovk::cObject*>(widget)), "3");
    EXPECT_TRUE(widget->getProperty("ZOrder")->getAttributes().isReadOnly());
    EXPECT_EQ(cWidget::getPropertyStatic<Tovk::cProperty_float>("Position"), nullptr)
        << "a property of that name but another kind is not handed out";
    EXPECT_EQ(widget->getPropertyCount(), 12);
}

// The editor and the levels see the properties in this order, with these kinds and groups.
TEST_F(WidgetTree, PropertiesAreRegisteredInOrderWithTheirKindsAndGroups)
{
    using Tovk::ePropertyType::Enum;
    struct sRow
    {
        const char* name;
        Enum type;
        const char* group;
    };
    constexpr Enum kVec = Tovk::ePropertyType::Float2;
    constexpr Enum kFloat = Tovk::ePropertyType::Float;
    constexpr Enum kBool = Tovk::ePropertyType::Bool;
    const sRow rows[] = {
        {"Position", kVec, "Appearance"},
        {"ContentSize", kVec, "Appearance"},
        {"AnchorPoint", kVec, "Appearance"},
        {"Rotation", kFloat, "Appearance"},
        {"Scale", kFloat, "Appearance"},
        {"ScaleXY", kVec, "Appearance"},
        {"Opacity", kFloat, "Appearance"},
        {"OpacityHier", kFloat, "Appearance"},
        {"Color", Tovk::ePropertyType::Float3, "Appearance"},
        {"Visible", kBool, "Appearance"},
        {"Active", kBool, "Appearance"},
        {"ZOrder", Tovk::ePropertyType::Int, ""},
    };
    const std::vector<Tovk::cProperty*>& properties = cWidget::mClassInfo->getProperties();
    // Must stop the test on a mismatch, because the loop runs over the properties and would read
    // past the end of rows if there were more of them.
    ASSERT_EQ(properties.size(), std::size(rows));
    for (std::size_t i = 0; i < properties.size(); ++i)
    {
        EXPECT_EQ(properties[i]->getName(), rows[i].name) << i;
        EXPECT_EQ(properties[i]->getType(), rows[i].type) << rows[i].name;
        EXPECT_EQ(properties[i]->getAttributes().groupName, rows[i].group) << rows[i].name;
        // Only the last row, ZOrder, is read-only. A property registered after it needs a new row
        // and a different condition here.
        EXPECT_EQ(properties[i]->getAttributes().isReadOnly(), i + 1 == std::size(rows)) << rows[i].name;
    }
}

} // namespace
} // namespace widgettest
