/*
 * Drives the match HUD: finds its child views, fills them from the teams, and shows or hides
 * clocks, scores, banners, the stat flyout and character tiles as the match asks. Start looks up
 * parts left unset; Initialize then uses them to decide which clock is shown and to hand each view
 * its team data. Animated changes mostly pass through PlayOrCallBack, which runs the caller's
 * callback at once when a tween is missing, so a sequence does not stall. The three text banners
 * share ShowThenHide, whose counter feeds AnyBannerShowing. Flags such as isShowingScoreboard hold
 * the requested state and change before the animation has finished.
 */
#include "modes/basketball/hud/BattleHudControllerVRN.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "battle/model/IBattleGame.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/levelgame/GemBombDistortVFX.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/hud/AbilityPresentation.h"
#include "modes/basketball/hud/BattleHudActionBar.h"
#include "modes/basketball/hud/BattleHudCharacterTileScript.h"
#include "modes/basketball/hud/BattleHudPeriodViews.h"
#include "modes/basketball/hud/BattleHudStatusEffectView.h"
#include "modes/basketball/hud/GameClockTile.h"
#include "modes/basketball/hud/ScoreboardView.h"
#include "modes/basketball/hud/VRNMomentumBar.h"
#include "teams/BattlePauseController.h"
#include "teams/PostMatchUtils.h"
#include "ui/tweens/UITweenController.h"

namespace {

// A show and its hide move the same part: one still running when the other starts would go on
// moving it underneath (a short play's scoreboard came back only to fade out again).
void FinishTween(UITweenController* tween) {
    // An idle tween is left alone, because End is also used here to jump a tween to its final
    // state, and that would move a part nothing is animating.
    if (tween && tween->AnyTweenPlaying()) {
        tween->End();
    }
}


// Clear means all four channels are zero, so it doubles as "no colour given". Opaque black (0, 0,
// 0, 1) is not clear and does get applied, and neither is white with zero alpha.
bool IsClear(Engine::Color c) {
    return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0;
}

// A colour that is not the clear one replaces the label's red, green and blue (its alpha stays);
// a second one that is not clear becomes its outline's colour.
void Recolour(Engine::TextLabel* label, Engine::Color color, Engine::Color color2) {
    if (!label) {
        return;
    }
    if (!IsClear(color)) {
        // The label's alpha is kept because a fade may be driving it; the alpha of the passed
        // colour is ignored.
        const Engine::Color was = label->color();
        label->SetColor(Engine::Color(color.r, color.g, color.b, was.a));
    }
    if (!IsClear(color2)) {
        // The outline is added the first time a second colour is asked for and reused afterwards.
        // Its colour is written straight to the field, so the label is marked dirty by hand to be
        // redrawn with it.
        label->gameObject()->GetOrAddComponent<Engine::Outline>()->effectColor = color2;
        label->SetVerticesDirty();
    }
}

// Gives null when no match exists, so callers test the pointer instead of asking for an instance
// that is not there.
BattleGameVRN* Match() {
    return BattleGameVRN::HasInstance() ? BattleGameVRN::Instance() : nullptr;
}

} // namespace

// ---- rules of the display -------------------------------------------------------------------------------

std::string BattleHudControllerVRN::MomentKey(MatchMoment moment) {
    switch (moment) {
    case MatchMoment::playerCouldTakeLead: return "!!MATCH_MOMENT_TAKE_THE_LEAD";
    case MatchMoment::opponentCouldTakeLead: return "!!MATCH_MOMENT_DEFEND_THE_LEAD";
    case MatchMoment::playerCouldWinGame: return "!!MATCH_MOMENT_WINNING_SHOT";
    case MatchMoment::opponentCouldWinGame: return "!!MATCH_MOMENT_LAST_STAND";
    case MatchMoment::playerCouldTieGame: return "!!MATCH_MOMENT_TYING_SHOT";
    case MatchMoment::opponentCouldTieGame: return "!!MATCH_MOMENT_LAST_STAND_TIE";
    case MatchMoment::lastPlay: return "!!MATCH_MOMENT_LAST_PLAY";
    // An empty key means the moment has no banner; TryShowPhaseFeedbackBanner relies on that to
    // return false.
    default: return {};
    }
}

// An explicit break wins over spaces: "A B<br>C<br>D" gives "A B" and "C", and whatever follows a
// second break is dropped. Without a break the first space splits, so "TAKE THE LEAD" gives "TAKE"
// and "THE LEAD". A single word fills the top line and leaves the bottom one empty.
std::array<std::string, 2> BattleHudControllerVRN::SplitBannerLines(const std::string& text) {
    static const std::string br = "<br>";
    if (const auto at = text.find(br); at != std::string::npos) {
        const std::string rest = text.substr(at + br.size());
        // With no second break, find returns npos and substr then takes the whole remainder.
        return {text.substr(0, at), rest.substr(0, rest.find(br))};
    }
    if (const auto at = text.find(' '); at != std::string::npos) {
        return {text.substr(0, at), text.substr(at + 1)};
    }
    return {text, std::string()};
}

// Returns 0 for no moves, 1 for few and 2 for many. On the user's turn 3 moves still count as few
// and 4 as many; on the opponent's turn 1 is few and 2 is already many. Negative limits fall in
// with zero.
int BattleHudControllerVRN::MoveCountCategory(int moveLimit, bool userTurn) {
    const int threshold = userTurn ? 3 : 1;
    if (moveLimit < 1) {
        return 0;
    }
    return moveLimit > threshold ? 2 : 1;
}

