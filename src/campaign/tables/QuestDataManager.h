// The quests: one race of a league at one campaign difficulty (its opponents, team size and slot
// rules, costs, rewards, track set-up and star thresholds). Three tables of one format, one per
// difficulty, share an index by difficulty; every row is added to its league as the tables load.
// This file holds the row, its wave, the shared table base and the normal-difficulty table
// "db_Quest.json".
#pragma once
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/model/BattleBackgroundDataManager.h"
#include "campaign/progress/MapNodeTemplateDataManager.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestLoadoutDataManager.h"
#include "campaign/tables/QuestLoadoutGroupDataManager.h"
#include "campaign/tables/QuestStarRequirement.h"
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"
#include "loot/gacha/GachaWeightDataManager.h"
#include "campaign/tables/XvYMatchType.h"
#include "gear/economy/ItemDataStrings.h"

class CharacterItem;
class RewardEntry;
class UIButtonArtSpawner;
enum class PosterUsageType : int;
namespace Engine {
class Image;
class TextLabel;
} // namespace Engine

// The opponents of a quest: one slot per loadout id, a slot whose id was not found holds none.
class WaveData {
public:
    std::vector<QuestLoadoutData*> Loadouts;
    std::string BackgroundID;
    std::string PreWaveNarrative;
    std::string PostWaveNarrative;

    // Slots, empty ones included.
    int LoadoutCount() const { return int(Loadouts.size()); }
};

class QuestData : public OrvCore::LoadableDataV2 {
public:
    static constexpr int MAX_LOOT_DROP = 3;
    static constexpr int MAX_LOOT_ITEMS_DISPLAYED = 10;
    static constexpr int MAX_CHARACTER_PER_TEAM = 5;
    static constexpr const char* PREFIX_FC_REWARD = "RewardTable";

    using RewardPtr = std::shared_ptr<RewardEntry>;
    using CharacterPtr = std::shared_ptr<CharacterItem>;

    QuestData();
    ~QuestData() override;

    // ---- identity and order ---------------------------------------------------------------------
    const std::string& ID() const override { return QuestID; }
    void SetID(std::string value) override { QuestID = std::move(value); }
    void SetDifficulty(int difficulty) { difficulty_ = difficulty; }
    int Difficulty() const { return difficulty_; }
    // League id, then sort order, then quest id; negative, 0 or positive.
    virtual int CompareTo(const QuestData& other) const;

    // ---- columns ---------------------------------------------------------------------------------
    const std::string& LeagueID() const { return a0; }
    // The league of "a0", looked up once; null when it names none.
    LeagueData* League() const;
    virtual std::string LevelName() const { return a1; }
    virtual std::string LevelThumbnail() const { return a3; }
    const std::string& AlternateSplineID() const { return asp; }
    const std::string& TrackStartEndID() const { return sid; }
    int AdditionalLaps() const { return al; }
    float TrackTurboCharge() const { return trb; }
    int StatThreshold() const { return stt; }
    // The integers of "sta" in order; parts that are not integers are skipped.
    std::vector<int> StarRatingThresholds() const;
    bool GuaranteedWin() const { return gw; }
    int ForceToMainMenu() const { return fm; }
    float AIAccuracy() const { return acc; }
    // "qte", or 1 when it is 0 or less.
    float QteTimeMult() const { return qte > 0 ? qte : 1.0f; }
    const std::string& TrackDropsString() const { return td; }
    // The currency of the track pickups: the currency id before the first ":" of "td", else the
    // soft currency.
    std::string TrackDropsCurrencyID() const;
    // Racers in the race: max(opponents + 1, 2).
    int PlayerCount() const { return std::max(opc + 1, 2); }
    // The loadout group of "lg"; null when "lg" is empty or names none.
    QuestLoadoutGroupData* RandomLoadoutGroup() const;
    // "Single" 1, "TagTeam" 5, else the number ("a2" that is not one: 0); an absent "a2" is -1.
    virtual int PlayerTeamSize() const;
    int XPReward() const { return b5; }
    bool EasyPin() const { return c4; }
    const std::string& StableGroupRequirement() const { return c5; }
    const QuestStarRequirement& StarRequirement() const { return starreq; }
    const std::string& UnlockLeagueID() const { return c7; }
    const std::string& LevelNo() const { return c8; }
    bool IsBoss() const { return c9; }
    int FreePlays() const { return c11; }
    int FactionXP() const { return d1; }
    int ReplayLimit() const { return f1; }
    int LimitRefresh() const { return f2; }
    int RefreshCost() const { return f3; }
    bool FirstNonTutorialQuest() const { return g1; }
    const std::string& PreNodeNarrative() const { return h2; }
    const std::string& PostNodeNarrative() const { return h4; }
    int SortOrder() const { return o; }

