/*
 * Holds the player's saved state and moves it between the server, the device and memory. Start
 * gathers the advertising and platform IDs, and DoLogin passes them on with the stored player
 * name. Load takes the login reply: it reads the saved document through Deserialize, then lays the
 * server-owned keys over it. SaveQF turns the live SaveData back into one JSON text and sends it,
 * one write at a time, with later requests gathered into the next write. Nothing is sent until
 * IsInitialized is set, so defaults cannot replace the server's copy.
 */
#include "session/PlayerInfoScript.h"

#include <algorithm>
#include <optional>
#include <string>

#include "characters/CharacterItem.h"
#include "characters/tables/PosterDataManager.h"
#include "gear/levels/XPTableDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "session/economy/SelectedCharacterRow.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "gear/parts/WeaponCacheLimitDataManager.h"

#include "core/RJUtils.h"
#include "core/data/ScaleCurvesDataManager.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/AttributionKit.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Uuid.h"
#include "server/HXServer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/SessionHooks.h"
#include "session/SessionManager.h"
#include "session/SessionServices.h"
#include "session/player/PVPTeamMode.h"
#include "session/tutorial/TutorialHooks.h"

namespace {

using Engine::Json::Array;
using JObject = Engine::Json::Object;

// A missing key and a value of another type both give null. The pointer leads into root and is
// valid only while root lives unchanged.
const JObject* SectionOf(const JObject& root, const char* key) {
    const auto* v = root.if_contains(key);
    return v && v->is_object() ? &v->as_object() : nullptr;
}

// True only when the section exists and holds each of the keys; their values are not looked at.
bool Has(const JObject* section, std::initializer_list<const char*> keys) {
    if (!section) {
        return false;
    }
    for (const char* key : keys) {
        if (!section->contains(key)) {
            return false;
        }
    }
    return true;
}

// A value that is not a string, a number for example, gives the fallback and is not converted.
std::string TextOf(const JObject& o, const char* key, std::string fallback = {}) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : fallback;
}

// The table is set before the refresh, which works from it. Without a loaded table or a
// "PlayerRank" row the pointer is null.
void AttachRankTable(QFPlayerData& player) {
    player.RankXPTable = XPTableDataManager::HasInstance()
                             ? XPTableDataManager::Instance().GetData("PlayerRank", true)
                             : nullptr;
    player.RefreshRankXpData();
}

} // namespace

bool PlayerSaveData::LoadFromDict(const JObject& root) {
    // Checked whole before anything is applied, so a bad document leaves the state as it was. A
    // section that is missing, or that the reader could not take in, would be written back
    // without what it holds: such a document is refused, and this run does not write it back.
    const std::optional<std::string> refusal = [&]() -> std::optional<std::string> {
        for (const char* key :
             {"PlayerData", "ResourceData", "TournamentData", "MultiplayerData", "PVEProgressionData"}) {
            if (!SectionOf(root, key)) {
                return std::string(root.contains(key) ? "the section is not an object: " : "no section ") +
                       key;
            }
        }
        if (!Has(SectionOf(root, "ResourceData"), {"WrestlerSorts"})) {
            return std::string("ResourceData has no \"WrestlerSorts\"");
        }
        if (!Has(SectionOf(root, "MultiplayerData"), {"OffensiveSS"})) {
            return std::string("MultiplayerData has no \"OffensiveSS\"");
        }
        if (!Has(SectionOf(root, "PVEProgressionData"),
                 {"AlreadyCollectedItems", "TutorialsDone", "TutorialsRepeated"})) {
            return std::string(
                "PVEProgressionData lacks one of \"AlreadyCollectedItems\", \"TutorialsDone\" and "
                "\"TutorialsRepeated\"");
        }
        // The loop above has already shown that PlayerData is an object, so the pointer can be
        // dereferenced here.
        return QFPlayerData::RefusalOf(*SectionOf(root, "PlayerData"));
    }();
    if (refusal) {
        Engine::Debug::LogError("Exception loading data: " + *refusal);
        return false;
    }
    const JObject* player = SectionOf(root, "PlayerData");
    const JObject* resource = SectionOf(root, "ResourceData");
    const JObject* tournament = SectionOf(root, "TournamentData");
    const JObject* multiplayer = SectionOf(root, "MultiplayerData");
    const JObject* progression = SectionOf(root, "PVEProgressionData");
    // An existing object is filled again and not replaced, so pointers to it, such as the one Load
    // holds through SaveData, stay valid.
    if (!PlayerData) {
        PlayerData = std::make_unique<QFPlayerData>();
    }
    PlayerData->LoadFromDict(*player);
    ResourceData.LoadFromDict(*resource);
    // The racers may have arrived before the saved state that names one of them.
    SelectOwnedRowOfSelectedGroup(ResourceData);
    // Copied whole, so keys this code does not know survive until the next write.
    TournamentData = *tournament;
    MultiplayerData.LoadFromDict(*multiplayer);
    PVEProgressionData.LoadFromDict(*progression);
    version = PLAYERINFO_VERSION;
    return true;
}