// ---- start ------------------------------------------------------------------------------------------------

bool BattleHudControllerVRN::HasRequiredTweens() const {
    // These are the same eight tweens that Start reports by name when absent, so a change to one
    // list belongs in the other too.
    return ShowStatFlyoutTween && HideStatFlyoutTween && ShowQXLBannerTween && HideQXLBannerTween &&
           ShowMomentBannerTween && HideMomentBannerTween && ShowBlurBannerTween && HideBlurBannerTween;
}

void BattleHudControllerVRN::Start() {
    // A ripple left over from an earlier scene does not go on distorting this one.
    GXProto::GemBombDistortVFX::ResetShader();
    Engine::GameObject* root = gameObject();
    if (!scoreboard) {
        const auto boards = root->GetComponentsInChildren<ScoreboardView>(false);
        if (boards.size() > 1) {
            Engine::Debug::LogError("DATA ERROR: the match HUD has " + std::to_string(boards.size()) +
                                    " scoreboards; the first is used");
        }
        scoreboard = boards.empty() ? nullptr : boards.front();
    }
    if (!abilityTilesController) {
        abilityTilesController = root->GetComponentInChildren<VRNAbilityTilesController>(false);
    }
    if (!momentumBar) {
        momentumBar = root->GetComponentInChildren<VRNMomentumBar>(true);
    }
    if (!phaseTurnBanner) {
        phaseTurnBanner = root->GetComponentInChildren<BattleHudPhaseTurnBanner>(true);
    }
    if (!playerStatsDisplay) {
        playerStatsDisplay = root->GetComponentInChildren<Player1v1StatsController>(true);
    }
    // Filled only when nothing was assigned beforehand. The order matters, since Initialize pairs
    // view i with team i.
    if (statusEffectViews.empty()) {
        for (BattleHudStatusEffectView* view : root->GetComponentsInChildren<BattleHudStatusEffectView>(true)) {
            statusEffectViews.emplace_back(view);
        }
    }
    // Each entry points at the member itself, so the loop tests the current reference without
    // copying it. A gap is logged but does not stop the HUD, since PlayOrCallBack copes with a
    // null tween.
    const std::pair<const char*, const Engine::Ref<UITweenController>*> required[] = {
        {"ShowStatFlyoutTween", &ShowStatFlyoutTween},     {"HideStatFlyoutTween", &HideStatFlyoutTween},
        {"ShowQXLBannerTween", &ShowQXLBannerTween},       {"HideQXLBannerTween", &HideQXLBannerTween},
        {"ShowMomentBannerTween", &ShowMomentBannerTween}, {"HideMomentBannerTween", &HideMomentBannerTween},
        {"ShowBlurBannerTween", &ShowBlurBannerTween},     {"HideBlurBannerTween", &HideBlurBannerTween}};
    for (const auto& [name, tween] : required) {
        if (!*tween) {
            Engine::Debug::LogError(std::string("DATA ERROR: the match HUD has no ") + name +
                                    "; what waits on it goes on at once");
        }
    }
    if (!CharacterTilePrefab) {
        Engine::Debug::LogError("DATA ERROR: the match HUD has no CharacterTilePrefab; no character tiles are shown");
    }
}

// With no tween the callback runs synchronously, before this returns, so callers must have set
// their own state first. Otherwise it is copied into the closure and can outlive the caller's
// reference. An empty callback is accepted on both paths.
void BattleHudControllerVRN::PlayOrCallBack(UITweenController* tween, const Callback& callback) {
    if (!tween) {
        if (callback) {
            callback();
        }
        return;
    }
    tween->PlayWithCallback(
        [callback] {
            if (callback) {
                callback();
            }
        },
        true);
}

// Plays show, runs the callback, then plays hide; the callback therefore comes while the banner is
// still up, not after it has gone. The root is activated first so that the animated part is
// visible, and it is not deactivated here afterwards.
void BattleHudControllerVRN::ShowThenHide(Engine::GameObject* root, UITweenController* show, UITweenController* hide,
                                          const Callback& callback) {
    if (root) {
        root->SetActive(true);
    }
    // Counted before the show starts, because with missing tweens the whole chain, including the
    // decrement, finishes inside the call below. Overlapping banners each add one, so the count
    // reaches zero only when the last hide is done.
    ++bannersShowing_;
    Engine::Ref<BattleHudControllerVRN> self(this);
    Engine::Ref<UITweenController> hideRef(hide);
    PlayOrCallBack(show, [self, hideRef, callback] {
        if (callback) {
            callback();
        }
        // The callback may have led to this HUD being destroyed, so the reference is tested again
        // after it, and once more when the hide ends.
        if (!self) {
            return;
        }
        self->PlayOrCallBack(hideRef.Get(), [self] {
            if (self) {
                self->bannersShowing_ = std::max(0, self->bannersShowing_ - 1);
            }
        });
    });
}

// ---- set-up ------------------------------------------------------------------------------------------------

