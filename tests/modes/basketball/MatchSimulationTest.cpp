// A basketball match run by its rules alone: simulated periods and their scores, the period's
// end and overtime, the end report, the possession split, match moments and the teams' period
// scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/effects/StatusEffectInfo.h"
#include "battle/ui/BattleAudioController.h"
#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/model/QFOpponentData.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballBall.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "characters/visuals/costume/CostumeControllerBattle.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "characters/visuals/costume/CostumeODBManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/SceneFlowManager.h"
#include "core/data/TableInstance.h"
#include "engine/components/AudioMixer.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "modes/basketball/court/BasketballCourtContent.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "modes/basketball/court/CrowdController.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/match/BasketballMode.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "modes/basketball/match/BattleGameVRNSimulation.h"
#include "session/PlayerInfoScript.h"
#include "support/TableRows.h"
#include "campaign/tables/LeagueDataManager.h"
#include "teams/AIvsAISettings.h"
#include "teams/BattlePauseController.h"
#include "teams/court/SportsCharacterData.h"
#include "teams/court/SportsCharacterItem.h"
#include "tutorial/TutorialController.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Set = PrototypeParamsDataManager::ParamSet;
using OrvCore::PlayerType;

// Holds what the end report delivered. The defaults mark "nothing reported yet": -1 is not a star
// count the match gives, so a test that reads stars without a report fails instead of passing by
// luck.
struct Report {
    bool reported = false;
    bool win = false;
    int stars = -1;
    int user = 0;
    int opponent = 0;
};

// Fixture that runs a match with no court, HUD or controllers unless a test builds them. A test
// adjusts the parameter set, calls Play or sets the match's state by hand, then reads three
// records: the match object, the end report and the logged lines.
class Match : public CharacterTest::CharacterTables {
protected:
    // The order matters. The base prepares the tables first, then the sports types are registered,
    // and the rows are loaded after that, so Baller is made as sports data and later items as
    // sports items.
    void SetUp() override {
        CharacterTables::SetUp();
        CharacterDataManager::Instance().SetTypeToInstantiate<SportsCharacterData>();
        CharacterItem::SetTypeToInstantiate<SportsCharacterItem>();
        LoadCharacters(R"([{"ID": "Baller", "e8": "G", "ovr_mn": 60, "ovr_mx": 80}])");
        // An all-simulated set: one key moment past the last period.
        set.UseSinglePossessionGamePlay = true;
        set.KeyMomentsToPlay = {{9999, 24, true}};
        // With UseSinglePossessionGamePlay off, this is the tail of a 720-second period left for
        // play: 720 - 120 = 600 seconds are simulated and 120 stay on the clock.
        set.GameClockTotalSeconds = 120;
        set.OvertimeClockTotalSeconds = 90;
        // User rate first, then opponent. A 720-second period gives .040 * 720 = 28.8, so 29, and
        // .035 * 720 = 25.2, so 25. Rounding is done per period, not on the match total.
        set.PointsPerSecond = {.040f, .035f};
        // The match works from this very object by pointer, so tests may change fields of the set
        // after SetUp and still affect the next match. The same pointer is why TearDown has to
        // take it back before the fixture dies.
        BattleGameVRN::UseParamSet(&set);
        // The hook is static and captures this fixture, so it outlives a single match object:
        // matches recreated inside a loop report through it too.
        BattleGameVRN::ReportEndForTests = [this](bool win, int stars, int user, int opponent) {
            report = {true, win, stars, user, opponent};
        };
        // Collects the journey lines as they are logged. Most assertions read the match through
        // these lines, so their exact wording is part of what is tested.
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { lines.push_back(line); });
        // The fixture keeps a plain pointer and does not own the match. Tests that destroy the
        // object must assign a new one before using it again.
        game = Engine::GameObject::Create("Match")->AddComponent<BattleGameVRN>();
    }
    // Undoes the static state set by SetUp: the subscription and the hook capture this fixture and
    // the parameter pointer aims into it, so leaving one behind would dangle in the next test. The
    // base is torn down last, after the instantiated types are back to their defaults.
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        BattleGameVRN::UseParamSet(nullptr);
        BattleGameVRN::ReportEndForTests = nullptr;
        CharacterItem::ResetTypeToInstantiate();
        CharacterDataManager::Instance().SetTypeToInstantiate<CharacterData>();
        CharacterTables::TearDown();
    }
    // Builds both teams from fresh Baller items, so no character object is shared between slots or
    // sides. Sizes may differ or be 0, which tests of defenders and short teams rely on. Calling
    // it again replaces the earlier teams.
    void MakeTeams(int userPlayers = 5, int opponentPlayers = 5, const CharacterCategoryData* userTeam = nullptr,
                   const CharacterCategoryData* opponentTeam = nullptr) {
        const auto characters = [](int n) {
            std::vector<std::shared_ptr<CharacterItem>> list;
            for (int i = 0; i < n; ++i) {
                auto character = CharacterItem::Create();
                character->Populate(std::string("Baller"), 1);
                list.push_back(character);
            }
            return list;
        };
        game->Teams[0] = std::make_unique<BattleGameVRN::TeamInfo>("Me", userTeam, PlayerType::User(),
                                                                   characters(userPlayers), nullptr, nullptr);
        game->Teams[1] = std::make_unique<BattleGameVRN::TeamInfo>("Them", opponentTeam, PlayerType::Opponent(),
                                                                   characters(opponentPlayers), nullptr, nullptr);
    }
    // Runs the match from its first period to its end (or its first played turn), with teams of
    // five unless the test made its own.
    void Play() {
        // Teams made by the test are kept. A recreated match has none, so it gets a new pair of
        // fives here.
        if (!game->Teams[0]) {
            MakeTeams();
        }
        game->SetGameState(BattleGameVRN::GameState::RunSimulation, true);
        // Stops at the first report, or after 10 frames for a match that waits on a played turn. A
        // report left over from an earlier run would end the loop before its first frame, which is
        // why loops reset it before calling Play.
        for (int frame = 0; frame < 10 && !report.reported; ++frame) {
            world.Step();
        }
    }
    // Returns, in logged order, the lines that start with the prefix; text found further in does
    // not count. End the prefix with a space where a longer word could otherwise match as well.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& line : lines) {
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }

    Set set;
    BattleGameVRN* game = nullptr;
    Report report;
    std::vector<std::string> lines;
    Engine::SubscriptionToken token;
};

// Running totals are multiples of the rounded period scores: 4 * 29 = 116 and 4 * 25 = 100.
// Rounding the whole match once would give 2880 * .040 = 115.2, so 115, and the test would notice.
TEST_F(Match, AnAllSimulatedWinScoresEachPeriodFromTheRates) {
    Play();
    EXPECT_EQ(With("basketball score"),
              (std::vector<std::string>{"basketball score 29-25 period 1", "basketball score 58-50 period 2",
                                        "basketball score 87-75 period 3", "basketball score 116-100 period 4"}));
    EXPECT_EQ(With("basketball period").size(), 4u);
    // The stretch covers the full 720 seconds of the period, which shows that nothing was left to
    // play.
    EXPECT_EQ(With("basketball sim 1 720s").size(), 1u);
    EXPECT_EQ(With("basketball result"), std::vector<std::string>{"basketball result win 116-100 played=0"});
    EXPECT_EQ(With("board basketball end"), std::vector<std::string>{"board basketball end win score=116 stars=3"});
    EXPECT_TRUE(report.reported);
    EXPECT_TRUE(report.win);
    EXPECT_EQ(report.stars, 3);
    // The array has one entry for each of the four regular periods and a fifth for overtime, which
    // stays 0 in a match decided after period four.
    EXPECT_EQ(game->Teams[0]->ScoresPerGamePeriod, (std::array<int, 5>{29, 29, 29, 29, 0}));
    // Sums what the players were credited with. The team score and the players' points are kept
    // separately, so they could drift apart without this check.
    int earned = 0;
    for (const auto& player : game->Teams[0]->Players) {
        earned += player->PointsEarned;
    }
    EXPECT_EQ(earned, 116) << "every simulated point has its scorer";
}

