/*
 * Dresses a character's model from uniform packages and prepares it for drawing. The uniform, body
 * and accessory steps put pieces under the model, with CopySkin binding copied meshes to the
 * model's own bones; CombineMesheSingle then merges pieces by detail level, and PushToGPU finishes
 * the merged meshes. Pieces are recognised by parts of their object names, such as LOD0, Acc or
 * Uniform, so renaming an asset changes what these steps do. Merging belongs after dressing, and
 * undoing a merge must come before PushToGPU, which destroys the mergers. Separately, render
 * spaces kept per character supply uniform pictures as textures.
 */
#include "characters/visuals/costume/CostumeController.h"

#include <algorithm>
#include <cctype>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/RosterWorldController.h"
#include "characters/visuals/costume/CharacterAccessoryDataManager.h"
#include "characters/visuals/costume/CostumeODBManager.h"
#include "characters/visuals/costume/UniformRenderSpace.h"
#include "content/OrvLODConfigManager.h"
#include "content/OrvLODManager.h"
#include "content/OrvMemoryManager.h"
#include "core/ScenicExtensions.h"
#include "core/SceneFlowManager.h"
#include "engine/components/Camera.h"
#include "engine/components/Cloth.h"
#include "engine/components/LODGroup.h"
#include "engine/components/RenderTexture.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/components/SkinnedMeshMerger.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Application.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Inactive meshes are included, because the steps below also switch on pieces that start hidden. A
// null root gives an empty list.
std::vector<Engine::SkinnedMesh*> MeshesOf(Engine::GameObject* root) {
    return root ? root->GetComponentsInChildren<Engine::SkinnedMesh>(true) : std::vector<Engine::SkinnedMesh*>{};
}

Engine::SkinnedMesh* FirstNameContaining(const std::vector<Engine::SkinnedMesh*>& meshes, std::string_view part) {
    for (Engine::SkinnedMesh* mesh : meshes) {
        if (Contains(mesh->gameObject()->name, part)) {
            return mesh;
        }
    }
    return nullptr;
}

bool IsHighRez() { return OrvCore::OrvLODConfigManager::Entity()->isHighRez(); }

// The "Puppet" object of the model (any depth, inactive ones included).
Engine::GameObject* PuppetOf(Engine::GameObject* model) {
    // The first match wins, and the found test makes the rest of the walk pass over later ones.
    // The model itself does not count, even when it is named "Puppet".
    Engine::GameObject* found = nullptr;
    model->ForEachInHierarchy(
        [&](Engine::GameObject& node) {
            if (!found && &node != model && node.name == "Puppet") {
                found = &node;
            }
        },
        true);
    return found;
}

// Looks for the pelvis under the puppet only. Null when either is absent, and the callers then set
// their root bones to null.
Engine::Transform* PelvisOf(Engine::GameObject* model) {
    Engine::GameObject* puppet = PuppetOf(model);
    Engine::GameObject* pelvis = puppet ? ScenicExtensions::FindInChildren(puppet, "Puppet_Pelvis") : nullptr;
    return pelvis ? pelvis->transform() : nullptr;
}

// Source of both body and accessory pieces. Without a manager or a shared package the list is
// empty, so the setup steps copy nothing.
std::vector<Engine::SkinnedMesh*> SharedBodyMeshes() {
    CostumeODBManager* manager = CostumeODBManager::HasInstance() ? CostumeODBManager::Instance() : nullptr;
    UniformPackageBundle* shared = manager ? manager->SharedBodyPackage() : nullptr;
    return shared ? MeshesOf(shared->sharedBodyAcc.Get()) : std::vector<Engine::SkinnedMesh*>{};
}

} // namespace

// A table row is needed for any list to count: without one, even an override gives an empty list.
// With a row, the override replaces the row's list as a whole, so an empty override means no
// accessories.
std::vector<std::string> CostumeController::GetAccessoryList(
    const CharacterData* character, const std::optional<std::vector<std::string>>& overrideList) {
    const CharacterAccessoryData* row =
        character ? CharacterAccessoryDataManager::Instance().FindFor(*character) : nullptr;
    if (!row) {
        return {};
    }
    if (overrideList) {
        return *overrideList;
    }
    return row->AccessoryIds ? *row->AccessoryIds : std::vector<std::string>{};
}

