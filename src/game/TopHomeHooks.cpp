// The home screen behind navigation/HomeHooks.h; part of the composition root because it names
// the home.
#include "navigation/HomeHooks.h"

#include "engine/objects/GameObject.h"
#include "home/MainMenuController.h"
#include "home/finditem/RewardRedirectList.h"
#include "home/sidebar/SidebarLinksColumn.h"

// The home is reached through its singleton on each call, so a slot never holds on to an old
// instance. Without one, current answers null.
void HomeHooks::Install() {
    current = []() -> Home* { return MainMenuController::HasInstance() ? MainMenuController::Instance() : nullptr; };
    addMapSidebar = [](Engine::GameObject* where) {
        auto* sidebar = where->AddComponent<SidebarLinksColumn>();
        // These values are set after AddComponent has returned, so code that runs inside that call
        // still sees the column's defaults.
        sidebar->location = SidebarLinkLocation::Map;
        sidebar->type = SidebarLinkType::All;
        sidebar->maxVisible = 3;
        sidebar->spacing = 110;
        sidebar->sidebarSparkleDelay = 0.5f;
    };
    addRedirectList = [](Engine::GameObject* where) -> RedirectList* { return where->AddComponent<RewardRedirectList>(); };
}
