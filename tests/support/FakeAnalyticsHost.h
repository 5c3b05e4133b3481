// An analytics host of plain fields for the analytics tests: the player, the match, the tutorial
// and the services' settings are what the test writes here, and what analytics hands the
// segmentation service is recorded. Installed for its lifetime.
#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/AnalyticsHost.h"

namespace Testing {

// Most getters return a field as it stands, so a test may change a field between two calls and
// analytics sees the new value at once. Empty optionals are passed on as empty, which lets a test
// cover the case where the game has nothing to report.
class FakeAnalyticsHost : public OrvCore::AnalyticsHost {
public:
    using Value = OrvCore::AnalyticsValue;
    using KeySet = OrvCore::AnalyticsKeySet;

    // Hands the host to the scope as the last step of construction, when the other fields already
    // hold their defaults.
    FakeAnalyticsHost() : scope_(*this) {}

    bool ready = true;
    bool hasPlayerInfo = true;
    bool hasTutorialController = true;
    std::map<std::string, Value> mirror;
    std::string playerId = "P1";
    std::string playerName = "Rider";
    // Serves both PlayerRank and RankXpLevel, so the two cannot differ in a test.
    int rank = 1;
    // Also holds the health packs, under the id HealthPack. The map keeps OwnedCurrencies in id
    // order, whatever order the test added them in.
    std::map<std::string, int> currencies;
    // Currency rows known to the currency table, with their unlocalised names.
    std::map<std::string, std::string> currencyNames{{"SoftCurrency", "CURRENCY_SOFT"}, {"HardCurrency", "CURRENCY_HARD"}};
    // Source of both the character list and the character count, which therefore agree.
    std::vector<OrvCore::AnalyticsCharacter> owned;
    int posters = 0;
    long long lastFunnelTime = 0;
    // Totals per key; the mere presence of a key is what IsExperienced looks at.
    std::map<std::string, int> experience;
    bool newPlayer = true;
    std::optional<OrvCore::AnalyticsFaction> faction;
    std::map<std::string, int> memberRanks; // faction member name -> rank
    std::optional<TournamentEntry> tournament;
    std::optional<TournamentStanding> standing;
    std::optional<TournamentStanding> pvpReward;
    // The quest, its difficulty and the PvP flag are all read from here, so setting this one field
    // keeps CurrentBattle, ActiveQuest, CurrentQuestDifficulty and IsPvpMatch consistent.
    OrvCore::AnalyticsBattle battle;
    std::optional<std::string> pvpEntryCurrency;
    std::map<std::string, int> questStars;
    std::vector<std::string> survivorBossQuests;
    // Returned without reordering, so a test has to list the top screen first.
    std::vector<StackedScreen> stack;
    std::string lastPressed;
    bool ftueComplete = false;
    // Three states: true, false and no answer at all. It starts at false, so a test that wants the
    // empty case must reset it.
    std::optional<bool> allTutorialComplete = false;
    std::vector<std::string> completeBlocks;
    std::optional<std::string> activeState;
    std::map<std::string, TipRow> tips;
    std::string scene = "FrontEndScene";
    // Separate from scene: CurrentScene reads this one, CurrentSceneName reads the other, and a
    // test that changes scenes may need to set both.
    std::string flowScene = "FrontEnd";
    std::optional<std::string> menu;
    std::string countryCode = "-";
    std::string externalIp = "0.0.0.0";
    CloudSettings cloud{"us-east-1:00000000-0000-4000-8000-000000000000", "0123456789abcdef0123456789abcdef", "", ""};
    AttributionSettings attribution;
    std::map<std::string, std::string> preferences;
    bool segmentationInitialized = true;
    std::vector<std::pair<std::string, std::vector<std::string>>> offerGroups;
    // What analytics handed the segmentation service.
    std::vector<std::pair<std::string, Value>> profileCustoms;
    std::vector<std::pair<std::string, KeySet>> customEvents;
    // Completion callbacks that have not been run. A test calls them itself to decide when a
    // refresh finishes.
    std::vector<std::function<void()>> pendingRefreshes;
    int forcedUpdates = 0;
    std::vector<std::string> segmentationUserIds;
    std::vector<std::pair<std::string, KeySet>> segmentationConnects;
    int segmentationPayments = 0;

