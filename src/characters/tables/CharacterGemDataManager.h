// The table "db_CharacterGems.json": the three special blocks each superstar places on the
// collapse board. It shares the obstacle table's one instance (whichever of the two is asked for
// first creates it; the table loading asks for this one first), so obstacle lookups answer from
// these rows.
#pragma once
#include <string>
#include <string_view>

#include "battle/board/ObstacleDataManager.h"
#include "engine/util/Enum.h"

class CharacterGemData : public ObstacleData {
public:
    // When the gem is placed.
    enum class PlacementTrigger {
        Invalid = -1,
        None = 0,
        Start_Offense = 1,
        Start_Defense = 2,
        Success_Offense = 3,
        Success_Defense = 4,
    };

    void Populate(const Engine::Json::Object* row) override;

    // The localised roster or match description with its tokens replaced.
    std::string GetParsedDescription(bool isForRoster) const;
    // "<Param1>".."<Param3>" by the parameters that are given, "<GemCount>" by the gem count.
    std::string ReplaceDescriptionTokens(std::string input) const;
    // The parameters that are given, joined by ",": the first as it is (empty or not), then ","
    // and each later one that is not empty, so 5, empty, 7 gives "5,7".
    std::string BuildParamString() const;

    std::string rosterDescription;
    PlacementTrigger trigger = PlacementTrigger::None;
    int gemCount = 1;
    int startingHP = 1;
    std::string param1;
    std::string param2;
    std::string param3;
    int decayRate = 0;
    std::string iconPath;
};

template <> struct Engine::EnumTraits<CharacterGemData::PlacementTrigger> {
    using T = CharacterGemData::PlacementTrigger;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"Invalid", T::Invalid},
        {"None", T::None},
        {"Start_Offense", T::Start_Offense},
        {"Start_Defense", T::Start_Defense},
        {"Success_Offense", T::Success_Offense},
        {"Success_Defense", T::Success_Defense},
    };
};

class CharacterGemDataManager : public ObstacleDataManager {
public:
    CharacterGemDataManager() { SetTypeToInstantiate<CharacterGemData>(); }
    static ObstacleDataManager& Instance();

    // The gem row of that ID, or null (also when the shared instance holds obstacle rows).
    static CharacterGemData* GetCharacterGemData(std::string_view key);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_CharacterGems.json");
    }
};
