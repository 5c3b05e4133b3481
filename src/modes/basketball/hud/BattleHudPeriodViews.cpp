/*
 * Shows the score and clock of a match between stretches of play, either as a short banner that
 * dismisses itself or as a board that counts up the simulated periods and then offers buttons. In
 * both views Populate starts the texture loads, fills the fixed parts and starts a routine that
 * waits for the textures before it animates. ViewTextureWait counts loads begun and loads
 * finished, and gives up after a silence, so a lost texture cannot hold a view back. The board
 * keeps the scores on screen apart from the teams' real ones: Populate rewinds them and the
 * routine moves them forward. Handlers must be subscribed before Populate, because an empty result
 * list makes the board continue at once.
 */
#include "modes/basketball/hud/BattleHudPeriodViews.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "modes/basketball/hud/GameClockTile.h"
#include "modes/basketball/hud/ScoreboardView.h"
#include "ui/tweens/UITweenController.h"

namespace {

// White stands in when there is no team, no team data or no colour at index 0.
Engine::Color TeamColour(const BattleGameVRN::TeamInfo* team) {
    return team && team->TeamData && team->TeamData->HasColor(0) ? team->TeamData->GetColor(0) : Engine::Color::white();
}

std::string LogoOf(const BattleGameVRN::TeamInfo* team) {
    return team && team->TeamData ? team->TeamData->LogoTexture() : std::string();
}

// Replaces the first occurrence only, and returns the text unchanged when the token is absent.
// With the token "<val>" and the value "7", "a <val> b <val>" becomes "a 7 b <val>".
std::string Replace(std::string text, const std::string& token, const std::string& value) {
    if (const auto at = text.find(token); at != std::string::npos) {
        text.replace(at, token.size(), value);
    }
    return text;
}

// Minutes and whole seconds ("0:24"), fractions cut off.
std::string Clock(float seconds) {
    return GameClockTile::FormatSeconds(seconds, false, false);
}

// Mixes red, green and blue and keeps the alpha of the first colour. A t of 0 gives a and a t of 1
// gives b's channels; t is not clamped here.
Engine::Color Blend(Engine::Color a, Engine::Color b, float t) {
    return Engine::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a);
}

// Waits until the tween has finished; none is no wait.
Engine::Routine WaitFor(Engine::Ref<UITweenController> tween) {
    if (!tween) {
        co_return;
    }
    // The flag is shared with the callback, so a callback that comes after this routine has ended
    // still writes to live memory.
    auto finished = std::make_shared<bool>(false);
    tween->PlayWithCallback([finished] { *finished = true; }, true);
    // The second condition ends the wait when the tween is destroyed midway, since its callback
    // may then not come at all.
    Engine::WaitUntil wait{[finished, tween] { return *finished || !tween; }};
    co_await std::move(wait);
}

// Under the default rounding mode, halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
// 4.
int RoundHalfEven(float v) {
    return int(std::nearbyint(v));
}

} // namespace

// ---- texture wait ---------------------------------------------------------------------------------------

void ViewTextureWait::Reset() {
    // Must run before the first Load of a round, as it wipes both counts. The time stamp starts
    // the patience window afresh.
    expected = done = 0;
    lastHeard_ = Engine::Time::unscaledTime();
}

// Counts a load as finished whatever its outcome. Restarting the stamp makes kPatience a limit on
// the silence between two loads, not on the whole wait.
void ViewTextureWait::Heard() {
    ++done;
    lastHeard_ = Engine::Time::unscaledTime();
}

void ViewTextureWait::Load(const std::string& path, Engine::Image* image, Engine::Object* owner) {
    // Counted before anything can finish, so done does not run ahead of expected, even for a load
    // that ends inside this call.
    ++expected;
    if (!image || path.empty() || !OrvCore::OrvResourceManager::HasInstance()) {
        // A missing image or an empty path, such as the logo of an absent team, counts as finished
        // at once and does not delay the view.
        Heard();
        return;
    }
    // The callback below uses this object directly and checks only the owner, so the wait has to
    // live inside the owner, as it does for the views that pass themselves here.
    Engine::Ref<Engine::Object> alive(owner);
    const int id = OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
        path, image, {}, [this, alive](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&) {
            // A failed load calls back without a texture: it is over all the same.
            if (alive) {
                Heard();
            }
        });
    if (id <= 0) {
        // Skipped (the image shows that file) or refused: no callback comes.
        Heard();
    }
}

