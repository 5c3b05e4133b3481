// Loadouts and formations as game features. Both serve the ID "character_loadouts": the
// formations variant with the gate "formations", the character loadouts with the gate
// "character_loadouts" (which wins when both gates are on). The formations variant's requests,
// messages and saved key use the prefix "formations".
#pragma once
#include <memory>

#include "core/features/FeatureGateManager.h"
#include "core/features/GameFeature.h"
#include "fightcard/loadouts/CharacterLoadoutItem.h"
#include "fightcard/formations/FormationLoadoutItem.h"
#include "fightcard/loadouts/LoadoutItemSet.h"
#include "fightcard/loadouts/LoadoutParamsDataManager.h"
#include "fightcard/loadouts/LoadoutServerController.h"

namespace Orv::GameFeatures {

class LoadoutsFeature : public GameFeature {
public:
    static constexpr const char* LABEL_SELECTED_LOADOUT_INDEX = "SelectedLoadoutIndex";

    std::string FeatureID() const override { return "character_loadouts"; }
    std::vector<OrvCore::IDataManager*> GetDataManagers() override;
    // The saved selected index, kept until the loadouts arrive and clamped to them then.
    void LoadClientPlayerData(const Engine::Json::Object& record) override;
    void SaveClientPlayerData(Engine::Json::Object& record) override;
    void Initialize() override;

    ILoadoutParamsDataManager* ParamsDataManager = nullptr;
    ILoadoutItemSet* Loadouts() const { return loadouts_.get(); }
    LoadoutServerController* Server() const { return server_.get(); }

protected:
    OrvCore::IDataManager* paramsTable_ = nullptr;
    std::unique_ptr<ILoadoutItemSet> loadouts_;
    std::unique_ptr<LoadoutServerController> server_;
};

class CharacterLoadoutsFeature : public LoadoutsFeature {
public:
    static constexpr const char* FEATURE_ID = "character_loadouts";

    bool IsFeatureActive() override { return FeatureGateManager::IsFeatureActive("character_loadouts"); }
    void Initialize() override;

    ICharacterLoadoutItemSet* CharacterLoadouts() const { return dynamic_cast<ICharacterLoadoutItemSet*>(Loadouts()); }
    CharacterLoadoutServerController* CharacterServer() const {
        return dynamic_cast<CharacterLoadoutServerController*>(Server());
    }

    // The registered "character_loadouts" feature when it is of this class (or a subclass).
    static CharacterLoadoutsFeature* Instance();
    static bool HasInstance();
};

class FormationsFeature : public CharacterLoadoutsFeature {
public:
    static constexpr const char* SUBCLASS_FEATURE_ID = "formations";

    bool IsFeatureActive() override { return FeatureGateManager::IsFeatureActive("formations"); }
    std::string PrefixString(std::string_view s) const override;
    std::vector<OrvCore::IDataManager*> GetDataManagers() override;
    // First the owned formations, then the loadouts, so that the loadouts are judged against them.
    std::vector<ServerLoadAction> GetServerLoadSteps() override;
    void Initialize() override;

    FormationItemSet FormationsOwned;
    FormationLoadoutItemSet* FormationLoadouts() const { return dynamic_cast<FormationLoadoutItemSet*>(Loadouts()); }
    FormationServerController* FormationServer() const { return dynamic_cast<FormationServerController*>(Server()); }

    static FormationsFeature* Instance();
    static bool HasInstance();

    // Lets the player's PVP teams, when they are formations, read the loadouts of the running
    // feature (none while the feature manager is not initialised or runs no formations).
    static void RegisterPVPLoadouts();

private:
    void OnOwnedFormationsRead();
};

} // namespace Orv::GameFeatures
