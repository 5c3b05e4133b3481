/*
 * Holds one fighter during a match: health, stats, ability states, status effects, target and
 * computer-opponent settings. Init binds the fighter to a side and a character, builds the active
 * and passive ability states from the character's moves, passives and parts, ranks the active ones
 * and ends with InitStats, which fills health and stats and resets the abilities. Character data
 * is reached through BattleModelHooks, and a hook that is not set gives a neutral answer such as
 * 0, an empty list or an empty name. The ability states call back into this object for level
 * bonuses, so those links are released on a new Init and on destruction.
 */
#include "battle/model/PlayerState.h"

#include "battle/model/IAILevelData.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/BattlePlayerHooks.h"
#include "battle/BattleModelHooks.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/BattleRandom.h"
#include "battle/model/GameStateData.h"
#include "core/SceneFlowManager.h"
#include "core/features/FeatureGate.h"
#include "core/features/FeatureGateManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"

namespace {

constexpr GemType kAllGemTypes[] = {GemType::None,   GemType::Black, GemType::Red,
                                    GemType::Blue,   GemType::Green, GemType::Yellow,
                                    GemType::Purple, GemType::Loot,  GemType::Rainbow};

const GameStateData* MatchContext() {
    return BattlePlayerHooks::MatchState();
}

// The product in single precision, rounded up to a whole number.
int ScaledUp(float factor, int value) {
    // A factor of 1.5 on a value of 101 gives 151.5 and so 152; a positive factor therefore never
    // turns a positive value into 0.
    return static_cast<int>(std::ceil(factor * static_cast<float>(value)));
}

const AbilityData* RowOf(const AbilityState* state) {
    return state && state->Item ? state->Item->Form() : nullptr;
}

std::string PortraitName(const CharacterItem& c, BattleModelHooks::Portrait kind) {
    BattleModelHooks::EnsureInstalled();
    return BattleModelHooks::PortraitOf ? BattleModelHooks::PortraitOf(c, kind) : std::string();
}
std::string PortraitTexture(const CharacterItem& c) {
    return PortraitName(c, BattleModelHooks::Portrait::Plain);
}
std::string PortraitAbilityTexture(const CharacterItem& c) {
    return PortraitName(c, BattleModelHooks::Portrait::Ability);
}
std::string PortraitCriticalTexture(const CharacterItem& c) {
    return PortraitName(c, BattleModelHooks::Portrait::Critical);
}
std::string PortraitTextureAltCombinedODL(const CharacterItem& c) {
    return PortraitName(c, BattleModelHooks::Portrait::AltCombined);
}

int StatOf(const CharacterItem& c, int stat) {
    BattleModelHooks::EnsureInstalled();
    return BattleModelHooks::Stat ? BattleModelHooks::Stat(c, stat) : 0;
}

void SetCharacterHP(CharacterItem& c, int hp) {
    BattleModelHooks::EnsureInstalled();
    if (BattleModelHooks::SetCurrentHP) {
        BattleModelHooks::SetCurrentHP(c, hp);
    }
}

// The slot is taken by reference and tested only after EnsureInstalled, so a hook filled in by
// that call is already seen here. The shared empty list lets the function return a reference even
// when the hook is unset or gives null, and callers can loop over the result without a check.
template <class T>
const std::vector<std::shared_ptr<T>>& ListOf(
    const std::function<const std::vector<std::shared_ptr<T>>*(const CharacterItem&)>& slot, const CharacterItem& c) {
    static const std::vector<std::shared_ptr<T>> none;
    BattleModelHooks::EnsureInstalled();
    const std::vector<std::shared_ptr<T>>* list = slot ? slot(c) : nullptr;
    return list ? *list : none;
}

// What an ability state asks of its fighter, given to the ability model by the fighters (after
// every static initialisation). An answer someone cleared is given again by the next fighter.
void FillAbilityOwnerQueries() {
    // The lambdas capture nothing and receive the fighter as an argument, so one set serves all
    // fighters and does not depend on the lifetime of the one that installed it. An answer that is
    // already set is left alone.
    if (!AbilityOwnerQueries::ShouldSkipTurn) {
        AbilityOwnerQueries::ShouldSkipTurn = [](const PlayerState& p) { return p.ShouldSkipTurn(); };
    }
    if (!AbilityOwnerQueries::HasAbilityBlock) {
        AbilityOwnerQueries::HasAbilityBlock = [](const PlayerState& p) {
            return p.HasRecurringEffect(RecurringEffectInfo::Types::AbilityBlock);
        };
    }
    if (!AbilityOwnerQueries::AbilityDamageBoostPercent) {
        AbilityOwnerQueries::AbilityDamageBoostPercent = [](const PlayerState& p, GemType colour) {
            return float(p.CalculateDamageBoostPercent(colour, DamageBoostInfo::DamageType::Ability));
        };
    }
    if (!AbilityOwnerQueries::ActiveAbilities) {
        AbilityOwnerQueries::ActiveAbilities = [](const PlayerState& p) {
            std::vector<AbilityState*> set;
            // Empty slots go into the list as null, which keeps positions equal to the slot
            // numbers; users of the list have to expect nulls.
            for (const auto& state : p.AbilitySet) {
                set.push_back(state.get());
            }
            return set;
        };
    }
    if (!AbilityOwnerQueries::CurrentHP) {
        AbilityOwnerQueries::CurrentHP = [](const PlayerState& p) { return p.HP(); };
    }
}

} // namespace

