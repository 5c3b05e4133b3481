// The script step's "classic" mode: mode "classic <map or quest id>" opens a developer classic
// match, mode "classic <id> auto" with the computer on side 0 too. Registered once at start-up.
#pragma once

void RegisterClassicMode();
