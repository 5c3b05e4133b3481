/*
 * Turns simulated period results into a timed replay on the two team tiles and their player tiles.
 * Populate takes a copy of the results, fills the tiles and starts one routine, which plays the
 * intro, runs the periods in order and then brings up the buttons. Within a period the clock and
 * the team stats move when a possession is reached, while scores and player points change only
 * when its ball lands. CancelSimulation stops all of that and works out the last period's final
 * numbers directly, then joins the same ending. The scores array, the count of balls in flight and
 * the pool of balls are shared by both paths.
 */
#include "modes/basketball/hud/BattleHudGameSimulationView.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/OrvResourceManager.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "modes/basketball/SportsPlayerState.h"

namespace {

// Blends the three colour channels linearly and keeps the alpha of a. A channel of 0.5 taken
// toward white with t = 0.6 becomes 0.5 + 0.5 * 0.6 = 0.8.
Engine::Color Toward(Engine::Color a, Engine::Color b, float t) {
    return Engine::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a);
}

// A missing team, missing team data or data without a first colour gives white, so callers need no
// check of their own.
Engine::Color TeamColour(const BattleGameVRN::TeamInfo* team) {
    return team && team->TeamData && team->TeamData->HasColor(0) ? team->TeamData->GetColor(0) : Engine::Color::white();
}

} // namespace

// ---- player tile ---------------------------------------------------------------------------------------

void BattleHudGameSimCharacterTile::Populate(const SportsPlayerState* player, int points) {
    // The points are stored and shown even when there is no character; only the portrait and the
    // outline depend on one.
    pointsEarned = points;
    const CharacterItem* character = player ? player->Character().get() : nullptr;
    if (character && character->Form) {
        if (characterImage && OrvCore::OrvResourceManager::HasInstance()) {
            OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
                character->PortraitTextureODL(), characterImage.Get());
        }
        if (buttonOutline) {
            buttonOutline->effectColor = character->Form->GetCharacterClassColor();
        }
    }
    UpdateStatDisplay();
}

void BattleHudGameSimCharacterTile::UpdateStatDisplay() {
    if (statLabel) {
        statLabel->SetText(std::to_string(pointsEarned));
    }
}

void BattleHudGameSimCharacterTile::SetPointsEarned(int points) {
    pointsEarned = points;
    UpdateStatDisplay();
}

void BattleHudGameSimCharacterTile::ShowStatusEffect(bool show) {
    if (statusEffectRoot) {
        statusEffectRoot->SetActive(show);
    }
}

// ---- team tile -------------------------------------------------------------------------------------------

void BattleHudGameSimTeamTile::Populate(int score, const std::string& playerName, const std::string& teamName,
                                        Engine::Color color) {
    SetScore(score);
    if (val_PlayerName) {
        val_PlayerName->SetText(playerName);
        val_PlayerName->SetColor(Toward(color, Engine::Color::white(), 0.6f));
    }
    if (val_TeamName) {
        val_TeamName->SetText(teamName);
    }
    if (TeamColor) {
        TeamColor->SetColor1(color);
        TeamColor->SetColor2(Toward(color, Engine::Color::white(), 0.4f));
    }
}

void BattleHudGameSimTeamTile::SetScore(int score) {
    // A team can have several score labels; all that exist show the same number.
    for (const auto& label : val_Scores) {
        if (label) {
            label->SetText(std::to_string(score));
        }
    }
}

void BattleHudGameSimTeamTile::SetScoreColor(Engine::Color color) {
    if (IsClearColor(color)) {
        return;
    }
    for (const auto& label : val_Scores) {
        if (label) {
            label->SetColor(color);
        }
    }
}