// Gives each listed gem type a bonus of 0. GetAbilityLevelBonus also reads a missing entry as 0.
PlayerState::PlayerState() : statusEffects_(std::make_unique<StatusEffectOwner>()) {
    FillAbilityOwnerQueries();
    for (GemType gem : kAllGemTypes) {
        increasedAbilityLevels_[gem] = 0;
    }
}

PlayerState::~PlayerState() {
    ReleaseAbilityItems();
}

// Takes back the level-bonus callbacks that MakeState gave to the items of the active abilities.
// They capture this player, so an item that kept one after the player's end would call into a
// destroyed object. Passive states are not visited because they were made without a callback.
void PlayerState::ReleaseAbilityItems() {
    // The character's items stay after the match; their level bonus points at this player, unless
    // a newer fighter for the same character has already put its own there.
    for (const auto& state : AbilitySet) {
        if (state && state->Item) {
            state->Item->ReleaseAbilityLevelBonusCallback(this);
        }
    }
}

std::unique_ptr<PlayerState> PlayerState::Create(int allplayersindex) {
    auto state = std::make_unique<PlayerState>();
    state->allPlayersIndex_ = allplayersindex;
    return state;
}

// Shares one random stream between the player and its status effects. The player keeps only the
// pointer, so the stream has to outlive its use here.
void PlayerState::SetRulesRandom(Engine::RandomStream* rules) {
    rules_ = rules;
    statusEffects_->SetRulesRandom(rules);
}

// Builds the state for one ability item; a null item gives a null state, which callers may store
// as an empty slot. Only active abilities get the level-bonus callback and the lock check. The
// bonus is asked for through the callback rather than passed as a number, so later calls to
// IncreaseAbilityLevel can take effect.
std::unique_ptr<AbilityState> PlayerState::MakeState(const std::shared_ptr<AbilityItem>& item, bool active,
                                                     const IsAbilityLockedCallback& lock) {
    if (!item) {
        return nullptr;
    }
    if (!active) {
        return AbilityState::Create(this, item, false, nullptr, nullptr);
    }
    return AbilityState::Create(
        this, item, false, [this](GemType color) { return GetAbilityLevelBonus(color); }, lock);
}

