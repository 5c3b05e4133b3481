/*
 * Runs a wrestler's model in battle and on the roster stand: placement, weapon and prop packages,
 * attack timing, fidgets, tinting and fading. Awake finds the bones and animator first; Init or
 * InitForRoster then places the model, and WeaponAnimInit, ZombieInit and LoadPropPackageCo fill
 * the package references that the effect and hit-count getters read. Attack routines meet through
 * isFired, which ends the wait in PlayAttackAnimation. Missing bones, packages or animators are
 * mostly tolerated, with getters giving null or a fallback value. The fade-out routines end by
 * destroying the model's own game object.
 */
#include "characters/visuals/WrestlerModel.h"

#include <map>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "battle/ui/StrikeAnimPackage.h"
#include "characters/CharacterItem.h"
#include "characters/animation/AnimMirrorScript.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/components/AnimOffsets.h"
#include "characters/visuals/components/BoneOffsets.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/OrvRuntimeLODManager.h"
#include "core/data/DataTables.h"
#include "core/data/LoadableData.h"
#include "engine/platform/Bundle.h"
#include "content/fx/VisualComponents.h"
#include "core/ScenicExtensions.h"
#include "core/SceneFlowManager.h"
#include "engine/components/Animator.h"
#include "engine/components/AnimationClip.h"
#include "engine/components/Physics.h"
#include "engine/components/Render.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/components/Tween.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/util/Random.h"

namespace {

// Searches the model's children by name and gives null when there is no such bone, so the
// references filled from it can be empty and are tested where they are used.
Engine::Transform* Bone(Engine::GameObject* model, std::string_view name) {
    Engine::GameObject* found = ScenicExtensions::FindInChildren(model, name);
    return found ? found->transform() : nullptr;
}

bool InBattleScene() {
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    return flow && flow->InBattleScene();
}

Engine::GameObject* Template(const Engine::Ref<Engine::GameObject>& ref) { return ref.Get(); }

} // namespace

// The place among the teammates, asked of the running battle. HasInstance is checked before
// Instance, and without a registry, game or player the answer is 0, the same as for the first
// teammate.
int WrestlerModel::PlayerIndex() const {
    BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    IBattleGame* game = registry ? registry->BattleGame() : nullptr;
    return game && Player ? game->GetTeammateIndex(Player) : 0;
}

// The offset is added along the world's up axis, so the reticle stays above the root bone however
// the model is turned. Without a root bone the point is measured from the world origin.
Engine::Vector3 WrestlerModel::ReticleAttachPos() const {
    const Engine::Transform* root = RootBone.Get();
    return (root ? root->position() : Engine::Vector3{}) + Engine::Vector3{0, ReticlePlacementOffset, 0};
}

void WrestlerModel::Awake() {
    animator.Reset(GetComponent<Engine::Animator>());
    head.Reset(Bone(gameObject(), "Puppet_Head"));
    spine2.Reset(Bone(gameObject(), "Puppet_Spine2"));
    RootBone.Reset(Bone(gameObject(), "Puppet"));
    MuzzleBone.Reset(Bone(gameObject(), "Puppet_Muzzle"));
    exclusionScript.Reset(GetComponent<StrikeExclusionScript>());
    // Makes the first fidget wait more than 100 seconds of idling. TriggerFidget takes at most 5
    // off at a time, so it needs at least fifteen fidgets to bring the wait down to 25.
    fidgetTimer = 100;
}

// Spreads the team evenly about its centre. With three teammates and OffsetBetweenCharX at 2,
// indexes 0, 1 and 2 give offsets of -2, 0 and 2. The offset is subtracted from the current local
// position, so a second call would shift the model again.
void WrestlerModel::Init(int, int teammateCount) {
    gameObject()->GetOrAddComponent<WrestlerAnimOffset>();
    const int playerIndex = PlayerIndex();
    Engine::Vector3 offset{OffsetBetweenCharX * (float(playerIndex) - (float(teammateCount) * 0.5f - 0.5f)), 0, 0};
    // Staggers the row in depth: even indexes move by minus OffsetBetweenCharZ and odd ones by
    // plus, as the offset is subtracted below. A lone wrestler stays on the line.
    if (teammateCount >= 2) {
        offset.z = playerIndex % 2 == 0 ? OffsetBetweenCharZ : -OffsetBetweenCharZ;
    }
    transform()->SetLocalPosition(transform()->localPosition() - offset);
}

