/*
 * Runs the race's on-screen display: the countdown, the panels with speed, clock, laps and boost,
 * and the camera intro before the start. Init ties the HUD to the current race by handing it the
 * QTE widget's judge and registering callbacks; after that Update polls the race state to show,
 * hide and refresh things, and it also drives the countdown. The intro controller plays the
 * track's own timeline, if there is one, and then the standard one, whose named signals call back
 * into the HUD and the battle game. Races, karts and singletons are looked up at each use instead
 * of being kept.
 */
#include "modes/racing/hud/BattleHudControllerZU.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Timeline.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/ui/Text.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/camera/RacingGameVantelCamera.h"
#include "modes/racing/data/RacingGameSettingsData.h"
#include "modes/racing/hud/HudParts.h"
#include "modes/racing/hud/RaceHudWidgets.h"
#include "modes/racing/hud/ZUUIQTE.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/race/RaceText.h"
#include "modes/racing/screens/ScreenParts.h"
#include "modes/racing/screens/ZUUIFinishRace.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "teams/BattlePauseController.h"
#include "ui/tweens/UITweenController.h"

namespace {

using RaceState = ZUProto::RacingGame::RaceState;

using HudParts::Play;
using HudParts::Player;
using HudParts::Race;

BattleGameZU* Controller() {
    return BattleGameZU::HasInstance() ? BattleGameZU::Instance() : nullptr;
}
// Plays intro, then outro when the intro has finished.
void PlayThen(const Engine::Ref<UITweenController>& intro, const Engine::Ref<UITweenController>& outro) {
    // Without an intro nothing would call back, so the outro is played at once.
    if (!intro) {
        Play(outro);
        return;
    }
    // The callback keeps its own copy of the outro reference, because it runs after this function
    // has returned.
    intro->PlayWithCallback([outro] { Play(outro); }, true);
}

} // namespace

// ---- countdown -----------------------------------------------------------------------------------

// The shared player's way with the race's announcements: a one-shot even over itself, at pitch
// 1, at most 20 at once, fully placed.
void PlayAnnouncement(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (clip) {
        OrvCore::OrvSoundPlayer::PlaySound(clip, true, false, false, 1.0f, 20, 1.0f);
    }
}

// The name is recorded even when the source or the clip is missing, so playedClips tells what was
// due, not what was heard.
void ZUUICountdown::PlayOnDisplay(const char* name, const std::shared_ptr<Engine::AudioClip>& clip) {
    playedClips.push_back(name);
    if (countdownAudioSource && clip) {
        countdownAudioSource->PlayOneShot(clip);
    }
}

void ZUUICountdown::PlayShared(const char* name, const std::shared_ptr<Engine::AudioClip>& clip) {
    playedClips.push_back(name);
    PlayAnnouncement(clip);
}

// One number of the count. The countdown clip is the same for 3, 2 and 1 and goes to the display's
// own source, while the voice differs per number and goes through the shared player.
void ZUUICountdown::CountStep(UITweenController* intro, UITweenController* outro, const char* voiceName,
                              const std::shared_ptr<Engine::AudioClip>& voice) {
    PlayThen(Engine::Ref<UITweenController>(intro), Engine::Ref<UITweenController>(outro));
    PlayOnDisplay("countdownClip", countdownClip);
    PlayShared(voiceName, voice);
}