void PlayerState::Init(const OrvCore::PlayerType& side, std::shared_ptr<CharacterItem> character,
                       IsAbilityLockedCallback isAbilityLockedCallback) {
    // Only the address is kept, and other methods compare it with the addresses of
    // PlayerType::User() and PlayerType::Opponent(). The side must therefore be one of those
    // shared objects, as a copy would match neither.
    type_ = &side;
    // Has to run before AbilitySet is cleared, because the items are found through the old states.
    ReleaseAbilityItems();
    character_ = std::move(character);
    AbilitySet.clear();
    PassiveAbilitySet.clear();
    if (!character_) {
        // A side without a character (a race missing its opponent) has no abilities or health.
        InitStats();
        return;
    }
    if (FeatureGateManager::IsFeatureActive(FeatureGate::first_playable)) {
        // Must come before the current health is read below, so that with this feature active
        // matchStartHP_ begins at the full health stat.
        SetCharacterHP(*character_, StatOf(*character_, 0));
    }
    BattleModelHooks::EnsureInstalled();
    matchStartHP_ = BattleModelHooks::CurrentHP ? BattleModelHooks::CurrentHP(*character_) : 0;
    const auto& moves = ListOf(BattleModelHooks::Moves, *character_);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        auto state = MakeState(moves[i], true, isAbilityLockedCallback);
        // The state remembers its move's position. Null states are stored too, so an AbilitySet
        // index is also the index in the character's move list, which IncreaseAbilityLevel(int,
        // int) and GetUseableAbilitySlot deal in.
        if (state) {
            state->Index = int(i);
        }
        AbilitySet.push_back(std::move(state));
    }
    CalcAbilityPriorityOrdinals();
    // A null passive leaves a null entry here, whereas the parts loop below skips effects without
    // an ability. Code that walks PassiveAbilitySet must test each entry.
    for (const auto& item : ListOf(BattleModelHooks::Passives, *character_)) {
        PassiveAbilitySet.push_back(MakeState(item, false, {}));
    }
    for (const auto& part : ListOf(BattleModelHooks::Parts, *character_)) {
        if (!part) {
            continue;
        }
        // A part's passive abilities fight at the part's level, as the part's own items (passive
        // states take no level bonus), so the part's texts can find their states by item.
        for (const WeaponEffectItem& effect : part->EffectItems) {
            if (effect.Ability) {
                PassiveAbilitySet.push_back(MakeState(effect.Ability, false, {}));
            }
        }
    }
    InitStats();
}

// Gives the health a fighter would start with, without building a PlayerState. It follows the
// steps of Init and InitStats up to the ApplyHealth hook, but leaves out the quest's loadout
// factor, which InitStats applies afterwards to some opponents.
int PlayerState::StartingHP(const OrvCore::PlayerType& side, const CharacterItem& character) {
    BattleModelHooks::EnsureInstalled();
    const int hp = FeatureGateManager::IsFeatureActive(FeatureGate::first_playable)
                       ? StatOf(character, 0)
                       // Reading the current health may only bring its regeneration stamp up to date.
                       : (BattleModelHooks::CurrentHP ? BattleModelHooks::CurrentHP(const_cast<CharacterItem&>(character))
                                                      : 0);
    return BattleModelHooks::ApplyHealth ? BattleModelHooks::ApplyHealth(side.Index(), hp, character) : hp;
}