// Makes the spot an attack on this model is aimed from. The user's side gets none. Only
// StepForward hangs the node on the model; for another behaviour it is returned without a parent.
Engine::GameObject* WrestlerModel::CreateAttackPositionTransform(OpponentAttackBehavior atkBehavior) {
    if (IsUserSide()) {
        return nullptr;
    }
    Engine::GameObject* node = Engine::GameObject::Create("AtkPositionNode");
    if (atkBehavior == OpponentAttackBehavior::StepForward) {
        node->transform()->SetParent(transform(), false);
        node->transform()->SetLocalPosition({});
        node->transform()->SetLocalRotation(Engine::Quaternion::identity());
        // Three units along the model's own forward axis; since the node is a child, it follows
        // the model when that moves or turns.
        ScenicExtensions::SetLocalPositionZ(node->transform(), 3);
        Engine::Vector3 euler = node->transform()->localEulerAngles();
        euler.x = 0;
        node->transform()->SetLocalEulerAngles(euler);
    }
    return node;
}

// Puts the weapon under the model and copies what battle code needs from its TankAnimPackage. A
// null prefab changes nothing.
void WrestlerModel::WeaponAnimInit(const Engine::GameObject* weaponPrefab) {
    if (!weaponPrefab) {
        return;
    }
    Engine::GameObject* weapon = Engine::Instantiate(weaponPrefab, transform());
    TankAnimPackage* package = weapon ? weapon->GetComponent<TankAnimPackage>() : nullptr;
    // Set before the null check, so a weapon without a package clears the reference instead of
    // leaving the previous weapon's package in use.
    TankAnimPkg.Reset(package);
    if (!package) {
        return;
    }
    HitEffectType = package->HitEffectType;
    HitEffectPrefab = package->HitEffectPrefab;
    OpponentAtkBehavior = package->OpponentAtkBehavior;
    // True when the package names no character clip for the ability, or when the weapon's name
    // contains "PH_".
    ABNeedsOffset = package->AB1.Char.empty() || weapon->name.find("PH_") != std::string::npos;
    if (InBattleScene()) {
        if (OpponentAtkBehavior == OpponentAttackBehavior::StepForward) {
            AtkPositionNode.Reset(CreateAttackPositionTransform(OpponentAttackBehavior::StepForward));
        }
        lowerCam = package->LowerCam;
    }
    if (auto* offset = GetComponent<CharacterOffset>()) {
        // The hand offset applies only to a weapon not marked one-handed and with a non-zero
        // offset. offsetNeeded records that, and SetCharacterOffset does nothing until it is set.
        if (!package->isOneHand && !(package->HandWeaponOffset == Engine::Vector3{})) {
            offset->UpdateOffset(package->HandWeaponOffset);
            offsetNeeded = true;
            offset->onoff = true;
            if (package->AttachLeftHand) {
                offset->isForLeft = true;
            }
        } else {
            offset->onoff = false;
        }
    }
}

// Does the job of WeaponAnimInit for a model whose settings come in one MMAllInOnePackage. The
// object is only read, not instantiated, and without the package nothing changes.
void WrestlerModel::ZombieInit(Engine::GameObject* allInOneObj) {
    MMAllInOnePackage* package = allInOneObj ? allInOneObj->GetComponent<MMAllInOnePackage>() : nullptr;
    if (!package) {
        return;
    }
    // Tests the package's own behaviour, because the OpponentAtkBehavior member is not assigned
    // until further down.
    if (InBattleScene() && package->OpponentAtkBehavior == OpponentAttackBehavior::StepForward) {
        AtkPositionNode.Reset(CreateAttackPositionTransform(OpponentAttackBehavior::StepForward));
    }
    HitEffectType = package->HitEffectType;
    OpponentAtkBehavior = package->OpponentAtkBehavior;
}

