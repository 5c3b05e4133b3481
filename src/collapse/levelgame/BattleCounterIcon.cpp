/*
 * Shows how much of a level goal is left and holds the number back while collected effects are
 * still flying to the icon. For counted goals, UpdateIcon picks the picture, reads the board's
 * tally and hands count and target to SetQuantityText. That method subtracts the flights listed in
 * delayedDestroyingObjs, then writes the label or queues the steps for Update to play one at a
 * time with a spring bounce. Init must run before anything is drawn, because it records the
 * resting scale, positions and picture rectangle that later drawing starts from; Awake and
 * UpdateIcon both see to that.
 */
#include "collapse/levelgame/BattleCounterIcon.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/IBattleGame.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/OrvUtils.h"
#include "core/RJUtils.h"
#include "core/SceneFlowManager.h"
#include "engine/components/Tween.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"

namespace GXProto {

namespace {

// The text with its "{0}" replaced by the value.
std::string Format(const std::string& format, int value) {
    std::string text = format;
    // Only the first "{0}" is replaced, and a format without one comes back unchanged.
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos) {
        text.replace(at, 3, std::to_string(value));
    }
    return text;
}

// Without a GXGame there is no win to report, so UpdateIcon goes on reading live counts from the
// board.
bool LevelWon() {
    const GXGame* game = GXGame::HasInstance() ? GXGame::Instance() : nullptr;
    return game && game->won;
}

// Flights still arrive after a loss (a continue may follow); only a won level, or a hosting
// match that has ended, stops counting them.
bool LevelOver() {
    // When a GXGame exists it alone decides; the hosting match is asked only when there is none.
    if (GXGame::HasInstance()) {
        return LevelWon();
    }
    const IBattleGame* match =
        BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance()->BattleGame() : nullptr;
    return match && match->isMatchOver();
}

GXGameBoard* LevelBoard() { return GXGameBoard::Instance(); }

} // namespace

// ---- counter icon -----------------------------------------------------------------------------------

void BattleCounterIcon::Awake() { TakeCanvas(); }

// May run more than once, since Awake and Init both call it. In the front end the top panel is
// passed over even if one exists, and a canvas found earlier is kept when the panel offers none.
void BattleCounterIcon::TakeCanvas() {
    const bool frontEnd =
        OrvCore::SceneFlowManager::HasInstance() && OrvCore::SceneFlowManager::Instance()->InFrontEnd();
    if (!frontEnd && BattleTopPanel::HasInstance() && BattleTopPanel::Instance()) {
        canvas_ = BattleTopPanel::Instance()->GetComponentInParent<Engine::Canvas>();
    }
    if (!canvas_) {
        canvas_ = GetComponentInParent<Engine::Canvas>();
    }
}

int BattleCounterIcon::GetDelayCount(int, int, bool) {
    int flying = 0;
    // Walks from the back so that erasing an entry doesn't shift the ones still to be visited.
    for (std::size_t i = delayedDestroyingObjs.size(); i-- > 0;) {
        if (!delayedDestroyingObjs[i]) {
            delayedDestroyingObjs.erase(delayedDestroyingObjs.begin() + std::ptrdiff_t(i));
        } else {
            ++flying;
        }
    }
    return flying;
}

// Only reads the list: entries whose object is gone are skipped here and stay until GetDelayCount
// drops them.
bool BattleCounterIcon::IsBusy() const {
    return std::any_of(delayedDestroyingObjs.begin(), delayedDestroyingObjs.end(),
                       [](const Engine::Ref<Engine::GameObject>& obj) { return bool(obj); });
}

Engine::Vector3 BattleCounterIcon::GetIconPosition(Engine::Transform*) const {
    // A null icon transform is normal, for instance on a goal icon without a goal, and sends the
    // flight to this object's own position.
    const Engine::Transform* icon = GetIconTransform();
    return icon ? icon->position() : transform()->position();
}

// Without forceAdd an object is listed once. With it the same object may be listed several times,
// and each entry holds back one unit of the shown count.
void BattleCounterIcon::AddDelayedDestroyingObj(Engine::GameObject* obj, bool forceAdd) {
    // Flights that start after the end are not listed, so they can't hold the number back; those
    // already listed still count until they land.
    if (DisableDelayAfterWinning() && LevelOver()) {
        return;
    }
    if (!forceAdd && std::find(delayedDestroyingObjs.begin(), delayedDestroyingObjs.end(),
                               Engine::Ref<Engine::GameObject>(obj)) != delayedDestroyingObjs.end()) {
        return;
    }
    delayedDestroyingObjs.emplace_back(obj);
}

