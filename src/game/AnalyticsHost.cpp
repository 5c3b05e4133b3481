// core/analytics' host in the game: the player's saved state and property mirror, the tutorial,
// the match under way, the segmentation service, the server client and the services' settings.
#include "core/analytics/AnalyticsHost.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "battle/model/GameStateData.h"
#include "campaign/rewards/QFBattleReward.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/OrvLODConfigManager.h"
#include "content/OrvLODManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "core/OrvCSUtils.h"
#include "core/OrvSceneManager.h"
#include "core/SceneFlowManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Find.h"
#include "engine/objects/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Enum.h"
#include "engine/util/Json.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionMessages.h"
#include "factions/FactionPermissionsDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "modes/tips/PopupTipsDataManager.h"
#include "navigation/BottomMenuController.h"
#include "roster/racers/RacingCharacterItem.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "services/gameservice/QFGameCenterManager.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "services/segmentation/OrvSegmentationManager.h"
#include "services/social/OrvFacebookManager.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyMessages.h"
#include "teams/MatchMessages.h"
#include "tutorial/TutorialController.h"
#include "ui/input/OrvTouchInputModule.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/screens/UIManager.h"

namespace OrvCore {

namespace {

// Gives the saved player data, or null when there is no PlayerInfoScript or it holds no
// PlayerData. The pointer is borrowed from the save data, so use it within the call and do not
// store it.
QFPlayerData* Profile() {
    if (!PlayerInfoScript::HasInstance()) {
        return nullptr;
    }
    return PlayerInfoScript::Instance()->SaveData.PlayerData.get();
}

using Economy::Resources;

// Points into the PlayerInfoScript singleton, so it is non-null whenever that exists, even with no
// match under way. A non-null result says nothing about an active quest.
GameStateData* StateData() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->StateData : nullptr;
}

// A null quest becomes nullopt, so callers can pass CurrentActiveQuest() unchecked. The difficulty
// is the caller's, taken from the match state and not from the quest row.
std::optional<AnalyticsQuest> QuestFacts(const QuestData* quest, int difficulty) {
    if (!quest) {
        return std::nullopt;
    }
    AnalyticsQuest q;
    q.id = quest->ID();
    q.difficulty = difficulty;
    q.missionNumber = quest->LevelNo();
    // A quest without a league leaves both league flags at their defaults.
    if (const LeagueData* league = quest->League()) {
        q.limitedTimeLeague = league->LimitedTimeLeague();
        q.fightCardLeague = league->IsFightCard;
    }
    return q;
}

// withHealth: the current HP too, which regenerates (and so may change the character) as it is read;
// only a match's sides report it.
AnalyticsCharacter CharacterFacts(CharacterItem& c, bool withHealth) {
    AnalyticsCharacter a;
    a.id = c.ID;
    a.groupId = c.SSGroupID;
    a.level = c.Level;
    a.gearLevel = c.GearLevel;
    a.talent = c.Talent;
    // Without a Form the name, rarity and class fields keep their defaults. The class is reported
    // twice under two names, so mainGemType and className must stay equal.
    if (c.Form) {
        a.name = c.Form->Name();
        a.rarity = c.Form->Rarity();
        a.mainGemType = Engine::EnumToString(c.Form->GetCharacterClass());
        a.className = a.mainGemType;
    }
    if (withHealth) {
        a.currentHp = c.CalculateCurrentHP();
    }
    // An empty slot is stored as nullopt and not skipped, so the index in parts is the slot: {A,
    // empty, B} gives three entries with B still at index 2.
    for (const auto& part : c.WeaponSet) {
        if (part) {
            a.parts.push_back(AnalyticsCharacter::Part{part->WeaponID, part->VariantNo, part->Level()});
        } else {
            a.parts.push_back(std::nullopt);
        }
    }
    // Reads stat indices 0 to 6, so stats needs room for seven values.
    for (int i = 0; i < 7; ++i) {
        a.stats[i] = c.GetStat(i);
    }
    // Only a racer fills these values; the racing flag tells a reader whether they mean anything.
    if (auto* racer = dynamic_cast<RacingCharacterItem*>(&c)) {
        a.racing = true;
        a.ovr = racer->GetOverallRating();
        a.power = racer->Power();
        a.acceleration = racer->Acceleration();
        a.drift = racer->Drift();
        a.jump = racer->Jump();
        a.control = racer->Control();
    }
    return a;
}

// Works on any list whose elements test and dereference like pointers to a CharacterItem. It asks
// for the health, so building a side can change the live characters.
template <class List>
std::vector<std::optional<AnalyticsCharacter>> SideFacts(const List& list) {
    std::vector<std::optional<AnalyticsCharacter>> side;
    for (const auto& c : list) {
        side.push_back(c ? std::optional<AnalyticsCharacter>(CharacterFacts(*c, true)) : std::nullopt);
    }
    // Trailing empty slots of a fixed team are no characters of the side.
    while (!side.empty() && !side.back()) {
        // {A, none, B, none} becomes {A, none, B}. The inner gap stays, so positions still match
        // the team's slots, and a side with no characters ends up empty.
        side.pop_back();
    }
    return side;
}

// Answers each query from the game's singletons at the moment of the call. It has no fields of its
// own, so nothing is cached here and two calls can differ. Where a singleton or its data is
// missing, the methods mostly fall back to an empty value, zero, false or nullopt, which lets
// analytics ask early in start-up.
class GameAnalyticsHostImpl final : public AnalyticsHost {
public:
    // The three singletons must exist before any is asked for its state. After that the session
    // has to be enabled and the player info both ready and initialised; one of these alone is not
    // enough.
    bool IsPlayerDataReady() override {
        if (!SessionManager::HasInstance() || !PlayerInfoScript::HasInstance() || !TutorialController::HasInstance()) {
            return false;
        }
        SessionManager* session = SessionManager::Instance();
        return session->enabled() && PlayerInfoScript::Instance()->IsReady() &&
               PlayerInfoScript::Instance()->IsInitialized;
    }
    bool HasPlayerInfo() override { return PlayerInfoScript::HasInstance(); }
    bool HasTutorialController() override { return TutorialController::HasInstance(); }