std::vector<std::string> CostumeController::GetRandomAccNamesForDebug() {
    std::vector<std::string> out;
    for (const char* id : allAccessries) {
        // Each accessory is drawn on its own, so the result can be empty or hold all of them.
        if (Engine::Random::Range(0, 2) == 0) {
            out.emplace_back(id);
        }
    }
    return out;
}

std::string CostumeController::RandomName() {
    const int length = Engine::Random::Range(min, max);
    const std::string letters = glyphs;
    std::string out;
    for (int i = 0; i < length; ++i) {
        // The index relies on Range leaving out its upper bound for whole numbers, as size() is
        // one past the last letter.
        out += letters[std::size_t(Engine::Random::Range(0, int(letters.size())))];
    }
    return out;
}

// Gives null while there is no costume manager. The setup steps take the package by reference, so
// a caller has to test the result first.
UniformPackageBundle* CostumeController::TeamPackage(int teamIndex) {
    CostumeODBManager* manager = CostumeODBManager::HasInstance() ? CostumeODBManager::Instance() : nullptr;
    return manager ? manager->GetUniformPkgFromTeamIndex(teamIndex) : nullptr;
}

// An explicit build wins. Unknown asks the character's superstar group, and without a character,
// form or group the build is Normal. The uniform, body and accessory steps each resolve it
// separately, so give them the same character and build or the pieces will not fit together.
BodyThicknessType CostumeController::ResolveBuild(const CharacterItem* character, BodyThicknessType build) {
    if (build != BodyThicknessType::Unknown) {
        return build;
    }
    const SSGroupData* group = character && character->Form ? character->Form->SSGroup() : nullptr;
    return group ? group->BodyType() : BodyThicknessType::Normal;
}

// Decides whether LOD0 body and accessory pieces and the model's LOD group are kept. IsHighRez is
// a separate setting, which governs the uniform's LOD0 mesh and the head band's merge group.
bool CostumeController::IsFullDetail() {
    return OrvCore::OrvLODManager::IsHighCPU() && !OrvCore::OrvLODManager::isLowEndDevice;
}

std::vector<std::string> CostumeController::AccessoryListFor(
    const CharacterItem* character, const std::optional<std::vector<std::string>>& overrideList) const {
    return GetAccessoryList(character ? character->Form : nullptr, overrideList);
}

void CostumeController::SetupUniformSingle(const CharacterItem* character, Engine::GameObject* model,
                                           UniformPackageBundle& package, BodyThicknessType build) {
    if (!model) {
        return;
    }
    Engine::GameObject* variant = package.GetUniMesh(ResolveBuild(character, build));
    if (!variant) {
        return;
    }
    // The part marks the variant, so that UnloadUniform can find it again and detach it.
    variant->GetOrAddComponent<Engine::ClothPart>();
    model->GetOrAddComponent<Engine::ClothRig>()->Attach(variant);
    // Below high resolution the first LOD0 uniform mesh is only hidden, and RemoveHiddenMeshSingle
    // can remove it later, while the cloth and deformer are destroyed together with their objects.
    if (!IsHighRez()) {
        for (Engine::SkinnedMesh* mesh : MeshesOf(model)) {
            const std::string& name = mesh->gameObject()->name;
            if (Contains(name, "Uniform") && Contains(name, "LOD0")) {
                mesh->gameObject()->SetActive(false);
                break;
            }
        }
        if (auto* cloth = model->GetComponentInChildren<Engine::Cloth>(false)) {
            Engine::Object::Destroy(cloth->gameObject());
        }
        if (auto* deformer = model->GetComponentInChildren<Engine::ClothDeformer>(false)) {
            Engine::Object::Destroy(deformer->gameObject());
        }
    }
    // The LOD group lists its renderers one by one, so newly attached meshes belong to no level
    // until it is rebuilt.
    ReDoLODGroup(model);
}

