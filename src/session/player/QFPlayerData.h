// The player's profile inside the saved state: the "PlayerData" section. Names and ids,
// timestamps, stamina times, trackers of what the player has seen, advert counters, warning and
// notification switches, the roster sort, blocked users, faction join requests, pending notices,
// active boosts, and the server's ban record and rank XP (those come from the server's
// "player_data" and are never written into the section).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/model/CharacterSelectSortType.h"
#include "gear/levels/XPLevelData.h"
#include "core/features/MenuType.h"
#include "gear/boosts/BoostItem.h"
#include "engine/objects/Event.h"
#include "engine/util/DateTime.h"
#include "engine/util/Enum.h"
#include "engine/util/Json.h"
#include "session/player/GameNoticeNode.h"
#include "session/player/KeptMembers.h"

class CashContractData;
class CharacterCategoryData;

// Kind of ban.
enum class BanStatus { NotBanned = 0, PermaBan = 1, Suspension = 2 };
// What a ban shuts the player out of.
enum class BanType { NotBanned = -1, EntireApp = 0, TournamentOnly = 1, ChatOnly = 2, TournamentAndChat = 3 };

enum class DisableWarningType {
    Health = 0,
    Talent = 1,
    Advantage = 2,
    Consumable = 3,
    SetTrainer = 4,
    TrainerInTrain = 5,
    TrainerNoBuff = 6,
    TrainerDisAdvantage = 7,
    SetNoBuffEffectTrainer = 8,
    TrainerInActiveContract = 9,
};
enum class DisableNotificationType {
    CashContractBagReady = 0,
    WrestlerFullHealthAll = 1,
    NewDailyPatrol = 2,
    FreeLoot = 3,
    FeudEnded = 4,
    NewLTE = 5,
    Inactive = 6,
    CityConstruction = 7,
    CityProduce = 8,
    CityCraft = 9,
    EnergyFull = 10,
};

// A ban as the server describes it. Note the crossed names: UserBanType holds a BanStatus and
// UserBanStatus a BanType.
struct BanParameters {
    BanStatus UserBanType = BanStatus::NotBanned;
    BanType UserBanStatus = BanType::EntireApp;
    Engine::DateTime UserBannedUntil = Engine::DateTime::MinValue();
    std::string UserBanReason;
};

class XPTableData;
class CurrencyData;
class QFAnalyticsTransaction;

class QFPlayerData {
public:
    // A map from text to int, in insertion order, saved under `key` as [{"KEY", "VALUE"}].
    // Values: absent = never seen, 0 = new, 1 = seen; some trackers also hold counts.
    class Tracker {
    public:
        explicit Tracker(std::string trackerKey) : key(std::move(trackerKey)) {}

        std::string key;

        const int* Find(std::string_view k) const;
        bool Contains(std::string_view k) const { return Find(k) != nullptr; }
        bool TryGetValue(std::string_view k, int& value) const;
        void Set(std::string_view k, int value);
        bool Remove(std::string_view k);
        std::size_t Count() const { return entries_.size(); }
        const std::vector<std::pair<std::string, int>>& Entries() const { return entries_; }
        void Clear() { entries_.clear(); }

        bool IsNew(std::string_view k) const;
        bool IsNotNew(std::string_view k) const;
        // Adds k as new; false (value unchanged) when it is there already.
        bool SetNew(std::string_view k);
        void SetNotNew(std::string_view k) { Set(k, 1); }
        // 1 when absent, else one more; the new value.
        int Increment(std::string_view k);
        // Removes every entry whose value is exactly 1.
        void Cleanup();

        // Reads the tracker from its member when present (else keeps its entries). Elements that
        // are not objects and repeated keys are dropped and logged: the first value of a key
        // stays.
        void LoadFromDict(const Engine::Json::Object& section);
        void SaveToDict(Engine::Json::Object& table) const;

    private:
        std::vector<std::pair<std::string, int>> entries_;
    };

    // The running cash contract, filled by server messages; not saved.
    struct QFCashContract {
        // Looks the contract's row up in the cash contract table (none when it has no such row).
        explicit QFCashContract(std::string id);
        explicit QFCashContract(const CashContractData& row);
        std::string CashContractID;
        std::uint32_t ContractStartTime = 0;
        std::uint32_t LastTimeClaimed = 0;
        int BagCountAlreadyClaimed = 0;
        const CashContractData* data = nullptr;
        bool isActive = true;

