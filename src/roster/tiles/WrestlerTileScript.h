// The portrait card of one character, used wherever the front end lists characters. Its owner sets
// the card's mode before filling it; the mode decides what the card shows and what a tap does. The
// card recomputes its health state every frame (healing, injured), reads shard readiness from the
// player's balances, and shows the "!" bubble, the new marker and the skin-count badge.
#pragma once
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "characters/hud/BattleHudWidgets.h"
#include "characters/model/SortEntry.h"
#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "roster/stats/GameplayStatsDisplayScript.h"
#include "ui/lists/ScrollerController.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/widgets/RarityStarTileScript.h"
#include "ui/widgets/StackBubbleSpawner.h"

class CharacterItem;

enum class WrestlerTileMode {
    None = 0,
    RosterMain = 1,
    CustomMoveButton = 2,
    PrepScreenWrestlerSelect = 3,
    OffensiveSS = 4,
    OffensiveSSWrestlerSelect = 5,
    DefensiveSSWrestlerSelect = 6,
    MatchMakingDisplayOnly = 7,
    PostMatchPVP = 8,
    AddInventory = 9,
    RosterFullView = 10,
    RosterInventory = 11,
    RosterInventoryNewSS = 12,
    RosterInventorySecret = 13,
    RosterInventoryGreyedout = 14,
    RosterInventoryWeapon = 15,
    MapPortrait = 16,
    MoveMain = 17,
    FeudOppSelect = 18,
    TrainerBuild = 19,
    TrainerSelect = 20,
    TrainerPreview = 21,
    GetInLoot = 22,
    PreMatchSelect = 23,
    PreMatchSelectOpponent = 24,
    PVPBattleLog = 25,
    WeaponAssign = 26,
    Default = 27,
};

enum class WrestlerSortDisplayType {
    Stardom = 0,
    Class = 1,
    Eras = 2,
    Talent = 3,
    Level = 4,
    CollectionID = 5,
    Upgrades = 6,
    NewSS = 7,
    None = 8,
    Trainer = 9,
    Skin = 10,
    Count = 11,
};

enum class WrestlerDisplayStatus {
    Normal = 0,
    Healing = 1,
    Injured = 2,
    Empty = 3,
    AddInventory = 4,
    Greyedout = 5,
    InFightCardOrFactionFeud = 6,
    InDefence = 7,
    FeudOppInjured = 8,
    Count = 9,
};

// The list cell record of a card in a recycled list.
class WrestlerTileCell : public ScrollerDataBase {
public:
    std::shared_ptr<CharacterItem> wrester;
    std::string GachaIDToJump;
};

class WrestlerTileScript : public Engine::Behaviour {
public:
    using CallbackDelegate = std::function<void(WrestlerTileScript* tile)>;

    // --- what the owner sets -------------------------------------------------------------------
    std::shared_ptr<CharacterItem> Wrestler;
    WrestlerTileMode TileMode = WrestlerTileMode::None;
    std::string GachaIDToJump;
    CallbackDelegate OnClickCallback;
    float vfxDuration = 0.5f;
    bool testVFX = false;

