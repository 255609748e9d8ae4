/*
 * Computes the scale and position that map a design size onto the window, then converts the
 * corners of the window and the safe area into the layout's own space. Construction, the setters
 * and the window-changed event all run updateLayout(), which calls applyMode() first because the
 * corners depend on the transform it sets. Without a GUI manager the window counts as 0x0 and no
 * handler is added.
 */
#include "Core/gui/widgets/cDockLayout.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/object/cClassRegistration.h"

namespace Tovk
{

cDockLayout::cDockLayout()
{
    if (const cGuiManager* manager = cGuiManager::mSingleton)
        mBaseVirtualSize = manager->getWindowSize();
    init();
}

cDockLayout::cDockLayout(eDockLayout::Enum mode, const sGuiVec2& baseVirtualSize, bool useSafeArea)
    : mBaseVirtualSize(baseVirtualSize), mMode(mode), mUseSafeArea(useSafeArea)
{
    init();
}

void cDockLayout::init()
{
    setAnchorPoint({0.5f, 0.5f});
    updateLayout();
    setStateEnabled(eWidgetFlags::Active | eWidgetFlags::Layout | eWidgetFlags::LayoutRoot, true);
    if (cGuiManager* manager = cGuiManager::mSingleton)
        manager->mOnWindowChanged.addHandler(this, &cDockLayout::onWindowSizeChanged);
}

void cDockLayout::registerClass()
{
    Reflect::begin();
    Reflect::property("BaseVirtualSize", &cDockLayout::getBaseVirtualSize, &cDockLayout::setBaseVirtualSize);
    Reflect::property("ModeInt", &cDockLayout::getModeInt, &cDockLayout::setModeInt);
}

void cDockLayout::setup(eDockLayout::Enum mode, const sGuiVec2& baseVirtualSize, bool useSafeArea)
{
    mMode = mode;
    mBaseVirtualSize = baseVirtualSize;
    mUseSafeArea = useSafeArea;
    updateLayout();
}

void cDockLayout::setMode(eDockLayout::Enum mode)
{
    setModeInt(mode);
}

void cDockLayout::setModeInt(int mode)
{
    mMode = mode;
    updateLayout();
}

void cDockLayout::setBaseVirtualSize(const sGuiVec2& size)
{
    mBaseVirtualSize = size;
    updateLayout();
}

void cDockLayout::applyMode(float width, float height, float left, float right, float top, float bottom)
{
    const float vw = mBaseVirtualSize.x;
    const float vh = mBaseVirtualSize.y;
    // Ratios are window pixels per virtual unit, measured inside the insets. An 800x600 design in
    // a 1920x1080 window without insets gives 2.4 and 1.8; taking the smaller, 1.8, makes the
    // whole design fit.
    const float widthRatio = (width - left - right) / vw;
    const float heightRatio = (height - top - bottom) / vh;
    const float smaller = widthRatio < heightRatio ? widthRatio : heightRatio;
    switch (mMode)
    {
    case eDockLayout::Root:
    case eDockLayout::Unscaled:
    case eDockLayout::FixedSize:
        // These modes set no position, so one assigned by the owner or left by an earlier mode
        // stays in force.
        setScale(1.0f);
        break;
    case eDockLayout::FitHeight:
        setScale(heightRatio);
        setPosition({left, bottom});
        break;
    case eDockLayout::FitWidth:
        setScale(widthRatio);
        setPosition({left, bottom});
        break;
    case eDockLayout::FitBottom:
        setScale(smaller);
        setPosition({(width - vw * smaller) * 0.5f + (left - right) * 0.5f, bottom});
        break;
    case eDockLayout::FitBottomLeft:
        setScale(smaller);
        setPosition({left, bottom});
        break;
    case eDockLayout::FitCenter:
        setScale(smaller);
        // Half the inset difference moves the centre from the window to the safe area. With the
        // 800x600 design at 1.8 in a 1920x1080 window and insets of 100 left and 20 right, x = 240
        // + 40 = 280, leaving 180 free on each side of the safe width.
        setPosition({(width - vw * smaller) * 0.5f + (left - right) * 0.5f,
                     (height - vh * smaller) * 0.5f + (bottom - top) * 0.5f});
        break;
    case eDockLayout::FitWidthCenter:
        setScale(widthRatio);
        // The leftover height can be negative: a 1920x1200 design in a 1920x1080 window without
        // insets has scale 1 and y = -60, cutting off 60 at the top and bottom.
        setPosition({left, bottom + (height - vh * widthRatio) * 0.5f});
        break;
    default:
        // An unknown mode keeps its scale and position; the corners still follow the window.
        break;
    }
}

void cDockLayout::updateLayout()
{
    const cGuiManager* manager = cGuiManager::mSingleton;
    sGuiVec2 window = manager ? manager->getWindowSize() : sGuiVec2{};
    sGuiVec4 insets;
    if (manager && mUseSafeArea)
        insets = manager->getSafeAreaInsets();
    // Replaces the centre anchor from init(), because applyMode() computes positions for the
    // lower-left corner.
    setAnchorPoint({0.0f, 0.0f});
    applyMode(window.x, window.y, insets.x, insets.y, insets.z, insets.w);
    // Swapped after applyMode(), so the corners below describe the design size without insets
    // instead of the real window.
    if (mMode == eDockLayout::FixedSize)
    {
        window = mBaseVirtualSize;
        insets = {};
    }
    // Must be read after applyMode() has set scale and position. With no transformed parent, scale
    // 1.8 and position (240, 0), a 1920x1080 window spans x from about -133 to 933 and y from 0 to
    // 600, so children can reach past the 800-wide design to the window edges.
    const sGuiTransform toNode = getWorldToNodeTransform();
    mSafeAreaMin = toNode.transform({insets.x, insets.w});
    mSafeAreaMax = toNode.transform({window.x - insets.y, window.y - insets.z});
    mWindowMin = toNode.transform({0.0f, 0.0f});
    mWindowMax = toNode.transform({window.x, window.y});
    // The content size is the safe area in virtual units, which can differ from the base virtual
    // size.
    setContentSize(mSafeAreaMax - mSafeAreaMin);
}

} // namespace Tovk
