// One piece on the collapse board: a gem, an obstacle or an item in one or more cells. Its anchor
// is the top-left cell of its footprint; every covered cell holds it. So far it carries its kind,
// footprint, gem row, counter and modifier, its falls and moves, and its destruction.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/board/ObstacleType.h"
#include "collapse/board/blocks/PZGameBlockModifiers.h"
#include "core/OrvSpring.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Resting.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/util/Json.h"
#include "engine/util/Math.h"

namespace Engine {
class Camera;
class Image;
} // namespace Engine

namespace GXProto {

class BattleCounterIcon;

class PZGameGridCell;
class PZGameBoard;
class GemMatch;
class GXGameBlock;

class PZGameBlock : public Engine::Behaviour, public PZGameBlockModifiers {
public:
    enum class BlockType { None = 0, Gem = 1, Obstacle = 2, Empty = 3, Item = 4 };
    enum class BlockColorMatchType { MatchAny = 0, MatchAll = 1, ExactMatch = 2 };
    enum class DestroyType {
        None = 0,
        ColorMatch = 1,
        VerticalClear = 2,
        HorizontalClear = 3,
        AreaClear = 4,
        ColorClear = 5,
        ReachedBottom = 6,
        AdjacentMatch_Orthogonal = 7,
        AdjacentMatch_Diagonal = 8,
        PowerGem = 9,
        Ability = 10,
        BonusStage = 11,
        SpaceRocket = 12,
        Decay = 13,
        Blast = 14,
    };
    enum class IconGemSpriteType { None = -1, Normal = 0, LineClear = 1, AreaClear = 2, ColorClear = 3 };

    // Some queries here (CanMatchMultipleColors, GetBlockScore, GetTweenedColor, UpdateGemSize,
    // GetSpriteScale, GetCenter, GetCamera) are for a host game that asks them of a block; the
    // board itself never does.

    // ---- colour rules ---------------------------------------------------------------------------
    // ExactMatch: equal; MatchAll: every bit of tileColor in blockColor; MatchAny: a shared bit.
    static bool DoGemTypesMatch(GemType blockColor, GemType tileColor, BlockColorMatchType matchType);
    // The board's match test: never with an exact Obstacle, always between two power pieces,
    // else DoGemTypesMatch.
    static bool DoBlockColorsMatch(GemType blockColor, GemType tileColor, BlockColorMatchType matchType);
    // The number of the highest set bit; -1 for none.
    static int GetBlockColorIndex(GemType color);
    // The colour of a gem type's highest bit among the seven colours; white for none and above.
    static Engine::Color GetBlockColor(GemType gemType);
    // From c1's colour towards c2's by percent (not clamped).
    static Engine::Color GetTweenedColor(GemType c1, GemType c2, float percent);
    static bool CanMatchMultipleColors(GemType gemType) { return gemType == GemType::Rainbow; }

    bool IsEmptyBlock() const { return isEmptyBlock || blockType == BlockType::None || blockType == BlockType::Empty; }
    virtual bool CanBeMatched() const {
        return !GemTypeExtension::IsPowerGem(gemType) && blockType != BlockType::Obstacle && gemType != GemType::Obstacle;
    }
    int GetBlockScore(int) const { return 100; }
    // An obstacle of a named kind (its gem type Obstacle and its obstacle type not None).
    bool IsObstacle() const;
    // None for every block but an obstacle, which names its kind.
    virtual ObstacleType GetObstacleType() const { return ObstacleType::None; }
    // Whether the level editor may set the block's starting counter (a few obstacle kinds).
    virtual bool IsStartingHPEditableInLevelEditor() const { return false; }
    bool ChangeToRandomGemType() { return false; }
    bool HasOwnership() const { return false; }
    void SetGemOwner(int) {}
    bool selectedByAI = false;
    virtual Engine::Vector3 GetBlockFXPosition() const;
    bool CanBeShuffled() const { return true; }
    // Not for an obstacle or a block without a cell; else its cell's say.
    bool CanTriggerMatch() const;

