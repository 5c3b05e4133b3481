// What analytics asks of the game's subsystems above core/: the player's saved state and its
// property mirror, the tutorial, the match under way, the segmentation service, the server
// client's facts and the settings of the outside services. core/ cannot name those subsystems;
// the composition root (src/game/) implements this once, and tests may put a fake in its place.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsKeySet.h"
#include "core/analytics/AnalyticsRecords.h"
#include "engine/util/JsonFwd.h"

namespace OrvCore {

class AnalyticsHost {
public:
    virtual ~AnalyticsHost() = default;

    // ---- readiness and the saved property mirror ------------------------------------------------
    // The session manager exists and is enabled, the saved-state holder and the tutorial
    // controller exist, and the player's data is ready.
    virtual bool IsPlayerDataReady() = 0;
    virtual bool HasPlayerInfo() = 0;
    virtual bool HasTutorialController() = 0;
    // The analytics properties kept in the player's profile (saved with it).
    virtual void SetMirrorProperty(const std::string& name, const AnalyticsValue& value) = 0;
    virtual std::optional<AnalyticsValue> MirrorProperty(const std::string& name) = 0;
    virtual void ClearMirrorProperty(const std::string& name) = 0;

    // ---- the player -----------------------------------------------------------------------------
    virtual std::string PlayerId() = 0;
    virtual std::string PlayerName() = 0;
    virtual int PlayerRank() = 0;
    // The current level of the player's rank-XP data; 0 without one.
    virtual int RankXpLevel() = 0;
    virtual int CurrencyAmount(const std::string& currencyId) = 0;
    // The currencies the player holds, in the inventory's order, with their amounts.
    virtual std::vector<std::pair<std::string, int>> OwnedCurrencies() = 0;
    virtual int OwnedCharacterCount() = 0;
    virtual int OwnedPosterCount() = 0;
    virtual int HealthPacks() = 0;
    // The unlocalised name of a currency row; none when the table has no such row.
    virtual std::optional<std::string> CurrencyName(const std::string& currencyId) = 0;
    virtual std::string Localize(const std::string& key) = 0;
    // Unix seconds of the profile's last tutorial funnel step, else of its creation.
    virtual long long LastFunnelTime() = 0;
    virtual void SetLastFunnelTime(long long unixSeconds) = 0;
    // The profile's counters and once-only marks (experience keys).
    virtual int AccumulateExperience(const std::string& key, int value) = 0;
    virtual bool IsExperienced(const std::string& key) = 0;
    virtual void SetExperience(const std::string& key) = 0;
    // Whether the start-up session's player is new.
    virtual bool IsNewPlayer() = 0;

    // The player's faction; none without one (or without a faction manager).
    virtual std::optional<AnalyticsFaction> PlayerFaction() = 0;
    // The faction rank of the member of the player's faction with that name (from the member's
    // permission row); none without such a member or row.
    virtual std::optional<int> FactionMemberRank(const std::string& memberName) = 0;

    struct TournamentEntry {
        std::string tournamentId;
        std::string seasonId;
    };
    // The last active tournament entry of the server client.
    virtual std::optional<TournamentEntry> LastActiveTournament() = 0;
    struct TournamentStanding {
        int rankPoints = 0;
        int fame = 0;
        int currentRank = 0;
    };
    // The last tournament player data of the server client.
    virtual std::optional<TournamentStanding> LastTournamentPlayerData() = 0;
    // The last player-versus-player battle reward (rank points, fame points).
    virtual std::optional<TournamentStanding> LastPvpBattleReward() = 0;

    // ---- the match and the roster --------------------------------------------------------------
    // The match being set up or played, with both sides' characters.
    virtual AnalyticsBattle CurrentBattle() = 0;
    // The quest active now; none without one.
    virtual std::optional<AnalyticsQuest> ActiveQuest() = 0;
    virtual int CurrentQuestDifficulty() = 0;
    // The player section's name for the difficulty of the quest active now ("Normal" without one).
    virtual std::string GameDifficultyAnalyticsText() = 0;
    virtual bool IsPvpMatch() = 0;
    // The currency of the last active tournament entry's entry cost; none without one.
    virtual std::optional<std::string> PvpEntryCostCurrency() = 0;
    // The owned characters in roster order.
    virtual std::vector<AnalyticsCharacter> OwnedCharacters() = 0;
    // The name of the character row; empty when the table has none.
    virtual std::string CharacterRowName(const std::string& id) = 0;
    // The display name of the grab-bag row; none without one.
    virtual std::optional<std::string> GrabBagName(const std::string& bagId) = 0;

    // The star count of the quest at difficulty 0 in the player's campaign progress; none when
    // the quest is not known.
    virtual std::optional<int> QuestStarCount(const std::string& questId) = 0;
    // Whether the quest (at difficulty 0) is a boss quest of a league whose quest line is the
    // characters' (survivor) stories.
    virtual bool IsSurvivorStoryBossQuest(const std::string& questId) = 0;

    // ---- the screens ----------------------------------------------------------------------------
    struct StackedScreen {
        std::string shortName;
        bool isPopup = false;
    };
    // The screen stack, top first.
    virtual std::vector<StackedScreen> ScreenStackTopFirst() = 0;
    // The name of the element last pressed, empty when none.
    virtual std::string LastPressedName() = 0;

