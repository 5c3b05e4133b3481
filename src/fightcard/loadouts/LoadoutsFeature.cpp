/*
 * Wires the loadout features together: each Initialize creates an item set and a server controller
 * that points at it, and the feature owns both. Saved client data carries the selected index in
 * and out of the set, while the loadouts themselves come from the server. For formations the load
 * steps first read the owned formations and then the loadouts, and a successful owned read also
 * marks the default formation as not new. Static lookups go through the feature manager, and the
 * PVP callbacks use such a lookup on each call instead of keeping a pointer.
 */
#include "fightcard/loadouts/LoadoutsFeature.h"

#include <boost/json.hpp>

#include "core/features/GameFeatureManager.h"
#include "engine/util/Journey.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFMultiplayerData.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/formations/FormationBoostConditionDataManager.h"
#include "fightcard/formations/FormationBoostDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"

namespace Orv::GameFeatures {

namespace {

GameFeature* RegisteredLoadoutsFeature() {
    auto* manager = GameFeatureManager::GetInstance(false, false);
    // The manager may be missing, and the ID is tested with HasFeature before GetFeature is
    // called, so callers get null in either case.
    return manager && manager->HasFeature(CharacterLoadoutsFeature::FEATURE_ID)
               ? manager->GetFeature(CharacterLoadoutsFeature::FEATURE_ID)
               : nullptr;
}

} // namespace

// ---- LoadoutsFeature ---------------------------------------------------------------------------

std::vector<OrvCore::IDataManager*> LoadoutsFeature::GetDataManagers() {
    // Empty until Initialize has set paramsTable_.
    if (paramsTable_) {
        return {paramsTable_};
    }
    return {};
}

void LoadoutsFeature::LoadClientPlayerData(const Engine::Json::Object& record) {
    if (!loadouts_) {
        return;
    }
    int index = 0;
    // The key carries the feature's prefix, so the formations variant reads
    // "formations/SelectedLoadoutIndex" and does not share an index with another prefix.
    if (const auto* value = record.if_contains(PrefixString(LABEL_SELECTED_LOADOUT_INDEX))) {
        // A JSON number may be parsed as an integer or a double, and both are accepted: 2 and 2.0
        // give index 2. A missing key or another type gives 0, which is still restored.
        if (value->is_int64()) {
            index = int(value->as_int64());
        } else if (value->is_double()) {
            index = int(value->as_double());
        }
    }
    // At start-up the loadouts have not arrived yet: the index waits for them.
    loadouts_->RestoreSelectedLoadoutIndex(index);
}

void LoadoutsFeature::SaveClientPlayerData(Engine::Json::Object& record) {
    // Without a set the record is left untouched, so a saved index already in it survives.
    if (loadouts_) {
        record[PrefixString(LABEL_SELECTED_LOADOUT_INDEX)] = loadouts_->SelectedLoadoutIndexToSave();
    }
}

void LoadoutsFeature::Initialize() {
    EvergreenLoadoutParamDataManager& table = EvergreenLoadoutParamDataManager::Instance();
    ParamsDataManager = &table;
    paramsTable_ = &table;
    loadouts_ = std::make_unique<LoadoutItemSet<LoadoutItem>>(table);
    // The set has to exist first, because the controller receives its raw pointer.
    server_ = std::make_unique<LoadoutServerController>(this, loadouts_.get());
}

// ---- CharacterLoadoutsFeature ------------------------------------------------------------------

void CharacterLoadoutsFeature::Initialize() {
    EvergreenLoadoutParamDataManager& table = EvergreenLoadoutParamDataManager::Instance();
    ParamsDataManager = &table;
    paramsTable_ = &table;
    auto set = std::make_unique<CharacterLoadoutItemSet<CharacterLoadoutItem>>(table);
    // The pointer is taken while the local still owns the set. Moving the unique_ptr into
    // loadouts_ passes on ownership but not the object, so the address stays valid.
    server_ = std::make_unique<CharacterLoadoutServerController>(this, set.get());
    loadouts_ = std::move(set);
}

CharacterLoadoutsFeature* CharacterLoadoutsFeature::Instance() {
    return dynamic_cast<CharacterLoadoutsFeature*>(RegisteredLoadoutsFeature());
}

bool CharacterLoadoutsFeature::HasInstance() { return RegisteredLoadoutsFeature() != nullptr; }

// ---- FormationsFeature -------------------------------------------------------------------------

std::string FormationsFeature::PrefixString(std::string_view s) const {
    return std::string(SUBCLASS_FEATURE_ID) + "/" + std::string(s);
}

// Names the tables directly instead of through paramsTable_, so the list is complete even before
// Initialize.
std::vector<OrvCore::IDataManager*> FormationsFeature::GetDataManagers() {
    return {&FormationDataManager::Instance(), &FormationBoostDataManager::Instance(),
            &FormationBoostConditionDataManager::Instance(), &FormationLayoutDataManager::Instance(),
            &EvergreenLoadoutParamDataManager::Instance()};
}

// Each step hands its result to done. With no formation server the step reports failure through it
// instead of ending silently.
std::vector<GameFeature::ServerLoadAction> FormationsFeature::GetServerLoadSteps() {
    return {
        [this](ServerLoadDone done) {
            if (auto* server = FormationServer()) {
                server->GetOwnedFormations(std::move(done));
            } else if (done) {
                done(false, nullptr);
            }
        },
        [this](ServerLoadDone done) {
            auto* server = FormationServer();
            if (!server) {
                if (done) {
                    done(false, nullptr);
                }
                return;
            }
            // The caller's done is wrapped so that the totals are logged before it runs; the line
            // is written for a failed load too.
            server->GetLoadouts([this, server, done = std::move(done)](bool success, const Engine::Json::Object* data) {
                const ILoadoutItemSet* set = Loadouts();
                Engine::Journey::Log("teams loaded " + std::string(SUBCLASS_FEATURE_ID) +
                                     " formations=" + std::to_string(FormationsOwned.Items.size()) +
                                     " loadouts=" + std::to_string(set ? set->Count() : 0) +
                                     " selected=" + std::to_string(server ? server->SelectedIndexShown() : 0));
                if (done) {
                    done(success, data);
                }
            });
        },
    };
}

void FormationsFeature::Initialize() {
    EvergreenLoadoutParamDataManager& table = EvergreenLoadoutParamDataManager::Instance();
    ParamsDataManager = &table;
    paramsTable_ = &table;
    // Assigned in place, so the member keeps its address. The loadout set and the controller both
    // receive that address below and see the same owned list and LoadFailed flag.
    FormationsOwned = FormationItemSet();
    auto set = std::make_unique<FormationLoadoutItemSet>(table);
    set->SetOwnedFormations(&FormationsOwned);
    auto server = std::make_unique<FormationServerController>(this, set.get(), &FormationsOwned);
    // Set before the controller is reachable from outside, so the first owned reply already finds
    // the hook.
    server->OnOwnedFormationsRead = [this] { OnOwnedFormationsRead(); };
    server_ = std::move(server);
    loadouts_ = std::move(set);
}

// Runs after each successful owned read. Without a default formation ID or loaded player data it
// returns and saves nothing.
void FormationsFeature::OnOwnedFormationsRead() {
    const auto defaultId = EvergreenLoadoutParamDataManager::Instance().DefaultFormationID();
    if (!defaultId || defaultId->empty()) {
        return;
    }
    PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!info || !info->SaveData.PlayerData) {
        return;
    }
    info->SaveData.PlayerData->SetFormationNotNew(*defaultId);
    info->SaveQF();
}

