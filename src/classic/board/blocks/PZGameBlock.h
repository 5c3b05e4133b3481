// One gem of the classic board: its gem type, modifier (with parameters, owner and counter), its
// cell, its motion (straight moves for swaps, gravity falls along waypoints, once per physics
// step from the board) and its destruction. A destroyed block reads as missing wherever it is
// held (cells and match records hold weak references).
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collapse/board/presentation/BoardPresentation.h"
#include "content/fx/FXTimedComponents.h"
#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Enum.h"
#include "engine/util/Math.h"
#include "ui/tweens/UITweenController.h"

class AbilityState;
class CalculatedNumberComposite;
class PlayerState;
class TriggerScriptData;
class GemMatch;
class GemModifierData;
class PZGameBoard;
class PZGameGridCell;
class UITweenController;

class PZGameBlock : public Engine::Behaviour {
public:
    enum class DestroyType { None = 0, ColorMatch = 1, Ability = 2, Match4 = 3, Directional = 4, Blast = 5, Match5 = 6, WildGem = 7 };
    enum class BlockColorMatchType { MatchAny = 0, MatchAll = 1, ExactMatch = 2 };
    struct WaypointInfo {
        Engine::Vector2 start;
        Engine::Vector2 dest;
    };
    using DestinationReachedCallback = std::function<void(PZGameBlock*)>;
    using BlockDestroyedCallback = std::function<void(PZGameBlock*)>;

    // The saved data of one block (type, modifier with its parameters, ability and owner, counter).
    struct SavedBlockInfo {
        Engine::Ref<PZGameBlock> block;
        GemType gemType = GemType::None;
        GemModifier modifier = GemModifier::None;
        std::any param1;
        std::any param2;
        AbilityState* abilityState = nullptr;
        int ownerPlayerIndex = -1;
        int counter = 0;
    };

    static constexpr float DEFAULT_SPEED = 0.16f;
    static constexpr float DEFAULT_EPSILON = 0.08f;
    // The gem's springs, bounce and shake are the board's tween groups; these stay for the art.
    static constexpr float BOUNCE_SPRING_FORCE_X = 200;
    static constexpr float BOUNCE_SPRING_FORCE_Y = 200;
    static constexpr float BOUNCE_SIZE_X = 0.1f;
    static constexpr float BOUNCE_SIZE_Y = 0.05f;
    static constexpr float HELD_SPRINGFORCE_X = 20;
    static constexpr float HELD_SPRINGFORCE_Y = 20;
    static constexpr float PARTICLE_Z = -1;
    static constexpr float SHAKE_SCALE_X = 10;
    static constexpr float SHAKE_TIME = 0.5f;
    static constexpr float SHAKE_COUNT = 3;
    // The counter label's colour: the modifier acts on both sides, on side 0, on the other side.
    static const Engine::Color bothMultiplierColor;
    static const Engine::Color ownerMultiplierColor;
    static const Engine::Color opponentMultiplierColor;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Called by the board once per frame and once per physics step.
    void OrvUpdate();
    void OrvFixedUpdate();
    virtual void OnBeginTurn() {}
    virtual void OnEndTurn(bool) {}
    virtual void OnBlockMoved();
    void ResetSprings() {}
    // Logs the gem tapped.
    void OnBlockClicked();

    // ---- motion ---------------------------------------------------------------------------------
    // A world point; speed below 0 puts the block there at once.
    void MoveTo(Engine::Vector2 pos, float speed);
    // Appends a fall leg from the current local position to the world point.
    void FallTo(Engine::Vector2 p);
    // Moves the block into newcell (the old cell forgets it); its pending legs keep their places on
    // screen. A cell held by another block is taken over with a warning.
    void MoveToGridCell(PZGameGridCell* newcell);
    void FinishFalling();
    bool IsDropping() const { return !fallWaypoints.empty(); }
    bool IsMoving() const;
    void SavePosition();
    void SaveScale();

