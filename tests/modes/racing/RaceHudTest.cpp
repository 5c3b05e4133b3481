// The race HUD in a race: the countdown's steps, the intro's timelines, the clock and the lap
// counter, the turbo button and its pips, the QTE widgets tapped through the input module, the
// score display, the HUD widgets, and the HUD's labels at every phase.
#include <gtest/gtest.h>

#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "modes/racing/BattleGameZU.h"
#include "roster/racers/RacingCharacterItem.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LabelRects.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/fx/CameraComponents.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Animator.h"
#include "engine/components/Timeline.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/testing/UiTesting.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/data/RacingGameSettingsData.h"
#include "modes/racing/data/RacingScoringDataManager.h"
#include "modes/racing/hud/BattleHudControllerZU.h"
#include "modes/racing/hud/RaceHudWidgets.h"
#include "modes/racing/hud/ZUUIQTE.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "roster/racers/RacingSkillsDataManager.h"
#include "support/RaceHarness.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/UiPartsTesting.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"

namespace {

using RaceState = ZUProto::RacingGame::RaceState;
using QTEType = ZUProto::RacingGame::QTEType;
using QTEResult = ZUProto::RacingGame::QTEResult;
constexpr float kFrame = Engine::Testing::World::kFrame;

// The golden race's settings with another "MaxTurboAmount".
void LoadSettingsWithMaxTurbo(float amount) {
    std::string text =
        Engine::Files::ReadAllText(RaceTesting::FixtureFolder("golden") + "/db_RacingGameSettings.json");
    const std::string key = "\"MaxTurboAmount\",\n    \"Value\": 3";
    const auto at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, key.size(), "\"MaxTurboAmount\",\n    \"Value\": " + std::to_string(amount));
    TableRows::Reload(RacingGameSettingsData::Instance(), text);
}

RaceTesting::RaceSetup HudRace() {
    RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
    setup.hud = true;
    return setup;
}

BattleHudControllerZU& Hud() {
    return *BattleHudControllerZU::Instance();
}

bool StepUntilState(RaceTesting::RaceHarness& h, RaceState state, int frames = 60 * 20) {
    for (int i = 0; i < frames && h.race().GetRaceState() != state; ++i) {
        h.Step(kFrame);
    }
    return h.race().GetRaceState() == state;
}

// The countdown's announcements heard through the shared sound player, in order.
std::vector<std::string> HeardAnnouncements() {
    std::vector<std::string> out;
    for (const std::string& clip : OrvCore::OrvSoundPlayer::heardClips()) {
        if (clip.starts_with("VO_Race_Countdown") || clip == "SFX_Race_EngineRev") {
            out.push_back(clip);
        }
    }
    return out;
}

TEST(RaceHud, ALateCountdownFrameFiresEveryStepDueInOrder) {
    RaceTesting::RaceHarness h(HudRace());
    OrvCore::OrvSoundPlayer::ResetCounts();
    h.race().StartRace();
    ASSERT_TRUE(StepUntilState(h, RaceState::Countdown));
    ZUUICountdown& countdown = *Hud().countdownUI;
    EXPECT_TRUE(countdown.getReadyShown);
    EXPECT_EQ(countdown.currentCount, 3);
    // The HUD misses the frames until the countdown is at 0.1 s, then gets one.
    Hud().SetEnabled(false);
    while (h.race().GetCountdown() > 0.1f) {
        h.Step(kFrame);
    }
    Hud().SetEnabled(true);
    h.Step(kFrame);
    EXPECT_EQ(countdown.currentCount, -1);
    EXPECT_EQ(
        countdown.playedClips,
        (std::vector<std::string>{"countdownClip", "countdown3voice", "countdownClip", "countdown2voice",
                                  "countdownClip", "countdown1voice", "countdownGovoice"}));
    EXPECT_EQ(HeardAnnouncements(), (std::vector<std::string>{"VO_Race_Countdown3", "VO_Race_Countdown2",
                                                              "VO_Race_Countdown1", "VO_Race_CountdownGo"}));
    ASSERT_TRUE(countdown.countdownAudioSource);
    ASSERT_NE(countdown.countdownAudioSource->lastOneShot(), nullptr);
    EXPECT_EQ(countdown.countdownAudioSource->lastOneShot()->name, "SFX_Race_CountdownTick");
    // The last step comes with racing; the display goes once the GO has faded.
    ASSERT_TRUE(StepUntilState(h, RaceState::Racing));
    h.Step(kFrame);
    EXPECT_EQ(countdown.currentCount, -2);
    EXPECT_EQ(countdown.countdownAudioSource->lastOneShot()->name, "SFX_Race_CountdownStart");
    EXPECT_EQ(HeardAnnouncements().back(), "SFX_Race_EngineRev");
    for (int i = 0; i < 120; ++i) {
        h.Step(kFrame);
    }
    EXPECT_TRUE(countdown.countDownFinished);
    EXPECT_FALSE(countdown.gameObject()->activeSelf());
}

TEST(RaceHud, ATrackIntroPlaysUntilATapThenTheStandardIntroLeadsToTheCountdown) {
    RaceTesting::RaceHarness h(HudRace());
    // The track's own intro sequence: a long timeline.
    Engine::GameObject* sequence = Engine::GameObject::Create("IntroSequence");
    sequence->AddComponent<Engine::TimelineDirector>()->duration = 30;
    h.track().TrackObject()->trackDisplaySequence.Reset(sequence);
    h.race().StartRace();
    for (int i = 0; i < 30; ++i) {
        h.Step(kFrame);
    }
    ASSERT_EQ(h.race().GetRaceState(), RaceState::CinematicIntro);
    EXPECT_TRUE(Hud().tapScreenDisplay->activeSelf());
    EXPECT_TRUE(Hud().trackInfoDisplay->activeSelf());
    // Both panels stay hidden while the countdown display is already up.
    EXPECT_FALSE(Hud().topPanelRoot->activeSelf());
    EXPECT_FALSE(Hud().bottomPanelRoot->activeSelf());
    EXPECT_TRUE(Hud().countdownUI->gameObject()->activeSelf());
    EXPECT_FALSE(Hud().countdownUI->getReadyShown);
    EXPECT_EQ(LabelRects::Overlaps(LabelRects::VisibleLabels(Hud().gameObject())),
              std::vector<std::string>{});

    // A tap on the background (the left edge, clear of every widget) skips it.
    Engine::Testing::TapAt({10, float(Engine::Screen::height()) / 2});
    h.Step(kFrame);
    ASSERT_EQ(h.race().GetRaceState(), RaceState::WaitForGas);
    EXPECT_FALSE(Hud().tapScreenDisplay->activeSelf());
    EXPECT_FALSE(Hud().trackInfoDisplay->activeSelf());
    EXPECT_FALSE(sequence->GetComponent<Engine::TimelineDirector>()->IsPlaying());
    int frames = 0;
    while (h.race().GetRaceState() == RaceState::WaitForGas && frames < 600) {
        h.Step(kFrame);
        ++frames;
    }
    EXPECT_EQ(h.race().GetRaceState(), RaceState::Countdown);
    EXPECT_NEAR(frames * kFrame, CinematicIntroControllerZU::kStandardIntroSeconds, 2 * kFrame);
    // The standard intro's signal showed the QTE button with its intro animation.
    EXPECT_EQ(Hud().qteUI->visualsAnimator->currentState(), "qte_button_intro");
}

