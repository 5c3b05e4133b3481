/*
 * Turns the server's feud messages into calls on the feud manager, and queues the state refreshes
 * that many of them lead to. Registration wraps each handler so that the payload is unpacked into
 * an indexable item list before the handler runs. A handler looks at the response's error, then
 * works on the manager if there is one; without a manager most of them do nothing. Many pushed
 * notices carry little that is applied directly: they queue a unified update, which waits until
 * the bus is no longer blocked. The waiting refreshes share one handle list, through which a later
 * notice can cancel them.
 */
#include "factions/feud/FeudMessages.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "core/RJUtilsRecords.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Routine.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/FactionsFeatureHooks.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudRecords.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/MessageCursor.h"
#include "server/bus/WireVocabulary.h"
#include "ui/popups/ToastController.h"

namespace {

using OrvCore::KQMultiplayer;
using OrvCore::MessageCursor;
using T = OrvCore::KQMPMessageType;
using Json = Engine::Json::Value;

// Can be null, so callers test it. Routines that wait call it again afterwards instead of keeping
// the pointer, since the manager may be gone by then.
FactionFeudManager* Feud() {
    return FactionFeudManager::IfPresent();
}

// The popup of a refused team change.
void MatchStartError(int code) {
    FactionsFeatureHooks::EnsureInstalled();
    // The hook is optional: with none set, the refusal shows no popup from here.
    if (FactionsFeatureHooks::matchStartError) {
        FactionsFeatureHooks::matchStartError(code);
    }
}

// The items of a message after its code; a JSON text item is read as what it holds.
class FeudItems {
public:
    // Walks the cursor to its end and stores the values in its own list, so handlers can read
    // items in whatever order they like.
    explicit FeudItems(MessageCursor cursor) {
        for (const Json* v = cursor.Current(); v; cursor.MoveNext(), v = cursor.Current()) {
            if (v->is_string()) {
                // Only text holding an object or array is replaced by its parsed form. A text "42"
                // parses as a number and so stays the text "42", which keeps ids as they were
                // sent.
                if (auto parsed = Engine::Json::TryParse(v->as_string()); parsed && (parsed->is_object() || parsed->is_array())) {
                    items_.push_back(std::move(*parsed));
                    continue;
                }
            }
            items_.push_back(*v);
        }
    }
    // An index past the end gives null, so handlers need not check the message's length. The
    // pointer leads into this object's list and must not be kept beyond the handler's call.
    const Json* at(std::size_t i) const { return i < items_.size() ? &items_[i] : nullptr; }
    const Engine::Json::Object* Object(std::size_t i) const {
        const Json* v = at(i);
        return v && v->is_object() ? &v->as_object() : nullptr;
    }
    const Engine::Json::Array* List(std::size_t i) const {
        const Json* v = at(i);
        return v && v->is_array() ? &v->as_array() : nullptr;
    }
    // A missing item and a JSON null both give no value, while an empty string gives a present but
    // empty text. Other kinds are written out as JSON text, so the number 42 becomes "42".
    std::optional<std::string> Text(std::size_t i) const {
        const Json* v = at(i);
        if (!v || v->is_null()) {
            return std::nullopt;
        }
        return v->is_string() ? std::string(v->as_string()) : Engine::Json::ToText(*v);
    }

private:
    std::vector<Json> items_;
};

using Handler = void (*)(KQMultiplayer&, const std::string&, const FeudItems&);

void Toast(const char* key) {
    OrvCore::ToastController::ShowSimpleText(OrvCore::OrvLocalization::Get(key));
}

// For notices that matter only while the team's matchup is held; without one, nothing is fetched.
void RefreshWhenMatched(KQMultiplayer& bus) {
    FactionFeudManager* feud = Feud();
    if (feud && feud->curAllianceMatchup) {
        bus.QueueUnifiedUpdateAndRefresh();
    }
}

void GetFactionFeud(KQMultiplayer& bus, const std::string& type, const FeudItems& items) {
    // The error code is read directly so that the matchups are cleared before IsRefused handles
    // the refusal; its result is not needed here.
    if (bus.GetMessageResponse(type) && bus.GetMessageResponse(type)->errorCode < 0) {
        if (FactionFeudManager* feud = Feud()) {
            feud->ClearMatchups();
        }
        bus.IsRefused(type);
        return;
    }
    const Engine::Json::Array* list = items.List(0);
    FactionFeudManager* feud = Feud();
    // Outside the feud scenes there is no manager to show or update.
    if (!list || !feud) {
        return;
    }
    // An empty list goes straight on to the screen the player was being routed to. Otherwise only
    // the first entry counts, and a first entry that is no object changes nothing.
    if (list->empty()) {
        feud->DisplayFactionFeudScreen(feud->menuRoutingToPerform);
    } else if (list->front().is_object()) {
        feud->UpdateCurrentFeud(list->front().as_object());
    }
}

void SaveFeudRoster(KQMultiplayer& bus, const std::string& type, const FeudItems& items) {
    if (bus.IsRefused(type)) {
        return;
    }
    // Outside the feud scenes there is no roster to name the lineup on; the event goes without it.
    FactionFeudManager* feud = Feud();
    // Points into the manager's own roster, so the new lineup id below is written to the manager's
    // data and not to a copy.
    FactionFeudMember* own = feud && feud->curPlayerRoster ? &*feud->curPlayerRoster : nullptr;
    // The lineup id is the second item. Without it the roster keeps its earlier id, but the
    // analytics event below is still sent.
    if (const auto lineup = items.Text(1); lineup && own) {
        own->lineupID = *lineup;
        Engine::Journey::Log("feud roster saved " + *lineup + " talent " + std::to_string(own->totalTalent));
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        std::optional<QFAnalyticsManager::FeudLineup> roster;
        if (own) {
            roster =
                QFAnalyticsManager::FeudLineup{own->lineupID, {}, FactionsFeatureHooks::LineupAutofill()};
            for (const FeudLineup& team : own->wrestlerTeams) {
                // At most three teams are reported: of four, the last is dropped.
                if (roster->teams.size() == 3) {
                    break;
                }
                // The team's list is added before its characters are looked at, so a team of empty
                // slots still appears, as an empty list, and the later teams keep their positions.
                std::vector<long long>& talents = roster->teams.emplace_back();
                for (const auto& character : team) {
                    if (character) {
                        talents.push_back(character->Talent);
                    }
                }
            }
        }
        analytics->TrackFactionFeudLineups(roster);
    }
}

// For replies with nothing to apply. IsRefused is still called so that a refusal goes through the
// bus's usual handling.
void Quiet(KQMultiplayer& bus, const std::string& type, const FeudItems&) {
    bus.IsRefused(type);
}

void RosterReply(KQMultiplayer& bus, const std::string& type, const FeudItems& items) {
    if (bus.IsRefused(type)) {
        return;
    }
    if (FactionFeudManager* feud = Feud(); feud && items.Object(0)) {
        feud->UpdatePlayerRoster(*items.Object(0));
    }
}

void MatchFound(KQMultiplayer& bus, const std::string& type, const FeudItems& items) {
    if (!bus.IsRefused(type)) {
        // The team id is the fourth item. A missing one becomes empty text, which
        // QueueFeudMatchFound ignores.
        bus.QueueFeudMatchFound(items.Text(3).value_or(""));
    }
}

void NoMatchFound(KQMultiplayer& bus, const std::string& type, const FeudItems& items) {
    if (bus.IsRefused(type)) {
        return;
    }
    FactionFeudManager* feud = Feud();
    // The notice counts only if it names the team the manager holds.
    if (feud && feud->HasAllianceTeam(items.Text(0).value_or(""))) {
        feud->UnsubscribeFeudChat();
        // Must come before the new refresh is queued: stopping clears every waiting refresh, and
        // in the other order it would cancel the new one as well.
        bus.StopUnifiedRefresh();
        bus.QueueUnifiedUpdateAndRefresh();
        Toast("!!FF_SEARCHING_NOT_IN_FEUD");
    }
}

// Serves both boards. The factions' board is stored and followed by the manager's call for the
// user board; with members set, the list is stored, the board filled and the feud data redrawn.
void Boards(KQMultiplayer& bus, const std::string& type, const FeudItems& items, bool members) {
    if (bus.GetMessageResponse(type) && bus.GetMessageResponse(type)->errorCode < 0) {
        Engine::Debug::LogError("FACTION FEUD - Failed to retrieve leaderboard data from server!!!");
        return;
    }
    FactionFeudManager* feud = Feud();
    const Engine::Json::Array* list = items.List(0);
    if (!feud || !list) {
        Engine::Debug::LogError("FACTION FEUD - Manager is not active or illegal leaderboard data from server!!!");
        return;
    }
    if (members) {
        feud->UpdateUserLeaderboard(*list);
        feud->FactionFeudUserLeaderboardPopulate();
        feud->DebugRedrawFactionFeudData();
    } else {
        feud->UpdateLeaderboard(*list);
        feud->GetFactionFeudUserLeaderboard();
    }
}

void JoinTeam(KQMultiplayer& bus, const std::string& type, const FeudItems&) {
    FactionFeudManager* feud = Feud();
    if (feud) {
        // Called before the error is looked at, so the join attempt ends whether the server
        // accepted or refused it.
        feud->JoinAttemptComplete();
    }
    // A missing response counts as code 0, which is taken as accepted; only negative codes are
    // refusals.
    const int code = bus.GetMessageResponse(type) ? bus.GetMessageResponse(type)->errorCode : 0;
    if (code < 0) {
        // After a refused join the state is fetched again, as what the client shows of the teams
        // may no longer hold.
        bus.QueueUnifiedUpdateAndRefresh();
        MatchStartError(code);
        bus.IsRefused(type);
        return;
    }
    if (feud) {
        feud->JoinAccepted();
    }
}

// Built like JoinTeam, with the attempt ended first, but a refusal queues no refresh. The player's
// team mark is cleared only once the server has accepted.
void LeaveTeam(KQMultiplayer& bus, const std::string& type, const FeudItems&) {
    FactionFeudManager* feud = Feud();
    if (feud) {
        feud->UnjoinAttemptComplete();
    }
    const int code = bus.GetMessageResponse(type) ? bus.GetMessageResponse(type)->errorCode : 0;
    if (code < 0) {
        MatchStartError(code);
        bus.IsRefused(type);
        return;
    }
    if (feud) {
        feud->isPlayerTeamSet = false;
    }
}

void UpdateTeam(KQMultiplayer& bus, const std::string& type, const FeudItems&) {
    if (bus.IsRefused(type)) {
        return;
    }
    FactionFeudManager* feud = Feud();
    // The reverse of RefreshWhenMatched: the state is fetched only while no matchup is held.
    if (feud && !feud->curAllianceMatchup) {
        bus.QueueUnifiedUpdateAndRefresh();
    }
}

// The player's own claim and release: the state again on failure; a claim's answer also goes to
// an open feud lineup.
void OwnClaim(KQMultiplayer& bus, const std::string& type, const FeudItems&) {
    // Asked once and kept, because the answer is needed both for the refresh and for the lineup's
    // hook.
    const bool refused = bus.IsRefused(type);
    if (refused) {
        bus.QueueUnifiedUpdateAndRefresh();
    }
    // Claim and release share this handler, so the message type decides whether the hook is told.
    // It gets true for an accepted claim and false for a refused one.
    if (type == OrvCore::MessageTypeText(OrvCore::KQMPMessageType::FF_CLAIM_OPPONENT)) {
        FactionsFeatureHooks::EnsureInstalled();
        if (FactionsFeatureHooks::feudOwnClaimAnswered) {
            FactionsFeatureHooks::feudOwnClaimAnswered(!refused);
        }
    }
}

// The payload is not read: the notice only says that something changed, and the refresh brings the
// new state.
void Broadcast(KQMultiplayer& bus, const std::string& type, const FeudItems&) {
    if (!bus.IsRefused(type)) {
        RefreshWhenMatched(bus);
    }
}

// A refused release names itself before the bus's own line, so the two cannot be told apart by
// the console alone otherwise.
void ReleaseBroadcast(KQMultiplayer& bus, const std::string& type, const FeudItems& items) {
    const auto* response = bus.GetMessageResponse(type);
    if (response && response->errorCode < 0) {
        Engine::Debug::LogError("TVW: RELEASE OPPONENT BROADCAST -- ERROR");
    }
    Broadcast(bus, type, items);
}

// Sorts a team record by its opponent, team and active flag. A refusal or an empty record leads to
// a request for the pending team instead, and the empty record also clears the matchup first.
void TeamData(KQMultiplayer& bus, const std::string& type, const FeudItems& items) {
    if (bus.IsRefused(type)) {
        if (FactionFeudManager* feud = Feud()) {
            feud->GetPendingTeamFromServer();
        }
        return;
    }
    const Engine::Json::Object* record = items.Object(0);
    FactionFeudManager* feud = Feud();
    if (!record || record->empty()) {
        if (feud) {
            feud->ClearAllianceMatchup();
            feud->GetPendingTeamFromServer();
        }
        return;
    }
    if (!feud) {
        return;
    }
    // Ids may come as numbers and the flag as 1/0 or "True": read with the record conversions.
    auto text = [record](const char* key) {
        const auto* v = record->if_contains(key);
        return v && !v->is_null() ? OrvCore::RJDetail::ElementText(*v).value_or(std::string())
                                  : std::string();
    };
    const std::string opponent = text("opponent_id"), team = text("team_id");
    const bool active = OrvCore::RJRecordUtils::LoadBool(*record, "is_active", false);
    if (opponent.empty() && active) {
        // The awaited team's record also leaves the feud chat's room (checked before the hand-over
        // forgets which team was awaited). Each hand-over sends a blocking request, so once.
        const bool awaited = !team.empty() && team == feud->tempTeamID;
        feud->HandleTeamData(*record);
        if (awaited) {
            feud->UnsubscribeFeudChat();
        }
    } else if (!opponent.empty() && !active && !team.empty()) {
        feud->SetPreviousTeams(*record);
    } else if (opponent.empty() && !active && !team.empty()) {
        // An inactive team without an opponent gives no earlier pairing to show, so an open feud
        // screen is told that the previous teams are complete. Both hooks are optional and tested
        // before use.
        if (const auto& hooks = FactionFeudManager::Hooks(); hooks.feudScreenOpen && hooks.feudScreenOpen() &&
                                                            hooks.flagPreviousTeamsComplete) {
            hooks.flagPreviousTeamsComplete();
        }
    } else {
        // Left for this branch are active records with an opponent, and inactive ones that name no
        // team.
        feud->HandleTeamData(*record);
    }
}

void BrawlProgress(KQMultiplayer& bus, const std::string& type, const FeudItems& items) {
    if (bus.IsRefused(type)) {
        return;
    }
    const Engine::Json::Object* progress = items.Object(0);
    if (!progress) {
        return;
    }
    // Logged before the start time is checked, so the console shows the whole message even if it
    // is then ignored.
    for (const auto& entry : *progress) {
        Engine::Debug::Log("brawl progress " + std::string(entry.key()) + ": " +
                           Engine::Json::ToText(entry.value()));
    }
    const auto* start = progress->if_contains("start_ts");
    if (!start) {
        return;
    }
    // The start may come as a number or as its text.
    std::int64_t startTs = -1;
    try {
        // The conversion throws on a value it cannot read; catching it here ends this handler with
        // a warning and leaves the matchups untouched.
        startTs = OrvCore::RJDetail::ToInt64(*start);
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning("brawl progress: start_ts is no whole number: " + std::string(e.what()));
        return;
    }
    // Negative starts are dropped, while 0 is accepted.
    if (startTs < 0) {
        return;
    }
    // Outside the feud scenes there is no matchup to update.
    FactionFeudManager* feud = Feud();
    if (!feud) {
        return;
    }
    if (feud->curAllianceMatchup) {
        // The same progress object goes to both matchups; the flag tells the manager which side to
        // update, false for the own team and true for the opponent.
        feud->UpdateMatchupProgress(*progress, false);
        feud->curAllianceMatchup->SetBrawlStartTime(startTs);
    }
    if (feud->curOpponentMatchup) {
        feud->UpdateMatchupProgress(*progress, true);
        feud->curOpponentMatchup->SetBrawlStartTime(startTs);
    }
    feud->DisplayFactionFeudScreen(feud->menuRoutingToPerform);
    feud->DebugRedrawFactionFeudData();
}

void IndividualRoster(KQMultiplayer& bus, const std::string& type, const FeudItems& items) {
    FactionFeudManager* feud = Feud();
    const auto* response = bus.GetMessageResponse(type);
    // The error is read directly, without IsRefused, because a failure is not the end here: it
    // still has to leave the manager with an empty roster.
    const bool failed = response && response->errorCode < 0;
    if (!feud) {
        return;
    }
    if (!failed && items.Object(0)) {
        feud->UpdatePlayerRoster(*items.Object(0));
    } else {
        // Reached on a failure and also on an accepted answer without a roster object. Only the
        // latter is redrawn below.
        feud->ClearMatchups();
        feud->CreateEmptyRoster();
    }
    if (!failed) {
        feud->DebugRedrawFactionFeudData();
    }
}

void PendingTeam(KQMultiplayer& bus, const std::string& type, const FeudItems& items) {
    if (bus.IsRefused(type)) {
        return;
    }
    FactionFeudManager* feud = Feud();
    if (feud && items.Object(0)) {
        std::vector<std::string> ids;
        for (const auto& entry : *items.Object(0)) {
            // The ids are the keys of the object itself; the whole object is handed over with them
            // so the manager can look up each record.
            ids.emplace_back(entry.key());
        }
        feud->GetPendingTeam(ids, *items.Object(0));
        feud->UnsubscribeFeudChat();
    }
    // Redraws for every accepted answer, even one that held no team object.
    if (feud) {
        feud->DebugRedrawFactionFeudData();
    }
}

void TeamJoinedMatchmaker(KQMultiplayer& bus, const std::string& type, const FeudItems& items) {
    if (bus.IsRefused(type)) {
        return;
    }
    // The team id is the second item here, unlike the other team notices.
    const auto team = items.Text(1);
    FactionFeudManager* feud = Feud();
    if (team && feud && feud->HasAllianceTeam(*team)) {
        Toast("!!FF_MSG_TEAM_FULL");
        bus.QueueJoinedMatchmaker(*team);
    }
}

// The brawl's end as the server answered it changes nothing here: the broadcast that follows
// every end refreshes the state, which carries the result and the final scores.
void EndBrawl(KQMultiplayer& bus, const std::string& type, const FeudItems&) {
    bus.IsRefused(type);
}

void EndBrawlBroadcast(KQMultiplayer& bus, const std::string& type, const FeudItems& items) {
    if (bus.IsRefused(type)) {
        return;
    }
    FactionFeudManager* feud = Feud();
    const std::string team = items.Text(0).value_or("");
    if (feud && feud->HasAllianceTeam(team)) {
        // The matchup is used without a test of its own, relying on HasAllianceTeam being true
        // only while one is held. Members who are not in the brawl get the refresh but no toast.
        if (feud->curAllianceMatchup->HasPlayer()) {
            Toast("!!FF_MSG_BRAWL_ENDED");
        }
        // The end is logged once the refreshed state shows this team finished.
        feud->brawlEndToLog = team;
        bus.QueueUnifiedUpdateAndRefresh();
        feud->UnsubscribeFeudChat();
    }
}

void FeudState(KQMultiplayer& bus, const std::string& type, const FeudItems& items) {
    if (bus.IsRefused(type)) {
        // Goes through Instance and not Feud, so the manager learns that its update failed even
        // where Feud would give null.
        FactionFeudManager::Instance().UnifiedUpdateRefused();
        return;
    }
    FactionFeudManager* feud = Feud();
    if (!feud) {
        FactionFeudManager::Instance().UnifiedUpdateRefused();
        Engine::Debug::LogWarning("message " + type + ": no feud scene, the feud state is not applied");
        return;
    }
    if (const Engine::Json::Object* state = items.Object(0)) {
        feud->ParseUnifiedUpdate(*state);
    } else {
        Engine::Debug::LogWarning("message " + type + ": no feud state object");
    }
}

// Every refresh still waiting for the bus, so a later notice can stop them all.
std::vector<Engine::RoutineHandle>& WaitingRefreshes() {
    // Lives as long as the program, so refreshes queued by different messages end up in the same
    // list.
    static std::vector<Engine::RoutineHandle> handles;
    return handles;
}

// True if either the faction home or the feud screen is open. A hook that is not set counts as
// closed, so updates are then not queued at all.
bool ScreenOpen() {
    const auto& hooks = FactionFeudManager::Hooks();
    return (hooks.factionHomeOpen && hooks.factionHomeOpen()) || (hooks.feudScreenOpen && hooks.feudScreenOpen());
}

} // namespace

