/*
 * Moves a focus among the widgets below the cursor's parent and marks the focused one with a
 * colour pulse. handleEvent maps keys and controller buttons to a direction or a selection, offers
 * them to the focused widget and moves the focus only if a direction is declined. update picks a
 * new focus when the current widget no longer qualifies, and keeps the cursor beside it. Which
 * widgets qualify is found by sending a probe event through a front-to-back walk of the tree.
 * Focus and pulse change together in setFocusedWidgetNow, which needs mControllerPresent to be
 * set.
 */
#include "Game/Gui/cCursor.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiEase.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/geometry/sGuiRectangle.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/object/cClassRegistration.h"
#include "Core/shell/ControllerDispatcher.h"

#include <cmath>

using namespace Tovk;

namespace
{

// Both flags are needed: a hidden or inactive widget is left out of the walks together with its
// whole subtree.
constexpr unsigned kRoutable = eWidgetFlags::Visible | eWidgetFlags::Active;

sGuiVec2 worldCentre(cWidget* widget)
{
    return widget->convertToWorldSpace(widget->getContentSize() * 0.5f);
}

// Built from two opposite corners only, so for a rotated widget it is not the full bounding box.
sGuiRectangle worldRectangle(cWidget* widget)
{
    const sGuiVec2 size = widget->getContentSize();
    const sGuiVec2 a = widget->convertToWorldSpace({0.0f, 0.0f});
    const sGuiVec2 b = widget->convertToWorldSpace(size);
    return RectangleFromTwoPoints(a.x, a.y, b.x, b.y);
}

sGuiVec2 windowSize()
{
    cGuiManager* gui = cGuiManager::mSingleton;
    return gui ? gui->getWindowSize() : sGuiVec2{};
}

// The y axis points up, so Up is +1. Select has no direction and gives a zero vector.
sGuiVec2 directionOf(cCursor::eEventType kind)
{
    switch (kind)
    {
    case cCursor::Left:
        return {-1.0f, 0.0f};
    case cCursor::Right:
        return {1.0f, 0.0f};
    case cCursor::Up:
        return {0.0f, 1.0f};
    case cCursor::Down:
        return {0.0f, -1.0f};
    default:
        return {0.0f, 0.0f};
    }
}

sGuiColor3f scaled(const sGuiColor3f& colour, float factor)
{
    return {colour.r * factor, colour.g * factor, colour.b * factor};
}

cGuiFiniteTimeAction* colourTween(const sGuiColor3f& target)
{
    return new cGuiEaseInOut(cCursor::kPulseEaseRate,
                             GuiLinearTo(cCursor::kPulseSeconds, cWidget::getPropertyColor(), target,
                                         eGuiEaseFunction::Linear, 0.0f));
}

} // namespace

cCursor::cCursor()
{
    setAnchorPoint({0.5f, 0.5f});
    setStateEnabled(eWidgetFlags::Layout | eWidgetFlags::NotInTopOrder, true);
    mControllerPresent = controllerConnected();
    schedule(this, &cCursor::update, 0.0f, false);
}

// The focus handler is cleared only if it is still this cursor, so that one installed since then
// stays in place.
cCursor::~cCursor()
{
    if (cGuiManager* gui = cGuiManager::mSingleton; gui && gui->getFocusHandler() == this)
        gui->setFocusHandler(nullptr);
}

void cCursor::registerClass()
{
    Reflect::begin();
}

bool cCursor::controllerConnected()
{
    shell::ControllerDispatcher* controllers = shell::ControllerDispatcher::sharedControllerDispatcher();
    return controllers && controllers->getControllerCount() > 0;
}

// Nothing is drawn here; the image set by setImage only determines the content size.
void cCursor::draw(cGuiRenderer*) {}