// The intro's banner names the quest's track and league and asks for the league's cup art; a
// league without art leaves the cup as it is.
TEST(RaceHud, TheTrackBannerAsksForTheLeaguesCupArt) {
    if (LeagueDataManager::Instance().IsLoaded()) {
        GTEST_SKIP() << "the league table is someone else's here";
    }
    RaceTesting::RaceHarness h(HudRace());
    TableRows::Reload(LeagueDataManager::Instance(),
                      R"([{"ID": "LG", "QuestLine": "Main", "Name": "!!LG_NAME", "LeagueArt": "Cup_LG"},
                          {"ID": "Plain", "QuestLine": "Main", "Name": "!!PLAIN_NAME"}])");
    struct Restore {
        ~Restore() {
            BattleGameZU::currentQuestData = nullptr;
            LeagueDataManager::Instance().Unload();
        }
    } restore;
    const OrvCore::OrvResourceManager* loader = OrvCore::OrvResourceManager::Instance();
    for (const char* league : {"Plain", "LG"}) {
        SCOPED_TRACE(league);
        QuestData quest;
        quest.a0 = league;
        BattleGameZU::currentQuestData = &quest;
        Hud().PopulateTrackDisplayInfo();
        EXPECT_TRUE(Hud().trackInfoDisplay->activeSelf());
        EXPECT_EQ(loader->IsODLLoading("UI/Cups/Cup_LG", Hud().leagueCupImage.Get()),
                  std::string(league) == "LG");
        BattleGameZU::currentQuestData = nullptr;
    }
}

TEST(RaceHud, ATrackWithoutAnIntroGoesStraightToTheStandardIntro) {
    RaceTesting::RaceHarness h(HudRace());
    h.race().StartRace();
    bool promptSeen = false;
    for (int i = 0; i < 60 && h.race().GetRaceState() != RaceState::Countdown; ++i) {
        h.Step(kFrame);
        promptSeen = promptSeen || Hud().tapScreenDisplay->activeSelf();
    }
    EXPECT_FALSE(promptSeen);
    EXPECT_EQ(h.race().GetRaceState(), RaceState::WaitForGas) << "the standard intro still plays";
}

TEST(RaceHud, TheClockShowsItsDecimalsSmallerAndTheLapCounterFollowsTheLapsRemaining) {
    EXPECT_EQ(BattleHudControllerZU::FormatRaceClock(65.4321f), "65<size=90%>.432");
    EXPECT_EQ(BattleHudControllerZU::FormatRaceClock(0), "0<size=90%>.000");

    RaceTesting::RaceHarness h(HudRace());
    BattleGameZU::Instance()->DisplayedTotalLapCount = 3;
    BattleHudControllerZU& hud = Hud();
    struct Case {
        float remaining;
        int lap;
        const char* counter;
        bool popup;
        const char* sound;
    };
    const Case cases[] = {
        // The first frame with laps remaining sets the counter, without a popup.
        {2.4f, 1, " 1<size=90%>/3", false, ""},
        {2.1f, 1, " 1<size=90%>/3", false, ""},
        {1.9f, 2, " 2<size=90%>/3", true, "nextLap"},
        {0.9f, 3, " 3<size=90%>/3", true, "finalLap"},
        // None left: nothing changes.
        {0, 3, " 3<size=90%>/3", true, "finalLap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining);
        const std::size_t sounds = hud.playedSounds.size();
        hud.UpdateLapCounter(c.remaining);
        EXPECT_EQ(hud.shownLap(), c.lap);
        EXPECT_EQ(hud.lapCounterText->text(), OrvCore::OrvLocalization::Get("!!LAP") + c.counter);
        EXPECT_EQ(hud.lapPopupParent->activeSelf(), c.popup);
        if (std::string(c.sound).empty() || c.remaining <= 0) {
            EXPECT_EQ(hud.playedSounds.size(), sounds);
        } else {
            ASSERT_EQ(hud.playedSounds.size(), sounds + 1);
            EXPECT_EQ(hud.playedSounds.back(), c.sound);
            EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(),
                      c.lap == 3 ? "SFX_Race_FinalLap" : "SFX_Race_NextLap");
            EXPECT_EQ(hud.lapPopupText->text(), std::to_string(c.lap) + "/3");
            EXPECT_EQ(hud.lapPopupFinalLabel->activeSelf(), c.lap == 3);
            EXPECT_EQ(hud.lapPopupNonFinalLabel->activeSelf(), c.lap != 3);
        }
    }
}

