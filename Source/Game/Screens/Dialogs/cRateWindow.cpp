/*
 * Asks for a store rating with two buttons that share one handler. RATE first opens the store page
 * and writes the running version to the config; then both buttons go through the same ending,
 * which raises mOnFinished and fades the dialog out. Nothing is recorded for LATER.
 */
#include "Game/Screens/Dialogs/cRateWindow.h"

#include "Core/files/cConfig.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/shell/Application.h"
#include "Game/App/BuildSettings.h"
#include "Game/App/cApplication.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/Dialogs/DialogFrame.h"
#include "Game/Services/cDeviceAndSystem.h"

using namespace Tovk;

namespace
{
constexpr sGuiVec2 kFrameSize{600.0f, 485.0f};
constexpr const char* kStarsImage = "images/stars_rating.png";
constexpr const char* kButtonImage = "images/Button_162.png";
constexpr const char* kTextFont = "fonts/font_billboard.fnt";
constexpr const char* kSmallFont = "fonts/font_small.fnt";
constexpr float kFadeSeconds = 0.2f;
constexpr float kLaterOpacity = 0.85f;

cLocalizedString text(const char* value)
{
    return cLocalizedString(value, FromFLOC);
}
} // namespace

cRateWindow::cRateWindow() : cDockLayout(eDockLayout::FitCenter, {1500.0f, 1000.0f}, true)
{
    setEventHandlerNonManaged(tEventHandler(&WidgetEventHandler_ReturnTrue));
    const float w = kFrameSize.x;
    cSprite9Patch* frame = AddDialogFrame(this, kFrameSize, 1.0f, "DUSKTRAIL RUN");

    auto* stars = new cSprite(kStarsImage);
    stars->setPosition({w / 2.0f, 360.0f});
    frame->addChild(stars, 0);

    auto* question =
        new cMultiLabel(text("DO YOU LIKE DUSKTRAIL RUN?\nPLEASE RATE IT!"), w - 40.0f, kTextFont);
    // The lines are centred over the full wrap width of 600 - 40 = 560, whatever the length of the
    // longest one.
    question->setMaxWidthIsContentWidth(true);
    question->setAlignment(eMultiLabelAlign::Center);
    question->setColor({0.569f, 0.922f, 0.0f});
    question->setPosition({w / 2.0f, 260.0f});
    frame->addChild(question, 100, 1);

    auto* support = new cLabel(text("YOUR SUPPORT IS OUR BEST MOTIVATION"), kSmallFont);
    support->setColor({1.0f, 0.5f, 0.0f});
    support->setPosition({w / 2.0f, 170.0f});
    frame->addChild(support, 100, 1);

    auto* later = new cButtonNormal(kButtonImage, text("LATER"));
    // LATER at x 150 and RATE at 600 - 150 = 450 lie equally far from the frame's middle at 300.
    later->setPosition({150.0f, 80.0f});
    later->setOpacity(kLaterOpacity);
    later->setShortcut(eGuiKey::Back, kControllerBack);
    later->mOnPressed.addHandler(this, &cRateWindow::onButtonPressed);
    frame->addChild(later, 1, kTagLater);

    auto* rate = new cButtonNormal(kButtonImage, text("RATE"));
    rate->setPosition({w - 150.0f, 80.0f});
    rate->mOnPressed.addHandler(this, &cRateWindow::onButtonPressed);
    frame->addChild(rate, 1, kTagRate);
}

cRateWindow::~cRateWindow() = default;

void cRateWindow::show()
{
    // The fade is set up before the dialog joins the root. Without a manager or a root widget it
    // is not attached at all.
    FadeInHier(this, 0.0f, kFadeSeconds, true, -1.0f);
    if (cGuiManager* gui = cGuiManager::mSingleton)
        if (cWidget* root = gui->getRootWidget())
            root->addChild(this, kTopZOrder);
}

void cRateWindow::onButtonPressed(cButton* button)
{
    // Only RATE has a tag of 1 or more. LATER, with tag 0, and a null button go straight to the
    // closing steps.
    if (button && button->getTag() >= kTagRate)
    {
        const char* page = buildsettings::storePage();
        // A null or empty page address opens nothing; the version below is recorded either way.
        if (cDeviceAndSystem* device = cDeviceAndSystem::mSingleton; device && page && page[0] != '\0')
            device->openURL(page, false, fastdelegate::FastDelegate0<>());
        shell::Application* shellApp = shell::Application::sharedApplication();
        // The config and the shell application are both needed, since one stores the version and
        // the other supplies it.
        if (cConfig* store = cConfig::mSingleton; store && shellApp)
        {
            store->setString(cApplication::kKeyRateVersion, shellApp->getAppVersion().c_str());
            store->save();
        }
    }
    // Lives to the end of the method, so the fade-out below still has a dialog to work on if a
    // listener released a counted one.
    const shared_ptr<cRateWindow> hold(getUseCount() > 0 ? this : nullptr);
    mOnFinished.raiseNow(this);
    FadeOutHier(this, 0.0f, kFadeSeconds, true, true);
}