bool ViewTextureWait::Over() {
    // With 4 of 6 loads finished the wait goes on until kPatience has passed since the last one
    // was heard. Unscaled time keeps that limit running when game time is slowed or stopped.
    return done >= expected || Engine::Time::unscaledTime() - lastHeard_ >= kPatience;
}

// ---- base ------------------------------------------------------------------------------------------------

void FitToNearestCanvas(SetCanvasBounds* bounds, Engine::Transform* from) {
    if (!bounds) {
        return;
    }
    // The walk begins at the given transform itself and ends at the first canvas found. If that
    // canvas has no scaler, the bounds are left as they were and no canvas further up is tried.
    for (Engine::Transform* at = from; at; at = at->parent()) {
        if (at->gameObject()->GetComponent<Engine::Canvas>()) {
            if (auto* scaler = at->gameObject()->GetComponent<Engine::CanvasScaler>()) {
                bounds->canvasScaler.Reset(scaler);
                bounds->ApplyCanvasScale();
            }
            return;
        }
    }
}

void BattleHudGameSimulationViewBase::PlayBuzzer() const {
    OrvCore::OrvSoundPlayer::PlaySound(buzzerSound, true, false, false, 1.0f, 20, 0.0f);
}

void BattleHudGameSimulationViewBase::LogButtonsShown(const Engine::Button* continueButton,
                                                      const Engine::Button* forfeit,
                                                      const Engine::Button* sim) const {
    std::string shown;
    for (const auto& [name, button] :
         {std::pair{"continue", continueButton}, std::pair{"forfeit", forfeit}, std::pair{"sim", sim}}) {
        // A button whose parent is inactive is left out too. With continue and sim visible the
        // list reads "continue,sim", and with none it is logged as "-".
        if (button && button->gameObject()->activeInHierarchy()) {
            shown += (shown.empty() ? "" : ",") + std::string(name);
        }
    }
    Engine::Journey::Log(std::string("basketball view ") + Kind() + " buttons " +
                         (shown.empty() ? "-" : shown));
}

// Scores of 12 and 9 in period 2 with 24.7 seconds left end the line as "12-9 period 2 0:24".
void BattleHudGameSimulationViewBase::LogPopulated(int userScore, int opponentScore, int period, float seconds) const {
    Engine::Journey::Log(std::string("basketball view ") + Kind() + " " + std::to_string(userScore) + "-" +
                         std::to_string(opponentScore) + " period " + std::to_string(period) + " " + Clock(seconds));
}

// ---- quick start -----------------------------------------------------------------------------------------

// The texts name their number "<val>", as the game's English texts write it.
std::array<std::string, 2> BattleHudGameQuickStartView::Texts(int userScore, int opponentScore, int period,
                                                              float seconds) {
    // Overtime has no welcome line and does not name the time left, so scores and seconds go
    // unused.
    if (period > BattleGameVRN::GAME_PERIOD_COUNT) {
        return {std::string(), OrvCore::OrvLocalization::Get("!!OVERTIME")};
    }
    const std::string phase = Replace(OrvCore::OrvLocalization::Get("!!QUICKSTART_X_TIME_REMAINING"), "<val>", Clock(seconds));
    std::string welcome;
    if (userScore == opponentScore) {
        welcome = OrvCore::OrvLocalization::Get("!!QUICKSTART_TIED");
    } else {
        // The sign of the difference picks the text and its size fills the number: 10 against 14
        // uses the DOWN text with 4.
        welcome = OrvCore::OrvLocalization::Get(userScore > opponentScore ? "!!QUICKSTART_UP_BY_X" : "!!QUICKSTART_DOWN_BY_X");
        welcome = Replace(welcome, "<val>", std::to_string(std::abs(userScore - opponentScore)));
    }
    return {welcome, phase};
}