void BattleHudControllerVRN::Initialize(const std::vector<const BattleGameVRN::TeamInfo*>& teamsInfo,
                                        const std::vector<MomentumMilestoneAbilityState*>& milestoneAbilities) {
    // The parameter set may be null; then the momentum bar, the shot clock and the countdown are
    // all switched off below.
    const auto* set = BattleGameVRN::GetParamSet();
    if (momentumBar) {
        if (set && set->UseMomentum) {
            // The lower bound is set before Initialize so that the bar is built with it. Progress
            // then starts at 0, which is above the minimum of -1 and not at the empty end.
            momentumBar->MinValue = -1;
            momentumBar->Initialize(milestoneAbilities);
            momentumBar->SetProgress(0, false);
        } else {
            momentumBar->gameObject()->SetActive(false);
        }
    }
    const bool useShotClock = set && set->UseShotClock;
    if (shotClock) {
        shotClock->gameObject()->SetActive(useShotClock);
    }
    if (countdownDisplay) {
        // The shot clock takes precedence: with both UseShotClock and UseTurnCount set, the
        // countdown stays hidden.
        countdownDisplay->gameObject()->SetActive(!useShotClock && set && set->UseTurnCount);
    }
    // The position in teamsInfo is the team index for the scoreboard tile, the shutters and the
    // status effect view. A null entry is skipped but keeps its index, so later teams do not
    // shift.
    for (std::size_t i = 0; i < teamsInfo.size(); ++i) {
        const BattleGameVRN::TeamInfo* team = teamsInfo[i];
        if (!team) {
            continue;
        }
        const CharacterCategoryData* category = team->TeamData;
        // A team without category data, or whose category has no first colour, is drawn in white;
        // without category data its short name and logo are empty too.
        const Engine::Color colour = category && category->HasColor(0) ? category->GetColor(0) : Engine::Color::white();
        const std::string logo = category ? category->LogoTexture() : std::string();
        if (ScoreboardTile* tile = scoreboard ? scoreboard->GetScoreboardTile(int(i)) : nullptr) {
            tile->SetTeamInfo(category ? category->ShortName() : std::string(), colour, team->OwnerName, logo);
            tile->SetScore(team->Score, false);
        }
        SetTeamInfo(int(i), colour, logo);
        if (i < statusEffectViews.size() && statusEffectViews[i]) {
            // The view is given the address of the team's own status effects, not a copy, with
            // const cast away.
            statusEffectViews[i]->Initialize(const_cast<StatusEffectOwner*>(&team->statusEffects));
        }
    }
    // The user's ability buttons are built here, with the user team's shots, so that momentum
    // flies from them (nothing else builds them).
    if (abilityTilesController && !teamsInfo.empty() && teamsInfo[0]) {
        std::vector<AbilityState*> abilities;
        for (const auto& player : teamsInfo[0]->Players) {
            // Players can share one ability state; the search keeps it to a single button, in the
            // order the players first bring it. The lists are short enough for a linear search.
            if (player && player->OffensiveAbility &&
                std::find(abilities.begin(), abilities.end(), player->OffensiveAbility) == abilities.end()) {
                abilities.push_back(player->OffensiveAbility);
            }
        }
        abilityTilesController->Init(abilities);
    }
    if (HideAbilityTilesTween) {
        // Playing and ending in one go puts the tiles in their hidden position without a visible
        // animation.
        HideAbilityTilesTween->Play(false);
        HideAbilityTilesTween->End();
    }
    if (actionBar) {
        // The flag is cleared along with the object, because IsFullyShowingActionBar reads the
        // flag and not whether the object is active.
        actionBar->isShowing = false;
        actionBar->gameObject()->SetActive(false);
    }
}

// The shutters take either team, but the ability presentation belongs to the user's side, so only
// index 0 reaches it.
void BattleHudControllerVRN::SetTeamInfo(int teamIndex, Engine::Color teamColor, const std::string& teamImagePath) {
    if (phaseShutters) {
        phaseShutters->SetTeamInfo(teamIndex, teamColor, teamImagePath);
    }
    if (teamIndex == 0 && playerAbilityPresentation) {
        playerAbilityPresentation->SetTeamInfo(0, teamColor, teamImagePath);
    }
}

// ---- turn, moves and clocks ----------------------------------------------------------------------------------

void BattleHudControllerVRN::ShowUserActiveTurn(bool active) {
    // HideTurnParts calls this with false whatever the current state, so an unchanged value
    // returns before the board is touched.
    if (active == isShowingUserActiveTurn) {
        return;
    }
    isShowingUserActiveTurn = active;
    if (BattleSceneRegistry::HasInstance()) {
        if (IPuzzleGame* board = BattleSceneRegistry::Instance()->PuzzleGame()) {
            board->UpdateUserActiveTurnColor(active);
        }
    }
}

// Nothing is animated and both flags are ignored; the callback runs straight away so that a caller
// waiting on it moves on.
void BattleHudControllerVRN::ShowMoveLimit(bool, bool, const Callback& callback) {
    if (callback) {
        callback();
    }
}

void BattleHudControllerVRN::SetMoveLimit(int moveLimit, bool animate, bool showMoveCountEffect) {
    if (countdownDisplay) {
        countdownDisplay->SetCountDown(moveLimit, animate);
    }
    if (showMoveCountEffect) {
        ShowMoveCountEffect(moveLimit, animate);
    }
    if (actionBar) {
        actionBar->SetTurnsRemaining(moveLimit);
    }
}