namespace OrvCore {

void KQMultiplayer::QueueFeudMatchFound(const std::string& teamId) {
    FactionFeudManager* feud = Feud();
    if (teamId.empty() || !feud || !feud->HasAllianceTeam(teamId)) {
        return;
    }
    // The bus is a parameter and not a capture: the lambda object is gone after this statement,
    // while the routine keeps its own copies of its parameters across the wait.
    StartRoutine([](KQMultiplayer* bus) -> Engine::Routine {
        Engine::WaitWhile wait{[bus] { return bus->IsBlocked(); }};
        co_await std::move(wait);
        FactionFeudManager* feud = Feud();
        if (!feud) {
            co_return;
        }
        if (feud->curFactionFeud && !feud->curFactionFeud->Name().empty()) {
            if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
                analytics->TrackAllianceDataJoinedWar();
            }
        }
        // The team record may have gone meanwhile: only the toast needs it.
        if (feud->curAllianceMatchup && feud->curAllianceMatchup->HasPlayer()) {
            Toast("!!FF_MSG_MATCH_FOUND");
        }
        // Starts a second routine with its own wait, and does nothing if neither screen is open.
        // The toast and the analytics event above do not depend on a screen.
        bus->QueueUnifiedUpdateAndRefresh();
        feud->UnsubscribeFeudChat();
    }(this));
}

