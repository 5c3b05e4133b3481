// The gear tier level-up popup "frontEnd_gear_level_up" (the current and next tier, the completed
// tier's gear and what it grants, the bonus boosts and the price; one upgrade request per popup,
// re-armed after a refusal) and the upgrade sequence "frontEnd_upgradeSequence" that flies the
// completed tier's items into the racer and hands back to the hub.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "gear/economy/ItemDataStrings.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class Button;
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;

class GearLevelUpController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_gear_level_up";
    static constexpr const char* infoCharacter = "gantrek_item";
    static constexpr int kSlotRows = 6;

    std::shared_ptr<CharacterItem> W;
    // The price of the shown tier; unset on the top tier.
    std::optional<ItemDataStrings> UpgradeCost;
    // The upgrade request is out; taps do nothing until it is answered.
    bool nonActive = false;
    int requestsSent = 0;

    // ---- template ------------------------------------------------------------------------------
    Engine::Ref<Engine::TextLabel> currentLevelLabel, nextLevelLabel, bonusLabel, costLabel, errorLabel;
    Engine::Ref<Engine::GameObject> costButton, freeButton, bonusImage;
    std::vector<Engine::Ref<Engine::TextLabel>> descriptionLabels, numeralLabels;
    std::vector<Engine::Ref<Engine::GameObject>> descriptionBlocks;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void Populate(const std::shared_ptr<CharacterItem>& character);
    void OnTapUpgrade();
    void OnUpgradeGearLevel();
    void RefreshPopupAfterUpgrade(bool success, int errorCode);
};

class UpgradeSequenceController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_upgradeSequence";
    static constexpr int kGearAnchors = 6;

    std::vector<std::string> currencyIDs;
    // The names of the tiles shown, one per anchor (empty for an item without a row).
    std::vector<std::string> tilesShown;
    bool finished = false;

    Engine::Ref<Engine::Transform> gearArea, bannerAnchor;
    Engine::Ref<Engine::TextLabel> bannerLabel;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void StartGearSequence();
    Engine::Routine UpgradeGearSequence();
};