    // --- template elements (each optional) ------------------------------------------------------
    Engine::Ref<Engine::Image> WrestlerPortrait;
    Engine::Ref<Engine::Image> WrestlerPortraitSmall;
    std::string BlackWrestlerIcon = "UI_BlackWrestler";
    std::shared_ptr<Engine::Sprite> SilhouetteSprite() const;
    std::vector<Engine::Ref<Engine::Image>> ClassColorize;
    Engine::Ref<Engine::Image> classIcon;
    Engine::Ref<Engine::Image> img_TierIcon;
    std::vector<Engine::Ref<Engine::GameObject>> TierFrames;
    std::vector<Engine::Ref<Engine::GameObject>> TierGlows;
    Engine::Ref<Engine::TextLabel> val_Level;
    Engine::Ref<Engine::TextLabel> val_Name;
    Engine::Ref<Engine::TextLabel> GearLevelText;
    Engine::Ref<Engine::TextLabel> mTextLevel;
    Engine::Ref<Engine::TextLabel> mTextTalent;
    Engine::Ref<Engine::TextLabel> mTextCollectionID;
    Engine::Ref<Engine::TextLabel> val_PreferredRole;
    Engine::Ref<Engine::TextLabel> ShardText;
    Engine::Ref<Engine::TextLabel> mSkinCountLabel;
    Engine::Ref<Engine::GameObject> RarityGroup, TalentGroup, LevelGroup, StatsGroup, LockedGroup, RarityRoot,
        RoleRoot, ShardGroup, nameShardGroup, PromoteReadyGroup, UnlockReadyGroup, GearGroup, WeaponGroup,
        LTBoostGroupObj, BuffDebuffRoot, BuffArrow, DebuffArrow, deltaUp, deltaDown, mHighlight, mSelectedGroup,
        mCheckedGroup, mCheckedGroup2, mSkinCount, newStack, SelectVFX, healthBarRoot, injuredNoticeObject;
    // Where the card's engine part tile goes, inside WeaponGroup.
    Engine::Ref<Engine::Transform> WeaponAttachPoint;
    std::vector<Engine::Ref<Engine::GameObject>> RarityStars;
    std::vector<Engine::Ref<Engine::GameObject>> mSortDisplayGroup;
    Engine::Ref<Engine::GameObject> defaultSortDisplayItem;
    std::vector<Engine::Ref<Engine::GameObject>> mWrestlerStatusGroup;
    Engine::Ref<Engine::Image> WhyLockedIcon;
    std::vector<std::string> WhyLockedSprites = {"UI_WhyLocked_FightCard", "UI_WhyLocked_Defence"};
    Engine::Ref<StackBubbleSpawner> stackCount;
    Engine::Ref<Engine::Image> img_ShardBarFill;
    // The icon of the form's shard currency, loaded on demand when the shards are shown.
    Engine::Ref<Engine::Image> ShardImage;
    // A stats list filled with the character whenever the card shows a real character.
    Engine::Ref<GameplayStatsDisplayScript> GameplayStatsItem;
    Engine::Ref<Engine::Button> button;
    // Made under healthBarRoot the first time the card shows healing or injury, then reused.
    Engine::Ref<HealthBarScript> healthBar;

    // --- instance operations ---------------------------------------------------------------------
    void Populate(std::shared_ptr<CharacterItem> dataObj, bool showCheckMark);
    void SetLockStatus(bool lock);
    bool IsLocked() const { return mLocked; }
    bool SetSelected(const std::string& currentID);
    bool SetSelected(const std::vector<std::string>& currentIds);
    void SetRarityGroup(bool shown);
    void SetTalentGroup(bool shown);
    void SetLevelGroup(bool shown);
    void SetHighlight(bool shown);
    void ShowLTBoostIcon(bool shown);
    void ShowNameShardGroup(bool shown);
    void ShowShardGroup(bool shown);
    void ShowUnlockAndPromoteButtons(bool shown);
    void SetDarkenedFilter(bool active);
    void SetButtonInteractability(bool interactable);
    // The owner's normal or greyscale look for the portrait.
    void SetWrestlerPortraitSaturation(const std::string& material);
    // Puts a copy of the material, with its properties, on the portrait.
    void SetWrestlerPortraitSaturation(const Engine::Material* material);
    void SetLineUpBuffDebuff(bool isBuffed, bool isDebuffed);
    void UpdatePowerDelta(int comparePower);
    void OverrideTalent(int talent);
    void SetActiveWrestlerStatus(bool active);
    void ShowAssignedWeapon(bool isShown);
    void UpdateGearUI();
    // Cards carry no tier art: every frame and glow stays hidden whatever the racer.
    void ShowTierFrame(const CharacterItem* character);
    void PlaySelectVFX();
    void OnClickPortrait();
    void UpdateHealingStatus();
    void UpdateInjuredStatus();
    void UpdateSkinBadge();
    void UpdateBuffDebuff();
    void UpdateShardUI();
    void UpdateStackCount();
    void UpdateWrestlerStatus();
    void SetSortDisplayType(SortTypeEnum sort);

    WrestlerSortDisplayType SortDisplayType() const { return mSortDisplayType; }
    WrestlerDisplayStatus WrestlerStatus() const { return mWrestlerStatus; }
    bool PromoteReady() const { return mPromote; }
    bool IsShowingVFX() const { return isShowingVFX; }
    // Texture loads the card has asked for (a card filled again with the same character asks none).
    int portraitLoads = 0;