    // ---- the tutorial ---------------------------------------------------------------------------
    virtual bool IsFTUEComplete() = 0;
    // None when there is no tutorial controller.
    virtual std::optional<bool> IsAllTutorialComplete() = 0;
    virtual bool IsTutorialBlockComplete(const std::string& blockId) = 0;
    // The active tutorial state's id; none while no state is active.
    virtual std::optional<std::string> ActiveTutorialStateId() = 0;
    struct TipRow {
        std::string tipCode;
        std::string description;
    };
    virtual std::optional<TipRow> PopupTip(const std::string& tipId) = 0;

    // ---- the device and the build ---------------------------------------------------------------
    virtual bool IsLowEndDevice() = 0;
    virtual std::string HiLowResFolderName() = 0;
    virtual bool PushNotificationsEnabled() = 0;
    // The loaded level's name ("FrontEndScene").
    virtual std::string CurrentSceneName() = 0;
    // The scene flow's current scene by its enumeration name ("FrontEnd", "Loading").
    virtual std::string CurrentScene() = 0;
    // The bottom menu's current menu while the front end is current; none otherwise.
    virtual std::optional<std::string> CurrentMenuName() = 0;
    virtual std::string ClientReleaseVersion() = 0;
    virtual std::string ClientReleaseVersionCode() = 0;
    virtual std::string BundleIdentifier() = 0;
    // The crash reporter's user metadata: "player_id", "game_username", "device_id", "variant_id",
    // "server_env", "blueprint_version".
    virtual AnalyticsKeySet CrashReportingMetaData() = 0;

    // The game service's platform id and alias; none without the game's game-service manager.
    virtual std::optional<std::pair<std::string, std::string>> GameServicePlatformId() = 0;

    // ---- the server client ----------------------------------------------------------------------
    // The login reply's country code ("-" until one arrives) and the stored external address.
    virtual std::string CountryCode() = 0;
    virtual std::string ServerExternalIp() = 0;

    // ---- the outside services' settings (secrets of the build: never logged) --------------------
    struct CloudSettings {
        std::string identityPoolId;
        std::string appId;
        // Where the cloud kit posts its event batches.
        std::string eventsUrl;
        // The address-echo endpoint the public address is asked of.
        std::string ipCheckUrl;
    };
    virtual CloudSettings CloudAnalyticsSettings() = 0;
    struct AttributionSettings {
        std::string appToken;
        std::vector<long long> appSecret;
        // Milestone event name -> event token.
        std::vector<std::pair<std::string, std::string>> eventTokens;
    };
    virtual AttributionSettings AttributionAnalyticsSettings() = 0;

    // ---- the segmentation service ---------------------------------------------------------------
    virtual std::string SegmentationDeviceToken() = 0;
    virtual void SetSegmentationUserId(const std::string& userId) = 0;
    virtual void SetProfileCustom(const std::string& name, const AnalyticsValue& value) = 0;
    virtual void TrackCustomEvent(const std::string& name, const AnalyticsKeySet& parameters) = 0;
    // Asks for a forced refresh of the segmentation variables; done runs when it completes (never
    // when the service does not take the request).
    virtual void ForceSegmentationUpdate(std::function<void()> done) = 0;
    virtual void TrackSegmentationPayment(bool success, const std::string& error, int amountLocal, int amountUs,
                                          const std::string& localCurrencyName, const std::string& special,
                                          const std::string& specialId, const std::string& storeSku,
                                          const std::string& gameSku, const std::string& paymentId,
                                          const std::string& context) = 0;
    virtual void TrackSegmentationConnect(const std::string& connection, const AnalyticsKeySet& parameters) = 0;
    struct SocialUser {
        std::string id;
        std::string name;
        std::string email;
    };
    // The social sign-in's stored user.
    virtual SocialUser SocialUserOfSignIn() = 0;
    // Whether the game segmentation manager's tables and variables are in place, and its offer
    // groups (variable name, offer ids) in map order.
    virtual bool IsGameSegmentationInitialized() = 0;
    virtual std::vector<std::pair<std::string, std::vector<std::string>>> SegmentationOfferGroups() = 0;
    // The device preferences that remember the offer attributes across runs.
    virtual std::string DevicePreference(const std::string& key) = 0;
    virtual void SetDevicePreference(const std::string& key, const std::string& value) = 0;
};

// The host in use: the one a test installed, else the game's.
AnalyticsHost& GetAnalyticsHost();
// The game's host, defined by the composition root.
AnalyticsHost& GameAnalyticsHost();

// Puts a host in place of the game's while it lives (tests).
class ScopedAnalyticsHost {
public:
    explicit ScopedAnalyticsHost(AnalyticsHost& host);
    ~ScopedAnalyticsHost();
    ScopedAnalyticsHost(const ScopedAnalyticsHost&) = delete;
    ScopedAnalyticsHost& operator=(const ScopedAnalyticsHost&) = delete;

private:
    AnalyticsHost* previous_;
};

} // namespace OrvCore
