// The rewards of the match just finished: the bundle the server granted (or the client knows for a
// PVP match), the racer's progress that came with it, the star count, and the list operations the
// loot previews share.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Generator.h"
#include "engine/util/JsonFwd.h"

class QFAnalyticsTransaction;
class QuestData;
class RewardEntry;
class RewardRangeEntry;

class RewardManager {
public:
    using RewardList = std::vector<std::shared_ptr<RewardEntry>>;

    // One match's or quest's reward bundle. The lists are never none.
    class QuestRewards {
    public:
        // Fills the bundle from the server's results object ("xp", "base", "loot", "guaranteed",
        // "track_drop"); an empty object changes nothing. A record that gives no entry is skipped
        // with a warning, the others are still read.
        void Populate(const Engine::Json::Object& results);
        // Adds the other bundle's XP and appends its lists; the entries are shared.
        void Add(const QuestRewards& other);
        // Guaranteed, base, loot-box, then track-drop entries.
        Engine::Generator<std::shared_ptr<RewardEntry>> GetAllRewards() const;
        std::string ToString() const;

        int XP = 0;
        RewardList GuaranteedRewards;
        RewardList BaseRewards;
        RewardList LootBoxRewards;
        RewardList TrackDropRewards;
    };

    // The entry for one server reward record, or none for an empty record or an item id (or
    // converted id) that names nothing.
    static std::shared_ptr<RewardEntry> GachaResultToRewardEntry(const Engine::Json::Object* record);
    // The bundle the client itself knows at the end of a match (PVP points and rewards of the last
    // battle reward; the quest's XP on a win); it becomes the current bundle. The campaign fills
    // it through the registered filler; without one it stays empty.
    static std::shared_ptr<QuestRewards> GetClientQuestReward(const QuestData* quest, bool won);
    static void RegisterClientQuestReward(
        std::function<void(QuestRewards& rewards, const QuestData* quest, bool won)> fill);
    // Grants a bundle on the client alone: its XP to the player's rank, each entry by its kind
    // (entries without an item, loot-pool draws, grant nothing); the bundle becomes the current
    // one. Nothing is sent to the server. No bundle, nothing.
    static void GivePVERewardsLocal(const std::shared_ptr<QuestRewards>& rewards,
                                    const std::shared_ptr<QFAnalyticsTransaction>& transaction);
    // What a first-run tutorial quest brings of its own: the id of the tutorial block that names
    // it, its XP and its guaranteed drops.
    struct FTUEQuest {
        std::string blockId;
        int xp = 0;
        RewardList guaranteed;
    };
    // The fixed bundle of a first-run tutorial quest (its XP, its guaranteed drops and the block's
    // fixed base and loot-box entries); none for a quest no first-run block names. It does not
    // become the current bundle. An id of the fixed entries that names no item raises.
    static std::shared_ptr<QuestRewards> GetFTUEQuestRewards(const std::string& questId);
    // The campaign finds the quest (difficulty 0) and the first first-run block naming it.
    static void RegisterFTUEQuestFinder(std::function<std::optional<FTUEQuest>(const std::string& questId)> find);
    // The stars of the match just finished: 0 for a loss, else 3 less the user side's members of
    // the running battle whose HP is below 1 (counted only while the health gate is on), never
    // below 1.
    static int GetStarCount(bool won);
    // The same rule for a count of knocked-out members already known.
    static int GetStarCount(bool won, int membersKnockedOut);
    // OneLootDropReq, TwoLootDropReq, ThreeLootDropReq.
    static std::vector<int> GetListOfRequiredGemCount();
    // Merges an entry into a list of ranges by item id, widening the range's amounts.
    static void AddRewardToList(std::vector<std::shared_ptr<RewardRangeEntry>>* list,
                                const std::shared_ptr<RewardEntry>& entry);
    static bool IsContainsID(const std::vector<std::shared_ptr<RewardRangeEntry>>* list,
                             const std::string& itemId);
    // By priority, then hard-currency value descending, then max descending; stable.
    static void SortRewardList(std::vector<std::shared_ptr<RewardRangeEntry>>& list);
    static void DebugForceReward() {}

    static const std::shared_ptr<QuestRewards>& CurrentQuestRewards() { return mQuestRewards; }
    static void SetCurrentQuestRewards(std::shared_ptr<QuestRewards> rewards);
    static const QuestData* CurrentQuest() { return mCurrentQuest; }
    // The racer's "Level" and "Xp" after the last campaign race; none when the reply had none.
    static const std::optional<Engine::Json::Object>& CharacterProgress();
    static void SetCharacterProgress(std::optional<Engine::Json::Object> progress);

    static inline int CreatureDropsPickedUp = 0;

private:
    static inline const QuestData* mCurrentQuest = nullptr;
    static inline std::shared_ptr<QuestRewards> mQuestRewards = std::make_shared<QuestRewards>();
};
