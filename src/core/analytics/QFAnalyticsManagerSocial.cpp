// Social, navigation and city analytics: chat and chat reports, faction life with the faction
// properties, the feud's lineups, teams and skirmishes, screen navigation with the context of a
// deep link, and the city's buildings.
#include <algorithm>

#include "core/RJUtils.h"
#include "core/analytics/AnalyticsHost.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"

using OrvCore::GetAnalyticsHost;

namespace {

// Characters as UTF-16 units.
int CharacterCount(const std::string& text) {
    // Counts from the lead byte of each UTF-8 sequence. Sequences of one to three bytes count as
    // one unit and those of four as two, a surrogate pair: "a", a two-byte letter and a four-byte
    // emoji are 7 bytes but 4 units.
    int units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // A byte that cannot start a sequence is taken as one character, so the loop always moves
        // forward. A sequence cut off at the end steps past the size and ends the loop without a
        // further read.
        const std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

// Takes seconds, while the conversion wants milliseconds. A value already in milliseconds would
// come out as a date far in the future.
std::string UnixText(long long seconds) {
    return OrvCore::RJUtils::EpochTimeMillisToUTC(seconds * 1000).ToString("yyyy-MM-dd HH:mm:ss");
}

} // namespace

// The recipient also serves as the room's id and name. The length is in UTF-16 units, so it can be
// smaller than the byte size of the message sent beside it.
void QFAnalyticsManager::TrackChat(const std::string& _recipient, const std::string& _mes) {
    TrackEvent("sys.chat", {{"recipient_id", _recipient},
                            {"message_length", CharacterCount(_mes)},
                            {"message", _mes},
                            {"room_id", _recipient},
                            {"room_name", _recipient}});
}

// Shares the event name "sys.chat" with ordinary messages; a report is told apart by its
// reported_id and reporter_id keys.
void QFAnalyticsManager::TrackChatReportEvent(const std::string& _reported, const std::string& _reporter,
                                              long long _timestamp, const std::string& _message) {
    TrackEvent("sys.chat", {{"reported_id", _reported},
                            {"reporter_id", _reporter},
                            {"message_length", CharacterCount(_message)},
                            {"message", _message},
                            {"timestamp", _timestamp}});
}

// Sends a faction event and then brings the player's faction properties in line with it. The other
// faction helpers below pass through here, so a new property or key has to be added only once.
void QFAnalyticsManager::TrackAllianceDataV2(const std::string& _type, const std::optional<KeySet>& _extra,
                                             const std::optional<OrvCore::AnalyticsFaction>& _adata) {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    // A faction given by the caller takes precedence over the player's current one. After a
    // departure the host may have none to offer, and with neither the event and the property
    // changes are both skipped.
    const std::optional<OrvCore::AnalyticsFaction> faction = _adata ? _adata : host.PlayerFaction();
    if (!faction) {
        return;
    }
    KeySet keys = _extra.value_or(KeySet{});
    // Read from the extras before the fixed keys are written, as attribute_type is set again at
    // the end for every event type, with a default value when the extras have no such text.
    const std::optional<std::string> attribute = keys.TextOf("attribute_type");
    keys.Set("type", _type);
    keys.Set("id", 1);
    keys.Set("alliance_level", faction->level);
    // Season and tournament are added only when the host knows a last active tournament.
    if (auto tournament = host.LastActiveTournament()) {
        keys.Set("season_id", tournament->seasonId);
        keys.Set("tournament_id", tournament->tournamentId);
    }
    keys.Set("boost_enabled", false);
    keys.Set("boost_id", "");
    keys.Set("members", faction->memberCount);
    keys.Set("privacy", faction->recruitmentStatus);
    keys.Set("power", static_cast<int>(faction->power));
    keys.Set("recruiting_message", faction->description);
    keys.Set("attribute_type", attribute ? Value(*attribute) : Value());
    TrackEvent("alliance", std::move(keys));
    // A kick is reported with the faction the player was just removed from: like a leave, it leaves
    // the player in no faction, so its properties are cleared rather than set back to that one.
    if (_type == "Leave" || _type == "Kick Out") {
        ClearProperty("alliance_members", "int");
        ClearProperty("alliance_rank", "int");
        ClearProperty("alliance_role", "string");
        ClearProperty("alliance_id", "string");
        ClearProperty("alliance_name", "string");
        return;
    }
    SetProperty("alliance_members", faction->memberCount);
    // Rank and role are updated as a pair. If either is unknown, both properties keep their
    // earlier values.
    if (faction->memberRank && faction->memberRole) {
        SetProperty("alliance_rank", *faction->memberRank);
        SetProperty("alliance_role", *faction->memberRole);
    }
    SetProperty("alliance_id", faction->id);
    SetProperty("alliance_name", faction->name);
}

// Looks the character's name up from its id, whereas the V2 form below takes the name from its
// caller.
void QFAnalyticsManager::TrackAllianceHelpData(const std::string& _type, const std::string& _ss_id, const std::string&) {
    TrackAllianceDataV2(_type, KeySet{{"ss_id", _ss_id}, {"ss_name", GetAnalyticsHost().CharacterRowName(_ss_id)}});
}

void QFAnalyticsManager::TrackAllianceHelpDataV2(const std::string& _type, const std::string& _ss_id,
                                                 const std::string& _ss_name) {
    TrackAllianceDataV2(_type, KeySet{{"ss_id", _ss_id}, {"ss_name", _ss_name}});
}

void QFAnalyticsManager::TrackAllianceAttributeDataV2(const std::string& _attribute_type) {
    TrackAllianceDataV2("attribute", KeySet{{"attribute_type", _attribute_type}});
}

void QFAnalyticsManager::TrackAllianceDataJoinedWar() {
    TrackAllianceDataV2("join_war", std::nullopt);
}

// Reports three squads whatever the roster holds, so the event keeps the same keys. Teams of
// talents {100, 200} and {50} give sizes 2, 1, 0 and powers 300, 50, 0; a fourth team would not be
// reported. Without a roster or lineup id nothing is sent.
void QFAnalyticsManager::TrackFactionFeudLineups(const std::optional<FeudLineup>& roster) {
    if (!roster || roster->lineupId.empty()) {
        return;
    }
    KeySet keys{{"lineup_id", roster->lineupId}};
    for (std::size_t t = 0; t < 3; ++t) {
        int size = 0;
        long long power = 0;
        // The roster may have fewer than three teams, so the index is checked before the team is
        // read.
        if (t < roster->teams.size()) {
            size = static_cast<int>(roster->teams[t].size());
            for (long long talent : roster->teams[t]) {
                power += talent;
            }
        }
        keys.Set("squad_" + std::to_string(t + 1) + "_size", size);
        keys.Set("squad_" + std::to_string(t + 1) + "_power", static_cast<int>(power));
    }
    keys.Set("autofill", roster->autofill);
    TrackEvent("ff_lineups", std::move(keys));
}

// Only a missing team id stops the event; an empty list of lineups is still sent.
void QFAnalyticsManager::TrackFactionFeudTeams(const std::optional<std::string>& teamId,
                                               const std::vector<std::string>& lineupIds) {
    if (!teamId) {
        return;
    }
    TrackEvent("ff_teams", {{"team_id", *teamId}, {"lineup_ids", lineupIds}});
}

void QFAnalyticsManager::TrackFactionFeudSkirmishes(const std::optional<FeudSkirmish>& skirmish) {
    if (!skirmish) {
        return;
    }
    const long long start = skirmish->startUnix;
    // A skirmish cannot outlast its feud. Starting at 1000 with a 30 minute timer it would end at
    // 2800, but if the feud ends at 2500, then 2500 is reported.
    const long long end = std::min(start + skirmish->warTimerMinutes * 60, skirmish->feudEndUnix);
    TrackEvent("ff_Skirmishes", {{"search_time", static_cast<unsigned>(start - skirmish->searchStartUnix)},
                                 {"start_time", UnixText(start)},
                                 {"end_time", UnixText(end)},
                                 {"team_1_id", skirmish->teamId1},
                                 {"team_2_id", skirmish->teamId2}});
}

// Splits the screen stack into the screen and the popup over it. With popup A above popup B above
// screen C, the sub name is A and the main name is C. With a screen on top the sub name stays
// empty, and with popups alone the main name does.
void QFAnalyticsManager::GetUIStackNames(std::string& navElementName, std::string& subNavElementName) {
    navElementName.clear();
    subNavElementName.clear();
    const auto stack = GetAnalyticsHost().ScreenStackTopFirst();
    if (stack.empty()) {
        return;
    }
    if (!stack.front().isPopup) {
        navElementName = stack.front().shortName;
        return;
    }
    subNavElementName = stack.front().shortName;
    for (std::size_t i = 1; i < stack.size(); ++i) {
        if (!stack[i].isPopup) {
            navElementName = stack[i].shortName;
            return;
        }
    }
}

// While a deep link is being followed, the place and origin stored at its start replace the live
// ones, so the actions it causes are credited to where the player came from.
void QFAnalyticsManager::TrackNavActions(const std::string& result, const std::string& _prod_id) {
    std::string nav;
    std::string sub;
    std::string origin;
    if (!deeplinkOrigin) {
        GetUIStackNames(nav, sub);
        origin = GetAnalyticsHost().LastPressedName();
    } else {
        nav = deeplinkNavElementName;
        sub = deeplinkSubNavElementName;
        origin = *deeplinkOrigin;
    }
    KeySet keys{{"nav_element_name", nav}, {"sub_nav_element_name", sub}, {"origin", origin}, {"result", result}};
    if (!_prod_id.empty()) {
        keys.Set("prod_id", _prod_id);
    }
    TrackEvent("nav_actions", std::move(keys));
}

// Has to run before the link changes screens, because the current screen names are captured here.
// The origin is the link, followed by the last pressed element in brackets if there is one.
void QFAnalyticsManager::TrackDeeplinkStart(const std::string& uri) {
    GetUIStackNames(deeplinkNavElementName, deeplinkSubNavElementName);
    const std::string pressed = GetAnalyticsHost().LastPressedName();
    deeplinkOrigin = pressed.empty() ? uri : uri + " (" + pressed + ")";
}

void QFAnalyticsManager::TrackDeeplinkEnd() {
    // The origin alone decides whether a link is active, so the two stored names may stay: they
    // are not read without it, and the next start overwrites them.
    deeplinkOrigin.reset();
}

// An empty name stands for the player. A member whose rank the host cannot give counts as rank 1,
// so that result does not prove membership.
int QFAnalyticsManager::GetRankInAlliance(const std::string& _name) {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    return host.FactionMemberRank(_name.empty() ? host.PlayerName() : _name).value_or(1);
}

void QFAnalyticsManager::TrackBuilding(const std::string& action, const JobHouse& jobHouse, int queue,
                                       const std::string& transaction_id) {
    KeySet keys{{"action", action},
                {"building_id", jobHouse.dataId},
                {"building_level", jobHouse.level},
                {"building_type", jobHouse.type}};
    // Types other than these two are sent without a node_type.
    if (jobHouse.type == "Production") {
        keys.Set("node_type", "Type 1");
    } else if (jobHouse.type == "Civilian") {
        keys.Set("node_type", "Type 2");
    }
    if (jobHouse.recipeId) {
        keys.Set("recipe_id", *jobHouse.recipeId);
    }
    if (jobHouse.rewardId) {
        keys.Set("reward_id", *jobHouse.rewardId);
    }
    if (jobHouse.rewardQty) {
        keys.Set("reward_qty", *jobHouse.rewardQty);
    }
    // Zero means that no queue applies, and the key is then left out.
    if (queue != 0) {
        keys.Set("queue", queue);
    }
    // Free builders are derived from the limit: 3 allowed with 1 running reports 2 available.
    keys.Set("available_builders", jobHouse.buildJobLimit - jobHouse.buildJobsRunning);
    keys.Set("total_builders", jobHouse.buildJobLimit);
    if (!transaction_id.empty()) {
        keys.Set("transaction_id", transaction_id);
    }
    TrackEvent("building", std::move(keys));
}

void QFAnalyticsManager::TrackBuildJobClaimed(const JobHouse& jobHouse) {
    // The house goes out as its own record (data id, level, type) rather than its row's name, so
    // two houses of one row stay apart.
    const Engine::Json::Object house{
        {"data_id", jobHouse.dataId}, {"level", jobHouse.level}, {"type", jobHouse.type}};
    // A claimed level of 1 counts as a new building and gives false; from level 2 on it is an
    // upgrade.
    TrackEvent("claim_build_job",
               {{"upgrading", jobHouse.level > 1}, {"jobHouse", Engine::Json::Write(house)}});
}
