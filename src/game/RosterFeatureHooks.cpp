// The features that fill roster/'s slots; part of the composition root because it names them.
#include "roster/RosterFeatureHooks.h"

#include <utility>

#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "gear/parts/WeaponTileScript.h"
#include "modes/basketball/data/PrototypeParamsDataManager.h"
#include "modes/racing/RacingGameFeature.h"
#include "modes/racing/frontend/FrontEndRacingGameVehicle.h"
#include "modes/racing/frontend/RosterWorldViewZU.h"
#include "modes/racing/kart/CarODBManager.h"
#include "modes/racing/screens/KartStand.h"
#include "modes/racing/skills/RacingSkillScriptBase.h"
#include "roster/racers/RacingSkillsDataManager.h"
#include "teams/LinkInfoTileScript.h"
#include "teams/PreMatchUtils.h"
#include "teams/court/SportsAbilityData.h"
#include "teams/prematch/PreMatchCharacterTileScript.h"
#include "teams/prematch/PreMatchController.h"
#include "teams/prematch/PreMatchWeaponTileScript.h"
#include "teams/screens/TeamsController.h"
#include "ui/screens/UIManager.h"

namespace {

// Gives null while no UIManager exists, so a hook that goes through it can answer "nothing there"
// instead of asking for an instance too early.
UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}

} // namespace

