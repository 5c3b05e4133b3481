// The level game's board: the plain board with the level's goals, move limit, star scores and
// jelly limit as its level gives them, the player's score, and the level board's handling of the
// matches the driver destroys.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "collapse/board/blocks/GXGameBlock.h"
#include "collapse/board/grid/GXGameGoal.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "engine/components/Camera.h"
#include "engine/components/RenderTexture.h"
#include "engine/ui/Graphic.h"

namespace GXProto {

class BattleCounterIcon;
class ParticleFinisher;

class GemMatch;

// The level board's goal array: one of its own, or the level game's default array itself (not a
// copy), so that resetting the board resets those very goal objects.
class GoalList {
public:
    using Goals = std::vector<GXGameGoal::GoalInfo>;
    GoalList() = default;
    // A new array of the board's own.
    GoalList& operator=(Goals goals) {
        goals_ = std::make_shared<Goals>(std::move(goals));
        return *this;
    }
    // Takes that array itself; none gives a new empty one.
    void Share(std::shared_ptr<Goals> goals) { goals_ = goals ? std::move(goals) : std::make_shared<Goals>(); }
    bool Shares(const std::shared_ptr<Goals>& goals) const { return goals && goals_ == goals; }
    operator const Goals&() const { return *goals_; }
    std::size_t size() const { return goals_->size(); }
    bool empty() const { return goals_->empty(); }
    // A new empty array: a shared one is left as it is.
    void clear() { *this = Goals{}; }
    GXGameGoal::GoalInfo& operator[](std::size_t i) { return (*goals_)[i]; }
    const GXGameGoal::GoalInfo& operator[](std::size_t i) const { return (*goals_)[i]; }
    Goals::iterator begin() { return goals_->begin(); }
    Goals::iterator end() { return goals_->end(); }
    Goals::const_iterator begin() const { return goals_->cbegin(); }
    Goals::const_iterator end() const { return goals_->cend(); }

private:
    std::shared_ptr<Goals> goals_ = std::make_shared<Goals>();
};

class GXGameBoard : public PZGameBoard {
public:
    // The scene's board when it is a level board, else none.
    static GXGameBoard* Instance();

    bool useGoals = false;
    GoalList goals;
    int maxMoves = -1;
    bool useOverrideStarScores = false;
    std::vector<int> overrideStarScores = {1000, 2000, 3000};
    int maxJellySpawnsPerTurn = 1;
    int score = 0;

    bool IsLevelBoard() const override { return true; }
    // No goals and one jelly spawn per turn, then the plain board's set-up.
    void SetupNewBoard(bool setupCamera, const std::map<std::string, std::any>* dict, bool spawnEmptyBlock) override {
        goals.clear();
        maxJellySpawnsPerTurn = 1;
        PZGameBoard::SetupNewBoard(setupCamera, dict, spawnEmptyBlock);
    }

    // ---- score and goals ----------------------------------------------------------------------
    // The block's points times the level game's multiplier (single precision, truncated) join the
    // score; the first goal that takes the block advances; then the tallies.
    void OnBlockDestroyed(PZGameBlock* block, DestroyType destroyType, bool silent) override;
    void OnTileDestroyed(PZGameGridCell* gridCell, DestroyType destroyType, bool silent) override;
    // Tallies emptied, score 0, every goal reset and numbered in order.
    void Reset() override;
    // The score for Score; no other type has one.
    int GetScore(GXGameGoal::ScoreType t) const { return t == GXGameGoal::ScoreType::Score ? score : 0; }
    int GetGoalCount() const override { return int(goals.size()); }
    bool IsGoalCompleted(int goalIndex) const override;
    bool IsGoalCompleted(const GXGameGoal::GoalInfo* goal) const { return goal && goal->IsGoalCompleted(); }
    bool AreAllGoalsCompleted() const override;
    // No item of this game is a character shard (GXGame::IsCharacterShard), so none ever stands.
    int GetCharacterShardBlockCount() const { return 0; }
    // The level board's goals, or the level game's default goals without a level board.
    static std::vector<GXGameGoal::GoalInfo> LoadGoalsFromLevel(int levelindex);
    // The first goal of info's type that matches it by kind (counts aside); none while goals are off.
    const GXGameGoal::GoalInfo* FindGoal(const GXGameGoal::GoalInfo& info) const;
    // The first unfinished sequence goal.
    const GXGameGoal::GoalInfo* GetCurrentActiveAssemblePiecesGoal() const;
    int GetDestroyedPowerPieceCount(GXGameGoal::PowerPieceType t) const;
    // The level game's multiplier (1 without one).
    static float ScoreMultiplier();

