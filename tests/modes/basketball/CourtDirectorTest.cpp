// The court's timeline director over the court's own packages: the cache and its placeholder,
// the variant pick, plays and their markers and stop callbacks, play windows, the hoop's single
// score moment, slow motion; and the arena's preparation.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityDataManager.h"
#include "engine/util/Json.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "characters/visuals/components/VFXManagerVRN.h"
#include "engine/components/Timeline.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/Camera.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/BundleTypes.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/devtools/DeveloperMode.h"
#include "engine/util/Log.h"
#include "engine/objects/Time.h"
#include "engine/platform/Input.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "modes/basketball/court/BasketballCourtContent.h"
#include "CourtArena.h"
#include "CourtTeams.h"
#include "modes/basketball/court/CrowdController.h"
#include "modes/basketball/court/FormationLayoutController.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "characters/CharacterItem.h"
#include <cmath>
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "characters/visuals/packages/AnimationVariationDataManager.h"
#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "support/TableRows.h"
#include <optional>
#include <utility>

namespace {

using Engine::GameObject;

// Fixture for the director's tests: a fresh world, one "BattleCourt" object carrying both the
// court's world controller and the director, and a record of the court's log lines. Tests drive
// the director by stepping the world and read back what it did from its fields and from that
// record.
class CourtDirector : public ::testing::Test {
protected:
    CourtDirector() {
        BasketballCourtContent::RegisterTemplates();
        auto* court = GameObject::Create("BattleCourt");
        courtWorld = court->AddComponent<BattleWorldController>();
        director = court->AddComponent<CinemaTLController>();
        // The log event is shared by the whole program, so only lines starting with "basketball "
        // are kept. That is why tests may read journey.back() as the court's latest line, whatever
        // else was logged around it.
        lines = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            if (line.starts_with("basketball ")) {
                journey.push_back(line);
            }
        });
    }
    // The subscribed handler writes to this fixture's journey, so it has to be removed before the
    // members are destroyed. This body runs first, which also keeps out lines logged while the
    // world is taken down.
    ~CourtDirector() override { Engine::Journey::lineLogged().Unsubscribe(lines); }

    // Each load also brings the same fixed choices: three for the end of the game and two for the
    // shot's resolution. Even Load({}) therefore caches five names. "Missing_Defeat" resolves to
    // the placeholder, so a placeholder is in play whatever names are asked for.
    void Load(std::vector<std::string> names) {
        director->LoadResultPackages(names, {{0, "Victory_N"}, {1, "Victory_HE"}, {2, "Missing_Defeat"}},
                                     {{0, "ShotRes_Make"}, {1, "ShotRes_Miss"}});
    }
    // Frames until the director has nothing playing.
    void PlayOut() {
        // The frame limit turns a play that never ends into a failure. An ASSERT in a helper
        // leaves only the helper, so the calling test goes on after such a failure.
        ASSERT_TRUE(world.StepUntil([this] { return !director->activePlayer; }, 600));
    }
    // Gives the index of the first line with this prefix, or journey.size() when there is none.
    // Find(x) < journey.size() thus means "was logged", equality means "was not", and comparing
    // two results compares the order of the lines. An absent line sorts after every line that is
    // there.
    std::size_t Find(const std::string& prefix) const {
        for (std::size_t i = 0; i < journey.size(); ++i) {
            if (journey[i].starts_with(prefix)) {
                return i;
            }
        }
        return journey.size();
    }

    // Declared first, so it exists before the constructor's body creates objects, and is destroyed
    // last, after the log handler is gone and the other members are released.
    Engine::Testing::World world;
    BattleWorldController* courtWorld = nullptr;
    CinemaTLController* director = nullptr;
    std::vector<std::string> journey;
    Engine::SubscriptionToken lines{};
};

TEST_F(CourtDirector, TheCacheLoadsEachNameOnceAndMissingPackagesShareOnePlaceholder) {
    // Seven names are asked for, but the repeated one and the two blank ones add no entry, which
    // leaves four: with 3 end-of-game and 2 shot-resolution choices that makes 9.
    Load({"Clutch2", "Clutch2", "  ", "", "Nope_A", "Nope_B", "Shot3"});
    // Clutch2, Nope_A, Nope_B, Shot3, three end-of-game and two shot-resolution packages.
    EXPECT_EQ(director->Cached.size(), 9u);
    // The end-of-game choices load first.
    EXPECT_EQ(director->placeholderNames, (std::vector<std::string>{"Missing_Defeat", "Nope_A", "Nope_B"}));
    // The placeholder figure counts the names that fell back to it, not instances: three names
    // here, served by a single object.
    EXPECT_EQ(journey.back(), "basketball packages 9 placeholder=3");
    // Presence is checked before the lookups below because operator[] on a map adds an empty entry
    // for an unknown name, and two empty entries would compare equal.
    ASSERT_TRUE(director->ResultPkgDict.count("Nope_A") && director->ResultPkgDict.count("Nope_B"));
    EXPECT_EQ(director->ResultPkgDict["Nope_A"].package.Get(), director->ResultPkgDict["Nope_B"].package.Get())
        << "one placeholder instance";
    for (const auto& player : director->ResultPkgDict["Clutch2"].players) {
        EXPECT_FALSE(player->gameObject()->activeSelf()) << "variants rest inactive";
    }
    // A second run keeps the choices made and instantiates nothing twice.
    const auto* clutch = director->ResultPkgDict["Clutch2"].package.Get();
    director->LoadResultPackages({"Clutch2"}, {{0, "Other"}}, {});
    EXPECT_EQ(director->ResultPkgDict["Clutch2"].package.Get(), clutch);
    EXPECT_EQ(director->eogTLNames[0], "Victory_N");
    // The second load passed an empty shot-resolution list; the miss trigger chosen by the first
    // load is still there, so an empty list does not clear earlier choices.
    EXPECT_TRUE(director->HasShotResolutionAnimTrigger(CinemaTLController::ShotMiss));
}

// The pick table, over a package built for it.
TEST_F(CourtDirector, TheVariantIsPickedByOutcomeSideAndCameraVariant) {
    // Templates are registered through static calls and outlast the test that added them. Clearing
    // both paths first means the builders below are the ones found.
    Engine::Resources::UnregisterTemplate(CinemaTLController::PackagePath("Pick"));
    Engine::Resources::UnregisterTemplate(CinemaTLController::PackagePath("Untagged"));
    Engine::Resources::RegisterTemplate(CinemaTLController::PackagePath("Pick"), [] {
        auto* root = GameObject::Create("Pick");
        // The names carry what the pick reads: outcome (Suc, Tie, Fail), side (Off, Def) and
        // camera variant (v1, v2). Success has two Off players and one Def player, while tie and
        // failure have one each, so the table can tell a filtered pick from a pick with a single
        // candidate.
        for (const char* name : {"Pick_Suc_Off_v1", "Pick_Suc_Off_v2", "Pick_Suc_Def_v1", "Pick_Tie_Off_v1",
                                 "Pick_Fail_Def_v1", "Pick_Base"}) {
            GameObject::Create(name, root->transform())->AddComponent<Engine::TimelineDirector>();
        }
        return root;
    });
    Engine::Resources::RegisterTemplate(CinemaTLController::PackagePath("Untagged"), [] {
        auto* root = GameObject::Create("Untagged");
        for (const char* name : {"Untagged_A", "Untagged_Base"}) {
            GameObject::Create(name, root->transform())->AddComponent<Engine::TimelineDirector>();
        }
        return root;
    });
    Load({"Pick", "Untagged", "Shot2"});
    // A null pick becomes the text "none", so rows that expect nothing are compared in the same
    // way as the others.
    const auto pick = [this](const char* name, bool success, bool tie, bool eog, int cam) {
        Engine::TimelineDirector* p = director->GetResultPkg(name, success, tie, eog, cam);
        return p ? p->gameObject()->name : std::string("none");
    };
    // Team 0 reads the Off variants and team 1 the Def ones. A cam of 1 to 3 asks for that v
    // number, whereas 0 accepts what is there, be it a v0 or a v1. With success and tie both set,
    // the tie decides.
    struct Case {
        int team;
        const char* name;
        bool success, tie, eog;
        int cam;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{
             {0, "Pick", true, false, false, 2, "Pick_Suc_Off_v2"},
             {0, "Pick", true, false, false, 3, "none"},             // no sided v3, though others exist
             {1, "Pick", true, false, false, 1, "Pick_Suc_Def_v1"},
             {0, "Pick", true, true, false, 0, "Pick_Tie_Off_v1"},  // the one tie variant
             {0, "Pick", false, false, false, 0, "Pick_Fail_Def_v1"}, // a single candidate, whatever its side
             {0, "Untagged", true, false, false, 0, "Untagged_A"},  // no tag: all but Base
             {0, "Shot2", true, false, false, 0, "Shot2_Suc_Off_v0"},
             {1, "Shot2", false, false, false, 0, "Shot2_Fail_Def_v0"},
             {0, "Victory_HE", false, false, true, 0, "Victory_HE_v0"},
             {0, "NotLoaded", true, false, false, 0, "none"},
         }) {
        // The side is not an argument of GetResultPkg: it is read from CurrentTeam, which must be
        // set before each pick.
        director->CurrentTeam = c.team;
        EXPECT_EQ(pick(c.name, c.success, c.tie, c.eog, c.cam), c.expected) << c.name << " cam " << c.cam;
    }
    // The end-of-game pick ignores the outcome tags: any player not named "Base".
    for (int i = 0; i < 8; ++i) {
        // Five of the six players qualify, so one draw without Pick_Base would prove little; the
        // pick is repeated to make a stray Base likely to show.
        EXPECT_NE(pick("Pick", false, false, true, 0), "Pick_Base");
    }
}