        // Not active, or every bag of the row's schedule claimed.
        bool IsContractFinished() const;
        // 0 without a row, when finished or before the first bag; else the seconds until the
        // next bag (last claim plus the drop interval), never below 0. "Now" is the server clock.
        long long GetNextBagAvailableTime() const;
        long long GetNextBagAvailableTime(long long now) const;
        long long GetTimeSinceLastTimeClaimed() const;
        long long GetTimeSinceLastTimeClaimed(long long now) const;
        // With a row and not finished: one more bag claimed, now.
        void OpenBag();
        void OpenBag(long long now);
        bool CheckBaseBagAvailability() const;
        // Not finished, and the first bag or the interval since the last one has passed.
        bool IsBagReadyToOpen() const;
        bool IsBagReadyToOpen(long long now) const;
        // No running contract (or a finished one), and the offers were cleared because the player
        // holds a contract token.
        static bool IsReadyToStartCashContract();
    };

    static constexpr const char* SS_MOVE_BADGE_HEADER = "SSBadge_Move";
    static constexpr const char* SS_TRAINER_BADGE_HEADER = "SSBadge_Trainer";
    static constexpr const char* LABEL_FTE_TRACKER = "FTETracker";
    static constexpr const char* LABEL_PURCHASE_TRACKER = "PurchaseTracker";
    static constexpr const char* LABEL_NEW_CHARACTER_TRACKER = "NewCharacterTracker";
    static constexpr const char* LABEL_NEW_WEAPON_TRACKER = "NewWeaponTracker";
    static constexpr const char* LABEL_NEW_MISSION_TRACKER = "NewMissionTracker";
    static constexpr const char* LABEL_FAVORITE_WEAPON_TRACKER = "FavWeaponTracker";
    static constexpr const char* LABEL_BOOK_DIFFICULTY_TRACKER = "BookDifficultyTracker";
    static constexpr const char* LABEL_NEW_FORMATION_TRACKER = "NewFormationTracker";
    static constexpr const char* LABEL_FTUE_HIDE_RESOURCE_TIP = "FTUEHideResourceTip";
    // Lower case; a team category whose id holds it is a player's team until one is chosen.
    static constexpr const char* DEFAULT_TEAM_WORD = "default";
    static constexpr int kDisableWarningCount = 10;
    static constexpr int kDisableNotificationCount = 11;

    QFPlayerData();

    // ---- server-owned (from "player_data") ------------------------------------------------------
    std::string ID = "12345";
    std::string Name = "me!";
    std::string GC_ID;
    std::string GPS_ID;
    long long RankXP = 0;
    std::uint32_t AdvertLastRewardedTime = 0;
    bool PlayerDataLoaded = false;
    bool UserBanned = false;
    BanStatus UserBanType = BanStatus::NotBanned;
    BanType UserBanStatus = BanType::NotBanned;
    Engine::DateTime UserBannedUntil = Engine::DateTime::MinValue();
    std::string UserBanReason;

