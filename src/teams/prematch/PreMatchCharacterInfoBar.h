// The pre-match screen's bar about the character of the selected slot: name, class, rarity stars,
// level, gear level and moves (a tap shows a move's tip), with the heal and improve buttons for
// the player's own characters; without a character it asks the player to pick one.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/popups/UIToolTipController.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine
class AbilityItem;
class CharacterItem;

class PreMatchCharacterInfoBar : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> infoGroup;
    Engine::Ref<Engine::GameObject> instructionGroup;
    Engine::Ref<Engine::TextLabel> nameText;
    Engine::Ref<Engine::TextLabel> classNameText;
    Engine::Ref<Engine::TextLabel> altNameText;
    Engine::Ref<Engine::Image> classIcon;
    // The moves' icons, and the mark of the passive move's entry in the character's move list.
    Engine::Ref<Engine::Image> activeMoveIcon, passiveMoveIcon;
    Engine::Ref<Engine::GameObject> passiveLockMark;
    Engine::Ref<Engine::TextLabel> levelText;
    Engine::Ref<Engine::TextLabel> gearLevelText;
    Engine::Ref<Engine::TextLabel> activeMoveText;
    Engine::Ref<Engine::TextLabel> passiveMoveText;
    Engine::Ref<Engine::GameObject> passiveGroup;
    Engine::Ref<Engine::GameObject> buttonGroup;
    // The row the rarity stars are copied into from their (hidden) template.
    Engine::Ref<Engine::GameObject> rarityStarGrid, rarityStarTemplate;
    // The loadout button, shown while a screen offers the loadout (a button that did nothing
    // would only mislead).
    Engine::Ref<Engine::GameObject> loadoutButtonRoot;
    // Where the move tips point, the tips' settings and their template (the shared move tip when
    // none is set).
    Engine::Ref<Engine::GameObject> activeMoveTipAnchor, passiveMoveTipAnchor;
    UIToolTipController::ConfigPtr moveToolTipConfig;
    Engine::Ref<Engine::GameObject> moveToolTipPrefab;
    // Set by a screen that offers the character's loadout from the bar.
    std::function<void()> actionOnClickLoadout;

    std::shared_ptr<CharacterItem> characterItem;
    // The last move of each kind the character carries.
    std::shared_ptr<AbilityItem> activeAbilityItem;
    std::shared_ptr<AbilityItem> passiveAbilityItem;

    void Populate(std::shared_ptr<CharacterItem> character, bool isOpponent);
    // The tip of the active or the passive move shown, at its anchor.
    void OnClickMoveInfo(bool isActiveAbility);
    void OnClickActiveMoveInfo() { OnClickMoveInfo(true); }
    void OnClickPassiveMoveInfo() { OnClickMoveInfo(false); }
    void OnClickLoadout() {
        if (actionOnClickLoadout) {
            actionOnClickLoadout();
        }
    }
};
