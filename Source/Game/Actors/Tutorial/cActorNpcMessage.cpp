/*
 * Builds a tutorial dialog in the HUD, types its text out, and takes it down again on a button
 * press or a downward swipe. The world's message flag works as a lock between messages: show()
 * takes it or marks itself pending, update() retries while pending, and remove() or destroy()
 * gives it back. The GUI tree holds the dialog while this actor keeps a weak pointer, so each step
 * fetches the pointer anew and copes with null. mShown is never reset, so one actor opens its
 * dialog at most once.
 */
#include "Game/Actors/Tutorial/cActorNpcMessage.h"

#include "Core/engine/cTimer.h"
#include "Core/files/cFileManager.h"
#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/object/cClassRegistration.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <cstdio>

using namespace Tovk;

namespace
{
constexpr sGuiVec2 kDialogSize{680.0f, 250.0f};
constexpr float kDialogX = 750.0f;
constexpr float kHiddenY = -100.0f; ///< Below the screen, where the dialog starts.
constexpr float kGoneY = -200.0f;   ///< Where it slides to when closed.
constexpr float kShownYAboveMiddle = 150.0f;
constexpr sGuiColor3f kBlack{0.0f, 0.0f, 0.0f};

// Only y differs between the opening and the closing slide; x stays at kDialogX, so the dialog
// moves straight up or down.
cGuiFiniteTimeAction* slideTo(float y)
{
    return GuiLinearTo(cActorNpcMessage::kSlideSeconds, cWidget::getPropertyPosition(), sGuiVec2{kDialogX, y},
                       eGuiEaseFunction::Linear, 0.0f);
}

// Expects a point in the widget's own space, measured from its corner. The edges count as inside.
bool inside(const sGuiVec2& point, const sGuiVec2& size)
{
    return point.x >= 0.0f && point.y >= 0.0f && point.x <= size.x && point.y <= size.y;
}
} // namespace

void cActorNpcMessage::registerClass()
{
    cAttributes action;
    action.flags = cAttributes::kActorScript | cAttributes::kActorAction;
    Reflect::begin();
    Reflect::property("Message", &cActorNpcMessage::getMessage, &cActorNpcMessage::setMessage);
    Reflect::property("Icon", &cActorNpcMessage::getIcon, &cActorNpcMessage::setIcon);
    Reflect::property("ShowOnlyOnce", &cActorNpcMessage::getShowOnlyOnce, &cActorNpcMessage::setShowOnlyOnce);
    Reflect::action(
        "show", static_cast<void (cActorNpcMessage::*)(int, const void*)>(&cActorNpcMessage::show), action);
}

cActorNpcMessage::cActorNpcMessage()
{
    mRenderFileName = kEditorModel;
}

cActorNpcMessage::~cActorNpcMessage() = default;

void cActorNpcMessage::setIcon(const char* path)
{
    // A null path becomes an empty one, and show() then leaves the icon out.
    mIcon = cFileManager::cleanPath(path ? path : "");
}

void cActorNpcMessage::show(int, const void*)
{
    show();
}

void cActorNpcMessage::show()
{
    auto* game = dynamic_cast<cGameWorldApocalypse*>(mWorld);
    if (mShown || !game)
        return;
    if (game->isNpcMessageActive())
    {
        // Nothing has been built or recorded yet, so update() can simply call show() again once
        // the other message gives the flag back.
        mPending = true;
        return;
    }
    cUserData* user = cUserData::mSingleton;
    // The player's record is neither read nor written when the map is played from the editor, so a
    // message can be tried there repeatedly. Otherwise a UID already in the map's set means the
    // player has had this message, and the actor is released without a dialog.
    if (mShowOnlyOnce && !game->isPlayedFromEditor() && user)
    {
        const int map = user->getCurrentMap();
        if (user->isActorInSet(map, getUID()))
        {
            mPending = false;
            mWorld->releaseActor(this);
            return;
        }
        user->addActorToSet(map, getUID());
    }
    cDockLayout* layer = game->getHudDock();
    if (!layer)
        return;
    // The flag is shared by all messages of the world, so mDialogOpen notes that this one took it.
    // destroy() relies on that to avoid clearing a flag that another message holds.
    game->setNpcMessageActive(true);
    mDialogOpen = true;
    mShown = true;
    mPending = false;

    auto* dialog = new cSprite9Patch(kDialogImage, kDialogSize);
    dialog->setOpacity(0.7f);
    dialog->setActive(true);
    dialog->setPosition({kDialogX, kHiddenY});
    dialog->setEventHandler(this, &cActorNpcMessage::frameEventHandler);
    layer->addChild(dialog, kDialogZ, kTagDialog);
    mDialog = dialog;
    mRevealTime = 0.0f;
    mTouchId = -1;

    cGuiManager* gui = cGuiManager::mSingleton;
    auto* shade = new cSprite(gui ? gui->getWhiteImage() : nullptr);
    shade->setScaleXY({120.0f, 55.0f});
    shade->setColor(kBlack);
    shade->setOpacity(0.2f);
    shade->setPosition({425.0f, 127.0f});
    dialog->addChild(shade, 0);

    auto* title = new cLabel(cLocalizedString("Tutorial"), static_cast<const char*>(nullptr));
    title->setPosition({340.0f, 271.0f});
    dialog->addChild(title, 1);

    if (!mIcon.empty())
    {
        auto* icon = new cSprite(mIcon.c_str());
        icon->setPosition({100.0f, 162.0f});
        dialog->addChild(icon, 1);
    }

    char text[4096];
    // The buffer limits the text to 4095 bytes plus the terminator. Passing the message through
    // "%s" keeps percent signs in it from being read as formats.
    std::snprintf(text, sizeof(text), "%s", mMessage.c_str());
    auto* message = new cMultiLabel(cLocalizedString(text), 570.0f, static_cast<const char*>(nullptr));
    // Anchored at its top left corner, so the first line stays in place however many lines the
    // text wraps to.
    message->setAnchorPoint({0.0f, 1.0f});
    message->setPosition({193.0f, 235.0f});
    message->setScale(0.8f);
    // Starts with no character visible. update() finds the label by kTagMessage and raises the
    // count.
    message->setVisibleCharCount(0);
    dialog->addChild(message, 100, kTagMessage);

    auto* button = new cButtonNormal(kButtonImage, cLocalizedString("GOT IT"));
    button->setPosition({98.0f, 55.0f});
    dialog->addChild(button, 1);
    button->mOnPressed.addHandler(this, &cActorNpcMessage::onButtonPressed);

    // The resting height follows the layer's size: a layer 720 high gives 360 + 150 = 510.
    const float middle = layer->getContentSize().y * 0.5f;
    dialog->runAction(slideTo(kShownYAboveMiddle + middle));
}