    // ---- the track (the "trk" background row) ----------------------------------------------------
    // Looked up on every call; null when the background table does not exist or lacks the row.
    BattleBackgroundData* GetBackgroundData() const;
    virtual std::optional<std::string> TrackName() const;
    virtual std::optional<std::string> TrackPrefab() const;
    virtual std::optional<std::string> TrackPropPrefab() const;
    std::optional<std::string> TrackThumbnail() const;
    // 1 without a row.
    int TrackDifficulty() const;
    // The match background of "g0", looked up once; a missing one is reported and the first row
    // is used.
    BattleBackgroundData* BattleBG() const;
    int StatDifficultyRating() const;

    // ---- rewards and costs -----------------------------------------------------------------------
    // The entries of "c" (for a fight-card league without the "RewardTable" ones); null when "c"
    // is empty.
    const std::vector<RewardPtr>* GuaranteedDrops() const;
    // One entry: the player-rank XP of "b5".
    std::vector<RewardPtr> CurrencyRewards() const;
    RewardPtr FeaturedReward() const;
    // The weight tables of "c1".."c3" / "e1".."e3" that are set, in order; the first or null.
    std::vector<GachaWeightTable*> WeightsTables() const;
    GachaWeightTable* WeightsTable() const;
    std::vector<GachaWeightTable*> BaseRewardWeightsTables() const;
    GachaWeightTable* BaseRewardWeightsTable() const;
    // The items of "c10" / "c12"; null when the column is empty.
    const std::vector<ItemDataStrings>* ItemRequirements() const;
    const ItemDataStrings* ItemRequirement() const;
    const std::vector<ItemDataStrings>* QuestCosts() const;
    const ItemDataStrings* QuestCost() const;

    // ---- opponents and slots ---------------------------------------------------------------------
    // The quest's one wave; null when "b" is empty.
    const std::vector<WaveData>* Waves() const;
    // The first wave's loadouts / its first loadout; null without waves.
    const std::vector<QuestLoadoutData*>* SetLoadouts() const;
    QuestLoadoutData* SetLoadout() const;
    // One requirement per player slot (none for a free slot), built from "c5" on first read; null
    // without "c5" or without a team size.
    const std::vector<std::optional<std::string>>* QuestRequirements() const;
    // That slot's requirement as built by QuestRequirements, split on "," and trimmed; none when
    // they are not built, the slot has none or the index is out of range.
    std::optional<std::vector<std::string>> GetQuestRequirements(int slotIndex) const;
    void SetQuestRequirements(std::vector<std::optional<std::string>> requirements);
    // The loadout of that id at that difficulty; null (after a DATA ERROR when that difficulty has
    // no loadout table) when there is none.
    QuestLoadoutData* GetQuestData(std::string_view loadoutId, int difficulty) const;
    XvYMatchType GetXvYMatchType(bool inBattle) const;
    int GetOpponentCharacterCount(int waveIndex) const;
    bool ContainsDumbAI() const;
    std::vector<CharacterPtr> GetWrestlerListForEnterQuest() const;
    bool CanFightThisMatch(const std::vector<CharacterPtr>& characters) const;
    // The summed power of the first wave's opponents, or with average the sum divided by their
    // number; 0 without opponents.
    int GetRecommendedTalentScore(bool average) const;
    std::vector<CharacterPtr> CreateCharactersFromSetLoadouts() const;
    // A computer racer built from a loadout.
    static CharacterPtr CharacterFromLoadout(const QuestLoadoutData& loadout);

