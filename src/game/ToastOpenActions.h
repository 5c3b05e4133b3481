// The toast's jumps to the screens that have no start-up of their own yet (missions, faction
// home, inventory, event details), the missions' titles of the progress toasts, and the
// missions shortcut of the popup frames.
#pragma once

namespace ToastOpenActions {

// Registers them; the game's host does it during start-up.
bool Register();

} // namespace ToastOpenActions