    // ---- the matches the driver destroys (grid/GXGameBoardPower.cpp) ------------------------------
    using PowerEffectType = GXGameBlock::PowerEffectType;
    static constexpr int MATCH_COUNT_CLEAR_LINE = 5;
    static constexpr int MATCH_COUNT_CLEAR_AREA = 7;
    static constexpr int MATCH_COUNT_CLEAR_COLOR = 10;
    // The player took a match: its combinations are tallied and the move goes to analytics.
    void OnMatchMade(GemMatch& match);
    // A match about to be destroyed: the host hears of it; a power group gets its dominant piece,
    // a large match of gems earns a piece in its tapped cell (at once, or once the block there has
    // gone).
    void OnDestroyMatch(const std::shared_ptr<GemMatch>& match, const std::vector<std::shared_ptr<GemMatch>>& allMatches);
    // Puts a power piece into the cell, in place of the block there (destroyed silently).
    void SpawnPowerGem(GemType gemType, int col, int row);
    // The combined effect of the match's power pieces, its cleared colour and the dominant piece's type.
    static void GetPowerEffectType(const GemMatch& match, PowerEffectType& type, GemType& clearedColor,
                                   GemType& dominantGemType);
    // Writes those into the block.
    static void GetPowerEffectType(const GemMatch& match, GXGameBlock* block);
    static PZGameBlock* GetDominantGem(const GemMatch& match);
    // Only the dominant piece keeps an effect (the group's); the others are destroyed like gems.
    static void SetupPowerEffectTypes(const GemMatch& match, const PZGameGridCell* tappedCell);
    // One entry per cell: the group's type for a level block, ClearVertical (0) for any other.
    static std::vector<PowerEffectType> GetPowerEffectTypes(const GemMatch& match);
    // The cells the block's clear would hit as the match's group (none: the block alone). Nothing
    // is written into the block: a tap that is refused leaves the piece as it was.
    std::vector<PZGameGridCell*> GetPowerGemTargets(const PZGameBlock* block, const GemMatch* match) const;
    // Whether to destroy the block now: false when its cell refuses, or when it is a power piece
    // whose clear has started (the clear destroys it).
    bool AboutToDestroyBlock(PZGameBlock* block, bool silent, const std::shared_ptr<GemMatch>& match, int matchIndex,
                             const BlockDestroyedCallback& callback, DestroyType destroyType);
    // Turns the block into another gem type in place (a gem counts as destroyed).
    void ConvertGem(PZGameBlock* block, GemType gemType, DestroyType destroyType);
    // Heard just before a board is filled for the first time; nothing to do on the level board.
    static void OnGemBoardFilled() {}
    PZGameBlock* DominantPowerPiece(const GemMatch& match) const override { return GetDominantGem(match); }
    // The combined kinds (not a single piece's effect, nor an area piece with lines) show the art's
    // combine effect of the dominant piece's type on the particle canvas over the tapped cell.
    void SpawnPowerCombineFx(const PZGameBlock* dominant, const PZGameGridCell* tappedCell) override;