    void SetMirrorProperty(const std::string& name, const AnalyticsValue& value) override {
        // Without a profile the value is dropped, not queued; a caller that needs it must set it
        // again later.
        if (QFPlayerData* p = Profile()) {
            p->SetAnalyticsProperty(name, value.ToJson());
        }
    }
    std::optional<AnalyticsValue> MirrorProperty(const std::string& name) override {
        QFPlayerData* p = Profile();
        Engine::Json::Value value;
        // The null test comes first, so the lookup is not made without a profile, and value is
        // used only after the lookup reported success.
        if (!p || !p->TryGetAnalyticsProperty(name, value)) {
            return std::nullopt;
        }
        return AnalyticsValue::FromJson(value);
    }
    void ClearMirrorProperty(const std::string& name) override {
        if (QFPlayerData* p = Profile()) {
            p->ClearAnalyticsProperty(name);
        }
    }

    // An empty result can mean that no profile is loaded, not just that the ID is empty.
    // PlayerName and PlayerRank fall back in the same way.
    std::string PlayerId() override {
        const QFPlayerData* p = Profile();
        return p ? p->ID : std::string();
    }
    std::string PlayerName() override {
        const QFPlayerData* p = Profile();
        return p ? p->Name : std::string();
    }
    int PlayerRank() override {
        const QFPlayerData* p = Profile();
        return p ? p->GetPlayerRank() : 0;
    }
    // Comes from the player info's rank level, while PlayerRank asks the profile; the two are
    // separate figures and not interchangeable.
    int RankXpLevel() override { return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->GetRankLevel() : 0; }
    int CurrencyAmount(const std::string& currencyId) override {
        const QFResourceData* r = Resources();
        return r ? r->GetCurrencyAmount(currencyId) : 0;
    }
    std::vector<std::pair<std::string, int>> OwnedCurrencies() override {
        std::vector<std::pair<std::string, int>> out;
        if (const QFResourceData* r = Resources()) {
            for (const auto& [id, amount] : r->CurrencyInventory()) {
                out.emplace_back(id, amount);
            }
        }
        // The inventory is a hash map: a stable order for the reports.
        std::sort(out.begin(), out.end());
        return out;
    }
    int OwnedCharacterCount() override {
        const QFResourceData* r = Resources();
        return r ? static_cast<int>(r->Characters.size()) : 0;
    }
    // Adds up the copies, not the kinds: 2 of one poster and 3 of another count as 5.
    int OwnedPosterCount() override {
        const QFResourceData* r = Resources();
        int total = 0;
        if (r) {
            for (const auto& [poster, count] : r->Posters) {
                total += count;
            }
        }
        return total;
    }
    int HealthPacks() override { return CurrencyAmount("HealthPack"); }
    // Gives the unlocalised name, so reports do not vary with the player's language. A table that
    // is not there and an unknown ID both give nullopt.
    std::optional<std::string> CurrencyName(const std::string& currencyId) override {
        if (!CurrencyDataManager::HasInstance()) {
            return std::nullopt;
        }
        const CurrencyData* row = CurrencyDataManager::Instance().GetData(currencyId, true);
        return row ? std::optional<std::string>(row->CurrencyNameUnlocalized()) : std::nullopt;
    }
    std::string Localize(const std::string& key) override { return OrvLocalization::Get(key); }
    // Until a completion time is stored, the account's creation time serves as the start. With
    // CreatedAt 1000 and FTECompleteAt 0 this gives 1000; after SetLastFunnelTime(1500) it gives
    // 1500.
    long long LastFunnelTime() override {
        const QFPlayerData* p = Profile();
        if (!p) {
            return 0;
        }
        return p->FTECompleteAt > 0 ? p->FTECompleteAt : p->CreatedAt;
    }
    // Writes the same field that LastFunnelTime prefers. A value of 0 or less makes that method
    // fall back to the creation time again.
    void SetLastFunnelTime(long long unixSeconds) override {
        if (QFPlayerData* p = Profile()) {
            p->FTECompleteAt = unixSeconds;
        }
    }
    // Without a profile nothing is accumulated and the value passed in comes back as the result.
    int AccumulateExperience(const std::string& key, int value) override {
        QFPlayerData* p = Profile();
        return p ? p->AccumulateExperience(key, value) : value;
    }
    bool IsExperienced(const std::string& key) override {
        const QFPlayerData* p = Profile();
        return p && p->IsExperienced(key);
    }
    void SetExperience(const std::string& key) override {
        if (QFPlayerData* p = Profile()) {
            p->SetExperience(key);
        }
    }
    // The session and its player are tested in turn before isNew is read. A player who is not
    // known yet counts as not new.
    bool IsNewPlayer() override {
        if (!SessionManager::HasInstance()) {
            return false;
        }
        const SessionManager* manager = SessionManager::Instance();
        return manager->session && manager->session->player && manager->session->player->isNew;
    }