TEST(RaceHud, TheBoostPipsAndTheTurboButtonFollowTheKart) {
    RaceTesting::RaceSetup setup = HudRace();
    setup.taps = {{80.0f}};
    RaceTesting::RaceHarness h(setup);
    BattleHudControllerZU& hud = Hud();
    ZUProto::RacingGameVehicle& player = h.kart(0);
    ASSERT_EQ(player.MaxBoostPoints(), 3);
    auto shown = [](const std::vector<Engine::Ref<Engine::GameObject>>& objects) {
        std::vector<bool> out;
        for (const auto& o : objects) {
            out.push_back(o->activeSelf());
        }
        return out;
    };
    // A slot for each boost point the kart can hold.
    EXPECT_EQ(hud.boostIcons[2]->transform()->parent()->gameObject()->activeSelf(), true);
    EXPECT_EQ(hud.boostIcons[3]->transform()->parent()->gameObject()->activeSelf(), false);
    player.BoostPoints = 2;
    hud.UpdateSpecialButton();
    EXPECT_EQ(shown(hud.boostIcons), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(shown(hud.boostIconGlows), (std::vector<bool>{false, false, false, false, false}));
    EXPECT_FALSE(hud.boostEndGlow->activeSelf());
    player.BoostPoints = 3;
    hud.UpdateSpecialButton();
    EXPECT_EQ(shown(hud.boostIcons), (std::vector<bool>{false, false, false, false, false}));
    EXPECT_EQ(shown(hud.boostIconGlows), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_TRUE(hud.boostEndGlow->activeSelf());
    // The end glow stays after the points drop, until the next set-up.
    player.BoostPoints = 1;
    hud.UpdateSpecialButton();
    EXPECT_TRUE(hud.boostEndGlow->activeSelf());
    hud.Init();
    EXPECT_FALSE(hud.boostEndGlow->activeSelf());

    // The turbo button: hidden through the countdown, up in the race while turbos are allowed.
    h.race().StartRace();
    ASSERT_TRUE(StepUntilState(h, RaceState::Countdown));
    h.Step(kFrame);
    EXPECT_FALSE(hud.nitrousButton->activeSelf());
    ASSERT_TRUE(StepUntilState(h, RaceState::Racing));
    h.Step(kFrame);
    EXPECT_TRUE(hud.nitrousButton->activeSelf());
    BattleGameZU::Instance()->AllowTurbo(false);
    h.Step(kFrame);
    EXPECT_FALSE(hud.nitrousButton->activeSelf());
}

// A turbo button with a pip template under it; the pips are made when it starts.
ZUUITurboButton* TurboButton() {
    Engine::GameObject* go = Engine::GameObject::Create("Turbo");
    auto* button = go->AddComponent<ZUUITurboButton>();
    button->parentTransform.Reset(Engine::GameObject::Create("Pips", go->transform())->transform());
    Engine::GameObject* pip = Engine::GameObject::Create("Pip", go->transform());
    auto* pipScript = pip->AddComponent<ZUUITurboChargePip>();
    pipScript->chargePipImage.Reset(pip->AddComponent<Engine::Image>());
    pipScript->chargedSprite = Engine::Sprite::Create("PipCharged", {28, 28});
    pipScript->unChargedSprite = Engine::Sprite::Create("PipEmpty", {28, 28});
    pipScript->chargeFlash.Reset(pip->AddComponent<Engine::ParticleEffect>());
    pip->SetActive(false);
    button->chargePrefab.Reset(pipScript);
    return button;
}

TEST(RaceHud, TurboPipsFanOutAndFillFromTheCharge) {
    Engine::Testing::World world;
    struct Case {
        float maxTurbo;
        std::vector<float> angles;
    };
    const Case cases[] = {
        {3, {25, 0, -25}}, {4, {37.5f, 12.5f, -12.5f, -37.5f}}, {2.5f, {12.5f, -12.5f, -37.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxTurbo);
        LoadSettingsWithMaxTurbo(c.maxTurbo);
        ZUUITurboButton* button = TurboButton();
        Engine::Transform* parent = button->parentTransform.Get();
        world.Step();
        ASSERT_EQ(button->chargePips.size(), c.angles.size());
        for (std::size_t i = 0; i < c.angles.size(); ++i) {
            const float angle =
                parent->localEulerAngles().z + button->chargePips[i]->transform()->localEulerAngles().z;
            EXPECT_NEAR(angle, c.angles[i], 0.01f) << i;
        }
        Engine::Object::DestroyImmediate(button->gameObject());
    }
    // "MaxTurboAmount" 2.5 and a charge of 1.6: the first pip full, the second at 0.6, the third empty.
    LoadSettingsWithMaxTurbo(2.5f);
    ZUUITurboButton* button = TurboButton();
    world.Step();
    button->Refresh(1.6f / 2.5f, true, kFrame);
    std::vector<float> fills;
    std::vector<std::string> sprites;
    for (const auto& p : button->chargePips) {
        fills.push_back(p->chargePipImage->fillAmount());
        sprites.push_back(p->chargePipImage->sprite() ? p->chargePipImage->sprite()->name : "none");
    }
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_FLOAT_EQ(fills[0], 1);
    EXPECT_NEAR(fills[1], 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(fills[2], 0);
    EXPECT_EQ(sprites, (std::vector<std::string>{"PipCharged", "PipEmpty", "PipEmpty"}));
    EXPECT_TRUE(button->activeLook);
    // A rise in charge flashes every pip it reaches; the shown fill moves towards it.
    button->Refresh(2.2f / 2.5f, false, kFrame);
    EXPECT_EQ(button->chargePips[2]->flashes, 1);
    EXPECT_EQ(button->chargePips[2]->chargeFlash->playCount(), 1) << "the pip's flash effect plays";
    EXPECT_LT(button->currentFill, 2.2f);
    EXPECT_FALSE(button->activeLook);

    // The full-charge glow starts once when a pip becomes full and stops when it is no longer.
    ZUUITurboChargePip* pip = button->chargePips[0].Get();
    auto* glow = Engine::GameObject::Create("Glow", pip->transform())->AddComponent<Engine::ParticleEffect>();
    pip->fullChargeParticles.Reset(glow);
    pip->SetFullChargeEffect(true);
    pip->SetFullChargeEffect(true);
    EXPECT_TRUE(glow->isPlaying());
    EXPECT_EQ(glow->playCount(), 1);
    pip->SetFullChargeEffect(false);
    EXPECT_FALSE(glow->isPlaying());
}

TEST(RaceHud, QTETapsOnTheWidgetAreJudgedThroughTheInputModule) {
    struct Case {
        QTEType type;
        float tapAt;
        const char* line;
    };
    const Case cases[] = {
        // Rotary meter, yellow 30 and green 10: yellow (60, 100), green (75, 85).
        {QTEType::Turn, 50, "race qte Turn Fail_TooEarly"},
        {QTEType::Turn, 66, "race qte Turn Success_Yellow"},
        {QTEType::Jump, 79, "race qte Jump Success_Green"},
        // The start line ignores an early tap: the needle runs on and times out.
        {QTEType::Gas, 50, "race qte Gas Fail_TooLate"},
        {QTEType::Gas, 70, "race qte Gas Success_Yellow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RaceTesting::RaceHarness h(HudRace());
        ZUProto::QTEController& qte = h.race().QTE();
        std::vector<ZUProto::RacingGame::QTEResult> results;
        qte.SetupQTE(
            c.type, c.type == QTEType::Gas ? 5.0f : 2.0f, 30, 10, 1,
            [&](ZUProto::RacingGame::QTEResult r, const std::shared_ptr<void>&) { results.push_back(r); },
            nullptr, 1, ZUProto::QTEController::SwipeDirection::None);
        h.Step(kFrame);
        qte.StartQTE(h.race().Now());
        ZUUIQTE& widget = *Hud().qteUI;
        ASSERT_TRUE(widget.IsShowingQTE());
        while (widget.judge.lastPctDone() * 100 < c.tapAt) {
            h.Step(kFrame);
        }
        ASSERT_TRUE(Engine::Testing::Tap(widget.qteButton.Get()));
        for (int i = 0; i < 400 && results.empty(); ++i) {
            h.Step(kFrame);
        }
        ASSERT_EQ(results.size(), 1u);
        const auto& j = h.journey();
        EXPECT_NE(std::find(j.begin(), j.end(), c.line), j.end());
        // The result shows for its time-out, then the widget fades out.
        for (int i = 0; i < 120; ++i) {
            h.Step(kFrame);
        }
        EXPECT_FALSE(widget.gameObject()->activeSelf());
    }
}

TEST(RaceHud, AMissedQuickTimeResultShakesTheRaceCameraAndAHitLeavesItStill) {
    RaceTesting::RaceSetup setup = HudRace();
    setup.cameras = true;
    RaceTesting::RaceHarness h(setup);
    ZUUIQTEMeter* meter = Hud().qteUI->driftMeterR.Get();
    ASSERT_NE(meter, nullptr);
    VantelScreenShake* shake = VantelScreenShake::Instance();
    ASSERT_NE(shake, nullptr) << "the race camera carries the shake";
    const struct {
        QTEResult result;
        int shakes;
    } cases[] = {{QTEResult::Success_Yellow, 0}, {QTEResult::Fail_TooEarly, 1}, {QTEResult::Success_Green, 1},
                 {QTEResult::Fail_TooLate, 2}};
    for (const auto& c : cases) {
        meter->ShowResult(c.result, false);
        EXPECT_EQ(shake->impulseSource->fired(), c.shakes) << int(c.result);
    }
}

// Each result on the rotary meter sounds its own clip and tints the result flash; a miss drops a
// burst of its own that goes once played; hits add the stars, a perfect one the flash.
TEST(RaceHud, ARotaryResultSoundsAndFlashesByItsKind) {
    RaceTesting::RaceHarness h(HudRace());
    ZUUIQTEMeter* meter = Hud().qteUI->driftMeterR.Get();
    ASSERT_NE(meter, nullptr);
    ASSERT_FALSE(meter->qteResultParticles.empty());
    const struct {
        QTEResult result;
        const char* sound;
        Engine::Color tint;
        int stars, flashes, bursts;
    } cases[] = {
        {QTEResult::Fail_TooEarly, "SFX_Race_QTEMiss", meter->missedColor, 0, 0, 1},
        {QTEResult::Success_Yellow, "SFX_Race_QTEGood", meter->goodColor, 1, 0, 1},
        {QTEResult::Success_Green, "SFX_Race_QTEPerfect", meter->greatColor, 2, 1, 1},
        {QTEResult::Fail_TooLate, "SFX_Race_QTEMiss", meter->missedColor, 2, 1, 2},
    };
    auto bursts = [&] {
        int n = 0;
        for (Engine::Transform* child : meter->missedVFXNode->children()) {
            n += child->gameObject()->name.starts_with("MissedVFX");
        }
        return n;
    };
    int played = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.result));
        meter->ShowResult(c.result, false);
        ++played;
        EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), c.sound);
        for (const auto& particles : meter->qteResultParticles) {
            EXPECT_EQ(particles->startColor, c.tint);
            EXPECT_EQ(particles->playCount(), played);
        }
        EXPECT_EQ(meter->particleBackground->playCount(), played);
        EXPECT_EQ(meter->starParticles->playCount(), c.stars);
        EXPECT_EQ(meter->greatBackgroundFlash->playCount(), c.flashes);
        EXPECT_EQ(bursts(), c.bursts);
    }
    for (int i = 0; i < int(ZUUIQTEMeter::kMissedVFXSeconds / kFrame) + 2; ++i) {
        h.Step(kFrame);
    }
    EXPECT_EQ(bursts(), 0) << "played bursts go";
    // The start line has no result flash, and its turbo lines need the start-line effect.
    meter->ShowResult(QTEResult::Success_Green, true);
    EXPECT_EQ(meter->particleBackground->playCount(), played);
    EXPECT_TRUE(Hud().vfxTurboLines->activeSelf());
    for (int i = 0; i < int(2.2f / kFrame); ++i) {
        h.Step(kFrame);
    }
    ASSERT_FALSE(Hud().vfxTurboLines->activeSelf()) << "the lines last 2 s";
    meter->startingLineVFXPrefab.Reset();
    meter->ShowResult(QTEResult::Success_Yellow, true);
    EXPECT_FALSE(Hud().vfxTurboLines->activeSelf());
}

