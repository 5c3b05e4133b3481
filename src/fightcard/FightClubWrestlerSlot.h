// One lineup slot as a widget: what the slot requires (category icons, the required racer's
// name, required stars) while empty, or the racer placed in it (portrait, name, title, talent,
// rarity, health, injured state), a short effect when a racer lands, and the roster pick on a tap.
// The feud's heal popup places the healed racer into one of these.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class FactionFeudData;
class FightCard;
class FightCardSlotRequirement;
class FightCardSlotTemplateData;

// The colours a lineup is drawn in.
struct FightClubTheme {
    Engine::Color primary1{1, 1, 1, 1}, primary2{1, 1, 1, 1}, secondary1{1, 1, 1, 1}, secondary2{1, 1, 1, 1};
};

class FightClubWrestlerSlot_1_2_Script : public Engine::Behaviour {
public:
    using CharacterPtr = std::shared_ptr<CharacterItem>;

    bool isBucket3 = false;
    Engine::Ref<Engine::Image> wrestlerPortrait;
    Engine::Color injuredColor{0.6f, 0.2f, 0.2f, 1};
    Engine::Ref<Engine::GameObject> injuredNoticeObject;
    std::vector<Engine::Ref<Engine::Image>> BGColor1Images, BGColor2Images, AccentColor2Images;
    Engine::Ref<Engine::GameObject> slotFXPrefab;
    Engine::Ref<Engine::GameObject> slottedWrestlerInfoObject;
    std::vector<Engine::Ref<Engine::Image>> rarityStars;
    Engine::Ref<Engine::TextLabel> wrestlerNameText, wrestlerTaglineText, talentText;
    Engine::Ref<Engine::GameObject> healthRoot;
    Engine::Ref<Engine::Image> healthFill;
    Engine::Ref<Engine::TextLabel> healthPercentText;
    Engine::Ref<Engine::GameObject> requiredWrestlerInfoObject, plusIconObject;
    std::vector<Engine::Ref<Engine::Image>> reqIcons, reqRarityStars;
    Engine::Ref<Engine::GameObject> reqRarityStarsGroup;
    Engine::Ref<Engine::TextLabel> reqText;
    std::shared_ptr<FightCard> currentFightCard;
    std::shared_ptr<FactionFeudData> currentFactionFeud;
    bool resetOnFocus = false;
    const FightCardSlotRequirement* mReqData = nullptr;
    std::function<void(FightClubWrestlerSlot_1_2_Script&, const CharacterPtr&)> wrestlerSelectOverride;
    std::function<void(FightClubWrestlerSlot_1_2_Script&)> clickOverride;
    // Times the slot effect fired (the effect itself is only a picture).
    int slotFXCount = 0;

    // A widget with its objects, made under parent.
    static FightClubWrestlerSlot_1_2_Script* Create(Engine::Transform* parent, Engine::Vector2 at);

    void Populate(int aIndex, int slotTemplateIndex, const FightCardSlotTemplateData& slotTemplate,
                  bool canSelectWrestler, const FightClubTheme& theme, std::shared_ptr<FightCard> fightCard,
                  std::shared_ptr<FactionFeudData> factionFeud);
    // Places a racer (none, or one the requirement refuses, empties the slot); false when it is
    // already the one placed and forceSet is not given.
    bool SetWrestler(const CharacterPtr& character, bool forceSet = false);
    bool CanSetWrestler(const CharacterPtr& character) const;
    void SetToEmpty();
    void SetAsJoined(bool joined);
    void UpdateWrestlerInfo();
    void ShowInjuredState();
    void ShowHP();
    void OnClickWrestler();
    void SelectWrestler(const std::vector<std::string>& chosen = {});
    void Update() override;

    int index() const { return index_; }
    const CharacterPtr& wrestlerItem() const { return mWrestlerItem; }
    void SetWrestlerItem(const CharacterPtr& character);
    const std::string& wrestlerID() const { return wrestlerID_; }
    const std::string& wrestlerGroupID() const { return wrestlerGroupID_; }
    bool healingActive() const { return mHealingActive; }
    bool hasRequirements() const;
    // The stars the requirement display shows; 0 while its star group is hidden.
    int RequiredStarsShown() const;

private:
    void InitRequirements();
    void ApplyReqStableImages(int icon, const std::string& categoryId);
    // The candidates' count for the slot: owned racers and poster recruits meeting it.
    bool AnyCandidate() const;
    std::string RequirementNames() const;
    Engine::Routine FireSlotFX(float delay);

    int index_ = 0;
    std::string wrestlerID_, wrestlerGroupID_;
    bool mDefaultIsInit = false;
    std::string mDefaultWrestlerName;
    bool mCanSelectWrestler = false;
    CharacterPtr mWrestlerItem;
    bool mHealingActive = false;
    int requiredStars_ = 0;
};