    std::optional<AnalyticsFaction> PlayerFaction() override {
        const std::shared_ptr<AllianceData>& mine = AllianceManager::Instance().PlayerAlliance;
        if (!mine) {
            return std::nullopt;
        }
        return FactionForAnalytics(*mine);
    }
    std::optional<int> FactionMemberRank(const std::string& memberName) override {
        const AllianceManager& factions = AllianceManager::Instance();
        const std::shared_ptr<AllianceData>& mine = factions.PlayerAlliance;
        // The member cache holds members of factions the player only looked at too.
        const std::shared_ptr<AllianceUserData> member = factions.GetAllianceUserDataByName(memberName);
        // Both pointers are tested before the search dereferences them. Someone who is cached but
        // not in the player's own faction gives nullopt, the same as an unknown name.
        if (!mine || !member ||
            std::find(mine->MemberIds.begin(), mine->MemberIds.end(), member->Id) == mine->MemberIds.end()) {
            return std::nullopt;
        }
        // A member without a permissions row has no rank to report, which differs from rank 0.
        const FactionPermissionData* row = FactionPermissionsDataManager::GetMemberPermissions(member.get());
        return row ? std::optional<int>(row->FactionRank) : std::nullopt;
    }

    std::optional<TournamentEntry> LastActiveTournament() override {
        if (!KQMultiplayer::HasInstance()) {
            return std::nullopt;
        }
        // Held by reference, so the entry is read in place; the two IDs are then copied into the
        // result and stay valid if the entry is replaced.
        const auto& entry = KQMultiplayer::Instance()->lastActiveTournamentEntry;
        if (!entry) {
            return std::nullopt;
        }
        TournamentEntry t;
        t.tournamentId = entry->TournamentID;
        t.seasonId = entry->SeasonID;
        return t;
    }
    std::optional<TournamentStanding> LastTournamentPlayerData() override {
        const auto& data = KQMultiplayer::lastTournamentPlayerData;
        if (!data) {
            return std::nullopt;
        }
        return TournamentStanding{data->rankpoint, data->fame, data->currentRank};
    }
    // The reward supplies points and fame but no current rank, so the third value is a fixed 0. Do
    // not read it as a standing, unlike the one from LastTournamentPlayerData.
    std::optional<TournamentStanding> LastPvpBattleReward() override {
        const auto& reward = KQMultiplayer::lastPVPBattleReward;
        if (!reward) {
            return std::nullopt;
        }
        return TournamentStanding{reward->rankpoint, reward->famepoint, 0};
    }