    // ---- tweens and selection (the board attaches the tween groups) ------------------------------
    void PlayScale();
    void PlayBounce();
    void PlayShake();
    void ShowHint() { PlayScale(); }
    void SetHeld(bool b);
    void CancelDrag(bool) {
        held = false;
        SetupSprite();
    }
    // The computer's pick shows on the gem: its show or hide tween, then the colour.
    void PlayAISelectedTween(bool isSelected);
    Engine::Ref<UITweenController> matchSelectedShowTween;
    Engine::Ref<UITweenController> matchSelectedHideTween;
    void Select(int) {
        selected = true;
        SetupSprite();
    }
    void Unselect(int) {
        selected = false;
        SetupSprite();
    }
    // Turns the gem over to the side's view: out from the board's centre, a half turn, the new
    // colour scale, the other half, back (one step on a low-end device).
    void FlipGem(int playerIndex);
    void CancelFlipGem();
    bool IsFlippingGem() const { return bool(flippingGemCoroutine); }
    Engine::RoutineHandle flippingGemCoroutine;
    int flipGemPlayerIndex = 0;
    Engine::Vector3 origPosBeforeFlipGem{0, 0, 0};

    // ---- sprites and colour -----------------------------------------------------------------------
    void SetupBlockSprites();
    virtual void SetupSprite();
    void UpdateSpriteColor() { DoUpdateSpriteColor(); }
    void DoUpdateSpriteColor();
    void SetColorOverride(std::optional<GemType> c);
    static int GetBlockColorIndex(GemType color);
    static Engine::Color GetBlockColor(GemType c);
    static bool DoBlockColorsMatch(GemType blockColor, GemType tileColor, BlockColorMatchType matchType);
    static bool CanMatchMultipleColors(GemType gt) { return gt == GemType::Rainbow; }
    // C1's colour, blended towards C2's by percent (not clamped) when they differ.
    static Engine::Color GetTweenedColor(GemType C1, GemType C2, float percent);
    // The gem's pictures at the small size (use) or their own.
    void UpdateGemSize(bool use);
    // The block's local scale times its picture's.
    Engine::Vector3 GetSpriteScale() const;
    virtual Engine::Vector3 GetBlockFXPosition() const;

    // ---- gem type ---------------------------------------------------------------------------------
    void ChangeGemType(GemType newGemType);
    // A RandomColor gem (never a Rainbow) takes a weighted random other colour; whether it changed.
    bool ChangeToRandomGemType();

    // ---- modifier, owner and counter ---------------------------------------------------------------
    GemModifier gemModifier() const { return _gemModifier; }
    // The modifier as it acts on that side (-1: the side to move): None when its row says it does
    // not act there.
    GemModifier GetGemModifier(int playerIndex = -1) const;
    // The modifier when the gem has no owner or that owner, else None.
    GemModifier GetGemModifierForOwner(int ownerplayerindex) const;
    int ownerPlayerIndex() const { return _ownerPlayerIndex; }
    void SetOwnerPlayerIndex(int owner) {
        _ownerPlayerIndex = owner;
        UpdateGemText();
    }
    int Counter() const { return counter; }
    void SetCounter(int value) {
        counter = value;
        UpdateGemText();
    }
    // The counter of a Multiplier that acts on the side to move, else 1.
    int GetMultiplier() const;
    // False only for a Reinforced gem as that side sees it.
    bool WillBeDestroyed(int targetPlayerIndex) const;
    // None always; another kind when its row lists this gem's type.
    bool CanReceiveGemModifier(GemModifier modifier) const;
    // Sets the modifier with its parameters, ability and owner (a negative owner keeps the owner)
    // and completes parameters and counter by kind. With doGemCheck a gem that cannot carry the
    // modifier is left as it was: false.
    bool SetGemModifier(GemModifier value, std::any param1, std::any param2, AbilityState* abilityState,
                        int ownerplayerindex, bool setupSprite, bool doGemCheck);
    void _SetGemModifier(GemModifier value, bool setupSprite);
    void _SetCounter(int value, bool updateText, bool applyBoost);
    const GemModifierData* GetGemModifierData() const { return gemModifierData; }
    // p1 + growth x (p2 - p1) with the placing ability's level growth; 0 without an ability item
    // or with parameters that are no numbers.
    float GetInterpolatedParamsValue() const;
    static float GetInterpolatedParamsValue(float min, float max, float levelGrowth) {
        return (max - min) * levelGrowth + min;
    }
    bool HasOwnership() const;
    // False when the owner is unchanged.
    bool SetGemOwner(int ownerplayerindex);
    SavedBlockInfo SaveBlock() const;
    void RestoreBlock(const SavedBlockInfo& info);
    // True when RestoreBlock(info) would change nothing: a plain gem as it was saved.
    bool HoldsPlain(const SavedBlockInfo& info) const;
    void UpdateGemText();

