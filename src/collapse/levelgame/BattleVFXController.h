// The level game's effect controller: the board camera and the camera of the UI particle canvas
// and the carrying of a board position between them, the colouring of effects in a gem's colour,
// small timed operations on effect objects, and the flights of trails across the particle canvas.
#pragma once
#include <cstddef>
#include <map>

#include <functional>
#include <memory>

#include "collapse/board/tables/GemType.h"
#include <vector>

#include "core/Singleton.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"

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
    // A landing: the trail hides (when asked), its landing effect shows, and it goes after delay.
    Engine::Routine DelayVFXDestroy(Engine::Ref<Engine::GameObject> obj, float delay, std::shared_ptr<TrailVFXSet> set,
                                    bool isCharacterTrail, bool hideObjectImmediately);
    // Flies the object that carries the script to its set's destination, removes it at the end of
    // the fly time (sooner when the board is silenced) and then calls the callback.
    Engine::Routine PlayObjectiveTrailVFX(Engine::Ref<ObjectiveTrailScript> trailScript,
                                          std::function<void(Engine::GameObject*)> doneCallback,
                                          Engine::Ref<Engine::GameObject> doneCallbackParam, Engine::Vector3 offset);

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
    // Shows the line effect at start moving along direction; nothing without a line effect.
    void PlayLineClearVFX(Engine::Vector3 start, Engine::Vector3 direction, bool show);
    LineClearDir AbilityLineClearDir = LineClearDir::None;
    bool ZigZag = false;
    bool LineClearInPlace = false;
    Engine::Ref<Engine::GameObject> LineClearVFX;
    std::vector<int> LineIndexes;
    float BetweenLineClearDelay = 0.1f;
    float AbilityGemDestroyDelay = 0.0f;
    // The wait before each target of a conversion, by its index; 0 past the table's end.
    std::vector<float> BetweenConvertGemsDelay;
    float ReturnConvertGemDelay(int index) const {
        return index >= 0 && std::size_t(index) < BetweenConvertGemsDelay.size() ? BetweenConvertGemsDelay[std::size_t(index)]
                                                                                : 0.0f;
    }

    float gemGlowTimer = 0.1f;
    int doneTrailCount = 0;

    // Marks the cell with a pre-glow of that colour (the glow's art comes with the level game's
    // presentation: the colour is kept for it); a second glow on the cell replaces the first.
    void TargetGemPreglow(const PZGameGridCell* cell, Engine::Color color);
    // The cell's pre-glow colour, or none.
    const Engine::Color* PreglowColor(const PZGameGridCell* cell) const;
    void ClearPreglow(const PZGameGridCell* cell) { preglows_.erase(cell); }

private:
    std::map<const PZGameGridCell*, Engine::Color> preglows_;
};

} // namespace GXProto
