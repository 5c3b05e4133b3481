// The played turn of a basketball match: turn start, the board's moves, the values of destroyed
// gems flying into the action bar, the end of each move and the shot that ends the possession.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "battle/abilities/AbilityBoosts.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "collapse/board/blocks/GXGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "collapse/levelgame/BattleCounterIcon.h"
#include "collapse/levelgame/GXBattleEffect.h"
#include "collapse/levelgame/GemBombDistortVFX.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "modes/basketball/court/CrowdController.h"
#include "teams/court/SportsAbilityData.h"
#include "modes/basketball/data/SportsBattleParamsDataManager.h"
#include "teams/court/SportsCharacterData.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "modes/basketball/hud/AbilityPresentation.h"
#include "modes/basketball/hud/BattleHudActionBar.h"
#include "modes/basketball/hud/BattleHudCharacterTileScript.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/hud/PhaseShutters.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "modes/basketball/hud/VRNMomentumBar.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "modes/basketball/match/RandomizedAbilityState.h"
#include "session/PlayerInfoScript.h"
#include "modes/tips/PopupTipsController.h"
#include "session/tutorial/TutorialHooks.h"
#include "modes/tips/UIGeneralPopupTipScreen.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "ui/screens/UIManager.h"

namespace {

using GXProto::PZGame;

// A value in the journey's invariant form: at most three decimals, no trailing zeros.
std::string Number(float value) {
    // A fixed three decimals keeps the text the same for equal values. 2.5 becomes "2.500" and
    // then "2.5"; 10 becomes "10.000", and the zeros are stripped only as far as the point, so the
    // result is "10" and not "1".
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", double(value));
    std::string s(text);
    while (!s.empty() && s.back() == '0') {
        s.pop_back();
    }
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    // A small negative such as -0.0004 prints as "-0.000" and strips down to "-0"; it is written
    // as "0" so that the sign of a rounded-away value does not show up in the log.
    return s == "-0" ? "0" : s;
}

const char* SideName(const OrvCore::PlayerType& side) {
    return side.Index() == 0 ? "user" : "opponent";
}

// A rating that would divide by zero counts as 1.
int RatingOf(const SportsPlayerState* player, bool offense) {
    // A missing player reads as rating 0 and so falls into the same branch as bad data: the caller
    // gets 1 and can use the result as a divisor without a check of its own.
    const int rating = player ? (offense ? player->OffenseStats.rating : player->DefenseStats.rating) : 0;
    if (rating < 1) {
        Engine::Debug::LogError(std::string("DATA ERROR: ") + (offense ? "offense" : "defense") +
                                " rating below 1" + (player ? "" : " (no player)") + ", 1 used");
        return 1;
    }
    return rating;
}

GemType ClassColour(const PlayerState* player) {
    // The cast gives null both for a null player and for one that is not a sports player, so
    // callers may pass either and get None. None is also the answer when the character has no
    // form.
    const auto* sports = dynamic_cast<const SportsPlayerState*>(player);
    const SportsCharacterItem* character = sports ? sports->SportsCharacter() : nullptr;
    return character && character->Form ? character->Form->GetCharacterClass() : GemType::None;
}

// The board's gem as the match's colour: None for anything but a colour gem, Rainbow or loot.
::GemType CoreGem(GXProto::GemType gem) {
    using Board = GXProto::GemTypeExtension;
    if (Board::IsColoredGem(gem) || gem == GXProto::GemType::Rainbow || gem == GXProto::GemType::Loot) {
        return Board::ToCoreGemType(gem);
    }
    return ::GemType::None;
}

// The trail colour of a flight of the gem.
Engine::Color GemColour(::GemType gem) {
    const GXProto::SharedSpritesHolderGX* holder =
        GXProto::SharedSpritesHolderGX::HasInstance() ? GXProto::SharedSpritesHolderGX::Instance() : nullptr;
    // Without the sprite holder the trail is white; the flight itself still goes ahead, because
    // its landing is what fills the bar or a tile.
    return holder ? holder->GetGemColor(GXProto::GemTypeExtension::ToGXGemType(gem)) : Engine::Color::white();
}

} // namespace

// ---- input gates ---------------------------------------------------------------------------------

bool BattleGameVRN::OKToAcceptInputForMoveSimple() const {
    return gameState == GameState::PlayerTurn || gameState == GameState::AbilityUserInput;
}

// Adds the tutorial's hold to the plain state test. The tutorial flags count only while a tutorial
// controller is placed, so a flag left set without one does not block the board.
bool BattleGameVRN::OKToAcceptInputForMove() const {
    // A tutorial that pauses the battle or holds its input keeps the board's moves back.
    if (TutorialHooks::ControllerPlaced() &&
        (TutorialHooks::IsBattlePaused || TutorialHooks::IsBattleUserInputDisabled)) {
        return false;
    }
    return OKToAcceptInputForMoveSimple();
}

bool BattleGameVRN::OKToAcceptInputForAbility() const {
    return gameState == GameState::PlayerTurn || gameState == GameState::AbilityUserInput;
}

void BattleGameVRN::ResetPuzzleGemTurnCount() {
    // A possession starts its pieces' turns afresh: a line piece carried over from an earlier
    // possession would otherwise turn across on the first move.
    int reset = 0;
    if (const GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance()) {
        for (const auto& block : board->blocks) {
            // A block that is no level block yields null here and is skipped, so the logged count
            // covers the pieces whose counter was really reset and not the size of the board.
            if (GXProto::GXGameBlock* piece = block ? block->AsLevelBlock() : nullptr) {
                piece->ResetTurnCount();
                ++reset;
            }
        }
    }
    Engine::Journey::Log("board basketball turns reset blocks=" + std::to_string(reset));
}

// ---- flights and momentum on the HUD -------------------------------------------------------------

bool BattleGameVRN::FlightsLanded() const {
    // Two separate tallies must both be clear: flyFXCount, which Fly raises and the arrival
    // callbacks lower, and the HUD effect controller's own flights. A missing controller counts as
    // having none in the air.
    return flyFXCount <= 0 && (!BattleHudVFXController::HasInstance() || BattleHudVFXController::Instance()->isFlyDone());
}

void BattleGameVRN::UpdateMomentumDisplay() {
    if (BattleHudControllerVRN::HasInstance() && UseMomentum()) {
        if (VRNMomentumBar* bar = BattleHudControllerVRN::Instance()->momentumBar.Get()) {
            bar->SetProgress(PlayerMomentum, true);
        }
    }
}

// ---- turn start ----------------------------------------------------------------------------------

float BattleGameVRN::SecondsPerMove(float seconds, int limit) {
    // A limit below 1 would divide by zero further down, so the whole budget goes to one move; a
    // negative budget becomes 0.
    if (limit < 1 || seconds <= 0) {
        return std::max(0.0f, seconds);
    }
    // Whole milliseconds, rounded up: spending every move spends at least the whole budget, and
    // the clock snaps what is left below a millisecond to 0.
    const long long ms = std::llround(double(seconds) * 1000.0);
    // Adding limit - 1 before the integer division rounds up. For 10 seconds and 3 moves: (10000 +
    // 2) / 3 = 3334 ms, so 3.334 s a move, and three moves spend 10.002 s. Rounding down would
    // give 3.333 and leave 1 ms on the clock after the last move.
    return float(double((ms + limit - 1) / limit) / 1000.0);
}