// Leaves a usable default state with a player name before the saved state arrives, since DoLogin
// needs that name.
void PlayerInfoScript::Awake() {
    Singleton::Awake();
    // The instance is looked up at each call and not captured, so the source still works after
    // this object is gone. It gives the rank level less one: rank level 5 counts as 4. Before the
    // saved state is initialized it gives 1.
    ScaleCurvesDataManager::PlayerLevelSource = [] {
        PlayerInfoScript* self = HasInstance() ? Instance() : nullptr;
        return self && self->IsInitialized ? self->GetRankLevel() - 1 : 1;
    };
    SaveData = PlayerSaveData();
    SaveData.PlayerData = std::make_unique<QFPlayerData>();
    auto name = LoadPlayerName();
    // An empty stored name counts as none; GenerateNewPlayerName also stores the new one, so the
    // next run finds it.
    SaveData.PlayerData->PlayerName = name && !name->empty() ? *name : GenerateNewPlayerName();
}

void PlayerInfoScript::Start() {
    StartAdIDRequest();
    StartPlatformIDWait();
}

void PlayerInfoScript::StartAdIDRequest() {
    // Nothing waits for the answer: the login takes whatever AdID holds when it starts.
    std::weak_ptr<bool> alive = alive_;
    bAdIDCallResult = Engine::AttributionKit::RequestAdvertisingIdentifier(
        [this, alive](const Engine::AttributionKit::AdvertisingIdAnswer& answer) {
            if (alive.expired()) {
                return;
            }
            AdID = answer.advertisingId;
            errorMes = answer.error;
            bTrackingEnabled = answer.trackingEnabled;
            AdIDReady = true;
        });
    // A request that did not start will bring no answer, so the ID is marked ready here, with an
    // empty value.
    if (!bAdIDCallResult) {
        AdID.clear();
        AdIDReady = true;
    }
}

void PlayerInfoScript::StartPlatformIDWait() {
    StartRoutine(PlatformIDWait());
}