TEST_F(CourtDirector, AShotPlaysItsVariantWithMarkersOnTimeAndRunsItsCallbackOnceAtTheEnd) {
    Load({"Clutch2"});
    int ended = 0;
    // After the name come the success and tie flags, the camera variant, whether the play is
    // windowed, and the callback for the play's stop. Here the whole timeline plays, not a window
    // of it.
    director->PlayResultTL("Clutch2", true, false, 0, false, [&] { ++ended; });
    EXPECT_EQ(director->activeTL, "Clutch2_Suc_Off_v0");
    PlayOut();
    EXPECT_EQ(ended, 1);
    // The active name is only set while something plays; the stop empties it.
    EXPECT_TRUE(director->activeTL.empty());
    const std::size_t play = Find("basketball play Clutch2 Clutch2_Suc_Off_v0 success=1 side=user");
    const std::size_t score = Find("basketball marker score Clutch2_Suc_Off_v0 t=");
    const std::size_t fade = Find("basketball marker fadeout Clutch2_Suc_Off_v0 t=");
    const std::size_t stop = Find("basketball play stop Clutch2_Suc_Off_v0 t=");
    // Checking the last line's presence is enough for all four. An absent line's index equals
    // journey.size(), so it could not be smaller than the index that follows it in the chain
    // below.
    ASSERT_LT(stop, journey.size());
    EXPECT_LT(play, score);
    EXPECT_LT(score, fade);
    EXPECT_LT(fade, stop);
    // Reads the number behind the last "t=" in the line: rfind gives its position, + 2 steps over
    // the two characters, and stod parses what follows.
    const auto t = [this](std::size_t i) { return std::stod(journey[i].substr(journey[i].rfind("t=") + 2)); };
    // Times may be off by one frame, since a marker is passed on a frame step and not at its exact
    // time. The variant's score comes at 1.2 s, its fade-out at 1.6 s and its end at 2.0 s.
    EXPECT_NEAR(t(score), 1.2, 1.0 / 60);
    EXPECT_NEAR(t(fade), 1.6, 1.0 / 60);
    EXPECT_NEAR(t(stop), 2.0, 1.0 / 60);
    // The stop puts the variant back to rest, inactive as it was after loading, ready for its next
    // play.
    EXPECT_FALSE(director->ResultPkgDict["Clutch2"].players[0]->gameObject()->activeSelf());
}

