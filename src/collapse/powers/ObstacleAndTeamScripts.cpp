// Gems turned into obstacles one by one (the basketball match's character gems), and the two team
// powers that act on the players of a side rather than on the board.
#include <algorithm>
#include <any>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/board/ObstacleType.h"
#include "battle/effects/StatusEffectInfo.h"
#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "collapse/CollapseFeatureHooks.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "collapse/powers/ObstacleAndTeamScripts.h"
#include "collapse/powers/VRNTriggerScript.h"
#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Enum.h"
#include "engine/util/Log.h"

using GXProto::ObstacleType;
using GXProto::PZGameBlock;
using GXProto::PZGameBoard;
using GXProto::PZGameGridCell;

// Tries three readings in turn: a value already of the enum type, then an exact name, then a
// number. The out-parameter text is filled on every path, so the caller can still name the bad
// parameter when nothing comes back.
std::optional<ObstacleType> ConvertGemsToObstacles::ParseObstacle(const std::any& param, std::string& text) {
    if (const auto* type = std::any_cast<ObstacleType>(&param)) {
        text = Engine::EnumToString(*type);
        return *type;
    }
    text = ParamText(param);
    if (const std::optional<ObstacleType> named = Engine::ParseEnum<ObstacleType>(text)) {
        return *named;
    }
    char* end = nullptr;
    // strtol stops at the first character it can't use, so *end must be the terminator: "12"
    // passes and "12x" doesn't. An empty text would pass that test too, hence the separate check.
    // The range check comes before the cast, because long may be wider than int.
    const long number = std::strtol(text.c_str(), &end, 10);
    // Any whole number is a type; one the board has no template for fails at the template look-up,
    // which names it.
    if (!text.empty() && *end == '\0' && number >= long(INT_MIN) && number <= long(INT_MAX)) {
        return ObstacleType(int(number));
    }
    return std::nullopt;
}

// Candidates are the cells whose block is a colour gem that a colour match could destroy there, so
// gems the cell protects are not offered. Without a board the candidate list is simply empty. The
// first parameter's level value goes to the pick along with the list.
GXPowerScript::Targets ConvertGemsToObstacles::_GetTargets(ParameterValues& use) {
    std::vector<PZGameGridCell*> candidates;
    if (const PZGameBoard* board = PZGameBoard::Instance()) {
        for (const auto& ref : board->gridCells) {
            PZGameGridCell* cell = ref.Get();
            const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
            if (block && GXProto::GemTypeExtension::IsColoredGem(block->gemType) &&
                cell->AllowDestroyBlock(block, PZGameBlock::DestroyType::ColorMatch, block->gemType)) {
                candidates.push_back(cell);
            }
        }
    }
    return GXBoardScripts::AsTargets(GetTargetFromCandidates(use.vals[0], candidates));
}

// The second parameter carries two things: its minimum is the obstacle kind and its maximum the
// parameter text for the spawned block. The level values of the third and fourth are the
// multiplier and the decay rate. The work itself is left to ConvertCoroutine.
void ConvertGemsToObstacles::TriggerWithTargets(const Targets& targets, ParameterValues& use) {
    std::string text;
    const std::optional<ObstacleType> type = ParseObstacle(use.minVals[1], text);
    if (!type) {
        Engine::Debug::LogError(text + " is not a valid obstacle");
        return;
    }
    GXProto::SharedSpritesHolderGX* sprites =
        GXProto::SharedSpritesHolderGX::HasInstance() ? GXProto::SharedSpritesHolderGX::Instance() : nullptr;
    PZGameBlock* obstacleTemplate =
        *type != ObstacleType::None && sprites ? sprites->GetObstaclePrefab(*type) : nullptr;
    // Three cases end here: the kind None, no shared sprites holder, and a kind without a
    // template. Stopping now means no gem is removed before there is something to put in its
    // place.
    if (!obstacleTemplate) {
        Engine::Debug::LogError("missing obstacle prefab: " + Engine::EnumToString(*type));
        return;
    }
    // The callback is taken only once the kind and its template are known. From here on it has to
    // be run by this method or by the coroutine, whichever ends the use.
    std::function<void()> done = use.TakeCallback();
    Engine::Behaviour* runner = CoroutineRunner();
    // With nothing to run the coroutine on, no gem is converted, but the callback still runs so
    // that whoever waits for it can go on.
    if (!runner) {
        if (done) {
            done();
        }
        return;
    }
    // The initialisers follow the field order of Settings, so reordering its fields changes their
    // meaning. The multiplier is at least 1: a level value of 0 becomes 1, while 3 stays 3.
    Settings settings{*type, ParamText(use.maxVals[1]), std::max(1, use.vals[2]), use.vals[3], obstacleTemplate};
    runner->StartRoutine(ConvertCoroutine(targets, settings, std::move(done)));
}