// Holds PlatformIDReady back for about two seconds of frames, or longer while a platform sign-in
// is running, up to the fixed time bound. A ready segmentation user ID ends the wait at once.
Engine::Routine PlayerInfoScript::PlatformIDWait() {
    // The limit counts frames: a target of 30 frames a second gives 60. A limit of zero or less
    // ends the wait at the first pass unless a sign-in is running.
    const int limit = int(2.0f * float(Engine::Application::targetFrameRate()));
    int counter = 0;
    const double began = Engine::Time::realtimeSinceStartupAsDouble();
    Engine::Debug::Log("Platform ID check started.");
    while (true) {
        SessionServices& services = SessionServices::Current();
        const bool signingIn = services.IsPlatformSigningIn();
        const bool userIdReady = services.IsSegmentationUserIdReady();
        if ((counter >= limit && !signingIn) || userIdReady) {
            break;
        }
        // A dialogue that never closes must not hold the login back for good.
        if (signingIn &&
            Engine::Time::realtimeSinceStartupAsDouble() - began >= PLATFORM_ID_WAIT_BOUND_SECONDS) {
            Engine::Debug::LogWarning("Platform ID check: the platform sign-in has not answered in " +
                                      std::to_string(int(PLATFORM_ID_WAIT_BOUND_SECONDS)) +
                                      " seconds; the login goes on without it.");
            break;
        }
        ++counter;
        // Once signed in there is no reason to count on: the counter jumps to the limit, so the
        // next pass ends the loop unless a sign-in is still running.
        if (services.IsPlatformSignedIn()) {
            counter = limit;
        }
        co_await Engine::NextFrame{};
    }
    Engine::Debug::Log(SessionServices::Current().IsPlatformSignedIn()
                           ? "Platform ID check done. [Signed In]"
                           : "Platform ID check done. [NOT Signed In]");
    // Set however the loop ended, signed in or not, because the login must go on in each case.
    PlatformIDReady = true;
}

// An id never logged and a text that cannot be parsed both give MinValue. The stored text carries
// no time zone; SpecifyKind labels the time as UTC, which is what LogLastSeenTime wrote, without
// shifting it.
Engine::DateTime PlayerInfoScript::GetLastSeenTime(const std::string& id) {
    const std::string text = Engine::SettingsStore::GetString(LAST_SEEN_TIME_PREFIX + id);
    if (text.empty()) {
        return Engine::DateTime::MinValue();
    }
    const Engine::DateTime seen = OrvCore::RJUtils::ParseDateTime(text, Engine::DateTime::MinValue());
    return Engine::DateTime::SpecifyKind(seen, Engine::DateTimeKind::Utc);
}

void PlayerInfoScript::LogLastSeenTime(const std::string& id) {
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    // The culture is fixed so that the device's language does not change the stored text. The
    // hours run to 24 and the AM/PM mark is added as well: a quarter past three in the afternoon
    // is stored as "15:15:00 PM".
    Engine::SettingsStore::SetString(LAST_SEEN_TIME_PREFIX + id,
                                     now.ToString("MM/dd/yyyy HH:mm:ss tt", Engine::CultureInfo::EnUS()));
    Engine::SettingsStore::Save();
}

bool PlayerInfoScript::LoadAnalyticsRepopulate() {
    return Engine::SettingsStore::GetInt(DO_ANALYTICS_REPOPULATE, 0) != 0;
}

// False is stored by removing the key, which LoadAnalyticsRepopulate reads as 0.
void PlayerInfoScript::SaveAnalyticsRepopulate(bool repopulate) {
    if (repopulate) {
        Engine::SettingsStore::SetInt(DO_ANALYTICS_REPOPULATE, 1);
    } else {
        Engine::SettingsStore::DeleteKey(DO_ANALYTICS_REPOPULATE);
    }
    Engine::SettingsStore::Save();
}

// The settings come first; a name kept in the older file is moved into them once. An empty file
// gives an empty name and not nullopt, which is why Awake tests for both.
std::optional<std::string> PlayerInfoScript::LoadPlayerName() {
    std::string name = Engine::SettingsStore::GetString(LAST_USER_FILE);
    if (!name.empty()) {
        return name;
    }
    const std::string legacy = Engine::Application::persistentDataPath() + "/" + LAST_USER_FILE;
    if (Engine::Files::Exists(legacy)) {
        name = Engine::Files::ReadAllText(legacy);
        Engine::SettingsStore::SetString(LAST_USER_FILE, name);
        Engine::SettingsStore::Save();
        // Deleted only after the name has been saved to the settings, so an interruption between
        // the steps does not lose it.
        Engine::Files::Delete(legacy);
        return name;
    }
    return std::nullopt;
}

std::string PlayerInfoScript::GenerateNewPlayerName() {
    std::string name = Engine::Uuid::NewText();
    SavePlayerName(name);
    return name;
}