    // --- static operations -------------------------------------------------------------------------
    static int StarCount(const CharacterItem* character);
    static void SetRarityStars(const CharacterItem* character, const std::vector<Engine::Ref<Engine::GameObject>>& stars);
    static void SetRarityStars(int count, const std::vector<Engine::Ref<Engine::GameObject>>& stars);
    static void SetRarityStars(const CharacterItem* character,
                               const std::vector<Engine::Ref<Engine::Image>>& stars);
    static void SetRarityStars(int count, const std::vector<Engine::Ref<Engine::Image>>& stars);
    // Stars from the rarity the character started at, up to its current rarity for a character
    // made from another one; returns how many were shown.
    static int SetRarityStars(const CharacterItem* character,
                              const std::vector<Engine::Ref<RarityStarTileScript>>& stars);
    // Fills the grid up to the game's highest rarity with shown copies of the (hidden) star
    // template after the stars already shown there; the first `rarity` stars are filled, by the
    // holder's star sprites when swapping sprites, else by its star colours.
    static void PopulateRarityStars(Engine::GameObject* grid, Engine::GameObject* star, int rarity,
                                    bool useSpriteSwap);
    static void PopulateRarityIcon(Engine::Image* image, int rarity);
    static std::string GetTierID(const CharacterItem* character);
    // 1..10 for "Tier_1".."Tier_10" (the sprite entry is this minus one), 1 for anything else.
    static int GetTierSpriteNumber(const std::string& tierID);
    static std::shared_ptr<Engine::Sprite> GetTierSprite(const std::string& tierID);
    static std::shared_ptr<Engine::Sprite> GetTierSprite(const CharacterItem* character);
    static int GetTierIndex(const CharacterItem* character);
    static int GetTierIndex(const std::string& tierID);
    static std::string GetLocalizedTierName(const std::string& tierID, bool isVerbose);
    static std::string GetLocalizedTierName(const CharacterItem* character, bool isVerbose);
    // The localisation key of a country by its logo path ("" for any other).
    static std::string CountryKey(const std::string& logoPath, bool isAbbreviated);
    static std::string GetLocalizedCountryName(const CharacterItem* character, bool isAbbreviated);
    static std::string GetGachaForCharacterShards(const std::string& groupID);
    // Tints the images with a class colour, the bright ones with its value raised by 0.4 (the
    // overflow taken from the saturation) and the dark ones with its value set to 0.2.
    static void ColorizeVariants(Engine::Color classColor,
                                 const std::vector<Engine::Ref<Engine::Image>>& colorize,
                                 const std::vector<Engine::Ref<Engine::Image>>& colorizeBright = {},
                                 const std::vector<Engine::Ref<Engine::Image>>& colorizeDark = {});
    // Loads the logo of the character's country category into the image on demand, as the
    // portrait loads; nothing for a character of no country.
    static void PopulateCountryFlagODL(const CharacterItem* character, Engine::Image* image);
    // The overall racing rating the card shows as its talent.
    static int TalentOf(const CharacterItem* character);

    // --- hooks the roster fills -------------------------------------------------------------------
    // The primary sort of the roster's inventory tab while it shows, else of the pre-match
    // screen while it exists; Talent without either.
    static inline std::function<std::optional<SortTypeEnum>()> RosterPrimarySort;
    static inline std::function<std::optional<SortTypeEnum>()> PreMatchPrimarySort;
    // True only while the roster's inventory tab shows and sorts first by type.
    static bool IsMatchSortType(SortTypeEnum type);
    // Whether the roster's inventory tab is active and in the PVP defence pick.
    static inline std::function<bool()> RosterInDefenceSelect;
    // The roster hub when it is the top screen: asked to fade to black before a card leaves it.
    static inline std::function<bool()> RosterHubOnTop;
    static inline std::function<void()> RosterHubLosingFocus;
    // The front end's click, on a tap that reaches the card's callback.
    static void PlayClickSound();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowPortrait(const std::shared_ptr<CharacterItem>& previous);
    void ApplyModeTable();
    void UpdateSortDisplay();
    void UpdateStatusDisplay();
    void RemoveSkinListeners();
    void AddSkinListeners();
    void SetActive(const Engine::Ref<Engine::GameObject>& go, bool on);
    void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text);
    void ClearBubble(bool immediate);
    HealthBarScript* EnsureHealthBar();
    Engine::Routine SelectVFXRoutine();

    WrestlerSortDisplayType mSortDisplayType = WrestlerSortDisplayType::Talent;
    WrestlerDisplayStatus mWrestlerStatus = WrestlerDisplayStatus::Normal;
    bool mLocked = false;
    bool mPromote = false;
    bool mIgnoreFightCardOrFactionFeudStatus = false;
    bool isBuffedByLineUp = false, isDebuffedByLineUp = false;
    bool isShowingVFX = false;
    bool showShardGroup_ = true;
    bool refreshShards_ = true;
    std::vector<std::pair<std::string, Engine::SubscriptionToken>> skinListeners_;
};