// The effect marks a change of category, not each move. Counting down 6, 5, 4 on the user's turn
// keeps the "many" tween, 3 switches to "low" and 0 to "zero". With no match running, the user's
// threshold applies.
void BattleHudControllerVRN::ShowMoveCountEffect(int moveLimit, bool animate) {
    const BattleGameVRN* match = Match();
    const bool userTurn = !match || match->CurrentTeam().Index() == 0;
    const int category = MoveCountCategory(moveLimit, userTurn);
    UITweenController* tween = category == 0   ? ShowZeroMovesTween.Get()
                               : category == 2 ? ShowManyMovesTween.Get()
                                               : ShowLowMovesTween.Get();
    // A category without a tween leaves the previous effect in place, and it is still the one
    // remembered.
    if (!tween || tween == showingMoveCountTween.Get()) {
        return;
    }
    // The outgoing tween is completed before the new one starts, so the two do not animate the
    // same part together.
    FinishTween(showingMoveCountTween.Get());
    showingMoveCountTween = tween;
    tween->Play(true);
    if (!animate) {
        tween->End();
    }
}

// For a rectangle this is its centre, whatever its pivot: the midpoint of two opposite corners, so
// (0, 0) and (10, 4) give (5, 2). Other transforms give their plain position, and a missing
// countdown gives a default vector.
Engine::Vector3 BattleHudControllerVRN::GetMoveLimitPosition() const {
    if (!countdownDisplay) {
        return {};
    }
    if (const auto* rect = dynamic_cast<const Engine::RectTransform*>(countdownDisplay->transform())) {
        const auto corners = rect->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, (corners[0].z + corners[2].z) / 2};
    }
    return countdownDisplay->transform()->position();
}

bool BattleHudControllerVRN::IsMoveLimitTweening() const {
    return (shotClock && shotClock->IsTweening()) || (countdownDisplay && countdownDisplay->IsTweening());
}

// A consumable needs at least one move left even if it costs nothing, and enough moves for its
// cost. With 2 moves left a cost of 2 is allowed and 3 is not. A tile lacking a state, item or
// form counts as cost 0.
void BattleHudControllerVRN::UpdateConsumableButtonInteractability(int moveLimit) {
    if (!consumablesView) {
        return;
    }
    for (HUDConsumableFlyoutTileScript* tile : consumablesView->Tiles()) {
        const AbilityState* state = tile->consumableAbility;
        const int cost = state && state->Item && state->Item->Form() ? state->Item->Form()->MoveLimitCost : 0;
        tile->SetInteractable(moveLimit >= 1 && moveLimit >= cost);
    }
}

void BattleHudControllerVRN::DisableUnfilledAbilityButtons() {
    if (!abilityTilesController) {
        return;
    }
    for (const auto& tile : abilityTilesController->GetAbilityTiles()) {
        if (!tile || !tile->abilityState) {
            continue;
        }
        // A tile dimmed on an earlier turn whose ability has filled since comes back.
        if (tile->abilityState->CanBeUsed()) {
            tile->Restore();
        } else {
            tile->Disable(false);
        }
    }
}

void BattleHudControllerVRN::ResetForNewTurn() {
    if (actionBar) {
        actionBar->ResetForNewTurn();
    }
    for (const auto& tile : CharacterTileScripts) {
        if (tile) {
            tile->ResetForNewTurn();
        }
    }
}

// Switches the clock back on, undoing HideGameClock. A non-empty periodText is shown in place of
// the period number; gamePeriod is then unused.
void BattleHudControllerVRN::ShowGameClock(int gamePeriod, float seconds, const std::string& periodText, bool animate) {
    if (!gameClock) {
        return;
    }
    gameClock->gameObject()->SetActive(true);
    if (periodText.empty()) {
        gameClock->SetGamePeriod(gamePeriod, true);
    } else {
        gameClock->SetGamePeriod(periodText);
    }
    gameClock->SetSecondsRemaining(seconds, animate);
}

void BattleHudControllerVRN::SetGameClockSeconds(float seconds, bool animate) {
    if (gameClock) {
        gameClock->SetSecondsRemaining(seconds, animate);
    }
}

void BattleHudControllerVRN::SetShotClockSeconds(float seconds, bool animate) {
    if (shotClock) {
        shotClock->SetSecondsRemaining(seconds, animate);
    }
}

void BattleHudControllerVRN::HideGameClock() {
    if (gameClock) {
        gameClock->gameObject()->SetActive(false);
    }
}

// ---- action bar and stat flyout ------------------------------------------------------------------------------

void BattleHudControllerVRN::ShowActionBar(bool show, const Callback& callback) {
    // The flyout closes together with the bar, so hiding the bar does not leave it open alone.
    // Showing the bar leaves the flyout as it is.
    if (!show && isShowingStatFlyout) {
        HideStatFlyout();
    }
    if (!actionBar) {
        if (callback) {
            callback();
        }
        return;
    }
    actionBar->ShowActionBar(show, callback);
}

// The flag covers the action bar only; the turn colour and the opponent's ability display are
// cleared either way. Nothing reports back when the hiding ends.
void BattleHudControllerVRN::HideTurnParts(bool hideActionBar) {
    ShowUserActiveTurn(false);
    if (hideActionBar) {
        ShowActionBar(false, {});
    }
    if (opponentAbilityDisplay) {
        opponentAbilityDisplay->Show(false, {});
    }
}

