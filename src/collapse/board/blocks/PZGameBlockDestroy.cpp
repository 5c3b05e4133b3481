// The block's picture, its feedback and its destruction.
#include <algorithm>
#include <typeinfo>

#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/tables/GemDataManager.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/BattleCounterIcon.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "content/fx/EffectCleanup.h"
#include "content/fx/FXComponents.h"
#include "content/fx/ParticleCanvasController.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LevelTime.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/components/Camera.h"
#include "engine/components/ParticleEffect.h"
#include "core/OrvUtils.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/util/Journey.h"
#include "core/RJUtils.h"
#include <optional>
#include <string>

namespace GXProto {

void PZGameBlock::SetupBlock() {
    SetupPoints();
    SetupBlockSprites();
    SetupBlockVfx();
    SetupSprite();
}

void PZGameBlock::SetupBlockSprites() {
    spriteFitToWidth = true;
    if (SharedSpritesHolderGX::HasInstance()) {
        const SharedSpritesHolderGX* holder = SharedSpritesHolderGX::Instance();
        if (auto icon = holder->GetIconGemSprite(gemType, iconGemSpriteType)) {
            blockSprite = std::move(icon);
        }
        if (auto blank = holder->GetBlankGemSprite(gemType)) {
            blockSprite_Blank = std::move(blank);
        }
    }
    SetupSprite();
}

void PZGameBlock::SetupBlockVfx() {
    if (!SharedSpritesHolderGX::HasInstance()) {
        return;
    }
    const SharedSpritesHolderGX::VfxInfo info = SharedSpritesHolderGX::Instance()->GetGemVfx(gemType);
    convertFxPrefab = info.convertVfx;
    destroyFxPrefab = info.destroyVfx;
}

void PZGameBlock::SpawnDestroyFX(DestroyType destroyType) {
    const SharedSpritesHolderGX* holder = SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
    if (destroyType == DestroyType::Ability) {
        destroyFxPrefab = holder ? holder->AbilityGems.destroyVfx : Engine::Ref<Engine::GameObject>{};
        fxColorOverride = true;
    }
    // The picture's colour is taken even without an effect of its own: the obstacles' other
    // board effects are tinted by it.
    if (destroyType != DestroyType::Ability) {
        const Engine::Image* image = MainImage();
        if (const FX_ColorContainer* container = image ? image->gameObject()->GetComponent<FX_ColorContainer>() : nullptr) {
            fxColorOverride = true;
            overrideColor = container->overrideColor;
        }
    }
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (!destroyFxPrefab || !driver) {
        return;
    }
    if (destroyType == DestroyType::PowerGem) {
        // On the particle canvas, where the piece is seen; the effect outlives the piece.
        ParticleCanvasController* canvas =
            ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
        Engine::GameObject* fx = canvas ? canvas->SpawnVFX(destroyFxPrefab.Get()) : nullptr;
        if (fx) {
            const Engine::Vector3 at = transform()->position();
            fx->transform()->SetPosition(BattleVFXController::HasInstance()
                                             ? BattleVFXController::Instance()->GetUIParticleCamPos(at)
                                             : at);
        }
        return;
    }
    driver->SpawnBoardVfx(transform()->position(), destroyFxPrefab.Get(), this);
}

void PZGameBlock::Deserialize(const Engine::Json::Object& map, int gridcellIndex) {
    std::optional<int> value;
    try {
        value = OrvCore::RJUtils::TryLoadInt(map, "gridcell" + std::to_string(gridcellIndex) + "_Block_startingCounter");
    } catch (const std::exception&) {
        value.reset();
    }
    if (value) {
        startingCounter = *value;
        _SetCounter(*value, true);
    }
    if (blockType == BlockType::Empty) {
        if (Engine::Image* image = MainImage()) {
            // A picture on the block's own object is switched off: hiding its object would hide
            // the block.
            if (image->gameObject() == gameObject()) {
                image->SetEnabled(false);
            } else {
                image->gameObject()->SetActive(false);
            }
        }
    }
}

void PZGameBlock::ChangeIconGemSpriteType(IconGemSpriteType type) {
    if (type == iconGemSpriteType) {
        return;
    }
    iconGemSpriteType = type;
    if (SharedSpritesHolderGX::HasInstance()) {
        if (auto icon = SharedSpritesHolderGX::Instance()->GetIconGemSprite(gemType, type)) {
            blockSprite = std::move(icon);
        }
    }
    SetupSprite();
}

void PZGameBlock::SetupPoints() {
    if (!GemDataManager::HasInstance()) {
        return;
    }
    if (const GemData* row = GemDataManager::Instance().GetDataByGemType(gemType)) {
        Points = row->Points;
    }
}

float PZGameBlock::InvalidClickGreen() const {
    if (invalidDesaturateStartTime < 0) {
        return 1;
    }
    const float t = (Engine::Time::time() - invalidDesaturateStartTime) / DESATURATE_TIME;
    if (t >= 1 || t < 0) {
        return 1;
    }
    // Down to nothing at the middle of the flash and back.
    return std::abs(1 - 2 * t);
}

void PZGameBlock::SetupSprite() {
    Engine::Image* image = MainImage();
    if (!image) {
        // The listed pictures take the tint whether or not the block has a picture of its own.
        ColorizeListedImages();
        return;
    }
    // The picture takes its gem colour; the turn's brightness (full on the user's turn or while
    // being destroyed, 0.3 else), a faded cell and the invalid-tap flash act on it.
    // No gem material here reads packed channels (brightness in red, flash in green, shine in
    // blue), so the picture's colour carries them as a plain tint over the gem colour instead.
    Engine::Color c = Engine::Color::white();
    if (SharedSpritesHolderGX::HasInstance()) {
        const SharedSpritesHolderGX* holder = SharedSpritesHolderGX::Instance();
        c = holder->GetGemColor(gemType);
        if (blockSprite && !holder->IsStandInArt(blockSprite)) {
            image->SetSprite(blockSprite);
            shownBlockArt = blockSprite;
        } else {
            // Without art for the gem, a piece with no colour of its own and no picture of its
            // own shows the stand-in one; a coloured gem shows as its colour (a piece turned into
            // one leaves the stand-in).
            const auto standIn = holder->GetPieceSprite(gemType);
            const auto& shown = image->sprite();
            if (shown ? holder->IsPieceSprite(shown) || holder->IsStandInArt(shown) || shown == shownBlockArt
                      : standIn != nullptr) {
                image->SetSprite(standIn);
            }
        }
    }
    // A picture holder of its own rests at its offset; the block itself stays where it is put.
    if (translationRoot && !TranslationRootIsBlock()) {
        translationRoot->SetLocalPosition(
            {spriteOffset.x, spriteOffset.y, translationRoot->localPosition().z});
    }
    FixSpriteAspect();
    if (modifierImage && modifierSprite) {
        modifierSprite = nullptr;
    }
    if (gemFXMaskImage) {
        gemFXMaskImage->SetSprite(gemFXMaskSprite);
    }
    const PZGameBoard* board = PZGameBoard::Instance();
    const float brightness = (!board || board->IsUserActiveTurn || isBeingDestroyed ? 1.0f : 0.3f) * playerTurnColorScale;
    const float fade = gridCell && gridCell->faded && !gridCell->highlighted ? 0.4f : 1.0f;
    c.r *= brightness * fade;
    c.g *= InvalidClickGreen() * fade;
    c.b *= fade;
    // The hint shine lifts the blue channel, as the flash dips the green one.
    if (const float shine = HintShine(); shine > 0) {
        c.b += (1 - c.b) * shine;
    }
    c.r *= spriteColorOverride.r;
    c.g *= spriteColorOverride.g;
    c.b *= spriteColorOverride.b;
    c.a *= spriteColorOverride.a;
    image->SetColor(c);
    if (board) {
        image->material = playerTurnColorScale == 1.0f ? board->playerGemMaterial : board->opponentGemMaterial;
    }
    ColorizeListedImages();
}

void PZGameBlock::ColorizeListedImages() {
    const float fade = gridCell && gridCell->faded && !gridCell->highlighted ? 0.4f : 1.0f;
    if (origColorsOfImagesToColorize.size() != imagesToColorize.size()) {
        origColorsOfImagesToColorize.clear();
        for (const auto& listed : imagesToColorize) {
            origColorsOfImagesToColorize.push_back(listed ? listed->color() : Engine::Color::white());
        }
    }
    for (std::size_t i = 0; i < imagesToColorize.size(); ++i) {
        if (Engine::Image* listed = imagesToColorize[i].Get()) {
            const Engine::Color from = origColorsOfImagesToColorize[i];
            // Channel by channel, alpha too: a faded cell's listed pictures fade out with it.
            listed->SetColor({from.r * fade * spriteColorOverride.r * playerTurnColorScale,
                              from.g * fade * spriteColorOverride.g * playerTurnColorScale,
                              from.b * fade * spriteColorOverride.b * playerTurnColorScale,
                              from.a * fade * spriteColorOverride.a});
        }
    }
}

void PZGameBlock::FixSpriteAspect() {
    if (dontFixSpriteAspect) {
        return;
    }
    if (Engine::Image* image = MainImage()) {
        OrvCore::OrvUtils::FixImageAspect(image, origImageRect, spriteFitToWidth);
    }
}

void PZGameBlock::SetGridCell(PZGameGridCell* cell) { gridCell = cell; }

void PZGameBlock::Select(int) {
    selected = true;
    SetupSprite();
}

void PZGameBlock::Unselect(int) {
    selected = false;
    SetupSprite();
}

void PZGameBlock::Awake() {
    if (!translationRoot) {
        translationRoot = transform();
    }
    const Engine::Vector3 rest = translationRoot->localPosition();
    spriteOffset = {rest.x, rest.y, 0};
    if (modifierImage) {
        modifierImage->gameObject()->SetActive(false);
        modifierImage->SetEnabled(false);
    }
    // After the modifier picture is put away, so that it is never taken for the main one. A
    // copy of a live block looks again: what its original found was not given by the template.
    if (!blockImage || blockImage == foundBlockImage_) {
        blockImage = foundBlockImage_ = GetComponentInChildren<Engine::Image>(false);
    }
    if (const Engine::Image* image = MainImage()) {
        origImageScale = image->transform()->localScale();
        origImageEulerAngles = transform()->localEulerAngles();
        if (const Engine::RectTransform* rect = Engine::AsRectTransform(image->transform())) {
            origImageRect = rect->rect();
        }
    }
    SaveScale();
    SavePosition();
}

Engine::Image* PZGameBlock::MainImage() const {
    if (blockImage) {
        return blockImage.Get();
    }
    if (Engine::Image* own = gameObject()->GetComponent<Engine::Image>()) {
        return own;
    }
    // A picture put below the block after it was made; the modifier's and the listed badges are
    // never the main one.
    for (Engine::Image* below : gameObject()->GetComponentsInChildren<Engine::Image>(true)) {
        const bool listed = std::any_of(imagesToColorize.begin(), imagesToColorize.end(),
                                        [below](const Engine::Ref<Engine::Image>& i) { return i.Get() == below; });
        if (below != modifierImage.Get() && !listed) {
            return below;
        }
    }
    return nullptr;
}

void PZGameBlock::Start() {
    if (const PZGameBoard* b = PZGameBoard::Instance()) {
        playerTurnColorScale = b->GetPlayerTurnColorScale(-1);
    }
    SetupSprite();
    UpdateGemText();
    for (Engine::ParticleEffect* system :
         gameObject()->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
        system->gameObject()->GetOrAddComponent<VFX_ParticleCleanup>();
    }
}

void PZGameBlock::UpdateGemSize(bool use) {
    const float size = use ? SmallSpriteSize : OriginalSpriteSize;
    for (Engine::Image* image : {MainImage(), modifierImage.Get(), gemFXMaskImage.Get()}) {
        if (auto* rect = image ? Engine::AsRectTransform(image->transform()) : nullptr) {
            rect->SetSizeDelta({size, size});
        }
    }
}

Engine::Vector3 PZGameBlock::GetSpriteScale() const {
    const Engine::Vector3 own = transform()->localScale();
    const Engine::Image* image = MainImage();
    // A picture on the block's own object has the block's scale: it counts once.
    if (!image || image->transform() == transform()) {
        return own;
    }
    const Engine::Vector3 s = image->transform()->localScale();
    return {own.x * s.x, own.y * s.y, own.z * s.z};
}

Engine::Vector3 PZGameBlock::GetCenter() const {
    const Engine::RectTransform* rect = Engine::AsRectTransform(transform());
    if (!rect) {
        for (const Engine::RectTransform* below : gameObject()->GetComponentsInChildren<Engine::RectTransform>(true)) {
            rect = below;
            break;
        }
    }
    if (!rect) {
        return transform()->position();
    }
    const Engine::Rect r = rect->rect();
    return rect->TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
}

Engine::Camera* PZGameBlock::GetCamera() const {
    if (const Engine::Canvas* canvas = PZGame::FindInParents<Engine::Canvas>(gameObject())) {
        if (Engine::Camera* camera = canvas->worldCamera()) {
            return camera;
        }
        return nullptr;
    }
    return OrvCore::OrvUtils::FindCameraForLayer(gameObject()->layer);
}

void PZGameBlock::ShowHint(bool isFirst) {
    hintShineStartTime = Engine::Time::timeSinceLevelLoad();
    isFirstInHintFX = isFirst;
    Engine::SetResting(*this, false);
    SetupSprite();
}

float PZGameBlock::HintShine() const {
    const float t = Engine::Time::timeSinceLevelLoad() - hintShineStartTime;
    if (t < 0 || t > HINT_SHINE_TIME) {
        return 0;
    }
    const float up = std::clamp(t / HINT_SHINE_RAMP_TIME, 0.0f, 1.0f);
    const float down = std::clamp((HINT_SHINE_TIME - t) / HINT_SHINE_RAMP_TIME, 0.0f, 1.0f);
    return std::min(up, down);
}

void PZGameBlock::ShowInvalidClick() {
    invalidDesaturateStartTime = Engine::Time::time();
    ++invalidClicks;
    Engine::SetResting(*this, false);
    SetupSprite();
}


void PZGameBlock::Update() {
    // A block waiting to fall stays as it is, hidden, until its wait is over.
    if (initialFallDelay > 0) {
        return;
    }
    // Squash on the springs (a landing, a held block).
    if (!disableBounce && (xSpring || ySpring)) {
        const float x = xSpring ? xSpring->GetPosition() : 0;
        const float y = ySpring ? ySpring->GetPosition() : 0;
        const Engine::Vector3 squash{std::abs(x) > 0.01f ? origScale.x * (1 + x * BOUNCE_SIZE_X) : origScale.x,
                                     std::abs(y) > 0.01f ? origScale.y * (1 - y * BOUNCE_SIZE_Y) : origScale.y, origScale.z};
        if (squash.x != currScale.x || squash.y != currScale.y || squash.z != currScale.z) {
            currScale = squash;
            transform()->SetLocalScale(squash);
        }
    }
    StepShakes();
    // A fall that went past its waypoint (a long frame) is caught up at the waypoint.
    if (!fallWaypoints.empty() && destinations.empty()) {
        const PZGameBoard* board = PZGameBoard::Instance();
        const Engine::Vector3 p = transform()->localPosition();
        if (!(board && board->IsDroppingBlocks()) && p.y < fallWaypoints.front().dest.y) {
            transform()->SetLocalPosition({fallWaypoints.front().dest.x, fallWaypoints.front().dest.y, p.z});
        }
    }
    // The main picture (the block's own, else the first below it) returns to its resting scale;
    // one on the block's own object is left alone: its scale is the block's (the squash, a shrink).
    if (Engine::Image* image = MainImage();
        image && image->transform() != transform() && !(image->transform()->localScale() == origImageScale)) {
        image->transform()->SetLocalScale(origImageScale);
    }
    // The hint shine runs on the level's clock; the picture follows it, once more when it ends.
    const float shineT = Engine::Time::timeSinceLevelLoad() - hintShineStartTime;
    if (shineT >= 0 && shineT <= HINT_SHINE_TIME) {
        shining_ = true;
        if (isFirstInHintFX) {
            Engine::ShaderValues::Set("_BrightShineTime", 1 - std::abs(1 - shineT / 0.75f));
        }
        SetupSprite();
    } else if (shining_) {
        shining_ = false;
        SetupSprite();
    }
    // A tutorial's highlight or fade on the cell is painted every frame.
    if (gridCell && (gridCell->highlighted || gridCell->faded)) {
        SetupSprite();
    }
    // The flash runs on its own; the picture follows it until it ends.
    if (invalidDesaturateStartTime >= 0) {
        SetupSprite();
        if (InvalidClickGreen() >= 1 && Engine::Time::time() - invalidDesaturateStartTime >= DESATURATE_TIME) {
            invalidDesaturateStartTime = -1;
            SetupSprite();
        }
    }
    RestIfIdle();
}

bool PZGameBlock::BaseHooksIdle() const {
    // FixedUpdate: no delay to count down, no fall or move to step, no hold pulling the springs.
    if (initialFallDelay > 0 || !everStartedFalling || !fallWaypoints.empty() || !destinations.empty() ||
        xSpringForce != 0 || ySpringForce != 0) {
        return false;
    }
    // Update: the squash is the resting scale while the springs rest at 0.
    if (!disableBounce && (xSpring || ySpring)) {
        if ((xSpring && !Engine::IsResting(*xSpring.Get())) || (ySpring && !Engine::IsResting(*ySpring.Get()))) {
            return false;
        }
        if (!(currScale.x == origScale.x && currScale.y == origScale.y && currScale.z == origScale.z)) {
            return false;
        }
    }
    if (shakeXStartTime >= 0 || shakeYStartTime >= 0 || shakeRotateStartTime >= 0 || shakingOwnTransform_ ||
        (translationRoot && !TranslationRootIsBlock())) {
        return false;
    }
    // The shine is over (the level's clock only goes on) and painted so.
    if (shining_ || !(Engine::Time::timeSinceLevelLoad() - hintShineStartTime > HINT_SHINE_TIME)) {
        return false;
    }
    if (invalidDesaturateStartTime >= 0 || PZGameGridCell::AnyMarked() ||
        (gridCell && (gridCell->highlighted || gridCell->faded))) {
        return false;
    }
    return true;
}

bool PZGameBlock::FrameHooksIdle() const { return typeid(*this) == typeid(PZGameBlock) && BaseHooksIdle(); }

void PZGameBlock::OnBlockMoved() {
    SetupSprite();
    if (gridCell && gridCell->block.Get() == this) {
        gridCell->OnBlockArrived(this);
    }
    if (ShouldBlockInputWhileFalling() && !IsMoving() && !IsDropping() && PZGame::HasInstance()) {
        PZGame::Instance()->RemoveBlockingFallingBlock(this);
    }
}

bool PZGameBlock::CanBeDestroyed(DestroyType, GemType) const {
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    return !(driver && driver->IsColorLocked(gemType));
}

bool PZGameBlock::DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback,
                               DestroyType destroyType, bool silent) {
    if (!IsObstacleBlock() && !IsItemBlock() &&
        (destroyType == DestroyType::AdjacentMatch_Orthogonal || destroyType == DestroyType::AdjacentMatch_Diagonal)) {
        return false;
    }
    if (match && gridCell && !gridCell->AllowDestroyBlock(this, destroyType, match->GetGemType(matchIndex))) {
        return false;
    }
    if (isDestroyed) {
        return false;
    }
    if (!silent) {
        SpawnObjectiveSprites(GetObjectivePrefab(), {0, 0, 0});
    }
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    PZGameBoard* board = PZGameBoard::Instance();
    if (startingCounter >= 0) {
        isBeingDestroyed = true;
        if (!silent && driver) {
            if (IPZGameEventHandler* handler = driver->EventHandler()) {
                handler->OnDestroyBlock(this, match, matchIndex);
            }
        }
        if (!silent) {
            SpawnDestroyFX(destroyType);
        }
        if (board && gridCell) {
            const int col = gridCell->gridColumn, row = gridCell->gridRow;
            for (int r = row; r < row + std::max(1, gridHeight); ++r) {
                for (int c = col; c < col + std::max(1, gridWidth); ++c) {
                    if (PZGameGridCell* cell = board->GetGridCell(c, r)) {
                        cell->OnBlockDestroyed(this, destroyType, silent);
                        // A covered cell that already holds another block keeps it.
                        if (cell->block.Get() == this) {
                            board->ClearGridCell(cell, false);
                        }
                    }
                }
            }
        }
        if (board) {
            board->RemoveBlock(this);
        }
        if (driver) {
            driver->OnBlockDestroyed(this, destroyType, silent);
        }
    } else if (incrementDestroyedTallyForInvincibleBlock && driver) {
        driver->OnBlockDestroyed(this, destroyType, silent);
    }
    PlayDestroyAnim(destroyType, silent);
    if (startingCounter < 0) {
        isBeingDestroyed = false;
        return false;
    }
    isDestroyed = true;
    if (destroyType == DestroyType::ColorMatch && gridCell) {
        gridCell->ProcessAdjacentMatches(match, matchIndex, silent);
    }
    if (callback) {
        callback(this);
    }
    return true;
}