    BlockType blockType = BlockType::None;
    bool isEmptyBlock = false;
    IconGemSpriteType iconGemSpriteType = IconGemSpriteType::Normal;
    // Footprint in cells.
    int gridWidth = 1;
    int gridHeight = 1;
    // The anchor cell.
    Engine::Ref<PZGameGridCell> gridCell;
    // Only the reference: the cells are not told.
    void SetGridCell(PZGameGridCell* cell);
    // The gem row the block was set up from (empty: none).
    std::string gemID;
    // The counter at spawn: every piece counts once on the board (a negative value makes it
    // indestructible, 0 leaves it out of the board's counts).
    int startingCounter = 1;
    bool canBePlacedInOutsideCell = false;
    // Whether the drop moves the block.
    bool canBeDropped = true;

    // Takes the gem type (and keeps a modifier only when the new type can carry it), then sets
    // the block up for it (points, picture).
    virtual void ChangeGemType(GemType newType);
    // A value re-applies the block's current type (the board has just set it); in every case the
    // tint override is cleared and the picture repainted.
    void SetColorOverride(std::optional<GemType> value);
    // A tint over the picture's colour (white: none); a host sets it and sets the sprite up again.
    Engine::Color spriteColorOverride = Engine::Color::white();
    // Stores the tint over the picture (none: white) and repaints.
    void SetSpriteColorOverride(std::optional<Engine::Color> colour);
    // Repaints the tint (the picture's set-up paints it).
    void UpdateSpriteColor() { SetupSprite(); }
    // From the anchor cell's centre to the centre of the cells the block covers (0 for one cell).
    Engine::Vector3 GetPositionOffset() const;

    // ---- falls ------------------------------------------------------------------------------------
    // One leg of a fall, in the local space of the block's parent.
    struct WaypointInfo {
        Engine::Vector2 start;
        Engine::Vector2 dest;
    };
    // Queues a fall to a world point (silent: finished at once).
    virtual void FallTo(Engine::Vector3 point, bool silent, float initialDelay);
    void FallTo(const PZGameGridCell* cell, bool silent, float initialDelay);
    // A new block that waits to fall is hidden until its wait is over.
    void SetInitialFallDelay(float delay);
    // Puts the block at the end of its fall at once (no landing, but the arrival runs).
    void FinishFalling();
    bool IsDropping() const { return !fallWaypoints.empty(); }
    // One fixed step of a fall under the driver's gravity (single precision); the block lands
    // exactly on each waypoint.
    void StepFall(float step);
    void FixedUpdate() override;
    // ---- moves -----------------------------------------------------------------------------------
    // Eases toward a world point (speed 0 or below: there at once).
    void MoveTo(Engine::Vector3 pos, float speed, float epsilon);
    bool IsMoving() const;
    // Rebinds the block to a new anchor and parent, its queued falls kept where they are on
    // screen. A cell held by another block is refused (logged) unless that block is a
    // placeholder or destroyExistingBlocks; false when refused.
    bool MoveToGridCell(PZGameGridCell* newcell, bool destroyExistingBlocks);
    // Drops the queued falls and moves and takes the block's world position as its origin.
    void SavePosition();
    Engine::Vector3 origPos{0, 0, 0};
    // Raised with the block once its last fall waypoint is reached (not for a silent fall).
    using DestinationReachedCallback = std::function<void(PZGameBlock*)>;
    DestinationReachedCallback destinationReachedCallback;
    std::vector<Engine::Vector2> destinations;
    static constexpr float DEFAULT_SPEED = 0.16f;
    static constexpr float DEFAULT_EPSILON = 0.08f;
    // The easing of the move under way: the share of the distance left taken per fixed step, and
    // how near counts as there.
    float SPEED = DEFAULT_SPEED;
    float EPSILON = DEFAULT_EPSILON;
    std::vector<WaypointInfo> fallWaypoints;
    Engine::Vector2 velocity{0, 0};
    float initialFallDelay = 0;
    bool everStartedFalling = false;
    // The picture was switched off for the wait (and only then is it switched back on); a
    // picture set up during the wait stays off until it ends.
    bool hiddenForFallDelay_ = false;
    // The wait is over: the picture shows as the block's set-up would show it.
    void EndFallDelayHiding();
    // Whether the block's set-up shows its picture (an obstacle's layer may have none).
    virtual bool PictureShownAfterFallDelay() const { return true; }
    // Landings so far.
    int landings = 0;
    // The landing: the springs get their bounce force and the vertical shake starts.
    void Bounce();
    // A fall's end: a placeholder leaves the board; any other block bounces and sounds.
    void Land();
    bool IsBouncing() const;
    static constexpr float BOUNCE_SPRING_FORCE_X = 0;
    static constexpr float BOUNCE_SPRING_FORCE_Y = 0;
    // The squash per unit of spring position: wider with the x spring, lower with the y one.
    static constexpr float BOUNCE_SIZE_X = 0.1f;
    static constexpr float BOUNCE_SIZE_Y = 0.05f;
    static constexpr float HELD_SPRINGFORCE_X = 20;
    static constexpr float HELD_SPRINGFORCE_Y = 20;
    Engine::Ref<OrvCore::OrvSpring> xSpring;
    Engine::Ref<OrvCore::OrvSpring> ySpring;
    // The vertical shake a landing's bounce starts (negative: not running).
    float shakeYStartTime = -1;
    // Held under a finger: the springs pull (20) until let go or the drag is cancelled.
    void SetHeld(bool value);
    void CancelDrag(bool resetSprings);
    // Both springs back at rest and every shake stopped.
    void ResetSprings();
    bool held = false;
    float xSpringForce = 0;
    float ySpringForce = 0;
    // The pitch of the latest landing sound.
    float lastLandingPitch = 0;

