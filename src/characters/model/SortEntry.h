// One criterion of a character list's order: a sort type (or a compare function of the screen's
// own) and whether it is reversed, with the localised names and direction labels of the types.
// The player's criteria are saved in the resources under "WrestlerSorts"; an entry read from
// there keeps the members it was read with, so writing it back loses nothing.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/util/Enum.h"
#include "engine/util/Json.h"

class CharacterItem;

enum class SortTypeEnum {
    Talent = 0,
    Level = 1,
    GemFocus = 2,
    Rarity = 3,
    Alphabetical = 4,
    Era = 5,
    Newest = 6,
    MaxLevel = 7,
    CollectionID = 8,
    Trainer = 9,
    Skin = 10,
    WrestlerGroup = 11,
    Favorites = 12,
    InUse = 13,
    HP = 14,
    ATK = 15,
    RCV = 16,
    LCK = 17,
    PWR = 18,
    AGI = 19,
    TEC = 20,
    RES = 21,
    CHT = 22,
    SlotShape = 23,
    WrestlerToRecruit = 24,
    AbilityColor = 25,
    TrainingPoint = 26,
    TrainingPointForMoveUpgrade = 27,
    SellValue = 28,
    Count = 29,
    Stars = 30,
    Difficulty = 31,
    DateUnlocked = 32,
    Tier = 33,
    Country = 34,
    Racer_Talent = 35,
};

template <> struct Engine::EnumTraits<SortTypeEnum> {
    using S = SortTypeEnum;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<S> members[] = {
        {"Talent", S::Talent},
        {"Level", S::Level},
        {"GemFocus", S::GemFocus},
        {"Rarity", S::Rarity},
        {"Alphabetical", S::Alphabetical},
        {"Era", S::Era},
        {"Newest", S::Newest},
        {"MaxLevel", S::MaxLevel},
        {"CollectionID", S::CollectionID},
        {"Trainer", S::Trainer},
        {"Skin", S::Skin},
        {"WrestlerGroup", S::WrestlerGroup},
        {"Favorites", S::Favorites},
        {"InUse", S::InUse},
        {"HP", S::HP},
        {"ATK", S::ATK},
        {"RCV", S::RCV},
        {"LCK", S::LCK},
        {"PWR", S::PWR},
        {"AGI", S::AGI},
        {"TEC", S::TEC},
        {"RES", S::RES},
        {"CHT", S::CHT},
        {"SlotShape", S::SlotShape},
        {"WrestlerToRecruit", S::WrestlerToRecruit},
        {"AbilityColor", S::AbilityColor},
        {"TrainingPoint", S::TrainingPoint},
        {"TrainingPointForMoveUpgrade", S::TrainingPointForMoveUpgrade},
        {"SellValue", S::SellValue},
        {"Count", S::Count},
        {"Stars", S::Stars},
        {"Difficulty", S::Difficulty},
        {"DateUnlocked", S::DateUnlocked},
        {"Tier", S::Tier},
        {"Country", S::Country},
        {"Racer_Talent", S::Racer_Talent},
    };
};

class SortEntry {
public:
    // Two characters in (either may be null), a negative number when the first goes first.
    using CompareFunction = std::function<int(const CharacterItem* a, const CharacterItem* b)>;

    SortEntry(SortTypeEnum sortType, bool reversed) : SortType(sortType), Reversed(reversed) {}
    // A screen's own order; the type stays Count.
    SortEntry(CompareFunction compareFunction, bool reversed)
        : Reversed(reversed), compareFunctionOverride(std::move(compareFunction)) {}
    // From the saved form {"Sort": integer (missing: Talent), "Rv": boolean (missing: false)}. A
    // "Sort" that is no sort type leaves the entry at Count; FromSaved tells it.
    explicit SortEntry(const Engine::Json::Object& saved);
    // The saved entry, or none (with the reason) when its "Sort" names no sort type or its "Rv" is
    // not a boolean.
    static std::optional<SortEntry> FromSaved(const Engine::Json::Object& saved,
                                              std::string* error = nullptr);

    // Reads the saved form into this entry; false when it names no sort type.
    bool Deserialize(const Engine::Json::Object& saved, std::string* error = nullptr);
    // Writes "Sort" and "Rv" over the members the entry was read with.
    void SaveToDict(Engine::Json::Object& dictionary) const;
    Engine::Json::Object SaveToDict() const;

    std::string GetName() const { return GetName(SortType); }
    std::string GetDirectionLabel() const { return GetDirectionLabel(SortType, Reversed); }
    // The localised name of a type; empty (with a log line) for a type without one.
    static std::string GetName(SortTypeEnum sortType);
    // The localised label of a direction; empty (with a log line) for a type without one.
    static std::string GetDirectionLabel(SortTypeEnum sortType, bool reversed);
    // The types that read naturally reversed give the opposite of reverse; the others reverse.
    static bool GetDirection(SortTypeEnum sortType, bool reverse);

    SortTypeEnum SortType = SortTypeEnum::Count;
    bool Reversed = false;
    CompareFunction compareFunctionOverride;

private:
    Engine::Json::Object saved_;
};
