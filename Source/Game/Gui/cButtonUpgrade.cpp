/*
 * Draws one rectangle of an image as a widget and turns touches and keys into left or right
 * events. The constructor takes the widget's size from that rectangle, and the heading and value
 * children are placed from this size when their text is first set, so the size should be final by
 * then. Touches are converted to the widget's own space, checked against its bounds and then
 * sorted into zones by sideFraction. Events that are not used here go on to cWidget.
 */
#include "Game/Gui/cButtonUpgrade.h"

#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/render/sGuiRenderQuad.h"
#include "Core/gui/widgets/WidgetResources.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/object/cClassRegistration.h"

namespace
{
constexpr Tovk::sGuiVec2 kHeaderTileSize{320.0f, 32.0f};
constexpr Tovk::sGuiVec2 kHeaderTileOffset{0.0f, 128.0f};
constexpr Tovk::sGuiVec2 kBottomCentre{0.5f, 0.0f};
constexpr float kHeaderBarDrop = 15.0f;   ///< Below the top edge.
constexpr float kHeaderLabelDrop = 12.0f; ///< Below the top edge.
constexpr float kValueDrop = 12.0f;       ///< Below the middle.
constexpr float kValueMaxWidth = 300.0f;
} // namespace

cButtonUpgrade::cButtonUpgrade() = default;

cButtonUpgrade::cButtonUpgrade(const char* image, const Tovk::sGuiRectangle& rect) : mImageRect(rect)
{
    // A null name leaves mImage empty: the widget keeps its size and its events, but draw has
    // nothing to show.
    if (image)
        mImage = Tovk::GuiWidgetImage(image);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({rect.width, rect.height});
}

cButtonUpgrade::~cButtonUpgrade() = default;

void cButtonUpgrade::registerClass()
{
    Reflect::begin();
}

void cButtonUpgrade::setHeaderText(const Tovk::cLocalizedString& text)
{
    const Tovk::sGuiVec2 size = getContentSize();
    // The bar and the label are created together, so testing the bar alone is enough to know that
    // mHeaderLabel exists further down.
    if (!mHeaderBar)
    {
        mHeaderBar = new Tovk::cAnimSprite(kHeaderImage, kHeaderTileSize);
        mHeaderBar->setUVOffset(kHeaderTileOffset);
        mHeaderBar->setAnchorPoint(kBottomCentre);
        mHeaderBar->setPosition({size.x * 0.5f, size.y - kHeaderBarDrop});
        addChild(mHeaderBar, 0);
        mHeaderLabel = new Tovk::cLabel(text, static_cast<Tovk::cFont*>(nullptr));
        mHeaderLabel->setAnchorPoint(kBottomCentre);
        mHeaderLabel->setPosition({size.x * 0.5f, size.y - kHeaderLabelDrop});
        addChild(mHeaderLabel, 0);
        return;
    }
    mHeaderLabel->setText(text);
}

void cButtonUpgrade::setValueText(const Tovk::cLocalizedString& text)
{
    if (mValueLabel)
    {
        mValueLabel->setText(text);
        return;
    }
    const Tovk::sGuiVec2 size = getContentSize();
    mValueLabel = new Tovk::cMultiLabel(text, kValueMaxWidth, static_cast<Tovk::cFont*>(nullptr));
    mValueLabel->setAnchorPoint(kBottomCentre);
    mValueLabel->setPosition({size.x * 0.5f, size.y * 0.5f - kValueDrop});
    addChild(mValueLabel, 0);
}

void cButtonUpgrade::draw(Tovk::cGuiRenderer* renderer)
{
    // Besides the missing image, this keeps the divisions by width and height below from dividing
    // by zero.
    if (!mImage || mImage->getWidth() == 0 || mImage->getHeight() == 0)
        return;
    const float w = float(mImage->getWidth());
    const float h = float(mImage->getHeight());
    // Centres the picture vertically if the widget's height was changed later: a height of 100
    // with a rectangle 64 high gives 18. Horizontally it starts at 0.
    const float y0 = (getContentSize().y - mImageRect.height) * 0.5f;
    // Corner positions are in widget units, texture coordinates are fractions of the image. In a
    // 512 x 256 image, a rectangle at (128, 64) of 256 x 64 gives u from 0.25 to 0.75 and v from
    // 0.25 to 0.5.
    Tovk::sGuiRenderQuad quad{0.0f,
                              y0,
                              mImageRect.x / w,
                              mImageRect.y / h,
                              mImageRect.width,
                              y0 + mImageRect.height,
                              (mImageRect.x + mImageRect.width) / w,
                              (mImageRect.y + mImageRect.height) / h};
    renderer->draw(&quad, 1, mImage.get(), getColor(), getOpacity(), _getMaterialToUse(), 0.0f);
}

bool cButtonUpgrade::contains(const Tovk::sGuiVec2& point) const
{
    const Tovk::sGuiVec2 size = getContentSize();
    return point.x >= 0.0f && point.y >= 0.0f && point.x <= size.x && point.y <= size.y;
}

// Maps the middle zone to 0..1. With a width of 300 and side zones of 60, x = 30 gives -30 / 180,
// about -0.17 (left), x = 150 gives 0.5, and x = 270 gives about 1.17 (right). The two zones
// together must be narrower than the widget, or the divisor is no longer positive.
float cButtonUpgrade::sideFraction(const Tovk::sGuiVec2& point) const
{
    return (point.x - mSideZoneWidth) / (getContentSize().x - 2.0f * mSideZoneWidth);
}

bool cButtonUpgrade::handleEvent(Tovk::sGuiEvent& event)
{
    switch (event.type)
    {
    case Tovk::eGuiEventType::TouchBegin:
    {
        const Tovk::sGuiVec2 point = convertToNodeSpace({event.getFloat(1), event.getFloat(2)});
        if (!contains(point))
            break;
        const float p = sideFraction(point);
        if (p < 0.0f || p > 1.0f)
            mSidePressed = true;
        // A touch in the middle zone is consumed as well, although it marks no side press.
        return true;
    }
    case Tovk::eGuiEventType::TouchEnd:
    case Tovk::eGuiEventType::TouchCancel:
    {
        const Tovk::sGuiVec2 point = convertToNodeSpace({event.getFloat(1), event.getFloat(2)});
        if (!mSidePressed || !contains(point))
            break;
        // The place where the touch ends selects the event. Ending in the middle zone raises
        // neither, yet still counts as handled.
        const float p = sideFraction(point);
        if (p < 0.0f)
            mOnLeft.raiseNow(this);
        else if (p > 1.0f)
            mOnRight.raiseNow(this);
        return true;
    }
    // Returning true for a used key also tells a cCursor that passed it on to leave the focus
    // where it is.
    case Tovk::eGuiEventType::KeyDown:
        if (!isStateEnabled(Tovk::eWidgetFlags::Focused))
            break;
        if (event.getInt(0) == Tovk::eGuiKey::Right)
        {
            mOnRight.raiseNow(this);
            return true;
        }
        if (event.getInt(0) == Tovk::eGuiKey::Left)
        {
            mOnLeft.raiseNow(this);
            return true;
        }
        break;
    default:
        break;
    }
    return cWidget::handleEvent(event);
}