void PlayerInfoScript::SavePlayerName(const std::string& name) {
    Engine::SettingsStore::SetString(LAST_USER_FILE, name);
    Engine::SettingsStore::Save();
}

void PlayerInfoScript::ResetPlayerName() {
    Engine::SettingsStore::DeleteKey(LAST_USER_FILE);
    Engine::SettingsStore::Save();
    // The older file has to go too, or LoadPlayerName would bring the old name back from it.
    const std::string legacy = Engine::Application::persistentDataPath() + "/" + LAST_USER_FILE;
    if (Engine::Files::Exists(legacy)) {
        Engine::Files::Delete(legacy);
    }
}

// Null when the key is missing or holds something other than an object; the result points into the
// reply.
const Engine::Json::Object* PlayerInfoScript::GetAllianceDataFromDict(const Engine::Json::Object& reply) {
    const Engine::Json::Value* data = reply.if_contains("syndicate_data");
    return data && data->is_object() ? &data->as_object() : nullptr;
}

void PlayerInfoScript::DoLogin() {
    // One login per attempt flag. Without a SessionManager the flag stays unset, so a later call
    // can still log in.
    if (LoginAttempted || !SessionManager::HasInstance()) {
        return;
    }
    LoginAttempted = true;
    SessionManager::Instance()->myOnReadyCallback = nullptr;
    SessionServices& services = SessionServices::Current();
    SessionManager::Instance()->Login(SaveData.PlayerData->PlayerName, services.SocialIdToken(),
                                      services.PlatformID(), AdID);
}

// Works on a state of its own and leaves the live SaveData alone, but InitNewSaveFile also reports
// to analytics and the tutorial hooks, so a call does more than build text.
std::string PlayerInfoScript::NewSaveDocument(const std::string& playerId) {
    PlayerSaveData save;
    save.PlayerData = std::make_unique<QFPlayerData>();
    save.PlayerData->PlayerName = playerId;
    InitNewSaveFile(save);
    return SerializeSave(save);
}

// Sets the starting values of a new player. A PlayerData object already present is kept, with its
// PlayerName, and only the fields named here are reset.
void PlayerInfoScript::InitNewSaveFile(PlayerSaveData& save) {
    const long long now = OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc());
    if (!save.PlayerData) {
        save.PlayerData = std::make_unique<QFPlayerData>();
    }
    QFPlayerData& player = *save.PlayerData;
    player.MultiplayerPlayerName.clear();
    player.SelectedCharacterID.clear();
    player.SelectedConsumableIDs.clear();
    player.RankXP = 0;
    player.RefreshRankXpData();
    // The three times share one reading of the server clock, so they are equal for a new player.
    player.CreatedAt = now;
    player.LevelupAt = now;
    player.FTECompleteAt = now;
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackPlayerLevelup(1, 0);
    }
    save.ResourceData = QFResourceData();
    save.ResourceData.CharacterSorts.emplace_back(SortTypeEnum::Level, false);
    save.TournamentData["CurrentLeague"] = "Unranked";
    // A new player owns no characters yet: the offence is empty, or the first loadout.
    if (PVPTeamMode::UseFormations) {
        save.MultiplayerData.SetOffensiveTeam(0);
    } else {
        save.MultiplayerData.SetOffensiveTeam(std::vector<CharacterItemPtr>{});
    }
    // Follows the choice of offensive team above, so that both teams start out the same.
    save.MultiplayerData.CopyOffensiveTeamToDefensiveTeam(true);
    // Reading an empty object comes first to reset the section; the lines after it then set what a
    // new save needs.
    save.PVEProgressionData.LoadFromDict(JObject());
    save.PVEProgressionData.NewLabelStatus.clear();
    JObject& other = save.PVEProgressionData.OtherKeys();
    // PlayerSaveData::LoadFromDict refuses a document without these two keys, so even a new player
    // has to have them, empty. One is a list and the other an object.
    other["TutorialsDone"] = Array();
    other["TutorialsRepeated"] = JObject();
    save.PVEProgressionData.LastActiveQuest = "Start";
    TutorialHooks::NewSaveFile();
}

