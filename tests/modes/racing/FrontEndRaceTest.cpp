// The home screen's background race: its line-up from the superstar preview rows, the switch that
// keeps its controller out, and a race run by a front-end controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RacingTesting.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/bundles/BattleBGODBManager.h"
#include "content/bundles/PackageBundle.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/components/Camera.h"
#include "engine/components/Timeline.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Files.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "loot/gacha/SSPreviewDataManager.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/FrontEndRaceController.h"
#include "modes/racing/camera/RacingGameVantelCamera.h"
#include "modes/racing/data/RacingGameSettingsData.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "modes/racing/track/TrackPickups.h"
#include "navigation/BottomMenuController.h"
#include "roster/racers/RacingCharacterItem.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "support/RaceHarness.h"
#include "support/TableRows.h"
#include "ui/fades/GlobalBGScreenFadeController.h"

// The karts' shadow switch.
#include "engine/components/Render.h"
#include "engine/components/RendererShadows.h"
#include "modes/racing/frontend/FrontEndRacingGameVehicle.h"
#include "modes/racing/frontend/RosterWorldViewZU.h"
#include "modes/racing/track/ZUBatchController.h"

namespace {

using State = BattleGameZU::GameState;
using TableRows::Reload;
using RacingTesting::HomeScreenRace;

// Feature gates live in singletons that outlast a test, so the controller fixture calls this from
// its TearDown. Without it, a gate one test switched on would still be on for the next.
void GatesOff() {
    GameSegmentationManager::Instance().FeatureGates.clear();
    GameSegmentationManager::Instance().ResetIsReady();
    FeatureGateDataManager::Instance().Unload();
}

// Feeds hand-made preview rows straight into the line-up function, with no world and no
// controller. SetUp loads one character per group, so the group ids of the result are enough to
// tell who was drawn.
class FrontEndRacers : public ::testing::Test {
public:
    void SetUp() override {
        Reload(SSGroupDataManager::Instance(),
               R"([{"ID": "SSGroup_A"}, {"ID": "SSGroup_B"}, {"ID": "SSGroup_C"}])");
        Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_A", "a0": "1", "e8": "SSGroup_A"},
            {"ID": "Character_B", "a0": "1", "e8": "SSGroup_B"},
            {"ID": "Character_C", "a0": "1", "e8": "SSGroup_C"}])");
        Reload(WeaponDataManager::Instance(), R"([{"ID": "Engine_1", "a5": "Red"}, {"ID": "Wheels_1", "a5": "Red"}])");
        selected = std::make_shared<RacingCharacterItem>();
        selected->Populate("Character_A", 0);
        // An unusual level, so that a drawn racer showing 7 can be seen to have taken it from
        // here; the preview rows below set no level.
        selected->Level = 7;
    }
    void TearDown() override {
        WeaponDataManager::Instance().Unload();
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
    }
    // A preview row of a group and set whose window is [start, end) in days from `now`.
    SSPreviewData& Row(const std::string& group, const std::string& set, int startDay = -1, int endDay = 1) {
        // Each row sits on the heap behind its own pointer, so the returned reference stays good
        // while later calls grow the vector. It ends when `owned` is cleared.
        auto row = std::make_unique<SSPreviewData>();
        row->WrestlerGroupID = group;
        row->SetID = set;
        // With the defaults and `now` at 1 June 2026, the window runs from 31 May to 2 June, so a
        // plain Row call gives a running row.
        row->StartTime = now.AddDays(startDay);
        row->EndTime = now.AddDays(endDay);
        owned.push_back(std::move(row));
        return *owned.back();
    }
    // Slot 0 counts towards `count`: asking for 3 means the selected racer plus two drawn ones.
    // The row pointers are borrowed from `owned`, in the order the rows were added.
    BattleGameZU::Racers Pick(int count, int seed = 1) {
        std::vector<const SSPreviewData*> rows;
        for (const auto& row : owned) {
            rows.push_back(row.get());
        }
        // A new stream for each call makes the draw depend on the seed alone, not on how many
        // picks came before it.
        Engine::RandomStream rng(seed);
        return BattleGameZU::FrontEndRacersFrom(selected, rows, now, count, rng);
    }
    static std::vector<std::string> Groups(const BattleGameZU::Racers& racers) {
        std::vector<std::string> out;
        for (const auto& racer : racers) {
            // An empty slot becomes the text "null", so a mismatch prints as a readable list
            // instead of crashing on the missing racer.
            out.push_back(racer ? racer->SSGroupID : "null");
        }
        return out;
    }

    // A fixed moment keeps the windows from depending on the day the tests run, and lets a case
    // place a boundary exactly on it.
    Engine::DateTime now{2026, 6, 1, Engine::DateTimeKind::Utc};
    std::shared_ptr<RacingCharacterItem> selected;
    std::vector<std::unique_ptr<SSPreviewData>> owned;
};

