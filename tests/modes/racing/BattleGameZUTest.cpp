// The race controller: the result and its stars, the quick-time counting and its miss tutorials,
// restarts, and a race entry without a racer for the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/BattleBackgroundDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/QuestLoadoutGroupDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/OrvLODManager.h"
#include "content/OrvRuntimeLODManager.h"
#include "content/audio/OrvMusicController.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Light.h"
#include "engine/components/SceneLighting.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/boosts/BoostItem.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPConfigDataManager.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/controller/RaceTutorial.h"
#include "modes/racing/data/RacingGameSettingsData.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/race/RaceRandomStreams.h"
#include "modes/racing/race/RaceText.h"
#include "roster/racers/RacingCharacterItem.h"
#include "modes/racing/scoring/RacingScoring.h"
#include "modes/racing/screens/ZUUIFinishRace.h"
#include "gear/economy/CurrencyDataManager.h"
#include "modes/racing/hud/BattleHudControllerZU.h"
#include "modes/racing/hud/RaceHudWidgets.h"
#include "modes/racing/hud/ZUUIQTE.h"
#include "modes/racing/kart/RacingGameCharacterAnimation.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "support/RaceHarness.h"
#include "support/RecordingRaceTutorial.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"

namespace {

using QTEResult = BattleGameZU::QTEResult;
using QTEType = BattleGameZU::QTEType;
using State = BattleGameZU::GameState;

TEST(RaceResult, StarsComeOnlyFromAWonQuestRaceOutsidePVP) {
    QuestData quest;
    quest.sta = "100,200,300";
    QuestData noThresholds;
    struct Case {
        bool won, pvp;
        const QuestData* quest;
        int score;
        int stars, finalScore;
        std::vector<int> thresholds;
    };
    const std::vector<int> all{100, 200, 300};
    const Case cases[] = {
        {true, false, &quest, 40, 1, 100, all}, // a win always earns a star
        {true, false, &quest, 250, 2, 250, all}, {true, false, &quest, 300, 3, 300, all},
        {true, false, &quest, 999, 3, 999, all}, {true, true, &quest, 40, 0, 40, {}},
        {true, false, nullptr, 40, 0, 40, {}},   {true, false, &noThresholds, 40, 0, 40, {}},
        {false, false, &quest, 250, 0, 250, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.won << c.pvp << (c.quest != nullptr) << " " << c.score);
        const auto r = BattleGameZU::DecideResult(c.won, c.pvp, c.quest, c.score, 61.5f);
        EXPECT_EQ(r.starRating, c.stars);
        EXPECT_EQ(r.finalScore, c.finalScore);
        EXPECT_EQ(r.thresholds, c.thresholds);
        EXPECT_EQ(r.time, c.won ? 61.5f : std::numeric_limits<float>::max());
    }
}

TEST(RaceDrops, TheDropsArePaidInTheCurrencyTheQuestNamesOrElseInSoftCurrency) {
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}])");
    const struct {
        const char* drops;
        const char* currency;
    } cases[] = {
        {"HardCurrency:3", "HardCurrency"}, {"HardCurrency", "HardCurrency"}, {"", "SoftCurrency"},
        {"Gems:3", "SoftCurrency"},         {":3", "SoftCurrency"},
    };
    for (const auto& c : cases) {
        QuestData quest;
        quest.td = c.drops;
        EXPECT_EQ(BattleGameZU::DropCurrency(&quest), c.currency) << c.drops;
    }
    EXPECT_EQ(BattleGameZU::DropCurrency(nullptr), "SoftCurrency");
    CurrencyDataManager::Instance().Unload();
}

class RaceController : public ::testing::Test {
protected:
    void SetUp() override {
        auto recording = std::make_unique<RecordingRaceTutorial>();
        tutorial = recording.get();
        RaceTutorial::Install(std::move(recording));
        token = Engine::Journey::lineLogged().Subscribe(
            [this](const std::string& line) { journey.push_back(line); });
        race = Engine::GameObject::Create("race")->AddComponent<BattleGameZU>();
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        RaceTutorial::Install(nullptr);
        TutorialController::sFTUEComplete = true;
        BattleGameZU::racers.clear();
        BattleGameZU::PendingBattle.reset();
    }
    Engine::Testing::World world;
    RecordingRaceTutorial* tutorial = nullptr;
    BattleGameZU* race = nullptr;
    std::vector<std::string> journey;
    std::size_t token = 0;
};

// The tutorial race is known from the controller's creation, before anything loads.
TEST(RaceControllerCreation, TheTutorialRaceIsKnownOnceTheControllerIsCreated) {
    Engine::Testing::World world;
    struct Installed {
        ~Installed() { RaceTutorial::Install(nullptr); }
    } installed;
    for (const bool active : {true, false}) {
        auto recording = std::make_unique<RecordingRaceTutorial>();
        if (active) {
            recording->ActiveBlocks = {"Race1"};
        }
        RaceTutorial::Install(std::move(recording));
        Engine::GameObject* root = Engine::GameObject::Create("race");
        EXPECT_EQ(root->AddComponent<BattleGameZU>()->IsInTutorialRace, active);
        Engine::Object::Destroy(root);
        world.Step(Engine::Testing::World::kFrame);
    }
}