void BattleHudGameQuickStartView::Populate(const PeriodResults& simResultsSet, const PeriodTeams& teams) {
    FitCanvas();
    // Clears the counts of an earlier round; each Load after it adds one to what the intro routine
    // waits for.
    ODLsLoaded.Reset();
    ODLsLoaded.Load(kBackground, img_ODLBackgroundLeft.Get(), this);
    ODLsLoaded.Load(kBackground, img_ODLBackgroundRight.Get(), this);
    ODLsLoaded.Load(kOverlay, img_Overlay_Left.Get(), this);
    ODLsLoaded.Load(kOverlay, img_Overlay_Right.Get(), this);
    ODLsLoaded.Load(LogoOf(teams[0]), img_PlayerLogo.Get(), this);
    ODLsLoaded.Load(LogoOf(teams[1]), img_OpponentLogo.Get(), this);
    for (const auto& image : colorize_PlayerTeam) {
        if (image) {
            image->SetColor(TeamColour(teams[0]));
        }
    }
    for (const auto& image : colorize_OpponentTeam) {
        if (image) {
            image->SetColor(TeamColour(teams[1]));
        }
    }
    float seconds = 0;
    int period = 0;
    if (!simResultsSet.empty()) {
        const auto& last = simResultsSet.back();
        // The clock is worked out from the last result: a start of 120 seconds and possessions of
        // 24, 18 and 14 leave 64. The clamp below covers possessions that add up to more than the
        // start.
        seconds = last.startingGameTime;
        for (const auto& possession : last.possessions) {
            seconds -= possession.seconds;
        }
        seconds = std::max(0.0f, seconds);
        period = last.gamePeriod;
    } else if (BattleGameVRN::HasInstance()) {
        // Without results the live match supplies the clock and period; without a match either,
        // both stay 0.
        seconds = BattleGameVRN::Instance()->GameSecondsRemaining;
        period = BattleGameVRN::Instance()->GamePeriod;
    }
    const int user = teams[0] ? teams[0]->Score : 0;
    const int opponent = teams[1] ? teams[1]->Score : 0;
    const auto texts = Texts(user, opponent, period, seconds);
    // Kept in a member because the routine reads it only after the textures are in and the intro
    // has begun.
    phaseText = texts[1];
    if (val_WelcomeText) {
        val_WelcomeText->SetText(texts[0]);
    }
    LogPopulated(user, opponent, period, seconds);
    // Started last, since the routine relies on the load counts and the phase text set above.
    StartRoutine(ShowIntroAnimation(), "QuickStartIntro");
}

void BattleHudGameQuickStartView::ShowBlackout(bool show) {
    if (img_Blackout) {
        img_Blackout->gameObject()->SetActive(show);
    }
}

Engine::Routine BattleHudGameQuickStartView::ShowIntroAnimation() {
    while (!ODLsLoaded.Over()) {
        co_await Engine::NextFrame{};
    }
    if (IntroTweenHasPlayed) {
        Engine::Object::Destroy(gameObject());
        co_return;
    }
    PlayBuzzer();
    if (IntroTween) {
        IntroTween->Play(true);
    }
    co_await Engine::WaitForSeconds{0.4f};
    if (phaseTurnBanner) {
        phaseTurnBanner->gameObject()->SetActive(true);
        phaseTurnBanner->Show(phaseText, true);
    }
    // Up for the 1.333 seconds of the banner, and set even when no banner object is present.
    bannerUp_ = true;
    co_await Engine::WaitForSeconds{1.333f};
    bannerUp_ = false;
    if (phaseTurnBanner) {
        phaseTurnBanner->gameObject()->SetActive(false);
    }
    co_await Engine::WaitForSeconds{0.2f};
    ShowBlackout(false);
    // Reached 0.4 + 1.333 + 0.2 seconds after the buzzer, about 1.93 in all. The object is kept
    // another 0.2 seconds, as destroying it here would cut off the outro.
    OnPressContinue();
    if (OutroTween) {
        OutroTween->Play(true);
    }
    co_await Engine::WaitForSeconds{0.2f};
    IntroTweenHasPlayed = true;
    Engine::Object::Destroy(gameObject());
}

