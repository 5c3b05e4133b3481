// The screen framework's chrome in the game: the bottom menu, the top menu and its title strip,
// and the tutorial's state, each answered by its controller (or as a missing part while that
// controller is not placed).
#pragma once

namespace FrontEndChrome {

// Installs the chrome; the menu controllers and the tutorial call it during start-up, so the
// chrome is there whenever one of them is part of the program.
bool Install();

} // namespace FrontEndChrome
