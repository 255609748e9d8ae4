#pragma once

#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/object/cEvent.h"

#include <cstdint>
#include <vector>

class cButtonNormal;

namespace Tovk
{
class cButton;
class cSprite9Patch;
} // namespace Tovk

/// The frame size and where the message stands in it.
namespace eMessageBoxType
{
enum Enum : int
{
    Plain = 0,    ///< 640 x 320, left-aligned text from the top.
    Centered = 1, ///< 640 x 320, centred text.
    Picture = 2,  ///< 820 x 320, room on the left for a picture that the opener adds.
    Large = 3,    ///< 1200 x 640, centred text from the top.
};
} // namespace eMessageBoxType

/// The game's modal question: a dimmed screen, a framed box with a title, a wrapped message and a row
/// of buttons. A press records the button's id, raises mOnFinished and fades the box away; what the
/// ids mean is the opener's business.
class cMessageBox : public Tovk::cDockLayout
{
public:
    static constexpr long long kDimTag = 999;
    static constexpr long long kDialogTag = 0;
    static constexpr long long kMessageTag = 1;
    static constexpr long long kCloseTag = -100;
    static constexpr int kNoResult = -1;
    static constexpr int kCloseResult = -100;
    static constexpr int kOkId = 0;
    static constexpr float kButtonRowY = 65.0f; ///< Button centres above the frame's bottom edge.
    static constexpr float kFadeSeconds = 0.2f;

    /// `unused` has no effect; `closeButton` adds the corner button, which the back key presses.
    cMessageBox(const Tovk::cLocalizedString& title, const Tovk::cLocalizedString& text,
                eMessageBoxType::Enum type, float unused, bool closeButton);
    ~cMessageBox() override;

    /// A button with the label in the row; `key` becomes its shortcut unless it is eGuiKey::None.
    cButtonNormal* addButton(int id, const Tovk::cLocalizedString& label, int key);
    cButtonNormal* addButton(int id, const Tovk::cLocalizedString& label);
    /// Fades the box in above the other screens; a box with no way out gets an "OK" button first.
    void show();

    Tovk::cSprite9Patch* getDialog() const { return mDialog; }
    const std::vector<cButtonNormal*>& getButtons() const { return mButtons; }
    eMessageBoxType::Enum getType() const { return mType; }

    Tovk::cEvent<cMessageBox*> mOnFinished; ///< Once per press, with the box.
    int32_t mResult = kNoResult;            ///< The pressed button's id.

private:
    void addCloseButton();
    void layoutButtons();
    void onButtonPressed(Tovk::cButton* button);

    Tovk::cSprite9Patch* mDialog = nullptr; ///< The frame; a child of the box.
    std::vector<cButtonNormal*> mButtons;   ///< In the order added; the close button is not among them.
    eMessageBoxType::Enum mType = eMessageBoxType::Plain;
};
