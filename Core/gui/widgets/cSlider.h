#pragma once

#include "Core/gui/geometry/sGuiRectangle.h"
#include "Core/gui/geometry/sGuiVec4.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/object/cEvent.h"

namespace Tovk
{

/// The kinds of slider: which parts of the image it draws, and what a touch beyond the track does.
namespace eSliderType
{
enum Enum : int
{
    Thumb = 0,     ///< Track and thumb.
    Fill = 1,      ///< Track and a fill growing with the value: the progress bar.
    FillThumb = 2, ///< Track, a fill centred on it, and a thumb from the extra rectangle.
    FillStep = 3,  ///< Track and fill; a touch beyond the track steps the value.
};
} // namespace eSliderType

/// A value from 0 to 1 shown with parts cut from one image: a track, a fill that grows with the
/// value, a thumb at the value. Touch sets the value; while focused, the left and right keys and
/// controller buttons step it by mStep and keep moving it while held. In the frame's state bits it
/// marks 14 when a change ended and 15 when input changed the value.
class cSlider : public cWidget
{
    TOVK_OBJECT(cSlider, cWidget)

public:
    static constexpr float kDefaultStep = 0.01f;
    /// A held key, button or step touch keeps moving the value after this long.
    static constexpr float kRepeatDelay = 0.5f;
    /// Value per second of the held movement.
    static constexpr float kRepeatSpeed = 0.3f;
    static constexpr int kControllerLeft = 3;
    static constexpr int kControllerRight = 4;

    cSlider();
    /// The image by name when the name is not null; the content size is the track's size.
    cSlider(const char* image, const sGuiRectangle& base, const sGuiRectangle& thumb, eSliderType::Enum type);
    cSlider(cImage* image, const sGuiRectangle& base, const sGuiRectangle& thumb, eSliderType::Enum type);

    static void registerClass();

    void draw(cGuiRenderer* renderer) override;
    bool handleEvent(sGuiEvent& event) override;
    /// Losing the focused state stops the stepping and ends the change.
    void onStateChanged(int changedBits, bool enabled) override;
    /// The hold-to-repeat; scheduled every frame.
    void update(float dt);

    /// Track, thumb (or fill) and type; the content size becomes the track's size.
    void setup(const sGuiRectangle& base, const sGuiRectangle& thumb, eSliderType::Enum type);
    /// 0 replaces the thumb (or fill) rectangle, 1 the extra one; the content size grows to hold it.
    void setExtraRect(int index, const sGuiRectangle& rect);
    /// Clamped to 0..1; raises nothing.
    void setValue(float value);
    float getValue() const { return mValue; }
    /// Margin at both ends of the track that the value position does not enter.
    void setBaseBorder(float border) { mBaseBorder = border; }
    float getBaseBorder() const { return mBaseBorder; }
    void setStep(float step) { mStep = step; }
    float getStep() const { return mStep; }
    eSliderType::Enum getType() const { return mType; }
    /// Margins (left, right, top, bottom) of the hit rectangle.
    void setTouchExtend(const sGuiVec4& extend) { mTouchExtend = extend; }
    sGuiVec4 getTouchExtend() const { return mTouchExtend; }
    /// Null clears the image.
    void setImage(const char* name);
    void setImage(cImage* image) { mImage = image; }
    cImage* getImage() const { return mImage.get(); }
    /// Steps the value once in `direction` (-1, 0 or 1) and starts the hold-to-repeat.
    void startUpdate(int direction);
    int getRepeatDirection() const { return mRepeatDirection; }

    cEvent<cSlider*> mOnChangeEnded;
    cEvent<cSlider*> mOnValueChanged;

private:
    void init();
    bool isInside(const sGuiVec2& point) const;
    /// The value under a point of node space, unclamped.
    float valueAt(const sGuiVec2& point) const;
    void valueChangedByInput();
    void changeEnded();
    void stopRepeat();

    shared_ptr<cImage> mImage;
    sGuiRectangle mBaseRect; ///< The track, image pixels.
    float mBaseBorder = 0.0f;
    sGuiRectangle mThumbRect; ///< The thumb (Thumb) or the fill (the other kinds).
    sGuiRectangle mExtraRect; ///< The thumb of FillThumb.
    eSliderType::Enum mType = eSliderType::Thumb;
    float mValue = 0.0f; ///< 0..1
    float mStep = kDefaultStep;
    int mTouchId = -1;         ///< The captured touch; -1 when none.
    sGuiVec4 mTouchExtend;     ///< left, right, top, bottom
    int mRepeatDirection = 0;  ///< -1, 0 (off) or 1.
    float mRepeatTimer = 0.0f; ///< Seconds since the current press began.
};

} // namespace Tovk