    // ---- place in the league ---------------------------------------------------------------------
    int GetNodeNumberInLeague() const;
    QuestData* GetPrevious() const;
    // The map placements of "i1".."i6", built on first read; empty without "i1".
    const std::vector<LocationIconPlacement>& LocationIcons() const;

    // ---- loading ---------------------------------------------------------------------------------
    // After the row is stamped and added to its league.
    virtual void PostLoad();
    void Validate() override;
    virtual void PopulateTestData(const XvYMatchType& matchType);

    // ---- helpers ---------------------------------------------------------------------------------
    // Split on "," with each part trimmed; none for an empty text.
    static std::optional<std::vector<std::string>> GetCommaSeparatedStrings(std::string_view text);
    // The parsed value; 0 or false when the text does not parse.
    static int GetIntValue(std::string_view text);
    static float GetFloatValue(std::string_view text);
    static bool GetBoolValue(std::string_view text);
    // A reward entry, or null when the item is invalid.
    static RewardPtr CreateRewardEntry(std::string_view rewardText, std::string nameOverride = {},
                                       std::string iconOverride = {}, int countOverride = -1,
                                       bool ignoreError = false);
    static RewardPtr CreateRewardEntry(std::string_view itemId, int amount, int weight, int dropLevel,
                                       PosterUsageType posterUsage, int balance, bool ignoreError = false);

    // ---- the row's columns, by their keys --------------------------------------------------------
    std::string QuestID;
    std::string a0;
    std::string a1;
    std::string trk;
    std::string asp;
    std::string sid;
    int al = 0;
    float trb = 0;
    int stt = 0;
    std::string sta;
    bool gw = false;
    int fm = 0;
    float acc = 0;
    float qte = 0;
    std::string td;
    int opc = 0;
    std::string lg;
    std::optional<std::string> a2;
    std::string a3;
    std::vector<std::string> b;
    int b5 = 0;
    std::vector<std::string> c;
    std::string fr;
    std::string e1;
    std::string e2;
    std::string e3;
    std::string c1;
    std::string c2;
    std::string c3;
    bool c4 = false;
    std::string c5;
    QuestStarRequirement starreq;
    std::string c6;
    std::string c7;
    std::string c8;
    bool c9 = false;
    std::string c10;
    int c11 = 0;
    std::string c12;
    int d1 = 0;
    int f1 = 0;
    int f2 = 0;
    int f3 = 0;
    std::string g0;
    bool g1 = false;
    std::string h0;
    std::string h1;
    std::string h2;
    std::string h4;
    std::string i1;
    std::string i2;
    std::string i3;
    std::string i4;
    std::string i5;
    std::string i6;
    int o = 0;

private:
    struct Cache;
    Cache& Cached() const;
    std::vector<GachaWeightTable*> TablesOf(const std::string* const (&ids)[3]) const;
    std::optional<std::vector<ItemDataStrings>> ItemsOf(const std::string& text) const;

    int difficulty_ = 0;
    mutable std::unique_ptr<Cache> cache_;
};

void FromJson(const Engine::Json::Object& in, QuestData& row);
void ToJson(Engine::Json::Object& out, const QuestData& row);

// The index the three quest tables share, and the difficulty stamped on the rows being loaded.
class QuestDataManagerShared {
public:
    using Table = OrvCore::IDataManagerV2<QuestData>;
    static constexpr int PVP_TEAM_SIZE = 5;

    // Difficulty as decimal text -> that table's rows. A key is the number of quest tables
    // registered before, so "0", "1", "2" are normal, hard and hell only in that load order.
    static const std::map<std::string, Table*>& DataDict() { return dataDict_; }
    static int LoadingDifficultyType() { return loadingDifficultyType_; }
    // The quest of that id in the table of that difficulty; null when either is missing.
    static QuestData* GetDataWithDifficulty(std::string_view id, int difficulty);

