// A league: a group of quests played through (a chapter of a story book, a daily or event league,
// a fight-card league or a character story), what the front end shows of it, who may play it,
// its rewards per difficulty and when it is available: always, or in weekly, monthly, annual or
// fixed-date windows on the server's UTC clock. One row of "db_Leagues.json".
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataManager.h"
#include "core/data/OrvLocalization.h"
#include "core/data/QuestLineEnum.h"
#include "engine/util/DateTime.h"
#include "engine/util/Math.h"

class LeagueRewardData;
class MapNodeClass;
class MapNodeTemplateData;
class QuestData;
class RewardEntry;

enum class QuestAvailabilityType {
    Always = 0,
    Weekly = 1,
    Monthly = 2,
    Annual = 3,
    FixedDate = 4,
    Unset = 5
};

enum class QuestBonusType {
    None = 0,
    ReducedStamina = 1,
    BonusXp = 2,
    BonusSoftCurrencyQuantity = 3,
    BonusCreatureDrop = 4,
    BonusEvoMaterialDrop = 5,
    BonusCardDrop = 6,
    BonusSocialCurrencyDrop = 7,
};

class LeagueData : public OrvCore::LoadableData {
public:
    // One availability window; periodic kinds are kept in the year 1900 and moved to the current
    // period when asked.
    class StartEndTime {
    public:
        QuestAvailabilityType AvailabilityType = QuestAvailabilityType::Unset;
        Engine::DateTime StartTime;
        Engine::DateTime EndTime;

        StartEndTime Clone() const { return *this; }
        void Add(Engine::TimeSpan span);
        void AddDays(double days);
        void AddMonths(int months);
        void AddYears(int years);
    };

    class QuestBonus {
    public:
        QuestBonusType BonusType = QuestBonusType::None;
        Engine::DayOfWeek StartDay = Engine::DayOfWeek::Sunday;
        Engine::DayOfWeek EndDay = Engine::DayOfWeek::Sunday;
        Engine::TimeSpan StartTime;
        Engine::TimeSpan EndTime;
    };

    LeagueData();
    ~LeagueData() override;

    void Populate(const Engine::Json::Object* row) override;
    // Presentation defaults; the table does not call it.
    void Init();

    // ---- what the row says -----------------------------------------------------------------------
    // The name, localised once.
    const std::string& Name() const { return name_.localized(); }
    const OrvCore::OrvLocalizedString& NameKey() const { return name_; }
    QuestLineEnum QuestLine = QuestLineEnum::Main;
    std::string BookID;
    std::string BookName;
    std::string BookDescription;
    std::string BookTexture;
    Engine::Color BookTitleColor{0, 0, 0, 1};
    std::vector<std::shared_ptr<RewardEntry>> BookFeatureItems;
    std::optional<std::string> LogoArt;
    std::optional<std::string> LeagueArt;
    std::string AdvertisementPrefab;
    std::string EventCarouselID;
    std::optional<std::string> BackgroundTextureL;
    std::optional<std::string> BackgroundTextureR;
    std::string MapPrefab;
    std::string Arena;
    std::string SuperStarID;
    std::string EraAndStableID;
    bool IsFightCard = false;
    int Priority = 0;
    int RosterSizeRequirement = 0;
    std::vector<std::string> LeagueRequirements;
    std::vector<std::string> RewardsByDifficulty;
    std::vector<std::string> DailyQuestIDs;
    std::vector<std::string> MapNodeTemplateIDs;
    std::vector<StartEndTime> AvailabilityTimes;

    bool IsBook() const { return !BookID.empty(); }
    bool DailyLeague = false;
    bool LimitedTimeLeague() const { return !AvailabilityTimes.empty(); }

