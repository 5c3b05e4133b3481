/*
 * Reports the end of a match to the server, handles the reply, and spends consumables during a
 * match. OnMatchOver builds the request from the match report, hands the client's own outcome to
 * PostMatchUtils, then has the message bus block until END_MATCH is answered. The reply check
 * shows an error popup on a negative code or refreshes campaign progress otherwise. UseConsumable
 * has the same shape: build the operation, register the block, then execute. Session and bus are
 * looked up at each use, because either may be absent.
 */
#include "teams/BattleServerController.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "battle/model/GameStateData.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/SceneFlowManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "engine/util/Log.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardRace.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPVEProgressionData.h"
#include "teams/BattlePauseController.h"
#include "teams/PostMatchUtils.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace {

// Null both without a manager and with a manager that has no session. The raw pointer carries no
// ownership, so callers use it at once and don't store it.
Session* LiveSession() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

// The reply check of one end request; it always lets the block end.
bool EndReplyArrived(const Multiplayer::EndMatchRequest& request, bool fightCardMode, bool win) {
    auto* bus = OrvCore::KQMultiplayer::Instance();
    const OrvCore::KQMessageResponse* response =
        bus ? bus->GetMessageResponse(OrvCore::KQMPMessageType::END_MATCH) : nullptr;
    // A missing response counts as code 0. Failure therefore needs either a negative code in the
    // response or a code already stored in PostMatchUtils.
    int code = response ? response->errorCode : 0;
    if (code >= 0 && PostMatchUtils::resultErrorCode) {
        code = *PostMatchUtils::resultErrorCode; // a reply that could not be read
    }
    if (code < 0) {
        // A code that is already stored is kept; MatchResultFailed runs just when the failure is
        // known from the bus response alone.
        if (!PostMatchUtils::resultErrorCode) {
            PostMatchUtils::MatchResultFailed(code);
        }
        // Screens that waited for the result may still hold the input lock; the popup's button
        // must answer, and it leaves the match.
        InputLock::ForceUnlock();
        if (OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->ShowMessage(
                "MATCH END ERROR",
                BattleServerController::MatchStartError(code, request.book_id, request.difficulty,
                                                        request.league_id, request.quest_id),
                &BattleServerController::MatchEndErrorHandler, "RETURN", OrvCore::PopupPriority::ServerError);
        } else {
            // With no popup to press "RETURN" on, the handler runs directly, so the player still
            // leaves the match.
            BattleServerController::MatchEndErrorHandler();
        }
        return true;
    }
    // Winning a card's last match ends the card: there is no campaign progress of it to fetch.
    if (fightCardMode && win &&
        BattleServerController::IsLastQuestOfFightCard(request.league_id, request.quest_id)) {
        return true;
    }
    // Reached in every match mode and after losses too; just the win of a card's last match
    // returns earlier.
    QFPVEProgressionData::RefreshPVEProgress(nullptr);
    return true;
}

} // namespace

std::string BattleServerController::MatchStartError(int errorCode, const std::string& book_id, int difficulty,
                                                    const std::string& league_id,
                                                    const std::string& quest_id) {
    // The ids matter for the locked-quest code alone: book "B1", difficulty 2, league "L3" and
    // quest "Q4" give "Quest B1 2 L3 Q4 is locked". Other codes show just their number.
    if (errorCode == OrvCore::Number(OrvCore::QuillfenErrorCode::PVEPROGRESSQUESTLOCKED)) {
        return "Quest " + book_id + " " + std::to_string(difficulty) + " " + league_id + " " + quest_id +
               " is locked";
    }
    return "Error " + std::to_string(errorCode);
}