// Prepares the model for display outside battle. AddComponent runs on each call, so calling this
// twice would leave two AutoReleaseMaterial components.
void WrestlerModel::InitForRoster(const CharacterItem&) {
    gameObject()->AddComponent<AutoReleaseMaterial>();
    OrvCore::OrvRuntimeLODManager::Instance()->FixShadersInWrestler(gameObject(), false);
    // Takes over the parent's layer so that the camera drawing the spawn point's layer draws the
    // model too. A model without a parent keeps its layers.
    if (Engine::Transform* parent = transform()->parent()) {
        ScenicExtensions::ChangeLayer(gameObject(), parent->gameObject()->layer);
    }
}

// Loads the prop prefab of the player's equipped skin and instantiates it under the model. With no
// player, character, skin visual or prefab it ends quietly and PropPkg stays as it was.
Engine::Routine WrestlerModel::LoadPropPackageCo() {
    const CharacterItem* character = Player ? Player->Character().get() : nullptr;
    SkinVisualData* visual = character ? character->EquipedSkinVisual : nullptr;
    if (!visual) {
        co_return;
    }
    const std::string name = OrvCore::DataTables::TextOr(visual->TankPropPackage());
    // Folder and asset share the name: a package called "Foo" is looked up as "Props/Foo/Foo".
    const std::string path = "Props/" + name + "/" + name;
    OrvCore::OrvResourceManager::Asset asset;
    if (OrvCore::OrvResourceManager::Instance()->LoadSSFromODB()) {
        // The bundle has to be in before GetODBPackage is asked for it. If it still is not there,
        // asset stays null and the check after the branches ends the routine.
        co_await visual->LoadODBAssetBundleAsync(OrvCore::ODBPackageType::PROP, nullptr, {});
        if (auto bundle = visual->GetODBPackage(OrvCore::ODBPackageType::PROP)) {
            asset = OrvCore::OrvResourceManager::LoadResource(bundle, path, OrvCore::AssetBundleType::OnDemandBundle);
        }
    } else {
        asset = OrvCore::OrvResourceManager::_LoadResource(path, Engine::AssetKind::Template, nullptr,
                                                           OrvCore::AssetBundleType::None);
    }
    // A dynamic_cast of null gives null, so a failed load and an asset of another kind leave by
    // the same return.
    const auto* prefab = dynamic_cast<const Engine::TemplateAsset*>(asset.get());
    if (!prefab || !prefab->root) {
        co_return;
    }
    Engine::GameObject* props = Engine::Instantiate(prefab->root.Get(), transform());
    PropPkg.Reset(props ? props->GetComponent<PropPackage>() : nullptr);
}

// Valid indexes run from 0 to size minus 1: with three prefabs, 2 is the last, and both -1 and 3
// give null. The size is cast to int so that the comparison is signed.
Engine::GameObject* WrestlerModel::GetCommonPropFromPkg(int index) const {
    const PropPackage* package = PropPkg.Get();
    if (!package || index < 0 || index >= int(package->CommonVFXPrefabs.size())) {
        return nullptr;
    }
    return package->CommonVFXPrefabs[std::size_t(index)].Get();
}

// Defeat wins over ability: when both flags are true the defeat effect is returned.
Engine::GameObject* WrestlerModel::GetHitVFX(bool isDefeat, bool isAbility) const {
    const PropPackage* package = PropPkg.Get();
    if (!package) {
        return nullptr;
    }
    if (isDefeat) {
        return Template(package->DefeatEffectPrefab);
    }
    return isAbility ? Template(package->AbilityHitEffectPrefab) : Template(package->HitEffectPrefab);
}

// This getter and those after it hand out the prefab the package refers to, not a spawned copy,
// and give null while the package reference is empty.
Engine::GameObject* WrestlerModel::GetMuzzleVFX() const {
    return PropPkg ? Template(PropPkg->MuzzleEffectPrefab) : nullptr;
}
Engine::GameObject* WrestlerModel::GetTracerVFX() const {
    return PropPkg ? Template(PropPkg->TracerEffectPrefab) : nullptr;
}
Engine::GameObject* WrestlerModel::GetP1ABGroundImpactVFX() const {
    return PropPkg ? Template(PropPkg->P1ABGroundImpactPrefab) : nullptr;
}
Engine::GameObject* WrestlerModel::GetDeathVFX() const {
    return PropPkg ? Template(PropPkg->DefeatEffectPrefab) : nullptr;
}
Engine::GameObject* WrestlerModel::GetP1ShortAttackVFX() const {
    return PropPkg ? Template(PropPkg->P1ShortAttackPrefab) : nullptr;
}
Engine::GameObject* WrestlerModel::GetMuzzleAttach() const {
    return TankModelPkg ? Template(TankModelPkg->MuzzleAttachPoint) : nullptr;
}
Engine::GameObject* WrestlerModel::GetSmokeAttach() const {
    return TankModelPkg ? Template(TankModelPkg->SmokeAttachPoint) : nullptr;
}

