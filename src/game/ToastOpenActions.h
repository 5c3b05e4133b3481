// The toast's jumps to the screens that have no start-up of their own yet (missions, faction
// home, inventory, event details) and the missions' titles of the progress toasts.
#pragma once

namespace ToastOpenActions {

// Registers them; the game's host does it during start-up.
bool Register();

} // namespace ToastOpenActions
