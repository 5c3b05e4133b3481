// One instance of a character: a superstar the player owns, an opponent, a bot or a preview. It
// joins its table row to its level and XP, stored HP with its server-clock stamps, gear tier and
// slots, moves, trainers, equipped parts and skins, reads the server's character record and
// writes it back. Members of the record it does not model are kept as read, so that writing it
// loses nothing the server sent.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gear/boosts/MatchMode.h"
#include "characters/tables/SSGroupDataManager.h"
#include "gear/levels/XPLevelData.h"
#include "content/bundles/BundleTypes.h"
#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "gear/boosts/BoostItem.h"
#include "engine/util/Json.h"
#include "engine/util/Math.h"

class AbilityItem;
class CharacterCategoryData;
class CharacterData;
class QFOpponentCharacterData;
struct QFOpponentItemInfo;
class QuestLoadoutData;
class SkinVisualData;
class Trainer;
class WeaponItem;

class CharacterItem {
public:
    // The character row's id.
    std::string ID;
    // The superstar group: every rarity of one superstar shares it. The server object's group,
    // else the character row's, else (a row that carries none) the character is its own group.
    std::string SSGroupID;
    std::string UniqueId;
    // The power rating, GetPower(), as of the last read, update or set-up of the character.
    int Talent = 0;
    int Level = 1;
    // Current XP; setting the level puts it at the level's threshold.
    int Xp = 0;
    // The server-clock seconds the stored HP was last set below full and fell below 1 (0: no
    // stamp).
    std::uint32_t HPUpdatedTime = 0;
    std::uint32_t HPInjuredTime = 0;
    bool Favorite = false;
    bool InFightCard = false;
    bool IsSkinLocked = false;
    int GearLevel = 1;
    std::vector<bool> GearSlotState;
    // The equipped parts by slot (engine, exhaust, wheels); empty slots are null, no set at all is
    // an empty list. A player's parts are the same objects as the player's owned parts.
    std::vector<std::shared_ptr<WeaponItem>> WeaponSet;
    // The active moves' ability ids as the record keeps them.
    std::array<std::string, 5> Loadout;
    std::vector<std::shared_ptr<AbilityItem>> PassiveAbilitySet;
    // The equipped skin's skin row id (empty: the group's default look) and its visual.
    std::string SkinID;
    SkinVisualData* EquipedSkinVisual = nullptr;
    int StartedRarity = 0;
    bool isPlayerOwned = false;
    // A generated opponent or computer racer: every character not read as the player's own.
    bool IsBot = false;
    // How strong a computer racer's driving is.
    int AILevel = 0;
    bool InFactionFeud = false;
    // A roster card of a superstar still to come (shown as a secret).
    bool IsComingSoon = false;
    // Committed to a Fight Card and kept out of other matches: in a card while the Fight Card
    // feature exists and the gate gate_fightcard_formations is off.
    bool IsLockedByFightCard() const;
    // The character's table row, or null.
    CharacterData* Form = nullptr;
    std::vector<std::string> acquiredSkinIDs;
    // The active set's length without a row; a row allows up to MAX_ABILITY_SLOTS (the loadout's
    // length) through its AbilitySlot.
    static constexpr int ABILITY_SLOTS = 3;
    static constexpr int MAX_ABILITY_SLOTS = 5;
    // How many moves the active set takes: the row's AbilitySlot (0 to MAX_ABILITY_SLOTS).
    int ActiveMoveCap() const;
    // The equipped move cards by slot (empty slots are null) and the character's own cards.
    std::vector<std::shared_ptr<AbilityItem>> AbilitySet =
        std::vector<std::shared_ptr<AbilityItem>>(ABILITY_SLOTS);
    std::vector<std::shared_ptr<AbilityItem>> InnateCards;
    // The trainer slots; an empty slot is null.
    std::vector<std::shared_ptr<Trainer>> Trainers;

