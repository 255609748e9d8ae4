#pragma once

#include "Core/gui/geometry/sGuiRectangle.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/object/cEvent.h"

namespace Tovk
{

/// A two-state image widget: a tap toggles it and it shows one of two rectangles of its image. With a
/// group it is a radio button among its siblings of the same group: checking it unchecks them, and a
/// tap never unchecks it.
class cCheckbox : public cWidget
{
    TOVK_OBJECT(cCheckbox, cWidget)

public:
    static constexpr int kNoGroup = 0;

    cCheckbox();
    /// The content size is the larger width and the larger height of the two rectangles.
    cCheckbox(const char* image, const sGuiRectangle& unchecked, const sGuiRectangle& checked);
    cCheckbox(cImage* image, const sGuiRectangle& unchecked, const sGuiRectangle& checked);

    static void registerClass();

    void draw(cGuiRenderer* renderer) override;
    bool handleEvent(sGuiEvent& event) override;

    /// Raises no event. Checking a grouped checkbox unchecks the others of its group among its siblings.
    void setChecked(bool checked);
    bool isChecked() const { return mChecked; }
    void setGroup(int group) { mGroup = group; }
    int getGroup() const { return mGroup; }
    cImage* getImage() const { return mImage.get(); }

    cEvent<cCheckbox*> mOnChanged;

private:
    void init();
    void setRectangles(const sGuiRectangle& unchecked, const sGuiRectangle& checked);
    bool isInside(const sGuiVec2& point) const;
    void toggle();

    shared_ptr<cImage> mImage;
    sGuiRectangle mCheckedRect; ///< Image pixels.
    sGuiRectangle mUncheckedRect;
    bool mChecked = false;
    bool mPressed = false;
    int mGroup = kNoGroup; ///< Radio group id; 0: none.
};

} // namespace Tovk