    // ---- clear sequences (grid/GXGameBoardClears.cpp) -------------------------------------------
    static constexpr float LINE_CLEAR_DELAY = 0.03f;
    static constexpr float AREA_CLEAR_DELAY = 0.06f;
    static constexpr float COLOR_CLEAR_DELAY = 0.1f;
    static constexpr float COLOR_CLEAR_LINE_DELAY = 0.03f;
    static constexpr float SPIN_TIME = 1.5f;
    static constexpr float BOARD_CLEAR_WAVE_SPEED = 10.606602f;
    // Target sets: each existing cell once, in the order of first adding.
    std::vector<PZGameGridCell*> GetLineClearTargets(const PZGameBlock* block) const;
    std::vector<PZGameGridCell*> GetAreaClearTargets(const PZGameBlock* block) const;
    std::vector<PZGameGridCell*> GetColorClearTargets(const PZGameBlock* block) const;
    std::vector<PZGameGridCell*> GetLineClearTargets(const PZGameGridCell* cell, PowerEffectType type) const;
    std::vector<PZGameGridCell*> GetAreaClearTargets(const PZGameGridCell* cell, PowerEffectType type) const;
    std::vector<PZGameGridCell*> GetColorClearTargets(GemType clearedColor) const;
    // The sequences, each run on the driver's object; each holds one directional count from its
    // start to its end and fires once per piece. A line clear shows vfxPrefabOverride when given,
    // else the shared art's destroy effect of the kind asked for, or for a piece's own kind the
    // piece's destroy effect, which then runs along the line instead of playing at the piece.
    Engine::Routine TriggerLineClearCoroutine(Engine::Ref<PZGameGridCell> gridCell, bool silent,
                                              std::shared_ptr<GemMatch> match, int matchIndex,
                                              BlockDestroyedCallback callback, DestroyType destroyType,
                                              PowerEffectType powerEffectType, bool uniDirectional,
                                              Engine::Ref<Engine::GameObject> vfxPrefabOverride);
    Engine::Routine TriggerAreaClearCoroutine(Engine::Ref<PZGameBlock> block, bool silent, std::shared_ptr<GemMatch> match,
                                              int matchIndex, BlockDestroyedCallback callback, DestroyType destroyType,
                                              PowerEffectType powerEffectType);
    Engine::Routine TriggerColorClearCoroutine(Engine::Ref<PZGameBlock> block, bool silent,
                                               std::shared_ptr<GemMatch> match, int matchIndex,
                                               BlockDestroyedCallback callback, DestroyType destroyType,
                                               PowerEffectType powerEffectType);
    Engine::Routine TriggerBoardClearCoroutine(Engine::Ref<PZGameBlock> block, bool silent,
                                               std::shared_ptr<GemMatch> match, int matchIndex,
                                               BlockDestroyedCallback callback, DestroyType destroyType,
                                               PowerEffectType powerEffectType);
    // A piece that reached the bottom goes as a match of its own (nothing in the game starts it).
    Engine::Routine TriggerBottomClearCoroutine(Engine::Ref<PZGameBlock> block, bool silent);
    // The piece of a board clear wobbles and grows at every fixed step until stopped or gone
    // (quiet: it only leaves its cell's parent for the overlay).
    static Engine::Routine SpinGemCoroutine(Engine::Ref<PZGameBlock> block, bool quiet);
    // A wait that ends early once the driver is asked to be silent (0 or less: none).
    static Engine::Routine WaitForSecondsOrSkip(float seconds);
    // Colour clears that hold the turn colouring off, and the colouring the first of them found:
    // overlapping clears write it back once, when the last of them ends.
    int colorClearsHoldingTurnColor = 0;
    bool turnColorBeforeColorClears = true;

