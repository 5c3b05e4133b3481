// The Fight Club's rules, "frontEnd_fight_card_rules": how a card is played and won, opened from
// the lineup screen's help button and on the player's first visit.
#pragma once
#include "engine/objects/Object.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Image;
} // namespace Engine

class FightClubRulesScript : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_fight_card_rules";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/FightCard/Rules";
    static constexpr const char* kWinningArt = "UI/Currency/UI_Currency_Store_HC_1";

    Engine::Ref<Engine::Image> winningImage;

    static void RegisterTemplate();
    static void Show();
    void Setup() override;
};