int WrestlerModel::CountNamedClipEvents(const std::string& clipName, const std::string& ceName) {
    const auto clip = Engine::AnimationClip::Find(clipName);
    return clip ? clip->CountEvents(ceName) : 0;
}

// Falls back to one hit when the package, the clip name or the clip itself is missing. A clip that
// exists but has no "GunFire" event gives 0, so callers can't count on at least one.
int WrestlerModel::GetAbilityTotalHitCount() const {
    const TankAnimPackage* package = TankAnimPkg.Get();
    if (!package || package->AB1.Char.empty() || !Engine::AnimationClip::Find(package->AB1.Char)) {
        return 1;
    }
    return CountNamedClipEvents(package->AB1.Char, "GunFire");
}

// Same rules as for the ability, but the normal attack's clip marks its hits with "GunFireAttack".
int WrestlerModel::GetAttackTotalHitCount() const {
    const TankAnimPackage* package = TankAnimPkg.Get();
    if (!package || package->Attack.Char.empty() || !Engine::AnimationClip::Find(package->Attack.Char)) {
        return 1;
    }
    return CountNamedClipEvents(package->Attack.Char, "GunFireAttack");
}

// Never below 0.1 seconds, so a package that leaves the interval at zero or sets it negative still
// spaces its hits.
float WrestlerModel::GetAbilityHitInterval() const {
    const TankAnimPackage* package = TankAnimPkg.Get();
    return package ? std::max(0.1f, package->HitInterval) : 0.1f;
}

// A point 0.3 above the head bone in the bone's own space, up to 0.6 to one side and 0.15 either
// way in depth. The two draws are separate statements, which fixes their order in the match's
// random sequence.
Engine::Vector3 WrestlerModel::GetRandomDamageSpawnPosition() const {
    const float x = DrawRange(0.0f, 0.6f);
    const float z = DrawRange(-0.15f, 0.15f);
    const Engine::Transform* bone = head.Get();
    return bone ? bone->TransformPoint({x, 0.3f, z}) : Engine::Vector3{x, 0.3f, z};
}

bool WrestlerModel::IsIdle() const {
    const Engine::Animator* a = animator.Get();
    return a && a->currentState() == "M_Idle";
}

// Both this and IsOpponentSide are false while there is no player or type, so a false answer here
// does not mean the model is an opponent.
bool WrestlerModel::IsUserSide() const {
    return Player && Player->Type() && *Player->Type() == OrvCore::PlayerType::User();
}

bool WrestlerModel::IsOpponentSide() const {
    return Player && Player->Type() && *Player->Type() == OrvCore::PlayerType::Opponent();
}

// Counts idle time for opponents only. The count stands still, and is not reset, while another
// state plays, so the wait is made up of idle time alone.
void WrestlerModel::FixedUpdate() {
    if (!Type || !(*Type == OrvCore::PlayerType::Opponent()) || !IsIdle()) {
        return;
    }
    if (currentFidgetTimer > fidgetTimer) {
        TriggerFidget();
    } else {
        currentFidgetTimer += Engine::Time::deltaTime();
    }
}

// Uses the match's own random source when one is set and the engine's global one otherwise. Draws
// made elsewhere in this class go through here, so that they stay in the match's sequence.
float WrestlerModel::DrawRange(float minInclusive, float maxInclusive) const {
    return matchDraws ? matchDraws->Range(minInclusive, maxInclusive)
                      : Engine::Random::Range(minInclusive, maxInclusive);
}