    // Takes a snapshot of the match. With no state the default battle is returned. Reading the
    // sides calculates current HP, so this call can alter the characters and is not a pure read.
    AnalyticsBattle CurrentBattle() override {
        AnalyticsBattle battle;
        GameStateData* state = StateData();
        if (!state) {
            return battle;
        }
        battle.isPvp = state->IsPVP();
        battle.isFightCard = state->IsFightCard();
        battle.isFeud = state->IsFactionFeud();
        battle.isRevenge = state->RevengeEntry != nullptr;
        battle.quest = QuestFacts(state->CurrentActiveQuest(), state->GetCurrentQuestDifficulty());
        battle.playerCharacters = SideFacts(state->PlayerCharacters);
        battle.opponentCharacters = SideFacts(state->OpponentCharacters);
        // Waves are read only for a quest; a match without one leaves lastWaveCharacters at its
        // default.
        if (state->CurrentActiveQuest()) {
            const int waves = state->GetWaveCount();
            // Wave indices start at 0, so with 3 waves the last one is index 2. A null answer
            // leaves the field unset.
            if (auto wave = state->GetCurrentWaveCharacters(waves - 1, false)) {
                battle.lastWaveCharacters = SideFacts(*wave);
            }
        }
        return battle;
    }
    // Gives the same quest facts as CurrentBattle but without building the sides, so it does not
    // touch the characters' health.
    std::optional<AnalyticsQuest> ActiveQuest() override {
        GameStateData* state = StateData();
        return state ? QuestFacts(state->CurrentActiveQuest(), state->GetCurrentQuestDifficulty()) : std::nullopt;
    }
    int CurrentQuestDifficulty() override {
        GameStateData* state = StateData();
        return state ? state->GetCurrentQuestDifficulty() : 0;
    }
    std::string GameDifficultyAnalyticsText() override {
        QFPlayerData* player = Profile();
        // "Normal" is reported when no profile is loaded, so that text alone does not show that
        // the player chose a difficulty.
        return player ? player->GetGameDifficultyAnalyticsText() : "Normal";
    }
    bool IsPvpMatch() override {
        GameStateData* state = StateData();
        return state && state->IsPVP();
    }
    std::optional<std::string> PvpEntryCostCurrency() override {
        // The tournament entry cost comes with the PVP work.
        return std::nullopt;
    }
    // Null entries are left out, so an index here need not match the one in the save data. Health
    // is not requested, which keeps this report from triggering regeneration.
    std::vector<AnalyticsCharacter> OwnedCharacters() override {
        std::vector<AnalyticsCharacter> out;
        if (PlayerInfoScript::HasInstance()) {
            for (const auto& c : PlayerInfoScript::Instance()->SaveData.ResourceData.Characters) {
                if (c) {
                    out.push_back(CharacterFacts(*c, false));
                }
            }
        }
        return out;
    }
    std::string CharacterRowName(const std::string& id) override {
        if (!CharacterDataManager::HasInstance()) {
            return {};
        }
        const CharacterData* row = CharacterDataManager::Instance().GetData(id, true);
        return row ? row->Name() : std::string();
    }
    std::optional<std::string> GrabBagName(const std::string& bagId) override {
        if (!GrabBagDataManager::HasInstance()) {
            return std::nullopt;
        }
        const GrabBagData* row = GrabBagDataManager::Instance().GetData(bagId, true);
        return row ? std::optional<std::string>(row->DisplayName) : std::nullopt;
    }
    // Keeps two cases apart: nullopt means that the quest is unknown or there is no player info,
    // while 0 means that the quest exists but has no recorded stars. Difficulty 0 is used for both
    // the row and the progress, so stars from other difficulties are not included.
    std::optional<int> QuestStarCount(const std::string& questId) override {
        const QuestData* quest = QuestDataManager::GetDataWithDifficulty(questId, 0);
        if (!quest || !PlayerInfoScript::HasInstance()) {
            return std::nullopt;
        }
        int stars = -1;
        if (!PlayerInfoScript::Instance()->SaveData.PVEProgressionData.GetQuestStarCount(0, quest, stars)) {
            return 0;
        }
        return stars;
    }
    // The name is narrower than the test: it is true for a boss quest whose league is on the
    // Character quest line. An unknown quest or one without a league gives false.
    bool IsSurvivorStoryBossQuest(const std::string& questId) override {
        const QuestData* quest = QuestDataManager::GetDataWithDifficulty(questId, 0);
        const LeagueData* league = quest ? quest->League() : nullptr;
        return league && league->QuestLine == QuestLineEnum::Character && quest->IsBoss();
    }

