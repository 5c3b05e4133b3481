#include "factions/feud/FactionFeudManager.h"

#include "core/RJUtils.h"
#include "core/features/FeatureGateManager.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"

namespace {

bool FactionWarsOn() {
    return FeatureGateManager::IsReady() &&
           FeatureGateManager::IsFeatureActive(FeatureGate::gate_faction_wars);
}

Engine::Json::Object ShownObject(const FactionFeudManager::ShownTable& table) {
    Engine::Json::Object o;
    for (const auto& [id, shown] : table) {
        o[id] = shown;
    }
    return o;
}

std::string PlayerId() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session->PlayerID : std::string();
}

// Sends a feud request as the feud screens do: blocking on the reply's type.
void SendBlocking(OrvCore::KQMPMessageType awaited,
                  const std::function<std::shared_ptr<OrvCore::RJServerOp>(ServerSession&)>& build) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    if (!manager || !manager->session || !bus) {
        return;
    }
    auto op = build(*manager->session);
    if (!op) {
        return;
    }
    bus->BlockTillMessage(awaited, nullptr, op);
    op->Execute();
}

bool IsPlayersFaction(const std::string& factionId) {
    const auto& mine = AllianceManager::Instance().PlayerAlliance;
    return mine && !factionId.empty() && mine->ID == factionId;
}

void Call(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}

} // namespace

FactionFeudManager* FactionFeudManager::IfPresent() {
    FactionFeudManager& feud = Instance();
    return feud.present_ ? &feud : nullptr;
}

FactionFeudManager::Screens& FactionFeudManager::Hooks() {
    static Screens screens;
    return screens;
}

void FactionFeudManager::UpdateCurrentFeud(const Engine::Json::Object& feud) {
    curFactionFeud = FactionFeudRecord::FromDict(feud);
}

void FactionFeudManager::DisplayFactionFeudScreen(const std::string& routing) {
    if (Hooks().display) {
        Hooks().display(routing);
    }
}

void FactionFeudManager::ClearMatchups() {
    prevAllianceMatchup = std::move(curAllianceMatchup);
    prevOpponentMatchup = std::move(curOpponentMatchup);
    curAllianceMatchup.reset();
    curOpponentMatchup.reset();
}

void FactionFeudManager::UpdatePlayerRoster(const Engine::Json::Object& roster) {
    curPlayerRoster = FactionFeudMember::FromDict(roster, PlayerId());
    if (curPlayerRoster->ID.empty()) {
        curPlayerRoster->SetID(PlayerId(), PlayerId());
    }
}

void FactionFeudManager::CreateEmptyRoster() {
    FactionFeudMember roster;
    roster.SetID(PlayerId(), PlayerId());
    roster.wrestlerTeams.assign(3, {});
    roster.teamIds.assign(3, {});
    curPlayerRoster = std::move(roster);
}

void FactionFeudManager::HandleTeamData(const Engine::Json::Object& team) {
    if (team.empty()) {
        return;
    }
    tempTeamID.clear();
    FactionFeudMatchup matchup = FactionFeudMatchup::FromDict(team, PlayerId());
    const bool own = IsPlayersFaction(matchup.factionID);
    if (own) {
        const std::string opponent = matchup.opponentTeamID;
        curAllianceMatchup = std::move(matchup);
        if (!opponent.empty()) {
            SendBlocking(OrvCore::KQMPMessageType::FF_GET_TEAM_DATA, [opponent](ServerSession& s) {
                return Multiplayer::Multiplayer::GetTeamData(s, opponent, nullptr);
            });
        } else {
            DisplayFactionFeudScreen(menuRoutingToPerform);
        }
    } else {
        curOpponentMatchup = std::move(matchup);
        if (curAllianceMatchup) {
            SendBlocking(OrvCore::KQMPMessageType::GET_BRAWL_PROGRESS,
                         [](ServerSession& s) { return Multiplayer::Multiplayer::GetBrawlProgress(s, nullptr); });
        }
    }
}

void FactionFeudManager::SetPreviousTeams(const Engine::Json::Object& team) {
    FactionFeudMatchup matchup = FactionFeudMatchup::FromDict(team, PlayerId());
    const bool own = IsPlayersFaction(matchup.factionID);
    if (own) {
        const std::string opponent = matchup.opponentTeamID;
        prevAllianceMatchup = std::move(matchup);
        SendBlocking(OrvCore::KQMPMessageType::FF_GET_TEAM_DATA, [opponent](ServerSession& s) {
            return Multiplayer::Multiplayer::GetTeamData(s, opponent, nullptr);
        });
    } else {
        prevOpponentMatchup = std::move(matchup);
        Call(Hooks().flagPreviousTeamsComplete);
    }
}

