// The ability stamps of the classic match: when an ability acts, its icon shows large for a
// moment, bursts, and a copy flies from the ability's spawn point to each target and lands there
// as a stamp. Stamps on board cells stay until the gem under them is destroyed or changed; the
// others go when their sequence ends. Board effects, the board's shuffle and the meter scripts
// start the sequences and wait for them (or hand them their effect as the done callback).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/scripts/AbilityTriggerScript.h"
#include "core/Singleton.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"

class AbilityState;
class PZGameBlock;
class PZGameGemModifierIcon;
class PZGameGridCell;
class UITweenController;

// What a stamp off the board stands for.
enum class StampTargetEnum { Ability = 0, PinMeter = 1, PinCount = 2 };

class BattleHudAbilityEffectsController : public OrvCore::Singleton<BattleHudAbilityEffectsController> {
public:
    struct StampInfo {
        Engine::Ref<PZGameGridCell> gc;
        Engine::Ref<Engine::GameObject> stampTarget;
        Engine::Vector3 stampPos{0, 0, 0};
        Engine::Ref<Engine::GameObject> flyObj;
        Engine::Ref<Engine::GameObject> stampObj;
    };
    using StampList = std::shared_ptr<std::vector<StampInfo>>;
    using DoneCallback = std::function<void(const AbilityTriggerScript::ParameterMap&)>;

    // Stamps on cells: one per target (or, for a shuffle, one at their centre); nothing shown, one
    // frame, when stamps are disabled.
    Engine::Routine StampEffectSequenceCo(AbilityState* abilityState, std::vector<PZGameGridCell*> targets,
                                          bool forceDestroy, bool forceDisable, bool isShuffle);
    // The sequence itself: the large icon 0.75 s, the burst, a flight every FlyInterval lasting
    // MinimumFlyTime, the end DestroyDelayAfterStamp after the last landing.
    // done runs after the end's delay, before the off-board stamps are removed.
    Engine::Routine StampEffectSequenceCo(AbilityState* abilityState, std::vector<StampInfo> stampList, bool forceDestroy,
                                          std::function<void()> done = nullptr);
    // Stamps on fighters' abilities or pins; the callback is the effect, run with the values when
    // the sequence is done. Each sequence keeps its own callback, and a disabled sequence still
    // runs it (a frame later) so that the effect is never lost.
    Engine::RoutineHandle StampEffectSequenceForNonBoardTargets(AbilityTriggerScript::ParameterMap values, bool targetEnemy,
                                                                DoneCallback callback, StampTargetEnum target,
                                                                int abilityChargeAmount);
    // The same for the record form of a script's parameters: its raw colour cell (trigger value 2)
    // is read as a colour name when it is still text.
    Engine::RoutineHandle StampEffectSequenceForNonBoardTargets(const AbilityTriggerScript::ParameterValues& values,
                                                                bool targetEnemy, DoneCallback callback,
                                                                StampTargetEnum target, int abilityChargeAmount);
    // Lands one stamp where its flight ended.
    void SpawnStamp(StampInfo& info, const StampList& stampedList, AbilityState* abilityState);
    // A flight's completion: "stampInfo" (a StampInfo*), "stampedList" (a StampList) and
    // "AbilityState" (an AbilityState*); a value of another kind counts as none.
    void SpawnStamp2(const AbilityTriggerScript::ParameterMap& parameters);
    // The consumable's duplicate tile on screen goes (with its effect) as a sequence starts.
    void DestroyDupTile();
    void SpawnDestroyConsumableFX();
    // The controller with its large icon, its show and burst tweens, its flight, stamp and
    // consumable effect templates and its sounds, as the battle scene has it.
    static BattleHudAbilityEffectsController* Build();

    // Registers the instance and puts the three templates through the template fix-ups.
    void Awake() override;
    // Removes the oldest stamp on the block's cell; nothing for a block without a cell or stamp.
    void DestroyStampsOnBoard(const PZGameBlock* block);
    // Removes the stamps off the board, or every stamp.
    void DestroyNonPuzzleStamps(bool forceDestroyAll);
    // The on-screen ability objects a non-board sequence stamps: none exist in this client.
    std::vector<Engine::GameObject*> GetAbilityTargets(const std::vector<class PlayerState*>& targetPlayers, int color,
                                                       int abilityChargeAmount) const;
    static Engine::Vector3 GetShuffleCenterPoint(const std::vector<PZGameGridCell*>& targets);
    // The number of stamps standing on the cell.
    int StampCountOn(const PZGameGridCell* cell) const;

    bool DisableStampEffect = false;
    // The large icon shown as a sequence starts, and the tweens that show it and burst it.
    Engine::Ref<PZGameGemModifierIcon> GemIcon;
    Engine::Ref<Engine::GameObject> ConsumableTileDestroyVFX;
    Engine::Ref<UITweenController> StampEffectStartShow;
    Engine::Ref<UITweenController> StampEffectStartHide;
    // Copied for each flight and each landed stamp; without them a painted square stands in.
    Engine::Ref<Engine::GameObject> StampEffectFlyPrefab;
    Engine::Ref<Engine::GameObject> StampEffectStampPrefab;
    // A duplicate of the consumable's tile the scene puts on screen while it is used, or none.
    Engine::Ref<Engine::GameObject> ConsumableDupTile;
    std::shared_ptr<Engine::AudioClip> DestroySound;
    // Heard when the large icon bursts into its flights.
    std::shared_ptr<Engine::AudioClip> BurstSound = Engine::AudioClip::Named("SFX_Ability_StampBurst");
    float MinimumFlyTime = 0.2f;
    float FlyInterval = 0.2f;
    float DestroyDelayAfterStamp = 0.5f;
    float TargetScale = 0.67f;
    // Every list of landed stamps, in order of first landing.
    std::vector<StampList> stampedLists;
    // Where a board cell shows on the spawn point's canvas, when the scene's HUD draws the board
    // itself; unset, the cell's position is projected from the board camera.
    std::function<std::optional<Engine::Vector3>(const PZGameGridCell*)> cellPoint;
    // Told when a sequence starts and when one ends (tests, the journey's picture).
    std::function<void(bool started)> onSequence;

private:
    void Flight(StampList pending, std::size_t index, StampList stampedList, AbilityState* abilityState);
    Engine::Routine NonBoardSequence(AbilityTriggerScript::ParameterMap values, bool targetEnemy, DoneCallback callback,
                                     StampTargetEnum target, int abilityChargeAmount);
};
