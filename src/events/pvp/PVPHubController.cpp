/*
 * Runs the player's way into PVP as a chain of server requests, each started from the reply to the
 * one before: tournaments, PVP record, defence team if there is no record yet, join, record again,
 * battle log, then the hub screen. A failed reply ends the chain at that step, and a missing
 * session ends it without a message. The steps share state through the one controller instance and
 * through the bus, which holds the last active tournament and the player's record. The other
 * methods claim fame milestones by way of their reward mails, store the defence team and open the
 * remaining PVP screens.
 */
#include "events/pvp/PVPHubController.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "city/InventoryModalsScript.h"
#include "core/OrvLogger.h"
#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPRequests.h"
#include "events/pvp/PVPScheduleZone.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "navigation/BottomMenuController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "gear/economy/RewardEntry.h"
#include "session/player/QFMultiplayerData.h"
#include "social/mail/MailManager.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"

namespace {

using OrvCore::KQMPMessageType;
using OrvCore::OrvLocalization;
using PVPRequests::Blocking;
using PVPRequests::Bus;
using PVPRequests::LiveSession;
using PVPRequests::Refused;

// Both arguments are localization keys, not display text. Without a popup controller the message
// is dropped.
void Popup(const char* title, const char* body) {
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(OrvLocalization::Get(title),
                                                                OrvLocalization::Get(body));
    }
}

// DeepLinkJump holds a bool here, while GetBattleLogAfterPVPGet stores a MenuType under the same
// key for the hub, so this helper does not fit the hub screen.
void QueueScreen(const char* name, bool deeplink) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set("DeepLinkJump", deeplink);
    UIManager::Instance()->QueuePush(name, info);
}

} // namespace

PVPHubController& PVPHubController::Instance() {
    // Created on first use and alive until the program ends, which is why the reply callbacks can
    // fetch the controller through Instance() instead of capturing a pointer.
    static PVPHubController controller;
    return controller;
}

std::shared_ptr<MailData> PVPHubController::GetMilestoneMail(int index) {
    const auto tournament = MilestoneTournament();
    Mailbox* box = MailManager::HasInstance() ? MailManager::Instance()->GetMailBox(MailManager::kPVP) : nullptr;
    if (!tournament || !box) {
        return nullptr;
    }
    for (const auto& mail : box->List) {
        const Engine::Json::Value* fameIdx = mail->CustomData ? mail->CustomData->if_contains("fame_idx") : nullptr;
        // Logged because such a mail can never be matched to a milestone: without fame_idx its
        // position below becomes -1, and milestone indices start at 0.
        if (mail->CustomData && !fameIdx && mail->CustomText("notify_id") == "MilestoneReward") {
            Engine::Debug::LogWarning("PVP milestone mail " + mail->Id + " has no fame_idx and pays no milestone");
        }
        // Only an integer counts. A fame_idx sent as the text "2" also becomes -1 and matches no
        // milestone.
        const long long at = fameIdx && fameIdx->is_int64() ? fameIdx->as_int64() : -1;
        // The index alone is not enough, since a mail from another tournament can carry the same
        // one.
        if (at == index && mail->CustomText("tourney") == tournament->TournamentID) {
            return mail;
        }
    }
    return nullptr;
}

std::vector<int> PVPHubController::GetUnclaimedFameRewards() {
    std::vector<int> unclaimed;
    const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    const auto tournament = MilestoneTournament();
    if (!record || !tournament || !tournament->MilestoneReward) {
        return unclaimed;
    }
    const auto& milestones = tournament->MilestoneReward->MilestoneEntries;
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        if (record->fame < milestones[i].FamePointRequired) {
            // Skipping instead of stopping means the milestones need not be sorted by fame.
            continue;
        }
        const auto mail = GetMilestoneMail(int(i));
        // A milestone that is reached but has no mail yet is left out, because the mail is what
        // gets claimed. With fame 250, milestones at 100, 200 and 300, and the first mail claimed,
        // the result is {1} if the second mail is there.
        if (mail && !mail->IsClaimed) {
            unclaimed.push_back(int(i));
        }
    }
    return unclaimed;
}