SportsPlayerState* BattleGameVRN::GetDefender(const PlayerState* attacker) const {
    // Null when the target is missing or is not a sports player. RatingOf and GetFullBarCost both
    // take that null and fall back to 1.
    return dynamic_cast<SportsPlayerState*>(GetCurrentTarget(attacker));
}

// Sets up one possession in a fixed order: move limit, seconds per move, clock, the shot's
// ability, then the bar's starting fill. It leaves the match in Idle, and the HUD's callback, or
// the lack of a HUD, moves it on to TutorialStart.
void BattleGameVRN::PlayerTurnStart() {
    if (early1v1Setup == Early1v1SetupState::running) {
        // The state stays PlayerTurnStart on this exit, so UpdatePlayedState calls the method
        // again on its next pass until the setup is no longer running. Nothing below may run
        // before that, or it would run twice for one turn.
        return;
    }
    early1v1Setup = Early1v1SetupState::none;
    // The side's turn begins: every ability already charged has waited one more turn.
    for (PlayerState* player : GetActivePlayers(currentTeam->Index())) {
        player->IncrementAbilityChargedTurnCount();
    }
    const ParamSet* set = GetParamSet();
    const bool userBall = currentTeam->Index() == 0;
    // Without a parameter set the limit is 0, which the next check turns into 1, so the turn still
    // has a move to play.
    int limit = set ? (userBall ? set->TurnCount : set->DefensiveTurnCount) : 0;
    if (limit < 1) {
        Engine::Debug::LogError("Move limit was not positive at turn start. This should never happen. Setting move "
                                "limit to 1 to avoid soft lock.");
        limit = 1;
    }
    SetMoveLimit(limit, false);
    // Near the end of the game the budget is what is left of it and not a full shot clock, so the
    // moves of the last possession share the remaining time between them.
    SecondsPerAction = SecondsPerMove(std::min(float(SECONDS_PER_SHOT_CLOCK), GameSecondsRemaining), limit);
    // Only single-possession play sets the shot clock from its key moment; every other turn
    // starts a full one, or it would be over before its first move.
    if (UseShotClock() && (!(set && set->UseSinglePossessionGamePlay) || ShotClockSecondsRemaining <= 0)) {
        SetShotClockSecondsRemaining(float(SECONDS_PER_SHOT_CLOCK), false);
    }
    shouldProcessOpponentPassives = true;
    // The momentum milestones belong to the user's side: they become usable again when the user
    // gets the ball and keep their used mark through the opponent's possession.
    if (userBall) {
        for (auto& milestone : MomentumAbilitySet) {
            milestone->IsUsedThisTurn = false;
        }
    }
    // Has to come before the bar is sized or filled. The full size is the selected ability's
    // MaxFillAmount, so with the previous ability still in place the fill would be scaled to the
    // wrong possession.
    SelectOffenseAbility();
    const int full = GetFullBarFill();
    int points = 0;
    if (OffensiveAbility && OffensiveAbility->Item) {
        if (const auto* row = dynamic_cast<const SportsAbilityData*>(OffensiveAbility->Item->Form())) {
            points = row->PointsValue;
        }
    }
    const TeamInfo* team = Team(*currentTeam);
    SportsPlayerState* attacker = team ? team->FocusedTeammate() : nullptr;
    SportsPlayerState* defender = GetDefender(attacker);
    float fill = 0;
    if (set && set->UseScoringRunsV2 && !userBall) {
        // A fill of zero or less: the defending user starts behind when the attacker is the
        // stronger. Attacker 120 against defender 100 with a bar of 200 gives 1 - 1.2 = -0.2, so
        // -40; attacker 90 gives +0.1, which is cut to 0.
        fill = float(full) * std::min(0.0f, 1.0f - float(RatingOf(attacker, true)) / float(RatingOf(defender, false)));
    } else if (set && set->UseActionBarStartingPercentFromStats) {
        // The user's side is on top of the fraction in both cases, attacker over defender with the
        // ball and defender over attacker without it, so a ratio above 1 means that the user has
        // the better of the matchup.
        const float ratio = userBall ? float(RatingOf(attacker, true)) / float(RatingOf(defender, false))
                                     : float(RatingOf(defender, false)) / float(RatingOf(attacker, true));
        // An even matchup has ratio 1 and starts at the plain percentage. With a start of 0.3, a
        // deviation of 0.2 and ratings 90 to 60, the ratio is 1.5 and the share 0.3 + 0.2 * 0.5 =
        // 0.4, which is 80 on a bar of 200.
        const float percent = userBall ? set->OffenseBarStartingPercent + set->OffenseBarDeviationPercent * (ratio - 1)
                                       : set->DefenseBarStartingPercent + set->DefenseBarDeviationPercent * (ratio - 1);
        fill = std::clamp(percent, 0.0f, 1.0f) * float(full);
    } else if (const SportsBattleParamsDataManager* battle = SportsBattleParamsDataManager::Sports()) {
        // The zone comes from the attacker's formation slot, also when the user defends. LeftPost
        // stands in when there is no attacker or no slot, so the table can still be asked.
        const BasketballSubZoneEnum zone =
            attacker && attacker->formationSlot ? attacker->formationSlot->SubZone() : BasketballSubZoneEnum::LeftPost;
        fill = std::clamp(battle->GetActionBarStartingPercent(userBall, zone), 0.0f, 1.0f) * float(full);
    }
    // Goes through SetActionBarFill and not straight into ObjectiveBarFill, so the limits of the
    // current mode apply and the ability's meter starts in step with the bar.
    SetActionBarFill(fill, false);
    actionBarShowing = true;
    gridLogged_ = false;
    // The turn goes on when the HUD's action bar has finished showing.
    SetGameState(GameState::Idle);
    // Idle is already set at this point. Were it set after PresentTurnStart, a callback that ran
    // at once would have its TutorialStart overwritten, and the turn would stay in Idle.
    BattleHudControllerVRN* hud = BattleHudControllerVRN::HasInstance() ? BattleHudControllerVRN::Instance() : nullptr;
    if (!hud) {
        SetGameState(GameState::TutorialStart);
    } else {
        // The callback holds a reference that it tests before use, since the bar's animation can
        // end after the match object is gone.
        hud->PresentTurnStart(*this, points, full, ObjectiveBarFill,
                              [game = Engine::Ref<BattleGameVRN>(this)] {
                                  if (game) {
                                      game->SetGameState(GameState::TutorialStart);
                                  }
                              });
        // While the shutters cover the switch, the bar shows the side's plain starting share.
        if (set && set->UseActionBarStartingPercentFromStats && !(set->UseScoringRunsV2 && !userBall) &&
            hud->IsSwitchingTeams()) {
            const float start = userBall ? set->OffenseBarStartingPercent : set->DefenseBarStartingPercent;
            // Changes the picture only. ObjectiveBarFill keeps the matchup's own fill, which
            // UpdateActionBarFillDisplay shows again when the shutters report that they are done.
            hud->PresentActionBarFill(std::clamp(start, 0.0f, 1.0f) * float(full), false);
            // Once the matchup's stats have flown to the bar it shows the possession's own fill.
            if (PhaseShutters* shutters = hud->phaseShutters.Get()) {
                // Unsubscribing first keeps a single subscription. This code can run on many turns
                // with the same shutters, and without it the handlers would pile up and the bar
                // would be animated once for each.
                shutters->StatTransitionFinishEvent.Unsubscribe(this, &BattleGameVRN::UpdateActionBarFillDisplay);
                shutters->StatTransitionFinishEvent.Subscribe(this, &BattleGameVRN::UpdateActionBarFillDisplay);
            }
        }
    }
    if (currentTeam != HomeTeam) {
        PlayDefenseSFX();
    }
    Engine::Journey::Log("basketball turn " + std::to_string(turnCount + 1) + " " + (userBall ? "offense" : "defense") +
                         " shooter=" + SideName(*currentTeam) + ":" + std::to_string(team ? team->FocusedTeammateIndex : -1) +
                         " pts=" + std::to_string(points) + " moment=" + Engine::EnumToString(CurrentMatchMoment) +
                         " moves=" + std::to_string(GemMatchLimit) + " seconds=" + Number(SecondsPerAction) +
                         " bar=" + Number(ObjectiveBarFill) + "/" + std::to_string(full));
}

