// The game's one entry point for analytics. Every subsystem reports through its typed operations;
// each builds a key set and hands it, with an event name, to TrackEvent. Until the player's data
// is ready and the cloud service has run its start, events and property changes wait in two
// class-wide queues and are replayed once, properties first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsKeySet.h"
#include "core/analytics/AnalyticsRecords.h"
#include "core/analytics/OrvAnalyticsEvent.h"
#include "core/analytics/OrvAnalyticsManager.h"
#include "core/devtools/LoadTimerReportType.h"
#include "engine/objects/Routine.h"
#include "engine/util/JsonFwd.h"

class QFAnalyticsTransaction;

class QFAnalyticsManager : public OrvCore::OrvAnalyticsManager {
public:
    using KeySet = OrvCore::AnalyticsKeySet;
    using Value = OrvCore::AnalyticsValue;

    struct PendingProperty {
        enum class Action { Set = 0, Clear = 1, Update = 2 };
        std::string name;
        Value value;
        std::string keyOverride;
        std::string type;
        Action action = Action::Set;
    };

    // The queues hold what arrives before the manager is live; a run whose replay never comes
    // must not grow them without end: later entries are dropped (logged).
    static constexpr std::size_t kMaxPendingEvents = 2000;
    static constexpr std::size_t kMaxPendingProperties = 500;
    // How many of the latest first reports are kept for reading (tests, developer tools).
    static constexpr std::size_t kRecentEventLimit = 512;

    // The scene-placed manager, or nullptr (with the singleton's warning) when there is none.
    static QFAnalyticsManager* Instance() {
        return dynamic_cast<QFAnalyticsManager*>(OrvCore::Singleton<OrvCore::OrvAnalyticsManager>::Instance());
    }
    // The scene-placed manager when there is one, without the missing-singleton warning.
    static QFAnalyticsManager* IfPresent() {
        return OrvCore::Singleton<OrvCore::OrvAnalyticsManager>::HasInstance() ? Instance() : nullptr;
    }

    // ---- readiness, routing and the queues -----------------------------------------------------
    bool IsReady() const override { return ready_; }
    void SetIsReady(bool ready) override { ready_ = ready || ready_; }
    // Either queue exists (even empty).
    static bool IsPending() { return pendingEvents.has_value() || pendingProperties.has_value(); }
    static std::size_t PendingEventCount() { return pendingEvents ? pendingEvents->size() : 0; }
    static std::size_t PendingPropertyCount() { return pendingProperties ? pendingProperties->size() : 0; }
    // Whether a change of the property waits in the queue.
    static bool HasPendingProperty(const std::string& name);
    // The value of the property's last set in the queue; none without one.
    static std::optional<Value> PendingPropertyValue(const std::string& name);

    void TrackEvent(const std::string& name, KeySet parameters, const std::string& keyOverride = {}) override;
    void ProcessDeferredEvent(const OrvCore::OrvAnalyticsEvent& wrappedEvent);
    void SetProperty(const std::string& name, Value value, const std::string& keyOverride = {}) override;
    void ClearProperty(const std::string& name, const std::string& type, const std::string& keyOverride = {}) override;
    std::optional<Value> GetProperty(const std::string& name, const std::string& type,
                                     const std::string& keyOverride = {}) override;
    void UpdateProperty(const std::string& name, Value delta, const std::string& keyOverride = {});
    void ProcessPendings();
    void StoreFirstPlayTime();
    // The first play time as it is stored: the server's time now, "yyyy-MM-dd HH:mm:ss.ffffff".
    static std::string FirstPlayTimeNow();
    void SetDevicePropertiesForUser();
    void ClearDevicePropertiesForUser();

    // The first manager of a run starts from the class-wide start state.
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // The latest first reports, oldest first, and how many were let go before them.
    const std::deque<OrvCore::OrvAnalyticsEvent>& TrackedEvents() const { return tracked_; }
    long long EarlierEventCount() const { return earlierEvents_; }

    // Transaction ids other code leaves for the next event of its kind; the event reads and clears
    // its slot.
    static inline std::optional<std::string> lastInvasionTransaction;
    static inline std::optional<std::string> lastMatchTransaction;
    static inline std::optional<std::string> lastAbilityUpgradeTransaction;
    static inline std::optional<std::string> lastUpgradableEntityUpgradeTransaction;
    static inline std::optional<std::string> lastMissionTransaction;
    static inline bool IsAutofillFactionFeudLineup = false;

