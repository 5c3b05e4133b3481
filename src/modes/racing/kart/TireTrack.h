// A rubber mark under one wheel: a ribbon mesh in world space that grows point by point while
// the wheel burns rubber, with a transparent head and start, and a fixed number of point pairs
// (the oldest pair is dropped once it is full).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/components/Render.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/util/Math.h"

namespace ZUProto {

class RacingGameVehicle;

class TireTrack : public Engine::Behaviour {
public:
    // A point is added once the wheel moved more than this from the last added point.
    static constexpr float kMinStep = 0.01f;
    // How far the ribbon floats above the surface.
    static constexpr float kLift = 0.015f;

    void Init(RacingGameVehicle* car, Engine::Transform* target, float wheelWidth,
              std::shared_ptr<Engine::Material> tireTrackMaterial, Engine::Color tireTrackColor,
              Engine::Vector3 offsetDirection, float u0, float u1, int maxPositions);
    void Enable(bool on) { growing_ = on; }
    bool enabled() const { return growing_; }
    void AddPosition(Engine::Vector3 pos, Engine::Vector3 forward, Engine::Vector3 normal, float dist);
    void CreateMesh();
    void DestroyMesh();
    void FillEmptyVertices(int posIndex);
    // Samples the wheel once (the per-frame call does it while growing).
    void Sample();

    // ---- read back ----
    const std::shared_ptr<Engine::Mesh>& Mesh() const { return mesh; }
    int PositionIndex() const { return positionIndex; }
    int MaxPositions() const { return maxPositions; }
    float CurrV() const { return currV; }
    // Points added since the ribbon was made.
    int PointsAdded() const { return pointsAdded_; }
    const std::vector<Engine::Vector3>& Vertices() const { return vertices; }
    const std::vector<Engine::Color32>& Colors() const { return colors; }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool HasMainTexture() const;
    void Refill();

    std::shared_ptr<Engine::Mesh> mesh;
    int maxPositions = 0;
    std::vector<Engine::Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Engine::Vector2> uvs;
    std::vector<Engine::Vector3> normals;
    std::vector<Engine::Color32> colors;
    Engine::Ref<Engine::MeshRenderer> meshRenderer;
    Engine::Ref<Engine::MeshFilter> meshFilter;
    int positionIndex = 0;
    float wheelWidth = 0;
    std::optional<Engine::Vector3> prevPos;
    Engine::Ref<Engine::Transform> target;
    Engine::Ref<RacingGameVehicle> car;
    std::shared_ptr<Engine::Material> tireTrackMaterial;
    Engine::Color tireTrackColor;
    Engine::Color32 fullColor32_;
    Engine::Vector3 tireTrackOffset;
    float currV = 0;
    float u0 = 0, u1 = 0;
    bool growing_ = false;
    int pointsAdded_ = 0;
};

} // namespace ZUProto