bool BattleGameVRN::ActionBarFullyShown() {
    const BattleHudControllerVRN* hud = BattleHudControllerVRN::HasInstance() ? BattleHudControllerVRN::Instance() : nullptr;
    // A missing HUD or bar counts as shown. PassiveAbilityTurnStart waits for this answer, so a
    // false here would hold the turn for good when there is nothing to show.
    return !hud || !hud->actionBar || hud->IsFullyShowingActionBar();
}

void BattleGameVRN::PlayDefenseSFX() {
    const int n = int(defenseCrowdSounds.size());
    std::shared_ptr<Engine::AudioClip> clip = defenseCrowdSound;
    if (n > 0) {
        // The draw has one more outcome than the list has sounds. With three sounds, 0 to 2 pick
        // from the list and 3 keeps the default clip, so the default stays in the mix. An empty
        // list skips the draw and uses the default.
        const int index = crowd.Next(0, n + 1);
        if (index < n) {
            clip = defenseCrowdSounds[std::size_t(index)];
        }
    }
    if (clip) {
        OrvCore::OrvSoundPlayer::PlayGUISound(clip, true, false, 1.0f, 20);
    }
}

// ---- the action-bar ability ----------------------------------------------------------------------

int BattleGameVRN::GetFullBarCost() const {
    // The size of the bar is the health of whoever stands against the user: the defender's defence
    // health while the user attacks, the opposing shooter's offence health while the user defends.
    // The bar is therefore what the user has to work through on either side of the ball.
    const TeamInfo* team = Team(*currentTeam);
    const SportsPlayerState* shooter = team ? team->FocusedTeammate() : nullptr;
    int health = 0;
    if (currentTeam->Index() == 0) {
        const SportsPlayerState* defender = GetDefender(shooter);
        health = defender ? defender->DefenseStats.healthPoints : 0;
    } else {
        health = shooter ? shooter->OffenseStats.healthPoints : 0;
    }
    // A bar of no size would make every chance a division by zero.
    if (health < 1) {
        Engine::Debug::LogError("DATA ERROR: full bar cost below 1 (health " + std::to_string(health) + "), 1 used");
        return 1;
    }
    return health;
}

int BattleGameVRN::GetFullBarFill() const {
    // Reads the size that was stored when the ability was selected, so the bar keeps its length
    // through the possession even if health changes. Without an ability it is 0.
    return OffensiveAbility ? OffensiveAbility->MaxFillAmount : 0;
}

void BattleGameVRN::SelectOffenseAbility() {
    // OffensiveAbility is a plain pointer to the object that offensiveAbility_ owns. It is cleared
    // before the owner is reset so that it is never left pointing at a destroyed ability, and the
    // early returns below then leave both empty.
    OffensiveAbility = nullptr;
    offensiveAbility_.reset();
    const ParamSet* set = GetParamSet();
    TeamInfo* team = Team(*currentTeam);
    SportsPlayerState* shooter = team ? team->FocusedTeammate() : nullptr;
    // A shooter without a slot, or no shooter, counts as a two-point attempt.
    const int points = shooter && shooter->formationSlot ? shooter->formationSlot->GetPointsValue() : 2;
    if (!set) {
        return;
    }
    const auto& ids = BattleGameVRNExtensions::IsLastPlayDramatic(CurrentMatchMoment) ? set->LastPlayBasicAbilityIDs
                                                                                       : set->BasicAbilityIDs;
    SportsAbilityData* row = nullptr;
    // The first row in the set's order whose points equal the shot's wins, so the order of the ids
    // matters when two rows have the same worth. Ids that give no sports row are passed over.
    for (const std::string& id : ids) {
        auto* candidate = dynamic_cast<SportsAbilityData*>(SportsAbilityDataManager::Instance().GetData(id, true));
        if (candidate && candidate->PointsValue == points) {
            row = candidate;
            break;
        }
    }
    if (!row) {
        Engine::Debug::LogError("could not find an offensive basic ability for " + std::to_string(points) + " points");
        return;
    }
    offensiveAbility_ = std::make_unique<RandomizedAbilityState>();
    offensiveAbility_->Init(shooter, std::make_shared<AbilityItem>(row, false, false), false);
    // Must follow the check for a row, and is read from then on as the full bar. The shooter's or
    // defender's health is turned into the bar's length here, once for the possession.
    offensiveAbility_->MaxFillAmount = GetFullBarCost();
    offensiveAbility_->CostFilled = 0;
    OffensiveAbility = offensiveAbility_.get();
}

void BattleGameVRN::SetActionBarFill(float amount, bool animate) {
    const float full = float(GetFullBarFill());
    const ParamSet* set = GetParamSet();
    const bool userBall = currentTeam->Index() == 0;
    float fill = amount;
    if (set && set->UseScoringRunsV2) {
        // With scoring runs one end of the range is open. On offence the fill may rise above full
        // but not drop below 0; on defence it may drop below 0 but not rise above full. With a bar
        // of 200, 230 stays 230 on offence and becomes 200 on defence.
        fill = userBall ? std::max(0.0f, fill) : std::min(full, fill);
    } else {
        fill = std::clamp(fill, 0.0f, full);
    }
    // Stored after the limits and before the display, so what the HUD shows, what the ability's
    // meter gets and what later landings add to are the same number.
    ObjectiveBarFill = fill;
    if (BattleHudControllerVRN* hud = BattleHudControllerVRN::HasInstance() ? BattleHudControllerVRN::Instance() : nullptr) {
        hud->PresentActionBarFill(fill, animate);
    }
    if (OffensiveAbility) {
        // On defence the bar runs against the shot: the more the user fills, the less the
        // opponent's ability has. A fill of 50 on a bar of 200 sets the meter to 150, and a
        // starting fill of -40 sets it to 240.
        OffensiveAbility->SetAbilityMeter(userBall ? fill : full - fill, false);
    }
}