// A QTE's type picks the button's sprite, the meter's graphic and the warning's icon; the start
// line shows its green zone without the yellow band.
TEST(RaceHud, TheQTETypePicksTheButtonMeterAndWarningPictures) {
    RaceTesting::RaceHarness h(HudRace());
    ZUUIQTE& widget = *Hud().qteUI;
    const struct {
        QTEType type;
        const char* name;
    } cases[] = {{QTEType::Turn, "Turn"}, {QTEType::Jump, "Jump"}, {QTEType::Gas, "Gas"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        widget.ShowQTEWarning(c.type, ZUProto::QTEController::SwipeDirection::None);
        ASSERT_NE(widget.qteWarningImage->sprite(), nullptr);
        EXPECT_EQ(widget.qteWarningImage->sprite()->name, std::string("UI_QTEWarning_") + c.name);
        EXPECT_TRUE(widget.qteWarningImage->gameObject()->activeSelf());
        widget.SetupQTE(c.type, 2, 30, 10, 1, 1, "", "", ZUProto::QTEController::SwipeDirection::None);
        EXPECT_EQ(widget.buttonImage->sprite()->name, std::string("UI_QTEButton_") + c.name);
        const bool line = c.type == QTEType::Gas;
        EXPECT_EQ(widget.lineFill1->parent()->gameObject()->activeSelf(), !line) << "yellow band";
        if (!line) {
            EXPECT_EQ(widget.driftMeterR->qteGraphics[0]->sprite()->name,
                      std::string("UI_QTEGraphic_") + c.name);
            EXPECT_FLOAT_EQ(widget.driftMeterR->needleTrail->sizeDelta().x,
                            widget.driftMeterR->needleTrailMaxWidth);
            EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), "SFX_Race_QTEShow");
        }
    }
    EXPECT_GT(widget.introParticles->playCount(), 0);
    // A type without a warning icon hides the image.
    widget.ShowQTEWarning(QTEType::Shift, ZUProto::QTEController::SwipeDirection::None);
    EXPECT_FALSE(widget.qteWarningImage->gameObject()->activeSelf());
}

TEST(RaceHud, TheAssistIndicatorTurnsWithTheNeedle) {
    RaceTesting::RaceHarness h(HudRace());
    ZUProto::QTEController& qte = h.race().QTE();
    qte.SetupQTE(
        QTEType::Turn, 2.0f, 30, 10, 1, [](ZUProto::RacingGame::QTEResult, const std::shared_ptr<void>&) {},
        nullptr, 1, ZUProto::QTEController::SwipeDirection::None);
    h.Step(kFrame);
    qte.StartQTE(h.race().Now());
    auto* assist = Engine::GameObject::Find("QTEAssist")->GetComponent<ZUUIQTEAssistButton>();
    using S = ZUUIQTEAssistButton::StateEnum;
    std::vector<S> states;
    for (int i = 0; i < 200; ++i) {
        h.Step(kFrame);
        if (states.empty() || states.back() != assist->mButtonState) {
            states.push_back(assist->mButtonState);
        }
    }
    // Gray, yellow, green, yellow on the way up; then back down and out with the time-out.
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(std::vector<S>(states.begin(), states.begin() + 4),
              (std::vector<S>{S::Gray, S::Yellow, S::Green, S::Yellow}));
    EXPECT_EQ(states.back(), S::Hidden);
}

// A tap in the green gives the result at once; the indicator keeps its colour while the widget
// still shows the QTE and leaves with it.
TEST(RaceHud, TheAssistIndicatorHoldsItsColourUntilTheWidgetHides) {
    RaceTesting::RaceHarness h(HudRace());
    ZUProto::QTEController& qte = h.race().QTE();
    qte.SetupQTE(
        QTEType::Turn, 2.0f, 30, 10, 1, [](ZUProto::RacingGame::QTEResult, const std::shared_ptr<void>&) {},
        nullptr, 1, ZUProto::QTEController::SwipeDirection::None);
    h.Step(kFrame);
    qte.StartQTE(h.race().Now());
    auto* assist = Engine::GameObject::Find("QTEAssist")->GetComponent<ZUUIQTEAssistButton>();
    auto* widget = assist->qte.Get();
    ASSERT_NE(widget, nullptr);
    using S = ZUUIQTEAssistButton::StateEnum;
    for (int i = 0; i < 200 && assist->mButtonState != S::Green; ++i) {
        h.Step(kFrame);
    }
    ASSERT_EQ(assist->mButtonState, S::Green);
    widget->OnQTEPress();
    ASSERT_TRUE(widget->judge.HasResult());
    h.Step(kFrame);
    EXPECT_EQ(assist->mButtonState, S::Green);
    for (int i = 0; i < 600 && widget->IsShown(); ++i) {
        h.Step(kFrame);
        if (widget->IsShown() && widget->active) {
            ASSERT_NE(assist->mButtonState, S::Hidden) << "frame " << i;
        }
    }
    h.Step(kFrame);
    EXPECT_EQ(assist->mButtonState, S::Hidden);
}

// Once the result is in, the needle's trail shrinks by its reduce speed each second (105 wide,
// 3 per second: 12 frames take off 12 x 3 x frame), not by a share of what is left.
TEST(RaceHud, TheNeedleTrailShrinksAtASteadyRateAfterTheResult) {
    RaceTesting::RaceHarness h(HudRace());
    ZUProto::QTEController& qte = h.race().QTE();
    qte.SetupQTE(
        QTEType::Turn, 2.0f, 30, 10, 1, [](ZUProto::RacingGame::QTEResult, const std::shared_ptr<void>&) {},
        nullptr, 1, ZUProto::QTEController::SwipeDirection::None);
    h.Step(kFrame);
    qte.StartQTE(h.race().Now());
    ZUUIQTE& widget = *Hud().qteUI;
    ZUUIQTEMeter& meter = *widget.driftMeterR;
    // Taps count once the meter's ignore time has passed; any result will do.
    for (int i = 0; i < 200 && !widget.judge.HasResult(); ++i) {
        h.Step(kFrame);
        ASSERT_FLOAT_EQ(meter.needleTrail->sizeDelta().x, 105.0f) << "full until the result";
        widget.OnQTEPress();
    }
    ASSERT_TRUE(widget.judge.HasResult());
    constexpr int kFrames = 12;
    for (int i = 0; i < kFrames; ++i) {
        h.Step(kFrame);
    }
    EXPECT_NEAR(meter.needleTrail->sizeDelta().x, 105.0f - kFrames * 3.0f * kFrame, 1e-3f);
    // Never below nothing.
    meter.needleTrail->SetSizeDelta({0.01f, meter.needleTrail->sizeDelta().y});
    meter.ReduceNeedleTrail(1.0f);
    EXPECT_FLOAT_EQ(meter.needleTrail->sizeDelta().x, 0.0f);
}

// A start-line QTE whose line parent has no rect still sets up and runs: the needle just stays
// where it is.
TEST(RaceHud, AStartLineWithoutARectLineParentDoesNotBreakTheQTE) {
    RaceTesting::RaceHarness h(HudRace());
    ZUUIQTE& widget = *Hud().qteUI;
    const Engine::Ref<Engine::GameObject> kept = widget.lineParent;
    Engine::GameObject* plain = Engine::GameObject::Create("PlainLineParent");
    ASSERT_EQ(dynamic_cast<Engine::RectTransform*>(plain->transform()), nullptr);
    widget.lineParent = Engine::Ref<Engine::GameObject>(plain);
    const Engine::Vector2 needleAt = widget.lineNeedle->anchoredPosition();
    ZUProto::QTEController& qte = h.race().QTE();
    qte.SetupQTE(
        QTEType::Gas, 2.0f, 30, 10, 1, [](ZUProto::RacingGame::QTEResult, const std::shared_ptr<void>&) {},
        nullptr, 1, ZUProto::QTEController::SwipeDirection::None);
    h.Step(kFrame);
    qte.StartQTE(h.race().Now());
    for (int i = 0; i < 10; ++i) {
        h.Step(kFrame);
    }
    EXPECT_EQ(widget.judge.CurrentQTEType(), QTEType::Gas);
    EXPECT_EQ(widget.lineNeedle->anchoredPosition().x, needleAt.x);
    widget.lineParent = kept;
}

