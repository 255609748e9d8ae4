/*
 * Follows a tap from touch begin to touch end, changes the checked state and draws the matching
 * rectangle of one image. Touches and the confirm key both go through toggle(), which raises
 * mOnChanged; setChecked() changes state silently and clears the rest of the group. The rectangles
 * given at construction also fix the content size that isInside() tests against.
 */
#include "Core/gui/widgets/cCheckbox.h"

#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/widgets/WidgetResources.h"
#include "Core/object/cClassRegistration.h"

#include <algorithm>

namespace Tovk
{

cCheckbox::cCheckbox()
{
    init();
}

cCheckbox::cCheckbox(const char* image, const sGuiRectangle& unchecked, const sGuiRectangle& checked)
{
    init();
    if (image)
        mImage = GuiWidgetImage(image);
    setRectangles(unchecked, checked);
}

cCheckbox::cCheckbox(cImage* image, const sGuiRectangle& unchecked, const sGuiRectangle& checked)
    : mImage(image)
{
    init();
    setRectangles(unchecked, checked);
}

void cCheckbox::init()
{
    setAnchorPoint({0.5f, 0.5f});
    mGroup = kNoGroup;
    mChecked = false;
    mPressed = false;
    setStateEnabled(eWidgetFlags::Focusable, true);
}

void cCheckbox::setRectangles(const sGuiRectangle& unchecked, const sGuiRectangle& checked)
{
    mUncheckedRect = unchecked;
    mCheckedRect = checked;
    // Rectangles of 20x30 and 24x28 give 24x30, so the tap area does not change with the state.
    // Each picture is still drawn at its own size from the lower-left corner.
    setContentSize({std::max(unchecked.width, checked.width), std::max(unchecked.height, checked.height)});
}

void cCheckbox::registerClass()
{
    Reflect::begin();
}

void cCheckbox::setChecked(bool checked)
{
    mChecked = checked;
    // Only direct children of the same parent form a group, so the same id under another parent is
    // independent. Unchecking leaves the others alone, which means a group can end up with none
    // checked.
    if (!checked || mGroup == kNoGroup || !getParent())
        return;
    for (const sChild& sibling : getParent()->getChildren())
    {
        cCheckbox* other = dyn_cast<cCheckbox>(sibling.widget.get());
        // The field is written directly: siblings raise no mOnChanged and do not search the group
        // again.
        if (other && other != this && other->mGroup == mGroup)
            other->mChecked = false;
    }
}

bool cCheckbox::isInside(const sGuiVec2& point) const
{
    const sGuiVec2 size = getContentSize();
    return point.x >= 0.0f && point.y >= 0.0f && point.x <= size.x && point.y <= size.y;
}

void cCheckbox::toggle()
{
    // Tapping a grouped box that is already checked leaves it checked but still raises mOnChanged,
    // so handlers cannot take the event as proof of a change.
    if (mGroup != kNoGroup)
        setChecked(true);
    else
        mChecked = !mChecked;
    mOnChanged.raiseNow(this);
}

bool cCheckbox::handleEvent(sGuiEvent& event)
{
    switch (event.type)
    {
    case eGuiEventType::TouchBegin:
        if (!isInside(convertToNodeSpace({event.getFloat(1), event.getFloat(2)})))
            return false;
        mPressed = true;
        return true;
    case eGuiEventType::TouchEnd:
        // Touch ids are not compared: any touch ending on it completes the tap.
        if (!mPressed)
            return false;
        // Cleared before the hit test, so a touch that ends outside abandons the tap.
        mPressed = false;
        if (!isInside(convertToNodeSpace({event.getFloat(1), event.getFloat(2)})))
            return false;
        toggle();
        return true;
    case eGuiEventType::KeyDown:
        if (event.getInt(0) != eGuiKey::Confirm || !isStateEnabled(eWidgetFlags::Focused))
            return false;
        toggle();
        return true;
    default:
        return false;
    }
}

void cCheckbox::draw(cGuiRenderer* renderer)
{
    if (!mImage)
        return;
    const sGuiRectangle& shown = mChecked ? mCheckedRect : mUncheckedRect;
    const float w = float(mImage->getWidth());
    const float h = float(mImage->getHeight());
    const float u0 = shown.x / w;
    const float u1 = (shown.x + shown.width) / w;
    // Image rows count downwards while GUI y grows upwards: the bottom edge shows the lower row.
    const float vBottom = (shown.y + shown.height) / h;
    const float vTop = shown.y / h;
    // Each row is x, y, u, v, matching the format flags of the draw call. For a rectangle at (0,
    // 0) of 32x32 in a 64x64 image, u runs from 0 to 0.5, the bottom edge has v 0.5 and the top
    // edge v 0.
    float strip[4][4] = {{0.0f, 0.0f, u0, vBottom},
                         {shown.width, 0.0f, u1, vBottom},
                         {0.0f, shown.height, u0, vTop},
                         {shown.width, shown.height, u1, vTop}};
    const sGuiColor3f color = getColor();
    // This draw overload takes vertices only, so material, image and colour have to be set on the
    // renderer beforehand.
    renderer->setMaterial(_getMaterialToUse(), false);
    renderer->setLayerImage(0, mImage.get());
    renderer->setColor(color.r, color.g, color.b, getOpacity());
    renderer->draw(eGuiPrimitive::Quads, strip, 4, eGuiVertexFormat::Position | eGuiVertexFormat::TexCoord0);
}

} // namespace Tovk
