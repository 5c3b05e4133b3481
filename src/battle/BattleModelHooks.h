// battle/ comes before characters/ and crew/ in the model tier, yet a match is fought by owned
// characters under the crew's boosts. What battle/ needs of them it asks through these slots,
// which the composition root fills on first use: every reader calls EnsureInstalled first. An
// empty slot answers as if there were no character or boost behind the question.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/model/CharacterStat.h"

#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "gear/parts/BuffData.h"

class AbilityItem;
class CalculatedNumberComposite;
class CharacterData;
class CharacterItem;
class PlayerState;
class WeaponItem;
class QuestLoadoutData;

class BattleModelHooks {
public:
    // Lets the composition root fill the slots, once per run; later calls do nothing.
    static void EnsureInstalled();

    // --- Characters.
    // A new character of a quest wave: from its loadout, when there is one.
    static inline std::function<std::shared_ptr<CharacterItem>(const QuestLoadoutData* loadout,
                                                               bool useAltAbilities)>
        MakeWaveCharacter;
    static inline std::function<const CharacterData*(const CharacterItem&)> RowOf;
    // The character has an equipped move whose script makes the modifier.
    static inline std::function<bool(const CharacterItem&, GemModifier)> HasMoveMakingModifier;
    // The character has an equipped move of the colour; the flags say whether one of them can
    // still go down or up a level.
    static inline std::function<bool(const CharacterItem&, GemType, bool& aboveMin, bool& belowMax)>
        HasMoveOfColour;

    // What a fighter reads of its character.
    static inline std::function<int(const CharacterItem&, int stat)> Stat;
    static inline std::function<int(CharacterItem&)> CurrentHP;
    static inline std::function<void(CharacterItem&, int hp)> SetCurrentHP;
    static inline std::function<int(const CharacterItem&)> AILevel;
    static inline std::function<const std::vector<std::shared_ptr<AbilityItem>>*(const CharacterItem&)> Moves;
    static inline std::function<const std::vector<std::shared_ptr<AbilityItem>>*(const CharacterItem&)> Passives;
    static inline std::function<const std::vector<std::shared_ptr<WeaponItem>>*(const CharacterItem&)> Parts;
    // The portrait names: the equipped skin's first, else the group's (the ability and critical
    // ones fall back to the portrait); the combined one is a resource path.
    enum class Portrait { Plain, Ability, Critical, AltCombined };
    static inline std::function<std::string(const CharacterItem&, Portrait)> PortraitOf;
    // The stat a gem colour feeds.
    static inline std::function<CharacterStat(GemType)> StatForGemType;

    // --- Boosts.
    // One question to the boosts on a fighter's value; see the boost controller.
    struct DamageBoostAsk {
        int side = 0;
        BuffData::BuffEffectType asked = BuffData::BuffEffectType::GemDamage;
        const CharacterData* own = nullptr;
        const CharacterData* opponent = nullptr;
        float value = 0;
        bool secondly = false;
        GemType gem = GemType::None;
        GemModifier gemMod = GemModifier::None;
        GemType moveColor = GemType::None;
        int moveType = 0;
        const AbilityItem* ability = nullptr;
        std::string_view triggerScript = {};
        float basePercent = 0;
        float baseAbsolute = 0;
        // With a breakdown the boost steps go into it and the answer is to be read from there.
        CalculatedNumberComposite* calculated = nullptr;
    };
    static inline std::function<float(const DamageBoostAsk&)> DamageBoost;
    static inline std::function<int(const PlayerState*, GemType)> ExtraMP;
    static inline std::function<int(const PlayerState*, int cost)> AbilityCostReduce;
    // A character's health raised on a side by its health buffs.
    static inline std::function<int(int side, int health, const CharacterItem&)> ApplyHealth;

    // --- The classic board's tables (a feature above the model).
    // The display name of a stored value that is a gem modifier or a gem colour, from the board's
    // modifier and gem rows; none for any other value or a value without a row.
    static inline std::function<std::optional<std::string>(const std::any& value)> BoardDisplayName;

private:
    static void Install();
};
