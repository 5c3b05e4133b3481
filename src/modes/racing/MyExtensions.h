// Small shared operations of the racing code. Every random draw takes the stream it draws from: a
// race's rules draw only from the race's own streams (see RaceRandomStreams.h).
//
// Chance rolls draw in [0, 1) for every caller, so a chance of 0 never succeeds and a chance of 1
// always does, whichever rule asks.
#pragma once
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/components/Animator.h"
#include "engine/components/ParticleEffect.h"
#include "engine/util/Math.h"
#include "engine/util/Random.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/race/RacingGame.h"

namespace Engine {
class GameObject;
class RectTransform;
} // namespace Engine

namespace ZUProto {

class MyExtensions {
public:
    using QTEResult = RacingGame::QTEResult;

    // Uniform between range.x and range.y, both included.
    static float Random(Engine::Vector2 range, Engine::RandomStream& rng) {
        return rng.Range(range.x, range.y);
    }
    // True at a chance of 1 or more, else a draw in [0, 1) below the chance.
    static bool RollChance(float successChance, Engine::RandomStream& rng) {
        return successChance >= 1.0f || rng.NextFloat() < successChance;
    }
    static float Squared(float val) { return val * val; }
    static float Average(Engine::Vector2 v) { return (v.x + v.y) * 0.5f; }
    static bool RangeContains(Engine::Vector2 range, float value) {
        return range.x <= value && value <= range.y;
    }
    static Engine::Vector3 ZeroY(Engine::Vector3 v) { return {v.x, 0, v.z}; }
    // 1 for a yellow success, 2 for a green one, 0 for anything else.
    static int SuccessTier(QTEResult result);
    // "Yellow", "Green", or "Fail" for anything else.
    static std::string DisplayString(QTEResult result);
    static bool IsFrontWheel(RacingGameVehicle::WheelPosition wheel) {
        return wheel == RacingGameVehicle::WheelPosition::RightFront ||
               wheel == RacingGameVehicle::WheelPosition::LeftFront;
    }
    // Whether the state machine's current state is the named one.
    static bool IsInState(const Engine::Animator* animator, const std::string& stateName) {
        return animator && animator->currentState() == stateName;
    }
    // Plays or stops the effect, only when it is not already so (a looping effect is not restarted).
    static void SetPlayState(Engine::ParticleEffect* effect, bool playing) {
        if (!effect || effect->isPlaying() == playing) {
            return;
        }
        if (playing) {
            effect->Play();
        } else {
            effect->Stop();
        }
    }
    // The same, or a play, for each effect of the list that is set.
    static void SetPlayState(const std::vector<Engine::Ref<Engine::ParticleEffect>>& effects, bool playing) {
        for (const auto& effect : effects) {
            SetPlayState(effect.Get(), playing);
        }
    }
    static void Play(const std::vector<Engine::Ref<Engine::ParticleEffect>>& effects) {
        for (const auto& effect : effects) {
            if (effect) {
                effect->Play();
            }
        }
    }
    // The object's screen-layout rectangle when it has exactly one, else none.
    static Engine::RectTransform* Rect(const Engine::GameObject* go);
    // "(x, y, z)", each component in a float's default text form.
    static std::string ToStringPrecise(Engine::Vector3 v);

    // The last element, or the default value for an empty list.
    template <class T> static T Back(const std::vector<T>& list) { return list.empty() ? T{} : list.back(); }
    // Takes the last element off and returns it; the default value for an empty list.
    template <class T> static T PopBack(std::vector<T>& list) {
        if (list.empty()) {
            return T{};
        }
        T last = std::move(list.back());
        list.pop_back();
        return last;
    }
    // A uniform index in [0, count): 0 (not a valid index) for an empty list.
    template <class T> static int RandomIndex(std::span<const T> list, Engine::RandomStream& rng) {
        return rng.Range(0, int(list.size()));
    }
    template <class T> static int RandomIndex(const std::vector<T>& list, Engine::RandomStream& rng) {
        return RandomIndex(std::span<const T>(list), rng);
    }
    // None for an empty list, the only element for one (no draw), else a uniform one.
    template <class T>
    static std::optional<T> RandomElement(std::span<const T> list, Engine::RandomStream& rng) {
        if (list.empty()) {
            return std::nullopt;
        }
        if (list.size() == 1) {
            return list.front();
        }
        return list[std::size_t(RandomIndex(list, rng))];
    }
    template <class T>
    static std::optional<T> RandomElement(const std::vector<T>& list, Engine::RandomStream& rng) {
        return RandomElement(std::span<const T>(list), rng);
    }
    template <class T, class V> static bool Contains(std::span<const T> array, const V& value) {
        return std::find(array.begin(), array.end(), value) != array.end();
    }
    template <class T, class V> static bool Contains(const std::vector<T>& array, const V& value) {
        return Contains(std::span<const T>(array), value);
    }
};

} // namespace ZUProto