TEST_F(RaceController, QTEResultsAreCountedAndMissesBeforeTheFirstRunIsDoneStartTutorials) {
    TutorialController::sFTUEComplete = false;
    race->AddToQTEResultCount(QTEResult::Success_Green, QTEType::Turn);
    race->AddToQTEResultCount(QTEResult::Success_Green, QTEType::Jump);
    race->AddToQTEResultCount(QTEResult::Success_Yellow, QTEType::Turn);
    race->AddToQTEResultCount(QTEResult::None, QTEType::Turn);
    race->AddToQTEResultCount(QTEResult::Fail_TooEarly, QTEType::Gas); // counted, no tutorial
    EXPECT_TRUE(tutorial->Calls.empty());
    race->AddToQTEResultCount(QTEResult::Fail_TooLate, QTEType::Turn);
    EXPECT_EQ(tutorial->Calls, (std::vector<std::string>{"reset QTETapMiss", "start QTETapMiss",
                                                         "start ConditionalQTE_Miss2"}));
    tutorial->Calls.clear();
    race->AddToQTEResultCount(QTEResult::Fail_Interrupted, QTEType::Jump);
    EXPECT_EQ(tutorial->Calls, (std::vector<std::string>{"reset QTETapMiss", "start QTETapMiss"}));

    EXPECT_EQ(race->GetNumQTEGreats(), 2);
    EXPECT_EQ(race->GetNumQTEDriftGreats(), 1);
    EXPECT_EQ(race->GetNumQTEJumpGreats(), 1);
    EXPECT_EQ(race->GetNumQTEGoods(), 1);
    EXPECT_EQ(race->GetNumQTEMisses(), 3);

    // The player's finish changes nothing: a miss still teaches.
    auto* kart = Engine::GameObject::Create("kart")->AddComponent<ZUProto::RacingGameVehicle>();
    race->cars.push_back(kart);
    kart->Finished = true;
    tutorial->Calls.clear();
    race->AddToQTEResultCount(QTEResult::Fail_TooLate, QTEType::Turn);
    EXPECT_EQ(tutorial->Calls, (std::vector<std::string>{"reset QTETapMiss", "start QTETapMiss"}));
    EXPECT_EQ(race->GetNumQTEMisses(), 4);
    race->cars.clear();

    // Once the first-run tutorial is done a miss is only counted.
    TutorialController::sFTUEComplete = true;
    tutorial->Calls.clear();
    race->AddToQTEResultCount(QTEResult::Fail_TooLate, QTEType::Turn);
    EXPECT_TRUE(tutorial->Calls.empty());
    EXPECT_EQ(race->GetNumQTEMisses(), 5);
}

// The race's QTE window is the table's times the quest's factor; a factor that stretches it past
// the longest window a race runs is raced at that window (logged), and a window of 0 stays 0.
TEST_F(RaceController, TheQuestsFactorNeverStretchesTheQTEWindowPastTheLongest) {
    const std::string golden =
        Engine::Files::ReadAllText(RaceTesting::FixtureFolder("golden") + "/db_RacingGameSettings.json");
    struct Case {
        float tableTime; // "QteTime" (the golden table's is 1)
        float factor;    // the quest's "qte"; 0 or none counts as 1
        bool quest;
        float raced;
        bool logged;
    } cases[] = {
        {1, 0, false, 1, false}, {1, 0, true, 1, false},     {1, 2.5f, true, 2.5f, false},
        {1, 5, true, 5, false},  {1, 6, true, 5, true},      {1, 1e30f, true, 5, true},
        {4, 2, true, 5, true},   {0, 1e30f, true, 0, false}, {0.5f, -3, true, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tableTime << " x " << c.factor);
        std::string text = golden;
        const std::string key = "\"QteTime\",\n    \"Value\": 1";
        ASSERT_NE(text.find(key), std::string::npos);
        text.replace(text.find(key), key.size(),
                     "\"QteTime\",\n    \"Value\": " + std::to_string(c.tableTime));
        TableRows::Reload(RacingGameSettingsData::Instance(), text);
        QuestData quest;
        quest.qte = c.factor;
        BattleGameZU::currentQuestData = c.quest ? &quest : nullptr;
        Engine::LogCapture log;
        EXPECT_EQ(race->QTETime(), c.raced);
        EXPECT_EQ(race->Rules().QTETime, c.raced);
        EXPECT_EQ(log.Contains("QTE windows of"), c.logged);
    }
    BattleGameZU::currentQuestData = nullptr;
    RacingGameSettingsData::Instance().Unload();
}

TEST_F(RaceController, ARestartIsTakenOnlyOnceTheRaceHasStartedAndStartsFromNothing) {
    auto* scoring = Engine::GameObject::Create("scoring")->AddComponent<RacingScoring>();
    for (State loading : {State::Idle, State::LoadingData, State::LoadingLevel, State::RestartRace}) {
        race->SetGameState(loading);
        race->mNumTurboUses = 2;
        race->RestartRace();
        EXPECT_EQ(race->GetCurrentGameState(), loading);
        EXPECT_EQ(race->GetNumTurboUses(), 2);
    }
    EXPECT_TRUE(journey.empty());

    race->SetGameState(State::PostRace);
    race->mNumQTEGreats = race->mNumTurboUses = 2;
    race->NumCoinsPickedUp = 3;
    race->TotalCoinPickups = 12;
    scoring->CurrentScore = 250;
    race->RestartRace();
    EXPECT_EQ(race->GetCurrentGameState(), State::RestartRace);
    EXPECT_EQ(journey, (std::vector<std::string>{"race restart"}));
    EXPECT_EQ(race->GetNumQTEGreats() + race->GetNumTurboUses(), 0);
    EXPECT_EQ(race->GetTrackPickups().at("SoftCurrency"), "[0,12]");
    EXPECT_EQ(scoring->CurrentScore, 250) << "the score goes on from the first run";
}

// The restart's step applies the level of detail again (a low-end device loses its tagged
// lights and gets the dim ambient colour) and goes on to the start.
TEST_F(RaceController, TheRestartStepAppliesTheLevelOfDetailAgainAndGoesToTheStart) {
    const Engine::Color ambient = Engine::SceneLighting::ambientColor();
    OrvCore::OrvLODManager::forceLowCPUDevice = true;
    auto* light = Engine::GameObject::Create("Rim");
    light->tag = "DestroyInLow";
    light->AddComponent<Engine::Light>();
    Engine::SceneLighting::ambientColor() = Engine::Color(1, 0, 0, 1);
    race->SetGameState(State::RestartRace);
    race->UpdateGameState();
    EXPECT_EQ(race->GetCurrentGameState(), State::StartRace);
    world.Step();
    EXPECT_FALSE(light->GetComponent<Engine::Light>());
    EXPECT_EQ(Engine::SceneLighting::ambientColor(),
              OrvCore::OrvRuntimeLODManager::LOWEND_SCENE_AMBIENTCOLOR);
    OrvCore::OrvLODManager::forceLowCPUDevice = false;
    Engine::SceneLighting::ambientColor() = ambient;
}

