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
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace Engine {
struct AudioClip;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class RewardEntry;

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
    Engine::Ref<Engine::TextLabel> currentLevelLabel, nextLevelLabel, bonusLabel, errorLabel;
    Engine::Ref<Engine::GameObject> costButton, freeButton, bonusImage;
    std::vector<Engine::Ref<Engine::TextLabel>> descriptionLabels, numeralLabels;
    std::vector<Engine::Ref<Engine::GameObject>> descriptionBlocks;
    std::vector<Engine::Ref<Engine::Image>> slotImages;
    // The upgrade button's price row and the cost item's icon.
    Engine::Ref<UIButtonArt> upgradeArt;
    Engine::Ref<Engine::Image> costIcon;
    std::shared_ptr<Engine::AudioClip> levelUpSound;
    // The entries whose icons load into the images, kept while they load.
    std::shared_ptr<RewardEntry> costEntry;
    std::vector<std::shared_ptr<RewardEntry>> slotEntries;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void Populate(const std::shared_ptr<CharacterItem>& character);
    void OnTapUpgrade();
    void OnUpgradeGearLevel();
    void RefreshPopupAfterUpgrade(bool success, int errorCode);
};

// One flying item of the upgrade sequence: its item tile shows in the fading group and the trigger
// tween carries it from the start marker to the destination marker.
class UpgradeSequence_GearTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::CanvasGroup> fadingGroup;
    Engine::Ref<Engine::Transform> itemArea, startMarker, destinationMarker;
    Engine::Ref<UITweenController> showTween, triggerTween;
    // The item shown; empty for an ID without a currency row.
    std::string shownItem;

    // The right-side flag is not used.
    void Populate(const std::string& currencyID, bool rightSide);
    void PlayTriggerTween(Engine::Transform* destination);
};

class UpgradeSequenceController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_upgradeSequence";
    static constexpr int kGearAnchors = 6;

    std::vector<std::string> currencyIDs;
    std::vector<Engine::Ref<UpgradeSequence_GearTile>> gearTiles;
    bool finished = false;

    std::vector<Engine::Ref<Engine::Transform>> gearAnchors;
    Engine::Ref<UpgradeSequence_GearTile> gearTileTemplate;
    Engine::Ref<Engine::Transform> bannerAnchor, destination;
    Engine::Ref<UITweenController> arrowsTween;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void StartGearSequence();
    Engine::Routine UpgradeGearSequence();
};
