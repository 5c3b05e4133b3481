// One power-up button of the level's top panel: the power-up's icon and the number the player
// holds (an empty or locked look at 0 or below); a tap, handled by the top panel, starts the
// power-up when the board waits for the player's move.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

class AbilityState;
class ConsumableAbilityState;
namespace Engine {
class Button;
class Image;
class TextLabel;
} // namespace Engine

namespace GXProto {

class BattlePowerupButton : public Engine::Behaviour {
public:
    BattlePowerupButton();
    ~BattlePowerupButton() override;
    void Awake() override;

    // Gives the button its consumable (a row of the consumable table), count and slot; a row that
    // is missing, or one without its ability, leaves the button without a power-up.
    void Init(const std::string& powerupID, int count, int slotIndex);
    // 0: the empty look ("_Empty" icon, the zero label); below 0: locked ("_Locked", no label).
    void UpdateCounterLabel(int count);
    // The board takes a move and the level game the player's input, and the button has a
    // power-up; then the board remembers this button's consumable.
    bool CanUsePowerup(bool ignorePowerupCount);
    std::string GetCurrentScriptID() const;
    std::optional<std::string> GetPowerupCurrencyID() const { return std::nullopt; }
    // Another power-up in use dims this one; none (or this one) restores it.
    void GreyOut(const AbilityState* selectedPowerupData);
    AbilityState* abilityState() const;
    int Count() const;
    // The icon texture chosen last.
    const std::string& IconTexture() const { return iconTexture_; }

    Engine::Ref<Engine::Image> powerupIcon;
    Engine::Ref<Engine::TextLabel> counterLabel, counterLabelZero;
    Engine::Ref<Engine::GameObject> powerLockedBacking;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> bgIcon;
    std::optional<Engine::Color> iconColor, textColor, bgColor;
    std::string boostID;

private:
    std::unique_ptr<ConsumableAbilityState> abilityState_;
    std::string iconTexture_;
};

} // namespace GXProto
