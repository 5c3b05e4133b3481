// Virtual cameras as data: shots that a camera director turns into the pose of one real camera.
// A shot follows a target (placed at the target with an offset in the target's frame), looks at
// another (or keeps the followed target's rotation), and carries a lens (field of view, roll) and
// a shake level. The director shows the live shot: the enabled shot of the highest priority, the
// most recently enabled one among equals; a change of live shot cuts, or blends as its blend rules
// say. Target groups (weighted centres of several targets) and path carts (a point moved along a
// path) are targets like any other. Nothing is drawn.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/util/Math.h"

namespace Engine {

class Camera;

struct CameraLens {
    float fieldOfView = 60.0f; // vertical, degrees
    float roll = 0.0f;         // degrees about the view axis
};

class VirtualCamera : public Behaviour {
public:
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    CameraLens lens;
    // Where the shot stands relative to its followed target, in the target's frame.
    Vector3 followOffset;
    // An extra offset added on top (the part that scripted adjustments move), in the same frame.
    Vector3 offset;
    // Shake, as data: amplitude and frequency of the noise a renderer would add.
    float noiseAmplitude = 0.0f;
    float noiseFrequency = 0.0f;

    // The shot's pose now: at its followed target plus offsets (else at its own object plus the
    // offset), turned to its look-at target (else the followed target's or its own rotation),
    // then rolled by the lens.
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Which enabling this was: later enablings win priority ties.
    long long activationOrder() const { return activation_; }

    // Enabled shots on active objects, in the order they were enabled.
    static const std::vector<VirtualCamera*>& AllEnabled();

    void OnEnable() override;
    void OnDisable() override;

private:
    long long activation_ = 0;
};

// A weighted centre of several targets; the group's own transform carries the result, its
// rotation set by whoever owns the group.
class TargetGroup : public Behaviour {
public:
    struct Member {
        Ref<Transform> target;
        float weight = 1.0f;
        float radius = 1.0f;
    };
    std::vector<Member> members;

    // Adds the target, or updates its weight and radius when it is a member already.
    void AddMember(Transform* target, float weight, float radius);
    void RemoveMember(const Transform* target);
    // The weighted mean of the members' positions (members of weight 0 or gone are skipped);
    // the group's own position when none counts.
    Vector3 Center() const;
    void LateUpdate() override;
};

// A point carried along a path of waypoints (in the path object's frame, joined by straight
// pieces); its position is a fraction of the path's length (0 .. 1) or a distance along it.
class PathCart : public Behaviour {
public:
    enum class Units { Normalized = 0, Distance = 1 };
    Ref<Transform> path;
    std::vector<Vector3> waypoints;
    bool looped = false;
    Units positionUnits = Units::Normalized;
    float position = 0.0f;
    // Units per second the cart moves on its own each frame.
    float speed = 0.0f;

    float PathLength() const;
    // The world point at a position in the cart's units (clamped to the path, wrapped on a loop).
    Vector3 EvaluatePosition(float at) const;
    // Places the cart's object at its position.
    void Place();
    void Update() override;
};

// Blends between shots, as data: a cut, or a timed move from the old pose to the new one.
struct CameraBlend {
    enum class Style { Cut = 0, EaseInOut = 1, Linear = 2 };
    Style style = Style::EaseInOut;
    float duration = 2.0f;
};

// One rule: going from a shot named from to one named to ("" for any) blends so.
struct CameraBlendRule {
    std::string from;
    std::string to;
    CameraBlend blend;
};

// The brain of a real camera: picks the live shot each frame after the scene's work and puts the
// camera on it, through a blend when the live shot changes.
class CameraDirector : public Behaviour {
public:
    // The camera the director drives; its own object's camera when unset.
    Ref<Camera> outputCamera;
    CameraBlend defaultBlend;
    // The first rule matching a change (by the shots' object names) gives its blend.
    std::vector<CameraBlendRule> customBlends;
    // Blends on unscaled time, so that they finish while the match clock is stopped.
    bool ignoreTimeScale = false;
    // Its owner calls ManualUpdate itself (after its own frame work) instead of the frame's late
    // pass.
    bool manualUpdate = false;

    struct BlendState {
        Ref<VirtualCamera> from;
        Ref<VirtualCamera> to;
        CameraBlend blend;
        float elapsed = 0.0f;
        // 0 at the start, 1 when done, after the style's easing.
        float Weight() const;
    };

    // A playing timeline's shot, live over every priority while it is set and its camera is on;
    // none from that timeline hands the choice back to the priorities. The last timeline to set
    // one holds it.
    void SetTimelineShot(const Behaviour* timeline, VirtualCamera* shot);
    VirtualCamera* TimelineShot() const;

    // The live shot after the last update, or none.
    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }
    const BlendState& ActiveBlend() const { return blend_; }
    // The shot that should be live now: a timeline's, else by priority and enabling order.
    VirtualCamera* ChooseLive() const;
    // The blend a change from one shot to another takes.
    CameraBlend BlendFor(const VirtualCamera* from, const VirtualCamera* to) const;

    // The pose last given to the camera.
    Vector3 position() const { return position_; }
    Quaternion rotation() const { return rotation_; }
    float fieldOfView() const { return fov_; }

    // Picks the live shot and places the camera; the scene calls it after all other frame work.
    void ManualUpdate(float deltaTime);
    void LateUpdate() override;
    // A director switched off and on again drops any running blend: the next shot cuts in.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(Vector3 position, Quaternion rotation, float fov, float roll);

    struct Pose {
        Vector3 position;
        Quaternion rotation;
        float fov = 60.0f;
    };
    Ref<VirtualCamera> live_;
    Ref<Behaviour> timeline_;
    Ref<VirtualCamera> timelineShot_;
    BlendState blend_;
    Pose blendFrom_;
    bool blending_ = false;
    bool fresh_ = true;
    Vector3 position_;
    Quaternion rotation_;
    float fov_ = 60.0f;
};

} // namespace Engine