    // One target of a colour clear, handed from the clear to LineStretchDoneCallback.
    struct LineStretchDoneCallbackParam {
        LineStretchDoneCallbackParam(PZGameBlock* _source, PZGameBlock* _dest,
                                     std::vector<Engine::Ref<PZGameBlock>>* _newPowerGem, DestroyType _destroyType,
                                     bool _silent, std::shared_ptr<GemMatch> _match)
            : source(_source), dest(_dest), newPowerGems(_newPowerGem), destroyType(_destroyType), silent(_silent),
              match(std::move(_match)) {}
        Engine::Ref<PZGameBlock> source;
        Engine::Ref<PZGameBlock> dest;
        std::vector<Engine::Ref<PZGameBlock>>* newPowerGems;
        DestroyType destroyType;
        bool silent;
        std::shared_ptr<GemMatch> match;
        std::vector<Engine::Ref<PZGameBlock>>* activeBlocks = nullptr;
    };

private:
    using EffectArray = std::vector<Engine::Ref<Engine::GameObject>>;
    // Places the line effects of step i, elapsed seconds into it, between that step's cells and
    // the next ones out.
    void SetLineClearVFXPositions(float elapsed, int col, int row, int i, const EffectArray& leftFX,
                                  const EffectArray& rightFX, const EffectArray& upFX, const EffectArray& downFX,
                                  int vWidth, int hHeight) const;
    void LineStretchDoneCallback(const LineStretchDoneCallbackParam& param);
    // The spin particles on the piece: a finisher to stop them with, or none.
    Engine::Ref<ParticleFinisher> SpawnBlenderSpinFX(PZGameBlock* block, GemType dominantGemType,
                                                     PowerEffectType powerEffectType);
    Engine::Routine SweepLine(bool column, int col, int row, Engine::Ref<Engine::GameObject> mainEffect, bool quiet,
                              std::shared_ptr<GemMatch> match);

public:

    // ---- presentation (grid/GXGameBoardPresentation.cpp) ----------------------------------------
    // The scene sets these; each is optional.
    Engine::Ref<Engine::Image> backgroundClickDetector;
    std::shared_ptr<Engine::RenderTexture> maskRenderTexture;
    Engine::Ref<Engine::RawImage> preRenderedBackground;
    Engine::Ref<Engine::RawImage> preRenderedShadow;
    std::string preRenderBGMaterial;
    Engine::Ref<Engine::Mask> boardMask;
    Engine::Ref<Engine::RawImage> boardMaskImage;
    std::function<void()> backgroundClickedCallback;
    static constexpr const char* PRERENDER_LAYER = "Puzzle";
    void Awake() override;
    void EnableBackgroundClickDetector(bool enable, std::function<void()> clickedCallback, float alpha);
    void OnBackgroundClick();
    // Three frames: the background is drawn once into a texture through a camera of its own,
    // then shown in place of the live background. Without a "Puzzle" layer the camera sees layer 31.
    Engine::Routine CreateShadowTexture();
    void EnablePrerenderedBG(bool enable);
    void EnableBoardMask(bool enable);
    void HideGridCellsForShadowPrerender(bool hide);
    Engine::Camera* CreateGUIPrerenderCamera(Engine::GameObject* obj, int prerenderLayer,
                                             std::shared_ptr<Engine::RenderTexture> targetTexture);
    // The rectangle's size rounded up to whole pixels (none for an object without one).
    static std::shared_ptr<Engine::RenderTexture> CreateRenderTexture(Engine::GameObject* obj);
    // Destroys the object after a plain wait (nothing when it has gone meanwhile).
    static Engine::Routine DelayedDestroy(Engine::Ref<Engine::GameObject> obj, float timer);
    // A copy of gemToDuplicate (an empty object without one) flies from target (the board without
    // one) to the counter icon, which counts it as still on its way until it lands; then
    // doneCallback(doneCallbackParam). With waitForDrop it starts once the blocks stop dropping.
    // (grid/GXGameBoardObjectiveFlight.cpp)
    Engine::Routine SpawnObjectiveSprite(Engine::Ref<Engine::GameObject> gemToDuplicate,
                                         Engine::Ref<BattleCounterIcon> icon, Engine::Ref<Engine::Transform> target,
                                         Engine::Color trailColor, Engine::Vector3 offset,
                                         std::function<void(Engine::GameObject*)> doneCallback,
                                         Engine::Ref<Engine::GameObject> doneCallbackParam, bool waitForDrop);

protected:
    void ApplyLevelBoardKeys(const LevelFile& level) override;
    void SerializeLevelBoardKeys(Engine::Json::Object& map) const override;
};

} // namespace GXProto
