/*
 * Asks for consent to advertising and keeps the player there until it is given. The three buttons
 * share onButtonPressed(), which tells them apart by tag. The tick box flips mAccepted and with it
 * the look and the active state of OK; OK records the consent, saves, fades the window out and
 * raises mOnFinished; the link opens a web page and leaves the window as it is.
 */
#include "Game/Screens/Dialogs/cConsentWindow.h"

#include "Core/gui/geometry/sGuiVec4.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Game/App/BuildSettings.h"
#include "Game/App/cApplication.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Services/cDeviceAndSystem.h"

#include <string>

using namespace Tovk;

namespace
{
constexpr const char* kPopupImage = "images/policy/policy_popup_bg.png";
constexpr const char* kArtworkImage = "images/policy/artwork_dusktrailrun.png";
constexpr const char* kTickBoxImage = "images/policy/button_accept.png";
constexpr const char* kTickImage = "images/policy/tick.png";
constexpr const char* kOkImage = "images/policy/button_ok.png";
constexpr const char* kOkInactiveImage = "images/policy/button_ok_inactive.png";
constexpr float kDimScale = 4000.0f;
constexpr sGuiVec2 kDimPosition{160.0f, 240.0f};
constexpr float kDimOpacity = 0.5f;
constexpr sGuiVec4 kButtonTouchExtend{25.0f, 25.0f, 15.0f, 15.0f};
constexpr sGuiVec4 kLinkTouchExtend{200.0f, 200.0f, 40.0f, 40.0f};
constexpr long long kTagTickMark = 0;
constexpr unsigned kStaysOnTop = eWidgetFlags::NotInTopOrder;
constexpr float kFadeInDelay = 0.1f;
constexpr float kFadeSeconds = 0.2f;
constexpr const char* kConsentText =
    "WE AND OUR AD PARTNERS USE DATA FROM YOUR DEVICE TO SHOW YOU ADS THAT FIT YOU AND TO MEASURE THEM. "
    "TICK THE BOX TO AGREE, THEN PRESS OK TO PLAY.";
constexpr float kTextWidth = 880.0f;

cLocalizedString text(const char* value)
{
    return cLocalizedString(value, FromFLOC);
}

cLocalizedString noText()
{
    return text("");
}

/// The words our popup's pictures do not carry themselves.
void addWords(cWidget* popup, cWidget* tickBox, cWidget* ok, float pw)
{
    auto* consent = new cMultiLabel(text(kConsentText), kTextWidth, static_cast<cFont*>(nullptr));
    consent->setAlignment(eMultiLabelAlign::Center);
    // Centres the lines over the whole 880 wrap width, not over the longest line.
    consent->setMaxWidthIsContentWidth(true);
    consent->setPosition({pw / 2.0f, 394.0f});
    popup->addChild(consent, 1);

    auto* agree = new cLabel(text("I AGREE"), static_cast<cFont*>(nullptr));
    // Anchored at its left middle, the text begins 60 units right of the tick box's position and
    // grows away from it.
    agree->setAnchorPoint({0.0f, 0.5f});
    agree->setPosition({tickBox->getPosition().x + 60.0f, tickBox->getPosition().y});
    popup->addChild(agree, 1);

    auto* okWord = new cLabel(text("OK"), static_cast<cFont*>(nullptr));
    // A child of the button, in the button's own space, so the word follows the button wherever it
    // is placed.
    okWord->setPosition({ok->getContentSize().x / 2.0f, ok->getContentSize().y / 2.0f + 3.0f});
    ok->addChild(okWord, 1);

    auto* policy = new cLabel(text("PRIVACY POLICY"), static_cast<cFont*>(nullptr));
    policy->setColor({0.55f, 0.75f, 1.0f});
    // The same point as the invisible link button made in the constructor; the two have to move
    // together.
    policy->setPosition({800.0f, 60.0f});
    popup->addChild(policy, 1);
}
} // namespace