TEST_F(CourtDirector, StopCallbacksRunInOrderOnceAndAMissingPackageRunsThemAtOnce) {
    Load({"Shot3"});
    std::vector<std::string> order;
    // Registered on its own, with a key and before any play, this callback stays pending until the
    // next stop. It must then run ahead of the one that the play itself brings.
    director->SetTLStoppedEvent([&] { order.push_back("earlier"); }, "earlier");
    // "Absent" was never loaded, so no player starts and no stop will ever come. The pending
    // callbacks have to run inside this call, or a caller waiting for the end of the play would
    // wait for ever.
    director->PlayResultTL("Absent", true, false, 0, false, [&] { order.push_back("caller"); });
    EXPECT_EQ(order, (std::vector<std::string>{"earlier", "caller"}));
    EXPECT_EQ(director->PendingStopCallbacks(), 0u);
    // A request without a player is still logged, with "none" in the place of the variant's name.
    EXPECT_LT(Find("basketball play Absent none success=1 side=user"), journey.size());

    // Two plays in a row: the second stops the first, whose callback runs before the second's
    // is registered; each runs once.
    order.clear();
    director->PlayResultTL("Shot3", true, false, 0, false, [&] { order.push_back("first"); });
    world.Step(10);
    director->PlayResultTL("Shot3", false, false, 0, false, [&] { order.push_back("second"); });
    // Checked before any further frame, so "first" can only have run within the second
    // PlayResultTL call, when that call stopped the play under way.
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    PlayOut();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

// A windowed play opens at its last opening play-control marker and stops at its closing one;
// the closing marker's hold goes with it, so the next whole play runs to its end.
TEST_F(CourtDirector, APlayWindowStopsAtItsClosingMarkerAndLaterPlaysAreNotCutThere) {
    Engine::Resources::UnregisterTemplate(CinemaTLController::PackagePath("Run"));
    Engine::Resources::RegisterTemplate(CinemaTLController::PackagePath("Run"), [] {
        auto* root = GameObject::Create("Run");
        auto* player = GameObject::Create("Run_v0", root->transform())->AddComponent<Engine::TimelineDirector>();
        player->duration = 2.0f;
        // The window runs from 0.5 s to 1.0 s inside a 2.0 s timeline, so the stop time alone
        // tells a windowed play (1.0) from a whole one (2.0).
        player->AddMarker({0.5f, TimelineMarkerKinds::Gameplay, int(TLMarkerStatus::On), {}});
        player->AddMarker({0.6f, TimelineMarkerKinds::Score, 0, {}});
        player->AddMarker({1.0f, TimelineMarkerKinds::Gameplay, int(TLMarkerStatus::Off), {}});
        return root;
    });
    Load({"Run"});
    director->PlayResultTL("Run", true, false, 0, true, nullptr);
    Engine::TimelineDirector* player = director->activePlayer.Get();
    ASSERT_NE(player, nullptr);
    // Read before any frame is stepped: the player is moved to the opening marker by the call
    // itself, so nothing before 0.5 s is shown.
    EXPECT_NEAR(player->time(), 0.5, 1e-6);
    PlayOut();
    const std::string& stop = journey[Find("basketball play stop Run_v0")];
    EXPECT_NEAR(std::stod(stop.substr(stop.rfind("t=") + 2)), 1.0, 1.0 / 60);

    // Find returns the first match, so the first play's lines must go, or the search below would
    // find the old stop at 1.0 s again.
    journey.clear();
    director->PlayResultTL("Run", true, false, 0, false, nullptr);
    PlayOut();
    const std::string& whole = journey[Find("basketball play stop Run_v0")];
    EXPECT_NEAR(std::stod(whole.substr(whole.rfind("t=") + 2)), 2.0, 1.0 / 60) << "not cut at the old window's end";
}

TEST_F(CourtDirector, AShotThrownByTheTimelineHasOneScoreMomentAtTheHoop) {
    Load({"Shot2"});
    int scores = 0;
    // The comparison adds 1 for a score marker and 0 for any other kind, so sound, shake and
    // fade-out markers do not disturb the count.
    director->onTLMarkerReceived.Subscribe([&](const TimelineMarker& m) { scores += m.kind == TimelineMarkerKinds::Score; });
    director->PlayResultTL("Shot2", true, false, 0, false, nullptr);
    // Called after the play has started, because the request holds for one play only: the play's
    // stop clears usingColliderForScoreMarker, as checked further down.
    director->UseColliderForScoreMarker();
    world.StepSeconds(1.5f);
    EXPECT_EQ(scores, 0) << "the timeline's score marker is dropped";
    director->OnCollisionForScoreMarker();
    director->OnCollisionForScoreMarker(); // the detector's make after the trigger volume
    EXPECT_EQ(scores, 1);
    PlayOut();
    EXPECT_FALSE(director->usingColliderForScoreMarker);
    // The next play has its own score marker again.
    director->PlayResultTL("Shot2", true, false, 0, false, nullptr);
    PlayOut();
    // One moment came from the hoop in the first play and one from the timeline in the second,
    // where nobody asked for the hoop.
    EXPECT_EQ(scores, 2);
}

TEST_F(CourtDirector, TheEndOfGamePlayPicksByMomentAndWithoutAPackageCallsBackAtOnce) {
    // No result packages are asked for, but Load still brings the end-of-game choices, which are
    // all that this test plays.
    Load({});
    int done = 0;
    // The first flag is true in all the calls here; the second tells the moments apart. True takes
    // choice 1, Victory_HE, and false takes choice 0, Victory_N.
    director->PlayPostAbilityTL(true, true, [&] { ++done; });
    EXPECT_EQ(director->activeTL, "Victory_HE_v0");
    PlayOut();
    EXPECT_EQ(done, 1);
    // This also proves that the fade-out was logged, since an absent line's index is
    // journey.size() and cannot be smaller than anything. The prefix ends at "2.5", so a time such
    // as 2.508 matches as well.
    EXPECT_LT(Find("basketball marker fadeout Victory_HE_v0 t=2.5"), Find("basketball play stop Victory_HE_v0 t="));
    director->PlayPostAbilityTL(true, false, [&] { ++done; });
    EXPECT_EQ(director->activeTL, "Victory_N_v0");
    PlayOut();
    EXPECT_EQ(done, 2);

    // With the choices gone there is no name to play, so the callback must run within the call:
    // done is 3 with no frame stepped in between.
    director->eogTLNames.clear();
    director->PlayPostAbilityTL(true, false, [&] { ++done; });
    EXPECT_EQ(done, 3) << "no package: at once";
}

// A result play's effects and point banner end with it (its own stop callback); the stop of any
// other play leaves them as they are.
TEST_F(CourtDirector, AResultPlaysEndTakesItsEffectsAndBannerDownAndOtherStopsLeaveThem) {
    // The banner hooks are static and the one set below captures a local vector. Restoring them in
    // a destructor covers the early returns of the ASSERTs too, so no later play calls into a
    // vector that is gone.
    struct HooksBack {
        CinemaTLController::BannerHooks saved = CinemaTLController::bannerHooks;
        ~HooksBack() { CinemaTLController::bannerHooks = saved; }
    } restore;
    std::vector<bool> banner;
    // Every call is recorded in order, so the test can tell "hidden" (a false at the end) from
    // "left alone" (nothing added).
    CinemaTLController::bannerHooks.show = [&banner](bool show) { banner.push_back(show); };
    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    auto* vfx = director->gameObject()->AddComponent<VFXManagerVRN>();
    vfx->ShootVFX = Engine::Ref<GameObject>(GameObject::Create("ShootFX"));
    Load({"Clutch2"});
    // Effects and banner raised during the end-of-game scene stay when it is cut short.
    director->PlayPostAbilityTL(true, false, nullptr);
    ASSERT_TRUE(director->activePlayer);
    vfx->TriggerShootVFX(true);
    CinemaTLController::bannerHooks.show(true);
    // The play is cut short by hand, long before its own end, so whatever is gone afterwards was
    // taken down by the stop.
    director->InterruptTimeline();
    EXPECT_FALSE(director->activePlayer);
    EXPECT_TRUE(vfx->ShootVFXObj) << "the end-of-game stop leaves the effects";
    EXPECT_EQ(banner, std::vector<bool>{true}) << "and the banner";
    // A result play takes both down when it ends.
    director->PlayResultTL("Clutch2", true, false, 0, false, nullptr);
    PlayOut();
    EXPECT_FALSE(vfx->ShootVFXObj);
    ASSERT_FALSE(banner.empty());
    // Only the last entry counts here: the effects' end hides the banner as well, so more than one
    // false may have been recorded.
    EXPECT_FALSE(banner.back());
    // The effects' end hides the banner on its own as well.
    banner.clear();
    director->DisableAbilityVFX();
    EXPECT_EQ(banner, std::vector<bool>{false});
}

// Backspace stops the active timeline only in a developer run.
TEST_F(CourtDirector, BackspaceStopsThePlayOnlyInADeveloperRun) {
    Load({"Shot3"});
    for (const bool developer : {false, true}) {
        DevTools::SetDeveloperRun(developer);
        // A new play starts in both rounds: the developer round has stopped its own, and PlayOut
        // ends the one that survives the key in the other round.
        director->PlayResultTL("Shot3", true, false, 0, false, nullptr);
        world.Step(2);
        Engine::Input::TapKey(Engine::KeyCode::Backspace);
        world.Step(3);
        EXPECT_EQ(bool(director->activePlayer), !developer) << (developer ? "developer" : "shipped");
        PlayOut();
    }
    // The developer flag is set through a static call and would carry over to later tests, so it
    // is put back to false here.
    DevTools::SetDeveloperRun(false);
    Engine::Input::TapKey(Engine::KeyCode::Backspace);
    world.Step(3); // nothing active: nothing happens
}

// A package's marker and stop callbacks are told apart by key: adding one again replaces it, and
// the stop's callback is given the player that stopped.
TEST_F(CourtDirector, APackagesCallbacksAreAddedOncePerKeyAndTheStopNamesItsPlayer) {
    Load({"Shot3"});
    // Taken by reference: the callbacks must be added to the entry in the director's dictionary
    // and not to a copy, or the play would never reach them.
    PlayablesPackage& package = director->ResultPkgDict["Shot3"];
    int markers = 0, stops = 0;
    Engine::TimelineDirector* stopped = nullptr;
    // Both callbacks are added twice under the same key. If the second added to the first instead
    // of replacing it, the counts below would come out as 8 markers and 2 stops.
    for (int i = 0; i < 2; ++i) {
        // The effect switches the package also carries are not counted here.
        package.AddTimelineMarkerReceivedCallback("count", [&markers](const TimelineMarker& marker) {
            markers += marker.kind != "vfx";
        });
        package.AddStoppedCallback("count", [&](Engine::TimelineDirector* player) {
            ++stops;
            stopped = player;
        });
    }
    director->PlayResultTL("Shot3", true, false, 0, false, nullptr);
    // Fetched while the play runs, since activePlayer is empty after the stop and there would be
    // nothing to compare with the player that the callback was given.
    Engine::TimelineDirector* playing = director->activePlayer.Get();
    ASSERT_NE(playing, nullptr);
    PlayOut();
    EXPECT_EQ(markers, 4) << "the variant's sound, score, shake and fade-out, each once";
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(stopped, playing);
    // Counts the lines instead of using Find, which reports the first match only and would not
    // notice a stop that was handled twice.
    std::size_t directorStops = 0;
    for (const std::string& line : journey) {
        directorStops += line.starts_with("basketball play stop ") ? 1 : 0;
    }
    EXPECT_EQ(directorStops, 1u) << "the director's own stop handling is there once too";
}

// A result play's start: the hoops and the shot's aim are reset only once a player starts (not
// for a request that plays nothing), and the player is evaluated where it stands before it plays.
TEST_F(CourtDirector, AResultPlayResetsTheShotOnlyWhenItsPlayerStartsEvaluatedFirst) {
    if (!BallShooterController::HasInstance()) {
        GameObject::Create("Balls")->AddComponent<BallShooterController>();
    }
    Load({"Shot3"});
    auto* aim = GameObject::Create("Aim");
    // A known object is set as the aim, so that a reset shows as an empty reference and an
    // untouched aim as the same object.
    courtWorld->shootTarget = Engine::Ref<GameObject>(aim);
    director->PlayResultTL("Absent", true, false, 0, false, nullptr);
    EXPECT_EQ(courtWorld->shootTarget.Get(), aim) << "nothing plays: nothing is reset";
    director->PlayResultTL("Shot3", true, false, 0, false, nullptr);
    EXPECT_FALSE(courtWorld->shootTarget);
    ASSERT_TRUE(director->activePlayer);
    // No frame has been stepped since the call, so this one evaluation belongs to the start of the
    // play: the pose at the starting time is applied before time moves on.
    EXPECT_EQ(director->activePlayer->evaluations(), 1);
    EXPECT_TRUE(director->activePlayer->IsPlaying());
    PlayOut();
}

// The bundle routine runs on the resource manager and hands its caller the bundle (none here)
// with the caller's own parameter.
TEST_F(CourtDirector, TheBundleRoutineHandsItsCallerTheBundleAndItsParameter) {
    Engine::LogCapture log;
    // The resource manager is reached through its single instance, so this setting outlasts the
    // test unless it is switched back at the end.
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    auto package = std::make_shared<ResultPackageBundle>("Nope_D");
    // A separate flag is needed because the bundle delivered here is null, which is also the value
    // that delivered has before the callback runs.
    bool called = false;
    std::any param;
    std::shared_ptr<Engine::AssetBundle> delivered;
    package->LoadResultAssetBundleAsync(
        [&](const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any& p) {
            called = true;
            delivered = bundle;
            param = p;
        },
        std::string("mine"));
    ASSERT_TRUE(world.StepUntil([&called] { return called; }, 600));
    EXPECT_EQ(delivered, nullptr);
    ASSERT_TRUE(param.has_value());
    // any_cast needs the exact stored type. The parameter is therefore passed as a std::string
    // above: a plain literal would be held as a const char* and this cast would throw.
    EXPECT_EQ(std::any_cast<std::string>(param), "mine");
    EXPECT_FALSE(package->loading);
    EXPECT_TRUE(log.Contains("Missing ODB : GENERIC_ANIM - ID : Nope_D"));
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(false, true);
}

// A marker handler bound to its object is there once however often it is added, goes when
// removed, and is never called once its object is gone.
class MarkerListener : public Engine::Behaviour {
public:
    // The count lives in the test and not in the listener, so it can still be read after the
    // listener's object has been destroyed.
    int* heard = nullptr;
    void OnMarker(const TimelineMarker&) { ++*heard; }
};

TEST_F(CourtDirector, AMarkerHandlerIsThereOnceAndNeverHeardOnceItsObjectIsGone) {
    int heard = 0;
    auto* listener = GameObject::Create("Listener")->AddComponent<MarkerListener>();
    listener->heard = &heard;
    TimelineMarker fade;
    fade.kind = TimelineMarkerKinds::Fadeout;
    director->SetTLMarkerReceivedEvent(listener, &MarkerListener::OnMarker);
    director->SetTLMarkerReceivedEvent(listener, &MarkerListener::OnMarker);
    // Markers are handed to the director directly, so no package or play is needed. Two
    // registrations of the same object and method must still give a single call.
    director->OnTimelineMarkerReceived(fade);
    EXPECT_EQ(heard, 1);
    director->RemoveTLMarkerReceivedEvent(listener, &MarkerListener::OnMarker);
    director->OnTimelineMarkerReceived(fade);
    EXPECT_EQ(heard, 1);
    director->SetTLMarkerReceivedEvent(listener, &MarkerListener::OnMarker);
    // Destroyed at once, within this frame, so the next marker meets a handler whose object is
    // already gone. It was registered again just before, so an unchanged count is not the effect
    // of the removal above.
    Engine::Object::DestroyImmediate(listener->gameObject());
    director->OnTimelineMarkerReceived(fade);
    EXPECT_EQ(heard, 1);
}

// A package may come with a marker receiver already on a player object: that receiver is the one
// used, and it is made to listen, once, however often the player is prepared again.
TEST_F(CourtDirector, AReceiverAPackageCarriesIsMadeToListenOnce) {
    const std::string path = CinemaTLController::PackagePath("Authored");
    Engine::Resources::RegisterTemplate(path, [] {
        GameObject* root = GameObject::Create("Authored");
        GameObject* object = GameObject::Create("Authored_v0", root->transform());
        auto* player = object->AddComponent<Engine::TimelineDirector>();
        player->duration = 1.0f;
        TimelineMarker fade;
        fade.time = 0.3f;
        fade.kind = TimelineMarkerKinds::Fadeout;
        player->AddMarker(fade);
        TimelineMarker end;
        end.time = 0.8f;
        end.kind = TimelineMarkerKinds::Gameplay;
        // There is a closing marker at 0.8 s but no opening one. The fade-out at 0.3 s lies before
        // it, so a play that stops there has still passed the fade-out once.
        end.status = int(TLMarkerStatus::Off);
        player->AddMarker(end);
        object->AddComponent<TimelineMarkerReceiver>();
        return root;
    });
    // The template is removed by a destructor, so it also goes when one of the ASSERTs below
    // leaves the test early.
    struct Unregister {
        std::string path;
        ~Unregister() { Engine::Resources::UnregisterTemplate(path); }
    } unregister{path};
    Load({"Authored"});
    const PlayablesPackage& package = director->ResultPkgDict.at("Authored");
    ASSERT_EQ(package.players.size(), 1u);
    Engine::TimelineDirector* player = package.players[0].Get();
    ASSERT_EQ(package.timelineMarkerReceivers.size(), 1u);
    EXPECT_EQ(package.timelineMarkerReceivers[0].Get(), player->gameObject()->GetComponent<TimelineMarkerReceiver>())
        << "the receiver it carries, not a second one";
    EXPECT_TRUE(package.timelineMarkerReceivers[0]->IsListeningTo(player));
    // One listener on the player and, just below, one on the receiver: the marker takes a single
    // path from player to receiver to director. A second link at either point would double each
    // marker.
    EXPECT_EQ(player->markerPassed.Count(), 1u);
    EXPECT_EQ(package.timelineMarkerReceivers[0]->onTimelineMarkerEvent.Count(), 1u);
    int fades = 0;
    const auto token = director->onTLMarkerReceived.Subscribe([&fades](const TimelineMarker& marker) {
        fades += marker.kind == TimelineMarkerKinds::Fadeout ? 1 : 0;
    });
    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE(play);
        // Variants rest inactive, and this test hands the player straight to PlayTLOnMarker
        // instead of going through a result play, so it is activated by hand.
        player->gameObject()->SetActive(true);
        // A windowed play prepares the player's receiver again.
        director->PlayTLOnMarker(player);
        world.StepSeconds(1.5f);
        // The total must grow by exactly one per play. If preparing the player added another
        // listener each time, the first play would already count more than one fade-out.
        EXPECT_EQ(fades, play);
    }
    director->onTLMarkerReceived.Unsubscribe(token);
}

// Slow motion puts back only the time scale it set: a match paused while it ran stays paused.
TEST_F(CourtDirector, SlowMotionResetsOnlyTheTimeScaleItSet) {
    // The time scale belongs to the whole engine, so the test starts from a known 1 and puts it
    // back to 1 at its end.
    Engine::Time::SetTimeScale(1);
    courtWorld->Slowmo(true);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.2f);
    courtWorld->Slowmo(false);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);

    courtWorld->Slowmo(true);
    // The pause replaces the 0.2 that slow motion had set. When slow motion ends, the scale is no
    // longer its own value, and setting 1 would resume a paused match.
    Engine::Time::SetTimeScale(0); // paused
    courtWorld->Slowmo(false);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0);
    // A play's stop with the match paused and no slow motion leaves the pause.
    Load({"Shot3"});
    director->PlayResultTL("Shot3", true, false, 0, false, nullptr);
    // The play is stopped by hand, because at time scale 0 it could not be relied on to reach its
    // own end.
    director->InterruptTimeline();
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0);
    Engine::Time::SetTimeScale(1);
}

