/*
 * Keeps the client's picture of the faction feud: the current and previous feud, their teams, the
 * player's roster, the boards and the scores. UnifiedUpdate queues a flag and asks the server for
 * the state; ParseUnifiedUpdate stores the reply in a fixed order and raises a mark, and the next
 * Update runs the queued flags, which may open a screen. Update also derives the state from the
 * server clock and reacts to its changes against prevState. Requests go through SendBlocking, and
 * screens are reached through the shared Hooks, so the manager works with hooks left unset. The
 * host component lends the manager its routines and marks it present.
 */
#include "factions/feud/FactionFeudManager.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "characters/CharacterItem.h"
#include "core/CountdownText.h"
#include "core/RJUtils.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "roster/promote/ActivatePromoteController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "session/tutorial/TutorialHooks.h"
#include "social/ChatChannel.h"
#include "ui/popups/ToastController.h"
#include "ui/screens/UIManager.h"

namespace {

using JObject = Engine::Json::Object;
using State = FactionFeudManager::State;
using Flag = FactionFeudManager::Flag;

bool FactionWarsOn() {
    // The gate is asked only once the gates are ready; until then the feature counts as off.
    return FeatureGateManager::IsReady() &&
           FeatureGateManager::IsFeatureActive(FeatureGate::gate_faction_wars);
}

JObject ShownObject(const FactionFeudManager::ShownTable& table) {
    JObject o;
    for (const auto& [id, shown] : table) {
        o[id] = shown;
    }
    return o;
}

// The player's id, and what the records read of the session: set before every parse.
std::string PlayerId() {
    // Without a session the id stored earlier stays and is returned, and the other two values
    // likewise keep their last setting. The member records read these shared values while they are
    // being filled, which is why MakeTeam calls this first.
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (manager && manager->session) {
        FactionFeudMember::PlayerID() = manager->session->PlayerID;
    }
    if (FeatureGateManager::IsReady()) {
        FactionFeudMember::HealthOnCharacters() = FeatureGateManager::IsFeatureActive(FeatureGate::gate_health_on);
    }
    if (MiscParams::HasInstance()) {
        FactionFeudMember::FeudAILevel() = MiscParams::FactionFeudAILevel();
    }
    return FactionFeudMember::PlayerID();
}

// Null when there is no bus; callers treat that as nothing to wait for.
OrvCore::KQMultiplayer* Bus() {
    return OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
}

// Sends a feud request as the feud screens do: blocking on the reply's type. False when there
// was nothing to send it with.
bool SendBlocking(OrvCore::KQMPMessageType awaited,
                  const std::function<std::shared_ptr<OrvCore::RJServerOp>(ServerSession&)>& build,
                  bool block = true, const std::string& detail = {}) {
    // A send hook replaces the whole path: no session or bus is needed, and its result is handed
    // back as if it were the request's. The detail text is used by the hook alone.
    if (const auto& send = FactionFeudManager::Hooks().send) {
        return send(int(awaited), detail);
    }
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    OrvCore::KQMultiplayer* bus = Bus();
    if (!manager || !manager->session || !bus) {
        return false;
    }
    // The builder may yield no request, in which case nothing has been blocked yet and the caller
    // gets false.
    auto op = build(*manager->session);
    if (!op) {
        return false;
    }
    if (block) {
        // The wait is set up before the request is executed, so the bus already expects the reply
        // type when the request leaves.
        bus->BlockTillMessage(awaited, nullptr, op);
    }
    op->Execute();
    return true;
}

std::string PlayerFactionId() {
    const auto& mine = AllianceManager::Instance().PlayerAlliance;
    return mine ? mine->ID : std::string();
}

bool IsPlayersFaction(const std::string& factionId) {
    // Without a faction PlayerFactionId gives an empty text, so a record with no faction id would
    // match it if the empty case were not ruled out.
    return !factionId.empty() && factionId == PlayerFactionId();
}

void Call(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}

// The pointer leads into the given state and is valid only as long as that object lives unchanged.
// Null covers a missing key, a value of another kind and an empty object alike.
const JObject* NonEmpty(const JObject& state, const char* key) {
    const auto* v = state.if_contains(key);
    return v && v->is_object() && !v->as_object().empty() ? &v->as_object() : nullptr;
}

// Not the opposite of NonEmpty: a missing key, a list or a text gives false here too.
// ParseUnifiedUpdate relies on that to clear a team on an explicit null or {} and to keep it on
// anything malformed.
bool NullOrEmpty(const JObject& state, const char* key) {
    const auto* v = state.if_contains(key);
    return v && (v->is_null() || (v->is_object() && v->as_object().empty()));
}

std::string TextOf(const JObject& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

int IntOf(const JObject& o, const char* key) {
    const auto* v = o.if_contains(key);
    // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5 becomes
    // -3, since the cast itself cuts toward zero. A missing or non-numeric value gives 0, so
    // callers that must tell the two apart check the kind first.
    return v && v->is_number() ? int(v->to_number<double>() + (v->to_number<double>() >= 0 ? 0.5 : -0.5)) : 0;
}

// Whole seconds, truncated toward zero and clamped to the 32-bit range.
int Seconds(Engine::TimeSpan span) {
    // Cutting toward zero makes 0.9 s and -0.9 s both 0, which is why RefreshCurState compares
    // with 1 and not with 0. The clamp keeps a very distant date from wrapping to the other sign.
    const std::int64_t s = span.Ticks() / Engine::TimeSpan::TicksPerSecond;
    return int(std::clamp<std::int64_t>(s, INT_MIN, INT_MAX));
}

std::int64_t NowSeconds() {
    return OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc());
}

// The data tables are loaded and the player data is there.
bool SessionReady() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    // Both halves are needed: loaded tables without player data, or the reverse, still count as
    // not ready.
    return manager && manager->IsLoadingDataFinished() && player && player->IsInitialized;
}

void Toast(const char* key) {
    OrvCore::ToastController::ShowSimpleText(OrvCore::OrvLocalization::Get(key));
}

const char* StateName(State s) {
    switch (s) {
    case State::Inactive:
        return "Inactive";
    case State::Upcoming:
        return "Upcoming";
    case State::Searching:
        return "Searching";
    case State::Active:
        return "Active";
    case State::Brawling:
        return "Brawling";
    }
    return "Inactive";
}

} // namespace

// Lenient by itself: a missing text becomes empty and a missing number 0. Read is the strict way
// in, and the raw entry is kept in data beside the parsed fields.
FactionFeudLeaderboardEntryData::FactionFeudLeaderboardEntryData(const JObject& entry)
    : rank(IntOf(entry, "rank")), name(TextOf(entry, "name")), logo(TextOf(entry, "syndicate_symbol")),
      level(IntOf(entry, "syndicate_level")), membercount(IntOf(entry, "member_count")), score(IntOf(entry, "score")),
      data(entry) {}

FactionFeudLeaderboardMemberEntryData::FactionFeudLeaderboardMemberEntryData(const JObject& entry)
    : rank(IntOf(entry, "rank")), name(TextOf(entry, "name")), level(IntOf(entry, "level")), role(TextOf(entry, "role")),
      score(IntOf(entry, "score")), id(TextOf(entry, "id")), data(entry) {}

namespace {

// The first of the entry's keys that is missing or of the wrong kind; empty when none.
std::string BadKey(const JObject& entry, std::initializer_list<const char*> texts,
                   std::initializer_list<const char*> numbers) {
    // Texts are tested before numbers, so when several keys are bad the one reported follows the
    // caller's lists, not the order in the entry.
    for (const char* key : texts) {
        const auto* v = entry.if_contains(key);
        if (!v || !v->is_string()) {
            return key;
        }
    }
    for (const char* key : numbers) {
        const auto* v = entry.if_contains(key);
        if (!v || !v->is_number()) {
            return key;
        }
    }
    return {};
}

} // namespace

std::optional<FactionFeudLeaderboardEntryData> FactionFeudLeaderboardEntryData::Read(const JObject& entry,
                                                                                     std::string& why) {
    // The reason is rewritten on each call and comes back empty for a good entry, so a caller can
    // preset its own word for entries that never get this far.
    why = BadKey(entry, {"name", "syndicate_symbol"}, {"rank", "syndicate_level", "member_count", "score"});
    if (!why.empty()) {
        return std::nullopt;
    }
    return FactionFeudLeaderboardEntryData(entry);
}

std::optional<FactionFeudLeaderboardMemberEntryData>
FactionFeudLeaderboardMemberEntryData::Read(const JObject& entry, std::string& why) {
    // "id" may be absent: the own row is then found by name alone.
    why = BadKey(entry, {"name", "role"}, {"rank", "level", "score"});
    if (!why.empty()) {
        return std::nullopt;
    }
    return FactionFeudLeaderboardMemberEntryData(entry);
}

FactionFeudManager* FactionFeudManager::IfPresent() {
    // The instance itself exists from the first call on; presence is a separate mark that the host
    // sets in Awake and takes back in OnDestroy.
    FactionFeudManager& feud = Instance();
    return feud.present_ ? &feud : nullptr;
}