// Steps through the count by polling. currentCount is the guard that lets each step fire once: 3,
// 2 and 1 for the numbers, 0 for go, -1 for the start sound, -2 when nothing is left. The steps
// are separate tests in falling order, so one call after a long frame can run several of them and
// still keep their sequence.
void ZUUICountdown::UpdateCountdown() {
    if (countDownFinished) {
        return;
    }
    gameObject()->SetActive(true);
    ZUProto::RacingGame* race = Race();
    if (!race) {
        return;
    }
    const RaceState state = race->GetRaceState();
    // The first two seconds of racing belong to the window too, so the go and start steps can
    // still fire after the state has left Countdown.
    const bool inWindow = state == RaceState::CinematicIntro || state == RaceState::WaitForGas ||
                          state == RaceState::Countdown ||
                          (state == RaceState::Racing && race->GetElapsedTime() < 2);
    if (!inWindow) {
        return;
    }
    const float c = race->GetCountdown();
    // A quarter of the whole countdown. With 4 seconds q is 1, and the numbers come at 3, 2 and 1
    // seconds left; with 6 seconds they come at 4.5, 3 and 1.5.
    const float q = ZUProto::RacingGame::GetInitialCountDown() * 0.25f;
    // The state can last for many calls, so the flag keeps the intro tween from starting over on
    // each of them.
    if (state == RaceState::WaitForGas && !getReadyShown) {
        getReadyShown = true;
        Play(getReadyIntroTween);
    }
    if (state != RaceState::Countdown && state != RaceState::Racing) {
        return;
    }
    if (c <= 3 * q && currentCount == 3) {
        Play(getReadyOutroTween);
        CountStep(threeIntroTween.Get(), threeOutroTween.Get(), "countdown3voice", countdown3voice);
        currentCount = 2;
    }
    if (c <= 2 * q && currentCount == 2) {
        CountStep(twoIntroTween.Get(), twoOutroTween.Get(), "countdown2voice", countdown2voice);
        currentCount = 1;
    }
    if (c <= q && currentCount == 1) {
        CountStep(oneIntroTween.Get(), oneOutroTween.Get(), "countdown1voice", countdown1voice);
        currentCount = 0;
    }
    // Go comes a fixed 0.15 seconds before zero, unlike the numbers, whose moments scale with the
    // countdown's length.
    if (c <= 0.15f && currentCount == 0) {
        Engine::Ref<ZUUICountdown> self(this);
        // The tween may end after the countdown object is gone, so the callback tests its
        // reference first.
        auto outro = [self] {
            if (self) {
                self->PlayGoOutroTween();
            }
        };
        // The outro must be reached with or without an intro tween, because it is what leads to
        // CountDownComplete.
        if (goIntroTween) {
            goIntroTween->PlayWithCallback(outro, true);
        } else {
            outro();
        }
        currentCount = -1;
        PlayShared("countdownGovoice", countdownGovoice);
    }
    // denorm_min is the smallest positive float, so this amounts to waiting until the countdown
    // has reached zero or gone below it.
    if (c <= std::numeric_limits<float>::denorm_min() && currentCount == -1) {
        PlayOnDisplay("startClip", startClip);
        PlayShared("engineRevSound", engineRevSound);
        if (BattleGameZU::HasInstance()) {
            BattleGameZU::Instance()->StopEngineIdleLoopSound();
        }
        currentCount = -2;
    }
}

// Last link of the chain: completion follows from the tween's callback, or directly when there is
// no tween to wait for.
void ZUUICountdown::PlayGoOutroTween() {
    Engine::Ref<ZUUICountdown> self(this);
    auto done = [self] {
        if (self) {
            self->CountDownComplete();
        }
    };
    if (goOutroTween) {
        goOutroTween->PlayWithCallback(done, true);
    } else {
        done();
    }
}

void ZUUICountdown::CountDownComplete() {
    // The flag has to go with the hiding, because UpdateCountdown switches the object on at every
    // call until it is set.
    countDownFinished = true;
    gameObject()->SetActive(false);
}

// ---- HUD -----------------------------------------------------------------------------------------

void BattleHudControllerZU::Awake() {
    OrvCore::Singleton<BattleHudControllerZU>::Awake();
    // The panels stay hidden until Update sees a race state that calls for them.
    ScreenParts::SetShown(topPanelRoot, false);
    ScreenParts::SetShown(bottomPanelRoot, false);
    ScreenParts::SetShown(lapPopupParent, false);
}

void BattleHudControllerZU::Start() {
    UpdateSpecialButton();
}

void BattleHudControllerZU::OnDestroy() {
    OrvCore::Singleton<BattleHudControllerZU>::OnDestroy();
}