// Takes out one entry per call, so an object force-added twice needs two removals, or its
// destruction, before it stops counting. An object that isn't listed is ignored.
void BattleCounterIcon::RemoveDelayedDestroyingObj(Engine::GameObject* obj) {
    auto it = std::find(delayedDestroyingObjs.begin(), delayedDestroyingObjs.end(), Engine::Ref<Engine::GameObject>(obj));
    if (it != delayedDestroyingObjs.end()) {
        delayedDestroyingObjs.erase(it);
    }
}

Engine::Transform* BattlePowerChargeMeter::GetIconTransform() const {
    return icon ? icon->transform() : nullptr;
}

// ---- goal icon --------------------------------------------------------------------------------------

void BattleGoalIcon::Awake() {
    BattleCounterIcon::Awake();
    // The resting scales are taken here, before a complete tween changes them, because Reset puts
    // these values back.
    if (completeCheckmark) origcompleteCheckmarkScale = completeCheckmark->transform()->localScale();
    if (quantity) origQuantityScale = quantity->transform()->localScale();
    if (!initialized) Init();
}

// Runs from Awake, or from UpdateIcon if that comes first; the initialized flag keeps Awake from
// running it a second time.
void BattleGoalIcon::Init() {
    initialized = true;
    TakeCanvas();
    if (!scaleRoot) scaleRoot = transform();
    origScale = scaleRoot->localScale();
    origAssembledPiecesIconsPos.clear();
    for (const auto& icon : assembledPiecesIcons) {
        // An empty slot still gets a position, so that index i means the same piece in both lists.
        origAssembledPiecesIconsPos.push_back(icon ? icon->transform()->localPosition() : Engine::Vector3{0, 0, 0});
        if (icon) icon->gameObject()->SetActive(false);
    }
    if (clearPiecesImage) {
        // The rectangle is recorded before any picture is fitted. Clearing the sprite then tells
        // UpdateIcon that no picture has been chosen yet.
        origImageRect = clearPiecesImage->rectTransform()->rect();
        clearPiecesImage->SetSprite(nullptr);
    }
    for (const auto* image : {&lineClearImage, &duckImage, &colorClearImage, &crateImage}) {
        if (Engine::Image* i = image->Get()) i->gameObject()->SetActive(false);
    }
    if (quantity) quantity->SetText("");
    for (const auto* marks : {&assembledPiecesArrows, &assembledPiecesChecks}) {
        for (const auto& mark : *marks) {
            if (mark) mark->gameObject()->SetActive(false);
        }
    }
}

void BattleGoalIcon::FitPicture(const std::shared_ptr<Engine::Sprite>& sprite) {
    Engine::Image* image = clearPiecesImage.Get();
    if (!image) {
        return;
    }
    image->SetSprite(sprite);
    if (sprite) {
        // Fits against the recorded rectangle, not the current one, so repeated fits don't build
        // on each other.
        OrvCore::OrvUtils::FixImageAspect(image, sprite, origImageRect, std::nullopt);
    }
    image->gameObject()->SetActive(sprite != nullptr);
}

void BattleGoalIcon::SetLabel(const std::string& text) {
    // An unchanged text returns early, so updating every frame doesn't fill the journey log with
    // repeats.
    if (!quantity || quantity->text() == text) {
        return;
    }
    quantity->SetText(text);
    if (goalIndex >= 0) {
        std::string shown = text;
        // The score label holds a line break, which becomes a space to keep the log entry on one
        // line.
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        Engine::Journey::Log("hud goal " + std::to_string(goalIndex) + " " + shown);
    }
}