// Creating the controller puts the lower-frame-rate switch in force, wherever the run started.
TEST(RaceControllerCreated, ItInitialisesThePerformanceSwitch) {
    Engine::Testing::World world;
    const int kept = Engine::Application::targetFrameRate();
    Engine::Application::SetTargetFrameRate(30);
    Engine::GameObject::Create("race")->AddComponent<BattleGameZU>();
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
    Engine::Application::SetTargetFrameRate(kept);
}

TEST_F(RaceController, ARaceEntryWithoutARacerForThePlayerIsRefused) {
    Engine::LogCapture log;
    EXPECT_FALSE(BattleGameZU::GoToBattle(MatchMode::PVE, std::nullopt, QFAdsPlacementType::Invalid));
    EXPECT_TRUE(log.Contains("you cannot run a race without owning any characters"));
    EXPECT_FALSE(BattleGameZU::GoToBattle(MatchMode::PVE, BattleGameZU::Racers{nullptr, nullptr},
                                          QFAdsPlacementType::Invalid));
    EXPECT_TRUE(log.Contains("race entry refused"));
    EXPECT_TRUE(journey.empty());
}

TEST_F(RaceController, LoadingStartsTheTracksPlaylistOrBattleWithoutAQuest) {
    struct TrackQuest : QuestData {
        std::optional<std::string> TrackPrefab() const override { return "golden_straight"; }
    } quest;
    auto* music = Engine::GameObject::Create("Music")->AddComponent<OrvCore::ZUMusicController>();
    OrvCore::PlayList trackList;
    trackList.ID = "golden_straight";
    trackList.list = {"Track_01"};
    music->PlayLists.push_back(trackList);
    OrvCore::PlayList otherList;
    otherList.ID = "harbour_loop";
    otherList.list = {"Track_02"};
    music->PlayLists.push_back(otherList);
    // A stemmed piece under the track's name is not what a race plays: the race plays a playlist.
    OrvCore::StemmedTrackInfo stems;
    stems.ID = "golden_straight";
    stems.stems = {{"Race_Drums", 1}};
    music->stemmedTracks.push_back(stems);
    Engine::LogCapture log;
    struct Case {
        const QuestData* quest;
        bool inFrontEnd;
        std::string trackOverride;
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {nullptr, false, "", {"Battle"}},
        {&quest, false, "", {"Battle", "golden_straight"}},
        {&quest, true, "", {"Battle", "golden_straight"}}, // the home-screen race has no music
        // An override changes the loaded track, not the quest's playlist (already playing here).
        {&quest, false, "harbour_loop", {"Battle", "golden_straight"}},
    };
    for (const Case& c : cases) {
        BattleGameZU::currentQuestData = c.quest;
        race->InFrontEnd = c.inFrontEnd;
        race->trackNameOverride = c.trackOverride;
        race->SetGameState(State::LoadingLevel);
        race->UpdateGameState();
        std::vector<std::string> played;
        for (const auto& entry : music->played()) {
            played.push_back(entry.name);
            EXPECT_EQ(entry.fadeMode, OrvCore::FadeMode::None);
        }
        EXPECT_EQ(played, c.played);
        EXPECT_TRUE(music->RotatePlaylist);
        // Nothing to race on here: the race leaves rather than waiting.
        EXPECT_EQ(race->GetCurrentGameState(), State::PostRace);
        EXPECT_FALSE(music->isStemmedTrackPlaying());
    }
    race->trackNameOverride.clear();
    BattleGameZU::currentQuestData = nullptr;
}