// Prepares the HUD for the race that exists at this moment. The race and the player's kart should
// be there already: without a race no callback is registered, and without a player all boost slots
// are hidden.
void BattleHudControllerZU::Init() {
    if (finishRaceUI) {
        finishRaceUI->Init();
    }
    if (minimap) {
        minimap->Init();
        minimap->Show(false);
    }
    if (qteUI) {
        qteUI->gameObject()->SetActive(false);
    }
    ZUProto::RacingGame* race = Race();
    if (race && qteUI) {
        // The race's QTEs are set up, started and judged on this HUD's widget.
        ZUUIQTE* widget = qteUI.Get();
        // The race gets the address of the widget's own judge, so both work on one object. The
        // widget therefore has to live for as long as the race uses it.
        race->QTE().judge = &widget->judge;
        Engine::Ref<BattleHudControllerZU> self(this);
        // These slots are assigned, so running Init again simply replaces them. They are called
        // later by the race and test the HUD reference each time.
        race->QTE().onSetupUI = [self](QTEType type, float duration, float y, float g, int zones,
                                       float timeout, const std::string& atStart, const std::string& inGreen,
                                       ZUProto::QTEController::SwipeDirection swipe) {
            if (self) {
                self->SetupQTEUI(type, duration, y, g, zones, timeout, atStart, inGreen, swipe);
            }
        };
        race->QTE().onStartUI = [self] {
            if (self) {
                self->StartQTE();
            }
        };
    }
    // These handlers are appended to lists, unlike the QTE slots above, so the flag keeps a second
    // Init from adding them twice and doubling every reaction.
    if (race && !subscribed_) {
        subscribed_ = true;
        Engine::Ref<BattleHudControllerZU> self(this);
        race->onStartRacingEvent.push_back([self] {
            if (self) {
                self->OnStartRacingEvent();
            }
        });
        // The player's kart gathering turbo charge (a slime gate) lights the turbo button; its
        // launch off the start line sends the blimp away. Neither in the home-screen race.
        race->onScoringEvent.push_back([self](const std::string& event, QTEResult) {
            // Looked up when the event fires instead of being captured, so the front-end rule is
            // read from the race running then.
            ZUProto::RacingGame* current = Race();
            if (!self || (current && current->Rules().InFrontEnd)) {
                return;
            }
            if (event == "HitSlimePuddle") {
                self->TurboGathered();
            } else if (event == "StartQTEDone") {
                self->TriggerBlimpOutro();
            }
        });
    }
    // The lowest float stands for "no lap shown yet" and makes the first positive reading refresh
    // the label whatever its value.
    lastLapsRemaining = std::numeric_limits<float>::lowest();
    UpdateSpecialButton();
    ZUProto::RacingGameVehicle* player = Player();
    const int slots = player ? player->MaxBoostPoints() : 0;
    // Each icon's parent is its slot. A kart with a maximum of 3 points shows the slots of icons 0
    // to 2 and hides the others.
    for (std::size_t i = 0; i < boostIcons.size(); ++i) {
        if (boostIcons[i] && boostIcons[i]->transform()->parent()) {
            boostIcons[i]->transform()->parent()->gameObject()->SetActive(int(i) < slots);
        }
    }
    ScreenParts::SetShown(boostIconGlows, false);
    ScreenParts::SetShown(boostEndGlow, false);
}

void BattleHudControllerZU::Update() {
    ZUProto::RacingGame* race = Race();
    const RaceState state = race ? race->GetRaceState() : RaceState::None;
    ZUProto::RacingGameVehicle* player = Player();
    // Before the race is under way, and again once the player has finished, the panels are hidden
    // and nothing is refreshed, the countdown included.
    if (state == RaceState::None || state == RaceState::Initialized || (player && player->Finished)) {
        ScreenParts::SetShown(topPanelRoot, false);
        ScreenParts::SetShown(bottomPanelRoot, false);
        return;
    }
    if (state == RaceState::CinematicIntro) {
        ScreenParts::SetShown(topPanelRoot, false);
        ScreenParts::SetShown(bottomPanelRoot, false);
        // The countdown is called during the intro as well. It makes itself active, but its own
        // state tests hold the numbers back until the Countdown state.
        if (countdownUI) {
            countdownUI->UpdateCountdown();
        }
        return;
    }
    ScreenParts::SetShown(topPanelRoot, true);
    ScreenParts::SetShown(bottomPanelRoot, true);
    // The kart announces its QTEs to the judge; the warning icon shows what it was told.
    if (qteUI && qteUI->judge.IsShowingQTEWarning() && qteUI->qteWarningParent &&
        !qteUI->qteWarningParent->activeSelf()) {
        // Reached only while the warning's parent is inactive, so a warning already on screen is
        // not started again on each frame.
        qteUI->ShowQTEWarning(qteUI->judge.WarningType(), qteUI->judge.WarningDirection());
    }
    if (countdownUI) {
        countdownUI->UpdateCountdown();
    }
    UpdateSpeedometer();
    UpdateRaceClock();
    UpdateSpecialButton();
    UpdateLapCounter();
}

void BattleHudControllerZU::UpdateSpeedometer() {
    ZUProto::RacingGameVehicle* player = Player();
    if (speedometerText && player) {
        // Scales the displayed figure only; the kart's own speed is not touched.
        const float multiplier = RacingGameSettingsData::Instance().Settings().SpeedometerMultiplier;
        speedometerText->SetText(ZUProto::RacingGame::FormatSpeed(player->Speed() * multiplier, 1));
    }
}

