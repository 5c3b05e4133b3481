// The slot tile of the Fight Club lineup: the character placed in one slot (portrait colour,
// level, power, health), or for an empty slot what the slot requires; a tap on an open lineup
// offers to replace or modify the character, or picks one from the roster.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "fightcard/FightCardFeatureHooks.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class FightCard;
class FightCardSlotRequirement;

class FightCardCharacterTileScript : public Engine::Behaviour {
public:
    using CharacterPtr = std::shared_ptr<CharacterItem>;
    enum class WrestlerSlotMode { PrepScreen = 0, DefensiveSS = 1, OffensiveSS = 2 };

    int Slot = 0;
    CharacterPtr Wrestler;
    bool IsOpponent = false;
    const FightCardSlotRequirement* fightCardReqData = nullptr;
    std::shared_ptr<FightCard> currentFightCard;
    bool isDefaultClickEnabled = false;
    bool IsMiniMode = false;
    WrestlerSlotMode SlotMode = WrestlerSlotMode::PrepScreen;
    std::function<void(FightCardCharacterTileScript&, const CharacterPtr&)> onFightCardWrestlerSelect;
    // What the class-advantage button does; the lineup sets it to ShowRPSPopup.
    std::function<void()> onClickRPS;

    Engine::Ref<Engine::GameObject> setGroup, unsetGroup, requiredLabel;
    Engine::Ref<Engine::Image> portrait;
    // The class colour's frame and the images drawn in its brighter shade.
    Engine::Ref<Engine::Image> colorFrame;
    std::vector<Engine::Ref<Engine::Image>> brightImages;
    Engine::Ref<Engine::Image> countryFlag, tierIcon, classIcon;
    // Shown over a full-size portrait of an injured character.
    Engine::Ref<Engine::GameObject> injuredCrossOff;
    Engine::Ref<Engine::GameObject> rarityStarGroup, rarityStarTemplate;
    // The portrait texture loaded last, so a refill of the same character loads nothing again.
    std::string loadedPortraitTextureName;
    // The health widget's holder follows the widget's own root, frame by frame.
    Engine::Ref<Engine::GameObject> healthBarHolder;
    std::unique_ptr<FightCardFeatureHooks::SlotHealthGroup> healthGroup;
    // Shown while a boost aimed at particular characters is in force for the one shown.
    Engine::Ref<Engine::GameObject> boostBadge;
    // The row of icons an empty slot's requirement fills, and how many are taken.
    std::vector<Engine::Ref<Engine::Image>> requirementIcons;
    int requirementIconsSet = 0;
    Engine::Ref<Engine::TextLabel> val_Name, val_Level, val_Power;

    // A tile made under parent, its button wired to OnClickButton.
    static FightCardCharacterTileScript* Create(Engine::Transform* parent, Engine::Vector2 at);

    void Populate(const CharacterPtr& wrestler, bool isOpponent, int slotNum, bool isMiniMode,
                  const FightCardSlotRequirement* fcReq);
    // Shows one requirement (a category, character row or superstar group id), after clearing
    // the display when reset is set; an empty id only clears.
    void ShowRequiredInfo(const std::string& stableOrWrestlerID, bool reset);
    void ShowRequiredInfoFightCard();
    bool hasRequiredInfoFightCard() const;
    bool CanSetWrestler(const CharacterPtr& wrestler) const;
    // The roster pick's filter for a slot: its required superstar or categories, and the racer
    // placed now.
    static void AddRosterPickFilter(UIScreen::ScreenInfo& info, const FightCardSlotRequirement* req,
                                    const CharacterPtr& current);
    // The requirement's names for the notice of a slot no owned character meets.
    std::string RequirementNames() const;

    void OnClickButton();
    void OnClickRPS();
    // The class-advantage popup.
    static void ShowRPSPopup();
    void DefaultClick();
    void OnClickReplace();
    void OnClickManage();
    void FightCardSelectWrestler(const std::vector<std::string>& selectedWrestlers);
    void OnRosterWrestlerSelect(const CharacterPtr& wrestler);
    // Places a character in the lineup; false when nothing was done.
    bool FightCardSetWrestler(const CharacterPtr& wrestler, bool forceSet, bool forceRefresh);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The badge for the character: shown when a boost of its row for its side is aimed at
    // particular characters in the current pre-match mode.
    void RefreshBoostBadge(const CharacterItem& wrestler);
    // An updated record of the character shown refills the tile where it stands.
    void OnCharacterUpdated(CharacterItem* updated);
    Engine::SubscriptionToken characterToken_ = 0;
};
