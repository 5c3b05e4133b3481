// A move's result bundle: its package of the move's animations, loaded with its row on demand
// and released with the battle scene's bundles.
#include "battle/abilities/AbilityAnimationPackage.h"
#include "battle/abilities/AbilityDataManager.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/OrvResourceManager.h"
#include "content/bundles/BundleTypes.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "engine/platform/Bundle.h"

namespace {

// Pairs names such as "Submission_J_In_A" with the address of the matching string in the package.
// The member pointers a and b pick the two halves of a set, so one template serves both the A/B
// animation sets and the P1/P2 camera sets.
template <class S> void AddSubmission(std::vector<std::pair<std::string, std::string*>>& out, const std::string& name,
                                      AbilityAnimationPackage::SubmissionSets<S>& sets, const char* first,
                                      const char* second, std::string S::*a, std::string S::*b) {
    // The temporary list holds pointers to the stage sets, so the addresses collected below belong
    // to the package and outlast this loop.
    for (auto& [stage, set] : std::vector<std::pair<const char*, S*>>{
             {"In", &sets.In}, {"Loop", &sets.Loop}, {"Tap", &sets.Tap}, {"Break", &sets.Break}, {"Reset", &sets.Reset}}) {
        out.emplace_back(name + "_" + stage + "_" + first, &(set->*a));
        out.emplace_back(name + "_" + stage + "_" + second, &(set->*b));
    }
}

} // namespace

// Gives 36 entries: 6 for the ability itself, then 5 stages with 2 clips for each of the three
// submission groups. The pointers lead into this package, so a write through one changes the
// package, and they must not be used after it is moved or destroyed.
std::vector<std::pair<std::string, std::string*>> AbilityAnimationPackage::ClipFields() {
    std::vector<std::pair<std::string, std::string*>> out = {
        {"Ability_J_A", &Ability_J.A},       {"Ability_J_B", &Ability_J.B},       {"Ability_K_A", &Ability_K.A},
        {"Ability_K_B", &Ability_K.B},       {"Ability_Cam_P1", &Ability_Cam.P1}, {"Ability_Cam_P2", &Ability_Cam.P2}};
    AddSubmission(out, "Submission_J", Submission_J, "A", "B", &PairedAnimationSet::A, &PairedAnimationSet::B);
    AddSubmission(out, "Submission_K", Submission_K, "A", "B", &PairedAnimationSet::A, &PairedAnimationSet::B);
    AddSubmission(out, "Submission_Cam", Submission_Cam, "P1", "P2", &PairedCamAnimationSet::P1,
                  &PairedCamAnimationSet::P2);
    return out;
}

// A row with no animation trigger has no package and yields an empty name.
std::string AbilityData::GetResultAssetBundleName() const {
    if (_AnimTrigger.empty()) {
        return {};
    }
    return OrvCore::QFAssetBundleDownloader::GetBundleNameByPackageType(OrvCore::ODBPackageType::GENERIC_ANIM,
                                                                      _AnimTrigger);
}

// The callback and param are taken by value because the coroutine keeps them across its
// suspensions. The row itself is reached through this, so it must outlive the routine. A row that
// already holds its bundle goes straight to the callback.
Engine::Routine AbilityData::LoadResultAssetBundleAsync(ResultBundleCallback callback, std::any param) {
    OrvCore::OrvResourceManager* rm = OrvCore::OrvResourceManager::Instance();
    if (!resultPackageBundle) {
        const std::string name = GetResultAssetBundleName();
        if (auto loaded = OrvCore::OrvAssetBundleManager::Instance()->GetAssetBundleByName(name)) {
            resultPackageBundle = loaded;
        } else {
            // Waits a frame at a time while another load holds the flag. If that load failed, the
            // check after the loop lets this one try for itself.
            while (loading) {
                co_await Engine::NextFrame{};
            }
            // Another load of the row may have brought it meanwhile.
            if (!resultPackageBundle) {
                // The mark goes however the load ends, a stopped routine included.
                struct Mark {
                    bool& flag;
                    explicit Mark(bool& f) : flag(f) { flag = true; }
                    ~Mark() { flag = false; }
                } mark(loading);
                // The load may outlive a stopped routine: what it brings goes to shared storage.
                auto got = std::make_shared<std::shared_ptr<Engine::AssetBundle>>();
                co_await rm->LoadAssetBundleCoroutine(
                    false, name, [got](const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any&) { *got = bundle; },
                    {}, true, false,
                    rm->LoadSSFromODB() ? OrvCore::AssetBundleType::OnDemandBundle : OrvCore::AssetBundleType::None, false);
                // Stored while the mark is still set, so a waiting routine that sees the flag drop
                // finds the bundle already in place.
                resultPackageBundle = *got;
            }
        }
        if (rm->IsUsingAssetBundles() && !resultPackageBundle) {
            OrvCore::OrvAssetBundleManager::ODBLoadFailedCallback(OrvCore::ODBPackageType::GENERIC_ANIM, ID(), name);
        }
    }
    // Runs after a failed load too, with a null bundle, so the receiver has to test it.
    if (callback) {
        callback(resultPackageBundle, param);
    }
}

Engine::RoutineHandle AbilityData::StartLoadResultAssetBundle(ResultBundleCallback callback, std::any param) {
    return OrvCore::OrvResourceManager::Instance()->StartRoutine(
        LoadResultAssetBundleAsync(std::move(callback), std::move(param)), "LoadResultAssetBundleAsync");
}

// Hands the bundle to the manager before dropping the row's own reference. The next load then
// starts from the lookup by name again.
void AbilityData::UnloadResultAssetBundle() {
    if (resultPackageBundle) {
        OrvCore::OrvAssetBundleManager::Instance()->UnloadAssetBundle(resultPackageBundle, false, false);
    }
    resultPackageBundle.reset();
}

// Does nothing unless LoadSSFromODB holds; the rows then keep the bundles they have.
void AbilityDataManager::UnloadAllResultPackage() {
    if (!OrvCore::OrvResourceManager::Instance()->LoadSSFromODB()) {
        return;
    }
    for (AbilityData* row : GetDatabase()) {
        row->UnloadResultAssetBundle();
    }
}
