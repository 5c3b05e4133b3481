/*
 * Plugs basketball into the shared game systems. Initialize tells the shared tables and
 * CharacterItem which basketball classes to create, registers the court rules, and makes this
 * object the source of the board's gem effect switch. That source is a file-level pointer which
 * the hook reads on each call, and the destructor takes both back. Other code reaches the feature
 * through Instance, which can return null.
 */
#include "modes/basketball/VarnelloPrototypeFeature.h"

#include "characters/visuals/costume/CharacterAccessoryDataManager.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "characters/visuals/packages/AnimationVariationDataManager.h"
#include "collapse/board/driver/PZGame.h"
#include "core/data/TableInstance.h"
#include "core/features/GameFeatureManager.h"
#include "teams/court/SportsCharacterItem.h"
#include "teams/court/SportsCharacterTeam.h"
#include "teams/court/SportsAbilityData.h"
#include "modes/basketball/data/SportsBattleParamsDataManager.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "server/HXSettings.h"
#include "modes/tips/PopupTipsDataManager.h"
#include "fightcard/formations/CourtCharacterRules.h"
#include "fightcard/formations/FormationLoadoutItem.h"

namespace Orv::GameFeatures {

namespace {
// The registered feature the board asks on every effect: a pointer read, not a feature lookup.
VarnelloPrototypeFeature* gemEffectsSource = nullptr;
} // namespace

VarnelloPrototypeFeature::~VarnelloPrototypeFeature() {
    // Only the currently registered feature clears the hook. If a second one has been initialized
    // since, destroying the first leaves the second's registration in place.
    if (gemEffectsSource == this) {
        gemEffectsSource = nullptr;
        GXProto::PZGame::gemEffectsAllowed = nullptr;
    }
}

bool VarnelloPrototypeFeature::IsFeatureActive() {
    return OrvCore::HXSettings::BASKETBALL_MATCH;
}

void VarnelloPrototypeFeature::Initialize() {
    // Other code finds basketball rows with dynamic_cast, as RowOf does in the player state. Rows
    // created as a different class would fail that cast and be passed over without an error.
    AbilityDataManager::Instance().SetTypeToInstantiate<SportsAbilityData>();
    TriggerScriptDataManager::Instance().SetTypeToInstantiate<SportsTriggerScriptData>();
    CharacterDataManager::Instance().SetTypeToInstantiate<SportsCharacterData>();
    SportsCharacterDataManager::Instance();
    SportsQuestDataManager::Instance();
    CharacterItem::SetTypeToInstantiate<SportsCharacterItem>();
    RegisterCourtRules();
    gemEffectsSource = this;
    // The lambda captures nothing and reads the pointer when called, so a change to AllowGemFX
    // takes effect at the next query. With no source it answers false.
    GXProto::PZGame::gemEffectsAllowed = [] { return gemEffectsSource && gemEffectsSource->AllowGemFX; };
}

std::vector<OrvCore::IDataManager*> VarnelloPrototypeFeature::GetDataManagers() {
    // These are addresses of singletons, so the caller must not delete them.
    return {&SportsBattleParamsDataManager::Instance(), &PrototypeParamsDataManager::Instance(),
            &AnimationVariationDataManager::Instance(), &CostumeDataManager::Instance(),
            &CharacterAccessoryDataManager::Instance(), &PopupTipsDataManager::Instance()};
}

const PrototypeParamsDataManager::ParamSet* VarnelloPrototypeFeature::GetParamSet() const {
    // Looked up on each call, so a changed paramSetType counts from the next call.
    return PrototypeParamsDataManager::Instance().GetParamSet(paramSetType);
}

VarnelloPrototypeFeature* VarnelloPrototypeFeature::Instance() {
    auto* manager = GameFeatureManager::HasInstance() ? GameFeatureManager::Instance() : nullptr;
    // Null as well when the manager has no feature under FEATURE_ID or one of another class, so
    // callers must test the result.
    if (!manager || !manager->IsInitialized()) {
        return nullptr;
    }
    return dynamic_cast<VarnelloPrototypeFeature*>(manager->GetFeature(FEATURE_ID));
}

void VarnelloPrototypeFeature::RegisterCourtRules() {
    // The formations judge characters by their basketball rows: a row of another mode plays on no
    // court.
    CourtCharacters::Register({
        [](const std::string& characterId) -> const CharacterData* {
            return SportsCharacterDataManager::Instance().GetData(characterId, true);
        },
        [](const CharacterData& row) { return dynamic_cast<const SportsCharacterData*>(&row) != nullptr; },
        [](const CharacterData& row, BasketballZoneEnum zone) {
            const auto* sports = dynamic_cast<const SportsCharacterData*>(&row);
            // A row of another kind passes the zone test; the kind test before it is what turns
            // such a row away. The efficiency function below gives it 0.
            return !sports || sports->IsAllowedInZone(zone);
        },
        [](const CharacterData& row, BasketballSubZoneEnum subZone) {
            const auto* sports = dynamic_cast<const SportsCharacterData*>(&row);
            return sports ? sports->GetZoneEfficiency(subZone) : 0;
        },
    });
    FormationLoadoutItemSet::RegisterTeamRating(SportsCharacterTeam::RateLoadout);
}

} // namespace Orv::GameFeatures