void PZGameBlock::PlayDestroyAnim(DestroyType destroyType, bool silent) {
    if (startingCounter >= 0) {
        DoDestroyBlock(destroyType, silent);
    }
}

void PZGameBlock::DoDestroyBlock(DestroyType, bool silent) {
    if (!silent && TestShrinkGem) {
        StartRoutine(ShrinkGemThenDestroy());
        return;
    }
    // Silent: out of sight at once (the object itself goes at the end of the frame, as the
    // caller still runs on it).
    if (silent) {
        gameObject()->SetActive(false);
    }
    Engine::Object::Destroy(gameObject());
}

Engine::Routine PZGameBlock::ShrinkGemThenDestroy() {
    const Engine::Vector3 from = transform()->localScale();
    for (float t = 0; t < 1.0f;) {
        co_await Engine::NextFrame{};
        t += Engine::Time::deltaTime();
        const float k = std::max(0.0f, 1.0f - t);
        transform()->SetLocalScale({from.x * k, from.y * k, from.z * k});
    }
    Engine::Object::Destroy(gameObject());
}

bool PZGameBlock::DestroyBlockByConvert(const BlockDestroyedCallback& callback, DestroyType destroyType) {
    SpawnObjectiveSprites(GetObjectivePrefab(), {0, 0, 0});
    SpawnDestroyFX(DestroyType::None);
    if (callback) {
        callback(this);
    }
    if (PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr) {
        driver->OnBlockDestroyed(this, destroyType, false);
    }
    return true;
}