// Fills the fields common to all modes first, then those of the match mode, then the fight card's,
// and last the active league. The order matters, since later steps read or replace what earlier
// ones set. Building a fight card request also calls FightCardRace::OnRaceEnded, so build it once
// per match.
Multiplayer::EndMatchRequest BattleServerController::EndMatchRequestOf(GameEndType matchEndType,
                                                                       int starRating,
                                                                       const std::string& battleStats,
                                                                       const MatchReport& match) {
    Multiplayer::EndMatchRequest request;
    const bool win = matchEndType == GameEndType::win;
    // Keeps the index into lootGems below in range: a rating of 5 becomes 3, and -1 becomes 0.
    const int stars = std::clamp(starRating, 0, 3);
    // Indexed by stars: no stars need no gems, and one to three stars report the matching loot
    // drop requirement. Without MiscParams every entry is 0.
    const std::array<int, 4> lootGems = {0, MiscParams::HasInstance() ? MiscParams::OneLootDropReq() : 0,
                                         MiscParams::HasInstance() ? MiscParams::TwoLootDropReq() : 0,
                                         MiscParams::HasInstance() ? MiscParams::ThreeLootDropReq() : 0};
    request.lootGemsDestroyed = lootGems[std::size_t(stars)];
    request.stars = stars;
    const MatchMode mode =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->StateData.matchMode : MatchMode::PVE;
    if (PlayerInfoScript::HasInstance()) {
        const QFResourceData& res = PlayerInfoScript::Instance()->SaveData.ResourceData;
        request.totalPlayerTalent = res.GetTotalTalentOfWrestlersOnTeam(true);
        request.totalOpponentTalent = res.GetTotalTalentOfWrestlersOnTeam(false);
    }
    request.difficulty = match.quest ? match.quest->Difficulty() : 0;
    // A race reports its own racer only. The court has no racer list: it reports the team its
    // start named, which the server checks the end against.
    if (!match.teamIds.empty()) {
        // The id list, the damage list and the per-character damage grow together, so one index
        // means the same wrestler in all three.
        for (const std::string& id : match.teamIds) {
            request.wrestler_ids.push_back(id);
            request.damage_list.push_back(0);
            request.damageDealtByCharacterId.emplace_back(id, 0);
        }
    } else if (!match.racerIds.empty()) {
        request.wrestler_ids.push_back(match.racerIds.front());
        request.damage_list.push_back(0);
        request.damageDealtByCharacterId.emplace_back(match.racerIds.front(), 0);
    }
    // The other side's character row ids: a team match's opponents, else the racers behind the
    // player's own.
    auto otherSideIds = [&] {
        // Racers A, B, C give B and C, since the first is the player's. A lone racer leaves the
        // list as it was.
        if (!match.teamIds.empty()) {
            request.op_wrestler_ids = match.opponentIds;
        } else if (match.racerIds.size() > 1) {
            request.op_wrestler_ids.assign(match.racerIds.begin() + 1, match.racerIds.end());
        }
    };
    auto fillFromQuest = [&] {
        // Without a quest the request keeps its default ids. The book id is likewise replaced only
        // when the league names one.
        if (!match.quest) {
            return;
        }
        request.quest_id = match.quest->ID();
        if (const LeagueData* league = match.quest->League()) {
            request.league_id = league->ID();
            if (!league->BookID.empty()) {
                request.book_id = league->BookID;
            }
        }
    };
    switch (mode) {
    case MatchMode::PVP:
        request.match_type = "pvp";
        fillFromQuest();
        break;
    case MatchMode::FF:
        // The server applies the damage to the claimed lineup and scores the race from it.
        request.match_type = "ff";
        if (FeudDamage) {
            std::vector<bool> behind;
            // Entry 0 is the player's own and is left out: false, true, false becomes true, false.
            // An empty list gives an empty result.
            for (std::size_t i = 1; i < match.finishedBehind.size(); ++i) {
                behind.push_back(match.finishedBehind[i]);
            }
            request.opponent_damage = FeudDamage(behind);
        }
        // Each opponent's id beside its remaining health.
        otherSideIds();
        break;
    // Fight card matches come through here too and go out as "pve". The quest and league ids set
    // here are what the fight card step below looks its card up by.
    default:
        request.match_type = "pve";
        fillFromQuest();
        otherSideIds();
        break;
    }
    if (mode == MatchMode::FC && match.quest && !match.racerIds.empty()) {
        // The card keeps its opponents' health between races: the server stores what this race
        // left of every opponent of the quest, wave by wave.
        std::vector<bool> behind;
        for (std::size_t i = 1; i < match.finishedBehind.size(); ++i) {
            behind.push_back(match.finishedBehind[i]);
        }
        // Uses the league id taken from the quest, so this has to stay ahead of the active-league
        // replacement further down.
        request.opponent_damage =
            FightCardRace::OnRaceEnded(request.league_id, request.quest_id, win, match.racerIds.front(), behind);
        // The ids go in the same wave-by-wave order as the health they stand beside.
        request.op_wrestler_ids = FightCardRace::OpponentIds(request.league_id, request.quest_id);
    }
    // The match context's active league names the league in every mode, whichever mode ended.
    if (const LeagueData* league = PlayerInfoScript::HasInstance()
                                       ? PlayerInfoScript::Instance()->StateData.CurrentActiveQuestLeague()
                                       : nullptr) {
        request.league_id = league->ID();
    }
    request.battleId = match.battleId;
    // A win is 1 and a quit is -1; a loss and the remaining end types are 0.
    request.match_outcome = win ? 1 : matchEndType == GameEndType::quit ? -1 : 0;
    request.battleStats = battleStats;
    return request;
}