void BattleGameVRN::UpdateActionBarFillDisplay() {
    if (BattleHudControllerVRN* hud = BattleHudControllerVRN::HasInstance() ? BattleHudControllerVRN::Instance() : nullptr) {
        // Shows the stored fill without changing it, which makes it usable as an event handler: it
        // can run late or more than once and the bar still ends on the right value.
        hud->PresentActionBarFill(ObjectiveBarFill, true);
    }
}

// True means that the ability's routine was started, and the caller should do no more for this
// pass. False means that nothing happened, either for want of an ability or because a full bar was
// asked for and not reached.
bool BattleGameVRN::TryUseActionBarAbility(bool fullBarOnly) {
    if (!OffensiveAbility) {
        return false;
    }
    if (fullBarOnly && ObjectiveBarFill < float(OffensiveAbility->MaxFillAmount)) {
        return false;
    }
    StartRoutine(UseAbilityAsync(OffensiveAbility));
    return true;
}

bool BattleGameVRN::TryAutoUseAbility() {
    // While moves and clock remain, only a full bar fires by itself. Once either has run out the
    // shot is taken with whatever the bar holds, which is how a possession ends without a full
    // bar.
    const bool over = (UseGemMatchLimit() && GemMatchLimit < 1) || (UseShotClock() && ShotClockSecondsRemaining <= 0);
    return TryUseActionBarAbility(!over);
}

void BattleGameVRN::OnPressActionBarAbilityButton() {
    if (gameState == GameState::PlayerTurn || gameState == GameState::AbilityUserInput) {
        // The player may shoot early, so a partly filled bar is accepted here, unlike in the
        // automatic use during the turn.
        TryUseActionBarAbility(false);
    }
}

// No step of the match asks it: the ability routine works out its own seconds.
float BattleGameVRN::GetSecondsToConsumeForAbility(bool finalActionOfTurn) const {
    if (GameSecondsRemaining <= 0) {
        return 0;
    }
    if (!finalActionOfTurn && GameSecondsRemaining <= SecondsPerAction) {
        // With less than a full action left, an action that is not the last takes half of the
        // rest, so some time always remains for the one after it: with 3 seconds left and 5 per
        // action it takes 1.5. The last action of the turn takes the full 5.
        return GameSecondsRemaining * 0.5f;
    }
    return SecondsPerAction;
}

void BattleGameVRN::ProcessDamageBoostEffects() {
    for (int side = 0; side < 2; ++side) {
        for (PlayerState* player : GetActivePlayers(side)) {
            // Both sides are processed after a move, and each player is told whether its side has
            // the ball, since only one of the two is attacking.
            player->ProcessDamageBoostEffects(side == currentTeam->Index());
        }
    }
}

// ---- board events --------------------------------------------------------------------------------

void BattleGameVRN::OnDestroyBlock(GXProto::PZGameBlock* block, GXProto::GemMatch*, int) {
    if (block && block->IsObstacleBlock() && block->GetDamageLockedColor() != GXProto::GemType::None) {
        // Only a flag is set while blocks are still being destroyed; the lock itself is not worked
        // out here.
        updateLockedGems = true;
    }
    // Called for every block, as the method does its own filtering and returns at once for a null
    // block, one that is no obstacle, or one that locks no ability colour.
    RefreshAbilityLockedTiles(block);
}

void BattleGameVRN::OnDestroyMatch(GXProto::GemMatch*) {
    if (BattleHudControllerVRN::HasInstance()) {
        BattleHudControllerVRN::Instance()->ResetForNewTurn();
    }
}

void BattleGameVRN::RefreshAbilityLockedTiles(const GXProto::PZGameBlock* block) const {
    if (!block || !block->IsObstacleBlock() || block->GetAbilityLockedColor() == GXProto::GemType::None) {
        return;
    }
    BattleHudControllerVRN* hud = BattleHudControllerVRN::HasInstance() ? BattleHudControllerVRN::Instance() : nullptr;
    const TeamInfo* user = Team(OrvCore::PlayerType::User());
    if (!hud || !user) {
        return;
    }
    // A destroyed lock can free an ability, so the tiles of the user's players in the locked
    // colour are redrawn. Tiles of other colours and players without a class colour are left
    // alone.
    for (const auto& player : user->Players) {
        const ::GemType colour = ClassColour(player.get());
        if (!GemTypeExtensions::IsColoredGem(colour) ||
            !GXProto::PZGameBlock::DoGemTypesMatch(GXProto::GemTypeExtension::ToGXGemType(colour),
                                                   block->GetAbilityLockedColor(),
                                                   GXProto::PZGameBlock::BlockColorMatchType::MatchAny)) {
            continue;
        }
        if (BattleHudCharacterTileScript* tile = hud->GetCharacterTileScript(player.get())) {
            tile->UpdateAbilityDisplay();
        }
    }
}

int BattleGameVRN::GetGemDamageAdjustmentPercentage(GemType gemType, bool offence) const {
    // Converts to the board's colours and asks the other overload. A gem that is neither a colour,
    // Rainbow nor loot is passed as None, which still allows a general boost but no reduction, as
    // those need a colour.
    return GetGemDamageAdjustmentPercentage(GemTypeExtensions::IsColoredGem(gemType) ||
                                                    gemType == GemType::Rainbow || gemType == GemType::Loot
                                                ? GXProto::GemTypeExtension::ToGXGemType(gemType)
                                                : GXProto::GemType::None,
                                            offence);
}

int BattleGameVRN::GetGemDamageAdjustmentPercentage(GXProto::GemType boardColour, bool offence) const {
    const PlayerState* player = GetActivePlayer(0);
    int percent =
        player ? player->CalculateDamageBoostPercent(boardColour, DamageBoostInfo::DamageType::Gem) : 0;
    // Less for every reducing character gem on the board.
    if (const GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance();
        board && GXProto::GemTypeExtension::IsColoredGem(boardColour) &&
        boardColour != GXProto::GemType::White) {
        for (const auto& block : board->blocks) {
            // Each obstacle takes off its own share, so reductions add up: a boost of 20 with two
            // obstacles of 5 each leaves 10. Nothing stops the sum at 0, so callers have to be
            // ready for a negative percentage.
            if (const auto* obstacle = dynamic_cast<const GXProto::PZGameBlockObstacle*>(block.Get())) {
                percent -= obstacle->GetGemDamageReductionPercentage(boardColour, offence);
            }
        }
    }
    return percent;
}