// Safe to call repeatedly with the same goal: the goal is copied each time, and SetQuantityText
// skips the work in battle when nothing changed. A goal with no kind or no amount hides its
// picture and label.
void BattleGoalIcon::UpdateIcon(const GXGameGoal::GoalInfo& newGoal, bool inBattle) {
    if (!initialized) Init();
    goal = newGoal;
    hasGoal = true;
    GXGameBoard* board = LevelBoard();
    auto showLabel = [this](bool on) {
        if (quantity) quantity->gameObject()->SetActive(on);
    };
    auto showPicture = [this](bool on) {
        if (clearPiecesImage) clearPiecesImage->gameObject()->SetActive(on);
    };
    const SharedSpritesHolderGX* holder = SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
    if (assembledPiecesPlate) assembledPiecesPlate->gameObject()->SetActive(false);
    switch (goal.goalType) {
    case GXGameGoal::GoalType::ClearPieces: {
        if (goal.gemType == GemType::None || goal.gemCount == 0) {
            showPicture(false);
            showLabel(false);
            return;
        }
        // The picture is chosen only while there is none, so later calls leave it alone; if the
        // sprite holder isn't there yet, the next call tries again.
        if (clearPiecesImage && !clearPiecesImage->sprite() && holder) {
            FitPicture(goal.gemType == GemType::Obstacle ? holder->GetObjectiveSprite(goal.obstacleType)
                                                         : holder->GetObjectiveSprite(goal.gemType));
            // The stand-in pictures are plain: the gem's colour tells them apart.
            clearPiecesImage->SetColor(holder->GetGemColor(goal.gemType));
        }
        if (!quantity) return;
        showLabel(true);
        const int done = inBattle && board ? board->GetDestroyedBlockCount(goal.gemType, goal.obstacleType) : 0;
        int target = goal.gemCount;
        // A negative count means "clear them all". In battle the target is what is left on the
        // board plus what is already destroyed: 4 left and 6 destroyed give a target of 10, and
        // the label shows 10 - 6 = 4. Outside battle it stays -1, which reads "ALL".
        if (target < 0) {
            if (!inBattle) {
                target = -1;
            } else if (LevelWon()) {
                // After a win the last count taken during play stands in for the board's. As done
                // is added to it below, later destruction leaves the remainder unchanged.
                target = savedBlockCount;
            } else {
                target = board ? board->GetBlockCount(goal.gemType, PZGameBlock::BlockColorMatchType::MatchAll, false, -1,
                                                      goal.gemType == GemType::Obstacle ? goal.obstacleType
                                                                                        : ObstacleType::None,
                                                      true)
                               : 0;
                savedBlockCount = target;
            }
            if (target >= 0) target += done;
        }
        if (!inBattle || !board) {
            SetQuantityText(inBattle, 0, target, "{0}", true);
        } else {
            SetQuantityText(true, done, target, "{0}", false);
        }
        return;
    }
    case GXGameGoal::GoalType::ScorePoints:
        showPicture(false);
        if (goal.scoreType == GXGameGoal::ScoreType::None || goal.score < 1) {
            showLabel(false);
        } else if (quantity) {
            if (inBattle && board) {
                showLabel(true);
                // Immediate, so the label jumps to the newest value instead of stepping through
                // every point. With 1200 of 5000 scored and nothing in flight it shows 3800.
                SetQuantityText(true, board->GetScore(goal.scoreType), goal.score, "Score\n{0}", true);
            } else {
                SetQuantityText(inBattle, 0, goal.score, "{0}", true);
            }
        }
        return;
    case GXGameGoal::GoalType::UsePowerPieces:
        if (goal.powerPieceType == GXGameGoal::PowerPieceType::None || goal.powerPieceCount < 1) {
            showPicture(false);
            showLabel(false);
            return;
        }
        if (clearPiecesImage) {
            const bool pictured = goal.powerPieceType == GXGameGoal::PowerPieceType::LineClear ||
                                  goal.powerPieceType == GXGameGoal::PowerPieceType::AreaClear ||
                                  goal.powerPieceType == GXGameGoal::PowerPieceType::ColorClear;
            // Other power piece types pass a null sprite, which hides the picture while the label
            // still counts.
            FitPicture(pictured && holder ? holder->GetObjectiveSprite(goal.gemType) : nullptr);
        }
        if (!quantity) return;
        showLabel(true);
        if (inBattle && board) {
            SetQuantityText(true, board->GetDestroyedPowerPieceCount(goal.powerPieceType), goal.powerPieceCount, "{0}",
                            false);
        } else {
            SetQuantityText(inBattle, 0, goal.powerPieceCount, "{0}", true);
        }
        return;
    case GXGameGoal::GoalType::ClearTiles:
        if (!goal.tileName || goal.tileName->empty() || goal.tileCount == 0) {
            showPicture(false);
            showLabel(false);
            return;
        }
        if (clearPiecesImage && !clearPiecesImage->sprite()) {
            std::shared_ptr<Engine::Sprite> sprite = holder ? holder->GetObjectiveSpriteForTile(*goal.tileName) : nullptr;
            // Without a shared picture, the sprite is borrowed from a matching cell on the board.
            // The cell found last is tried first and checked by its prefab name, so the board is
            // searched again only when it no longer matches.
            if (!sprite && inBattle && board) {
                const PZGameGridCell* found = lastFoundTile ? lastFoundTile->GetComponent<PZGameGridCell>() : nullptr;
                if (!found || !found->gridCellPrefab || found->gridCellPrefab->name != *goal.tileName) {
                    found = board->FindTile(*goal.tileName);
                    lastFoundTile = found ? found->gameObject() : nullptr;
                }
                const Engine::Image* main = found ? (found->tileImage ? found->tileImage.Get() : found->centerSprite.Get()) : nullptr;
                sprite = main ? main->sprite() : nullptr;
            }
            FitPicture(sprite);
        }
        if (!quantity) return;
        showLabel(true);
        {
            const int done = inBattle && board ? board->GetDestroyedTileCount(*goal.tileName) : 0;
            int target = goal.tileCount;
            // Works like the negative count for pieces: the tiles left plus those destroyed form
            // the target, and the last count before a win is kept.
            if (target < 0) {
                if (!inBattle) {
                    target = -1;
                } else if (LevelWon()) {
                    target = savedTileCount;
                } else {
                    target = board ? board->GetTileCount(*goal.tileName) : 0;
                    savedTileCount = target;
                }
                if (target >= 0) target += done;
            }
            if (inBattle && board) {
                SetQuantityText(true, done, target, "{0}", false);
            } else {
                SetQuantityText(inBattle, 0, target, "{0}", true);
            }
        }
        return;
    case GXGameGoal::GoalType::AssemblePieces:
        // A sequence goal has no number; its progress is shown by the piece icons, arrows and
        // checks alone.
        showPicture(false);
        showLabel(false);
        UpdateAssembledPieces(board, inBattle);
        return;
    }
}

