/*
 * Maintains the widget tree: each parent owns its children in mChildren, sorted by ascending z,
 * with equal z in order of insertion. _insertChild keeps that order for both adding and
 * reordering, so mZOrder must not be changed behind its back. Each record also carries a copy of
 * the child's tag, which the tag searches read and setTag keeps in step.
 */
#include "Core/gui/widgets/cWidget.h"

#include <algorithm>
#include <climits>

namespace Tovk
{

void cWidget::addChild(cWidget* child, int z)
{
    if (z == kTopZOrder)
        z = topZOrder();
    _insertChild(child, z);
    child->mParent = this;
}

void cWidget::addChild(cWidget* child, int z, long long tag)
{
    // The tag is set first because _insertChild copies it into the record.
    child->mTag = tag;
    addChild(child, z);
}

int cWidget::topZOrder() const
{
    // The sum is done in long long so that highest + 1 cannot overflow. With no counted children
    // the result is kTopZOrderFloor + 1.
    long long highest = kTopZOrderFloor;
    for (const sChild& record : mChildren)
        if (!(record.widget->mFlags & eWidgetFlags::NotInTopOrder))
            highest = std::max(highest, static_cast<long long>(record.widget->mZOrder));
    // A sibling already at the largest z would make one more overflow: the new child shares its z
    // and, being inserted after it, still lies above it.
    return static_cast<int>(std::min(highest + 1, static_cast<long long>(INT_MAX)));
}

void cWidget::_insertChild(cWidget* child, int z)
{
    sChild record{shared_ptr<cWidget>(child), child->mTag};
    // Stopping at the first larger z puts the child after its equals: 5 inserted into 0, 5, 9 goes
    // just before the 9.
    const auto place = std::find_if(mChildren.begin(), mChildren.end(),
                                    [z](const sChild& other) { return other.widget->mZOrder > z; });
    mChildren.insert(place, std::move(record));
    child->mZOrder = z;
}

void cWidget::removeChild(cWidget* child)
{
    const auto found = std::find_if(mChildren.begin(), mChildren.end(),
                                    [child](const sChild& record) { return record.widget.get() == child; });
    if (found == mChildren.end())
        return;
    // The parent link is cleared before the erase, which may destroy the child.
    child->mParent = nullptr;
    mChildren.erase(found);
}

void cWidget::removeChildByTag(long long tag)
{
    if (cWidget* child = getChildByTag(tag))
        removeChild(child);
}

void cWidget::removeAllChildren()
{
    for (const sChild& record : mChildren)
        record.widget->mParent = nullptr;
    // The list is emptied before the children are released, so code run by their destruction finds
    // no half-cleared mChildren.
    std::vector<sChild> dropped;
    dropped.swap(mChildren);
}

void cWidget::removeFromParent()
{
    if (mParent)
        mParent->removeChild(this);
}

void cWidget::reorderChild(cWidget* child, int z)
{
    const auto found = std::find_if(mChildren.begin(), mChildren.end(),
                                    [child](const sChild& record) { return record.widget.get() == child; });
    if (found == mChildren.end())
        return;
    // Without this hold, the erase could destroy the child before it is inserted again.
    const shared_ptr<cWidget> hold(child);
    mChildren.erase(found);
    _insertChild(child, z);
}

void cWidget::setTag(long long tag)
{
    mTag = tag;
    if (!mParent)
        return;
    for (sChild& record : mParent->mChildren)
        if (record.widget.get() == this)
        {
            record.tag = tag;
            return;
        }
}

cWidget* cWidget::getChildByTag(long long tag) const
{
    for (const sChild& record : mChildren)
        if (record.tag == tag)
            return record.widget.get();
    return nullptr;
}

cWidget* cWidget::getChildByTagRec(long long tag) const
{
    // Direct children are tried before any deeper level; after that the search goes depth first.
    if (cWidget* direct = getChildByTag(tag))
        return direct;
    for (const sChild& record : mChildren)
        if (cWidget* found = record.widget->getChildByTagRec(tag))
            return found;
    return nullptr;
}

} // namespace Tovk