    // Back to the start of a run: both queues pending and empty, the slots cleared (tests).
    static void ResetClassState();

    // ---- battle (a match's start and end, simulations, quick-time events) ----------------------
    void TrackBattleStart(bool _autoFill);
    void AttachCharacterData(const std::vector<std::optional<OrvCore::AnalyticsCharacter>>& _chas, KeySet& record,
                             bool _player);
    void SetBattleStartTimeForBattleDataTrack();
    void SetLoadingTimeParametersForBattleDataTrack();
    void AddBattlePauseTime(float seconds);
    void AddBattlePlayerMovesUsed();
    void AddBattleConsumableUsed(int slotIndex, const std::string& consumableId);
    void SetBattleDurationForBattleDataTrack();
    void SetWinForBattleDataTrack(bool _win);
    std::string GetStoredBattleID() const;
    void SetParametersForBattleDataTrack();
    void TrackBattleComplete(bool _win, int _star_count, int _lootMatches, int _war_score, const KeySet& score_breakdown,
                             const std::string& transactionID, int totalTurnCount, int abilityUsedCount,
                             int numQTEMisses, int numQTEGoods, int numQTEGreats, int numTurbos, float char1time,
                             float char2time);
    struct LootReward {
        std::string itemId;
    };
    void StartSimBattle(int _sim_count, const OrvCore::AnalyticsQuest& _q, int _diff, std::vector<LootReward> _loot_rewards);
    void StartSimBattleForLeague(int _sim_ticket_used, const std::string& leagueId, int _diff,
                                 std::vector<LootReward> _loot_rewards);
    void UpdateSimBattleResult(const std::vector<LootReward>& _rewards);
    void TrackSimBattle(const std::string& _battle_id);
    // Quick-time events: the race's event type and result names ("Gas", "Turn", "Jump";
    // "Success_Green" ...).
    enum class QTEResult { None = 0, Fail_TooEarly = 1, Success_Yellow = 2, Success_Green = 3, Fail_TooLate = 4, Fail_Interrupted = 5 };
    void TrackQTEResult(const std::string& type, QTEResult result);
    void TrackQTEResult(const std::string& type, KeySet keys);
    void TrackBattleAction(const std::string& action_type);
    const std::string& BattleType() const { return mBattleType; }
    const std::string& BattleID() const { return mBattleID; }
    bool IsTrackingBattle() const { return mBattleTrackInfo.has_value(); }