// ---- period tile -----------------------------------------------------------------------------------------

void BattleHudGamePeriodTile::Populate(int gamePeriod, int scorePlayer, int scoreOpponent, int pastPresentFuture,
                                       float gameClock) {
    for (const auto& label : val_GamePeriodName) {
        if (label) {
            label->SetText(OrvCore::OrvLocalization::GetOrdinalNumber(gamePeriod));
        }
    }
    PopulateScores(scorePlayer, scoreOpponent);
    SetPastPresentFuture(pastPresentFuture);
    PopulateGameClock(gameClock);
}

void BattleHudGamePeriodTile::PopulateScores(int scorePlayer, int scoreOpponent) {
    for (const auto& label : val_ScorePlayer) {
        if (label) {
            label->SetText(std::to_string(scorePlayer));
        }
    }
    for (const auto& label : val_ScoreOpponent) {
        if (label) {
            label->SetText(std::to_string(scoreOpponent));
        }
    }
}

// Only the sign counts: negative is past, zero is present, positive is future. Of the roots that
// are set, just the matching one is active.
void BattleHudGamePeriodTile::SetPastPresentFuture(int v) {
    if (pastRoot) {
        pastRoot->SetActive(v < 0);
    }
    if (presentRoot) {
        presentRoot->SetActive(v == 0);
    }
    if (futureRoot) {
        futureRoot->SetActive(v > 0);
    }
}

void BattleHudGamePeriodTile::PopulateGameClock(float secondsRemaining) {
    if (val_GameClock) {
        val_GameClock->SetText(Clock(secondsRemaining));
    }
}

void BattleHudGamePeriodTile::PopulateColors(Engine::Color playerColor, Engine::Color opponentColor) {
    for (const auto& image : PlayerColoredImages) {
        if (image) {
            image->SetColor(playerColor);
        }
    }
    for (const auto& image : OpponentColoredImages) {
        if (image) {
            image->SetColor(opponentColor);
        }
    }
}

void BattleHudGamePeriodTile::Show(bool show) {
    if (root) {
        root->SetActive(show);
    }
}

void BattleHudGamePeriodTile::ShowIntroTween(std::function<void()> callback) {
    // The root may have been hidden ahead of the intro, so it is switched on before the tween
    // plays.
    Show(true);
    if (!IntroTween) {
        if (callback) {
            // Without a tween the callback runs inside this call, so callers have to set up
            // whatever it changes beforehand.
            callback();
        }
        return;
    }
    IntroTween->PlayWithCallback(std::move(callback), true);
}

// ---- start view team tile -------------------------------------------------------------------------------

void BattleHudGameStartTeamTile::Populate(int score, const std::string& playerName, const std::string& teamName,
                                          Engine::Color color, const std::string& logoPath) {
    SetScore(score);
    if (val_PlayerName) {
        val_PlayerName->SetText(playerName);
    }
    if (val_TeamName) {
        val_TeamName->SetText(teamName);
    }
    if (TeamColor) {
        TeamColor->SetColor1(color);
        // The second colour is the first moved 30 percent towards black: a channel of 1.0 becomes
        // 0.7, while alpha stays the same.
        TeamColor->SetColor2(Blend(color, Engine::Color(0, 0, 0), 0.3f));
    }
    for (const auto& logo : TeamLogos) {
        // These loads are not counted by the view's texture wait, so the intro can begin before
        // the logos have arrived. An empty path leaves the image untouched.
        if (logo && !logoPath.empty() && OrvCore::OrvResourceManager::HasInstance()) {
            OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(logoPath, logo.Get(), {}, {},
                                                                                      false, true, {}, 0.0f);
        }
    }
}

void BattleHudGameStartTeamTile::SetScore(int score) {
    for (const auto& label : val_Scores) {
        if (label) {
            label->SetText(std::to_string(score));
        }
    }
}