// The cases share one body: each adds its rows, picks `count` racers and compares group ids slot
// by slot. Where slots are drawn from several candidates, the expected list has to hold whatever
// the shuffle does, so no case offers two different groups at the same rank.
TEST_F(FrontEndRacers, TheLineUpDrawsPriorityRowsThenDefaultRowsThenAnyRunningRow) {
    struct Case {
        const char* what;
        std::function<void(FrontEndRacers&)> rows;
        int count;
        std::vector<std::string> groups;
    };
    const Case cases[] = {
        {"no rows: the selected racer in every slot", [](FrontEndRacers&) {}, 3,
         {"SSGroup_A", "SSGroup_A", "SSGroup_A"}},
        {"a priority row before a default row",
         [](FrontEndRacers& t) {
             // The default row is added first on purpose: the expected B before C then has to come
             // from the priority of the sets, not from the order of the rows.
             t.Row("SSGroup_C", "DefaultSet");
             t.Row("SSGroup_B", "Priority");
         },
         3, {"SSGroup_A", "SSGroup_B", "SSGroup_C"}},
        {"rows of the selected group, another set, outside their window or without an end are left out",
         [](FrontEndRacers& t) {
             // Five rows, each failing for one reason: the selected racer's own group, a set that
             // is neither of the two used, a window that closed yesterday, one that opens
             // tomorrow, and an end time of MinValue. With nothing left to draw, slot 1 falls back
             // to the selected racer.
             t.Row("SSGroup_A", "Priority");
             t.Row("SSGroup_B", "OtherSet");
             t.Row("SSGroup_B", "DefaultSet", -3, -1);
             t.Row("SSGroup_B", "DefaultSet", 1, 3);
             t.Row("SSGroup_C", "Priority").EndTime = Engine::DateTime::MinValue();
         },
         2, {"SSGroup_A", "SSGroup_A"}},
        {"a window starting now runs; one ending now does not",
         [](FrontEndRacers& t) {
             // Start is inclusive and end exclusive. B's window is [now, now + 1 day) and runs;
             // C's is [now - 1 day, now) and is over. B is thus the one running row and fills both
             // drawn slots.
             t.Row("SSGroup_B", "DefaultSet", 0, 1);
             t.Row("SSGroup_C", "DefaultSet", -1, 0);
         },
         3, {"SSGroup_A", "SSGroup_B", "SSGroup_B"}},
        {"once both lists are used up, slots draw again from every running row",
         [](FrontEndRacers& t) { t.Row("SSGroup_C", "DefaultSet"); }, 4,
         {"SSGroup_A", "SSGroup_C", "SSGroup_C", "SSGroup_C"}},
        {"a single racer takes no row", [](FrontEndRacers& t) { t.Row("SSGroup_B", "Priority"); }, 1,
         {"SSGroup_A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows of the previous case would otherwise stay in the draw. The selected racer is kept,
        // as all cases share it.
        owned.clear();
        c.rows(*this);
        const auto racers = Pick(c.count);
        EXPECT_EQ(Groups(racers), c.groups);
        // The next check reads element 0, so an empty line-up has to stop the test here.
        ASSERT_FALSE(racers.empty());
        // Compares pointers: slot 0 must hold the very object that was passed in, not a copy of
        // it.
        EXPECT_EQ(racers[0], selected);
        for (std::size_t i = 1; i < racers.size(); ++i) {
            // Slots that fell back to the selected racer hold that same object and have nothing to
            // prove, so the level is checked on the drawn racers.
            if (racers[i] != selected) {
                EXPECT_EQ(racers[i]->Level, 7) << "a drawn racer has the selected racer's level";
            }
        }
    }
}

// Both rows are running and in different sets, which fixes the order: slot 1 tries SSGroup_B, slot
// 2 tries SSGroup_Missing. No character belongs to the latter, so slot 2 gets the selected racer
// and the log gets a warning.
TEST_F(FrontEndRacers, ADrawnRacerWearsItsRowsKnownPartsAndAGroupWithoutACharacterIsWarnedAbout) {
    SSPreviewData& row = Row("SSGroup_B", "Priority");
    row.Engine = "Engine_1";
    row.Wheels = "Wheels_1";
    // This id has no row in the weapon table loaded by SetUp, unlike the two above it.
    row.Exhaust = "NoSuchPart";
    Row("SSGroup_Missing", "DefaultSet");
    // The capture has to exist before the pick, since the warning is logged while the line-up is
    // being built.
    Engine::LogCapture log;
    const auto racers = Pick(3);
    ASSERT_EQ(Groups(racers), (std::vector<std::string>{"SSGroup_A", "SSGroup_B", "SSGroup_A"}));
    EXPECT_TRUE(log.Contains("ZU: CharacterGroupID not found: SSGroup_Missing"));
    const auto& parts = racers[1]->WeaponSet;
    // The set is indexed by WeaponType, so its size is checked before the indexing below. It keeps
    // three places even though one of them is empty.
    ASSERT_EQ(parts.size(), 3u);
    ASSERT_TRUE(parts[int(WeaponType::Engine)]);
    EXPECT_EQ(parts[int(WeaponType::Engine)]->WeaponID, "Engine_1");
    // A part's level does not follow its racer: the racer is at level 7 while the part given by
    // the row is at level 1.
    EXPECT_EQ(parts[int(WeaponType::Engine)]->Level(), 1);
    ASSERT_TRUE(parts[int(WeaponType::Wheels)]);
    EXPECT_EQ(parts[int(WeaponType::Wheels)]->WeaponID, "Wheels_1");
    EXPECT_FALSE(parts[int(WeaponType::Exhaust)]) << "a part without a row is skipped";

    // An empty id leaves the slot as it was.
    BattleGameZU::SetEquippedPart(*racers[1], "", WeaponType::Engine);
    EXPECT_EQ(racers[1]->WeaponSet[int(WeaponType::Engine)]->WeaponID, "Engine_1");
}

// Two priority rows for two free slots leave just two possible line-ups, A B C and A C B, because
// slot 0 is fixed.
TEST_F(FrontEndRacers, TheShuffleFollowsTheStreamSoASeedReplaysTheLineUp) {
    Row("SSGroup_B", "Priority");
    Row("SSGroup_C", "Priority");
    std::set<std::vector<std::string>> orders;
    for (int seed = 1; seed <= 16; ++seed) {
        const auto first = Groups(Pick(3, seed));
        // The second pick builds its own stream from the same seed, so equality here shows that
        // nothing but the stream decides the order.
        EXPECT_EQ(Groups(Pick(3, seed)), first);
        orders.insert(first);
    }
    // Two is also the upper limit, so this fails both when the rows are not shuffled and when a
    // slot holds something unexpected.
    EXPECT_EQ(orders.size(), 2u) << "both orders come up across seeds";
}

// ---- the controller in the front end ----

class FrontEndController : public ::testing::Test {
protected:
    void TearDown() override { GatesOff(); }
};

TEST_F(FrontEndController, TheHomeScreenRaceIsBuiltOnlyWhileItIsEnabled) {
    Engine::Testing::World world;
    HomeScreenRace(false);
    EXPECT_FALSE(FrontEndRaceController::IsHomeScreenRaceEnabled());
    EXPECT_EQ(BattleGameZU::BuildFrontEndRace(), nullptr);
    EXPECT_FALSE(BattleGameZU::HasInstance());

    // A front-end controller placed while the race is off stays out of everything.
    Engine::GameObject* standing = Engine::GameObject::Create("standing");
    // The object is kept inactive while the component is added, so that InFrontEnd is already set
    // when the controller is activated. Setting it afterwards would activate it as an ordinary
    // race controller.
    standing->SetActive(false);
    auto* idle = standing->AddComponent<BattleGameZU>();
    idle->InFrontEnd = true;
    standing->SetActive(true);
    world.Step(Engine::Testing::World::kFrame);
    EXPECT_FALSE(BattleGameZU::HasInstance());
    // After activation and a full step the state is still the initial one, so the controller has
    // not begun to load anything.
    EXPECT_EQ(idle->GetCurrentGameState(), State::LoadingData);
    Engine::Object::Destroy(standing);
    // Gives the destroyed object a frame to go, so the enabled half below starts without the idle
    // controller.
    world.Step(Engine::Testing::World::kFrame);

    HomeScreenRace(true);
    EXPECT_TRUE(FrontEndRaceController::IsHomeScreenRaceEnabled());
    BattleGameZU* controller = BattleGameZU::BuildFrontEndRace();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->InFrontEnd);
    EXPECT_TRUE(BattleGameZU::HasInstance());
    EXPECT_EQ(BattleGameZU::Instance(), controller);
    // The home screen's track and props of the sample settings, whatever the quest.
    RacingGameSettingsData::Instance().Unload();
    // Reads the sample settings from the source tree, so the package names expected below come
    // from that file and change with it.
    RacingGameSettingsData::Instance().Load(Engine::Files::ReadAllText(
        (std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data/blueprints/db_RacingGameSettings.json").string()));
    // The quest names a different track from the one expected, which shows that a front-end
    // controller ignores it. The static pointer refers to this local, so it has to be cleared
    // before the test returns.
    QuestData quest;
    quest.trk = "golden_straight";
    BattleGameZU::currentQuestData = &quest;
    EXPECT_EQ(controller->GetTrackPackageName(), "track_loop");
    EXPECT_EQ(controller->GetPropPackageName(), "track_loop_props");
    BattleGameZU::currentQuestData = nullptr;
    RacingGameSettingsData::Instance().Unload();
}

// A race entry lets go of the home screen's track, while that race is on, before it fades to the
// battle; with the home-screen race off the packages are left alone.
TEST_F(FrontEndController, ARaceEntryLetsGoOfTheHomeScreensTrackBeforeTheFade) {
    // The same entry is run twice, each time in a new world: with the home race on the package
    // must be gone afterwards, with it off it must still be held.
    for (const bool homeRace : {true, false}) {
        SCOPED_TRACE(homeRace);
        Engine::Testing::World world;
        auto* manager = OrvCore::BattleBGODBManager::Instance();
        HomeScreenRace(homeRace);
        // The package is put in place by hand, as if the home screen had loaded its track, so that
        // the race entry has something to let go of.
        manager->bgPackage = std::make_shared<OrvCore::BattleBGBundle>("track_loop", false);
        // The fade has to stand before the entry is called, since the test then checks that this
        // one is running.
        ScreenFadeController* fade = ScreenFadeController::Build();
        world.Step(Engine::Testing::World::kFrame);
        Engine::LogCapture log; // no session here: the start request is not sent
        ASSERT_TRUE(BattleGameZU::GoToBattle(MatchMode::PVE,
                                             BattleGameZU::Racers{std::make_shared<RacingCharacterItem>()},
                                             QFAdsPlacementType::Invalid));
        // One line covers both rounds: true expects a null package, false expects one that is
        // still set.
        EXPECT_EQ(manager->bgPackage == nullptr, homeRace);
        EXPECT_TRUE(fade->IsAnimationActive()) << "the fade runs; the scene loads when it is over";
        // The fade goes before it is over: no scene loads here.
        Engine::Object::Destroy(fade->gameObject());
        world.Step(Engine::Testing::World::kFrame);
        // In the round with the home race off the package is still held here. It is dropped so
        // that it does not outlive its world.
        manager->bgPackage.reset();
    }
    // Both are static and keep what the race entry stored, so a later test would otherwise find a
    // line-up and a pending battle waiting.
    BattleGameZU::racers.clear();
    BattleGameZU::PendingBattle.reset();
}

TEST_F(FrontEndController, AFrontEndRaceStartsAtOnceAndRunsOnWithoutAResult) {
    HomeScreenRace(true);
    RaceTesting::RaceSetup setup = RaceTesting::LoopRace(7);
    setup.racers.resize(2);
    // The flag belongs to the setup and has to be set before the harness is built from it.
    setup.frontEnd = true;
    RaceTesting::RaceHarness h(setup);
    auto* controller = BattleGameZU::Instance();
    ASSERT_TRUE(controller->InFrontEnd);
    // The track's intro shots would take the view from the race camera: they are turned off.
    Engine::GameObject* sequence = Engine::GameObject::Create("IntroSequence");
    // Builds a small intro by hand, a director with one virtual camera beneath it, and hands it to
    // the track as its display sequence. Starting the race must then reach the camera through that
    // sequence.
    sequence->AddComponent<Engine::TimelineDirector>();
    auto* introCam = Engine::GameObject::Create("TrackIntroCam", sequence->transform())
                         ->AddComponent<Engine::VirtualCamera>();
    h.track().TrackObject()->trackDisplaySequence.Reset(sequence);
    // Guards the later check: the camera has to be on now for its being off to mean that the start
    // of the race did it.
    ASSERT_TRUE(introCam->enabled());
    Engine::LogCapture log;
    controller->SetGameState(State::StartRace);
    h.Step(Engine::Testing::World::kFrame);
    EXPECT_FALSE(introCam->enabled());
    // No intro and no countdown: racing from the first frame, and no start-line QTE.
    EXPECT_EQ(controller->GetCurrentGameState(), State::Racing);
    EXPECT_EQ(h.race().GetRaceState(), ZUProto::RacingGame::RaceState::Racing);
    // Taken after the first racing frame, so the later comparison measures the driving of the long
    // run alone.
    const float before = h.kart(0).TravelledDistance();
    // 1800 steps. A race that ended after a set distance or number of laps gets the time to do so,
    // and the checks below would then see a changed state, a result line or a finish screen.
    for (int frame = 0; frame < 30 * 60; ++frame) {
        h.Step(Engine::Testing::World::kFrame);
    }
    // The karts circle the loop for as long as the home screen shows.
    EXPECT_EQ(controller->GetCurrentGameState(), State::Racing);
    EXPECT_GT(h.kart(0).TravelledDistance(), before);
    EXPECT_TRUE(h.kart(0).IsAIControlled());
    const auto& j = h.journey();
    EXPECT_TRUE(std::none_of(j.begin(), j.end(), [](const std::string& l) { return l.starts_with("race result"); }));
    // The three counts are added up so that a single zero shows that no start-line QTE was scored,
    // not even as a miss.
    EXPECT_EQ(controller->GetNumQTEMisses() + controller->GetNumQTEGreats() + controller->GetNumQTEGoods(), 0);
    EXPECT_EQ(controller->FinishScreen(), nullptr);
    EXPECT_FALSE(log.Contains("no session to send the end of the match"));
}

// The home screen's race shows no race camera behind its kart: the kart, loaded before its race
// is set up, gets one node that the camera both follows and looks at.
TEST_F(FrontEndController, TheHomeRacesKartHasOneCameraNode) {
    HomeScreenRace(true);
    RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
    setup.frontEnd = true;
    RaceTesting::RaceHarness h(setup);
    // Must come first: two empty references would also compare equal on the next line.
    ASSERT_TRUE(h.kart(0).CameraFollow);
    EXPECT_EQ(h.kart(0).CameraFollow.Get(), h.kart(0).CameraLookAt.Get());
    // Looks for a second node by name among the kart's direct children, as the equality above does
    // not show whether a spare one was left behind.
    for (Engine::Transform* child : h.kart(0).transform()->children()) {
        EXPECT_NE(child->gameObject()->name, "CameraLookAt");
    }
}

// The home screen's race counts no coins: kart 0 drives as the player's there too and takes a coin
// it meets, but no coin line is logged (a later race's coin count would read it) and none counts.
TEST_F(FrontEndController, TheHomeRacesKartTakesCoinsWithoutCountingThem) {
    HomeScreenRace(true);
    RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
    setup.frontEnd = true;
    RaceTesting::RaceHarness h(setup);
    // The coin rule is about the player's kart, so the test means nothing unless kart 0 is driven
    // as the user's.
    ASSERT_TRUE(h.kart(0).IsUserControlled);
    auto coins = h.track().TrackObject()->GetComponentsInChildren<ZUProto::CoinPickupExecutor>();
    ASSERT_FALSE(coins.empty());
    // The reference turns null once the coin is destroyed, which is what the check below reads.
    // The raw pointer from the list could not be used after the step.
    Engine::Ref<ZUProto::CoinPickupExecutor> coin(coins[0]);
    // The contact is reported by hand with the kart's own collider, so the kart need not be driven
    // to a coin. The step that follows lets the coin's removal take effect.
    coin->OnTriggerEnter(h.kart(0).BodyCollider());
    h.world().Step();
    EXPECT_EQ(coin.Get(), nullptr) << "the coin is taken";
    EXPECT_EQ(h.race().CoinsPickedUp(), 0);
    EXPECT_EQ(BattleGameZU::Instance()->NumCoinsPickedUp, 0);
    const auto& j = h.journey();
    EXPECT_TRUE(
        std::none_of(j.begin(), j.end(), [](const std::string& l) { return l.starts_with("race coin"); }));
}

// Behind the front-end menus the karts' shadow switch also takes the stand's kart; a restore gives
// each renderer its own settings back.
TEST_F(FrontEndController, TheKartsShadowSwitchTakesTheStandsKartInTheFrontEnd) {
    HomeScreenRace(true);
    RaceTesting::RaceSetup setup = RaceTesting::LoopRace(7);
    setup.racers.resize(2);
    setup.frontEnd = true;
    RaceTesting::RaceHarness h(setup);
    using Engine::RendererShadows;
    Engine::GameObject* body = Engine::GameObject::Create("body", h.kart(1).transform());
    body->AddComponent<Engine::MeshRenderer>();
    // A setting other than the usual On, so that the restore can be seen to bring back the
    // remembered value and not just switch shadows on.
    body->AddComponent<RendererShadows>()->castShadows = RendererShadows::Cast::TwoSided;
    auto* shown = Engine::GameObject::Create("stand")->AddComponent<ZUProto::FrontEndRacingGameVehicle>();
    Engine::GameObject* shownBody = Engine::GameObject::Create("body", shown->transform());
    // This renderer gets no shadow component, unlike the kart's above. The switch has to add one
    // itself, which the loop below asserts before reading it.
    shownBody->AddComponent<Engine::MeshRenderer>();
    // The parent reference is static. Clearing it in a destructor covers an early return from a
    // failed ASSERT too, and as this is declared after the harness it runs while the harness still
    // exists.
    struct Restore {
        ~Restore() { RosterWorldViewZU::loadedVehicleParent.Reset(); }
    } restore;
    RosterWorldViewZU::loadedVehicleParent.Reset(shown);

    ZUBatchController* batch = ZUBatchController::Instance();
    batch->DisableCarShadow(true);
    for (Engine::GameObject* go : {body, shownBody}) {
        auto* shadows = go->GetComponent<RendererShadows>();
        ASSERT_TRUE(shadows) << go->name;
        EXPECT_EQ(shadows->castShadows, RendererShadows::Cast::Off);
        EXPECT_FALSE(shadows->receivesShadows);
    }
    batch->DisableCarShadow(false);
    EXPECT_EQ(body->GetComponent<RendererShadows>()->castShadows, RendererShadows::Cast::TwoSided);
    // The body that started without shadow settings ends with casting On and receiving on, while
    // the other one goes back to TwoSided.
    EXPECT_EQ(shownBody->GetComponent<RendererShadows>()->castShadows, RendererShadows::Cast::On);
    EXPECT_TRUE(shownBody->GetComponent<RendererShadows>()->receivesShadows);
}

} // namespace

namespace {

// The switch shows the race's camera only under the home menu shown; with the race off its logic
// rests inactive and the switch takes no steps.
TEST_F(FrontEndController, TheRaceCameraShowsOnlyUnderTheHomeMenu) {
    Engine::Testing::World world;
    HomeScreenRace(false);
    Engine::GameObject* logic = Engine::GameObject::Create("Logic");
    Engine::GameObject* off = Engine::GameObject::Create("Switch");
    // Inactive until GameLogicParent is set, because the switch acts on that object as soon as it
    // is activated: both checks below hold without a single world step.
    off->SetActive(false);
    auto* idle = off->AddComponent<FrontEndRaceController>();
    idle->GameLogicParent.Reset(logic);
    off->SetActive(true);
    EXPECT_FALSE(logic->activeSelf());
    EXPECT_FALSE(idle->enabled());

    HomeScreenRace(true);
    auto* menu = Engine::GameObject::Create("BottomMenu")->AddComponent<BottomMenuController>();
    auto* cameras = Engine::GameObject::Create("Cameras")->AddComponent<ZUProto::RacingGameVantelCamera>();
    cameras->RaceCamera.Reset(Engine::GameObject::Create("RaceCamera")->AddComponent<Engine::Camera>());
    // This second switch is created with the race on and gets no logic parent. The earlier one
    // stays in the world but is disabled, so it does not interfere.
    auto* on = Engine::GameObject::Create("Switch")->AddComponent<FrontEndRaceController>();
    struct Case {
        MenuType menu;
        BottomMenuController::BottomMenuStatus status;
        bool shown;
    };
    // Each of the two conditions is broken once on its own: the home menu hidden, then another
    // menu shown. The last case repeats the first to prove that the camera comes back after having
    // been turned off.
    for (const Case& c : {Case{MenuType::Main, BottomMenuController::BottomMenuStatus::Show, true},
                          Case{MenuType::Main, BottomMenuController::BottomMenuStatus::Hide, false},
                          Case{MenuType::Roster, BottomMenuController::BottomMenuStatus::Show, false},
                          Case{MenuType::Main, BottomMenuController::BottomMenuStatus::Show, true}}) {
        // The menu's fields are written directly, without opening any menu, and the switch picks
        // them up in the next step.
        menu->ActivatedMenu = c.menu;
        menu->mStatus = c.status;
        world.Step();
        EXPECT_EQ(on->mShowingRace, c.shown) << int(c.menu) << " " << int(c.status);
        EXPECT_EQ(cameras->RaceCamera->enabled(), c.shown);
    }
}

} // namespace