TEST_F(Match, TheHomeCrowdCheersAWinWithItsVictorySoundAndBoosAnAwayWinInSilence) {
    for (const bool home : {true, false}) {
        SCOPED_TRACE(home ? "at home" : "away");
        auto* crowd = Engine::GameObject::Create("Crowd")->AddComponent<CrowdController>();
        auto victory = std::make_shared<Engine::AudioClip>();
        victory->name = "Crowd_Victory";
        game->crowdVictorySound = victory;
        // HomeTeam points at one of the shared PlayerType objects. The user wins both runs at the
        // default rates, so the home side alone decides between cheer and boo.
        game->HomeTeam = home ? &PlayerType::User() : &PlayerType::Opponent();
        // The play count is global to the sound player, so it is cleared for each run; otherwise
        // the away run would still see the victory sound of the home run.
        OrvCore::OrvSoundPlayer::ResetCounts();
        lines.clear();
        report = {};
        Play();
        EXPECT_TRUE(report.win);
        EXPECT_EQ(With("basketball crowd "), std::vector<std::string>{home ? "basketball crowd Cheer" : "basketball crowd Boo"});
        EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount(), home ? 1 : 0);
        if (home) {
            EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), "Crowd_Victory");
        }
        // Crowd and match are both replaced between runs. A finished match keeps its teams and
        // scores, and a second crowd beside the first could answer as well.
        Engine::Object::DestroyImmediate(crowd->gameObject());
        Engine::Object::DestroyImmediate(game->gameObject());
        game = Engine::GameObject::Create("Match")->AddComponent<BattleGameVRN>();
    }
}

// Every end makes its own view from the HUD's template: a later end neither repaints an earlier
// view nor adds its listeners to it, and the template itself stays as built.
TEST_F(Match, EachEndMakesItsOwnEndViewFromTheHudsTemplate) {
    // The HUD is built once and outlives both matches, so the two end views gather under the same
    // overlay root and can be compared.
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    world.Step();
    ASSERT_TRUE(hud->GameEndPrefab && hud->GameOverlayRoot);
    // Collects the end views among the overlay's direct children, in child order, skipping
    // children of other kinds. That order lets the checks below pair view i with end i.
    const auto views = [&] {
        std::vector<BattleHudGameEndView*> found;
        for (int i = 0; i < hud->GameOverlayRoot->childCount(); ++i) {
            if (auto* view =
                    hud->GameOverlayRoot->GetChild(i)->gameObject()->GetComponent<BattleHudGameEndView>()) {
                found.push_back(view);
            }
        }
        return found;
    };
    const struct {
        float userRate;
        const char* title;
    } ends[] = {{.040f, "VICTORY"}, {.030f, "DEFEAT"}};
    for (const auto& end : ends) {
        // Against the opponent's 100 points, .040 gives 116 and a win, while .030 gives 21.6 per
        // period, so 22, which makes 88 and a defeat.
        set.PointsPerSecond = {end.userRate, .035f};
        report = {};
        Play();
        ASSERT_TRUE(report.reported) << end.title;
        world.Step();
        // Destroying the match leaves its end view in place, because the view hangs under the HUD
        // and not under the match.
        Engine::Object::DestroyImmediate(game->gameObject());
        game = Engine::GameObject::Create("Match")->AddComponent<BattleGameVRN>();
    }
    // The views are read after both ends have happened. Checking the first view right after its
    // own match would miss a second end that repaints it.
    const std::vector<BattleHudGameEndView*> made = views();
    ASSERT_EQ(made.size(), 2u);
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(ends[i].title);
        EXPECT_TRUE(made[i]->gameObject()->activeSelf());
        EXPECT_EQ(made[i]->titleText->text(), ends[i].title) << "each view keeps its own end";
        ASSERT_TRUE(made[i]->continueButton);
        EXPECT_TRUE(made[i]->continueButton->transform()->IsChildOf(made[i]->transform()));
        // A copied button whose click still aimed at the template would look right but do nothing
        // for this view, so the target must be the copy itself.
        EXPECT_EQ(made[i]->continueButton->onClick.GetPersistentTarget(0), made[i]) << "the copy's button";
        EXPECT_EQ(made[i]->OnContinue.Count(), 1u) << "one way out per view";
    }
    // The template is checked last: inactive and without a title, although two ends have been
    // shown from copies of it.
    EXPECT_FALSE(hud->GameEndPrefab->activeSelf());
    EXPECT_EQ(hud->GameEndPrefab->GetComponent<BattleHudGameEndView>()->titleText->text(), "");
    Engine::Object::DestroyImmediate(hud->gameObject());
}

// The end view shows each team's logo from its row on its tile; a win also puts the winner's logo
// behind the scores, while a defeat takes that logo's holder away and leaves the view up.
TEST_F(Match, TheEndViewShowsEachTeamsLogoAndAWinTheWinnersBehindTheScores) {
    const Engine::Json::Value rows = Engine::Json::Parse(
        R"([{"ID": "Team_Home", "LinkCategory": "Team", "LogoTexture": "UI/TeamLogos/Team_Home"},
            {"ID": "Team_Away", "LinkCategory": "Team", "LogoTexture": "UI/TeamLogos/Team_Away"}])");
    CharacterCategoryData home;
    CharacterCategoryData away;
    home.Populate(&rows.as_array()[0].as_object());
    away.Populate(&rows.as_array()[1].as_object());
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    world.Step();
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    const struct {
        float userRate;
        bool win;
    } ends[] = {{.040f, true}, {.030f, false}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.win ? "win" : "defeat");
        set.PointsPerSecond = {end.userRate, .035f};
        report = {};
        // The teams are made here because Play would otherwise build them without category rows,
        // and then there would be no logo to load.
        MakeTeams(5, 5, &home, &away);
        Play();
        ASSERT_TRUE(report.reported);
        ASSERT_GE(hud->GameOverlayRoot->childCount(), 1);
        // The view of the first end is still under the root in the second run, so the newest view
        // is the last child, not the first.
        auto* view = hud->GameOverlayRoot->GetChild(hud->GameOverlayRoot->childCount() - 1)
                         ->gameObject()
                         ->GetComponent<BattleHudGameEndView>();
        ASSERT_TRUE(view && view->PlayerTile.TeamLogo && view->OpponentTile.TeamLogo && view->img_TransitionLogo);
        // The question is whether a load of this texture was requested for this very image, so the
        // test needs no real logo file and also catches logos put on the wrong tile.
        EXPECT_TRUE(resources->IsODLLoading("UI/TeamLogos/Team_Home", view->PlayerTile.TeamLogo.Get()));
        EXPECT_TRUE(resources->IsODLLoading("UI/TeamLogos/Team_Away", view->OpponentTile.TeamLogo.Get()));
        EXPECT_EQ(resources->IsODLLoading("UI/TeamLogos/Team_Home", view->img_TransitionLogo.Get()), end.win);
        // The switch is on the image's parent, so a defeat hides the holder with everything in it.
        // The next check makes sure that the holder is not the view or something above it.
        EXPECT_EQ(view->img_TransitionLogo->transform()->parent()->gameObject()->activeSelf(), end.win);
        EXPECT_TRUE(view->gameObject()->activeInHierarchy());
        Engine::Object::DestroyImmediate(game->gameObject());
        game = Engine::GameObject::Create("Match")->AddComponent<BattleGameVRN>();
    }
    Engine::Object::DestroyImmediate(hud->gameObject());
}