    // ---- progression ---------------------------------------------------------------------------
    void TrackCharacterLevelup(const OrvCore::AnalyticsCharacter& _w, const std::string& _tid, int previousLevel);
    void TrackCharacterGearEquip(const OrvCore::AnalyticsCharacter& _w, const std::string& _tid);
    void TrackCharacterGearLevelUpgrade(const OrvCore::AnalyticsCharacter& _w, const std::string& _tid);
    void TrackCharacterActivate(const OrvCore::AnalyticsCharacter& _w, const std::string& _tid);
    void TrackCharacterPromote(const OrvCore::AnalyticsCharacter& _w, const std::string& _tid);
    void TrackCharacterProgression(const OrvCore::AnalyticsCharacter& _w, KeySet keys);
    void TakeCharacterStatsSnapshot(const OrvCore::AnalyticsCharacter* _w);
    // The owned character named by the record's "ID"; none when the record has no id or the
    // player owns no character of it.
    std::optional<OrvCore::AnalyticsCharacter>
    GetCharacterDataByDict(const Engine::Json::Object& wrestler_data) const;
    // The snapshot of the owned character with that character id; nothing when none is owned.
    void TakeOwnedCharacterStatsSnapshot(const std::string& characterId);
    // The stats held for the next progression report; none between reports.
    const std::optional<std::vector<int>>& StatsSnapshot() const { return statsSnapshot_; }
    void SetCharacterUpgradeCost(int _cost) { mCharacterUpgradeCost = _cost; }
    int mCharacterUpgradeCost = 0;
    struct AnalyticsMove {
        std::string id;
        int level = 0;
    };
    void SetParametersForAbilitySkillUpDataTrack(const OrvCore::AnalyticsCharacter& _w, const AnalyticsMove& _ability,
                                                 bool isEquipped);
    void TrackUpgradeCharacterAbility(const AnalyticsMove& _ability);
    struct AnalyticsPart {
        std::string id;
        int rarity = 0;
        int level = 0;
        std::string family; // Engine, Exhaust, Wheels, None
    };
    void PresetUpgradableEntityPrams(const AnalyticsPart& _weapon);
    // No part: the next upgrade event has no subject and is not sent.
    void PresetUpgradableEntityPrams(std::nullptr_t);
    void TrackUpgradeUpgradableEntity(const std::string& _action);
    void TrackUpgradeUpgradableEntity_Activate(const AnalyticsPart& _weapon);
    void TrackUpgradeUpgradableEntity_Upgrade(const AnalyticsPart& _weapon);
    void TrackUpgradeUpgradableEntity_Promote(const AnalyticsPart& _weapon);
    void TrackUpgradeUpgradableEntity_Equip();
    void TrackUpgradeUpgradableEntity_Drop();
    struct TrainerBuff {
        bool percent = true;
        float value = 0;
        std::string id;
        std::string type;     // Buff or Debuff
        std::string modifier; // the effect's name
    };
    void TrackTrainer(const OrvCore::AnalyticsCharacter* _w_trainee, const OrvCore::AnalyticsCharacter* _w_trainer,
                      bool _set_trainer, int traineeTrainerCount, const std::vector<TrainerBuff>& trainerBuffs);
    void TrackPlayerLevelup(int _level, double _time_since_lastlevelup);
    void TrackTutorialStepCompleted(const std::string& tutorialBlockID, const std::string& tutorialStepID,
                                    int tutorialStepNumber, bool isEndOfATutorial);
    void TrackFteFlow(int _index, const std::string& _name, bool _ftue_complete, const std::string& _block, int _blockIndex);
    void TrackFteSkip(int _index, const std::string& _name);
    void TrackTipsPopup(const std::string& popupTipId, int dismissTime, bool dismissButton, bool isOpen);
    void TrackNarrativeAction(const std::string& _id, int _step, int _sec, bool _end);
    struct MissionCell {
        int eventType = 0; // Individual 0, Faction 1, FTUE_Achievement 2, Achievement 3, Mission 4
        std::string eventId;
        std::string condition;
    };
    void TrackMissionProgress(const MissionCell* _cell, const std::string& _action);
    // A rules-based event's progress as the events side reads it: the scoring entries that moved
    // since the progress last reported, one "rbe" event each.
    struct RBEProgress {
        int eventType = 0; // Individual 0, Faction 1
        std::string eventId;
        std::string segment;
        int score = 0;
        std::string startTime, endTime; // "yyyy-MM-dd HH:mm:ss"
        struct Objective {
            std::string type; // Primary or Bonus
            int quantity = 0;
            int points = 0;
        };
        std::vector<Objective> objectives;
    };
    // False when nothing was sent.
    bool TrackRBEProgress(const RBEProgress& _rbe);