    // What a quest at that difficulty asks to be entered: its first-time items while it was never
    // played, then its costs once its free plays are used (free plays left: false and nothing
    // more). Items of one currency are summed in order of first appearance; items of no currency
    // row are skipped. True when any currency is required.
    static bool GetRequiredItems(const QuestData* quest, int difficulty, std::vector<std::string>& currencies,
                                 std::vector<int>& amounts);
    static void AddRequiredItems(std::vector<std::string>& currencies, std::vector<int>& amounts,
                                 const std::vector<ItemDataStrings>& items);
    // Writes what the quest asks onto a price: the first required currency's icon into the image
    // and its cost against the owned amount into the label; false (nothing written) when nothing
    // is required. Either part may be null.
    static bool SetItemRequiredText(const QuestData* quest, int difficulty, Engine::TextLabel* text,
                                    Engine::Image* image);
    // The same onto a button art: one price per required currency.
    static bool SetItemRequiredText(const QuestData* quest, int difficulty, UIButtonArtSpawner* art);

protected:
    static std::optional<std::string> LeagueNameOf(const QuestData* unlocking);
    static std::string LeagueNameByQuestID(Table& table, std::string_view questId);
    static std::string QuestNumberByQuestID(Table& table, std::string_view questId);
    static std::optional<std::string> FindQuestForMatchType(Table& table, const XvYMatchType& matchType);
    // Sorts the rows, stamps and binds them to their leagues, then registers the table.
    static void IndexRows(std::vector<QuestData*>& rows, int difficultyType, Table* table);
    static void ClearIndex();

private:
    static inline std::map<std::string, Table*> dataDict_;
    static inline int loadingDifficultyType_ = 0;
};

template <class T>
class QuestDataManagerBase : public OrvCore::DataManagerV2<T, QuestData>, public QuestDataManagerShared {
public:
    QuestDataManagerBase() {
        this->AddDependency(LeagueDataManager::Instance());
        this->AddDependency(GachaWeightDataManager::Instance());
        this->AddDependency(BattleBackgroundDataManager::Instance());
    }

    int DifficultyType = 0;

    void Unload() override {
        OrvCore::DataManagerV2<T, QuestData>::Unload();
        ClearIndex();
    }

    // The first row, in sorted order, whose "c7" names the league; null for an empty id.
    QuestData* GetQuestRequiredToUnlockLeague(std::string_view leagueId) {
        if (leagueId.empty()) {
            return nullptr;
        }
        return this->Find([&](const QuestData& quest) { return quest.c7 == leagueId; });
    }
    // The name of the league of the quest that unlocks leagueId: the book's name for a chapter of
    // a book, else the league's; none without such a quest.
    std::optional<std::string> GetLeagueNameDictForCircuitToUnlock(std::string_view leagueId) {
        return LeagueNameOf(GetQuestRequiredToUnlockLeague(leagueId));
    }
    // The quest's league name / its "c8"; an empty text, after a message, when the quest is not here.
    std::string GetLeagueNameByQuestID(std::string_view questId) {
        return LeagueNameByQuestID(*this, questId);
    }
    std::string GetQuestNumberByQuestID(std::string_view questId) {
        return QuestNumberByQuestID(*this, questId);
    }
    // Adds a test quest of that match type to this table, as the table's row type; its id.
    std::string CreateTestData(const XvYMatchType& matchType) {
        std::unique_ptr<QuestData> row = this->TypeToInstantiate.create();
        row->SetParent(this);
        row->PopulateTestData(matchType);
        QuestData* made = row.get();
        this->KeepAndKeyRow(std::move(row));
        this->DatabaseArray.push_back(made);
        return made->ID();
    }
    // A quest whose match type is that one and that has a first-wave loadout (first among quests
    // without a negative AI level); when none, a new test quest when asked, else none.
    std::optional<std::string> FindQuestNameForSpecialMatchType(const XvYMatchType& matchType, bool create) {
        if (auto found = FindQuestForMatchType(*this, matchType)) {
            return found;
        }
        return create ? std::optional<std::string>(CreateTestData(matchType)) : std::nullopt;
    }

protected:
    void PostLoad() override {
        OrvCore::DataManagerV2<T, QuestData>::PostLoad();
        IndexRows(this->DatabaseArray, DifficultyType, this);
    }
};

class QuestDataManager : public QuestDataManagerBase<QuestDataManager> {
public:
    QuestDataManager() {
        DifficultyType = 0;
        AddDependency(QuestLoadoutDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Quest.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<QuestDataManager, QuestData>;
extern template class OrvCore::DataManagerV2<QuestDataManager, QuestData>;