FactionFeudManager::Screens& FactionFeudManager::Hooks() {
    // One set of hooks for the whole process, held outside the instance, so Clear does not drop
    // what the screens have registered.
    static Screens screens;
    return screens;
}

// ---- state and refresh ------------------------------------------------------------------------

bool FactionFeudManager::CheckInit() {
    if (isInitialized) {
        return true;
    }
    // A feud record that has already arrived is proof enough, so neither the session nor the
    // faction name is asked for.
    if (curFactionFeud) {
        isInitialized = true;
        return true;
    }
    // Without a feud at hand, the data must be loaded and the player's faction must carry a real
    // name. Until then this returns false and Update does nothing else, so the test is repeated on
    // every Update.
    const auto& faction = AllianceManager::Instance().PlayerAlliance;
    const bool ready = Hooks().readyToStart ? Hooks().readyToStart() : SessionReady();
    if (ready && faction && faction->hasRealAllianceName()) {
        isInitialized = true;
        // The first state request of the session. The initialized mark is set before it, so this
        // branch is not entered again, whether or not the request was sent.
        if (UIManager::HasInstance() && FactionWarsOn()) {
            UnifiedUpdate(Flag::None);
        }
    }
    return isInitialized;
}

void FactionFeudManager::RefreshCurState() {
    if (!curFactionFeud) {
        curState = State::Inactive;
        return;
    }
    // One reading of the clock serves both comparisons, so start and end are judged at the same
    // moment.
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    // The order of the tests matters: the times rule first, and the teams count only while the
    // feud runs. A start 5 s away gives Upcoming; at 0.9 s the whole seconds are 0 and the feud
    // counts as started. In the same way it is over once less than a full second remains.
    if (Seconds(curFactionFeud->startTime - now) >= 1) {
        curState = State::Upcoming;
    } else if (Seconds(curFactionFeud->endTime - now) < 1) {
        curState = State::Inactive;
    } else if (!curAllianceMatchup) {
        // Within a running feud the state follows the teams: no own team is Active, an own team
        // without a rival is Searching, and with both it is Brawling when the own team is marked
        // active, else Active.
        curState = State::Active;
    } else if (!curOpponentMatchup) {
        curState = State::Searching;
    } else {
        curState = curAllianceMatchup->isActive ? State::Brawling : State::Active;
    }
}

void FactionFeudManager::Update() {
    // The steps below run in a deliberate order: the state is derived first, then the waiting work
    // is sent, and the change against prevState is handled last.
    if (!CheckInit()) {
        return;
    }
    RefreshCurState();
    OrvCore::KQMultiplayer* bus = Bus();
    // A request the bus stopped waiting for is no longer in flight.
    if (unifiedInFlight_ && (!bus || !bus->IsBlocked())) {
        unifiedInFlight_ = false;
    }
    if (unifiedUpdateCallbackFlag) {
        // Lowered before the flags run, so a reply handled while they run can raise it again
        // without being wiped out.
        unifiedUpdateCallbackFlag = false;
        UnifiedUpdateCallback();
    }
    // Holds -1 for nothing to send, 0 for a lost and 1 for a won brawl. It waits here until the
    // bus is free, because QueueEndBrawl is reached while a reply is being processed.
    if (pendingEndBrawl_ >= 0 && (!bus || !bus->IsBlocked())) {
        const bool win = pendingEndBrawl_ == 1;
        // Emptied before sending, so one queued result leads to one attempt.
        pendingEndBrawl_ = -1;
        SendBlocking(
            OrvCore::KQMPMessageType::FF_END_BRAWL,
            [win](ServerSession& s) { return Multiplayer::Multiplayer::EndBrawl(s, win, nullptr); }, true,
            win ? "win=1" : "win=0");
    }
    // The brawl's time has run out on the client's reckoning, so the server is asked for the
    // outcome. While that request is in flight, unifiedInFlight_ keeps the toast and the request
    // from repeating on each Update.
    if (curState == State::Brawling && warTimeLeftInFeud() <= 0 && !unifiedInFlight_ && (!bus || !bus->IsBlocked())) {
        Toast("!!FF_MSG_BRAWL_ENDED");
        UnsubscribeFeudChat();
        UnifiedUpdate(Flag::None);
    }
    LogTeams();
    // Told on each change, and once when the first reply leaves it as it was (between feuds).
    if (curState == prevState && stateReplied_ && !stateTold_) {
        stateTold_ = true;
        Engine::Journey::Log(std::string("feud state ") + StateName(curState));
    }
    if (curState != prevState) {
        stateTold_ = true;
        Engine::Journey::Log(std::string("feud state ") + StateName(curState));
        // Tests whether the player is the first member of the own team, guarding against an empty
        // list and a null first member.
        const bool playerFirst = curAllianceMatchup && !curAllianceMatchup->members.empty() &&
                                 curAllianceMatchup->members.front() && curAllianceMatchup->members.front()->isPlayer;
        // Sent by one client of each team (its first member), and a skirmish by the lower team only.
        if (prevState == State::Active && curState == State::Searching && playerFirst) {
            Hooks().analytics ? Hooks().analytics("ff_teams") : TrackTeams();
        }
        if (prevState == State::Searching && curState == State::Brawling && playerFirst && curOpponentMatchup &&
            Engine::Unicode::CollationCompare(curAllianceMatchup->teamID, curOpponentMatchup->teamID) < 0) {
            // With teams "A" and "B" the comparison is negative only for the client whose own team
            // is "A", so the pair is reported once and not from both sides.
            Hooks().analytics ? Hooks().analytics("ff_Skirmishes") : TrackSkirmish();
        }
        // A feud that has run (not one still to come) is over.
        if (curState == State::Inactive && prevState != State::Upcoming) {
            Toast("!!FF_MSG_FEUD_ENDED");
        }
        // Moved on only here, after the reactions above. RefreshCurState may also run while a
        // reply is parsed, and a change it makes there is still noticed because prevState has not
        // followed it.
        prevState = curState;
    }
}

void FactionFeudManager::TrackTeams() const {
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    if (!analytics || !curAllianceMatchup) {
        return;
    }
    std::vector<std::string> lineups;
    // Null members are skipped, so the list can be shorter than the team and its positions are not
    // member positions.
    for (const auto& member : curAllianceMatchup->members) {
        if (member) {
            lineups.push_back(member->lineupID);
        }
    }
    analytics->TrackFactionFeudTeams(curAllianceMatchup->teamID, lineups);
}

void FactionFeudManager::TrackSkirmish() const {
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    // The isActive test comes on top of the two records: a pair of teams alone does not yet make a
    // running skirmish.
    if (!analytics || !curAllianceMatchup || !curOpponentMatchup || !curFactionFeud || !curAllianceMatchup->isActive) {
        return;
    }
    QFAnalyticsManager::FeudSkirmish skirmish;
    skirmish.startUnix = OrvCore::RJUtils::EpochTime(curAllianceMatchup->startTime);
    // Already in epoch seconds, unlike the start and end times, which are converted. The war timer
    // is passed on in minutes.
    skirmish.searchStartUnix = curAllianceMatchup->searchStartTime;
    skirmish.warTimerMinutes = curFactionFeud->warTimer;
    skirmish.feudEndUnix = OrvCore::RJUtils::EpochTime(curFactionFeud->endTime);
    skirmish.teamId1 = curAllianceMatchup->teamID;
    skirmish.teamId2 = curOpponentMatchup->teamID;
    analytics->TrackFactionFeudSkirmishes(skirmish);
}

void FactionFeudManager::UnifiedUpdate(Flag flag) {
    // Queued before the send and taken back below when it fails. Flags are not tied to their own
    // reply: the next handled reply empties the whole queue, so two quick calls may both be served
    // by the first one.
    unifiedUpdateCallbacks.push_back(flag);
    // Every call is sent: a call made after a join or a leave must not end on an older reply.
    unifiedInFlight_ = SendBlocking(OrvCore::KQMPMessageType::FF_GET_FEUD_STATE,
                                    [](ServerSession& s) { return Multiplayer::Multiplayer::GetFeudState(s, nullptr); });
    // A flag whose request never left waits for no reply of its own: kept, it would run (open the
    // hub, say) on some later, unrelated reply.
    if (!unifiedInFlight_) {
        unifiedUpdateCallbacks.pop_back();
    }
}

std::optional<FactionFeudMatchup> FactionFeudManager::MakeTeam(const JObject& dict, bool isOpponent) const {
    // Called for its side effect: it refreshes the player id, health setting and AI level that the
    // member records read during Populate. The returned id is not needed.
    PlayerId();
    FactionFeudMatchup team;
    // The feud pointer may be null here; a refused record gives nullopt, and the callers then keep
    // the team they had.
    if (!team.Populate(curFactionFeud.get(), dict, isOpponent)) {
        return std::nullopt;
    }
    return team;
}

