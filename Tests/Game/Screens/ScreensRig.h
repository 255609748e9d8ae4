#pragma once
// The base scene's screens on the real GUI manager with the player's progress and game data of a
// test's own: pictures of plain colours for the screens' images, and a panel host that records what
// the screens ask of it.

#include "../Data/UserDataFixture.h"
#include "../Gui/GameGuiRig.h"

#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/World/IPanelDock.h"

#include <memory>
#include <string>
#include <vector>

namespace screenstest
{

/// The host of the panels, reduced to a record of the calls: "play", "back", "change garage".
class RecordingDock : public IPanelDock
{
public:
    const char* getCurrentPanelName() override { return "mainmenu"; }
    void changePanel(const char* name) override { calls.push_back(std::string("change ") + name); }
    void back() override { calls.emplace_back("back"); }
    void play() override { calls.emplace_back("play"); }
    int getSelectedVehicle() override { return 0; }
    void changeVehicle(int) override {}
    void applyCarTuning(bool) override {}
    void changeWeapon(int) override {}
    void onWeaponUpgraded() override {}
    void setCameraTarget(ePanelCameraTarget::Enum) override {}
    void setTopInfoPanelVisible(bool) override {}

    std::vector<std::string> calls;
};

class ScreensRig : public gamegui::GameGuiRig
{
protected:
    void SetUp() override
    {
        GameGuiRig::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        data = std::make_unique<datatest::DataFolder>("screens");
        data->loadDefaults();
        progress = std::make_unique<cUserData>(&services);
        files["greyscale.gmt"] = guitest::readSourceFile("Content/gui/engine/gui-bgfx/greyscale.gmt");
        // Every picture the screens load, in a colour of its own so that a picture shows who drew.
        const struct
        {
            const char* name;
            int width, height;
            std::array<uint8_t, 4> rgba;
        } pictures[] = {
            {"images/MainMenu_Play.png", 236, 190, {60, 170, 60, 255}},
            {"images/MainMenu_OpenChest.png", 236, 190, {170, 120, 40, 255}},
            {"images/MainMenu_Garage.png", 236, 190, {60, 100, 170, 255}},
            {"images/MainMenu_Weapons.png", 236, 190, {150, 60, 60, 255}},
            {"images/MainMenu_Shop.png", 236, 190, {140, 60, 150, 255}},
            {"images/MainMenu_News.png", 124, 148, {200, 200, 60, 255}},
            {"images/MainMenu_OurGames.png", 124, 124, {60, 200, 200, 255}},
            {"images/badge.png", 56, 56, {220, 30, 30, 255}},
            {"images/flare.png", 256, 256, {255, 240, 150, 120}},
            {"images/Back_Button.png", 110, 90, {90, 90, 90, 255}},
            {"images/MainMenu_Header.png", 1500, 90, {30, 30, 50, 255}},
            {"images/MainMenu_Header_Chest.png", 64, 56, {170, 120, 40, 255}},
            {"images/MainMenu_Header_Gem.png", 56, 52, {40, 220, 90, 255}},
            {"images/MainMenu_Header_Shop.png", 64, 64, {140, 60, 150, 255}},
            {"images/MainMenu_Header_Settings.png", 84, 84, {120, 120, 120, 255}},
            {"images/MainMenu_Header_XP_Bar.png", 668, 90, {80, 160, 240, 255}},
            {"images/MainMenu_Header_Boosts.png", 430, 68, {240, 160, 40, 255}},
            {"images/Boxes_NormalRareEpic_closed.png", 936, 220, {170, 120, 40, 255}},
            {"images/Weapons.png", 260, 640, {150, 150, 160, 255}},
            {"images/dialog_box.png", 64, 64, {70, 90, 140, 255}},
            {"images/Dialogue_header.png", 360, 64, {200, 120, 30, 255}},
            {"images/Button_200.png", 200, 80, {40, 160, 40, 255}},
            {"images/button_x.png", 56, 56, {190, 40, 40, 255}},
            {"images/pointer.png", 32, 32, {255, 255, 255, 255}},
        };
        for (const auto& picture : pictures)
            servePicture(picture.name, picture.width, picture.height, picture.rgba, 3);
    }

    void TearDown() override
    {
        root->removeAllChildren();
        Tovk::cWidget::deleteUnreferencedWidgets();
        progress.reset();
        data.reset();
        GameGuiRig::TearDown();
    }

    /// The first widget of the root's children of type T, or null.
    template <class T> T* rootChild() const
    {
        for (const Tovk::cWidget::sChild& child : root->getChildren())
            if (T* found = Tovk::dyn_cast<T>(child.widget.get()))
                return found;
        return nullptr;
    }

    /// Steps the GUI and the progress's clock together.
    void runWithProgress(float seconds, float frame = 0.05f)
    {
        for (float t = 0.0f; t < seconds - 1e-5f; t += frame)
        {
            manager->update(frame);
            progress->update(frame);
        }
    }

    datatest::RecordingServices services;
    std::unique_ptr<datatest::DataFolder> data;
    std::unique_ptr<cUserData> progress;
    RecordingDock dock;
};

} // namespace screenstest
