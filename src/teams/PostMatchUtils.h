// The outcome of the match that has just ended and the way back to the front end: what the end
// reply delivered, the once-per-match bookkeeping when it arrives, and the exit from the battle.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/SceneFlowManager.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/util/JsonFwd.h"

namespace Engine {
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class PostMatchVictoryStarLootScript;
class QFBattleReward;
class QuestData;
class RewardEntry;
class UIScreen;

class PostMatchUtils {
public:
    using ReturnLocation = OrvCore::SceneFlowManager::ReturnLocation;

    // The start reply of a new match: no result yet.
    static void ResetEndMatchResult();
    // The client's own outcome of the match, recorded when it ends; a new result may follow.
    static void StartPostMatch(bool win);
    static void SetMatchResult(bool win, std::shared_ptr<QFBattleReward> reward);
    static void EndMatchResultReceived(std::shared_ptr<QFBattleReward> reward);
    static void SetFFResult(std::optional<int> warScore, std::optional<Engine::Json::Object> breakdown);
    // Runs once per match, however many messages deliver its result.
    static void MatchResultReceived();
    // The end reply was refused or could not be read: nothing was granted, and whatever waits for
    // the result stops waiting.
    static void MatchResultFailed(int errorCode);
    // The battle counters of the player's analytics, the run of losses on one quest and the
    // marketing attributes of a won or lost quest.
    static void HandleAnalytics(bool win);

    static void Exit(ReturnLocation returnLocation = ReturnLocation::NotSet);
    static void OnClickExit() { Exit(); }
    static void LoadFrontEndSceneAfterFade();

    // The quest the ending match was played for (none outside the campaign) and its difficulty.
    static void SetMatchQuest(const QuestData* quest, int difficulty);
    static const QuestData* MatchQuest() { return matchQuest_; }
    static int MatchDifficulty() { return matchDifficulty_; }

    static inline bool resultReceived = false;
    static inline bool resultWin = false;
    static inline std::optional<int> matchWarScore;
    // The Faction Feud score breakdown of the match; none in other modes.
    static const std::optional<Engine::Json::Object>& ScoreBreakdown();
    static inline std::shared_ptr<QFBattleReward> pvpReward;
    // The refusal's code once the end reply failed; none while the result may still come.
    static inline std::optional<int> resultErrorCode;
    static inline Engine::Event<> onMatchResultReceived;
    // Raised with the code when the end reply fails.
    static inline Engine::Event<int> onMatchResultFailed;
    // ---- the post-match screens ----------------------------------------------------------------
    // The stars of the won match: three less the user side's knocked-out players while the health
    // gate is on, at least one.
    static int StarsEarned();
    // One bag per anchor, from the bag template: the current loot list's entry at its index (none
    // past the list) and the bag's price, locked from the stars earned on.
    static std::vector<Engine::Ref<PostMatchVictoryStarLootScript>>
    PopulateStarRewards(const Engine::GameObject* bagTemplate, const std::vector<Engine::Ref<Engine::GameObject>>& anchors);
    // The first-time rewards of the match: the current bundle's guaranteed ones, none in PVP and
    // the feud.
    static std::vector<std::shared_ptr<RewardEntry>> GetFirstTimeRewards();
    // A hidden holder under root for each first-time reward; the holders made, in order.
    static std::vector<Engine::GameObject*> PopulateGuaranteedRewards(const Engine::GameObject* holderTemplate,
                                                                      Engine::Transform* root, bool isGuaranteed);
    static void PopulateBaseRewards(const Engine::GameObject* holderTemplate, Engine::Transform* root);
    // Buys a locked bag open; callback(success) after every message of the reply was handled.
    static void PayToOpenLoot(int lootIndex, std::function<void(bool success)> callback);
    // The match's title and subtitle; either label may be absent.
    static void GetTitles(Engine::TextLabel* title, Engine::TextLabel* subtitle);
    // The open victory screen, else the open defeat screen, else none.
    static UIScreen* GetScreen();
    // Whether the campaign has a pending unlock the front end will present (the "to base" road
    // then stays hidden).
    static bool HasPendingUnlockFeature();

    static inline bool resultRewardsReceived = false;
    static inline std::vector<std::shared_ptr<RewardEntry>> resultRewards;

private:
    static inline bool resultHandled_ = false;
    static inline const QuestData* matchQuest_ = nullptr;
    static inline int matchDifficulty_ = 0;
};