// The bar sets isShowing and may still be sliding in, so both are checked. TurnPresentationSettled
// builds on this.
bool BattleHudControllerVRN::IsFullyShowingActionBar() const {
    return actionBar && actionBar->isShowing && !actionBar->IsTweening();
}

void BattleHudControllerVRN::OnClickStatFlyout() {
    if (isShowingStatFlyout) {
        HideStatFlyout();
    } else {
        ShowStatFlyout();
    }
}

// The attacker is the focused teammate of the team whose turn it is, and the match supplies the
// matching defender. A player who cannot be found rates 0.
void BattleHudControllerVRN::ShowStatFlyout() {
    BattleGameVRN* match = Match();
    const bool offense = !match || match->CurrentTeam().Index() == 0;
    const auto* attacker = match ? dynamic_cast<const SportsPlayerState*>(match->GetFocusedTeammate(match->CurrentTeam().Index()))
                                 : nullptr;
    const SportsPlayerState* defender = match ? match->GetDefender(attacker) : nullptr;
    const int attack = attacker ? attacker->OffenseStats.rating : 0;
    const int defend = defender ? defender->DefenseStats.rating : 0;
    // The left-hand value is always the user's. On the opponent's turn, with attacker 80 and
    // defender 65, the user's side gets 65 and the opponent's gets 80.
    SetStatFlyout(offense, offense ? attack : defend, offense ? defend : attack);
    isShowingStatFlyout = true;
    PlayOrCallBack(ShowStatFlyoutTween.Get(), {});
}

void BattleHudControllerVRN::SetStatFlyout(bool isOffensePhase, int playerStat, int opponentStat) {
    const std::string offense = OrvCore::OrvLocalization::Get("!!PVP_OFFENSE");
    const std::string defense = OrvCore::OrvLocalization::Get("!!PVP_DEFENSE");
    if (val_StatFlyout_PlayerPhase) {
        val_StatFlyout_PlayerPhase->SetText(isOffensePhase ? offense : defense);
    }
    if (val_StatFlyout_OpponentPhase) {
        val_StatFlyout_OpponentPhase->SetText(isOffensePhase ? defense : offense);
    }
    if (val_StatFlyout_PlayerStat) {
        val_StatFlyout_PlayerStat->SetText(std::to_string(playerStat));
    }
    if (val_StatFlyout_OpponentStat) {
        val_StatFlyout_OpponentStat->SetText(std::to_string(opponentStat));
    }
    // Both arrows are switched off in either phase.
    for (const auto& arrow : {arrowDefensePhase, arrowOffensePhase}) {
        if (arrow) {
            arrow->SetActive(false);
        }
    }
}

void BattleHudControllerVRN::HideStatFlyout() {
    isShowingStatFlyout = false;
    PlayOrCallBack(HideStatFlyoutTween.Get(), {});
}

// ---- scores ------------------------------------------------------------------------------------------------------

void BattleHudControllerVRN::ShowScoreboard(bool show, bool animate, const Callback& callback) {
    // Asking for the state already requested does nothing, and the callback is not run in that
    // case.
    if (show == isShowingScoreboard) {
        return;
    }
    isShowingScoreboard = show;
    FinishTween(show ? HideScoreboardTween.Get() : ShowScoreboardTween.Get());
    UITweenController* tween = show ? ShowScoreboardTween.Get() : HideScoreboardTween.Get();
    PlayOrCallBack(tween, callback);
    // Without animation the tween is still started, so its callback is attached, and is then ended
    // at once. End has to follow the play call.
    if (tween && !animate) {
        tween->End();
    }
}

// The done callback runs immediately, without waiting for the tile's score animation.
void BattleHudControllerVRN::UpdateScoreDisplay(int teamIndex, int score, bool animate, const Callback& done) {
    if (ScoreboardTile* tile = scoreboard ? scoreboard->GetScoreboardTile(teamIndex) : nullptr) {
        tile->SetScore(score, animate);
    }
    if (done) {
        done();
    }
}

void BattleHudControllerVRN::HighlightTeamScore(int teamIndex, const Callback& callback) {
    // A missing highlight still lets the caller go on.
    UITweenController* tween = teamIndex >= 0 && teamIndex < int(HighlightTeamScoreTweens.size())
                                   ? HighlightTeamScoreTweens[std::size_t(teamIndex)].Get()
                                   : nullptr;
    PlayOrCallBack(tween, callback);
}

void BattleHudControllerVRN::SetScoredAmount(int scored, Engine::Color color, Engine::Color color2) {
    if (ScoredText) {
        ScoredText->SetText(std::to_string(scored));
        Recolour(ScoredText.Get(), color, color2);
    }
}

void BattleHudControllerVRN::ShowScoredEffect(bool show, int teamIndex, const Callback& callback) {
    // Unlike ShowScoreboard, a repeated request here still runs the callback.
    if (show == isShowingScoredEffect) {
        if (callback) {
            callback();
        }
        return;
    }
    isShowingScoredEffect = show;
    // One tween shows the amount for either team, while hiding has a tween per team. So teamIndex
    // matters only on hide, and an index outside the list counts as a missing tween.
    UITweenController* tween = show ? ShowScoredTween.Get()
                               : teamIndex >= 0 && teamIndex < int(HideScoredTweens.size())
                                   ? HideScoredTweens[std::size_t(teamIndex)].Get()
                                   : nullptr;
    PlayOrCallBack(tween, callback);
}

