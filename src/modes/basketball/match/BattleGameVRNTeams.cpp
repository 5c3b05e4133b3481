// The match's teams: their construction from the saved loadout and the quest, their boosts and
// ratings, the team accessors and the scores.
#include <cmath>
#include <functional>
#include <string>

#include "battle/abilities/ConsumableAbilityState.h"
#include "battle/effects/StatusEffectInfo.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "crew/boosts/BoostController.h"
#include "teams/LinkBonusController.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Math.h"
#include "engine/util/Text.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/formations/BasketballSubZone.h"
#include "modes/basketball/VarnelloPrototypeFeature.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "session/PlayerInfoScript.h"
#include "characters/model/QFOpponentData.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/loadouts/LoadoutsFeature.h"
#include "teams/QuestTeamMatchupFeature.h"
#include "teams/matchups/QuestTeamMatchupDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "fightcard/formations/FormationLoadoutItem.h"
#include "fightcard/loadouts/LoadoutParamsDataManager.h"

namespace {

// A null entry adds 0 but still counts in the divisor: 70, 75 and a null give 145 / 3, rounded to
// 48. An empty team rates 0, which avoids dividing by zero.
int RoundedAverage(const std::vector<std::unique_ptr<SportsPlayerState>>& players,
                   int (*value)(const SportsPlayerState&)) {
    if (players.empty()) {
        return 0;
    }
    float sum = 0;
    for (const auto& player : players) {
        sum += player ? float(value(*player)) : 0.0f;
    }
    return Engine::Mathf::RoundToInt(sum / float(players.size()));
}

// Null while there is no session object, so callers have to check it before reading any state.
PlayerInfoScript* Player() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
}

} // namespace

// ---- TeamInfo ------------------------------------------------------------------------------------

BattleGameVRN::TeamInfo::TeamInfo(std::string ownerName, const CharacterCategoryData* teamData,
                                  const OrvCore::PlayerType& side,
                                  const std::vector<std::shared_ptr<CharacterItem>>& characters,
                                  const FormationData* formation, const CostumeData* costume)
    : OwnerName(std::move(ownerName)), TeamData(teamData), Formation(formation), Costume(costume) {
    // The default costume comes from the team's category, so a team with neither costume nor
    // category keeps a null one. The user's team is built without a costume and takes this path.
    if (!Costume && TeamData) {
        Costume = CostumeDataManager::Instance().GetDefaultForTeam(TeamData->ID());
    }
    const FormationLayoutData* layout = Formation ? Formation->GetLayout() : nullptr;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // Slots are matched to characters by position. A character past the end of the layout, or
        // a team without a formation, gets no slot and plays for 2 points.
        const FormationSlotData* slot =
            layout && int(i) < layout->SlotCount() ? layout->GetSlot(int(i)) : nullptr;
        auto player = std::make_unique<SportsPlayerState>();
        // The user's meters stand still while a gem on the board locks their colour.
        PlayerState::IsAbilityLockedCallback locked;
        // The opponent's players get an empty callback, so the board's locks are not consulted for
        // them through it.
        if (side.Index() == 0) {
            locked = &BattleGameVRN::IsAbilityLocked;
        }
        player->Init(side, characters[i], slot ? slot->GetPointsValue() : 2, std::move(locked));
        player->formationSlot = slot;
        Players.push_back(std::move(player));
    }
}

int BattleGameVRN::TeamInfo::OffensiveStat() const {
    return RoundedAverage(Players, [](const SportsPlayerState& p) { return p.OffenseStats.rating; });
}

int BattleGameVRN::TeamInfo::DefensiveStat() const {
    return RoundedAverage(Players, [](const SportsPlayerState& p) { return p.DefenseStats.rating; });
}

int BattleGameVRN::TeamInfo::OverallRating() const {
    return RoundedAverage(Players, [](const SportsPlayerState& p) { return p.OverallRating; });
}

// An index of -1 means nobody is focused; the upper bound also covers an index beyond the team's
// players.
SportsPlayerState* BattleGameVRN::TeamInfo::FocusedTeammate() const {
    return FocusedTeammateIndex >= 0 && FocusedTeammateIndex < int(Players.size())
               ? Players[std::size_t(FocusedTeammateIndex)].get()
               : nullptr;
}