// Fills health and stats from the character, starting from matchStartHP_ rather than from the
// character's present health. For an opponent it may then apply the quest's factors. It can be
// repeated for the same character, and each time the turn count, damage total and ability states
// start afresh.
void PlayerState::InitStats() {
    CharacterItem* c = character_.get();
    const int side = GetPlayerIndex();
    if (c) {
        BattleModelHooks::EnsureInstalled();
        // Current and maximum health pass through the same side-dependent adjustment; without the
        // hook both stay as they are.
        const auto health = [&](int hp) {
            return BattleModelHooks::ApplyHealth ? BattleModelHooks::ApplyHealth(side, hp, *c) : hp;
        };
        SetHP(health(matchStartHP_));
        SetMaxHP(health(StatOf(*c, 0)));
        // Starts at 1 because stat 0 is health, which is set through SetHP and SetMaxHP above.
        // Negative values are raised to 0.
        for (int s = 1; s < STAT_COUNT; ++s) {
            stats_[std::size_t(s)] = std::max(0, StatOf(*c, s));
        }
        const GameStateData* context = MatchContext();
        const QuestData* quest = context ? context->CurrentActiveQuest() : nullptr;
        // Factors apply only to the opponent side, outside PVP, and only when the quest has a
        // factor for stat 0. Once that holds, any other stat without a factor of its own uses 1
        // and stays unchanged.
        if (type_ == &OrvCore::PlayerType::Opponent() && context && !context->IsPVP() && quest &&
            PlayerStateHooks::QuestSetLoadoutStatFactor(*quest, 0)) {
            const auto factor = [quest](int stat) {
                return PlayerStateHooks::QuestSetLoadoutStatFactor(*quest, stat).value_or(1.0f);
            };
            const bool fightCard = context->IsFightCard();
            const bool feud = context->IsFactionFeud();
            // The mode decides what is scaled. A Fight Card scales current health but leaves the
            // maximum alone, a feud scales nothing, and other modes scale both. With a factor of
            // 1.5 and health 100 of 100, the three cases give 150 of 100, 100 of 100 and 150 of
            // 150 as the values passed on.
            if (fightCard) {
                SetHP(ScaledUp(factor(0), HP()));
            } else if (!feud) {
                SetHP(ScaledUp(factor(0), HP()));
                SetMaxHP(ScaledUp(factor(0), MaxHP()));
            }
            if (!feud) {
                for (int s = 1; s < STAT_COUNT; ++s) {
                    // Scales the value stored by the loop above, so that loop has to run first;
                    // otherwise a repeated InitStats would multiply already scaled stats.
                    SetStat(CharacterStat(s), ScaledUp(factor(s), stats_[std::size_t(s)]));
                }
            }
            // Writes the resulting health back to the character itself, except in a Fight Card,
            // where the character keeps its own value.
            if (!fightCard) {
                SetCharacterHP(*c, HP());
            }
        }
    } else {
        stats_.fill(0);
        maxHP_ = 0;
    }
    TurnCount = 0;
    cantLose = false;
    totalDamageDealt = 0;
    InitAbilityStats();
}

void PlayerState::InitAbilityStats() {
    for (auto* set : {&AbilitySet, &PassiveAbilitySet}) {
        for (const auto& state : *set) {
            if (state) {
                state->Reset();
            }
        }
    }
}

void PlayerState::UpdateAbilityMaxFillAmount() {
    for (auto* set : {&AbilitySet, &PassiveAbilitySet}) {
        for (const auto& state : *set) {
            if (state) {
                state->UpdateMaxFillAmount();
            }
        }
    }
}

// ---- stats and health ------------------------------------------------------------------------------

int PlayerState::GetStat(CharacterStat stat) const {
    const int i = int(stat);
    return i < 0 || i >= STAT_COUNT ? 0 : stats_[std::size_t(i)];
}

// Negative values are stored as 0 and a stat outside the table is ignored.
void PlayerState::SetStat(CharacterStat stat, int value) {
    const int i = int(stat);
    if (i >= 0 && i < STAT_COUNT) {
        stats_[std::size_t(i)] = std::max(0, value);
    }
}

CharacterStat PlayerState::GetCharacterStatForGemType(GemType gt) {
    BattleModelHooks::EnsureInstalled();
    return BattleModelHooks::StatForGemType ? BattleModelHooks::StatForGemType(gt) : CharacterStat::None;
}

// Pairs each stat from ATK to CHT with one gem colour. HP, None and Count have no colour and give
// GemType::None.
GemType PlayerState::GetGemTypeForCharacterStat(CharacterStat ws) {
    switch (ws) {
    case CharacterStat::ATK:
        return GemType::Black;
    case CharacterStat::PWR:
        return GemType::Red;
    case CharacterStat::AGI:
        return GemType::Blue;
    case CharacterStat::TEC:
        return GemType::Green;
    case CharacterStat::RES:
        return GemType::Yellow;
    case CharacterStat::CHT:
        return GemType::Purple;
    default:
        return GemType::None;
    }
}

