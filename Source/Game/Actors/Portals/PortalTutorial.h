#pragma once

namespace Tovk
{
class cWidget;
} // namespace Tovk

class cGameWorldApocalypse;
class cTutorialLayer;

/// The first-time hint over a portal's panel: the world slows down, the panel stays lit over a dimmed
/// screen, a line of text types itself out and a finger pulses on the panel's button.
namespace PortalTutorial
{

constexpr float kBulletTimeSeconds = 10.0f;
constexpr float kTypeSeconds = 10.0f;
constexpr float kTypeRate = 300.0f; ///< Characters a second.

/// Shows the hint; the caller keeps the layer and removes it with hide.
cTutorialLayer* show(cGameWorldApocalypse& world, Tovk::cWidget* panel, Tovk::cWidget* button,
                     const char* text, float textWidth, float textY);
/// Takes the layer out of the GUI and ends the world's slow motion.
void hide(cGameWorldApocalypse* world, cTutorialLayer* layer);

} // namespace PortalTutorial