// Targets, settings and callback are taken by value because the coroutine goes on after
// TriggerWithTargets has returned; references into that call would dangle at the first wait.
Engine::Routine ConvertGemsToObstacles::ConvertCoroutine(Targets targets, Settings settings, std::function<void()> done) {
    GXProto::BattleVFXController* effects =
        GXProto::BattleVFXController::HasInstance() ? GXProto::BattleVFXController::Instance() : nullptr;
    int k = 0;
    for (PZGameGridCell* cell : GXBoardScripts::CellsOf(targets)) {
        // The delay is looked up by the target's position in the list. The counter rises before
        // the checks below, so a skipped gem still uses up its position. Without the effects
        // controller the wait is zero seconds.
        const float wait = effects ? effects->ReturnConvertGemDelay(k) + effects->AbilityGemDestroyDelay : 0.0f;
        ++k;
        co_await Engine::WaitForSeconds{wait};
        // Board and block are read after the wait, not before it, since either may have changed
        // while the coroutine was suspended.
        PZGameBoard* board = PZGameBoard::Instance();
        PZGameBlock* block = cell->block.Get();
        // A gem a match took meanwhile (gone, or on its way out) is left to the match: an obstacle
        // dropped into its cell would stand where the board is about to drop or spawn.
        if (!board || !block || block->isBeingDestroyed || block->isDestroyed) {
            continue;
        }
        // The order matters: the board and the cell let go of the old gem before its object is
        // destroyed, and the cell is empty again by the time the obstacle is spawned into it.
        board->RemoveBlock(block);
        cell->SetBlock(nullptr);
        Engine::Object::Destroy(block->gameObject());
        board->SpawnBlock(cell->gridColumn, cell->gridRow, board->GetWorldBlockX(cell->gridColumn),
                          board->GetWorldBlockY(cell->gridRow), "", GXProto::GemType::Obstacle, false, settings.prefab,
                          settings.params, true, false);
        // The new block is read back from its cell. If the cell is still empty, this target is
        // given up and the loop moves on to the next.
        PZGameBlock* spawned = cell->block.Get();
        if (!spawned) {
            continue;
        }
        // A template need not be of the obstacle class, so kind and decay rate are set only where
        // the cast succeeds. The multiplier below goes on whatever block was spawned.
        if (auto* obstacle = dynamic_cast<GXProto::PZGameBlockObstacle*>(spawned)) {
            obstacle->obstacleType = settings.type;
            obstacle->decayRate = settings.decayRate;
        }
        spawned->SetGemModifier(GemModifier::Multiplier, std::any(settings.multiplier), std::any(), -1, true);
    }
    if (GXProto::PZGame::HasInstance()) {
        GXProto::PZGame::Instance()->UpdateMatchedGemIcons(false);
    }
    // The board is fetched afresh after the waits. The search for possible matches is awaited
    // before the callback, so the callback's code starts only when it has ended. This also happens
    // when no gem was converted.
    if (PZGameBoard* board = PZGameBoard::Instance()) {
        co_await board->AreThereAnyPotentialMatchesCoroutine(true, true, true, nullptr);
    }
    if (done) {
        done();
    }
}

