// The developer menu of a developer run: a "DEV" button on the home opens an option list with
// "Console" (the text input whose replies the server's debug console keeps), "Viewers" (the
// content viewers' list of the sample tracks and karts), the viewer scenes, "Screenshot", the
// home carousel's countdown, "Boosts panel" (the roster's boosts panel, test-populated), and
// "Currency purchase" and "Currency purchase panel" (the currency purchase screen pushed on the
// stack, and the front end's panel of it). Its
// overlay also carries the on-screen log (the developer tools' journey lines, each for ten
// seconds), the developer console's settings and the debug display switches. Never built in a
// normal run.
#pragma once
#include <string>
#include <vector>

#include "engine/util/Math.h"

namespace Engine {
class Transform;
}
class DebugMenuDropdown;

namespace DeveloperMenu {

// The "DEV" button under parent, with the menu it opens; nothing outside a developer run.
void BuildDevButton(Engine::Transform* parent);

// An option-list popup under root (closed until opened).
DebugMenuDropdown* MakeDropdown(const std::string& name, Engine::Transform* root,
                                Engine::Vector2 center = {0, 0}, Engine::Vector2 size = {800, 1400});

// The track viewer's list: "<track>/<props>" of each campaign quest with a track, once each, in
// table order.
std::vector<std::string> GenerateBGListForViewer();
// The kart viewer's list: the character rows' ids, in table order.
std::vector<std::string> KartListForViewer();

// The viewers list's options after its prompt "Choose A Track": the tracks, then the karts.
struct ViewerList {
    std::vector<std::string> tracks, karts;
};
// A chosen option: a track ("<track>/<props>") or a kart is shown in the track viewer (opened
// when it is not); false for the prompt, which shows nothing.
bool OnViewerChosen(const ViewerList& list, int index);

} // namespace DeveloperMenu