TEST(RaceControllerInARace, TheGoldenRaceReportsItsTrackItsKartsAndItsResult) {
    QuestData quest;
    quest.sta = "100,200,300";
    struct Case {
        std::vector<std::vector<float>> taps;
        bool won;
        const char* result;
        int greats, misses;
    };
    const Case cases[] = {
        // A green start (100) and ten coins (10 each): 200, two stars.
        {{{80.0f}}, true, "race result win stars=2 score=200 time=", 1, 0},
        // A failed start scores nothing; the coins still count, but a loss has no stars. Its time
        // is the race's own clock, which stopped when the winner crossed the line.
        {{}, false, "race result lose stars=0 score=100 time=", 0, 1},
        // A tap before the zones is ignored on the start line; the next one is green.
        {{{50.0f, 80.0f}}, true, "race result win stars=2 score=200 time=", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        BattleGameZU::currentQuestData = &quest;
        RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
        setup.taps = c.taps;
        // The battle scene's HUD and widgets, the taps through the input module on the QTE button,
        // and the sample scoring table.
        setup.hud = setup.inputTaps = setup.scoring = true;
        RaceTesting::RaceHarness h(setup);
        auto* controller = BattleGameZU::Instance();
        controller->SetGameState(State::Racing);
        const auto outcome = h.Run();
        h.Step(Engine::Testing::World::kFrame);
        h.Step(Engine::Testing::World::kFrame);
        BattleGameZU::currentQuestData = nullptr;
        ASSERT_TRUE(outcome.over);

        const auto& j = h.journey();
        auto line = [&](const std::string& prefix) {
            const auto at =
                std::find_if(j.begin(), j.end(), [&](const std::string& l) { return l.starts_with(prefix); });
            return at == j.end() ? std::string() : *at;
        };
        EXPECT_EQ(line("race track "), "race track golden_straight length=400.01 laps=1 curves=0 coins=10");
        EXPECT_EQ(line("race kart 0 "), "race kart 0 top=40.00 accel=20.00 boost=0 turbo=2.00 skills=");
        const std::string result = line("race result ");
        ASSERT_TRUE(result.starts_with(c.result)) << result;
        // By hand: the player launches at 0.75 x 40 = 30, reaches 40 after 0.5 s (17.5 m) and runs
        // the other 382.5 m in 9.5625 s, the green landing a frame into racing; the opponents
        // time out (9 m/s), reach 36 after 1.35 s (30.375 m) and run 361.625 m from 8 m ahead.
        const float handPlayer = 0.5f + 382.5f / 40 + Engine::Testing::World::kFrame;
        const float handOpponent = 1.35f + (400 - 8 - 30.375f) / 36;
        const float time = std::stof(result.substr(std::string(c.result).size()));
        if (c.won) {
            EXPECT_NEAR(time, outcome.finishTimes[0], 2 * Engine::Testing::World::kFrame);
            EXPECT_NEAR(time, handPlayer, 2 * Engine::Testing::World::kFrame);
            EXPECT_NEAR(outcome.finishTimes[1], handOpponent, 2 * Engine::Testing::World::kFrame);
        } else {
            // The start times out 1 s into racing and launches at 10 m/s: 1.5 s to 40 (37.5 m).
            EXPECT_NEAR(outcome.finishTimes[0], 1 + 1.5f + (400 - 37.5f) / 40, 2 * Engine::Testing::World::kFrame);
            // The winner's crossing ended the race.
            EXPECT_NEAR(time, outcome.finishTimes[1], 2 * Engine::Testing::World::kFrame);
            EXPECT_NEAR(time, handOpponent, 2 * Engine::Testing::World::kFrame);
        }
        EXPECT_EQ(controller->GetCurrentGameState(), State::WinLoseSequence);
        // The result is on the finish screen; the race waits for it to close.
        ASSERT_TRUE(controller->FinishScreen()->IsShown());
        EXPECT_EQ(controller->FinishScreen()->wonRace, c.won);
        h.Step(Engine::Testing::World::kFrame);
        EXPECT_EQ(controller->GetCurrentGameState(), State::WinLoseSequence);
        controller->FinishScreen()->Hide();
        h.Step(Engine::Testing::World::kFrame);
        EXPECT_EQ(controller->GetCurrentGameState(), State::PostRace);
        EXPECT_EQ(controller->GetNumQTEGreats(), c.greats);
        EXPECT_EQ(controller->GetNumQTEMisses(), c.misses);
        EXPECT_EQ(controller->NumCoinsPickedUp, 10);
    }
}

TEST(RaceControllerInARace, ARestartRunsTheRaceAgainAndReportsItsOwnResult) {
    QuestData quest;
    quest.sta = "100,200,300";
    BattleGameZU::currentQuestData = &quest;
    RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
    setup.taps = {{80.0f}};
    setup.hud = setup.scoring = true;
    RaceTesting::RaceHarness h(setup);
    auto* controller = BattleGameZU::Instance();
    controller->SetGameState(State::Racing);
    ASSERT_TRUE(h.Run().over);
    h.Step(Engine::Testing::World::kFrame);
    ASSERT_EQ(controller->GetCurrentGameState(), State::WinLoseSequence);
    ZUUISpeedGuage* gauge = BattleHudControllerZU::Instance()->GetComponentInChildren<ZUUISpeedGuage>(true);
    ASSERT_TRUE(gauge && gauge->SpeedFillXForm);
    ASSERT_GT(gauge->SpeedFillXForm->sizeDelta().x, gauge->SpeedFillMinWidth + 1)
        << "still wide from the race";
    controller->RestartRace();
    h.Step(Engine::Testing::World::kFrame);
    EXPECT_NEAR(gauge->SpeedFillXForm->sizeDelta().x, gauge->SpeedFillMinWidth, 1e-3f)
        << "the gauge starts empty";
    for (int frame = 0; frame < 60 * 60 && controller->GetCurrentGameState() != State::WinLoseSequence;
         ++frame) {
        h.Step(Engine::Testing::World::kFrame);
    }
    BattleGameZU::currentQuestData = nullptr;
    const auto& j = h.journey();
    std::vector<std::string> results;
    std::copy_if(j.begin(), j.end(), std::back_inserter(results),
                 [](const std::string& l) { return l.starts_with("race result "); });
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].starts_with("race result win stars=2 score=200 ")) << results[0];
    // No tap on the second start: it times out and the coins already taken are not there again,
    // so nothing adds to the first run's final score of 200, which the second run goes on from.
    EXPECT_TRUE(results[1].starts_with("race result lose stars=0 score=200 ")) << results[1];
    EXPECT_EQ(controller->GetNumQTEGreats(), 0);
    EXPECT_EQ(controller->GetNumQTEMisses(), 1);
    EXPECT_EQ(controller->NumCoinsPickedUp, 0);
}

// The start lists, once and after the karts, every buff the player's racer carries; the other
// karts' buffs are not listed.
TEST(RaceControllerInARace, TheStartListsTheBuffsOfThePlayersRacer) {
    TableRows::Reload(BoostDataManager::Instance(), R"([
        {"ID": "Lift", "Type": "ConditionLimited", "BuffType": "TurboTime_Abs", "BoostResultValue1": "0.25"},
        {"ID": "Edge", "Type": "ConditionLimited", "BuffType": "Control_Perc", "BoostResultValue1": "5"}])");
    const auto boost = [](const char* id) {
        return std::make_shared<BoostItem>(*BoostDataManager::Instance().GetData(id));
    };
    auto player = std::make_shared<RacingCharacterItem>();
    player->AddPersistentBuff(boost("Lift"));
    player->boostsToAssign.push_back(boost("Edge"));
    auto rival = std::make_shared<RacingCharacterItem>();
    rival->AddPersistentBuff(boost("Edge"));
    BattleGameZU::racers = {player, rival};
    {
        RaceTesting::RaceHarness h(RaceTesting::GoldenRace());
        const auto& j = h.journey();
        std::vector<std::string> buffs;
        std::copy_if(j.begin(), j.end(), std::back_inserter(buffs),
                     [](const std::string& line) { return line.starts_with("race buff "); });
        EXPECT_EQ(buffs, (std::vector<std::string>{"race buff 0 gear:Lift TurboTime 0.250",
                                                   "race buff 0 class:Edge Control 0.050"}));
        const auto lastKart = std::find_if(j.rbegin(), j.rend(),
                                           [](const std::string& line) { return line.starts_with("race kart "); });
        ASSERT_NE(lastKart, j.rend());
        EXPECT_TRUE(std::next(lastKart).base()[1].starts_with("race buff 0 ")) << "right after the karts";
    }
    BattleGameZU::racers.clear();
    BoostDataManager::Instance().Unload();
}