void FactionFeudManager::ParseUnifiedUpdate(const JObject& state) {
    // The reply settles the request, so Update may send the next one when a brawl runs out.
    unifiedInFlight_ = false;
    stateReplied_ = true;
    // Worked out afresh from each reply: it becomes true again when the pending team lists the
    // player or when an own current team is accepted.
    isPlayerTeamSet = false;
    // Read before any team is replaced. By the time the end of the brawl is logged, the reply may
    // have moved this team to the previous slot or dropped it, and its id could no longer be found
    // here.
    const bool brawling = curAllianceMatchup && !curAllianceMatchup->opponentTeamID.empty();
    const std::string brawlingTeam = brawling ? curAllianceMatchup->teamID : std::string();
    // Tells a missing key, which is logged as an error and changes nothing, from a key whose value
    // is null.
    auto has = [&state](const char* key) {
        if (!state.contains(key)) {
            Engine::Debug::LogError(std::string("Faction Feud Unified Update -- Missing Key: ") + key);
            return false;
        }
        return true;
    };
    // A team that cannot be read keeps the record it would have replaced.
    auto apply = [&](const char* key, std::optional<FactionFeudMatchup>& into, bool isOpponent, auto accept) {
        // Three outcomes: a readable, accepted team replaces the record and gives true; null or {}
        // clears the record and gives false; a refused or malformed team leaves the old record and
        // also gives false.
        if (const JObject* team = NonEmpty(state, key)) {
            if (accept(*team)) {
                if (auto made = MakeTeam(*team, isOpponent)) {
                    into = std::move(made);
                    return true;
                }
            }
        } else if (NullOrEmpty(state, key)) {
            into.reset();
        }
        return false;
    };
    if (has("previous_feud_data")) {
        if (const JObject* feud = NonEmpty(state, "previous_feud_data")) {
            UpdatePreviousFeud(*feud);
        }
    }
    if (has("feud_data")) {
        if (const JObject* feud = NonEmpty(state, "feud_data")) {
            UpdateCurrentFeud(*feud);
            // The feud comes before everything that depends on it: teams are built against
            // curFactionFeud, and the choice of boards below uses this state. The own and rival
            // teams may still be old at this point, but Inactive and Upcoming depend on the feud's
            // times alone.
            RefreshCurState();
        }
    }
    if (has("roster")) {
        if (const JObject* roster = NonEmpty(state, "roster")) {
            // A roster that is null, empty or no object gives empty lineups in the shape of the
            // feud, so the screens have slots to show.
            UpdatePlayerRoster(*roster);
        } else {
            CreateEmptyRoster();
        }
    }
    if (has("pending_team")) {
        const auto* pending = state.if_contains("pending_team");
        if (pending->is_null()) {
            // Only an explicit null removes the pending team; a value of any other wrong kind
            // leaves it standing.
            curPendingMatchup.reset();
        } else if (pending->is_object()) {
            std::vector<std::string> ids;
            if (const auto* data = pending->as_object().if_contains("team_data"); data && data->is_object()) {
                // The keys of "team_data" are the user ids; the values are left to
                // PopulatePending, which gets the whole object.
                for (const auto& entry : data->as_object()) {
                    ids.emplace_back(entry.key());
                }
            }
            // Counts even without a feud record, whereas the pending team itself is built only
            // when there is one.
            if (std::find(ids.begin(), ids.end(), PlayerId()) != ids.end()) {
                isPlayerTeamSet = true;
            }
            if (curFactionFeud) {
                FactionFeudMatchup team;
                team.PopulatePending(curFactionFeud.get(), ids, pending->as_object());
                curPendingMatchup = std::move(team);
            }
        }
    }
    if (has("previous_team")) {
        apply("previous_team", prevAllianceMatchup, false, [&](const JObject& t) {
            const bool ours = IsPlayersFaction(TextOf(t, "syndicate_id")) && curFactionFeud;
            if (ours) {
                // The stored result is noted as soon as the team is accepted, for
                // LogBrawlEndIfOver at the end of this method. An absent result becomes empty text
                // and lets the scores decide there.
                prevAllianceResult_ = TextOf(t, "result");
            }
            return ours;
        });
    }
    if (has("current_team")) {
        if (apply("current_team", curAllianceMatchup, false,
                  [&](const JObject& t) { return IsPlayersFaction(TextOf(t, "syndicate_id")); })) {
            isPlayerTeamSet = true;
        }
    }
    if (has("opponent_team")) {
        // Any named faction is accepted as the rival; for the previous rival further down, the
        // player's own faction is also ruled out.
        apply("opponent_team", curOpponentMatchup, true,
              [&](const JObject& t) { return !TextOf(t, "syndicate_id").empty(); });
    }
    if (has("brawl_progress")) {
        if (const JObject* progress = NonEmpty(state, "brawl_progress")) {
            // Progress is applied after both teams have been renewed, so it lands on the records
            // it belongs to. The own side goes first, which decides the result when neither side
            // has anyone standing.
            if (curAllianceMatchup && curAllianceMatchup->IsInBrawl()) {
                UpdateMatchupProgress(*progress, false);
                if (curOpponentMatchup) {
                    UpdateMatchupProgress(*progress, true);
                }
            }
        }
    }
    // Between feuds the previous feud's boards are shown, during a feud the current ones. Both
    // pairs end in the same two lists, so exactly one pair may pass: in Upcoming,
    // "previous_feud_lb" is taken and "feud_lb" skipped.
    const bool between = curState == State::Inactive || curState == State::Upcoming;
    auto board = [&](const char* key, bool previous, bool members) {
        if (!has(key)) {
            return;
        }
        const auto* v = state.if_contains(key);
        if (!v->is_array() || previous != between) {
            return;
        }
        if (members) {
            // An empty member list keeps the rows from before, while an empty faction list clears
            // the faction board.
            if (!v->as_array().empty() && !isUsingDebugData) {
                UpdateUserLeaderboard(v->as_array());
            }
        } else {
            UpdateLeaderboard(v->as_array());
        }
    };
    board("previous_feud_lb", true, false);
    board("previous_user_lb", true, true);
    board("feud_lb", false, false);
    board("user_lb", false, true);
    if (has("previous_op_team")) {
        apply("previous_op_team", prevOpponentMatchup, true, [&](const JObject& t) {
            const std::string id = TextOf(t, "syndicate_id");
            return !id.empty() && !IsPlayersFaction(id);
        });
    }
    auto score = [&](const char* key, const char* invalid, int& into) {
        if (!has(key)) {
            return;
        }
        const auto* v = state.if_contains(key);
        if (!v->is_number()) {
            Engine::Debug::LogError(std::string("Faction Feud Unified Update -- ") + invalid);
            return;
        }
        const int value = IntOf(state, key);
        // The value -1 is treated as a failed lookup, so the last good score stays. Other values,
        // 0 included, are stored.
        if (value == -1) {
            Engine::Debug::LogError(std::string("Faction Feud Unified Update -- ") + invalid);
        } else {
            into = value;
        }
    };
    score("war_score", "INVALID FACTION WAR SCORE", warScoreFaction);
    score("personal_war_score", "INVALID PERSONAL WAR SCORE", warScorePersonal);
    // Needs the roster and both team records in their new form, so it comes after them.
    HandlePlayerWrestlerFactionFeudStatus();
    UpdateStackCount();
    // The queued flags are not run here but on the next Update, after this reply has been stored
    // in full.
    unifiedUpdateCallbackFlag = true;
    LogBrawlEndIfOver(brawlingTeam);
    // Comes last, so listeners find feud, teams, boards and scores from the same reply.
    OnFactionFeudUnifiedUpdate.Invoke();
}

bool FactionFeudManager::StartFactionFeudTutorial(const std::string& block) {
    // True means the block was started by this call; a completed block is left alone and gives
    // false.
    if (TutorialHooks::IsBlockComplete(block)) {
        return false;
    }
    TutorialHooks::StartTutorialBlock(block, false);
    return true;
}

void FactionFeudManager::UnifiedUpdateCallback() {
    while (!unifiedUpdateCallbacks.empty()) {
        const Flag flag = unifiedUpdateCallbacks.front();
        // Taken off the queue before it is handled, so a flag is handled once even if its handler
        // comes back to the queue.
        unifiedUpdateCallbacks.pop_front();
        auto route = [this](const std::string& routing) {
            // The permission that DisplayFactionFeudScreen asks for. Set here, it lets the screen
            // open for a routing flag, while other callers of that method get through only when an
            // earlier ask is still pending.
            shouldDisplayScreen = true;
            DisplayFactionFeudScreen(routing);
        };
        switch (flag) {
        case Flag::None:
            break;
        case Flag::RefreshUI:
            DebugRedrawFactionFeudData();
            break;
        case Flag::Routing_FeudHub:
            route("");
            break;
        case Flag::Routing_Brawl:
            route("selectopponent");
            break;
        case Flag::Routing_Leaderboard:
            route("leaderboard");
            break;
        case Flag::Routing_TeamSetup:
            route("teamsetup");
            break;
        case Flag::Notify_Matchmade:
            // The toast is for players in the matched team; others of the faction get the same
            // state without a message.
            if (curAllianceMatchup && curAllianceMatchup->HasPlayer()) {
                Toast("!!FF_MSG_MATCH_FOUND");
            }
            break;
        }
    }
}