// ---- ability feedback --------------------------------------------------------------------------------------------

void BattleHudControllerVRN::ShowAbilityFlash(bool show, const Callback& callback) {
    if (show == isShowingAbilityFlash) {
        return;
    }
    isShowingAbilityFlash = show;
    FinishTween(show ? HideAbilityFlashTween.Get() : ShowAbilityFlashTween.Get());
    PlayOrCallBack(show ? ShowAbilityFlashTween.Get() : HideAbilityFlashTween.Get(), callback);
}

void BattleHudControllerVRN::SetAbilityText(const std::string& text, Engine::Color color, Engine::Color color2) {
    if (AbilityText) {
        AbilityText->SetText(text);
        Recolour(AbilityText.Get(), color, color2);
    }
}

void BattleHudControllerVRN::ShowAbilityText(bool show, int index, const Callback& callback) {
    // Hiding text that is not up is ignored, callback included. A second show while it is up goes
    // through, so the sound and tween play again for new text.
    if (!show && !isShowingAbilityText) {
        return;
    }
    auto* rich = dynamic_cast<Engine::RichLabel*>(AbilityText.Get());
    if (show) {
        OrvCore::OrvSoundPlayer::PlaySound(abilityBannerSound, true, false, false, 1.0f, 20, 0.0f);
        // 0 is the left side, 1 the right, and any other value, such as -1 or 5, becomes 2, the
        // centre.
        index = index == 0 || index == 1 ? index : 2;
        if (rich) {
            rich->alignment = index == 0   ? Engine::TextAlignmentOptions::Left
                              : index == 1 ? Engine::TextAlignmentOptions::Right
                                           : Engine::TextAlignmentOptions::Center;
        }
    } else if (rich) {
        // On hide the index argument is ignored. The side is read back from the alignment set by
        // the show, so the matching hide tween is found even if the caller no longer knows the
        // side.
        index = rich->alignment == Engine::TextAlignmentOptions::Left    ? 0
                : rich->alignment == Engine::TextAlignmentOptions::Right ? 1
                                                                         : 2;
    } else {
        index = 2;
    }
    isShowingAbilityText = show;
    const auto& tweens = show ? ShowAbilityTextTweens : HideAbilityTextTweens;
    PlayOrCallBack(index < int(tweens.size()) ? tweens[std::size_t(index)].Get() : nullptr, callback);
}

// ---- banners ------------------------------------------------------------------------------------------------------

void BattleHudControllerVRN::LogBanner(const std::string& key) {
    Engine::Journey::Log("basketball banner " + key);
}

// Returns whether a banner was started, so the caller knows if there is anything to wait for.
bool BattleHudControllerVRN::TryShowPhaseFeedbackBanner(MatchMoment moment) {
    const std::string key = MomentKey(moment);
    if (key.empty()) {
        return false;
    }
    ShowQXLBanner(key, {});
    return true;
}

void BattleHudControllerVRN::ShowQXLBanner(const std::string& bannerText, const Callback& callback) {
    // The text is looked up before it is split, so the break follows the translated wording and
    // not the key.
    const auto lines = SplitBannerLines(OrvCore::OrvLocalization::Get(bannerText));
    LogBanner(bannerText);
    ShowQXLBanner(lines[0], lines[1], callback);
}

// Lines may be keys or finished text. The one-key overload passes words that are already
// translated, which is why each line is also handed to Get as its second argument.
void BattleHudControllerVRN::ShowQXLBanner(const std::string& topLineText, const std::string& bottomLineText,
                                           const Callback& callback) {
    if (val_QXLBannerTopLine) {
        val_QXLBannerTopLine->SetText(OrvCore::OrvLocalization::Get(topLineText, topLineText));
    }
    if (val_QXLBannerBottomLine) {
        val_QXLBannerBottomLine->SetText(OrvCore::OrvLocalization::Get(bottomLineText, bottomLineText));
    }
    ShowThenHide(QXLBannerRoot.Get(), ShowQXLBannerTween.Get(), HideQXLBannerTween.Get(), callback);
}

void BattleHudControllerVRN::ShowMomentBanner(const std::string& bannerText, const Callback& callback) {
    const std::string text = OrvCore::OrvLocalization::Get(bannerText);
    for (const auto& label : {val_MomentBanner, val_MomentBannerCopy}) {
        if (label) {
            label->SetText(text);
        }
    }
    LogBanner(bannerText);
    ShowThenHide(MomentBannerRoot.Get(), ShowMomentBannerTween.Get(), HideMomentBannerTween.Get(), callback);
}