// The finish screen counts the race's gains from the racer as it was when the race was set up,
// not as it is when the result comes in.
TEST(RaceControllerInARace, TheFinishScreenKeepsThePlayersRacerAsTheRaceWasSetUp) {
    auto player = std::make_shared<RacingCharacterItem>();
    player->Level = 7;
    player->Xp = 120;
    BattleGameZU::racers = {player, std::make_shared<RacingCharacterItem>()};
    {
        RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
        setup.hud = true;
        RaceTesting::RaceHarness h(setup);
        auto* controller = BattleGameZU::Instance();
        ZUUIFinishRace* screen = controller->FinishScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->startingLevel, 7);
        EXPECT_EQ(screen->startingXP, 120);
        player->Level = 9;
        player->Xp = 0;
        controller->SetGameState(State::Racing);
        ASSERT_TRUE(h.Run().over);
        h.Step(Engine::Testing::World::kFrame);
        ASSERT_EQ(controller->GetCurrentGameState(), State::WinLoseSequence);
        EXPECT_EQ(screen->startingLevel, 7) << "the finish does not take the racer again";
        EXPECT_EQ(screen->startingXP, 120);
    }
    BattleGameZU::racers.clear();
}

TEST(RaceControllerInARace, KartsTakeTheirRacersSlotsWhateverOrderTheyArriveIn) {
    RaceTesting::RaceHarness h(RaceTesting::GoldenRace());
    auto* controller = BattleGameZU::Instance();
    BattleGameZU::racers.assign(3, nullptr);
    RaceTesting::LoadSettingsForRacersWithoutRows(RaceTesting::FixtureFolder("golden"));
    controller->cars.clear();
    Engine::LogCapture log;
    controller->OnKartArrived(3, &h.kart(0)); // no such racer
    EXPECT_TRUE(log.Contains("a kart arrived for racer 3 of 3"));
    controller->OnKartArrived(2, &h.kart(2));
    controller->OnKartArrived(1, &h.kart(1));
    EXPECT_EQ(controller->GetCurrentGameState(), State::LoadingData);
    controller->OnKartArrived(0, &h.kart(0));
    EXPECT_EQ(controller->cars,
              (std::vector<ZUProto::RacingGameVehicle*>{&h.kart(0), &h.kart(1), &h.kart(2)}));
    // The race is set up (user control below); what follows is the load's own callback, and
    // karts that arrive outside a load have none.
    EXPECT_EQ(controller->GetCurrentGameState(), State::LoadingData);
    EXPECT_TRUE(h.kart(0).IsUserControlled);
    EXPECT_FALSE(h.kart(2).IsUserControlled);
    BattleGameZU::racers.clear();
}

TEST(RaceControllerInARace, AFailedLoadLeavesAndAForfeitSendsNoEnd) {
    RaceTesting::RaceHarness h(RaceTesting::GoldenRace());
    auto* controller = BattleGameZU::Instance();
    Engine::LogCapture log;
    controller->OnLoadFailed("track bundle golden_straight");
    EXPECT_TRUE(log.Contains("race loading failed: track bundle golden_straight"));
    EXPECT_EQ(controller->GetCurrentGameState(), State::PostRace);
    // No quest, or a quest whose track names no row, never starts loading.
    QuestData unknownTrack;
    unknownTrack.trk = "NoSuchTrack";
    for (QuestData* quest : {static_cast<QuestData*>(nullptr), &unknownTrack}) {
        BattleGameZU::currentQuestData = quest;
        controller->SetGameState(State::Idle);
        log.Clear();
        controller->InitializeRacing(true, nullptr);
        EXPECT_TRUE(log.Contains("race loading failed: the quest names no track")) << (quest ? "unknown" : "none");
        EXPECT_EQ(controller->GetCurrentGameState(), State::PostRace);
    }
    BattleGameZU::currentQuestData = nullptr;

    controller->SetGameState(State::Racing);
    h.race().StartRace();
    controller->ForfeitGame();
    EXPECT_TRUE(std::count(h.journey().begin(), h.journey().end(), "race forfeit") == 1);
    EXPECT_FALSE(log.Contains("no session to send the end of the match"));
}

