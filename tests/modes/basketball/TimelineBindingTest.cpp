// The director's casting of a timeline player over a court of five a side: actor lists, the name
// lookup, track and camera bindings, target groups, nested control timelines, mirroring and the
// offsets put back after a play.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "characters/visuals/components/ScenarioController.h"
#include "content/fx/CameraComponents.h"
#include "engine/components/Cloth.h"
#include "engine/components/Timeline.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"

namespace {

using Engine::GameObject;
using Engine::TimelineDirector;

// The scenario's view of the fixture's court: the director's team, the match's focused players
// (or a chosen one), the director's defenders and the court's models.
class FixtureCourt : public ScenarioCourt {
public:
    // The three pointers are raw and filled by the fixture's constructor before this court is
    // installed. Each override dereferences them without a check, so none may be null while the
    // court is in use.
    CinemaTLController* director = nullptr;
    BattleCourtMatch* match = nullptr;
    BattleCharacterController* characters = nullptr;
    // Null leaves the choice to the match's own focused entry.
    PlayerState* chosenFocus = nullptr;
    const OrvCore::PlayerType* CinemaCurrentTeam() override {
        // The team is read from the director on each call, so a test can change CurrentTeam
        // halfway and the next lookup follows it without a new installation.
        return &OrvCore::PlayerType::FromIndex(director->CurrentTeam);
    }
    PlayerState* GetFocusedTeammate(const OrvCore::PlayerType& side) override {
        // A chosen player is returned whichever side was asked for, so a test that sets one should
        // keep that player's side on offense. Without one, the side's index selects the match's
        // entry.
        return chosenFocus ? chosenFocus : match->GetFocusedTeammate(side.Index());
    }
    // This goes through the same defenderOf function that the fixture gives the director, so both
    // agree on who guards whom.
    PlayerState* GetDefender(const PlayerState& player) override { return director->defenderOf(&player); }
    CharacterModelScript* GetCharacterModel(const PlayerState* player) override {
        return characters->GetCharacterModel(player);
    }
};

// Ten players stand on one court object, side 0 with models U0 to U4 and side 1 with E0 to E4.
// Tests set CurrentTeam to say which side has the ball, fill the actor lists, bind a variant and
// read the bindings back.
class TimelineBinding : public ::testing::Test {
protected:
    TimelineBinding() {
        auto* court = GameObject::Create("BattleCourt");
        courtWorld = court->AddComponent<BattleWorldController>();
        director = court->AddComponent<CinemaTLController>();
        characters = court->AddComponent<BattleCharacterController>();
        shooter = court->AddComponent<BallShooterController>();
        match = court->AddComponent<BattleCourtMatch>();
        shooter->riggedBall = Engine::Ref<VRNBasketballRigged>(GameObject::Create("BallRig")->AddComponent<VRNBasketballRigged>());
        // FlipPackageForOffenseSide turns this transform, and the mirroring test reads its angle.
        courtWorld->GoalParent = Engine::Ref<Engine::Transform>(GameObject::Create("GoalParent")->transform());
        for (int side : {0, 1}) {
            // The hoop a play aims at is the one of the other index: with CurrentTeam 1 the name
            // Hoop gives hoops[0], with CurrentTeam 0 it gives hoops[1].
            courtWorld->hoops[side] = Engine::Ref<GameObject>(GameObject::Create(side == 0 ? "HoopL" : "HoopR"));
            for (int i = 0; i < 5; ++i) {
                PlayerState& p = players[side][i];
                p.Init(OrvCore::PlayerType::FromIndex(side), nullptr);
                auto* object = GameObject::Create((side == 0 ? "U" : "E") + std::to_string(i));
                model[side][i] = characters->AddCharacterComponentsRuntime(&p, object, i);
                // Heights run from 0.1 in slot 0 to 0.5 in slot 4, so a track that took the height
                // of another slot shows a different number.
                model[side][i]->offsetY = 0.1f * float(i + 1);
            }
        }
        // Each player is guarded by the other side's player of the same slot.
        director->defenderOf = [this](const PlayerState* p) -> PlayerState* {
            for (int side : {0, 1}) {
                for (int i = 0; i < 5; ++i) {
                    // Players are recognised by address, not by value. For example &players[0][1]
                    // gives &players[1][1], and a pointer from outside the array falls through to
                    // null.
                    if (&players[side][i] == p) {
                        return &players[1 - side][i];
                    }
                }
            }
            return nullptr;
        };
        // The focused slots are 2 and 3, neither of them slot 0 and not equal to each other, so a
        // cast led by the focused player cannot be mistaken for one in plain slot order or for the
        // other side's.
        match->focusedTeammates[0] = &players[0][2];
        match->focusedTeammates[1] = &players[1][3];
        scenario.director = director;
        scenario.match = match;
        scenario.characters = characters;
        // The court is installed as a pointer to a member, and only after its three pointers are
        // set, since a lookup may use them from then on.
        ScenarioCourt::Install(&scenario);
    }
    // The destructor's body runs before the members are destroyed, so the installed pointer is
    // gone before the scenario it points to. Without this the next user of the court would reach a
    // dead object.
    ~TimelineBinding() override { ScenarioCourt::Install(nullptr); }

