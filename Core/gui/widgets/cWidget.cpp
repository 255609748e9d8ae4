/*
 * Carries drawing and input through the widget tree and puts off the deletion of widgets that
 * nobody references. Both walks use the same z-sorted child list in opposite directions, drawing
 * from back to front and asking for events from front to back. They go by index because the code
 * they call may change the list. Released widgets collect in one static queue, which
 * deleteUnreferencedWidgets() empties. Visibility, activity, focus and hover are bits of one flag
 * word per widget.
 */
#include "Core/gui/widgets/cWidget.h"

#include "Core/gui/manager/cGuiFocusHandler.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/render/cGuiMaterial.h"
#include "Core/gui/render/cGuiRenderer.h"

#include <algorithm>
#include <utility>

namespace Tovk
{

std::vector<cWidget*> cWidget::mUnreferencedWidgets;
shared_ptr<cGuiMaterial> cWidget::msMaterial;

int cWidget::sLiveCount = 0;

cWidget::cWidget()
{
    ++sLiveCount;
}

cWidget::~cWidget()
{
    --sLiveCount;
    stopAllActions();
    // A child that loses its last reference here goes into the queue through deleteThis(), so its
    // destructor does not run nested inside this one.
    removeAllChildren();
    mActions.clear();
    mEventHandlerOwner = nullptr;
    mMaterial = nullptr;
}

void cWidget::deleteThis()
{
    // A flag rather than a search of the list: a widget revived and released again while its batch is
    // being deleted must not be queued a second time.
    if (mQueuedForDeletion)
        return;
    mQueuedForDeletion = true;
    mUnreferencedWidgets.push_back(this);
}

void cWidget::deleteUnreferencedWidgets()
{
    // Deleting a parent can queue its children, so a root, child and grandchild held only by each
    // other take three rounds. The swap lets those additions go to an empty list instead of the
    // vector being iterated.
    while (!mUnreferencedWidgets.empty())
    {
        std::vector<cWidget*> batch;
        batch.swap(mUnreferencedWidgets);
        for (cWidget* widget : batch)
        {
            // Cleared before the count is checked, so that a widget kept because it is referenced
            // again can be queued anew at its next release.
            widget->mQueuedForDeletion = false;
            if (widget->getUseCount() == 0)
                delete widget;
        }
    }
}

void cWidget::draw(cGuiRenderer*) {}

void cWidget::drawHier(cGuiRenderer* renderer)
{
    mFlags &= ~eWidgetFlags::FrameChanges;
    if (!getVisible())
    {
        // Drawing stops at a hidden widget, so its descendants need this separate walk, or their
        // frame bits would linger until they are drawn again.
        sweepFrameChanges();
        return;
    }
    // Both are pushed before any child draws, so the whole subtree gets this widget's transform
    // and hierarchical opacity. They must be popped in reverse order after the last child.
    renderer->pushTransform(eGuiTransform::Model);
    renderer->pushColorAlphaMultiplier(mOpacityHier);
    transform(renderer);

    // Children are fetched by index from the live list: drawing may add or remove widgets, whose
    // deletion waits for the next update.
    std::size_t i = 0;
    // Children with z -1, 0 and 5 give the order -1, the widget itself, 0, 5.
    for (; i < mChildren.size() && mChildren[i].widget->mZOrder < 0; ++i)
        mChildren[i].widget->drawHier(renderer);
    draw(renderer);
    for (; i < mChildren.size(); ++i)
        mChildren[i].widget->drawHier(renderer);

    renderer->popColorAlphaMultiplier();
    renderer->popTransform(eGuiTransform::Model);
}

void cWidget::sweepFrameChanges()
{
    for (const sChild& child : mChildren)
    {
        child.widget->mFlags &= ~eWidgetFlags::FrameChanges;
        child.widget->sweepFrameChanges();
    }
}

bool cWidget::handleEvent(sGuiEvent&)
{
    return false;
}

bool cWidget::handleEventHier(sGuiEvent& event)
{
    // A hidden or inactive widget shuts off its whole subtree, including children that are active
    // themselves.
    if (!getVisible() || !getActive())
        return false;
    // A handler may add or remove widgets of this list (deletion waits for the next update, so the
    // widgets stay valid): the walk goes on from where the child just asked now lies.
    int i = static_cast<int>(mChildren.size()) - 1;
    // The reverse of the drawing order: with children at z -1, 0 and 5, the event is offered to 5,
    // 0, the widget itself, then -1.
    while (i >= 0 && mChildren[i].widget->mZOrder >= 0)
    {
        cWidget* child = mChildren[i].widget.get();
        if (child->handleEventHier(event))
            return true;
        i = indexBelow(i, child);
    }
    if (_handleEvent(event))
        return true;
    // The widget's own handler may have shortened the list, so the index is brought back into
    // range before the children below z 0 are asked.
    i = std::min(i, static_cast<int>(mChildren.size()) - 1);
    while (i >= 0)
    {
        cWidget* child = mChildren[i].widget.get();
        if (child->handleEventHier(event))
            return true;
        i = indexBelow(i, child);
    }
    return false;
}

// Take A, B, C with C just asked at index 2. If its handler removed A, C is found at 1 and the
// walk goes on at 0, which is B. If C removed itself, the count of 2 gives index 1, again B.
int cWidget::indexBelow(int index, const cWidget* child) const
{
    const int count = static_cast<int>(mChildren.size());
    if (index < count && mChildren[index].widget.get() == child)
        return index - 1;
    for (int j = 0; j < count; ++j)
        if (mChildren[j].widget.get() == child)
            return j - 1;
    // The child left the list: the ones below it kept their places.
    return std::min(index, count) - 1;
}

void cWidget::onStateChanged(int, bool) {}

bool cWidget::_handleEvent(sGuiEvent& event)
{
    if (mEventHandler.empty())
        return handleEvent(event);
    // A bound delegate replaces handleEvent() completely: once its owner is gone the event passes
    // through unconsumed, with no fallback to the virtual method.
    if (!mEventHandlerOwner.get())
        return false;
    // Called through a copy, because the handler may bind another one to this widget and overwrite
    // the member while it runs.
    const tEventHandler handler = mEventHandler;
    return handler(this, event);
}

void cWidget::setEventHandler(const tEventHandler& handler, cWeakPtrBase* owner)
{
    mEventHandler = handler;
    mEventHandlerOwner = owner;
}

void cWidget::setEventHandlerNonManaged(const tEventHandler& handler)
{
    setEventHandler(handler, &gDummyEventTarget);
}

void cWidget::setStateEnabled(int bits, bool enable)
{
    const unsigned mask = static_cast<unsigned>(bits);
    if (enable)
    {
        // Only bits that really flip are reported: with flags 0101, enabling 0110 reports 0010.
        // onStateChanged() runs before the flags are written, so an override that reads them still
        // sees the old state.
        const unsigned changed = mask & ~mFlags;
        if (changed)
        {
            onStateChanged(static_cast<int>(changed), true);
            if (mask == eWidgetFlags::Focused)
                mFlags |= eWidgetFlags::FocusGained;
        }
        mFlags |= mask;
    }
    else
    {
        const unsigned changed = mask & mFlags;
        if (changed)
        {
            onStateChanged(static_cast<int>(changed), false);
            if (mask == eWidgetFlags::Focused)
                mFlags |= eWidgetFlags::FocusLost;
        }
        mFlags &= ~mask;
    }
}

void cWidget::setFlagBits(unsigned bits, bool on)
{
    // Unlike setStateEnabled(), this does not call onStateChanged(), so changes of visibility,
    // activity and hover made through it go unannounced.
    mFlags = on ? (mFlags | bits) : (mFlags & ~bits);
}

void cWidget::setVisible(bool visible)
{
    setFlagBits(eWidgetFlags::Visible, visible);
}

void cWidget::setActive(bool active)
{
    setFlagBits(eWidgetFlags::Active, active);
}

bool cWidget::isVisibleRec() const
{
    // The walk starts at the widget itself and ends at a null parent, so a detached widget answers
    // from its own flag alone.
    for (const cWidget* w = this; w; w = w->mParent)
        if (!w->getVisible())
            return false;
    return true;
}

bool cWidget::isActiveRec() const
{
    for (const cWidget* w = this; w; w = w->mParent)
        if (!w->getActive())
            return false;
    return true;
}

float cWidget::getOpacityHierRec() const
{
    float opacity = 1.0f;
    // A widget at 0.5 under a parent at 0.5 yields 0.25; the plain opacity of either plays no
    // part.
    for (const cWidget* w = this; w; w = w->mParent)
        opacity *= w->mOpacityHier;
    return opacity;
}

void cWidget::focus(bool flag)
{
    cGuiManager* manager = cGuiManager::mSingleton;
    if (manager && manager->getFocusHandler())
        manager->getFocusHandler()->setFocusedWidget(this, flag);
}

void cWidget::handleHover(bool hovered)
{
    cGuiManager* manager = cGuiManager::mSingleton;
    if (!manager)
        return;
    if (hovered)
        manager->setHoveredWidget(this);
    else if (manager->getHoveredWidget() == this)
        manager->setHoveredWidget(nullptr);
}

float cWidget::getHoverAnim() const
{
    const cGuiManager* manager = cGuiManager::mSingleton;
    if ((mFlags & eWidgetFlags::Hovered) && manager)
        return manager->getHoverPulse();
    return 1.0f;
}

void cWidget::setHoveredRec(bool hovered)
{
    // Descendants get the bit as well, so their getHoverAnim() pulses together with the hovered
    // ancestor.
    setFlagBits(eWidgetFlags::Hovered, hovered);
    for (const sChild& child : mChildren)
        child.widget->setHoveredRec(hovered);
}

void cWidget::setMaterial(cGuiMaterial* material)
{
    mMaterial = material;
}

void cWidget::setMaterial(const char* name)
{
    cGuiManager* manager = cGuiManager::mSingleton;
    // Without a manager the widget loses the material it had and uses the global one.
    setMaterial(manager ? manager->loadResource<cGuiMaterial>(name, false) : nullptr);
}

cGuiMaterial* cWidget::_getMaterialToUse() const
{
    // Chosen anew at each call, so a changed global material reaches every widget that has none of
    // its own.
    return mMaterial ? mMaterial.get() : msMaterial.get();
}

void cWidget::setGlobalMaterial(cGuiMaterial* material)
{
    msMaterial = material;
}

void cWidget::setGlobalMaterial(const char* name)
{
    cGuiManager* manager = cGuiManager::mSingleton;
    setGlobalMaterial(manager ? manager->loadResource<cGuiMaterial>(name, false) : nullptr);
}

bool WidgetEventHandler_ReturnTrue(cWidget*, sGuiEvent&)
{
    return true;
}

} // namespace Tovk