void FactionFeudManager::GetPendingTeamFromServer() {
    tempTeamID.clear();
    SendBlocking(OrvCore::KQMPMessageType::FF_GET_PENDING_TEAM_DATA,
                 [](ServerSession& s) { return Multiplayer::Multiplayer::GetPendingTeamData(s, nullptr); });
}

void FactionFeudManager::GetPendingTeam(const std::vector<std::string>& userIds, const Engine::Json::Object& team) {
    if (!curFactionFeud) {
        return;
    }
    FactionFeudMatchup pending;
    pending.feudID = curFactionFeud->ID;
    for (const std::string& id : userIds) {
        const auto* member = team.if_contains(id);
        FactionFeudMember m = member && member->is_object() ? FactionFeudMember::FromDict(member->as_object(), PlayerId())
                                                            : FactionFeudMember();
        m.SetID(id, PlayerId());
        pending.members.push_back(std::move(m));
    }
    pendingMatchup = std::move(pending);
    DisplayFactionFeudScreen(menuRoutingToPerform);
}

void FactionFeudManager::UpdateMatchupProgress(const Engine::Json::Object& progress, bool isOpponent) {
    std::optional<FactionFeudMatchup>& side = isOpponent ? curOpponentMatchup : curAllianceMatchup;
    if (!side) {
        return;
    }
    side->progress = progress;
    if (const auto* start = progress.if_contains("start_ts"); start && start->is_number()) {
        side->brawlStartTs = start->to_number<std::int64_t>();
    }
}

void FactionFeudManager::GetFactionFeudUserLeaderboard() {
    const std::optional<std::string> feudId =
        curFactionFeud ? std::optional<std::string>(curFactionFeud->ID) : std::nullopt;
    SendBlocking(OrvCore::KQMPMessageType::FF_GET_USER_LEADERBOARD, [feudId](ServerSession& s) {
        return feudId ? Multiplayer::Multiplayer::GetFactionFeudUserLeaderboard(s, *feudId, nullptr)
                      : Multiplayer::Multiplayer::GetPreviousFactionFeudUserLeaderboard(s, nullptr);
    });
}

void FactionFeudManager::FactionFeudUserLeaderboardPopulate() {
    Call(Hooks().userLeaderboardPopulate);
}

void FactionFeudManager::ParseUnifiedUpdate(const Engine::Json::Object& state) {
    static const char* const kKeys[] = {"previous_feud_data", "feud_data",        "roster",
                                        "pending_team",       "previous_team",    "current_team",
                                        "opponent_team",      "previous_op_team", "brawl_progress",
                                        "previous_feud_lb",   "feud_lb",          "previous_user_lb",
                                        "user_lb",            "war_score",        "personal_war_score"};
    for (const char* key : kKeys) {
        if (!state.contains(key)) {
            Engine::Debug::LogError(std::string("Faction Feud Unified Update -- Missing Key: ") + key);
        }
    }
    auto object = [&state](const char* key) -> const Engine::Json::Object* {
        const auto* v = state.if_contains(key);
        return v && v->is_object() ? &v->as_object() : nullptr;
    };
    auto list = [&state](const char* key) -> const Engine::Json::Array* {
        const auto* v = state.if_contains(key);
        return v && v->is_array() ? &v->as_array() : nullptr;
    };
    auto team = [&](const char* key) -> std::optional<FactionFeudMatchup> {
        const auto* t = object(key);
        return t && !t->empty() ? std::optional(FactionFeudMatchup::FromDict(*t, PlayerId())) : std::nullopt;
    };
    if (state.contains("feud_data")) {
        const auto* feud = object("feud_data");
        curFactionFeud = feud && !feud->empty() ? std::optional(FactionFeudRecord::FromDict(*feud)) : std::nullopt;
    }
    if (state.contains("roster")) {
        const auto* roster = object("roster");
        if (roster && !roster->empty()) {
            UpdatePlayerRoster(*roster);
        } else {
            CreateEmptyRoster();
        }
    }
    if (state.contains("current_team")) {
        curAllianceMatchup = team("current_team");
    }
    if (state.contains("opponent_team")) {
        curOpponentMatchup = team("opponent_team");
    }
    if (state.contains("previous_team")) {
        prevAllianceMatchup = team("previous_team");
    }
    if (state.contains("previous_op_team")) {
        prevOpponentMatchup = team("previous_op_team");
    }
    if (state.contains("pending_team")) {
        pendingMatchup = team("pending_team");
    }
    if (const auto* progress = object("brawl_progress"); progress && curAllianceMatchup) {
        UpdateMatchupProgress(*progress, false);
    }
    if (const auto* board = list("feud_lb")) {
        feudLeaderboard = *board;
    }
    if (const auto* board = list("user_lb")) {
        userLeaderboard = *board;
    }
    auto number = [&state](const char* key, std::int64_t& into) {
        if (const auto* v = state.if_contains(key); v && v->is_number()) {
            into = v->to_number<std::int64_t>();
        }
    };
    number("war_score", warScore);
    number("personal_war_score", personalWarScore);
    isPlayerTeamSet = (curAllianceMatchup && curAllianceMatchup->HasPlayer()) ||
                      (pendingMatchup && pendingMatchup->HasPlayer());
    DebugRedrawFactionFeudData();
}