void PVPHubController::ClaimFameMilestone(int index, std::function<void(bool, int)> done) {
    const auto mail = GetMilestoneMail(index);
    if (!mail || !MailManager::HasInstance()) {
        // The tile has already hidden its claim button; an answer brings it back.
        if (done) {
            done(false, 0);
        }
        return;
    }
    MailManager* mails = MailManager::Instance();
    // The callback takes over done, as the answer may arrive after this method has returned.
    mails->ClaimMail(mail, [done = std::move(done)](bool granted) {
        int code = 0;
        if (OrvCore::KQMultiplayer* bus = Bus()) {
            const auto* response = bus->GetMessageResponse(KQMPMessageType::CLAIM_MAIL_REWARDS);
            // The code stays 0 when there is no bus or no stored response, so a refusal can also
            // be reported with code 0.
            code = response ? response->errorCode : 0;
        }
        // Each caller refreshes the tournaments once its own claim presentation has them in hand.
        if (granted && MailManager::HasInstance()) {
            // The rewards must be added before RewardsDict is reset, and both come before done so
            // that the caller already sees the granted rewards.
            MailManager::Instance()->AddRewards();
            MailManager::Instance()->RewardsDict.reset();
        }
        if (done) {
            done(granted, granted ? 0 : code);
        }
    });
    // This stands outside the claim callback, so the mail is marked read whether or not the claim
    // is granted.
    mails->ReadMailAndTell(mail);
}

void PVPHubController::RefreshTournaments() {
    if (Session* session = LiveSession()) {
        Blocking(Multiplayer::Multiplayer::GetTournaments(*session, nullptr),
                 KQMPMessageType::GET_TOURNAMENTS);
    }
}

std::shared_ptr<PVPTournamentEntry> PVPHubController::CurrentTournament() {
    // The hub's tournament is the one stored at the last OnClickPVPEnter, so it can differ from
    // the bus's entry, which MilestoneTournament reads directly.
    if (Instance().ActiveTournament) {
        return Instance().ActiveTournament;
    }
    return MilestoneTournament();
}

std::shared_ptr<PVPTournamentEntry> PVPHubController::MilestoneTournament() {
    OrvCore::KQMultiplayer* bus = Bus();
    return bus ? bus->lastActiveTournamentEntry : nullptr;
}

// ---- the entry -------------------------------------------------------------------------------------

void PVPHubController::OnClickRivalries(MenuType deeplinkJump) {
    if (!BottomMenuController::IsMenuUnlocked(MenuType::PVPHub)) {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HandleOnClickLockedMenu(MenuType::PVPHub);
        }
        return;
    }
    // Kept in a member because it is needed only at the end of the chain, several replies later,
    // when GetBattleLogAfterPVPGet builds the hub's screen info.
    deepLinkJumpLocation = deeplinkJump;
    OrvCore::KQMultiplayer* bus = Bus();
    // A tournament already on the bus saves the fetch and goes straight on.
    if (bus && bus->lastActiveTournamentEntry) {
        OnClickPVPEnter();
        return;
    }
    Session* session = LiveSession();
    if (!session || !bus) {
        return;
    }
    // The success flag is ignored on purpose of the next step: OnClickPVPEnter looks at the bus
    // itself and shows the no-tournament popup if nothing arrived.
    auto op = Multiplayer::Multiplayer::GetTournaments(
        *session, [](bool, const Engine::Json::Object*) { PVPHubController::Instance().OnClickPVPEnter(); });
    Blocking(op, KQMPMessageType::GET_TOURNAMENTS);
}