// A coloured gem uses the stat the hook pairs it with. If the hook is unset the pairing is
// CharacterStat::None, which GetStat turns into 0. Loot counts as a fixed 1 and other uncoloured
// types as 0.
int PlayerState::GetStatForGemType(GemType gt) const {
    if (GemTypeExtensions::IsColoredGem(gt)) {
        return GetStat(GetCharacterStatForGemType(gt));
    }
    return gt == GemType::Loot ? 1 : 0;
}

// Health goes to 0 and the active abilities lose their charge, so a knocked-out fighter keeps no
// filled meter. Passive abilities are not touched.
void PlayerState::Eliminate() {
    SetHP(0);
    for (const auto& state : AbilitySet) {
        if (state) {
            state->SetAbilityMeter(0, false);
        }
    }
}

void PlayerState::Resurrect() {
    SetHP(MaxHP());
    // InitStats takes its starting health from here, so a later call also begins from full health
    // instead of the value from before the revival.
    matchStartHP_ = MaxHP();
}

// The order of the tests is the priority: a defeated fighter is Dead whatever its meters say, and
// a usable ability hides low health.
PlayerState::CharacterState PlayerState::GetCharacterState() const {
    if (Eliminated()) {
        return CharacterState::Dead;
    }
    if (HasUseableAbility()) {
        return CharacterState::Charged;
    }
    // The threshold is cut to a whole number before comparing. With a maximum of 99, a fifth is
    // 19.8 and becomes 19, so 18 health is Critical and 19 is still Normal.
    if (HP() < static_cast<int>(static_cast<float>(MaxHP()) * 0.2f)) {
        return CharacterState::Critical;
    }
    return CharacterState::Normal;
}

// Chooses the portrait by state. Dead has a fixed picture and needs no character; otherwise a
// missing character gives the bare prefix. Attack and Charged share the ability portrait.
std::string PlayerState::GetPortraitTexturePath(CharacterState state, bool tall, bool altCombined) const {
    (void)tall;
    const std::string prefix(PORTRAIT_PREFIX);
    std::string path;
    if (state == CharacterState::Dead) {
        return prefix + "Portrait_Character_Dead";
    }
    if (character_ && !altCombined) {
        switch (state) {
        case CharacterState::Normal:
            path = prefix + PortraitTexture(*character_);
            break;
        case CharacterState::Critical:
            path = prefix + PortraitCriticalTexture(*character_);
            break;
        case CharacterState::Attack:
        case CharacterState::Charged:
            path = prefix + PortraitAbilityTexture(*character_);
            break;
        default:
            break;
        }
    }
    // Reached for the combined portrait, for a missing character and for a state without a picture
    // of its own, which falls back to the plain portrait. The combined name is returned without
    // the prefix, unlike the others.
    if (path.empty() || altCombined) {
        if (!character_) {
            return prefix;
        }
        path =
            altCombined ? PortraitTextureAltCombinedODL(*character_) : prefix + PortraitTexture(*character_);
    }
    return path;
}

float PlayerState::CalcAverageDamagePerTurn() const {
    // Before the first counted turn the average is 0, which also avoids a division by zero.
    return TurnCount < 1 ? 0.0f : static_cast<float>(totalDamageDealt) / static_cast<float>(TurnCount);
}

// ---- abilities -------------------------------------------------------------------------------------

void PlayerState::CalcAbilityPriorityOrdinals() {
    const GameStateData* context = MatchContext();
    if (context && context->IsPVP()) {
        // In PVP the first three slots take fixed priorities. They are written to the items before
        // the sort, since the ranking below reads the priority from there.
        const std::array<int, 3> tray = PlayerStateHooks::PVPMoveTrayPriorities();
        for (std::size_t i = 0; i < tray.size() && i < AbilitySet.size(); ++i) {
            if (AbilitySet[i] && AbilitySet[i]->Item) {
                AbilitySet[i]->Item->AbilityPriority = tray[i];
            }
        }
    }
    // Empty slots take no rank.
    std::vector<AbilityState*> sorted;
    for (const auto& state : AbilitySet) {
        if (state && state->Item) {
            sorted.push_back(state.get());
        }
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const AbilityState* a, const AbilityState* b) { return a->CompareTo(*b) < 0; });
    int c = 1;
    // Walks from the end of the sorted list and raises the rank each time the priority changes
    // between two neighbours, so equal priorities share a rank. Read from the end, priorities 5, 5
    // and 3 get ranks 1, 1 and 2. A negative priority gets rank 1 and does not advance the
    // counter.
    for (std::size_t i = sorted.size(); i-- > 0;) {
        const int priority = sorted[i]->Item->AbilityPriority;
        if (i + 1 < sorted.size()) {
            const int previous = sorted[i + 1]->Item->AbilityPriority;
            if (previous >= 0 && priority >= 0 && previous != priority) {
                ++c;
            }
        }
        sorted[i]->AbilityPriorityOrdinal = priority < 0 ? 1 : c;
    }
}