void KQMultiplayer::QueueJoinedMatchmaker(const std::string& teamId) {
    if (!ScreenOpen()) {
        return;
    }
    // The team id is taken by value because the caller's text may be gone when the wait ends. The
    // team is then checked again, as the matchup may have changed meanwhile.
    StartRoutine([](KQMultiplayer* bus, std::string team) -> Engine::Routine {
        Engine::WaitWhile wait{[bus] { return bus->IsBlocked(); }};
        co_await std::move(wait);
        FactionFeudManager* feud = Feud();
        if (feud && feud->HasAllianceTeam(team)) {
            feud->UnifiedUpdate(FactionFeudManager::Flag::RefreshUI);
        }
    }(this, teamId));
}

void KQMultiplayer::QueueUnifiedUpdateAndRefresh() {
    if (!ScreenOpen()) {
        return;
    }
    auto& waiting = WaitingRefreshes();
    // Handles of finished refreshes are dropped first, so the list does not grow with every
    // notice. Waiting ones are not merged: two notices during one block give two updates.
    std::erase_if(waiting, [](const Engine::RoutineHandle& h) { return !h.IsRunning(); });
    waiting.push_back(StartRoutine([](KQMultiplayer* bus) -> Engine::Routine {
        Engine::WaitWhile wait{[bus] { return bus->IsBlocked(); }};
        co_await std::move(wait);
        if (FactionFeudManager* feud = Feud()) {
            feud->UnifiedUpdate(FactionFeudManager::Flag::RefreshUI);
        }
    }(this)));
}