void BattleHudGameStartTeamTile::SetScoreColor(Engine::Color color) {
    // A clear colour is taken as none chosen, and the labels keep the colour they have.
    if (IsClearColor(color)) {
        return;
    }
    for (const auto& label : val_Scores) {
        if (label) {
            label->SetColor(color);
        }
    }
}

// ---- start view -----------------------------------------------------------------------------------------

std::string BattleHudGameStartView::ContinueText(int endingGamePeriod, float secondsRemaining) {
    // Period 4 with 0 seconds left gives the plain continue text, while period 4 with 30 seconds
    // left names the fourth period. Populate caps the period at 4, so overtime is treated like the
    // fourth here.
    if (secondsRemaining <= 0 && endingGamePeriod > 3) {
        return OrvCore::OrvLocalization::Get("!!CONTINUE");
    }
    return Replace(OrvCore::OrvLocalization::Get("!!PLAY_GAME_PERIOD"), "<val>",
                   OrvCore::OrvLocalization::GetOrdinalNumber(endingGamePeriod));
}

void BattleHudGameStartView::Awake() {
    // Tiles that are already assigned are kept. Otherwise they are gathered from the children,
    // inactive ones included, and their order matters: the tile at index 0 shows period 1, the
    // next one period 2.
    if (periodTiles.empty()) {
        for (BattleHudGamePeriodTile* tile : gameObject()->GetComponentsInChildren<BattleHudGamePeriodTile>(true)) {
            periodTiles.emplace_back(tile);
        }
    }
}

void BattleHudGameStartView::OnPressContinue() {
    // Subscribers are told first, while the view still stands.
    OnContinue.Invoke();
    Engine::Object::Destroy(gameObject());
}

void BattleHudGameStartView::OnPressContinueSim() {
    // Unlike OnPressContinue this leaves the view standing. IntroTweenHasPlayed stays set, so
    // another Populate on it goes straight to the counting.
    if (HideButtonsTween) {
        HideButtonsTween->Play(true);
    }
    buttonsUp_ = false;
    OnContinueSim.Invoke();
}

void BattleHudGameStartView::ShowTotalScores(std::array<int, 2> scores, bool animate) {
    if (PlayerTile) {
        PlayerTile->SetScore(scores[0]);
    }
    if (OpponentTile) {
        OpponentTile->SetScore(scores[1]);
    }
    if (animate && HighlightTotalScoreTween) {
        HighlightTotalScoreTween->Play(true);
    }
}