bool PlayerState::HasUseableAbility() const {
    return std::any_of(AbilitySet.begin(), AbilitySet.end(),
                       [this](const auto& state) { return state && CanUseAbility(state.get()); });
}

std::vector<AbilityState*> PlayerState::GetUseableAbilitySlots() const {
    std::vector<AbilityState*> usable;
    for (const auto& state : AbilitySet) {
        if (state && CanUseAbility(state.get())) {
            usable.push_back(state.get());
        }
    }
    return usable;
}

// The null and row tests come first, so an ability without data is never asked whether it can be
// used. The meter alone is not enough: the ability must also suit the fighter's present position.
bool PlayerState::CanUseAbility(AbilityState* ability) const {
    return ability && RowOf(ability) && ability->CanBeUsed() && IsAbilityEligible(ability);
}

// While the fighter is pinned or in submission only defensive abilities count, and at other times
// only the others. An ability without a row is taken as non-defensive.
bool PlayerState::IsAbilityEligible(const AbilityState* ability) const {
    const AbilityData* row = RowOf(ability);
    const bool defensive = row && row->Defensive;
    // Never pinned nor in submission: only the non-defensive abilities are eligible.
    if (pinned() || inSubmission()) {
        return defensive;
    }
    return !defensive;
}

// Returns an AbilitySet index, or -1 when nothing can be used. Without prioritize it is the first
// usable slot; with it, the choice goes by the computer opponent's priorities and can involve a
// random draw.
int PlayerState::GetUseableAbilitySlot(bool prioritize) {
    std::vector<AbilityState*> usable = GetUseableAbilitySlots();
    if (usable.empty()) {
        return -1;
    }
    AbilityState* chosen = usable.front();
    if (prioritize) {
        // Refreshes the Priority values that the sort and the tie test below read, so it has to
        // come first.
        for (AbilityState* state : usable) {
            state->CacheAIAbilityPriority();
        }
        std::stable_sort(usable.begin(), usable.end(), [](const AbilityState* a, const AbilityState* b) {
            return CompareAbilityStates(a, b) < 0;
        });
        const int top = usable.front()->Priority;
        // Counts the candidates for the draw. Priorities 4, 4 and 2 give n = 2, a draw between the
        // first two. If the highest priority is negative, n stays at the full size and all usable
        // abilities take part.
        std::size_t n = usable.size();
        if (top >= 0) {
            n = 1;
            while (n < usable.size() && usable[n]->Priority == top) {
                ++n;
            }
        }
        // A single candidate is taken without calling the random generator, so the rules stream is
        // used only for a real choice.
        chosen = n <= 1 ? usable.front() : usable[std::size_t(BattleRandom::GetRandomIndex(rules_, int(n)))];
    }
    for (std::size_t i = 0; i < AbilitySet.size(); ++i) {
        if (AbilitySet[i].get() == chosen) {
            return int(i);
        }
    }
    return -1;
}

// Returns the first finisher in slot order. With readyOnly, one that cannot be used now is passed
// over and the search goes on to later slots.
AbilityState* PlayerState::GetFinisherAbility(bool readyOnly) const {
    for (const auto& state : AbilitySet) {
        if (state && state->IsFinisher() && (!readyOnly || CanUseAbility(state.get()))) {
            return state.get();
        }
    }
    return nullptr;
}

