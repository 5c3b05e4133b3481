/*
 * Turns package components into lists of keyed clips and teaches the component factory to fill
 * those components from JSON templates. RegisterPackageComponentTypes comes first: it binds JSON
 * field names to members and appends a presence test per package kind to one shared list, which
 * PackageKindsOf runs against a template's root. On a filled package, ClipFields and KeyedClips
 * give the base class the key and clip pairs for its maps. Two packages that hold prefabs also
 * swap them for fixed-up ones when they wake.
 */
#include "content/AnimationPackages.h"

#include <stdexcept>

#include "content/BattleModelPackages.h"
#include "content/OrvPrefabManager.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

// ---- clip keys ----------------------------------------------------------------------------------

namespace {

using ClipList = std::vector<std::pair<std::string, std::string*>>;

// A set named "Attack" gives the keys "Attack_Char" and "Attack_Cam". The entries point into the
// set itself, so they hold only while the package that owns it lives and stays in place. An empty
// clip still gets its entry.
void AddSet(ClipList& out, const char* name, OrvCore::SingleAnimationSet& set) {
    out.emplace_back(std::string(name) + "_Char", &set.Char);
    out.emplace_back(std::string(name) + "_Cam", &set.Cam);
}

} // namespace

// The order matters to TankAnimPackage::Sets, which inserts by position: a set added or moved
// among the first four changes where AB2 lands.
std::vector<std::pair<const char*, OrvCore::SingleAnimationSet*>> WeaponAnimFields::Sets() {
    return {{"Attack", &Attack}, {"HR", &HR},       {"Defeat", &Defeat},         {"AB1", &AB1}, {"Idle", &Idle},
            {"Victory", &Victory}, {"RosterIdle", &RosterIdle}, {"Evo", &Evo}, {"Fidget", &Fidget}};
}

// Takes the shared list and puts AB2 at index 4, after Attack, HR, Defeat and AB1 (0 to 3) and
// ahead of Idle, which moves to 5.
std::vector<std::pair<const char*, OrvCore::SingleAnimationSet*>> TankAnimPackage::Sets() {
    auto sets = WeaponAnimFields::Sets();
    sets.insert(sets.begin() + 4, {"AB2", &AB2});
    return sets;
}

// Expands each set into two entries, then appends the three weapon clips under their plain field
// names. Those names hold "Weapon" but neither "Char" nor "Cam", the parts of a key that MapOfKey
// goes by.
ClipList WeaponAnimFields::ClipFields() {
    ClipList out;
    for (auto& [name, set] : Sets()) {
        AddSet(out, name, *set);
    }
    out.emplace_back("Idle_Weapon", &Idle_Weapon);
    out.emplace_back("Attack_Weapon", &Attack_Weapon);
    out.emplace_back("AB1_Weapon", &AB1_Weapon);
    return out;
}

// Uses the same nine set names as WeaponAnimFields but lists no weapon clips, so it gives eighteen
// entries. The looped list is a temporary; the entries outlive it because they point at the
// package's members, not into the list.
ClipList MMAllInOnePackage::ClipFields() {
    ClipList out;
    for (auto& [name, set] : std::vector<std::pair<const char*, OrvCore::SingleAnimationSet*>>{
             {"Attack", &Attack}, {"HR", &HR}, {"Defeat", &Defeat}, {"AB1", &AB1}, {"Idle", &Idle},
             {"Victory", &Victory}, {"RosterIdle", &RosterIdle}, {"Evo", &Evo}, {"Fidget", &Fidget}}) {
        AddSet(out, name, *set);
    }
    return out;
}