// A played win ends on the victory scene: its fade-out shows the end view and reports, once, and
// the match stops listening to the director there. A match that goes while the scene plays (a
// forfeit meanwhile) leaves the scene's fade-out and end to nobody.
TEST_F(Match, TheVictoryScenesFadeOutEndsTheMatchOnceAndAMatchGoneMeanwhileHearsNothing) {
    // The court's templates are registered before the director is created and asked to load its
    // result packages.
    BasketballCourtContent::RegisterTemplates();
    auto* director = Engine::GameObject::Create("BattleCourt")->AddComponent<CinemaTLController>();
    // Only victory packages are filled in; the lists before and after them stay empty. At 90-80
    // the match picks the normal scene, Victory_N, rather than the high-energy one.
    director->LoadResultPackages(
        {}, {{CinemaTLController::VictoryNormal, "Victory_N"}, {CinemaTLController::VictoryHighEnergy, "Victory_HE"}},
        {});
    // The count is taken before the match subscribes, so comparing with it later shows whether the
    // match removed exactly what it added, whatever else listens to the director.
    const std::size_t listeners = director->onTLMarkerReceived.Count();
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "the match goes during the scene" : "the scene plays out");
        lines.clear();
        report = {};
        MakeTeams();
        game->SetScore(PlayerType::User(), 90);
        game->SetScore(PlayerType::Opponent(), 80);
        // Sets up the end of a played match by hand: period four, an empty clock and a turn played
        // in this same period. With LastGamePeriodActivePlay at another period, the end would
        // count as simulated.
        game->GamePeriod = BattleGameVRN::GAME_PERIOD_COUNT;
        game->GameSecondsRemaining = 0;
        game->LastGamePeriodActivePlay = BattleGameVRN::GAME_PERIOD_COUNT;
        director->CurrentTeam = 1; // the opponent had the last possession
        // The call reports that the period ended although the match's end is still waiting on the
        // scene; the result appears later, when the director sends its fade-out marker.
        ASSERT_TRUE(game->TryEndGamePeriod());
        ASSERT_EQ(With("basketball play Victory_N ").size(), 1u);
        EXPECT_EQ(director->CurrentTeam, 0) << "the scene is the user's side's, not the last possession's";
        EXPECT_TRUE(With("board basketball end").empty()) << "not before the fade-out";
        if (gone) {
            Engine::Object::DestroyImmediate(game->gameObject());
            // Cleared so that the clean-up at the end of the loop does not destroy the match a
            // second time through a dangling pointer.
            game = nullptr;
        }
        // 2.6 seconds carry the scene past its fade-out marker but not past its end; the further
        // second below finishes it. Checking at both points separates the marker's effect from
        // that of the scene's end.
        world.StepSeconds(2.6f);
        ASSERT_EQ(With("basketball marker fadeout Victory_N").size(), 1u);
        EXPECT_EQ(With("board basketball end").size(), gone ? 0u : 1u);
        // Holds in both runs: a match that heard its marker has unsubscribed, and a destroyed one
        // has left no listener behind that would call into freed memory.
        EXPECT_EQ(director->onTLMarkerReceived.Count(), listeners) << "the match listens no longer";
        world.StepSeconds(1.0f);
        EXPECT_TRUE(director->activeTL.empty()) << "the scene is over";
        EXPECT_EQ(With("board basketball end").size(), gone ? 0u : 1u) << "the scene's end shows nothing more";
        EXPECT_EQ(report.reported, !gone);
        if (game) {
            Engine::Object::DestroyImmediate(game->gameObject());
        }
        game = Engine::GameObject::Create("Match")->AddComponent<BattleGameVRN>();
    }
}