    // ---- damage, healing, charge -----------------------------------------------------------------------
    // One gem's damage for a fighter: its stat for the colour after the gem-damage buffs, times the
    // multiplier and the damage-boost factor. With an explanation the steps go into it and the
    // answer is the boosts' sentinel (AbilityBoosts::kCalculatedFloat).
    static float CalculateDamage(const PlayerState* player, GemType gt, int multiplier, float additionalDamageBoostPercent,
                                 GemModifier _gem_mod, CalculatedNumberComposite* calculatedDamage);
    // A gem in a match, counted once for each colour of the match it shares a bit with; nothing
    // for Injured and Heal. With an explanation the result is -2147483648 and the explanation
    // holds the value (one GemTotal a colour).
    static int CalculateDamage(const PlayerState* player, GemType gemtype, GemModifier modifier, int multiplier,
                               const GemMatch* gemMatch, CalculatedNumberComposite* calculatedDamage);
    static int CalculateDamage(const PlayerState* player, const GemMatch& gemMatch, int matchIndex,
                               const GemMatch* gemMatchOverride, CalculatedNumberComposite* calculatedDamage);
    float CalculateDamage(const PlayerState* player, CalculatedNumberComposite* calculatedDamage) const;
    // This gem's damage and healing in the match, by its own type, modifier and multiplier.
    int CalculateDamage(const PlayerState* player, const GemMatch& gemMatch, CalculatedNumberComposite* calculatedDamage) const;
    int CalculateHealing(const PlayerState* player, const GemMatch& gemMatch,
                         CalculatedNumberComposite* calculatedHealing) const;
    static int CalculateHealing(const PlayerState* player, GemType gemtype, GemModifier modifier, const std::any& p1,
                                const std::any& p2, const AbilityState* abilityState, int multiplier,
                                const GemMatch* gemMatch, CalculatedNumberComposite* calculatedHealing);
    static int CalculateHealing(const PlayerState* player, const GemMatch& gemMatch, int matchIndex,
                                const GemMatch* gemMatchOverride, CalculatedNumberComposite* calculatedHealing);
    bool CanDealDamage() const { return CanDealDamage(GetGemModifier()); }
    static bool CanDealDamage(GemModifier m) { return m != GemModifier::Heal && m != GemModifier::Injured; }
    bool CanHeal() const { return CanHeal(GetGemModifier()); }
    static bool CanHeal(GemModifier m) { return m == GemModifier::HealthSteal || m == GemModifier::Heal; }
    // False for Silenced, and while an ability that generates no meter is in use.
    static bool CanChargeAbility(GemModifier gemModifier);
    bool CanChargeAbility(int playerIndex) const;
    // "???" for a Rainbow gem, else the damage for that fighter.
    std::string GetDamageString(const PlayerState* player) const;
    // The gem's name, and in modDisplayName its modifier's name when that side may see it.
    std::string GetDisplayName(std::string& modDisplayName) const;
    // What a side inspecting the gem reads: the damage its fighters deal with it, the gem's
    // description and the modifier's description for that side.
    std::string GetDescription(int playerType, const std::string& modDisplayName) const;
    // A trap's trigger-script row (parameter 2 on its owner's turn, parameter 1 otherwise) and its
    // boosted damage; the trap is removed. Applying it is the battle driver's.
    void ProcessTrapTrigger();
    const TriggerScriptData* lastTrapTrigger = nullptr;
    int lastTrapDamage = 0;

