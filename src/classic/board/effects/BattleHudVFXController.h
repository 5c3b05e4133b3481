// The match HUD's flights: a small effect flies from a point (a gem, a tile, a counter) to a HUD
// target, calls back when it lands, and is counted while in the air so that the match can wait
// until every flight has landed (isFlyDone). Each change of the count is a journey line
// "basketball fly <n>".
#pragma once
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/components/Camera.h"

#include "core/Singleton.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "collapse/board/tables/GemType.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/presentation/GemIndicators.h"
#include "ui/widgets/FlyFXTargetData.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
class PlayerState;
class GemMatch;

class PZGameGridCell;
enum class GemType;

// Where a gem modifier's trigger effect is put: on the gem, along its row or column, or over one
// of its two diagonals.
enum class PlacementType { OnGem = 0, OnRow = 1, OnColumn = 2, Diagonal1 = 3, Diagonal2 = 4 };

struct GemModifierTriggerFXPrefabInfo {
    // One template for every gem, or one per classic gem type's position (None 0 ... Rainbow 8).
    std::vector<Engine::Ref<Engine::GameObject>> prefabs;
    PlacementType placement = PlacementType::OnGem;
    Engine::Vector3 eulerAngles{};
};

struct GemModifierTriggerFXInfo {
    std::vector<GemModifierTriggerFXPrefabInfo> prefabs;
};

// Carried by each gem effect the board spawns: the cell it was shown for and the destroy type it
// was asked with (the particles themselves are not simulated here).
class GemMatchFXInfo : public Engine::Component {
public:
    PZGameBlock::DestroyType destroyType = PZGameBlock::DestroyType::None;
    int column = -1;
    int row = -1;
};

class BattleHudVFXController : public OrvCore::Singleton<BattleHudVFXController> {
public:
    enum class Ease { Linear, InOutQuad };

    Engine::Ref<Engine::GameObject> FlyFxPrefab;
    // Fixed up with the others at creation; nothing here spawns them.
    Engine::Ref<Engine::GameObject> FlyAddPrefab, AttackFlyFXPrefab, AttackFinishFXPrefab;
    float FlyTime = 0.5f;
    float FlyStartDelay = 0.5f;
    Ease FlyInterpolation = Ease::Linear;

    // False when there is no template or no target (nothing counted); else the flight starts.
    bool GenericFlyFX(PlayerState* player, Engine::Vector3 startPosition, Engine::Transform* target, GemType tint,
                      FlyFXDoneCallback callback, const OnFlyFXDoneCallbackData* callbackData,
                      const Engine::GameObject* effectTemplate = nullptr);
    // A flight without an object: it calls back FlyTime later.
    void FlyWithoutObject(FlyFXDoneCallback callback, const OnFlyFXDoneCallbackData* callbackData);
    bool isFlyDone() const { return mFlyCounter < 1; }
    int FlyCount() const { return mFlyCounter; }
    // The point a flight aims at: the centre of a rectangle, else the transform's position.
    static Engine::Vector3 TargetPosition(const Engine::Transform* target);
    // The point as the flight's camera shows it: carried from the target's camera to the flying
    // object's through the screen when the two differ.
    Engine::Vector3 CarryToFlyCamera(Engine::Vector3 point, const Engine::Transform* target,
                                     const Engine::GameObject* fly);
    // Every camera of the scene, gathered on the first flight that needs them.
    std::vector<Engine::Ref<Engine::Camera>> activeCameras;
    // The flight's middle point: halfway, its x a quarter of the way from the start.
    static Engine::Vector3 MiddlePoint(Engine::Vector3 start, Engine::Vector3 end);
    bool disableFX() const { return false; }
    // ---- the classic board ----------------------------------------------------------------------
    Engine::Ref<Engine::GameObject> GemMatchFXPrefab, BlastMatchFXPrefab, Match5FXPrefab, WildGemFXPrefab;
    // Carries the GemDamageIndicator copied for each floating number.
    Engine::Ref<Engine::GameObject> GemDamagePrefab;
    Engine::Ref<GemDamageIndicator> gemDamageIndicator;
    // Indexed by the modifier's position among GemModifier's values (None 0 ... WildBlast 21).
    std::vector<GemModifierTriggerFXInfo> GemModifierTriggerFXList;
    std::map<GemType, Engine::Color> gemColors;
    // Where a cell is seen on the effects' canvas; unset, the board camera's view of it.
    std::function<std::optional<Engine::Vector3>(const PZGameGridCell*)> cellPoint;

