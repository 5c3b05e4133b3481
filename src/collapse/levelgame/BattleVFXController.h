// The level game's effect controller: the board camera and the camera of the UI particle canvas
// and the carrying of a board position between them, the colouring of effects in a gem's colour,
// small timed operations on effect objects, and the flights of trails across the particle canvas.
#pragma once
#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "collapse/board/tables/GemType.h"

#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "engine/util/Random.h"

namespace Engine {
class Material;
}

namespace GXProto {
class PZGameGridCell;

class ObjectiveTrailScript;
class PZGameBlock;
class TrailVFXSet;

class BattleVFXController : public OrvCore::Singleton<BattleVFXController> {
public:
    // The position seen by puzzleCam, where uiParticleCam sees the same screen point; unchanged
    // when either camera is missing or they are one.
    Engine::Vector3 GetUIParticleCamPos(Engine::Vector3 worldPosition) const;

    // Every particle effect under obj, inactive ones too, starts in the colour's red, green and
    // blue with its own alpha; with playParticleSystems each starts again.
    static void ColorizeVFX(Engine::GameObject* obj, Engine::Color color, bool playParticleSystems);
    static void ColorizeVFXToGem(Engine::GameObject* obj, GemType gemType);

    // Sets obj active to start at once and to the opposite after the delay.
    static Engine::Routine DelayActivate(float delay, Engine::Ref<Engine::GameObject> obj, bool start);
    static Engine::Routine VFXSwitch(bool onoff, Engine::Ref<Engine::GameObject> vfxObj, float delay);
    static Engine::Routine DelayDestroyObj(Engine::Ref<Engine::GameObject> obj, float delay);
    // Lets a spawned effect play its ending (its trigger, its destroy effect after 0.35 s) and
    // destroys it after destroyDelay (never when negative); silent destroys it at once.
    static Engine::Routine PrefabFinish(Engine::Ref<Engine::GameObject> vfxPrefab, bool silent, float destroyDelay);
    // 0 without an object, its prop's wait time, else the default.
    static float GetPropTimer(const Engine::GameObject* propObj, float defaultTime);

    // Flies a trail of the set from its start (moved by offset, which stays in the set) to its
    // destination, carrying attachObj; the trail object, or none when the set has no trail.
    Engine::GameObject* PlaySingleTrail(const std::shared_ptr<TrailVFXSet>& set, Engine::GameObject* attachObj,
                                        bool isAbility, bool hideObjectImmediately, Engine::Vector3 offset);
    // The landings a trail's move tween calls by name on the controller's object. The pair is
    // (trail object, set); an element of another kind is taken as none.
    using TrailLanding = std::pair<std::any, std::any>;
    void PlayDestVFX(TrailLanding param);
    void PlayDestVFX_HideImmediately(TrailLanding param);
    // A landing: the trail hides (when asked), its landing effect shows, and it goes after delay.
    Engine::Routine DelayVFXDestroy(Engine::Ref<Engine::GameObject> obj, float delay, std::shared_ptr<TrailVFXSet> set,
                                    bool isCharacterTrail, bool hideObjectImmediately);
    // Flies the object that carries the script to its set's destination, removes it at the end of
    // the fly time (sooner when the board is silenced) and then calls the callback.
    Engine::Routine PlayObjectiveTrailVFX(Engine::Ref<ObjectiveTrailScript> trailScript,
                                          std::function<void(Engine::GameObject*)> doneCallback,
                                          Engine::Ref<Engine::GameObject> doneCallbackParam, Engine::Vector3 offset);

    // Fades the material's "_TintColor" alpha in from 0 or out to 0 over duration (a clear tint
    // counts as 0.5); nothing for a material without that colour.
    static Engine::Routine FadeInOutMaterial(std::shared_ptr<Engine::Material> material, float duration, bool fadeIn);

    // The electric beam of a set from its start towards its destination, with its end piece on
    // the destination; ends a frame after the beam shows.
    Engine::Routine ElectricityFlowSetup(std::shared_ptr<TrailVFXSet> set);
    // A beam and a trail from one cell to the other; follows while the destination's block lasts
    // (at most BlenderTrailFlyTime), then calls back 0.7 s later.
    Engine::Routine PlayBlenderTrailVFX(Engine::Ref<PZGameGridCell> start, Engine::Ref<PZGameGridCell> dest,
                                        std::function<void()> stretchDoneCallback);

    // ---- ability trails: one trail to each target, counted until they land ----
    void SetupAbilityTrailTargets(std::vector<Engine::Ref<Engine::GameObject>> targets);
    // Flies a trail of the set to the target (a cell's block, a cell's picture, or the object);
    // the first of a volley counts as one in flight; waits interval before it ends.
    Engine::Routine TrailAbilityTargetSetup(Engine::Ref<Engine::Object> obj, std::shared_ptr<TrailVFXSet> set,
                                            float interval, int index);
    static Engine::Routine PlayAbilityTrailVFXs(int, float) { co_return; }
    bool isTrailDone() const { return allTrailsSpawned && doneTrailCount < 1; }

    // The spin effect of an area, colour or board clear on the particle canvas: over the block, or
    // at height 40 of the spawn point; none without a block or a template.
    Engine::GameObject* SpawnBlenderSpinPrefab(PZGameBlock* block, GemType dominantGemType, int powerEffectType,
                                               bool useBlockPosition) const;