void BattleGoalIcon::UpdateAssembledPieces(GXGameBoard* board, bool inBattle) {
    const std::size_t pieces = goal.assembledPieces ? goal.assembledPieces->size() : 0;
    auto showAll = [](const std::vector<Engine::Ref<Engine::Image>>& images, bool on) {
        for (const auto& image : images) {
            if (image) image->gameObject()->SetActive(on);
        }
    };
    if (pieces == 0) {
        showAll(assembledPiecesIcons, false);
        showAll(assembledPiecesArrows, false);
        showAll(assembledPiecesChecks, false);
        if (assembledPiecesPlate) assembledPiecesPlate->gameObject()->SetActive(false);
        return;
    }
    // Which sequence the board waits on now decides how this one's pieces stand.
    const GXGameGoal::GoalInfo* active = inBattle ? (board ? board->GetCurrentActiveAssemblePiecesGoal() : &goal) : &goal;
    const bool activeIsThis = active && active->goalIndex == goal.goalIndex;
    // A later sequence waits with its pieces raised; an earlier one shows them all checked.
    const bool activePrecedes = active && active->goalIndex < goal.goalIndex;
    const bool activeFollows = active && goal.goalIndex < active->goalIndex;
    const int current = inBattle && board ? goal.GetCurrentAssembledPieceIndex() : int(pieces);
    for (std::size_t i = 0; i < assembledPiecesIcons.size(); ++i) {
        Engine::Image* icon = assembledPiecesIcons[i].Get();
        if (!icon) continue;
        const Engine::Image* art = nullptr;
        // Icons beyond the sequence's length, or whose prefab or picture can't be found, are
        // hidden.
        if (i < pieces) {
            const auto& path = (*goal.assembledPieces)[i].blockPrefab;
            if (const Engine::GameObject* prefab = path ? Engine::Resources::Load(*path) : nullptr) {
                art = prefab->GetComponentInChildren<Engine::Image>(true);
            }
        }
        if (!art) {
            icon->gameObject()->SetActive(false);
            continue;
        }
        icon->gameObject()->SetActive(true);
        icon->SetSprite(art->sprite());
        Engine::Color color = icon->color();
        color.a = 1;
        icon->SetColor(color);
        float up = 0;
        // With the default offsets of 50 and 5 and current at 1, pieces 0 and 1 rest, piece 2 is
        // raised by 50 and piece 3 by 55. In a later sequence even the first piece is raised by
        // 50.
        if (activePrecedes) {
            up = iconYOffset + iconYAdditionalOffsetPerIcon * float(i);
        } else if (activeIsThis && int(i) > current) {
            up = iconYOffset + iconYAdditionalOffsetPerIcon * float(int(i) - current - 1);
        }
        // The offset is added to the recorded position, so repeated updates don't push the icon
        // further up.
        const Engine::Vector3 at = i < origAssembledPiecesIconsPos.size() ? origAssembledPiecesIconsPos[i] : Engine::Vector3{0, 0, 0};
        icon->transform()->SetLocalPosition({at.x, at.y + up, at.z});
    }
    for (std::size_t k = 0; k < assembledPiecesArrows.size(); ++k) {
        if (assembledPiecesArrows[k]) assembledPiecesArrows[k]->gameObject()->SetActive(activeIsThis && int(k) == current);
    }
    for (std::size_t k = 0; k < assembledPiecesChecks.size(); ++k) {
        const bool shown = activeIsThis ? int(k) < current : (activeFollows && k < pieces);
        if (assembledPiecesChecks[k]) assembledPiecesChecks[k]->gameObject()->SetActive(shown);
    }
    if (assembledPiecesPlate) assembledPiecesPlate->gameObject()->SetActive(true);
}