void BattleHudGameSimTeamTile::PopulatePlayers(const std::vector<const SportsPlayerState*>& players,
                                               const std::vector<BattleGameVRNSimulation::PlayerStats>& playerStats,
                                               const Engine::GameObject* characterPrefab) {
    // The old tiles go first, so a repeated call replaces the row instead of adding to it. Without
    // a prefab the row stays empty.
    for (const auto& tile : characterTiles) {
        if (tile) {
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    characterTiles.clear();
    if (!characterPrefab) {
        return;
    }
    for (std::size_t i = 0; i < players.size(); ++i) {
        Engine::GameObject* copy =
            Engine::Instantiate(characterPrefab, PlayerGridRoot ? PlayerGridRoot.Get() : transform());
        copy->SetActive(true);
        auto* tile = copy->GetComponent<BattleHudGameSimCharacterTile>();
        if (tile) {
            // Stats are matched to players by position; a player beyond the end of the stats list
            // starts at 0 points.
            tile->Populate(players[i], i < playerStats.size() ? playerStats[i].pointsEarned : 0);
        }
        // The entry is added even when the copy has no tile component. That keeps positions here
        // equal to positions in players, which scoringTeammateIndex relies on when a basket is
        // credited, and it is why readers test each entry for null.
        characterTiles.emplace_back(tile);
    }
}

Engine::Color BattleHudGameSimTeamTile::StatColor(int value, int own) {
    if (value == own) {
        return Engine::Color::white();
    }
    return value < own ? Engine::Color(1, 0, 0) : Engine::Color(0, 1, 0);
}

void BattleHudGameSimTeamTile::SetOffensiveStat(int offensiveStat, int own) {
    if (val_OffensiveStat) {
        val_OffensiveStat->SetText(std::to_string(offensiveStat));
        val_OffensiveStat->SetColor(StatColor(offensiveStat, own));
    }
}

void BattleHudGameSimTeamTile::SetDefensiveStat(int defensiveStat, int own) {
    if (val_DefensiveStat) {
        val_DefensiveStat->SetText(std::to_string(defensiveStat));
        val_DefensiveStat->SetColor(StatColor(defensiveStat, own));
    }
}

// Balls fly to the first score label that exists, or to the middle of the tile's own transform
// when there is none.
Engine::Vector3 BattleHudGameSimTeamTile::GetScoringTargetPosition() const {
    for (const auto& label : val_Scores) {
        if (label) {
            return label->transform()->position();
        }
    }
    return transform()->position();
}

// ---- the view --------------------------------------------------------------------------------------------------

float BattleHudGameSimulationView::SecondsPerScore(int scoringPossessions) {
    return scoringPossessions < 1 ? 0.2f : std::min(0.2f, SECONDS_FOR_GAME_PERIOD_SIM / float(scoringPossessions));
}

void BattleHudGameSimulationView::OnPressContinue() {
    BattleHudGameSimulationViewBase::OnPressContinue();
    Engine::Object::Destroy(gameObject());
}

void BattleHudGameSimulationView::OnPressContinueSim() {
    if (HideButtonsTween) {
        HideButtonsTween->Play(true);
    }
    // Cleared before the base class handles the press, so IsSettled() already reports false while
    // that handler runs.
    buttonsUp_ = false;
    BattleHudGameSimulationViewBase::OnPressContinueSim();
}

void BattleHudGameSimulationView::ShowClock() {
    if (GameClockTile) {
        GameClockTile->SetGamePeriod(gamePeriod, true);
        GameClockTile->SetSecondsRemaining(secondsRemaining, false);
    }
}

void BattleHudGameSimulationView::Populate(const PeriodResults& results, const PeriodTeams& given) {
    // A view with nothing to replay only hands back to play.
    if (results.empty()) {
        OnPressContinue();
        return;
    }
    FitCanvas();
    background.Reset();
    background.Load(kBackground, img_ODLBackground.Get(), this);
    const auto& first = results.front();
    scores = first.startingScore;
    teams = given;
    gamePeriod = first.gamePeriod;
    secondsRemaining = first.startingGameTime;
    // The routines read the results over many later frames, so the view keeps its own copy rather
    // than the caller's reference.
    simResultsSet = results;
    for (int i = 0; i < 2; ++i) {
        BattleHudGameSimTeamTile* tile = TileOf(i);
        const BattleGameVRN::TeamInfo* team = teams[std::size_t(i)];
        if (!tile) {
            continue;
        }
        tile->Populate(scores[std::size_t(i)], team ? team->OwnerName : std::string(),
                       team && team->TeamData ? team->TeamData->ShortName() : std::string(), TeamColour(team));
        // Player tiles are built only until the intro has run to its end. Later calls keep the
        // existing tiles and the points they have gathered, while names and team scores are
        // refreshed each time.
        if (!IntroTweenHasPlayed && team) {
            std::vector<const SportsPlayerState*> players;
            for (const auto& player : team->Players) {
                players.push_back(player.get());
            }
            tile->PopulatePlayers(players, first.startingPlayerStats[std::size_t(i)], CharacterTilePrefab.Get());
        }
        tile->SetScoreColor(Engine::Color::white());
    }
    if (!first.possessions.empty()) {
        UpdateStatsDisplay(first.possessions.front().startingTeamStats);
    }
    ShowClock();
    buttonsUp_ = false;
    // Works out the time left after the last period, for the log only. A start of 12 s with
    // possessions of 7 s and 8 s gives -3, which is logged as 0.
    float left = results.back().startingGameTime;
    for (const auto& possession : results.back().possessions) {
        left -= possession.seconds;
    }
    LogPopulated(teams[0] ? teams[0]->Score : 0, teams[1] ? teams[1]->Score : 0, results.back().gamePeriod,
                 std::max(0.0f, left));
    // The handle is kept because CancelSimulation uses it to tell whether a replay is still
    // running.
    showAll_ = StartRoutine(ShowAllSimulationResults(), "SimulationShowAll");
}

void BattleHudGameSimulationView::UpdateStatsDisplay(const std::array<BattleGameVRNSimulation::TeamStats, 2>& teamStats) {
    for (int i = 0; i < 2; ++i) {
        BattleHudGameSimTeamTile* tile = TileOf(i);
        const BattleGameVRN::TeamInfo* team = teams[std::size_t(i)];
        if (!tile) {
            continue;
        }
        const auto& stats = teamStats[std::size_t(i)];
        // The team's current stat is the yardstick for the colour. Without a team the value is
        // compared with itself and so comes out white.
        tile->SetOffensiveStat(stats.offense, team ? team->OffensiveStat() : stats.offense);
        tile->SetDefensiveStat(stats.defense, team ? team->DefensiveStat() : stats.defense);
    }
}

// Runs when a ball lands. The running total changes even if the team has no tile, since
// HighlightWinner reads it later. A possession without a team counts for team 0, and a scorer
// index that is negative or past the tiles changes the team score alone.
void BattleHudGameSimulationView::ProcessPossessionScore(const BattleGameVRNSimulation::Possession& possession) {
    const int team = possession.team ? possession.team->Index() : 0;
    scores[std::size_t(team)] += possession.score;
    if (BattleHudGameSimTeamTile* tile = TileOf(team)) {
        tile->SetScore(scores[std::size_t(team)]);
        if (possession.scoringTeammateIndex >= 0 && possession.scoringTeammateIndex < int(tile->characterTiles.size())) {
            if (auto* player = tile->characterTiles[std::size_t(possession.scoringTeammateIndex)].Get()) {
                player->AddPointsEarned(possession.score);
            }
        }
    }
}

void BattleHudGameSimulationView::HighlightWinner() {
    // On a tie neither score is coloured, but the total score tween below still plays.
    if (scores[0] != scores[1]) {
        if (BattleHudGameSimTeamTile* tile = TileOf(scores[0] > scores[1] ? 0 : 1)) {
            tile->SetScoreColor(WinnerColor);
        }
    }
    if (HighlightTotalScoreTween) {
        HighlightTotalScoreTween->Play(true);
    }
}

void BattleHudGameSimulationView::ShowSportsBallAction(Engine::Vector3 orig, Engine::Vector3 dest,
                                                       std::function<void(int)> callback, int callbackParam) {
    Engine::GameObject* ball = nullptr;
    // An inactive ball is a free one: landing or a skip deactivates it, and it is reused here
    // before a new one is made.
    for (const auto& pooled : sportsBalls) {
        if (pooled && !pooled->activeSelf()) {
            ball = pooled.Get();
            break;
        }
    }
    if (!ball) {
        if (!SportsBallPrefab) {
            // With no free ball and no prefab the flight is skipped and the callback runs at once,
            // so the basket still counts.
            if (callback) {
                callback(callbackParam);
            }
            return;
        }
        ball = Engine::Instantiate(SportsBallPrefab.Get(), SportsActionRoot ? SportsActionRoot.Get() : transform());
        sportsBalls.emplace_back(ball);
    }
    ball->SetActive(true);
    ball->transform()->SetPosition(orig);
    const Engine::Vector3 control{(orig.x - dest.x) * 0.5f, std::max(orig.y, dest.y) + std::abs(dest.y - orig.y) * 0.5f,
                                  0};
    // Raised before the tween starts and lowered when it completes; PeriodRoutine waits for this
    // count to reach zero before it names a winner.
    ++ballsInFlight_;
    Engine::TweenArgs args;
    // From where the ball is, over the control point, to the score.
    args.path = {control, dest};
    args.movetopath = true;
    args.time = kBallFlightSeconds;
    args.easeType = Engine::EaseType::linear;
    args.name = "SimulationBall";
    // The view or the ball may be gone by the time the flight completes, so the handler holds
    // references it can test instead of a plain this.
    Engine::Ref<BattleHudGameSimulationView> self(this);
    Engine::Ref<Engine::GameObject> flown(ball);
    args.oncomplete = [self, flown, callback = std::move(callback), callbackParam] {
        if (flown) {
            flown->SetActive(false);
        }
        if (self) {
            --self->ballsInFlight_;
        }
        if (callback) {
            callback(callbackParam);
        }
    };
    // Handles of finished flights are dropped at each launch, so the list holds little more than
    // the balls still in the air.
    std::erase_if(flights_, [](const Engine::TweenHandle& flight) { return !flight.IsRunning(); });
    flights_.push_back(Engine::Tween::MoveTo(ball, args));
}

Engine::Routine BattleHudGameSimulationView::ShowAllSimulationResults() {
    while (!background.Over()) {
        co_await Engine::NextFrame{};
    }
    if (!IntroTweenHasPlayed) {
        PlayBuzzer();
        if (HideButtonsTween) {
            // Played and ended at once, so the buttons are already hidden when the intro begins.
            HideButtonsTween->Play(false);
            HideButtonsTween->End();
        }
        co_await WaitForTween(IntroTween);
        co_await Engine::WaitForSeconds{0.5f};
        IntroTweenHasPlayed = true;
    }
    for (std::size_t i = 0; i < simResultsSet.size(); ++i) {
        co_await PeriodRoutine(i);
        // The pause separates one period from the next; none follows the last.
        if (i + 1 < simResultsSet.size()) {
            co_await Engine::WaitForSeconds{1.0f};
        }
    }
    // Cleared before the ending starts. From here a skip returns at its first check, so it can't
    // start a second EndRoutine beside this one.
    showAll_ = {};
    co_await EndRoutine();
}

Engine::Routine BattleHudGameSimulationView::PeriodRoutine(std::size_t index) {
    // A copy, because this routine is suspended many times and a reference would dangle if
    // simResultsSet were replaced meanwhile. The scores are not reloaded from the result: they
    // carry on from the period before.
    const BattleGameVRNSimulation::Results result = simResultsSet[index];
    for (int i = 0; i < 2; ++i) {
        if (BattleHudGameSimTeamTile* tile = TileOf(i)) {
            // Takes off the winner's colour left by the previous period.
            tile->SetScoreColor(Engine::Color::white());
        }
    }
    gamePeriod = result.gamePeriod;
    secondsRemaining = result.startingGameTime;
    ShowClock();
    int scoring = 0;
    for (const auto& possession : result.possessions) {
        scoring += possession.score > 0 ? 1 : 0;
    }
    const float wait = SecondsPerScore(scoring);
    for (const auto& possession : result.possessions) {
        const int team = possession.team ? possession.team->Index() : 0;
        if (possession.score > 0) {
            BattleHudGameSimTeamTile* tile = TileOf(team);
            // The ball starts from the team tile unless the scorer has a tile of its own.
            Engine::Vector3 from = tile ? tile->transform()->position() : Engine::Vector3{};
            if (tile && possession.scoringTeammateIndex >= 0 &&
                possession.scoringTeammateIndex < int(tile->characterTiles.size()) &&
                tile->characterTiles[std::size_t(possession.scoringTeammateIndex)]) {
                from = tile->characterTiles[std::size_t(possession.scoringTeammateIndex)]->transform()->position();
            }
            const Engine::Vector3 to = tile ? tile->GetScoringTargetPosition() : Engine::Vector3{};
            Engine::Ref<BattleHudGameSimulationView> self(this);
            // The flight takes 0.7 s and the wait is at most 0.2 s, so the loop has moved on when
            // the ball lands; the callback needs its own copy of the possession. At 0.2 s apart,
            // balls launched at 0, 0.2, 0.4 and 0.6 s are all in the air together.
            const BattleGameVRNSimulation::Possession scored = possession;
            ShowSportsBallAction(from, to, [self, scored](int) {
                if (self) {
                    self->ProcessPossessionScore(scored);
                }
            }, 0);
        }
        secondsRemaining = std::max(0.0f, secondsRemaining - possession.seconds);
        if (GameClockTile) {
            GameClockTile->SetSecondsRemaining(secondsRemaining, true);
        }
        UpdateStatsDisplay(possession.startingTeamStats);
        // Possessions without a score pass with no wait, so the clock jumps over a run of them in
        // a single step.
        if (possession.score > 0) {
            co_await Engine::WaitForSeconds{wait};
        }
    }
    UpdateStatsDisplay(result.endingTeamStats);
    // Scores are added on landing, so the winner can't be judged until the last ball is down.
    while (ballsInFlight_ > 0) {
        co_await Engine::NextFrame{};
    }
    HighlightWinner();
}

Engine::Routine BattleHudGameSimulationView::WaitForTween(Engine::Ref<UITweenController> tween) {
    if (!tween) {
        co_return;
    }
    // Set before the tween plays; set afterwards, it would wipe out a callback that came at once
    // and the wait would go on.
    isWaiting = true;
    Engine::Ref<BattleHudGameSimulationView> self(this);
    tween->PlayWithCallback([self] {
        if (self) {
            self->StopWaiting();
        }
    }, true);
    // A tween destroyed before its end never calls back: nothing is left to wait for.
    Engine::WaitUntil wait{[this, tween] { return !isWaiting || !tween; }};
    co_await std::move(wait);
    // Needed when the tween was destroyed, as no callback has cleared the flag then.
    isWaiting = false;
}

Engine::Routine BattleHudGameSimulationView::EndRoutine() {
    // With no time left and gamePeriod above 3, forfeiting and simulating on are withdrawn. This
    // happens before the buttons tween in, so they are not seen to vanish.
    if (secondsRemaining <= 0 && gamePeriod > 3) {
        for (const auto& button : {ButtonForfeit, ButtonContinueSim}) {
            if (button) {
                button->gameObject()->SetActive(false);
            }
        }
    }
    co_await WaitForTween(ShowButtonsTween);
    // Only now does IsSettled() report true, after the buttons have finished appearing.
    buttonsUp_ = true;
    LogButtonsShown(ButtonContinue.Get(), ButtonForfeit.Get(), ButtonContinueSim.Get());
    if (FlashButtonsTween) {
        FlashButtonsTween->Play(true);
    }
}

void BattleHudGameSimulationView::CancelSimulation() {
    if (!showAll_.IsRunning() || simResultsSet.empty()) {
        return;
    }
    // Every routine of the replay goes, the period it is awaiting too: stopping the show-all
    // routine alone leaves that period's routine launching baskets and running the clock on.
    StopAllRoutines();
    showAll_ = {};
    // A stopped routine doesn't reach the line that clears this flag, so it is cleared here.
    isWaiting = false;
    for (const auto& tween : {IntroTween, HighlightTotalScoreTween}) {
        if (tween && tween->AnyTweenPlaying()) {
            tween->End();
        }
    }
    const auto& last = simResultsSet.back();
    gamePeriod = last.gamePeriod;
    secondsRemaining = last.startingGameTime;
    // Counting restarts from the last period's opening score, because some baskets may have landed
    // already and adding to the running totals would count them twice. From 20-18, baskets of 2
    // and 3 for team 0 give 25-18 however far the replay had got.
    scores = last.startingScore;
    std::array<std::vector<int>, 2> points;
    for (int t = 0; t < 2; ++t) {
        for (const auto& stats : last.startingPlayerStats[std::size_t(t)]) {
            points[std::size_t(t)].push_back(stats.pointsEarned);
        }
    }
    for (const auto& possession : last.possessions) {
        const int team = possession.team ? possession.team->Index() : 0;
        if (possession.score > 0) {
            scores[std::size_t(team)] += possession.score;
            auto& list = points[std::size_t(team)];
            if (possession.scoringTeammateIndex >= 0) {
                // The starting stats may not reach the scorer's position. With 3 entries and a
                // scorer index of 5 the list grows to 6, the new ones at 0.
                if (int(list.size()) <= possession.scoringTeammateIndex) {
                    list.resize(std::size_t(possession.scoringTeammateIndex) + 1, 0);
                }
                list[std::size_t(possession.scoringTeammateIndex)] += possession.score;
            }
        }
        secondsRemaining = std::max(0.0f, secondsRemaining - possession.seconds);
    }
    ShowClock();
    UpdateStatsDisplay(last.endingTeamStats);
    // Balls stopped here never land: the numbers above are the final ones.
    for (const auto& flight : flights_) {
        // Flights are stopped before the count is reset. One that still completed afterwards would
        // add its basket again and push the count below zero.
        flight.Stop();
    }
    flights_.clear();
    ballsInFlight_ = 0;
    for (const auto& ball : sportsBalls) {
        if (ball) {
            Engine::Tween::Stop(ball.Get());
            // Puts the ball back in the pool for the next replay.
            ball->SetActive(false);
        }
    }
    for (int t = 0; t < 2; ++t) {
        if (BattleHudGameSimTeamTile* tile = TileOf(t)) {
            tile->SetScore(scores[std::size_t(t)]);
            tile->SetScoreColor(Engine::Color::white());
            for (std::size_t p = 0; p < tile->characterTiles.size(); ++p) {
                if (tile->characterTiles[p]) {
                    // Points are set outright rather than added, replacing whatever landed baskets
                    // had credited. A tile with no entry in the list shows 0.
                    tile->characterTiles[p]->SetPointsEarned(p < points[std::size_t(t)].size() ? points[std::size_t(t)][p] : 0);
                }
            }
        }
    }
    HighlightWinner();
    // Stopping all routines also ended the one that would have brought up the buttons, so the
    // ending is started on its own.
    StartRoutine(EndRoutine(), "SimulationEnd");
}
