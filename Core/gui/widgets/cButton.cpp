/*
 * Turns GUI events into press, press-began and press-ended events, and draws a picture with text
 * centred on it. handleEvent() hit-tests with isInside(), follows one captured touch through
 * mTouchId and reports through the three raise methods. Changes of text, font or picture run
 * _updateContentSize(), whose result serves both the hit test and the text placement in draw().
 * Glyph quads are built late: a new text or font only sets mTextDirty, and the next draw() with a
 * usable font rebuilds them.
 */
#include "Core/gui/widgets/cButton.h"

#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/widgets/WidgetResources.h"
#include "Core/object/cClassRegistration.h"

#include <cmath>

namespace Tovk
{

namespace
{
/// Keeps the button alive while handlers run. One that nothing counts yet is left alone: releasing
/// the hold would queue it for deletion.
shared_ptr<cButton> holdWhileRaising(cButton* button)
{
    return shared_ptr<cButton>(button->getUseCount() > 0 ? button : nullptr);
}
} // namespace

cButton::cButton()
{
    init();
}

cButton::cButton(const char* image)
{
    init();
    if (image)
    {
        mImage = GuiWidgetImage(image);
        _updateContentSize();
    }
}

cButton::cButton(const char* image, const cLocalizedString& text, const char* font)
    : mText(text.getText() ? text.getText() : "")
{
    init();
    if (image)
        mImage = GuiWidgetImage(image);
    if (font)
        mFont = GuiWidgetFont(font);
    // Although virtual, this call runs cButton's own version during construction, so a subclass
    // that overrides it has to refresh the size in its own constructor.
    _updateContentSize();
}

cButton::cButton(cImage* image, const cLocalizedString& text, cFont* font)
    : mFont(font), mText(text.getText() ? text.getText() : ""), mImage(image)
{
    init();
    _updateContentSize();
}

cButton::~cButton() = default;

void cButton::init()
{
    setAnchorPoint({0.5f, 0.5f});
    mTextDirty = true;
    mTouchId = -1;
    mTouchInside = false;
    mHeld = false;
    mShortcutKey = eGuiKey::None;
    mShortcutButton = 0;
    setStateEnabled(eWidgetFlags::Focusable, true);
}

void cButton::registerClass()
{
    cAttributes file;
    file.groupName = "Appearance";
    file.flags = cAttributes::kFileName;
    Reflect::begin();
    Reflect::property("LocalizedText", &cButton::getLocalizedText, &cButton::setLocalizedText);
    Reflect::property("ImageFilename", &cButton::getImageFilename, &cButton::setImageFilename, false, file);
    Reflect::property("TextOffset", &cButton::getTextOffset, &cButton::setTextOffset);
    Reflect::property("TouchExtend", &cButton::getTouchExtend, &cButton::setTouchExtend);
}

cFont* cButton::fontToUse() const
{
    return mFont ? mFont.get() : getGlobalFont();
}

void cButton::setShortcut(int key, int controllerButton)
{
    mShortcutKey = key;
    mShortcutButton = controllerButton;
}

void cButton::setShortcutKey(int key)
{
    mShortcutKey = key;
}

void cButton::setText(const cLocalizedString& text)
{
    mText = text.getText() ? text.getText() : "";
    mTextDirty = true;
    _updateContentSize();
}

void cButton::setLocalizedText(const char* text)
{
    setText(cLocalizedString(text ? text : "", FromFLOC));
}

void cButton::setTextIfChanged(const cLocalizedString& text)
{
    // Comparing first spares an unchanged text the size pass and the glyph rebuild, so this suits
    // callers that set the same text again and again.
    if (mText != (text.getText() ? text.getText() : ""))
        setText(text);
}

void cButton::setFont(const char* name)
{
    setFont(GuiWidgetFont(name));
}

void cButton::setFont(cFont* font)
{
    mFont = font;
    mTextDirty = true;
    _updateContentSize();
}

void cButton::setImage(const char* name)
{
    setImage(GuiWidgetImage(name));
}

void cButton::setImage(cImage* image)
{
    mImage = image;
    _updateContentSize();
}

std::string cButton::getImageFilename() const
{
    return GuiResourceName(mImage.get());
}

void cButton::setImageRectangle(const sGuiRectangle& rect)
{
    mImageRect = rect;
    _updateContentSize();
}

// A rectangle with positive width and height takes precedence over the full image size, and text
// can only enlarge the result. For a 65x31 picture and an 80x20 text the maximum is 80x31, stored
// as 80x30. With neither picture nor text the size is 0x0. mTextSize keeps its old value when
// there is no font or text, which is harmless because draw() then skips the text.
void cButton::_updateContentSize()
{
    sGuiVec2 size;
    if (mImageRect.width > 0.0f && mImageRect.height > 0.0f)
        size = {mImageRect.width, mImageRect.height};
    else if (mImage)
        size = {float(mImage->getWidth()), float(mImage->getHeight())};
    cFont* font = fontToUse();
    if (font && !mText.empty())
    {
        mTextSize = {float(font->getWidth(mText.c_str(), unsigned(mText.size()))), float(font->getHeight())};
        size = {std::max(size.x, mTextSize.x), std::max(size.y, mTextSize.y)};
    }
    setContentSize({GuiFloorEven(size.x), GuiFloorEven(size.y)});
}

// The margins are packed as x left, y right, z top, w bottom, so the lower y limit uses w and the
// upper one z. With size 100x40 and margins (5, 10, 0, 8), x from -5 to 110 and y from -8 to 40
// count as inside, edges included.
bool cButton::isInside(const sGuiVec2& point)
{
    const sGuiVec2 size = getContentSize();
    return point.x >= -mTouchExtend.x && point.y >= -mTouchExtend.w && point.x <= size.x + mTouchExtend.y &&
           point.y <= size.y + mTouchExtend.z;
}

// Touch events carry the touch id in parameter 0 and the position in parameters 1 and 2.
sGuiVec2 cButton::touchPoint(const sGuiEvent& event)
{
    return convertToNodeSpace({event.getFloat(1), event.getFloat(2)});
}

bool cButton::ownsTouch(const sGuiEvent& event) const
{
    // An idle button holds no touch: an event whose id happens to equal the idle marker is not its own.
    return mTouchId != -1 && event.getInt(0) == mTouchId;
}

void cButton::releaseTouch()
{
    mTouchId = -1;
    mTouchInside = false;
}

bool cButton::handleEvent(sGuiEvent& event)
{
    const bool focused = isStateEnabled(eWidgetFlags::Focused);
    switch (event.type)
    {
    case eGuiEventType::KeyDown:
    {
        const int key = event.getInt(0);
        if (key != mShortcutKey && !(key == eGuiKey::Confirm && focused))
            return false;
        // Once the id is dropped, the end of a touch still in progress fails ownsTouch() and
        // cannot press the button a second time.
        releaseTouch();
        raiseOnPressed();
        return true;
    }
    case eGuiEventType::MouseMoved:
        handleHover(isInside(convertToNodeSpace({float(event.getInt(0)), float(event.getInt(1))})));
        // The move is reported as not handled even when the pointer is over the button; only the
        // hover state is updated.
        return false;
    case eGuiEventType::ControllerButtonDown:
    case eGuiEventType::ControllerButtonUp:
    {
        const int button = event.getInt(1);
        if (button != mShortcutButton && !(button == kConfirmControllerButton && focused))
            return false;
        releaseTouch();
        // A controller press fires at once on button down, ahead of press-began, whereas a touch
        // fires press-began first and the press on release. Handlers that rely on the order of the
        // two events must allow for both.
        if (event.type == eGuiEventType::ControllerButtonDown)
        {
            raiseOnPressed();
            raiseOnPressBegan();
        }
        else
            raiseOnPressEnded();
        return true;
    }
    case eGuiEventType::TouchBegin:
        if (!isInside(touchPoint(event)))
            return false;
        // The capture is stored before the event is raised, so press-began handlers already see
        // isTouchInside() as true.
        mTouchId = event.getInt(0);
        mTouchInside = true;
        raiseOnPressBegan();
        return true;
    case eGuiEventType::TouchEnd:
    case eGuiEventType::TouchCancel:
    {
        if (!ownsTouch(event))
            return false;
        // This hold spans both raises. A press handler may drop the last counted reference, and
        // mTouchId and raiseOnPressEnded() still need the object afterwards.
        const shared_ptr<cButton> hold = holdWhileRaising(this);
        // Cleared ahead of the raises, so handlers of the press and of its end read
        // isTouchInside() as false. Whether to press is decided by a fresh hit test at the end
        // position, not by this flag.
        mTouchInside = false;
        if (isInside(touchPoint(event)))
            raiseOnPressed();
        mTouchId = -1;
        raiseOnPressEnded();
        return true;
    }
    case eGuiEventType::TouchMove:
        if (!ownsTouch(event))
            return false;
        // Leaving the button only changes the flag. The capture stays, which is what lets a finger
        // slide off, come back and still press.
        mTouchInside = isInside(touchPoint(event));
        return true;
    default:
        return false;
    }
}

void cButton::onStateChanged(int changedBits, bool enabled)
{
    // Without the id, later moves and the end of that touch return false and raise nothing.
    if ((changedBits & eWidgetFlags::Active) && !enabled)
        mTouchId = -1;
}

void cButton::raiseOnPressed()
{
    // mOnPressed is a member, so the button has to outlive a global handler that releases it. The
    // state bit is set first, which lets both sets of handlers read it.
    const shared_ptr<cButton> hold = holdWhileRaising(this);
    setStateEnabled(eWidgetFlags::FrameChange0, true);
    mOnPressedGlobal.raiseNow(this);
    mOnPressed.raiseNow(this);
}

void cButton::raiseOnPressBegan()
{
    const shared_ptr<cButton> hold = holdWhileRaising(this);
    setStateEnabled(eWidgetFlags::FrameChange1, true);
    mOnPressBegan.raiseNow(this);
    // Written after the handlers have run, so they still read isHeld() as false; press-ended
    // handlers likewise still read true. The local hold keeps this write valid if a handler
    // released the button.
    mHeld = true;
}

void cButton::raiseOnPressEnded()
{
    const shared_ptr<cButton> hold = holdWhileRaising(this);
    setStateEnabled(eWidgetFlags::FrameChange2, true);
    mOnPressEnded.raiseNow(this);
    mHeld = false;
}

void cButton::draw(cGuiRenderer* renderer)
{
    const sGuiColor3f color = GuiHoverColor(this);
    cGuiMaterial* material = _getMaterialToUse();
    if (mImage)
    {
        sGuiRenderQuad quad;
        if (mImageRect.width > 0.1f && mImageRect.height > 0.1f)
        {
            const float w = float(mImage->getWidth());
            const float h = float(mImage->getHeight());
            // The order is position, first texture corner, size, second texture corner. A
            // rectangle at (32, 0) of 32x32 in a 64x64 image gives texture corners (0.5, 0) and
            // (1, 0.5), drawn 32x32 at the origin.
            quad = {0.0f,
                    0.0f,
                    mImageRect.x / w,
                    mImageRect.y / h,
                    mImageRect.width,
                    mImageRect.height,
                    (mImageRect.x + mImageRect.width) / w,
                    (mImageRect.y + mImageRect.height) / h};
        }
        else
            quad = {0.0f, 0.0f, 0.0f, 0.0f, float(mImage->getWidth()), float(mImage->getHeight()),
                    1.0f, 1.0f};
        renderer->draw(&quad, 1, mImage.get(), color, getOpacity(), material, 0.0f);
    }

    cFont* font = fontToUse();
    // Returning here leaves mTextDirty set, so the glyphs are still built once a font with an
    // image is available.
    if (!font || !font->getImage() || mText.empty())
        return;
    const unsigned bytes = unsigned(mText.size());
    if (mTextDirty)
    {
        // The byte count is an upper bound for the glyph count, since a character takes at least
        // one byte. The draw below submits the same number of quads, so the array must have a slot
        // for each.
        mGlyphs = std::make_unique<sGuiRenderQuad[]>(bytes);
        font->processString(mText.c_str(), mGlyphs.get(), bytes);
        mTextDirty = false;
    }
    const sGuiVec2 size = getContentSize();
    sGuiTransform offset;
    // Flooring keeps the text on whole units. A 75x20 text in a 120x40 button with no offset gets
    // x = floor(22.5) = 22 and y = 10.
    offset.translation(std::floor(mTextOffset.x + (size.x - mTextSize.x) * 0.5f),
                       std::floor(mTextOffset.y + (size.y - mTextSize.y) * 0.5f));
    // Pushed only after the picture is drawn, so the offset moves the text alone. Each push needs
    // its pop, or the shift would carry over to whatever is drawn next.
    renderer->pushTransform(eGuiTransform::Model);
    renderer->mulTransform(eGuiTransform::Model, offset);
    renderer->draw(mGlyphs.get(), bytes, font->getImage(), color, getOpacity(), material, 0.0f);
    renderer->popTransform(eGuiTransform::Model);
}

} // namespace Tovk