void PVPHubController::OnClickPVPEnter() {
    OrvCore::KQMultiplayer* bus = Bus();
    // Overwritten at each entry, even with null, so a tournament that has gone from the bus does
    // not linger in the hub.
    ActiveTournament = bus ? bus->lastActiveTournamentEntry : nullptr;
    if (!ActiveTournament) {
        Popup("!!NO_ACTIVE_TOURN_TITLE", "!!NO_ACTIVE_TOURN_DESC");
        return;
    }
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (holder && ActiveTournament->Quest) {
        holder->StateData.SetActiveQuest(ActiveTournament->Quest, ActiveTournament->Quest->League());
    }
    // SetPVPData refuses to send without a name, so the name comes first. The callback runs this
    // whole method again, which reads the tournament afresh and passes this check once the name is
    // stored.
    if (holder && holder->SaveData.PlayerData && holder->SaveData.PlayerData->MultiplayerPlayerName.empty()) {
        TutorialHooks::ShowNameEntry(true, "",
                                               [] { PVPHubController::Instance().OnClickPVPEnter(); });
        return;
    }
    Session* session = LiveSession();
    if (!session) {
        return;
    }
    Multiplayer::Multiplayer::ExecuteBlockingGetPVPData(
        *session, [](bool success, const Engine::Json::Object*) {
            PVPHubController& self = PVPHubController::Instance();
            // Two checks are needed before the record is used: the request must have succeeded and
            // its GET_PVP answer must not be a refusal.
            if (!success || Refused(KQMPMessageType::GET_PVP)) {
                Engine::Debug::LogError("failed to get PVP info");
                return;
            }
            // A player with a record skips the defence upload but still sends the join request.
            if (OrvCore::KQMultiplayer::lastTournamentPlayerData) {
                self.JoinTournament();
                return;
            }
            // The team must be filled first because SetPVPData reads it from the save data. The
            // argument is false since the upload follows right here, with the callback that leads
            // on to joining.
            self.FillDefaultDefensive(false);
            SetPVPData(
                [](bool ok, const Engine::Json::Object*) {
                    if (ok && !Refused(KQMPMessageType::SET_PVP)) {
                        PVPHubController::Instance().JoinTournament();
                    }
                },
                true);
        });
}

void PVPHubController::JoinTournament() {
    Session* session = LiveSession();
    if (!session) {
        return;
    }
    auto op =
        Multiplayer::Multiplayer::JoinTournament(*session, [](bool success, const Engine::Json::Object*) {
            if (!success || Refused(KQMPMessageType::JOIN_TOURNAMENT)) {
                Popup("!!ERR_FAILED_JOIN_TOURN", "!!ERR_CODE_111");
                // The 111 in the popup key and the log is fixed text, not the code the server
                // sent; the record and battle-log steps use it too.
                OrvDebug::LogCritical("Failed to Join Tournament - Error code 111");
                return;
            }
            // The record is requested again even if OnClickPVPEnter found one, so the hub opens
            // with the state after the join.
            PVPHubController::Instance().GetPVPDataAfterSet();
        });
    Blocking(op, KQMPMessageType::JOIN_TOURNAMENT);
}

void PVPHubController::GetPVPDataAfterSet() {
    Session* session = LiveSession();
    if (!session) {
        return;
    }
    auto op = Multiplayer::Multiplayer::GetPVPData(*session, [](bool success, const Engine::Json::Object*) {
        // The record itself is tested here, so a successful reply that leaves none on the bus also
        // stops the chain.
        if (!success || !OrvCore::KQMultiplayer::lastTournamentPlayerData) {
            Popup("!!ERR_FAILED_GET_PVPDATA", "!!ERR_CODE_111");
            OrvDebug::LogCritical("Failed to GET PVPDATA - Error code 111");
            return;
        }
        PVPHubController::Instance().GetBattleLogAfterPVPGet();
    });
    Blocking(op, KQMPMessageType::GET_PVP);
}

