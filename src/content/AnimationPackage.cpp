/*
 * Sorts the clips of an animation package into body, camera and weapon maps and lays one of them
 * over an animator's base clips. Both load methods run Init first if it has not run yet, then
 * Apply overrides the base clips whose names are keys in the chosen map. AnimationClipOverrides
 * serves Apply as the list of known base names. NullifyCamForAPlayer takes overrides away again
 * for one side, and BakedData separately turns a texture's size and colour into raw bytes.
 */
#include "content/AnimationPackage.h"

#include <algorithm>

#include "engine/components/Animator.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"

namespace OrvCore {

// Answers the name itself if it is a known base clip and an empty string if not, which Apply uses
// as its membership test.
std::string AnimationClipOverrides::GetOriginalClip(const std::string& name) const {
    for (const auto& [base, clip] : pairs_) {
        if (base == name) {
            return base;
        }
    }
    return {};
}

// An empty answer can mean an unknown name or a base clip without an override; the two look the
// same to the caller.
std::string AnimationClipOverrides::operator[](const std::string& name) const {
    for (const auto& [base, clip] : pairs_) {
        if (base == name) {
            return clip;
        }
    }
    return {};
}

// Changes known base clips only. An unknown name is ignored and not added, so the base has to be
// in the list first.
void AnimationClipOverrides::Set(const std::string& name, std::string overrideClip) {
    for (auto& [base, clip] : pairs_) {
        if (base == name) {
            clip = std::move(overrideClip);
            return;
        }
    }
}

// The order of the tests decides for keys with several of the words: "RosterCam" is a body key and
// "CamWeapon" a camera key. A key with none of them counts as body.
AnimationPackage::ClipMap AnimationPackage::MapOfKey(const std::string& key) {
    if (key.find("Roster") != std::string::npos || key.find("Char") != std::string::npos) {
        return ClipMap::Body;
    }
    if (key.find("Cam") != std::string::npos) {
        return ClipMap::Cam;
    }
    if (key.find("Weapon") != std::string::npos) {
        return ClipMap::Weapon;
    }
    return ClipMap::Body;
}

void AnimationPackage::Init() {
    for (const auto& [key, clip] : ClipFields()) {
        if (clip->empty()) {
            continue;
        }
        switch (MapOfKey(key)) {
        case ClipMap::Cam:
            AnimDictCam[key] = *clip;
            break;
        case ClipMap::Weapon:
            AnimDictWeapon[key] = *clip;
            break;
        default:
            AnimDict[key] = *clip;
            break;
        }
    }
    // Generic sets always replace body clips; the first of a repeated key wins. A set without
    // its clip is left out, and the package says so once.
    std::string missing;
    for (const auto& [key, clip] : KeyedClips()) {
        if (!clip.empty()) {
            AnimDict.try_emplace(key, clip);
        } else {
            missing += (missing.empty() ? "" : ", ") + key;
        }
    }
    if (!missing.empty()) {
        Engine::Debug::LogWarning("animation package " + gameObject()->name + " has no clip for " + missing);
    }
    // Later loads skip Init because of this flag, so clip fields changed afterwards do not reach
    // the maps unless Init is called again.
    initDone = true;
}

void AnimationPackage::Apply(Engine::Animator& controller, const std::map<std::string, std::string>& clips) {
    const auto current = controller.GetOverrides();
    AnimationClipOverrides overrides(current.size());
    for (const std::string& base : controller.baseClips) {
        // Only the names matter for the lookup, so every base clip goes in with an empty override.
        overrides.Add(base, {});
    }
    std::vector<std::pair<std::string, std::string>> changes;
    for (const auto& [key, clip] : clips) {
        if (clip.empty()) {
            continue;
        }
        // Keys that name no base clip of this animator are passed over, so one package can serve
        // animators with different clip sets. Base clips without a key are not touched.
        const std::string base = overrides.GetOriginalClip(key);
        if (!base.empty()) {
            changes.emplace_back(base, clip);
        }
    }
    for (const auto& [base, clip] : changes) {
        controller.OverrideClip(base, clip);
    }
}

void AnimationPackage::LoadAnimationPackage(Engine::Animator& controller) {
    if (!initDone) {
        Init();
    }
    Apply(controller, AnimDict);
}

void AnimationPackage::LoadAnimationPackage(Engine::Animator* controller, const ODBPackageInfo* info, bool isCam,
                                            bool isWeapon) {
    (void)info;
    if (!initDone) {
        Init();
    }
    if (!controller) {
        return;
    }
    // The weapon flag wins if both are set, and with neither the body map is used.
    Apply(*controller, isWeapon ? AnimDictWeapon : isCam ? AnimDictCam : AnimDict);
}

void AnimationPackage::NullifyCamForAPlayer(Engine::Animator& controller, bool usersSide) {
    const char* marker = usersSide ? "_P1" : "_P2";
    // The names are gathered first, so baseClips is not being walked while the overrides are
    // cleared.
    std::vector<std::string> cleared;
    for (const std::string& base : controller.baseClips) {
        if (base.find(marker) != std::string::npos) {
            cleared.push_back(base);
        }
    }
    for (const std::string& base : cleared) {
        controller.ClearClipOverride(base);
    }
}

BakedData::BakedData(std::string name_, float animLen_, const Engine::Texture& animMap)
    : name(std::move(name_)), animLen(animLen_), animMapWidth(animMap.width), animMapHeight(animMap.height) {
    // Pictures keep no pixels here: each pixel is the colour the picture mostly shows, as RGBA.
    const auto byte = [](float c) { return std::uint8_t(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // A negative side counts as 0 and gives an empty map. A picture of 4 by 2 gives 8 pixels and
    // 32 bytes.
    const std::size_t pixels = std::size_t(std::max(animMapWidth, 0)) * std::size_t(std::max(animMapHeight, 0));
    rawAnimMap.reserve(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        // Each channel is clamped to 0 to 1 and rounded to the nearest byte: 0.5 becomes 127.5 +
        // 0.5 = 128, and 1.0 becomes 255.
        rawAnimMap.insert(rawAnimMap.end(), {byte(animMap.color.r), byte(animMap.color.g), byte(animMap.color.b),
                                             byte(animMap.color.a)});
    }
}

} // namespace OrvCore