// Applies the keys the server sends beside the document, straight from the reply's player data.
// When the reply names no weapon space, the table's default limit is used, or 0 while that table
// is not loaded.
void PlayerSaveData::LoadFromDict_New(const JObject& playerData) {
    if (!PlayerData) {
        PlayerData = std::make_unique<QFPlayerData>();
    }
    PlayerData->LoadFromDict_New(playerData);
    const int defaultSpace = WeaponCacheLimitDataManager::HasInstance()
                                 ? WeaponCacheLimitDataManager::Instance().GetDefaultLimit()
                                 : 0;
    ResourceData.SetWeaponInventorySpace(
        OrvCore::RJUtils::LoadInt(playerData, "WeaponInventorySpace", defaultSpace));
    version = PLAYERINFO_VERSION;
}

// Returns the saved document's text and, on the way, copies the rank and the two platform account
// IDs into the live state if there is one. No text comes back when the player data is missing or
// its "client_data" is not a string.
std::optional<std::string> PlayerInfoScript::GetClientDataFromDict(const JObject& reply,
                                                                   const JObject** out) {
    const JObject* playerData = SectionOf(reply, "player_data");
    // Written before the early return, so the caller's pointer is null when there is no player
    // data.
    if (out) {
        *out = playerData;
    }
    if (!playerData) {
        return std::nullopt;
    }
    if (QFPlayerData* live = HasInstance() ? Instance()->SaveData.PlayerData.get() : nullptr) {
        try {
            live->RankXP = OrvCore::RJUtils::LoadLong(*playerData, "RankXP", 0);
        } catch (const std::exception& e) {
            // A rank the reader cannot take in must not stop the start-up; the server owns it and
            // sends it again with the next reply.
            Engine::Debug::LogWarning(std::string("player_data: RankXP not read: ") + e.what());
            live->RankXP = 0;
        }
        // The derived rank values depend on RankXP, so they are refreshed after a good read and
        // after the fallback to 0 alike.
        live->RefreshRankXpData();
        live->GC_ID = TextOf(*playerData, "GcID");
        live->GPS_ID = TextOf(*playerData, "GpsID");
    }
    const auto* cd = playerData->if_contains("client_data");
    return cd && cd->is_string() ? std::optional<std::string>(std::string(cd->as_string())) : std::nullopt;
}

// Parses the document and applies it only when its version is above zero. A true result therefore
// does not prove that the sections were read: for version 0 they are skipped and the result is
// still true, and the caller has to look at readVersion.
bool PlayerInfoScript::Deserialize(const std::string& text, long long* readVersion) {
    auto root = Engine::Json::TryParse(text);
    if (!root || !root->is_object()) {
        return false;
    }
    const auto* version = root->as_object().if_contains("PlayerInfoVersion");
    // A document without a whole-number version counts as version 1 and is read. The text
    // SerializeSave writes has no such key at its root and takes this path.
    const long long v = version && version->is_int64() ? version->as_int64() : 1;
    if (readVersion) {
        *readVersion = v;
    }
    if (v > 0 && !SaveData.LoadFromDict(root->as_object())) {
        return false;
    }
    // The live state always carries the current version, so the version found in the document
    // survives only in readVersion.
    SaveData.version = PlayerSaveData::PLAYERINFO_VERSION;
    return true;
}

void PlayerInfoScript::Deserialize(const JObject& playerData) {
    SaveData.LoadFromDict_New(playerData);
}