// Turns a tally into the label. With count 7, target 10 and 2 effects in flight, 5 count as landed
// and the label reads 5 left.
void BattleGoalIcon::SetQuantityText(bool inBattle, int count, int maxCount, const std::string& format,
                                     bool immediate) {
    const int flying = GetDelayCount(count, maxCount, inBattle);
    // Flights beyond the target must not hold the number back. With count 12, target 10 and 3 in
    // flight, the excess of 2 covers two of them, so 10 - 1 = 9 are shown as landed and the label
    // reads 1.
    const int excess = inBattle && count > maxCount ? count - maxCount : 0;
    const int base = inBattle && count > maxCount ? maxCount : count;
    const int shown = base - std::max(0, flying - excess);
    if (inBattle && shown == prevCount && maxCount == prevMaxCount) {
        return;
    }
    // The check pops once enough effects have landed, though the label's last steps may still be
    // waiting in the queue.
    if (maxCount - shown <= 0 && completeCheckmark && !completeCheckmark->activeSelf()) {
        StartCompleteTween();
    }
    // A rise from 3 to 6 starts at 4, so 4, 5 and 6 each get a step. The first display, a fall or
    // an immediate call goes straight to the new value.
    const int start = prevCount >= 0 && shown > prevCount && !immediate ? prevCount + 1 : shown;
    // A fall is treated like a first display, so the label is set without a bounce when no steps
    // are waiting.
    if (shown < prevCount) {
        prevCount = -1;
    }
    for (int v = start; v <= shown; ++v) {
        const std::string text = inBattle ? Format(format, maxCount - v) : maxCount < 0 ? "ALL" : Format(format, maxCount);
        if (!quantity || quantity->text() == text) {
            continue;
        }
        if (immediate) {
            SetLabel(text);
        } else if (!bounceQueue.empty()) {
            bounceQueue.push_back(text);
        } else if (prevCount < 0 || shown == prevCount) {
            // Reached when only the target changed, or on a first display; neither is a collected
            // piece, so there is no bounce.
            SetLabel(text);
        } else if (Bounce()) {
            SetLabel(text);
        } else {
            // Bounce refused because the last one was under BOUNCE_DELAY ago; Update shows this
            // step later.
            bounceQueue.push_back(text);
        }
    }
    prevCount = shown;
    prevMaxCount = maxCount;
}

// Returns false, and pushes nothing, when the last bounce was too recent. A negative
// lastBounceTime means there has been none yet.
bool BattleGoalIcon::Bounce() {
    const float now = Engine::Time::time();
    if (lastBounceTime >= 0 && now - lastBounceTime < BOUNCE_DELAY) {
        return false;
    }
    if (xSpring) xSpring->AddForce(BOUNCE_SPRING_FORCE_X);
    if (ySpring) ySpring->AddForce(BOUNCE_SPRING_FORCE_Y);
    lastBounceTime = now;
    return true;
}