void BattleHudControllerVRN::ShowBlurBanner(const std::string& bannerText, bool isPositive, const Callback& callback,
                                            const std::string& value) {
    if (auto* rich = dynamic_cast<Engine::RichLabel*>(val_BlurBanner.Get())) {
        // An empty material name leaves the label's current material. A change needs the dirty
        // mark, because the field is written directly.
        const std::string& material = isPositive ? PurplishMat : ReddishMat;
        if (!material.empty()) {
            rich->fontSharedMaterial = material;
            rich->SetMaterialDirty();
        }
    }
    if (PurplishBlur) {
        PurplishBlur->SetActive(isPositive);
    }
    if (RedishBlur) {
        RedishBlur->SetActive(!isPositive);
    }
    // A pooled source can be given another clip later, so the remembered one counts as sounding
    // only while it still holds the crowd clip. This keeps quick successive banners from stacking
    // the cheer.
    const bool crowdSounding = crowdSource_ && crowdSource_->clip == scoreCrowdSound && crowdSource_->isPlaying();
    if (scoreCrowdSound && !crowdSounding) {
        // Its own clip on a pooled source (not a voice), so that the source tells while it plays.
        crowdSource_ = OrvCore::OrvSoundPlayer::PlaySound(scoreCrowdSound, false, false, true, 1.0f, 20, 0.0f);
    }
    std::string text = OrvCore::OrvLocalization::Get(bannerText);
    if (!value.empty()) {
        // Only the first placeholder is replaced, and 5 is the length of "<val>": "Scored <val>!"
        // with "3" becomes "Scored 3!". If the text has no placeholder, the value is not shown.
        if (const auto at = text.find("<val>"); at != std::string::npos) {
            text.replace(at, 5, value);
        }
    }
    for (const auto& label : {val_BlurBanner, val_BlurBannerCopy}) {
        if (label) {
            label->SetText(text);
        }
    }
    // With a value the filled-in text is logged, since the key alone would not tell what was
    // displayed.
    LogBanner(value.empty() ? bannerText : text);
    ShowThenHide(BlurBannerRoot.Get(), ShowBlurBannerTween.Get(), HideBlurBannerTween.Get(), callback);
}

// This banner runs itself and is not counted in bannersShowing_, so AnyBannerShowing does not
// report it.
void BattleHudControllerVRN::ShowPhaseBanner(bool userTurn) {
    if (!phaseTurnBanner) {
        return;
    }
    const char* key = userTurn ? "!!BATTLE_PLAYER_TURN" : "!!BATTLE_OPPONENT_TURN";
    phaseTurnBanner->gameObject()->SetActive(true);
    phaseTurnBanner->Show(OrvCore::OrvLocalization::Get(key), userTurn);
    LogBanner(key);
}

void BattleHudControllerVRN::SetFirstToXPoints(int points) {
    if (val_FirstToX) {
        val_FirstToX->SetText(std::to_string(points));
    }
}

void BattleHudControllerVRN::ShowFirstToXSequence() {
    const auto* set = BattleGameVRN::GetParamSet();
    SetFirstToXPoints(set ? set->WinningScore : 0);
    StartRoutine(FirstToXRoutine(), "FirstToX");
}

Engine::Routine BattleHudControllerVRN::FirstToXRoutine() {
    hasShownFirstToXBanner = true;
    // The flag is shared between the routine and the tween's callback, so it stays valid whichever
    // of them ends first. With no show tween it is already true before the wait begins.
    auto finished = std::make_shared<bool>(false);
    PlayOrCallBack(ShowFirstToXTween.Get(), [finished] { *finished = true; });
    Engine::WaitUntil shown{[finished] { return *finished; }};
    co_await std::move(shown);
    // The banner is held for 1.5 seconds after the show tween ends, and then hidden without
    // waiting for that to finish.
    co_await Engine::WaitForSeconds{1.5f};
    if (HideFirstToXTween) {
        HideFirstToXTween->Play(true);
    }
}

void BattleHudControllerVRN::ShowFirstToXBanner(bool show, const Callback& callback) {
    if (show) {
        hasShownFirstToXBanner = true;
    }
    PlayOrCallBack(show ? ShowFirstToXTween.Get() : HideFirstToXTween.Get(), callback);
}

// ---- character tiles -----------------------------------------------------------------------------------------------

void BattleHudControllerVRN::PopulateCharacterTiles(const std::vector<SportsPlayerState*>& playerStates) {
    const std::size_t count = playerStates.size();
    // Tiles are kept and refilled, not rebuilt. Going from 5 players to 3 removes the last two, so
    // tile i keeps matching playerStates[i].
    while (CharacterTileScripts.size() > count) {
        if (BattleHudCharacterTileScript* tile = CharacterTileScripts.back().Get()) {
            Engine::Object::Destroy(tile->gameObject());
        }
        CharacterTileScripts.pop_back();
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (i >= CharacterTileScripts.size()) {
            // Without a prefab the loop stops here, but tiles that already existed have been
            // refilled by then.
            if (!CharacterTilePrefab) {
                break;
            }
            Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(
                CharacterTilesRoot ? CharacterTilesRoot.Get() : transform(), CharacterTilePrefab.Get());
            if (!copy) {
                break;
            }
            // Named by place, so that a script's finger finds the tile it means.
            copy->name = CharacterTileName(int(i));
            copy->SetActive(true);
            // The reference is stored even if the copy lacks the script, so positions stay in step
            // with the players. That is why the other tile methods test each entry for null.
            CharacterTileScripts.emplace_back(copy->GetComponent<BattleHudCharacterTileScript>());
        }
        if (BattleHudCharacterTileScript* tile = CharacterTileScripts[i].Get()) {
            tile->Populate(playerStates[i]);
        }
    }
}

void BattleHudControllerVRN::ShowCharacterTiles(bool show) {
    if (CharacterTilesRoot) {
        CharacterTilesRoot->gameObject()->SetActive(show);
    }
}

