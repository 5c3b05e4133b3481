// The platform achievements and faction milestones of "db_Achievements.json", and the counters
// other features report into. The counters live in the player's saved tracker: a condition's name
// holds its count, a currency row's condition text the net amount of that currency, a row's ID 1
// once achieved. Rows that do not accumulate are reported to the platform's game service when
// reached; daily rows start again with each day's calendar notice.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "engine/util/Enum.h"

enum class AchievementConditionType {
    None = 0,
    Join_Alliance = 1,
    Heal_Help = 2,
    Login = 3,
    Win_PVE = 4,
    Win_PVP = 5,
    AwakenWrestler = 6,
    Currency = 7,
    LeagueProgress = 8,
    Daily_Win_PVE = 9,
    Daily_Heal_Help = 10,
    Roster_Size = 11,
};

enum class AchievementCategoryType { OSAchievement = 0, GameAchievement = 1, FactionMileStone = 2 };

enum class AchievementResetType { Never = 0, Daily = 1 };

template <> struct Engine::EnumTraits<AchievementConditionType> {
    static constexpr bool flags = false;
    using C = AchievementConditionType;
    static constexpr Engine::EnumMember<C> members[] = {
        {"None", C::None},           {"Join_Alliance", C::Join_Alliance},
        {"Heal_Help", C::Heal_Help}, {"Login", C::Login},
        {"Win_PVE", C::Win_PVE},     {"Win_PVP", C::Win_PVP},
        {"AwakenWrestler", C::AwakenWrestler}, {"Currency", C::Currency},
        {"LeagueProgress", C::LeagueProgress}, {"Daily_Win_PVE", C::Daily_Win_PVE},
        {"Daily_Heal_Help", C::Daily_Heal_Help}, {"Roster_Size", C::Roster_Size},
    };
};
template <> struct Engine::EnumTraits<AchievementCategoryType> {
    static constexpr bool flags = false;
    using C = AchievementCategoryType;
    static constexpr Engine::EnumMember<C> members[] = {
        {"OSAchievement", C::OSAchievement}, {"GameAchievement", C::GameAchievement},
        {"FactionMileStone", C::FactionMileStone}};
};
template <> struct Engine::EnumTraits<AchievementResetType> {
    static constexpr bool flags = false;
    using C = AchievementResetType;
    static constexpr Engine::EnumMember<C> members[] = {{"Never", C::Never}, {"Daily", C::Daily}};
};

class LeagueData;
class MileStoneChatEntry;
class QuestData;

class GameAchievementData : public OrvCore::LoadableData {
public:
    // A condition, category or reset name that is no member fails the row (and the table's load).
    void Populate(const Engine::Json::Object* row) override;

    int Order = 0;
    std::string Title;
    std::string Description;
    int ConditionCount = 2147483647;
    bool Accumulate = true;
    std::string AchievementID_iOS;
    std::string AchievementID_Google;
    std::string AchievementID_GoogleDev;
    std::string AchievementType;
    std::string AchievementTextureName;
    int Points = 0;
    bool Hidden = true;
    AchievementResetType ResetType = AchievementResetType::Never;
    std::string ConditionString;
    AchievementConditionType Condition = AchievementConditionType::None;
    std::optional<std::vector<std::string>> ConditionArgs;
    AchievementCategoryType Category = AchievementCategoryType::OSAchievement;
    std::optional<std::vector<std::string>> RewardList;
    bool Achieved = false;
};

class GameAchievementDataDataManager
    : public OrvCore::DataManager<GameAchievementDataDataManager, GameAchievementData> {
public:
    static constexpr const char* sFactionBragPVEExpKey = "Faction-PVE-<league_id>";
    // Development builds (their package identifier holds this) report the development ids.
    static inline std::string DevelopmentPackagePrefix = "com.quillfen.dev";
    static inline std::string PackageIdentifier;

    void SetAchievement(AchievementConditionType condition, int count);
    void SetCurrencyAchievement(const std::string& currency, int count);
    void CheckLeagueProgressAchievement();
    void ClearDailyAchievements();
    void AchievementAchieved(AchievementConditionType condition, int achieved);
    void UpdateAchievement(GameAchievementData& row, int achieved);
    // The total talent of every owned character, as the platform's leaderboard score.
    void UpdatePlatformLeaderboardProgress();
    static inline std::string TotalTalentLeaderboardID = "Leaderboard_TotalTalent";

    // Faction milestones: marked in the tracker and posted to the faction chat, only while the
    // player belongs to a named faction.
    void CheckRosterSize_FactionMS(int size);
    // A finished tour of the campaign: its league's milestone, once.
    void CheckPVE_FactionMS(const QuestData* quest);
    void CheckFC_FactionMS(const LeagueData* league, int point, const std::string& bossSSID);
    // True, and the key set, only in a named faction and for a key not yet set.
    bool CheckFactionMileStone(const std::string& key);
    // The match's opponent and player character ids, empty slots skipped; none when there are none.
    static std::optional<std::vector<std::string>> OpponentWrestlerIDs();
    static std::optional<std::vector<std::string>> PlayerWrestlerIDs();
    static std::string GetOpponentWrestlerID();
    static std::string OpponentWrestlersNameStrings();
    // A milestone line with the common fields of the player and the faction filled.
    static MileStoneChatEntry CreateBaseChatEntry();
    static MileStoneChatEntry CreateFactionMileStoneRosterSizeSystemMessage(const std::string& mes, int size,
                                                                           const std::string& texName);
    static MileStoneChatEntry CreateFactionMileStonePVESystemMessage(
        const std::string& mes, const std::string& ssid, const std::optional<std::vector<std::string>>& ssids,
        const std::optional<std::vector<std::string>>& ssidsPlayer, const std::string& eventName,
        const std::string& levelName);
    static MileStoneChatEntry CreateFactionMileStoneFightCardSystemMessage(const std::string& mes,
                                                                          const std::string& ssid,
                                                                          const std::string& eventName, int score);
    void ReportGameCenterAchievementFailure(const std::string& message);

    // The player's faction (name and id); none outside a named faction. Empty: no faction.
    struct FactionStanding {
        std::string name;
        std::string id;
    };
    static inline std::function<std::optional<FactionStanding>()> PlayerFaction;
    // Posts a milestone record on the faction chat; empty: the chat manager's faction channel.
    static inline std::function<void(const std::string& record)> PostToFactionChat;

    std::vector<GameAchievementData*> CurrencyAchievementList;
    std::vector<GameAchievementData*> LeagueProgressAchievementList;
    std::vector<GameAchievementData*> RosterSizeAchievementList;

    void Unload() override;

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_Achievements.json");
    }
    void OnDataAdded(GameAchievementData* row, const Engine::Json::Object* object) override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GameAchievementDataDataManager, GameAchievementData>;
extern template class OrvCore::DataManager<GameAchievementDataDataManager, GameAchievementData>;
