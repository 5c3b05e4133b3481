// The faction home "frontEnd_allianceMain" of a member: the faction's tile and its "Details".
#pragma once
#include "engine/objects/Object.h"
#include "factions/FactionSearchController.h"
#include "ui/screens/UIScreen.h"

class FactionHomeController : public UIScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_allianceMain";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/AllianceMain";

    Engine::Ref<FactionTileController> factionTile;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;
    void OnClickDetails();

private:
    void Refresh();
};