// Orders the higher priority first: 5 against 2 gives -1. Equal priorities give 0, and the stable
// sort then keeps them in slot order.
int PlayerState::CompareAbilityStates(const AbilityState* a1, const AbilityState* a2) {
    if (a1->Priority > a2->Priority) {
        return -1;
    }
    return a2->Priority > a1->Priority ? 1 : 0;
}

std::vector<AbilityState*> PlayerState::GetAbilitiesOfType(GemType gemType) const {
    std::vector<AbilityState*> found;
    for (const auto& state : AbilitySet) {
        // RowOf accepts null, so empty slots and states without an item simply fail the test.
        const AbilityData* row = RowOf(state.get());
        if (row && row->CostType() == gemType) {
            found.push_back(state.get());
        }
    }
    return found;
}

bool PlayerState::HasDefensiveAbility() const {
    return std::any_of(AbilitySet.begin(), AbilitySet.end(), [](const auto& state) {
        const AbilityData* row = RowOf(state.get());
        return row && row->Defensive;
    });
}

AbilityState* PlayerState::GetAbilityState(std::string_view abilityID) const {
    for (const auto& state : AbilitySet) {
        const AbilityData* row = RowOf(state.get());
        if (row && row->ID() == abilityID) {
            return state.get();
        }
    }
    return nullptr;
}

// If the same ability comes from both the character and a part, the character's own state is
// found, because Init adds those before the parts' states.
AbilityState* PlayerState::GetPassiveAbilityState(std::string_view abilityID) const {
    for (const auto& state : PassiveAbilitySet) {
        const AbilityData* row = RowOf(state.get());
        if (row && row->ID() == abilityID) {
            return state.get();
        }
    }
    return nullptr;
}

void PlayerState::IncrementAbilityChargedTurnCount() {
    for (const auto& state : AbilitySet) {
        if (state) {
            state->IncrementChargedTurnCount();
        }
    }
}

// ---- ability-level increases -------------------------------------------------------------------------

void PlayerState::IncreaseAbilityLevel(GemType color, int amount) {
    // Amounts add up over several calls until ClearIncreasedAbilityLevel sets the colour back to
    // 0.
    increasedAbilityLevels_[color] += amount;
}

// The index only serves to look up the move's cost colour. The increase is stored per colour, so
// it reaches every active ability of that colour, not just the one at the index. An index out of
// range or a move without a row changes nothing.
void PlayerState::IncreaseAbilityLevel(int abilityIndex, int amount) {
    if (!character_) {
        return;
    }
    const auto& moves = ListOf(BattleModelHooks::Moves, *character_);
    if (abilityIndex < 0 || abilityIndex >= int(moves.size())) {
        return;
    }
    const auto& item = moves[std::size_t(abilityIndex)];
    const AbilityData* row = item ? item->Form() : nullptr;
    if (row) {
        IncreaseAbilityLevel(row->CostType(), amount);
    }
}

void PlayerState::ClearIncreasedAbilityLevel(GemType color) {
    increasedAbilityLevels_[color] = 0;
}

// The bonus counts only inside the battle scene. The items outlive the match and may be asked for
// their level elsewhere, where they must show it without the increase.
int PlayerState::GetAbilityLevelBonus(GemType color) const {
    if (!OrvCore::SceneFlowManager::HasInstance() ||
        !OrvCore::SceneFlowManager::Instance()->InBattleScene()) {
        return 0;
    }
    const auto at = increasedAbilityLevels_.find(color);
    return at == increasedAbilityLevels_.end() ? 0 : at->second;
}

// ---- status effects ----------------------------------------------------------------------------------

HealthEffectInfo* PlayerState::AddHealthEffect(int hp, int turnCount, bool isAreaOfEffect) {
    // An eliminated fighter receives no new effects, and the null result tells the caller so. The
    // recurring and targeting variants below keep the same rule, so their results need a null
    // check too.
    return Eliminated() ? nullptr : statusEffects_->AddHealthEffect(hp, turnCount, isAreaOfEffect);
}