// Puts a size tag in front of the decimal point, so that 83.456 shows its whole seconds at full
// size and ".456" at 90 percent. A text without a point is returned unchanged.
std::string BattleHudControllerZU::FormatRaceClock(float seconds) {
    std::string text = ZUProto::RaceText::Fixed(seconds, 3);
    const auto point = text.find('.');
    if (point != std::string::npos) {
        text.insert(point, "<size=90%>");
    }
    return text;
}

void BattleHudControllerZU::UpdateRaceClock() {
    ZUProto::RacingGame* race = Race();
    if (timerText && race) {
        timerText->SetText(FormatRaceClock(race->GetElapsedTime()));
    }
}

void BattleHudControllerZU::UpdateLapCounter() {
    if (ZUProto::RacingGameVehicle* player = Player()) {
        UpdateLapCounter(player->GetFractionalLapsRemaining());
    }
}

void BattleHudControllerZU::UpdateLapCounter(float r) {
    // Nothing is left to run, so the label keeps the last lap and no popup is raised after the
    // finish.
    if (r <= 0) {
        return;
    }
    // Only a change of the rounded-up value counts. Going from 2.01 to 1.99 takes it from 3 to 2
    // and refreshes the label; going from 1.99 to 1.50 leaves it at 2 and does nothing.
    if (lastLapsRemaining == std::numeric_limits<float>::lowest() ||
        std::ceil(r) != std::ceil(lastLapsRemaining)) {
        BattleGameZU* controller = Controller();
        // At least 1, because std::clamp below requires that its lower bound is not above its
        // upper one.
        const int total = std::max(1, controller ? controller->DisplayedTotalLapCount : 1);
        // With 3 laps in total, 2.4 remaining rounds up to 3 and gives lap 1, while 0.4 rounds up
        // to 1 and gives lap 3. A kart with 3.02 laps ahead would come out as lap 0, which the
        // clamp raises to 1.
        const int lap = std::clamp(total - int(std::ceil(r)) + 1, 1, total);
        shownLap_ = lap;
        ScreenParts::SetLabel(lapCounterText, OrvCore::OrvLocalization::Get("!!LAP") + " " +
                                                  std::to_string(lap) + "<size=90%>/" +
                                                  std::to_string(total));
        // Lap 1 only sets the label. The popup and the sound announce a lap that follows another,
        // and the last lap has its own label and sound.
        if (lap > 1) {
            ScreenParts::SetShown(lapPopupParent, true);
            Play(lapPopupTween);
            ScreenParts::SetLabel(lapPopupText, std::to_string(lap) + "/" + std::to_string(total));
            ScreenParts::SetShown(lapPopupFinalLabel, lap == total);
            ScreenParts::SetShown(lapPopupNonFinalLabel, lap != total);
            playedSounds.push_back(lap == total ? "finalLap" : "nextLap");
            PlayAnnouncement(lap == total ? finalLapSound : nextLapSound);
        }
    }
    lastLapsRemaining = r;
}

void BattleHudControllerZU::UpdateSpecialButton() {
    ZUProto::RacingGame* race = Race();
    BattleGameZU* controller = Controller();
    const RaceState state = race ? race->GetRaceState() : RaceState::None;
    // Set before the early return below, so the button follows the race state even when there is
    // no player or no icon to fill.
    ScreenParts::SetShown(nitrousButton, (state == RaceState::Racing || state == RaceState::RaceOver) &&
                                             controller && controller->allowTurboButton);
    ZUProto::RacingGameVehicle* player = Player();
    if (!player || boostIcons.empty()) {
        return;
    }
    // The meter has two looks. With 2 of 3 points icons 0 and 1 are shown and the glows are off;
    // with 3 of 3 the icons go out and glows 0 to 2 take their place.
    const bool full = player->BoostPoints == player->MaxBoostPoints();
    if (full) {
        ScreenParts::SetShown(boostEndGlow, true);
    }
    for (std::size_t i = 0; i < boostIcons.size(); ++i) {
        const bool below = int(i) < player->BoostPoints;
        ScreenParts::SetShown(boostIcons[i], !full && below);
        // The list of glows may be shorter than the list of icons, so it has its own bounds test.
        if (i < boostIconGlows.size()) {
            ScreenParts::SetShown(boostIconGlows[i], full && below);
        }
    }
}

// Brings up the minimap that Init had hidden, and refreshes the turbo button at once instead of
// waiting for the next Update.
void BattleHudControllerZU::OnStartRacingEvent() {
    ScreenParts::SetShown(cameraButton, false);
    if (minimap) {
        minimap->Show(true);
    }
    UpdateSpecialButton();
}

