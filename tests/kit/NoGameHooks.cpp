// The hooks core declares and the game's composition root defines, as a program without the game
// answers them: the test programs of the UI kit and the server client link these instead of
// src/game/. Each answer is the one core documents for a missing part: no analytics, no resource
// manager or bundles, no session or player, no screen stack, no segmentation, no feature classes
// and no game tables.
#include "core/GameHost.h"
#include "core/analytics/AnalyticsHost.h"
#include "core/RJUtils.h"
#include "core/data/LoadingManager.h"
#include "core/data/MiscParamsHost.h"
#include "core/data/TableHost.h"
#include "core/features/FeatureGateSegmentation.h"
#include "core/features/GameFeatureManager.h"

namespace OrvCore {

namespace {

// No player, no match, no tutorial and no services' settings: every answer is empty.
class NoGameAnalyticsHost final : public AnalyticsHost {
public:
    // Empty braces build the default of the declared return type: false for a bool, 0 for a
    // number, an empty string or vector, and nullopt for an optional. So changing a return type in
    // this class silently changes the answer too.
    bool IsPlayerDataReady() override { return {}; }
    bool HasPlayerInfo() override { return {}; }
    bool HasTutorialController() override { return {}; }
    void SetMirrorProperty(const std::string&, const AnalyticsValue&) override {}
    // The setter above drops its value, so a property reads as nullopt even right after it was
    // set.
    std::optional<AnalyticsValue> MirrorProperty(const std::string&) override { return {}; }
    void ClearMirrorProperty(const std::string&) override {}
    std::string PlayerId() override { return {}; }
    std::string PlayerName() override { return {}; }
    int PlayerRank() override { return {}; }
    int RankXpLevel() override { return {}; }
    int CurrencyAmount(const std::string&) override { return {}; }
    std::vector<std::pair<std::string, int>> OwnedCurrencies() override { return {}; }
    int OwnedCharacterCount() override { return {}; }
    int OwnedPosterCount() override { return {}; }
    int HealthPacks() override { return {}; }
    std::optional<std::string> CurrencyName(const std::string&) override { return {}; }
    std::string Localize(const std::string&) override { return {}; }
    // Stays 0 whatever SetLastFunnelTime was given, since the class has no fields to keep a time
    // in.
    long long LastFunnelTime() override { return {}; }
    void SetLastFunnelTime(long long) override {}
    // Nothing adds up: two calls with 5 for the same name both return 0, not 5 and then 10.
    // Likewise IsExperienced stays false after SetExperience.
    int AccumulateExperience(const std::string&, int) override { return {}; }
    bool IsExperienced(const std::string&) override { return {}; }
    void SetExperience(const std::string&) override {}
    bool IsNewPlayer() override { return {}; }
    std::optional<AnalyticsFaction> PlayerFaction() override { return {}; }
    std::optional<int> FactionMemberRank(const std::string&) override { return {}; }
    std::optional<TournamentEntry> LastActiveTournament() override { return {}; }
    std::optional<TournamentStanding> LastTournamentPlayerData() override { return {}; }
    std::optional<TournamentStanding> LastPvpBattleReward() override { return {}; }
    AnalyticsBattle CurrentBattle() override { return {}; }
    std::optional<AnalyticsQuest> ActiveQuest() override { return {}; }
    int CurrentQuestDifficulty() override { return {}; }
    // The one string in this class that is not empty, so a caller gets a usable difficulty text
    // without a quest.
    std::string GameDifficultyAnalyticsText() override { return "Normal"; }
    bool IsPvpMatch() override { return {}; }
    std::optional<std::string> PvpEntryCostCurrency() override { return {}; }
    std::vector<AnalyticsCharacter> OwnedCharacters() override { return {}; }
    std::string CharacterRowName(const std::string&) override { return {}; }
    std::optional<std::string> GrabBagName(const std::string&) override { return {}; }
    std::optional<int> QuestStarCount(const std::string&) override { return {}; }
    bool IsSurvivorStoryBossQuest(const std::string&) override { return {}; }
    std::vector<StackedScreen> ScreenStackTopFirst() override { return {}; }
    std::string LastPressedName() override { return {}; }
    bool IsFTUEComplete() override { return {}; }
    // For an optional bool the empty braces give nullopt, not an optional holding false: the
    // answer is "unknown", whereas IsFTUEComplete can only say no.
    std::optional<bool> IsAllTutorialComplete() override { return {}; }
    bool IsTutorialBlockComplete(const std::string&) override { return {}; }
    std::optional<std::string> ActiveTutorialStateId() override { return {}; }
    std::optional<TipRow> PopupTip(const std::string&) override { return {}; }
    bool IsLowEndDevice() override { return {}; }
    std::string HiLowResFolderName() override { return {}; }
    bool PushNotificationsEnabled() override { return {}; }
    std::string CurrentSceneName() override { return {}; }
    std::string CurrentScene() override { return {}; }
    std::optional<std::string> CurrentMenuName() override { return {}; }
    std::string ClientReleaseVersion() override { return {}; }
    std::string ClientReleaseVersionCode() override { return {}; }
    std::string BundleIdentifier() override { return {}; }
    AnalyticsKeySet CrashReportingMetaData() override { return {}; }
    std::optional<std::pair<std::string, std::string>> GameServicePlatformId() override { return {}; }
    std::string CountryCode() override { return {}; }
    std::string ServerExternalIp() override { return {}; }
    CloudSettings CloudAnalyticsSettings() override { return {}; }
    AttributionSettings AttributionAnalyticsSettings() override { return {}; }
    std::string SegmentationDeviceToken() override { return {}; }
    void SetSegmentationUserId(const std::string&) override {}
    void SetProfileCustom(const std::string&, const AnalyticsValue&) override {}
    void TrackCustomEvent(const std::string&, const AnalyticsKeySet&) override {}
    void ForceSegmentationUpdate(std::function<void()> done) override {
        // The callback runs before this method returns, so a caller that waits for it goes on at
        // once. The test is needed because calling an empty std::function throws
        // std::bad_function_call.
        if (done) {
            done();
        }
    }
    void TrackSegmentationPayment(bool, const std::string&, int, int, const std::string&, const std::string&,
                                  const std::string&, const std::string&, const std::string&, const std::string&,
                                  const std::string&) override {}
    void TrackSegmentationConnect(const std::string&, const AnalyticsKeySet&) override {}
    SocialUser SocialUserOfSignIn() override { return {}; }
    bool IsGameSegmentationInitialized() override { return {}; }
    std::vector<std::pair<std::string, std::vector<std::string>>> SegmentationOfferGroups() override {
        return {};
    }
    // Preferences do not persist here: a value given to SetDevicePreference is dropped and reads
    // back as an empty string.
    std::string DevicePreference(const std::string&) override { return {}; }
    void SetDevicePreference(const std::string&, const std::string&) override {}
};

// Holds no state, so the order of calls makes no difference and one test cannot affect another
// through it. The methods that take a callback differ: DownloadExpansionFile calls it, while
// FollowLodConfig and ShowBlackFade drop it.
class NoGameHost final : public GameHost {
public:
    void TrackFramerate(const std::string&, float, float, float, int, float) override {}
    void ReportStartupTime(const std::string&, bool, LoadTimerReportType) override {}

