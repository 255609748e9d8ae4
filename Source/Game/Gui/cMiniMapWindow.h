#pragma once

#include "Core/gui/geometry/sGuiColor3f.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/object/shared_ptr.h"

#include <vector>

namespace Tovk
{
class cAnimSprite;
class cSprite;
} // namespace Tovk

class cLevel;

/// The map of a free-roam level as a picture with icons: challenge portals, portals to other maps
/// (locked or unlocked, with a blinking "NEW" for a newly unlocked one), explore flags, healing
/// stations, the player's arrow and the vehicle. The map's centre is the world's origin; z grows
/// towards the bottom of the picture. The icons are drawn from one sheet in a single batch.
class cMiniMapWindow : public Tovk::cWidget
{
    TOVK_OBJECT(cMiniMapWindow, Tovk::cWidget)

public:
    static constexpr const char* kIconSheet = "images/minimapicons.png";
    static constexpr int kIconTiles = 9;      ///< Side by side on the sheet.
    static constexpr float kIconSize = 32.0f; ///< Side of an icon at scale 1.
    static constexpr float kPictureWidth = 512.0f;
    static constexpr float kNewLabelScale = 0.5f;
    static constexpr float kNewBlinkSeconds = 1.0f;

    /// Tiles of the icon sheet.
    enum eIcon : int
    {
        IconPlayer = 0,
        IconChallenge = 1,
        IconExploreFlag = 3,
        IconPortalLocked = 5,
        IconPortalUnlocked = 6,
        IconHealing = 7,
        IconVehicle = 8,
    };

    /// One corner of an icon quad.
    struct sVtx
    {
        float x = 0.0f, y = 0.0f; ///< Widget space.
        float u = 0.0f, v = 0.0f;
    };

    /// For the class registry only.
    cMiniMapWindow();
    cMiniMapWindow(int mapId, cLevel* level);
    ~cMiniMapWindow() override;

    static void registerClass();

    /// Rebuilds the icons and the "NEW" labels from the level's nodes and the player's progress.
    void refresh();
    void setMapOpacity(float opacity);
    void setMapColor(const Tovk::sGuiColor3f& color);
    void setIconScale(float scale);
    void setShowFinishedTasks(bool show);
    bool getShowFinishedTasks() const { return mShowFinishedTasks; }
    /// Places the player's arrow; nothing without a map picture.
    void setPlayer(float x, float z, float yaw, float scale);
    void setVehicleVisible(bool visible);
    void setVehicle(float x, float z, float scale);

    void draw(Tovk::cGuiRenderer* renderer) override;

    /// The place of a world point (x, z) on the map, in widget space.
    Tovk::sGuiVec2 mapPosition(float x, float z) const;

    Tovk::cSprite* getMapPicture() const { return mMapPicture; }
    Tovk::cAnimSprite* getPlayerArrow() const { return mPlayerArrow; }
    Tovk::cAnimSprite* getVehicleIcon() const { return mVehicleIcon; }
    const std::vector<sVtx>& getIconVertices() const { return mIconVertices; }
    const std::vector<Tovk::cWidget*>& getNewLabels() const { return mNewLabels; }
    float getIconScale() const { return mIconScale; }
    float getWorldWidth() const { return mWorldWidth; }
    float getWorldDepth() const { return mWorldDepth; }

private:
    void addIcon(float x, float z, int tile);
    void addNewLabel(float x, float z);

    cLevel* mLevel = nullptr;
    int mMapId = -1;
    Tovk::cSprite* mMapPicture = nullptr; ///< A child; null when the game data does not know the map.
    float mWorldWidth = 0.0f;             ///< m; the terrain's extent.
    float mWorldDepth = 0.0f;             ///< m
    bool mShowFinishedTasks = false;
    Tovk::cAnimSprite* mPlayerArrow = nullptr; ///< A child, made by the first setPlayer.
    Tovk::cAnimSprite* mVehicleIcon = nullptr; ///< A child.
    float mIconScale = 1.0f;
    Tovk::shared_ptr<Tovk::cImage> mIconSheet;
    std::vector<sVtx> mIconVertices;        ///< Four per icon.
    std::vector<Tovk::cWidget*> mNewLabels; ///< Children.
};