void WrestlerModel::TriggerFidget() {
    currentFidgetTimer = 0;
    // Cutting off the decimals gives index 0, 1 or 2: a draw of 1.7 becomes 1. The upper bound of
    // 2.9 keeps 3 out of reach.
    const float r = DrawRange(0.0f, 2.9f);
    if (IsIdle()) {
        animator->SetTrigger("Fidget");
        animator->SetFloat("Fidget_Index", float(int(r)));
    }
    // Steers the wait towards the range from 10 to 25 seconds. A wait of 26 with a draw of 3
    // becomes 23 and then stays there, since values between the bounds are left alone.
    if (fidgetTimer <= 10) {
        fidgetTimer += DrawRange(0.0f, 5.0f);
    } else if (fidgetTimer >= 25) {
        fidgetTimer -= DrawRange(0.0f, 5.0f);
    }
}

void WrestlerModel::ForceBackToIdle() {
    currentFidgetTimer = 0;
    if (Engine::Animator* a = animator.Get()) {
        a->SetTrigger("Idle");
    }
}

// Fires the trigger after t seconds, but only if the animator is in "M_Idle" at that moment;
// otherwise the request is dropped, not postponed. The name is captured by value because the
// caller's string may be gone by then.
void WrestlerModel::TimedAnimTrigger(float t, const std::string& triggerName) {
    StartRoutine([this, t, triggerName]() -> Engine::Routine {
        co_await Engine::WaitForSeconds{t};
        if (Engine::Animator* a = GetComponent<Engine::Animator>(); a && a->currentState() == "M_Idle") {
            a->SetTrigger(triggerName);
        }
    });
}

// Gives the model its own materials so that tinting it leaves other users of the shared ones
// alone. Renderers that shared a material go on sharing its copy: two on one material and one on
// another make two copies. Materials with "Shadow" in their name stay shared.
void WrestlerModel::MaterialInstantiate(Engine::GameObject* obj, bool) {
    if (!obj) {
        return;
    }
    std::map<const Engine::Material*, std::shared_ptr<Engine::Material>> copies;
    for (Engine::Renderer* renderer : obj->GetComponentsInChildren<Engine::Renderer>(true)) {
        const std::shared_ptr<Engine::Material> shared = renderer->sharedMaterial();
        if (!shared || shared->name.find("Shadow") != std::string::npos) {
            continue;
        }
        auto& copy = copies[shared.get()];
        if (!copy) {
            copy = std::make_shared<Engine::Material>(*shared);
        }
        renderer->SetSharedMaterial(copy);
        // The same copy comes up again for each renderer using it; listing it once keeps
        // CharacterAtkTintCo from tinting it twice.
        if (std::find(TankDupMats.begin(), TankDupMats.end(), copy) == TankDupMats.end()) {
            TankDupMats.push_back(copy);
        }
    }
}

// Tints the copied materials one after another, not together. Each takes a 0.05 second pause plus
// roughly the duration, so three materials at 0.2 seconds need about 0.75 seconds in all.
Engine::Routine WrestlerModel::CharacterAtkTintCo(float duration) {
    // Works on a copy of the list, because MaterialInstantiate may add to TankDupMats while the
    // routine is suspended, which would invalidate the loop's iterators.
    const auto materials = TankDupMats;
    for (const auto& material : materials) {
        if (!material) {
            continue;
        }
        co_await Engine::WaitForSeconds{0.05f};
        const auto plain = Engine::Shader::Find("Orv/Desaturate_Z");
        const auto fill = Engine::Shader::Find("Orv/Desaturate_Fill_Z");
        material->shader = fill;
        material->SetFloat("_FillRatio", 0);
        material->SetColor("_FillColor", Engine::Color(1, 0.92f, 0.016f, 1));
        float elapsed = 0;
        while (elapsed <= 1) {
            elapsed += Engine::Time::deltaTime() / duration;
            // Other code may have changed the shader during the wait, and then the fill ratio is
            // left alone. Each step blends from the current ratio, so it rises faster than
            // linearly: steps at 0.25 and 0.5 give 0.0375 and then 0.09375.
            if (material->shader == fill) {
                material->SetFloat("_FillRatio",
                                   Engine::Mathf::Lerp(material->GetFloat("_FillRatio"), 0.15f, elapsed));
            }
            if (elapsed <= 1) {
                co_await Engine::NextFrame{};
            }
        }
        // The material ends on the plain shader whatever it had before the tint, and in the same
        // frame as the last step, since the loop does not wait after it.
        material->shader = plain;
    }
}