    // ---- saved in the section ----------------------------------------------------------------
    std::string PlayerName;
    std::string MultiplayerPlayerName;
    std::uint64_t MultiplayerBroadcastTimeLast = 0;
    std::optional<std::string> FavoriteCharacterCategoryId;
    std::string FirstPlayTime;
    std::uint32_t SessionCountForTutorial = 0;
    std::uint32_t DailyGachaLastReceivedTime = 0;
    bool UsingFacebook = false;
    long long ChatLastReceivedAt = 0;
    long long AllianceChatLastReceivedAt = 0;
    long long FactionFeudChatLastReceivedAt = 0;
    int AdvertCountLifetime = 0;
    int AdvertCountToday = 0;
    long long AdvertCountTodayEnd = 0;
    bool DailyRewardAdvertViewed = true;
    int PreRaceAdViewCountToday = 0;
    std::uint32_t PreRaceLastAdViewTime = 0;
    int PostRaceAdViewCountToday = 0;
    std::uint32_t PostRaceLastAdViewTime = 0;
    Engine::Json::Object AdData;
    bool DisableWarnings[kDisableWarningCount] = {};
    bool disableNotifications[kDisableNotificationCount] = {};
    bool LocalNotificationsEnabled = true;
    CharacterSelectSortType rosterSortType = CharacterSelectSortType::Talent;
    bool rosterReverseSort = false;
    long long CreatedAt = 0;
    long long LevelupAt = 0;
    int HighestPurchase = 0;
    int HighestRankUpShown = 0;
    bool GauntletRulesFirstTime = false;
    Engine::Json::Object analyticsProperties;
    std::vector<BoostItem> ActiveBoosts;
    // udid -> user name, in the order blocked.
    std::vector<std::pair<std::string, std::string>> BlockedUsers;
    // faction id -> Unix seconds of the request.
    std::vector<std::pair<std::string, long long>> JoinRequestedFactions;
    std::string SelectedCharacterID;
    // An element that was not a text is kept as none.
    std::vector<std::optional<std::string>> SelectedConsumableIDs;
    std::vector<std::shared_ptr<GameNoticeNode>> Notices;
    Tracker FTETracker{LABEL_FTE_TRACKER};
    Tracker PurchaseTracker{LABEL_PURCHASE_TRACKER};
    Tracker NewCharacterTracker{LABEL_NEW_CHARACTER_TRACKER};
    Tracker NewWeaponTracker{LABEL_NEW_WEAPON_TRACKER};
    Tracker NewFtueMissionTracker{LABEL_NEW_MISSION_TRACKER};
    Tracker FavoriteWeaponTracker{LABEL_FAVORITE_WEAPON_TRACKER};
    Tracker BookDifficultyTracker{LABEL_BOOK_DIFFICULTY_TRACKER};
    Tracker NewFormationTracker{LABEL_NEW_FORMATION_TRACKER};
    bool FTUEHideResourceTip = false;
    std::uint32_t PVEStaminaFullAtTime = 0;
    std::uint32_t PVPStaminaFullAtTime = 0;
    std::uint32_t ExtraPVEStamina = 0;
    std::uint32_t ExtraPVPStamina = 0;
    // -1 until a daily reward is first shown: the menus offer the calendar only from then on.
    int DailyRewardNotificationProgress = -1;

    // ---- run-time only -------------------------------------------------------------------------
    long long AdvertNoFillSeenTime = 0;
    long long FTECompleteAt = 0;
    long long TrainerBuildShared = 0;
    std::optional<QFCashContract> CashContract;
    int PreMatchRankXP = 0;
    bool ShowKickPopup = false;
    std::vector<std::string> HealRequestedSS;
    int PIPCount = 0;
    int PIPCountMax = 10;
    int PIPCountRate = 60;

    // ---- rank -----------------------------------------------------------------------------------
    // The player's rank thresholds (the "PlayerRank" XP table), attached by the saved-state load;
    // until then the loaded table of that name stands in, and without either the rank is the
    // cached level (1 for a new player).
    const XPTableData* RankXPTable = nullptr;
    const XPTableData* RankTable() const;
    // The rank snapshot at RankXP. Whoever writes RankXP directly calls RefreshRankXpData. A cache,
    // so the read-only rules refresh it too.
    mutable XPLevelData RankXpLevelData = [] {
        XPLevelData rank;
        rank.mCurrentLevel = 1;
        return rank;
    }();
    void RefreshRankXpData() const;
    // The table's snapshot and level at an XP value, without a level cap; without a table, rank 1.
    XPLevelData RankXpLevelDataAt(long long xp) const;
    int GetPlayerRankFromXp(long long xp) const;
    // The XP at which a rank begins; -1 for a rank of 0 or less, beyond the table, or no table.
    int GetXpToReachRank(int rank) const;
    int GetPlayerRank() const;
    // Both record the change as a "PlayerRankXP" currency transaction of the given record.
    void SetPlayerRankXP(long long xp, const std::shared_ptr<QFAnalyticsTransaction>& transaction = nullptr);
    void AddPlayerRankXP(long long xp, const std::shared_ptr<QFAnalyticsTransaction>& transaction = nullptr);
    // The rank-up check after XP was added: from the rank at PreMatchRankXP to the current one.
    bool CheckForLevelUpFromXp(long long xpAdded, bool immediatePresentation);

    // ---- feature locks -----------------------------------------------------------------------
    // Whether the player has unlocked a front-end feature: a building decides the menus the city
    // opens; otherwise the player's rank must have reached the rank at which the rank table
    // unlocks the menu. When not, requirement is the localised "!!RANK_REQUIRED" with "<val1>" the
    // rank needed; it is empty when unlocked. Without the rank thresholds ("PlayerRank") or the
    // rank table every feature is open.
    bool IsFeatureUnlocked(MenuType menuType, std::string& requirement) const;
    bool IsFeatureUnlocked(MenuType menuType) const;

