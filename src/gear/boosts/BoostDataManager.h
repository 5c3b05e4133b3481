// The table "db_Boost_Berrit.json": data-driven bonuses that become buffs on superstars in a
// match, on racers' stats, or on the player's city and economy. A row says what the boost does,
// whom it targets, in which matches, and when or how it is in force.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gear/boosts/MatchMode.h"
#include "core/data/DataManager.h"
#include "engine/util/DateTime.h"
#include "engine/util/Enum.h"

class CharacterData;
namespace OrvCore {
class PlayerType;
}

enum class Boost_Source_Type { OneTime = 0, Item = 1, Automatic = 2, ConditionLimited = 3 };
enum class Boost_Event_Type { Both = 0, PVE = 1, PVP = 2, All = 3, FF = 4 };
enum class Boost_Character_Type {
    Single = 0,
    Group = 1,
    Persistent = 2,
    All = 3,
    All_Gantreks_Hybrids = 4,
    All_Morvath = 5,
    User = 6,
    Opponent = 7,
};

template <> struct Engine::EnumTraits<Boost_Source_Type> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<Boost_Source_Type> members[] = {
        {"OneTime", Boost_Source_Type::OneTime},
        {"Item", Boost_Source_Type::Item},
        {"Automatic", Boost_Source_Type::Automatic},
        {"ConditionLimited", Boost_Source_Type::ConditionLimited},
    };
};
template <> struct Engine::EnumTraits<Boost_Event_Type> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<Boost_Event_Type> members[] = {
        {"Both", Boost_Event_Type::Both}, {"PVE", Boost_Event_Type::PVE}, {"PVP", Boost_Event_Type::PVP},
        {"All", Boost_Event_Type::All},   {"FF", Boost_Event_Type::FF},
    };
};
template <> struct Engine::EnumTraits<Boost_Character_Type> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<Boost_Character_Type> members[] = {
        {"Single", Boost_Character_Type::Single},
        {"Group", Boost_Character_Type::Group},
        {"Persistent", Boost_Character_Type::Persistent},
        {"All", Boost_Character_Type::All},
        {"All_Gantreks_Hybrids", Boost_Character_Type::All_Gantreks_Hybrids},
        {"All_Morvath", Boost_Character_Type::All_Morvath},
        {"User", Boost_Character_Type::User},
        {"Opponent", Boost_Character_Type::Opponent},
    };
};

class BoostData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    // Whether the row targets this character on this side.
    bool IsBoostActive(const CharacterData* character, const OrvCore::PlayerType& side) const;
    // The description key when the row has one, else the buff's own text for that side.
    std::string GetBoostDescription(bool playerSide) const;
    // The text of the buff the row makes: the player's side or the opponent's.
    std::string GetBoostDescriptionForceUpdate(bool playerSide) const;
    // No start, and no end or the largest date.
    bool IsPerpetual() const;
    // Perpetual, or StartTime <= t < EndTime.
    bool IsScheduleActive(Engine::DateTime t) const;
    // The sign of the first value plus the sign of the second: +1 for each boost, -1 for each
    // penalty.
    int GetBoostNetDirection() const;
    // "" gives [1]; "n" gives [n]; "a-b" with a < b gives a..b; anything else logs and gives [1].
    static std::vector<int> GetRangeFromString(std::string_view text);

    std::string Name;
    // "UI/JobIcons/" + the texture name.
    std::string LogoTexture;
    std::string WrestlerGroupID;
    int Duration = 0; // hours
    std::string BoostResultValue1;
    // Every character after the first lower-cased (GREEN reads Green).
    std::string BoostResultValue2;
    std::string Description;
    // The buff-type text.
    std::string Buff;
    // The grouping name of limited-time boosts.
    std::string BoostType;
    Engine::DateTime StartTime;
    Engine::DateTime EndTime;
    std::vector<int> StartingLevel;
    std::vector<int> StackLevelIncrement;
    Boost_Source_Type SourceType = Boost_Source_Type::OneTime;
    Boost_Event_Type EventAffectType = Boost_Event_Type::Both;
    Boost_Character_Type CharacterType = Boost_Character_Type::Persistent;

private:
    // The superstar group is listed under the row's era link group.
    bool IsInEraLinkGroup(const std::string& groupId) const;
    mutable bool unknownEraLogged_ = false;
};

class BoostDataManager : public OrvCore::DataManager<BoostDataManager, BoostData> {
public:
    // Rows by their boost type, in the order they were read.
    std::map<std::string, std::vector<BoostData*>, std::less<>> LTBoostDict;

    void RegisterLTBoost(BoostData* row);
    // The table's own boosts in force for a character on a side in a mode, now.
    std::vector<BoostData*> GetActiveBoosts(const CharacterData* character, const OrvCore::PlayerType& side,
                                            MatchMode mode) const;
    // The player's faction trophy boosts, then every table boost in force for the player now,
    // whatever the mode or target.
    std::vector<BoostData*> GetAllActiveBoosts() const;
    // Some row targets particular superstars (a group or an era).
    static bool IsIndividualBoostActive(const std::vector<BoostData*>* rows);
    // The distinct superstar groups of a boost type's automatic rows in force now; none for a
    // type the table does not know.
    std::optional<std::vector<std::string>> CheckActiveLTBoost(std::string_view boostType) const;
    // The distinct localised descriptions of a boost type's automatic rows in force now, one a
    // line.
    std::string GetActiveBoostDescription(std::string_view boostType) const;
    static std::string GetBoostsDescription(const std::vector<BoostData*>& rows);

    void Unload() override;

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_Boost_Berrit.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<BoostDataManager, BoostData>;
extern template class OrvCore::DataManager<BoostDataManager, BoostData>;