// Returns false when there is no holder, no document, or a document that is refused. By then
// GetClientDataFromDict may already have updated the rank and account IDs of the live state.
bool PlayerInfoScript::Load(const JObject& reply) {
    PlayerInfoScript* self = HasInstance() ? Instance() : nullptr;
    if (!self) {
        Engine::Debug::LogError("no saved-state holder to load the saved state into");
        return false;
    }
    PlayerSaveData& live = self->SaveData;
    if (!live.PlayerData) {
        live.PlayerData = std::make_unique<QFPlayerData>();
    }
    const JObject* playerData = nullptr;
    const std::optional<std::string> document = GetClientDataFromDict(reply, &playerData);
    // The rank table is attached even if the document turns out to be missing, so the rank just
    // read is worked out against it.
    AttachRankTable(*live.PlayerData);
    if (!document) {
        // Refused rather than read as a success: write-back would then replace the server's copy
        // of this player's progress with a default state.
        Engine::Debug::LogError("Failed to get clientData");
        return false;
    }
    long long v = PlayerSaveData::PLAYERINFO_VERSION;
    if (!self->Deserialize(*document, &v)) {
        Engine::Debug::LogError("Could not load save file. probably json error!");
        return false;
    }
    // The server-owned keys come after the document: their defaults are the document's names.
    self->Deserialize(*playerData);
    // Both reads above can change the player data, so the table is attached and the rank worked
    // out once more.
    AttachRankTable(*live.PlayerData);
    if (v <= 0) {
        // Sections of an older form are not read; writing the defaults back over them would
        // lose the player's progress, so this run does not save.
        Engine::Debug::LogWarning("saved state version " + std::to_string(v) + " is not read; nothing is written back");
        TutorialHooks::SavedStateRead();
        return true;
    }
    // Reached only after the sections have been read; the older form returned above without it.
    self->AddNewPlayerInfo();
    TutorialHooks::SavedStateRead();
    return true;
}

bool PlayerInfoScript::IsReady() const {
    return SessionManager::HasInstance() && SessionManager::Instance()->IsReady();
}

// Rebuilds the teams from the characters owned now; SendSave calls it before serializing so the
// written teams match them.
void PlayerInfoScript::UpdateMultiplayerData(bool allowServerUpdate) {
    SaveData.MultiplayerData.UpdateTeams(SaveData.ResourceData.Characters, allowServerUpdate);
}

// Null stands for the live state.
std::string PlayerInfoScript::Serialize(const PlayerSaveData* save) const {
    return SerializeSave(save ? *save : SaveData);
}

void PlayerInfoScript::SaveWrestlersToDict(Engine::Json::Object& table, const QFResourceData& resources) {
    Engine::Json::Array characters;
    for (const auto& character : resources.Characters) {
        Engine::Json::Object record;
        character->SaveToDict(record);
        characters.emplace_back(std::move(record));
    }
    table["Wrestlers"] = std::move(characters);
}

void PlayerInfoScript::SavePostersToDict(Engine::Json::Object& table, const QFResourceData& resources) {
    Engine::Json::Array posters;
    for (const auto& [poster, count] : resources.Posters) {
        // An entry without a poster has no ID to write and is left out, so the array can be
        // shorter than the map.
        if (!poster) {
            continue;
        }
        Engine::Json::Object entry;
        entry["ID"] = poster->ID();
        entry["Count"] = count;
        posters.emplace_back(std::move(entry));
    }
    table["Posters"] = std::move(posters);
}

// Without player data the section is written as an empty object.
std::string PlayerInfoScript::SerializePlayer(const PlayerSaveData& save) {
    JObject player;
    if (save.PlayerData) {
        SavePlayerToDict(player, *save.PlayerData);
    }
    return Engine::Json::Write(player);
}

std::string PlayerInfoScript::SerializeResourceData(const PlayerSaveData& save) {
    JObject resources;
    SaveResourceToDict(resources, save.ResourceData);
    return Engine::Json::Write(resources);
}

std::string PlayerInfoScript::SerializeTournamentData(const PlayerSaveData& save) {
    // A copy, because the state passed in is const: the empty league goes into the text while the
    // stored state stays as it was.
    JObject tournament = save.TournamentData;
    if (!tournament.contains("CurrentLeague") || tournament["CurrentLeague"].is_null()) {
        Engine::Debug::LogWarning("SaveData.CurrentLeague is null for some reasons");
        tournament["CurrentLeague"] = "";
    }
    return Engine::Json::Write(tournament);
}