namespace {
bool Counts(const GXGameGoal::GoalInfo& goal, const PZGameBlock& block) {
    return goal.goalType == GXGameGoal::GoalType::ClearPieces && goal.gemType == block.gemType &&
           (block.gemType != GemType::Obstacle || goal.obstacleType == PZGameBoard::ObstacleTypeOf(&block));
}
} // namespace

bool PZGameBlock::IsAnObjective(bool ignoreIfGoalComplete) const {
    const GXGameBoard* board = GXGameBoard::Instance();
    if (!board || !board->useGoals) {
        return false;
    }
    for (const auto& goal : board->goals) {
        if (Counts(goal, *this) && (!ignoreIfGoalComplete || !goal.IsGoalCompleted())) {
            return true;
        }
    }
    return false;
}

BattleCounterIcon* PZGameBlock::FindGoalIcon() const { return FindGoalIcon(nullptr); }

BattleCounterIcon* PZGameBlock::FindGoalIcon(int* goalIndex) const {
    const GXGameBoard* board = GXGameBoard::Instance();
    if (!board || !board->useGoals || !BattleGoalPanel::HasInstance()) {
        return nullptr;
    }
    const auto& icons = BattleGoalPanel::Instance()->goalIcons;
    for (std::size_t i = 0; i < board->goals.size(); ++i) {
        if (Counts(board->goals[i], *this) && i < icons.size() && icons[i]) {
            if (goalIndex) {
                *goalIndex = int(i);
            }
            return icons[i].Get();
        }
    }
    return nullptr;
}