void BattleHudGameStartView::Populate(const PeriodResults& simResultsSet, const PeriodTeams& given) {
    // The view needs a result to show; without one it only hands back to play.
    if (simResultsSet.empty()) {
        OnPressContinue();
        return;
    }
    FitCanvas();
    background.Reset();
    background.Load(kBackground, img_ODLBackground.Get(), this);
    // The routine reads the final scores from these pointers many frames later, so the teams must
    // outlive the animation.
    teams = given;
    const auto& first = simResultsSet.front();
    const auto& last = simResultsSet.back();
    // The board has four period slots, so a result from period 5 is shown in the fourth. Using the
    // start as the lower bound keeps the end from falling before it, and the counting loop
    // therefore runs at least once.
    const int startingGamePeriod = std::clamp(first.gamePeriod, 1, 4);
    const int endingGamePeriod = std::clamp(last.gamePeriod, startingGamePeriod, 4);
    const float startingSeconds = first.startingGameTime;
    float secondsRemaining = last.startingGameTime;
    for (const auto& possession : last.possessions) {
        secondsRemaining -= possession.seconds;
    }
    secondsRemaining = std::max(0.0f, secondsRemaining);
    for (int t = 0; t < 2; ++t) {
        if (!teams[std::size_t(t)]) {
            continue;
        }
        for (int i = 0; i < startingGamePeriod; ++i) {
            // The teams' period scores already contain the simulated points, so they are copied
            // here and then rewound.
            PeriodScoresDisplayed[std::size_t(t)][std::size_t(i)] = teams[std::size_t(t)]->ScoresPerGamePeriod[std::size_t(i)];
        }
        int simulated = 0;
        for (const auto& possession : first.possessions) {
            // Each possession must carry a team, as it is read without a check.
            if (possession.team->Index() == t) {
                simulated += possession.score;
            }
        }
        // With 18 points in the starting period, 11 of them from the first result, the board opens
        // at 7 and counts up to 18.
        PeriodScoresDisplayed[std::size_t(t)][std::size_t(startingGamePeriod - 1)] -= simulated;
    }
    for (std::size_t i = 0; i < periodTiles.size() && i < 4; ++i) {
        if (BattleHudGamePeriodTile* tile = periodTiles[i].Get()) {
            const int period = int(i) + 1;
            // The offset from the starting period gives the tile's state: if play starts in period
            // 2, tile 1 gets -1, tile 2 gets 0 and tile 3 gets 1. Tiles other than the starting
            // one show a full 720 seconds, 12:00.
            tile->Populate(period, PeriodScoresDisplayed[0][i], PeriodScoresDisplayed[1][i], period - startingGamePeriod,
                           period == startingGamePeriod ? startingSeconds : 720.0f);
            tile->PopulateColors(TeamColour(teams[0]), TeamColour(teams[1]));
        }
    }
    for (int t = 0; t < 2; ++t) {
        BattleHudGameStartTeamTile* tile = t == 0 ? PlayerTile.Get() : OpponentTile.Get();
        const BattleGameVRN::TeamInfo* team = teams[std::size_t(t)];
        if (tile && team) {
            // The 0 is a placeholder; the routine writes the real totals once the background is
            // in.
            tile->Populate(0, team->OwnerName, team->TeamData ? team->TeamData->Name() : std::string(), TeamColour(team),
                           LogoOf(team));
        }
    }
    // Logs the period as the result gives it, so overtime appears as 5 although the board works
    // with 4.
    LogPopulated(teams[0] ? teams[0]->Score : 0, teams[1] ? teams[1]->Score : 0, last.gamePeriod, secondsRemaining);
    buttonsUp_ = false;
    StartRoutine(ShowIntroAnimation(startingGamePeriod, endingGamePeriod, startingSeconds, secondsRemaining),
                 "StartViewIntro");
}

