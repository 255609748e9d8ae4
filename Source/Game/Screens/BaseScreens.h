#pragma once

class IPanelDock;

/// Gives the base scene its screens: the main menu as the "mainmenu" panel and the top information
/// bar above the panels. The other panels and dialogs fill in their own rows when they are written.
void installBaseScreens();

/// True when the host is the base scene and has no screen yet for that panel: switching to it would
/// take the shown panel away and leave nothing in its place, so the caller stays where it is.
bool isMissingBaseScreen(IPanelDock* dock, const char* panel);