    // A variant whose outputs are animation tracks of these names.
    TimelineDirector* Variant(const std::vector<std::string>& tracks, GameObject* parent = nullptr) {
        // A null parent makes the variant a root object. The returned component belongs to its
        // game object, so callers hold it without deleting it.
        auto* player = GameObject::Create("Variant", parent ? parent->transform() : nullptr)->AddComponent<TimelineDirector>();
        for (const std::string& name : tracks) {
            TimelineDirector::TrackAsset asset;
            asset.name = name;
            asset.animationTrack = true;
            // No axis is zero, so each kind of change can be seen: binding replaces the 5 with a
            // character's height, a partial reset leaves the 1 and the 2, and a full reset clears
            // x as well.
            asset.positionOffset = {1, 5, 2};
            // Outputs keep the order of the names, and the tests count on it when they read
            // outputs[0] as the first track.
            player->outputs.push_back({name, asset});
        }
        return player;
    }
    // A null result means the track has no binding, which several tests expect of tracks that name
    // no actor.
    GameObject* Bound(TimelineDirector* player, const std::string& track) { return player->GetTrackBinding(track); }

    // The world is declared first, so it exists before the constructor's body creates objects and
    // is destroyed after the other members.
    Engine::Testing::World world;
    FixtureCourt scenario;
    BattleWorldController* courtWorld = nullptr;
    CinemaTLController* director = nullptr;
    BattleCharacterController* characters = nullptr;
    BallShooterController* shooter = nullptr;
    BattleCourtMatch* match = nullptr;
    // The director, the models and the focused entries all hold pointers into this array, so its
    // elements must stay where they are for the whole test.
    PlayerState players[2][5];
    CharacterModelScript* model[2][5] = {};
};

TEST_F(TimelineBinding, TheAbilityPlayerAndItsDefenderLeadDistinctRolesFilledFromTheirSides) {
    // Three offense roles (one in a nested timeline) and two defense roles.
    TimelineDirector* nested = Variant({"O3_Run"});
    TimelineDirector* player = Variant({"O1_Shooter", "O2_Screen", "D1_Guard", "D2_Help"});
    TimelineDirector::TrackAsset control;
    control.name = CinemaTLController::kControlTrack;
    // A control clip refers to the game object that carries the nested director, not to the
    // director component itself. Counting and binding both have to follow this reference to reach
    // O3_Run.
    control.clips.push_back({std::string(), Engine::Ref<GameObject>(nested->gameObject())});
    player->outputs.push_back({CinemaTLController::kControlTrack, control});
    // Two O tracks lie on the outer player and one in the nested timeline; the D tracks are not
    // counted.
    EXPECT_EQ(CinemaTLController::GetActorTrackCount(player, "O"), 3);

    for (int team : {0, 1}) {
        // The same player is passed both times. With team 0 players[0][1] leads atList and the
        // defender players[1][1] leads dfList; with team 1 the two swap lists, because the
        // ability's user is then defending.
        director->CurrentTeam = team;
        // The user's player 1 uses the ability: on offense when the user has the ball, else on defense.
        director->SetActorList(&players[0][1], player);
        // These sizes are asserted rather than expected because the lines below index the first
        // entry of each list.
        ASSERT_EQ(director->atList.size(), 3u);
        ASSERT_EQ(director->dfList.size(), 2u);
        CharacterModelScript* offense = team == 0 ? model[0][1] : model[1][1];
        CharacterModelScript* defense = team == 0 ? model[1][1] : model[0][1];
        EXPECT_EQ(director->atList[0].Get(), offense);
        EXPECT_EQ(director->dfList[0].Get(), defense);
        // A set drops duplicates, so three entries in it prove that no player was cast in two
        // roles.
        std::set<CharacterModelScript*> distinct;
        for (const auto& m : director->atList) {
            distinct.insert(m.Get());
            EXPECT_EQ(m->Player->GetPlayerIndex(), offense->Player->GetPlayerIndex()) << "offense roles stay on its side";
        }
        EXPECT_EQ(distinct.size(), 3u);
    }
    // More roles than players: the whole side and no more.
    director->CurrentTeam = 0;
    // Seven roles meet a side of five, so the list stops at 5 and does not repeat anyone to fill
    // O6 and O7.
    TimelineDirector* crowded = Variant({"O1", "O2", "O3", "O4", "O5", "O6", "O7"});
    director->SetActorList(&players[0][0], crowded);
    EXPECT_EQ(director->atList.size(), 5u);
}

TEST_F(TimelineBinding, NamesResolveToRolesTheFocusedPairTheHoopTheBallOrNothing) {
    director->CurrentTeam = 1;
    // Side 1 takes the offense in slot order, so role numbers map straight to slots: O2 is
    // model[1][1] and D5 is model[0][4].
    director->SetActorListForNav(1);
    struct Case {
        const char* name;
        GameObject* expected;
    };
    // The focused pair comes from the match's entry for side 1, slot 3, and its defender in slot 3
    // of side 0, not from the lists. Role numbers start at 1, so O0 names nobody, and a Thrower
    // track stays without an actor although O1 is filled.
    for (const Case& c : std::vector<Case>{
             {"Anim_O2_Shooter", model[1][1]->gameObject()},
             {"D5_Idle", model[0][4]->gameObject()},
             {"Focus_O1", model[1][3]->gameObject()},
             {"Focus_D1", model[0][3]->gameObject()},
             {"O1_Thrower", nullptr},
             {"O0_Idle", nullptr},
             {"Hoop", courtWorld->hoops[0].Get()},
             {"Ball", shooter->riggedBall->gameObject()},
             {"Crowd", nullptr},
         }) {
        EXPECT_EQ(director->GetActorObject(c.name), c.expected) << c.name;
    }
    // CurrentTeam was last set to 1 here; the argument 0 is what puts side 0 in the offense list,
    // as the target group below shows.
    director->SetActorListForNav(0);
    // With one defender left, D3 would read index 2 of a list of size 1, so the lookup has to
    // check the range before it indexes.
    director->dfList.resize(1);
    EXPECT_EQ(director->GetActorObject("D3_Help"), nullptr) << "a role past the list names nothing";
    // The objects come back in the order the group's name lists them, which matters because
    // BindActorsToTargetGroup pairs them with the group's members by position.
    EXPECT_EQ(director->GetActorObjectsForTG("TG_O1_D1_Ball"),
              (std::vector<GameObject*>{model[0][0]->gameObject(), model[1][0]->gameObject(),
                                        shooter->riggedBall->gameObject()}));
}

TEST_F(TimelineBinding, AFocusNameBindsTheScenariosFocusActorAndItsDefender) {
    // No actor list is filled in this test, so the focus names must resolve through the installed
    // court alone.
    director->CurrentTeam = 0;
    // The scenario, not the match's own entry, says who is in focus.
    scenario.chosenFocus = &players[0][4];
    // The match's entry for side 0 is slot 2, so getting slot 4 shows that the scenario's answer
    // is the one used. The defender then follows from the chosen player.
    EXPECT_EQ(director->GetActorObject("Focus_O1"), model[0][4]->gameObject());
    EXPECT_EQ(director->GetActorObject("Focus_D1"), model[1][4]->gameObject());
    // With no court installed there is no focus pair to bind.
    ScenarioCourt::Install(nullptr);
    EXPECT_EQ(director->GetActorObject("Focus_O1"), nullptr);
    EXPECT_EQ(director->GetActorObject("Focus_D1"), nullptr);
}

TEST_F(TimelineBinding, BindingCastsEveryTrackAndANestedTimelineAndReportsTheUnbound) {
    director->CurrentTeam = 0;
    // Roles are looked up by position in the actor lists, so the lists have to be filled before
    // BindActors runs.
    director->SetActorListForNav(0);
    TimelineDirector* nested = Variant({"D2_Help"});
    // Each name takes a different path: a shooter role, a plain defense role, a ghost of a valid
    // role, and two names that hold no role at all.
    TimelineDirector* player = Variant({"O2_Shooter", "D1_Guard", "O1_Ghost", "Audio", "Spectator"});
    TimelineDirector::TrackAsset control;
    control.name = CinemaTLController::kControlTrack;
    control.clips.push_back({std::string(), Engine::Ref<GameObject>(nested->gameObject())});
    player->outputs.push_back({CinemaTLController::kControlTrack, control});

    director->BindActors(player, true);
    // O2 is the second entry of the offense list, hence slot 1. The same track also supplies the
    // director's current shooter and its animation track.
    EXPECT_EQ(Bound(player, "O2_Shooter"), model[0][1]->gameObject());
    EXPECT_EQ(director->currentTLShooter.Get(), model[0][1]->gameObject());
    EXPECT_NE(director->currentShooterAnimTrack, nullptr);
    EXPECT_EQ(Bound(player, "D1_Guard"), model[1][0]->gameObject());
    EXPECT_EQ(Bound(player, "O1_Ghost"), nullptr) << "ghost tracks stay as authored";
    EXPECT_EQ(Bound(player, "Spectator"), nullptr);
    EXPECT_EQ(Bound(nested, "D2_Help"), model[1][1]->gameObject());
    EXPECT_EQ(director->currentNestedTL.Get(), nested);
    // The three are the actors of O2, D1 and the nested D2. The ghost and the two tracks without a
    // role add nobody.
    ASSERT_EQ(director->CurrentTLActors.size(), 3u) << "the nested timeline's actor joins the list";
    EXPECT_TRUE(model[0][1]->usingTL);
    // The height of each character goes into its track; the horizontal offsets stay authored.
    const auto& shooterTrack = *player->outputs[0].sourceObject;
    // Slot 1 has a height of 0.1 * 2 = 0.2, and it replaces the authored 5 instead of being added
    // to it.
    EXPECT_FLOAT_EQ(shooterTrack.positionOffset.y, model[0][1]->offsetY);
    EXPECT_FLOAT_EQ(shooterTrack.positionOffset.x, 1);
    // The first two lines take 14 and 12 characters with their line breaks, so 31 ends five
    // letters into the ghost's name. What is printed for an unbound track is left out of the
    // comparison.
    EXPECT_EQ(CinemaTLController::GetTLInfoStrings(player).substr(0, 31), "O2_Shooter:U1\nD1_Guard:E0\nO1_Gh");

    // After the play the heights are taken out again, nested tracks wholly.
    director->ResetTLAnimTrack(player);
    EXPECT_FLOAT_EQ(player->outputs[0].sourceObject->positionOffset.y, 0);
    EXPECT_FLOAT_EQ(player->outputs[0].sourceObject->positionOffset.z, 2);
    EXPECT_FLOAT_EQ(nested->outputs[0].sourceObject->positionOffset.x, 0);

    // The next binding gives the last actors their own scale back.
    director->BindActors(Variant({"O1"}), true);
    EXPECT_FALSE(model[0][1]->usingTL);
    EXPECT_EQ(director->CurrentTLActors.size(), 1u);
    EXPECT_TRUE(shooter->UsingTLSetup) << "the O1 actor puts the ball into the timeline's hands";

    // Only the cast shows.
    director->SetActorVisibilityForTL();
    EXPECT_TRUE(model[0][0]->gameObject()->activeSelf());
    EXPECT_FALSE(model[1][2]->gameObject()->activeSelf());
}

TEST_F(TimelineBinding, AnEndOfGameCastStandsAtFullSizeOnTheFloor) {
    director->CurrentTeam = 0;
    model[0][2]->sizeScale = 1.2f;
    TimelineDirector* player = Variant({"O1_Celebrate", "O2_Celebrate"});
    // The argument is the number of teammates beside the leader: two O tracks give 2 - 1 = 1, and
    // the list ends up with two entries.
    director->SetActorListForPostAbility(CinemaTLController::GetActorTrackCount(player, "O") - 1);
    ASSERT_EQ(director->atList.size(), 2u);
    EXPECT_EQ(director->atList[0].Get(), model[0][2]) << "the focused player leads";
    // The flag must be set before BindActors, which reads it to choose size and height. Here the
    // scale goes from 1.2 to 1 and the track's y becomes 0 instead of the 0.3 of slot 2.
    director->isEndOfgame = true;
    director->BindActors(player, true);
    EXPECT_FLOAT_EQ(model[0][2]->sizeScale, 1);
    EXPECT_FLOAT_EQ(player->outputs[0].sourceObject->positionOffset.y, 0);
}

TEST_F(TimelineBinding, CamerasAndTargetGroupsAimAtTheCastAndMirroringFollowsTheOffense) {
    director->CurrentTeam = 0;
    director->SetActorListForNav(0);
    TimelineDirector* player = Variant({"O1"});
    // The object's name is the casting instruction: O1, D1 and Ball fill members 0, 1 and 2 in
    // that order. It sits under the player so that the search from the player finds it.
    auto* group = GameObject::Create("TG_O1_D1_Ball", player->transform())->AddComponent<Engine::TargetGroup>();
    group->members.resize(3);
    group->members[1].weight = 0.5f;
    // A camera's name carries two targets, the one before _Follow and the one before _LookAt. TG
    // stands for the player's target group, and a target that resolves to nothing leaves the field
    // null.
    auto* camA = GameObject::Create("Cam^O1_Follow^Hoop_LookAt", player->transform())->AddComponent<Engine::VirtualCamera>();
    auto* camB = GameObject::Create("Cam^TG_Follow^Nothing_LookAt", player->transform())->AddComponent<Engine::VirtualCamera>();
    TimelineDirector::CameraTrack track;
    track.name = CinemaTLController::kMatchCameraTrack;
    // The last shot has no camera, so code that walks the shots must pass over an empty reference.
    track.shots = {{0, 1, Engine::Ref<Engine::VirtualCamera>(camA)}, {1, 2, Engine::Ref<Engine::VirtualCamera>(camB)},
                   {2, 3, {}}};
    player->cameraTracks.push_back(track);

    director->BindActorsToTargetGroup(player);
    EXPECT_EQ(group->members[0].target.Get(), model[0][0]->transform());
    EXPECT_EQ(group->members[1].target.Get(), model[1][0]->transform());
    EXPECT_FLOAT_EQ(group->members[1].weight, 0.5f) << "the authored weight stays";
    EXPECT_EQ(group->members[2].target.Get(), shooter->riggedBall->transform());

    director->BindCamera(player);
    EXPECT_EQ(camA->follow.Get(), model[0][0]->transform());
    EXPECT_EQ(camA->lookAt.Get(), courtWorld->hoops[1]->transform()) << "the hoop the user attacks";
    EXPECT_EQ(camB->follow.Get(), group->transform());
    EXPECT_EQ(camB->lookAt.Get(), nullptr);
    director->ResetLookatFromVcams(player);
    // The reset clears the follow target as well, although its name speaks only of the look-at.
    EXPECT_EQ(camA->follow.Get(), nullptr);

    // The inner object has no parent and no director. It does not inherit the player's mirrored
    // scale, so the flip has to reach it through the control clip.
    auto* inner = GameObject::Create("Inner");
    TimelineDirector::TrackAsset control;
    control.name = CinemaTLController::kControlTrack;
    control.clips.push_back({std::string(), Engine::Ref<GameObject>(inner)});
    player->outputs.push_back({CinemaTLController::kControlTrack, control});
    director->FlipPackageForOffenseSide(player, 1);
    EXPECT_FLOAT_EQ(player->transform()->localScale().x, -1);
    EXPECT_FLOAT_EQ(inner->transform()->localScale().x, -1);
    // A half turn may read back as 180 or -180 degrees, so only its size is compared.
    EXPECT_NEAR(std::fabs(courtWorld->GoalParent->localEulerAngles().y), 180, 0.01);
    director->FlipPackageForOffenseSide(player, 0);
    EXPECT_FLOAT_EQ(inner->transform()->localScale().x, 1);
    EXPECT_NEAR(courtWorld->GoalParent->localEulerAngles().y, 0, 0.01);
}

// A result play casts its tracks before it starts and gives the cast back when it stops.
TEST_F(TimelineBinding, AResultPlayIsCastBeforeItStartsAndReleasedWhenItStops) {
    director->CurrentTeam = 1;
    // Templates are registered by path through static calls, so an earlier registration is dropped
    // first and this test's builder is the one that LoadPrefab runs.
    Engine::Resources::UnregisterTemplate(CinemaTLController::PackagePath("Cast"));
    Engine::Resources::RegisterTemplate(CinemaTLController::PackagePath("Cast"), [] {
        auto* root = GameObject::Create("Cast");
        auto* variant = GameObject::Create("Cast_Suc_Off_v0", root->transform())->AddComponent<TimelineDirector>();
        variant->duration = 1.0f;
        for (const char* name : {"O1_Shooter", "D1_Guard"}) {
            TimelineDirector::TrackAsset asset;
            asset.name = name;
            asset.animationTrack = true;
            variant->outputs.push_back({name, asset});
        }
        return root;
    });
    // Loading fills ResultPkgDict with the package's variants, and PlayResultTL picks from there,
    // so it has to come first.
    director->LoadPrefab("Cast");
    ASSERT_EQ(director->ResultPkgDict["Cast"].players.size(), 1u);
    TimelineDirector* player = director->ResultPkgDict["Cast"].players[0].Get();
    // Slot 4 is not the focused slot of side 1, which is 3, so the cast below can only be led by
    // the result player.
    director->resultPlayer = &players[1][4];

    auto* freezer = GameObject::Create("BattleCamera")->AddComponent<CameraFreezer>();
    // The court needs its freezer before the play begins, because the freeze is checked once the
    // play has stopped.
    courtWorld->freezer = Engine::Ref<CameraFreezer>(freezer);
    bool done = false;
    director->PlayResultTL("Cast", true, false, 0, false, [&done] { done = true; });
    ASSERT_EQ(director->activePlayer.Get(), player);
    EXPECT_EQ(Bound(player, "O1_Shooter"), model[1][4]->gameObject()) << "the opponent's user on offense";
    EXPECT_EQ(Bound(player, "D1_Guard"), model[0][4]->gameObject());
    EXPECT_EQ(director->currentTLShooter.Get(), model[1][4]->gameObject());
    EXPECT_FLOAT_EQ(player->transform()->localScale().x, -1) << "mirrored for the opponent";
    EXPECT_TRUE(model[1][4]->usingTL);
    // No world step follows, so the callback, the release of the cast, the height reset and the
    // ball's handover must all happen within Stop itself.
    player->Stop();
    EXPECT_TRUE(done);
    EXPECT_FALSE(model[1][4]->usingTL);
    EXPECT_FLOAT_EQ(player->outputs[0].sourceObject->positionOffset.y, 0);
    EXPECT_FALSE(shooter->UsingTLSetup);
    EXPECT_TRUE(freezer->freeze) << "the game camera holds after a result play";
    director->PlayPostAbilityTL(nullptr);
    EXPECT_FALSE(freezer->freeze) << "and lets go for the end of the game";
}

// A result play's cast simulates its cloth lightly while it plays and takes the court's own cloth
// weight back when the play stops, play after play.
TEST_F(TimelineBinding, AStoppedPlayGivesItsCastTheCourtsClothWeightBack) {
    Engine::Resources::UnregisterTemplate(CinemaTLController::PackagePath("Cloth"));
    Engine::Resources::RegisterTemplate(CinemaTLController::PackagePath("Cloth"), [] {
        auto* root = GameObject::Create("Cloth");
        auto* variant = GameObject::Create("Cloth_Suc_Off_v0", root->transform())->AddComponent<TimelineDirector>();
        variant->duration = 1.0f;
        TimelineDirector::TrackAsset asset;
        asset.name = "O1_Shooter";
        asset.animationTrack = true;
        variant->outputs.push_back({asset.name, asset});
        return root;
    });
    director->LoadPrefab("Cloth");
    // The cloth hangs on a child of the model, so the weight change has to search below the
    // character's own object.
    auto* cloth = GameObject::Create("Jersey", model[0][2]->transform())->AddComponent<Engine::Cloth>();
    director->resultPlayer = &players[0][2];
    // The second round shows that the restored weight is the court's 0.85 and not a value taken
    // while the cloth was still at the play's 0.45.
    for (int play = 0; play < 2; ++play) {
        director->PlayResultTL("Cloth", true, false, 0, false, nullptr);
        ASSERT_TRUE(director->activePlayer) << play;
        EXPECT_FLOAT_EQ(cloth->blendWeight, 0.45f) << "light while the play runs";
        director->activePlayer->Stop();
        EXPECT_FLOAT_EQ(cloth->blendWeight, 0.85f) << "the court's weight back after play " << play;
    }
}

// Out of the one-on-one camera's view an offense player goes, and its defender with it.
TEST_F(TimelineBinding, APlayerOutOfViewInAOneOnOneHidesWithItsDefender) {
    // Side 1 is the offense and the test sets up no camera view of its players, so all five count
    // as out of view. Their defenders in the same slots of side 0 hide with them, which empties
    // the court.
    characters->HideInvisiblePlayersDuring1v1(1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(model[1][i]->gameObject()->activeSelf()) << i;
        EXPECT_FALSE(model[0][i]->gameObject()->activeSelf()) << i;
    }
    characters->UnhideAllPlayers();
    EXPECT_TRUE(model[0][3]->gameObject()->activeSelf());
}

} // namespace