TEST(RaceHud, TheScoreCountsTowardsTheRealOneAndPopsUpEachEvent) {
    Engine::Testing::World world;
    auto* go = Engine::GameObject::Create("Score");
    auto* display = go->AddComponent<RacingScoringDisplay>();
    display->TickRate = 100;
    display->ScoreLabel.Reset(
        Engine::GameObject::Create("Label", go->transform())->AddComponent<Engine::Text>());
    display->ScoreChangeLabel.Reset(
        Engine::GameObject::Create("Change", go->transform())->AddComponent<Engine::Text>());
    int frames = 0;
    float highest = 0;
    while (display->mDisplayedScore < 250 && frames < 1000) {
        display->Tick(250, kFrame);
        highest = std::max(highest, std::stof(display->ScoreLabel->text()));
        ++frames;
    }
    EXPECT_NEAR(frames * kFrame, 2.5f, 2 * kFrame);
    EXPECT_EQ(highest, 250);
    // The label rounds halves to even.
    display->mDisplayedScore = 2.5;
    display->Tick(0, 0);
    EXPECT_EQ(display->ScoreLabel->text(), "2");
    display->mDisplayedScore = 3.5;
    display->Tick(0, 0);
    EXPECT_EQ(display->ScoreLabel->text(), "4");

    RacingScoringData gain, loss;
    gain.p = 100;
    gain.LocalizedName = "Perfect start";
    loss.p = -50;
    loss.LocalizedName = "Oil slick";
    display->ShowScoreAction(gain);
    EXPECT_EQ(display->ScoreChangeLabel->text(), "Perfect start +100");
    display->ShowScoreAction(loss);
    EXPECT_EQ(display->ScoreChangeLabel->text(), "Oil slick -50");
}

TEST(RaceHud, TheComboMeterSteeringAndSkillCallouts) {
    Engine::Testing::World world;
    auto* combo = Engine::GameObject::Create("Combo")->AddComponent<ZUUIComboMeter>();
    for (int streak : {0, 1, 2, 0}) {
        combo->Step(true, streak);
    }
    EXPECT_EQ(combo->increases, 2);
    EXPECT_EQ(combo->breaks, 1);
    combo->Step(false, 3);
    EXPECT_EQ(combo->mLastCombo, 0);

    auto* steering = Engine::GameObject::Create("Steering")->AddComponent<SteeringUI>();
    steering->TouchSteeringScreenUsage = 0.5f;
    const float width = float(Engine::Screen::width());
    struct Touch {
        float x, steer;
    };
    for (const Touch& t : {Touch{0.75f * width, 1}, Touch{0.5f * width, 0}, Touch{0.375f * width, -0.5f}}) {
        steering->touchX = t.x;
        steering->OnPressScreen();
        steering->Step(kFrame);
        EXPECT_NEAR(steering->SteeringPosition, t.steer, 1e-5f) << t.x;
    }
    // Released, it recentres after its delay, faster the longer it is released.
    steering->OnReleaseScreen();
    steering->Step(steering->ReleaseRecenterDelay);
    EXPECT_NEAR(steering->SteeringPosition, -0.5f, 1e-5f);
    for (int i = 0; i < 120; ++i) {
        steering->Step(kFrame);
    }
    EXPECT_EQ(steering->SteeringPosition, 0);

    // Three callouts in one frame come one after another.
    auto* notices = Engine::GameObject::Create("Notices")->AddComponent<ZUUISkillNotifications>();
    notices->DelayBetweenCallouts = 1;
    notices->SkillLabel.Reset(Engine::GameObject::Create("Label")->AddComponent<Engine::Text>());
    world.Step();
    RacingSkillsData a, b, c;
    a.n = "A";
    b.n = "B";
    c.n = "C";
    for (const RacingSkillsData* row : {&a, &b, &c}) {
        notices->ShowSkillTriggered(*row);
    }
    world.Step();
    EXPECT_EQ(notices->shown.size(), 1u);
    world.StepSeconds(0.9f);
    EXPECT_EQ(notices->shown.size(), 1u);
    world.StepSeconds(0.2f);
    EXPECT_EQ(notices->shown.size(), 2u);
    world.StepSeconds(1.1f);
    EXPECT_EQ(notices->shown.size(), 3u);
}

TEST(RaceHud, TheMiniMapHasAnIconPerKartAndShowsThePlayersPlacing) {
    RaceTesting::RaceSetup setup = RaceTesting::LoopRace(7);
    setup.hud = true;
    RaceTesting::RaceHarness h(setup);
    ZUUIMiniMap& map = *Hud().minimap;
    ASSERT_EQ(map.allCarIcons.size(), 4u);
    // The two template icons and two copies of the opponents' one.
    EXPECT_EQ(map.allCarIcons[0].Icon.Get(), map.carIcons[0].Get());
    EXPECT_EQ(map.allCarIcons[1].Icon.Get(), map.carIcons[1].Get());
    EXPECT_NE(map.allCarIcons[3].Icon.Get(), map.carIcons[1].Get());
    // Each icon asks for its racer's race-meter portrait; a racer without a look keeps its icon.
    ASSERT_EQ(map.portraits.size(), BattleGameZU::racers.size());
    for (std::size_t i = 0; i < map.portraits.size(); ++i) {
        const auto& racer = BattleGameZU::racers[i];
        const SkinVisualData* look = racer ? racer->EquipedSkinVisual : nullptr;
        const std::string icon = look ? look->PortraitIcon().value_or("") : std::string();
        EXPECT_EQ(map.portraits[i], icon.empty() ? std::string() : "UI/RaceMeter/" + icon) << i;
    }
    h.race().StartRace();
    ASSERT_TRUE(StepUntilState(h, RaceState::Racing));
    h.kart(0).SetTravelledDistance(50);
    h.kart(1).SetTravelledDistance(60);
    h.kart(2).SetTravelledDistance(10);
    h.kart(3).SetTravelledDistance(20);
    map.Update();
    EXPECT_EQ(map.lastPlayerPlacement, 1);
    EXPECT_TRUE(map.placementText[1]->activeSelf());
    EXPECT_FALSE(map.placementText[0]->activeSelf());
}

TEST(RaceHud, NoTwoVisibleHudLabelsOverlapAtAnyPhase) {
    RaceTesting::RaceSetup setup = HudRace();
    setup.taps = {{80.0f}};
    setup.scoring = true;
    RaceTesting::RaceHarness h(setup);
    Engine::GameObject* root = Hud().gameObject();
    h.race().StartRace();
    RaceState last = RaceState::None;
    std::vector<RaceState> checked;
    for (int i = 0; i < 60 * 30; ++i) {
        h.Step(kFrame);
        const RaceState state = h.race().GetRaceState();
        if (state != last) {
            last = state;
            checked.push_back(state);
            const auto labels = LabelRects::VisibleLabels(root);
            EXPECT_EQ(LabelRects::Overlaps(labels), std::vector<std::string>{}) << int(state);
        }
        if (state == RaceState::RaceOver) {
            break;
        }
    }
    EXPECT_EQ(checked, (std::vector<RaceState>{RaceState::WaitForGas, RaceState::Countdown, RaceState::Racing,
                                               RaceState::RaceOver}));
}

