// The trigger-script runner of a basketball match: an ability's effect scripts run one after
// the other, and the ability waits until each has reported done and the board has settled.
#include <any>
#include <exception>
#include <optional>
#include <typeinfo>
#include <vector>
#include <functional>
#include <memory>
#include <string>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/powers/GXPowerScript.h"
#include "collapse/powers/VRNTriggerScript.h"
#include "crew/boosts/BoostController.h"
#include "modes/basketball/hud/BattleHudCharacterTileScript.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "modes/basketball/hud/VRNMomentumBar.h"
#include "collapse/board/tables/GemType.h"
#include "engine/objects/Routine.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "teams/court/SportsAbilityData.h"
#include "modes/basketball/match/BattleGameVRN.h"

bool BattleGameVRN::IsAbilityLocked(GemType colour) {
    const GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance();
    // No colour is locked by a gem that locks none: every obstacle without an ability lock answers
    // None, and would otherwise lock whatever asks with None.
    if (!board || colour == GemType::None) {
        return false;
    }
    const GXProto::GemType boardColour = GXProto::GemTypeExtension::ToGXGemType(colour);
    for (const auto& block : board->blocks) {
        if (block && block->IsObstacleBlock() && block->GetAbilityLockedColor() == boardColour) {
            return true;
        }
    }
    return false;
}

Engine::Routine BattleGameVRN::UseAbilityTriggerScript(AbilityState* ability, const TriggerScriptData* extra,
                                                       std::function<void()> done) {
    const auto [source, type] = GetAbilitySource(ability);
    Engine::Ref<Engine::GameObject> sourceRef(source);
    const AbilityData* row = ability && ability->Item ? ability->Item->Form() : nullptr;
    const TriggerScriptData* own = row ? row->GetTriggerScriptData() : nullptr;
    for (const TriggerScriptData* data : {own, extra}) {
        if (!data) {
            continue;
        }
        auto waiting = std::make_shared<bool>(true);
        UseAbilityTriggerScript(ability, type, data, [waiting] { *waiting = false; }, sourceRef.Get());
        while (*waiting) {
            co_await Engine::NextFrame{};
        }
    }
    // A scoring opponent ability on its own possession places its owner's gems; a user ability
    // that scores nothing on the user's possession places the owner's defender's.
    const auto* sports = row ? dynamic_cast<const SportsAbilityData*>(row) : nullptr;
    const int points = sports ? sports->PointsValue : 0;
    PlayerState* owner = ability ? ability->OwnerPlayer() : nullptr;
    const OrvCore::PlayerType* side = owner ? &OrvCore::PlayerType::FromIndex(owner->GetPlayerIndex()) : nullptr;
    PlayerState* placer = nullptr;
    CharacterGemData::PlacementTrigger trigger = CharacterGemData::PlacementTrigger::None;
    if (side && side == currentTeam && points != 0 && side->Index() == 1) {
        placer = owner;
        trigger = CharacterGemData::PlacementTrigger::Success_Offense;
    } else if (side && side == currentTeam && points == 0 && side->Index() == 0) {
        placer = GetDefender(owner);
        trigger = CharacterGemData::PlacementTrigger::Success_Defense;
    }
    if (placer) {
        auto placing = std::make_shared<bool>(true);
        SpawnCharacterGem(placer, trigger, [placing] { *placing = false; });
        while (*placing) {
            co_await Engine::NextFrame{};
        }
    }
    // A character tile shows the charge and cooldown the ability left.
    if (BattleHudCharacterTileScript* tile = sourceRef ? sourceRef->GetComponent<BattleHudCharacterTileScript>() : nullptr) {
        tile->UpdateAbilityDisplay();
    }
    if (done) {
        done();
    }
}

bool BattleGameVRN::UseAbilityTriggerScript(AbilityState* ability, ScriptTriggerType triggerType,
                                            const TriggerScriptData* data, std::function<void()> done,
                                            Engine::GameObject* source) {
    if (!data && ability && ability->Item && ability->Item->Form()) {
        data = ability->Item->Form()->GetTriggerScriptData();
    }
    AbilityTriggerScript* script = ability && data ? ability->GetTriggerScript(data) : nullptr;
    if (!script) {
        if (data && !data->TriggerScript().empty() &&
            data->TriggerScript().find_first_not_of(" \t") != std::string::npos) {
            Engine::Debug::LogError("DATA ERROR: AbilityTriggerScript \"" + data->TriggerScript() +
                                    "\" not defined in code!");
        }
        if (done) {
            done();
        }
        return false;
    }
    StartRoutine(UseAbilityTriggerScriptAsync(script, ability, triggerType, data, source, std::move(done)));
    return true;
}