PZGameBlock::ObjectiveFlight PZGameBlock::NoteObjectiveFlight() const {
    ObjectiveFlight flight;
    flight.icon = FindGoalIcon(&flight.goalIndex);
    if (gridCell) {
        flight.column = gridCell->gridColumn;
        flight.row = gridCell->gridRow;
    }
    const SharedSpritesHolderGX* holder = SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
    flight.colour = holder ? holder->GetGemColor(gemType) : Engine::Color::white();
    return flight;
}

void PZGameBlock::FlyObjective(const ObjectiveFlight& flight, Engine::GameObject* objective, Engine::Transform* from,
                               Engine::Vector3 offset) {
    GXGameBoard* board = GXGameBoard::Instance();
    if (!flight.icon || !board || !objective) {
        return;
    }
    Engine::Journey::Log("board level objective " + std::to_string(flight.column) + " " + std::to_string(flight.row) +
                         " goal " + std::to_string(flight.goalIndex));
    board->StartRoutine(board->SpawnObjectiveSprite(objective, flight.icon.Get(), from, flight.colour, offset, {}, {}, false));
}

Engine::GameObject* PZGameBlock::GetObjectivePrefab() const {
    const Engine::Image* image = MainImage();
    return image ? image->gameObject() : nullptr;
}

void PZGameBlock::SpawnObjectiveSprites(Engine::GameObject* objectivePrefab, Engine::Vector3 offset) {
    if (!objectivePrefab) {
        return;
    }
    transform()->SetLocalScale(origScale);
    FlyObjective(NoteObjectiveFlight(), objectivePrefab, transform(), offset);
}

} // namespace GXProto