    // ---- the free daily loot token -----------------------------------------------------------
    // Seconds until the next token: the respawn time after the last one, never below 0.
    std::int64_t GetDailyGachaTokenAvailableTime() const;
    // Once the first-time experience is over, the feature unlocked and the respawn time passed.
    bool CheckDailyGachaTokenAvailability() const;
    // Asks the server for the token when available, the UI blocked until its reply.
    void ClaimDailyGachaToken();
    // The last token's time becomes now, and the section is saved.
    void ResetDailyGachaRespawnTime();

    // ---- adverts and chat badges -------------------------------------------------------------
    // The day's advert count and its end: both cleared when only one is set, or when the day has
    // ended; left alone while neither is set.
    void CheckResetAdvertCountToday();
    // A placement found no advert to fill: the time is kept and the offers fetched again (they
    // may depend on the adverts the network can fill).
    void TrackAdNoFillSeen();
    static inline std::function<void()> refreshOffersAndDisplays;
    // Each clears its chat badge and moves the channel's last-read time to now, then saves.
    void ResetChatStackCounter();
    void ResetAllianceChatStackCounter();
    void ResetFactionFeudChatStackCounter();
    // While contracts are on and one runs with a bag still to come, the bag-ready reminder is
    // scheduled for when it is due; the notification manager fills the scheduling.
    void SetLocalPushNotification() const;
    static inline std::function<void(int secondsFromNow)> scheduleBagReadyNotification;

    // Whether the first-time experience is complete: filled by the tutorial; without it the
    // token is never offered.
    static inline std::function<bool()> FTUECompleteCheck;
    // The number of formations the player owns, from the formations feature (none: 0).
    static inline std::function<int()> formationsOwnedCount;

    Engine::Event<const std::string&> onBlockUser;
    Engine::Event<const std::string&> onUnblockUser;

    // ---- the section -------------------------------------------------------------------------
    // Why a "PlayerData" section cannot be read, or none: "Notices" missing, a tracker that
    // repeats a key, or a "FTUEHideResourceTip" that is not a boolean. Reading such a section
    // would lose what it holds on the next write-back, so the saved state is refused whole.
    static std::optional<std::string> RefusalOf(const Engine::Json::Object& section);
    // Reads the "PlayerData" section. Nothing in it stops the read: a member of the wrong form,
    // a repeated tracker key or a bad element is dropped and logged, a missing "Notices" reads as
    // none, and everything not taken in whole is kept for the write-back. The saved-state load
    // asks RefusalOf first.
    void LoadFromDict(const Engine::Json::Object& section);
    // Reads the server-owned keys of "player_data".
    void LoadFromDict_New(const Engine::Json::Object& playerData);
    // Writes the section in its member order, then the game features' members, then what the
    // last read kept.
    void SaveToDict(Engine::Json::Object& table) const;
    // The writer's later members: "Notices"; "Boosts" (the one-time boosts still legal); the
    // eight trackers and "FTUEHideResourceTip".
    void SaveNoticeToDict(Engine::Json::Object& table) const;
    void SaveBoostsToDict(Engine::Json::Object& table) const;
    void SaveFTETrackerToDict(Engine::Json::Object& table) const;
    const KeptMembers& Kept() const { return kept_; }

    // ---- members kept by features -----------------------------------------------------------
    // Reads one member: a read that throws is logged and leaves the member as it was for the
    // write-back.
    using MemberReader = std::function<void(std::string_view key, const std::function<void()>& read)>;
    // Members of the section that a feature above the session keeps (the faction feud's shown
    // tables). They are read and written at their place, after the faction join requests and
    // before the notices, in the order registered.
    struct SavedSection {
        std::function<void(const Engine::Json::Object& section, const MemberReader& readMember)> load;
        std::function<void(Engine::Json::Object& table)> save;
    };
    static void RegisterSavedSection(SavedSection section);
    // The cash contract rows, registered by the store: the row of an id (none while the table has
    // not loaded) and a row's id. Without them a contract has no row.
    struct CashContractLookup {
        std::function<const CashContractData*(const std::string& id)> find;
        std::function<std::string(const CashContractData& row)> id;
        // The number of bags of a row's schedule and its drop interval in whole seconds.
        std::function<int(const CashContractData& row)> bagCount;
        std::function<long long(const CashContractData& row)> dropIntervalSeconds;
        // The offers' check that clears them when the player holds a contract token.
        std::function<bool()> removeOffersForOwnedTokens;
    };
    static void RegisterCashContractLookup(CashContractLookup lookup);

    void DeserializeNotices(const Engine::Json::Array& list);
    void DeserializeBoosts(const Engine::Json::Array& list);