// Works out what one destroyed gem is worth: its counter times the focused user player's stat for
// this colour and phase, then the boosts. A counter of 3 with a stat of 20 goes into the boosts as
// 60, and an adjustment of 15 percent goes in as 0.15.
float BattleGameVRN::GetGemValue(const GXProto::PZGameBlock* block) const {
    if (!block) {
        return 0;
    }
    const ::GemType gem = CoreGem(block->gemType);
    const bool colour = GemTypeExtensions::IsColoredGem(gem);
    // A plain gem carries no counter: it stands for one.
    const int count = colour ? std::max(1, block->Counter()) : 1;
    // Asked in the board's colours, so that a boost of White (no classic colour) still counts.
    const GXProto::GemType boardGem = GXProto::GemTypeExtension::IsColoredGem(block->gemType) ||
                                              block->gemType == GXProto::GemType::Rainbow ||
                                              block->gemType == GXProto::GemType::Loot
                                          ? block->gemType
                                          : GXProto::GemType::None;
    const int adjustment = GetGemDamageAdjustmentPercentage(boardGem, currentTeam->Index() == 0);
    const TeamInfo* user = Team(OrvCore::PlayerType::User());
    // The user's focused player sets the value in both phases, because the user plays the board on
    // defence too. The phase comes in through currentTeam in the call below.
    const SportsPlayerState* player = user ? user->FocusedTeammate() : nullptr;
    const int stat = player ? player->GetCurrentPhaseGemStat(*currentTeam, gem) : 0;
    return AbilityBoosts::ApplyGemDamage(player, float(count * stat), false, gem, GemModifier::None, nullptr,
                                         float(adjustment) * 0.01f, 0);
}

void BattleGameVRN::OnCollapseBlockDestroyed(GXProto::PZGameBlock* block,
                                             GXProto::PZGameBlock::DestroyType destroyType, bool silent) {
    // A block already marked as destroyed is ignored, so a second report for it adds nothing to
    // the score, the bar or the tiles.
    if (!block || block->isDestroyed) {
        return;
    }
    // Recorded ahead of the silent test below, so the list also holds cells whose destruction
    // gives no points. Without a list to write to, nothing is recorded.
    if (abilityDamageCells_ && destroyType == GXProto::PZGameBlock::DestroyType::Ability) {
        if (const GXProto::PZGameGridCell* cell = block->gridCell.Get()) {
            abilityDamageCells_->push_back(std::to_string(cell->gridColumn) + "," +
                                           std::to_string(cell->gridRow));
        }
    }
    const PZGame* board = CollapseGame();
    // Silent destruction normally earns nothing. When the board itself forces silence the flag
    // says nothing about this block, so it still counts.
    if (silent && !(board && board->ForceSilent)) {
        return;
    }
    const float value = GetGemValue(block);
    const ::GemType gem = CoreGem(block->gemType);
    // The gem's worth floats over its cell as it goes.
    GXProto::ShowGemDamage(block->gridCell.Get(), int(value));
    // Has to be tested before the += below, which creates the entry. The list then holds each
    // colour once, in the order first destroyed, and that order settles ties when the praise
    // colour is chosen.
    if (!destroyedBlockCountsPerMatch.contains(gem)) {
        moveColourOrder_.push_back(gem);
    }
    destroyedBlockCountsPerMatch[gem] += value;
    ++moveCleared_;
    moveScore_ += value;
    // A lock on the colour stops the charging of the tiles but not the bar: the gem's value still
    // flies to the bar below. The tiles get the gem's counter while the bar gets its full worth.
    if (GemTypeExtensions::IsColoredGem(gem) && !IsAbilityLocked(gem)) {
        FillAbilities(gem, std::max(1, block->Counter()), block->transform());
    }
    FillActionBar(gem, block->transform(), value);
}

void BattleGameVRN::FillAbilities(GemType gemType, int amount, Engine::Transform* origin,
                                  Engine::GameObject* spriteTemplate) {
    const ParamSet* set = GetParamSet();
    const TeamInfo* user = Team(OrvCore::PlayerType::User());
    BattleHudControllerVRN* hud =
        BattleHudControllerVRN::HasInstance() ? BattleHudControllerVRN::Instance() : nullptr;
    // The character tiles are the flights' destinations, so without a HUD this method charges no
    // ability.
    if (!user || !hud) {
        return;
    }
    for (const auto& player : user->Players) {
        // A gem charges every user player of its colour, each with a flight of its own and the
        // full amount; the amount is not shared out between them.
        if (ClassColour(player.get()) != gemType || player->AbilitySet.empty()) {
            continue;
        }
        // With the phase limit on, a player charges only while it has an ability for the current
        // side of the ball.
        if (set && set->UseCharacterChargePhaseLimit && !player->GetCurrentPhaseAbility(*currentTeam)) {
            continue;
        }
        BattleHudCharacterTileScript* tile = hud->GetCharacterTileScript(player.get());
        if (!tile) {
            continue;
        }
        // The flight lands later, so the tile is held by a reference and not by the bare pointer,
        // which could outlive the tile.
        Engine::Ref<BattleHudCharacterTileScript> target(tile);
        Fly(origin, tile->transform(), spriteTemplate, GemColour(gemType), false,
            [game = Engine::Ref<BattleGameVRN>(this), target,
             amount](Engine::Ref<GXProto::BattleCounterIcon>) {
                if (game) {
                    game->OnCollapseBlockFlyFXArrived(
                        OnFlyFXDoneCallbackData(target.Get(), float(amount), 1, {}));
                }
            });
    }
}

void BattleGameVRN::FillActionBar(GemType gemType, Engine::Transform* origin, float amount,
                                  Engine::GameObject* spriteTemplate) {
    BattleHudControllerVRN* hud =
        BattleHudControllerVRN::HasInstance() ? BattleHudControllerVRN::Instance() : nullptr;
    BattleHudActionBar* bar = hud ? hud->actionBar.Get() : nullptr;
    // Without a HUD the bar is the match's own: it fills at once while the turn shows it.
    if (bar ? !bar->isShowing : !actionBarShowing) {
        return;
    }
    const ParamSet* set = GetParamSet();
    // Special gems (None here) fill the bar only when the set counts them.
    if (!(set && set->UseSpecialGemsForAbilityFill) && !GemTypeExtensions::IsColoredGem(gemType) &&
        gemType != ::GemType::Rainbow) {
        // Rainbow passes this test although it is not a colour gem, so it fills the bar whether or
        // not the set counts special gems.
        return;
    }
    if (!bar) {
        // The arrival handler lowers the count by one for each landing. Raising it here keeps the
        // two in balance, otherwise this direct landing would cancel a flight that is still in the
        // air.
        ++flyFXCount;
        // The match passes itself as the target, which is how the handler tells a bar without a
        // HUD from a tile or a HUD bar.
        OnCollapseBlockFlyFXArrived(OnFlyFXDoneCallbackData(this, amount, 1, gemType));
        return;
    }
    Engine::Ref<BattleHudActionBar> target(bar);
    // The bar may name a special landing point for the effect; otherwise the flight goes to the
    // bar itself. Either way the callback reports the bar as the target, so the handler's cast
    // does not depend on where the sprite landed.
    Engine::Transform* destination = bar->GemFXDestination ? bar->GemFXDestination.Get() : bar->transform();
    Fly(origin, destination, spriteTemplate, GemColour(gemType), false,
        [game = Engine::Ref<BattleGameVRN>(this), target, amount,
         gemType](Engine::Ref<GXProto::BattleCounterIcon>) {
            if (game) {
                game->OnCollapseBlockFlyFXArrived(OnFlyFXDoneCallbackData(target.Get(), amount, 1, gemType));
            }
        });
}