namespace {

// The racer's clip fields, in declaration order.
const std::vector<std::pair<const char*, std::string CharAnimPackage::*>>& CharClipMembers() {
    // Member pointers rather than addresses, so one table serves both ClipFields, which applies it
    // to an instance, and the registration, which has none yet. A clip field without a row here is
    // neither read from a template nor given a key.
    static const std::vector<std::pair<const char*, std::string CharAnimPackage::*>> members = {
        {"celebration_a", &CharAnimPackage::celebration_a},
        {"celebration_b", &CharAnimPackage::celebration_b},
        {"celebration_c", &CharAnimPackage::celebration_c},
        {"fall_loop", &CharAnimPackage::fall_loop},
        {"fall_start", &CharAnimPackage::fall_start},
        {"hit", &CharAnimPackage::hit},
        {"hithard", &CharAnimPackage::hithard},
        {"idle1_a", &CharAnimPackage::idle1_a},
        {"idle1_b", &CharAnimPackage::idle1_b},
        {"idle2", &CharAnimPackage::idle2},
        {"jumpacrobatic1", &CharAnimPackage::jumpacrobatic1},
        {"jumpacrobatic2", &CharAnimPackage::jumpacrobatic2},
        {"jump_end", &CharAnimPackage::jump_end},
        {"jump_loop", &CharAnimPackage::jump_loop},
        {"jump_start", &CharAnimPackage::jump_start},
        {"lookback", &CharAnimPackage::lookback},
        {"lookback_end", &CharAnimPackage::lookback_end},
        {"lookback_loop", &CharAnimPackage::lookback_loop},
        {"lookleft", &CharAnimPackage::lookleft},
        {"lookright", &CharAnimPackage::lookright},
        {"lose", &CharAnimPackage::lose},
        {"nitro_end", &CharAnimPackage::nitro_end},
        {"nitro_loop", &CharAnimPackage::nitro_loop},
        {"nitro_start", &CharAnimPackage::nitro_start},
        {"podium1", &CharAnimPackage::podium1},
        {"podium2", &CharAnimPackage::podium2},
        {"podium3", &CharAnimPackage::podium3},
        {"stand1", &CharAnimPackage::stand1},
        {"stand1_to_stand2", &CharAnimPackage::stand1_to_stand2},
        {"stand2", &CharAnimPackage::stand2},
        {"stand2_to_stand1", &CharAnimPackage::stand2_to_stand1},
        {"throwback", &CharAnimPackage::throwback},
        {"throwfront", &CharAnimPackage::throwfront},
        {"throwup", &CharAnimPackage::throwup},
        {"turn_lr", &CharAnimPackage::turn_lr},
        {"win", &CharAnimPackage::win},
    };
    return members;
}

} // namespace

ClipList CharAnimPackage::ClipFields() {
    ClipList out;
    for (const auto& [name, member] : CharClipMembers()) {
        out.emplace_back(name, &(this->*member));
    }
    return out;
}

// The keys come from the data, not from field names, which is why ClipFields is empty for this
// type. The strings are copied, so later edits to Clips do not reach a list already returned.
// Entries that share a ClipNameToMap are all passed on, in list order.
std::vector<std::pair<std::string, std::string>> GenericAnimPackage::KeyedClips() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const GenericAnimSet& set : Clips) {
        out.emplace_back(set.ClipNameToMap, set.Clip);
    }
    return out;
}

ClipList LeafNodeAnimPackage::ClipFields() {
    return {{"LeafNode_1", &LeafNode_1},
            {"LeafNode_2", &LeafNode_2},
            {"LeafNode_3", &LeafNode_3},
            {"LeafNode_4", &LeafNode_4},
            {"LeafNode_5", &LeafNode_5}};
}

// The five sets give ten entries, from "Wave1_Char" and "Wave1_Cam" to "Wave5_Cam"; only the
// suffix tells a wave's two clips apart.
ClipList WaveCamAnimPackage::ClipFields() {
    ClipList out;
    AddSet(out, "Wave1", Wave1);
    AddSet(out, "Wave2", Wave2);
    AddSet(out, "Wave3", Wave3);
    AddSet(out, "Wave4", Wave4);
    AddSet(out, "Wave5", Wave5);
    return out;
}

// ---- load-time fix-ups --------------------------------------------------------------------------