// A kart whose top speed or acceleration is not above 0 would never reach the finish: the race is
// not started, and the data error names the kart, the formula and the stat it was read at.
TEST(RaceControllerInARace, AKartThatCanNeverMoveIsADataErrorAndTheRaceIsNotStarted) {
    using RaceTesting::FixtureRacer;
    struct Case {
        std::vector<ZUProto::RacerStats> racers;
        const char* refused; // the data error, or none when the race starts
    } cases[] = {
        {{FixtureRacer(40), FixtureRacer(36), FixtureRacer(36)}, nullptr},
        {{FixtureRacer(0), FixtureRacer(36), FixtureRacer(36)},
         "kart 0 can never reach the finish: its top speed is 0.00 (TopSpeedFormula at Power 0.00)"},
        {{FixtureRacer(40), FixtureRacer(36), FixtureRacer(-5)},
         "kart 2 can never reach the finish: its top speed is -5.00 (TopSpeedFormula at Power -5.00)"},
        {{FixtureRacer(40, 0), FixtureRacer(36), FixtureRacer(36)},
         "kart 0 can never reach the finish: its acceleration is 0.00 (AccelerationFormula at Accel 0.00)"},
        {{FixtureRacer(40), FixtureRacer(36, -1), FixtureRacer(36)},
         "kart 1 can never reach the finish: its acceleration is -1.00 (AccelerationFormula at Accel -1.00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused ? c.refused : "every kart moves");
        Engine::LogCapture log;
        RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
        setup.racers = c.racers;
        RaceTesting::RaceHarness h(setup);
        auto* controller = BattleGameZU::Instance();
        const bool started = controller->SetupRace(
            c.racers, std::make_shared<ZUProto::RaceRandomStreams>(7, 1, 3), setup.rules);
        EXPECT_EQ(started, c.refused == nullptr);
        if (c.refused) {
            EXPECT_TRUE(log.Contains(std::string("race loading failed: DATA ERROR: ") + c.refused));
            EXPECT_EQ(controller->GetCurrentGameState(), State::PostRace);
        } else {
            EXPECT_FALSE(log.Contains("DATA ERROR"));
            EXPECT_TRUE(h.Run().over);
        }
    }
}

// The tutorial's steps as the first-run tutorial plays them: each step shown in a QTE's green zone
// ends by finishing the frozen QTE ("FinishQTE"), one frame later.
class FinishingRaceTutorial : public RecordingRaceTutorial {
public:
    void StartTutorial(const std::string& tutorialId) override {
        RecordingRaceTutorial::StartTutorial(tutorialId);
        finishDue = finishDue || tutorialId == "Race1_Tap" || tutorialId == "Race1_CorneringEnd" ||
                    tutorialId == "QTETapGreen";
    }
    bool finishDue = false;
};

// Quick-time windows at the ends of their range still make a race that finishes: none at 0 (no
// QTE starts), the longest at 5 s. In the first-run tutorial race a corner reached with no QTE
// started (a window of 0, or one too short for any frame) ends the corner's tutorial steps, which
// open with its QTE, with a line as the player's kart reaches it.
TEST(RaceControllerInARace, QuickTimeWindowsAtTheEndsOfTheirRangeFinishTheRace) {
    struct Case {
        float qteTime;
        bool tutorial;
        bool qtes;                      // corner and jump QTEs start
        std::vector<std::string> steps; // the tutorial lines the race logs
    } cases[] = {
        {0, false, false, {}},
        {RacingGameSettingsData::kMaxQteTime, false, true, {}},
        {1, true, true, {}},
        {RacingGameSettingsData::kMaxQteTime, true, true, {}},
        {0,
         true,
         false,
         {"tutorial step Race1_CorneringStart ended: no quick-time event starts (QTE time 0)",
          "tutorial step Race1_CorneringEnd ended: no quick-time event starts (QTE time 0)",
          "tutorial step QTETapGreen ended: no quick-time event starts (QTE time 0)"}},
        // A window shorter than a frame's drive starts no QTE either.
        {1e-6f,
         true,
         false,
         {"tutorial step Race1_CorneringStart ended: no quick-time event started for the corner",
          "tutorial step Race1_CorneringEnd ended: no quick-time event started for the corner",
          "tutorial step QTETapGreen ended: no quick-time event started for the corner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "QTE time " << c.qteTime << (c.tutorial ? " tutorial" : ""));
        auto owned = std::make_unique<FinishingRaceTutorial>();
        FinishingRaceTutorial* tutorial = owned.get();
        RaceTutorial::Install(std::move(owned));
        RaceTesting::RaceSetup setup = RaceTesting::LoopRace(3);
        setup.rules.QTETime = c.qteTime;
        setup.rules.TutorialRace = setup.rules.GuaranteedWin = c.tutorial;
        std::vector<std::string> steps;
        const std::size_t token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
            if (line.starts_with("tutorial step ")) {
                steps.push_back(line);
            }
        });
        RaceTesting::RaceHarness h(setup);
        auto* controller = BattleGameZU::Instance();
        controller->IsInTutorialRace = c.tutorial;
        controller->SetGameState(State::Racing);
        h.race().StartRace();
        for (int frame = 0;
             frame < 60 * 120 && !(h.race().GetRaceState() == ZUProto::RacingGame::RaceState::RaceOver &&
                                   h.race().AllCarsFinished());
             ++frame) {
            if (tutorial->finishDue) {
                tutorial->finishDue = false;
                controller->TutorialMatch().FinishQTEInTutorial();
            }
            h.Step(Engine::Testing::World::kFrame);
        }
        Engine::Journey::lineLogged().Unsubscribe(token);
        EXPECT_TRUE(h.race().AllCarsFinished());
        const auto& journey = h.journey();
        const bool qtes = std::any_of(journey.begin(), journey.end(), [](const std::string& l) {
            return l.starts_with("race qte Turn") || l.starts_with("race qte Jump");
        });
        EXPECT_EQ(qtes, c.qtes);
        EXPECT_EQ(steps, c.steps);
        RaceTutorial::Install(nullptr);
    }
}

} // namespace