TEST_F(CourtDirector, TheArenaIsPreparedWithTwoMirroredHoopsAndItsTargets) {
    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    ASSERT_TRUE(courtWorld->BattleBGObject);
    EXPECT_EQ(courtWorld->hoops.size(), 2u);
    EXPECT_EQ(courtWorld->scoreDetectors.size(), 2u);
    ASSERT_EQ(courtWorld->basketNets.size(), 2u);
    EXPECT_EQ(courtWorld->basketNets[0]->netColliders.size(), 12u) << "the net's twelve vertices, none shared";
    ASSERT_EQ(courtWorld->shootTargets.size(), 2u);
    // For side 0 the default target is "ShootTarget_R", and the hoop it attacks is hoops[1], at x
    // = +11.6. Index 0 is the user's own end, at x = -11.6.
    EXPECT_EQ(courtWorld->GetShootTarget(0, ShotType::None)->name, "ShootTarget_R");
    EXPECT_EQ(courtWorld->GetOpponentHoop(0), courtWorld->hoops[1].Get());
    // The far hoop and its mirror at the user's end, both rings 3.05 m up.
    const Engine::Vector3 far = courtWorld->hoops[1]->transform()->position();
    const Engine::Vector3 near = courtWorld->hoops[0]->transform()->position();
    EXPECT_NEAR(far.x, 11.6f, 1e-3);
    EXPECT_NEAR(near.x, -11.6f, 1e-3);
    EXPECT_NEAR(far.y, 3.05f, 1e-3);
    EXPECT_NEAR(near.y, 3.05f, 1e-3);
    EXPECT_NEAR(near.z, far.z, 1e-3);
    // The model counts in the log line are simply the two arguments, 5 and 5; no models exist in
    // this test. The hoops, detectors and targets are those just prepared.
    courtWorld->LogCourtReady(5, 5);
    EXPECT_EQ(journey.back(), "basketball court ready hoops=2 detectors=2 targets=2 models=5+5");

    // An arena without its pole or a target: logged, empty entries, no crash.
    Engine::Resources::UnregisterTemplate(CourtArena::kQuillTemplate);
    Engine::Resources::RegisterTemplate(CourtArena::kQuillTemplate, [] {
        auto* arena = GameObject::Create("Arena_Quill");
        GameObject::Create("ShootTarget_L", arena->transform());
        return arena;
    });
    courtWorld->BattleBGObject = {};
    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    EXPECT_TRUE(courtWorld->hoops.empty());
    EXPECT_EQ(courtWorld->shootTargets.size(), 1u);
    // One target was found, but not the one that side 0 uses, so asking for it gives null and not
    // the other side's target.
    EXPECT_EQ(courtWorld->GetShootTarget(0, ShotType::None), nullptr);
    Engine::Resources::UnregisterTemplate(CourtArena::kQuillTemplate);
}

} // namespace

namespace {

TEST(FormationLayout, SlotFractionsArePlacesOnTheHalfCourtInTheAttackOriginsSpace) {
    Engine::Testing::World world;
    struct Case {
        float x, y;
        Engine::Vector3 court;
    };
    // The fractions scale to 15.24 m along x and 14.325 m along z. For example, 0.3 gives 0.3 x
    // 15.24 = 4.572 and 0.2 gives 0.2 x 14.325 = 2.865.
    for (const Case& c : std::vector<Case>{{1, 1, {15.24f, 0, 14.325f}}, {0.5f, 0, {7.62f, 0, 0}},
                                           {0.3f, 0.2f, {4.572f, 0, 2.865f}}}) {
        FormationSlotData slot;
        slot.c = {c.x, c.y};
        const Engine::Vector3 at = FormationLayoutController::GetSlotPositionInCourt(&slot);
        EXPECT_NEAR(at.x, c.court.x, 1e-4);
        EXPECT_NEAR(at.z, c.court.z, 1e-4);
    }
    // The opponent's origin turned about: a slot 15.24 m right lies 15.24 m left in the world.
    auto* layout = GameObject::Create("Court")->AddComponent<FormationLayoutController>();
    auto* origin = GameObject::Create("Origin_Opponent");
    origin->transform()->SetLocalEulerAngles({0, 180, 0});
    // Only side 1 is given an origin. Turned 180 degrees about y, it sends x = 15.24 to -15.24,
    // while side 0, without an origin, keeps its court position unchanged as a world position.
    layout->Origins[1] = Engine::Ref<Engine::Transform>(origin->transform());
    FormationSlotData corner;
    corner.c = {1, 0};
    EXPECT_NEAR(layout->GetActorPositionInWorld(&corner, 1).x, -15.24f, 1e-3);
    EXPECT_NEAR(layout->GetActorPositionInWorld(&corner, 0).x, 15.24f, 1e-3);
    auto* model = GameObject::Create("Model");
    layout->PlaceActorOnSlot(&corner, model, 1);
    EXPECT_NEAR(model->transform()->position().x, -15.24f, 1e-3);
}

TEST_F(CourtDirector, APlacementTurnsTheCourtForTheAttackFacesTheHolderAndPutsEachDefenderOnItsAttacker) {
    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    auto* registry = GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
    auto* game = GameObject::Create("Match")->AddComponent<BattleGameVRN>();
    auto* models = GameObject::Create("Models")->AddComponent<BattleCharacterController>();
    auto* layout = GameObject::Create("Layout")->AddComponent<FormationLayoutController>();
    if (!BallShooterController::HasInstance()) {
        GameObject::Create("Balls")->AddComponent<BallShooterController>();
    }
    std::vector<FormationSlotData> slots(2);
    // The two slots lie in different zones, a post and the perimeter, and at different places. A
    // defender put on the wrong attacker, or given the wrong zone, would show up in the checks
    // below.
    slots[0].c = {0.5f, 0.1f};
    slots[0].z = "LeftPost";
    slots[1].c = {0.2f, 0.8f};
    slots[1].z = "CenterPerim";
    CourtTeams::SeatTwoTeamsOfTwo(*game, *models, courtWorld->CharacterSpawnPoint.Get(), slots.data(),
                                  [](std::size_t i) { return i; });
    // Looks a model up by side (0 user, 1 opponent) and slot index. The models are reached through
    // the match's player states, the same objects that the placement is given.
    const auto model = [&](int side, std::size_t i) {
        return models->GetCharacterModel(game->Teams[std::size_t(side)]->Players[i].get());
    };
    // The opponent attacks, its second player holding the ball, which was watching someone.
    model(1, 1)->SetLookatTarget(model(0, 0)->transform());
    // Many idle variations, so that two models drawing their own would hardly ever agree.
    models->animVariationCount = 1000;
    bool placed = false;
    layout->PlacementPositionSetup(game->Teams[1]->Players[1].get(), [&placed] { placed = true; });
    // Side 1 attacks, so the spawn point is turned by 180 degrees. This is read before the frame
    // step and shows that the turn happens inside the call, whereas the players are placed one
    // frame later.
    EXPECT_NEAR(courtWorld->CharacterSpawnPoint->localEulerAngles().y, 180, 1e-3) << "turned before anyone is placed";
    EXPECT_FALSE(placed) << "the placement waits a frame";
    world.Step();
    EXPECT_TRUE(placed);
    CharacterModelScript* holder = model(1, 1);
    const auto facing = CourtTeams::Facing;
    Engine::GameObject* hoop = courtWorld->GetOpponentHoop(1);
    ASSERT_NE(hoop, nullptr);
    // A facing of 1 means looking straight at the given point.
    EXPECT_NEAR(facing(holder, hoop->transform()->position()), 1, 1e-3) << "the holder faces the hoop it attacks";
    EXPECT_NEAR(facing(model(1, 0), holder->transform()->position()), 1, 1e-3) << "a teammate faces the holder";
    for (std::size_t i = 0; i < 2; ++i) {
        const Engine::Vector3 a = model(1, i)->transform()->position();
        const Engine::Vector3 b = model(0, i)->transform()->position();
        EXPECT_NEAR(a.x, b.x, 1e-4);
        EXPECT_NEAR(a.z, b.z, 1e-4);
        // The point looked at lies one metre ahead of the attacker. Since the defender stands
        // where the attacker stands, facing that point is the same as having the attacker's
        // direction.
        EXPECT_NEAR(facing(model(0, i), a + model(1, i)->transform()->TransformDirection({0, 0, 1})), 1, 1e-3)
            << "the defender takes its attacker's facing";
    }
    // The zones come from the slot's name: "CenterPerim" belongs to the perimeter and "LeftPost"
    // to the interior. One defender and one attacker are checked, so both sides are seen to get
    // them.
    EXPECT_EQ(model(0, 1)->subZone, BasketballSubZoneEnum::CenterPerim);
    EXPECT_EQ(model(0, 1)->parentZone, BasketballZoneEnum::Perimeter);
    EXPECT_EQ(model(1, 0)->parentZone, BasketballZoneEnum::Interior);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(model(0, i)->animVar, model(1, i)->animVar) << "an attacker and its defender idle alike, slot " << i;
    }
    EXPECT_NE(model(1, 0)->animVar, model(1, 1)->animVar) << "each slot draws its own";
    // Everyone watches the holder; the holder watches nobody.
    EXPECT_EQ(holder->weight, 0.0f);
    // These are the three players other than the holder, which is side 1, index 1: its teammate
    // and both defenders.
    for (auto [side, i] : {std::pair{1, 0}, std::pair{0, 0}, std::pair{0, 1}}) {
        EXPECT_EQ(model(side, std::size_t(i))->weight, 1.0f) << side << ":" << i;
        EXPECT_EQ(model(side, std::size_t(i))->LookAtTarget.Get(), holder->transform()) << side << ":" << i;
    }
    ASSERT_TRUE(BallShooterController::HasInstance());
    EXPECT_EQ(BallShooterController::Instance()->CharacterToAttachBall.Get(), holder) << "the holder has the ball";
    EXPECT_EQ(courtWorld->currentFocusActor.Get(), holder->transform()) << "the close-up frames the holder";
    registry->Register(static_cast<IBattleGame*>(nullptr));
}

} // namespace

