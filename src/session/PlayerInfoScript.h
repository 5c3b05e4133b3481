// The holder of the player's saved state: the five sections of the saved-state document, read
// once at start-up (or made new for a new player) and written back whole as "client_data". The
// sections keep every member they were read with, so a write-back loses nothing this client does
// not know yet.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/GameStateData.h"
#include "core/Singleton.h"
#include "engine/objects/Routine.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFMultiplayerData.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/player/QFPlayerData.h"

struct PlayerSaveData {
    static constexpr int PLAYERINFO_VERSION = 1;
    int version = PLAYERINFO_VERSION;
    // Absent until the saved state has loaded.
    std::unique_ptr<QFPlayerData> PlayerData;
    QFResourceData ResourceData;
    Engine::Json::Object TournamentData;
    QFMultiplayerData MultiplayerData;
    QFPVEProgressionData PVEProgressionData;

    // Reads the five sections of a document's root; false (nothing changed, the reason logged)
    // when a section is missing or of the wrong form, a member its reader requires is missing, or
    // the player section holds what its reader cannot take in (QFPlayerData::RefusalOf). The
    // player and PVP sections otherwise read whatever they can and keep the rest.
    bool LoadFromDict(const Engine::Json::Object& root);
    // Reads the keys the server owns from its "player_data" object: the player's ids, name, ban
    // and advert time, then the part cache's capacity (default: the cache table's limit).
    void LoadFromDict_New(const Engine::Json::Object& playerData);
};
using QFSaveData = PlayerSaveData;

class PlayerInfoScript : public OrvCore::Singleton<PlayerInfoScript> {
public:
    static constexpr const char* LAST_USER_FILE = "lastUserName";
    static constexpr const char* LAST_SEEN_TIME_PREFIX = "LastSeen_";
    // The generic Fight Card ticket currency.
    static constexpr const char* fightCardGenericTicketID = "FightCardGenericTicket";

    PlayerSaveData SaveData;
    // The match context: team slots and match mode.
    GameStateData StateData;
    // The social portrait (LoadingFacebookPortrait, FacebookPortrait, OnFacebookLogin and
    // LoadPortraitCallback) is held by QFFacebookManager: the portrait cache it asks lives in the
    // social services, above this layer.
    // The platform-id wait has ended.
    bool PlatformIDReady = false;
    bool LoginAttempted = false;
    // The advertising-id request has been answered (or refused), with what it answered.
    bool AdIDReady = false;
    bool bAdIDCallResult = false;
    bool bTrackingEnabled = false;
    std::string errorMes;
    // The saved state has loaded; write-back is enabled only when true.
    bool IsInitialized = false;
    std::string AdID;

    void Awake() override;
    void Start() override;

    // The player's current rank level; 0 while no player data has loaded.
    int GetRankLevel() const {
        return SaveData.PlayerData ? SaveData.PlayerData->RankXpLevelData.mCurrentLevel : 0;
    }

    // Starts the login once: the device id, the social alias, the platform id, the advertising id.
    void DoLogin();

    // The pre-login waits, both started when the holder starts. The platform-id wait ends after a
    // limit of frames (twice the target frame rate) unless a platform sign-in is in progress, at
    // once when the segmentation user id is known; a sign-in that never answers holds it for at
    // most PLATFORM_ID_WAIT_BOUND_SECONDS of real time.
    static constexpr double PLATFORM_ID_WAIT_BOUND_SECONDS = 15.0;
    void StartAdIDRequest();
    void StartPlatformIDWait();
    bool IsAdIDReady() const { return AdIDReady; }
    // What the advertising-id request answered, line by line, for diagnostics.
    std::string GetAdIDInfo() const;
    // One JSON member as text, "key":value: nothing after the colon for no value, a text in
    // quotes as it stands, a flag as 1 or 0, anything else in its JSON form.
    static std::string MakeJS(std::string_view key, const Engine::Json::Value* value);
    bool IsStartupPlatformIDReady() const { return PlatformIDReady; }

    // The start-up session has reached READY.
    bool IsReady() const;
    // Marks the saved state loaded: write-back is on from now.
    void AddNewPlayerInfo() { IsInitialized = true; }
    // Re-points both PVP teams at the characters owned now (nothing with formations on).
    void UpdateMultiplayerData(bool allowServerUpdate);

    // The first read step of the fetch reply: its "player_data" object (out, none when absent),
    // whose "RankXP", "GcID" and "GpsID" go to the live player section, and the document text of
    // its "client_data" (none when absent or not a text).
    static std::optional<std::string>
    GetClientDataFromDict(const Engine::Json::Object& reply,
                          const Engine::Json::Object** playerData = nullptr);
    // Reads a document into the live state: its "PlayerInfoVersion" (default 1, given back in
    // readVersion), then the five sections when the version is above 0. False when the text is
    // not a JSON object or the sections could not be read.
    bool Deserialize(const std::string& text, long long* readVersion = nullptr);
    // Reads the server-owned keys of the "player_data" object into the live state.
    void Deserialize(const Engine::Json::Object& playerData);