// Builds the bare body: picks the shared pieces for the build, sorts out those an accessory
// covers, points head and hair at the pelvis, copies the pieces and sets the head band.
void CostumeController::SetupBodySingle(const CharacterItem* character, Engine::GameObject* model,
                                        UniformPackageBundle& package, BodyThicknessType build,
                                        const std::optional<std::vector<std::string>>& overrideList) {
    if (!model) {
        return;
    }
    const std::string buildName = Engine::EnumToString(ResolveBuild(character, build));
    // Collected before CopySkin adds meshes, so the head and hair searches below see only the
    // model's own pieces.
    const std::vector<Engine::SkinnedMesh*> own = MeshesOf(model);
    Engine::SkinnedMesh* headBand = nullptr;
    for (Engine::SkinnedMesh* mesh : own) {
        if (mesh->gameObject()->name == "Acc_Shared_HeadBand") {
            headBand = mesh;
            break;
        }
    }
    const std::vector<std::string> list = AccessoryListFor(character, overrideList);
    // An exact match, case included, unlike the lower-cased search in SetupAccSingle.
    const bool wearsHeadBand = std::find(list.begin(), list.end(), "Headband") != list.end();
    const bool fullDetail = IsFullDetail();
    const bool onRoster = RosterWorldController::HasInstance();

    std::vector<Engine::SkinnedMesh*> copies;
    std::vector<std::string> visible;
    for (Engine::SkinnedMesh* piece : SharedBodyMeshes()) {
        const std::string& name = piece->gameObject()->name;
        // For the Normal build a name must contain "Body_Normal", and without full detail "LOD1"
        // as well.
        if (!Contains(name, "Body_" + buildName) || (!fullDetail && !Contains(name, "LOD1"))) {
            continue;
        }
        const bool covered = IsReplacedWithAccesory(list, name);
        if (!covered) {
            // On the roster a covered piece goes into copies but not into visible, which is how
            // CopySkin comes to create it hidden.
            visible.push_back(name);
        }
        // The roster stand keeps covered pieces (hidden) so that it can show them again.
        if (!covered || onRoster) {
            copies.push_back(piece);
        }
    }

    Engine::SkinnedMesh* head0 = FirstNameContaining(own, "LOD0_Head");
    Engine::SkinnedMesh* head1 = FirstNameContaining(own, "LOD1_Head");
    Engine::SkinnedMesh* hair0 = FirstNameContaining(own, "LOD0_Hair");
    Engine::SkinnedMesh* hair1 = FirstNameContaining(own, "LOD1_Hair");
    Engine::Transform* pelvis = PelvisOf(model);
    for (Engine::SkinnedMesh* mesh : {head0, head1, hair0, hair1}) {
        if (mesh) {
            // Head and hair get the same root bone that CopySkin gives the body pieces.
            mesh->rootBone.Reset(pelvis);
        }
    }
    // Without full detail ReDoLODGroup removes the group that would choose between levels, so LOD0
    // has to go and LOD1 must be switched on here.
    if (!fullDetail) {
        if (head0) {
            Engine::Object::Destroy(head0->gameObject());
        }
        if (head1) {
            head1->gameObject()->SetActive(true);
        }
        if (hair0) {
            Engine::Object::Destroy(hair0->gameObject());
        }
        if (hair1) {
            hair1->gameObject()->SetActive(true);
        }
    }
    // The bare body takes the face's material, so that skin and face match.
    CopySkin(model, copies, head1 ? head1->sharedMaterial() : nullptr, visible);
    // The head band is a mesh of the model itself, so it is switched on or off and given the
    // package's accessory material instead of being copied.
    if (headBand) {
        headBand->gameObject()->SetActive(wearsHeadBand);
        if (wearsHeadBand) {
            headBand->SetSharedMaterial(package.accMat);
            headBand->rootBone.Reset(pelvis);
        }
    }
    ReDoLODGroup(model);
}