    // The effect at every cell of the match, 0.05 s apart, then a flight of each colour's meter
    // fill to each target the battle game names for it, then the battle game's extra effects.
    void TriggerMatchEffect(GemMatch* gemMatch, bool effectsOnly, PZGameBlock::DestroyType destroyType,
                            GemMatch* gemMatchOverride, bool noFlyFX);
    // One gem's effect: its modifier's trigger effects when it has any, else the destroy type's.
    void InstantiateGemMatchFX(PZGameGridCell* gridCell, PZGameBlock::DestroyType destroyType);
    // The same on the scene's controller; a board without the HUD shows nothing.
    static void PlayGemMatchFX(PZGameGridCell* gridCell, PZGameBlock::DestroyType destroyType);
    // A meter fill's flight from the match's first gem of that type to the target.
    void SpawnMatchFX(GemMatch* gemMatch, GemType gemType, const FlyFXTargetData& target, bool noFlyFX,
                      Engine::GameObject* originOverride = nullptr);
    // A flight from the cell's gem (or the cell) to the target, tinted as the gem type.
    void SpawnMatchFX(PZGameGridCell* gridCell, GemType gemType, Engine::Component* target,
                      FlyFXDoneCallback callback, const OnFlyFXDoneCallbackData& callbackData);
    // The damage over each struck gem (0.05 s apart), then the done action once no flight flies.
    void SpawnStrikeFX(PlayerState* target, std::vector<std::pair<PZGameBlock*, int>> strikes,
                       std::function<void()> done);
    // A floating number over the cell: damage (a change below 1) in white, healing in green.
    void ShowDamageOrHeal(PZGameGridCell* gridCell, int healthChange);
    void SetGemColor(Engine::GameObject* fx, GemType gemType) const;
    Engine::Color GetGemColor(GemType gemType) const;
    // The cell's point on the effects' canvas.
    Engine::Vector3 CellPoint(const PZGameGridCell* gridCell) const;
    // A point the board camera sees, where the effects' canvas shows it.
    static Engine::Vector3 ProjectToCanvas(Engine::Vector3 world);
    // The tint of each gem colour from the shared sprites, Rainbow white; once the session is up.
    void SetGemColors();
    // The gem colours: at once with the shared sprites, else from a routine's first step.
    void Init();
    bool isInitDone = false;
    // The templates fixed up, then the singleton registered.
    void Awake() override;
    // The damage indicator of its template, and the scene's cameras.
    void Start() override;
    void Update() override;

    // The ability's mark on a collapse-board gem: a pre-glow (in the new type's colour with
    // overrideColor, else white), with overrideColor the new type's picture, and a short shake.
    void AbilityGemTreatment(Engine::GameObject* gem, bool overrideColor, GXProto::GemType gemType);
    static constexpr float kShakeAmount = 1.3f;
    static constexpr float kShakeSeconds = 0.25f;

private:
    Engine::Routine Flight(Engine::Ref<Engine::GameObject> fly, Engine::Vector3 start, Engine::Ref<Engine::Transform> target,
                           FlyFXDoneCallback callback, OnFlyFXDoneCallbackData data);
    void Count(int delta);
    Engine::Routine ShakeScale(Engine::Ref<Engine::GameObject> target);
    Engine::Routine MatchCellsEffects(std::vector<Engine::Ref<PZGameGridCell>> cells, PZGameBlock::DestroyType type);
    Engine::Routine StrikeRoutine(std::vector<std::pair<Engine::Ref<PZGameBlock>, int>> strikes,
                                  std::function<void()> done);
    Engine::GameObject* SpawnOnCanvas(const Engine::GameObject* effectTemplate, Engine::Transform* parent = nullptr);
    void FillActiveCameras();
    int mFlyCounter = 0;
};