// The inverse of the routes in UnifiedUpdateCallback, so the two must be changed together. An
// empty text means the hub, while an unknown one gives None: the state is still refreshed but no
// screen opens.
FactionFeudManager::Flag FactionFeudManager::ConvertRoutingStringToFlag(const std::string& routing) {
    if (routing == "leaderboard") {
        return Flag::Routing_Leaderboard;
    }
    if (routing == "teamsetup") {
        return Flag::Routing_TeamSetup;
    }
    if (routing == "selectopponent") {
        return Flag::Routing_Brawl;
    }
    return routing.empty() ? Flag::Routing_FeudHub : Flag::None;
}

// ---- screens ----------------------------------------------------------------------------------

void FactionFeudManager::DisplayFactionFeudScreen(const std::string& routing) {
    // Only a routing flag asks for the screen; during a tutorial the ask stays pending.
    if (OpeningHub() || !shouldDisplayScreen) {
        return;
    }
    const bool tutorial = Hooks().tutorialActive ? Hooks().tutorialActive() : TutorialHooks::IsAnyTutorialActive();
    if (tutorial) {
        Engine::Debug::LogWarning("not opening faction feud screen during tutorial");
        return;
    }
    // Spent before opening, so one ask opens one screen. The returns above leave it set.
    shouldDisplayScreen = false;
    if (Engine::Behaviour* host = RunningHost()) {
        mGotoHubRout = host->StartRoutine([this, routing] { return GotoHubRoutine(routing); });
        return;
    }
    // Without a host no routine can wait, so loading finishes inside this call and the hub opens
    // at once, without waiting for busy screens.
    if (!isLoaded) {
        GetActiveFactionFeud(false);
    }
    OpenHub(routing);
}

// The routing is taken by value because the routine outlives the call that started it; a reference
// could point to a text that is gone after the first wait.
Engine::Routine FactionFeudManager::GotoHubRoutine(std::string routing) {
    if (!isLoaded) {
        GetActiveFactionFeud(false);
        Engine::WaitUntil loaded{[this] { return isLoaded; }};
        co_await std::move(loaded);
    }
    // Checked after loading, since other screens may have started to open in the meantime.
    Engine::WaitWhile busy{[] { return ScreensBusy(); }};
    co_await std::move(busy);
    // The handle is dropped before the hub opens, so it no longer names this routine while the
    // display hook runs.
    mGotoHubRout = {};
    OpenHub(routing);
}

void FactionFeudManager::OpenHub(const std::string& routing) {
    // The state is read now and not when the screen was asked for. A feud that ended during the
    // waits therefore leads to the leaderboard instead of the hub.
    if (curState == State::Inactive) {
        DisplayFactionFeudLeaderboardScreen();
    } else if (Hooks().display) {
        Hooks().display(routing);
    }
    // The stored routing is used up whichever screen was opened; otherwise a later team reply
    // would send the player to the old target again.
    menuRoutingToPerform.clear();
}

void FactionFeudManager::DisplayFactionFeudLeaderboardScreen() {
    if (OpeningLeaderboard()) {
        return;
    }
    // Same scheme as the hub: with a host the routine waits for loading and free screens, without
    // one the board opens straight away.
    if (Engine::Behaviour* host = RunningHost()) {
        mShowLeaderboard = host->StartRoutine([this] { return ShowLeaderboardRoutine(); });
        return;
    }
    if (!isLoaded) {
        GetActiveFactionFeud(false);
    }
    OpenLeaderboard();
}

Engine::Routine FactionFeudManager::ShowLeaderboardRoutine() {
    if (!isLoaded) {
        GetActiveFactionFeud(false);
        Engine::WaitUntil loaded{[this] { return isLoaded; }};
        co_await std::move(loaded);
    }
    Engine::WaitWhile busy{[] { return ScreensBusy(); }};
    co_await std::move(busy);
    mShowLeaderboard = {};
    OpenLeaderboard();
}

void FactionFeudManager::OpenLeaderboard() {
    Call(Hooks().displayLeaderboard);
}

void FactionFeudManager::GetActiveFactionFeud(bool forceLoad) {
    // A load under way wins over a new call, even a forced one, so the feud is not dropped in the
    // middle of it.
    if (mLoadingRout.IsRunning()) {
        return;
    }
    if (forceLoad) {
        // Forcing drops the feud record and the loaded mark together. Until a new record arrives,
        // RefreshCurState gives Inactive.
        curFactionFeud.reset();
        isLoaded = false;
    } else if (isLoaded) {
        return;
    }
    isTestLocal = false;
    if (Engine::Behaviour* host = RunningHost()) {
        mLoadingRout = host->StartRoutine([this] { return LoadingRoutine(); });
    } else {
        GetActiveFactionFinish();
    }
}

Engine::Routine FactionFeudManager::LoadingRoutine() {
    // The one-frame wait lets the caller store the handle before it is cleared below, and
    // listeners hear of the load after the call has returned.
    co_await Engine::NextFrame{};
    mLoadingRout = {};
    GetActiveFactionFinish();
}

void FactionFeudManager::GetActiveFactionFinish() {
    // Set before the event, so a listener that asks for the feud again returns early instead of
    // starting another load. It is also what the two waiting routines look for.
    isLoaded = true;
    onFactionFeudLoaded.Invoke(true);
}

Engine::Behaviour* FactionFeudManager::RunningHost() const {
    // A host on an inactive object is treated like no host, and callers then take the path that
    // finishes at once.
    return routineHost_ && routineHost_->gameObject() && routineHost_->gameObject()->activeInHierarchy()
               ? routineHost_
               : nullptr;
}

bool FactionFeudManager::ScreensBusy() {
    UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    // Without a screen manager there is nothing to wait for, so the routines go straight on.
    return screens && (screens->isScreenBusy() || screens->HasUnprocesssedScreens());
}

void FactionFeudManager::DebugRedrawFactionFeudData() {
    Call(Hooks().redraw);
}

// ---- records ----------------------------------------------------------------------------------

void FactionFeudManager::UpdatePreviousFeud(const JObject& feud) {
    if (isUsingDebugData) {
        return;
    }
    // A fresh record each time, filled before it is put in place. Whoever still holds the old
    // shared pointer keeps an unchanged record, and the manager does not show a half-filled one.
    auto record = std::make_shared<FactionFeudData>();
    record->AllowUpdateSchedule = false;
    record->Populate(&feud);
    prevFactionFeud = std::move(record);
}

void FactionFeudManager::UpdateCurrentFeud(const JObject& feud) {
    if (isUsingDebugData) {
        return;
    }
    auto record = std::make_shared<FactionFeudData>();
    // Turned off before Populate, so the setting already holds while the record is being filled.
    record->AllowUpdateSchedule = false;
    record->Populate(&feud);
    curFactionFeud = std::move(record);
}

void FactionFeudManager::HandleTeamData(const JObject& team) {
    // Debug data must not be overwritten by server replies; the other record updates check the
    // same mark.
    if (team.empty() || isUsingDebugData) {
        return;
    }
    tempTeamID.clear();
    const std::string faction = TextOf(team, "syndicate_id");
    // One step of a chain of replies. The own team names its rival, whose data is then requested;
    // that reply comes back here with another faction id, is stored as the rival and leads to a
    // request for the brawl's progress.
    if (IsPlayersFaction(faction)) {
        auto made = MakeTeam(team, false);
        if (!made) {
            return;
        }
        isPlayerTeamSet = true;
        curAllianceMatchup = std::move(made);
        const std::string opponent = curAllianceMatchup->opponentTeamID;
        if (!opponent.empty()) {
            RetrieveTeamData(opponent);
        } else {
            // No rival yet means the chain ends here, so the screen that was waiting for the team
            // can be shown.
            DisplayFactionFeudScreen(menuRoutingToPerform);
        }
    } else if (!faction.empty()) {
        if (auto made = MakeTeam(team, true)) {
            curOpponentMatchup = std::move(made);
            // Progress is fetched only when both sides are known, because it is applied to both
            // records.
            if (curAllianceMatchup) {
                SendBlocking(OrvCore::KQMPMessageType::GET_BRAWL_PROGRESS,
                             [](ServerSession& s) { return Multiplayer::Multiplayer::GetBrawlProgress(s, nullptr); });
            }
        }
    }
}