    // ---- picture ------------------------------------------------------------------------------
    // Creation: the picture's holder (the block itself when the template names none) and its
    // rest, the modifier picture put away, the main picture (the first one on the block or below
    // it when the template names none) and its measures, the block's scale and place.
    void Awake() override;
    // The main picture. None at creation: a picture put on the block's own object later is it.
    Engine::Ref<Engine::Image> blockImage;
    Engine::Image* MainImage() const;
    // First active: the side's colour, the tint and labels, and a clean-up on every effect below.
    void Start() override;
    void SaveScale() { origScale = transform()->localScale(); }
    // Fits the picture into origImageRect at its sprite's aspect (not with dontFixSpriteAspect).
    void FixSpriteAspect();
    bool dontFixSpriteAspect = false;
    // The main picture's resting scale, taken at creation and put back every frame.
    Engine::Vector3 origImageScale{1, 1, 1};
    Engine::Vector3 origImageEulerAngles{0, 0, 0};
    Engine::Rect origImageRect;
    // The drag input's marks: the picture is painted again (the count says nothing here).
    void Select(int matchCount);
    void Unselect(int matchCount);
    bool selected = false;
    void OnBlockClicked() {}
    // A mark the board may set on the block.
    bool done = false;
    bool Done() const { return done; }
    void SetDone(bool value) { done = value; }
    // A slot the block offers for its goal picture (nothing here reads it).
    std::shared_ptr<Engine::Sprite> objectiveSprite;
    // The two square sizes of the picture (and of the modifier and mask pictures when the block has
    // them): the small one while use is true.
    void UpdateGemSize(bool use);
    float SmallSpriteSize = 60;
    float OriginalSpriteSize = 64;
    Engine::Ref<Engine::Image> modifierImage;
    Engine::Ref<Engine::Image> gemFXMaskImage;
    std::shared_ptr<Engine::Sprite> gemFXMaskSprite;
    // The block's scale times its picture's (the picture on the block's own object counts once).
    Engine::Vector3 GetSpriteScale() const;
    // The world centre of the first rectangle on the block or below it; else the block's position.
    Engine::Vector3 GetCenter() const;
    // The camera of the nearest canvas above the block, else the one drawing the block's layer.
    Engine::Camera* GetCamera() const;
    // Pictures tinted with the block: each keeps the colour it had at the first repaint, times the
    // block's tint and its cell's fade.
    std::vector<Engine::Ref<Engine::Image>> imagesToColorize;
    std::vector<Engine::Color> origColorsOfImagesToColorize;
    // Records their colours on the first repaint, then paints each recorded colour times the fade
    // and the tint.
    void ColorizeListedImages();
    // The block's picture takes its gem colour (the level's shared sprites; white without); it
    // shows blockSprite when that is real art, not the holder's own plain stand-in.
    void SetupSprite() override;
    // Points, pictures, effects and sprite, in that order.
    virtual void SetupBlock();
    // Picks the gem's icon of the block's icon style and its blank picture from the level's
    // shared sprites (each kept when the holder has none), then repaints.
    void SetupBlockSprites();
    std::shared_ptr<Engine::Sprite> blockSprite;
    std::shared_ptr<Engine::Sprite> blockSprite_Blank;
    bool spriteFitToWidth = false;
    // The gem art SetupSprite last put on the picture: not the block's own picture, it goes when
    // the gem has no art.
    std::shared_ptr<Engine::Sprite> shownBlockArt;
    // A new icon style re-reads the icon (kept when the holder has none) and repaints.
    virtual void ChangeIconGemSpriteType(IconGemSpriteType type);
    // The effects the block plays when it is converted and when it is destroyed: its gem type's
    // pair from the level's shared art (none without the art).
    virtual void SetupBlockVfx();
    Engine::Ref<Engine::GameObject> convertFxPrefab;
    Engine::Ref<Engine::GameObject> destroyFxPrefab;
    // The destroy effect takes overrideColor (set from a colour container on the picture).
    bool fxColorOverride = false;
    Engine::Color overrideColor = Engine::Color::white();
    // The score of the block's gem row (no row: unchanged).
    virtual void SetupPoints();
    // The block's level keys of its cell ("gridcell<index>_Block_startingCounter"), then its
    // set-up; a placeholder hides its picture.
    virtual void Deserialize(const Engine::Json::Object& map, int gridcellIndex);
    // A plain block has no level keys of its own to write.
    virtual void Serialize(Engine::Json::Object&, int) const {}
    // The invalid-tap flash: the picture's green channel dips and comes back over 0.3 s (the
    // connected obstacle pieces never show it).
    virtual void ShowInvalidClick();
    // The green channel of the flash now: 1 outside it.
    float InvalidClickGreen() const;
    // Run when a fall or a move reaches its end; a block that held input while falling lets go.
    virtual void OnBlockMoved();
    // Whether the board holds input back while this block falls (none of the plain blocks do).
    virtual bool ShouldBlockInputWhileFalling() const { return false; }
    void Update() override;
    static constexpr float DESATURATE_TIME = 0.3f;
    float invalidDesaturateStartTime = -1;
    int invalidClicks = 0;
    // The side colour the turn gives (1 for the player, 0.75 for the other).
    float playerTurnColorScale = 1;