    Engine::Ref<Engine::Camera> puzzleCam;
    Engine::Ref<Engine::Camera> uiParticleCam;
    float AbilityTrailFlyTime = 1.0f;
    float BlenderTrailFlyTime = 0.5f;
    float BlenderSpinWaitTime = 1.2f;

    // ---- line clears of the powers (BattleVFXLineClear.cpp) ----
    enum class LineClearDir { None = 0, ToUp = 1, ToDown = 2, ToLeft = 3, ToRight = 4 };
    LineClearDir GetAbilityLineClearDirection() const { return AbilityLineClearDir; }
    // The sign pattern callers multiply into positions, and whether a line clear has a direction.
    Engine::Vector3 GetAbilityLineClearDirection(bool& lineclear) const;
    // Shows the sweep at the board position carried to the particle canvas and, unless it stays
    // in place, sends it to the canvas's side edge (a row) or its top or bottom (a column).
    void PlayLineClearVFX(Engine::Vector3 start, Engine::Vector3 direction, bool forRow);
    // Flies the power-up item to the cell over duration; at arrival its prop plays its impact.
    Engine::Routine MovePowerUpItemtoGemPo(Engine::Vector3 endPos, Engine::Ref<Engine::GameObject> obj, float duration);
    // Where the last pressed power-up button sits on the particle canvas.
    Engine::Vector3 currentPowerUpItemPos{0, 0, 0};
    LineClearDir AbilityLineClearDir = LineClearDir::None;
    bool ZigZag = false;
    bool LineClearInPlace = false;
    Engine::Ref<Engine::GameObject> LineClearVFX;
    std::vector<int> LineIndexes;
    float BetweenLineClearDelay = 0.0f;
    float AbilityGemDestroyDelay = 0.0f;
    // The wait before each target of a conversion, by its index; 0 past the table's end.
    std::vector<float> BetweenConvertGemsDelay;
    float ReturnConvertGemDelay(int index) const {
        return index >= 0 && std::size_t(index) < BetweenConvertGemsDelay.size() ? BetweenConvertGemsDelay[std::size_t(index)]
                                                                                : 0.0f;
    }

    float gemGlowTimer = 0.1f;
    int doneTrailCount = 0;
    std::vector<Engine::Ref<Engine::GameObject>> abilityTrailTargets;
    bool allTrailsSpawned = false;

    // ---- pre-glows and targeting lines (BattleVFXPreGlow.cpp) ----
    // A glow on the cell, on the particle canvas over it: white without a block, else the forced
    // colour when asked, else the block's gem colour; with addAutoDestory it removes itself 1 s
    // after it starts. While the cell's earlier glow still shows, the new one is refused (logged).
    void TargetGemPreglow(const PZGameGridCell* gc, bool useforceColor, Engine::Color forceColor, bool addAutoDestory);
    // A glow in a forced colour that stays until it is removed.
    void TargetGemPreglow(const PZGameGridCell* cell, Engine::Color color) { TargetGemPreglow(cell, true, color, false); }
    // After a pulse the cell's glow goes once delay has passed; its entry stays.
    Engine::Routine PreGlowGemsDestroy(Engine::Ref<PZGameGridCell> gc, float delay);
    void PreGlowGemsDestroyAll();
    // A wave of glows in list order, spread over duration when one step each would take longer;
    // each with a laser line from lineStartPos unless that is the zero position.
    Engine::Routine TargetGemsPreglowCo(std::vector<Engine::Ref<PZGameGridCell>> list, float duration,
                                        Engine::Vector3 lineStartPos);
    // A laser line on the particle canvas from startPos to the cell; none without its template.
    Engine::GameObject* LineToTargetGem(Engine::Vector3 startPos, const PZGameGridCell* gc);
    // Laser lines from startPos to up to 21 distinct cells of the list drawn at random (fewer on a
    // smaller board), nearest first, 0.07 s apart.
    Engine::Routine LineVFXToRandomTargetsForBoardClear(std::vector<Engine::Ref<PZGameGridCell>> list,
                                                        Engine::Vector3 startPos);
    // A burst of the ability's destroy effect over each cell or block that still exists.
    void EndofAbilityVFX(const std::vector<Engine::Ref<Engine::Object>>& targets);

    // The cell's glow colour, or none.
    const Engine::Color* PreglowColor(const PZGameGridCell* cell) const;
    // The cell's glow object while it shows, or none.
    Engine::GameObject* PreglowObject(const PZGameGridCell* cell) const;
    std::size_t PreglowCount() const { return preGlowVFXs.size(); }
    void ClearPreglow(const PZGameGridCell* cell) { preGlowVFXs.erase(cell); }

private:
    struct PreGlow {
        Engine::Ref<Engine::GameObject> glow;
        Engine::Color color;
    };
    // Entries outlive their glows: a wave or the clean-up empties the table.
    std::map<const PZGameGridCell*, PreGlow> preGlowVFXs;
    // The board-clear lines' own draws: they change no rule draw and no other presentation draw
    // (the board's hints keep theirs).
    Engine::RandomStream linesStream_{Engine::Random::RunSeed() ^ 0x9107};
};

} // namespace GXProto