// The index is cleared first, so passing null or a player who is not in this team removes the
// focus instead of keeping the old one.
void BattleGameVRN::TeamInfo::SetFocusedTeammate(const PlayerState* player) {
    FocusedTeammateIndex = -1;
    for (std::size_t i = 0; i < Players.size(); ++i) {
        if (Players[i].get() == player) {
            FocusedTeammateIndex = int(i);
        }
    }
}

// Changes add up before they multiply, so two of 0.1 give 1.2 and not 1.21. A team average of 80
// with one change of 0.25 becomes 100; a momentum of 0.5 with a MomentumModifierMax of 1.2 then
// multiplies by 0.2 * 0.5 + 1, giving 110. Rounding comes last, on top of the rounding already
// done in the average.
int BattleGameVRN::TeamInfo::GetModifiedStat(bool offense, float momentum, float ignoreTime,
                                             const ParamSet* set) const {
    // The team's stat changes of this phase that are still running after ignoreTime seconds; one
    // that never runs out always counts.
    float multiplier = 1;
    for (const auto& effect : statusEffects.GetStatusEffects()) {
        const auto* change = dynamic_cast<const StatChangeStatusEffect*>(effect.get());
        if (change && change->isOffenseStat == offense &&
            (change->remainingDuration < 0 || change->remainingDuration > ignoreTime)) {
            multiplier += change->statChangePercent;
        }
    }
    float value = float(offense ? OffensiveStat() : DefensiveStat()) * multiplier;
    // Momentum close to zero, or no parameter set, leaves the value as the status effects made it.
    if (std::fabs(momentum) > Engine::Mathf::Epsilon && set) {
        const float p = momentum > 0 ? set->MomentumModifierMax : set->MomentumModifierMin;
        value *= (p - 1.0f) * momentum + 1.0f;
    }
    return Engine::Mathf::RoundToInt(value);
}

// A player without a character contributes an empty string, so that the groups stay aligned with
// the positions in Players.
FormationLoadoutItem BattleGameVRN::TeamInfo::GetLoadout() const {
    std::vector<std::string> groups;
    for (const auto& player : Players) {
        const auto& character = player ? player->Character() : nullptr;
        groups.push_back(character && character->Form ? character->Form->GroupID() : std::string());
    }
    FormationLoadoutItem loadout;
    loadout.Populate(groups, Formation ? Formation->ID() : std::string(), std::string());
    return loadout;
}

// Only a rise is booked to the period: going from 10 to 13 in period 2 adds 3 to the second entry,
// while a lower amount changes Score and leaves the period entries alone. The clamp books periods
// below 1 to the first entry and those above 5 to the fifth.
void BattleGameVRN::TeamInfo::SetScore(int amount, int gamePeriod) {
    ScoresPerGamePeriod[std::size_t(std::clamp(gamePeriod, 1, 5) - 1)] += std::max(0, amount - Score);
    Score = amount;
}

// Takes a difference, where SetScore takes the new total; the amount goes unchanged into both the
// period entry and Score.
void BattleGameVRN::TeamInfo::AddScore(int amount, int gamePeriod) {
    ScoresPerGamePeriod[std::size_t(std::clamp(gamePeriod, 1, 5) - 1)] += amount;
    Score += amount;
}

// ---- building the teams --------------------------------------------------------------------------