    // ---- destruction -----------------------------------------------------------------------------
    using BlockDestroyedCallback = std::function<void(PZGameBlock*)>;
    // Neither destroyed nor being destroyed.
    bool IsInPlay() const { return !IsPlayingDestroyAnim() && !isDestroyed && !isBeingDestroyed; }
    virtual bool IsPlayingDestroyAnim() const { return false; }
    // Refused while an obstacle on the board locks the block's colour.
    virtual bool CanBeDestroyed(DestroyType destroyType, GemType matchGemType) const;
    // Destroys the block as the match's entry matchIndex: its cells are told and cleared, it
    // leaves the board's list and the driver counts it; false when it refuses (a plain gem takes
    // no adjacent hit, its cell may refuse, a destroyed block is gone, a negative counter makes it
    // indestructible).
    virtual bool DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback,
                              DestroyType destroyType, bool silent);
    virtual void PlayDestroyAnim(DestroyType destroyType, bool silent);
    // Removes the object: at once when silent, else at the end of the frame.
    virtual void DoDestroyBlock(DestroyType destroyType, bool silent);
    // Whether the block is an obstacle or the level game's item, asked by kind: the obstacle base
    // (at creation) and the item template set these block types, and nothing else does.
    virtual bool IsObstacleBlock() const { return blockType == BlockType::Obstacle; }
    // The colours an obstacle locks against matches and against abilities (none for the others).
    virtual GemType GetDamageLockedColor() const { return GemType::None; }
    virtual GemType GetAbilityLockedColor() const { return GemType::None; }
    virtual bool IsItemBlock() const { return blockType == BlockType::Item; }
    // The block becomes another piece in place: counted as destroyed, its object kept.
    bool DestroyBlockByConvert(const BlockDestroyedCallback& callback, DestroyType destroyType);
    // The destroy effect where the block stands: a power piece's hit on the particle canvas, an
    // ability's hit with the ability burst, any other on the board.
    void SpawnDestroyFX(DestroyType destroyType);
    // Shrinks to nothing over 1 s, then the object goes.
    Engine::Routine ShrinkGemThenDestroy();
    bool TestShrinkGem = false;
    // Whether a level goal clears blocks of this kind (an unfinished one, unless ignoreIfGoalComplete
    // is false, when any such goal counts).
    bool IsAnObjective(bool ignoreIfGoalComplete) const;
    // The goal panel's icon of the first goal that clears this kind, or none (with the goal's
    // index when asked).
    BattleCounterIcon* FindGoalIcon() const;
    BattleCounterIcon* FindGoalIcon(int* goalIndex) const;
    // What the flight of a piece to its goal icon needs, noted while the block stands: the icon
    // and its goal, the block's last cell and the trail's colour.
    struct ObjectiveFlight {
        Engine::Ref<BattleCounterIcon> icon;
        int goalIndex = -1;
        int column = -1, row = -1;
        Engine::Color colour = Engine::Color::white();
    };
    ObjectiveFlight NoteObjectiveFlight() const;
    // A copy of objective flies from `from` to the noted icon (nothing without one); told to the
    // journey as it sets off. Needs no block: the block may be gone by then.
    static void FlyObjective(const ObjectiveFlight& flight, Engine::GameObject* objective, Engine::Transform* from,
                             Engine::Vector3 offset);
    // The main picture's object (none without one).
    virtual Engine::GameObject* GetObjectivePrefab() const;
    // Objective sprites fly from the block to its goal's icon (none without an icon).
    virtual void SpawnObjectiveSprites(Engine::GameObject* objectivePrefab, Engine::Vector3 offset);
    Engine::Vector3 origScale{1, 1, 1};
    Engine::Vector3 currScale{0, 0, 0};
    bool disableBounce = false;
    int Points = 0;
    bool isDestroyed = false;
    bool isBeingDestroyed = false;
    // A block that a clear hits only once however many of its cells the clear crosses (a large
    // obstacle, say).
    bool oneHitPerPowerGem = false;
    // Set once a clear has taken the block (a power piece then fires no more).
    bool directionalGemTriggered = false;
    // A piece that takes the block's place once it has gone (a power piece earned by a match).
    GemType respawnGemType = GemType::None;
    bool incrementDestroyedTallyForInvincibleBlock = false;
    float sortValue = 0;