void BattleGameVRN::OnCollapseBlockFlyFXArrived(const OnFlyFXDoneCallbackData& data) {
    flyFXCount = std::max(0, flyFXCount - 1);
    // The pointer form of any_cast gives null for an empty or different value and does not throw.
    // Flights to a tile carry no gem, so null is normal here and is handled where the gem is used.
    const GemType* gem = std::any_cast<GemType>(&data.param);
    // Without a HUD the match is the bar.
    if (data.target.Get() == this) {
        ++moveBarLandings_;
        moveLandedOnBar_ = true;
        SetActionBarFill(ObjectiveBarFill + data.amount, true);
        // The count is passed unchanged. The call is made for its display side: PlayerTurn lowers
        // GemMatchLimit quietly, and the first landing on the bar brings the shown number up to
        // date.
        SetMoveLimit(GemMatchLimit, true);
        return;
    }
    if (auto* bar = dynamic_cast<BattleHudActionBar*>(data.target.Get())) {
        ++moveBarLandings_;
        moveLandedOnBar_ = true;
        // Each landing adds to the stored fill and not to a total kept for the move, so flights
        // may land in any order and the limits are applied after each one.
        SetActionBarFill(ObjectiveBarFill + data.amount, true);
        bar->OnFlyingBlockArrived(GXProto::GemTypeExtension::ToGXGemType(gem ? *gem : ::GemType::None));
        SetMoveLimit(GemMatchLimit, true);
        return;
    }
    if (auto* tile = dynamic_cast<BattleHudCharacterTileScript*>(data.target.Get())) {
        ++moveTileLandings_;
        if (tile->playerState) {
            // Every ability of the player gets the whole amount, so two abilities on one tile
            // charge side by side.
            for (auto& ability : tile->playerState->AbilitySet) {
                ability->FillAbilityMeter(data.amount, false);
            }
        }
        tile->UpdateAbilityDisplay();
        tile->PlayAbilityFillEffect();
        return;
    }
    Engine::Debug::LogError("cannot fill abilities that use random success chance without max fill");
}

// Starts one flight and counts it in flyFXCount. Whoever passes the landed callback must see to it
// that the count is lowered again, as both OnCollapseBlockFlyFXArrived and FlyFXDoneCallback do; a
// flight that is never counted down would keep ProcessingGemMatch waiting.
void BattleGameVRN::Fly(Engine::Transform* origin, Engine::Transform* destination,
                        Engine::GameObject* spriteTemplate, Engine::Color colour, bool waitForDrop,
                        std::function<void(Engine::Ref<GXProto::BattleCounterIcon>)> landed) {
    ++flyFXCount;
    GXProto::BattleCounterIcon* icon = nullptr;
    if (destination) {
        // One icon component serves all flights to the same place: it is looked up first and added
        // only when missing, so a row of gems does not add one each.
        icon = destination->gameObject()->GetComponent<GXProto::BattleCounterIcon>();
        if (!icon) {
            icon = destination->gameObject()->AddComponent<GXProto::BattleCounterIcon>();
        }
    }
    GXProto::GXGameBoard* board = GXProto::GXGameBoard::Instance();
    if (!board || !icon) {
        // Nothing to fly it: it lands where it is.
        landed(Engine::Ref<GXProto::BattleCounterIcon>(icon));
        return;
    }
    // The routine runs on the board and outlasts this call, so it and the callback share a
    // reference to the icon instead of the local pointer.
    Engine::Ref<GXProto::BattleCounterIcon> held(icon);
    board->StartRoutine(board->SpawnObjectiveSprite(
        Engine::Ref<Engine::GameObject>(spriteTemplate), held, Engine::Ref<Engine::Transform>(origin), colour,
        {0, 0, 0}, [landed, held](Engine::GameObject*) { landed(held); }, {}, waitForDrop));
}

void BattleGameVRN::FlyFX(Engine::Transform* from, Engine::Transform* to,
                          std::function<void(const std::any&)> done, std::any param,
                          std::optional<Engine::Color> colour, bool waitForDrop) {
    // A general flight for other effects: it goes through the same counter as the gems, then hands
    // the caller's own parameter back on landing. Without a colour the trail is white.
    Fly(from, to, nullptr, colour.value_or(Engine::Color::white()), waitForDrop,
        [game = Engine::Ref<BattleGameVRN>(this), done = std::move(done),
         param = std::move(param)](Engine::Ref<GXProto::BattleCounterIcon> icon) {
            if (game) {
                game->FlyFXDoneCallback(icon, done, param);
            }
        });
}

void BattleGameVRN::FlyFXDoneCallback(Engine::Ref<GXProto::BattleCounterIcon> icon,
                                      const std::function<void(const std::any&)>& done,
                                      const std::any& param) {
    // The reference may be empty, when there was no destination or when another landing at the
    // same place has already removed the icon.
    if (icon) {
        Engine::Object::Destroy(icon.Get());
    }
    // Lowered before the caller's callback runs, so a callback that checks FlightsLanded no longer
    // sees its own flight in the count.
    flyFXCount = std::max(0, flyFXCount - 1);
    if (done) {
        done(param);
    }
}

Engine::RoutineHandle BattleGameVRN::WaitForFlyFX(std::function<void()> done) {
    // Waits for the HUD effect controller alone; flyFXCount is not part of this test, as it is in
    // FlightsLanded. Without a controller there is nothing to wait for.
    return WaitForBool(
        [] { return !BattleHudVFXController::HasInstance() || BattleHudVFXController::Instance()->isFlyDone(); }, true,
        std::move(done));
}

std::string BattleGameVRN::PraiseFor(float total) {
    // Rounds up, so 3.2 counts as 4 and earns the lowest praise. The small amount taken off first
    // keeps float noise from lifting a whole number: 3.00005 stays 3 and earns none.
    const float rounded = std::ceil(total - 1e-4f);
    if (rounded >= 10) {
        return "!!AWESOME";
    }
    if (rounded >= 7) {
        return "!!GREAT";
    }
    if (rounded >= 4) {
        return "!!NICE";
    }
    return {};
}

