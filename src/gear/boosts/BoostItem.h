// A held boost: a boost row's ID with the window it runs in and the row's values. The player's
// saved section keeps the held one-time boosts as {"ID", "Start", "End"}.
#pragma once
#include "gear/parts/BuffData.h"
#include <string>
#include <string_view>
#include <vector>

#include "core/data/AbilityValue.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"

class BoostData;
class CharacterItem;
enum class Boost_Source_Type;
enum class Boost_Event_Type;

class BoostItem {
public:
    BoostItem() = default;
    // Every field from the row.
    explicit BoostItem(const BoostData& row) { RegisterData(row); }
    // From a saved record.
    explicit BoostItem(const Engine::Json::Object& data) { Deserialize(data); }

    std::string ID;
    std::string name;
    int source_type = 0; // a Boost_Source_Type
    int event_type = 0;  // a Boost_Event_Type
    AbilityValue value1 = 0;
    AbilityValue value2 = 0;
    std::string logo;
    std::string description;
    int duration = 0; // hours
    Engine::DateTime Start;
    Engine::DateTime End;
    std::string groupID;
    std::string boostGroup;

    void RegisterData(const BoostData& row);
    Boost_Source_Type SourceType() const;
    Boost_Event_Type EventType() const;

    // Reads "ID", "Start" and "End" (dates as UTC), then the values of the boost row of that ID.
    // A missing date reads as the minimum; an unreadable one is logged and reads as the minimum,
    // so a record with two unreadable dates reads back perpetual.
    void Deserialize(const Engine::Json::Object& data);
    // Writes exactly "ID", "Start" and "End" ("MM/dd/yyyy HH:mm:ss tt", seconds whole).
    void SaveToDict(Engine::Json::Object& table) const;

    bool IsPerpetual() const;
    bool IsScheduleActive(Engine::DateTime t) const;

    static std::string DateText(Engine::DateTime date);
    // An integer, else the first of the gem colour, gem modifier, affected player and gem
    // selection that has a member of exactly that name, else the text.
    static AbilityValue ParseValData(std::string_view text);
};

// Boosted superstars under one boost heading, for character lists.
class BoostGroup {
public:
    std::string Title;
    std::vector<BoostData*> Boosts;
    std::vector<CharacterItem*> Characters;
};

// A boost as a list shows it.
class Boost {
public:
    Boost(std::string iconName, std::string boostBenefit, int rarity)
        : IconName(std::move(iconName)), BoostBenefit(std::move(boostBenefit)), Rarity(rarity) {}
    std::string IconName;
    std::string BoostBenefit;
    int Rarity = 0;
    const std::string& ToString() const { return BoostBenefit; }
};