// The rating is always full: the end type, not the stars, tells the server a loss or a tie.
TEST_F(Match, ALossOrATieIsReportedAsALossWithFullStars) {
    // The loss is 4 * 22 = 88 against 4 * 25 = 100. The tie is 100-100 after four periods, and the
    // 300 simulated seconds of overtime add 10.5, rounded to 10, to each side, hence 110-110.
    const struct {
        float userRate;
        const char* result;
        const char* end;
    } cases[] = {
        {.030f, "basketball result lose 88-100 played=0", "board basketball end lose score=88 stars=3"},
        {.035f, "basketball result lose 110-110 played=0", "board basketball end lose score=110 stars=3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        set.PointsPerSecond = {c.userRate, .035f};
        lines.clear();
        report = {};
        Play();
        EXPECT_EQ(With("basketball result"), std::vector<std::string>{c.result});
        EXPECT_EQ(With("board basketball end"), std::vector<std::string>{c.end});
        EXPECT_TRUE(report.reported);
        EXPECT_FALSE(report.win);
        EXPECT_EQ(report.stars, 3);
        Engine::Object::DestroyImmediate(game->gameObject());
        game = Engine::GameObject::Create("Match")->AddComponent<BattleGameVRN>();
    }
}

// The three user rates give a win (116-100), a loss (88-100) and a tie (110-110), so clearing the
// court is checked for each way a match can end.
TEST_F(Match, TheEndViewComesOverACourtWithoutBallOrPlayers) {
    for (const float userRate : {.040f, .030f, .035f}) {
        SCOPED_TRACE(userRate);
        auto* court = Engine::GameObject::Create("BattleCourt");
        court->AddComponent<CinemaTLController>();
        auto* characters = court->AddComponent<BattleCharacterController>();
        auto* shooter = court->AddComponent<BallShooterController>();
        auto* ball = Engine::GameObject::Create("BallRig")->AddComponent<VRNBasketballRigged>();
        // The ball is found through the shooter's reference, not as a child of the court. It is
        // therefore also destroyed on its own below, since removing the court does not take it
        // along.
        shooter->riggedBall = Engine::Ref<VRNBasketballRigged>(ball);
        std::vector<Engine::GameObject*> models;
        for (int side : {0, 1}) {
            auto* model = Engine::GameObject::Create("Model")->AddComponent<CharacterModelScript>();
            // One model is registered per side, so a clearing that handled just the user's side
            // would fail.
            characters->sideModels[side].emplace_back(model);
            models.push_back(model->gameObject());
        }
        set.PointsPerSecond = {userRate, .035f};
        report = {};
        Play();
        ASSERT_TRUE(report.reported);
        EXPECT_FALSE(ball->gameObject()->activeSelf());
        for (Engine::GameObject* model : models) {
            EXPECT_FALSE(model->activeSelf());
        }
        Engine::Object::DestroyImmediate(ball->gameObject());
        Engine::Object::DestroyImmediate(court);
        Engine::Object::DestroyImmediate(game->gameObject());
        game = Engine::GameObject::Create("Match")->AddComponent<BattleGameVRN>();
    }
}

// One overtime is simulated and the match stops there even though it is still level. Equal rates
// would tie again in each further overtime, so a simulated match could otherwise go on forever.
TEST_F(Match, ATieAfterAWhollySimulatedOvertimeEndsTheMatch) {
    set.PointsPerSecond = {.035f, .035f};
    Play();
    EXPECT_EQ(With("basketball period 5 start 300").size(), 1u);
    EXPECT_TRUE(With("basketball period 6").empty());
    EXPECT_EQ(With("basketball result"), std::vector<std::string>{"basketball result lose 110-110 played=0"});
    // .035 * 300 = 10.5, and halves round to even, so the overtime entry is 10 and not 11.
    EXPECT_EQ(game->Teams[0]->ScoresPerGamePeriod[4], 10);
    EXPECT_EQ(report.stars, 3) << "the server, not the stars, reads the tie as a loss";
}

TEST_F(Match, WithoutOvertimeATieEndsAfterPeriodFour) {
    set.PointsPerSecond = {.035f, .035f};
    // Zero overtime seconds switch overtime off altogether: the tie stays at 4 * 25 = 100 each and
    // no fifth period starts.
    set.OvertimeClockTotalSeconds = 0;
    Play();
    EXPECT_TRUE(With("basketball period 5").empty());
    EXPECT_EQ(With("basketball result"), std::vector<std::string>{"basketball result lose 100-100 played=0"});
}

// The clock must land on the exact value, because a period ends on an empty clock. Taking 720 / 7
// off seven times can leave a tiny remainder in float, and such a remainder would keep the period
// open.
TEST_F(Match, AStretchLeavesExactlyItsStartLessItsLength) {
    MakeTeams();
    // The first stretch empties the clock, 720 - 720 = 0; the second leaves 720 - 696 = 24
    // seconds. Counts from 1 to 40 cover divisions that float cannot represent exactly.
    for (const auto& [start, length] : {std::pair{720.0f, 720.0f}, std::pair{720.0f, 696.0f}}) {
        for (int count = 1; count <= 40; ++count) {
            BattleGameVRNSimulation::Results results;
            results.gamePeriod = 1;
            results.startingGameTime = start;
            results.simTime = length;
            for (int i = 0; i < count; ++i) {
                BattleGameVRNSimulation::Possession possession;
                possession.team = i % 2 ? &PlayerType::Opponent() : &PlayerType::User();
                possession.seconds = length / float(count);
                results.possessions.push_back(possession);
            }
            game->SyncGameWithSimulationResults(results);
            // The comparison is deliberately exact and not EXPECT_FLOAT_EQ, since a nearly empty
            // clock is the very error looked for.
            EXPECT_EQ(game->GameSecondsRemaining, start - length) << count << " possessions";
        }
    }
    // The test gives these 34 possessions no team and no seconds, so the clock can reach 0 only
    // from the stretch's start and length. An empty clock then has to count as a finished period.
    game->SyncGameWithSimulationResults([] {
        BattleGameVRNSimulation::Results r;
        r.gamePeriod = 1;
        r.startingGameTime = 720;
        r.simTime = 720;
        r.possessions.resize(34);
        return r;
    }());
    EXPECT_TRUE(game->ShouldEndGamePeriod());
}

// Periods one to three are simulated whole, since the list names only period four. There the first
// 600 seconds are simulated and play stops with 120 on the clock, without an end report.
TEST_F(Match, OnlyTheLastSecondsOfPeriodFourArePlayed) {
    set.UseSinglePossessionGamePlay = false;
    set.GamePeriodsToPlay = {4};
    // With equal bounds the starting score cannot vary, so both teams must reach the played part
    // with exactly 80 instead of a total from the rates.
    set.CommonStartingScoreMin = set.CommonStartingScoreMax = 80;
    set.UseSimScoreFromOVR = false;
    Play();
    EXPECT_EQ(game->GamePeriod, 4);
    EXPECT_EQ(game->GameSecondsRemaining, 120);
    // The first played turn of the period begins (announced once, for period 4 only) and waits
    // for a board, which this match has none of.
    EXPECT_EQ(game->GetCurrentGameState(), BattleGameVRN::GameState::PassiveAbilityTurnStart);
    EXPECT_EQ(With("basketball turn 1 offense ").size(), 1u);
    EXPECT_EQ(game->LastGamePeriodActivePlay, 4);
    EXPECT_TRUE(With("basketball result").empty());
    EXPECT_EQ(With("basketball sim 4 600s").size(), 1u);
    // The plan gives the last period what the earlier ones left of each total.
    EXPECT_EQ(game->GetScore(PlayerType::User()), 80);
    EXPECT_EQ(game->GetScore(PlayerType::Opponent()), 80);
}

// An empty GamePeriodsToPlay means no restriction, so play already stops in period one, with 600
// seconds simulated and 120 left.
TEST_F(Match, EveryPeriodPlaysItsLastSecondsWithoutAList) {
    set.UseSinglePossessionGamePlay = false;
    Play();
    EXPECT_EQ(game->GamePeriod, 1);
    EXPECT_EQ(game->GameSecondsRemaining, 120);
    EXPECT_EQ(With("basketball sim 1 600s").size(), 1u);
}

// Walks through the choice made when the clock is out. Before period four another period follows
// whatever the score. From period four on a lead ends the match, while a tie continues only with
// overtime switched on and, once in overtime, only if that overtime had a played turn.
TEST_F(Match, PeriodEndsAndOvertime) {
    MakeTeams();
    struct Case {
        int period;
        int user, opponent;
        int overtime;
        bool played; // a turn was played in the period
        bool next;   // another period follows (else the match ends)
    };
    const Case cases[] = {{2, 10, 20, 90, false, true},  {4, 99, 99, 90, false, true}, {4, 99, 98, 90, false, false},
                          {4, 99, 99, 0, false, false},  {5, 99, 99, 90, true, true},  {5, 99, 99, 90, false, false},
                          {6, 101, 99, 90, true, false}};
    for (const Case& c : cases) {
        set.OvertimeClockTotalSeconds = c.overtime;
        game->GamePeriod = c.period;
        // -1 matches no period and so stands for "no turn played". It separates the two
        // period-five ties: the played one goes on to another overtime, the simulated one ends the
        // match.
        game->LastGamePeriodActivePlay = c.played ? c.period : -1;
        game->GameSecondsRemaining = 0;
        // Score is written directly, so the per-period entries are not booked; this test needs
        // just the totals.
        game->Teams[0]->Score = c.user;
        game->Teams[1]->Score = c.opponent;
        // The state is put back to Idle so that RunSimulation seen afterwards can only come from
        // this call and not from the case before.
        game->SetGameState(BattleGameVRN::GameState::Idle);
        report = {};
        EXPECT_TRUE(game->TryEndGamePeriod());
        EXPECT_EQ(game->GetCurrentGameState() == BattleGameVRN::GameState::RunSimulation, c.next) << c.period;
        // Read without stepping a frame: with no court director there is no victory scene to wait
        // for, so even the played win in period six reports within the call.
        EXPECT_EQ(report.reported, !c.next) << c.period;
    }
    // Half a second left is enough to keep the period open, even in overtime with a side ahead.
    game->GameSecondsRemaining = 0.5f;
    EXPECT_FALSE(game->TryEndGamePeriod());
    // With a game clock of 0 the match is played to WinningScore instead of time: 20 points do not
    // end it, 21 do.
    set.GameClockTotalSeconds = 0;
    set.WinningScore = 21;
    game->currentTeam = &PlayerType::User();
    game->Teams[0]->Score = 20;
    EXPECT_FALSE(game->ShouldEndGamePeriod());
    game->Teams[0]->Score = 21;
    EXPECT_TRUE(game->ShouldEndGamePeriod());
}

// The side with the ball and the score gap choose the moment. Outside the last phase a cooldown
// above 0 suppresses it and a shown moment sets the cooldown to 2; in the last phase the moment
// appears regardless. A call that does not set the cooldown lowers it by one, not below 0.
TEST_F(Match, MatchMoments) {
    MakeTeams();
    using M = BattleGameVRN::MatchMoment;
    struct Case {
        bool userBall;
        int user, opponent;
        float seconds;
        int cooldown;
        M moment;
        int cooldownAfter;
    };
    const Case cases[] = {
        {true, 88, 89, 100, 0, M::playerCouldTakeLead, 2},
        {true, 88, 89, 100, 1, M::none, 0},
        {true, 88, 89, 10, 2, M::playerCouldWinGame, 1},
        {false, 90, 88, 10, 0, M::opponentCouldTieGame, 0},
        {false, 90, 89, 100, 0, M::opponentCouldTakeLead, 2},
        {false, 88, 88, 100, 0, M::none, 0}, // a tied opponent does not take the lead: kept as the rules say
        {true, 80, 88, 20, 0, M::lastPlay, 0},
        {true, 86, 88, 20, 0, M::playerCouldTieGame, 0},
    };
    for (const Case& c : cases) {
        // currentTeam is the side in possession, so it decides whether a player or an opponent
        // moment is possible.
        game->currentTeam = c.userBall ? &PlayerType::User() : &PlayerType::Opponent();
        game->Teams[0]->Score = c.user;
        game->Teams[1]->Score = c.opponent;
        game->GameSecondsRemaining = c.seconds;
        // The flag is set by hand because SetMatchMoment is called directly here, without the turn
        // flow; 24 seconds still count as the last phase.
        game->IsLastPhase = c.seconds <= 24;
        game->CurrentMatchMomentCooldown = c.cooldown;
        game->SetMatchMoment();
        EXPECT_EQ(game->CurrentMatchMoment, c.moment) << c.user << "-" << c.opponent << " at " << c.seconds;
        EXPECT_EQ(game->CurrentMatchMomentCooldown, c.cooldownAfter) << c.user << "-" << c.opponent;
    }
}

// SetScore takes the new total and books just the rise to the given period: 0 to 10 books 10 in
// period one, the fall to 7 books nothing but lowers the total, and 7 to 10 then books 3 in period
// two.
TEST_F(Match, PeriodScoresAndTheFocusedTeammate) {
    MakeTeams(5, 3);
    BattleGameVRN::TeamInfo& team = *game->Teams[0];
    team.SetScore(10, 1);
    team.SetScore(7, 1);
    EXPECT_EQ(team.ScoresPerGamePeriod[0], 10) << "a fall books nothing";
    team.SetScore(10, 2);
    EXPECT_EQ(team.ScoresPerGamePeriod[1], 3);
    // Period six has no entry of its own, so the 4 points go to index 4, the last one, and the
    // total becomes 10 + 4 = 14.
    team.AddScore(4, 6);
    EXPECT_EQ(team.ScoresPerGamePeriod[4], 4) << "every overtime shares the last entry";
    EXPECT_EQ(team.Score, 14);
    // Player 4 faces a team of three, and the index is held at its last player, 2. Wrapping around
    // would give 4 % 3 = 1 instead.
    EXPECT_EQ(game->GetCurrentTarget(game->GetTeammate(0, 4)), game->GetTeammate(1, 2));
    // Without a layout the slots shoot in order, the turn order moving on each time.
    for (int turn = 0; turn < 6; ++turn) {
        // Asking for the focused player is not a plain read: each call moves the turn order on, so
        // the sixth call (turn 5) is back at player 0.
        EXPECT_EQ(game->GetFocusedTeammatesForPhase(PlayerType::User(), true), game->GetTeammate(0, turn % 5));
    }
    // After the loop the focus rests on player 0, and the other side's focused player is simply
    // the one defending him.
    EXPECT_EQ(game->GetFocusedTeammate(1), game->GetCurrentTarget(game->GetTeammate(0, 0)));
}

// Late in the last period a team three down whose shooter stands on a two-point slot shoots from
// the next three-point slot in cyclic order (players without a slot are passed over); the turn
// order moves on by one either way.
TEST_F(Match, LateInTheLastPeriodThreeDownTheShotMovesToAThreePointSlot) {
    MakeTeams(3, 3);
    FormationSlotData two;
    two.t = "2";
    FormationSlotData three;
    three.t = "3";
    // Player 0 gets the two-point slot and player 2 the three-point slot; player 1 stays without
    // one, so the search from 0 has to step over him to reach 2.
    game->Teams[0]->Players[0]->formationSlot = &two;
    game->Teams[0]->Players[2]->formationSlot = &three;
    struct Case {
        int period;
        float seconds;
        int user, opponent;
        int shooter;
    };
    // The first two cases switch: overtime counts as a last period, and 24 seconds are still late.
    // Each of the others misses one condition: two down, four down, period three, or 25 seconds
    // left.
    for (const Case c : {Case{4, 20, 90, 93, 2}, Case{5, 24, 90, 93, 2}, Case{4, 20, 90, 92, 0}, Case{4, 20, 90, 94, 0},
                         Case{3, 20, 90, 93, 0}, Case{4, 25, 90, 93, 0}}) {
        SCOPED_TRACE("period " + std::to_string(c.period) + ", " + std::to_string(c.seconds) + " s, " +
                     std::to_string(c.user) + "-" + std::to_string(c.opponent));
        game->GamePeriod = c.period;
        game->GameSecondsRemaining = c.seconds;
        game->Teams[0]->Score = c.user;
        game->Teams[1]->Score = c.opponent;
        // The call below moves the turn order on, so it is put back for each case; otherwise the
        // next case would not start from the shooter on the two-point slot.
        game->Teams[0]->TurnOrderIndex = 0;
        // A new capture for each case, so that the switch line of an earlier case is not mistaken
        // for one logged now.
        Engine::LogCapture log;
        EXPECT_EQ(game->GetFocusedTeammatesForPhase(PlayerType::User(), true), game->GetTeammate(0, c.shooter));
        EXPECT_EQ(log.Contains("3 pointer switch: end of game, down by 3, offense switched to a 3 point shot"),
                  c.shooter != 0);
        EXPECT_EQ(game->Teams[0]->FocusedTeammateIndex, c.shooter);
        // Even when player 2 takes the shot, the order goes from 0 to 1 and not to 3, so the
        // switch does not cost player 1 his turn.
        EXPECT_EQ(game->Teams[0]->TurnOrderIndex, 1);
        EXPECT_EQ(game->GetFocusedTeammate(1), game->GetTeammate(1, c.shooter)) << "its defender";
    }
}

// An action spends the clocks down to 0 and no further, and the teams' timed effects run by the
// seconds it really took; a clock that is out, or a sliver of a second, spends nothing.
TEST_F(Match, AnActionSpendsTheClockToZeroAndRunsTheTeamsTimedEffectsByWhatItTook) {
    MakeTeams(1, 1);
    set.UseShotClock = true;
    // The team owns the effect; the pointer returned by AddStatusEffect is kept just to read the
    // remaining time. The cast is valid because the object created here is a timed stat change,
    // lasting 10 seconds.
    auto* effect = static_cast<TimedStatusEffectInfo*>(game->Teams[0]->statusEffects.AddStatusEffect(
        std::make_unique<StatChangeStatusEffect>(0.1f, 10.0f, true)));
    game->GameSecondsRemaining = 4;
    game->ShotClockSecondsRemaining = 5;
    // Six seconds are asked for but the period has four: its clock stops at 0 and the effect goes
    // from 10 to 6. The shot clock also falls from 5 to 0, not to the 1 that taking off four would
    // leave.
    game->ConsumeSecondsForAction(6);
    EXPECT_EQ(game->GameSecondsRemaining, 0);
    EXPECT_EQ(game->ShotClockSecondsRemaining, 0);
    EXPECT_FLOAT_EQ(effect->remainingDuration, 6) << "4 seconds were taken, not 6";
    game->ShotClockSecondsRemaining = 5;
    // With the period's clock at 0 the whole call does nothing, so the shot clock keeps its 5
    // seconds although it could cover the 3.
    game->ConsumeSecondsForAction(3);
    EXPECT_EQ(game->ShotClockSecondsRemaining, 5) << "the period's clock is out";
    game->GameSecondsRemaining = 10;
    // An action of no length leaves both the clock and the effect's time as they were.
    game->ConsumeSecondsForAction(0);
    EXPECT_EQ(game->GameSecondsRemaining, 10);
    EXPECT_FLOAT_EQ(effect->remainingDuration, 6);
}

// A period played from its first second has no simulated stretch to show its clock: the period's
// start shows it, its number and its full time, before any move.
TEST_F(Match, APeriodStartShowsItsClockAtOnce) {
    set.UseSinglePossessionGamePlay = false;
    // The played tail now equals the whole period, 720 - 720 = 0 seconds to simulate, so play
    // starts at the first second.
    set.GameClockTotalSeconds = 720;
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    world.Step();
    ASSERT_TRUE(hud->gameClock && hud->gameClock->val_Time);
    MakeTeams();
    // The state is set directly and no frame is stepped afterwards, since the clock has to be
    // right within the call, before anything else could refresh it.
    game->SetGameState(BattleGameVRN::GameState::RunSimulation, true);
    EXPECT_EQ(game->GamePeriod, 1);
    EXPECT_EQ(With("basketball score ").size(), 0u) << "nothing was simulated";
    // 720 seconds read as minutes and seconds: 720 / 60 = 12:00.
    EXPECT_EQ(hud->gameClock->val_Time->text(), "12:00");
    EXPECT_TRUE(hud->gameClock->gameObject()->activeSelf());
    Engine::Object::DestroyImmediate(hud->gameObject());
}

TEST_F(Match, ModifiedStatsTakeTheTeamsRunningStatChangesAndMomentum) {
    MakeTeams(2, 2);
    BattleGameVRN::TeamInfo& team = *game->Teams[0];
    // Different offense and defense ratings make it visible if the wrong one is picked.
    for (const auto& player : team.Players) {
        player->OffenseStats.rating = 1000;
        player->DefenseStats.rating = 800;
    }
    // The two limits mirror each other: full positive momentum multiplies by 1.5, full negative
    // momentum by 1 - (1.2 - 1) = 0.8. Values in between scale in proportion, so 0.5 gives 1.25.
    set.MomentumModifierMax = 1.5f;
    set.MomentumModifierMin = 1.2f;
    team.statusEffects.AddStatusEffect(std::make_unique<StatChangeStatusEffect>(0.1f, 5.0f, true));
    // The duration of -1 with the timer off makes this defense change permanent: ignoring 100
    // seconds still leaves 800 * 0.75 = 600.
    team.statusEffects.AddStatusEffect(std::make_unique<StatChangeStatusEffect>(-0.25f, -1.0f, false));
    struct Case {
        bool offense;
        float momentum;
        float ignoreTime;
        int expected;
    };
    // An offense change with 5 seconds left counts until 5 seconds are ignored; a defense change
    // that never runs out always counts; momentum scales by the factor of its sign.
    for (const Case c : {Case{true, 0, 4, 1100}, Case{true, 0, 5, 1000}, Case{false, 0, 100, 600},
                         Case{true, 1, 5, 1500}, Case{true, -1, 5, 800}, Case{true, 0.5f, 4, 1375}}) {
        // Stat change and momentum multiply: 1000 * 1.1 * 1.25 = 1375. Ignoring 5 seconds drops
        // the 5-second change, so momentum 1 gives 1000 * 1.5 = 1500 and momentum -1 gives 1000 *
        // 0.8 = 800.
        EXPECT_EQ(team.GetModifiedStat(c.offense, c.momentum, c.ignoreTime, &set), c.expected)
            << (c.offense ? "offense" : "defense") << " momentum " << c.momentum << " ignoring " << c.ignoreTime;
    }
}

TEST(Possessions, SplitAndAlternation) {
    // A seeded stream keeps the draws repeatable. The checks still avoid depending on a particular
    // draw and test sums, counts and bounds.
    Engine::RandomStream rules(5);
    using BattleGameVRNSimulation::Results;
    // Simulates a 120-second stretch with given totals. Besides the side that starts, it takes the
    // side that must have the ball afterwards, which sets whether the number of possessions is odd
    // or even.
    const auto split = [&rules](std::array<int, 2> totals, const PlayerType& first, const PlayerType& next,
                                std::array<int, 2> sizes = {5, 5}) {
        Results r;
        r.simTime = 120;
        return BattleGameVRNSimulation::SimulatePeriod_Deterministic(r, first, next, totals, {}, sizes, rules);
    };
    const Results five = split({5, 0}, PlayerType::User(), PlayerType::User());
    // Five points take the user two possessions. Sides alternate user, opponent, user, opponent,
    // and the fourth is needed so that the user has the ball next.
    ASSERT_EQ(five.possessions.size(), 4u);
    EXPECT_EQ(five.possessions[0].score + five.possessions[2].score, 5);
    EXPECT_EQ(five.possessions[1].score, 0);
    // A possession without points carries -1 as scorer, so code that credits players must check
    // for it before using the index.
    EXPECT_EQ(five.possessions[1].scoringTeammateIndex, -1);
    EXPECT_EQ(five.possessions[3].team, &PlayerType::Opponent());
    // The stretch is shared equally: 120 / 4 = 30 seconds each.
    EXPECT_FLOAT_EQ(five.possessions[0].seconds, 30);
    // Without points the count still follows the alternation. User to user needs two possessions,
    // the user's and the opponent's; opponent to user below needs just one.
    EXPECT_EQ(split({0, 0}, PlayerType::User(), PlayerType::User()).possessions.size(), 2u);
    EXPECT_EQ(split({0, 0}, PlayerType::Opponent(), PlayerType::User()).possessions.size(), 1u);
    // A scorer is always one of a short team's players.
    const Results shortTeam = split({40, 40}, PlayerType::User(), PlayerType::User(), {2, 1});
    for (const auto& possession : shortTeam.possessions) {
        const int size = possession.team == &PlayerType::User() ? 2 : 1;
        EXPECT_LT(possession.scoringTeammateIndex, size);
    }
    // The rate's total, rounded halves to even.
    Results r;
    r.simTime = 300;
    // Without given totals the score comes from the rates: .035 * 300 = 10.5, which becomes 10.
    // The opponent's rate of 0 lets the test sum over both sides and still read the user's total.
    const Results rated = BattleGameVRNSimulation::SimulatePeriod_Deterministic(
        r, PlayerType::User(), PlayerType::User(), std::nullopt, {.035f, .0f}, {5, 5}, rules);
    int points = 0;
    for (const auto& possession : rated.possessions) {
        points += possession.score;
    }
    EXPECT_EQ(points, 10);
}

} // namespace