void FactionFeudManager::SetPreviousTeams(const JObject& team) {
    if (team.empty() || isUsingDebugData) {
        return;
    }
    tempTeamID.clear();
    const std::string faction = TextOf(team, "syndicate_id");
    // The same two-step chain for the feud's last brawl: own team, then its rival. The hook
    // reports completion once the rival has been stored, so a previous team without a rival does
    // not trigger it.
    if (IsPlayersFaction(faction)) {
        if (auto made = MakeTeam(team, false)) {
            prevAllianceMatchup = std::move(made);
            const std::string opponent = prevAllianceMatchup->opponentTeamID;
            if (!opponent.empty()) {
                RetrieveTeamData(opponent);
            }
        }
    } else if (!faction.empty()) {
        if (auto made = MakeTeam(team, true)) {
            prevOpponentMatchup = std::move(made);
            Call(Hooks().flagPreviousTeamsComplete);
        }
    }
}

void FactionFeudManager::GetPlayerTeamData(const JObject& team) {
    if (isUsingDebugData) {
        return;
    }
    if (!team.empty()) {
        // An unreadable team changes neither the record nor the mark, whereas an empty object
        // below means the player has no team and clears both.
        if (auto made = MakeTeam(team, false)) {
            isPlayerTeamSet = true;
            curAllianceMatchup = std::move(made);
        }
    } else {
        curAllianceMatchup.reset();
        isPlayerTeamSet = false;
    }
}

void FactionFeudManager::GetPendingTeam(const std::vector<std::string>& userIds, const JObject& team) {
    // A pending team is shaped by the feud, so without one nothing is stored and no screen is
    // asked for.
    if (!curFactionFeud) {
        return;
    }
    FactionFeudMatchup pending;
    pending.PopulatePending(curFactionFeud.get(), userIds, team);
    curPendingMatchup = std::move(pending);
    DisplayFactionFeudScreen(menuRoutingToPerform);
}

void FactionFeudManager::UpdatePendingTeam(const std::string&, const std::vector<std::string>& userIds,
                                           const JObject& team) {
    // The event below is sent even when no feud is there and the pending team stayed as it was.
    GetPendingTeam(userIds, team);
    onFactionFeudTeamUpdate.Invoke();
}

void FactionFeudManager::SetMatchups(const std::string&, const std::string& rivalTeamId) {
    // Both records are complete before either is put in place, so an old own team is not left
    // facing a new rival. The rival's team id serves as its faction id too.
    FactionFeudMatchup own;
    own.Populate(std::string());
    own.SetFactionID(PlayerFactionId());
    FactionFeudMatchup rival;
    rival.Populate(rivalTeamId);
    rival.SetFactionID(rivalTeamId);
    curAllianceMatchup = std::move(own);
    curOpponentMatchup = std::move(rival);
}

void FactionFeudManager::ClearMatchups() {
    prevAllianceMatchup = std::move(curAllianceMatchup);
    prevOpponentMatchup = std::move(curOpponentMatchup);
    // Still needed after the move: a moved-from optional keeps holding an emptied value, and
    // RefreshCurState would take it for a team.
    curAllianceMatchup.reset();
    curOpponentMatchup.reset();
}

bool FactionFeudManager::GetFactionFeudPlayerRoster() {
    if (!curFactionFeud) {
        return false;
    }
    // Copied, so the request does not depend on a feud record that a reply might replace. The
    // result tells whether the request was sent, not whether a roster came back.
    const std::string feudID = curFactionFeud->ID();
    return SendBlocking(
        OrvCore::KQMPMessageType::FF_GET_INDIVIDUAL_ROSTER,
        [feudID](ServerSession& s) { return Multiplayer::Multiplayer::GetIndividualFeudRosters(s, feudID, nullptr); },
        true, "faction_feud_id=" + feudID);
}

bool FactionFeudManager::GetFactionFeudPlayerRoster(const std::string&) {
    return GetFactionFeudPlayerRoster();
}

void FactionFeudManager::GetPendingTeamFromServer() {
    tempTeamID.clear();
    SendBlocking(OrvCore::KQMPMessageType::FF_GET_PENDING_TEAM_DATA,
                 [](ServerSession& s) { return Multiplayer::Multiplayer::GetPendingTeamData(s, nullptr); });
}

void FactionFeudManager::GetFactionFeudFromServer() {
    SendBlocking(OrvCore::KQMPMessageType::GET_FACTION_FEUD,
                 [](ServerSession& s) { return Multiplayer::Multiplayer::GetFactionFeud(s, nullptr); });
}

void FactionFeudManager::RetrieveTeamData(const std::string& teamID) {
    // An empty id would stand for the player's own team. Both kinds of team request wait for the
    // same reply type, and the faction id in the reply tells them apart.
    SendBlocking(OrvCore::KQMPMessageType::FF_GET_TEAM_DATA, [teamID](ServerSession& s) {
        return Multiplayer::Multiplayer::GetTeamData(s, teamID, nullptr);
    });
}

void FactionFeudManager::RetrievePlayerTeamData() {
    SendBlocking(OrvCore::KQMPMessageType::FF_GET_TEAM_DATA,
                 [](ServerSession& s) { return Multiplayer::Multiplayer::GetPlayerTeamData(s, nullptr); });
}

void FactionFeudManager::StoreIDThenRetrieveTeamData(const std::string& teamID) {
    // Remembered across the request; HandleTeamData and SetPreviousTeams clear it when a team
    // arrives, as does a request for the pending team.
    tempTeamID = teamID;
    RetrievePlayerTeamData();
}

void FactionFeudManager::RefreshCallback(bool, const JObject&) {
    // Without a rival record an empty team id would ask the server for the player's own team.
    if (!curOpponentMatchup) {
        return;
    }
    RetrieveTeamData(curOpponentMatchup->teamID);
}

void FactionFeudManager::SearchOpponent(const std::vector<std::string>&) {
    Engine::Behaviour* host = RunningHost();
    // Outside a local test with a running host this merely tells the listeners that the search has
    // begun.
    if (!isTestLocal || !host) {
        onFactionFeudSearch.Invoke(true);
        return;
    }
    // The device's own search: the faction's own test team, then a rival of the same shape after a while.
    host->StartRoutine([this]() -> Engine::Routine {
        auto localTeam = [this](bool isEnemy) {
            FactionFeudMatchup team;
            // Without a feud the slot list is empty. The own and the rival team get the same slot
            // counts, so their shapes match.
            team.PopulateTest(curFactionFeud ? curFactionFeud->GetSlotCounts() : std::vector<int>{}, isEnemy);
            return team;
        };
        // Set before the event, so listeners already find the own team; RefreshCurState then sees
        // a team without a rival during the 10 s wait.
        curAllianceMatchup = localTeam(false);
        onFactionFeudSearch.Invoke(true);
        co_await Engine::WaitForSeconds{10.0f};
        curOpponentMatchup = localTeam(true);
        onFactionFeudOpponentFound.Invoke(true);
    });
}

void FactionFeudManager::SearchStart(bool started) {
    onFactionFeudSearch.Invoke(started);
}

void FactionFeudManager::OpponentFound() {
    onFactionFeudOpponentFound.Invoke(true);
}

void FactionFeudManager::Ready() {
    // The mark precedes the event, so listeners that read it see the new value.
    isReady = true;
    onFactionFeudReadied.Invoke(true);
}

void FactionFeudManager::HandleJoinTeam() {
    onFactionFeudTeamJoin.Invoke();
}

void FactionFeudManager::HandleLeaveTeam() {
    onFactionFeudTeamLeave.Invoke();
}

void FactionFeudManager::DebugPrintUU(const std::string& message) const {
    if (debugPrintUU_Flag) {
        Engine::Debug::LogWarning(message);
    }
}

bool FactionFeudManager::JoinTeam(const std::string& currencyId) {
    // Kept for the journal line in JoinAccepted, as the acceptance does not carry the currency
    // again. True from this method means the request went out, not that the player has joined.
    joinToken_ = currencyId;
    return SendBlocking(
        OrvCore::KQMPMessageType::JOIN_TEAM,
        [currencyId](ServerSession& s) { return Multiplayer::Multiplayer::JoinTeam(s, currencyId, nullptr); }, true,
        "currency_id=" + currencyId);
}

bool FactionFeudManager::LeaveTeam() {
    // The chat is left first, whether or not the request can be sent.
    UnsubscribeFeudChat();
    return SendBlocking(OrvCore::KQMPMessageType::LEAVE_TEAM,
                        [](ServerSession& s) { return Multiplayer::Multiplayer::LeaveTeam(s, nullptr); });
}

void FactionFeudManager::JoinAccepted() {
    // Set ahead of the next state reply, which works the mark out again from the teams it
    // contains.
    isPlayerTeamSet = true;
    Engine::Journey::Log("feud joined " + joinToken_ + " cost " +
                         std::to_string(curFactionFeud ? curFactionFeud->costAmount : 0));
}