    // ---- shakes --------------------------------------------------------------------------------
    // The picture's holder that shakes (the block's own transform unless the template names a
    // child). On the block itself a shake rides on the place its falls and moves give it.
    Engine::Ref<Engine::Transform> translationRoot;
    bool TranslationRootIsBlock() const { return translationRoot.Get() == transform(); }
    // Where the translation root rests.
    Engine::Vector3 spriteOffset{0, 0, 0};
    float shakeXStartTime = -1;
    float shakeRotateStartTime = -1;
    static constexpr float SHAKE_SCALE_X = 10, SHAKE_TIME_X = 0.5f, SHAKE_COUNT_X = 3;
    static constexpr float SHAKE_SCALE_Y = 5, SHAKE_TIME_Y = 0.5f, SHAKE_COUNT_Y = 2;
    static constexpr float SHAKE_SCALE_ROTATE = 25, SHAKE_TIME_ROTATE = 1, SHAKE_COUNT_ROTATE = 8;
    void ShakeX() {
        shakeXStartTime = Engine::Time::time();
        Engine::SetResting(*this, false);
    }
    void ShakeRotate() {
        shakeRotateStartTime = Engine::Time::time();
        Engine::SetResting(*this, false);
    }
    bool IsShaking() const { return shakeRotateStartTime >= 0; }
    bool IsInMotion() const { return IsDropping() || IsBouncing() || IsShaking() || IsMoving(); }
    // The shakes' offsets now (0 when not running).
    float ShakeOffsetX() const;
    float ShakeOffsetY() const;
    float ShakeAngle() const;
    // One frame of the shakes on the translation root; a finished shake stops.
    void StepShakes();

    // The spawner's parameters for this block (nothing for a plain block).
    virtual void ProcessSpawnParams(const std::string&) {}

