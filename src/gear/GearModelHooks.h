// gear/ sits lowest in the model tier, yet its parts carry passive abilities (battle/), its
// unlock conditions, gear slots and boosts test characters (characters/), and the boost table
// counts the crew's trophies. It asks for those through the slots below, which the composition
// root fills on first use: every reader calls EnsureInstalled first. An empty slot answers as
// if the other folder had nothing to say (no ability, no character facts, no rows).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Json.h"

class AbilityItem;
class AbilityState;
class BoostData;
class CharacterCategoryData;
class CharacterData;
class CharacterItem;
class PassiveAbilityData;
class WeaponItem;
namespace Engine {
class Sprite;
} // namespace Engine
namespace OrvCore {
class IDataManager;
class PlayerType;
} // namespace OrvCore

class GearModelHooks {
public:
    // Lets the composition root fill the slots, once per run; later calls do nothing.
    static void EnsureInstalled();

    // --- Passive abilities of parts.
    // The passive ability row of an ID; null without the table or the row.
    static inline std::function<PassiveAbilityData*(std::string_view id)> PassiveAbility;
    // Both passive tables (trigger scripts and abilities) have read their files.
    static inline std::function<bool()> PassiveTablesLoaded;
    // Gives a passive-ability row of the part-effect table to the passive tables: its script
    // always, its ability when that table has none of the ID.
    static inline std::function<void(const std::string& id, const Engine::Json::Object& row)> AddPassiveRow;
    // A part's own ability item of a row: its maximum level, level and variance set.
    static inline std::function<std::shared_ptr<AbilityItem>(PassiveAbilityData* row, int maxLevel, int level,
                                                             int variance)>
        MakePartAbility;
    static inline std::function<std::string(AbilityItem&)> AbilityDescription;
    static inline std::function<std::string(AbilityItem&, int level, int newLevel, std::string_view colour)>
        AbilityPreviewDescription;
    static inline std::function<int(const AbilityItem&)> AbilityCooldown;
    static inline std::function<bool(const AbilityItem&)> AbilityIsPassive;
    // The cooldown left on a match state when it is the state of that ability.
    static inline std::function<std::optional<float>(const AbilityState&, const AbilityItem&)> StateCooldown;

    // --- Character rows and categories.
    // The logo of a character category; empty without the row or a logo.
    static inline std::function<std::string(std::string_view categoryId)> CategoryLogo;
    // A character category of that ID exists and is an era link.
    static inline std::function<bool(std::string_view categoryId)> IsEraCategory;
    struct LinkBuff {
        std::string value1;
        std::string value2;
        std::string logo;
        std::string buff;
    };
    static inline std::function<LinkBuff(const CharacterCategoryData&)> LinkBuffOf;
    // What a boost's target test reads of a character row: its superstar group and that group's
    // kind.
    struct RowTarget {
        static constexpr int kNone = 0, kHuman = 1, kZombie = 2;
        std::string groupId;
        int kind = kNone;
    };
    static inline std::function<RowTarget(const CharacterData&)> RowTargetOf;
    // A match side's index: 0 the user, 1 the opponent.
    static inline std::function<int(const OrvCore::PlayerType&)> SideIndex;
    // The era link groups by era; null until the link table has loaded.
    static inline std::function<const std::map<std::string, std::vector<std::string>, std::less<>>*()>
        EraLinkGroups;
    // A superstar group of that ID exists.
    static inline std::function<bool(std::string_view groupId)> GroupExists;
    // The portrait sprite of a superstar group (its portrait texture in the shared sprites); null
    // without the row or the sprite.
    static inline std::function<std::shared_ptr<Engine::Sprite>(std::string_view groupId)> GroupPortrait;
    // The stock part of a character's superstar group; nullopt without the row or group.
    static inline std::function<std::optional<std::string>(std::string_view characterId)> StockPartOf;
    // The character and superstar-group tables the gear table reads.
    static inline std::function<std::vector<OrvCore::IDataManager*>()> CharacterTables;

    // --- Owned characters.
    struct CharacterFacts {
        bool hasRow = false;
        std::string rowGroupId; // the group of the character's row
        std::string groupId;    // the character's own superstar group
        int level = 0;
        int gearLevel = 0;
        int rarity = 0;
        const std::vector<bool>* gearSlots = nullptr;
    };
    static inline std::function<CharacterFacts(const CharacterItem&)> FactsOf;
    static inline std::function<bool(const CharacterItem&)> CanUpgradeGear;
    // Every part set of the player's characters, in roster order.
    static inline std::function<std::vector<std::shared_ptr<WeaponItem>>()> EquippedParts;

    // --- Crew.
    // The faction trophy boosts the player holds.
    static inline std::function<std::vector<const BoostData*>()> TrophyBoosts;

private:
    static void Install();
};