    std::vector<StackedScreen> ScreenStackTopFirst() override {
        std::vector<StackedScreen> out;
        if (!UIManager::HasInstance()) {
            return out;
        }
        const UIManager* ui = UIManager::Instance();
        // Keeps the order of GetScreen's own indices and skips null screens, so nothing is
        // reversed here.
        for (int i = 0; i < ui->ScreenCount(); ++i) {
            if (UIScreen* screen = ui->GetScreen(i)) {
                // The second value marks popup content screens, recognised by their class and not
                // by their name.
                out.push_back({screen->m_PrefabShortName, dynamic_cast<PopupContentScreen*>(screen) != nullptr});
            }
        }
        return out;
    }
    std::string LastPressedName() override { return OrvTouchInputModule::LastPressedName(); }

    bool IsFTUEComplete() override { return TutorialController::IsFTUEComplete(); }
    // Tells "cannot say" (nullopt, no tutorial controller) from "not complete" (false).
    std::optional<bool> IsAllTutorialComplete() override {
        if (!TutorialController::HasInstance()) {
            return std::nullopt;
        }
        const auto stars = QuestStarCount(MiscParams::LastTutorialQuest());
        // The last tutorial quest needs at least one star. An unknown quest becomes -1 and an
        // unplayed one is 0, and both give false.
        return stars.value_or(-1) > 0;
    }
    bool IsTutorialBlockComplete(const std::string& blockId) override { return TutorialController::IsBlockComplete(blockId); }
    // Nullopt means that no tutorial state is active, which a caller should keep apart from a
    // state with an empty ID.
    std::optional<std::string> ActiveTutorialStateId() override {
        const TutorialState* state = TutorialController::GetActiveState();
        return state ? std::optional<std::string>(state->ID()) : std::nullopt;
    }
    std::optional<TipRow> PopupTip(const std::string& tipId) override {
        if (!PopupTipsDataManager::HasInstance()) {
            return std::nullopt;
        }
        const PopupTipsData* row = PopupTipsDataManager::Instance().GetData(tipId, true);
        return row ? std::optional<TipRow>(TipRow{row->TipCode, row->Description}) : std::nullopt;
    }