namespace {

// The race's track and props: the overrides when a track override is set, in PVP the tournament's
// quest's (the hub's, else the bus's last; the default track without either), else the quest's.
// The track's quest settings come from the same quest as the track.
TEST_F(RaceController, TheTrackAndPropsComeFromTheOverrideThePVPTournamentOrTheQuest) {
    const TableRows::UnloadOnExit tables(BattleBackgroundDataManager::Instance(),
                                         PVPLeaderboardDataManager::Instance(),
                                         PVPLeaderboardRewardDataManager::Instance());
    TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([{"ID": "L1"}])");
    TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(),
                      R"([{"LeaderboardRewardID": "R1", "LeaderboardID": "L1"}])");
    TableRows::Reload(BattleBackgroundDataManager::Instance(),
                      R"([{"id":"Campaign","prfbs":["track_campaign","track_campaign_props"]},
                          {"id":"Arena","prfbs":["track_arena","track_arena_props"]}])");
    auto* player = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    auto* bus = Engine::GameObject::Create("bus")->AddComponent<OrvCore::KQMultiplayer>();
    QuestData campaign, arena;
    campaign.trk = "Campaign";
    arena.trk = "Arena";
    auto tournament =
        std::make_shared<PVPTournamentEntry>(Engine::Json::Object{{"LeaderboardRewardTable", "R1"}});
    tournament->Quest = &arena;
    const auto savedDefault = PVPConfigDataManager::DefaultTrackPrefab;
    PVPConfigDataManager::DefaultTrackPrefab = "track_pvp_default";
    struct Restore {
        std::optional<std::string> track;
        ~Restore() {
            PVPHubController::Instance().ActiveTournament = nullptr;
            PVPConfigDataManager::DefaultTrackPrefab = track;
            BattleGameZU::currentQuestData = nullptr;
        }
    } restore{savedDefault};
    BattleGameZU::currentQuestData = &campaign;

    struct Case {
        const char* what;
        MatchMode mode;
        const char* trackOverride;
        bool hubTournament, busTournament;
        const char* track;
        const char* props;
        const QuestData* quest;
    } cases[] = {
        {"a campaign race", MatchMode::PVE, "", false, false, "track_campaign", "track_campaign_props",
         &campaign},
        {"an override", MatchMode::PVE, "track_override", false, false, "track_override", "props_override",
         &campaign},
        {"an override in PVP", MatchMode::PVP, "track_override", true, false, "track_override",
         "props_override", &arena},
        {"PVP with the hub's tournament", MatchMode::PVP, "", true, false, "track_arena", "track_arena_props",
         &arena},
        {"PVP with the bus's last tournament", MatchMode::PVP, "", false, true, "track_arena", "", &arena},
        {"PVP without a tournament", MatchMode::PVP, "", false, false, "track_pvp_default", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->StateData.SetMatchMode(c.mode);
        race->trackNameOverride = c.trackOverride;
        race->propNameOverride = *c.trackOverride ? "props_override" : "";
        PVPHubController::Instance().ActiveTournament = c.hubTournament ? tournament : nullptr;
        bus->lastActiveTournamentEntry = c.busTournament ? tournament : nullptr;
        EXPECT_EQ(race->GetTrackPackageName(), c.track);
        EXPECT_EQ(race->GetPropPackageName(), c.props);
        EXPECT_EQ(race->TrackQuest(), c.quest) << "the track's difficulty, spline and laps quest";
    }
    EXPECT_EQ(BattleGameZU::GetActivePVPTournamentEntry(), nullptr)
        << "neither the hub nor the bus knows one";
}

// Without racers the entry races the first selectable character against the debug group's
// loadouts in turn; without a loadout group the further selectable characters, then copies of the
// last one.
TEST_F(RaceController, TheFallbackRacersAreTheFirstSelectableThenTheDebugGroupsLoadouts) {
    const TableRows::UnloadOnExit tables(
        CharacterDataManager::Instance(), QuestLoadoutDataManager::Instance(),
        QuestLoadoutGroupDataManager::Instance(), RacingGameSettingsData::Instance());
    // The racing feature makes every new character a racer.
    CharacterItem::SetTypeToInstantiate<RacingCharacterItem>();
    struct Restore {
        ~Restore() { CharacterItem::ResetTypeToInstantiate(); }
    } restore;
    // The sample settings with four racers, so that the loadouts come round again.
    std::string settings = Engine::Files::ReadAllText(
        (std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data/blueprints/db_RacingGameSettings.json").string());
    const std::string racersRow = "\"Parameter\": \"NumFrontEndRacers\",\n    \"Value\": 2";
    ASSERT_NE(settings.find(racersRow), std::string::npos);
    settings.replace(settings.find(racersRow), racersRow.size(),
                     "\"Parameter\": \"NumFrontEndRacers\",\n    \"Value\": 4");
    RacingGameSettingsData::Instance().Unload();
    RacingGameSettingsData::Instance().Load(settings);
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_1", "a0": "1", "e8": "G1"},
        {"ID": "Character_2", "a0": "1", "e8": "G2"}, {"ID": "Character_3", "a0": "1", "e8": "G3"}])");
    TableRows::Reload(QuestLoadoutDataManager::Instance(), R"([{"id": "L_Two", "c": "Character_2", "lv": 2},
        {"id": "L_Three", "c": "Character_3", "lv": 3}])");
    auto* player = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    player->StateData.SetMatchMode(MatchMode::PVE);
    auto own = [&](const char* id) {
        auto character = CharacterItem::Create();
        character->Populate(std::string(id), 0);
        player->SaveData.ResourceData.Characters.push_back(character);
    };
    own("Character_1");
    const int count = 4;
    ASSERT_EQ(RacingGameSettingsData::Instance().Settings().NumFrontEndRacers, count);
    auto ids = [] {
        std::vector<std::string> out;
        for (const auto& racer : BattleGameZU::DEBUG_GetCharacters()) {
            out.push_back(racer ? racer->ID : "-");
        }
        return out;
    };
    struct Case {
        const char* what;
        const char* groups;
        std::vector<std::string> opponents; // entries 1, 2, ... in turn
    } cases[] = {
        {"the debug group",
         R"([{"id": "Other", "l": ["L_Two"]}, {"id": "DebugGroup", "l": ["L_Three", "L_Two"]}])",
         {"Character_3", "Character_2"}},
        {"the first group", R"([{"id": "Other", "l": ["L_Two"]}])", {"Character_2"}},
        {"an empty group", R"([{"id": "DebugGroup", "l": []}])", {"Character_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableRows::Reload(QuestLoadoutGroupDataManager::Instance(), c.groups);
        std::vector<std::string> expected{"Character_1"};
        for (int k = 1; k < count; ++k) {
            expected.push_back(c.opponents[std::size_t(k - 1) % c.opponents.size()]);
        }
        EXPECT_EQ(ids(), expected);
    }
    // Without a group: the second selectable character, then copies of the last one.
    QuestLoadoutGroupDataManager::Instance().Unload();
    own("Character_2");
    std::vector<std::string> expected{"Character_1"};
    for (int k = 1; k < count; ++k) {
        expected.push_back("Character_2");
    }
    EXPECT_EQ(ids(), expected);
}

// The player's engine at the start line: its start-up sound once and the idle loop from the wait
// for gas, the loop stopped by the countdown's "GO", by a forfeit, or, without a countdown display,
// at the result of a race on a track that is no loop.
TEST(RaceControllerInARace, TheEngineIdlesAtTheStartLineUntilTheGoAForfeitOrTheResult) {
    using RaceState = ZUProto::RacingGame::RaceState;
    struct Case {
        const char* what;
        bool hud, forfeit;
    } cases[] = {
        {"the countdown's go", true, false}, {"a forfeit", false, true}, {"the result", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
        setup.hud = c.hud;
        RaceTesting::RaceHarness h(setup);
        auto* controller = BattleGameZU::Instance();
        controller->engineStartupSound = Engine::AudioClip::Named("test_engine_startup");
        controller->engineLoopSound = Engine::AudioClip::Named("test_engine_idle");
        OrvCore::OrvSoundPlayer::ResetCounts();
        controller->SetGameState(State::Racing);
        h.race().StartRace();
        for (int i = 0; i < 600 && h.race().GetRaceState() != RaceState::Countdown; ++i) {
            h.Step(Engine::Testing::World::kFrame);
        }
        ASSERT_EQ(h.race().GetRaceState(), RaceState::Countdown);
        const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "test_engine_startup"), 1);
        EXPECT_TRUE(OrvCore::OrvSoundPlayer::IsLooping("test_engine_idle"));
        if (c.forfeit) {
            controller->ForfeitGame();
            EXPECT_FALSE(OrvCore::OrvSoundPlayer::IsLooping("test_engine_idle"));
            continue;
        }
        // Two seconds past the countdown's end: racing, with the finish still far.
        for (int i = 0; i < 6 * 60; ++i) {
            h.Step(Engine::Testing::World::kFrame);
        }
        ASSERT_EQ(h.race().GetRaceState(), RaceState::Racing);
        EXPECT_EQ(OrvCore::OrvSoundPlayer::IsLooping("test_engine_idle"), !c.hud);
        for (int i = 0; i < 120 * 60 && controller->GetCurrentGameState() != State::WinLoseSequence; ++i) {
            h.Step(Engine::Testing::World::kFrame);
        }
        ASSERT_EQ(controller->GetCurrentGameState(), State::WinLoseSequence);
        EXPECT_FALSE(OrvCore::OrvSoundPlayer::IsLooping("test_engine_idle"));
        EXPECT_FALSE(controller->EngineIdleLoopOn());
    }
}

