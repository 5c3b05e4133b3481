/*
 * Awake collects the bones below this object and the transform of the animator above it, which
 * later bounds the search for mirror partners. LateUpdate then makes three passes over the bones:
 * it captures their poses, works out every result from the captured values, and only then writes.
 * What it wrote is read back and compared on the next frame, so a pose the animation left alone is
 * not mirrored a second time.
 */
#include "characters/animation/AnimMirrorScript.h"

#include <functional>

#include "core/ScenicExtensions.h"
#include "engine/components/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

namespace {
bool Same(const AnimMirrorScript::Values& a, const AnimMirrorScript::Values& b) {
    return a.pos == b.pos && a.rot == b.rot && a.scr == b.scr;
}

AnimMirrorScript::Values Read(const Engine::Transform& t) {
    return {t.localPosition(), t.localRotation(), t.localScale()};
}

// The name with its side marker swapped, or none.
std::string MirrorName(const std::string& name) {
    // "Puppet_L_Arm" gives "Puppet_R_Arm". Only the first marker found is swapped, with "_L_"
    // tried before "_R_", and the 3 is the length of either marker. A name that merely ends in
    // "_L" has no marker and gives an empty string.
    for (const auto& [from, to] : {std::pair<const char*, const char*>{"_L_", "_R_"}, {"_R_", "_L_"}}) {
        if (const auto at = name.find(from); at != std::string::npos) {
            std::string mirrored = name;
            mirrored.replace(at, 3, to);
            return mirrored;
        }
    }
    return {};
}
} // namespace

void AnimMirrorScript::Awake() {
    Engine::Animator* animator = gameObject()->GetComponentInParent<Engine::Animator>(true);
    // Without an animator above there is no root to search from, and LateUpdate then uses each
    // bone as its own source.
    parent_ = animator ? animator->gameObject()->transform() : nullptr;
    bones_.clear();
    // Depth first, a parent before its children. This object itself is not registered, and
    // children are walked even below a bone whose name does not match.
    std::function<void(Engine::Transform*)> walk = [&](Engine::Transform* t) {
        for (Engine::Transform* child : t->children()) {
            if (child->gameObject()->name.find("Puppet") != std::string::npos) {
                bones_.push_back({child, Values{}, false, Values{}});
            }
            walk(child);
        }
    };
    walk(gameObject()->transform());
    initDone_ = true;
}

// An entry replaces the general Offset and is not added to it; the first entry with exactly this
// name wins.
Engine::Vector3 AnimMirrorScript::OffsetOf(const std::string& name) const {
    for (const OffsetEntry& entry : OffsetList) {
        if (entry._name == name) {
            return entry._offset;
        }
    }
    return Offset;
}

Engine::Vector3 AnimMirrorScript::FlipOf(const std::string& name) const {
    if (name == "Puppet_Global") {
        return FlipAxisForGlobal;
    }
    if (name == "Puppet") {
        return FlipAxisForPuppet;
    }
    if (name == "Puppet_Pelvis") {
        return FlipAxisForPelvis;
    }
    return DefaultFlipAxis;
}

// The pointer leads into bones_, so it holds only until the list changes, which Awake alone does.
AnimMirrorScript::Bone* AnimMirrorScript::Find(const Engine::Transform* transform) {
    for (Bone& bone : bones_) {
        if (bone.transform.Get() == transform) {
            return &bone;
        }
    }
    return nullptr;
}

void AnimMirrorScript::LateUpdate() {
    if (!mirrorXY || !initDone_) {
        return;
    }
    // Capture every bone first.
    for (Bone& bone : bones_) {
        const Engine::Transform* t = bone.transform.Get();
        if (!t) {
            continue;
        }
        const Values now = Read(*t);
        if (bone.written && Same(now, bone.last)) {
            continue; // not posed again since the mirror wrote it: keep the pose captured then
        }
        const std::string& name = t->gameObject()->name;
        // The offset is looked up by the name of the bone being read, so it travels with the pose
        // to the partner; the flip further down goes by the name of the bone being written.
        bone.values = {now.pos, now.rot * Engine::Quaternion::Euler(OffsetOf(name)), now.scr};
    }
    // Then write each from its mirror bone.
    Engine::Transform* root = parent_.Get();
    std::vector<std::pair<Bone*, Values>> writes;
    for (Bone& bone : bones_) {
        Engine::Transform* t = bone.transform.Get();
        if (!t) {
            continue;
        }
        const std::string& name = t->gameObject()->name;
        const Bone* source = &bone;
        if (const std::string mirrored = MirrorName(name); !mirrored.empty() && root) {
            // Three outcomes: a registered partner lends its captured pose; a partner that exists
            // under the animator but is not registered stands for the default Values; with no
            // partner the bone mirrors its own pose.
            Engine::GameObject* other = ScenicExtensions::FindInChildren(root->gameObject(), mirrored);
            source = other ? Find(other->transform()) : nullptr;
            if (other && !source) {
                static const Bone unregistered{};
                source = &unregistered;
            } else if (!other) {
                source = &bone;
            }
        }
        const Values& from = source->values;
        const Engine::Vector3 flip = FlipOf(name);
        Values out;
        // With the default axis (-1, -1, 1), a rotation (0.1, 0.2, 0.3, 0.9) becomes (-0.1, -0.2,
        // 0.3, 0.9), which is the rotation as seen in a mirror lying in the XY plane.
        out.rot =
            Engine::Quaternion(from.rot.x * flip.x, from.rot.y * flip.y, from.rot.z * flip.z, from.rot.w);
        // Without mirrorPos the bone keeps its current position, not its partner's. With it and
        // the default axis, a partner at (2, 3, 4) gives (-2, 3, 4).
        out.pos = mirrorPos ? Engine::Vector3(from.pos.x * mirrorAxis.x, from.pos.y * mirrorAxis.y,
                                              from.pos.z * mirrorAxis.z)
                            : t->localPosition();
        out.scr = from.scr;
        writes.emplace_back(&bone, out);
    }
    for (auto& [bone, out] : writes) {
        Engine::Transform* t = bone->transform.Get();
        t->SetLocalRotation(out.rot);
        t->SetLocalPosition(out.pos);
        t->SetLocalScale(out.scr);
        // Reads the pose back from the transform instead of keeping the computed one, so the next
        // comparison is between two values read the same way.
        bone->last = Read(*t);
        bone->written = true;
    }
}