    // ---- economy -------------------------------------------------------------------------------
    using Transaction = std::shared_ptr<QFAnalyticsTransaction>;
    void TrackGameTransaction(const std::string& _item_id, const std::string& _item_name, double _quantity,
                              double _balance, KeySet _extra, const Transaction& transaction);
    void TrackCurrencyTransaction(const std::string& _currency_id, int _amount_change, int _total_amount,
                                  const Transaction& transaction);
    void TrackWrestlerRecruitGameTransaction(const std::string& _item_id, const std::string& _item_name,
                                             double _quantity, Transaction transaction, KeySet _extra);
    void TrackStartingQuantities();
    void TrackGrabBagOpenItem(const std::string& bagId, const Transaction& transaction);
    void _TrackKnockOnTransactionEvents(const KeySet& keys);
    void _TrackKnockOnDailyRewardsTransaction(const KeySet& keys);
    void _TrackKnockOnPvPTransaction(const KeySet& keys);
    void TrackDailyLoginReward(int rewardDay, const std::string& _transactionID);
    void TrackPvPAction(const std::string& _action, const std::string& _transactionID);
    struct GachaReward {
        std::string itemId;
        std::string itemName;
        int amount = 0;
        int rarity = 0;
    };
    void TrackGacha(const std::string& gachaId, const GachaReward& _reward, int _pack_count, bool _useToken,
                    const std::string& _transactionId, bool _isMaxPull);
    void TrackCashContractClaim(const std::string& gameSku, int secondsSinceAvailable, int nextAvailableSeconds,
                                int bagsCollected, int totalBags);
    enum class FightCardProgress { start = 0, end = 1, forfiet = 2, sim = 3 };
    void TrackFightCard(FightCardProgress progress, const std::string& transactionId, const std::string& tournamentId,
                        int rewardTier, int superstarsFilled, long long lockedPower, std::optional<bool> autoFill,
                        std::optional<int> entryFee);
    enum class ProposalLocationType { store = 0, roster = 1, loot = 2, map = 3, pvp = 4, battle = 5, faction = 6, home = 7 };
    enum class ProposalType { offer = 0, cash = 1, gold = 2, health = 3, fight_card = 4 };
    enum class ProposalActionType { load = 0, open = 1, accept = 2, decline = 3, complete = 4 };
    struct ProposalContext {
        ProposalLocationType location = ProposalLocationType::home;
        std::string context = "unknown";
        static constexpr const char* descContinue = "continue";
        static constexpr const char* descRevive = "revive";
        static constexpr const char* descLoot = "loot";
        static constexpr const char* descStore = "store";
        static constexpr const char* descResetDefense = "reset_defense";
        static constexpr const char* descClearCooldown = "clear_cooldown";
        static constexpr const char* descPurchaseLogo = "purchase_logo";
        static constexpr const char* descPurchaseSkin = "purchase_skin";
    };
    void TrackProposal(const std::string& proposalID, ProposalLocationType location, const std::string& context,
                       ProposalType proposalType, ProposalActionType action, const std::string& costCurrency,
                       int costCurrencyQuantity, int order, const std::string& sku, const std::string& transactionID,
                       const std::string& featuredItem);
    // A store row as the proposal wrappers read it.
    struct StoreRow {
        std::string id;
        std::string convertFromCurrency;
        int costQuantity = 0;
        std::string productIdGoogle;
    };
    // The tagline, body and the offer's two times are what the proposal was shown with; they do not
    // enter the event.
    void TrackProposal_Offer(const std::string& offerId, const StoreRow* hardCurrencyPackage,
                             const std::string& featuredItem, const std::optional<ProposalContext>& context,
                             ProposalActionType action, int order, const std::string& taglineText,
                             const std::string& bodyText, int timeInitial, int timeRemaining,
                             const std::string& analyticsTransactionId);
    void TrackProposal_Cash(const StoreRow* storeData, const std::optional<ProposalContext>& context,
                            ProposalActionType action, int order, const std::string& featuredItem,
                            const std::string& analyticsTransactionId);
    // The tagline and body are the texts the proposal was shown with; they do not enter the event.
    void TrackProposal_Gold(const StoreRow* storeData, const std::optional<ProposalContext>& context,
                            ProposalActionType action, int order, const std::string& taglineText,
                            const std::string& bodyText, const std::string& featuredItem,
                            const std::string& analyticsTransactionId);
    struct OfferContent {
        std::string offerId;
        std::string itemName;
        int stock = 0;
    };
    void TrackOfferContents(const std::vector<OfferContent>& _db);
    void TrackAdWatchBegin(bool isOptionalAd, const std::string& adTypeString, QFAdsPlacementType _context);
    void TrackAdWatchEnd(bool isOptionalAd, const std::string& adTypeString);

