// The level-up popup "UI_FrontEnd_CharacterLevelUp": one owned superstar's names, power, health
// and main attack stat with the gains the chosen target level brings, and the level-up panel of
// the details tab, with the same targets, prices and request. After any reply the superstar hub
// plays its level-up animation and the popup closes.
#pragma once
#include <memory>
#include <string>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "roster/levelup/LevelUpPanel.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class TextLabel;
}
class CharacterItem;

class CharacterLevelUpPopup : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_FrontEnd_CharacterLevelUp";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/CharacterLevelUpPopup";
    static constexpr const char* infoCharacterItem = "infoCharacterItem";

    // Queues the popup for the superstar; nothing without one or without a screen manager.
    static void RaiseLevelUpPopup(std::shared_ptr<CharacterItem> characterItem);

    // ---- template ------------------------------------------------------------------------------
    Engine::Ref<Engine::TextLabel> val_CharacterName, val_CommanderName;
    Engine::Ref<Engine::TextLabel> val_Power, val_PowerDelta, val_Attack, val_AttackDelta, val_Health,
        val_HealthDelta;
    Engine::Ref<Engine::Image> img_Portrait, img_Class, img_Tier, img_AttackGem;
    LevelUpPanel panel;

    // ---- state ---------------------------------------------------------------------------------
    std::shared_ptr<CharacterItem> characterItem;
    std::shared_ptr<CharacterItem> nextCharacterItem;
    int deltaPower = 0, deltaAttack = 0, deltaHealth = 0;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;

    void OnClickXPSliderPlus();
    void OnClickXPSliderMinus();
    void OnClickMax();
    void OnClickLevelUp();
    void RefreshLevelUpCostGrid();

    static void RegisterTemplate();

private:
    void Fill();
    void RefreshPanel();
    void ComputeGains();
    void AfterTargetChange();
    void LevelUpCallback(bool success);
};