namespace {

TEST(Crowd, AReactionChangesAtOnceAndANewOneCancelsThePendingChange) {
    Engine::Testing::World world;
    BasketballCourtContent::RegisterTemplates();
    auto* court = GameObject::Create("BattleCourt");
    auto* courtWorld = court->AddComponent<BattleWorldController>();
    auto* crowd = court->AddComponent<CrowdController>();
    // Called before there is an arena, initialization leaves the crowd uninitialized, and it can
    // be called again once the arena stands.
    crowd->Initialize();
    EXPECT_FALSE(crowd->mInitialized) << "no arena yet";
    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    crowd->Initialize();
    EXPECT_TRUE(crowd->mInitialized);

    std::vector<std::string> lines;
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
        if (line.starts_with("basketball crowd ")) {
            lines.push_back(line);
        }
    });
    // The arguments are the state to show now, the state to follow it, and the delay in seconds
    // before that one. After 0.5 s the crowd still cheers; at 1.1 s the change due at 1.0 s has
    // come.
    crowd->PlayAnimation(CrowdController::AnimState::Cheer, CrowdController::AnimState::Idle, 1.0f);
    world.StepSeconds(0.5f);
    EXPECT_EQ(crowd->mCurrentAnimState, CrowdController::AnimState::Cheer);
    world.StepSeconds(0.6f);
    EXPECT_EQ(crowd->mCurrentAnimState, CrowdController::AnimState::Idle) << "the delayed change came";
    crowd->PlayAnimation(CrowdController::AnimState::Clap, CrowdController::AnimState::Idle, 1.0f);
    // Boo arrives while the change from Clap to Idle is still pending. The 1.5 s below run past
    // the moment when that Idle was due, so it would have replaced Boo if it were still alive.
    crowd->PlayAnimation(CrowdController::AnimState::Boo);
    world.StepSeconds(1.5f);
    EXPECT_EQ(crowd->mCurrentAnimState, CrowdController::AnimState::Boo) << "the pending change was cancelled";
    // The log has one line per change. The only Idle is the one after Cheer, which shows that the
    // cancelled change did not even take place for a moment.
    EXPECT_EQ(lines, (std::vector<std::string>{"basketball crowd Cheer", "basketball crowd Idle", "basketball crowd Clap",
                                               "basketball crowd Boo"}));
    // The handler writes to the local list above, so it must be removed before that list goes out
    // of scope.
    Engine::Journey::lineLogged().Unsubscribe(token);
}

} // namespace

namespace {

// The detector judges an exit once: from the top with the centre under its own scores (at the
// centre it does not yet), from below higher than half the ring's radius is a miss.
TEST(ScoreDetector, ExitsAreJudgedOnceByEntryAndHeight) {
    Engine::Testing::World world;
    // dy is the height of the ball's centre relative to the ring's centre at the exit: negative is
    // below.
    struct Case {
        VRNBasketballScoreDetector::BallEnterDirection entered;
        float dy;
        const char* expected;
    };
    using D = VRNBasketballScoreDetector::BallEnterDirection;
    // Half of the 0.23 m radius is 0.115 m, so from below 0.11 is not judged and 0.12 is a miss.
    // From the top, 0 is not yet a score and -0.001 is. An exit without a known entry is not
    // judged, however low.
    for (const Case& c : std::vector<Case>{{D::FromTop, 0.0f, "none"},
                                           {D::FromTop, -0.001f, "make"},
                                           {D::FromBottom, 0.11f, "none"},
                                           {D::FromBottom, 0.12f, "miss"},
                                           {D::Neither, -1.0f, "none"}}) {
        // A ring of the court's size: its trigger 0.23 m in radius.
        auto* object = GameObject::Create("ScoreDetector");
        object->AddComponent<Engine::SphereCollider>()->radius = 0.23f;
        auto* detector = object->AddComponent<VRNBasketballScoreDetector>();
        detector->Init(1);
        std::vector<bool> events;
        detector->scoreEvent.Subscribe([&](bool make) { events.push_back(make); });
        detector->DetectScore(c.entered, c.dy);
        detector->DetectScore(D::FromTop, -0.5f); // a second exit never judges again once judged
        const std::string got = events.empty() ? "none" : events.front() ? "make" : "miss";
        // In these rows the first exit was not judged, so the one event comes from the second
        // exit, and the first recorded value says nothing about the row.
        if (std::string(c.expected) == "none") {
            EXPECT_EQ(events.size(), 1u) << "the later exit from the top scores";
        } else {
            EXPECT_EQ(got, c.expected) << c.dy;
            EXPECT_EQ(events.size(), 1u);
        }
    }
}

TEST_F(CourtDirector, TheAttackedHoopGivesTheShotItsOneScoreMoment) {
    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    Load({"Shot2"});
    int scores = 0;
    director->onTLMarkerReceived.Subscribe([&](const TimelineMarker& m) { scores += m.kind == TimelineMarkerKinds::Score; });
    director->PlayResultTL("Shot2", true, false, 0, false, nullptr);
    director->UseColliderForScoreMarker();
    VRNBasketballScoreDetector* hoop = courtWorld->GetOpponentScoreDetector(0);
    ASSERT_NE(hoop, nullptr);
    // The hoop that side 0 attacks belongs to side 1, and its detector carries that side's number.
    EXPECT_EQ(hoop->playerType, 1);
    hoop->Disqualify(); // a miss is a score moment all the same
    EXPECT_EQ(scores, 1);
    director->OnCollisionForScoreMarker();
    EXPECT_EQ(scores, 1);
    // The hoop's own report comes before the score marker that it causes. The marker is logged
    // under the name of the running variant, just like one from the timeline.
    EXPECT_LT(Find("basketball hoop miss user"), Find("basketball marker score Shot2_Suc_Off_v0"));
    PlayOut();
    // By the end the play has run its full length, so the timeline's own score marker has been
    // dropped as well.
    EXPECT_EQ(scores, 1);
}

} // namespace

namespace {

// A jump lifts the shooter under "TempParentNode" and lands it after 0.75 s; a play stopped within
// the jump puts the shooter back under the spawn point at its height.
class CourtJump : public CourtDirector {
protected:
    // The base fixture is complete when this body runs, so templates can be registered and the
    // arena prepared here. The arena comes before the shooter, because the spawn point is the
    // shooter's parent.
    CourtJump() {
        Engine::Resources::UnregisterTemplate(CinemaTLController::PackagePath("Hop"));
        Engine::Resources::RegisterTemplate(CinemaTLController::PackagePath("Hop"), [] {
            auto* root = GameObject::Create("Hop");
            auto* player = GameObject::Create("Hop_v0", root->transform())->AddComponent<Engine::TimelineDirector>();
            player->duration = 2.0f;
            // The jump starts at 0.2 s of a 2.0 s play and so lands at 0.2 + 0.75 = 0.95 s, well
            // before the play's own end. A landing is therefore never mistaken for the stop.
            player->AddMarker({0.2f, TimelineMarkerKinds::Jump, 0, {}});
            return root;
        });
        courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
        Load({"Hop"});
        shooter = GameObject::Create("Shooter", courtWorld->CharacterSpawnPoint.Get());
        auto* model = shooter->AddComponent<CharacterModelScript>();
        // A scale below 1 with an offset of -0.1 is the small shooter's case, whose lift is 2 x
        // 0.1 = 0.2 m.
        model->sizeScale = 0.9f;
        model->offsetY = -0.1f;
        director->currentTLShooter = Engine::Ref<GameObject>(shooter);
        director->currentShooterAnimTrack = &shooterTrack;
    }
    GameObject* shooter = nullptr;
    // The director is given only this track's address, so the track is a member and lives through
    // the whole test. A null track means that the shooter does not jump.
    Engine::TimelineDirector::TrackAsset shooterTrack{"O1_Shooter", {}, true, {}};
};

TEST_F(CourtJump, TheShooterJumpsAndLandsBackUnderTheSpawnPoint) {
    director->PlayResultTL("Hop", true, false, 0, false, nullptr);
    // At 0.35 s the shooter is 0.15 s into the jump. The second wait brings the play to 1.15 s,
    // past the landing at 0.95 s but before the end at 2.0 s.
    world.StepSeconds(0.35f);
    ASSERT_TRUE(director->IsJumping());
    EXPECT_EQ(shooter->transform()->parent()->gameObject()->name, "TempParentNode");
    EXPECT_NEAR(shooter->transform()->position().y, 0.2f, 1e-3) << "2 x |offsetY| for a small shooter";
    world.StepSeconds(0.8f);
    EXPECT_FALSE(director->IsJumping());
    EXPECT_EQ(shooter->transform()->parent(), courtWorld->CharacterSpawnPoint.Get());
    EXPECT_NEAR(shooter->transform()->position().y, 0.0f, 1e-3);
}

// The ball rig takes its own size back over the jump's rise; a shooter on no animation track
// does not jump.
TEST_F(CourtJump, TheBallRigGrowsBackAsTheShooterRisesAndOnlyAShootersTrackJumps) {
    // Cleared and registered again, so the package loaded below is built by this builder.
    Engine::Resources::UnregisterTemplate(CinemaTLController::PackagePath("HopLate"));
    Engine::Resources::RegisterTemplate(CinemaTLController::PackagePath("HopLate"), [] {
        auto* root = GameObject::Create("HopLate");
        auto* player = GameObject::Create("HopLate_v0", root->transform())->AddComponent<Engine::TimelineDirector>();
        player->duration = 2.0f;
        player->AddMarker({0.2f, TimelineMarkerKinds::Jump, 0, {}});
        // The shot moment comes late, so the ball's own timing leaves the rig alone meanwhile.
        player->AddMarker({1.9f, TimelineMarkerKinds::Fadeout, 0, {}});
        return root;
    });
    Load({"HopLate"});
    BallShooterController* balls = BallShooterController::HasInstance()
                                       ? BallShooterController::Instance()
                                       : GameObject::Create("Balls")->AddComponent<BallShooterController>();
    auto* rig = GameObject::Create("BallRigParent");
    balls->riggedBall =
        Engine::Ref<VRNBasketballRigged>(GameObject::Create("BallRig", rig->transform())->AddComponent<VRNBasketballRigged>());
    // Half size at the start, so that growing back to 1 can be seen.
    rig->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    director->PlayResultTL("HopLate", true, false, 0, false, nullptr);
    world.StepSeconds(0.1f);
    EXPECT_LT(rig->transform()->localScale().y, 1.0f) << "not before the jump";
    // The play is now at 0.35 s, 0.15 s after the jump marker at 0.2 s, so the rise of 0.1 s is
    // over.
    world.StepSeconds(0.25f);
    ASSERT_TRUE(director->IsJumping());
    EXPECT_NEAR(rig->transform()->localScale().y, 1.0f, 1e-3) << "full size 0.1 s into the jump";
    director->InterruptTimeline();

    // The same package is played up to the same time as before; the missing track is the only
    // difference, so it alone explains that there is no jump.
    director->currentShooterAnimTrack = nullptr;
    director->PlayResultTL("HopLate", true, false, 0, false, nullptr);
    world.StepSeconds(0.35f);
    EXPECT_FALSE(director->IsJumping());
    EXPECT_EQ(shooter->transform()->parent(), courtWorld->CharacterSpawnPoint.Get());
    director->InterruptTimeline();
}

TEST_F(CourtJump, AStopWithinTheJumpRestoresTheShootersParentAndHeight) {
    director->PlayResultTL("Hop", true, false, 0, false, nullptr);
    // 0.2 s into the jump and 0.55 s before its landing, so the parent and height checked below
    // were restored by the stop. No frame is stepped after it.
    world.StepSeconds(0.4f);
    ASSERT_TRUE(director->IsJumping());
    director->InterruptTimeline();
    EXPECT_FALSE(director->IsJumping());
    EXPECT_EQ(shooter->transform()->parent(), courtWorld->CharacterSpawnPoint.Get());
    EXPECT_NEAR(shooter->transform()->position().y, 0.0f, 1e-3);
}

} // namespace