    // ---- social, navigation and city ----------------------------------------------------------
    void TrackChat(const std::string& _recipient, const std::string& _mes);
    void TrackChatReportEvent(const std::string& _reported, const std::string& _reporter, long long _timestamp,
                              const std::string& _message);
    void TrackAllianceDataV2(const std::string& _type, const std::optional<KeySet>& _extra,
                             const std::optional<OrvCore::AnalyticsFaction>& _adata = std::nullopt);
    void TrackAllianceHelpData(const std::string& _type, const std::string& _ss_id, const std::string& _ss_name);
    void TrackAllianceHelpDataV2(const std::string& _type, const std::string& _ss_id, const std::string& _ss_name);
    void TrackAllianceAttributeDataV2(const std::string& _attribute_type);
    void TrackAllianceDataJoinedWar();
    // The faction rank of the member with that name (the player's own name when empty); 1 when
    // the player's faction has no such member.
    int GetRankInAlliance(const std::string& _name);
    struct FeudLineup {
        std::string lineupId;
        // Each team's characters' talents.
        std::vector<std::vector<long long>> teams;
        bool autofill = false;
    };
    void TrackFactionFeudLineups(const std::optional<FeudLineup>& roster);
    void TrackFactionFeudTeams(const std::optional<std::string>& teamId, const std::vector<std::string>& lineupIds);
    struct FeudSkirmish {
        long long startUnix = 0;
        long long searchStartUnix = 0;
        long long warTimerMinutes = 0;
        long long feudEndUnix = 0;
        std::string teamId1;
        std::string teamId2;
    };
    void TrackFactionFeudSkirmishes(const std::optional<FeudSkirmish>& skirmish);
    void TrackNavActions(const std::string& result, const std::string& _prod_id);
    void GetUIStackNames(std::string& navElementName, std::string& subNavElementName);
    void TrackDeeplinkStart(const std::string& uri);
    void TrackDeeplinkEnd();
    struct JobHouse {
        std::string dataId;
        int level = 0;
        std::string type; // the table row's type text
        // From the job running in the house.
        std::optional<std::string> recipeId;
        std::optional<std::string> rewardId;
        std::optional<int> rewardQty;
        int buildJobLimit = 0;
        int buildJobsRunning = 0;
        std::string displayName;
    };
    void TrackBuilding(const std::string& action, const JobHouse& jobHouse, int queue, const std::string& transaction_id);
    void TrackBuildJobClaimed(const JobHouse& jobHouse);

    // ---- start-up, performance and the device --------------------------------------------------
    static void ReportStartupTime(const std::string& label, bool _sendInternally = true,
                                  LoadTimerReportType _reportType = LoadTimerReportType::Initial);
    static void ReportStartupTimeBattle(const std::string& label, bool _sendInternally = true,
                                        LoadTimerReportType _reportType = LoadTimerReportType::Initial);
    static void TrackStartupTiming(const std::string& _phase_completed, float _phase_time, float _total_time);
    void ResetLoadTimerFlagForBattle();
    // A front-end or battle scene is up and running: the end of the initial or battle load.
    void OnSceneFullyLoaded();
    void TrackLoadingEnds(float time, const std::string& loadingType);
    void TrackStartupBPProcessing(const std::string& sDetails, long long nMemUsed);
    void TrackFramerate(const std::string& _scene, float _fps_average, float _fps_low, float _fps_high,
                        int _fps_samples, float _fps_stddev);
    void TrackErrorNotification(const std::string& _err_type, const std::string& _err_no_str,
                                const std::string& _err_header, const std::string& _err_message);
    // The crash reporter's user metadata.
    void SetCrashReportingCustomMetaData();
    const KeySet& CrashReportingMetaData() const { return crashMetaData_; }
    struct CrashReport {
        std::string text;
        std::string time;
    };
    void TrackClientCrash(const CrashReport& _report);
    void TrackTOSAction(const std::string& _action, bool _update, int _version);
    void TrackAdTrackingPermission(const std::string& _action);
    // The age gate's answer: "age" and "is_adult" over a copy of the extras. In the game the flag
    // says whether the player is an adult (the bare router's form takes an under-age flag).
    void TrackAgeGate(int age, bool isAdult, const KeySet& extras) override;
    // Server Unix seconds of the "START" report.
    static inline std::uint32_t InitialLoad_Start = 0;

