// The PVP state every PVP screen shares: the tournament shown, the opponents offered, the
// selected and revenge opponents and the battle log. It runs the entry from a menu button
// (tournament, PVP name, record, defence team and joining, record, battle log, then the hub),
// stores the defence team on the server, fills a missing defence team from the roster, and opens
// the leaderboard, reward and battle-log screens.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/features/MenuType.h"
#include "engine/objects/Event.h"
#include "server/ServerCallbacks.h"
#include "session/pvp/QFLeaderboard.h"

namespace Engine {
class TimeZoneInfo;
}
class PVPTournamentEntry;
class QFOpponentData;
class QFBattleLog;
class MailData;
class RewardEntry;

class PVPHubController {
public:
    static PVPHubController& Instance();

    std::shared_ptr<PVPTournamentEntry> ActiveTournament;
    std::shared_ptr<QFOpponentData> SelectedOpponent;
    std::vector<std::shared_ptr<QFOpponentData>> RequestedOpponents;
    std::shared_ptr<QFOpponentData> RevengeOpponent;
    std::shared_ptr<QFBattleLog> BattleLog;
    MenuType deepLinkJumpLocation = MenuType::None;
    bool deepLink_Leaderboard = false;
    bool deepLink_LeaderboardReward = false;
    bool deepLink_Fame = false;

    // Raised once for every board that arrives, whichever view asked for it.
    static inline Engine::Event<LeaderboardType, const std::shared_ptr<QFLeaderboard>&> onProcessLeaderboard;

    // The reward mail of the current tournament's fame milestone: the first mail of the "PVP"
    // mailbox whose custom data has that "fame_idx" and the tournament's id as "tourney"; null
    // without one (a mail without "fame_idx" pays no milestone).
    static std::shared_ptr<MailData> GetMilestoneMail(int index);
    // The indices of the current tournament's fame milestones that the record's fame reaches and
    // whose reward mail is not claimed yet, lowest first.
    static std::vector<int> GetUnclaimedFameRewards();
    // Claims the milestone's reward mail through the mail claim and marks it read; on a grant the
    // mail's rewards are taken in. done(ok, the server's error code on a refusal); nothing
    // happens without a reward mail. The caller refreshes the tournaments (RefreshTournaments).
    static void ClaimFameMilestone(int index, std::function<void(bool ok, int code)> done);
    // Fetches the tournaments again, the UI blocked until they arrive; their handler updates the
    // model, so the reply needs nothing more.
    static void RefreshTournaments();
    // The running tournament of the PVP roads: the hub's, else the bus's last active one.
    static std::shared_ptr<PVPTournamentEntry> CurrentTournament();
    // The tournament the fame milestones belong to: the last active one the tournament handlers
    // keep on the bus, whatever the hub holds; null without a bus.
    static std::shared_ptr<PVPTournamentEntry> MilestoneTournament();

    // The entry from a menu button: a locked PVP menu shows its notice; otherwise the tournament
    // (fetched when none is known), then OnClickPVPEnter.
    void OnClickRivalries(MenuType deeplinkJump);
    void OnClickPVPEnter();
    // Sends the live player's defence; nothing (and false) while the player has no multiplayer
    // name. With block the UI waits for the server's SET_PVP answer.
    static bool SetPVPData(OrvCore::MessageCallback callback, bool block);
    static void RegisterPVPDataSender();
    // Fewer than 5 defenders: the first 5 roster characters; else each empty place takes the first
    // roster character not yet in the line-up.
    void FillDefaultDefensive(bool allowServerUpdate);
    void JoinTournament();
    void GetPVPDataAfterSet();
    void GetBattleLogAfterPVPGet();

    void OnClickLeaderboard(bool deeplink);
    void OnClickFameReward(bool deeplink);
    void OnClickLeaderboardReward(bool deeplink);
    // A reward that carries an item shows that item's popup with its buttons.
    static void OnClickRewardTile(const std::shared_ptr<RewardEntry>& entry);
    // get_battle_log, then the battle-log screen.
    void OnClickBattleLog();
    void GetLatestBattleLog() { OnClickBattleLog(); }

    // Whole seconds from the server clock to the tournament's end, never below 0.
    static int SecondsUntilTournamentEnd(const PVPTournamentEntry* entry);
    std::shared_ptr<const Engine::TimeZoneInfo> GetPacificTimeZone();

private:
    // get_pvp blocking, then `then` with the record (or a popup and nothing on failure).
    void RefreshRecordThen(std::function<void()> then);
};
