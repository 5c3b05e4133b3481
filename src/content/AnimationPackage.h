// The base of animation packages: components on a package's root whose clip fields stand in, by
// keys made from their field names, for the base clips of the same names in an animator's
// controller. Clips are named by text (the engine's clips are looked up by name).
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/Component.h"

namespace Engine {
class Animator;
class Sprite;
class GameObject;
class Texture;
} // namespace Engine

struct ODBPackageInfo;

namespace OrvCore {

// One animation of a set: the character's clip and the matching camera clip (empty: none).
struct SingleAnimationSet {
    std::string Char;
    std::string Cam;
};

// A controller's (base clip, override clip) pairs, looked up by the base clip's name.
class AnimationClipOverrides {
public:
    explicit AnimationClipOverrides(std::size_t capacity) { pairs_.reserve(capacity); }
    void Add(std::string baseClip, std::string overrideClip) {
        pairs_.emplace_back(std::move(baseClip), std::move(overrideClip));
    }
    // The base clip of the first pair whose base clip is exactly that name; empty when none.
    std::string GetOriginalClip(const std::string& name) const;
    // The override of the first pair with that base clip (empty when none).
    std::string operator[](const std::string& name) const;
    // Replaces that pair's override; nothing when no pair has that base clip.
    void Set(const std::string& name, std::string overrideClip);
    const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs_; }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

class AnimationPackage : public Engine::Behaviour {
public:
    bool initDone = false;
    // Body clips (character, roster and generic ones, and any that fits no other map), camera
    // clips and weapon clips, by key. The face map is never filled.
    std::map<std::string, std::string> AnimDict;
    std::map<std::string, std::string> AnimDictCam;
    std::map<std::string, std::string> AnimDictWeapon;
    std::map<std::string, std::string> AnimDictFace;

    // The package's clip fields by key, in declaration order: a plain clip field by its name, a
    // field of a set by "<field>_<member>".
    virtual std::vector<std::pair<std::string, std::string*>> ClipFields() = 0;
    // Clips keyed by the base clip they replace, always body clips (generic sets).
    virtual std::vector<std::pair<std::string, std::string>> KeyedClips() { return {}; }

    // The map a key's clip goes to: "Roster" or "Char" first, then "Cam", then "Weapon", else the
    // body map.
    enum class ClipMap { Body, Cam, Weapon };
    static ClipMap MapOfKey(const std::string& key);

    // Fills the maps once.
    void Init();
    // Each base clip of the controller named by a body key plays that key's clip; base clips the
    // package does not name keep their overrides.
    void LoadAnimationPackage(Engine::Animator& controller);
    // The weapon clips when isWeapon, else the camera clips when isCam, else the body clips; the
    // request record is the caller's and is not read.
    void LoadAnimationPackage(Engine::Animator* controller, const ODBPackageInfo* info, bool isCam, bool isWeapon);
    // Clears the override of every base clip whose name holds the side's marker: "_P1" for the
    // user's side, "_P2" for the other, so those clips play as themselves.
    static void NullifyCamForAPlayer(Engine::Animator& controller, bool usersSide);

private:
    void Apply(Engine::Animator& controller, const std::map<std::string, std::string>& clips);
};

// Five clip slots a template can fill.
class ClipHolder : public Engine::Behaviour {
public:
    std::vector<std::string> clips = std::vector<std::string>(5);
};

// A baked animation texture: its clip's name and length and the texture's pixels.
struct BakedData {
    std::string name;
    float animLen = 0;
    std::vector<std::uint8_t> rawAnimMap;
    int animMapWidth = 0;
    int animMapHeight = 0;

    BakedData() = default;
    BakedData(std::string name, float animLen, const Engine::Texture& animMap);
};

} // namespace OrvCore