    // ---- marketing attributes and segmentation events ------------------------------------------
    void SetUserAttributeForLeanplum(const std::string& atr_name, int val, bool forceUpdate);
    void SetUserAttributeForLeanplum(const std::string& atr_name, const std::string& val, bool forceUpdate);
    void SetUserAttributeForLeanplum(const std::string& atr_name, float val, bool forceUpdate);
    void ForceUpdateUserAttributeForLeanplum();
    void SetUserAttributeForLeanplumSS();
    void TrackLeanPlumTotalTalent(bool force_update);
    void TrackLeanPlumCharacterCount(bool force_update);
    void TrackLeanPlumCharacterRecruited();
    void TrackLeanPlumLastRecruite(const std::string& class_, int rarity_index);
    struct MarketingOffer {
        std::string id;
        bool hasInteractionDate = false;
        bool hasLastPurchaseDate = false;
        bool showsStock = false;
    };
    void TrackLeanPlumSeenOffer(const std::vector<MarketingOffer>& offers, bool force_update);
    void TrackLeanPlumPurchasedOffer(const std::vector<MarketingOffer>& offers, const std::vector<std::string>& purchasedIds,
                                     bool force_update);
    void TrackLeanPlumOfferStock(const std::vector<MarketingOffer>& offers, bool force_update);
    void TriggerInterstitialForLeanPlum(const std::string& name, const std::string& paramName, const std::string& paramVal);
    void TrackLeanPlumMarketingEvent(const std::string& name, const KeySet& dict);
    void SetAbGroup(const std::string& BlueprintID) { SetProperty("ab_group", BlueprintID); }
    void UpdateSegmentationVariables();
    bool IsSegmentationRefreshPending() const { return segmentationRefresh_.IsRunning(); }
    void TrackSegmentationVarsEvent(const std::string& sType, const KeySet& parameters = {});
    void SendLeanPlumSegmentDataTrack();
    void TrackLeanPlumCharacterLevel() {}

private:
    void Enqueue(PendingProperty property);
    void RememberTracked(const OrvCore::OrvAnalyticsEvent& event);
    void LogEventPipe(const OrvCore::OrvAnalyticsEvent& event) const;
    void SendTransactionEvent(KeySet keys, const std::string& type, const std::string& desc);
    Engine::Routine UpdateSegmentationVariablesCoroutine();
    Engine::Routine SendLeanPlumSegmentDataTrack_Wait();
    void SendLeanPlumSegmentDataTrack_Process();

    bool ready_ = false;
    bool replaying_ = false;
    std::deque<OrvCore::OrvAnalyticsEvent> tracked_;
    long long earlierEvents_ = 0;

    static inline std::optional<std::vector<OrvCore::OrvAnalyticsEvent>> pendingEvents =
        std::vector<OrvCore::OrvAnalyticsEvent>{};
    static inline std::optional<std::vector<PendingProperty>> pendingProperties = std::vector<PendingProperty>{};
    static inline std::size_t droppedPending_ = 0;

    // Battle state.
    std::optional<KeySet> mBattleTrackInfo;
    std::string mBattleType;
    std::string mBattleID;
    std::uint32_t mBattleLoadingStartTime = 0;
    std::uint32_t mBattleLoadingTime = 0;
    std::uint32_t mBattleStartTime = 0;
    std::int64_t mBattleStartTicks = 0;
    std::int64_t mBattleEndTicks = 0;
    double mBattlePauseTimeMS = 0;
    float mBattleMinFPS = 120;
    float mBattleAvgFPSTotal = 0;
    int mBattleAvgFPSCount = 0;
    int mBattleBeginHardCurrency = 0;
    int mBattleBeginSoftCurrency = 0;
    int mBattlePlayerMovesUsed = 0;
    int mBattleConsumablesUsed[3] = {0, 0, 0};
    std::optional<std::map<std::string, int>> BattleConsumableUsed;
    std::optional<KeySet> simBattleDict;
    int simLootCount[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::optional<std::vector<LootReward>> simLootRewards;

    // Progression state.
    std::optional<KeySet> mAbilityLevelupInfo;
    KeySet mEntityUpgrade;
    std::optional<AnalyticsPart> mEntityUpgradeWeapon;
    std::optional<std::vector<int>> statsSnapshot_;

    // Navigation state.
    std::string deeplinkNavElementName;
    std::string deeplinkSubNavElementName;
    std::optional<std::string> deeplinkOrigin;

    // Start-up timing state.
    static inline std::optional<float> stopwatch1;
    static inline std::optional<float> stopwatch2;
    bool isLoadEndSent = false;
    bool isForBattle = false;

    KeySet crashMetaData_;
    Engine::RoutineHandle segmentationRefresh_;
    bool segmentDataWaitRunning_ = false;
};
