// The code-built reveal scene of the front end (its room and camera, the tap target, the trays,
// the shard display and the skip button) and the loot box templates of the sample events.
#pragma once

namespace Engine {
class GameObject;
}
class GachaSequenceController;

namespace GachaRevealLayout {
constexpr const char* kStarterBoxPath = "Props/GachaBox/StarterBox";
constexpr const char* kWinterBoxPath = "Props/GachaBox/WinterBox";
// The box's spinning state and the state it settles in when the spin has played out.
constexpr const char* kSpinState = "GachaBox_Spin";
constexpr const char* kOpenState = "GachaBox_Opened";
constexpr float kSpinSeconds = 0.6f;

// Registers the box templates and the results screen (once).
void RegisterTemplates();
// A box template: an animator whose "GachaBox_Open" trigger plays the spinning state, which
// carries the box's state behaviour and ends by itself.
Engine::GameObject* BuildBox();
// Places the reveal scene once; it stays for the front end's life.
GachaSequenceController* BuildRevealScene();
} // namespace GachaRevealLayout
