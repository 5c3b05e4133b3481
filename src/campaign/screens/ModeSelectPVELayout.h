// The code-built layout of the campaign's mode select screen, registered under its short name.
#pragma once

namespace Engine {
class Transform;
}
class LimitedTimeLeagueList;

namespace ModeSelectPVELayout {

constexpr const char* kPath = "UI/FrontEnd/ModeSelectPVE";

// Registers the template and, unless the registry names it already, its short name and title.
void RegisterTemplate();
// The list content under list and the league tile template (with its chapter) under
// templateParent, wired into the owner.
void BuildLeagueList(LimitedTimeLeagueList& owner, Engine::Transform* list, Engine::Transform* templateParent);

} // namespace ModeSelectPVELayout
