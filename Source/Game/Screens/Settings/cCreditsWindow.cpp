/*
 * Lays out the credits as text blocks in a scroll area and moves the view down over them frame by
 * frame until it jumps back to the top. The constructor builds the widgets, sets the scroll limits
 * and then schedules update; topPosition() and endPosition() supply both the limits and the jump,
 * so the two cannot drift apart. A touch pauses the movement, which goes on from wherever the
 * finger left the view. The event handler works apart from the scroll and serves the controller's
 * back button and the version corner.
 */
#include "Game/Screens/Settings/cCreditsWindow.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cScrollArea.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/shell/Application.h"
#include "Game/Data/cAchievementData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/States/cGSBase.h"
#include "Game/World/IPanelDock.h"
#include "Platform/bgfx/bgfx.h"

using namespace Tovk;

namespace
{
constexpr sGuiVec2 kDesignSize{1500.0f, 1000.0f};
constexpr const char* kBackImage = "images/Back_Button.png";
constexpr const char* kTeamImage = "images/velmora_games_da_team.png";
constexpr const char* kSmallFont = "fonts/font_small.fnt";
// Measured inside the scroll area, which starts at x 160, so 160 + 590 = 750 is the middle of the
// 1500 wide design.
constexpr float kCentreLine = 590.0f;
constexpr float kFirstBlockTop = -50.0f;
constexpr float kBlockGap = 60.0f;
constexpr float kWrapWidth = 900.0f;
constexpr float kTeamPictureTop = -120.0f;
constexpr float kFadeSeconds = 0.2f;
constexpr float kBlinkSeconds = 0.3f;
constexpr int kBlinks = 4;
constexpr int kControllerBack = 2;

// The blocks of the credits, top to bottom. The makers are named as the group they are; the group
// picture stands in the empty lines of the first block.
constexpr const char* kBlocks[] = {
    "#FFFF80DEVELOPED BY VELMORA GAMES#FFFFFF\n\n\n\n\n\n"
    "THE DUSKTRAIL RUN TEAM\n"
    "AND EVERYONE WHO CONTRIBUTED\n"
    "CODE, PICTURES, SOUNDS AND LEVELS\n"
    "TO THIS PROJECT",
    "#FFFF80POWERED BY#FFFFFF\n"
    "BULLET PHYSICS\n"
    "OPENAL SOFT\n"
    "BROTLI\n"
    "PUGIXML\n"
    "STB\n"
    "ASTC ENCODER",
    "#FFFF80SPECIAL THANKS TO#FFFFFF\n"
    "THE AUTHORS OF THE LIBRARIES WE BUILD ON\n"
    "THE DEJAVU FONTS PROJECT\n"
    "AND\n"
    "OUR FAMILIES",
};

cLocalizedString text(const char* value)
{
    return cLocalizedString(value, FromFLOC);
}
} // namespace

// The constructor leaves the back button hidden and adds the panel to the GUI root itself, so the
// caller gets a panel that is already in place.
IPanel* cCreditsWindow::makePanel(IPanelDock& dock)
{
    auto* panel = new cCreditsWindow(&dock);
    // In game the top bar is hidden under the full-screen panel, so the panel offers its own way back.
    panel->setBackButtonVisible(dynamic_cast<cGSBase*>(&dock) == nullptr);
    return panel;
}

cCreditsWindow::cCreditsWindow(IPanelDock* dock)
    : cDockLayout(eDockLayout::FitCenter, kDesignSize, true), mDock(dock)
{
    const float y0 = mSafeAreaMin.y;
    const float y1 = mSafeAreaMax.y;
    const float x1 = mSafeAreaMax.x;

    auto* back = new cButtonNormal(kBackImage, text(""));
    back->setShortcut(eGuiKey::Back, kControllerBack);
    back->setAnchorPoint({0.0f, 1.0f});
    back->setPosition({40.0f, y1 - 40.0f});
    back->setVisible(false);
    back->mOnPressed.addHandler(this, &cCreditsWindow::onButtonPressed);
    addChild(back, 1, kTagBack);

    auto* area = new cScrollArea({800.0f, y1 - y0});
    area->setPosition({160.0f, y0});
    addChild(area, 0, kTagScrollArea);
    area->setVirtualContentSize({800.0f, kContentHeight}, false);
    // The view travels towards negative y, so the end is the minimum and the top the maximum.
    area->setVirtualPositionMinMax({0.0f, endPosition()}, {0.0f, topPosition()});
    addCredits(area);
    area->setVirtualPosition({0.0f, topPosition()});

    shell::Application* application = shell::Application::sharedApplication();
    const std::string version = application ? application->getAppVersion() : std::string();
    // The letter after the version tells the renderer, M for Metal and G for another one: version
    // 1.2 reads V1.2M on Metal. Without an application the number is blank.
    const char backend = bgfx::getRendererType() == bgfx::RendererType::Metal ? 'M' : 'G';
    auto* label = new cLabel(LocalizedStringPrintf("V%s%c", version.c_str(), backend), kSmallFont);
    label->setAnchorPoint({1.0f, 0.0f});
    label->setPosition({x1 - 55.0f, y0 + 10.0f});
    addChild(label, 0, kTagVersion);

    if (cGuiManager* gui = cGuiManager::mSingleton)
        if (cWidget* root = gui->getRootWidget())
            root->addChild(this, kPanelZ);
    setEventHandler(this, &cCreditsWindow::eventHandler);
    schedule(this, &cCreditsWindow::update, 0.0f, false);
}