// Fills each slot with a callable that captures nothing and finds its screen, manager or scene
// object only when called. Installing therefore needs none of them to exist yet, and a hook
// follows whichever instance is current at the time of the call. Most hooks turn a missing target
// into false, an empty optional or no action.
void RosterFeatureHooks::Install() {
    useOpponentActiveAbilities = [] {
        // Both the feature and its parameter set may be absent; either case reads as false, the
        // same answer as the flag being off.
        const auto* feature = Orv::GameFeatures::ZumbaloPrototypeFeature::Instance();
        const auto* params = feature ? feature->GetParamSet() : nullptr;
        return params && params->UseOpponentActiveAbilities;
    };
    // The racing mode's stand.
    standExists = [] { return CarODBManager::HasInstance(); };
    enterStand = [](const CharacterPtr& character, std::function<void(Engine::GameObject*)> loaded) {
        CarODBManager::Instance()->onEnterRoster(character, std::move(loaded));
    };
    exitStand = [] { CarODBManager::Instance()->onExitRoster(); };
    // Unlike exitStand, this looks for the manager first and does nothing when none is found, so
    // it can be called without asking standExists.
    exitFoundStand = [] {
        if (CarODBManager* cars = CarODBManager::FindInstance()) {
            cars->onExitRoster();
        }
    };
    // With no camera at the moment of the call the request is dropped, not remembered: a camera
    // that appears later keeps its own enabled state.
    enableStandCamera = [](bool enable) {
        if (Engine::Camera* camera = RosterWorldViewZU::_camera.Get()) {
            camera->SetEnabled(enable);
        }
    };
    standCameraDepth = RosterWorldViewZU::GetCameraDepth;
    setStandCameraDepth = RosterWorldViewZU::SetCameraDepth;
    standTurntable = [] { return RosterWorldViewZU::CarSpawnPoint.Get(); };
    playStandEffect = [](StandEffect effect) {
        // The two animations play on the loaded vehicle and the other effects on the particle
        // controller. This branch returns even when no vehicle is loaded, so an animation request
        // never reaches the switch below.
        if (effect == StandEffect::LevelUpAnimation || effect == StandEffect::EvoAnimation) {
            if (ZUProto::FrontEndRacingGameVehicle* vehicle = RosterWorldViewZU::loadedVehicleParent.Get()) {
                if (effect == StandEffect::LevelUpAnimation) {
                    vehicle->PlayeLevelUpAnimation();
                } else {
                    vehicle->PlayEvoAnimation();
                }
            }
            return;
        }
        // Looked up only after the animations are dealt with, so they play even where there is no
        // particle controller.
        KartStandParticleController* particles = KartStandParticleController::FindInstance();
        if (!particles) {
            return;
        }
        switch (effect) {
        case StandEffect::SpawnParticles:
            particles->PlaySpawnParticles();
            break;
        case StandEffect::EquipPartParticles:
            particles->PlayEquipPartParticles();
            break;
        case StandEffect::EquipStuffParticles:
            particles->PlayEquipStuffParticles();
            break;
        case StandEffect::LevelUpParticles:
            particles->PlayeLevelUpParticles();
            break;
        case StandEffect::EvoParticles:
            particles->PlayEvoParticles();
            break;
        case StandEffect::LevelUpStuffParticles:
            particles->PlayLevelUpStuffParticles();
            break;
        default:
            break;
        }
    };
    // The racing skills' scripts.
    makeSkillScript = [](const std::string& fullName, RacingSkillsData& row) {
        std::shared_ptr<RacingSkillScriptBase> script = RacingSkillScriptRegistry::Create(fullName);
        // An unknown name can leave the script null; Init is then skipped and the null goes back
        // to the caller, who has to check for it. Otherwise the script has its row before anyone
        // else sees it.
        if (script) {
            script->Init(row);
        }
        return script;
    };
    // The team screens.
    currentGameMode = PreMatchUtils::GetGameMode;
    preMatchOpen = [] {
        UIManager* screens = Screens();
        return screens && screens->GetScreen<PreMatchController>();
    };
    preMatchLineUp = []() -> std::optional<std::vector<CharacterPtr>> {
        UIManager* screens = Screens();
        const auto* preMatch = screens ? screens->TryGetScreen<PreMatchController>() : nullptr;
        // No open pre-match screen gives nullopt, while an open screen with no characters placed
        // gives an empty list. Callers can tell the two apart.
        if (!preMatch) {
            return std::nullopt;
        }
        std::vector<CharacterPtr> lineUp;
        // Tiles without a character are skipped, so positions close up: tiles holding A, nothing,
        // C give {A, C}, and an index into the result is not a tile index.
        for (const auto& tile : preMatch->playerCharacterTiles) {
            if (tile && tile->characterItem) {
                lineUp.push_back(tile->characterItem);
            }
        }
        return lineUp;
    };
    populateGridSelector = [](Engine::GameObject* selector, const std::shared_ptr<WeaponTileCell>& cell,
                              std::function<void(WeaponTileScript*)> tap) {
        // Needs both the tile script and the cell, since the weapon is read from the cell. If
        // either is missing, tap is dropped and the caller is not told.
        if (auto* tile = selector ? selector->GetComponent<PreMatchWeaponTileScript>() : nullptr;
            tile && cell) {
            tile->PopulateSelector(cell->weaponItem, std::move(tap), cell);
        }
    };
    setGridSelectorSelected = [](Engine::GameObject* selector, bool selected) {
        auto* tile = selector ? selector->GetComponent<PreMatchWeaponTileScript>() : nullptr;
        if (tile) {
            tile->SetSelected(selected);
        }
        // Reports whether the selector carries the tile script, not whether its selected state
        // changed.
        return tile != nullptr;
    };
    hideTeamsScrim = [] {
        UIManager* screens = Screens();
        if (auto* teams = screens ? screens->TryGetScreen<TeamsController>() : nullptr;
            teams && teams->IsBlackOutScrimVisible()) {
            teams->HideBlackOutScrim();
        }
    };
    // The string argument is ignored: the mark is made on the screen without saying which
    // character was upgraded. The search walks the whole screen list and stops at the first
    // TeamsController, so a second one further on would stay unmarked. False means that none was
    // found.
    tellTeamsCharacterUpgraded = [](const std::string&) {
        UIManager* screens = Screens();
        if (!screens) {
            return false;
        }
        for (UIScreen* screen : screens->ScreenList()) {
            if (auto* teams = dynamic_cast<TeamsController*>(screen)) {
                teams->MarkCharacterUpgraded();
                return true;
            }
        }
        return false;
    };
    pushNormalTeams = [](int startingIndex) { return TeamsController::PushNormalTeams(startingIndex); };
    populateLinkTile = [](ScrollerDataBase* record, Engine::GameObject* tile) {
        // The cast doubles as the type check: a null record or one of another kind gives null, and
        // the hook returns false with the tile untouched.
        auto* cell = dynamic_cast<LinksCell*>(record);
        auto* info = tile ? tile->GetComponentInChildren<LinkInfoTileScript>(true) : nullptr;
        if (!cell || !info) {
            return false;
        }
        info->Populate(cell->linkName, cell->linkDesc, cell->linkIconPath);
        return true;
    };
    // A row that is not SportsAbilityData gives nullopt rather than false, keeping "does not
    // apply" apart from "not defensive".
    moveIsDefensive = [](const AbilityData& row) -> std::optional<bool> {
        const auto* sports = dynamic_cast<const SportsAbilityData*>(&row);
        return sports ? std::optional<bool>(sports->IsDefensive) : std::nullopt;
    };
    // The player's faction and the PVP rewards.
    playerFaction = []() -> std::optional<Faction> {
        // Holding a shared_ptr of its own keeps the record alive while its name and ID are read,
        // even if the manager's pointer is replaced.
        const std::shared_ptr<AllianceData> faction = AllianceManager::Instance().PlayerAlliance;
        // A record alone is not enough: one whose hasRealAllianceName() is false counts as having
        // no faction.
        if (!faction || !faction->hasRealAllianceName()) {
            return std::nullopt;
        }
        return Faction{faction->ID, faction->Name};
    };
    milestoneFame = [](const PVPMilestoneEntry& milestone) { return milestone.FamePointRequired; };
    rewardLeague = [](const PVPLeaderboardEntry& reward) { return reward.LeaderboardID; };
}