void PVPHubController::GetBattleLogAfterPVPGet() {
    Session* session = LiveSession();
    if (!session) {
        return;
    }
    auto op = Multiplayer::Multiplayer::GetBattleLog(*session, [](bool success, const Engine::Json::Object*) {
        if (!success || Refused(KQMPMessageType::GET_BATTLE_LOG)) {
            Popup("!!ERR_FAILED_GET_PVPDATA", "!!ERR_CODE_111");
            OrvDebug::LogCritical("Failed to GET PVPDATA - Error code 111");
            return;
        }
        PVPHubController& self = PVPHubController::Instance();
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        // The hub expects the MenuType remembered by OnClickRivalries under this key.
        info->Set("DeepLinkJump", self.deepLinkJumpLocation);
        // The bottom menu's change returns to the home stack and marks the PVP button; while it
        // refuses one (input held, a change under way) the hub is queued directly, so the
        // sequence never ends with nothing shown.
        BottomMenuController* menu =
            BottomMenuController::HasInstance() ? BottomMenuController::Instance() : nullptr;
        if (menu && menu->AcceptsMenuChange()) {
            menu->OnClickButtonScreenInfo(MenuType::PVPHub, info, "");
        } else if (UIManager::HasInstance()) {
            UIManager::Instance()->QueuePush("frontEnd_pvp_hub", info);
        }
    });
    Blocking(op, KQMPMessageType::GET_BATTLE_LOG);
}

// ---- the defence -------------------------------------------------------------------------------------

bool PVPHubController::SetPVPData(OrvCore::MessageCallback callback, bool block) {
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    // On each early return the callback is not called, so a caller that waits for it has to look
    // at the returned false.
    if (!holder || !holder->SaveData.PlayerData ||
        holder->SaveData.PlayerData->MultiplayerPlayerName.empty()) {
        return false;
    }
    Session* session = LiveSession();
    if (!session) {
        return false;
    }
    QFMultiplayerData& pvp = holder->SaveData.MultiplayerData;
    const std::string loadout = pvp.SerializeDefensiveTeam();
    Engine::Debug::Log("Set PVP loadout: " + loadout);
    auto op =
        Multiplayer::Multiplayer::SetPVPData(*session, holder->SaveData.PlayerData->MultiplayerPlayerName,
                                             loadout, pvp.TotalTalentOfDefensiveSS(), std::move(callback));
    // The wait is set up before Execute so that it is in place when the request goes out. Without
    // a bus the request is still sent, just without blocking.
    if (block) {
        if (OrvCore::KQMultiplayer* bus = Bus()) {
            bus->BlockTillMessage(KQMPMessageType::SET_PVP, nullptr, op);
        }
    }
    op->Execute();
    // True means that the request was started; whether the server accepted the team is known only
    // in the callback.
    return true;
}

void PVPHubController::RegisterPVPDataSender() {
    // QFMultiplayerData gets a function pointer and so can send the team without knowing this
    // class. A change to SetPVPData's parameters must match what it registers.
    QFMultiplayerData::RegisterPVPDataSender(&PVPHubController::SetPVPData);
}

void PVPHubController::FillDefaultDefensive(bool allowServerUpdate) {
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!holder) {
        return;
    }
    const auto& roster = holder->SaveData.ResourceData.Characters;
    std::vector<std::shared_ptr<CharacterItem>> team = holder->SaveData.MultiplayerData.GetDefensiveTeam();
    constexpr std::size_t kTeam = 5;
    // A short line-up is replaced as a whole, so a team of 3 loses its own choice too. The min
    // keeps the copy inside the roster: with 2 characters the team has 2.
    if (team.size() < kTeam) {
        team.assign(roster.begin(), roster.begin() + std::ptrdiff_t(std::min(kTeam, roster.size())));
    } else {
        // The places are references into team, so a character put into one place counts as used
        // for the next. With A, empty, B, empty, C and a roster of A to E, the empty places get D
        // and then E.
        for (auto& place : team) {
            if (place) {
                continue;
            }
            for (const auto& candidate : roster) {
                const bool used = std::any_of(team.begin(), team.end(), [&](const auto& member) {
                    return member && candidate && member->UniqueId == candidate->UniqueId;
                });
                // When the roster has no unused character left, the place stays empty.
                if (candidate && !used) {
                    place = candidate;
                    break;
                }
            }
        }
    }
    // The changes were made to a local copy, so nothing takes effect until the team is stored
    // here.
    holder->SaveData.MultiplayerData.SetDefensiveTeam(team, allowServerUpdate);
}