void BattleServerController::OnMatchOver(GameEndType matchEndType, int starRating,
                                         const std::string& battleStats, const MatchReport& match) {
    // The match is over: a menu or prompt still up goes, and the music comes back.
    if (BattlePauseController::HasInstance()) {
        BattlePauseController::Instance()->HidePauseMenu();
    }
    // Built before the post-match state is set up, because the difficulty it works out is passed
    // to SetMatchQuest.
    Multiplayer::EndMatchRequest request = EndMatchRequestOf(matchEndType, starRating, battleStats, match);
    const bool win = matchEndType == GameEndType::win;
    const bool fightCard =
        PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->StateData.matchMode == MatchMode::FC;
    // The client's outcome is recorded before the session check below, so the post-match flow has
    // it even when nothing can be sent.
    PostMatchUtils::StartPostMatch(win);
    PostMatchUtils::SetMatchQuest(match.quest, request.difficulty);
    PostMatchUtils::SetFFResult(match.score, std::nullopt);
    if (KQWaitIndicator::HasInstance()) {
        KQWaitIndicator::Instance()->ClearColorBG = true;
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->SetBattleDurationForBattleDataTrack();
        // Replaces the battle id from the match report. This must come before the request is
        // handed to EndMatch and copied into the reply check.
        request.battleId = analytics->GetStoredBattleID();
    }

    Session* session = LiveSession();
    auto* bus = OrvCore::KQMultiplayer::Instance();
    if (!session || !bus) {
        Engine::Debug::LogError("no session to send the end of the match with");
        // Leaves before a block is registered, so nothing waits for a reply that can't come.
        return;
    }
    auto op = Multiplayer::Multiplayer::EndMatch(*session, request, nullptr);
    // The block is registered before Execute, so the check is in place when the reply arrives. The
    // lambda holds copies of the request and flags because it can run after this function has
    // returned, when its locals are gone.
    bus->BlockTillMessage(
        OrvCore::KQMPMessageType::END_MATCH,
        [request, fightCardMode = fightCard, win](const std::string&) {
            return EndReplyArrived(request, fightCardMode, win);
        },
        op);
    op->Execute();
}

bool BattleServerController::IsLastQuestOfFightCard(const std::string& league_id,
                                                    const std::string& quest_id) {
    using Orv::GameFeatures::FightCardFeature;
    FightCardFeature* feature = FightCardFeature::HasInstance() ? FightCardFeature::Instance() : nullptr;
    const FightCard* card =
        feature && feature->Manager ? feature->Manager->GetFightCardOfLeagueID(league_id) : nullptr;
    // A card without a league or with no quests has no last quest, and calling back() on an empty
    // list would be undefined.
    if (!card || !card->League || card->League->Quests.empty()) {
        return false;
    }
    const QuestData* last = card->League->Quests.back();
    // Position in the league's list decides: with Q1, Q2, Q3, the answer is true for Q3 alone.
    return last && last->ID() == quest_id;
}

void BattleServerController::MatchEndErrorHandler() {
    if (auto* flow = OrvCore::SceneFlowManager::Instance()) {
        // Set before either branch below loads the front end, so the destination is already known
        // by then.
        flow->SetReturnLocation(OrvCore::SceneFlowManager::ReturnLocation::MainMenu);
    }
    if (ScreenFadeController::HasInstance()) {
        ScreenFadeController::Instance()->ShowBlackFade(&PostMatchUtils::LoadFrontEndSceneAfterFade, false);
    } else {
        // Without a fade controller the scene is loaded at once, as there is no fade to call it
        // back.
        PostMatchUtils::LoadFrontEndSceneAfterFade();
    }
}

void BattleServerController::UseConsumable(const std::string& consumable_id,
                                           std::function<void()> successCallback) {
    Session* session = LiveSession();
    auto* bus = OrvCore::KQMultiplayer::Instance();
    if (!session || !bus) {
        // Nothing is sent and successCallback is not run, so the caller gets no sign of it beyond
        // the missing callback.
        return;
    }
    auto op = Multiplayer::Multiplayer::UseConsumable(*session, consumable_id, nullptr);
    // The callback is moved into the reply check, which keeps it alive until the answer comes. As
    // with the match end, the block goes in before Execute.
    bus->BlockTillMessage(
        OrvCore::KQMPMessageType::USE_CONSUMABLE,
        [callback = std::move(successCallback)](const std::string&) {
            return UseConsumableReplied(callback);
        },
        op);
    op->Execute();
}

bool BattleServerController::UseConsumableReplied(const std::function<void()>& successCallback) {
    auto* bus = OrvCore::KQMultiplayer::Instance();
    const auto* response = bus ? bus->GetMessageResponse(OrvCore::KQMPMessageType::USE_CONSUMABLE) : nullptr;
    // A missing response is no success here, unlike in the match-end check, where it counts as
    // code 0. The spend is tracked and the callback run just for a response with a non-negative
    // code.
    if (response && response->errorCode >= 0) {
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->TrackBattleAction("use consumable");
        }
        if (successCallback) {
            successCallback();
        }
    }
    return true;
}