TEST(RaceHud, TheCountdownStaysClearOfTheTutorialsTextBelowTheTop) {
    // The first-run race talks through its start over the countdown, its text a little above the
    // middle; only the top place is left to the countdown.
    RaceTesting::RaceHarness h(HudRace());
    h.race().StartRace();
    ASSERT_TRUE(StepUntilState(h, RaceState::Countdown));
    TutorialPanel* panel = TutorialPanel::GetController();
    Engine::TextLabel* text = panel->popupText.Get();
    text->SetText("00");
    text->gameObject()->SetActive(true);
    for (float y : {TutorialState::PopupLocationMidHighOffsetFromCenter, 0.0f,
                    TutorialState::PopupLocationMidLowOffsetFromCenter,
                    TutorialState::PopupLocationLowOffsetFromCenter}) {
        SCOPED_TRACE(y);
        text->rectTransform()->SetAnchoredPosition({0, y});
        const Engine::Rect tutorial = Engine::RectTransformUtility::WorldRect(text->rectTransform());
        std::vector<std::string> overlaps;
        for (auto* label : Hud().countdownUI->GetComponentsInChildren<Engine::TextLabel>(true)) {
            const auto found = LabelRects::Overlaps(
                {{"tutorial", tutorial},
                 {label->gameObject()->name, Engine::RectTransformUtility::WorldRect(
                                                 dynamic_cast<const Engine::RectTransform*>(label->transform()))}});
            overlaps.insert(overlaps.end(), found.begin(), found.end());
        }
        EXPECT_EQ(overlaps, std::vector<std::string>{});
    }
}

} // namespace

namespace {

TEST(RaceHud, AFingerOnTheBackgroundSteersThePlayersKart) {
    RaceTesting::RaceHarness h(HudRace());
    h.race().StartRace();
    ASSERT_TRUE(StepUntilState(h, RaceState::Racing));
    h.Step(kFrame);
    ZUProto::RacingGameVehicle& player = h.kart(0);
    const float width = float(Engine::Screen::width()), middle = float(Engine::Screen::height()) / 2;
    const float usage = SteeringUI::Instance()->TouchSteeringScreenUsage;
    Engine::Input::BeginTouch(1, {0.75f * width, middle});
    h.Step(kFrame);
    h.Step(kFrame);
    EXPECT_NEAR(player.SteeringPosition, 0.5f / usage, 1e-4f);
    for (int i = 1; i <= 5; ++i) {
        Engine::Input::MoveTouch(1, {(0.75f - 0.1f * float(i)) * width, middle});
        h.Step(kFrame);
    }
    h.Step(kFrame);
    EXPECT_NEAR(player.SteeringPosition, -0.5f / usage, 1e-4f);
    Engine::Input::EndTouch(1);
    for (int i = 0; i < 120; ++i) {
        h.Step(kFrame);
    }
    EXPECT_EQ(player.SteeringPosition, 0) << "released, the wheel comes back to the centre";
}

} // namespace

namespace {

// The device's right axis tipped out of the horizontal plane steers: degrees times the
// sensitivity, clamped, less the dead zone and rescaled; a right axis tipped towards +z steers left,
// and rolling the device about its forward axis does not steer.
TEST(SteeringUITilt, TheTiltOfTheDevicesRightAxisSteersPastTheDeadZone) {
    struct Case {
        float degrees, steer;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{15, 0.5556f}, Case{-15, -0.5556f}, Case{40, 1}, Case{-40, -1}}) {
        const Engine::Quaternion attitude = Engine::Quaternion::AngleAxis(c.degrees, Engine::Vector3::up());
        EXPECT_NEAR(SteeringUI::TiltPosition(attitude, 0.04f, 0.1f), c.steer, 1e-4f) << c.degrees;
    }
    const Engine::Vector3 right = Engine::Quaternion::AngleAxis(15, Engine::Vector3::up()) * Engine::Vector3::right();
    EXPECT_LT(right.z, 0) << "the tilt that steers right leaves the right axis at negative z";
    EXPECT_EQ(SteeringUI::TiltPosition(Engine::Quaternion::AngleAxis(30, Engine::Vector3::forward()), 0.04f, 0.1f),
              0);
    EXPECT_EQ(SteeringUI::TiltPosition(Engine::Quaternion::AngleAxis(15, Engine::Vector3::up()), 0.04f, 1.0f), 0)
        << "a dead zone of the whole range leaves nothing to steer with";
}

// On a device with a gyroscope (and the touch steering gate off) the HUD switches the gyroscope on
// and steers the player's kart by the tilt, logging the first racing frame after each turn of the
// device; the gyroscope goes off with the HUD. Without one the touch steering stays.
TEST(SteeringUITilt, ADeviceWithAGyroscopeSteersThePlayersKartByTilting) {
    {
        RaceTesting::RaceHarness h(HudRace());
        EXPECT_FALSE(SteeringUI::Instance()->TiltSteeringEnabled) << "no gyroscope: touch steering";
        EXPECT_FALSE(Engine::Device::GyroscopeOn());
    }
    Engine::DeviceProfile profile;
    profile.gyroscope = Engine::Quaternion::identity();
    Engine::Device::Set(profile);
    std::vector<std::string> lines;
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
        if (line.starts_with("race steer")) {
            lines.push_back(line);
        }
    });
    {
        RaceTesting::RaceHarness h(HudRace());
        ASSERT_TRUE(SteeringUI::Instance()->TiltSteeringEnabled);
        EXPECT_TRUE(Engine::Device::GyroscopeOn());
        h.race().StartRace();
        ASSERT_TRUE(StepUntilState(h, RaceState::Racing));
        h.Step(kFrame);
        EXPECT_EQ(h.kart(0).SteeringPosition, 0) << "held level, the kart goes straight";
        // The scene's sensitivity 0.04 and dead zone 0.1 (not the table's 2 and 0.05): 15 degrees
        // steer (0.6 - 0.1) / 0.9.
        Engine::Device::TurnDevice(Engine::Quaternion::AngleAxis(15, Engine::Vector3::up()));
        h.Step(kFrame);
        h.Step(kFrame);
        EXPECT_NEAR(h.kart(0).SteeringPosition, 0.5556f, 1e-3f);
        EXPECT_NEAR(SteeringUI::Instance()->SteeringPosition, 0.5556f, 1e-3f);
    }
    Engine::Journey::lineLogged().Unsubscribe(token);
    EXPECT_FALSE(Engine::Device::GyroscopeOn());
    Engine::Device::Reset();
    EXPECT_EQ(lines, (std::vector<std::string>{"race steering tilt on", "race steer tilt 0.556",
                                               "race steering tilt off"}));
}

// The device profile's gyroscope: a rotation (normalised) when it reads as four numbers of a
// non-zero rotation; anything else leaves the device without one, with one warning, and the
// rest of the profile loads.
TEST(SteeringUITilt, AGyroscopeThatDoesNotReadLeavesTheDeviceWithoutOne) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "quillfen-tilt-device.json";
    struct Case {
        const char* member;
        bool gyroscope;
    };
    for (const Case& c : {Case{R"("gyroscope": {"attitude": [0, 0, 0, 2]})", true},
                          Case{R"("gyroscope": {"attitude": [0, 0, 0]})", false},
                          Case{R"("gyroscope": {"attitude": [0, 0, 0, 0]})", false},
                          Case{R"("gyroscope": {"attitude": ["a", 0, 0, 1]})", false},
                          Case{R"("gyroscope": [0, 0, 0, 1])", false}}) {
        SCOPED_TRACE(c.member);
        std::ofstream(file) << "{\"deviceModel\": \"Tilt\", " << c.member << "}";
        Engine::LogCapture log;
        ASSERT_TRUE(Engine::Device::LoadProfile(file.string()));
        EXPECT_EQ(Engine::Device::Current().deviceModel, "Tilt");
        EXPECT_EQ(Engine::Device::HasGyroscope(), c.gyroscope);
        int warnings = 0;
        for (const auto& line : log.lines) {
            warnings += line.message.find("gyroscope") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(warnings, c.gyroscope ? 0 : 1);
        if (c.gyroscope) {
            Engine::Device::SetGyroscopeOn(true);
            EXPECT_EQ(Engine::Device::GyroscopeAttitude(), Engine::Quaternion::identity()) << "normalised";
        }
        Engine::Device::Reset();
    }
    std::filesystem::remove(file);
}