namespace {

TEST(BankShot, TheRollAndTheSideShotDecideAndTheChanceComesFromTheWeights) {
    struct Case {
        int roll, chance;
        bool side, bank;
    };
    // A shot banks when the roll is strictly below the chance and the shot is not from the side. A
    // roll of 24 against 25 banks and 25 does not; chance 0 never banks, not even on roll 0, and
    // chance 100 banks on the highest roll, 99.
    for (const Case& c : std::vector<Case>{{24, 25, false, true}, {25, 25, false, false}, {0, 25, true, false},
                                           {99, 100, false, true}, {0, 0, false, false}}) {
        EXPECT_EQ(BattleWorldController::IsBankShot(c.roll, float(c.chance), c.side), c.bank) << c.roll << "/" << c.chance;
    }
    Engine::Testing::World world;
    auto* shooter = GameObject::Create("Ball")->AddComponent<BallShooterController>();
    EXPECT_EQ(shooter->GetBankShotChance(ShotType::ThreePointer), 25);
    EXPECT_EQ(shooter->GetBankShotChance(ShotType::Layup), 75);
    // Even weights: a third of the rolls bank, roll 33 among them (33 < 33.3).
    shooter->bankShotWeight = shooter->rimShotWeight = shooter->swishWeight = 1;
    EXPECT_NEAR(shooter->GetBankShotChance(ShotType::ThreePointer), 33.333f, 1e-3f);
    // The chance has to stay a float for this to hold: cut down to 33, it would turn roll 33 into
    // a miss of the bank (33 < 33 is false).
    EXPECT_TRUE(BattleWorldController::IsBankShot(33, shooter->GetBankShotChance(ShotType::ThreePointer), false));
}

TEST_F(CourtDirector, AShotRollsItsTargetOnceAndAShotFromTheSideAimsAtTheRing) {
    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    auto* shooter = GameObject::Create("Ball")->AddComponent<BallShooterController>();
    auto* ball = GameObject::Create("PhysicsBall");
    shooter->physicsBall = Engine::Ref<VRNBasketballPhysics>(ball->AddComponent<VRNBasketballPhysics>());
    VRNBasketballScoreDetector* ring = courtWorld->GetOpponentScoreDetector(0);
    ASSERT_NE(ring, nullptr);
    // Straight in front of the far ring: banks about a quarter of the time, one roll per shot.
    ball->transform()->SetPosition({5, 1, 0});
    ASSERT_FALSE(shooter->IsSideShot(0));
    int banks = 0;
    for (int shot = 0; shot < 200; ++shot) {
        // The rolled target is kept until the shot is reset. Without this call the loop would read
        // the first shot's target 200 times.
        courtWorld->ResetForShot();
        Engine::GameObject* first = courtWorld->GetShootTarget(0, ShotType::ThreePointer);
        // Asking again within the shot must not roll again, or two users of the target could aim
        // the same ball at different places.
        EXPECT_EQ(courtWorld->GetShootTarget(0, ShotType::ThreePointer), first);
        // "ShootTarget_R" is the bank target for this side; otherwise the shot aims at the ring
        // itself.
        banks += first->name == "ShootTarget_R";
    }
    // At 25 in 100, about 50 of 200 shots bank, with a standard deviation of about 6.1 (the root
    // of 200 x 0.25 x 0.75). Limits of 25 and 75 lie about four deviations away, so a random
    // failure is very rare.
    EXPECT_GT(banks, 25);
    EXPECT_LT(banks, 75);
    // From the baseline beside the ring, where the ball is: never a bank shot.
    ball->transform()->SetPosition({11.6f, 1, 6});
    ASSERT_TRUE(shooter->IsSideShot(0));
    for (int shot = 0; shot < 50; ++shot) {
        courtWorld->ResetForShot();
        // A layup would bank on three shots in four by its own chance, so 50 shots in a row at the
        // ring show the side rule at work and not luck.
        EXPECT_EQ(courtWorld->GetShootTarget(0, ShotType::Layup), ring->gameObject());
    }
    EXPECT_EQ(courtWorld->GetShootTarget(0, ShotType::None)->name, "ShootTarget_R") << "None: the default, unstored";
}

} // namespace

namespace {

TEST(CourtPieces, TheRimKeepsASmallYawAndNearNetVerticesShareASphere) {
    // With a limit of 20, a yaw from 0 to 20 is kept and 25 comes down to 20. A negative yaw, as
    // well as 180 and 190, goes to 0 and not to the limit.
    for (auto [yaw, kept] : std::vector<std::pair<float, float>>{{190, 0}, {25, 20}, {15, 15}, {-10, 0}, {180, 0}}) {
        EXPECT_FLOAT_EQ(VRNBasketRim::ClampYaw(yaw, 20), kept) << yaw;
    }
    Engine::Testing::World world;
    auto* cloth = GameObject::Create("M_Net")->AddComponent<Engine::Cloth>();
    // Along x, vertex 1 lies 0.09 m from vertex 0, while vertices 2 and 3 are 0.11 m apart. The
    // pairs fall on either side of the sharing distance, and the rest lie well beyond it.
    cloth->vertices = {{0, 0, 0}, {0.09f, 0, 0}, {0.3f, 0, 0}, {0.41f, 0, 0}};
    cloth->normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    auto* net = GameObject::Create("NetRig")->AddComponent<VRNBasketNet>();
    net->Init(cloth, nullptr);
    EXPECT_EQ(net->netColliderVertexIndices, (std::vector<int>{0, 2, 3})) << "0.09 m apart shares, 0.11 m does not";
    ASSERT_EQ(net->netColliders.size(), 3u);
    // Colliders are numbered in their own order and not by vertex: this one is the second sphere,
    // and it stands at vertex 2.
    EXPECT_EQ(net->netColliders[1]->name, "NetCollider1");
    EXPECT_NEAR(net->netColliders[1]->transform()->localPosition().z, 0.06f, 1e-5) << "off the vertex along its normal";
    auto* bare = GameObject::Create("BareRig")->AddComponent<VRNBasketNet>();
    // A net without a cloth gets no colliders, and setting it up is still allowed.
    bare->Init(nullptr, nullptr);
    EXPECT_TRUE(bare->netColliders.empty());
}

} // namespace

namespace {

TEST_F(CourtDirector, ASetUpCameraIsChosenAsTheGameCameraAndTwoLeavesEveryOneOff) {
    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    ASSERT_EQ(courtWorld->SetupGameCameras.size(), 3u);
    // Reads the on/off state of every set-up camera in order, so each check sees the whole set and
    // a second camera left on would show.
    const auto active = [this] {
        std::vector<bool> out;
        for (const auto& camera : courtWorld->SetupGameCameras) {
            out.push_back(camera->gameObject()->activeSelf());
        }
        return out;
    };
    courtWorld->EnableSetupGameCam(0);
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false}));
    courtWorld->EnableSetupGameCam(2);
    EXPECT_EQ(active(), (std::vector<bool>{false, false, false}));
    // Choosing camera 2 leaves all three objects off, yet it still becomes the game camera: being
    // chosen and being switched on are separate things.
    EXPECT_EQ(courtWorld->VirtualGameCamera.Get(), courtWorld->SetupGameCameras[2].Get());
    courtWorld->EnableSetupGameCam(-1);
    EXPECT_EQ(active(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(courtWorld->VirtualGameCamera.Get(), courtWorld->SetupGameCameras[2].Get()) << "kept";
    std::vector<std::string> cameras;
    for (const auto& line : journey) {
        if (line.starts_with("basketball camera ")) {
            cameras.push_back(line);
        }
    }
    // Two lines for three calls: -1 switches the cameras off without choosing one, so it logs
    // nothing.
    EXPECT_EQ(cameras, (std::vector<std::string>{"basketball camera SetupGameCam_0", "basketball camera SetupGameCam_2"}));
}

} // namespace

namespace {

TEST(BallSpin, TheAngularVelocityTurnsTheShortestWay) {
    struct Case {
        Engine::Vector3 from, to;
        float dt;
        Engine::Vector3 expected;
    };
    // Results are in degrees per second. From 0 to 350 the shorter way is 10 degrees back, hence
    // -10 and not 350; 90 degrees in 0.5 s gives 180, and 20 degrees in 2 s gives 10. A time of 0
    // gives no spin instead of a division by zero.
    for (const Case& c : std::vector<Case>{{{0, 0, 0}, {0, 350, 0}, 1, {0, -10, 0}},
                                           {{0, 0, 0}, {0, 90, 0}, 0.5f, {0, 180, 0}},
                                           {{0, 10, 0}, {0, 30, 0}, 2, {0, 10, 0}},
                                           {{0, 0, 0}, {0, 90, 0}, 0, {0, 0, 0}}}) {
        const Engine::Vector3 w = BallShooterController::CalcAngularVelocity(
            Engine::Quaternion::Euler(c.from), Engine::Quaternion::Euler(c.to), c.dt);
        EXPECT_NEAR(w.x, c.expected.x, 1e-2);
        EXPECT_NEAR(w.y, c.expected.y, 1e-2) << c.to.y << " in " << c.dt;
        EXPECT_NEAR(w.z, c.expected.z, 1e-2);
    }
}

} // namespace