bool BattleHudControllerZU::CanPressNitrous() const {
    ZUProto::RacingGameVehicle* player = Player();
    // activeInHierarchy also covers the parents, so a button hidden through its panel counts as
    // not pressable.
    return nitrousButton && nitrousButton->activeInHierarchy() && player && player->CanUseTurbo();
}

void BattleHudControllerZU::OnPressNitrous() {
    ZUProto::RacingGameVehicle* player = Player();
    // UseTurbo decides whether the kart takes the turbo. On a refusal no lines are drawn, the game
    // is not told and no push effect plays.
    if (!player || !player->UseTurbo()) {
        return;
    }
    TriggerTurboLines(1);
    if (BattleGameZU* controller = Controller()) {
        controller->TurboUsed();
    }
    UpdateSpecialButton();
    if (turbo) {
        turbo->PlayPushEffect();
    }
}

void BattleHudControllerZU::TriggerTurboLines(float duration) {
    if (!vfxTurboLines) {
        return;
    }
    // A run still in progress has to stop first, since its pending switch-off would cut the new
    // one short. A second press 0.6 seconds into a one-second run would otherwise lose its lines
    // after 0.4 seconds.
    StopRoutine("TurboLines");
    Engine::Ref<Engine::GameObject> lines = vfxTurboLines;
    StartRoutine(
        [lines, duration]() -> Engine::Routine {
            if (lines) {
                lines->SetActive(true);
            }
            co_await Engine::WaitForSeconds{duration};
            // Tested again after the wait, because the object may have been destroyed in the
            // meantime.
            if (lines) {
                lines->SetActive(false);
            }
        },
        "TurboLines");
}

void BattleHudControllerZU::TurboGathered() {
    if (turbo) {
        turbo->PlayTurboGatheredEffects();
    }
}

void BattleHudControllerZU::OnCompleteStartLineQTE(QTEResult result) {
    if (qteUI && qteUI->driftMeterR) {
        Engine::Ref<ZUUIQTEMeter> meter = qteUI->driftMeterR;
        // The meter's result is awaited, which needs a routine; the caller goes on without waiting
        // for it.
        StartRoutine([meter, result]() -> Engine::Routine {
            if (meter) {
                co_await meter->ShowDelayedResult(result, true);
            }
        });
    }
}

void BattleHudControllerZU::ShowFinishRaceUI(bool playerWin, int comboStreak, int starRating,
                                             int dropsPickedUp, const std::string& dropCurrency, int score,
                                             const std::vector<int>& starThresholds) {
    // Hidden right here, without waiting for Update, which keeps them hidden for as long as the
    // player counts as finished.
    ScreenParts::SetShown(topPanelRoot, false);
    ScreenParts::SetShown(bottomPanelRoot, false);
    if (qteUI) {
        qteUI->gameObject()->SetActive(false);
    }
    if (finishRaceUI) {
        finishRaceUI->Show(playerWin, comboStreak, starRating, dropsPickedUp, dropCurrency, score,
                           starThresholds);
    }
}

bool BattleHudControllerZU::IsFinishRaceUIShown() const {
    return finishRaceUI && finishRaceUI->IsShown();
}

void BattleHudControllerZU::HideFinishRaceUI() {
    if (finishRaceUI) {
        finishRaceUI->Hide();
    }
}

void BattleHudControllerZU::SetInitialPlayerRacerInfo(int level, int xp, int ovr,
                                                      std::vector<CharacterStatsData> stats) {
    if (finishRaceUI) {
        // The vector was taken by value, so it can be moved on to the finish screen without a
        // second copy.
        finishRaceUI->SetInitialCharacterStats(level, xp, ovr, std::move(stats));
    }
}

void BattleHudControllerZU::OnCountdownStart() {
    if (countdownUI) {
        countdownUI->OnCountdownStart();
    }
}

void BattleHudControllerZU::ShowQTEButton(bool show, bool showIntro) {
    if (qteUI) {
        qteUI->Show(show, showIntro);
    }
}

void BattleHudControllerZU::SetupQTEUI(QTEType qteType, float duration, float yellowPercentage,
                                       float greenPercentage, int greenZoneCount, float resultTimeout,
                                       const std::string& triggerTutorialAtStart,
                                       const std::string& triggerTutorialInGreen,
                                       ZUProto::QTEController::SwipeDirection swipe) {
    if (qteUI) {
        qteUI->SetupQTE(qteType, duration, yellowPercentage, greenPercentage, greenZoneCount, resultTimeout,
                        triggerTutorialAtStart, triggerTutorialInGreen, swipe);
    }
}