    void ApplyFastUIShaderToChildren(Engine::GameObject*) override {}
    void FixPrefabInstance(Engine::Object*) override {}
    bool IsUsingAssetBundles() override { return false; }
    void UnloadQueuedAssetBundles() override {}
    void FixAudioMixers(const std::vector<Engine::GameObject*>&) override {}
    bool HasContentDownloader() override { return false; }
    // Stays at 0, so a loop that polls for progress would not end; HasContentDownloader returning
    // false is the answer to test first.
    float AssetDownloadProgress() override { return 0; }
    // No resource is reported as missing, although FindResource returns null for every name. A
    // caller therefore has to handle the null itself and cannot take this false to mean that the
    // resource will be found.
    bool IsOnDemandResourceMissing(const std::string&) override { return false; }
    std::shared_ptr<Engine::Asset> FindResource(const std::string&) override { return nullptr; }
    void ReapplyLocalizedAssets() override {}
    void ReleaseUnreferencedAssets(const std::string&) override {}

    void StartEarlyManagers() override {}
    // Without the game there is no expansion file to fetch.
    void DownloadExpansionFile(std::function<void(bool, const std::string&)> done) override {
        // Success is reported at once, within the call, so whatever the callback touches must be
        // ready before the download is requested. An empty callback is skipped, as calling it
        // would throw.
        if (done) {
            done(true, "");
        }
    }
    void EnableLocalNotifications() override {}

    // The given callback is neither kept nor called, and the returned std::function is empty: it
    // must be tested before it is called, or it throws std::bad_function_call.
    std::function<void()> FollowLodConfig(std::function<void()>) override { return {}; }
    bool IsHighRezConfig() override { return false; }
    // nullopt says there is no configuration at all, which a caller can tell apart from one whose
    // values are zero.
    std::optional<FrameRateConfig> CurrentFrameRateConfig() override { return std::nullopt; }

    void LockInput() override {}
    void ForceUnlockInput() override {}
    void ReleaseRunForReload() override {}
    void ClearExperimentUserId() override {}
    void ResetConnections() override {}

    // False here, and IsNewPlayer of the analytics host is false as well: without a player neither
    // holds, so one cannot be derived by negating the other.
    bool IsReturningPlayer() override { return false; }
    std::string ServerUrl() override { return {}; }

