// What the UI kit asks of the tutorial: the front end's chrome (the tutorial's state is part of
// it), the targets' expanders the input lock keeps unblocked, the skippable step and the locked
// touches of the per-object blockers, and the screen triggers run once a screen settles on top.
#pragma once

namespace TutorialUIHooks {

// Installs them all; the tutorial controller calls it during start-up.
bool Install();

} // namespace TutorialUIHooks