void BattleHudControllerZU::StartQTE() {
    if (qteUI) {
        qteUI->StartQTE();
    }
}

void BattleHudControllerZU::TriggerBlimpIntro() {
    if (countdownUI) {
        countdownUI->ShowBlimp();
    }
}

void BattleHudControllerZU::TriggerBlimpOutro() {
    if (countdownUI) {
        countdownUI->HideBlimp();
    }
}

void BattleHudControllerZU::ShowTapScreenDisplay(bool show) {
    ScreenParts::SetShown(tapScreenDisplay, show);
}

void BattleHudControllerZU::PopulateTrackDisplayInfo() {
    const QuestData* quest = BattleGameZU::currentQuestData;
    // Without a quest the labels and the cup image keep what they had, but the display is still
    // shown.
    if (quest) {
        ScreenParts::SetLabel(trackName, OrvCore::OrvLocalization::Get(quest->TrackName().value_or("")));
        const LeagueData* league = quest->League();
        // A quest outside any league blanks the label, so a league name from an earlier quest does
        // not stay.
        ScreenParts::SetLabel(leagueName, league ? league->Name() : std::string());
        // A league without cup art leaves the image as it is.
        if (league && league->LeagueArt && leagueCupImage && OrvCore::OrvResourceManager::HasInstance()) {
            OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(*league->LeagueArt,
                                                                                     leagueCupImage.Get());
        }
    }
    ScreenParts::SetShown(trackInfoDisplay, true);
}

void BattleHudControllerZU::HideTrackDisplayInfo() {
    ScreenParts::SetShown(trackInfoDisplay, false);
}

void BattleHudControllerZU::FinishQTEInTutorial() {
    if (qteUI) {
        // Goes through the widget's own press handler instead of ending the QTE by a separate
        // route.
        qteUI->OnQTEButtonPressed(true);
    }
}

// Holds only until the next UpdateSpecialButton, which Update calls during the race and which sets
// the button again from the race state and allowTurboButton.
void BattleHudControllerZU::ShowNitrousButton(bool show) {
    ScreenParts::SetShown(nitrousButton, show);
}

void BattleHudControllerZU::OnTapPause() {
    if (BattlePauseController::HasInstance()) {
        BattlePauseController::Instance()->TryShowPauseMenu();
    }
}

void BattleHudControllerZU::OnTapBackgroundCollider() {
    // The intro controller subscribes to this while the track's timeline plays, and a tap then
    // skips to the standard intro.
    onTapScreenBackground.Invoke();
}

// ---- intro signals -------------------------------------------------------------------------------

void RacingGameKartIntroSignals::ShowBlimpIntro() {
    if (BattleHudControllerZU::HasInstance()) {
        BattleHudControllerZU::Instance()->TriggerBlimpIntro();
    }
}

void RacingGameKartIntroSignals::ShowQTEButtonIntro() {
    if (BattleHudControllerZU::HasInstance()) {
        BattleHudControllerZU::Instance()->ShowQTEButton(true, true);
    }
}

void RacingGameKartIntroSignals::ShowPlayerIntroAnimation() {
    if (BattleGameZU::HasInstance()) {
        BattleGameZU::Instance()->PlayPlayerIntroAnimation();
    }
}

// Connects a timeline's signals to the methods above. The names must match those given to
// AddSignal letter for letter; an unknown name is passed over silently.
void RacingGameKartIntroSignals::Listen(Engine::TimelineDirector& director) {
    Engine::Ref<RacingGameKartIntroSignals> self(this);
    director.signalFired.Subscribe([self](const std::string& name) {
        if (!self) {
            return;
        }
        if (name == "ShowBlimpIntro") {
            self->ShowBlimpIntro();
        } else if (name == "ShowQTEButtonIntro") {
            self->ShowQTEButtonIntro();
        } else if (name == "ShowPlayerIntroAnimation") {
            self->ShowPlayerIntroAnimation();
        }
    });
}

// ---- intro controller ----------------------------------------------------------------------------

void CinematicIntroControllerZU::Awake() {
    OrvCore::Singleton<CinematicIntroControllerZU>::Awake();
    // Stays disabled until StartIntroSequence enables it; EndIntroCinematics disables it again.
    SetEnabled(false);
}