cCreditsWindow::~cCreditsWindow() = default;

cScrollArea* cCreditsWindow::getScrollArea() const
{
    return getChildByTag<cScrollArea>(kTagScrollArea);
}

// The scroll area keeps the content point at its lower edge; the credits hang below content y 0, so
// their top is in view when the lower edge stands one visible height below it.
float cCreditsWindow::topPosition() const
{
    return -(mSafeAreaMax.y - mSafeAreaMin.y);
}

// With 1000 units visible this is -1000 - (1800 - 400) - 1000 = -3400. One round from -1000 then
// covers 2400 units and takes about 34 seconds at 70 a second. The end is not measured from the
// labels, so longer credits need a larger kContentHeight.
float cCreditsWindow::endPosition() const
{
    return topPosition() - (kContentHeight - kContentTail) - (mSafeAreaMax.y - mSafeAreaMin.y);
}

// Stacks the blocks downwards by their measured height, each hung from its top edge. A first block
// 440 high puts the second at -50 - (440 + 60) = -550.
void cCreditsWindow::addCredits(cScrollArea* area)
{
    float top = kFirstBlockTop;
    for (const char* block : kBlocks)
    {
        auto* label = new cMultiLabel(text(block), kWrapWidth, static_cast<cFont*>(nullptr));
        label->setMaxWidthIsContentWidth(true);
        label->setAlignment(eMultiLabelAlign::Center);
        label->setAnchorPoint({0.5f, 1.0f});
        label->setPosition({kCentreLine, top});
        area->addChild(label, 0);
        top -= label->getContentSize().y + kBlockGap;
    }
    // Stands at a fixed height, 70 below the top of the first block, and does not count in the
    // stacking. A change to the opening lines of that block may mean moving the picture as well.
    auto* team = new cSprite(kTeamImage);
    team->setAnchorPoint({0.5f, 1.0f});
    team->setPosition({kCentreLine, kTeamPictureTop});
    area->addChild(team, 1);
}

void cCreditsWindow::update(float dt)
{
    cScrollArea* area = getScrollArea();
    // A touch id of -1 means no finger is down. Standing still while the area is held or dragged
    // keeps the automatic scroll from pulling against the finger.
    if (!area || area->getTouchId() != -1 || area->isDragging())
        return;
    // Scaled by dt, so the pace does not hang on the frame rate. With 1000 units visible, -3395
    // and a frame of 0.1 s give -3402, which is past -3400, and the view returns to -1000.
    float y = area->getVirtualPosition().y - kScrollSpeed * dt;
    if (y <= endPosition())
        y = topPosition();
    area->setVirtualPosition({0.0f, y});
}

bool cCreditsWindow::eventHandler(cWidget*, sGuiEvent& event)
{
    // Does not ask whether the panel's own back button is visible, so it also works where that
    // button is hidden.
    if (event.type == eGuiEventType::ControllerButtonDown && event.getInt(1) == kControllerBack && mDock)
    {
        mDock->back();
        return true;
    }
    if (event.type != eGuiEventType::TouchBegin)
        return false;
    // Brought into the panel's own coordinates, so that the corner test holds wherever the layout
    // puts the panel.
    const sGuiVec2 point = convertToNodeSpace({event.getFloat(1), event.getFloat(2)});
    const sGuiVec2 size = getContentSize();
    // Takes the right half of the bottom quarter: for a panel of 1500 by 1000, x from 750 and y up
    // to 250. Touches elsewhere are returned as not handled.
    if (point.x < size.x / 2.0f || point.y > size.y / 4.0f)
        return false;
    // Later touches in the corner are still taken, but start no second blink or upload.
    if (mVersionShown)
        return true;
    // One round fades out and in again over 0.6 s, so the four last 2.4 s and leave the label
    // fully opaque.
    if (cWidget* version = getChildByTag(kTagVersion))
        version->runAction(
            new cGuiRepeat(kBlinks, new cGuiSequence(GuiLinearTo(kBlinkSeconds, cWidget::getPropertyOpacity(),
                                                                 0.0f, eGuiEaseFunction::Linear, 0.0f),
                                                     GuiLinearTo(kBlinkSeconds, cWidget::getPropertyOpacity(),
                                                                 1.0f, eGuiEaseFunction::Linear, 0.0f),
                                                     nullptr)));
    if (cAchievementData* achievements = cAchievementData::mSingleton)
        achievements->forceUploadAchievements();
    mVersionShown = true;
    return true;
}

void cCreditsWindow::setBackButtonVisible(bool visible)
{
    if (cWidget* back = getChildByTag(kTagBack))
        back->setVisible(visible);
}

void cCreditsWindow::onButtonPressed(cButton* button)
{
    if (button && button->getTag() == kTagBack && mDock)
        mDock->back();
}

// Clearing the dock also makes later back presses do nothing, as both paths to back() test it
// first.
void cCreditsWindow::onRemove()
{
    // The host may go while the panel fades out, as a drive's world does under its garage.
    mDock = nullptr;
    FadeOutHier(this, 0.0f, kFadeSeconds, true, true);
}
