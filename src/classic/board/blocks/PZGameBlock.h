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

#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"

class AbilityState;
class GemMatch;
class GemModifierData;
class PZGameBoard;
class PZGameGridCell;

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

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Called by the board once per frame and once per physics step.
    void OrvUpdate();
    void OrvFixedUpdate();
    virtual void OnBeginTurn() {}
    virtual void OnEndTurn(bool) {}
    virtual void OnBlockMoved();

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
    void Select(int) {
        selected = true;
        SetupSprite();
    }
    void Unselect(int) {
        selected = false;
        SetupSprite();
    }
    // The side view change of a flip wave comes with the shuffles.
    void FlipGem(int) {}
    void CancelFlipGem() {}
    bool IsFlippingGem() const { return false; }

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

    // ---- gem type ---------------------------------------------------------------------------------
    void ChangeGemType(GemType newGemType);

    // ---- modifier, owner and counter ---------------------------------------------------------------
    GemModifier gemModifier() const { return _gemModifier; }
    // The modifier as it acts on that side (-1: the side to move): None when its row says it does
    // not act there.
    GemModifier GetGemModifier(int playerIndex = -1) const;
    int ownerPlayerIndex() const { return _ownerPlayerIndex; }
    int Counter() const { return counter; }
    void SetCounter(int value) { counter = value; }
    // The counter of a Multiplier that acts on the side to move, else 1.
    int GetMultiplier() const;
    // Sets the modifier with its parameters, ability and owner. A Multiplier's counter is its
    // first parameter (at least 2); with doGemCheck a gem type that cannot carry it gets none.
    void SetGemModifier(GemModifier mod, std::any param1, std::any param2, AbilityState* abilityState,
                        int ownerPlayerIndex, bool setupSprite, bool doGemCheck);
    void _SetGemModifier(GemModifier mod, bool setupSprite);
    const GemModifierData* GetGemModifierData() const { return gemModifierData; }
    SavedBlockInfo SaveBlock() const;
    void RestoreBlock(const SavedBlockInfo& info);
    void UpdateGemText();

    // ---- destruction ------------------------------------------------------------------------------
    virtual void DestroyBlock(GemMatch* match, int matchIndex, const BlockDestroyedCallback& callback,
                              DestroyType destroyType, bool silent);
    virtual void PlayDestroyAnim(DestroyType destroyType, bool silent) { DoDestroyBlock(destroyType, silent); }
    // Silent: the object goes at once; else at the end of the frame.
    virtual void DoDestroyBlock(DestroyType destroyType, bool silent);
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
    bool held = false;
    bool needToUpdateSpriteColor = false;
    float playerTurnColorScale = 1;
    std::optional<Engine::Color> spriteColorOverride;
    Engine::Vector3 origPos{0, 0, 0};
    Engine::Vector3 origScale{1, 1, 1};
    // The gem picture and the counter label of the template; the picture's sprite name is the
    // gem row's texture.
    Engine::Ref<Engine::Image> blockImage;
    Engine::Ref<Engine::TextLabel> counterLabel;
    std::shared_ptr<Engine::Sprite> blockSprite;
    std::shared_ptr<Engine::Sprite> blockSprite_Blank;
    std::shared_ptr<Engine::Sprite> gemFXMaskSprite;
    // The modifier picture shown, by its path.
    std::optional<std::string> modifierSprite;
    // The tween groups the board attaches (scale, bounce, shake), by their objects.
    Engine::Ref<Engine::GameObject> scaleTweenController;
    Engine::Ref<Engine::GameObject> bounceTweenController;
    Engine::Ref<Engine::GameObject> shakeTweenController;
    // Plays of each tween group so far (the groups are stand-ins headless).
    int scalePlays = 0;
    int bouncePlays = 0;
    int shakePlays = 0;

private:
    GemModifier _gemModifier = GemModifier::None;
    int _ownerPlayerIndex = -1;
    const GemModifierData* gemModifierData = nullptr;
};