BattleGameVRN::Praise BattleGameVRN::ProcessDestroyedBlockCountMessaging() {
    float total = 0;
    // The total takes in every kind of gem, also Rainbow and those that map to None, while the
    // colour below is chosen among colour gems only.
    for (const auto& [gem, value] : destroyedBlockCountsPerMatch) {
        total += value;
    }
    // The colour worth most in the move; of equal ones, the first destroyed.
    Praise praise;
    float best = 0;
    for (const GemType gem : moveColourOrder_) {
        const float value = destroyedBlockCountsPerMatch[gem];
        // The first colour gem is taken whatever its value, and a later one only if it is worth
        // strictly more. With red 4, then blue 6, then green 6, blue is chosen.
        if (GemTypeExtensions::IsColoredGem(gem) && (praise.colour == GemType::None || value > best)) {
            praise.colour = gem;
            best = value;
        }
    }
    // Both are emptied together, as the list must name exactly the keys of the map. Left
    // uncleared, this move's gems would count towards the next move's praise.
    destroyedBlockCountsPerMatch.clear();
    moveColourOrder_.clear();
    praise.key = PraiseFor(total);
    return praise;
}

// Ends a move once its gems have landed and decides what comes next: another move, the rival's
// ability, a scoring run, or the shot. It relies on the bar's fill being final, since that fill is
// compared with the full size below.
void BattleGameVRN::OnFinishedProcessingGemMatching(int movesUsed, bool processPassives) {
    const Praise praise = ProcessDestroyedBlockCountMessaging();
    BattleHudControllerVRN* hud = BattleHudControllerVRN::HasInstance() ? BattleHudControllerVRN::Instance() : nullptr;
    if (hud) {
        hud->PresentPraise(praise.key, praise.colour);
    }
    // A call with no move used skips the move's log lines and, further down, the loss of momentum,
    // but still charges the rival and can end the turn.
    if (movesUsed >= 1) {
        Engine::Journey::Log("board basketball move " + std::to_string(matchMoves_) + " cleared=" +
                             std::to_string(moveCleared_) + " score=" + Number(moveScore_) +
                             " moves_left=" + std::to_string(GemMatchLimit));
        Engine::Journey::Log("basketball move " + std::to_string(matchMoves_) + " bar=" + Number(ObjectiveBarFill) +
                             "/" + std::to_string(GetFullBarFill()) + " clock=" + Number(GameSecondsRemaining) +
                             " praise=" + (praise.key.empty() ? "-" : praise.key));
        const BattleHudActionBar* bar = hud ? hud->actionBar.Get() : nullptr;
        Engine::Journey::Log("basketball flights move " + std::to_string(matchMoves_) +
                             " bar=" + std::to_string(moveBarLandings_) +
                             " tiles=" + std::to_string(moveTileLandings_) +
                             " shine=" + (bar && bar->playedShineEffectThisTurn ? "1" : "0"));
    }
    const ParamSet* set = GetParamSet();
    const TeamInfo* opponent = Team(OrvCore::PlayerType::Opponent());
    SportsPlayerState* rival = opponent ? opponent->FocusedTeammate() : nullptr;
    AbilityState* phaseAbility = rival ? rival->GetCurrentPhaseAbility(*currentTeam) : nullptr;
    // Read before this move's charge: an ability filled now fires after the next move.
    const bool ready = phaseAbility && phaseAbility->CanBeUsed();
    // The rival charges from the board as it stands after the move, and not from what was
    // destroyed. With the phase limit on it needs an ability for this phase.
    if (rival && (phaseAbility || !(set && set->UseCharacterChargePhaseLimit))) {
        const GemType colour = ClassColour(rival);
        int amount = 0;
        if (const GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance()) {
            for (const auto& block : board->blocks) {
                if (block && !block->isDestroyed && CoreGem(block->gemType) == colour) {
                    // Gems left on the board count with their counters: two plain gems and one
                    // with a counter of 4 in the rival's colour give 1 + 1 + 4 = 6. Leaving gems
                    // of that colour standing speeds up its ability.
                    amount += std::max(1, block->Counter());
                }
            }
        }
        for (auto& ability : rival->AbilitySet) {
            ability->FillAbilityMeter(float(amount), true);
        }
    }
    const bool turnOver =
        (UseGemMatchLimit() && GemMatchLimit < 1) || (UseShotClock() && ShotClockSecondsRemaining <= 0);
    // Play goes on only if neither reason to act holds. A ready rival ability interrupts the
    // possession even with moves and clock left.
    if (!ready && !turnOver) {
        if (movesUsed >= 1 && UseMomentum() && set) {
            // Momentum drains by moves played, so a call that used two moves costs twice as much
            // as one that used one.
            AddMomentum(-set->MomentumLossEveryTurn * float(movesUsed));
        }
        ProcessDamageBoostEffects();
        shouldProcessPlayerPassives = processPassives;
        gameState = GameState::PlayerTurnContinue;
        return;
    }
    // The turn's action comes: what is not filled, and the consumables, wait for the next turn.
    if (hud) {
        hud->DisableUnfilledAbilityButtons();
        hud->UpdateConsumableButtonInteractability(0);
    }
    // A ready rival acts only while the bar is short of full. If the user's move has filled it,
    // this branch is skipped and the possession's own action goes first.
    if (ready && OffensiveAbility && ObjectiveBarFill < float(OffensiveAbility->MaxFillAmount)) {
        SetGameState(GameState::Idle);
        // The rival's panel settles before its ability plays (a panel that went has settled).
        Engine::Ref<OpponentAbilityDisplay> panel(hud ? hud->opponentAbilityDisplay.Get() : nullptr);
        // The match sits in Idle during this wait, so UpdatePlayedState does nothing that could
        // start a second action before the rival's routine begins.
        WaitForBool([panel] { return panel && panel->IsTweening(); }, false,
                    [this, phaseAbility] { StartRoutine(UseAbilityAsync(phaseAbility)); });
        return;
    }
    if (TryStartScoringRun(*currentTeam)) {
        return;
    }
    if (OffensiveAbility) {
        // Reached when the turn is over, or when the rival was ready but the bar is full. Without
        // an ability to shoot with, the turn is ended directly so that the match does not stop
        // here.
        StartRoutine(UseAbilityAsync(OffensiveAbility));
    } else {
        EndTurn(true);
    }
}

// ---- the played states ---------------------------------------------------------------------------

void BattleGameVRN::SendTurnTip() const {
    // turnCount is the number of turns already ended, so it is 0 during the first possession. Most
    // later turns have no code and return below.
    const char* code = TurnTipCode(turnCount);
    const PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    const QuestData* quest = info ? info->StateData.CurrentActiveQuest() : nullptr;
    const LeagueData* league = quest ? quest->League() : nullptr;
    // Only the season's games teach: a fight card's or another line's game has no tips.
    if (!code || !dynamic_cast<const SportsQuestData*>(quest) || !league || league->QuestLine != QuestLineEnum::PVESimple) {
        return;
    }
    if (PopupTipsController* tips = PopupTipsController::Instance()) {
        tips->TipEvent(code, quest->GetNodeNumberInLeague());
    }
}

