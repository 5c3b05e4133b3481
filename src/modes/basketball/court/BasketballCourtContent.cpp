#include "modes/basketball/court/BasketballCourtContent.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "engine/components/Cloth.h"
#include "characters/visuals/packages/AnimationVariationDataManager.h"
#include "engine/components/Timeline.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "modes/basketball/data/SportsAbilityData.h"
#include "modes/basketball/data/SportsBattleParamsDataManager.h"
#include "modes/basketball/match/BattleGameVRN.h"

namespace {

using Marker = Engine::TimelineDirector::Marker;

struct VariantPlan {
    std::string name;
    float duration = 0;
    std::vector<Marker> markers;
    std::vector<Engine::TimelineDirector::Signal> signals;
};

// One package: a root named after it holding a player per variant, each with the tracks the
// director binds.
Engine::GameObject* BuildPackage(const std::string& name, const std::vector<VariantPlan>& variants) {
    Engine::GameObject* root = Engine::GameObject::Create(name);
    for (const VariantPlan& plan : variants) {
        Engine::GameObject* object = Engine::GameObject::Create(plan.name, root->transform());
        auto* player = object->AddComponent<Engine::TimelineDirector>();
        player->duration = plan.duration;
        for (const Marker& marker : plan.markers) {
            player->AddMarker(marker);
        }
        for (const auto& signal : plan.signals) {
            player->AddSignal(signal.time, signal.name);
        }
        for (const char* track : {"O1_Shooter", "D1", "Ball", CinemaTLController::kMatchCameraTrack}) {
            player->outputs.push_back({track, Engine::TimelineDirector::TrackAsset{track, {}}});
        }
    }
    return root;
}

Marker At(float time, const char* kind) {
    Marker marker;
    marker.time = time;
    marker.kind = kind;
    return marker;
}

// A shot package's four variants: by outcome and by the user's side, camera variant 0.
std::vector<VariantPlan> ShotVariants(const std::string& name, bool throwsBall) {
    std::vector<VariantPlan> out;
    for (const char* tag : {"_Suc_Off_v0", "_Fail_Off_v0", "_Suc_Def_v0", "_Fail_Def_v0"}) {
        VariantPlan plan{name + tag, 2.0f, {At(1.2f, TimelineMarkerKinds::Score), At(1.6f, TimelineMarkerKinds::Fadeout)}, {}};
        if (throwsBall) {
            plan.signals.push_back({1.0f, "Shoot"});
        }
        out.push_back(std::move(plan));
    }
    return out;
}

Engine::GameObject* BuildArena() {
    Engine::GameObject* arena = Engine::GameObject::Create("Arena_Quill");
    Engine::Transform* root = arena->transform();
    Engine::GameObject* pole = Engine::GameObject::Create("Dummy_Pole", root);
    // The pole's own z axis stands up (the court's mirror turns it about that axis); its ring hangs
    // 3.05 m up, 1.2 m in from the pole.
    pole->transform()->SetLocalPosition({12.8f, 0, 0});
    pole->transform()->SetLocalEulerAngles({-90, 0, 0});
    Engine::GameObject* hoop = Engine::GameObject::Create("M_Hoop", pole->transform());
    hoop->transform()->SetLocalPosition({-1.2f, 0, 3.05f});
    Engine::GameObject* model = Engine::GameObject::Create("HoopModel", hoop->transform());
    Engine::GameObject* centre = Engine::GameObject::Create("HoopCenter", model->transform());
    // The net rig: the net's cloth (two rings of six vertices) and the score detector in the ring.
    Engine::GameObject* rig = Engine::GameObject::Create("NetRig", centre->transform());
    rig->AddComponent<VRNBasketNet>();
    auto* cloth = Engine::GameObject::Create("M_Net", rig->transform())->AddComponent<Engine::Cloth>();
    for (auto [radius, y] : {std::pair{0.23f, 0.0f}, std::pair{0.15f, -0.4f}}) {
        for (int i = 0; i < 6; ++i) {
            const float a = float(i) * 3.14159265f / 3;
            cloth->vertices.push_back({radius * std::cos(a), y, radius * std::sin(a)});
            cloth->normals.push_back({std::cos(a), 0, std::sin(a)});
        }
    }
    Engine::GameObject::Create("ScoreDetector", rig->transform());
    Engine::GameObject::Create("M_Rim", model->transform())->AddComponent<VRNBasketRim>();
    Engine::GameObject* frame = Engine::GameObject::Create("M_Backboard_Frame", pole->transform());
    Engine::GameObject::Create("M_Backboard_Frame_Mesh", frame->transform());
    // The backboard aim points of bank shots, a little behind each ring.
    for (auto [name, x] : {std::pair{"ShootTarget_L", -11.85f}, std::pair{"ShootTarget_R", 11.85f}}) {
        Engine::GameObject::Create(name, root)->transform()->SetLocalPosition({x, 3.3f, 0});
    }
    Engine::GameObject::Create("Floor_Outer", root);
    Engine::GameObject::Create("CharacterSpawnPoint", root);
    return arena;
}

} // namespace