void BattleHudControllerVRN::UpdateCharacterTileAbilityDisplays() {
    for (const auto& tile : CharacterTileScripts) {
        if (tile) {
            tile->UpdateAbilityDisplay();
        }
    }
}

void BattleHudControllerVRN::UpdateCharacterTileStatusEffects() {
    for (const auto& tile : CharacterTileScripts) {
        if (tile) {
            tile->UpdateStatusEffects();
        }
    }
}

// Only the focused player's tile stays bright; passing null brightens them all.
void BattleHudControllerVRN::SetFocusedTeammate(const SportsPlayerState* focusedTeammate) {
    for (const auto& tile : CharacterTileScripts) {
        if (tile) {
            tile->SetBrightness(!focusedTeammate || tile->playerState == focusedTeammate);
        }
    }
}

BattleHudCharacterTileScript* BattleHudControllerVRN::GetCharacterTileScript(const PlayerState* player) const {
    for (const auto& tile : CharacterTileScripts) {
        if (tile && tile->playerState == player) {
            return tile.Get();
        }
    }
    return nullptr;
}

// Finds the first tile whose player uses this very item, compared by pointer, and returns -1 if
// there is none.
int BattleHudControllerVRN::GetCharacterTileIndex(const CharacterItem* characterItem) const {
    for (std::size_t i = 0; i < CharacterTileScripts.size(); ++i) {
        const BattleHudCharacterTileScript* tile = CharacterTileScripts[i].Get();
        if (tile && tile->playerState && tile->playerState->Character().get() == characterItem) {
            return int(i);
        }
    }
    return -1;
}

// An index in range can still give null if that entry holds no tile.
BattleHudCharacterTileScript* BattleHudControllerVRN::GetCharacterTileAtIndex(int index) const {
    if (index < 0 || index >= int(CharacterTileScripts.size())) {
        return nullptr;
    }
    return CharacterTileScripts[std::size_t(index)].Get();
}

// ---- input --------------------------------------------------------------------------------------------------------

void BattleHudControllerVRN::OnTapPause() {
    // The menu itself refuses outside a turn that waits for a move.
    if (BattlePauseController::HasInstance()) {
        BattlePauseController::Instance()->TryShowPauseMenu();
    }
}

std::string BattleHudControllerVRN::GemHelpText(const std::string& title, const std::string& desc) {
    return "<size=120%><b>" + title + "</b><size=100%><br>" + desc + "<br>";
}

void BattleHudControllerVRN::ShowGemHelpTooltip(Engine::Vector3 position, const std::string& title,
                                                const std::string& desc,
                                                std::shared_ptr<Engine::Sprite> gemSprite,
                                                Engine::Color gemColor, const std::string& modDisplayName) {
    // Recorded before the tooltip check, so the last help request is known even when no tooltip
    // controller exists. The sprite is moved in, so gemSprite must not be used below this line.
    lastGemHelp_ = {title, std::move(gemSprite), gemColor, modDisplayName};
    Engine::Journey::Log("basketball gem help \"" + title + "\"");
    if (!UIToolTipController::HasInstance()) {
        return;
    }
    // The tooltip is raised by 13 units from the given point: y 100 becomes 113.
    UIToolTipController::Instance()->Show(Engine::Vector3{position.x, position.y + 13, position.z}, toolTipConfig,
                                                   GemHelpText(title, desc), -1);
}

// ---- views and overlays -------------------------------------------------------------------------------------------

BattleHudGameSimulationViewBase* BattleHudControllerVRN::GetGameSimulationView() {
    // The view is created on first request and then reused. While it exists,
    // TurnPresentationSettled stays false, so merely asking for it has an effect on the turn flow.
    if (simulationView) {
        return simulationView.Get();
    }
    if (!GameSimulationPrefab) {
        return nullptr;
    }
    Engine::GameObject* copy =
        Engine::Instantiate(GameSimulationPrefab.Get(), GameOverlayRoot ? GameOverlayRoot.Get() : transform());
    copy->SetActive(true);
    simulationView = copy->GetComponent<BattleHudGameSimulationViewBase>();
    return simulationView.Get();
}

// Each call creates a new end view and keeps no reference to it, so the caller holds on to the
// result and calls this once per match end.
BattleHudGameEndView* BattleHudControllerVRN::ShowGameEnd() {
    if (!GameEndPrefab) {
        return nullptr;
    }
    Engine::GameObject* copy =
        Engine::Instantiate(GameEndPrefab.Get(), GameOverlayRoot ? GameOverlayRoot.Get() : transform());
    copy->SetActive(true);
    return copy->GetComponent<BattleHudGameEndView>();
}

void BattleHudControllerVRN::ShowUI(bool show) {
    isShowingUI = show;
    for (const auto& object : hideBattleUIObjects) {
        if (object) {
            object->SetActive(show);
        }
    }
}

// True once the turn can be played visually: no simulation view, an action bar that is absent or
// fully in, and neither clock moving. Banners are not considered; AnyBannerShowing answers for
// those.
bool BattleHudControllerVRN::TurnPresentationSettled() const {
    return !simulationView && (!actionBar || IsFullyShowingActionBar()) && !IsMoveLimitTweening();
}

bool BattleHudControllerVRN::AnyBannerShowing() const {
    return bannersShowing_ > 0;
}