// The tutorial's steer wait shows the tilt hint for its side until the wait is over.
TEST(SteeringUITilt, TheTiltHintShowsUntilTheTutorialsWaitIsOver) {
    Engine::Testing::World world;
    auto* steering = Engine::GameObject::Create("Steering")->AddComponent<SteeringUI>();
    Engine::GameObject* hints = Engine::GameObject::Create("Hints");
    steering->TiltTutorialParent.Reset(hints);
    hints->SetActive(false);
    steering->TiltSteeringEnabled = true;
    TutorialController::sSteerWaitDirection = -1;
    steering->WaitForTutorialSteer(-1);
    EXPECT_TRUE(hints->activeSelf());
    world.Step();
    EXPECT_TRUE(hints->activeSelf()) << "still waiting";
    TutorialController::sSteerWaitDirection = 0;
    world.Step();
    EXPECT_FALSE(hints->activeSelf());
    EXPECT_EQ(steering->mWaitingForTutorialSteer, 0);

    steering->TiltSteeringEnabled = false;
    TutorialController::sSteerWaitDirection = 1;
    steering->WaitForTutorialSteer(1);
    EXPECT_FALSE(hints->activeSelf()) << "touch steering shows no tilt hint";
    TutorialController::sSteerWaitDirection = 0;
}

// The wait is the step's on the panel: once the panel, seen open, has closed, the hint goes and
// the tutorial is told to stop waiting; a panel that has not opened yet ends nothing.
TEST(SteeringUITilt, TheSteerWaitEndsWhenTheTutorialsPanelCloses) {
    Engine::Testing::World world;
    TutorialHooks::EnsureInstalled();
    struct Restore {
        decltype(TutorialHooks::isTutorialPanelOpen) open = TutorialHooks::isTutorialPanelOpen;
        decltype(TutorialHooks::dropSteerWait) drop = TutorialHooks::dropSteerWait;
        ~Restore() {
            TutorialHooks::isTutorialPanelOpen = open;
            TutorialHooks::dropSteerWait = drop;
            TutorialController::sSteerWaitDirection = 0;
        }
    } restore;
    bool panelOpen = false;
    int drops = 0;
    TutorialHooks::isTutorialPanelOpen = [&] { return panelOpen; };
    TutorialHooks::dropSteerWait = [&] { ++drops; };
    auto* steering = Engine::GameObject::Create("Steering")->AddComponent<SteeringUI>();
    Engine::GameObject* hints = Engine::GameObject::Create("Hints");
    steering->TiltTutorialParent.Reset(hints);
    steering->TiltSteeringEnabled = true;
    TutorialController::sSteerWaitDirection = 1;
    steering->WaitForTutorialSteer(1);
    world.Step();
    EXPECT_TRUE(hints->activeSelf()) << "the panel has not opened yet";
    panelOpen = true;
    world.Step();
    EXPECT_TRUE(hints->activeSelf());
    EXPECT_EQ(drops, 0);
    panelOpen = false;
    world.Step();
    EXPECT_FALSE(hints->activeSelf());
    EXPECT_EQ(steering->mWaitingForTutorialSteer, 0);
    EXPECT_EQ(drops, 1);
    world.Step();
    EXPECT_EQ(drops, 1) << "told once";
}

// Through the tutorial itself: its drop clears the wait it holds.
TEST(SteeringUITilt, TheTutorialDropsItsSteerWait) {
    TutorialController::sSteerWaitDirection = -1;
    TutorialHooks::DropSteerWait();
    EXPECT_EQ(TutorialController::sSteerWaitDirection, 0);
}

TEST(RaceHud, EveryTurboChargeThePlayerGathersLightsTheTurboButton) {
    RaceTesting::RaceSetup setup = RaceTesting::LoopRace(7);
    setup.hud = true;
    RaceTesting::RaceHarness h(setup);
    int gathered = 0;
    h.race().onScoringEvent.push_back([&](const std::string& event, ZUProto::RacingGame::QTEResult) {
        gathered += event == "HitSlimePuddle";
    });
    ASSERT_TRUE(h.Run().over);
    EXPECT_GT(gathered, 0) << "the loop track has slime gates";
    EXPECT_EQ(Hud().turbo->gatheredEffects, gathered);
    ASSERT_TRUE(Hud().turbo->gatheredSlimeEffect);
    EXPECT_EQ(Hud().turbo->gatheredSlimeEffect->playCount(), gathered)
        << "each gather plays the slime effect";
}

} // namespace