void CinematicIntroControllerZU::OnDestroy() {
    // The tap handler holds a bare pointer to this controller, so it must be removed before the
    // controller goes. A zero token means that nothing is subscribed, and the HUD may already be
    // gone.
    if (BattleHudControllerZU::HasInstance() && tapToken_) {
        BattleHudControllerZU::Instance()->onTapScreenBackground.Unsubscribe(tapToken_);
    }
    OrvCore::Singleton<CinematicIntroControllerZU>::OnDestroy();
}

bool CinematicIntroControllerZU::DonePlaying() const {
    // mIntroSkipped is set by SkipIntro alone, so the track's own timeline running out does not
    // count as done. The answer turns true once the standard intro has been started and is no
    // longer playing.
    return mIntroSkipped && !(mDirector && mDirector->IsPlaying());
}

// Builds a standard intro that consists of signals alone, for a rig that brings none. The signals
// drive the blimp, the QTE button and the player's animation.
Engine::TimelineDirector* CinematicIntroControllerZU::MakeStandardIntro(Engine::Transform* parent, float duration) {
    Engine::GameObject* go = Engine::GameObject::Create("StandardIntro", parent);
    auto* director = go->AddComponent<Engine::TimelineDirector>();
    director->duration = duration;
    // The times are not scaled by duration, so duration has to reach at least 1.0 for the last
    // signal to fall within the timeline.
    director->AddSignal(0.2f, "ShowBlimpIntro");
    director->AddSignal(0.6f, "ShowQTEButtonIntro");
    director->AddSignal(1.0f, "ShowPlayerIntroAnimation");
    go->AddComponent<RacingGameKartIntroSignals>()->Listen(*director);
    // Left inactive, so it stays out of the way of a track timeline until SkipIntro switches it
    // on.
    go->SetActive(false);
    return director;
}

namespace {

ZUProto::RacingGameVantelCamera* Rig() {
    return ZUProto::RacingGameVantelCamera::HasInstance() ? ZUProto::RacingGameVantelCamera::Instance() : nullptr;
}

} // namespace

// Finds the standard intro on first use, taking the rig's if it has one and building one
// otherwise, and keeps its object. standardIntro is set after any call, which SkipIntro relies on
// when it uses it without a test.
Engine::TimelineDirector* CinematicIntroControllerZU::StandardDirector() {
    if (!standardIntro) {
        ZUProto::RacingGameVantelCamera* rig = Rig();
        Engine::TimelineDirector* director = rig ? rig->StandardRaceIntro.Get() : nullptr;
        if (!director) {
            director = MakeStandardIntro(transform(), kStandardIntroSeconds);
        }
        standardIntro.Reset(director->gameObject());
    }
    return standardIntro->GetComponent<Engine::TimelineDirector>();
}

// Appends without clearing, so the cameras of the track's timeline and of the standard intro
// gather in one list for EndIntroCinematics to disable. Inactive children are included, as an
// intro may not be switched on yet.
void CinematicIntroControllerZU::AddCameras(Engine::GameObject& under) {
    for (Engine::VirtualCamera* camera : under.GetComponentsInChildren<Engine::VirtualCamera>(true)) {
        mCameras.emplace_back(camera);
    }
}

void CinematicIntroControllerZU::Bind(Engine::TimelineDirector& director) {
    // After ResetCamerasForRestart the track keeps the binding it already has.
    if (mIsRestart) {
        return;
    }
    Engine::TimelineDirector::CameraTrack* track = director.FirstCameraTrack();
    // A timeline with no camera track can still play for its signals, so this is only logged.
    if (!track) {
        Engine::Debug::LogWarning("no virtual-camera track to bind in " + director.gameObject()->name);
        return;
    }
    ZUProto::RacingGameVantelCamera* rig = Rig();
    track->binding.Reset(rig ? rig->VantelBrain() : nullptr);
}