std::string PlayerInfoScript::SerializeMultiplayerData(const PlayerSaveData& save) {
    JObject multiplayer;
    save.MultiplayerData.SaveToDict(multiplayer);
    return Engine::Json::Write(multiplayer);
}

std::string PlayerInfoScript::SerializeProgressionData(const PlayerSaveData& save) {
    JObject progression;
    SaveProgressionToDict(progression, save.PVEProgressionData);
    return Engine::Json::Write(progression);
}

// Each part is already JSON text, so the parts are joined directly under fixed names. These are
// the five sections LoadFromDict requires; one renamed or left out here would make the next load
// refuse the document.
std::string PlayerInfoScript::SerializeSave(const PlayerSaveData& s) {
    return "{\"PlayerData\":" + SerializePlayer(s) + ",\"ResourceData\":" + SerializeResourceData(s) +
           ",\"TournamentData\":" + SerializeTournamentData(s) +
           ",\"MultiplayerData\":" + SerializeMultiplayerData(s) +
           ",\"PVEProgressionData\":" + SerializeProgressionData(s) + "}";
}

void PlayerInfoScript::SaveQF(std::function<void()> blockedSaveComplete) {
    DoSaveQF(std::move(blockedSaveComplete));
}

// Requests made during a write are merged: three calls while one is under way lead to a single
// further write, which carries the state as it is then. Each caller's callback runs after the
// write that includes its changes succeeds.
void PlayerInfoScript::DoSaveQF(std::function<void()> blockedSaveComplete) {
    if (!IsInitialized) {
        // Nothing is sent before the saved state has loaded: a default state must never replace
        // the server's copy. Waiting flows still go on.
        if (blockedSaveComplete) {
            // The callback is passed as a parameter and not captured: a coroutine keeps its
            // parameters in its own frame, while captures would die with this temporary lambda at
            // the first wait.
            StartRoutine([](std::function<void()> done) -> Engine::Routine {
                // Waits a frame so that the callback does not run inside the caller's own call.
                co_await Engine::NextFrame{};
                done();
            }(std::move(blockedSaveComplete)));
        }
        return;
    }
    if (blockedSaveComplete) {
        waiting_.push_back(std::move(blockedSaveComplete));
    }
    if (saveInFlight_) {
        // The text under way was built before this request, so its changes need another write.
        savePending_ = true;
        return;
    }
    SendSave();
}

void PlayerInfoScript::SendSave() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    // A write that cannot go drops its waiters, as a refused one does: kept, they would pile up
    // and run with some later, unrelated write.
    if (!manager || !manager->session) {
        waiting_.clear();
        return;
    }
    if (manager->session->Server().tfServer.IsShortCircuited()) {
        // The session has ended (opened on another device): its state must not be written.
        Engine::Debug::LogWarning("the saved state is not written back: the session has ended");
        waiting_.clear();
        return;
    }
    // The league follows the latest PVP record, and the teams the characters owned now.
    SessionHooks::EnsureInstalled();
    // The hook may be unset or have no league to give; the stored league then stays.
    if (const auto league = lastTournamentLeague ? lastTournamentLeague() : std::nullopt) {
        SaveData.TournamentData["CurrentLeague"] = *league;
    }
    UpdateMultiplayerData(true);
    // Built after the league and team updates above, so that it includes them.
    const std::string text = Serialize();
    Engine::Journey::Log("save client_data " + std::to_string(text.size()));
    saveInFlight_ = true;
    savePending_ = false;
    // Separates the callers this text covers from those who ask while it is under way; the latter
    // gather in waiting_ for the next write.
    sending_ = std::move(waiting_);
    waiting_.clear();
    std::weak_ptr<bool> alive = alive_;
    Multiplayer::Multiplayer::SetClientData(*manager->session, text, [this, alive](OrvCore::ResponseFlag flag) {
        if (alive.expired()) {
            return;
        }
        // Cleared before the callbacks run, so that one asking for a save can start it at once.
        // The list is moved to a local for the same reason, since a new write refills sending_.
        saveInFlight_ = false;
        auto done = std::move(sending_);
        sending_.clear();
        if (flag == OrvCore::ResponseFlag::Success) {
            for (auto& callback : done) {
                callback();
            }
        } else {
            // Not saved, not retried: its waiters are dropped and stay where they are. The next
            // write carries the whole state again.
            Engine::Debug::LogWarning("the saved state was not written back");
        }
        // Checked after a failure as well, so a request made during a refused write still gets its
        // own write.
        if (savePending_) {
            SendSave();
        }
    })->Execute();
}