// Copies accessory pieces onto the model. Candidates are the pieces for the build plus those named
// as shared by the builds, and the character's list then picks among them.
void CostumeController::SetupAccSingle(const CharacterItem* character, Engine::GameObject* model,
                                       UniformPackageBundle& package, BodyThicknessType build,
                                       const std::optional<std::vector<std::string>>& overrideList) {
    if (!model) {
        return;
    }
    const std::string buildName = Engine::EnumToString(ResolveBuild(character, build));
    const std::vector<std::string> list = AccessoryListFor(character, overrideList);
    const bool fullDetail = IsFullDetail();
    std::vector<Engine::SkinnedMesh*> candidates;
    for (Engine::SkinnedMesh* piece : SharedBodyMeshes()) {
        const std::string& name = piece->gameObject()->name;
        if ((Contains(name, "Acc_" + buildName) || Contains(name, "Acc_Shared")) &&
            (fullDetail || Contains(name, "LOD1"))) {
            candidates.push_back(piece);
        }
    }
    std::vector<Engine::SkinnedMesh*> copies;
    const Engine::Scene* scene = model->scene();
    if (scene && scene->name() == "CharacterViewer") {
        copies = candidates;
    } else {
        for (const std::string& id : list) {
            // An empty ID would be found in every name and take all the candidates.
            if (id.empty()) {
                continue;
            }
            const std::string wanted = Lower(id);
            bool found = false;
            for (Engine::SkinnedMesh* candidate : candidates) {
                // One ID can take several pieces, such as both detail levels: "KneePad" would
                // match "LOD0_Acc_Normal_KneePad" and "LOD1_Acc_Normal_KneePad".
                if (Contains(Lower(candidate->gameObject()->name), wanted)) {
                    copies.push_back(candidate);
                    found = true;
                }
            }
            // An ID without a piece is logged and skipped; the other accessories are still copied.
            if (!found) {
                Engine::Debug::LogError("Accessory :" + id + " Not Found in " + package.packageName);
            }
        }
    }
    // The list also decides visibility. In the viewer scene, where all candidates are copied, only
    // listed ones are shown; elsewhere each copy was matched by an ID in the list, so it is shown.
    CopySkin(model, copies, package.accMat, list);
    ReDoLODGroup(model);
}

// Makes one new object under the model for each source, with the source's mesh and the given
// material, and binds it to the model's skeleton by bone name. The sources belong to the shared
// package that other models copy from too, so they are only read.
void CostumeController::CopySkin(Engine::GameObject* model, const std::vector<Engine::SkinnedMesh*>& sources,
                                 const std::shared_ptr<Engine::Material>& material,
                                 const std::vector<std::string>& visibilityNames) {
    if (!model) {
        return;
    }
    Engine::Transform* pelvis = PelvisOf(model);
    std::vector<Engine::Transform*> skeleton;
    if (Engine::GameObject* puppet = PuppetOf(model)) {
        // Flattened once for all sources. The bone search takes the first node with a matching
        // name, so when names repeat, the order of the walk decides.
        puppet->ForEachInHierarchy([&](Engine::GameObject& node) { skeleton.push_back(node.transform()); }, true);
    }
    for (const Engine::SkinnedMesh* source : sources) {
        const std::string name = source->gameObject()->name;
        Engine::GameObject* copy = Engine::GameObject::Create(name, model->transform());
        copy->transform()->SetLocalPosition({});
        ScenicExtensions::ChangeLayer(copy, model->layer);
        auto* mesh = copy->AddComponent<Engine::SkinnedMesh>();
        mesh->rootBone.Reset(pelvis);
        const std::vector<std::string> boneNames = source->BindingNames();
        mesh->declaredBoneNames = boneNames;
        for (const std::string& boneName : boneNames) {
            Engine::Transform* bone = nullptr;
            for (Engine::Transform* t : skeleton) {
                if (t->gameObject()->name == boneName) {
                    bone = t;
                    break;
                }
            }
            // A bone that is not found is still added, as null, because skin weights refer to
            // bones by index. With names A, B, C and no B in the skeleton, the list is A, null, C,
            // and C keeps index 2; leaving B out would bend C's vertices with the wrong bone.
            mesh->bones.emplace_back(bone);
        }
        mesh->sharedMesh = source->sharedMesh;
        // Leaves one material slot, whatever number the source had.
        mesh->sharedMaterials.assign(1, material);
        const std::string lowered = Lower(name);
        // A copy is shown when its name contains one of the given names, ignoring case. Body
        // pieces are matched by their full names, accessories by shorter IDs. Empty entries are
        // passed over, as they would match everything, and an empty list hides all copies.
        const bool shown = std::any_of(visibilityNames.begin(), visibilityNames.end(), [&](const std::string& v) {
            return !v.empty() && Contains(lowered, Lower(v));
        });
        copy->SetActive(shown);
    }
}