void FactionFeudManager::UnifiedUpdate(int) {
    SendBlocking(OrvCore::KQMPMessageType::FF_GET_FEUD_STATE,
                 [](ServerSession& s) { return Multiplayer::Multiplayer::GetFeudState(s, nullptr); });
}

void FactionFeudManager::JoinAttemptComplete() {
    Call(Hooks().joinAttemptComplete);
}

void FactionFeudManager::UnjoinAttemptComplete() {
    Call(Hooks().unjoinAttemptComplete);
}

void FactionFeudManager::DebugRedrawFactionFeudData() {
    Call(Hooks().redraw);
}

void FactionFeudManager::UnsubscribeFeudChat() {
    Call(Hooks().unsubscribeFeudChat);
}

FactionFeudManager& FactionFeudManager::Instance() {
    static FactionFeudManager instance;
    return instance;
}

void FactionFeudManager::Clear() {
    shownAnimForBrawl.clear();
    shownAnimForBrawlEnd.clear();
    shownAnimForFeudEnd.clear();
    factionFeudStartNotification.clear();
    curFactionFeud.reset();
    curAllianceMatchup.reset();
    curOpponentMatchup.reset();
    prevAllianceMatchup.reset();
    prevOpponentMatchup.reset();
    pendingMatchup.reset();
    curPlayerRoster.reset();
    isPlayerTeamSet = false;
    tempTeamID.clear();
    menuRoutingToPerform.clear();
    feudLeaderboard.clear();
    userLeaderboard.clear();
    warScore = personalWarScore = 0;
    brawlStartTs = -1;
    present_ = false;
}

void FactionFeudManager::Set(ShownTable& table, std::string_view id, bool value) {
    for (auto& entry : table) {
        if (entry.first == id) {
            entry.second = value;
            return;
        }
    }
    table.emplace_back(std::string(id), value);
}

void FactionFeudManager::RegisterSavedTables() {
    QFPlayerData::RegisterSavedSection({
        .load =
            [](const Engine::Json::Object& s, const QFPlayerData::MemberReader& readMember) {
                if (!FactionWarsOn()) {
                    return;
                }
                FactionFeudManager& feud = Instance();
                using Loader = void (FactionFeudManager::*)(std::string_view, bool);
                const std::pair<const char*, Loader> tables[] = {
                    {"FactionFeudBrawlAnims", &FactionFeudManager::LoadBrawlMatchMakeAnim},
                    {"FactionFeudBrawlEndAnims", &FactionFeudManager::LoadBrawlEndBrawlAnim},
                    {"FactionFeudFeudEndAnims", &FactionFeudManager::LoadFeudEndAnim},
                    {"FactionFeudFeudStartNotification", &FactionFeudManager::LoadFeudStartNotification},
                };
                for (const auto& [key, load] : tables) {
                    readMember(key, [&] {
                        if (const Engine::Json::Object* table = OrvCore::RJUtils::TryLoadDict(s, key)) {
                            for (const auto& entry : *table) {
                                if (entry.value().is_bool()) {
                                    (feud.*load)(entry.key(), entry.value().as_bool());
                                }
                            }
                        }
                    });
                }
            },
        .save =
            [](Engine::Json::Object& t) {
                if (!FactionWarsOn()) {
                    return;
                }
                const FactionFeudManager& feud = Instance();
                t["FactionFeudBrawlAnims"] = ShownObject(feud.shownAnimForBrawl);
                t["FactionFeudBrawlEndAnims"] = ShownObject(feud.shownAnimForBrawlEnd);
                t["FactionFeudFeudEndAnims"] = ShownObject(feud.shownAnimForFeudEnd);
                t["FactionFeudFeudStartNotification"] = ShownObject(feud.factionFeudStartNotification);
            },
    });
}