// ---- the openers ----------------------------------------------------------------------------------------

void PVPHubController::RefreshRecordThen(std::function<void()> then) {
    // Without a session, or on a failure below, then is not run, so anything that must happen in
    // either case belongs outside it.
    Session* session = LiveSession();
    if (!session) {
        return;
    }
    Multiplayer::Multiplayer::ExecuteBlockingGetPVPData(
        *session, [then = std::move(then)](bool success, const Engine::Json::Object*) {
            if (!success || !OrvCore::KQMultiplayer::lastTournamentPlayerData) {
                Popup("!!ERR_FAILED_GET_PVPDATA", "!!ERR_FAILED_GET_PVPDATA");
                OrvDebug::LogCritical("GetPVP Fail - Get PVPdata failed");
                return;
            }
            // Called without a check, so callers must pass a function that is not empty.
            then();
        });
}

void PVPHubController::OnClickLeaderboard(bool deeplink) {
    // This screen opens at once, with no refresh of the player's record, unlike the two reward
    // screens below.
    deepLink_Leaderboard = deeplink;
    QueueScreen("frontEnd_pvp_leaderboard", deeplink);
}

void PVPHubController::OnClickFameReward(bool deeplink) {
    // The flag is set before the request and stays set even if the refresh fails and the screen is
    // not opened.
    deepLink_Fame = deeplink;
    // The flag is captured by value because the reply can come after this call has ended.
    RefreshRecordThen([deeplink] { QueueScreen("frontEnd_pvp_milestone_rewards", deeplink); });
}

void PVPHubController::OnClickLeaderboardReward(bool deeplink) {
    deepLink_LeaderboardReward = deeplink;
    RefreshRecordThen([deeplink] { QueueScreen("frontEnd_pvp_leaderboard_rewards", deeplink); });
}

void PVPHubController::OnClickBattleLog() {
    Session* session = LiveSession();
    if (!session) {
        return;
    }
    auto op = Multiplayer::Multiplayer::GetBattleLog(*session, [](bool success, const Engine::Json::Object*) {
        // The same request as the last step of the entry, but with its own error popup and leading
        // to the log screen, not the hub.
        if (!success || Refused(KQMPMessageType::GET_BATTLE_LOG)) {
            Popup("!!ERR_BATTLE_LOG_TITLE", "!!ERR_BATTLE_LOG_DESC");
            OrvDebug::LogCritical("Get Battle Log Fail - Get Battle Log failed");
            return;
        }
        QueueScreen("frontEnd_pvp_battle_log", false);
    });
    Blocking(op, KQMPMessageType::GET_BATTLE_LOG);
}

void PVPHubController::OnClickRewardTile(const std::shared_ptr<RewardEntry>& entry) {
    if (entry && entry->ItemRewarded) {
        InventoryModalsScript::ShowReward(entry, false);
    }
}

int PVPHubController::SecondsUntilTournamentEnd(const PVPTournamentEntry* entry) {
    // A default DateTime stands for an end time that was not set and counts as no time left.
    if (!entry || entry->TournamentEndTime == Engine::DateTime()) {
        return 0;
    }
    // Measured against the server's clock, so a wrong clock on the device does not shift the
    // countdown.
    const double left = (entry->TournamentEndTime - OrvCore::RJUtils::ServerTimeUtc()).TotalSeconds();
    // Rounding down gives 59 for 59.9 seconds left. Just after the end, -0.5 becomes -1 and the
    // max turns it into 0.
    return std::max(0, int(std::floor(left)));
}

std::shared_ptr<const Engine::TimeZoneInfo> PVPHubController::GetPacificTimeZone() {
    // The zone is decided by PVPScheduleZone, so a change to the schedule's time zone is made
    // there and not here.
    return PVPScheduleZone::Custom();
}