    // The row of the favourite team category, or none.
    const CharacterCategoryData* FavoriteCharacterCategory() const;

    // ---- ban record ----------------------------------------------------------------------------
    static BanParameters ParseBanStatus(int status, long long lengthTimestamp, const std::string& reason);
    void LoadBanStatus(bool banned, int status, long long lengthTimestamp, const std::string& reason);

    // ---- trackers ------------------------------------------------------------------------------
    bool IsExperienced(std::string_view key) const;
    bool GetExperience(std::string_view key, int& value) const { return FTETracker.TryGetValue(key, value); }
    void SetExperience(std::string_view key, int value = 1) { FTETracker.Set(key, value); }
    void ClearExperience(std::string_view key) { FTETracker.Remove(key); }
    int AccumulateExperience(std::string_view key, int value);
    int GetAccumulatedExperience(std::string_view key) const;
    void SetSSBadgeStackInfo(std::string_view prefix, std::string_view ssGroupId, int v);
    void ClearSSBadgeStackInfo(std::string_view prefix, std::string_view ssGroupId);
    int GetSSBadgeStackInfo(std::string_view prefix, std::string_view ssGroupId) const;
    int AccumulatePurchaseTracker(std::string_view key) { return PurchaseTracker.Increment(key); }
    std::vector<std::string> GetPurchasedIDs() const;
    bool IsCharacterNew(std::string_view ssGroupId) const { return NewCharacterTracker.IsNew(ssGroupId); }
    // These recount the roster badge afterwards, as do the two weapon marks below.
    void SetCharacterNotNewStatus(std::string_view ssGroupId);
    // Forgets the groups already marked not new and saves; no new mark changes, so the badge is
    // not recounted.
    void CleanUpNewCharacterTracker();
    bool IsWeaponNew(std::string_view weaponId) const { return !NewWeaponTracker.Contains(weaponId); }
    void SetWeaponNotNewStatus(std::string_view weaponId);
    void ClearWeaponNotNewStatus(std::string_view weaponId);
    bool IsFavoriteWeapon(std::string_view weaponId) const {
        return FavoriteWeaponTracker.Contains(weaponId);
    }
    void SetFavoriteWeapon(std::string_view weaponId, bool favorite);
    bool IsNewFtueMission(std::string_view eventId) const { return NewFtueMissionTracker.IsNew(eventId); }
    bool SetNewFtueMission(std::string_view eventId) { return NewFtueMissionTracker.SetNew(eventId); }
    void SetNewFtueMissionPresentationComplete(std::string_view eventId) {
        NewFtueMissionTracker.SetNotNew(eventId);
    }
    // ---- unlock checks ---------------------------------------------------------------------------
    // The rank-up steps from previous to current: false when there is none (or from 0 to 1).
    bool CheckForLevelUp(int previousRank, int currentRank, bool immediatePresentation);
    // The ids of the tier-1 car parts the player does not own and can afford from its shards.
    std::vector<std::string> CheckForUnlockableParts();
    // The base-rarity character of every group the player does not own whose shards are owned;
    // with unlockImmediately each is asked of the server and its group marked new.
    std::vector<std::string> CheckForUnlockableCharacters(bool unlockImmediately);
    void UnlockCharacter(const std::string& characterId,
                         std::function<void(bool, const Engine::Json::Object*)> callback);
    // The notices that a character is ready: arrived shards can make an owned character
    // promotable, or an unowned one activatable; an owned poster makes its character activatable.
    // True when a notice was made. The presentation flag is kept for the callers; the notice
    // shows when the notice manager comes to it.
    enum class ReadyNoticeMode { Activate = 0, Promote = 1, PosterActivate = 2 };
    bool CheckForGantrekActivatePromote(const CurrencyData* shard, bool immediatePresentation);
    bool CheckForGantrekActivateFromPoster(const std::string& characterId, bool immediatePresentation);
    // Makes and saves a ready notice (mode, character id, seconds to wait): filled by the roster.
    static inline std::function<void(ReadyNoticeMode, const std::string&, float)> createReadyNotice;
    // 0 for an empty id; an unknown book is stored as 0.
    int GetBookDifficulty(std::string_view bookId);
    // A league's book difficulty: 0 without a league or when the league names no book. The league
    // table lives above this layer, so any row with a BookID text will do.
    template <class League>
    requires requires(const League& league) { std::string_view(league.BookID); }
    int GetBookDifficulty(const League* league) {
        return league && !league->BookID.empty() ? GetBookDifficulty(std::string_view(league->BookID)) : 0;
    }
    // The difficulty of the quest being played, as analytics names it: "Normal" without an active
    // quest, else "Normal", "Hard" or "Hell" for difficulty 0, 1, 2 and "Unknown" for any other.
    std::string GetGameDifficultyAnalyticsText() const;
    void SetBookDifficulty(std::string_view bookId, int difficulty) {
        BookDifficultyTracker.Set(bookId, difficulty);
    }
    bool IsFormationNew(std::string_view formationId) const;
    void SetFormationNotNew(std::string_view formationId);