namespace {

// Points the slot at whatever FixPrefab returns, so later readers of the slot get that object. An
// empty slot is not skipped: FixPrefab is called with what Get() gives for it.
void FixUp(Engine::Ref<Engine::GameObject>& slot) {
    slot.Reset(OrvCore::OrvPrefabManager::FixPrefab(slot.Get()));
}

} // namespace

void DovWeaponModelPackage::Awake() {
    FixUp(MuzzleEffectPrefab);
}

void PropPackage::Awake() {
    // The list holds pointers because the slots must change in place; a list of Ref values would
    // fix up copies and leave the members as they were.
    for (Engine::Ref<Engine::GameObject>* slot : {&MuzzleEffectPrefab, &HitEffectPrefab, &DefeatEffectPrefab,
                                                  &P1ABGroundImpactPrefab, &TracerEffectPrefab, &P1ShortAttackPrefab}) {
        FixUp(*slot);
    }
    for (Engine::Ref<Engine::GameObject>& slot : CommonVFXPrefabs) {
        FixUp(slot);
    }
}

// ---- registration -------------------------------------------------------------------------------

namespace OrvCore {

namespace {

// Local to the function, so the list exists whenever it is first asked for, whatever order static
// objects are set up in. Kind appends to it, and that order is the order kinds are reported in.
std::vector<PackageKind>& Kinds() {
    static std::vector<PackageKind> kinds;
    return kinds;
}

// A set is {"Char": clip, "Cam": clip}; either may be left out.
void ReadSet(const Engine::Json::Value& v, SingleAnimationSet& set) {
    if (!v.is_object()) {
        throw std::invalid_argument("expected an object with \"Char\" and \"Cam\"");
    }
    // Cleared first, so that a key left out means no clip rather than the one held before:
    // {"Char": "run"} read over a full set leaves Cam empty. An unknown key throws, so a misspelt
    // field does not pass for a missing clip.
    set = {};
    for (const auto& [key, value] : v.as_object()) {
        if (key == "Char") {
            Engine::TemplateFields::Read(value, set.Char);
        } else if (key == "Cam") {
            Engine::TemplateFields::Read(value, set.Cam);
        } else {
            throw std::invalid_argument("a set has no field \"" + std::string(key) + "\"");
        }
    }
}

// Replaces the whole list. Each item is built in a local and appended once all its keys are read;
// keys left out keep the defaults, empty names and IsForP2 false. If the third item throws, the
// list holds the first two, not its earlier content.
void ReadGenericSets(const Engine::Json::Value& v, std::vector<GenericAnimPackage::GenericAnimSet>& sets) {
    if (!v.is_array()) {
        throw std::invalid_argument("expected a list of generic sets");
    }
    sets.clear();
    for (const Engine::Json::Value& item : v.as_array()) {
        if (!item.is_object()) {
            throw std::invalid_argument("a generic set is an object");
        }
        GenericAnimPackage::GenericAnimSet set;
        for (const auto& [key, value] : item.as_object()) {
            if (key == "ClipNameToMap") {
                Engine::TemplateFields::Read(value, set.ClipNameToMap);
            } else if (key == "Clip") {
                Engine::TemplateFields::Read(value, set.Clip);
            } else if (key == "IsForP2") {
                Engine::TemplateFields::Read(value, set.IsForP2);
            } else {
                throw std::invalid_argument("a generic set has no field \"" + std::string(key) + "\"");
            }
        }
        sets.push_back(std::move(set));
    }
}

// The lambda captures nothing: the component type is fixed through T, so tests for different types
// fit in one list. A second call for the same type would list that kind twice.
template <class T> void Kind(const std::string& name) {
    Kinds().push_back({name, [](const Engine::GameObject& go) { return go.GetComponent<T>() != nullptr; }});
}

// T is the class whose member pointers are listed and may be a base of the builder's component, as
// WeaponAnimFields is. Callers spell out both template arguments because T cannot be deduced from
// a braced list.
template <class B, class T> void Sets(B& builder, const std::vector<std::pair<const char*, SingleAnimationSet T::*>>& sets) {
    for (const auto& [name, member] : sets) {
        // The member pointer is captured by value, since the setter can run after the list passed
        // in here is gone.
        builder.Field(name, std::function<void(typename B::ComponentType&, const Engine::Json::Value&)>(
                                [member](typename B::ComponentType& c, const Engine::Json::Value& v) {
                                    ReadSet(v, c.*member);
                                }));
    }
}

// Holds the fields TankAnimPackage and DovWeaponPackage share. The sets go through
// WeaponAnimFields, the rest through the concrete type T, so this compiles only for a component
// that has them all. AB2 is left to the tank's own registration.
template <class B> void WeaponFields(B& b) {
    using T = typename B::ComponentType;
    Sets<B, WeaponAnimFields>(b, {{"Attack", &WeaponAnimFields::Attack},
                                  {"HR", &WeaponAnimFields::HR},
                                  {"Defeat", &WeaponAnimFields::Defeat},
                                  {"AB1", &WeaponAnimFields::AB1},
                                  {"Idle", &WeaponAnimFields::Idle},
                                  {"Victory", &WeaponAnimFields::Victory},
                                  {"RosterIdle", &WeaponAnimFields::RosterIdle},
                                  {"Evo", &WeaponAnimFields::Evo},
                                  {"Fidget", &WeaponAnimFields::Fidget}});
    b.Field("AudioClips", &T::AudioClips)
        .Field("isOneHand", &T::isOneHand)
        .Field("AttachLeftHand", &T::AttachLeftHand)
        .Field("HandWeaponOffset", &T::HandWeaponOffset)
        .Field("HitInterval", &T::HitInterval)
        .Field("HitEffectType", &T::HitEffectType)
        .Field("HitEffectPrefab", &T::HitEffectPrefab)
        .Field("OpponentAtkBehavior", &T::OpponentAtkBehavior)
        .Field("P2AtkAimCam", &T::P2AtkAimCam)
        .Field("Idle_Weapon", &T::Idle_Weapon)
        .Field("Attack_Weapon", &T::Attack_Weapon)
        .Field("AB1_Weapon", &T::AB1_Weapon)
        .Field("P2AbilityCamYoffset", &T::P2AbilityCamYoffset)
        .Field("camPreset", &T::camPreset)
        .Field("LowerCam", &T::LowerCam);
}

} // namespace

const std::vector<PackageKind>& PackageKinds() {
    return Kinds();
}

// A root can carry several kinds: one with a CrowdPackage and a CharAnimPackage gives
// "CharAnimPackage" before "CrowdPackage", however its components are ordered. Before registration
// the result is empty.
std::vector<std::string> PackageKindsOf(const Engine::GameObject& root) {
    std::vector<std::string> out;
    for (const PackageKind& kind : Kinds()) {
        if (kind.carriedBy(root)) {
            out.push_back(kind.name);
        }
    }
    return out;
}

// The guard keeps a second call from appending the kinds again, which would make PackageKindsOf
// repeat names. A new package needs both steps used below: Register with its fields, so templates
// can fill it, and Kind, so it is reported.
void RegisterPackageComponentTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    // Set before any registration, so a call made while this one is still running returns at once.
    done = true;
    using Engine::ComponentFactory;