// Returns false for events the cursor has no use for. On an unknown code isDown may already be
// written while kind is untouched, so callers should read both only after true.
bool cCursor::mapEvent(const sGuiEvent& event, eEventType& kind, bool& isDown)
{
    struct sMapping
    {
        int code;
        eEventType kind;
    };
    static constexpr sMapping kKeys[] = {
        {eGuiKey::Left, Left}, {eGuiKey::Right, Right},    {kKeyUp, Up},
        {kKeyDown, Down},      {eGuiKey::Confirm, Select},
    };
    static constexpr sMapping kButtons[] = {
        {kButtonLeft, Left}, {kButtonRight, Right},   {kButtonUp, Up},
        {kButtonDown, Down}, {kButtonSelect, Select},
    };

    const sMapping* table = nullptr;
    int code = 0;
    switch (event.type)
    {
    case eGuiEventType::KeyDown:
    case eGuiEventType::KeyUp:
        table = kKeys;
        // Key events carry their code in integer 0, controller button events in integer 1.
        code = event.getInt(0);
        isDown = event.type == eGuiEventType::KeyDown;
        break;
    case eGuiEventType::ControllerButtonDown:
    case eGuiEventType::ControllerButtonUp:
        table = kButtons;
        code = event.getInt(1);
        isDown = event.type == eGuiEventType::ControllerButtonDown;
        break;
    default:
        return false;
    }
    // The 5 is the length of both tables; a mapping added to either one has to keep the two
    // lengths and this bound equal.
    for (int i = 0; i < 5; ++i)
        if (table[i].code == code)
        {
            kind = table[i].kind;
            return true;
        }
    return false;
}

bool cCursor::handleEvent(sGuiEvent& event)
{
    if (!mEnabled || event.type >= kFirstUnhandledEventType)
        return false;
    eEventType kind = Select;
    bool isDown = false;
    if (mapEvent(event, kind, isDown))
        return handleEvent(event, kind, isDown);
    if (event.type == eGuiEventType::ControllerConnected ||
        event.type == eGuiEventType::ControllerDisconnected)
    {
        // The dispatcher is asked again rather than trusting the event type, since another
        // controller may still be connected after one leaves.
        mControllerPresent = controllerConnected();
        cWidget* requested = mRequestedWidget.get();
        setFocusedWidgetNow(mControllerPresent ? requested : nullptr);
    }
    return false;
}

// The focused widget is checked again before it gets the event, because it may have been hidden,
// covered or moved off screen since it took the focus.
bool cCursor::passToFocused(sGuiEvent& event)
{
    cWidget* focused = mFocusedWidget.get();
    if (focused && isWidgetFocusable(focused, true))
        return focused->_handleEvent(event);
    return false;
}

// Mapped events are consumed even when nothing reacts to them. Releases and selections are only
// offered to the focused widget; they never move the focus.
bool cCursor::handleEvent(sGuiEvent& event, eEventType kind, bool isDown)
{
    if (!isDown || kind == Select)
    {
        passToFocused(event);
        return true;
    }
    // A widget that uses the direction itself (a slider) keeps the focus.
    if (passToFocused(event))
        return true;
    // Checked after the event was passed on, since moveFocus uses the focused widget without a
    // null test.
    if (!mFocusedWidget.get())
        return true;
    moveFocus(kind);
    return true;
}

// Scores the other candidates and focuses the lowest score; if none qualifies, the focus stays.
// Requires a focused widget.
void cCursor::moveFocus(eEventType kind)
{
    cWidget* focused = mFocusedWidget.get();
    std::vector<cWidget*> candidates;
    if (getParent())
        collectFocusable(candidates, getParent());

    const sGuiRectangle from = worldRectangle(focused);
    const sGuiVec2 fromCentre = worldCentre(focused);
    const sGuiVec2 direction = directionOf(kind);
    const float diagonal = windowSize().length();

    cWidget* best = nullptr;
    float bestScore = kNoScore;
    for (cWidget* candidate : candidates)
    {
        if (candidate == focused)
            continue;
        const sGuiRectangle to = worldRectangle(candidate);
        const sGuiVec2 centre = worldCentre(candidate);
        sGuiVec2 p, q;
        GetNearestPoints(from, to, p, q);
        const float gap = (p - q).length();
        sGuiVec2 towards = q - p;
        // Touching or overlapping rectangles have nearest points too close together to give a
        // direction, so the line between the centres is used instead.
        if (towards.length() < kTouchingGap)
            towards = centre - fromCentre;
        towards.normalize();
        // Dividing by the window diagonal makes the limit independent of resolution: a gap of 100
        // in an 800 x 600 window, whose diagonal is 1000, is 0.1.
        const float relativeGap = gap / diagonal;
        const float k = direction.x * towards.x + direction.y * towards.y;
        // The negated comparisons also reject NaN, which a zero diagonal can produce. The
        // direction limit must not be negative, because the score divides by the root of k.
        if (!(relativeGap < kMaxRelativeGap) || !(k > kMinDirectionDot))
            continue;
        // Widgets off the axis cost more: a relative gap of 0.1 scores 0.1 straight ahead (k = 1)
        // and 0.125 at k = 0.64. The weighted distance between centres is then added.
        const float score =
            relativeGap / std::sqrt(k) + (centre - fromCentre).length() * kCentreDistanceWeight;
        if (score < bestScore)
        {
            bestScore = score;
            best = candidate;
        }
    }
    if (best)
        setFocusedWidgetNow(best);
}