void FactionFeudManager::LogTeams() {
    // Runs on each Update, so a line is written only when it differs from the last one, for
    // example when the members go from 2/3 to 3/3.
    std::string team;
    if (curAllianceMatchup && !curAllianceMatchup->teamID.empty()) {
        // Without a feud the size of the member list serves as the maximum.
        const int max = curFactionFeud ? curFactionFeud->maxMember : int(curAllianceMatchup->members.size());
        team = "feud team " + curAllianceMatchup->teamID + " members " +
               std::to_string(curAllianceMatchup->GetMemberCount()) + "/" + std::to_string(max);
    }
    if (!team.empty() && team != loggedTeam_) {
        Engine::Journey::Log(team);
    }
    // Stored even when empty: once the team is gone the memory is cleared, and the same team
    // coming back is logged again.
    loggedTeam_ = team;
    std::string match;
    if (curAllianceMatchup && curOpponentMatchup && !curOpponentMatchup->teamID.empty()) {
        match = "feud matched " + curAllianceMatchup->teamID + " vs " + curOpponentMatchup->teamID + " " +
                curOpponentMatchup->factionName;
    }
    if (!match.empty() && match != loggedMatch_) {
        Engine::Journey::Log(match);
    }
    loggedMatch_ = match;
}

void FactionFeudManager::JoinAttemptComplete() {
    Call(Hooks().joinAttemptComplete);
}

void FactionFeudManager::UnjoinAttemptComplete() {
    Call(Hooks().unjoinAttemptComplete);
}

bool FactionFeudManager::CheckIfOppsToClaim() const {
    if (!curOpponentMatchup) {
        Engine::Debug::LogWarning("CUR OPPONENT MATCHUP IS NULL!");
        return false;
    }
    // A missing rival and an empty one are warned about separately; a rival whose members are
    // merely injured or taken gives false in silence.
    if (curOpponentMatchup->members.empty()) {
        Engine::Debug::LogWarning("Faction Feud: the rival team has no members");
        return false;
    }
    for (const auto& member : curOpponentMatchup->members) {
        // One member who has a fit wrestler and may be claimed is enough. Null entries are passed
        // over.
        if (member && member->GetUninjuredWrestlerCount() > 0 && member->CanBeClaimed()) {
            return true;
        }
    }
    return false;
}

bool FactionFeudManager::isPlayerLeader() const {
    const auto& faction = AllianceManager::Instance().PlayerAlliance;
    // The placeholder faction id counts as no faction, so its members are not searched for a role.
    if (!faction || faction->ID == AllianceData::EMPTY_ID) {
        return false;
    }
    const auto me = AllianceManager::Instance().GetAllianceUserData(PlayerId());
    return me && me->Role == "Leader";
}

void FactionFeudManager::UpdateMatchupProgress(const JObject& progress, bool isOpponent) {
    // A reference to the stored record, since the update has to change it in place.
    std::optional<FactionFeudMatchup>& side = isOpponent ? curOpponentMatchup : curAllianceMatchup;
    if (!side) {
        return;
    }
    const bool noneStanding = side->UpdateMatchupProgress(progress, isOpponent);
    if (curAllianceMatchup && noneStanding) {
        // The side with no one standing has lost, so isOpponent doubles as the result: true when
        // the rival is down, false when the own team is. If both are down in one reply, the own
        // side is handled first and the brawl goes out as lost, because QueueEndBrawl ignores the
        // second call.
        TriggerEndBrawl(isOpponent);
    }
}

void FactionFeudManager::TriggerEndBrawl(bool win) {
    // The brawl is identified through the own team for either side, so both calls of one reply
    // carry the same id.
    QueueEndBrawl(win, curAllianceMatchup ? curAllianceMatchup->brawlID() : std::string());
}

void FactionFeudManager::QueueEndBrawl(bool win, const std::string& brawl) {
    // Once per brawl: later progress that still finds no one standing sends nothing more.
    if (brawl == endBrawlSentFor_) {
        return;
    }
    endBrawlSentFor_ = brawl;
    // Only noted here; Update sends it once the bus is no longer blocked.
    pendingEndBrawl_ = win ? 1 : 0;
}

void FactionFeudManager::LogBrawlEndIfOver(const std::string& brawlingTeam) {
    // The brawl is over once the team it was fought by (known before this state, or named by the
    // end broadcast) has become the faction's previous team; the scores are the final ones then.
    if (!prevAllianceMatchup || prevAllianceMatchup->teamID.empty() ||
        prevAllianceMatchup->teamID == brawlEndLogged_ ||
        (prevAllianceMatchup->teamID != brawlingTeam && prevAllianceMatchup->teamID != brawlEndToLog)) {
        return;
    }
    // Remembered so that later replies, which carry the same previous team, do not write the line
    // again. The id from the broadcast is used up at the same time.
    brawlEndLogged_ = prevAllianceMatchup->teamID;
    brawlEndToLog.clear();
    // Scores of 120 and 90 with no stored result give "win 120-90". Equal scores without a stored
    // result are written as "lose", because the comparison is strict.
    const int own = prevAllianceMatchup->GetBrawlWarScore();
    const int rival = prevOpponentMatchup ? prevOpponentMatchup->GetBrawlWarScore() : 0;
    // The server's stored result when the record carries it; else the higher score wins.
    const bool win = prevAllianceResult_.empty() ? own > rival : prevAllianceResult_ == "win";
    Engine::Journey::Log(std::string("feud brawl ended ") + (win ? "win " : "lose ") + std::to_string(own) +
                         "-" + std::to_string(rival));
}

void FactionFeudManager::OnApplicationQuit() {
    // Gives back an opponent the player has claimed, so the claim does not outlast the session.
    // Without a rival or a claim nothing is sent.
    if (!curOpponentMatchup) {
        return;
    }
    const std::string me = PlayerId();
    const FactionFeudMember* claimed = curOpponentMatchup->GetClaimedMemberByMemberId(me);
    if (!claimed) {
        return;
    }
    // Copied out of the member record, which belongs to the rival team and may be replaced while
    // the request is still alive.
    const std::string member = claimed->ID, lineup = claimed->GetClaimedTeamIdByMemberId(me);
    SendBlocking(
        OrvCore::KQMPMessageType::FF_RELEASE_OPPONENT,
        [member, lineup](ServerSession& s) { return Multiplayer::Multiplayer::ReleaseOpponent(s, member, lineup, nullptr); },
        false, member + "/" + lineup);
}

// ---- timers -----------------------------------------------------------------------------------

int FactionFeudManager::searchElapsedTime() const {
    if (!curAllianceMatchup) {
        return 0;
    }
    // A start later than the server clock gives 0 instead of a negative time.
    return int(std::clamp<std::int64_t>(NowSeconds() - curAllianceMatchup->searchStartTime, 0, INT_MAX));
}

int FactionFeudManager::warElapsedTime() const {
    const int timer = curFactionFeud ? curFactionFeud->warTimer : 0;
    if (!curAllianceMatchup) {
        // The timer is in minutes. Without a team the whole span counts as elapsed, which makes
        // warTimeLeft 0.
        return timer * 60;
    }
    return Seconds(OrvCore::RJUtils::ServerTimeUtc() - curAllianceMatchup->startTime);
}

int FactionFeudManager::warTimeLeft() const {
    const int timer = curFactionFeud ? curFactionFeud->warTimer : 0;
    // With a timer of 60 minutes and a start 10 minutes ago, 3600 - 600 leaves 3000 s. The result
    // goes below zero once the time is up, and Update tests for zero or less.
    return timer * 60 - warElapsedTime();
}

int FactionFeudManager::warTimeLeftInFeud() const {
    if (!curFactionFeud || curFactionFeud->warTimer * 60 < 0) {
        return -1;
    }
    // A brawl cannot outlast the feud, so the nearer end counts: 3000 s of brawl with 1200 s of
    // feud left gives 1200. The -1 above stands for no feud or a negative timer.
    return std::min(Seconds(curFactionFeud->endTime - OrvCore::RJUtils::ServerTimeUtc()), warTimeLeft());
}

// The countdown texts of the feud's screens: the two largest units of the duration.
std::string FactionFeudManager::searchElapsedTimeString() const {
    return OrvCore::BuildSeasonDaysString(searchElapsedTime());
}

std::string FactionFeudManager::warElapsedTimeString() const {
    return OrvCore::BuildSeasonDaysString(warElapsedTime());
}

std::string FactionFeudManager::warTimeLeftString() const {
    return OrvCore::BuildSeasonDaysString(warTimeLeft());
}

std::string FactionFeudManager::warTimeLeftInFeudInString() const {
    const int left = warTimeLeftInFeud();
    // The -1 marks an unknown time and is shown as question marks instead of a duration.
    return left == -1 ? std::string("???") : OrvCore::BuildSeasonDaysString(left);
}

// ---- roster -----------------------------------------------------------------------------------

