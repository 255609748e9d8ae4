#pragma once

/// Addresses and keys this build was configured with. An empty address turns its feature off: no
/// news is fetched or opened without a news server, and no store page is opened without its link.
namespace buildsettings
{
/// The news server as scheme, host and optional port ("https://news.example.com"); "" when the build
/// has no news.
const char* newsServer();
/// The game's own page in the store, given to the rate bridge.
const char* storePage();
/// The maker's page of games in the store.
const char* developerPage();
/// The key that signs every cloud blob; the same on every device and from release to release.
const char* cloudKey();
} // namespace buildsettings
