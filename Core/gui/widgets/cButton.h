#pragma once

#include "Core/gui/fonts/cFont.h"
#include "Core/gui/geometry/sGuiRectangle.h"
#include "Core/gui/geometry/sGuiVec4.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/object/cEvent.h"

#include <memory>
#include <string>

namespace Tovk
{

/// The push button: an optional image with an optional line of text centred on it. A touch that
/// begins on it and ends on it presses it (it may leave and come back in between); its shortcut key,
/// its controller shortcut, and the confirm key or controller button 1 while it has the focused
/// state press it too. Besides its events it marks the frame's presses in its state bits 14 (pressed),
/// 15 (press began) and 16 (press ended).
class cButton : public cWidget
{
    TOVK_OBJECT(cButton, cWidget)

public:
    /// Controller button that presses a focused button.
    static constexpr int kConfirmControllerButton = 1;

    cButton();
    /// The image loaded by name when the name is not null.
    explicit cButton(const char* image);
    cButton(const char* image, const cLocalizedString& text, const char* font);
    cButton(cImage* image, const cLocalizedString& text, cFont* font);
    ~cButton() override;

    static void registerClass();

    void draw(cGuiRenderer* renderer) override;
    bool handleEvent(sGuiEvent& event) override;
    /// Switching the active state off forgets the touch in progress.
    void onStateChanged(int changedBits, bool enabled) override;

    virtual void setShortcut(int key, int controllerButton);
    virtual void setShortcutKey(int key);
    /// The larger of picture and text on each axis, rounded down to even numbers.
    virtual void _updateContentSize();
    /// Whether a point of node space lies on the button, its touch margins included.
    virtual bool isInside(const sGuiVec2& point);

    void setText(const cLocalizedString& text);
    void setLocalizedText(const char* text);
    void setTextIfChanged(const cLocalizedString& text);
    std::string getLocalizedText() const { return mText; }
    void setFont(const char* name);
    void setFont(cFont* font);
    cFont* getFont() const { return mFont.get(); }
    void setImage(const char* name);
    void setImage(cImage* image);
    cImage* getImage() const { return mImage.get(); }
    std::string getImageFilename() const;
    void setImageFilename(const char* name) { setImage(name); }
    /// The part of the image shown, in image pixels; all 0 shows the whole image.
    void setImageRectangle(const sGuiRectangle& rect);
    sGuiRectangle getImageRectangle() const { return mImageRect; }
    void setTextOffset(const sGuiVec2& offset) { mTextOffset = offset; }
    sGuiVec2 getTextOffset() const { return mTextOffset; }
    /// Margins (left, right, top, bottom) by which touches may miss the content rectangle.
    void setTouchExtend(const sGuiVec4& extend) { mTouchExtend = extend; }
    sGuiVec4 getTouchExtend() const { return mTouchExtend; }
    sGuiVec2 getTextSize() const { return mTextSize; }
    int getShortcutKey() const { return mShortcutKey; }
    int getShortcutButton() const { return mShortcutButton; }
    /// From a press-began to the next press-ended.
    bool isHeld() const { return mHeld; }
    bool isTouchInside() const { return mTouchInside; }

    /// Sets bit 14, then raises the global event and mOnPressed.
    void raiseOnPressed();
    /// Sets bit 15, raises mOnPressBegan, then holds the button.
    void raiseOnPressBegan();
    /// Sets bit 16, raises mOnPressEnded, then lets the button go.
    void raiseOnPressEnded();

    cEvent<cButton*> mOnPressed;
    cEvent<cButton*> mOnPressBegan;
    cEvent<cButton*> mOnPressEnded;
    /// Raised for every press of every button.
    static inline cEvent<cButton*> mOnPressedGlobal;

private:
    void init();
    cFont* fontToUse() const;
    /// The event is of the touch this button captured.
    bool ownsTouch(const sGuiEvent& event) const;
    /// Forgets any touch, for presses that come from keys and controllers.
    void releaseTouch();
    sGuiVec2 touchPoint(const sGuiEvent& event);

    shared_ptr<cFont> mFont; ///< Null: the widgets' global font.
    std::string mText;
    sGuiVec2 mTextOffset; ///< Added to the centred text position.
    bool mTextDirty = true;
    std::unique_ptr<sGuiRenderQuad[]> mGlyphs; ///< One slot per byte of the text.
    sGuiVec2 mTextSize;                        ///< Text width and font height at the last size update.
    shared_ptr<cImage> mImage;
    sGuiRectangle mImageRect; ///< Image pixels; all 0: the whole image.
    sGuiVec4 mTouchExtend;    ///< left, right, top, bottom
    int mTouchId = -1;        ///< The captured touch; -1 when none.
    bool mTouchInside = false;
    bool mHeld = false;
    int mShortcutKey = eGuiKey::None;
    int mShortcutButton = 0;
};

} // namespace Tovk
