// What the screens read of the session, as the UI kit's view asks for it (the currencies' view
// is the currency table's).
#pragma once

namespace SessionScreenViews {

// Installs the view; the session manager calls it during start-up.
bool InstallSessionView();

} // namespace SessionScreenViews