// Builds the name of the wrap that covers a piece from the last two parts of its name: for
// "Body_Normal_Forearm_L" start is at "Forearm" and last at the underscore before "L", giving
// "ForearmWrap_L". "Forearm_L" has no earlier underscore, starts at 0 and gives the same. A name
// without an underscore has no wrap name.
std::optional<std::string> CostumeController::GetSearchName(const std::string& name) {
    const std::size_t last = name.rfind('_');
    if (last == std::string::npos) {
        return std::nullopt;
    }
    // For an underscore at position 0, last - 1 would wrap round to npos and search the whole name
    // again, finding the same underscore.
    const std::size_t before = last == 0 ? std::string::npos : name.rfind('_', last - 1);
    const std::size_t start = before == std::string::npos ? 0 : before + 1;
    return name.substr(start, last - start) + "Wrap_" + name.substr(last + 1);
}

bool CostumeController::IsReplacedWithAccesory(const std::vector<std::string>& ids, const std::string& name) {
    const std::optional<std::string> search = GetSearchName(name);
    if (!search) {
        return false;
    }
    // The accessory ID must contain the wrap name, and case counts: "ForearmWrap_L" covers
    // "Body_Normal_Forearm_L", while "forearmwrap_l" does not.
    return std::any_of(ids.begin(), ids.end(), [&](const std::string& id) { return Contains(id, *search); });
}

// Puts the teammate's pre-generated picture on the first material of the uniform meshes. An index
// outside the list or an empty slot leaves the uniform unchanged.
void CostumeController::AssignDecalToPlayer(Engine::GameObject* model, const UniformPackageBundle& package,
                                             int teammateIdx) {
    if (!model || teammateIdx < 0 || teammateIdx >= int(package.PreGeneratedTextures.size())) {
        return;
    }
    const std::shared_ptr<Engine::Texture> texture = package.PreGeneratedTextures[std::size_t(teammateIdx)];
    if (!texture) {
        return;
    }
    for (Engine::SkinnedMesh* mesh : MeshesOf(model)) {
        if (!Contains(mesh->gameObject()->name, "Uniform")) {
            continue;
        }
        // The mesh's own materials are used, so the decal does not appear on teammates whose
        // uniforms share the material.
        const auto& materials = mesh->OwnMaterials();
        if (!materials.empty() && materials.front()) {
            materials.front()->SetTexture("_DecalTex", texture);
        }
    }
}