Engine::Routine BattleGameVRN::UseAbilityTriggerScriptAsync(AbilityTriggerScript* script, AbilityState* ability,
                                                            ScriptTriggerType triggerType, const TriggerScriptData* data,
                                                            Engine::GameObject* source, std::function<void()> done) {
    const AbilityData* row = ability->Item ? ability->Item->Form() : nullptr;
    // An active ability tells its instructions with its owner's buffs of the match.
    std::optional<std::string> instructions;
    if (triggerType == ScriptTriggerType::ActiveAbility && ability->Item) {
        const PlayerState* owner = ability->OwnerPlayer();
        const std::optional<std::vector<BuffData>> buffs =
            BoostController::Instance().GetCurrentBuffsInBattle(owner);
        instructions = ability->Item->GetParsedInstructions(buffs ? &*buffs : nullptr, ability);
    }
    waitingOnUseAbilityTriggerScript = true;
    AbilityTriggerScript::ParameterValues values =
        ability->BuildParameterValues(triggerType, data, nullptr, row ? std::optional<std::string>(row->Name()) : std::nullopt,
                                      instructions, [this] { UseAbilityTriggerScriptDone(); });
    return UseAbilityTriggerScriptAsync(script, std::move(values), std::move(done), source);
}

Engine::Routine BattleGameVRN::UseAbilityTriggerScriptAsync(AbilityTriggerScript* script,
                                                            AbilityTriggerScript::ParameterValues values,
                                                            std::function<void()> done, Engine::GameObject* source) {
    // A power script's targets are shown first: a flight from the ability's source to each target
    // gem, then the gem's mark, before the script acts on them.
    if (auto* power = dynamic_cast<GXPowerScript*>(script)) {
        const Engine::Vector3 start = source ? source->transform()->position() : Engine::Vector3{};
        co_await ShowScriptTargets(power, values, start);
    }
    // A board-damage script's hits are told once the board has settled.
    const auto* damage = dynamic_cast<const DamageGemsGXPowerScript*>(script);
    if (damage) {
        abilityDamageCells_.emplace();
    }
    try {
        script->TriggerWithCallback(values);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("ability trigger script TriggerWithCallback had an exception: ") + e.what());
        // It never reaches its done callback now.
        UseAbilityTriggerScriptDone();
    }
    while (true) {
        const GXProto::PZGame* board = CollapseGame();
        if (!waitingOnUseAbilityTriggerScript && (!board || board->IsReady()) && FlightsLanded()) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    if (damage) {
        LogAbilityDamage(values.abilityState, damage->scriptName);
    }
    // The marks the script left on its targets go before the ability goes on.
    if (GXProto::BattleVFXController::HasInstance()) {
        GXProto::BattleVFXController::Instance()->PreGlowGemsDestroyAll();
    }
    if (done) {
        done();
    }
}

void BattleGameVRN::LogAbilityDamage(const AbilityState* ability, const std::string& scriptName) {
    std::vector<std::string> cells = abilityDamageCells_.value_or(std::vector<std::string>());
    abilityDamageCells_.reset();
    const PlayerState* owner = ability ? ability->OwnerPlayer() : nullptr;
    std::string line = "basketball damage " +
                       (ability && ability->Item ? ability->Item->AbilityID : std::string("-")) + " " +
                       (ability && ability->Owner().Index() == 1 ? "opponent" : "user") + ":" +
                       std::to_string(owner ? GetTeammateIndex(owner) : -1) + " script=" + scriptName +
                       " destroyed=" + std::to_string(cells.size()) + " cells=";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        line += (i ? ";" : "") + cells[i];
    }
    Engine::Journey::Log(cells.empty() ? line + "-" : line);
}

namespace {

// What a power script's target stands for on screen: a board cell (a block stands for its cell),
// or a HUD object (the team powers aim at the user's ability tiles).
Engine::Transform* TargetTransform(const std::any& target) {
    if (GXProto::PZGameGridCell* const* cell = std::any_cast<GXProto::PZGameGridCell*>(&target)) {
        return *cell ? (*cell)->transform() : nullptr;
    }
    if (GXProto::PZGameBlock* const* block = std::any_cast<GXProto::PZGameBlock*>(&target)) {
        return *block && (*block)->gridCell ? (*block)->gridCell->transform() : nullptr;
    }
    if (Engine::GameObject* const* object = std::any_cast<Engine::GameObject*>(&target)) {
        return *object ? (*object)->transform() : nullptr;
    }
    return nullptr;
}

} // namespace