// Only records the request. The focus itself changes when a controller event arrives and
// handleEvent reads the request.
void cCursor::setFocusedWidget(cWidget* widget, bool flag)
{
    mRequestedWidget = widget;
    mRequestFlag = flag;
}

void cCursor::setEnabled(bool enabled)
{
    mEnabled = enabled;
    if (enabled)
        mControllerPresent = controllerConnected();
    else
        setFocusedWidget(nullptr, false);
}

void cCursor::setFocusedWidgetNow(cWidget* widget)
{
    // Without a controller the widget is just remembered, ready to be focused once one connects.
    if (!mControllerPresent)
    {
        mRequestedWidget = widget;
        return;
    }
    // The old pulse has to end before a new one starts. If the same widget were focused again
    // without this, startAnimRec would save a pulsing colour as the original.
    if (cWidget* focused = mFocusedWidget.get())
    {
        focused->setStateEnabled(eWidgetFlags::Focused, false);
        stopAnimRec(focused);
        mSavedColours.clear();
    }
    mFocusedWidget = widget;
    if (widget)
    {
        widget->setStateEnabled(eWidgetFlags::Focused, true);
        startAnimRec(widget);
        mLastFocusPoint = worldCentre(widget);
    }
}

void cCursor::setImage(const char* name)
{
    cGuiManager* gui = cGuiManager::mSingleton;
    setImage(gui ? gui->loadResource<cImage>(name, false) : nullptr);
}

void cCursor::setImage(cImage* image)
{
    mImage = image;
    if (image)
        setContentSize({static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight())});
}

bool cCursor::isOnScreen(cWidget* widget)
{
    const sGuiVec2 centre = worldCentre(widget);
    const sGuiVec2 window = windowSize();
    return centre.x >= 0.0f && centre.x <= window.x && centre.y >= 0.0f && centre.y <= window.y;
}

bool cCursor::entersWalk(const cWidget* widget)
{
    return (widget->getFlags() & kRoutable) == kRoutable;
}

// Follows the order in which an event would travel: children with z order 0 and up from the front,
// the widget itself, then the children behind it. Returns 1 when the target is reached, -1 when
// another widget takes the probe first, and 0 when this subtree does neither. A dialog that takes
// the probe in front of a menu thus gives -1 for the menu's buttons.
int cCursor::routeProbe(cWidget* at, cWidget* target)
{
    const auto& children = at->getChildren();
    int i = static_cast<int>(children.size()) - 1;
    // Relies on the children being sorted by rising z order. The index is kept, so the second loop
    // continues with the negative ones.
    for (; i >= 0 && children[i].widget->getZOrder() >= 0; --i)
    {
        cWidget* child = children[i].widget.get();
        if (entersWalk(child))
            if (int result = routeProbe(child, target))
                return result;
    }
    // The target is tested before it is probed, so a target that takes events itself still counts
    // as reached.
    if (at == target)
        return 1;
    sGuiEvent probe;
    probe.type = kProbeEventType;
    if (at->_handleEvent(probe))
        return -1;
    for (; i >= 0; --i)
    {
        cWidget* child = children[i].widget.get();
        if (entersWalk(child))
            if (int result = routeProbe(child, target))
                return result;
    }
    return 0;
}

bool cCursor::canGetEvents(cWidget* widget)
{
    cGuiManager* gui = cGuiManager::mSingleton;
    cWidget* root = gui ? gui->getRootWidget() : nullptr;
    if (!root || !widget || !entersWalk(root))
        return false;
    return routeProbe(root, widget) == 1;
}

// The cheap flag and position tests come first; canGetEvents may walk the tree from the root.
bool cCursor::isWidgetFocusable(cWidget* widget, bool requireOnScreen)
{
    if (!widget || !widget->isVisibleRec() || !widget->isActiveRec())
        return false;
    if ((widget->getFlags() & eWidgetFlags::Focusable) == 0)
        return false;
    if (requireOnScreen && !isOnScreen(widget))
        return false;
    return canGetEvents(widget);
}

