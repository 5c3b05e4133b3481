// The developer menu of a developer run: a "DEV" button on the home opens an option list with
// "Console" (the text input whose replies the server's debug console keeps) and "Viewers" (the
// content viewers' list of the sample tracks and karts). Never built in a normal run.
#pragma once
#include <string>
#include <vector>

namespace Engine {
class Transform;
}

namespace DeveloperMenu {

// The "DEV" button under parent, with the menu it opens; nothing outside a developer run.
void BuildDevButton(Engine::Transform* parent);

// The track viewer's list: "<track>/<props>" of each campaign quest with a track, once each, in
// table order.
std::vector<std::string> GenerateBGListForViewer();
// The kart viewer's list: the character rows' ids, in table order.
std::vector<std::string> KartListForViewer();

} // namespace DeveloperMenu