    bool IsLowEndDevice() override { return Engine::Device::IsLowEndDevice(); }
    std::string HiLowResFolderName() override { return OrvLODManager::GetHiLowResFolderName(); }
    bool PushNotificationsEnabled() override { return OrvCSUtils::IsPushNotificationsEnabled(); }
    std::string CurrentSceneName() override { return OrvSceneManager::CurrentLevelName(); }
    std::string CurrentScene() override {
        using Flow = OrvCore::SceneFlowManager;
        // Before the flow manager exists the scene is reported as the name of Scene::None, so the
        // result is still a scene name.
        return Engine::EnumToString(Flow::HasInstance() ? Flow::Instance()->GetCurrentScene()
                                                        : Flow::Scene::None);
    }
    std::optional<std::string> CurrentMenuName() override {
        // The bottom menu counts only in the front-end scene. In any other scene nullopt is
        // returned even if the controller is still there.
        if (OrvSceneManager::CurrentLevelName() != "FrontEndScene" || !BottomMenuController::HasInstance()) {
            return std::nullopt;
        }
        return Engine::EnumToString(BottomMenuController::Instance()->GetCurrentMenu());
    }
    // One call fills both version texts; this method returns the short one and
    // ClientReleaseVersionCode the other. Swapping them would also change blueprint_version in the
    // crash metadata.
    std::string ClientReleaseVersion() override {
        std::string version, shortVersion;
        OrvAssetBundleManager::GetClientReleaseVersion(version, shortVersion);
        return shortVersion;
    }
    std::string ClientReleaseVersionCode() override {
        std::string version, shortVersion;
        OrvAssetBundleManager::GetClientReleaseVersion(version, shortVersion);
        return version;
    }
    std::string BundleIdentifier() override { return HXSettings::BundleIdentifier; }
    // Builds the keys from the other getters, so a missing profile or segmentation manager gives
    // empty values while the key itself is still present.
    AnalyticsKeySet CrashReportingMetaData() override {
        AnalyticsKeySet keys{{"player_id", PlayerId()}, {"game_username", PlayerName()}};
        keys.Set("device_id", SegmentationDeviceToken());
        std::string variant;
        if (SessionManager::HasInstance()) {
            variant = SessionManager::Instance()->blueprintVariantId.value_or("");
        }
        // Set even when there is no session manager or no variant; the value is then empty.
        keys.Set("variant_id", variant);
        keys.Set("server_env", ServerEnvironment());
        // The parts are joined in a fixed order. Version "12", short version "1.4", a high CPU
        // class and a config named "Mid" give "12.1.4.highCPU/Mid"; with no LOD config the text
        // ends at the slash.
        keys.Set("blueprint_version", ClientReleaseVersionCode() + "." + ClientReleaseVersion() + "." +
                                          (OrvLODManager::IsHighCPU() ? "highCPU" : "lowCPU") + "/" + LodConfigName());
        return keys;
    }
    std::optional<std::pair<std::string, std::string>> GameServicePlatformId() override {
        QFGameCenterManager* manager = QFGameCenterManager::Instance();
        if (!manager) {
            return std::nullopt;
        }
        return std::make_pair(manager->GetPlatformID(), manager->GetAlias());
    }