// Walks in the same order as routeProbe, so the list runs from front to back. True means that a
// widget took the probe: the callers up the recursion stop too, as nothing behind it can get
// events.
bool cCursor::collectFocusable(std::vector<cWidget*>& list, cWidget* widget)
{
    const auto& children = widget->getChildren();
    int i = static_cast<int>(children.size()) - 1;
    for (; i >= 0 && children[i].widget->getZOrder() >= 0; --i)
    {
        cWidget* child = children[i].widget.get();
        if (entersWalk(child) && collectFocusable(list, child))
            return true;
    }
    if (entersWalk(widget))
    {
        // Added before its own probe, so a widget that blocks those behind it can still be
        // focused.
        if ((widget->getFlags() & eWidgetFlags::Focusable) != 0 && isOnScreen(widget))
            list.push_back(widget);
        sGuiEvent probe;
        probe.type = kProbeEventType;
        if (widget->_handleEvent(probe))
            return true;
    }
    for (; i >= 0; --i)
    {
        cWidget* child = children[i].widget.get();
        if (entersWalk(child) && collectFocusable(list, child))
            return true;
    }
    return false;
}

// Saves and pulses the colour of the widget and its whole subtree. Both ends of the pulse are
// scaled from the saved colour, not from the start colour set here.
void cCursor::startAnimRec(cWidget* widget)
{
    const sGuiColor3f saved = widget->getColor();
    mSavedColours[widget] = saved;
    widget->setColor({kPulseStart, kPulseStart, kPulseStart});
    auto* pulse =
        new cGuiSequence(colourTween(scaled(saved, kPulseLow)), colourTween(scaled(saved, kPulseHigh)),
                         static_cast<cGuiFiniteTimeAction*>(nullptr));
    widget->runAction(kFocusActionTag, new cGuiRepeatForever(pulse));
    for (const cWidget::sChild& child : widget->getChildren())
        startAnimRec(child.widget.get());
}

void cCursor::stopAnimRec(cWidget* widget)
{
    widget->stopActionByTag(kFocusActionTag);
    // A child added after the pulse began has no saved colour and keeps the one it has.
    if (auto saved = mSavedColours.find(widget); saved != mSavedColours.end())
        widget->setColor(saved->second);
    for (const cWidget::sChild& child : widget->getChildren())
        stopAnimRec(child.widget.get());
}

cWidget* cCursor::chooseFocus()
{
    std::vector<cWidget*> candidates;
    if (getParent())
        collectFocusable(candidates, getParent());
    if (candidates.empty())
        return nullptr;
    // Read from the back of the list, so if several widgets ask for the default focus, the one
    // furthest behind wins.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
        if (((*it)->getFlags() & eWidgetFlags::DefaultFocus) != 0)
            return *it;
    cWidget* nearest = candidates.front();
    float nearestDistance = kNoScore;
    for (cWidget* candidate : candidates)
    {
        const float distance = worldCentre(candidate).distance(mLastFocusPoint);
        // The strict comparison leaves a tie with the widget nearer the front.
        if (distance < nearestDistance)
        {
            nearestDistance = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

void cCursor::followFocus(float dt)
{
    cWidget* focused = mFocusedWidget.get();
    mBobAngle += dt * kBobRate;
    mLastFocusPoint = worldCentre(focused);
    const sGuiVec2 size = focused->getContentSize();
    // Selects the edge on the right of the screen: a negative x scale mirrors the widget, which
    // puts its local x = 0 there.
    const float edge = focused->getScaleXY().x < 0.0f ? 0.0f : size.x;
    sGuiVec2 place = focused->convertToWorldSpace({edge, size.y * 0.5f});
    // Positions are relative to the parent, so the world point is converted before the sideways
    // bob is added.
    if (cWidget* parent = getParent())
        place = parent->convertToNodeSpace(place);
    place.x += kBobAmplitude * std::sin(mBobAngle);
    setPosition(place);
}

void cCursor::update(float dt)
{
    if ((getFlags() & kRoutable) != kRoutable || !mEnabled || !mControllerPresent)
        return;
    cWidget* focused = mFocusedWidget.get();
    // Being on screen is not required here, so a focused widget that scrolls out keeps the focus,
    // though passToFocused sends it nothing meanwhile.
    if (!focused || !isWidgetFocusable(focused, false))
        setFocusedWidgetNow(chooseFocus());
    // Read again because chooseFocus may have found no widget, and followFocus needs one.
    if (mFocusedWidget.get())
        followFocus(dt);
}