    auto chars = ComponentFactory::Register<CharAnimPackage>("CharAnimPackage");
    for (const auto& [name, member] : CharClipMembers()) {
        chars.Field(name, member);
    }
    Kind<CharAnimPackage>("CharAnimPackage");

    // Clips is a list of structs, so it gets its own reader instead of a plain member pointer.
    ComponentFactory::Register<GenericAnimPackage>("GenericAnimPackage")
        .Field("StyleOverrideController", &GenericAnimPackage::StyleOverrideController)
        .Field("Clips", std::function<void(GenericAnimPackage&, const Engine::Json::Value&)>(
                            [](GenericAnimPackage& c, const Engine::Json::Value& v) { ReadGenericSets(v, c.Clips); }));
    Kind<GenericAnimPackage>("GenericAnimPackage");

    ComponentFactory::Register<LeafNodeAnimPackage>("LeafNodeAnimPackage")
        .Field("LeafNode_1", &LeafNodeAnimPackage::LeafNode_1)
        .Field("LeafNode_2", &LeafNodeAnimPackage::LeafNode_2)
        .Field("LeafNode_3", &LeafNodeAnimPackage::LeafNode_3)
        .Field("LeafNode_4", &LeafNodeAnimPackage::LeafNode_4)
        .Field("LeafNode_5", &LeafNodeAnimPackage::LeafNode_5);
    Kind<LeafNodeAnimPackage>("LeafNodeAnimPackage");

