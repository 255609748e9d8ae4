/*
 * Draws a level bar as three textured quads from one picture in a single renderer call. The
 * setters store clamped shares, fillWidth turns a share into frame units, and draw cuts both fills
 * to that width. The frame comes first, then the next level, then the current one, so the gain
 * shows as the part that sticks out.
 */
#include "Game/Gui/cSliderUpgrade.h"

#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/render/sGuiRenderQuad.h"
#include "Core/gui/widgets/WidgetResources.h"
#include "Core/gui/widgets/eWidgetFlags.h"

#include <algorithm>

using namespace Tovk;

cSliderUpgrade::cSliderUpgrade()
{
    init();
}

cSliderUpgrade::cSliderUpgrade(const char* image, const sGuiRectangle& frame, const sGuiRectangle& fill,
                               const sGuiRectangle& nextFill)
    : mFrameRect(frame), mFillRect(fill), mNextFillRect(nextFill)
{
    init();
    if (image)
        mPicture = GuiWidgetImage(image);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({frame.width, frame.height});
}

cSliderUpgrade::~cSliderUpgrade() = default;

void cSliderUpgrade::init()
{
    mValue = 0.0f;
    mNextUpgradeValue = 0.0f;
    mBaseBorder = 0.0f;
    // The focus cursor may rest on the bar.
    setStateEnabled(eWidgetFlags::Focusable, true);
}

void cSliderUpgrade::setValue(float value)
{
    mValue = std::clamp(value, 0.0f, 1.0f);
}

void cSliderUpgrade::setNextUpgradeValue(float value)
{
    mNextUpgradeValue = std::clamp(value, 0.0f, 1.0f);
}

// With a frame of 200 and a border of 10, the values 0, 0.5 and 1 give 10, 100 and 190: an empty
// bar still shows the border's width, and a full one stops a border short of the frame's end.
float cSliderUpgrade::fillWidth(float value) const
{
    return mBaseBorder + value * (mFrameRect.width - 2.0f * mBaseBorder);
}

void cSliderUpgrade::draw(cGuiRenderer* renderer)
{
    // The width check also protects the division by the frame's width in the fill lambda below.
    if (!mPicture || mFrameRect.width <= 0.0f)
        return;
    const float w = float(mPicture->getWidth());
    const float h = float(mPicture->getHeight());
    if (w <= 0.0f || h <= 0.0f)
        return;
    const float top = (getContentSize().y - mFrameRect.height) * 0.5f;
    const sGuiRectangle& f = mFrameRect;
    // A fill is cut to its share of the frame, not stretched.
    const auto fill = [&](const sGuiRectangle& r, float value)
    {
        // Scales the frame's share to the fill's own rectangle: a fill 180 wide in a frame of 200
        // with 100 covered is cut to 90. The same width sets the quad's right edge and its right
        // texture coordinate.
        const float width = r.width * fillWidth(value) / mFrameRect.width;
        return sGuiRenderQuad{0.0f,  0.0f,     r.x / w,           r.y / h,
                              width, r.height, (r.x + width) / w, (r.y + r.height) / h};
    };
    sGuiRenderQuad quads[3] = {
        {0.0f, top, f.x / w, f.y / h, f.width, top + f.height, (f.x + f.width) / w, (f.y + f.height) / h},
        fill(mNextFillRect, mNextUpgradeValue),
        fill(mFillRect, mValue),
    };
    cGuiMaterial* material = _getMaterialToUse();
    renderer->setMaterial(material, false);
    renderer->draw(quads, 3, mPicture.get(), getColor(), getOpacity(), material, 0.0f);
}