    // ---- hint shine ----------------------------------------------------------------------------
    // The shine starts now (the level's clock); the first block of a hinted match drives the
    // shared shine value.
    void ShowHint(bool isFirst);
    // The shine now: up over 0.4 s, held, down over the last 0.4 s of 1.5 s; 0 after.
    float HintShine() const;
    static constexpr float HINT_SHINE_TIME = 1.5f;
    static constexpr float HINT_SHINE_RAMP_TIME = 0.4f;
    // Starts at 0: the blocks of the level's first 1.5 s shine.
    float hintShineStartTime = 0;
    bool isFirstInHintFX = false;
    bool shining_ = false;

    // ---- texts (blocks/PZGameBlockTexts.cpp) ----------------------------------------------------
    // The gem row's localised name (empty for gem type 0 or without a row); an obstacle gives its
    // own.
    virtual std::string GetDisplayName() const;
    // Paragraphs joined by a blank line: a coloured gem's damage for the side's active players,
    // the gem row's description, the modifier's paragraph for that side.
    virtual std::string GetDescription(int playerType, bool showRosterDescription) const;
    // The description's middle paragraph: the gem row's Description, or an obstacle's own text.
    virtual std::string OwnDescription(bool showRosterDescription) const;
    // The damage paragraph from the players' damage strings (those that read as whole numbers of
    // 1 or more are summed).
    static std::string DamageParagraph(const std::vector<std::string>& damageStrings);

    // ---- flip (the board's turn wave) ----------------------------------------------------------
    // Pushes out from the board's centre, turns over (the side's colour scale at the half turn)
    // and comes back; nothing when the block already shows that side.
    void FlipGem(int playerIndex);
    // A running flip stops and the block returns to its place with no rotation.
    void CancelFlipGem();
    bool IsFlippingGem() const { return flippingGemCoroutine.IsRunning(); }
    Engine::RoutineHandle flippingGemCoroutine;
    int flipGemPlayerIndex = -1;
    Engine::Vector3 origPosBeforeFlipGem{0, 0, 0};
    static constexpr float FLIP_PUSH_OUT = 5;
    static constexpr float FLIP_PUSH_SPEED = 150;
    static constexpr float FLIP_TURN_SPEED = 1500;

    // The turn hooks the cell passes on (start) and the board calls (end).
    virtual void OnBeginTurn() {}
    virtual void OnEndTurn(bool) {}
    // The board's per-move reset at a match move.
    virtual void OnMatchMade() {}
    // Blocks that act between turns: the board's end-of-turn pass calls ProcessEndOfTurnEffect
    // until it answers true.
    virtual bool HasEndOfTurnEffect() const { return false; }
    virtual bool ProcessEndOfTurnEffect() { return true; }
    // Turns with a rotator's graphic instead of staying upright.
    bool rotateWithRotator = false;

    void OnDestroy() override;

    // ---- rest ------------------------------------------------------------------------------------
    // Most blocks, most frames, have nothing to do in their per-frame hooks: such a block rests
    // (the engine skips its hooks) from the end of an Update that finds it idle until one of its
    // own calls that starts a fall, a move, a hold, a shake, a shine, a flash or a preview wakes
    // it. Only the classes whose hooks are read here rest; the others keep every call.
    virtual bool FrameHooksIdle() const;

    // The level game's block this is, or null: the per-move icon pass asks it of every block.
    virtual GXGameBlock* AsLevelBlock() { return nullptr; }
    void RestIfIdle() {
        if (FrameHooksIdle()) {
            Engine::SetResting(*this, true);
        }
    }

protected:
    // PZGameBlock's own Update and FixedUpdate would do nothing, now and until woken.
    bool BaseHooksIdle() const;

private:
    // The main picture as creation found it (none when the template named it).
    Engine::Ref<Engine::Image> foundBlockImage_;
    // Set while SetColorOverride takes the block's own type again (no conversion to tell).
    bool reapplyingGemType_ = false;
    // A shake on the block's own transform: where it rests and what was last written.
    bool shakingOwnTransform_ = false;
    Engine::Vector3 shakeRest_{0, 0, 0};
    Engine::Vector3 shakeWritten_{0, 0, 0};
    Engine::Vector2 shakeOffset_{0, 0};
    void StepShakesOnBlock(float x, float y, float angle, bool rotating);
};

} // namespace GXProto