namespace {

// The type may be given by name or by a bare number, so "Collapse2" and "4" both resolve. A value
// that matches no type falls back to Collapse, so the quest stays playable, and logs a data error.
TEST(BasketballQuests, AnUndefinedGameTypePlaysByCollapseWithADataError) {
    Engine::Testing::World world;
    Engine::LogCapture log;
    using T = PrototypeParamsDataManager::ParamSetType;
    const std::pair<const char*, T> cases[] = {
        {"Collapse2", T::Collapse2}, {"4", T::Collapse4}, {"7", T::Collapse}, {"Collapse9", T::Collapse}, {"None", T::Collapse}};
    for (const auto& [j1, type] : cases) {
        SportsQuestData quest;
        quest.j1 = j1;
        // This asks whether a type was given, not whether it is known, so it also holds for
        // "Collapse9" and "None".
        EXPECT_TRUE(quest.NamesGameType());
        EXPECT_EQ(BasketballMode::ParamSetOf(quest), type) << j1;
    }
    int errors = 0;
    for (const auto& line : log.lines) {
        errors += line.message.find("DATA ERROR: quest") != std::string::npos ? 1 : 0;
    }
    // One error each for "7", "Collapse9" and "None"; the two known spellings log none.
    EXPECT_EQ(errors, 3);
    SportsQuestData race;
    EXPECT_FALSE(race.NamesGameType());
    // A step with more than a quest id is refused first; the season screen and the mock-up are
    // switched off with the match.
    EXPECT_EQ(BasketballMode::Refusal("season"), std::optional<std::string>("basketball switched off"));
    EXPECT_EQ(BasketballMode::Refusal("mockup"), std::optional<std::string>("basketball switched off"));
    // The extra word is reported before the switched-off state is looked at; the same id on its
    // own gets the other answer.
    EXPECT_EQ(BasketballMode::Refusal("Q_BB_01 now"), std::optional<std::string>("basketball takes one quest id"));
    EXPECT_EQ(BasketballMode::Refusal("Q_BB_01"), std::optional<std::string>("basketball switched off"));
}

} // namespace