RecurringEffectInfo* PlayerState::AddRecurringEffect(AbilityState* abilityState, int turnCount,
                                                     RecurringEffectInfo::Callback callback, std::any param,
                                                     RecurringEffectInfo::Types effectType,
                                                     bool ignoreWhenPinned, bool processNow,
                                                     bool addToExistingEffect) {
    if (Eliminated()) {
        return nullptr;
    }
    return statusEffects_->AddRecurringEffect(abilityState, turnCount, std::move(callback), std::move(param),
                                              effectType, ignoreWhenPinned, processNow, addToExistingEffect);
}

TargetingEffectInfo* PlayerState::AddTargetingEffect(TargetingEffectInfo::Types type, int turnCount,
                                                     int percentChance) {
    return Eliminated() ? nullptr : statusEffects_->AddTargetingEffect(type, turnCount, percentChance);
}

// ---- turns and targeting -----------------------------------------------------------------------------

bool PlayerState::CanTakeActiveTurn() const {
    // Empty slots hold no entry: a fighter of passives only has nothing to play.
    const auto present = [](const auto& state) { return state != nullptr; };
    // Only a fighter with passives and no active ability is ruled out here. One with neither kind
    // still passes on to the side test, which admits only the user's side.
    if (std::none_of(AbilitySet.begin(), AbilitySet.end(), present) &&
        std::any_of(PassiveAbilitySet.begin(), PassiveAbilitySet.end(), present)) {
        return false;
    }
    return type_ == &OrvCore::PlayerType::User();
}

void PlayerState::SetTargetCharacter(PlayerState* target, bool shouldLockTarget) {
    // A locking request cannot replace a target that is already locked. A request without a lock
    // is always carried out and also lifts an existing lock, since the flag is overwritten below.
    if (shouldLockTarget && isTargetLocked_) {
        return;
    }
    targetCharacter_ = target;
    isTargetLocked_ = shouldLockTarget;
}

// ---- computer opponent -------------------------------------------------------------------------------

int PlayerState::GetAILevel() const {
    BattleModelHooks::EnsureInstalled();
    return character_ && BattleModelHooks::AILevel ? BattleModelHooks::AILevel(*character_) : 0;
}

// Gives null for a negative level or when no lookup has been supplied. The getters below turn that
// into 0, so they work without a level table.
const IAILevelData* PlayerState::GetAILevelData() const {
    const int level = GetAILevel();
    return level < 0 || !AILevelDataLookup ? nullptr : AILevelDataLookup(level);
}

int PlayerState::GetAILookaheadLevel() const {
    const int level = GetAILevel();
    if (level < 0) {
        // A negative level carries the lookahead in itself, without a table row: the bitwise
        // complement maps -1 to 0, -2 to 1 and -4 to 3.
        return ~level;
    }
    const IAILevelData* row = GetAILevelData();
    return row ? row->GetLookaheadLevel() : 0;
}

int PlayerState::GetAIFiveMatchPriority() const {
    const IAILevelData* row = GetAILevelData();
    return row ? row->GetFiveMatchPriority() : 0;
}

int PlayerState::GetAIGemModifierPriority_AffectsSelf(GemModifier modifier) const {
    const IAILevelData* row = GetAILevelData();
    return row ? row->GetGemModifierPriority_AffectsSelf(modifier) : 0;
}

int PlayerState::GetAIGemModifierPriority_AffectsOpponent(GemModifier modifier) const {
    const IAILevelData* row = GetAILevelData();
    return row ? row->GetGemModifierPriority_AffectsOpponent(modifier) : 0;
}

float PlayerState::GetAITagHPThresholdPercent_Self() const {
    const IAILevelData* row = GetAILevelData();
    return row ? row->GetTagHPThresholdPercent_Self() : 0.0f;
}

float PlayerState::GetAITagHPThresholdPercent_Partner() const {
    const IAILevelData* row = GetAILevelData();
    return row ? row->GetTagHPThresholdPercent_Partner() : 0.0f;
}

float PlayerState::GetAIHighestDamageChancePercent() const {
    const IAILevelData* row = GetAILevelData();
    return row ? row->GetHighestDamageChancePercent() : 0.0f;
}