// Sets the opacity of the target, or of the whole model when the target is null. Only skinned and
// plain meshes are touched, so sprites and other renderers keep theirs.
void WrestlerModel::SetMeshAlpha(float value, Engine::GameObject* targetObj) {
    Engine::GameObject* target = targetObj ? targetObj : gameObject();
    std::vector<Engine::Renderer*> meshes;
    for (Engine::Renderer* renderer : target->GetComponentsInChildren<Engine::Renderer>(true)) {
        if (dynamic_cast<Engine::SkinnedMesh*>(renderer) || dynamic_cast<Engine::MeshRenderer*>(renderer)) {
            meshes.push_back(renderer);
        }
    }
    for (Engine::Renderer* renderer : meshes) {
        // A renderer's own material: copy the shared one on first use.
        std::shared_ptr<Engine::Material> material;
        if (auto* skinned = dynamic_cast<Engine::SkinnedMesh*>(renderer)) {
            const auto& own = skinned->OwnMaterials();
            material = own.empty() ? nullptr : own.front();
        } else if (const auto shared = renderer->sharedMaterial()) {
            // The name suffix marks a material already copied. Fades call this every frame, and
            // without the mark each call would make another copy.
            if (shared->name.find(" (Instance)") == std::string::npos) {
                auto copy = std::make_shared<Engine::Material>(*shared);
                copy->name = shared->name + " (Instance)";
                renderer->SetSharedMaterial(copy);
            }
            material = renderer->sharedMaterial();
        }
        if (!material) {
            continue;
        }
        // Shaders differ in what they offer, so each property is asked for before it is set, and a
        // material with none of the three is left as it is. The tint keeps its colour and changes
        // only in alpha.
        if (material->HasProperty("_Blend")) {
            material->SetFloat("_Blend", 0);
        }
        if (material->HasProperty("_Alpha")) {
            material->SetFloat("_Alpha", value);
        }
        if (material->HasProperty("_TintColor")) {
            Engine::Color tint = material->GetColor("_TintColor");
            tint.a = value;
            material->SetColor("_TintColor", tint);
        }
    }
}

