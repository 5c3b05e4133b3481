// The promote popup "UI_FrontEnd_Promote": one owned superstar, what its next rarity brings (power,
// attack and health gains) and its shard progress, with the promote and find buttons. The promote
// button checks the costs in list order and offers the first short one; a promotion the server
// grants hands what changed to the superstar hub.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "gear/economy/ItemDataStrings.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Image;
class RectTransform;
class TextLabel;
class Transform;
} // namespace Engine
class AbilityItem;
class CharacterItem;
class PromoteChangeData;
class RosterSuperstarMoveTile;

// One change a promotion brings: the rarity, or a move as it is and as it will be.
class PromotePopupUpgradeTile : public Engine::Behaviour {
public:
    Engine::Ref<RosterSuperstarMoveTile> beforeTile, afterTile;
    Engine::Ref<Engine::Image> img_RarityBefore, img_RarityAfter;

    void PopulateRarityChange(int currentRarity, int nextRarity);
    // Without a current move the before tile shows the coming one, locked.
    void PopulateAbilityChange(const std::shared_ptr<AbilityItem>& currentAbility,
                               const std::shared_ptr<AbilityItem>& nextAbility,
                               const std::shared_ptr<CharacterItem>& characterItem);
};

class PromotePopup : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_FrontEnd_Promote";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/PromotePopup";
    static constexpr const char* infoCharacterItem = "infoCharacterItem";

    // Queues the popup for the owned superstar of that character id; false (nothing queued) when
    // the player does not own it or no screen manager runs.
    static bool RaisePromotePopup(const std::string& characterID);

    // Sends the promote request for the character, blocking the screen until its reply, and
    // calls back with the reply's success (a refusal or a negative code is a failure). Tests
    // put their own here; unset, nothing is sent.
    using PromoteRequest =
        std::function<void(const std::string& characterID, std::function<void(bool)> done)>;
    static PromoteRequest& SendPromoteRequest();
    // What every front end does just before it sends a promotion: the progression report then
    // compares with the racer as it was and reports the first cost's amount.
    static void NoteUpgradeForAnalytics(const std::string& characterID,
                                        const std::vector<ItemDataStrings>& costs);

    std::shared_ptr<CharacterItem> characterItem;
    std::shared_ptr<PromoteChangeData> promoteChangeData;
    std::vector<ItemDataStrings> Costs;
    std::optional<ItemDataStrings> notEnoughCost;

    Engine::Ref<Engine::TextLabel> val_Title, val_CharacterName, val_CommanderName;
    Engine::Ref<Engine::Image> img_Portrait, img_Tier, img_Class, img_AttackGem;
    // The shard's item tile goes under the attach point; the fill is sized against the track.
    Engine::Ref<Engine::Transform> ShardItemAttachPoint;
    Engine::Ref<Engine::RectTransform> ShardProgBarTrack, ShardProgBarFill;
    std::vector<Engine::Ref<Engine::GameObject>> completeObjs;
    Engine::Ref<Engine::TextLabel> val_Power;
    Engine::Ref<Engine::TextLabel> val_PowerDelta;
    Engine::Ref<Engine::TextLabel> val_AttackDelta;
    Engine::Ref<Engine::TextLabel> val_Health;
    Engine::Ref<Engine::TextLabel> val_HealthDelta;
    Engine::Ref<Engine::TextLabel> val_ShardProgText;
    Engine::Ref<Engine::GameObject> EnhanceButton;
    Engine::Ref<Engine::GameObject> FindButton;
    // The change tiles, made from UpgradePrefab, and the cost tiles (each a crafting material
    // tile), made from CostPrefab.
    Engine::Ref<Engine::Transform> UpgradesGrid, CostGrid;
    Engine::Ref<Engine::GameObject> UpgradePrefab, CostPrefab;
    std::vector<Engine::Ref<PromotePopupUpgradeTile>> upgradesTiles;
    int levelUpCost = 0;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;

    void Populate();
    void PopulateUpgardes(const CharacterItem& next);
    void PopulatePromoteCost();
    void OnClickPromote();
    // Where to find one shard of the superstar.
    void OnClickFind();
    void PromoteCallback(bool success);

    static void RegisterTemplate();
};
