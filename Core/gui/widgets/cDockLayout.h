#pragma once

#include "Core/gui/widgets/cWidget.h"

namespace Tovk
{

/// How a dock layout fits its design size into the window (or the window's safe area).
namespace eDockLayout
{
enum Enum : int
{
    Root = 0,           ///< Scale 1; the window in pixels.
    Unscaled = 1,       ///< Scale 1.
    FixedSize = 2,      ///< Scale 1; the corners are those of the design size.
    FitHeight = 3,      ///< The safe height is the design height; at the safe lower-left corner.
    FitWidth = 4,       ///< The safe width is the design width; at the safe lower-left corner.
    FitBottom = 5,      ///< All of it fits; centred across, on the bottom inset.
    FitBottomLeft = 6,  ///< All of it fits; at the safe lower-left corner.
    FitCenter = 7,      ///< All of it fits; centred in the safe area.
    FitWidthCenter = 8, ///< The safe width is the design width; raised by half the height left over.
};
} // namespace eDockLayout

/// Turns the window's pixels into a design space: for its base virtual size and dock mode it picks a
/// uniform scale and a position, and lays itself out again whenever the window or its safe-area
/// insets change. Children are placed in virtual units. The four corner fields give the safe area and
/// the whole window in the layout's own space after every pass.
class cDockLayout : public cWidget
{
    TOVK_OBJECT(cDockLayout, cWidget)

public:
    /// Mode Root over the GUI manager's current window size, honouring the safe area.
    cDockLayout();
    cDockLayout(eDockLayout::Enum mode, const sGuiVec2& baseVirtualSize, bool useSafeArea);

    static void registerClass();

    void setup(eDockLayout::Enum mode, const sGuiVec2& baseVirtualSize, bool useSafeArea);
    void setMode(eDockLayout::Enum mode);
    eDockLayout::Enum getMode() const { return eDockLayout::Enum(mMode); }
    void setModeInt(int mode);
    int getModeInt() const { return mMode; }
    void setBaseVirtualSize(const sGuiVec2& size);
    sGuiVec2 getBaseVirtualSize() const { return mBaseVirtualSize; }
    bool getUseSafeArea() const { return mUseSafeArea; }

    /// The layout pass. Owners that move the layout under a transformed parent call it themselves.
    void updateLayout();
    void onWindowSizeChanged() { updateLayout(); }

    sGuiVec2 mSafeAreaMin; ///< The safe area's lower-left corner in the layout's space.
    sGuiVec2 mSafeAreaMax;
    sGuiVec2 mWindowMin; ///< The window's lower-left corner in the layout's space.
    sGuiVec2 mWindowMax;

private:
    void init();
    void applyMode(float width, float height, float left, float right, float top, float bottom);

    sGuiVec2 mBaseVirtualSize; ///< Design size, virtual units.
    int mMode = eDockLayout::Root;
    bool mUseSafeArea = true;
};

} // namespace Tovk