void BattleGameVRN::InitializeTeams() {
    // Without a session both teams stay unbuilt, which is why the accessors below test TeamExists
    // before they touch a team.
    PlayerInfoScript* info = Player();
    if (!info) {
        return;
    }
    GameStateData& state = info->StateData;
    // The cast gives null for a missing quest or one of another kind, so the quest is tested
    // before each use below.
    const auto* quest = dynamic_cast<const SportsQuestData*>(state.CurrentActiveQuest());
    const QFPlayerData* saved = info->SaveData.PlayerData.get();

    // The user's team: the characters the match was started with, as the player owns them, in
    // the selected loadout's formation.
    // In battle a fight card's team is the lineup it brought, however many that is.
    const int size = quest ? quest->GetXvYMatchType(true).playerTeamSize : GameStateData::TEAM_SLOTS;
    std::vector<std::shared_ptr<CharacterItem>> mine;
    for (int i = 0; i < size; ++i) {
        const auto& given = i < int(state.PlayerCharacters.size()) ? state.PlayerCharacters[std::size_t(i)] : nullptr;
        // The character is looked up again by ID in the save, so the match plays with the owned
        // item and not with the one in the match state.
        auto owned = given && given->Form ? info->SaveData.ResourceData.GetCharacter(given->Form->ID()) : nullptr;
        if (!owned) {
            Engine::Debug::LogError(Engine::Format("Not enough WrestlerItems. team: {0}, char: {1}", 0, i));
            // Stopping at the first gap leaves a shorter team without null entries, so the
            // positions that pick formation slots stay contiguous.
            break;
        }
        mine.push_back(owned);
    }
    const CharacterCategoryData* myTeam = saved ? saved->FavoriteCharacterCategory() : nullptr;
    std::string myName = saved ? saved->PlayerName : std::string();
    // A saved name that is empty or merely repeats the player's ID is replaced by the favorite
    // team's name, if there is a team.
    if (saved && (myName.empty() || myName == saved->ID) && myTeam) {
        myName = myTeam->Name();
    }
    // Stays null if the feature, its loadouts or a selection is missing; the team is then built
    // without slots.
    const FormationData* myFormation = nullptr;
    if (auto* formations = Orv::GameFeatures::FormationsFeature::Instance()) {
        if (auto* loadouts = formations->FormationLoadouts()) {
            if (const FormationLoadoutItem* selected = loadouts->SelectedLoadoutItem()) {
                myFormation = selected->GetFormationData();
            }
        }
    }
    Teams[0] = std::make_unique<TeamInfo>(myName, myTeam, OrvCore::PlayerType::User(), mine, myFormation, nullptr);

    // The opponent: the season schedule's team of the quest's game with its loadout, else the
    // quest's team, its set loadouts, formation and costume; at the quest's rating overrides.
    HomeTeam = &OrvCore::PlayerType::User();
    const QuestTeamLoadoutData* scheduled = nullptr;
    const CharacterCategoryData* scheduledTeam = nullptr;
    // The schedule is consulted in PVE alone. In other modes, or when no matchup is found, the
    // user stays the home team.
    if (quest && Orv::GameFeatures::QuestTeamMatchupFeature::HasInstance() &&
        state.GetMatchMode() == MatchMode::PVE) {
        const auto matchup = QuestTeamMatchupDataManager::Instance().GetPlayerMatchup(*quest, std::string());
        if (matchup && matchup->opponent()) {
            scheduledTeam = matchup->opponent()->GetTeam();
            scheduled = matchup->opponent()->GetLoadout();
            HomeTeam = matchup->isPlayerHomeTeam() ? &OrvCore::PlayerType::User() : &OrvCore::PlayerType::Opponent();
        } else {
            // This is logged but does not stop the match: the branch for other opponents below
            // falls back to the quest's own team and characters.
            Engine::Debug::LogError("DATA ERROR: quest matchups team not found for quest '" + quest->ID() + "'");
        }
    }
    std::vector<std::shared_ptr<CharacterItem>> theirs;
    const CharacterCategoryData* theirTeam = nullptr;
    std::string theirName;
    const FormationData* theirFormation = nullptr;
    const CostumeData* theirCostume = nullptr;
    const MatchMode mode = state.GetMatchMode();
    if (mode == MatchMode::PVP || mode == MatchMode::FF) {
        // A PVP or feud rival brings its own team of five, named after its player in PVP.
        theirTeam = state.OpponentFavoriteCharacterCategory;
        theirs.assign(state.OpponentCharacters.begin(), state.OpponentCharacters.end());
        theirFormation = state.OpponentFormation;
        theirCostume = state.OpponentCostume;
        theirName = theirTeam ? theirTeam->Name() : std::string();
        const QFOpponentData* rival = state.PVPOpponent.get();
        // The rival's own name replaces the team name only if it is more than blanks and differs
        // from the rival's ID.
        if (mode == MatchMode::PVP && rival && !Engine::Trim(rival->playerName).empty() &&
            rival->playerName != rival->ID) {
            theirName = rival->playerName;
        }
    } else {
        // Team and loadout fall back separately, so a scheduled opponent without a loadout keeps
        // its team while the characters come from the quest.
        theirTeam = scheduledTeam ? scheduledTeam : (quest ? quest->TeamData() : nullptr);
        if (scheduled) {
            theirs = scheduled->GetCharacterItems();
        } else if (quest) {
            // The current wave's characters come first; the quest's set loadouts are used when
            // there is no wave or it is empty.
            if (auto wave = state.GetCurrentWaveCharacters(-1, false)) {
                theirs = *wave;
            }
            if (theirs.empty()) {
                theirs = quest->CreateCharactersFromSetLoadouts();
            }
        }
        if (quest) {
            // Runs after the characters are chosen, so the overrides apply to a scheduled lineup
            // as well as to the quest's own.
            quest->ApplyOverallRatingOverrides(theirs);
        }
        theirFormation = scheduled ? scheduled->Formation() : nullptr;
        theirCostume = scheduled ? scheduled->Costume() : nullptr;
        // Formation and costume are filled in one by one: a scheduled loadout that has a formation
        // but no costume keeps the former and takes the quest's costume.
        if (!theirFormation && quest) {
            theirFormation = quest->Formation();
        }
        if (!theirCostume && quest) {
            theirCostume = quest->Costume();
        }
        theirName = theirTeam ? theirTeam->Name() : std::string();
    }
    const ParamSet* set = GetParamSet();
    std::vector<std::shared_ptr<CharacterItem>> opponents;
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        // As with the user's team, the first null character ends the lineup, and those after it
        // are dropped.
        if (!theirs[i]) {
            Engine::Debug::LogError(Engine::Format("Not enough WrestlerItems. team: {0}, char: {1}", 1, int(i)));
            break;
        }
        // The items are shared, so this changes the characters themselves; in PVP and FF they are
        // the same objects that the match state holds. Without a parameter set the abilities are
        // cleared too. It has to come before the team is built, since the players are initialised
        // from these items.
        if (set && set->UseOpponentActiveAbilities) {
            theirs[i]->UseAlternateAbilities();
        } else {
            theirs[i]->AbilitySet.clear();
        }
        opponents.push_back(theirs[i]);
    }
    Teams[1] = std::make_unique<TeamInfo>(theirName, theirTeam, OrvCore::PlayerType::Opponent(), opponents,
                                          theirFormation, theirCostume);

    const auto feature = Orv::GameFeatures::VarnelloPrototypeFeature::Instance();
    Engine::Journey::Log("basketball start " + (quest ? quest->ID() : std::string("none")) + " set=" +
                         (feature ? Engine::EnumToString(feature->paramSetType) : std::string("none")) +
                         " home=" + (HomeTeam == &OrvCore::PlayerType::User() ? "user" : "opponent") +
                         " user=" + (myTeam ? myTeam->ID() : std::string("none")) +
                         " opponent=" + (theirTeam ? theirTeam->ID() : std::string("none")));
}

