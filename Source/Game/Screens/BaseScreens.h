#pragma once

/// Gives the base scene its screens: the main menu as the "mainmenu" panel and the top information
/// bar above the panels. The other panels and dialogs fill in their own rows when they are written.
void installBaseScreens();
