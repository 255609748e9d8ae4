#pragma once

#include "Core/gui/actions/cGuiAction.h"
#include "Core/gui/geometry/sGuiColor3f.h"
#include "Core/gui/geometry/sGuiTransform.h"
#include "Core/gui/geometry/sGuiVec2.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/eWidgetFlags.h"
#include "Core/object/cClassInfo.h"
#include "Core/object/cObject.h"
#include "Core/object/cProperty.h"
#include "Core/object/cProperty_sGuiColor3f.h"
#include "Core/object/cProperty_sGuiVec2.h"
#include "Core/object/cProperty_typed.h"
#include "Core/object/dyn_cast.h"
#include "Core/object/shared_ptr.h"
#include "Core/object/weak_ptr.h"
#include "Platform/FastDelegate.h"

#include <climits>
#include <vector>

namespace Tovk
{

class cFont;
class cGuiMaterial;
class cGuiRenderer;

/// A node of the GUI tree and the base of every widget. It owns its children, kept sorted by z order,
/// and carries a 2D transform, colour and opacity, a flag word, an optional material, an optional
/// event-handler delegate and its running actions. A widget whose last reference goes is not deleted
/// at once but at the next GUI update, so a handler may remove its own widget or that widget's parent.
class cWidget : public cObject
{
    TOVK_OBJECT(cWidget, cObject)

public:
    using tEventHandler = fastdelegate::FastDelegate2<cWidget*, sGuiEvent&, bool>;

    /// z order asking addChild for the top of the siblings.
    static constexpr int kTopZOrder = INT_MAX;
    /// The automatic top z order is at least one above this.
    static constexpr int kTopZOrderFloor = 1000;

    /// One entry of the child list; the tag is a copy of the child's own, kept equal by setTag.
    struct sChild
    {
        shared_ptr<cWidget> widget;
        long long tag = -1;
    };

    cWidget();
    ~cWidget() override;
    cWidget(const cWidget&) = delete;
    cWidget& operator=(const cWidget&) = delete;

    static void registerClass();

    /// Defers deletion to deleteUnreferencedWidgets().
    void deleteThis() override;
    /// Destroys the widgets whose last reference went, until no more are waiting.
    static void deleteUnreferencedWidgets();

    /// The widget itself; the base draws nothing.
    virtual void draw(cGuiRenderer* renderer);
    /// The widget and its subtree: children below z 0, the widget, then the others.
    virtual void drawHier(cGuiRenderer* renderer);
    /// The widget's own handler; true consumes the event. The base consumes nothing.
    virtual bool handleEvent(sGuiEvent& event);
    /// Routes an event through the subtree, topmost first; true once something consumed it.
    virtual bool handleEventHier(sGuiEvent& event);
    /// Told which state bits changed.
    virtual void onStateChanged(int changedBits, bool enabled);

    // Tree.
    void addChild(cWidget* child, int z);
    void addChild(cWidget* child, int z, long long tag);
    void removeChild(cWidget* child);
    void removeChildByTag(long long tag);
    void removeAllChildren();
    void removeFromParent();
    void reorderChild(cWidget* child, int z);
    long long getTag() const { return mTag; }
    void setTag(long long tag);
    cWidget* getParent() const { return mParent; }
    const std::vector<sChild>& getChildren() const { return mChildren; }
    int getChildCount() const { return static_cast<int>(mChildren.size()); }

    cWidget* getChildByTag(long long tag) const;
    cWidget* getChildByTagRec(long long tag) const;
    template <class T> T* getChildByTag(long long tag) const { return dyn_cast<T>(getChildByTag(tag)); }
    template <class T> T* getChildByTagRec(long long tag) const { return dyn_cast<T>(getChildByTagRec(tag)); }
    /// The child at that place of the z-ordered list; the caller keeps the index in range.
    template <class T> T* getChildByIndex(int index) const
    {
        return dyn_cast<T>(mChildren[static_cast<std::size_t>(index)].widget.get());
    }

    // Transform and appearance.
    sGuiVec2 getPosition() const { return mPosition; }
    void setPosition(const sGuiVec2& position);
    float getRotation() const { return mRotation; }
    /// Radians; positive turns the widget clockwise on screen.
    void setRotation(float rotation);
    float getScale() const { return mScale.x; }
    void setScale(float scale);
    sGuiVec2 getScaleXY() const { return mScale; }
    void setScaleXY(const sGuiVec2& scale);
    void setScaleX(float scale);
    void setScaleY(float scale);
    sGuiVec2 getContentSize() const { return mContentSize; }
    void setContentSize(const sGuiVec2& size);
    sGuiVec2 getAnchorPoint() const { return mAnchorPoint; }
    void setAnchorPoint(const sGuiVec2& anchor);
    sGuiVec2 getAnchorPointInPoints() const { return mAnchorInPoints; }