// Merges the model's pieces into as many as four results: body and accessories for each of two
// detail levels. Meshes are first sorted into groups by name, then each merger gets the objects of
// the other groups, and the uniforms, as its leave-out list.
void CostumeController::CombineMesheSingle(Engine::GameObject* model, const UniformPackageBundle*) {
    if (!model) {
        return;
    }
    const std::vector<Engine::SkinnedMesh*> meshes = MeshesOf(model);
    std::vector<Engine::GameObject*> uniforms;
    std::array<std::vector<Engine::GameObject*>, 4> groups;
    Engine::GameObject* headBand = nullptr;
    for (Engine::SkinnedMesh* mesh : meshes) {
        Engine::GameObject* object = mesh->gameObject();
        const std::string& name = object->name;
        if (Contains(name, "Uniform")) {
            uniforms.push_back(object);
        }
        if (name == "Acc_Shared_HeadBand") {
            headBand = object;
        }
        // The group index is level * 2, plus 1 for accessories: 0 is the LOD0 body, 1 LOD0
        // accessories, 2 the LOD1 body, 3 LOD1 accessories. Uniform meshes can land in a body
        // group too, but the leave-out lists still keep them out of the merge.
        for (int level = 0; level < 2; ++level) {
            if (!Contains(name, level == 0 ? "LOD0" : "LOD1")) {
                continue;
            }
            if (Contains(name, "Acc")) {
                groups[std::size_t(level * 2 + 1)].push_back(object);
            } else if (!Contains(name, "HeadBand")) {
                groups[std::size_t(level * 2)].push_back(object);
            }
        }
    }
    // The head band's name has no level in it, so the loop above puts it in no group. It joins the
    // LOD0 accessories at high resolution and the LOD1 accessories otherwise.
    if (headBand) {
        auto& group = groups[IsHighRez() ? 1 : 3];
        if (std::find(group.begin(), group.end(), headBand) == group.end()) {
            group.push_back(headBand);
        }
    }
    // Mergers from an earlier call go immediately, so that they are not still among the model's
    // components when the new ones are added.
    for (Engine::SkinnedMeshMerger* merger : model->GetComponents<Engine::SkinnedMeshMerger>()) {
        Engine::Object::DestroyImmediate(merger);
    }
    const bool highCPU = OrvCore::OrvLODManager::IsHighCPU();
    for (int i = 0; i < 4; ++i) {
        const int level = i / 2;
        if (level == 0 && !highCPU) {
            continue;
        }
        auto* merger = model->AddComponent<Engine::SkinnedMeshMerger>();
        merger->meshPerMaterial = true;
        merger->allowDifferentRootBones = true;
        merger->logToConsole = false;
        // For i = 3 the level is 3 / 2 = 1 and the remainder 1, giving "Combined_LOD1_Acc". The
        // level in the name lets ReDoLODGroup sort the result, and the "Combined" prefix lets
        // PushToGPU find it.
        merger->mergeName = "Combined_LOD" + std::to_string(level) + (i % 2 == 0 ? "_Body" : "_Acc");
        for (Engine::GameObject* object : uniforms) {
            merger->leaveOut.emplace_back(object);
        }
        for (int other = 0; other < 4; ++other) {
            // For i = 2 this lists the objects of groups 0, 1 and 3.
            if (other != i) {
                for (Engine::GameObject* object : groups[std::size_t(other)]) {
                    merger->leaveOut.emplace_back(object);
                }
            }
        }
        merger->Merge();
        if (merger->merged() && merger->resultIsStatic()) {
            Engine::Debug::LogWarning("EEEEE combined mesh tri count for " + merger->mergeName + ":" +
                                      std::to_string(merger->triangleIndexCount()));
            if (merger->subMeshCount() >= 3) {
                Engine::Debug::LogError("EEEEE : Combine mesh results more than 3 meshes. something wrong happened to " +
                                        model->name);
            }
        }
    }
    // Merging brings in new objects, so the model's layer is applied again and the LOD group
    // rebuilt before the setup counts as done.
    ScenicExtensions::ChangeLayer(model, model->layer);
    ReDoLODGroup(model);
    isCostumeSetupDone = true;
}

// Sorts the model's meshes into detail levels by name, whether active or not. Without full detail
// the group is removed instead, since the body and accessory steps then supply LOD1 pieces only.
void CostumeController::ReDoLODGroup(Engine::GameObject* model) {
    if (!model) {
        return;
    }
    if (!IsFullDetail()) {
        if (auto* group = model->GetComponent<Engine::LODGroup>()) {
            Engine::Object::DestroyImmediate(group);
        }
        return;
    }
    std::vector<Engine::Renderer*> near, far;
    for (Engine::SkinnedMesh* mesh : MeshesOf(model)) {
        const std::string& name = mesh->gameObject()->name;
        if (Contains(name, "LOD0")) {
            near.push_back(mesh);
        }
        if (Contains(name, "LOD1")) {
            far.push_back(mesh);
        }
    }
    // There are two sets of meshes for three levels, so the LOD1 set serves both the second and
    // the third.
    UpdateLODGroup(model, {near, far, far});
}