void KQMultiplayer::QueueUnifiedUpdateAndRefreshOnWrestlerChange(
    const std::vector<std::shared_ptr<CharacterItem>>& changedWrestlers) {
    // One wrestler in the feud is enough, and several still cause a single refresh. Null entries
    // are skipped.
    if (std::any_of(changedWrestlers.begin(), changedWrestlers.end(),
                    [](const std::shared_ptr<CharacterItem>& c) { return c && c->InFactionFeud; })) {
        QueueUnifiedUpdateAndRefresh();
    }
}

void KQMultiplayer::QueueUnifiedUpdate(int flag) {
    if (!ScreenOpen()) {
        return;
    }
    // The handle is not put in the waiting list, so StopUnifiedRefresh leaves these updates
    // running.
    StartRoutine([](KQMultiplayer* bus, int f) -> Engine::Routine {
        Engine::WaitWhile wait{[bus] { return bus->IsBlocked(); }};
        co_await std::move(wait);
        if (FactionFeudManager* feud = Feud()) {
            feud->UnifiedUpdate(FactionFeudManager::Flag(f));
        }
    }(this, flag));
}

void KQMultiplayer::StopUnifiedRefresh() {
    for (const Engine::RoutineHandle& waiting : WaitingRefreshes()) {
        StopRoutine(waiting);
    }
    WaitingRefreshes().clear();
}

} // namespace OrvCore