// A side without players would leave the other's attackers without a defender (a zero bar cost,
// a null target): such teams are refused before the match starts.
TEST_F(Match, ATeamWithoutPlayersIsRefusedBeforeTheMatchIsPlayed) {
    // The team sizes may differ, and one player against five is still playable because attackers
    // beyond the last defender are given that defender. Only a size of 0 leaves nobody to take.
    const struct {
        int user, opponent;
        bool playable;
        const char* error;
    } cases[] = {
        {5, 5, true, nullptr},
        {1, 5, true, nullptr},
        {5, 0, false, "DATA ERROR: the opponent team has no players"},
        {0, 5, false, "DATA ERROR: the user team has no players"},
    };
    for (const auto& c : cases) {
        MakeTeams(c.user, c.opponent);
        // Captures per case, so a playable pairing can be checked for logging no data error at
        // all.
        Engine::LogCapture log;
        EXPECT_EQ(game->TeamsHaveDefenders(), c.playable) << c.user << " against " << c.opponent;
        EXPECT_EQ(log.Contains("DATA ERROR"), !c.playable);
        if (c.error) {
            EXPECT_TRUE(log.Contains(c.error)) << c.user << " against " << c.opponent;
        }
    }
}

// A PVP or feud rival is no quest's team: it brings the five characters, team, formation and
// costume the match was started with, and in PVP the rival player's own name.
TEST_F(Match, APvpOrFeudRivalFieldsTheTeamTheMatchWasStartedWith) {
    // The category table is emptied before it is reloaded, so the rival's row is the only one the
    // lookup below can find.
    CharacterCategoryDataManager::Instance().Unload();
    CharacterCategoryDataManager::Instance().Load(
        std::optional<std::string>(R"([{"ID": "Team_Rival", "Name": "Rivals", "LinkCategory": "Team"}])"));
    auto* info = Engine::GameObject::Create("PlayerInfo")->AddComponent<PlayerInfoScript>();
    GameStateData& state = info->StateData;
    state.OpponentFavoriteCharacterCategory = CharacterCategoryDataManager::Instance().GetData("Team_Rival", true);
    state.PVPOpponent = std::make_shared<QFOpponentData>();
    // The ID is set because a player name equal to it does not count as a name, as the third case
    // shows.
    state.PVPOpponent->ID = "rival-7";
    // The owner's name is the player's own just in PVP and just when it says something: blanks or
    // the bare ID fall back to the team's name, Rivals. In the FF mode the same "Ace" is passed
    // over.
    const struct {
        MatchMode mode;
        const char* playerName;
        const char* ownerName;
    } cases[] = {
        {MatchMode::PVP, "Ace", "Ace"},
        {MatchMode::PVP, "  ", "Rivals"},
        {MatchMode::PVP, "rival-7", "Rivals"},
        {MatchMode::FF, "Ace", "Rivals"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playerName);
        state.matchMode = c.mode;
        state.PVPOpponent->playerName = c.playerName;
        for (auto& slot : state.OpponentCharacters) {
            slot = CharacterItem::Create();
            slot->Populate(std::string("Baller"), 1);
        }
        game->InitializeTeams();
        ASSERT_TRUE(game->Teams[1]);
        EXPECT_EQ(game->Teams[1]->OwnerName, c.ownerName);
        EXPECT_EQ(game->Teams[1]->TeamData, state.OpponentFavoriteCharacterCategory);
        ASSERT_EQ(game->Teams[1]->Players.size(), 5u);
        // The last slot is compared by pointer, so the team must field the very items of the match
        // state in their order and not copies of them.
        EXPECT_EQ(game->Teams[1]->Players[4]->Character(), state.OpponentCharacters[4]);
    }
    // A gap in the rival's team ends it there, with the gap logged.
    state.OpponentCharacters[3] = nullptr;
    Engine::LogCapture log;
    game->InitializeTeams();
    EXPECT_EQ(game->Teams[1]->Players.size(), 3u);
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const auto& line) {
        return line.message.find("Not enough WrestlerItems. team: 1, char: 3") != std::string::npos;
    }));
    // Removes the player info so that its rival does not feed the teams of a later test.
    Engine::Object::DestroyImmediate(info->gameObject());
}