    float getOpacity() const { return mOpacity; }
    void setOpacity(float opacity) { mOpacity = opacity; }
    float getOpacityHier() const { return mOpacityHier; }
    void setOpacityHier(float opacity) { mOpacityHier = opacity; }
    /// OpacityHier of the widget times that of every ancestor.
    float getOpacityHierRec() const;
    sGuiColor3f getColor() const { return mColor; }
    void setColor(const sGuiColor3f& color) { mColor = color; }

    bool getVisible() const { return (mFlags & eWidgetFlags::Visible) != 0; }
    void setVisible(bool visible);
    bool getActive() const { return (mFlags & eWidgetFlags::Active) != 0; }
    void setActive(bool active);
    bool isVisibleRec() const;
    bool isActiveRec() const;
    int getZOrder() const { return mZOrder; }
    unsigned getFlags() const { return mFlags; }

    sGuiTransform getNodeToParentTransform();
    sGuiTransform getParentToNodeTransform();
    sGuiTransform getNodeToWorldTransform();
    sGuiTransform getWorldToNodeTransform();
    /// A window point in the widget's space, and back.
    sGuiVec2 convertToNodeSpace(const sGuiVec2& point);
    sGuiVec2 convertToWorldSpace(const sGuiVec2& point);
    /// As above, measured from the anchor point.
    sGuiVec2 convertToNodeSpaceAR(const sGuiVec2& point);
    sGuiVec2 convertToWorldSpaceAR(const sGuiVec2& point);
    /// Multiplies the renderer's current transform by the node-to-parent transform.
    void transform(cGuiRenderer* renderer);
    /// Applies transform() of every ancestor, root first, not of this widget.
    void transformAncestors(cGuiRenderer* renderer);

    // Materials and fonts.
    cGuiMaterial* getMaterial() const { return mMaterial.get(); }
    void setMaterial(cGuiMaterial* material);
    void setMaterial(const char* name);
    /// The widget's own material, else the global one.
    cGuiMaterial* _getMaterialToUse() const;
    static cFont* getGlobalFont() { return msFont.get(); }
    static cGuiMaterial* getGlobalMaterial() { return msMaterial.get(); }
    static void setGlobalFont(cFont* font);
    static void setGlobalFont(const char* name);
    static void setGlobalMaterial(cGuiMaterial* material);
    static void setGlobalMaterial(const char* name);

    /// Widgets made and not yet deleted, in the tree or out of it.
    static int getLiveCount() { return sLiveCount; }

    // Events, states, focus and hover.
    void setEventHandler(const tEventHandler& handler, cWeakPtrBase* owner);
    template <class T> void setEventHandler(T* object, bool (T::*method)(cWidget*, sGuiEvent&))
    {
        setEventHandler(tEventHandler(object, method), object);
    }
    /// A handler that stays until it is replaced.
    void setEventHandlerNonManaged(const tEventHandler& handler);
    /// The bound delegate when there is one (false once its owner died), else handleEvent().
    bool _handleEvent(sGuiEvent& event);
    /// Sets or clears state bits, telling onStateChanged the bits that change.
    void setStateEnabled(int bits, bool enable);
    bool isStateEnabled(int bits) const { return (mFlags & static_cast<unsigned>(bits)) != 0; }
    /// Hands the widget to the GUI manager's focus handler, when one is installed.
    void focus(bool flag);
    void handleHover(bool hovered);
    /// The manager's hover pulse while the widget is hovered, else 1.
    float getHoverAnim() const;

    // Actions and schedules.
    cGuiAction* runAction(cGuiAction* action);
    cGuiAction* runAction(int tag, cGuiAction* action);
    cGuiAction* runAction(const char* name, cGuiAction* action);
    cGuiAction* runAction(const char* name, int number, cGuiAction* action);
    /// Runs the first `count` actions of the list at once (as one group when there are several). The
    /// name and number only label the call.
    cGuiAction* _runActions(const char* name, int number, int count, cGuiAction** list);
    template <class... A> cGuiAction* runActions(cGuiAction* first, A*... rest)
    {
        cGuiAction* list[] = {first, rest...};
        return _runActions(nullptr, 0, static_cast<int>(sizeof...(A)) + 1, list);
    }
    template <class... A> cGuiAction* runActions(const char* name, int number, cGuiAction* first, A*... rest)
    {
        cGuiAction* list[] = {first, rest...};
        return _runActions(name, number, static_cast<int>(sizeof...(A)) + 1, list);
    }
    void stopAction(cGuiAction* action);
    void stopActionByTag(int tag);
    cGuiAction* getActionByTag(int tag) const;
    void stopAllActions();
    int getActionCount() const { return static_cast<int>(mActions.size()); }