void RegisterFeudMessageHandlers(KQMultiplayer& bus) {
    auto add = [&bus](T type, auto handler) {
        // The bus is held by reference and must outlive the registered actions; the handler is
        // copied into each action. The item list is a temporary that ends with the handler's call.
        bus.AddCommMessageHandlerAction(type, [&bus, handler](const std::string& t, MessageCursor payload) {
            handler(bus, t, FeudItems(std::move(payload)));
        });
    };
    add(T::GET_FACTION_FEUD, GetFactionFeud);
    add(T::SAVE_FEUD_ROSTER, SaveFeudRoster);
    for (T quiet : {T::DELETE_FEUD_ROSTER, T::JOIN_FEUD_MATCHMAKER, T::GET_CURRENT_TEAM}) {
        add(quiet, Quiet);
    }
    add(T::GET_FEUD_ROSTERS, RosterReply);
    add(T::FEUD_MATCH_FOUND, MatchFound);
    add(T::NO_FEUD_MATCH_FOUND, NoMatchFound);
    // The two boards share one function, and these wrappers fix its last argument, which a
    // registered handler cannot receive from the bus.
    add(T::GET_FEUD_LEADERBOARD,
        [](KQMultiplayer& b, const std::string& t, const FeudItems& items) { Boards(b, t, items, false); });
    add(T::FF_GET_USER_LEADERBOARD,
        [](KQMultiplayer& b, const std::string& t, const FeudItems& items) { Boards(b, t, items, true); });
    add(T::JOIN_TEAM, JoinTeam);
    add(T::FF_END_BRAWL, EndBrawl);
    add(T::LEAVE_TEAM, LeaveTeam);
    add(T::UPDATE_TEAM, UpdateTeam);
    add(T::FF_CLAIM_OPPONENT, OwnClaim);
    add(T::FF_RELEASE_OPPONENT, OwnClaim);
    for (T broadcast : {T::FF_CLAIM_OPPONENT_BROADCAST, T::FF_END_MATCH_BROADCAST}) {
        add(broadcast, Broadcast);
    }
    add(T::FF_RELEASE_OPPONENT_BROADCAST, ReleaseBroadcast);
    add(T::FF_GET_TEAM_DATA, TeamData);
    add(T::GET_BRAWL_PROGRESS, BrawlProgress);
    add(T::FF_GET_INDIVIDUAL_ROSTER, IndividualRoster);
    add(T::FF_GET_PENDING_TEAM_DATA, PendingTeam);
    add(T::TEAM_JOINED_MATCHMAKER, TeamJoinedMatchmaker);
    add(T::FF_END_BRAWL_BROADCAST, EndBrawlBroadcast);
    add(T::FF_GET_FEUD_STATE, FeudState);
}