    // ---- blocked users, join requests, notices ------------------------------------------------
    void BlockUser(const std::string& udid, const std::string& userName);
    void UnblockUser(const std::string& udid);
    bool IsUserBlocked(std::string_view udid) const;
    bool FindBlockedUserName(std::string_view udid, std::string& name) const;
    // The blocked users (udid, user name) in the order they were blocked.
    const std::vector<std::pair<std::string, std::string>>& GetBlockedUsersEnumerator() const {
        return BlockedUsers;
    }

    void SaveJoinRequest(const std::string& factionId);
    void ClearJoinRequest();
    // blockMinutes: the global "FactionJoinRequestBlockMin".
    bool CanMakeNewRequest(std::string_view factionId, int blockMinutes) const;

    void AddNotice(std::shared_ptr<GameNoticeNode> notice);
    void RemoveFirstNotice();
    void RemoveNotice(const std::shared_ptr<GameNoticeNode>& notice);
    void RemoveNotice(std::string_view id);

    // ---- analytics properties and timestamps --------------------------------------------------
    void SetAnalyticsProperty(std::string_view key, Engine::Json::Value value);
    bool TryGetAnalyticsProperty(std::string_view key, Engine::Json::Value& value) const;
    bool IsAnalyticsPropertyExist(std::string_view key) const { return analyticsProperties.contains(key); }
    void ClearAnalyticsProperty(std::string_view key) { analyticsProperties.erase(key); }
    void SetTimeForCreation();
    void SetTimeForLevelUp();
    void SetTimeForFTE();
    long long TimeSinceCreation() const;
    long long GetTimeSinceLastLevelup() const;
    long long GetTimeSinceLastFTEComplete();

private:
    void Read(const Engine::Json::Object& section);
    KeptMembers kept_;
};

template <> struct Engine::EnumTraits<BanStatus> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<BanStatus> members[] = {{"NotBanned", BanStatus::NotBanned},
                                                                {"PermaBan", BanStatus::PermaBan},
                                                                {"Suspension", BanStatus::Suspension}};
};
template <> struct Engine::EnumTraits<BanType> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<BanType> members[] = {
        {"NotBanned", BanType::NotBanned},
        {"EntireApp", BanType::EntireApp},
        {"TournamentOnly", BanType::TournamentOnly},
        {"ChatOnly", BanType::ChatOnly},
        {"TournamentAndChat", BanType::TournamentAndChat}};
};
template <> struct Engine::EnumTraits<DisableWarningType> {
    using W = DisableWarningType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<W> members[] = {
        {"Health", W::Health},
        {"Talent", W::Talent},
        {"Advantage", W::Advantage},
        {"Consumable", W::Consumable},
        {"SetTrainer", W::SetTrainer},
        {"TrainerInTrain", W::TrainerInTrain},
        {"TrainerNoBuff", W::TrainerNoBuff},
        {"TrainerDisAdvantage", W::TrainerDisAdvantage},
        {"SetNoBuffEffectTrainer", W::SetNoBuffEffectTrainer},
        {"TrainerInActiveContract", W::TrainerInActiveContract},
    };
};
template <> struct Engine::EnumTraits<DisableNotificationType> {
    using N = DisableNotificationType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<N> members[] = {
        {"CashContractBagReady", N::CashContractBagReady},
        {"WrestlerFullHealthAll", N::WrestlerFullHealthAll},
        {"NewDailyPatrol", N::NewDailyPatrol},
        {"FreeLoot", N::FreeLoot},
        {"FeudEnded", N::FeudEnded},
        {"NewLTE", N::NewLTE},
        {"Inactive", N::Inactive},
        {"CityConstruction", N::CityConstruction},
        {"CityProduce", N::CityProduce},
        {"CityCraft", N::CityCraft},
        {"EnergyFull", N::EnergyFull},
    };
};
