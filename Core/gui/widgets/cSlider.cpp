#include "Core/gui/widgets/cSlider.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/widgets/WidgetResources.h"
#include "Core/object/cClassRegistration.h"

#include <algorithm>

namespace Tovk
{

cSlider::cSlider()
{
    init();
}

cSlider::cSlider(const char* image, const sGuiRectangle& base, const sGuiRectangle& thumb,
                 eSliderType::Enum type)
{
    init();
    if (image)
        mImage = GuiWidgetImage(image);
    setup(base, thumb, type);
}

cSlider::cSlider(cImage* image, const sGuiRectangle& base, const sGuiRectangle& thumb, eSliderType::Enum type)
    : mImage(image)
{
    init();
    setup(base, thumb, type);
}

void cSlider::init()
{
    setAnchorPoint({0.5f, 0.5f});
    mTouchId = -1;
    mValue = 0.0f;
    mStep = kDefaultStep;
    mBaseBorder = 0.0f;
    mTouchExtend = {};
    mRepeatDirection = 0;
    setStateEnabled(eWidgetFlags::Focusable, true);
    if (cGuiManager* manager = cGuiManager::mSingleton)
        manager->getWidgetStateQueue().schedule(this, &cSlider::update, 0.0f, false);
}

void cSlider::registerClass()
{
    cAttributes appearance;
    appearance.groupName = "Appearance";
    Reflect::begin();
    Reflect::property("Value", &cSlider::getValue, &cSlider::setValue, false, appearance);
    Reflect::property("TouchExtend", &cSlider::getTouchExtend, &cSlider::setTouchExtend);
}

void cSlider::setup(const sGuiRectangle& base, const sGuiRectangle& thumb, eSliderType::Enum type)
{
    mBaseRect = base;
    mThumbRect = thumb;
    mExtraRect = {};
    mType = type;
    setContentSize({base.width, base.height});
}

void cSlider::setExtraRect(int index, const sGuiRectangle& rect)
{
    if (index == 0)
        mThumbRect = rect;
    else if (index == 1)
        mExtraRect = rect;
    else
        return;
    const sGuiVec2 size = getContentSize();
    setContentSize({std::max(size.x, rect.width), std::max(size.y, rect.height)});
}

void cSlider::setValue(float value)
{
    mValue = std::clamp(value, 0.0f, 1.0f);
}

void cSlider::setImage(const char* name)
{
    mImage = name ? GuiWidgetImage(name) : nullptr;
}

void cSlider::startUpdate(int direction)
{
    mRepeatDirection = direction;
    mRepeatTimer = 0.0f;
    setValue(mValue + mStep * float(direction));
}

void cSlider::stopRepeat()
{
    mRepeatDirection = 0;
}

void cSlider::valueChangedByInput()
{
    setStateEnabled(eWidgetFlags::FrameChange1, true);
    mOnValueChanged.raiseNow(this);
}

void cSlider::changeEnded()
{
    setStateEnabled(eWidgetFlags::FrameChange0, true);
    mOnChangeEnded.raiseNow(this);
}

void cSlider::update(float dt)
{
    mRepeatTimer += dt;
    if (mRepeatTimer <= kRepeatDelay || mRepeatDirection == 0)
        return;
    setValue(mValue + dt * kRepeatSpeed * float(mRepeatDirection));
    valueChangedByInput();
}

bool cSlider::isInside(const sGuiVec2& point) const
{
    float left = mTouchExtend.x;
    float right = mTouchExtend.y;
    float top = mTouchExtend.z;
    const float bottom = mTouchExtend.w;
    // The thumb sticks out of the track's ends by half its width, and out of its top.
    if (mType == eSliderType::Thumb)
    {
        const float half = mThumbRect.width * 0.5f;
        left = std::max(left, half);
        right = std::max(right, half);
        top = std::max(top, half);
    }
    else if (mType == eSliderType::FillThumb)
        left = std::max(left, mExtraRect.width * 0.5f);
    const sGuiVec2 size = getContentSize();
    return point.x >= -left && point.y >= -bottom && point.x <= size.x + right && point.y <= size.y + top;
}

float cSlider::valueAt(const sGuiVec2& point) const
{
    const float track = getContentSize().x - 2.0f * mBaseBorder;
    // A track no wider than its borders has no positions to choose from.
    return track != 0.0f ? (point.x - mBaseBorder) / track : 0.0f;
}

bool cSlider::handleEvent(sGuiEvent& event)
{
    const bool focused = isStateEnabled(eWidgetFlags::Focused);
    switch (event.type)
    {
    case eGuiEventType::KeyDown:
    case eGuiEventType::KeyUp:
    case eGuiEventType::ControllerButtonDown:
    case eGuiEventType::ControllerButtonUp:
    {
        const bool key = event.type == eGuiEventType::KeyDown || event.type == eGuiEventType::KeyUp;
        const int code = key ? event.getInt(0) : event.getInt(1);
        const int rightCode = key ? int(eGuiKey::Right) : kControllerRight;
        const int leftCode = key ? int(eGuiKey::Left) : kControllerLeft;
        if (!focused || (code != rightCode && code != leftCode))
            return false;
        const bool down =
            event.type == eGuiEventType::KeyDown || event.type == eGuiEventType::ControllerButtonDown;
        if (down)
            startUpdate(code == rightCode ? 1 : -1);
        setStateEnabled(eWidgetFlags::FrameChange0 | eWidgetFlags::FrameChange1, true);
        mOnValueChanged.raiseNow(this);
        mOnChangeEnded.raiseNow(this);
        if (!down)
            stopRepeat();
        return true;
    }
    case eGuiEventType::MouseMoved:
        handleHover(isInside(convertToNodeSpace({float(event.getInt(0)), float(event.getInt(1))})));
        return false;
    case eGuiEventType::TouchBegin:
    {
        if (mTouchId != -1)
            return false;
        const sGuiVec2 point = convertToNodeSpace({event.getFloat(1), event.getFloat(2)});
        if (!isInside(point))
            return false;
        const float value = valueAt(point);
        if (mType != eSliderType::FillStep)
            setValue(value);
        else if (value < 0.0f)
            startUpdate(-1);
        else if (value > 1.0f)
            startUpdate(1);
        else
            setValue(value);
        valueChangedByInput();
        mTouchId = event.getInt(0);
        return true;
    }
    case eGuiEventType::TouchMove:
    case eGuiEventType::TouchEnd:
    case eGuiEventType::TouchCancel:
    {
        if (mTouchId == -1 || event.getInt(0) != mTouchId)
            return false;
        if (mRepeatDirection == 0)
        {
            setValue(valueAt(convertToNodeSpace({event.getFloat(1), event.getFloat(2)})));
            valueChangedByInput();
        }
        if (event.type != eGuiEventType::TouchMove)
        {
            stopRepeat();
            mTouchId = -1;
            changeEnded();
        }
        return true;
    }
    default:
        return false;
    }
}

void cSlider::onStateChanged(int changedBits, bool enabled)
{
    if (!(changedBits & eWidgetFlags::Focused) || enabled)
        return;
    stopRepeat();
    mRepeatTimer = 0.0f;
    changeEnded();
}

void cSlider::draw(cGuiRenderer* renderer)
{
    if (!mImage)
        return;
    const float w = float(mImage->getWidth());
    const float h = float(mImage->getHeight());
    const sGuiVec2 size = getContentSize();
    const float bw = mBaseRect.width;
    const float bh = mBaseRect.height;
    const float o = (size.y - bh) * 0.5f;
    const float p = mBaseBorder + mValue * (bw - 2.0f * mBaseBorder);
    const float f = bw != 0.0f ? p / bw : 0.0f;
    const auto picture = [w, h](float x0, float y0, float x1, float y1, const sGuiRectangle& r)
    { return sGuiRenderQuad{x0, y0, r.x / w, r.y / h, x1, y1, (r.x + r.width) / w, (r.y + r.height) / h}; };

    sGuiRenderQuad quads[3];
    unsigned count = 0;
    quads[count++] = picture(0.0f, o, bw, o + bh, mBaseRect);
    const bool fill =
        mType == eSliderType::Fill || mType == eSliderType::FillThumb || mType == eSliderType::FillStep;
    if (fill)
    {
        // The fill picture is cropped to the value, not stretched.
        const sGuiRectangle& r = mThumbRect;
        const float y = mType == eSliderType::FillThumb ? o : 0.0f;
        quads[count++] = {0.0f,
                          y,
                          r.x / w,
                          r.y / h,
                          f * r.width,
                          y + r.height,
                          (r.x + f * r.width) / w,
                          (r.y + r.height) / h};
    }
    if (mType == eSliderType::Thumb || mType == eSliderType::FillThumb)
    {
        const sGuiRectangle& k = mType == eSliderType::Thumb ? mThumbRect : mExtraRect;
        quads[count++] = picture(p - k.width * 0.5f, (bh - k.height) * 0.5f, p + k.width * 0.5f,
                                 (bh + k.height) * 0.5f, k);
    }
    cGuiMaterial* material = _getMaterialToUse();
    renderer->setMaterial(material, false);
    renderer->draw(quads, count, mImage.get(), GuiHoverColor(this), getOpacity(), material, 0.0f);
}

} // namespace Tovk