// The race can outlive its controller (their objects go one by one at a scene change): with the
// controller gone, the race steps through its wait for gas and countdown and nothing reaches it.
TEST(RaceControllerInARace, ARaceSteppingOnAfterItsControllerIsGoneCallsNothingOnIt) {
    using RaceState = ZUProto::RacingGame::RaceState;
    RaceTesting::RaceHarness h(RaceTesting::GoldenRace());
    auto* controller = BattleGameZU::Instance();
    controller->engineStartupSound = Engine::AudioClip::Named("test_engine_startup");
    controller->SetGameState(State::Racing);
    OrvCore::OrvSoundPlayer::ResetCounts();
    Engine::Object::Destroy(controller->gameObject());
    h.Step(Engine::Testing::World::kFrame);
    ASSERT_FALSE(BattleGameZU::HasInstance());
    h.race().StartRace();
    for (int i = 0; i < 600 && h.race().GetRaceState() != RaceState::Racing; ++i) {
        h.Step(Engine::Testing::World::kFrame);
    }
    ASSERT_EQ(h.race().GetRaceState(), RaceState::Racing);
    for (int i = 0; i < 60; ++i) {
        h.Step(Engine::Testing::World::kFrame);
    }
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "test_engine_startup"), 0)
        << "the wait for gas reached the destroyed controller";
}

} // namespace

namespace {

// The wait for gas hides the QTE button until the kart intro's signal brings it in; the intro's
// later signal has the player's driver play the starting-line animation.
TEST(RaceControllerInARace, TheKartIntroBringsTheQTEButtonBackAndPlaysThePlayersIntroPose) {
    using RaceState = ZUProto::RacingGame::RaceState;
    RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
    setup.hud = true;
    RaceTesting::RaceHarness h(setup);
    auto* controller = BattleGameZU::Instance();
    ZUUIQTE* button = BattleHudControllerZU::Instance()->qteUI.Get();
    ASSERT_NE(button, nullptr);
    const ZUProto::RacingGameCharacterAnimation* driver = h.kart(0).GetDriverAnimation();
    ASSERT_NE(driver, nullptr);
    const ZUProto::RacingGameCharacterAnimation* opponent = h.kart(1).GetDriverAnimation();
    controller->SetGameState(State::Racing);
    button->Show(true, false);
    h.race().StartRace();
    for (int i = 0; i < 60 && h.race().GetRaceState() != RaceState::WaitForGas; ++i) {
        h.Step(Engine::Testing::World::kFrame);
    }
    ASSERT_EQ(h.race().GetRaceState(), RaceState::WaitForGas);
    EXPECT_FALSE(button->active);
    const int played = driver->AnimationsPlayed();
    const int opponentPlayed = opponent ? opponent->AnimationsPlayed() : 0;
    for (int i = 0; i < 600 && h.race().GetRaceState() != RaceState::Countdown; ++i) {
        h.Step(Engine::Testing::World::kFrame);
    }
    ASSERT_EQ(h.race().GetRaceState(), RaceState::Countdown);
    EXPECT_TRUE(button->active);
    EXPECT_EQ(driver->AnimationsPlayed(), played + 1);
    if (opponent) {
        EXPECT_EQ(opponent->AnimationsPlayed(), opponentPlayed) << "only the player's driver poses";
    }
}

} // namespace