namespace {

// With on-demand bundles in use, each package waits for its bundle; one the device cannot deliver
// is reported once, and its package comes from the client's own packages, else the placeholder.
TEST_F(CourtDirector, PackagesFromBundlesWaitForTheirBundleAndAMissingOneIsReported) {
    Engine::LogCapture log;
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    director->LoadResultPackages({"Clutch2", "Clutch2", "Nope_C"}, {}, {});
    // The cache entries exist as soon as the call returns, while the dictionary of usable packages
    // fills only as the bundle requests finish over the following frames.
    ASSERT_EQ(director->Cached.size(), 2u);
    // Waits for the last name asked for; Clutch2, requested before it, must be there by then too.
    ASSERT_TRUE(world.StepUntil([this] { return director->ResultPkgDict.count("Nope_C") > 0; }, 600));
    ASSERT_TRUE(director->ResultPkgDict.count("Clutch2"));
    int reports = 0;
    for (const auto& line : log.lines) {
        reports += line.message.starts_with("Missing ODB : GENERIC_ANIM - ID : Clutch2") ? 1 : 0;
    }
    // The name was requested twice, but the cache holds it once, so its bundle is asked for and
    // reported only once.
    EXPECT_EQ(reports, 1);
    // Clutch2 is not listed although its bundle could not be had: its package came from the
    // client's own, and only a name found in neither place takes the placeholder.
    EXPECT_EQ(director->placeholderNames, std::vector<std::string>{"Nope_C"});
    EXPECT_EQ(director->FindCached("Clutch2")->GetResultAssetBundleName(),
              OrvCore::QFAssetBundleDownloader::GetBundleNameByPackageType(OrvCore::ODBPackageType::GENERIC_ANIM,
                                                                           "Clutch2", false));
    EXPECT_FALSE(director->FindCached("Clutch2")->loading);
    // Gone with the director: the cache is emptied.
    director->UnloadAllResultAssetBundles();
    EXPECT_TRUE(director->Cached.empty());
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(false, true);
}

// A package that a move row's animation names is that row's result bundle: it loads through the
// row (a missing one is reported under the row's id) and is released through it.
TEST_F(CourtDirector, AMoveRowsPackageLoadsThroughTheRow) {
    Engine::LogCapture log;
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    AbilityData row;
    const Engine::Json::Value cells = Engine::Json::Parse(R"({"ID": "Move_Clutch", "a1": "Clutch2"})");
    row.Populate(&cells.as_object());
    // The last argument links a package name to the move row whose animation it is. Bundle
    // requests then go by the row's ID, "Move_Clutch", and not by the package name "Clutch2".
    director->LoadResultPackages({"Clutch2"}, {}, {}, {{"Clutch2", &row}});
    ASSERT_EQ(director->Cached.size(), 1u);
    EXPECT_EQ(director->FindCached("Clutch2")->abilityRow, &row);
    ASSERT_TRUE(world.StepUntil([this] { return director->ResultPkgDict.count("Clutch2") > 0; }, 600));
    int byRow = 0, byName = 0;
    for (const auto& line : log.lines) {
        byRow += line.message.starts_with("Missing ODB : GENERIC_ANIM - ID : Move_Clutch") ? 1 : 0;
        byName += line.message.starts_with("Missing ODB : GENERIC_ANIM - ID : Clutch2") ? 1 : 0;
    }
    EXPECT_EQ(byRow, 1);
    EXPECT_EQ(byName, 0);
    EXPECT_FALSE(row.loading);
    // The cached entry points at the local row and is released through it, so the cache must be
    // emptied while the row still exists.
    director->UnloadAllResultAssetBundles();
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(false, true);
}

} // namespace

namespace {

// Adds two things to the director's fixture: a count of the score moments it raises, and a first
// result play that brings its own marker handlers into place.
class CourtMarkers : public CourtDirector {
protected:
    // Runs before the base destructor and while the world still exists, so the director can still
    // be reached. The handler counts into this object and must not outlast it.
    ~CourtMarkers() override { director->onTLMarkerReceived.Unsubscribe(scoreToken); }
    // The arena with its hoops, and a count of the score moments the director raises.
    void CountScoreMomentsAtTheHoops() {
        courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
        scoreToken = director->onTLMarkerReceived.Subscribe([this](const TimelineMarker& marker) {
            moments += marker.kind == TimelineMarkerKinds::Score ? 1 : 0;
        });
    }
    int moments = 0;
    Engine::SubscriptionToken scoreToken{};
    // The director's own marker handlers come with its first result play.
    void FirstResultPlay() {
        Load({"Shot3"});
        director->PlayResultTL("Shot3", true, false, 0, false, nullptr);
        director->InterruptTimeline();
        journey.clear();
    }
};

// A sound marker sounds the generic sound of its number; a number past the list sounds nothing.
TEST_F(CourtMarkers, ASoundMarkerPlaysItsGenericSoundAndANumberPastTheListNone) {
    FirstResultPlay();
    auto& generic = OrvCore::OrvSoundPlayer::UnplacedGenericSounds();
    // The line above binds to the shared list itself, while this one is a copy. The copy is what
    // allows the list to be put back at the end.
    const auto saved = generic;
    generic = {Engine::AudioClip::Named("Generic_Zero"), Engine::AudioClip::Named("Generic_One")};
    struct Case {
        const char* index;
        const char* heard; // none: nothing sounds
    };
    // The list has two entries, so 0 and 1 are its valid numbers and 2 is the first one past its
    // end. A negative number and a text that is no number must be ignored as well.
    for (const Case& c : {Case{"1", "Generic_One"}, Case{"0", "Generic_Zero"}, Case{"2", nullptr},
                          Case{"-1", nullptr}, Case{"x", nullptr}}) {
        TimelineMarker marker;
        marker.kind = TimelineMarkerKinds::SFX;
        marker.extra[CinemaTLController::kSoundIndexKey] = c.index;
        const std::size_t heard = OrvCore::OrvSoundPlayer::heardClips().size();
        journey.clear();
        director->OnTimelineMarkerReceived(marker);
        const bool sounded = Find("basketball sound generic ") < journey.size();
        EXPECT_EQ(sounded, c.heard != nullptr) << c.index;
        if (c.heard) {
            EXPECT_EQ(journey[Find("basketball sound generic ")], std::string("basketball sound generic ") + c.index);
            ASSERT_FALSE(OrvCore::OrvSoundPlayer::heardClips().empty());
            EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips().back(), c.heard);
        } else if (OrvCore::OrvSoundPlayer::heardClips().size() < OrvCore::OrvSoundPlayer::kHeardHistory) {
            EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips().size(), heard) << c.index;
        }
    }
    generic = saved;
}

// The director's own handlers come with its first result play and stay, once however many plays
// add them; the hoop's score moment reaches them too, so everyone stops looking at the ball.
TEST_F(CourtMarkers, TheDirectorsHandlersComeWithTheFirstResultPlayAndHearTheHoopsScoreMoment) {
    auto& generic = OrvCore::OrvSoundPlayer::UnplacedGenericSounds();
    const auto saved = generic;
    generic = {Engine::AudioClip::Named("Generic_Zero")};
    TimelineMarker sound;
    sound.kind = TimelineMarkerKinds::SFX;
    sound.extra[CinemaTLController::kSoundIndexKey] = "0";
    // Counts every matching line, since the question is whether the sound came once or twice; Find
    // would only tell that it came.
    const auto sounded = [this] {
        std::size_t n = 0;
        for (const std::string& line : journey) {
            n += line == "basketball sound generic 0" ? 1 : 0;
        }
        return n;
    };
    director->OnTimelineMarkerReceived(sound);
    EXPECT_EQ(sounded(), 0u) << "no result play yet";
    FirstResultPlay();
    // A second result play: if it added the handlers again, the single marker below would sound
    // twice.
    FirstResultPlay();
    director->OnTimelineMarkerReceived(sound);
    EXPECT_EQ(sounded(), 1u);
    generic = saved;

    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    auto* models = GameObject::Create("Models")->AddComponent<BattleCharacterController>();
    PlayerState player;
    player.Init(OrvCore::PlayerType::User(), nullptr);
    CharacterModelScript* watcher = models->AddCharacterComponentsRuntime(&player, GameObject::Create("Watcher"), 0);
    watcher->SetLookatTarget(GameObject::Create("Ball")->transform());
    // The watcher must really be looking at something first, or the weight of 0 at the end would
    // prove nothing.
    ASSERT_EQ(watcher->weight, 1);
    director->CurrentTeam = 0;
    // No play is running here. The watch on the hoop is set up by hand for side 0, and that side's
    // attacked detector then reports a score.
    director->UseColliderForScoreMarker();
    courtWorld->GetOpponentScoreDetector(0)->Score();
    EXPECT_EQ(watcher->weight, 0) << "the hoop's score moment clears the look-at";
    director->ForceStop();
}

// A shake marker shakes the live shot: full gain for 0.1 s, then down in a straight line over the
// court's shake duration. A shot without noise does not shake.
TEST_F(CourtMarkers, AShakeMarkerShakesTheLiveShotAndCalmsItLinearly) {
    FirstResultPlay();
    auto* battle = GameObject::Create("BattleCamera");
    battle->AddComponent<Engine::Camera>();
    courtWorld->Brain = Engine::Ref<Engine::CameraDirector>(battle->AddComponent<Engine::CameraDirector>());
    auto* shot = GameObject::Create("GameCam")->AddComponent<Engine::VirtualCamera>();
    shot->noiseFrequency = 1;
    // One frame lets the camera director take the new shot as the live one; the shake acts on the
    // live shot, so this comes before the marker.
    world.Step();
    ASSERT_EQ(courtWorld->Brain->ActiveVirtualCamera(), shot);
    TimelineMarker marker;
    marker.kind = TimelineMarkerKinds::CameraShake;
    director->OnTimelineMarkerReceived(marker);
    EXPECT_EQ(journey.back(), "basketball shake GameCam gain=5");
    struct At {
        float seconds, gain;
    };
    float passed = 0;
    // The gain stays at 5 until 0.1 s and then falls to 0 over 0.5 s. At 0.35 s half of that time
    // is gone, so it is 5 x (1 - 0.25 / 0.5) = 2.5, and at 0.6 s it is 0.
    for (const At& at : {At{0.1f, 5}, At{0.35f, 2.5f}, At{0.6f, 0}}) {
        // The table holds times since the marker, while StepSeconds moves on by a length of time,
        // so only the difference from the previous row is stepped.
        world.StepSeconds(at.seconds - passed);
        passed = at.seconds;
        // The gain falls by 10 per second, about 0.17 in a frame of 1/60 s, so the tolerance of
        // 0.2 allows for a reading that is one frame off.
        EXPECT_NEAR(shot->noiseAmplitude, at.gain, 0.2f) << at.seconds;
    }
    world.StepSeconds(0.5f);
    EXPECT_EQ(shot->noiseAmplitude, 0);

    // Without noise the live shot stays still.
    shot->noiseFrequency = 0;
    journey.clear();
    director->OnTimelineMarkerReceived(marker);
    world.StepSeconds(0.05f);
    EXPECT_EQ(shot->noiseAmplitude, 0);
    EXPECT_EQ(Find("basketball shake "), journey.size());
}

} // namespace