void FactionFeudManager::UpdatePlayerRoster(const JObject& roster) {
    if (roster.empty() || isUsingDebugData) {
        return;
    }
    // May be null before the player's data exists; the slots are then filled with nulls but keep
    // their number.
    const QFResourceData* owned = Economy::Resources();
    std::vector<FeudLineup> lineups;
    if (const auto* list = roster.if_contains("Wrestlers"); list && list->is_array()) {
        for (const auto& lineup : list->as_array()) {
            FeudLineup slots;
            if (lineup.is_array()) {
                for (const auto& id : lineup.as_array()) {
                    const std::string text = id.is_string() ? std::string(id.as_string()) : std::string();
                    // An id that is empty or no text becomes a null slot rather than being left
                    // out, so later wrestlers keep their positions.
                    slots.push_back(text.empty() || !owned ? nullptr : owned->GetCharacter(text));
                }
            }
            // A lineup that is no list is added as an empty one for the same reason: the lineups
            // after it keep their index.
            lineups.push_back(std::move(slots));
        }
    }
    if (!curPlayerRoster) {
        // Created once and refilled afterwards, so the roster object stays the same across
        // updates.
        curPlayerRoster.emplace();
    }
    curPlayerRoster->Populate(AllianceManager::Instance().GetAllianceUserData(PlayerId()), std::move(lineups),
                              IntOf(roster, "Talent"), TextOf(roster, "RosterUID"));
    // The user record may not be known yet and then gives no id, so the player's own id is set
    // directly.
    if (curPlayerRoster->ID.empty()) {
        curPlayerRoster->SetID(PlayerId());
    }
}

void FactionFeudManager::CreateEmptyRoster() {
    if (!curPlayerRoster) {
        curPlayerRoster.emplace();
    }
    // Without a feud the shape falls back to three lineups of two slots.
    const std::vector<int> sizes = curFactionFeud ? curFactionFeud->GetSlotCounts() : std::vector<int>{2, 2, 2};
    curPlayerRoster->PopulateEmpty(AllianceManager::Instance().GetAllianceUserData(PlayerId()), sizes);
    if (curPlayerRoster->ID.empty()) {
        curPlayerRoster->SetID(PlayerId());
    }
}

namespace {
// One key per slot, the index appended: "ff_wrestler0", "ff_wrestler1" and so on. The count has a
// key of its own, and changing either name would orphan teams already stored on the device.
constexpr const char* kWrestlerKey = "ff_wrestler";
constexpr const char* kWrestlerCountKey = "ff_wrestler_count";
} // namespace

void FactionFeudManager::SaveTeam(const std::vector<std::string>* wrestlerIds) {
    // A refused call stays silent: neither the list nor the stored slots change, and the saved
    // event is not sent.
    if (!wrestlerIds || curState == State::Inactive || curState == State::Active) {
        return;
    }
    lastLoadedWrestlers = *wrestlerIds;
    if (isTestLocal) {
        namespace Store = Engine::SettingsStore;
        // The count is what bounds a later load, so keys left over from a longer team are not
        // read.
        Store::SetInt(kWrestlerCountKey, int(lastLoadedWrestlers.size()));
        for (std::size_t i = 0; i < lastLoadedWrestlers.size(); ++i) {
            const std::string key = kWrestlerKey + std::to_string(i);
            if (lastLoadedWrestlers[i].empty()) {
                // An empty slot is stored as a missing key, and LoadTeam reads it back as empty
                // text. Saving "a", "", "c" writes count 3 and keys 0 and 2, and loads as the same
                // three slots.
                Store::DeleteKey(key);
            } else {
                Store::SetString(key, lastLoadedWrestlers[i]);
            }
        }
    }
    onFactionFeudTeamSaved.Invoke(true, lastLoadedWrestlers);
}

void FactionFeudManager::LoadTeam() {
    if (isTestLocal) {
        namespace Store = Engine::SettingsStore;
        // A negative stored count is taken as 0, which gives an empty team.
        const int count = std::max(0, Store::GetInt(kWrestlerCountKey, 0));
        lastLoadedWrestlers.clear();
        for (int i = 0; i < count; ++i) {
            lastLoadedWrestlers.push_back(Store::GetString(kWrestlerKey + std::to_string(i), ""));
        }
    }
    // Outside a local test nothing is read from the device; listeners get the list last kept in
    // memory.
    onFactionFeudTeamLoaded.Invoke(true, lastLoadedWrestlers);
}

void FactionFeudManager::HandlePlayerWrestlerFactionFeudStatus() {
    QFResourceData* owned = Economy::Resources();
    if (!owned) {
        return;
    }
    const std::string me = PlayerId();
    // A place in the pending team binds the wrestlers just as one in the current team does.
    const bool member = (curPendingMatchup && curPendingMatchup->GetMemberByID(me)) ||
                        (curAllianceMatchup && curAllianceMatchup->GetMemberByID(me));
    for (const auto& c : owned->Characters) {
        if (c) {
            // Assigned for every owned character and not just set for those in the roster, so
            // wrestlers taken out of the team are released by the same pass. The skin lock follows
            // the feud mark.
            const bool in = member && curPlayerRoster && curPlayerRoster->ContainWrestler(c->ID);
            c->InFactionFeud = in;
            c->IsSkinLocked = in;
        }
    }
}

void FactionFeudManager::FlagSuperstarForFactionFeud(const std::string& ssID, bool isInFF) {
    if (QFResourceData* owned = Economy::Resources()) {
        for (const auto& c : owned->Characters) {
            if (c && c->ID == ssID) {
                // A quick change for one character, ahead of the server; the next state reply
                // works the marks out again for all of them.
                c->InFactionFeud = isInFF;
                c->IsSkinLocked = isInFF;
                return;
            }
        }
    }
}

// ---- boards -----------------------------------------------------------------------------------

void FactionFeudManager::UpdateLeaderboard(const Engine::Json::Array& entries) {
    if (isUsingDebugData) {
        return;
    }
    // Set even when the list is empty: it tells an empty board from one that has not arrived, and
    // GetMyFactionRank asks for it first.
    hasFactionLeaderBoard = true;
    curFactionFeudLeaderBoard.clear();
    for (const auto& entry : entries) {
        // Preset for an entry that is no object, since Read, which would name the bad key, is not
        // called for it.
        std::string why = "entry";
        auto row = entry.is_object() ? FactionFeudLeaderboardEntryData::Read(entry.as_object(), why) : std::nullopt;
        if (!row) {
            Engine::Debug::LogWarning("feud board entry skipped: bad " + why);
        } else if (row->score > 0) {
            curFactionFeudLeaderBoard.push_back(std::move(*row));
        }
    }
}

void FactionFeudManager::UpdateUserLeaderboard(const Engine::Json::Array& entries) {
    // Checked before the clear, so an empty reply leaves the last rows standing. Unlike the
    // faction board, this one keeps members with a score of 0.
    if (entries.empty() || isUsingDebugData) {
        return;
    }
    curFactionFeudMemberLeaderBoard.clear();
    for (const auto& entry : entries) {
        std::string why = "entry";
        auto row = entry.is_object() ? FactionFeudLeaderboardMemberEntryData::Read(entry.as_object(), why) : std::nullopt;
        if (!row) {
            Engine::Debug::LogWarning("feud member board entry skipped: bad " + why);
        } else {
            curFactionFeudMemberLeaderBoard.push_back(std::move(*row));
        }
    }
}

void FactionFeudManager::GetFactionFeudLeaderboard() {
    // Choice and feud id are fixed before the send and captured by value. When the test fails, the
    // previous feud's board is requested, which needs no id.
    const bool current = curFactionFeud && (curState == State::Searching || curState == State::Active);
    const std::string feudId = curFactionFeud ? curFactionFeud->ID() : std::string();
    SendBlocking(OrvCore::KQMPMessageType::GET_FEUD_LEADERBOARD, [current, feudId](ServerSession& s) {
        return current ? Multiplayer::Multiplayer::GetFactionFeudLeaderboard(s, feudId, nullptr)
                       : Multiplayer::Multiplayer::GetPreviousFactionFeudLeaderboard(s, nullptr);
    });
}

void FactionFeudManager::GetFactionFeudUserLeaderboard() {
    const bool current = curFactionFeud && (curState == State::Searching || curState == State::Active);
    const std::string feudId = curFactionFeud ? curFactionFeud->ID() : std::string();
    SendBlocking(OrvCore::KQMPMessageType::FF_GET_USER_LEADERBOARD, [current, feudId](ServerSession& s) {
        return current ? Multiplayer::Multiplayer::GetFactionFeudUserLeaderboard(s, feudId, nullptr)
                       : Multiplayer::Multiplayer::GetPreviousFactionFeudUserLeaderboard(s, nullptr);
    });
}

void FactionFeudManager::FactionFeudUserLeaderboardPopulate() {
    if (Hooks().userLeaderboardPopulate) {
        Hooks().userLeaderboardPopulate();
    }
}

void FactionFeudManager::FactionFeudLeaderboardCallback(bool, const JObject&) {
    // The faction board's reply leads on to the member board whatever its outcome, so the two
    // requests follow one another and do not overlap on the blocking bus.
    GetFactionFeudUserLeaderboard();
}