    void ClearScreenStack(SceneFlowManager::Scene) override {}
    void UnloadWrestlers() override {}
    // The callback is dropped without being called, unlike in DownloadExpansionFile. The false is
    // the only sign a caller gets that work placed in the callback will not run.
    bool ShowBlackFade(std::function<void()>) override { return false; }
    // The result does not echo the argument: locking and unlocking both return false.
    bool SetLoadingScreenLocked(bool) override { return false; }
    MainMenuState GetMainMenuState() override { return MainMenuState::Missing; }
    void JumpToPvPTournament() override {}
    void SetLeagueToOpenOfActiveQuest() override {}
    void JumpToActiveQuestLeague() override {}
    void StartDeepLinkJump() override {}
    // Still false straight after StartDeepLinkJump, which records nothing.
    bool IsDeepLinkJumpActive() override { return false; }
};

// Refuses everything that needs the game, except StreamingAssetsPath, which passes its argument to
// RJUtils and so gives a real path.
class NoGameTableHost final : public TableHost {
public:
    bool UsesZipBlueprints() override { return false; }
    // nullopt means there is no blueprint of that name, which differs from a blueprint whose text
    // is empty.
    std::optional<std::string> ReadBlueprintText(const std::string&) override { return std::nullopt; }
    void ReleaseBlueprints() override {}
    // The packed copy, as the game finds it without a session of its own.
    std::string StreamingAssetsPath(const std::string& path) override { return RJUtils::GetStreamingAssetsFile(path); }
    // The message is not shown and the callback is neither kept nor called, so a caller cannot
    // count on a confirmation arriving after the false.
    bool ShowMessage(const std::string&, const std::string&, std::function<void()>, const std::string&) override {
        return false;
    }
    bool ReloadGame() override { return false; }
    void SetStepProgression(const std::string&, bool) override {}
};

// The lookups find nothing, and a null pointer stands for "not found". GemTypeIndex alone computes
// its answer from its argument.
class NoGameMiscParamsHost final : public MiscParamsHost {
public:
    std::vector<IDataManager*> Dependencies() override { return {}; }
    StoreData* FindStoreItem(const std::string&) override { return nullptr; }
    StoreData* SmallestHardCurrencyConversion(const std::string&) override { return nullptr; }
    std::vector<std::string> CurrencyIds() override { return {}; }
    // Null rather than an empty list, so the result must be checked before it is dereferenced.
    std::shared_ptr<ItemDataStrings> ReadItemList(const LoadableDataCore*, const std::string&) override {
        return nullptr;
    }
    bool HasTutorialBlock(const std::string&) override { return false; }
    // The colour order of the per-colour lists does not depend on the game: the same as the
    // game's sprite holder.
    int GemTypeIndex(GemType gem) override {
        // The positions are spelled out instead of cast from the enum, so reordering GemType does
        // not move them: Green gives 3 wherever it is declared. Changing a number here would make
        // a per-colour list read another colour's entry.
        switch (gem) {
        case GemType::Black: return 0;
        case GemType::Red: return 1;
        case GemType::Blue: return 2;
        case GemType::Green: return 3;
        case GemType::Yellow: return 4;
        case GemType::Purple: return 5;
        case GemType::Loot: return 6;
        // Every gem type not named above shares index 7, so results run from 0 to 7 and a list
        // indexed by them needs eight entries to cover them all. A newly added gem type lands here
        // too, until it gets a case of its own.
        default: return 7;
        }
    }
    int PlayerRankLevel() override { return 0; }
};

// Not ready, and each feature asked for is inactive, whatever its name; the list of gates is empty
// to match.
class NoSegmentation final : public FeatureGateSegmentation {
public:
    bool IsReady() override { return false; }
    bool IsFeatureActive(std::string_view) override { return false; }
    const std::vector<std::string>& FeatureGates() override {
        // The method returns a reference, so the vector has to outlive the call. A plain local
        // would leave the caller with a dangling reference; the static is built once and shared by
        // later calls.
        static const std::vector<std::string> none;
        return none;
    }
};

} // namespace

// Defined outside the unnamed namespace so that core's calls link to it, while the class stays
// private to this source. Linking this together with another definition of the same function would
// fail with a duplicate symbol.
GameHost& GetGameHost() {
    // Built on the first call, so it is also ready for code that runs during the initialisation of
    // other static objects. Later calls return the same object.
    static NoGameHost host;
    return host;
}

TableHost& GetTableHost() {
    static NoGameTableHost host;
    return host;
}

MiscParamsHost& GetMiscParamsHost() {
    static NoGameMiscParamsHost host;
    return host;
}

AnalyticsHost& GameAnalyticsHost() {
    static NoGameAnalyticsHost host;
    return host;
}

FeatureGateSegmentation& GetFeatureGateSegmentation() {
    static NoSegmentation segmentation;
    return segmentation;
}

// No game tables: only the feature-gate table core adds itself.
void LoadingManager::InitDataManagers() {}

} // namespace OrvCore

namespace Orv::GameFeatures {

// No feature classes.
std::vector<GameFeatureManager::Factory> GameFeatureManager::GameFeatureClasses() {
    // With an empty list the manager gets no factory from here, so no feature object can be
    // created through one.
    return {};
}

} // namespace Orv::GameFeatures