namespace {

// The hoop gives a thrown shot's one score moment: the first of the ball reaching the attacked
// hoop's volume and its detector's judgement; the other then adds nothing.
TEST_F(CourtMarkers, TheFirstOfTheHoopsVolumeAndDetectorIsTheOneScoreMoment) {
    CountScoreMomentsAtTheHoops();
    BallTriggerVolumeDetector* volume = courtWorld->GetOpponentBallTriggerVolumeDetector(0);
    VRNBasketballScoreDetector* detector = courtWorld->GetOpponentScoreDetector(0);
    ASSERT_TRUE(volume && detector);
    // Both orders are run, since either source may be the first to report. The second order uses a
    // miss, which counts as a score moment just as a make does.
    for (bool volumeFirst : {true, false}) {
        moments = 0;
        director->CurrentTeam = 0;
        // A detector judges only once, so without the reset its report in the second round would
        // be lost.
        detector->Reset();
        director->UseColliderForScoreMarker();
        ASSERT_TRUE(volume->triggerEnterCallback) << volumeFirst;
        if (volumeFirst) {
            volume->OnTriggerEnter(nullptr);
            detector->Score();
        } else {
            detector->Disqualify();
            EXPECT_FALSE(volume->triggerEnterCallback) << "the volume's watch is gone with the detector's";
            volume->OnTriggerEnter(nullptr);
        }
        EXPECT_EQ(moments, 1) << volumeFirst;
        // The timeline's own score marker is dropped until the play stops.
        TimelineMarker score;
        score.kind = TimelineMarkerKinds::Score;
        director->OnTimelineMarkerReceived(score);
        EXPECT_EQ(moments, 1) << volumeFirst;
        // The stop ends the hoop's watch and the dropping of timeline score markers, so the next
        // round starts as a new play would.
        director->ForceStop();
    }
}

// The hoop is watched for one play: a play that stops before the ball got there leaves its hoop
// unwatched, and a late report from that hoop, during the next play at the other hoop, is not the
// next play's score moment.
TEST_F(CourtMarkers, AHoopIsWatchedForItsOwnPlayOnly) {
    CountScoreMomentsAtTheHoops();
    BallTriggerVolumeDetector* firstVolume = courtWorld->GetOpponentBallTriggerVolumeDetector(0);
    VRNBasketballScoreDetector* first = courtWorld->GetOpponentScoreDetector(0);
    VRNBasketballScoreDetector* second = courtWorld->GetOpponentScoreDetector(1);
    ASSERT_TRUE(firstVolume && first && second);
    ASSERT_NE(first, second);
    director->CurrentTeam = 0;
    first->Reset();
    director->UseColliderForScoreMarker();
    director->ForceStop();
    EXPECT_FALSE(firstVolume->triggerEnterCallback) << "the stopped play's hoop is not watched";
    director->CurrentTeam = 1;
    second->Reset();
    director->UseColliderForScoreMarker();
    // The reset makes the first detector able to judge again, so its silence below comes from no
    // longer being watched and not from having judged already.
    first->Reset();
    first->Score();
    firstVolume->OnTriggerEnter(nullptr);
    EXPECT_EQ(moments, 0) << "a report from the last play's hoop";
    // Shows that the hoop of the current play was being watched all along, so the 0 above is not
    // simply a watch that never worked.
    second->Score();
    EXPECT_EQ(moments, 1);
    director->ForceStop();
}

// A play's stop gives the ball rig its own size back at once.
TEST_F(CourtMarkers, AStopGivesTheBallRigSizeOne) {
    auto* shooter = GameObject::Create("Balls")->AddComponent<BallShooterController>();
    auto* rig = GameObject::Create("BallRigParent");
    shooter->riggedBall =
        Engine::Ref<VRNBasketballRigged>(GameObject::Create("BallRig", rig->transform())->AddComponent<VRNBasketballRigged>());
    // Only the height is squashed. It is read again right after the interruption, with no frame in
    // between, so the size must be restored by the stop itself.
    rig->transform()->SetLocalScale({1, 0.4f, 1});
    Load({"Shot3"});
    director->PlayResultTL("Shot3", true, false, 0, false, nullptr);
    ASSERT_TRUE(director->activePlayer);
    director->InterruptTimeline();
    EXPECT_FLOAT_EQ(rig->transform()->localScale().y, 1);
}

// Back to the court without a play: the ball shown, the one-on-one rig off, the set-up cameras
// facing the side's hoop and the first of them the game camera.
TEST_F(CourtMarkers, ANavigationReturnsToTheFirstSetUpCameraFacingTheSide) {
    BasketballCourtContent::BuildCourt(director->gameObject());
    world.Step();
    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    courtWorld->Enable1on1Camera(true);
    bool placed = false;
    // The hook stands in for the placement of the players. It has to call done itself, since the
    // navigation's own callback follows from it; doing so at once lets everything below be checked
    // without stepping a frame.
    director->placementHook = [&placed](int, const PlayerState*, const std::function<void()>& done) {
        placed = true;
        done();
    };
    bool called = false;
    journey.clear();
    director->NoPlayNavigationTL(1, [&called] { called = true; });
    EXPECT_TRUE(placed && called);
    EXPECT_EQ(journey.at(Find("basketball camera ")), "basketball camera SetupGameCam_0");
    EXPECT_EQ(courtWorld->VirtualGameCamera.Get(), courtWorld->SetupGameCameras[0].Get());
    EXPECT_FALSE(courtWorld->Virtual1on1CameraParent->gameObject()->activeSelf());
    // A scale of -1 in x on the cameras' common parent mirrors the whole set, so the same three
    // cameras serve both ends of the court.
    EXPECT_EQ(courtWorld->SetupGameCameras[0]->transform()->parent()->localScale().x, -1) << "the opponent's side";
    EXPECT_TRUE(BallShooterController::Instance()->riggedBall->gameObject()->activeSelf());
}

// Back to the court around a given ball carrier: the placement is given that carrier, and the
// court turns to its side.
TEST_F(CourtMarkers, ANavigationAroundABallCarrierPlacesItAndTurnsToItsSide) {
    BasketballCourtContent::BuildCourt(director->gameObject());
    world.Step();
    PlayerState carrier;
    carrier.Init(OrvCore::PlayerType::Opponent(), nullptr);
    int placedTeam = -1;
    const PlayerState* placedAround = nullptr;
    director->placementHook = [&](int team, const PlayerState* around, const std::function<void()>& done) {
        placedTeam = team;
        placedAround = around;
        done();
    };
    // Starts on the user's side, so that the change to 1 below can only come from the carrier,
    // which plays for the opponent.
    director->CurrentTeam = 0;
    director->NoPlayNavigationTL(&carrier, [] {});
    EXPECT_EQ(placedAround, &carrier);
    EXPECT_EQ(placedTeam, 1);
    EXPECT_EQ(director->CurrentTeam, 1);
    EXPECT_EQ(courtWorld->SetupGameCameras[0]->transform()->parent()->localScale().x, -1);
}

// A trigger with a variation row plays the asset for the player's slot; without a slot the error
// is logged and the pick goes without zones; a row with no match plays nothing.
TEST_F(CourtMarkers, ATriggersVariationIsPickedByThePlayersSlot) {
    // The "Clutch2" row gives "Clutch3" for the centre of the mid-range and "Clutch2" for the
    // other two zones, while the "Nothing" row knows the interior only. For a player at mid-range
    // these are a match and a row without a match.
    TableRows::Reload(AnimationVariationDataManager::Instance(), R"([
        {"id": "Clutch2", "v": [
            {"t": "MidRange", "t2": ["CenterMid"], "a": "Clutch3"},
            {"t": "Perimeter", "a": "Clutch2"},
            {"t": "Interior", "a": "Clutch2"}]},
        {"id": "Nothing", "v": [{"t": "Interior", "a": "Clutch2"}]}])");
    Load({"Clutch2", "Clutch3"});
    PlayerState player;
    player.Init(OrvCore::PlayerType::User(), nullptr);
    std::optional<std::pair<std::string, std::string>> slot = std::pair<std::string, std::string>{"MidRange", "CenterMid"};
    // The hook reads the local slot by reference, so emptying it later in the test changes the
    // answer without setting a new hook.
    director->slotZonesOf = [&slot](const PlayerState*) { return slot; };
    director->CurrentTeam = 0;
    EXPECT_EQ(director->ResultPackageName(&player, "Clutch2", true), "Clutch3");
    EXPECT_EQ(director->ResultPackageName(&player, "Shot3", true), "Shot3") << "no row: the trigger itself";
    EXPECT_EQ(director->ResultPackageName(&player, "Nothing", true), "") << "no match for the slot";
    // The play call takes only the trigger's name, so the player whose slot decides the variation
    // has to be given beforehand.
    director->SetResultCast(&player, false, false, CinemaTLController::ResultTLType::other, nullptr);
    director->PlayResultTL("Clutch2", true, false, 0, false, nullptr);
    // The log names both the trigger asked for, Clutch2, and the variant that played, which comes
    // from the package Clutch3.
    EXPECT_EQ(journey.at(Find("basketball play ")), "basketball play Clutch2 Clutch3_Suc_Off_v0 success=1 side=user");
    director->InterruptTimeline();
    bool called = false;
    director->PlayResultTL("Nothing", true, false, 0, false, [&called] { called = true; });
    EXPECT_TRUE(called) << "nothing to play calls back at once";
    // By a move row: its own trigger, no tie, camera variant 0.
    AbilityData move;
    const Engine::Json::Value cells = Engine::Json::Parse(R"({"ID": "Move_Clutch", "a1": "Clutch2"})");
    move.Populate(&cells.as_object());
    const auto nameOf = [](const Engine::TimelineDirector* p) { return p ? p->gameObject()->name : std::string(); };
    EXPECT_EQ(nameOf(director->GetResultPkg(&player, &move, true, true)), "Clutch3_Suc_Off_v0");
    EXPECT_EQ(nameOf(director->GetResultPkg(&player, &move, false, false)), "Clutch2_Fail_Off_v0")
        << "without the hot-spot variation the row's first asset";
    // The cast chooses the overload that takes a move row, which a bare nullptr would not settle.
    // Without a row there is nothing to play, and the result is null.
    EXPECT_EQ(director->GetResultPkg(&player, static_cast<const AbilityData*>(nullptr), true, true), nullptr);
    slot.reset();
    Engine::LogCapture log;
    director->ResultPackageName(&player, "Clutch2", true);
    // The doubled space in the message is where the player's name would be; this player was set up
    // without any data.
    EXPECT_TRUE(log.Contains("DATA ERROR: formation slot for player  is not set, so the animation variation may not be correct."));
    // The rows were loaded into the manager's single instance, so they are dropped here, or later
    // tests would pick by them.
    AnimationVariationDataManager::Instance().Unload();
}

} // namespace