// Fades one object over a second. The target is held as a Ref and looked up each frame, since it
// may be destroyed on the way. Whichever direction is chosen, the end destroys the whole model and
// not just the faded object.
Engine::Routine WrestlerModel::FadeOutMeshCo(Engine::Ref<Engine::GameObject> fadingObj, bool fadeOut) {
    float elapsed = 0;
    while (true) {
        // Capped at 1 so that the last step sets exactly 0 or 1 before the loop ends.
        elapsed = std::min(1.0f, elapsed + Engine::Time::deltaTime());
        const float alpha = fadeOut ? 1 - elapsed : elapsed;
        if (Engine::GameObject* target = fadingObj.Get()) {
            SetMeshAlpha(alpha, target);
        }
        if (elapsed >= 1) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    Engine::Object::Destroy(gameObject());
}

// Starts one fade per skinned mesh, inactive ones included. They run side by side, and the first
// to finish takes the whole model with it.
void WrestlerModel::SwapTankWithDefeatedModel() {
    for (Engine::SkinnedMesh* mesh : gameObject()->GetComponentsInChildren<Engine::SkinnedMesh>(true)) {
        StartRoutine(FadeOutMeshCo(Engine::Ref<Engine::GameObject>(mesh->gameObject()), true));
    }
}

// The body fades only once it has both fallen and been released. Coming before the fall, this only
// leaves the flag set; coming after, it starts the fade, and moving on to fading keeps a second
// call from starting another.
void WrestlerModel::DeathState_ReadyToFade() {
    deathStateReadyToFade = true;
    if (deathState == ::DeathState::fallen) {
        deathState = ::DeathState::fading;
        StartRoutine(FadeOutBodyCo());
    }
}

// Starts the fade at once, whatever the death state was.
void WrestlerModel::FadeOutBody() {
    deathState = ::DeathState::fading;
    StartRoutine(FadeOutBodyCo());
}

Engine::Routine WrestlerModel::FadeOutBodyCo() {
    float elapsed = 0;
    while (elapsed < 0.1f) {
        // Opacity is the share of the 0.1 seconds still left: at 0.025 seconds elapsed it is 0.75.
        // The model is destroyed afterwards, so no last step down to 0 is needed.
        SetMeshAlpha(Engine::Mathf::Lerp(0, 1, (0.1f - elapsed) / 0.1f));
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    Engine::Object::Destroy(gameObject());
}

// Readies the model for an attack, then holds the caller until isFired is set or forceTimer
// seconds have passed. The ability branch brings hidden parts back; a normal attack by an opponent
// turns on aiming instead.
Engine::Routine WrestlerModel::PlayAttackAnimation(bool isAbilityByPlayer) {
    if (isAbilityByPlayer) {
        HideCharacterObjects(false);
        if (InBattleScene()) {
            if (IsUserSide() && myShadow) {
                myShadow->SetActive(true);
            }
            if (Engine::Animator* a = animator.Get()) {
                a->SetFloat("PlayerType", IsUserSide() ? 0.0f : 1.0f);
            }
        }
    } else if (IsOpponentSide()) {
        if (auto* aim = GetComponent<CharacterAnimOffsetScript>()) {
            aim->shouldAim = true;
        }
    }
    // Cleared before the wait, or the flag left from the previous attack would end it at once.
    isFired = false;
    float waited = 0;
    while (!isFired) {
        co_await Engine::NextFrame{};
        waited += Engine::Time::deltaTime();
        // Without this limit an attack whose firing is never signalled would keep the caller
        // waiting forever.
        if (waited >= forceTimer) {
            isFired = true;
        }
    }
}

// Leaves the aim on for another half second, the counterpart to shouldAim being switched on in
// PlayAttackAnimation.
Engine::Routine WrestlerModel::ResetOpponentTargettingCo() {
    co_await Engine::WaitForSeconds{0.5f};
    if (auto* aim = GetComponent<CharacterAnimOffsetScript>()) {
        aim->shouldAim = false;
    }
}

Engine::Routine WrestlerModel::ExitCamCo() {
    if (!IsUserSide()) {
        co_return;
    }
    HideCharacterObjects(true);
    // Also releases a PlayAttackAnimation still waiting on this model. The two waits after it hold
    // the caller for 2.5 seconds in total.
    isFired = true;
    co_await Engine::WaitForSeconds{1.0f};
    co_await Engine::WaitForSeconds{1.5f};
}

// Plays an in-place opponent's attack to its end, or just squares up the rotation for other
// behaviours, then starts the way back. The starting pose is read first because it is what
// DelayEnemyGoBack returns to. The return is started but not waited for.
Engine::Routine WrestlerModel::EnemyJumpToPlayer(float time, bool isShortAttack) {
    const Engine::Vector3 startRot = transform()->rotation().eulerAngles();
    const Engine::Vector3 startPos = transform()->position();
    if (OpponentAtkBehavior == OpponentAttackBehavior::InPlace) {
        co_await StartRoutine(PlayAttackAnimation(!isShortAttack));
    } else {
        transform()->SetLocalEulerAngles({});
    }
    StartRoutine(DelayEnemyGoBack(time, startPos, startRot));
}

// An in-place attacker never left, so there is nothing to undo. Otherwise move and turn share the
// same time and linear easing and so finish together; the routine itself ends as soon as both
// tweens have been started.
Engine::Routine WrestlerModel::DelayEnemyGoBack(float time, Engine::Vector3 startPos, Engine::Vector3 startRot) {
    if (OpponentAtkBehavior == OpponentAttackBehavior::InPlace) {
        co_await Engine::NextFrame{};
        co_return;
    }
    Engine::TweenArgs move;
    move.time = time;
    move.easeType = Engine::EaseType::linear;
    move.position = startPos;
    Engine::Tween::MoveTo(gameObject(), move);
    Engine::TweenArgs turn;
    turn.time = time;
    turn.easeType = Engine::EaseType::linear;
    turn.rotation = startRot;
    Engine::Tween::RotateTo(gameObject(), turn);
}

Engine::Routine WrestlerModel::ProjectileModelOff(float duration) {
    const TankModelPackage* package = TankModelPkg.Get();
    if (!package) {
        co_await Engine::NextFrame{};
        co_return;
    }
    // Held as a Ref because the projectile may be destroyed during the wait; the check after it
    // then skips switching the renderer back on.
    Engine::Ref<Engine::Renderer> renderer(package->projectile ? package->projectile->GetComponent<Engine::Renderer>()
                                                               : nullptr);
    if (!renderer) {
        co_return;
    }
    renderer->SetEnabled(false);
    co_await Engine::WaitForSeconds{duration};
    if (renderer) {
        renderer->SetEnabled(true);
    }
}

// Makes a marker for the zoom camera, once per model. The cube loses its renderer and collider
// straight away, so it is neither drawn nor hit, and only its transform remains under the model.
void WrestlerModel::CreateOppZoomCamTargetObject() {
    if (oppZoomCamTarget) {
        return;
    }
    Engine::GameObject* cube = Engine::CreatePrimitive(Engine::PrimitiveType::Cube);
    cube->transform()->SetLocalScale(cube->transform()->localScale() * 0.5f);
    cube->name = cube->name + "_target_" + gameObject()->name;
    cube->transform()->SetParent(transform());
    if (auto* renderer = cube->GetComponent<Engine::MeshRenderer>()) {
        Engine::Object::DestroyImmediate(renderer);
    }
    if (auto* box = cube->GetComponent<Engine::BoxCollider>()) {
        Engine::Object::DestroyImmediate(box);
    }
    oppZoomCamTarget.Reset(cube);
}

// Switches the game objects that carry renderers, not the renderers themselves, so whatever hangs
// below them goes too. The list is gathered on the first call and kept: renderers added later are
// not covered, and destroyed ones are skipped.
void WrestlerModel::HideCharacterObjects(bool hide) {
    if (renderers.empty()) {
        for (Engine::Renderer* renderer : gameObject()->GetComponentsInChildren<Engine::Renderer>(true)) {
            renderers.emplace_back(renderer);
        }
    }
    for (const auto& renderer : renderers) {
        if (renderer) {
            renderer->gameObject()->SetActive(!hide);
        }
    }
}

// Acts only on models whose weapon asked for a hand offset in WeaponAnimInit; for the others the
// offset stays as it is.
void WrestlerModel::SetCharacterOffset(bool onoff) {
    if (!offsetNeeded) {
        return;
    }
    if (auto* offset = GetComponent<CharacterOffset>()) {
        offset->onoff = onoff;
    }
}

void WrestlerModel::EnableMirrorAnim(bool enable) {
    if (auto* mirror = gameObject()->GetComponentInChildren<AnimMirrorScript>(true)) {
        mirror->SetEnabled(enable);
    }
}

// Fills an empty controller slot only; an animator that already has a controller keeps it.
void WrestlerModel::SetClonedAnimator(Engine::Animator* controller) {
    Engine::Animator* a = animator.Get();
    if (a && !a->runtimeController) {
        a->runtimeController.Reset(controller);
    }
}

void WrestlerModel::SetAnimatorIndexes(const PlayerState& player) {
    Engine::Animator* a = animator.Get();
    if (!a) {
        return;
    }
    const CharacterItem* character = player.Character().get();
    // Each link from character to form to group may be missing, and a missing one counts as not
    // human: only a known human gives 0, everything else 1.
    const SSGroupData* group = character && character->Form ? character->Form->SSGroup() : nullptr;
    a->SetFloat("Character_Type", group && group->CharacterType == CharacterType::Human ? 0.0f : 1.0f);
}

// Copies the animator's values into index and id. With the animator missing or disabled, both keep
// what was read last.
void WrestlerModel::GetIndexStatus() {
    Engine::Animator* a = animator.Get();
    if (a && a->enabled()) {
        index = a->GetFloat("Player_Index");
        id = a->GetInteger("Player_ID");
    }
}

void WrestlerModel::ResetStatusEffect() {
    if (currentStatusVFX) {
        Engine::Object::Destroy(currentStatusVFX.Get());
    }
}
