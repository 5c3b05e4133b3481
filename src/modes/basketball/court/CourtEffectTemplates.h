// The court effects' content: the ability shots' ball trail, shooting effect and lens flare, the
// backboard's spotlight, the shooter's body trail, the ghost copies' material and the screen
// fade's two sounds, given to the court's effects manager.
#pragma once

class VFXManagerVRN;

namespace CourtEffectTemplates {

// Registers the templates (once, under "Prefabs_VRN/VFX/") and sets them on the manager.
void Fill(VFXManagerVRN& manager);

} // namespace CourtEffectTemplates
