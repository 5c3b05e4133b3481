// A PVP tournament: a row of the schedule (times written in US Pacific time) or the server's
// announcement of the one in force (times in UTC). Read-only once built.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "gear/economy/ItemDataStrings.h"

namespace Engine {
class TimeZoneInfo;
}
namespace OrvCore {
class LoadableDataCore;
}
class QuestData;
class PVPMilestoneRewardData;
class PVPLeaderboardRewardData;
class PVPLeaderboardRankRewardsData;

class PVPTournamentEntry {
public:
    enum class PVPEntryType { Free = 0, Cooldown = 1, Paid = 2 };

    // convertTime: the record's time texts are Pacific wall-clock times (schedule rows); else UTC.
    // An unlisted league reward table (or rank reward table, when named) raises the table's
    // invalid-ID error.
    PVPTournamentEntry(const OrvCore::LoadableDataCore* parent, const Engine::Json::Object& dict,
                       bool convertTime);
    // The server's announcement (UTC times, no parent row).
    explicit PVPTournamentEntry(const Engine::Json::Object& dict);

    // Without a zone the text is UTC; with one it is that zone's wall-clock time.
    static Engine::DateTime StringToDateTime(std::string_view s, const Engine::TimeZoneInfo* zone);

    // Seconds from the server clock to the start (0 once started, or with neither time set).
    double GetSecondsUntilTournamentStart() const;
    // Seconds from the server clock to the end (0 once ended, or without an end).
    double GetSecondsUntilTournamentEnd() const;
    // The entry rule: whether a match can start now without waiting or paying.
    bool HasFreePlay(int usedFreePlays) const;

    const Engine::Json::Object& Record() const { return record_; }

    std::string TournamentID;
    std::string TournamentName;
    Engine::DateTime TournamentStartTime;
    Engine::DateTime TournamentEndTime;
    QuestData* Quest = nullptr;
    std::string PVPTournamentAdvertisementPrefab;
    std::string EventCarouselID;
    std::optional<std::string> BackgroundArt;
    std::optional<std::string> BannerArt;
    std::optional<std::string> LogoArt;
    PVPMilestoneRewardData* MilestoneReward = nullptr;
    PVPLeaderboardRewardData* LeaderboardReward = nullptr;
    std::string SeasonID;
    std::string SeasonName;
    bool IsNewSeason = false;
    Engine::DateTime SeasonStartTime;
    Engine::DateTime SeasonEndTime;
    PVPEntryType EntryType = PVPEntryType::Cooldown;
    int FreePlayCount = 1;
    std::optional<ItemDataStrings> EntryCurrencyCost;
    int CooldownTimeInSeconds = 600;
    PVPLeaderboardRankRewardsData* LeaderboardRankReward = nullptr;

private:
    Engine::Json::Object record_;
};