namespace BasketballCourtContent {

namespace {

// Registers a template unless one is there already (a test's own stays).
void Register(const std::string& path, std::function<Engine::GameObject*()> builder) {
    if (!Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, std::move(builder));
    }
}

} // namespace

void RegisterTemplates() {
    Register("Arenas/Arena_Quill", BuildArena);
    Register("PlaceholderPackages/PH_Character",
                                        [] { return Engine::GameObject::Create("PH_Character"); });
    Register(CinemaTLController::kPlaceholderPackage, [] {
        return BuildPackage("PH_TLPackage", {{"PH_TLPackage", 1.0f,
                                              {At(0.5f, TimelineMarkerKinds::Score), At(0.8f, TimelineMarkerKinds::Fadeout)},
                                              {}}});
    });
    for (const char* name : {"Shot2", "Shot3", "Clutch2", "Clutch3"}) {
        const bool throwsBall = std::string(name) == "Shot2";
        Register(CinemaTLController::PackagePath(name), [name, throwsBall] {
            return BuildPackage(name, ShotVariants(name, throwsBall));
        });
    }
    for (const char* name : {"Victory_N", "Victory_HE"}) {
        Register(CinemaTLController::PackagePath(name), [name] {
            return BuildPackage(name, {{std::string(name) + "_v0", 3.0f, {At(2.5f, TimelineMarkerKinds::Fadeout)}, {}}});
        });
    }
    for (const char* name : {"ShotRes_Make", "ShotRes_Miss", "Putback_A"}) {
        Register(CinemaTLController::PackagePath(name), [name] {
            return BuildPackage(name, {{std::string(name) + "_v0", 1.0f,
                                        {At(0.5f, TimelineMarkerKinds::Score), At(0.8f, TimelineMarkerKinds::Fadeout)},
                                        {}}});
        });
    }
}

std::vector<std::string> CollectPackageNames(const BattleGameVRN& match) {
    (void)match;
    std::vector<std::string> names;
    const auto* set = BattleGameVRN::GetParamSet();
    if (set) {
        std::vector<std::string> ids = set->BasicAbilityIDs;
        ids.insert(ids.end(), set->LastPlayBasicAbilityIDs.begin(), set->LastPlayBasicAbilityIDs.end());
        for (const std::string& id : ids) {
            const SportsAbilityData* row = SportsAbilityDataManager::Instance().GetData(id, true);
            if (!row) {
                continue;
            }
            for (const std::string& trigger : row->GetAnimTriggers()) {
                const AnimationVariationData* variation = AnimationVariationDataManager::Instance().GetData(trigger, true);
                if (!variation) {
                    names.push_back(trigger);
                    continue;
                }
                for (const auto* each : variation->GetVariations("", "", "")) {
                    names.push_back(each->AssetName);
                }
            }
        }
    }
    if (const SportsBattleParamsDataManager* params = SportsBattleParamsDataManager::Sports()) {
        names.insert(names.end(), params->PutbackAnims.begin(), params->PutbackAnims.end());
    }
    return names;
}

void LoadResultPackages(const BattleGameVRN& match, CinemaTLController& director) {
    std::map<int, std::string> eog;
    std::map<int, std::string> shotRes;
    if (const SportsBattleParamsDataManager* params = SportsBattleParamsDataManager::Sports()) {
        const auto draw = [&director](const std::vector<std::string>& names) {
            return names.empty() ? std::string()
                                 : names[std::size_t(director.presentation.Next(0, int(names.size())))];
        };
        for (int level = 0; level < 3; ++level) {
            eog[level] = draw(params->ODBPackageEOG[std::size_t(level)]);
        }
        for (int outcome = 0; outcome < 2; ++outcome) {
            shotRes[outcome] = draw(params->ODBShotResolutions[std::size_t(outcome)]);
        }
    }
    director.LoadResultPackages(CollectPackageNames(match), eog, shotRes);
}

} // namespace BasketballCourtContent