    // The document of a new player whose name is the server's player id.
    static std::string NewSaveDocument(const std::string& playerId);
    // Turns a fresh container into a new player's state.
    static void InitNewSaveFile(PlayerSaveData& save);
    // Reads the fetch reply into the live state and attaches the rank table; false when the reply
    // has no document or it could not be read, and then write-back stays disabled.
    static bool Load(const Engine::Json::Object& reply);
    // The document of the live state (or of save): five sections, in order, no white space.
    std::string Serialize(const PlayerSaveData* save = nullptr) const;
    static std::string SerializeSave(const PlayerSaveData& save);
    // One section's JSON text each, as the document holds it.
    static std::string SerializePlayer(const PlayerSaveData& save);
    static std::string SerializeResourceData(const PlayerSaveData& save);
    static std::string SerializeTournamentData(const PlayerSaveData& save);
    static std::string SerializeMultiplayerData(const PlayerSaveData& save);
    static std::string SerializeProgressionData(const PlayerSaveData& save);
    // The "ResourceData" section: the health-pack time, the roster sort and the skins.
    static void SaveResourceToDict(Engine::Json::Object& table, const QFResourceData& resources) {
        table = resources.SaveToDict();
    }
    // The "PVEProgressionData" section of the campaign progress.
    static void SaveProgressionToDict(Engine::Json::Object& table, const QFPVEProgressionData& progression) {
        progression.SaveToDict(table);
    }
    // The "PlayerData" section of playerData, in its member order.
    static void SavePlayerToDict(Engine::Json::Object& table, const QFPlayerData& playerData) {
        playerData.SaveToDict(table);
    }
    // "Wrestlers": every owned character's record, and "Posters": [{"ID", "Count"}]. The document
    // writer uses neither: the server owns characters and posters, and a save carries no copy.
    static void SaveWrestlersToDict(Engine::Json::Object& table, const QFResourceData& resources);
    static void SavePostersToDict(Engine::Json::Object& table, const QFResourceData& resources);

    // Writes the live state back when it has loaded; the callback runs once the server has it
    // (one frame later when nothing was sent), and never when the write fails. One write is in
    // flight at a time: requests that come meanwhile are sent as one, with the state as it is
    // when it leaves. Several writes in flight could land out of order, and an older snapshot
    // arriving last would replace the newer one on the server.
    void SaveQF(std::function<void()> blockedSaveComplete = nullptr);
    // The write-back itself, for callers that run after start-up (the popup tips). A state that
    // has not loaded is still never sent: it would replace the server's copy with defaults.
    void DoSaveQF(std::function<void()> blockedSaveComplete = nullptr);
    void SaveQFForTutorialBlockComplete(std::function<void()> blockedSaveComplete = nullptr) {
        SaveQF(std::move(blockedSaveComplete));
    }
    bool IsSaveInFlight() const { return saveInFlight_; }
    // Callers of saves not yet sent.
    std::size_t SavesWaiting() const { return waiting_.size(); }

    // Device setting: the analytics attributes must be sent again once start-up completes.
    static constexpr const char* DO_ANALYTICS_REPOPULATE = "orv_repopulate_analytics";
    static bool LoadAnalyticsRepopulate();
    static void SaveAnalyticsRepopulate(bool repopulate);

    // When the player last looked at the thing of that id: the device setting "LastSeen_" + id,
    // written as "MM/dd/yyyy HH:mm:ss tt" on the server clock; the minimum date when absent.
    static Engine::DateTime GetLastSeenTime(const std::string& id);
    static void LogLastSeenTime(const std::string& id);

    static std::optional<std::string> LoadPlayerName();
    static std::string GenerateNewPlayerName();
    static void SavePlayerName(const std::string& name);
    // Forgets the device's login identity (the setting and the legacy file): the next start logs
    // in as a new player.
    static void ResetPlayerName();
    void DeleteSaveData() { ResetPlayerName(); }
    // The reply's "syndicate_data" object, or none.
    static const Engine::Json::Object* GetAllianceDataFromDict(const Engine::Json::Object& reply);

    // The league of the player's last PVP record on the bus, or none before one arrived. The
    // PVP records belong to their feature; the game fills this.
    static inline std::function<std::optional<std::string>()> lastTournamentLeague;

    // The countdown text of a number of seconds with the localised unit abbreviations: days and
    // hours from one day up, else hours and minutes, else minutes and seconds ("2d 05h"). The
    // rule is OrvCore::BuildSeasonDaysString; this name stays for the callers of the player.
    static std::string BuildSeasonDaysString(int seconds);
    // Whether an owned character can craft, upgrade or equip gear, equip better parts or evolve a
    // part; false without a saved state or characters.
    bool AnyCharactersActionable() const;
    // How many of an item the player owns, whatever its kind (a currency's stored balance, copies
    // of a part, a poster's count, a skin, a loot pool); -1 when unknown or not owned.
    int GetInventoryCount(std::string_view itemId) const;
    static std::string BuildTimerString(int seconds);
    static std::string BuildTimerString2(int seconds);
    static std::string BuildTimerStringForHealthPack(int seconds);
    static std::string BuildTimerStringForDailyGacha(int seconds);

private:
    Engine::Routine PlatformIDWait();
    void SendSave();
    bool saveInFlight_ = false;
    bool savePending_ = false;
    std::vector<std::function<void()>> waiting_;
    std::vector<std::function<void()>> sending_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
