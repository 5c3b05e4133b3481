// One flight of a board effect across the particle canvas: what flies, from where to where, how
// long and along which curve. Sets are shared and written before each flight, so a set carries the
// values of its last one.
#pragma once
#include <optional>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace GXProto {

class TrailVFXSet {
public:
    enum class CurveType { Original = 0, New = 1, Sine = 2 };

    // Zero positions, a fly time of 0.5 and a curve amount of -0.2 leave the current values; the
    // colour is written only with colorOverride.
    void SetTrailParam(Engine::Vector3 _startPos, Engine::Vector3 _destPos, float _flyTime, float _curveAmount,
                       Engine::Color _trailColor, bool colorOverride);
    // The curve's control points; the start itself is left out of the New curve.
    std::vector<Engine::Vector3> CalculateSplineControlPoints(Engine::Vector3 startPosOffset) const;
    // FlyTime, or with a speed the path length from StartPos over the speed.
    float CalculateFlyTime(const std::vector<Engine::Vector3>* flyPath) const;

    Engine::Ref<Engine::GameObject> BurstVFX;
    Engine::Ref<Engine::GameObject> TrailVFX;
    Engine::Ref<Engine::GameObject> ConstantFlowVFX;
    Engine::Ref<Engine::GameObject> DestVFX;
    Engine::Vector3 StartPos{0, 0, 0};
    Engine::Vector3 DestPos{0, 0, 0};
    float FlyTime = 0.5f;
    float FlySpeed = 0.0f;
    float CurveAmount = -0.2f;
    CurveType curveType = CurveType::Original;
    float CurveHeight = 0.5f;
    float SpinSpeed = 0.0f;
    std::optional<std::vector<float>> scaleValues;
    bool useTrailColor = true;
    Engine::Color TrailColor{1, 1, 1, 1};
};

} // namespace GXProto