    /// A periodic call on the GUI manager's schedule queue, with `object` as its weak target.
    template <class T> void schedule(T* object, void (T::*method)(float), float interval, bool paused)
    {
        scheduleCall(fastdelegate::FastDelegate1<float>(object, method), object, interval, paused);
    }
    template <class T> void unSchedule(T* object, void (T::*method)(float))
    {
        unScheduleCall(fastdelegate::FastDelegate1<float>(object, method));
    }
    void pauseSchedules(bool recursive);
    void resumeSchedules(bool recursive);

    // The registered properties, for the tweens.
    static cProperty_sGuiVec2* getPropertyPosition();
    static cProperty_sGuiVec2* getPropertyContentSize();
    static cProperty_sGuiVec2* getPropertyAnchorPoint();
    static cProperty_float* getPropertyRotation();
    static cProperty_float* getPropertyScale();
    static cProperty_sGuiVec2* getPropertyScaleXY();
    static cProperty_float* getPropertyOpacity();
    static cProperty_float* getPropertyOpacityHier();
    static cProperty_sGuiColor3f* getPropertyColor();
    static cProperty_bool* getPropertyVisible();
    static cProperty_bool* getPropertyActive();
    /// The first property of the class list with that name and T's property type; null when none.
    template <class T> static T* getPropertyStatic(const char* name);

    /// Widgets waiting for deletion.
    static std::vector<cWidget*> mUnreferencedWidgets;

private:
    void _insertChild(cWidget* child, int z);
    int topZOrder() const;
    /// The index of the sibling below `child`, which was at `index` before its handler ran.
    int indexBelow(int index, const cWidget* child) const;
    void markTransformStale() { mFlags |= eWidgetFlags::TransformStale; }
    void buildNodeToParent(sGuiTransform& t) const;
    void setFlagBits(unsigned bits, bool on);
    void setHoveredRec(bool hovered);
    void sweepFrameChanges();
    void _updateActions(float dt);
    void scheduleCall(const fastdelegate::FastDelegate1<float>& call, cWeakPtrBase* target, float interval,
                      bool paused);
    void unScheduleCall(const fastdelegate::FastDelegate1<float>& call);

    friend class cGuiManager;

    static shared_ptr<cFont> msFont;
    static shared_ptr<cGuiMaterial> msMaterial;
    static int sLiveCount; ///< Widgets live on the main thread only.

    shared_ptr<cGuiMaterial> mMaterial; ///< Null: the global material.
    float mRotation = 0.0f;             ///< Radians, clockwise on screen.
    sGuiVec2 mScale{1.0f, 1.0f};
    sGuiVec2 mPosition; ///< In the parent's space.
    unsigned mFlags = eWidgetFlags::Defaults;
    sGuiVec2 mAnchorInPoints; ///< Always anchor point times content size.
    sGuiVec2 mAnchorPoint;    ///< Fractions of the content size, 0..1.
    sGuiVec2 mContentSize;
    sGuiTransform mNodeToParent;          ///< Valid while NodeToParentStale is clear.
    sGuiTransform mParentToNode;          ///< Valid while ParentToNodeStale is clear.
    sGuiColor3f mColor{1.0f, 1.0f, 1.0f}; ///< Multiplier that subclasses apply when they draw.
    float mOpacity = 1.0f;                ///< Of the widget's own drawing.
    float mOpacityHier = 1.0f;            ///< Of the widget and its whole subtree.
    weak_ptr<cWeakPtrBase> mEventHandlerOwner;
    tEventHandler mEventHandler;
    int mZOrder = 0;               ///< Assigned on insertion into a parent.
    std::vector<sChild> mChildren; ///< Ascending z order; equal z in insertion order.
    std::vector<shared_ptr<cGuiAction>> mActions;
    cWidget* mParent = nullptr; ///< Not owning; null for a root or a detached widget.
    long long mTag = -1;
    bool mQueuedForDeletion = false; ///< In mUnreferencedWidgets, or in the batch being deleted.
    bool mUpdatingActions = false;   ///< Inside _updateActions: stopped actions are only cleared.
};

template <class T> T* cWidget::getPropertyStatic(const char* name)
{
    if (!mClassInfo || !name)
        return nullptr;
    // The class check keeps a property of the same name but another kind from being misread.
    for (cProperty* property : mClassInfo->getProperties())
        if (property->getName() == name)
            if (T* typed = dynamic_cast<T*>(property))
                return typed;
    return nullptr;
}

/// Consumes every event: bound to a widget, it blocks all input behind it.
bool WidgetEventHandler_ReturnTrue(cWidget* widget, sGuiEvent& event);

} // namespace Tovk