    auto waves = ComponentFactory::Register<WaveCamAnimPackage>("WaveCamAnimPackage");
    Sets<decltype(waves), WaveCamAnimPackage>(waves, {{"Wave1", &WaveCamAnimPackage::Wave1},
                                                      {"Wave2", &WaveCamAnimPackage::Wave2},
                                                      {"Wave3", &WaveCamAnimPackage::Wave3},
                                                      {"Wave4", &WaveCamAnimPackage::Wave4},
                                                      {"Wave5", &WaveCamAnimPackage::Wave5}});
    Kind<WaveCamAnimPackage>("WaveCamAnimPackage");

    auto tank = ComponentFactory::Register<TankAnimPackage>("TankAnimPackage");
    WeaponFields(tank);
    tank.Field("AB2", std::function<void(TankAnimPackage&, const Engine::Json::Value&)>(
                          [](TankAnimPackage& c, const Engine::Json::Value& v) { ReadSet(v, c.AB2); }));
    Kind<TankAnimPackage>("TankAnimPackage");
    auto dov = ComponentFactory::Register<DovWeaponPackage>("DovWeaponPackage");
    WeaponFields(dov);
    Kind<DovWeaponPackage>("DovWeaponPackage");

    auto mm = ComponentFactory::Register<MMAllInOnePackage>("MMAllInOnePackage");
    Sets<decltype(mm), MMAllInOnePackage>(mm, {{"Attack", &MMAllInOnePackage::Attack},
                                               {"HR", &MMAllInOnePackage::HR},
                                               {"Defeat", &MMAllInOnePackage::Defeat},
                                               {"AB1", &MMAllInOnePackage::AB1},
                                               {"Idle", &MMAllInOnePackage::Idle},
                                               {"Victory", &MMAllInOnePackage::Victory},
                                               {"RosterIdle", &MMAllInOnePackage::RosterIdle},
                                               {"Evo", &MMAllInOnePackage::Evo},
                                               {"Fidget", &MMAllInOnePackage::Fidget}});
    mm.Field("AudioClips", &MMAllInOnePackage::AudioClips)
        .Field("HitEffectType", &MMAllInOnePackage::HitEffectType)
        .Field("OpponentAtkBehavior", &MMAllInOnePackage::OpponentAtkBehavior);
    Kind<MMAllInOnePackage>("MMAllInOnePackage");

    ComponentFactory::Register<TankModelPackage>("TankModelPackage")
        .Field("MuzzleAttachPoint", &TankModelPackage::MuzzleAttachPoint)
        .Field("SmokeAttachPoint", &TankModelPackage::SmokeAttachPoint)
        .Field("TreadObject", &TankModelPackage::TreadObject)
        .Field("P1_VFX_Type", &TankModelPackage::P1_VFX_Type)
        .Field("projectile", &TankModelPackage::projectile)
        .Field("NeedsTracerVFX", &TankModelPackage::NeedsTracerVFX)
        .Field("HasHead", &TankModelPackage::HasHead);
    Kind<TankModelPackage>("TankModelPackage");

    ComponentFactory::Register<DovWeaponModelPackage>("DovWeaponModelPackage")
        .Field("MuzzleAttachPoint", &DovWeaponModelPackage::MuzzleAttachPoint)
        .Field("MuzzleEffectPrefab", &DovWeaponModelPackage::MuzzleEffectPrefab)
        .Field("P1_VFX_Type", &DovWeaponModelPackage::P1_VFX_Type)
        .Field("projectile", &DovWeaponModelPackage::projectile);
    Kind<DovWeaponModelPackage>("DovWeaponModelPackage");

