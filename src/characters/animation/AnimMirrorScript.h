// Mirrors a character model's pose from left to right: every frame after animation, each bone
// whose name contains "Puppet" takes the pose of its mirror bone ("_L_" <-> "_R_"), with its
// rotation flipped and, when asked, its position mirrored. All bones are read before any is
// written, so the two sides swap within one frame.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class Transform;
}

class AnimMirrorScript : public Engine::Behaviour {
public:
    // A bone's own rotation offset, in degrees.
    struct OffsetEntry {
        std::string _name;
        Engine::Vector3 _offset{};
    };
    // A bone's pose as captured this frame.
    struct Values {
        Engine::Vector3 pos{};
        Engine::Quaternion rot = Engine::Quaternion::Euler(1, 1, 1);
        Engine::Vector3 scr{1, 1, 1};
    };

    bool mirrorXY = false;
    bool mirrorPos = false;
    Engine::Vector3 mirrorAxis{-1, 1, 1};
    Engine::Vector3 Offset{1, 1, 1};
    std::vector<OffsetEntry> OffsetList;
    Engine::Vector3 FlipAxisForGlobal{-1, -1, 1};
    Engine::Vector3 FlipAxisForPuppet{-1, -1, 1};
    Engine::Vector3 FlipAxisForPelvis{-1, -1, 1};
    Engine::Vector3 DefaultFlipAxis{-1, -1, 1};

    // Finds the animator above and registers the bones below (inactive ones too).
    void Awake() override;
    void LateUpdate() override;

    // The registered bones, in hierarchy order.
    struct Bone {
        Engine::Ref<Engine::Transform> transform;
        Values values;
        // What the mirror last wrote, to tell a bone the animation posed again from one it did
        // not touch (which keeps the pose captured before the mirror wrote it).
        bool written = false;
        Values last;
    };
    const std::vector<Bone>& mInitialVals() const { return bones_; }
    Engine::Transform* mParent() const { return parent_.Get(); }
    bool mInitDone() const { return initDone_; }

private:
    Engine::Vector3 OffsetOf(const std::string& name) const;
    Engine::Vector3 FlipOf(const std::string& name) const;
    Bone* Find(const Engine::Transform* transform);

    std::vector<Bone> bones_;
    Engine::Ref<Engine::Transform> parent_;
    bool initDone_ = false;
};