    std::string CountryCode() override { return KQMultiplayer::country_code; }
    std::string ServerExternalIp() override { return KQMultiplayer::external_ip; }

    CloudSettings CloudAnalyticsSettings() override {
        CloudSettings s;
        s.identityPoolId = HXSettings::CLOUD_IDENTITY_POOL_ID;
        s.appId = HXSettings::CLOUD_APP_ID;
        // An empty setting falls back to a path on the game server, as does the IP check below.
        // The path is appended directly, so serverUrl() has to end in "/".
        s.eventsUrl = HXSettings::CLOUD_EVENTS_URL.empty() ? HXSettings::serverUrl() + "dev/analytics/events"
                                                           : HXSettings::CLOUD_EVENTS_URL;
        s.ipCheckUrl = HXSettings::IP_CHECK_URL.empty() ? HXSettings::serverUrl() + "dev/ip" : HXSettings::IP_CHECK_URL;
        return s;
    }
    AttributionSettings AttributionAnalyticsSettings() override {
        return {HXSettings::ATTRIBUTION_APP_TOKEN, HXSettings::ATTRIBUTION_APP_SECRET,
                HXSettings::ATTRIBUTION_EVENT_TOKENS};
    }

    // An empty token means that there is no segmentation manager. The tracking methods below look
    // the manager up in the same way and do nothing without it.
    std::string SegmentationDeviceToken() override {
        OrvSegmentationManager* s = OrvSegmentationManager::GetInstance(false, false);
        return s ? s->GetDeviceToken() : std::string();
    }
    void SetSegmentationUserId(const std::string& userId) override {
        if (OrvSegmentationManager* s = OrvSegmentationManager::GetInstance(false, false)) {
            s->SetProfileUserId(userId);
        }
    }
    void SetProfileCustom(const std::string& name, const AnalyticsValue& value) override {
        if (OrvSegmentationManager* s = OrvSegmentationManager::GetInstance(false, false)) {
            // Sends the value as JSON, the same form that SetMirrorProperty stores in the profile.
            s->SetProfileCustom(name, value.ToJson());
        }
    }
    void TrackCustomEvent(const std::string& name, const AnalyticsKeySet& parameters) override {
        if (OrvSegmentationManager* s = OrvSegmentationManager::GetInstance(false, false)) {
            s->TrackCustomEvent(name, parameters.ToJsonObject());
        }
    }
    void ForceSegmentationUpdate(std::function<void()> done) override {
        if (OrvSegmentationManager* s = OrvSegmentationManager::GetInstance(false, false)) {
            // done is passed on to the manager. With no manager it is dropped without being run,
            // so a caller cannot count on it as a signal.
            s->ForceContentUpdate(std::move(done));
        }
    }
    void TrackSegmentationPayment(bool success, const std::string& error, int amountLocal, int amountUs,
                                  const std::string& localCurrencyName, const std::string& special,
                                  const std::string& specialId, const std::string& storeSku, const std::string& gameSku,
                                  const std::string& paymentId, const std::string& context) override {
        if (OrvSegmentationManager* s = OrvSegmentationManager::GetInstance(false, false)) {
            // Only whether special is empty gets through, as a flag; its text is not sent. The ID
            // next to it is passed on unchanged.
            s->TrackPayment(success, error, amountLocal, amountUs, localCurrencyName, !special.empty(), specialId,
                            storeSku, gameSku, paymentId, context);
        }
    }
    void TrackSegmentationConnect(const std::string& connection, const AnalyticsKeySet& parameters) override {
        if (OrvSegmentationManager* s = OrvSegmentationManager::GetInstance(false, false)) {
            s->TrackConnect(connection, parameters.ToJsonObject());
        }
    }
    SocialUser SocialUserOfSignIn() override {
        // The social manager is made when missing, as the connection report reads it.
        OrvFacebookManager* social = OrvFacebookManager::Instance();
        if (!social) {
            return {};
        }
        return {social->GetMyUserID(), social->GetMyName(), social->GetMyEmail()};
    }
    bool IsGameSegmentationInitialized() override { return GameSegmentationManager::Instance().IsInitialized; }
    // Returns one group for each entry in Offers, even when none of its offers has an ID. Two
    // offers of which one has the ID "x" give the group {"x"}, so a group's size is not the number
    // of offers.
    std::vector<std::pair<std::string, std::vector<std::string>>> SegmentationOfferGroups() override {
        std::vector<std::pair<std::string, std::vector<std::string>>> out;
        for (const auto& [variable, offers] : GameSegmentationManager::Instance().Offers) {
            std::vector<std::string> ids;
            for (const SegmentationOfferData& o : offers) {
                if (o.offerId) {
                    ids.push_back(*o.offerId);
                }
            }
            out.emplace_back(variable, std::move(ids));
        }
        return out;
    }
    std::string DevicePreference(const std::string& key) override { return Engine::SettingsStore::GetString(key); }
    void SetDevicePreference(const std::string& key, const std::string& value) override {
        Engine::SettingsStore::SetString(key, value);
        // Saved straight after the change, so the preference does not depend on a later save.
        Engine::SettingsStore::Save();
    }

private:
    static std::string LodConfigName() {
        // Only a manager that is there: asking must not make one (and read its tables).
        OrvLODConfigManager* manager =
            Engine::Runtime::Current() ? Engine::FindObjectOfType<OrvLODConfigManager>() : nullptr;
        const OrvLODConfig* config = manager ? manager->GetCurrentLODConfig() : nullptr;
        // An empty name covers a missing runtime, a missing manager and a manager with no current
        // config.
        return config ? config->ConfigName : std::string();
    }
    // The environment part of the server address: after the plain web scheme, up to the server
    // domain suffix (the host's last two labels, "<env>.example.org"), or up to the address's
    // last "/" when the host has no such suffix (an IP address, a two-label host).
    static std::string ServerEnvironment() {
        const std::string& url = HXSettings::serverUrl();
        const std::string prefix = "http://";
        std::size_t start = url.rfind(prefix, 0) == 0 ? prefix.size() : std::min<std::size_t>(6, url.size());
        std::string suffix;
        const std::optional<std::string> host = HXSettings::HostOf(url);
        // Without a host or a subdomain the suffix stays empty, which selects the fallback to the
        // last "/" below.
        if (host) {
            if (const std::optional<std::string> sub = HXSettings::SERVER_SUBDOMAIN_NAME()) {
                // Cuts the subdomain off the front of the host: "env.example.org" with the
                // subdomain "env" leaves ".example.org". The subdomain must be a leading part of
                // the host for this to hold.
                suffix = host->substr(sub->size());
            }
        }
        // Searching from start keeps the scheme out of the match. In the example the suffix is
        // found at position 10, and positions 7 to 9 give "env".
        std::size_t end = suffix.empty() ? std::string::npos : url.find(suffix, start);
        if (end == std::string::npos) {
            end = url.rfind('/');
        }
        // With no slash after the host, the last "/" is the one in the scheme and lies before
        // start. The result is then empty; without this test the length would wrap around.
        if (end == std::string::npos || end < start) {
            return {};
        }
        return url.substr(start, end - start);
    }
};

} // namespace

// The host is built on the first call and the same object is returned each time. Callers may keep
// the reference until the program shuts down.
AnalyticsHost& GameAnalyticsHost() {
    static GameAnalyticsHostImpl host;
    return host;
}

} // namespace OrvCore