Engine::Routine BattleGameVRN::ShowScriptTargets(GXPowerScript* script, AbilityTriggerScript::ParameterValues& values,
                                                 Engine::Vector3 start) {
    GXPowerScript::Targets targets;
    try {
        targets = script->GetTargets(values);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("ability trigger script GetTargets had an exception: ") + e.what());
        co_return;
    }
    if (targets.empty()) {
        co_return;
    }
    if (BattleHudControllerVRN::HasInstance()) {
        BattleHudControllerVRN::Instance()->ShowUserActiveTurn(true);
    }
    // A large group's flights share about a second.
    const float delay = targets.size() <= 3 ? 0.35f : 1.0f / float(targets.size());
    if (GXProto::BattleVFXController::HasInstance()) {
        GXProto::BattleVFXController::Instance()->PreGlowGemsDestroyAll();
    }
    // A colour-converting script marks its targets in the colour they become.
    const bool colorConvert = std::string(typeid(*script).name()).find("ConvertColor") != std::string::npos;
    GXProto::GemType targetGemType = GXProto::GemType::White;
    if (colorConvert) {
        try {
            targetGemType = GXPowerScript::ParamObjectToEnum<GXProto::GemType>(values.maxVals[1]);
        } catch (const std::exception&) {
            targetGemType = GXProto::GemType::White;
        }
    }
    const ::GemType tint = colorConvert ? GXProto::GemTypeExtension::ToCoreGemType(targetGemType) : ::GemType::None;
    std::vector<Engine::Ref<Engine::Object>> shown;
    for (const std::any& target : targets) {
        Engine::Ref<Engine::Transform> at(TargetTransform(target));
        if (!at) {
            continue;
        }
        shown.emplace_back(at.Get());
        if (BattleHudVFXController::HasInstance()) {
            BattleHudVFXController::Instance()->GenericFlyFX(nullptr, start, at.Get(), tint, nullptr, nullptr);
        }
        if (delay > 0) {
            co_await Engine::WaitForSeconds{delay};
        }
        if (at && BattleHudVFXController::HasInstance()) {
            BattleHudVFXController::Instance()->AbilityGemTreatment(at->gameObject(), colorConvert, targetGemType);
        }
    }
    const Engine::RoutineHandle flights = WaitForFlyFX({});
    co_await flights;
    if (targets.size() == 1) {
        co_await Engine::WaitForSeconds{0.35f};
    }
    if (GXProto::BattleVFXController::HasInstance()) {
        GXProto::BattleVFXController::Instance()->EndofAbilityVFX(shown);
    }
}

// ---- momentum milestones -------------------------------------------------------------------------

MomentumMilestoneAbilityState::MomentumMilestoneAbilityState(const MomentumMilestoneData& milestone) : data(milestone) {
    Init(nullptr, std::make_shared<AbilityItem>(const_cast<PassiveAbilityData*>(data.passiveData), true, false), false);
}

std::unique_ptr<MomentumMilestoneAbilityState> MomentumMilestoneAbilityState::Create(const MomentumMilestoneData& milestone) {
    return std::make_unique<MomentumMilestoneAbilityState>(milestone);
}

bool MomentumMilestoneAbilityState::CanBeUsedDuringTeamsTurn(const OrvCore::PlayerType& team) const {
    switch (data.team) {
    case MomentumMilestoneData::TeamType::User: return team.Index() == 0;
    case MomentumMilestoneData::TeamType::Opponent: return team.Index() == 1;
    default: return true;
    }
}

bool BattleGameVRN::TryUseMomentumAbility(AbilityBattlePhase phase) {
    // Without momentum nothing of it is in play: the HUD hides the bar and its milestone tiles, and
    // a milestone with no threshold would otherwise fire every turn from a momentum that never moves.
    if (!UseMomentum()) {
        return false;
    }
    for (auto& state : MomentumAbilitySet) {
        const PassiveAbilityData* row = state->data.passiveData;
        if (state->IsUsedThisTurn || !state->CanBeUsedDuringTeamsTurn(*currentTeam) ||
            PlayerMomentum < state->percentNeeded() || !row || row->BattlePhase != phase) {
            continue;
        }
        state->IsUsedThisTurn = true;
        Engine::Journey::Log("basketball milestone " + state->data.passiveID);
        // Its tile on the momentum bar lights up and is where the script comes from.
        Engine::GameObject* source = nullptr;
        if (BattleHudControllerVRN* hud = BattleHudControllerVRN::HasInstance() ? BattleHudControllerVRN::Instance() : nullptr) {
            if (VRNMomentumMilestoneTile* tile = hud->momentumBar ? hud->momentumBar->GetMilestoneTile(state.get()) : nullptr) {
                tile->ShowUseEffect();
                source = tile->gameObject();
            }
        }
        usingAbilityState_ = state.get();
        SetGameState(GameState::ProcessingAbility);
        // Without a script the done callback has already moved the turn on.
        UseAbilityTriggerScript(state.get(), ScriptTriggerType::PassiveAbility, row->GetTriggerScriptData(),
                                [game = Engine::Ref<BattleGameVRN>(this)] {
                                    if (game) {
                                        game->OnMomentumAbilityTriggerScriptDone();
                                    }
                                },
                                source);
        return true;
    }
    return false;
}

void BattleGameVRN::OnMomentumAbilityTriggerScriptDone() {
    usingAbilityState_ = nullptr;
    SetGameState(GameState::PassiveAbilityTurnStart);
}