void FactionFeudManager::FactionFeudUserLeaderboardCallback(bool success, const JObject&) {
    if (!success) {
        return;
    }
    // The hook answers whether a board screen took the rows; an unset hook and a false answer are
    // logged alike.
    if (!Hooks().userLeaderboardPopulate || !Hooks().userLeaderboardPopulate()) {
        Engine::Debug::LogError("Faction Feud Leaderboard Controller not found!!!");
    }
}

int FactionFeudManager::GetMyFactionRank() const {
    if (!hasFactionLeaderBoard) {
        return -1;
    }
    const auto& faction = AllianceManager::Instance().PlayerAlliance;
    const std::string mine = faction ? faction->Name : std::string();
    for (std::size_t i = 0; i < curFactionFeudLeaderBoard.size(); ++i) {
        // Found by faction name, and the rank is the place in the stored list, not the entry's own
        // rank field. With scores 50, 0 and 30 the middle row was never stored, so the third
        // faction gets rank 2.
        if (curFactionFeudLeaderBoard[i].name == mine && curFactionFeudLeaderBoard[i].score > 0) {
            return int(i) + 1;
        }
    }
    return -1;
}

// ---- seen flags and badge ---------------------------------------------------------------------

void FactionFeudManager::ClearBrawlAnims() {
    // Clears the seen marks of the three animations; the table of feud start notices is kept.
    shownAnimForBrawl = {};
    shownAnimForBrawlEnd = {};
    shownAnimForFeudEnd = {};
}

void FactionFeudManager::UpdateStackCount() {
    // The badge has just two values, 1 for an unseen feud and 0 otherwise, so setting it again is
    // harmless.
    StackCountManager::Instance().Set(StackCountType::Stack_WarGame, curFactionFeud && curFactionFeud->IsNew() ? 1 : 0);
}

void FactionFeudManager::LogLastSeenTime(const FactionFeudData& feud) {
    // Stored before the badge is worked out again, so the count reflects the visit just logged.
    PlayerInfoScript::LogLastSeenTime(feud.ID());
    UpdateStackCount();
}

Engine::DateTime FactionFeudManager::GetLastSeenTime(const FactionFeudData& feud) {
    return PlayerInfoScript::GetLastSeenTime(feud.ID());
}

void FactionFeudManager::UnsubscribeFeudChat() {
    Call(Hooks().unsubscribeFeudChat);
}

std::string FactionFeudManager::HeaderArt() const {
    // The current feud's art comes first, then the previous one's, so a feud without art of its
    // own still gets a header. Empty text means neither has any.
    if (curFactionFeud && !curFactionFeud->headerOTAArt.empty()) {
        return curFactionFeud->headerOTAArt;
    }
    if (prevFactionFeud && !prevFactionFeud->headerOTAArt.empty()) {
        return prevFactionFeud->headerOTAArt;
    }
    return std::string();
}

FactionFeudManager& FactionFeudManager::Instance() {
    // Built on first use. Clear assigns a new state into this same object, so references to it and
    // the hook below stay valid.
    static FactionFeudManager instance;
    // A character in the feud has the HP the player's member record of the matchup keeps for it.
    static const bool hooked = [] {
        CharacterItem::FactionFeudHP() = [](const CharacterItem& character) -> std::optional<int> {
            const FactionFeudManager& feud = instance;
            // Looked up anew on each question, because the matchup is replaced with every state
            // reply. No matchup or no record of the player gives nullopt, which tells the
            // character that the feud has no HP for it.
            const FactionFeudMember* me = feud.curAllianceMatchup ? feud.curAllianceMatchup->GetMemberByID(PlayerId())
                                                                  : nullptr;
            return me ? std::optional<int>(me->FindCharacterHP(character.ID)) : std::nullopt;
        };
        return true;
    }();
    (void)hooked;
    return instance;
}

void FactionFeudManager::Clear() {
    *this = FactionFeudManager();
}

void FactionFeudManager::Set(ShownTable& table, std::string_view id, bool value) {
    // Tables are searched from front to back and an existing id is changed in place, so each id
    // occurs once and keeps its position.
    for (auto& entry : table) {
        if (entry.first == id) {
            entry.second = value;
            return;
        }
    }
    table.emplace_back(std::string(id), value);
}

bool FactionFeudManager::Get(const ShownTable& table, std::string_view id) {
    for (const auto& entry : table) {
        if (entry.first == id) {
            return entry.second;
        }
    }
    // An id that was never stored reads the same as one stored as false: not shown yet.
    return false;
}

void FactionFeudManager::RegisterPromotionRefresh() {
    static const auto refresh = [] {
        // Fetches the roster at the time of the call, so one created after the registration is
        // refreshed too, and a missing one is skipped.
        if (auto& roster = Instance().curPlayerRoster) {
            roster->RefreshPlayerWrestlers();
        }
    };
    // The promotion's reply refreshes the roster; the promote screen does again once it closes.
    Economy::refreshFeudPlayerRoster = refresh;
    ActivatePromoteController::PromotedHook() = refresh;
}

void FactionFeudManager::RegisterSavedTables() {
    QFPlayerData::RegisterSavedSection({
        .load =
            [](const JObject& s, const QFPlayerData::MemberReader& readMember) {
                // With the feature off, loading and saving both do nothing, so the feud's marks
                // are neither read nor written.
                if (!FactionWarsOn()) {
                    return;
                }
                FactionFeudManager& feud = Instance();
                using Loader = void (FactionFeudManager::*)(std::string_view, bool);
                // Pairs each saved key with the method that restores it. The keys must match those
                // in the save half below, or the marks would be lost on the next load.
                const std::pair<const char*, Loader> tables[] = {
                    {"FactionFeudBrawlAnims", &FactionFeudManager::LoadBrawlMatchMakeAnim},
                    {"FactionFeudBrawlEndAnims", &FactionFeudManager::LoadBrawlEndBrawlAnim},
                    {"FactionFeudFeudEndAnims", &FactionFeudManager::LoadFeudEndAnim},
                    {"FactionFeudFeudStartNotification", &FactionFeudManager::LoadFeudStartNotification},
                };
                for (const auto& [key, load] : tables) {
                    readMember(key, [&] {
                        if (const JObject* table = OrvCore::RJUtils::TryLoadDict(s, key)) {
                            for (const auto& entry : *table) {
                                // Entries that are not true or false are passed over, and the rest
                                // of the table still loads.
                                if (entry.value().is_bool()) {
                                    (feud.*load)(entry.key(), entry.value().as_bool());
                                }
                            }
                        }
                    });
                }
            },
        .save =
            [](JObject& t) {
                if (!FactionWarsOn()) {
                    return;
                }
                const FactionFeudManager& feud = Instance();
                t["FactionFeudBrawlAnims"] = ShownObject(feud.SerializeBrawlMatchMakeAnims());
                t["FactionFeudBrawlEndAnims"] = ShownObject(feud.SerializeBrawlEndAnims());
                t["FactionFeudFeudEndAnims"] = ShownObject(feud.SerializeFeudEndAnims());
                t["FactionFeudFeudStartNotification"] = ShownObject(feud.SerializeFeudStartNotification());
            },
    });
}

void FactionFeudManagerHost::Awake() {
    // Presence makes IfPresent hand out the manager, and the host gives it an object to run
    // routines on. OnDestroy undoes both.
    FactionFeudManager::Instance().SetPresent(true);
    FactionFeudManager::Instance().SetRoutineHost(this);
    // Leaving the feud's team, or its brawl ending, leaves the team's chat room.
    FactionFeudManager::Hooks().unsubscribeFeudChat = [] {
        // Looked up on each call and holding nothing of the host, so the hook still works after
        // the host is gone.
        if (ChatChannelManager::HasInstance()) {
            ChatChannelManager::Instance()->FeudChannel()->Unsubscribe();
        }
    };
    if (OrvCore::KQMultiplayer* bus = Bus()) {
        // Once the characters have arrived, the state is asked for again, since roster slots are
        // filled from the owned characters. The token is kept for OnDestroy.
        charactersToken_ = bus->onGetAllCharacters.Subscribe([] {
            const auto& faction = AllianceManager::Instance().PlayerAlliance;
            OrvCore::KQMultiplayer* b = Bus();
            // A faction id of a single blank counts as no faction, like an empty one. The request
            // is queued on the bus instead of being sent from inside its own event.
            if (b && FactionWarsOn() && FactionFeudManager::Instance().curFactionFeud && faction && !faction->ID.empty() &&
                faction->ID != " ") {
                b->QueueUnifiedUpdate(int(Flag::None));
            }
        });
    }
}

void FactionFeudManagerHost::OnDestroy() {
    FactionFeudManager::Instance().SetPresent(false);
    // Taken back so the manager does not start routines on a destroyed component; RunningHost then
    // gives null and loading finishes without waiting.
    FactionFeudManager::Instance().SetRoutineHost(nullptr);
    // The bus may already be gone at shutdown, and the token is empty when there was none in
    // Awake.
    if (OrvCore::KQMultiplayer* bus = Bus(); bus && charactersToken_) {
        bus->onGetAllCharacters.Unsubscribe(charactersToken_);
    }
}
