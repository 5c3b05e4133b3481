// The table "db_StatusEffects.json": the name, description and icon of every kind of status
// effect. The effects themselves carry their numbers; a row only says how an effect is shown and,
// through its type, on whose turn it counts down.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/data/DataManager.h"
#include "engine/util/Enum.h"

class StatusEffectData : public OrvCore::LoadableData {
public:
    enum class EffectType {
        Unknown = 0,
        Bleed = 1,
        Heal = 2,
        SkipNumberOfTurns = 3,
        GemDamageBoost = 4,
        GemDamageReduce = 5,
        Taunt = 6,
        Stealth = 7,
        Confusion = 8,
        Berserk = 9,
        AbilityBlock = 10,
        Counter = 11,
        Dodge = 12,
        HealBlock = 13,
        Immunity = 14,
        Expose = 15,
        Burning = 16,
        AbilityDamageBoost = 17,
        AbilityDamageReduce = 18,
        AllDamageBoost = 19,
        AllDamageReduce = 20,
    };

    // "ID" (also the type's name), "n", "d", "i" (stored as "UI/" + the value); other keys are
    // ignored. An ID that names no type and no stat change is reported.
    void Populate(const Engine::Json::Object* row) override;

    const std::string& Name() const { return _Name; }
    const std::string& Description() const { return _Description; }
    const std::string& IconPath() const { return _IconPath; }
    EffectType Type() const { return _Type; }

    // Whether an effect of the type counts down on its owner's own turn (else on the other
    // side's). Unknown is logged and answers false.
    static bool IsExperiencedOnOwnTurn(EffectType type);
    bool IsExperiencedOnOwnTurn() const { return IsExperiencedOnOwnTurn(_Type); }
    // The rich-text sprite tag of Bleed, Heal and Burning; none for the others.
    static std::optional<std::string> GetRGSpriteTag(EffectType type);

    // The row IDs that parse to Unknown on purpose: the timed stat changes.
    static bool IsStatChangeID(std::string_view id);

private:
    std::string _Name;
    std::string _Description;
    std::string _IconPath;
    EffectType _Type = EffectType::Unknown;
};

template <> struct Engine::EnumTraits<StatusEffectData::EffectType> {
    using T = StatusEffectData::EffectType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"Unknown", T::Unknown},
        {"Bleed", T::Bleed},
        {"Heal", T::Heal},
        {"SkipNumberOfTurns", T::SkipNumberOfTurns},
        {"GemDamageBoost", T::GemDamageBoost},
        {"GemDamageReduce", T::GemDamageReduce},
        {"Taunt", T::Taunt},
        {"Stealth", T::Stealth},
        {"Confusion", T::Confusion},
        {"Berserk", T::Berserk},
        {"AbilityBlock", T::AbilityBlock},
        {"Counter", T::Counter},
        {"Dodge", T::Dodge},
        {"HealBlock", T::HealBlock},
        {"Immunity", T::Immunity},
        {"Expose", T::Expose},
        {"Burning", T::Burning},
        {"AbilityDamageBoost", T::AbilityDamageBoost},
        {"AbilityDamageReduce", T::AbilityDamageReduce},
        {"AllDamageBoost", T::AllDamageBoost},
        {"AllDamageReduce", T::AllDamageReduce},
    };
};

class StatusEffectDataManager : public OrvCore::DataManager<StatusEffectDataManager, StatusEffectData> {
public:
    // The numbers a data row (an ability's trigger values) gives a status effect: a negative
    // duration or a chance above 100 is a data error naming the table and row, and the effect
    // must not be made from them. True when the numbers can be used.
    static bool CheckEffectNumbers(std::string_view table, std::string_view rowId, std::string_view effect,
                                   int duration, int percentChance);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_StatusEffects.json");
    }
    // Every ID the effects look up must have its row; a missing one is reported.
    void PostLoad() override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<StatusEffectDataManager, StatusEffectData>;
extern template class OrvCore::DataManager<StatusEffectDataManager, StatusEffectData>;