// Both sides are checked before returning, so two empty teams give two log lines. A team that was
// not built counts as size 0 and fails as well.
bool BattleGameVRN::TeamsHaveDefenders() const {
    bool ok = true;
    for (int side = 0; side < 2; ++side) {
        if (GetTeamSize(side) < 1) {
            Engine::Debug::LogError(std::string("DATA ERROR: the ") + (side == 0 ? "user" : "opponent") +
                                    " team has no players, so the other team's players have no defender");
            ok = false;
        }
    }
    return ok;
}

// Expects InitializeTeams to have run. The fight, link and formation boosts are handed to the
// controller first, and the players' sports stats are initialised after that, so this order should
// be kept.
void BattleGameVRN::InitializeBoosts() {
    PlayerInfoScript* info = Player();
    const MatchMode mode = info ? info->StateData.GetMatchMode() : MatchMode::PVE;
    std::vector<BoostController::Team> teams;
    for (const auto& team : Teams) {
        BoostController::Team list;
        if (team) {
            for (const auto& player : team->Players) {
                list.push_back(player->Character().get());
            }
        }
        // A missing team still adds an empty list, which keeps index 0 for the user and index 1
        // for the opponent.
        teams.push_back(list);
    }
    BoostController& boosts = BoostController::Instance();
    const auto [playerLink, opponentLink] = LinkBonusController::ActiveLinkBonuses();
    boosts.UpdateFightBoosts(mode, teams, playerLink, opponentLink);
    // The list holds pointers into this array, so the array has to live until AddExternalBoosts
    // has been given its boosts. Its fixed size means the addresses do not move while the list is
    // filled.
    std::optional<FormationLoadoutItem> loadouts[2];
    std::vector<const FormationLoadoutItem*> list;
    for (std::size_t i = 0; i < 2; ++i) {
        if (Teams[i] && Teams[i]->Formation) {
            loadouts[i] = Teams[i]->GetLoadout();
        }
        // A team without a formation is passed as null to keep its place in the list; when neither
        // side has one, the formation step is skipped.
        list.push_back(loadouts[i] ? &*loadouts[i] : nullptr);
    }
    if (list[0] || list[1]) {
        // The two managers are different types, so both are cast to the shared interface for the
        // conditional to have a single type.
        const IFormationParamsDataManager& params =
            mode == MatchMode::PVE
                ? static_cast<const IFormationParamsDataManager&>(EvergreenLoadoutParamDataManager::Instance())
                : static_cast<const IFormationParamsDataManager&>(FightCardLoadoutParamDataManager::Instance());
        boosts.AddExternalBoosts(FormationLoadoutItem::GetTeamBoosts(list, params), true);
    }
    for (std::size_t side = 0; side < 2; ++side) {
        if (!Teams[side]) {
            continue;
        }
        for (std::size_t i = 0; i < Teams[side]->Players.size(); ++i) {
            SportsPlayerState& player = *Teams[side]->Players[i];
            // Must come before the log line below, which reports the player's OverallRating.
            player.InitSportsStats();
            const auto* slot = player.formationSlot;
            const auto& character = player.Character();
            Engine::Journey::Log(
                std::string("basketball player ") + (side == 0 ? "user:" : "opponent:") + std::to_string(i) + " " +
                (character && character->Form ? character->Form->ID() : std::string("none")) + " slot=" +
                (slot ? std::string(BasketballSubZoneEnumExtensions::kSubZoneNames[std::size_t(int(slot->SubZone()) + 1)].first)
                      : std::string("none")) +
                " pts=" + std::to_string(slot ? slot->GetPointsValue() : 2) +
                " ovr=" + std::to_string(player.OverallRating));
        }
    }
}