FormationsFeature* FormationsFeature::Instance() {
    return dynamic_cast<FormationsFeature*>(RegisteredLoadoutsFeature());
}

// Tests the cast result, so character loadouts registered under the same ID do not count as
// formations.
bool FormationsFeature::HasInstance() { return Instance() != nullptr; }

// ---- PVP teams ---------------------------------------------------------------------------------

namespace {

// Looks the feature up afresh on each call, so the result follows whichever feature is running.
// The pointer is for immediate use, as the feature owns the set.
const FormationLoadoutItemSet* RunningLoadouts() {
    auto* manager = GameFeatureManager::GetInstance(false, false);
    if (!manager || !manager->IsInitialized()) {
        return nullptr;
    }
    auto* feature = dynamic_cast<FormationsFeature*>(manager->GetFeature("character_loadouts"));
    return feature ? feature->FormationLoadouts() : nullptr;
}

} // namespace

void FormationsFeature::RegisterPVPLoadouts() {
    QFMultiplayerData::RegisterFormationLoadouts({
        .count =
            [] {
                const auto* loadouts = RunningLoadouts();
                return loadouts ? loadouts->Count() : 0;
            },
        .members = [](int index) -> std::vector<CharacterItemPtr> {
            const auto* loadouts = RunningLoadouts();
            // The range is checked before the cast to size_t, which would turn -1 into a huge
            // index. With 3 loadouts, 0 to 2 are valid and anything else gives an empty team.
            if (!loadouts || index < 0 || index >= loadouts->Count()) {
                return {};
            }
            std::vector<CharacterItemPtr> members = loadouts->Items()[std::size_t(index)].GetCharacterItems(true);
            // Empty slots are removed, so {A, null, B} becomes {A, B}: a position in the result is
            // not a formation slot.
            std::erase(members, nullptr);
            return members;
        },
    });
}

} // namespace Orv::GameFeatures