Engine::Routine BattleHudGameStartView::ShowIntroAnimation(int startingGamePeriod, int endingGamePeriod,
                                                           float startingSeconds, float secondsRemaining) {
    while (!background.Over()) {
        co_await Engine::NextFrame{};
    }
    // Sums what the board displays and not the teams' scores, so the totals rise together with the
    // period tiles.
    const auto totals = [this] {
        std::array<int, 2> sum{};
        for (std::size_t t = 0; t < 2; ++t) {
            for (int v : PeriodScoresDisplayed[t]) {
                sum[t] += v;
            }
        }
        return sum;
    };
    ShowTotalScores(totals(), false);
    // The opening runs once per view; a later Populate skips the buzzer, the hiding and the
    // tweens.
    if (!IntroTweenHasPlayed) {
        PlayBuzzer();
        for (const auto& object : ObjectsToHideOnStart) {
            if (object) {
                object->SetActive(false);
            }
        }
        for (const auto& tile : periodTiles) {
            if (tile) {
                tile->Show(false);
            }
        }
        co_await WaitFor(IntroTween);
        // Counts the tiles whose intro is still running. It is raised before each ShowIntroTween
        // because a tile without a tween reports back immediately; with four tiles the wait ends
        // when the fourth has reported.
        auto pending = std::make_shared<int>(0);
        for (const auto& tile : periodTiles) {
            if (tile) {
                ++*pending;
                tile->ShowIntroTween([pending] { --*pending; });
            }
        }
        Engine::WaitUntil all{[pending] { return *pending <= 0; }};
        co_await std::move(all);
        co_await Engine::WaitForSeconds{0.3f};
        IntroTweenHasPlayed = true;
    }
    for (int p = startingGamePeriod; p <= endingGamePeriod; ++p) {
        const std::size_t i = std::size_t(p - 1);
        BattleHudGamePeriodTile* tile = i < periodTiles.size() ? periodTiles[i].Get() : nullptr;
        // Each period runs its own stretch of the clock. Starting in period 2 at 300 seconds and
        // ending in period 3 with 95 left, the first pass goes from 300 to 0 and the second from
        // 720 to 95.
        const float from = p == startingGamePeriod ? startingSeconds : 720.0f;
        const float to = p == endingGamePeriod ? secondsRemaining : 0.0f;
        if (tile) {
            tile->SetPastPresentFuture(0);
            tile->PopulateGameClock(from);
            // The starting tile is already in place; each later one plays its intro and is waited
            // for before its numbers move.
            if (p != startingGamePeriod) {
                auto finished = std::make_shared<bool>(false);
                tile->ShowIntroTween([finished] { *finished = true; });
                Engine::WaitUntil intro{[finished] { return *finished; }};
                co_await std::move(intro);
            }
        }
        std::array<int, 2> target{};
        std::array<int, 2> shown{PeriodScoresDisplayed[0][i], PeriodScoresDisplayed[1][i]};
        for (std::size_t t = 0; t < 2; ++t) {
            target[t] = teams[t] ? teams[t]->ScoresPerGamePeriod[i] : 0;
        }
        for (float elapsed = 0;; elapsed += Engine::Time::deltaTime()) {
            // Runs from 0 to 1 in half a second. The first pass draws the starting values and the
            // last has t at exactly 1, so the scores land on their targets. Going from 7 to 18,
            // the halfway value of 12.5 is shown as 12.
            const float t = std::min(1.0f, elapsed / 0.5f);
            if (tile) {
                tile->PopulateScores(RoundHalfEven(float(shown[0]) + float(target[0] - shown[0]) * t),
                                     RoundHalfEven(float(shown[1]) + float(target[1] - shown[1]) * t));
                tile->PopulateGameClock(from + (to - from) * t);
            }
            if (t >= 1) {
                break;
            }
            co_await Engine::NextFrame{};
        }
        // Stored before totals is called, so that the sum includes the period just counted.
        PeriodScoresDisplayed[0][i] = target[0];
        PeriodScoresDisplayed[1][i] = target[1];
        const auto sum = totals();
        // Coloured after the last period only; a tie leaves both totals as they are.
        if (p == endingGamePeriod && sum[0] != sum[1] && !IsClearColor(WinnerColor)) {
            if (BattleHudGameStartTeamTile* winner = sum[0] > sum[1] ? PlayerTile.Get() : OpponentTile.Get()) {
                winner->SetScoreColor(WinnerColor);
            }
        }
        ShowTotalScores(sum, true);
        co_await Engine::WaitForSeconds{0.3f};
        // A period that ends with time left stays marked as present.
        if (tile && to <= 0) {
            tile->SetPastPresentFuture(-1);
        }
    }
    if (ButtonContinue) {
        if (secondsRemaining <= 0 && endingGamePeriod > 3) {
            for (const auto& button : {ButtonForfeit, ButtonContinueSim}) {
                if (button) {
                    // With the fourth period run out there is nothing left to forfeit or simulate.
                    // The buttons are switched off before the tween brings the rest in.
                    button->gameObject()->SetActive(false);
                }
            }
        }
        // The search includes inactive children, since the buttons may not be showing yet.
        if (auto* label = ButtonContinue->gameObject()->GetComponentInChildren<Engine::TextLabel>(true)) {
            label->SetText(ContinueText(endingGamePeriod, secondsRemaining));
        }
    }
    co_await WaitFor(ShowButtonsTween);
    // Set, and the buttons logged, only after the tween has ended, because the log lists just
    // those active by then.
    buttonsUp_ = true;
    LogButtonsShown(ButtonContinue.Get(), ButtonForfeit.Get(), ButtonContinueSim.Get());
    if (FlashButtonsTween) {
        FlashButtonsTween->Play(true);
    }
}
