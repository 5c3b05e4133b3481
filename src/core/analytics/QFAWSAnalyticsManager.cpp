/*
 * Translates game events from the router into the names and keys of the AWS events. Subscribe
 * binds many keys to one plain handler and the rest to handlers of their own, most of which fill a
 * new key set, rename what differs and send it through TrackEvent. CommonPropsCallback gathers the
 * keys that describe the player, device and session from the host, the analytics manager and the
 * device profile. Pausing and resuming send visit events timed from a stored server time. The log
 * listener added in Subscribe is removed in OnDestroy.
 */
#include "core/analytics/QFAWSAnalyticsManager.h"

#include <memory>
#include <optional>
#include <string>

#include "core/RJUtils.h"
#include "core/analytics/AnalyticsHost.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/Object.h"
#include "engine/platform/Application.h"
#include "engine/platform/AttributionKit.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlatformName.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/LogListeners.h"
#include "engine/util/Uuid.h"

namespace OrvCore {

// The base subscribes first, then this class adds its own keys. Without a router the method
// returns early, so neither the log listener nor the advertising id request is set up.
void QFAWSAnalyticsManager::Subscribe() {
    OrvAWSAnalyticsManager::Subscribe();
    OrvAnalyticsManager* router = Router();
    if (!router) {
        return;
    }
    // One delegate can serve many keys because the router keeps a separate handler list for each
    // key. Its identity is the object plus the member function, so subscribing it twice to the
    // same key would only move it to the end.
    const TrackEventDelegate plain = Handler(&QFAWSAnalyticsManager::TrackPlain);
    for (const char* key : {"default", "sys.chat", "character_progression", "upgrade_character_ability", "mission",
                            "offer", "initial_load_time", "framerate", "startup_timing", "bp_processing", "ad_start",
                            "ad_end", "loading_ends", "qte"}) {
        router->SubscribeEvent(key, plain);
    }
    // These events have handlers of their own because they are sent under a fixed name, and
    // several also need their keys renamed or selected.
    router->SubscribeEvent("level_up_player", Handler(&QFAWSAnalyticsManager::TrackPlayerLevelup));
    router->SubscribeEvent("sys.transaction", Handler(&QFAWSAnalyticsManager::TrackGameTransaction));
    router->SubscribeEvent("battle.complete", Handler(&QFAWSAnalyticsManager::TrackBattleComplete));
    router->SubscribeEvent("battle.start", Handler(&QFAWSAnalyticsManager::TrackBattleStart));
    router->SubscribeEvent("gacha_open", Handler(&QFAWSAnalyticsManager::TrackGacha));
    router->SubscribeEvent("alliance", Handler(&QFAWSAnalyticsManager::TrackAlliance));
    router->SubscribeEvent("funnel.ftue", Handler(&QFAWSAnalyticsManager::TrackFunnel));
    for (const char* key : {"tutorial_skip", "client_crash", "battle_sim", "nav_actions", "eupi",
                            "tutorial_step_starts", "tutorial_step_ends", "rbe", "fight_card", "ftue_battle_actions",
                            "narrative_step_ends", "terms_of_service", "ad_tracking_permission", "daily_login", "pvp",
                            "ff_lineups", "ff_Skirmishes", "ff_teams"}) {
        router->SubscribeEvent(key, plain);
    }
    router->SubscribeEvent("building", Handler(&QFAWSAnalyticsManager::TrackBuilding));
    // The stored handle keeps a second Subscribe from adding a second listener, and OnDestroy
    // needs it to remove the right one.
    if (!logListener_) {
        // Bound to this object's life: a message logged while it is being torn down reaches nothing.
        std::weak_ptr<Engine::LifeState> life = Life();
        // The lambda holds a plain pointer to this object, so the weak life state must be checked
        // before each use of it.
        logListener_ = Engine::Debug::AddLogMessageListener(
            [this, life](const std::string& condition, const std::string& stackTrace, Engine::LogType type) {
                if (!life.expired()) {
                    HandleErrorLog(condition, stackTrace, type);
                }
            });
    }
    // The same request is made again on every pause, in OnApplicationPause.
    Engine::AttributionKit::RequestAdvertisingId(&QFAWSAnalyticsManager::OnDeviceIdsRead);
}

// The listener goes before the base is torn down. The check covers an object destroyed before
// Subscribe ran, and the reset makes a second call do nothing.
void QFAWSAnalyticsManager::OnDestroy() {
    if (logListener_) {
        Engine::Debug::RemoveLogMessageListener(*logListener_);
        logListener_.reset();
    }
    OrvAWSAnalyticsManager::OnDestroy();
}

void QFAWSAnalyticsManager::HandleErrorLog(const std::string&, const std::string&, Engine::LogType) {}

// Flattens a team that arrives as JSON text into single keys prefixed with the team's name. With
// teamName "team" and the text [{"id":5,"power":9}], eventObject gains team_id = 5 and team_power
// = 9. Missing text, invalid JSON or a value that is not an array leaves eventObject unchanged,
// and array entries that are not objects are skipped.
void QFAWSAnalyticsManager::ExtractTeamLoadout(const std::string& teamName, AnalyticsKeySet& eventObject,
                                               const AnalyticsKeySet& parameters) {
    const std::optional<std::string> text = parameters.TextOf(teamName);
    if (!text) {
        return;
    }
    const std::optional<Engine::Json::Value> list = Engine::Json::TryParse(*text);
    if (!list || !list->is_array()) {
        return;
    }
    for (const Engine::Json::Value& record : list->as_array()) {
        if (!record.is_object()) {
            continue;
        }
        for (const auto& [key, value] : record.as_object()) {
            eventObject.Set(teamName + "_" + std::string(key), AnalyticsValue::FromJson(value));
        }
    }
}

// Moves a value to a new name and drops whatever the new name held: {id: 42, guild_id: 7} with
// "id" and "guild_id" becomes {guild_id: 42}. When the old key is absent nothing changes, and an
// existing new key survives.
void QFAWSAnalyticsManager::ReplaceKey(AnalyticsKeySet& dict, const std::string& keyOld, const std::string& keyNew) {
    if (const AnalyticsValue* v = dict.Find(keyOld)) {
        // The value is copied first because Find returns a pointer into the set, which must not be
        // used once the entry is removed.
        AnalyticsValue value = *v;
        dict.Remove(keyOld);
        dict.Remove(keyNew);
        dict.Set(keyNew, std::move(value));
    }
}

// The new set starts empty, so only the keys named here reach the event. A level of 12 is sent as
// new_level = 12; without a level the key is left out.
void QFAWSAnalyticsManager::TrackPlayerLevelup(const std::string&, AnalyticsKeySet& parameters) {
    AnalyticsKeySet keys;
    if (const AnalyticsValue* level = parameters.Find("level")) {
        keys.Set("new_level", *level);
    }
    CopyParameter(parameters, keys, "previous_level");
    CopyParameter(parameters, keys, "timebetweenlevelup");
    TrackEvent("player_level_ups", keys);
}

void QFAWSAnalyticsManager::TrackGameTransaction(const std::string&, AnalyticsKeySet& parameters) {
    AnalyticsKeySet keys;
    CopyParameter(parameters, keys, "transaction_id");
    // The type and description change names here: trans_type becomes type and trans_desc becomes
    // subtype.
    if (const AnalyticsValue* v = parameters.Find("trans_type")) {
        keys.Set("type", *v);
    }
    if (const AnalyticsValue* v = parameters.Find("trans_desc")) {
        keys.Set("subtype", *v);
    }
    if (const AnalyticsValue* v = parameters.Find("quantity")) {
        keys.Set("quantity", v->ToText());
    }
    // The item id is sent twice, as text under mission_id and again under its own name below.
    if (const AnalyticsValue* v = parameters.Find("item_id")) {
        keys.Set("mission_id", v->ToText());
    }
    CopyParameter(parameters, keys, "subtype_id");
    CopyParameter(parameters, keys, "item_id");
    CopyParameter(parameters, keys, "item_name");
    CopyParameter(parameters, keys, "quantity");
    TrackEvent("economy_transactions", keys);
}

namespace {

// The keys both battle events open with: the play, its mode, its quest and difficulty.
AnalyticsKeySet PlayKeys(const AnalyticsKeySet& parameters) {
    AnalyticsKeySet keys;
    // The battle's id and type are renamed to play_id and mode, so the start and end events of a
    // battle carry the same play_id when both are given the same battle_id.
    if (const AnalyticsValue* v = parameters.Find("battle_id")) {
        keys.Set("play_id", *v);
    }
    if (const AnalyticsValue* v = parameters.Find("battle_type")) {
        keys.Set("mode", *v);
    }
    AnalyticsHost& host = GetAnalyticsHost();
    // Without an active quest map_name is left out, while difficulty is still set from the host.
    if (auto quest = host.ActiveQuest()) {
        keys.Set("map_name", quest->id);
    }
    keys.Set("difficulty", host.CurrentQuestDifficulty());
    return keys;
}

} // namespace

// One battle start gives two events: play_starts with the characters' ids and overall figures,
// then play_starts_loadouts with their detailed figures.
void QFAWSAnalyticsManager::TrackBattleStart(const std::string&, AnalyticsKeySet& parameters) {
    AnalyticsKeySet keys = PlayKeys(parameters);
    for (const char* key : {"character_1_id", "character_1_ovr", "character_2_id", "character_2_ovr"}) {
        CopyParameter(parameters, keys, key);
    }
    TrackEvent("play_starts", keys);
    // The loadouts need a named variable because TrackEvent takes its key set by mutable
    // reference.
    AnalyticsKeySet loadouts = CreateLoadoutDictionary(parameters);
    TrackEvent("play_starts_loadouts", loadouts);
}

// Builds the key names from two characters and eight figures, so up to 16 keys from
// character_1_level to character_2_jump are looked up. A new figure has to be added once, to the
// inner list.
AnalyticsKeySet QFAWSAnalyticsManager::CreateLoadoutDictionary(const AnalyticsKeySet& parameters) {
    AnalyticsKeySet keys;
    for (const char* n : {"1", "2"}) {
        for (const char* figure : {"level", "rarity", "gear_level", "power", "acceleration", "drift", "control", "jump"}) {
            CopyParameter(parameters, keys, std::string("character_") + n + "_" + figure);
        }
    }
    return keys;
}

// Opens with the same keys as the start event, then adds the result. The outcome is renamed to
// end_type; the other keys keep their names.
void QFAWSAnalyticsManager::TrackBattleComplete(const std::string&, AnalyticsKeySet& parameters) {
    AnalyticsKeySet keys = PlayKeys(parameters);
    if (const AnalyticsValue* v = parameters.Find("length_ms")) {
        keys.Set("length_ms", *v);
    }
    if (const AnalyticsValue* v = parameters.Find("outcome")) {
        keys.Set("end_type", *v);
    }
    if (const AnalyticsValue* v = parameters.Find("transaction_id")) {
        keys.Set("transaction_id", *v);
    }
    for (const char* key : {"character_1_id", "character_1_ovr", "character_2_id", "character_2_ovr", "qte_miss",
                            "qte_good", "qte_great", "turbos", "character_1_time", "character_2_time"}) {
        CopyParameter(parameters, keys, key);
    }
    TrackEvent("play_ends", keys);
}

// The router's own key set is passed on without a copy, so a change made to it here would be seen
// by the handlers that run after this one.
void QFAWSAnalyticsManager::TrackGacha(const std::string&, AnalyticsKeySet& parameters) {
    TrackEvent("gacha_open", parameters);
}

void QFAWSAnalyticsManager::TrackBuilding(const std::string&, AnalyticsKeySet& parameters) {
    TrackEvent("building", parameters);
}

void QFAWSAnalyticsManager::TrackAlliance(const std::string&, AnalyticsKeySet& parameters) {
    // Works on a copy because the router hands the same key set to each handler of the event.
    // Renaming in place would leave later handlers with guild_id where they look for id.
    AnalyticsKeySet keys = parameters;
    ReplaceKey(keys, "id", "guild_id");
    ReplaceKey(keys, "alliance_level", "guild_level");
    ReplaceKey(keys, "members", "guild_members");
    ReplaceKey(keys, "alliance_role", "guild_role");
    ReplaceKey(keys, "ss_id", "character_id");
    ReplaceKey(keys, "ss_name", "character_name");
    TrackEvent("guild", keys);
}

// Funnel events are sent as tutorial_step_ends with their keys unchanged.
void QFAWSAnalyticsManager::TrackFunnel(const std::string&, AnalyticsKeySet& parameters) {
    TrackEvent("tutorial_step_ends", parameters);
}

// Returns an empty set while the player info or the tutorial controller is missing, so a caller
// gets either no common keys or a full pass over them. Both checks must stay ahead of the host
// reads below.
AnalyticsKeySet QFAWSAnalyticsManager::CommonPropsCallback() {
    AnalyticsHost& host = GetAnalyticsHost();
    if (!host.HasPlayerInfo()) {
        Engine::Debug::LogWarning("#*#*#*#*# Amazon AWS event being sent before player info is initialized");
        return {};
    }
    if (!host.HasTutorialController()) {
        Engine::Debug::LogWarning("#*#*#*#*# Amazon AWS event being sent before TutorialController is initialized");
        return {};
    }
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    // Yields an empty value when the manager is absent, not ready or has no such property. The
    // keys set from it below are therefore present even when nothing is known.
    auto property = [&](const char* name) -> AnalyticsValue {
        if (!analytics || !analytics->IsReady()) {
            return {};
        }
        return analytics->GetProperty(name, "").value_or(AnalyticsValue());
    };
    const Engine::DeviceProfile& device = Engine::Device::Current();
    AnalyticsKeySet keys;
    // A new id is made on each call, so a stored result must not be reused for a second event.
    keys.Set("device_event_id", Engine::Uuid::NewText());
    keys.Set("schema_version", SCHEMA_VERSION);
    keys.Set("hard_currency_balance", host.CurrencyAmount("HardCurrency"));
    keys.Set("soft_currency_balance", host.CurrencyAmount("SoftCurrency"));
    keys.Set("ab_test", property("ab_group"));
    keys.Set("player_level", host.RankXpLevel());
    keys.Set("tutorial_completed", host.IsFTUEComplete());
    const auto faction = host.PlayerFaction();
    // A player without a faction gets an empty guild_name, not a missing key.
    keys.Set("guild_name", faction ? faction->name : std::string());
    keys.Set("player_id", host.PlayerId());
    const AnalyticsValue internal = property("internal_device");
    // The type is checked before the conversion because the property may be empty. The filter_type
    // key exists only when the value is a true boolean.
    if (internal.IsBool() && internal.As<bool>()) {
        keys.Set("filter_type", "Test");
    }
    keys.Set("game_username", host.PlayerName());
    keys.Set("gaid", gaid);
    keys.Set("bundle_id", host.BundleIdentifier());
    keys.Set("time_skew", RJUtils::serverTimeDiff().Seconds());
    keys.Set("asset_bundle", host.HiLowResFolderName());
    keys.Set("graphics_memory", device.graphicsMemorySize);
    keys.Set("gpu_name", device.graphicsDeviceName);
    keys.Set("roster_count", host.OwnedCharacterCount());
    keys.Set("first_play_time", property("first_play_time"));
    // Reachability 2 gives "wifi" and 1 gives "carrier"; any other value, such as 0, gives
    // "unknown".
    keys.Set("data_connection_type", device.internetReachability == 2   ? "wifi"
                                     : device.internetReachability == 1 ? "carrier"
                                                                         : "unknown");
    keys.Set("external_ip_address", _externalIP);
    const auto standing = host.LastTournamentPlayerData();
    // Without a tournament standing all three figures are -1, which keeps "no standing" apart from
    // a real 0.
    keys.Set("leaderboard_score", standing ? standing->fame : -1);
    keys.Set("leaderboard_rank", standing ? standing->currentRank : -1);
    keys.Set("elo", standing ? standing->rankPoints : -1);
    const Engine::RuntimePlatform platform = Engine::Application::platform();
    // The platform the client really runs on, as device_platform_version and the device's model
    // report it, not the handheld class the device stand-in answers for.
    keys.Set("device_platform_name", platform == Engine::RuntimePlatform::IPhonePlayer
                                         ? std::string("iOS")
                                         : Engine::PlatformName(platform));
    keys.Set("device_platform_version", device.operatingSystem);
    const std::string country = host.CountryCode();
    // An empty code or one that starts with '-' leaves the key out: "DE" is sent, "--" is not.
    if (!country.empty() && country[0] != '-') {
        keys.Set("country_code", country);
    }
    return keys;
}

// Reports the stretch that has just ended, so a pause carries foreground_time and a resume carries
// background_time. After a resume at 10:00:00, a pause at 10:05:00 sends background_visits with
// foreground_time = 300, and a resume at 10:05:40 sends foreground_visits with background_time =
// 40.
void QFAWSAnalyticsManager::OnApplicationPause(bool paused) {
    OrvAWSAnalyticsManager::OnApplicationPause(paused);
    const Engine::DateTime now = RJUtils::ServerTimeUtc();
    // With no stored time yet the length is 0. The cast drops fractions of a second, so 40.9
    // counts as 40.
    const int elapsed = lastSkewRefreshTime ? static_cast<int>((now - *lastSkewRefreshTime).TotalSeconds()) : 0;
    // Must follow the subtraction above, or every length would come out as 0.
    lastSkewRefreshTime = now;
    std::string key = "background_time";
    std::string event = "foreground_visits";
    if (paused) {
        Engine::AttributionKit::RequestAdvertisingId(&QFAWSAnalyticsManager::OnDeviceIdsRead);
        key = "foreground_time";
        event = "background_visits";
    }
    AnalyticsKeySet keys{{key, elapsed}, {"last_skew_refresh_time", now.ToString("yyyy-MM-dd HH:mm:ss.ffffff")}};
    TrackEvent(event, keys);
}

} // namespace OrvCore