    // ---- destruction ------------------------------------------------------------------------------
    virtual void DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback,
                              DestroyType destroyType, bool silent);
    virtual void PlayDestroyAnim(DestroyType destroyType, bool silent) { DoDestroyBlock(destroyType, silent); }
    // Silent: the object goes at once; else shrunk away first (TestShrinkGem) or at the end of
    // the frame.
    virtual void DoDestroyBlock(DestroyType destroyType, bool silent);
    // Scales the gem to nothing over a second, then destroys it.
    void ShrinkGemThenDestroy();
    bool TestShrinkGem = false;
    virtual bool IsPlayingDestroyAnim() const { return false; }
    bool IsInPlay() const { return !IsPlayingDestroyAnim(); }
    bool willChangeOrBeDestroyed() const { return willChange || isBeingDestroyed; }
    int GetBlockScore(int) const { return 100; }

    Engine::Ref<PZGameGridCell> gridCell;
    DestinationReachedCallback destinationReachedCallback;
    GemType respawnGemType = GemType::None;
    GemType gemType = GemType::None;
    std::any gemModifierParam1;
    std::any gemModifierParam2;
    AbilityState* gemModifierAbilityState = nullptr;
    bool isBeingDestroyed = false;
    bool willChange = false;
    bool directionalGemTriggered = false;
    std::vector<WaypointInfo> fallWaypoints;
    std::vector<Engine::Vector2> destinations;
    Engine::Vector2 velocity{0, 0};
    float SPEED = DEFAULT_SPEED;
    float EPSILON = DEFAULT_EPSILON;
    int counter = 0;
    bool done = false;
    bool selected = false;
    bool selectedByAI = false;
    bool held = false;
    bool needToUpdateSpriteColor = false;
    float playerTurnColorScale = 1;
    std::optional<Engine::Color> spriteColorOverride;
    Engine::Vector3 origPos{0, 0, 0};
    Engine::Vector3 origScale{1, 1, 1};
    // The gem picture and the counter label of the template; the picture's sprite name is the
    // gem row's texture.
    Engine::Ref<Engine::Image> blockImage;
    // The gem's glimmer, stepped with the gem.
    Engine::Ref<FX_RandomControl> fxController;
    Engine::Ref<Engine::TextLabel> counterLabel;
    // The turns of a countdown (or a submission's count), in the font material of the side it
    // acts on: both, side 0, the other side (material names).
    Engine::Ref<Engine::TextLabel> countdownLabel;
    std::string countdownMat_Player;
    std::string countdownMat_Enemy;
    std::string countdownMat_Both;
    // Shows the gem's effect mask; the object shown while the modifier is Submission.
    Engine::Ref<Engine::Image> gemFXMaskImage;
    Engine::Ref<Engine::GameObject> submissionModifier;
    // Pictures tinted with the gem (fade and side colour) from the colours they had at first.
    std::vector<Engine::Ref<Engine::Image>> imagesToColorize;
    std::optional<std::vector<Engine::Color>> origColorsOfImagesToColorize;
    float SmallSpriteSize = 60;
    float OriginalSpriteSize = 64;
    Engine::Ref<PZGameBoard> board;
    Engine::Vector3 origImageScale{1, 1, 1};
    Engine::Vector3 origImageEulerAngles{0, 0, 0};
    std::shared_ptr<Engine::Sprite> blockSprite;
    std::shared_ptr<Engine::Sprite> blockSprite_Blank;
    std::shared_ptr<Engine::Sprite> gemFXMaskSprite;
    // The modifier picture shown, by its path.
    std::optional<std::string> modifierSprite;
    // Where the modifier's icon goes: under modifierParent, else beside modifierImage; the icon
    // made from the shared holder's template while the gem shows a visible modifier.
    Engine::Ref<Engine::Image> modifierImage;
    Engine::Ref<Engine::Transform> modifierParent;
    Engine::Ref<PZGameGemModifierIcon> gemModifierIcon;
    // The shared holder's start effect of the modifier and idle effect of the gem, made with it.
    Engine::Ref<Engine::GameObject> gemModifierInitiateFX;
    Engine::Ref<Engine::GameObject> gemModifierIdleFX;
    void DestroyGemModifierFX();
    // The tween groups the board attaches (scale, bounce, shake), aimed at the gem's picture.
    Engine::Ref<UITweenController> scaleTweenController;
    Engine::Ref<UITweenController> bounceTweenController;
    Engine::Ref<UITweenController> shakeTweenController;

private:
    Engine::Routine FlipGemCoroutine(int playerIndex);
    // The shared holder's modifier icon made beside the modifier image, showing the picture.
    void ShowModifierIcon(const std::string& path);
    GemModifier _gemModifier = GemModifier::None;
    int _ownerPlayerIndex = -1;
    const GemModifierData* gemModifierData = nullptr;
};

template <> struct Engine::EnumTraits<PZGameBlock::DestroyType> {
    static constexpr bool flags = false;
    using D = PZGameBlock::DestroyType;
    static constexpr Engine::EnumMember<D> members[] = {
        {"None", D::None},     {"ColorMatch", D::ColorMatch}, {"Ability", D::Ability}, {"Match4", D::Match4},
        {"Directional", D::Directional}, {"Blast", D::Blast}, {"Match5", D::Match5},   {"WildGem", D::WildGem},
    };
};