// A fight card's game is played by the lineup the card brought, however many that is: a lineup of
// three is a team of three, with no gap to report.
TEST_F(Match, AFightCardLineupOfThreeIsTheWholeUserTeam) {
    // The league row marks FCL as a fight card; the quest reaches it through a0 below.
    TableRows::Reload(LeagueDataManager::Instance(), R"([{"ID": "FCL", "QuestLine": "FightCard", "IsFightCard": true}])");
    auto* info = Engine::GameObject::Create("PlayerInfo")->AddComponent<PlayerInfoScript>();
    SportsQuestData quest;
    quest.a0 = "FCL";
    quest.j1 = "Collapse2";
    info->StateData.matchMode = MatchMode::FC;
    info->StateData.SetActiveQuest(&quest, nullptr);
    for (int i = 0; i < 3; ++i) {
        auto baller = CharacterItem::Create();
        baller->Populate(std::string("Baller"), 1);
        // The item goes both into the lineup and into the player's saved characters, so the lineup
        // names characters the player owns.
        info->StateData.PlayerCharacters[std::size_t(i)] = baller;
        info->SaveData.ResourceData.Characters.push_back(baller);
    }
    Engine::LogCapture log;
    game->InitializeTeams();
    ASSERT_TRUE(game->Teams[0]);
    EXPECT_EQ(game->Teams[0]->Players.size(), 3u);
    // Slots after the third are empty here as well, but for a fight card's lineup that is its
    // normal end and not the gap reported for a rival.
    EXPECT_FALSE(log.Contains("Not enough WrestlerItems. team: 0"));
    Engine::Object::DestroyImmediate(info->gameObject());
    // The table is a shared instance, so the row is taken out again for the tests that follow.
    LeagueDataManager::Instance().Unload();
}

// A tutorial step that pauses the battle freezes the match until it lets go; without a tutorial
// controller the flag alone pauses nothing.
TEST_F(Match, APausingTutorialHoldsTheMatchUntilItResumes) {
    MakeTeams();
    // The flag is static and belongs to no controller instance, so it can be set with none in the
    // scene.
    TutorialController::IsBattlePaused = true;
    game->SetGameState(BattleGameVRN::GameState::RunSimulation, true);
    EXPECT_FALSE(With("basketball period 1").empty()) << "no tutorial controller, no pause";
    lines.clear();
    Engine::Object::DestroyImmediate(game->gameObject());
    // A new match is needed because the first one already left its starting state when it ran
    // without a pause.
    game = Engine::GameObject::Create("Match")->AddComponent<BattleGameVRN>();
    MakeTeams();
    auto* tutorial = Engine::GameObject::Create("Tutorial")->AddComponent<TutorialController>();
    // Set again now that the controller exists, so the match sees both the controller and the flag
    // before it enters the state.
    TutorialController::IsBattlePaused = true;
    game->SetGameState(BattleGameVRN::GameState::RunSimulation, true);
    for (int frame = 0; frame < 5; ++frame) {
        world.Step();
    }
    // Five frames pass without a single journey line, so the pause holds back the state's work and
    // not just its report.
    EXPECT_TRUE(lines.empty());
    // The state is already taken although its work has not begun; after the pause the match
    // carries on from here without being set again.
    EXPECT_EQ(game->GetCurrentGameState(), BattleGameVRN::GameState::RunSimulation);
    TutorialController::IsBattlePaused = false;
    for (int frame = 0; frame < 10 && !report.reported; ++frame) {
        world.Step();
    }
    EXPECT_TRUE(report.reported);
    Engine::Object::DestroyImmediate(tutorial->gameObject());
}

// Choosing the side leaves the match in Idle while the delay runs. The steps bracket the second:
// nothing after 0.9, one turn after 0.9 + 0.2 = 1.1. The side itself is random, so the test does
// not name it.
TEST_F(Match, TheStartingSideIsDrawnAndItsTurnBeginsASecondLater) {
    MakeTeams();
    game->SetGameState(BattleGameVRN::GameState::SelectStartingTeam, true);
    EXPECT_EQ(game->GetCurrentGameState(), BattleGameVRN::GameState::Idle);
    world.StepSeconds(0.9f);
    EXPECT_EQ(game->GetCurrentGameState(), BattleGameVRN::GameState::Idle);
    EXPECT_TRUE(With("basketball turn").empty());
    world.StepSeconds(0.2f);
    EXPECT_EQ(With("basketball turn").size(), 1u);
}