// Appends without clearing, so a second call would add the milestones again. Their order counts:
// TryUseMomentumAbility goes through the set from the front and uses the first one that qualifies.
void BattleGameVRN::InitializeMomentumAbilities() {
    if (const ParamSet* set = GetParamSet()) {
        for (const MomentumMilestoneData& milestone : set->MomentumMilestones) {
            MomentumAbilitySet.push_back(MomentumMilestoneAbilityState::Create(milestone));
        }
    }
}

void BattleGameVRN::InitializeConsumables() {
    const ParamSet* set = GetParamSet();
    if (!set) {
        return;
    }
    for (const std::string& id : set->ConsumableIDs) {
        const ConsumableData* row = ConsumableDataManager::Instance().GetData(id, true);
        // An unknown ID is logged and skipped, and the remaining consumables are still created.
        if (!row) {
            Engine::Debug::LogError("DATA ERROR: consumable ID not found: " + id);
            continue;
        }
        // The index passed is the number created so far, not the position in ConsumableIDs. If the
        // second of three IDs is unknown, the other two get 0 and 1 and match their places in
        // Consumables.
        if (auto state = ConsumableAbilityState::Create(row, 1, int(Consumables.size()))) {
            Consumables.push_back(std::move(state));
        }
    }
    // The HUD's flyout is filled with them and its use request bound to UseConsumable once the HUD
    // is set up for the match (BattleHudControllerVRN::InitializeFor, while the level loads).
}

// ---- accessors -----------------------------------------------------------------------------------

int BattleGameVRN::GetTeamSize(int team) const {
    return TeamExists(team) ? int(Teams[std::size_t(team)]->Players.size()) : 0;
}

// The range test comes first because a negative side would turn into a huge index when cast to
// size_t.
bool BattleGameVRN::TeamExists(int team) const {
    return team >= 0 && team < 2 && Teams[std::size_t(team)] != nullptr;
}

// The pointers are borrowed from the team and keep the order of Players; they must not outlive it.
std::vector<PlayerState*> BattleGameVRN::GetTeamPlayers(int team) const {
    std::vector<PlayerState*> players;
    if (TeamExists(team)) {
        for (const auto& player : Teams[std::size_t(team)]->Players) {
            players.push_back(player.get());
        }
    }
    return players;
}