const char* BattleGameVRN::TurnTipCode(int turnsEnded) {
    // Turn 3 has no tip: the possessions alternate, so it is the second defence, and teaching goes
    // on with the third offence at 4.
    switch (turnsEnded) {
    case 0: return PopupTipsController::LEVEL_START;
    case 1: return PopupTipsController::FIRST_DEFENSE;
    case 2: return PopupTipsController::SECOND_OFFENSE;
    case 4: return PopupTipsController::THIRD_OFFENSE;
    default: return nullptr;
    }
}

bool BattleGameVRN::TipScreenHolds() {
    const UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    // Without a UI, or before it is ready, there is no tip to wait for and the turn may go on.
    if (!ui || !UIManager::InitDone()) {
        return false;
    }
    // A busy screen or one still waiting to be processed holds the turn as well, because a tip
    // that was just raised may not be the current screen yet.
    return dynamic_cast<const UIGeneralPopupTipScreen*>(ui->GetScreen(0)) || ui->isScreenBusy() ||
           ui->HasUnprocesssedScreens();
}

// Moves the match by at most one state per call. A case that breaks without setting a state is a
// wait: the same test is made again on the next call. States not listed are left to the routines
// and callbacks that set them.
void BattleGameVRN::UpdatePlayedState() {
    PZGame* board = CollapseGame();
    switch (gameState) {
    case GameState::PlayerTurnStart: PlayerTurnStart(); break;
    case GameState::TutorialStart:
        // The tip is sent in a state of its own that is left at once. Sent from Tutorial, which
        // can last many passes, it would be raised again on each of them.
        SendTurnTip();
        SetGameState(GameState::Tutorial);
        break;
    case GameState::Tutorial:
        // A tip the turn raised is read before play goes on.
        if (!TipScreenHolds()) {
            SetGameState(GameState::PassiveAbilityTurnStart);
        }
        break;
    case GameState::PassiveAbilityTurnStart:
        if (!board || !board->IsReady() || !ActionBarFullyShown()) {
            break;
        }
        // At most one of the two starts on a pass, and the momentum ability is asked first. The
        // state is left as it is, so the steps below wait until neither has anything to use.
        if (TryUseMomentumAbility(AbilityBattlePhase::TurnStart) || TryUseOpponentPassiveAbility()) {
            break;
        }
        ResetPuzzleGemTurnCount();
        // The crowd settles a while after the turn's play begins.
        if (CrowdController::HasInstance()) {
            CrowdController::Instance()->PlayAnimationAfterDelay(CrowdController::AnimState::Idle, 3.0f);
        }
        shouldProcessPlayerPassives = false;
        SetGameState(GameState::PlayerTurnContinue);
        break;
    case GameState::PlayerTurnContinue: {
        if (!board || !board->IsReady()) {
            break;
        }
        // Comes before the board is opened, so a full bar or a spent limit leads to the shot and
        // the player gets no further move.
        if (TryAutoUseAbility()) {
            break;
        }
        const bool movesLeft = !(UseGemMatchLimit() && GemMatchLimit < 1);
        const bool clockLeft = !(UseShotClock() && ShotClockSecondsRemaining <= 0);
        if (movesLeft && clockLeft) {
            if (TryUsePlayerPassiveAbility()) {
                break;
            }
            // The board is told of the new turn before it takes input, and only with moves and
            // clock left and no passive ability of the player's started.
            board->OnBeginTurn();
            board->BeginPuzzleGameplay(true);
            GXProto::GXBattleEffectManager::Instance().RemoveExpiredBattleEffects();
            if (BattleHudControllerVRN::HasInstance()) {
                BattleHudControllerVRN::Instance()->ShowUserActiveTurn(true);
            }
        }
        // Read after play has begun, because starting play can show that the board has to be
        // reshuffled first.
        if (board->GetPuzzleState() == PZGame::PuzzleState::Reshuffling) {
            SetGameState(GameState::WaitForReshuffle);
        } else if (!CheckForGameOver()) {
            SetGameState(GameState::PlayerTurn);
        }
        break;
    }
    case GameState::PlayerTurn: {
        if (!board) {
            break;
        }
        if (board->IsPuzzleStateInvalidMove()) {
            SetGameState(GameState::InvalidMove);
            break;
        }
        // A board in play or at rest has not taken a move yet. The code below this block is
        // reached only when it is neither, which is the sign that a valid move is being worked
        // through.
        if (board->IsInPuzzleGameplay() || board->IsReady()) {
            // Runs once per move, when the board first accepts input. The move's tallies are
            // cleared here and not when the move is taken, since gems may already land while the
            // board is taking it and those landings have to count.
            if (!gridLogged_ && board->IsInPuzzleGameplay()) {
                gridLogged_ = true;
                moveLandedOnBar_ = false;
                moveBarLandings_ = 0;
                moveTileLandings_ = 0;
                moveCleared_ = 0;
                moveScore_ = 0;
                if (const GXProto::PZGameBoard* grid = GXProto::PZGameBoard::Instance()) {
                    Engine::Journey::Log("board basketball grid turn=" + std::to_string(matchMoves_) + " " +
                                         grid->Picture());
                }
            }
            break;
        }
        // Charged once per valid move, as the state changes below on the same pass. A swap that
        // the board rejects goes to InvalidMove and costs neither time nor a move.
        ConsumeSecondsForAction(SecondsPerAction);
        if (UseGemMatchLimit() && GemMatchLimit >= 1) {
            const ParamSet* set = GetParamSet();
            const int cost = set ? (currentTeam->Index() == 0 ? set->OffensiveGemMatchMoveLimitCost
                                                              : set->DefensiveGemMatchMoveLimitCost)
                                 : 1;
            // Only the count: the counter and the consumables catch up when the move's gems land,
            // or now when they landed as the board took the move.
            GemMatchLimit = std::max(0, GemMatchLimit - cost);
            if (moveLandedOnBar_) {
                SetMoveLimit(GemMatchLimit, true);
            }
        }
        ++matchMoves_;
        // Lets the grid be logged and the tallies be cleared again for the next move of the same
        // possession.
        gridLogged_ = false;
        SetGameState(GameState::ProcessingGemMatch);
        break;
    }
    case GameState::InvalidMove:
        if (board && board->IsInPuzzleGameplay()) {
            SetGameState(GameState::PlayerTurn);
        }
        break;
    case GameState::ProcessingGemMatch:
        // The board can settle while values are still flying. Without the wait for the flights,
        // the end of the move would judge the bar before its last gems had been added.
        if (board && board->IsReady() && FlightsLanded()) {
            OnFinishedProcessingGemMatching(1, true);
        }
        break;
    case GameState::WaitForReshuffle:
        // The player gets the board back once the reshuffle has led to play again. Until then each
        // pass checks for the end of the game, so a match that ends meanwhile does not wait here.
        if (board && board->GetPuzzleState() == PZGame::PuzzleState::Play) {
            board->BeginPuzzleGameplay(true);
            SetGameState(GameState::PlayerTurn);
        } else {
            CheckForGameOver();
        }
        break;
    default: break;
    }
}