namespace {

// A fight card's game starts in the context its hub built: the start fills the teams over it and
// keeps its mode and quest (only the developer's step makes a game a season game).
TEST_F(Match, AFightCardStartKeepsTheCardsModeAndQuest) {
    auto* info = Engine::GameObject::Create("PlayerInfo")->AddComponent<PlayerInfoScript>();
    SportsQuestData quest;
    quest.j1 = "Collapse2";
    info->StateData.matchMode = MatchMode::FC;
    info->StateData.SetActiveQuest(&quest, nullptr);
    auto baller = CharacterItem::Create();
    baller->Populate(std::string("Baller"), 1);
    // A lineup of one is enough here: the check is that the slot is filled while mode and quest
    // stay as they were set above.
    BasketballMode::FillMatchContext(quest, {baller});
    EXPECT_EQ(info->StateData.GetMatchMode(), MatchMode::FC);
    // Compared by address, so an equal copy of the quest would not pass; the hub's own quest must
    // stay the active one.
    EXPECT_EQ(info->StateData.CurrentActiveQuest(), &quest);
    EXPECT_EQ(info->StateData.PlayerCharacters[0], baller);
}

// The battle scene comes under the black curtain: the way back is set, and the scene loaded, only
// once the curtain covers the front end; without a curtain at once.
TEST_F(Match, AStartedMatchEntersOnlyOnceTheBlackFadeCoversTheScreen) {
    auto* flow = OrvCore::SceneFlowManager::Instance();
    ASSERT_NE(flow, nullptr);
    using Location = OrvCore::SceneFlowManager::ReturnLocation;
    // The flow is shared between tests, so the way back is cleared first; what is read afterwards
    // can only come from this start.
    flow->ClearReturnLocation();
    BasketballMode::EnterStartedMatch("Q_None", false);
    EXPECT_EQ(flow->GetReturnLocation(), Location::PVEPrep) << "no curtain: at once";

    flow->ClearReturnLocation();
    auto* curtain = Engine::GameObject::Create("ScreenFader");
    curtain->AddComponent<Engine::RectTransform>();
    auto* fade = curtain->AddComponent<ScreenFadeController>();
    auto* holder = Engine::GameObject::Create("FadeBlackShowTween", curtain->transform());
    holder->AddComponent<Engine::RectTransform>();
    // The holder stays inactive while its tween gets a target and a duration, and is switched on
    // once both are set, so the tween is complete when it first becomes active.
    holder->SetActive(false);
    fade->FadeBlackShowTween = holder->AddComponent<UITweenController>();
    auto* alpha = holder->AddComponent<TweenAlpha>();
    alpha->target.Reset(static_cast<Engine::RectTransform*>(curtain->transform()));
    alpha->duration = 0.3f;
    holder->SetActive(true);
    BasketballMode::EnterStartedMatch("Q_None", false);
    // Read before a frame passes: the fade of 0.3 seconds has just begun, so the entry must still
    // be pending. The 0.5 seconds below carry it past the end.
    EXPECT_EQ(flow->GetReturnLocation(), Location::NotSet) << "the front end still shows";
    world.StepSeconds(0.5f);
    EXPECT_EQ(flow->GetReturnLocation(), Location::PVEPrep);
    // Clears the shared flow again, then removes the curtain together with the tween holder
    // beneath it.
    flow->ClearReturnLocation();
    Engine::Object::DestroyImmediate(curtain);
}

} // namespace

namespace {

// The built court scene carries the audio controller the pause menu muffles the match through.
TEST(BasketballScene, PausingTheBuiltSceneMufflesTheMatchThroughItsAudioController) {
    Engine::Testing::World world;
    BasketballMode::BuildScene();
    world.Step(2);
    ASSERT_TRUE(BattleAudioController::HasInstance());
    ASSERT_TRUE(BattlePauseController::HasInstance());
    BattlePauseController::Instance()->ShowPauseMenu();
    // Read straight after the menu opens, without a frame in between, so the muffling must be
    // applied within the call. Music and effects have separate filter values.
    EXPECT_EQ(Engine::AudioMixer::Master().GetFloat("musicLPF"), BattleAudioController::kMusicDown);
    EXPECT_EQ(Engine::AudioMixer::Master().GetFloat("sfxLPF"), BattleAudioController::kSfxDown);
    BattlePauseController::Instance()->OnClicResume();
    EXPECT_EQ(Engine::AudioMixer::Master().GetFloat("musicLPF"), BattleAudioController::kMusicUp);
    // The time scale is global to the engine; it is set to normal here so that later tests step at
    // full speed.
    Engine::Time::SetTimeScale(1.0f);
}

// The costume driver's load request, handled while the built court's match runs, caches the
// match's own teams' uniforms, not the driver's fixed pair.
TEST(BasketballScene, TheCostumeLoadRequestCachesTheRunningMatchTeamsUniforms) {
    Engine::Testing::World world;
    auto* flow = OrvCore::SceneFlowManager::Instance();
    // The flow's scene is changed for this test and put back at the end, because the flow manager
    // is shared.
    const auto scene = flow->mCurrentScene;
    flow->mCurrentScene = OrvCore::SceneFlowManager::Scene::Battle;
    BasketballMode::BuildScene();
    world.Step(2);
    ASSERT_TRUE(BattleGameVRN::HasInstance());
    BattleGameVRN* match = BattleGameVRN::Instance();
    CostumeData home, away;
    home.PackageName = "Uniform_Home";
    away.PackageName = "Uniform_Away";
    const CostumeData* costumes[2] = {&home, &away};
    for (int side = 0; side < 2; ++side) {
        // The teams have no players, as the load needs just their costumes. The costume objects
        // are locals of this test, and the teams hold pointers to them.
        match->Teams[std::size_t(side)] = std::make_unique<BattleGameVRN::TeamInfo>(
            "Side", nullptr, side ? PlayerType::Opponent() : PlayerType::User(),
            std::vector<std::shared_ptr<CharacterItem>>{}, nullptr, nullptr);
        match->Teams[std::size_t(side)]->Costume = costumes[side];
    }
    CostumeODBManager* uniforms = CostumeODBManager::Instance();
    // Empties the shared cache first, so that what is found in it later was loaded by this
    // request.
    uniforms->UnloadUniformAssetBundle();
    CostumeControllerBattle* driver = CostumeControllerBattle::Instance();
    ASSERT_NE(driver, nullptr);
    // The flag is the request itself: the driver picks it up in the next frame, clears it and
    // marks the load as done, which is checked at the end.
    driver->LoadUniformsFull = true;
    Engine::LogCapture log;
    world.Step();
    ASSERT_EQ(uniforms->Cached.size(), 3u);
    // The sample has no such packages: each team's load names the package it was asked for as
    // it falls back to the placeholder.
    EXPECT_TRUE(log.Contains("uniform package 'Uniform_Home' of team 0 has no"));
    EXPECT_TRUE(log.Contains("uniform package 'Uniform_Away' of team 1 has no"));
    EXPECT_FALSE(driver->LoadUniformsFull);
    EXPECT_TRUE(driver->isCharacterODBDone);
    uniforms->UnloadUniformAssetBundle();
    flow->mCurrentScene = scene;
}

// A developer's court without a match: the battle driver dresses the players placed in the scene's
// debug teams, by team and teammate.
TEST(BasketballScene, WithoutAMatchTheDriverDressesTheDebugTeamsPlayers) {
    Engine::Testing::World world;
    // A precondition: with a battle scene registered the driver would not look at the debug teams,
    // and the test would prove nothing.
    ASSERT_FALSE(BattleSceneRegistry::HasInstance());
    auto* container = Engine::GameObject::Create("DebugTeams")->AddComponent<DebugTeamContainer>();
    container->DebugTeams.resize(2);
    std::vector<Engine::GameObject*> placed;
    for (int team = 0; team < 2; ++team) {
        for (int j = 0; j < (team ? 2 : 5); ++j) {
            // Objects are noted in creation order: team 0 takes indices 0 to 4 and team 1 takes 5
            // and 6, so teammate 1 of team 1 is placed[5 + 1].
            placed.push_back(Engine::GameObject::Create("P" + std::to_string(team) + std::to_string(j)));
            container->DebugTeams[std::size_t(team)].PlayerObjects.emplace_back(placed.back());
        }
    }
    EXPECT_EQ(CostumeControllerBattle::ModelOf(0, 0), placed[0]);
    EXPECT_EQ(CostumeControllerBattle::ModelOf(0, 4), placed[4]);
    EXPECT_EQ(CostumeControllerBattle::ModelOf(1, 1), placed[6]);
    EXPECT_EQ(CostumeControllerBattle::ModelOf(1, 2), nullptr) << "a short team skips the rest";
    EXPECT_EQ(CostumeControllerBattle::CharacterOf(0, 0), nullptr) << "placed players have no character";
    Engine::Object::DestroyImmediate(container->gameObject());
    // The lookup goes through the container each time, so once that is gone the answer is null
    // even though the placed objects themselves were not destroyed.
    EXPECT_EQ(CostumeControllerBattle::ModelOf(0, 0), nullptr);
}

} // namespace