// The first table that knows the ID decides, in the order currency, weapon, poster, skin, and the
// gacha pools come last. For currencies, weapons and skins -1 means the player has none, and so
// does an ID nothing here knows.
int PlayerInfoScript::GetInventoryCount(std::string_view itemId) const {
    const QFResourceData& resources = SaveData.ResourceData;
    if (CurrencyDataManager::HasInstance() && CurrencyDataManager::Instance().ContainsKey(itemId)) {
        // The balance as stored, without the event boosts of a read.
        const auto& inventory = resources.CurrencyInventory();
        const auto it = inventory.find(std::string(itemId));
        // A currency that was never stored gives -1, while a stored balance of zero gives 0;
        // callers can tell the two apart.
        return it == inventory.end() ? -1 : it->second;
    }
    if (WeaponDataManager::HasInstance() && WeaponDataManager::Instance().ContainsKey(itemId)) {
        // Each owned copy counts: three entries with this weapon ID give 3.
        const auto copies = std::count_if(resources.Weapons.begin(), resources.Weapons.end(),
                                          [&](const auto& owned) { return owned.second && owned.second->WeaponID == itemId; });
        return copies == 0 ? -1 : int(copies);
    }
    if (PosterDataManager::HasInstance()) {
        if (const PosterData* poster = PosterDataManager::Instance().GetData(itemId, true)) {
            // A known poster ends the search here, and its count is returned as it is, without
            // turning a zero into -1.
            return resources.GetPosterCount(poster);
        }
    }
    if (SkinDataManager::HasInstance() && SkinDataManager::Instance().ContainsKey(itemId)) {
        const bool owned = std::any_of(resources.Skins.begin(), resources.Skins.end(),
                                       [&](const SkinData* skin) { return skin && skin->ID() == itemId; });
        return owned ? 1 : -1;
    }
    return RewardKinds::IsGachaPool(itemId) ? 1 : -1;
}

// "Success" means only that the request was started: until the answer arrives, the ID, tracking
// and error fields still hold their earlier values.
std::string PlayerInfoScript::GetAdIDInfo() const {
    if (!bAdIDCallResult) {
        return "Request: Fail\n";
    }
    return "Request: Success\nAdID : " + AdID + "\nTracking : " + (bTrackingEnabled ? "TRUE" : "FALSE") +
           "\nError : " + errorMes;
}

// Builds one "key":value piece without braces or a comma, which the caller has to add. Booleans
// are written as numbers, so the key "a" with true gives "a":1, and a null value gives just the
// key and the colon.
std::string PlayerInfoScript::MakeJS(std::string_view key, const Engine::Json::Value* value) {
    std::string text = "\"" + std::string(key) + "\":";
    if (!value || value->is_null()) {
        return text;
    }
    if (value->is_string()) {
        return text + "\"" + std::string(value->as_string()) + "\"";
    }
    if (value->is_bool()) {
        return text + (value->as_bool() ? "1" : "0");
    }
    return text + Engine::Json::Write(*value);
}

// Stops at the first character that can craft, upgrade, equip or evolve; null entries are passed
// over, and an empty roster gives false.
bool PlayerInfoScript::AnyCharactersActionable() const {
    for (const auto& character : SaveData.ResourceData.Characters) {
        if (character && (character->CanCraftUpgradeOrEquipAnyGear() || character->CanEquipAnyBetterParts() ||
                          character->CanEvo())) {
            return true;
        }
    }
    return false;
}