    // ---- availability ----------------------------------------------------------------------------
    // Recomputes availability when due, then whether the league is available.
    bool Active();
    // Recomputes only when now (server time when not given) has reached refreshAvailabilityTime; a
    // league without windows is made active.
    void UpdateAvailabilityCheck(std::optional<Engine::DateTime> now = std::nullopt);
    void UpdateAvailability(std::optional<Engine::DateTime> now = std::nullopt);
    // Seconds from now to the end of the open window, after a check; 0 without one.
    std::uint32_t GetTimeLeft();
    // Unix seconds of the open window's end, 0 without one.
    std::uint32_t GetEndTimestamp(bool refresh);
    // For each window, the start of its period that ends after now.
    std::vector<Engine::DateTime>
    GetLeagueStartDateTimes(std::optional<Engine::DateTime> now = std::nullopt) const;
    // The period start nearest at or after now (the maximum date when none), and the seconds to it.
    Engine::DateTime GetNextStartTime(std::optional<Engine::DateTime> now = std::nullopt) const;
    double GetTimeUntilStart(std::optional<Engine::DateTime> now = std::nullopt) const;
    bool IsNew(std::optional<Engine::DateTime> now = std::nullopt) const;
    bool IsNewSurvivorStory() const;
    // Whether the story before a quest's node has been seen; filled by the narratives, which keep
    // that record. Unfilled, no story counts as seen.
    static inline std::function<bool(const QuestData* quest)> PreNodeStorySeen;

    std::optional<StartEndTime> currentAvailability;
    Engine::DateTime refreshAvailabilityTime;
    bool didUpdateAvailability = false;

    // The window read from two texts, or none (each failure reported).
    static std::optional<StartEndTime> TryParseStartEndTime(std::string_view start, std::string_view end);
    // A copy of the window moved so that its end is its first occurrence strictly after now.
    static StartEndTime GetCurrentSchedule(const StartEndTime& window, Engine::DateTime now);

    // ---- weekly bonuses --------------------------------------------------------------------------
    std::vector<QuestBonus> QuestBonuses;
    void GetBonusStatus(bool& active, QuestBonusType& bonusType, std::string& timeText,
                        std::optional<Engine::DateTime> now = std::nullopt) const;
    std::string BonusDisplayString(QuestBonusType) const { return {}; }
    // "<hours>:<minutes, two digits>" of minutes + 1.
    static std::string FormatTimeString(int minutes);

    // ---- quests and their numbering --------------------------------------------------------------
    std::vector<QuestData*> Quests;
    std::vector<std::vector<QuestData*>> QuestsWithDifficulty;
    void SetQuestData(int difficulty, QuestData* quest);
    void SortQuests();
    bool HasDifficulty(int difficulty) const;
    bool UsesMapNodeTemplate(int difficulty) const;
    // The template the league numbers its quests by at that difficulty: the one bound to it, else
    // the row its entry names; null when it uses none.
    MapNodeTemplateData* GetMapNodeTemplate(int difficulty) const;
    QuestData* GetFirstQuest(int difficulty) const { return GetQuestByNodeNumber(difficulty, 1); }
    QuestData* GetQuestByNodeNumber(int difficulty, int nodeNumber) const;
    QuestData* GetLastQuest(int difficulty) const;
    // The quest's node number (1 for the first); -1 with a DATA ERROR when the league lacks it.
    int GetNodeNumberFromQuest(int difficulty, const QuestData* quest) const;
    MapNodeClass* GetNodeByQuestID(int difficulty, std::string_view questId) const;

    // ---- who may play it -------------------------------------------------------------------------
    bool IsLeaguePlayable() const;
    bool CanStartSurvivorStory(const std::vector<std::string>& ssGroupIds) const;
    int GetOpponentCharacterCount() const;
    LeagueRewardData* GetLeagueRewardData(int difficulty) const;
    int GetIntLeagueId() const;

private:
    void ReadWindows(const Engine::Json::Object& row);
    const std::vector<QuestData*>* QuestsAt(int difficulty) const;

    OrvCore::OrvLocalizedString name_;
    bool active_ = true;
};