// Any side or index out of range gives null, so callers can pass a computed index and test the
// result.
PlayerState* BattleGameVRN::GetTeammate(int team, int index) const {
    if (!TeamExists(team) || index < 0 || index >= GetTeamSize(team)) {
        return nullptr;
    }
    return Teams[std::size_t(team)]->Players[std::size_t(index)].get();
}

// Searches only the side that the player itself reports. The result is -1 for null or for a player
// not found there.
int BattleGameVRN::GetTeammateIndex(const PlayerState* player) const {
    if (!player) {
        return -1;
    }
    const int team = player->GetPlayerIndex();
    for (int i = 0; i < GetTeamSize(team); ++i) {
        if (GetTeammate(team, i) == player) {
            return i;
        }
    }
    return -1;
}

// Opponents are paired by position. Against a team of 3, an attacker at index 4 faces index 2, and
// one who is not found (-1) faces index 0.
PlayerState* BattleGameVRN::GetCurrentTarget(const PlayerState* attacker) const {
    if (!attacker) {
        return nullptr;
    }
    const int other = 1 - attacker->GetPlayerIndex();
    const int size = GetTeamSize(other);
    // This has to precede the clamp, whose upper bound would be -1 for an empty team, below its
    // lower bound of 0.
    if (size < 1) {
        return nullptr;
    }
    return GetTeammate(other, std::clamp(GetTeammateIndex(attacker), 0, size - 1));
}

// The first player stands for the whole team here, whoever is attacking; an empty or missing team
// gives null.
PlayerState* BattleGameVRN::GetTeamTarget(int attackingTeam) const {
    return GetTeammate(1 - attackingTeam, 0);
}

const CharacterCategoryData* BattleGameVRN::GetTeamData(int team) const {
    return TeamExists(team) ? Teams[std::size_t(team)]->TeamData : nullptr;
}

PlayerState* BattleGameVRN::GetFocusedTeammate(int team) const {
    return TeamExists(team) ? Teams[std::size_t(team)]->FocusedTeammate() : nullptr;
}

int BattleGameVRN::GetScore(const OrvCore::PlayerType& side) const {
    const TeamInfo* team = Team(side);
    return team ? team->Score : 0;
}

// The side with the ball is represented by its focused player, the other by the defender of that
// player. currentTeam is dereferenced without a test, so it must be set before this is called.
PlayerState* BattleGameVRN::GetActivePlayer(int team) const {
    if (team == currentTeam->Index()) {
        return GetFocusedTeammate(team);
    }
    return GetDefender(GetFocusedTeammate(1 - team));
}

// Sets the total without animation, unlike AddScore, and books a rise to the current GamePeriod.
void BattleGameVRN::SetScore(const OrvCore::PlayerType& side, int amount) {
    if (TeamInfo* team = Team(side)) {
        team->SetScore(amount, GamePeriod);
        UpdateScoreDisplay(side.Index(), false);
    }
}

void BattleGameVRN::AddScore(const OrvCore::PlayerType& side, int amount, PlayerState* scorer) {
    TeamInfo* team = Team(side);
    if (!team) {
        return;
    }
    team->AddScore(amount, GamePeriod);
    // During an ability the points are credited to the given scorer or else to the ability's
    // owner, and the method returns without updating the display. If there is no owner the cast
    // yields null, and the team's score rises without any player being credited.
    if (usingAbilityState_) {
        if (!scorer) {
            scorer = usingAbilityState_->OwnerPlayer();
        }
        if (auto* sports = dynamic_cast<SportsPlayerState*>(scorer)) {
            sports->PointsEarned += amount;
        }
        return;
    }
    UpdateScoreDisplay(side.Index(), true);
}

// The callback runs at once when there is no HUD, no such team or no animation, so a caller
// waiting on it is not held up. With animation it is handed to the highlight instead, and the
// early return keeps it from also being run here.
void BattleGameVRN::UpdateScoreDisplay(int side, bool animate, const std::function<void()>& done) {
    BattleHudControllerVRN* hud = BattleHudControllerVRN::HasInstance() ? BattleHudControllerVRN::Instance() : nullptr;
    if (hud && TeamExists(side)) {
        hud->UpdateScoreDisplay(side, Teams[std::size_t(side)]->Score, animate, {});
        if (animate) {
            hud->HighlightTeamScore(side, done);
            return;
        }
    }
    if (done) {
        done();
    }
}
