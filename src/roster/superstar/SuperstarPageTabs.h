// The hub's page tabs: the character tab, the moves tab, the move list tab, the trainers tab and the
// parts tab,
// one at a time under the hub's page area, each filled from the hub's superstar. After a move
// upgrade the moves tab's host refreshes the hub's stats and the page.
#pragma once
#include "ui/screens/UITabManager.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class Transform;
}
class RosterSuperstarHubController;
class UITabManager;

class SuperstarPageTabs : public Engine::Behaviour {
public:
    static constexpr int CHARACTER_TAB = 0;
    static constexpr int MOVES_TAB = 1;
    static constexpr int MOVE_LIST_TAB = 2;
    static constexpr int TRAINERS_TAB = 3;
    static constexpr int PARTS_TAB = 4;

    Engine::Ref<UITabManager> pages;
    Engine::Ref<RosterSuperstarHubController> hub;

    void Start() override;
    void Update() override;
    void OnClickCharacterTab();
    void OnClickMovesTab();
    void OnClickMoveListTab();
    void OnClickTrainersTab();
    void OnClickPartsTab();

    // The tab buttons and the page area, under the hub's layout.
    static SuperstarPageTabs* Build(RosterSuperstarHubController* hub, Engine::Transform* parent);
    // The tab pages' templates.
    static void RegisterTemplates();

private:
    void Open(int index);
};
