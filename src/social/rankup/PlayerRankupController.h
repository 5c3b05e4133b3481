// The rank-up popup "all_player_levelup": the old and the new rank, the rank's description and one
// tile per reward of the rank's row, with currency and XP sparkles that start as the new rank is
// written in. It presents a rank and grants nothing; a rank is presented at most once (the highest
// rank shown is saved). Its saved notice makes it appear; when it is destroyed the next rank-up
// notice, if any, shows.
#pragma once
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class GameObject;
class Image;
class ParticleEffect;
class TextLabel;
class Transform;
} // namespace Engine
class GameNoticeNode;
class PlayerRankRewardsData;
class RankupRewardNoticeNode;
class UITweenController;

class PlayerRankupController : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "all_player_levelup";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/all_player_levelup";
    static constexpr const char* LEVEL_INFO = "new_level";
    static constexpr const char* NODE_ID = "node_id";
    static constexpr int kSortingOrder = 188;
    // The new rank is written in this long after the present tween starts.
    static constexpr float kRankUpdateDelay = 1.05f;

    // Presents the notice's rank, unless it was presented before: then the notice leaves the
    // saved notices and stops being active, and nothing shows.
    static void Show(RankupRewardNoticeNode& notice);
    // Presents the rank with an optional notice id (the tutorial gives none).
    static void Show(int rank, const std::string& noticeId);
    // Runs the popup frame's close action when the popup is on the stack.
    static void Close();
    // Grants the rank's rewards on the client, for the first-run tutorial: ids that name no item
    // are skipped, the others still granted.
    static void AddRewardForFTUE(int rank);

    // ---- template ------------------------------------------------------------------------------
    Engine::Ref<Engine::GameObject> TilePrefab;
    Engine::Ref<Engine::Transform> TileGrid;
    Engine::Ref<Engine::Image> RankUpWreath;
    Engine::Ref<Engine::TextLabel> mRankText_Old, mRankText, mDescriptionText;
    Engine::Ref<UITweenController> rankUpPresentTween;
    Engine::Ref<Engine::ParticleEffect> diamondParticles, coinParticles, xpParticles;
    Engine::Ref<UITweenController> AlsoOnIntroTween, AlsoOnOutroTween;

    // ---- state ---------------------------------------------------------------------------------
    // The notice shown; null when opened without one or when it already left the saved notices.
    std::shared_ptr<GameNoticeNode> mNoticeNode;
    PlayerRankRewardsData* mReward = nullptr;
    int nLevel = 0;
    std::vector<Engine::Ref<Engine::ParticleEffect>> rewardEffects;
    bool coSequenceStarted = false;
    // The reward tiles made by the last fill.
    std::vector<Engine::Ref<Engine::GameObject>> rewardTiles;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void Back() override;
    void CloseScreen() override;
    void Update() override;
    void OnDestroy() override;

    // Fills the popup for nLevel.
    void Populate();

    static void RegisterTemplate();

private:
    Engine::Routine LevelUpSequence();
    Engine::Routine UpdateRankLevel();
    static void QueuePopup(int rank, const std::string& noticeId);
};

// Keeps one rank-up popup, made from its template under the loader's own object, for whoever
// shows it outside the screen stack.
class PlayerRankupControllerLoader : public OrvCore::Singleton<PlayerRankupControllerLoader> {
public:
    Engine::Ref<PlayerRankupController> theController;
    std::string prefabName = PlayerRankupController::kTemplatePath;

    // Makes the popup on first use; none when the template cannot be had.
    PlayerRankupController* GetController();
    void DestroyController();
};
