#pragma once

namespace Tovk
{

/// What the GUI renderer counts for the GUI manager's statistics; the manager clears it every frame.
struct sGuiRendererStat
{
    int drawCalls = 0; ///< Draws submitted to the graphics layer.
};

} // namespace Tovk
