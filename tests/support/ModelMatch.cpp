/*
 * Plays a match between two sides by turns, with rolls from one seeded random stream, and writes
 * what happens to a text log. Play repeats PlayTurn until a side is out or the turn limit is
 * reached; PlayTurn settles health effects, charges abilities, lets the standing fighters Act and
 * then processes their timed effects. Act runs the trigger script of a usable ability or deals a
 * plain hit. The scripts have no direct link to the match: they find it through the battle scene
 * registry, where the constructor puts it, and deal damage back through Hit.
 */
#include "ModelMatch.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/effects/StatusEffectDataManager.h"
#include "battle/model/BattleTargetingController.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "characters/CharacterItem.h"
#include "engine/objects/GameObject.h"

namespace Testing {

namespace {

constexpr const char* kScriptTable = "db_AbilityTriggerScript.json";

// The parts of a script's call every model script needs.
struct Call {
    AbilityState* state = nullptr;
    PlayerState* user = nullptr;
    PlayerState* target = nullptr;
    ModelMatch* match = nullptr;
    std::string row;
};

// Gathers what a script needs; each pointer may be null, so the scripts test what they use. The
// target is looked up only when both a match and a user are known, and that lookup may also change
// the user's stored target.
Call Read(const AbilityTriggerScript& script, const AbilityTriggerScript::ParameterValues& values) {
    Call call;
    call.state = values.abilityState;
    call.user = call.state ? call.state->OwnerPlayer() : nullptr;
    call.match = ModelMatch::Current();
    call.target = call.match && call.user ? call.match->GetCurrentTarget(call.user) : nullptr;
    call.row = script.triggerScriptData ? script.triggerScriptData->ID() : std::string();
    return call;
}

std::string MoveName(const AbilityState& state) {
    return state.Item ? state.Item->AbilityID : std::string("?");
}

// Deals the ability's boosted damage to the target, when it has any.
void Damage(const Call& call) {
    if (!call.state || !call.user || !call.target || !call.match) {
        return;
    }
    const int damage = call.state->CalcDamageBoosted(call.target, nullptr, -1.0f, nullptr);
    // Zero or negative damage is dropped here, so it neither reaches Hit nor leaves a log line.
    if (damage > 0) {
        call.match->Hit(*call.user, *call.target, damage, MoveName(*call.state));
    }
}

class ModelStrike : public AbilityTriggerScript {
public:
    void Trigger(ParameterValues& values) override { Damage(Read(*this, values)); }
};

class ModelBleed : public AbilityTriggerScript {
public:
    void Trigger(ParameterValues& values) override {
        const Call call = Read(*this, values);
        // The hit lands first, so a target it knocks out gets no bleed.
        Damage(call);
        if (call.target && !call.target->Eliminated() &&
            StatusEffectDataManager::CheckEffectNumbers(kScriptTable, call.row, "Bleed", values.vals[1], 0)) {
            // PlayTurn adds the sum of health effects to HP, so a loss must be negative: a value
            // of 30 in the row is passed as -30.
            call.target->AddHealthEffect(-values.vals[0], values.vals[1], false);
        }
    }
};

class ModelTaunt : public AbilityTriggerScript {
public:
    void Trigger(ParameterValues& values) override {
        const Call call = Read(*this, values);
        if (call.user && StatusEffectDataManager::CheckEffectNumbers(kScriptTable, call.row, "Taunt",
                                                                     values.vals[0], values.vals[1])) {
            // The effect goes on the fighter using the ability, not on its target.
            call.user->AddTargetingEffect(TargetingEffectInfo::Types::Taunt, values.vals[0], values.vals[1]);
        }
    }
};

class ModelStealth : public AbilityTriggerScript {
public:
    void Trigger(ParameterValues& values) override {
        const Call call = Read(*this, values);
        if (call.user && StatusEffectDataManager::CheckEffectNumbers(kScriptTable, call.row, "Stealth",
                                                                     values.vals[0], 0)) {
            call.user->AddTargetingEffect(TargetingEffectInfo::Types::Stealth, values.vals[0], 0);
        }
    }
};

class ModelShield : public AbilityTriggerScript {
public:
    void Trigger(ParameterValues& values) override {
        const Call call = Read(*this, values);
        if (call.user && StatusEffectDataManager::CheckEffectNumbers(kScriptTable, call.row, "Immunity",
                                                                     values.vals[0], 0)) {
            // The user comes from the state, so a non-null user here means the state is non-null
            // as well.
            call.user->AddRecurringEffect(call.state, values.vals[0], nullptr, {},
                                          RecurringEffectInfo::Types::Immunity, false, false, true);
        }
    }
};

class ModelFocus : public AbilityTriggerScript {
public:
    void Trigger(ParameterValues& values) override {
        const Call call = Read(*this, values);
        const AbilityData* row = call.state && call.state->Item ? call.state->Item->Form() : nullptr;
        if (call.user && row &&
            StatusEffectDataManager::CheckEffectNumbers(kScriptTable, call.row, "AbilityDamageBoost",
                                                        values.vals[1], 0)) {
            call.user->AddDamageBoost(GemType::Rainbow, values.vals[0], values.vals[1],
                                      DamageBoostInfo::DamageType::Ability, DamageBoostInfo::Phase::All);
        }
    }
};

} // namespace

// The match and its fighters draw from the same stream, so one roll added or removed anywhere
// shifts all the later ones for that seed.
ModelMatch::ModelMatch(int seed) : rules_(seed) {
    if (!BattleSceneRegistry::HasInstance()) {
        Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
    }
    // Creating the component may still leave no instance when there is no world to hold it.
    // Throwing here gives the reason, rather than a null registry in the next line.
    if (!BattleSceneRegistry::HasInstance()) {
        throw std::logic_error("a model match needs a test world for its battle scene registry");
    }
    BattleSceneRegistry::Instance()->Register(this);
}

ModelMatch::~ModelMatch() {
    // Another game may have been registered since; its entry must stay, so the slot is cleared
    // only if it still holds this match.
    if (BattleSceneRegistry::HasInstance() && BattleSceneRegistry::Instance()->BattleGame() == this) {
        BattleSceneRegistry::Instance()->Register(static_cast<IBattleGame*>(nullptr));
    }
}

// The names here and in UnregisterScripts must stay the same set, or a script would remain
// registered after the test.
void ModelMatch::RegisterScripts() {
    AbilityTriggerScriptRegistry::Register<ModelStrike>("ModelStrike");
    AbilityTriggerScriptRegistry::Register<ModelBleed>("ModelBleed");
    AbilityTriggerScriptRegistry::Register<ModelTaunt>("ModelTaunt");
    AbilityTriggerScriptRegistry::Register<ModelStealth>("ModelStealth");
    AbilityTriggerScriptRegistry::Register<ModelShield>("ModelShield");
    AbilityTriggerScriptRegistry::Register<ModelFocus>("ModelFocus");
}

void ModelMatch::UnregisterScripts() {
    for (const char* name :
         {"ModelStrike", "ModelBleed", "ModelTaunt", "ModelStealth", "ModelShield", "ModelFocus"}) {
        AbilityTriggerScriptRegistry::Unregister(name);
    }
}

ModelMatch* ModelMatch::Current() {
    IBattleGame* game =
        BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance()->BattleGame() : nullptr;
    // Gives null both when no game is registered and when the registered one is of another kind.
    return dynamic_cast<ModelMatch*>(game);
}

// The side must be 0 or 1, as it indexes the teams directly. The returned reference stays good
// while more fighters are added, because the team holds pointers and not the fighters themselves.
PlayerState& ModelMatch::AddFighter(int side, std::shared_ptr<CharacterItem> character) {
    // The index runs over both teams in order of adding: with two fighters on side 0 and one on
    // side 1, the next gets 3.
    auto fighter = PlayerState::Create(int(teams_[0].size() + teams_[1].size()));
    // Set before Init, so that a roll made there would already come from the match's stream.
    fighter->SetRulesRandom(&rules_);
    fighter->Init(OrvCore::PlayerType::FromIndex(side), std::move(character));
    teams_[side].push_back(std::move(fighter));
    return *teams_[side].back();
}

std::string ModelMatch::Name(const PlayerState& fighter) const {
    const std::string id = fighter.Character() ? fighter.Character()->ID : std::string("?");
    // Side, character ID and overall index: character "bolt" on side 1 with index 3 reads
    // "1:bolt#3". The index tells apart two fighters with the same character.
    return std::to_string(fighter.GetPlayerIndex()) + ":" + id + "#" +
           std::to_string(fighter.allPlayersIndex());
}

void ModelMatch::Hit(PlayerState& attacker, PlayerState& target, int damage, const std::string& what) {
    target.SetHP(target.HP() - damage);
    // The full damage is credited, even beyond what the target had left: 25 dealt to a target with
    // 10 HP adds 25.
    attacker.totalDamageDealt += damage;
    // The HP logged is read back from the target after the change, not worked out here.
    log.push_back("  " + Name(attacker) + " " + what + " " + Name(target) + " -" + std::to_string(damage) +
                  " hp " + std::to_string(target.HP()));
    if (target.Eliminated()) {
        target.Eliminate();
        log.push_back("  " + Name(target) + " is out");
    }
}

// One fighter's action; PlayTurn calls it only for a fighter still standing while neither side has
// lost.
void ModelMatch::Act(PlayerState& fighter) {
    if (fighter.ShouldSkipTurn()) {
        log.push_back("  " + Name(fighter) + " skips");
        return;
    }
    const int slot = fighter.GetUseableAbilitySlot(true);
    // Asked for even if an ability will be used, since the call also settles which target the
    // fighter has stored. Null means nobody can be targeted.
    PlayerState* target = GetCurrentTarget(&fighter);
    if (slot < 0) {
        // Division is in whole numbers: an attack of 42 hits for 10, and one of 3 gives 0, which
        // is raised to 1. Without a target the fighter does nothing and no line is logged.
        if (target) {
            // Nothing charged: a plain hit for a quarter of the attack stat.
            Hit(fighter, *target, std::max(1, fighter.GetStat(CharacterStat::ATK) / 4), "hits");
        }
        return;
    }
    AbilityState& state = *fighter.AbilitySet[std::size_t(slot)];
    log.push_back("  " + Name(fighter) + " uses " + MoveName(state) + " (priority " +
                  std::to_string(state.Priority) + ")");
    // Points at the ability only while its script and Use() run, and is cleared before the next
    // fighter acts.
    using_ = &state;
    const TriggerScriptData* row = state.Item ? state.Item->TriggerScriptRow() : nullptr;
    if (AbilityTriggerScript* script = state.GetTriggerScript()) {
        AbilityTriggerScript::ParameterValues values = state.BuildParameterValues(
            ScriptTriggerType::ActiveAbility, row, nullptr, std::nullopt, std::nullopt, {});
        script->TriggerWithCallback(values);
    }
    // Also reached when the ability has no script: it is then spent without an effect.
    state.Use();
    using_ = nullptr;
}

// Works in separate passes over the team, so every fighter's health effects are settled before
// anyone charges, and everyone has charged before the first one acts.
void ModelMatch::PlayTurn() {
    const int side = turn_->Index();
    log.push_back("turn " + std::to_string(turnNumber) + " side " + std::to_string(side));
    for (const auto& fighter : teams_[side]) {
        if (fighter->Eliminated()) {
            continue;
        }
        fighter->SetTurnPassedForHealthEffects();
        const auto health = fighter->CalculateHealthEffects();
        // Gains and losses are added up first: +20 and -30 become one change of -10, and a sum of
        // 0 touches neither HP nor log.
        const int total = std::accumulate(health.begin(), health.end(), 0,
                                          [](int sum, const auto& entry) { return sum + entry.second; });
        if (total != 0) {
            // Healing stops at the maximum: 95 of 100 HP with +20 gives 100, though the log still
            // shows the 20. There is no lower limit here.
            fighter->SetHP(std::min(fighter->MaxHP(), fighter->HP() + total));
            log.push_back("  " + Name(*fighter) + " effects " + std::to_string(total) + " hp " +
                          std::to_string(fighter->HP()));
            if (fighter->Eliminated()) {
                fighter->Eliminate();
                log.push_back("  " + Name(*fighter) + " is out");
            }
        }
    }
    for (const auto& fighter : teams_[side]) {
        if (fighter->Eliminated()) {
            continue;
        }
        for (const auto& state : fighter->AbilitySet) {
            if (state) {
                state->DecrementCooldown();
                // One draw for each filled slot of each standing fighter, so the number of
                // abilities and of survivors decides how far the stream moves each turn.
                state->FillAbilityMeter(float(rules_.Range(1, 4)), false);
            }
        }
        fighter->IncrementAbilityChargedTurnCount();
    }
    for (const auto& fighter : teams_[side]) {
        // Checked again before each fighter: one may have been knocked out earlier in this turn,
        // and once a side has lost the remaining fighters do not act.
        if (!fighter->Eliminated() && LosingSide() < 0) {
            Act(*fighter);
            ++fighter->TurnCount;
        }
    }
    // Both teams are processed every turn, fighters who are out included; the flag tells a fighter
    // whether the turn just played was its own side's.
    for (int s = 0; s < 2; ++s) {
        for (const auto& fighter : teams_[s]) {
            fighter->ProcessDamageBoostEffects(s == side);
            fighter->ProcessRecurringEffects(s == side);
            fighter->ProcessTargetingEffects(s == side);
        }
    }
    // Negating a player type gives a reference to the other side's, and the turn pointer moves
    // there.
    turn_ = &!*turn_;
    ++turnNumber;
}

// Returns the winning side, or -1 for a draw at the limit. A turn is one side's, so 10 turns give
// each side five. The limit is compared with the match's running count: calling Play(10) again
// after ten turns plays no more and just logs the result again.
int ModelMatch::Play(int maxTurns) {
    while (turnNumber < maxTurns && LosingSide() < 0) {
        PlayTurn();
    }
    const int loser = LosingSide();
    log.push_back(loser < 0 ? "draw" : "side " + std::to_string(1 - loser) + " wins");
    return loser < 0 ? -1 : 1 - loser;
}

int ModelMatch::LosingSide() const {
    for (int s = 0; s < 2; ++s) {
        // all_of is true for an empty range, so without this test a side with no fighters would
        // count as beaten. If both sides are out, side 0 is reported as the loser.
        if (!teams_[s].empty() &&
            std::all_of(teams_[s].begin(), teams_[s].end(), [](const auto& f) { return f->Eliminated(); })) {
            return s;
        }
    }
    return -1;
}

int ModelMatch::GetTeamSize(int teamIndex) const {
    return TeamExists(teamIndex) ? int(teams_[teamIndex].size()) : 0;
}

// The pointers are borrowed: the match keeps the fighters. An unknown team gives an empty list.
std::vector<PlayerState*> ModelMatch::GetTeamPlayers(int teamIndex) const {
    std::vector<PlayerState*> players;
    if (TeamExists(teamIndex)) {
        for (const auto& fighter : teams_[teamIndex]) {
            players.push_back(fighter.get());
        }
    }
    return players;
}

PlayerState* ModelMatch::GetTeammate(int teamIndex, int teammateIndex) const {
    if (!TeamExists(teamIndex) || teammateIndex < 0 || teammateIndex >= GetTeamSize(teamIndex)) {
        return nullptr;
    }
    return teams_[teamIndex][std::size_t(teammateIndex)].get();
}

// The place within the fighter's own team, not the overall index given by AddFighter; -1 for null
// or a fighter of neither team.
int ModelMatch::GetTeammateIndex(const PlayerState* player) const {
    for (const auto& team : teams_) {
        for (std::size_t i = 0; i < team.size(); ++i) {
            if (team[i].get() == player) {
                return int(i);
            }
        }
    }
    return -1;
}

std::vector<PlayerState*> ModelMatch::GetActivePlayers(int teamIndex) const {
    std::vector<PlayerState*> players = GetTeamPlayers(teamIndex);
    std::erase_if(players, [](const PlayerState* p) { return p->Eliminated(); });
    return players;
}

// Keeps the attacker's stored target for as long as it can be targeted, and otherwise takes the
// first fighter that can. The list is built anew on each call, so a target that has dropped out of
// it is replaced at the next one.
PlayerState* ModelMatch::GetCurrentTarget(const PlayerState* attacker) const {
    if (!attacker) {
        return nullptr;
    }
    const std::vector<PlayerState*> targetable =
        BattleTargetingController::GetTargetableCharacters(*this, 1 - attacker->GetPlayerIndex(), nullptr);
    PlayerState* held = attacker->targetCharacter();
    if (held && std::find(targetable.begin(), targetable.end(), held) != targetable.end()) {
        return held;
    }
    // When nobody can be targeted, null is stored too, which clears the old target.
    PlayerState* chosen = targetable.empty() ? nullptr : targetable.front();
    // The match remembers the pick for the attacker, as a driver does when the player taps.
    const_cast<PlayerState*>(attacker)->SetTargetCharacter(chosen, false);
    return chosen;
}

// Takes the first fighter that can be targeted and neither reads nor changes a stored target, so
// it may differ from what GetCurrentTarget gives a member of that team.
PlayerState* ModelMatch::GetTeamTarget(int attackerTeam) const {
    const std::vector<PlayerState*> targetable =
        BattleTargetingController::GetTargetableCharacters(*this, 1 - attackerTeam, nullptr);
    return targetable.empty() ? nullptr : targetable.front();
}

} // namespace Testing
