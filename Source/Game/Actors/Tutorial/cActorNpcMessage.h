#pragma once

#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/object/weak_ptr.h"
#include "Game/Actors/Base/cActorVirtualObject.h"

#include <string>

namespace Tovk
{
class cButton;
class cSprite9Patch;
} // namespace Tovk

/// An invisible level object whose "show" action opens a dialog titled "Tutorial" with an icon and a
/// message that types itself out, while the world runs at a tenth of its speed. The player closes it
/// with GOT IT or by swiping it down. With ShowOnlyOnce a player sees it once per map, ever. A message
/// fired while another is open waits for that one to close.
class cActorNpcMessage : public cActorVirtualObject
{
    TOVK_OBJECT(cActorNpcMessage, cActorVirtualObject)
public:
    static void registerClass();

    static constexpr const char* kEditorModel = "editor/models/npcmessage.r3d";
    static constexpr const char* kDialogImage = "images/dialog_box.png";
    static constexpr const char* kButtonImage = "images/button_162.png";
    static constexpr long long kTagDialog = 2;
    static constexpr long long kTagMessage = 1;
    static constexpr int kDialogZ = 10;
    static constexpr float kRevealRate = 30.0f; ///< Characters per second.
    static constexpr float kSwipeDistance = 80.0f;
    static constexpr float kSlideSeconds = 0.5f;

    cActorNpcMessage();
    ~cActorNpcMessage() override;

    void update(float dt) override;
    /// Closes an open dialog, which also gives the world its speed back.
    void destroy() override;

    /// Level action: opens the dialog, or waits while another message is open.
    void show(int parameterType, const void* parameter);
    void show();

    std::string getMessage() const { return mMessage; }
    void setMessage(const char* text) { mMessage = text ? text : ""; }
    std::string getIcon() const { return mIcon; }
    void setIcon(const char* path);
    bool getShowOnlyOnce() const { return mShowOnlyOnce; }
    void setShowOnlyOnce(bool on) { mShowOnlyOnce = on; }

    Tovk::cSprite9Patch* getDialog() const { return mDialog.get(); }
    bool isShown() const { return mShown; }
    bool isPending() const { return mPending; }
    float getRevealTime() const { return mRevealTime; }

private:
    bool frameEventHandler(Tovk::cWidget* widget, Tovk::sGuiEvent& event);
    void onButtonPressed(Tovk::cButton* button);
    /// Slides the dialog out and removes it; the world's time runs at full speed again.
    void remove(Tovk::cWidget* dialog);

    std::string mMessage;
    std::string mIcon;
    bool mShowOnlyOnce = false;
    Tovk::weak_ptr<Tovk::cSprite9Patch> mDialog; ///< Held by the GUI tree while open.
    float mRevealTime = 0.0f;                    ///< Seconds of real time since the dialog opened.
    Tovk::sGuiVec2 mTouchStart{0.0f, 0.0f};      ///< In the dialog's space.
    int mTouchId = -1;
    bool mShown = false;
    bool mPending = false;
    bool mDialogOpen = false; ///< This message holds the world's slow motion.
};