void BattleGoalIcon::Update() {
    // Takes at most one step per frame and only after the delay, so three bouncing steps need at
    // least 0.15 s from first to last. A step that matches the label is dropped without a bounce.
    if (!bounceQueue.empty() && (lastBounceTime < 0 || Engine::Time::time() - lastBounceTime >= BOUNCE_DELAY)) {
        const std::string text = bounceQueue.front();
        if (quantity && quantity->text() != text) {
            Bounce();
            SetLabel(text);
        }
        bounceQueue.erase(bounceQueue.begin());
    }
    if (!scaleRoot) {
        return;
    }
    const float xs = xSpring ? xSpring->GetPosition() : 0;
    const float ys = ySpring ? ySpring->GetPosition() : 0;
    // The axes move in opposite directions: with both springs at 1, x grows to 1.1 times its
    // resting scale and y shrinks to 0.95. Positions within 0.01 of zero count as rest, so the
    // icon settles exactly on origScale.
    const Engine::Vector3 scale{std::fabs(xs) > 0.01f ? origScale.x + xs * origScale.x * BOUNCE_SIZE_X : origScale.x,
                                std::fabs(ys) > 0.01f ? origScale.y + ys * origScale.y * -BOUNCE_SIZE_Y : origScale.y,
                                origScale.z};
    if (scale.x != currScale.x || scale.y != currScale.y || scale.z != currScale.z) {
        scaleRoot->SetLocalScale(scale);
        currScale = scale;
    }
}

// The active check mark is also the "already done" flag, so the tween and sound run once until
// Reset hides it.
void BattleGoalIcon::StartCompleteTween() {
    if (!completeCheckmark || completeCheckmark->activeSelf()) {
        return;
    }
    completeCheckmark->SetActive(true);
    ++completeTweenCount;
    if (goalIndex >= 0) {
        Engine::Journey::Log("hud goal " + std::to_string(goalIndex) + " complete");
    }
    if (goalCompleteSound) {
        OrvCore::OrvSoundPlayer::PlaySound(gameObject(), goalCompleteSound, true, false, false, 1.0f, 20, 1.0f);
    }
    Engine::TweenArgs check;
    check.scale = Engine::Vector3{1, 1, 1};
    check.time = 0.5f;
    check.easeType = Engine::EaseType::spring;
    Engine::Tween::ScaleTo(completeCheckmark.Get(), check);
    // The label shrinks away to make room for the check; Reset brings its scale back.
    if (quantity) {
        Engine::TweenArgs label;
        label.scale = Engine::Vector3{0, 0, 0};
        label.time = 0.2f;
        label.easeType = Engine::EaseType::spring;
        Engine::Tween::ScaleTo(quantity->gameObject(), label);
    }
}

// Restores only the check mark and the label's scale. The goal, the last shown counts and any
// queued steps stay as they are.
void BattleGoalIcon::Reset() {
    if (completeCheckmark) {
        completeCheckmark->SetActive(false);
        completeCheckmark->transform()->SetLocalScale(origcompleteCheckmarkScale);
    }
    if (quantity) quantity->transform()->SetLocalScale(origQuantityScale);
}

Engine::Transform* BattleGoalIcon::GetIconTransform() const {
    if (!hasGoal || !LevelBoard()) {
        return nullptr;
    }
    // These conditions repeat the ones UpdateIcon uses to decide that a goal is worth showing, so
    // a change there belongs here too.
    const bool picture =
        (goal.goalType == GXGameGoal::GoalType::ClearPieces && goal.gemType != GemType::None && goal.gemCount != 0) ||
        (goal.goalType == GXGameGoal::GoalType::UsePowerPieces &&
         goal.powerPieceType != GXGameGoal::PowerPieceType::None && goal.powerPieceCount >= 1) ||
        (goal.goalType == GXGameGoal::GoalType::ClearTiles && goal.tileName && !goal.tileName->empty() &&
         goal.tileCount != 0);
    if (picture) {
        return clearPiecesImage ? clearPiecesImage->transform() : nullptr;
    }
    if (goal.goalType == GXGameGoal::GoalType::ScorePoints && goal.scoreType != GXGameGoal::ScoreType::None &&
        goal.score > 0) {
        return quantity ? quantity->transform() : nullptr;
    }
    // Sequence goals and empty goals end here, and GetIconPosition then uses the icon object
    // itself.
    return nullptr;
}

} // namespace GXProto