    ComponentFactory::Register<PropPackage>("PropPackage")
        .Field("CommonVFXPrefabs", &PropPackage::CommonVFXPrefabs)
        .Field("MuzzleEffectPrefab", &PropPackage::MuzzleEffectPrefab)
        .Field("P1ABGroundImpactPrefab", &PropPackage::P1ABGroundImpactPrefab)
        .Field("HitEffectPrefab", &PropPackage::HitEffectPrefab)
        .Field("AbilityHitEffectPrefab", &PropPackage::AbilityHitEffectPrefab)
        .Field("DefeatEffectPrefab", &PropPackage::DefeatEffectPrefab)
        .Field("P1ShortAttackPrefab", &PropPackage::P1ShortAttackPrefab)
        .Field("TracerEffectPrefab", &PropPackage::TracerEffectPrefab);
    Kind<PropPackage>("PropPackage");

    // This type and TagIntroAnimationPackage are plain Behaviours without ClipFields or key maps,
    // so code that wants their clips has to read the members.
    ComponentFactory::Register<IdleAnimationPackage>("IdleAnimationPackage")
        .Field("Stand_A", &IdleAnimationPackage::Stand_A)
        .Field("Stand_B", &IdleAnimationPackage::Stand_B)
        .Field("Corner_A", &IdleAnimationPackage::Corner_A)
        .Field("Corner_B", &IdleAnimationPackage::Corner_B)
        .Field("Ground_A", &IdleAnimationPackage::Ground_A)
        .Field("Ground_B", &IdleAnimationPackage::Ground_B);
    Kind<IdleAnimationPackage>("IdleAnimationPackage");

    ComponentFactory::Register<TagIntroAnimationPackage>("TagIntroAnimationPackage")
        .Field("TagIntro_A", &TagIntroAnimationPackage::TagIntro_A)
        .Field("TagIntro_B", &TagIntroAnimationPackage::TagIntro_B)
        .Field("TagIntro_Cam", &TagIntroAnimationPackage::TagIntro_Cam)
        .Field("TagIntro_Cam_P2", &TagIntroAnimationPackage::TagIntro_Cam_P2);
    Kind<TagIntroAnimationPackage>("TagIntroAnimationPackage");

    ComponentFactory::Register<CrowdPackage>("CrowdPackage")
        .Field("RandomPerLoad", &CrowdPackage::RandomPerLoad)
        .Field("MemberSpacing", &CrowdPackage::MemberSpacing)
        .Field("MemberPositionRandomness", &CrowdPackage::MemberPositionRandomness)
        .Field("AnimSpeedRandomness", &CrowdPackage::AnimSpeedRandomness)
        .Field("ScaleRange", &CrowdPackage::ScaleRange)
        .Field("ScaleFalloffDistance", &CrowdPackage::ScaleFalloffDistance)
        .Field("ScaleRandomness", &CrowdPackage::ScaleRandomness)
        .Field("FilledSeatChanceRange", &CrowdPackage::FilledSeatChanceRange)
        .Field("FilledSeatFalloffDistance", &CrowdPackage::FilledSeatFalloffDistance)
        .Field("BrightTint", &CrowdPackage::BrightTint)
        .Field("DarkTint", &CrowdPackage::DarkTint)
        .Field("TintFalloffDistance", &CrowdPackage::TintFalloffDistance)
        .Field("FrontRowHeights", &CrowdPackage::FrontRowHeights);
    Kind<CrowdPackage>("CrowdPackage");

    // Registered with the factory but not as a package kind, so PackageKindsOf does not list it.
    // Unlike the names above, this one carries the namespace prefix, and templates have to use it
    // that way.
    ComponentFactory::Register<ClipHolder>("OrvCore.ClipHolder").Field("clips", &ClipHolder::clips);
}

} // namespace OrvCore