// Rebuilds the levels with their old switching heights, carrying over the renderers they had and
// adding the new ones. The number of levels stays the group's own: a fourth level keeps just its
// old renderers, and with two levels the third set goes unused. A model without an LOD group is
// left alone.
void CostumeController::UpdateLODGroup(Engine::GameObject* model,
                                       const std::array<std::vector<Engine::Renderer*>, 3>& renderers) {
    auto* group = model ? model->GetComponent<Engine::LODGroup>() : nullptr;
    if (!group) {
        return;
    }
    std::vector<Engine::LOD> levels;
    const std::vector<Engine::LOD>& old = group->GetLODs();
    for (std::size_t i = 0; i < old.size(); ++i) {
        Engine::LOD level;
        level.screenRelativeTransitionHeight = old[i].screenRelativeTransitionHeight;
        auto add = [&level](Engine::Renderer* renderer) {
            const bool known = std::any_of(level.renderers.begin(), level.renderers.end(),
                                           [renderer](const Engine::Ref<Engine::Renderer>& r) { return r.Get() == renderer; });
            // Old renderers are carried over first, so without the duplicate test each rebuild
            // would list them again. The null test drops references whose mesh has been destroyed.
            if (renderer && !known) {
                level.renderers.emplace_back(renderer);
            }
        };
        for (const Engine::Ref<Engine::Renderer>& renderer : old[i].renderers) {
            add(renderer.Get());
        }
        if (i < renderers.size()) {
            for (Engine::Renderer* renderer : renderers[i]) {
                add(renderer);
            }
        }
        levels.push_back(std::move(level));
    }
    group->SetLODs(std::move(levels));
    // Levels are chosen by the group's size on screen, so its bounds have to follow the new set of
    // renderers.
    group->RecalculateBounds();
}

// Destroys the meshes that are hidden, after which they cannot be shown again. The test covers
// parents too, so calling this while the whole model is inactive would remove all its meshes.
void CostumeController::RemoveHiddenMeshSingle(Engine::GameObject* model) {
    const std::vector<Engine::SkinnedMesh*> meshes = MeshesOf(model);
    for (auto it = meshes.rbegin(); it != meshes.rend(); ++it) {
        if (!(*it)->gameObject()->activeInHierarchy()) {
            Engine::Object::Destroy((*it)->gameObject());
        }
    }
}

// Makes a merge final: once the mergers are destroyed, UndoCombineMeshSingle has nothing left to
// undo. Call it when the model's outfit is settled.
void CostumeController::PushToGPU(Engine::GameObject* model) {
    if (!model) {
        return;
    }
    for (Engine::SkinnedMesh* mesh : model->GetComponentsInChildren<Engine::SkinnedMesh>(false)) {
        // Limited to merged results by their name prefix, since the pieces made by CopySkin use
        // meshes of the shared package, which other models need.
        if (mesh->gameObject()->name.starts_with("Combined") && mesh->sharedMesh) {
            mesh->sharedMesh->Optimize();
            mesh->sharedMesh->UploadMeshData(true);
        }
    }
    for (Engine::SkinnedMeshMerger* merger : model->GetComponents<Engine::SkinnedMeshMerger>()) {
        Engine::Object::DestroyImmediate(merger);
    }
    OrvCore::OrvMemoryManager::Instance()->UnloadUnusedAssetsAsync();
}

void CostumeController::LoadUniformRenderSpace(const UniformPackageBundle& package, const CharacterItem* character) {
    const Engine::GameObject* base = RenderSpaceBase.Get();
    if (!base) {
        return;
    }
    Engine::GameObject* space = ScenicExtensions::InstantiateAsChild(transform(), base);
    if (!space) {
        return;
    }
    // The offset grows with the number of spaces registered: with two in the dictionary, the new
    // one moves by 2 * kRenderSpaceSpacing.
    ScenicExtensions::AddLocalPositionX(space->transform(), kRenderSpaceSpacing * float(UniformRenderSpaceDict.size()));
    const SSGroupData* group = character && character->Form ? character->Form->SSGroup() : nullptr;
    const std::string suffix = "(Clone)";
    // An instance named "Base(Clone)" for a group with ID "X" becomes "Base_X"; without a group it
    // becomes "Base_".
    if (const std::size_t at = space->name.find(suffix); at != std::string::npos) {
        space->name.replace(at, suffix.size(), "_" + (group ? group->ID() : std::string()));
    }
    auto* stage = space->GetComponent<UniformRenderSpace>();
    if (!stage) {
        return;
    }
    // The character's earlier stage has to go first: overwriting its entry would lose the
    // reference and leave its object in the scene.
    UnloadUniformRenderSpace(character);
    // The key is the character's address, so unloading and reading the picture need the same
    // CharacterItem object, not an equal one. Null works as a key too.
    UniformRenderSpaceDict[character].Reset(stage);
    stage->InitAndGetRT(package, character);
}