    // A new character of the class the active mode registered (a plain one before any).
    static std::shared_ptr<CharacterItem> Create();
    template <class T> static void SetTypeToInstantiate() {
        TypeToInstantiate() = [] { return std::shared_ptr<CharacterItem>(std::make_shared<T>()); };
    }
    static void ResetTypeToInstantiate();
    // The highest numeric unique id assigned or seen.
    static int MaxUniqueId();
    static void ResetMaxUniqueId();
    // The server clock in Unix seconds; tests set their own.
    static std::function<std::uint32_t()>& ServerClock();
    // Where the player's owned parts are looked up by unique id while a record is read.
    static std::function<std::shared_ptr<WeaponItem>(const std::string&)>& OwnedWeaponLookup();

    virtual ~CharacterItem() = default;
    // 0 for every name; the mode subclasses answer with their stats.
    virtual float GetCurrentFieldValue(const std::string& fieldName) const {
        (void)fieldName;
        return 0.0f;
    }

    // The overall rating of a character in its racing form; none for a character that is not a
    // racer (the racing mode's class answers).
    virtual std::optional<int> RacerOverallRating() const { return std::nullopt; }

    // The row's moves: innate slots filled from 0 (a configuration without an ability leaves no
    // gap), the active set of the moves unlocked at the level up to the row's slots, the passive.
    void PopulateInnateCards();
    // The unlock level of the row's configuration the character's first slot holding that move
    // came from (1 when the configuration is gone); -1 when no slot holds the move.
    int GetInnateCardUnlockLevel(const std::string& abilityId) const;
    bool IsInnateCardUnlocked(const std::string& abilityId) const;
    // The index of the row's innate configuration the slot's move came from; -1 for an empty slot
    // or a move no configuration of the row holds.
    int InnateCardSource(std::size_t slot) const;
    void PopulateDefaultAbilitySet();
    void PopulatePassiveAbility();
    // Adapts the moves of a populated character to a quest loadout: an entry at an active slot
    // (the last one excepted) gives the combined move of that slot's move and the entry; the new
    // active set is those combined moves, at most the row's rarity of them; passives move to the
    // character's rarity.
    void EquipOpponentAbilities(const QuestLoadoutData& loadout);
    // A campaign opponent's parts of its loadout, its moves of it, its level and AI level.
    void PopulateWeapons(const QuestLoadoutData& loadout);
    void PopulateOpponentAbilitySet(const QuestLoadoutData& loadout);
    void SetCharacterLevel(int characterLevel, int aiLevel);
    // Developer tool: a fresh set with a level-1 part of each given part row, in order.
    void SetDebugWeaponSet(const std::vector<std::string>& weaponIds);
    // _source with its trailing digits replaced by those of _loadout (all of _loadout without any).
    static std::string CombineAbilityID(std::string source, std::string loadout);
    // Every "_<digits>Star_" of the id becomes "_<rarity>Star_".
    static std::string UpdatePassiveAbilityID(const std::string& id, int rarity);
    // Sets the level and puts the XP at that level's threshold.
    void SetLevel(int level);
    int MaxLevel() const;
    float LevelPct() const;
    // The growth fraction: 0 at level 1, 1 at the row's maximum, along the row's growth factor.
    float LevelGrowth() const;
    // Forces the growth fraction (a rating override); the level becomes the nearest whole level.
    void SetLevelGrowth(float value);
    bool IsMaxLevel() const { return Level >= MaxLevel(); }
    // The snapshot of the level and XP under the current level cap. It is made on every read, so
    // a cap that moves with the player's rank never moves the XP.
    XPLevelData LevelData() const;
    // The level has reached the snapshot's cap / the current cap (the same here: the snapshot is
    // never older than the cap).
    bool IsLevelCapped() const;
    bool IsAtLevelCap() const;
    // Below the highest level the player's XP items can pay for.
    bool CanLevelup() const;
    // The next level's XP is affordable in the level-up currency now.
    bool CanLevelupNow() const;
    // The levels the XP items could buy: the level-up badge's count.
    int GetLevelupStackCount() const;
    // Stat index 0..6 (HP, ATK, PWR, AGI, TEC, RES, CHT): the row's range at the growth fraction,
    // truncated; GetStat adds the persistent boosts (0 past the last stat).
    int GetBaseStat(int stat) const;
    int GetStat(int stat) const;
    // The stat a gem colour's damage uses (Black ATK .. Purple CHT); 0 for a gem without one.
    int GetStatForGemType(GemType gt) const;
    int GetLevelPower() const;
    int GetPartsPower() const;
    // The moves' power: the active set, then the passives, each at its level (empty slots 0).
    int GetAbilityPower() const;
    int TalentScoreCards() const { return GetAbilityPower(); }
    // Level, moves, gear and parts.
    int GetPower() const;
    // Stores HP and stamps the server clock: the injury time below 1, the update time below the
    // base HP, else neither. True when the HP is full.
    bool SetCurrentHPBase(int value);
    // The same from boosted units.
    bool SetCurrentHP(int hp) { return SetCurrentHPBase(CalculateHPWithoutPersistentBoost(hp)); }
    // Current HP in boosted units, regenerated since the stamp at the row's rate; it stores full
    // HP and clears the stamps when it finds the character full or back from injury.
    int CalculateCurrentHP();
    bool CalculateIsInjured();
    // Adds HP in base units, at most up to the base HP stat; the stamps stay as they are.
    void HealWrestler(int val) { StoreCurrentHPBase(CurrentHPBase() + std::min(val, GetBaseStat(0) - CurrentHPBase())); }
    // HP without persistent boosts: the Fight Card's or the feud's HP of the player's character
    // while it holds one, else the stored HP. Storing touches no stamp.
    int CurrentHPBase() const;
    void StoreCurrentHPBase(int hp) { currentHPBase_ = hp; }
    // The HP a Fight Card or a feud holds for the player's character (never while the game keeps
    // health on its characters); -1 for none.
    int GetCurrentHPBaseOverride() const;
    // Where the Fight Card and the feud answer with the HP they hold for a character, if any.
    static std::function<std::optional<int>(const CharacterItem&)>& FightCardHP();
    static std::function<std::optional<int>(const CharacterItem&)>& FactionFeudHP();
    bool IsFullHP() { return CalculateCurrentHP() >= GetStat(0); }
    // Seconds until full health, an injury's recovery included; 0 at full health, INT_MAX when the
    // character does not regain health (a Fight Card or feud character, or a row without a rate).
    int GetTimeUntilFullHealth();
    // Packs a full heal takes: the missing HP over one pack's heal, rounded up, plus the extra
    // packs a knocked-out character costs; 0 at full HP.
    int GetRequiredHealthPackCountToMaxHealth();
    // The same count; isFullHeal when already full or the player owns that many packs.
    int GetMaxHealHealthPackCount(bool& isFullHeal);
    int CalculateHPWithPersistentBoost(int hp) const;
    int CalculateHPWithoutPersistentBoost(int hp) const;
    // Seconds an injury lasts at the row's rarity (64-bit: a long injury stays long).
    long long GetRecoveryTimeFromInjury() const;
    // When the injury ends; 0 when not injured, the largest stamp when it never ends in range.
    std::uint32_t GetTimeOfRecovery() const;
    // Seconds until then (at most the int range); 0 when not injured.
    int GetTimeUntilRecoveryFromInjury() const;
    std::array<int, 7> PersistentParameterBoost{};
    std::array<int, 7> PersistentParameterDefenseBoost{};
    // Held boosts the character carries for good (its gear's boosts); the boost controller adds
    // them to its buffs under "Gear" + the boost ID.
    std::vector<BoostItem> PersistentBuffs;