    bool IsPlayerDataReady() override { return ready; }
    bool HasPlayerInfo() override { return hasPlayerInfo; }
    bool HasTutorialController() override { return hasTutorialController; }
    void SetMirrorProperty(const std::string& name, const Value& value) override { mirror[name] = value; }
    // Empty means never set or cleared since, which differs from a property that was set to an
    // empty value.
    std::optional<Value> MirrorProperty(const std::string& name) override {
        auto it = mirror.find(name);
        return it == mirror.end() ? std::nullopt : std::optional<Value>(it->second);
    }
    void ClearMirrorProperty(const std::string& name) override { mirror.erase(name); }
    std::string PlayerId() override { return playerId; }
    std::string PlayerName() override { return playerName; }
    int PlayerRank() override { return rank; }
    int RankXpLevel() override { return rank; }
    // Looks up with find because operator[] would insert the id at 0, and OwnedCurrencies would
    // then list a currency the test never gave.
    int CurrencyAmount(const std::string& id) override {
        auto it = currencies.find(id);
        return it == currencies.end() ? 0 : it->second;
    }
    // Entries set to 0 are listed too; nothing is filtered out.
    std::vector<std::pair<std::string, int>> OwnedCurrencies() override { return {currencies.begin(), currencies.end()}; }
    int OwnedCharacterCount() override { return static_cast<int>(owned.size()); }
    int OwnedPosterCount() override { return posters; }
    int HealthPacks() override { return CurrencyAmount("HealthPack"); }
    std::optional<std::string> CurrencyName(const std::string& id) override {
        auto it = currencyNames.find(id);
        return it == currencyNames.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // Only a leading "!!" marks a key to translate: "!!CURRENCY_SOFT" gives "<CURRENCY_SOFT>",
    // while "CURRENCY_SOFT" comes back unchanged. The brackets let a test see whether a text went
    // through localisation.
    std::string Localize(const std::string& key) override { return key.rfind("!!", 0) == 0 ? "<" + key.substr(2) + ">" : key; }
    long long LastFunnelTime() override { return lastFunnelTime; }
    void SetLastFunnelTime(long long t) override { lastFunnelTime = t; }
    // Returns the new total, not the amount added. An unknown key starts at 0, so adding 5 and
    // then 3 returns 5 and then 8.
    int AccumulateExperience(const std::string& key, int value) override { return experience[key] += value; }
    // Tests presence, not size: a key accumulated with value 0 already counts as experienced.
    bool IsExperienced(const std::string& key) override { return experience.contains(key); }
    // Overwrites an accumulated total, so a key standing at 8 drops to 1.
    void SetExperience(const std::string& key) override { experience[key] = 1; }
    bool IsNewPlayer() override { return newPlayer; }
    std::optional<OrvCore::AnalyticsFaction> PlayerFaction() override { return faction; }
    std::optional<int> FactionMemberRank(const std::string& memberName) override {
        const auto found = memberRanks.find(memberName);
        return found == memberRanks.end() ? std::nullopt : std::optional<int>(found->second);
    }
    std::optional<TournamentEntry> LastActiveTournament() override { return tournament; }
    std::optional<TournamentStanding> LastTournamentPlayerData() override { return standing; }
    std::optional<TournamentStanding> LastPvpBattleReward() override { return pvpReward; }
    OrvCore::AnalyticsBattle CurrentBattle() override { return battle; }
    std::optional<OrvCore::AnalyticsQuest> ActiveQuest() override { return battle.quest; }
    // Without a quest the difficulty is 0, the same as for a quest of difficulty 0, so the text
    // below reads "Normal" in both cases.
    int CurrentQuestDifficulty() override { return battle.quest ? battle.quest->difficulty : 0; }
    std::string GameDifficultyAnalyticsText() override {
        static const char* const names[] = {"Normal", "Hard", "Hell"};
        const int d = CurrentQuestDifficulty();
        // The range check keeps the index inside the three names; 3 or -1 gives "Unknown".
        return d >= 0 && d <= 2 ? names[d] : "Unknown";
    }
    bool IsPvpMatch() override { return battle.isPvp; }
    std::optional<std::string> PvpEntryCostCurrency() override { return pvpEntryCurrency; }
    std::vector<OrvCore::AnalyticsCharacter> OwnedCharacters() override { return owned; }
    // Built from the id but never equal to it, so a test can tell whether analytics reported the
    // name or the id.
    std::string CharacterRowName(const std::string& id) override { return "name of " + id; }
    std::optional<std::string> GrabBagName(const std::string&) override { return std::nullopt; }
    std::optional<int> QuestStarCount(const std::string& quest) override {
        auto it = questStars.find(quest);
        return it == questStars.end() ? std::nullopt : std::optional<int>(it->second);
    }
    bool IsSurvivorStoryBossQuest(const std::string& quest) override {
        return std::find(survivorBossQuests.begin(), survivorBossQuests.end(), quest) != survivorBossQuests.end();
    }
    std::vector<StackedScreen> ScreenStackTopFirst() override { return stack; }
    std::string LastPressedName() override { return lastPressed; }
    bool IsFTUEComplete() override { return ftueComplete; }
    std::optional<bool> IsAllTutorialComplete() override { return allTutorialComplete; }
    bool IsTutorialBlockComplete(const std::string& block) override {
        return std::find(completeBlocks.begin(), completeBlocks.end(), block) != completeBlocks.end();
    }
    std::optional<std::string> ActiveTutorialStateId() override { return activeState; }
    std::optional<TipRow> PopupTip(const std::string& id) override {
        auto it = tips.find(id);
        return it == tips.end() ? std::nullopt : std::optional<TipRow>(it->second);
    }
    bool IsLowEndDevice() override { return false; }
    std::string HiLowResFolderName() override { return "_hirez"; }
    bool PushNotificationsEnabled() override { return true; }
    std::string CurrentSceneName() override { return scene; }
    std::string CurrentScene() override { return flowScene; }
    std::optional<std::string> CurrentMenuName() override { return menu; }
    std::string ClientReleaseVersion() override { return "1.0"; }
    std::string ClientReleaseVersionCode() override { return "1.0.0.0"; }
    std::string BundleIdentifier() override { return "com.quillfen.client"; }
    KeySet CrashReportingMetaData() override { return {{"player_id", playerId}, {"game_username", playerName}}; }
    std::optional<std::pair<std::string, std::string>> GameServicePlatformId() override { return std::nullopt; }
    std::string CountryCode() override { return countryCode; }
    std::string ServerExternalIp() override { return externalIp; }
    CloudSettings CloudAnalyticsSettings() override { return cloud; }
    AttributionSettings AttributionAnalyticsSettings() override { return attribution; }
    std::string SegmentationDeviceToken() override { return "device-token"; }
    void SetSegmentationUserId(const std::string& id) override { segmentationUserIds.push_back(id); }
    // Appends even when the name was set before, so the order and number of writes stay visible;
    // ProfileCustom picks out the latest.
    void SetProfileCustom(const std::string& name, const Value& value) override { profileCustoms.emplace_back(name, value); }
    void TrackCustomEvent(const std::string& name, const KeySet& parameters) override {
        customEvents.emplace_back(name, parameters);
    }
    // Does not call done. The callback is stored, so a test can look at the state while a refresh
    // is still under way and then complete it. The counter stays correct even if the test empties
    // the pending list.
    void ForceSegmentationUpdate(std::function<void()> done) override {
        ++forcedUpdates;
        pendingRefreshes.push_back(std::move(done));
    }
    // Only the number of payments is kept; the arguments are dropped, so a test cannot check them
    // through this host.
    void TrackSegmentationPayment(bool, const std::string&, int, int, const std::string&, const std::string&,
                                  const std::string&, const std::string&, const std::string&, const std::string&,
                                  const std::string&) override {
        ++segmentationPayments;
    }
    void TrackSegmentationConnect(const std::string& connection, const KeySet& parameters) override {
        segmentationConnects.emplace_back(connection, parameters);
    }
    SocialUser SocialUserOfSignIn() override { return {"fb1", "Fay", "fay@example.org"}; }
    bool IsGameSegmentationInitialized() override { return segmentationInitialized; }
    std::vector<std::pair<std::string, std::vector<std::string>>> SegmentationOfferGroups() override { return offerGroups; }
    // An unset key reads as an empty string, and operator[] also adds it to the map, so
    // preferences can hold keys that were only read.
    std::string DevicePreference(const std::string& key) override { return preferences[key]; }
    void SetDevicePreference(const std::string& key, const std::string& value) override { preferences[key] = value; }

    // The last value handed to the segmentation service under the attribute's name.
    std::optional<Value> ProfileCustom(const std::string& name) const {
        // Scans to the end without stopping at a match, so with writes of 1 and then 2 under one
        // name the result is 2. It is empty if the name was never written.
        std::optional<Value> last;
        for (const auto& [n, v] : profileCustoms) {
            if (n == name) {
                last = v;
            }
        }
        return last;
    }

private:
    // Declared last, so it is built after the fields the overrides read and destroyed before them.
    // Moving it up would leave the host installed while some of those fields do not exist.
    OrvCore::ScopedAnalyticsHost scope_;
};

} // namespace Testing