cConsentWindow::cConsentWindow() : cDockLayout(eDockLayout::FitCenter, {1280.0f, 720.0f}, true)
{
    setEventHandlerNonManaged(tEventHandler(&WidgetEventHandler_ReturnTrue));
    cGuiManager* gui = cGuiManager::mSingleton;
    cImage* white = gui ? gui->getWhiteImage() : nullptr;
    auto* dim = new cSprite(white);
    dim->setScale(kDimScale);
    dim->setPosition(kDimPosition);
    dim->setColor({0.0f, 0.0f, 0.0f});
    dim->setOpacity(kDimOpacity);
    addChild(dim, 0, 999);

    mPopup = new cSprite(kPopupImage);
    // The middle of the safe area: with x running from 0 to 1280 the popup stands at 640.
    mPopup->setPosition({(mSafeAreaMin.x + mSafeAreaMax.x) / 2.0f, (mSafeAreaMin.y + mSafeAreaMax.y) / 2.0f});
    // Events reach the buttons only through an active popup.
    mPopup->setActive(true);
    addChild(mPopup, 10, 0);
    // The children are placed from the loaded picture's width: at 1000 the tick box is at x 300
    // and OK at x 700.
    const float pw = mPopup->getContentSize().x;

    auto* artwork = new cSprite(kArtworkImage);
    artwork->setPosition({pw / 2.0f, 574.0f});
    mPopup->addChild(artwork, 0);

    auto* tickBox = new cButtonNormal(kTickBoxImage, noText());
    tickBox->setPosition({pw / 2.0f - 200.0f, 254.0f});
    tickBox->setTouchExtend(kButtonTouchExtend);
    tickBox->mOnPressed.addHandler(this, &cConsentWindow::onButtonPressed);
    mPopup->addChild(tickBox, 1, kTagTick);
    auto* tick = new cSprite(kTickImage);
    tick->setPosition({40.0f, 50.0f});
    // Hidden to match mAccepted, which starts false; toggleTick() keeps the two in step from then
    // on.
    tick->setVisible(false);
    tickBox->addChild(tick, 1, kTagTickMark);

    auto* ok = new cButtonNormal(kOkInactiveImage, noText());
    ok->setPosition({pw / 2.0f + 200.0f, 254.0f});
    ok->setTouchExtend(kButtonTouchExtend);
    // OK starts with the inactive picture and takes no press until toggleTick() activates it.
    ok->setActive(false);
    ok->mOnPressed.addHandler(this, &cConsentWindow::onButtonPressed);
    mPopup->addChild(ok, 1, kTagOk);

    // The policy link is a fully transparent button behind the label that addWords() draws. Its
    // touch extension makes the area to press larger than the unseen picture.
    auto* link = new cButtonNormal(white, noText());
    link->setColor({0.2f, 0.2f, 0.7f});
    link->setOpacity(0.0f);
    link->setPosition({800.0f, 60.0f});
    link->setTouchExtend(kLinkTouchExtend);
    link->mOnPressed.addHandler(this, &cConsentWindow::onButtonPressed);
    mPopup->addChild(link, 1, kTagPolicy);
    addWords(mPopup, tickBox, ok, pw);
}

cConsentWindow::~cConsentWindow() = default;

void cConsentWindow::show()
{
    FadeInHier(this, kFadeInDelay, kFadeSeconds, true, -1.0f);
    setStateEnabled(kStaysOnTop, true);
    if (cGuiManager* gui = cGuiManager::mSingleton)
        if (cWidget* root = gui->getRootWidget())
            root->addChild(this, kZOrder);
}

void cConsentWindow::toggleTick()
{
    // The flag changes first and the widgets are then set from it, so two presses bring back the
    // unticked box and the inactive OK.
    mAccepted = !mAccepted;
    auto* tickBox = mPopup->getChildByTag(kTagTick);
    if (cWidget* tick = tickBox ? tickBox->getChildByTag(kTagTickMark) : nullptr)
        tick->setVisible(mAccepted);
    if (auto* ok = mPopup->getChildByTag<cButton>(kTagOk))
    {
        // Picture and active state change together, so OK looks pressable exactly when it is.
        ok->setImage(mAccepted ? kOkImage : kOkInactiveImage);
        ok->setActive(mAccepted);
    }
}

void cConsentWindow::accept()
{
    // Keeps the rule even if this is reached while OK should be inactive: without the tick nothing
    // is recorded or closed.
    if (!mAccepted)
        return;
    // Has to come before saveConfig(), or the save would miss the consent.
    if (cUserData* progress = cUserData::mSingleton)
        progress->setAdConsent(true);
    if (cApplication* app = cApplication::mSingleton)
        app->saveConfig(true);
    FadeOutHier(this, 0.0f, kFadeSeconds, true, true);
    // Holds a counted window until the listeners have returned, even if one of them releases it.
    const shared_ptr<cConsentWindow> hold(getUseCount() > 0 ? this : nullptr);
    mOnFinished.raiseNow(this);
}

void cConsentWindow::onButtonPressed(cButton* button)
{
    // A null button counts as 0, which is none of the three tags, and falls to the default.
    switch (button ? button->getTag() : 0)
    {
    case kTagTick:
        toggleTick();
        break;
    case kTagOk:
        accept();
        break;
    case kTagPolicy:
    {
        const char* server = buildsettings::newsServer();
        // With no device service or no server address the press does nothing. Otherwise the page
        // path is appended to the address, and the temporary string lives until openURL() returns.
        if (cDeviceAndSystem* device = cDeviceAndSystem::mSingleton; device && server && server[0] != '\0')
            device->openURL((std::string(server) + kPolicyPage).c_str(), false,
                            fastdelegate::FastDelegate0<>());
        break;
    }
    default:
        break;
    }
}