void cActorNpcMessage::update(float dt)
{
    cActorVirtualObject::update(dt);
    auto* game = dynamic_cast<cGameWorldApocalypse*>(mWorld);
    if (mPending && game && !game->isNpcMessageActive())
        show();
    cSprite9Patch* dialog = mDialog.get();
    if (!dialog)
        return;
    // Real time: the world's slow motion does not slow the typing.
    if (cTimer* timer = cTimer::mSingleton)
        mRevealTime += timer->getDeltaTime();
    // The count is worked out from the total time, not added up per frame, so rounding does not
    // build up: after 1.5 s it is 30 * 1.5 = 45 characters.
    if (auto* message = dynamic_cast<cMultiLabel*>(dialog->getChildByTag(kTagMessage)))
        message->setVisibleCharCount(static_cast<unsigned>(kRevealRate * mRevealTime));
}

bool cActorNpcMessage::frameEventHandler(cWidget* widget, sGuiEvent& event)
{
    if (!widget || !event.isTouch())
        return false;
    const int id = event.getInt(0);
    const sGuiVec2 point = widget->convertToNodeSpace({event.getFloat(1), event.getFloat(2)});
    switch (event.type)
    {
    case eGuiEventType::TouchBegin:
        // Only a touch that begins on the dialog is tracked. A move of another finger fails the id
        // test below.
        if (inside(point, widget->getContentSize()))
        {
            mTouchId = id;
            mTouchStart = point;
        }
        break;
    case eGuiEventType::TouchEnd:
    case eGuiEventType::TouchCancel:
        if (id == mTouchId)
            mTouchId = -1;
        break;
    case eGuiEventType::TouchMove:
        // Y grows upwards, so a downward swipe makes the difference positive: from 200 to 110 is
        // 90, more than 80, and closes the dialog.
        if (id == mTouchId && mTouchStart.y - point.y > kSwipeDistance)
        {
            mTouchId = -1;
            remove(widget);
        }
        break;
    default:
        break;
    }
    return false;
}

void cActorNpcMessage::onButtonPressed(cButton*)
{
    if (cSprite9Patch* dialog = mDialog.get())
        remove(dialog);
}

void cActorNpcMessage::remove(cWidget* dialog)
{
    // Once closing has begun mDialog is null, so a second request fails this test and cannot start
    // another slide.
    if (!dialog || dialog != mDialog.get())
        return;
    mDialog = nullptr;
    // The opening slide may still be running, and it would compete with the closing one for the
    // position.
    dialog->stopAllActions();
    dialog->runAction(new cGuiSequence(slideTo(kGoneY), new cGuiRemove(), nullptr));
    // The flag is given back as the slide begins, not when it ends, so a waiting message can open
    // while this dialog is still leaving.
    mDialogOpen = false;
    if (auto* game = dynamic_cast<cGameWorldApocalypse*>(mWorld))
        game->setNpcMessageActive(false);
}

void cActorNpcMessage::destroy()
{
    // An open dialog must not outlive its message: it would hold the world at a tenth of its speed.
    if (cSprite9Patch* dialog = mDialog.get())
        dialog->removeFromParent();
    mDialog = nullptr;
    // After remove() this is already false, and the flag may belong to the next message by then.
    if (mDialogOpen)
    {
        mDialogOpen = false;
        if (auto* game = dynamic_cast<cGameWorldApocalypse*>(mWorld))
            game->setNpcMessageActive(false);
    }
    mPending = false;
    cActorVirtualObject::destroy();
}