namespace {

// The players of the match's first team: the team powers help it whichever side uses them.
std::vector<PlayerState*> FirstTeam() {
    // The hooks must be in place before teamPlayers is read. If that hook is still empty the team
    // is empty, and the powers built on it do nothing.
    CollapseFeatureHooks::EnsureInstalled();
    if (!CollapseFeatureHooks::teamPlayers) {
        return {};
    }
    return CollapseFeatureHooks::teamPlayers(OrvCore::PlayerType::FromIndex(0));
}

// The collapse colours of an ability's cost, colour by colour (a cost may name several).
GXProto::GemType CostColour(const AbilityState* ability) {
    if (!ability || !ability->Item || !ability->Item->Form()) {
        return GXProto::GemType::None;
    }
    const int cost = int(ability->Item->Form()->CostType());
    int colours = 0;
    // Walks the cost bit by bit and merges the translated colours. A cost of 5 has bits 1 and 4
    // set: both are translated, 2 is passed over, and the loop ends at 8. The test for bit > 0
    // ends it when the shift runs into the sign bit, which a cost using the highest positive bit
    // would otherwise allow.
    for (int bit = 1; bit <= cost && bit > 0; bit <<= 1) {
        if (cost & bit) {
            colours |= int(GXProto::GemTypeExtension::ToGXGemType(::GemType(bit)));
        }
    }
    return GXProto::GemType(colours);
}

// Null players and empty ability slots are skipped here, so visitors may use both pointers
// unchecked. The pointers are borrowed; the player's set keeps the abilities.
template <class Visit> void ForEachAbility(const std::vector<PlayerState*>& team, Visit&& visit) {
    for (PlayerState* player : team) {
        if (!player) {
            continue;
        }
        for (const auto& ability : player->AbilitySet) {
            if (ability) {
                visit(player, ability.get());
            }
        }
    }
}

// Expects a team from FirstTeam, whose call also installs the hooks used here. The filter runs
// first, so the source hook is asked only about abilities that are kept.
GXPowerScript::Targets Sources(const std::vector<PlayerState*>& team, const std::function<bool(AbilityState*)>& keep) {
    GXPowerScript::Targets targets;
    ForEachAbility(team, [&](PlayerState*, AbilityState* ability) {
        if (keep(ability) && CollapseFeatureHooks::abilitySource) {
            targets.emplace_back(CollapseFeatureHooks::abilitySource(ability));
        }
    });
    return targets;
}

// The single colour test of FillAbilityByColor, used for its targets and for the filling, so both
// choose the same abilities.
bool Matches(GXProto::GemType cost, GXProto::GemType colour) {
    return PZGameBlock::DoGemTypesMatch(cost, colour, PZGameBlock::BlockColorMatchType::MatchAny);
}

// Both directions of the phase conversion read this table. A phase without a row here is refused
// by ParsePhase and shown by PhaseName as its bare number.
constexpr std::pair<const char*, DamageBoostInfo::Phase> kPhases[] = {{"None", DamageBoostInfo::Phase::None},
                                                                      {"Offense", DamageBoostInfo::Phase::Offense},
                                                                      {"Defense", DamageBoostInfo::Phase::Defense},
                                                                      {"All", DamageBoostInfo::Phase::All}};

// A phase's exact name or number; empty is None, anything else a parameter error.
DamageBoostInfo::Phase ParsePhase(const std::string& text) {
    if (text.empty()) {
        return DamageBoostInfo::Phase::None;
    }
    // The comparison is exact, case and blanks included: "Offense" is found, while "offense" falls
    // through to the exception.
    for (const auto& [name, phase] : kPhases) {
        if (text == name || text == std::to_string(int(phase))) {
            return phase;
        }
    }
    throw std::invalid_argument("\"" + text + "\" names no phase");
}

std::string PhaseName(DamageBoostInfo::Phase phase) {
    for (const auto& [name, value] : kPhases) {
        if (value == phase) {
            return name;
        }
    }
    return std::to_string(int(phase));
}

// The targets serve only to say where the power points. The filling ignores them and walks the
// team again with the same colour test, so a change to one selection must be made in the other.
class FillAbilityByColor : public GXPowerScript {
protected:
    Targets _GetTargets(ParameterValues& use) override {
        const GXProto::GemType colour = ParamObjectToEnum<GXProto::GemType>(use.minVals[1]);
        return Sources(FirstTeam(), [colour](AbilityState* a) { return Matches(CostColour(a), colour); });
    }
    void TriggerWithTargets(const Targets&, ParameterValues& use) override {
        const GXProto::GemType colour = ParamObjectToEnum<GXProto::GemType>(use.minVals[1]);
        const int amount = use.vals[0];
        ForEachAbility(FirstTeam(), [&](PlayerState*, AbilityState* ability) {
            if (Matches(CostColour(ability), colour)) {
                ability->FillAbilityMeter(float(amount), true);
            }
        });
    }
};

// Targets are gathered per ability but the boost is added per player: someone with three abilities
// can give three targets and still gets one boost.
class GemDamageByColor : public GXPowerScript {
protected:
    Targets _GetTargets(ParameterValues&) override {
        Engine::Debug::LogError("GemDamageByColor  _GetTargets");
        return Sources(FirstTeam(), [](AbilityState*) { return true; });
    }
    void TriggerWithTargets(const Targets&, ParameterValues& use) override {
        Engine::Debug::LogError("GemDamageByColor  TriggerWithTargets");
        const int percent = use.vals[0];
        const int turns = use.vals[1];
        const GXProto::GemType colour = ParamObjectToEnum<GXProto::GemType>(use.minVals[2]);
        // Colour and phase share the third parameter, as its minimum and maximum. Parsing comes
        // before the loop, so an unknown phase throws before any player has been boosted.
        const DamageBoostInfo::Phase phase = ParsePhase(ParamText(use.maxVals[2]));
        Engine::Debug::LogError("GemDamageByColor  color=" + Engine::EnumToString(colour) +
                                " phase=" + PhaseName(phase));
        for (PlayerState* player : FirstTeam()) {
            if (player) {
                // The board's own colour bits: White and the power kinds have no classic colour.
                player->AddDamageBoost(colour, percent, turns, DamageBoostInfo::DamageType::Gem, phase);
            }
        }
    }
};

} // namespace

namespace GXBoardScripts {
// The two classes in the unnamed namespace can't be named from other source files, so this
// registration is their only way out.
void RegisterObstacleAndTeamScripts(std::vector<std::string>* names) {
    Add<ConvertGemsToObstacles>(names, "ConvertGemsToObstacles");
    Add<FillAbilityByColor>(names, "FillAbilityByColor");
    Add<GemDamageByColor>(names, "GemDamageByColor");
}
} // namespace GXBoardScripts
