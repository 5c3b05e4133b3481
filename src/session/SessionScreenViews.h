// What the screens read of the session and of the player's currencies, as the UI kit's views
// ask for it.
#pragma once

namespace SessionScreenViews {

// Each installs its view; the session manager and the currency table call them during start-up.
bool InstallSessionView();
bool InstallCurrencyView();

} // namespace SessionScreenViews