void CostumeController::UnloadUniformRenderSpace(const CharacterItem* character) {
    const auto it = UniformRenderSpaceDict.find(character);
    if (it == UniformRenderSpaceDict.end()) {
        return;
    }
    // The entry is erased even when its stage is already gone, so no dead reference stays behind
    // to count in the spacing of later spaces.
    if (UniformRenderSpace* stage = it->second.Get()) {
        Engine::Object::Destroy(stage->gameObject());
    }
    UniformRenderSpaceDict.erase(it);
}

// Reads the character's uniform picture into a texture over two frames and hands it to the
// callback. If there is no stage, or it is destroyed during a wait, the routine ends without
// calling back, so a caller must not wait for the callback alone.
Engine::Routine CostumeController::toTexture2DCo(const CharacterItem* character,
                                                 std::function<void(std::shared_ptr<Engine::Texture2D>)> callback) {
    const auto it = UniformRenderSpaceDict.find(character);
    if (it == UniformRenderSpaceDict.end() || !it->second) {
        co_return;
    }
    // The Ref is copied out because the dictionary can change during the waits, which could leave
    // the iterator dangling. It also shows, after each wait, whether the stage still exists.
    Engine::Ref<UniformRenderSpace> stage = it->second;
    // The camera is off for one frame and back on for the next, and the texture is read only after
    // that.
    if (stage->RenderCamera) {
        stage->RenderCamera->SetEnabled(false);
    }
    co_await Engine::NextFrame{};
    if (!stage) {
        co_return;
    }
    if (stage->RenderCamera) {
        stage->RenderCamera->SetEnabled(true);
    }
    co_await Engine::NextFrame{};
    if (!stage) {
        co_return;
    }
    std::shared_ptr<Engine::Texture2D> texture = UniformPackageBundle::toTexture2D(stage->UniformRT);
    if (callback) {
        callback(texture);
    }
}

// Works only while the mergers exist, so it has to run before PushToGPU or another
// CombineMesheSingle, both of which destroy them.
void CostumeController::UndoCombineMeshSingle(Engine::GameObject* model) {
    if (!model) {
        return;
    }
    for (Engine::SkinnedMeshMerger* merger : model->GetComponents<Engine::SkinnedMeshMerger>()) {
        merger->Undo();
    }
}

// Undoes the merge first, then destroys the meshes except those with "Head" or "Hair" in their
// names. "Acc_Shared_HeadBand" contains "Head", so the model keeps it for the next
// SetupBodySingle. Uniform meshes still under the model go as well.
void CostumeController::UnloadBody(Engine::GameObject* model) {
    UndoCombineMeshSingle(model);
    for (Engine::SkinnedMesh* mesh : MeshesOf(model)) {
        const std::string& name = mesh->gameObject()->name;
        if (!Contains(name, "Head") && !Contains(name, "Hair")) {
            Engine::Object::Destroy(mesh->gameObject());
        }
    }
}

void CostumeController::UnloadUniform(Engine::GameObject* model) {
    auto* rig = model ? model->GetComponent<Engine::ClothRig>() : nullptr;
    if (!rig) {
        return;
    }
    // The parts are collected before the loop starts, so detaching one does not disturb the walk.
    // Inactive parts are detached too.
    for (Engine::ClothPart* part : model->GetComponentsInChildren<Engine::ClothPart>(true)) {
        rig->Detach(part->gameObject());
    }
}

// Returns what WritePng reports. A name such as "team/home" is written as "team_home.png", so
// names that differ only in their separators share one file.
bool CostumeController::saveToPNG(const Engine::Texture& texture, const std::string& name) {
    // The name is a file name: separators and parent steps cannot lead out of the debug folder.
    std::string file = name;
    std::replace(file.begin(), file.end(), '/', '_');
    std::replace(file.begin(), file.end(), '\\', '_');
    if (file.empty() || file == "." || file == "..") {
        file = "_";
    }
    return Engine::WritePng(texture, Engine::Application::persistentDataPath() + "/Scenes_Debug/" + file + ".png");
}