// Chooses between two ways. A track timeline longer than zero plays first, with the track's
// details and the tap prompt on screen; in every other case SkipIntro goes straight to the
// standard intro.
void CinematicIntroControllerZU::StartIntroSequence() {
    SetEnabled(true);
    mInitialized = true;
    mDirector.Reset();
    ZUProto::RacingGame* race = Race();
    // A link missing anywhere in this chain ends in a null director, and so in the standard intro.
    ZUProto::RacingGameTrack* track = race ? race->Track() : nullptr;
    auto* refs = track ? track->TrackObject() : nullptr;
    Engine::GameObject* sequence = refs ? refs->trackDisplaySequence.Get() : nullptr;
    Engine::TimelineDirector* director =
        sequence ? sequence->GetComponentInChildren<Engine::TimelineDirector>(true) : nullptr;
    if (director && director->duration > 0) {
        // The standard intro must not be active beside the track's. Asking for it here also
        // creates it ahead of the skip.
        StandardDirector()->gameObject()->SetActive(false);
        mDirector.Reset(director);
        Bind(*director);
        AddCameras(*director->gameObject());
        if (BattleHudControllerZU::HasInstance()) {
            BattleHudControllerZU* hud = BattleHudControllerZU::Instance();
            // The token has to be given back because the handler captures this: SkipIntro does so
            // on the tap, and OnDestroy covers an intro that was never skipped.
            tapToken_ = hud->onTapScreenBackground.Subscribe([this] { SkipIntro(); });
            hud->ShowTapScreenDisplay(true);
            hud->PopulateTrackDisplayInfo();
        }
        director->Play();
        return;
    }
    // A timeline of zero length is not played, but its virtual cameras could still claim the view,
    // so they are turned off.
    if (director) {
        for (Engine::VirtualCamera* camera : director->GetComponentsInChildren<Engine::VirtualCamera>(true)) {
            camera->SetEnabled(false);
        }
    }
    SkipIntro();
}

// Hands over to the standard intro, either on a tap or because the track has no timeline to play.
// It first takes down the prompt and the track details.
void CinematicIntroControllerZU::SkipIntro() {
    if (BattleHudControllerZU::HasInstance()) {
        BattleHudControllerZU* hud = BattleHudControllerZU::Instance();
        hud->ShowTapScreenDisplay(false);
        hud->HideTrackDisplayInfo();
        if (tapToken_) {
            hud->onTapScreenBackground.Unsubscribe(tapToken_);
        }
    }
    // Cleared so that OnDestroy does not unsubscribe a second time.
    tapToken_ = 0;
    mIntroSkipped = true;
    // Remembered before mDirector is replaced, since the old timeline is stopped only at the end.
    Engine::TimelineDirector* previous = mDirector.Get();
    Engine::TimelineDirector* standard = StandardDirector();
    // StandardDirector has just set this object. It is switched on before the rig prepares it and
    // before Play.
    standardIntro->SetActive(true);
    mDirector.Reset(standard);
    if (ZUProto::RacingGameVantelCamera* rig = Rig()) {
        rig->SetupStandardIntro();
    }
    AddCameras(*standardIntro);
    Bind(*standard);
    // When SkipIntro runs again during the standard intro, both are the same director and there is
    // no older timeline to stop.
    if (previous && previous != standard) {
        previous->Stop();
    }
    standard->Play();
}

void CinematicIntroControllerZU::EndIntroCinematics() {
    if (mDirector) {
        mDirector->Stop();
    }
    // The cameras are disabled but stay in the list, so that ResetCamerasForRestart can find them
    // and enable them again.
    for (const auto& camera : mCameras) {
        if (camera) {
            camera->SetEnabled(false);
        }
    }
    if (standardIntro) {
        standardIntro->SetActive(false);
    }
    SetEnabled(false);
}

// Prepares another run of the intro. The cameras must be enabled before the list is cleared,
// because the list is the record of which ones were turned off; the next run collects them anew.
// mIsRestart stays set, so Bind leaves the existing bindings alone.
void CinematicIntroControllerZU::ResetCamerasForRestart() {
    mIntroSkipped = false;
    for (const auto& camera : mCameras) {
        if (camera) {
            camera->SetEnabled(true);
        }
    }
    mCameras.clear();
    mIsRestart = true;
}

void CinematicIntroControllerZU::DisableAllIntroCameras() {
    // The home screen has no intro controller, but its track still carries the intro's cameras,
    // which would take the view from the race camera.
    if (HasInstance()) {
        Instance()->StandardDirector()->gameObject()->SetActive(false);
    }
    ZUProto::RacingGame* race = Race();
    auto* refs = race && race->Track() ? race->Track()->TrackObject() : nullptr;
    Engine::GameObject* sequence = refs ? refs->trackDisplaySequence.Get() : nullptr;
    Engine::TimelineDirector* director =
        sequence ? sequence->GetComponentInChildren<Engine::TimelineDirector>(true) : nullptr;
    // The timeline's length does not matter here, unlike in StartIntroSequence: its cameras are
    // turned off in any case.
    if (director) {
        for (Engine::VirtualCamera* camera : director->GetComponentsInChildren<Engine::VirtualCamera>(true)) {
            camera->SetEnabled(false);
        }
    }
}