namespace {

TEST(RaceHud, AScriptedTurboTapsTheTurboButtonOnceItCanBePressed) {
    RaceTesting::RaceSetup setup = RaceTesting::LoopRace(7);
    setup.hud = true;
    setup.useTurbo = false;
    RaceTesting::RaceHarness h(setup);
    BattleGameZU* controller = BattleGameZU::Instance();
    h.race().StartRace();
    // The step waits while the button is down or the kart has no turbo; then a finger goes down
    // on it for a frame.
    bool done = false;
    bool pressing = false;
    // The button shows its active sprite exactly while the kart can use a turbo.
    const Engine::Image* look = Hud().turbo->ButtonImage.Get();
    ASSERT_NE(look, nullptr);
    std::set<std::string> looks;
    for (int i = 0; i < 60 * 60 && !done; ++i) {
        pressing = pressing || Hud().CanPressNitrous();
        done = controller->ScriptTurbo();
        EXPECT_TRUE(pressing || !done);
        EXPECT_EQ(controller->GetNumTurboUses(), 0);
        h.Step(kFrame);
        ASSERT_NE(look->sprite(), nullptr);
        EXPECT_EQ(look->sprite()->name,
                  h.kart(0).CanUseTurbo() ? "UI_TurboButton_Active" : "UI_TurboButton_Inactive");
        looks.insert(look->sprite()->name);
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(looks.size(), 2u) << "the look changed when the charge was enough";
    ASSERT_TRUE(Hud().turbo->pushEffect);
    h.Step(kFrame);
    EXPECT_EQ(controller->GetNumTurboUses(), 1);
    EXPECT_EQ(Hud().turbo->pushEffects, 1);
    EXPECT_EQ(Hud().turbo->pushEffect->playCount(), 1) << "the press plays the push effect";
    EXPECT_TRUE(h.kart(0).IsTurboActive());
}

} // namespace

namespace {

// The gauge's fill runs from its least to its widest width with the player's share of top speed,
// and no further past top speed.
TEST(RaceHud, TheSpeedGaugeWidensWithThePlayersShareOfTopSpeed) {
    RaceTesting::RaceHarness h(HudRace());
    // The bottom panel shows from the start line on, where the karts stay where they are put.
    h.race().SetRaceState(RaceState::WaitForGas);
    h.Step(kFrame);
    ZUUISpeedGuage* gauge = Hud().GetComponentInChildren<ZUUISpeedGuage>(true);
    ASSERT_TRUE(gauge && gauge->gameObject()->activeInHierarchy());
    gauge->ResetForNewRace();
    ASSERT_TRUE(gauge->SpeedFillXForm);
    gauge->SpeedFillMinWidth = 20;
    gauge->SpeedFillMaxWidth = 220;
    gauge->SpeedFillLerpSpeed = 1e4f; // the fill reaches its width within the frame
    const float top = h.kart(0).TopSpeed();
    ASSERT_GT(top, 0);
    struct Case {
        float share, width;
    };
    for (const Case& c : {Case{0, 20}, Case{0.25f, 70}, Case{0.5f, 120}, Case{1, 220}, Case{1.5f, 220}}) {
        h.kart(0).SetBaseSpeed(c.share * top);
        h.Step(kFrame);
        EXPECT_NEAR(gauge->SpeedFillXForm->sizeDelta().x, c.width, 1e-2f) << c.share;
    }
    // At the usual rate the fill eases towards its width rather than jumping.
    gauge->SpeedFillLerpSpeed = 6;
    h.kart(0).SetBaseSpeed(0);
    h.Step(kFrame);
    const float eased = gauge->SpeedFillXForm->sizeDelta().x;
    EXPECT_NEAR(eased, 220 - 200 * 6 * kFrame, 1e-2f);
}

// A QTE's start sends the warning away through its outro: the warning stays up until the outro
// has played, unless a new warning comes meanwhile.
TEST(RaceHud, TheQTEWarningLeavesThroughItsOutro) {
    RaceTesting::RaceHarness h(HudRace());
    ZUUIQTE& widget = *Hud().qteUI;
    Engine::GameObject* warning = widget.qteWarningParent.Get();
    ASSERT_TRUE(warning);
    // A slower outro than the HUD's, so the frames before its end are plain.
    widget.qteWarningOutro.Reset(
        ScreenLayout::Fade(warning, Hud().transform(), "SlowWarningOutro", false, 0.5f, false));
    using Dir = ZUProto::QTEController::SwipeDirection;
    widget.ShowQTEWarning(QTEType::Turn, Dir::Right);
    ASSERT_TRUE(warning->activeSelf());
    widget.SetupQTE(QTEType::Turn, 2, 30, 10, 1, 1, "", "", Dir::Right);
    EXPECT_TRUE(warning->activeSelf()) << "the outro plays on the warning";
    EXPECT_TRUE(widget.qteWarningOutro->AnyTweenPlaying());
    for (int i = 0; i < 40; ++i) {
        h.Step(kFrame);
    }
    EXPECT_FALSE(warning->activeSelf());

    widget.ShowQTEWarning(QTEType::Jump, Dir::Up);
    widget.SetupQTE(QTEType::Jump, 2, 30, 10, 1, 1, "", "", Dir::Up);
    widget.ShowQTEWarning(QTEType::Turn, Dir::Left);
    for (int i = 0; i < 40; ++i) {
        h.Step(kFrame);
    }
    EXPECT_TRUE(warning->activeSelf()) << "the later warning stays up";
}

// The needle state the assist indicator reads: a start line that ran out without a tap reads 0,
// a meter that ran out reads where its needle swept back to.
TEST(RaceHud, TheNeedleStateOfAQTEThatRanOut) {
    RaceTesting::RaceHarness h(HudRace());
    ZUUIQTE& widget = *Hud().qteUI;
    struct Case {
        QTEType type;
        float percent;
    };
    // The meter's needle goes to 100 % and back by the yellow zone's 40 %: it ends at 60 %.
    for (const Case& c : {Case{QTEType::Gas, 0}, Case{QTEType::Turn, 60}}) {
        widget.SetupQTE(c.type, 2, 30, 10, 1, 1, "", "", ZUProto::QTEController::SwipeDirection::None);
        widget.StartQTE();
        for (int i = 0; i < 60 * 4 && !widget.judge.HasResult(); ++i) {
            h.Step(kFrame);
        }
        ASSERT_TRUE(widget.judge.TimedOut()) << int(c.type);
        float percent = -1;
        Engine::Vector2 green, yellow;
        widget.GetNeedleState(percent, green, yellow);
        EXPECT_NEAR(percent, c.percent, 2.0f) << int(c.type);
        EXPECT_EQ(yellow, (Engine::Vector2{60, 100})) << int(c.type);
        EXPECT_EQ(green, (Engine::Vector2{75, 85})) << int(c.type);
    }
}

TEST(RaceHud, AfterATimeOutTheNeedleSweepsOnUntilTheWidgetHides) {
    RaceTesting::RaceHarness h(HudRace());
    ZUProto::QTEController& qte = h.race().QTE();
    int results = 0;
    qte.SetupQTE(
        QTEType::Turn, 2.0f, 30, 10, 1,
        [&](ZUProto::RacingGame::QTEResult, const std::shared_ptr<void>&) { ++results; }, nullptr, 1,
        ZUProto::QTEController::SwipeDirection::None);
    h.Step(kFrame);
    qte.StartQTE(h.race().Now());
    ZUUIQTE& widget = *Hud().qteUI;
    while (results == 0) {
        h.Step(kFrame);
    }
    const float atTimeOut = widget.judge.meter().needleRot;
    for (int i = 0; i < 10; ++i) {
        h.Step(kFrame);
    }
    EXPECT_NE(widget.judge.meter().needleRot, atTimeOut);
    EXPECT_TRUE(widget.gameObject()->activeSelf());
    EXPECT_EQ(results, 1) << "the QTE is judged once";
    for (int i = 0; i < 90; ++i) {
        h.Step(kFrame);
    }
    EXPECT_FALSE(widget.gameObject()->activeSelf());
}

} // namespace

namespace {

TEST(RaceHud, TheTutorialsTapPromptAndTurboSwitchActOnTheHud) {
    UiParts::Languages languages({{"!!TAP_TO_SKIP", "Tap to skip"}, {"!!TURBO", "Turbo"}});
    RaceTesting::RaceHarness h(HudRace());
    BattleGameZU* controller = BattleGameZU::Instance();
    controller->TutorialMatch().ShowTapScreenDisplay(true);
    EXPECT_TRUE(Hud().tapScreenDisplay->activeSelf());
    // Both read their translation in the frame that shows them (the frame a picture is taken in).
    EXPECT_EQ(Hud().tapScreenDisplay->GetComponent<Engine::RichLabel>()->text(), "Tap to skip");
    controller->TutorialMatch().ShowTapScreenDisplay(false);
    EXPECT_FALSE(Hud().tapScreenDisplay->activeSelf());
    // The first-run race hides the turbo button until the tutorial allows it.
    controller->IsInTutorialRace = true;
    h.race().StartRace();
    ASSERT_TRUE(StepUntilState(h, RaceState::Racing));
    h.Step(kFrame);
    EXPECT_FALSE(Hud().nitrousButton->activeSelf());
    controller->TutorialMatch().AllowTurbo(true);
    h.Step(kFrame);
    EXPECT_TRUE(Hud().nitrousButton->activeSelf());
    EXPECT_EQ(Hud().nitrousButton->GetComponentInChildren<Engine::RichLabel>()->text(), "Turbo");
    controller->TutorialMatch().AllowTurbo(false);
    h.Step(kFrame);
    EXPECT_FALSE(Hud().nitrousButton->activeSelf());
}

} // namespace

namespace {

// Through the race's own HUD: the turbo pips switch between their charged and empty pictures
// and flash as they fill; the combo meter's particles play with each rise.
TEST(RaceHud, TheBuiltHudsPipsSwitchPicturesAndFlashAndTheComboPlaysItsParticles) {
    RaceTesting::RaceSetup setup = RaceTesting::LoopRace(7);
    setup.hud = true;
    setup.useTurbo = false;
    RaceTesting::RaceHarness h(setup);
    h.race().StartRace();
    std::set<std::string> pictures;
    int charged = 0;
    for (int i = 0; i < 60 * 60; ++i) {
        h.Step(kFrame);
        for (const auto& pip : Hud().turbo->chargePips) {
            if (pip && pip->chargePipImage && pip->chargePipImage->sprite()) {
                pictures.insert(pip->chargePipImage->sprite()->name);
                charged += pip->IsCharged() ? 1 : 0;
            }
        }
    }
    const auto& pips = Hud().turbo->chargePips;
    ASSERT_FALSE(pips.empty());
    EXPECT_EQ(pictures, (std::set<std::string>{"UI_TurboPip_Charged", "UI_TurboPip_Empty"}));
    EXPECT_GT(charged, 0);
    int flashes = 0, flashEffects = 0;
    for (const auto& pip : pips) {
        ASSERT_TRUE(pip->chargeFlash) << "each pip has its own flash";
        flashes += pip->flashes;
        flashEffects += pip->chargeFlash->playCount();
    }
    EXPECT_GT(flashes, 0);
    EXPECT_EQ(flashEffects, flashes);
    auto* combo = Hud().gameObject()->GetComponentInChildren<ZUUIComboMeter>(true);
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->ComboParticles);
    EXPECT_EQ(combo->ComboParticles->playCount(), combo->increases);
}

} // namespace