    // Some slot of the part set holds a part.
    bool HasAnyWeaponsEquipped() const;
    // Gear slots: the group has no gear row at the tier after the current one; every slot equipped
    // and a next tier to go to; the current tier's slots that can be equipped, or crafted, now.
    bool IsGearAtMaxLevel() const;
    bool CanUpgradeGear() const;
    int GetEquippableGearCount() const;
    int GetCraftableGearCount() const;
    // The gear's share of the power rating: completed tiers and the equipped slots of this one.
    int GetGearPower() const;
    // The move exists, is below the level cap and the player can pay its next upgrade.
    bool IsMoveUpgradeAvailable(const AbilityItem* _ai) const;
    // Some innate move (active) or passive passes that test.
    bool IsMoveUpgradeAvailable(bool active, bool passive) const;
    // Every present innate move is at or above its maximum level for this character.
    bool IsAllMovesAtMaxLevel() const;
    // The active slot of the first move whose next upgrade has a cost row the player can pay;
    // -1 when there is none.
    int CanUpgradeAbilityNow() const;
    // Parts: a new empty set; the part in a slot (or the group's stock part); equipping one.
    static std::vector<std::shared_ptr<WeaponItem>> CreateBlankWeaponSet();
    std::shared_ptr<WeaponItem> GetEquippedWeapon(int weaponType, bool useStockWeapon) const;
    std::shared_ptr<WeaponItem> GetStockWeapon(int weaponType) const;
    bool HasEquippedWeapon(const std::string& uid) const;
    void UpdateEquippedWeapon(const std::shared_ptr<WeaponItem>& weapon, int weaponType);
    // How each move (the active set, then the passives, empty slots skipped) changes when the
    // target part replaces the base part (either may be none): per move its change, a description
    // with gains in green and losses in red, and its card icon.
    void GetWeaponComparison(const WeaponItem* _wBase, const WeaponItem* _wTarget, std::vector<int>& _outChanges,
                             std::vector<std::string>& _outDescription, std::vector<std::string>& _outPathes) const;
    // The group's skin visual of that id (the default for an empty id); an id the group lacks
    // leaves the skin.
    void EquipSkin(const std::string& skinVisualID);
    bool IsAcquiredSkin(const std::string& skinId) const;
    std::vector<std::string> GetTrainerIDs() const;
    // The filled trainer slots.
    int GetTrainerCount() const;
    // Trainers: every slot emptied; the trainer of a slot and its character (none past the end);
    // the slots the player has unlocked; the first slot training with that row id (-1 for none).
    void ResetTrainerSlot();
    std::shared_ptr<Trainer> GetTrainerAt(int index) const;
    std::shared_ptr<CharacterItem> GetTrainerWrestlerAt(int index) const;
    static int GetUnlockedTrainerSlotCount();
    int FindTrainerIndex(const std::string& characterID) const;
    // The first innate move with that ability, else the first passive; its level (0 for none);
    // setting a level tells whether the character has the move.
    std::shared_ptr<AbilityItem> GetAbility(const std::string& abilityID) const;
    int GetAbilityLevel(const std::string& abilityID) const;
    bool SetAbilityLevel(const std::string& abilityID, int level);
    // The filled innate move slots.
    int GetUnlockedAbilityCount() const;
    // Some active move costs exactly that colour; the flags tell whether one of those moves is
    // above level 1 and whether one is below the highest move level.
    bool HasAbilityColorEquipped(GemType color, bool& hasNonMinLevel, bool& hasNonMaxLevel) const;
    // Some active move's script makes gems with that modifier (never for None).
    bool HasAbilityGemModifierEquipped(GemModifier modifier) const;
    // Fills the trainer slots from a list (nothing for none): locked slots and entries without a
    // character id are passed over; the trainers are owned as given and not another player's.
    void UpdateTrainerInfo(const std::vector<Trainer>* trainers, bool playerOwned);
    // The player's character this one trains (found by the group of the stored row id); none for
    // a character that is not the player's or trains nobody.
    std::shared_ptr<CharacterItem> GetTrainee() const;
    // The trainee's row id when the trainee is found, else the stored id.
    std::string TraineeID() const;
    void SetTraineeID(std::string id) { traineeID_ = std::move(id); }
    // Some slot's part (or the stock part of an empty slot) can be raised to the next tier now.
    bool CanEvo() const;
    // An opponent wears a skin by the same rule as the player's characters.
    void EquipOpponentSkin(const std::string& skinVisualID) { EquipSkin(skinVisualID); }
    // The equipped look's on-demand package of that kind is loaded.
    bool HasODBForSkin(OrvCore::ODBPackageType type) const;
    // The equipped look is the group's default.
    bool IsEquipedSkinVisualDefault() const;
    // The look's presentation, following the worn skin (the group's default look when none is
    // worn). Model paths are "<CharacterGroup>/<model>/<model>" and "<CharacterGroup>/<model>/<entrance>".
    std::string Prefab() const;
    std::string EntrancePrefab() const;
    std::string IntroFX() const;
    std::string IntroProp() const;
    std::string IntroCharacterAnimator() const;
    std::string PortraitTextureBig() const;
    std::string SkinIcon() const;
    // The worn look's portrait, else the group's; the ability and critical portraits fall back to
    // the portrait when no skin is worn.
    std::string PortraitTexture() const;
    std::string PortraitTextureAltCombined() const;
    std::string PortraitAbilityTexture() const;
    std::string PortraitCriticalTexture() const;
    // Where the portraits lie among the on-demand UI art.
    std::string PortraitTextureODL() const { return "UI/Wrestlers/" + PortraitTexture(); }
    std::string PortraitTextureAltCombinedODL() const {
        return "UI/PortraitAltCombined/" + PortraitTextureAltCombined();
    }
    // Fills the character from a server character object or from a table SaveToDict wrote.
    void Populate(const Engine::Json::Object& table, bool isPlayerOwned, bool useAltAbilities);
    // A computer racer of a quest loadout: its row, trainers, level, AI level, gear tier, the
    // loadout's moves and parts, its skin and the counted empty skin slots (a loadout whose row is
    // missing is reported and leaves the character without a row).
    void Populate(const QuestLoadoutData& loadout, bool useAltAbilities);
    // A player-versus-player opponent's character: its row (which must exist; a missing row
    // throws), level, moves repaired to fit the row, gear, trainers, look and parts.
    void Populate(const QFOpponentCharacterData& opData, int ailevel, bool player_own, bool useAltAbilities);
    // The cards with every move the row cannot have replaced by one it has and not listed yet,
    // or dropped when none is left; the cards are changed in place.
    std::vector<QFOpponentItemInfo*> ValidateOpponentAbilitySet(std::vector<QFOpponentItemInfo>& cards) const;
    // Moves from the repaired cards: passives to the passives, actives up to the row's slots.
    void PopulateOpponentAbilitySet(std::vector<QFOpponentItemInfo>& cards);
    // A fresh character of a row that the player does not own (Init on the row).
    void Populate(CharacterData& row, int aiLevel);
    // The same through the character table; an unknown id is reported and leaves no row.
    void Populate(const std::string& characterId, int aiLevel);
    // Makes a fresh character of the row in Form: level 1 when none is set, full stored HP, no
    // time stamps, gear tier 1, the row's moves, passive, persistent buffs and default skin.
    void Init();
    // ---- class, style and match eligibility -----------------------------------------------------
    // The class: the row's class gem type (None without a row).
    GemType GetMainGemType() const;
    std::string GetClassGemSpriteName() const;
    // The row's category of kind Era, Rarity, Tier and Color; null without one.
    CharacterCategoryData* GetEraData() const;
    CharacterCategoryData* GetRarityData() const;
    CharacterCategoryData* GetTierData() const;
    CharacterCategoryData* GetClassData() const;
    // The localised class name of a colour ("!!CLASS_BLACK" .. "!!CLASS_PURPLE"); empty for any
    // other gem type.
    static std::string GetClassName(GemType gem);
    std::string GetClassName() const;
    // "!!CLASSINFO_STRIKER" .. "!!CLASSINFO_TRICKSTER" by colour; empty for any other gem type.
    static std::string GetClassLocID(GemType gem);
    static std::string GetClassInfo(GemType gem);
    std::string GetClassInfo() const;
    // The localised text of the class key + "_" + the style in upper case.
    static std::string GetClassAndStyleInfo(GemType gem, std::string_view ssStyle);
    std::string GetClassAndStyleInfo() const;
    // The localised "!!CLASS_FOCUSED" .. "!!CLASS_DEFENSIVE" of a style text; empty for any other.
    static std::string GetSubclassName(std::string_view style);
    std::string GetSubclassName() const;
    Engine::Color GetClassColor() const;
    // The class colour as six upper-case hexadecimal digits, RRGGBB.
    std::string GetThemeColor() const;
    // The group's name without a leading "The " (any letter case).
    std::string GetSortLetter() const;
    // The style this character's style is strong against; None, with a warning, for a style text
    // that names no style.
    SSGroupData::Style GetAgainstStyle() const;
    // The class comparison of this row against the opponents' rows favours this one.
    bool HasRPSAdvantage(const std::vector<const CharacterItem*>& opponents) const;
    // An individual limited-time boost of the table acts on the row in the mode now.
    bool IsLTBoosted(MatchMode mode) const;
    // Whether the character meets one requirement of a quest or Fight Card slot: an empty one, a
    // category of its row, its row ID or superstar group ID, "Trainer:<n>" (n of 1 or more) met by
    // its trainers, a link its group takes part in, "Rarity_<n>" (its rarity at least n; "Rarity"
    // alone passes) or "Tier_..." (always). A character without its row meets only the empty
    // requirement; a requirement that names nothing known is also a data error.
    bool CanHeFightThisMatch(const std::string& stableOrWrestlerID) const;
    // A list: empty passes. Any (matchAll false): some listed ID is a category, the row or group ID
    // or a link of the character (no trainer, rarity or tier rules). All: every ID passes by
    // category, row or group ID or link, except that "Rarity_<n>" IDs set the least rarity the
    // character must have.
    bool CanHeFightThisMatch(const std::vector<std::string>& stableOrWrestlerID, bool matchAll) const;
    // Whether a row's group takes part in a link; the links table's rows by default, the teams'
    // link rules once they register.
    static std::function<bool(const CharacterData& row, std::string_view linkId)>& LinkRequirement();
    // Writes the record: "ID", "UniqueID", "CurrentHP", "HPUpdatedTime", "HPInjuredTime", "Xp",
    // "Favorite", "IsEvoed", "Talent", "StartedRarity", "Level", "Loadout", "InnateCards",
    // "PassiveAbilities", "Weapons" (null for an empty slot), then the members it was read with
    // that it does not write itself.
    void SaveToDict(Engine::Json::Object& table) const;
    // Applies a partial server record; true when the power or the parts changed.
    bool UpdateCharacter(const Engine::Json::Object& dict);
    // Rebuilds PersistentBuffs from the gear at the current tier (the lower tiers' boosts, then
    // those of the equipped slots), then folds their stat effects into the arrays.
    void PopulatePersistentBuffs();
    // Folds the stat and health effects of PersistentBuffs into PersistentParameterBoost and
    // PersistentParameterDefenseBoost; the boosts that changed a stat leave the list. It consumes
    // the list, so it runs only right after the list was rebuilt. Modes with their own stats
    // replace it.
    virtual void RefreshPersistentParameterBoostValue();
    // Gives a character made on the client an id of its own.
    void AssignUniqueId();
    // 0 until the player has unlocked the moves menu; then the innate moves that can be raised
    // now.
    int GetAvailableMoveUpgrades() const;
    // The row's display name; empty without a row.
    std::string Name() const;
    // The roster badge's gear condition: the tier can be raised, or a slot equipped or crafted.
    bool CanCraftUpgradeOrEquipAnyGear() const;
    // Some slot's part (or the stock part of an empty slot) has a better part of its family among
    // the player's parts that nobody has equipped.
    bool CanEquipAnyBetterParts() const;
    // Promotion: below the highest rarity the started row allows; with the shard cost owned; with
    // every priced currency owned (entries naming no currency are passed over).
    bool CanPromote() const;
    bool CanPromoteNow() const;
    bool CanAffordPromote() const;
    // One entry of the move reveal: a move, the character it belongs to, whether this character
    // has it at its rarity, and the rarity that brings it.
    struct AbilityResult {
        std::shared_ptr<AbilityItem> ability;
        const CharacterItem* wrestler = nullptr;
        bool unlocked = false;
        int unlock_rarity = 0;
        // Keeps a character of a higher rarity, made for the list, alive with it.
        std::shared_ptr<const CharacterItem> madeFor;
    };
    // Every move the group's rarities from this one up to rarityToGet (-1: the highest) bring, in
    // slot order; the character's own moves at its levels.
    std::vector<AbilityResult> GetAllAbilities(int rarityToGet) const;
    // The character at the next rarity of its group (or this rarity again): a fresh character of
    // that row at this level (or at its maximum), every move at least as high as here, this gear
    // tier with copies of the gear-slot and part arrays. Nothing at the group's top.
    std::shared_ptr<CharacterItem> CreateNextSS(bool incrementRarity, bool maxTalent) const;
    // The rule of a promotion, from the owned character and the row it is promoted to: a fresh
    // character of next at the owned level and XP (or at its maximum), every move at least as
    // high as before by position, and the gear tier with copies of the gear-slot and part arrays.
    // The skins and everything else start afresh. from is left as it was.
    static std::shared_ptr<CharacterItem> CreateNextSS(const CharacterItem& from, const CharacterData& next,
                                                       bool maxTalent);
    // Level 1 and every active move at level 1.
    void SetMinTalentOnWrestler();
    // Every active move at its row's maximum level; the level at customMax (-1: the row's
    // maximum).
    void SetMaxTalentOnCharacter(int customMax);
    // A bot tuned to a target power: the gear share first, then its moves raised in passes toward
    // their share of the span between its least and greatest power, then its level up to what
    // remains (ability_pct is not used).
    void SetBotWrestler(int targetTalent, float gear_pct, float ability_pct);
    // The row's maximum level, every move at its maximum, full HP; answers the power.
    int MaxOutWrestler();
    // One move per row configuration with an alternative ability (none while the gate
    // disable_alternate_abilities is on), at the level of the move it stands in for.
    std::vector<std::shared_ptr<AbilityItem>> GetAlternateAbilities() const;
    // Swaps them in: alternate passives before the former ones, the alternate actives as the whole
    // active set. False, changing nothing, when there are none.
    bool UseAlternateAbilities();
    // 1 when the character was promoted since it was obtained.
    int IsEvoed() const;
    // The row of the character's group at the rarity it was obtained at.
    std::string GetOriginalCharacterID() const;
    // The first row (in file order) of a group at a rarity; empty when none.
    static std::string GetCharacterIDWithSSGroupRarity(const std::string& groupId, int rarity);
    std::string GetCharacterIDWithSSGroupRarity(int rarity) const;
    // The first row (in file order) of a group at a tier; empty when none.
    static std::string GetCharacterIDWithSSGroupTier(const std::string& groupId, int tier);
    // The group exists, its row at its base rarity exists, and the player owns every unlock price
    // of that row (an empty price list is free).
    static bool CanActivateNow(const std::string& groupId);
    // The id of the lowest-rarity character row of a superstar group (the first of equals), or empty;
    // only rarities below the maximum are searched.
    static std::string GetLowestCharacterIDOnSSGroup(const std::string& groupId);
    static std::string GetHighestCharacterIDOnSSGroup(const std::string& groupId);

private:
    static std::function<std::shared_ptr<CharacterItem>()>& TypeToInstantiate();
    void ReadFields();
    void ReadWeapons(const Engine::Json::Value& list);
    void ReadGearSlots(const Engine::Json::Value& list);
    void ReadLoadout(const Engine::Json::Value& list);
    void ReadTrainers(const Engine::Json::Object& dict);
    void ReadUniqueId(const Engine::Json::Value& value, bool warnOnReplace);
    void RebuildAbilitySet();
    // The configurations the innate slots were filled from (see InnateCardSource).
    void MatchInnateSources();
    void RefreshTalent();
    std::string Who() const;
    Engine::Json::Object table_;
    std::string traineeID_;
    int currentHPBase_ = 0;
    // A forced growth fraction; 0 is none.
    float levelGrowthOverride_ = 0.0f;
    // Per innate slot, the row's configuration index it was filled from (-1: none). The slots are
    // packed without gaps, so a slot's index need not be its configuration's.
    std::vector<int> innateSources_;
};

using CharacterItemPtr = std::shared_ptr<CharacterItem>;
