// How the director presents a cast play on a court of five a side: who stays in view, the focus
// layer and its undoing, the rebound cast and the waiting rebounders, ghost copies, the ball's
// timing around the shot moment, the alternative track offsets, and the court's goal markers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CourtArena.h"
#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "characters/CharacterItem.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/VisualComponentTypes.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "characters/visuals/components/ScenarioController.h"
#include "characters/visuals/components/VFXManagerVRN.h"
#include "engine/components/Animator.h"
#include "engine/components/Cloth.h"
#include "engine/components/DrawOrderGroup.h"
#include "engine/components/Physics.h"
#include "engine/components/Render.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/components/Timeline.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "modes/basketball/court/BasketballCourtContent.h"
#include "modes/basketball/court/BasketballScenarioCourt.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "support/TableRows.h"

namespace {

using Engine::GameObject;
using Engine::TimelineDirector;
using TLType = CinemaTLController::ResultTLType;

// Ten bare models, five a side, stand on one court object that also carries the director, the
// match and the effects. The tests give the director a play made by hand, let it cast the models,
// and read the outcome from the models, their animators and the director's lists.
class CourtPresentation : public ::testing::Test {
protected:
    CourtPresentation() {
        // The component types and the scene layer are registered first, before any model or
        // director is created that may look them up.
        RegisterCharacterVisualComponentTypes();
        Engine::LayerMask::RegisterLayer(12, CinemaTLController::kSceneLayer);
        auto* court = GameObject::Create("BattleCourt");
        courtWorld = court->AddComponent<BattleWorldController>();
        director = court->AddComponent<CinemaTLController>();
        characters = court->AddComponent<BattleCharacterController>();
        shooter = court->AddComponent<BallShooterController>();
        match = court->AddComponent<BattleCourtMatch>();
        vfx = court->AddComponent<VFXManagerVRN>();
        // The ball rig hangs under a parent that carries the animator. The timing tests watch that
        // animator's step mode and the parent's scale, not the rig's own.
        auto* rig = GameObject::Create("BallRigParent");
        rigAnimator = rig->AddComponent<Engine::Animator>();
        shooter->riggedBall =
            Engine::Ref<VRNBasketballRigged>(GameObject::Create("BallRig", rig->transform())->AddComponent<VRNBasketballRigged>());
        courtWorld->GoalParent = Engine::Ref<Engine::Transform>(GameObject::Create("GoalParent")->transform());
        courtWorld->CharacterSpawnPoint = Engine::Ref<Engine::Transform>(GameObject::Create("Spawn")->transform());
        // Hoop, players and models share the same indices: the first is the side, the second the
        // place in the team. The defender rule below relies on this.
        for (int side : {0, 1}) {
            courtWorld->hoops[side] = Engine::Ref<GameObject>(GameObject::Create(side == 0 ? "HoopL" : "HoopR"));
            for (int i = 0; i < 5; ++i) {
                PlayerState& p = players[side][i];
                p.Init(OrvCore::PlayerType::FromIndex(side), nullptr);
                auto* object = GameObject::Create((side == 0 ? "U" : "E") + std::to_string(i));
                model[side][i] = characters->AddCharacterComponentsRuntime(&p, object, i);
                // The models are bare objects without a loaded character, so the animator and the
                // hand that the tests read are attached here.
                model[side][i]->animator = Engine::Ref<Engine::Animator>(object->AddComponent<Engine::Animator>());
                auto* hand = GameObject::Create("HandL", object->transform());
                model[side][i]->HandColliderL = Engine::Ref<GameObject>(hand);
            }
        }
        // The defender is the player with the same index on the other side, found by address:
        // &players[0][1] gives &players[1][1]. A pointer from outside the array gives null.
        director->defenderOf = [this](const PlayerState* p) -> PlayerState* {
            for (int side : {0, 1}) {
                for (int i = 0; i < 5; ++i) {
                    if (&players[side][i] == p) {
                        return &players[1 - side][i];
                    }
                }
            }
            return nullptr;
        };
    }

    // Builds a play out of track names alone. The names decide the cast: those starting with O
    // take attackers and those starting with D take defenders, so {"O1_Shooter", "D1"} needs one
    // of each.
    TimelineDirector* Variant(const std::vector<std::string>& tracks, const std::string& name = "Variant") {
        auto* player = GameObject::Create(name)->AddComponent<TimelineDirector>();
        for (const std::string& track : tracks) {
            TimelineDirector::TrackAsset asset;
            asset.name = track;
            // Marked as an animation track although it has no clips, so that it counts as an
            // actor's track when the play is cast.
            asset.animationTrack = true;
            player->outputs.push_back({track, asset});
        }
        return player;
    }
    // Counts the models whose own active flag is set, out of ten.
    int ActiveModels() const {
        int n = 0;
        for (const auto& side : model) {
            for (const CharacterModelScript* m : side) {
                n += m->gameObject()->activeSelf() ? 1 : 0;
            }
        }
        return n;
    }

    Engine::Testing::World world;
    BattleWorldController* courtWorld = nullptr;
    CinemaTLController* director = nullptr;
    BattleCharacterController* characters = nullptr;
    BallShooterController* shooter = nullptr;
    BattleCourtMatch* match = nullptr;
    VFXManagerVRN* vfx = nullptr;
    Engine::Animator* rigAnimator = nullptr;
    // Held by value in a fixed array, so an entry's address stays the same and can stand for the
    // player for the whole test.
    PlayerState players[2][5];
    CharacterModelScript* model[2][5] = {};
};

TEST_F(CourtPresentation, WhoStaysInViewAndWhoWaitsForTheReboundFollowTheKindOfPlay) {
    // One row for each kind of play. The last two fields are the expected outcome: whether
    // everyone but the actors is hidden, and whether the second player is sent to wait for the
    // rebound.
    struct Case {
        const char* what;
        bool best;
        bool dramatic;
        TLType type;
        bool actorsAlone;
        bool reboundIdles;
    };
    const std::vector<Case> cases{
        {"ordinary", false, false, TLType::other, false, true},
        {"best ability", true, false, TLType::other, true, false},
        {"put-back", false, false, TLType::putback, true, false},
        {"fast break", false, false, TLType::fastBreak, true, false},
        {"dramatic last play", false, true, TLType::other, true, false},
    };
    const int focus = Engine::LayerMask::NameToLayer(CinemaTLController::kFocusLayer);
    // With an unknown layer the comparisons below would prove nothing, so the test stops here.
    ASSERT_GE(focus, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one court, so visibility, layer and hand colliders are put back before
        // each one. Otherwise a model hidden by the best-ability case would stay hidden in the
        // next.
        for (auto& side : model) {
            for (CharacterModelScript* m : side) {
                m->gameObject()->SetActive(true);
                m->gameObject()->layer = 0;
                m->HandColliderOnOff(true);
            }
        }
        director->CurrentTeam = 0;
        match->focusedTeammates[0] = &players[0][1];
        // The user's player 1 shoots over its defender; the user's player 4 waits for the rebound.
        director->SetResultCast(&players[0][1], c.best, c.dramatic, c.type, &players[0][4]);
        // Fired triggers pile up over the cases, so the check asks whether this play added one,
        // not whether there are any.
        const std::size_t before = model[0][4]->animator->firedTriggers().size();
        TimelineDirector* player = Variant({"O1_Shooter", "D1"});
        // Reads the cast set just above, so SetResultCast has to come first.
        director->CastResultPlay(player);
        // The play has two tracks, O1_Shooter and D1, so two models remain when the actors are
        // alone. Otherwise all ten stay.
        EXPECT_EQ(ActiveModels(), c.actorsAlone ? 2 : 10);
        // An ordinary play keeps everyone but takes the actors' hands out of the ball's way.
        EXPECT_EQ(model[0][1]->HandColliderL->activeSelf(), c.actorsAlone);
        // The home side's actor of a best ability alone goes on the focus layer.
        EXPECT_EQ(model[0][1]->gameObject()->layer == focus, c.best);
        // The defender is in the same play but stays off the focus layer in each case, the best
        // ability included.
        EXPECT_NE(model[1][1]->gameObject()->layer, focus);
        const bool idled = model[0][4]->animator->firedTriggers().size() > before;
        // Rebound idles belong to an ordinary play that names its second player.
        EXPECT_EQ(idled, c.reboundIdles);
        // The focus layer is undone when the play stops.
        director->ForceStop();
        EXPECT_NE(model[0][1]->gameObject()->layer, focus);
    }
}

TEST_F(CourtPresentation, TheReboundersWaitFacingTheHoopMirroredOnTheLeft) {
    director->CurrentTeam = 0;
    // The attacked hoop's up axis lies along the court's z.
    Engine::Transform* hoop = courtWorld->hoops[1]->transform();
    // The rotation of 90 degrees about x turns the hoop's local y into the court's z, so an
    // offset's first number moves a player along x and its second along z.
    hoop->SetPosition({10, 3, 0});
    hoop->SetLocalEulerAngles({90, 0, 0});
    courtWorld->ReboundDefR = {0.5f, -1.2f, 0};
    // The rebounder's offset counts from the defender's spot, not from the hoop. That gives x = 10
    // + 0.5 + 0.3 = 10.8 and a z distance of 1.2 + 0.6 = 1.8.
    courtWorld->ReboundOffR = {0.3f, -0.6f, 0};
    for (bool right : {true, false}) {
        // Only the attacker is passed in. Its defender, model[1][2], is found through the
        // director's defenderOf and placed in the same call.
        courtWorld->PlayReboundIdles(&players[0][2], right);
        const Engine::Vector3 def = model[1][2]->transform()->position();
        const Engine::Vector3 off = model[0][2]->transform()->position();
        // The hoop hangs at height 3, but both players must stand on the floor, so the height is
        // dropped.
        EXPECT_NEAR(def.y, 0, 1e-4);
        EXPECT_NEAR(off.y, 0, 1e-4);
        EXPECT_NEAR(def.x, 10.5f, 1e-3);
        EXPECT_NEAR(off.x, 10.8f, 1e-3);
        // The left side is the right side's mirror across the hoop's up axis.
        EXPECT_NEAR(std::abs(def.z), 1.2f, 1e-3);
        EXPECT_NEAR(std::abs(off.z), 1.8f, 1e-3);
        EXPECT_EQ(def.z > 0, off.z > 0) << "both on the same side of the hoop";
        // One idle serves both roles, and this number selects the pose: 0 for the attacker, 1 for
        // the defender.
        EXPECT_EQ(model[0][2]->animator->GetFloat("OffenseDefense"), 0.0f);
        EXPECT_EQ(model[1][2]->animator->GetFloat("OffenseDefense"), 1.0f);
        ASSERT_FALSE(model[1][2]->animator->firedTriggers().empty());
        EXPECT_EQ(model[1][2]->animator->firedTriggers().back(), "ReboundIdle");
    }
    // The two sides land on opposite z.
    courtWorld->PlayReboundIdles(&players[0][2], true);
    const float rightZ = model[0][2]->transform()->position().z;
    courtWorld->PlayReboundIdles(&players[0][2], false);
    EXPECT_NEAR(model[0][2]->transform()->position().z, -rightZ, 1e-3);
}

// Out of the box the defender waits a metre out and a metre below the ring's centre line, the
// rebounder half a metre further down.
TEST_F(CourtPresentation, TheDefaultReboundSpotsStandOneMetreOutAndBelowTheRing) {
    director->CurrentTeam = 0;
    Engine::Transform* hoop = courtWorld->hoops[1]->transform();
    hoop->SetPosition({10, 3, 0});
    hoop->SetLocalEulerAngles({90, 0, 0});
    courtWorld->PlayReboundIdles(&players[0][2], true);
    const Engine::Vector3 def = model[1][2]->transform()->position();
    const Engine::Vector3 off = model[0][2]->transform()->position();
    // The offsets are left at their defaults here. The defender's works out as 1 along x and 1
    // down the hoop's axis: x = 10 + 1 = 11 and a z distance of 1.
    EXPECT_NEAR(def.x, 11.0f, 1e-3);
    EXPECT_NEAR(std::abs(def.z), 1.0f, 1e-3);
    EXPECT_NEAR(off.x, 11.0f, 1e-3);
    // The rebounder's own offset adds nothing along x and half a metre on the axis: 1 + 0.5 = 1.5.
    EXPECT_NEAR(std::abs(off.z), 1.5f, 1e-3);
}

TEST_F(CourtPresentation, TheReboundPlayerIsTheFirstBySubZoneNeitherFocusedNorActing) {
    director->CurrentTeam = 0;
    // Players 1 and 2 share a zone, so the first check is also a test of ties.
    const BasketballSubZoneEnum zones[5] = {BasketballSubZoneEnum::CenterPerim, BasketballSubZoneEnum::LeftPost,
                                            BasketballSubZoneEnum::LeftPost, BasketballSubZoneEnum::RightMid,
                                            BasketballSubZoneEnum::RightPost};
    for (int i = 0; i < 5; ++i) {
        model[0][i]->subZone = zones[i];
    }
    EXPECT_EQ(courtWorld->GetReboundPlayer(), &players[0][1]) << "ties keep team order";
    match->focusedTeammates[0] = &players[0][1];
    // With player 1 focused, the other player on LeftPost is next in line.
    EXPECT_EQ(courtWorld->GetReboundPlayer(), &players[0][2]);
    // Players 2 and 4 act and player 1 is still focused, which leaves 0 on CenterPerim and 3 on
    // RightMid. Player 3 comes first of these two.
    director->CurrentTLActors = {Engine::Ref<GameObject>(model[0][2]->gameObject()),
                                 Engine::Ref<GameObject>(model[0][4]->gameObject())};
    EXPECT_EQ(courtWorld->GetReboundPlayer(), &players[0][3]);
    // Adds all five to the two already listed. Repeats do no harm, and with nobody free the answer
    // is null.
    for (int i = 0; i < 5; ++i) {
        director->CurrentTLActors.emplace_back(model[0][i]->gameObject());
    }
    EXPECT_EQ(courtWorld->GetReboundPlayer(), nullptr);
}

TEST_F(CourtPresentation, AReboundCastLeadsWithTheInsideSlotPlayerAndItsDefender) {
    // Layout slots: perimeter, interior, mid-range, interior, perimeter -> inside first: 1, 3, 2, 0, 4.
    director->layoutSlotZones = [](int) {
        // One zone for each layout slot. Sorting inside first keeps the slot order among equals,
        // so slot 1 comes before slot 3 and slot 0 before slot 4.
        return std::vector<BasketballZoneEnum>{BasketballZoneEnum::Perimeter, BasketballZoneEnum::Interior,
                                               BasketballZoneEnum::MidRange, BasketballZoneEnum::Interior,
                                               BasketballZoneEnum::Perimeter};
    };
    director->CurrentTeam = 0;
    // The focused index is compared with a position in the order 1, 3, 2, 0, 4, not with the slot
    // found there. For focused 0, position 0 is passed over and position 1 names slot 3. For
    // focused 2 or 1, position 0 is taken and names slot 1.
    struct Case {
        bool putback;
        int focused;  // team index of the rebounding side's focused player
        int rebounder;
    };
    // The first position of the inside-first order that is not the focused player's index.
    for (const Case& c : std::vector<Case>{{true, 0, 3}, {true, 2, 1}, {false, 1, 1}, {false, 0, 3}}) {
        // A put-back is rebounded by the attack, which is side 0 here. Any other rebound goes to
        // the defence, side 1.
        const int side = c.putback ? 0 : 1;
        match->focusedTeammates[side] = &players[side][c.focused];
        EXPECT_EQ(director->FindReboundAcor(c.putback), model[side][c.rebounder]);
        // Two attackers' tracks and three defenders' tracks, so the cast lists must be cut from
        // five models to 2 and 3.
        TimelineDirector* player = Variant({"O1", "O2", "D1", "D2", "D3"});
        director->SetActorListForOffRebound(c.putback, player);
        // Seen from the rebounding side: its list is the attack's for a put-back and the defence's
        // otherwise, so one set of checks serves both.
        const auto& own = c.putback ? director->atList : director->dfList;
        const auto& other = c.putback ? director->dfList : director->atList;
        ASSERT_EQ(own.size(), c.putback ? 2u : 3u);
        ASSERT_EQ(other.size(), c.putback ? 3u : 2u);
        EXPECT_EQ(own[0].Get(), model[side][c.rebounder]);
        EXPECT_EQ(other[0].Get(), model[1 - side][c.rebounder]) << "the rebounder's defender";
        // Then the side's others in model order.
        EXPECT_EQ(own[1].Get(), model[side][c.rebounder == 0 ? 1 : 0]);
    }
    // No layout: slot 0.
    director->layoutSlotZones = nullptr;
    // The focused player of side 0 is still index 2 from the cases above, so slot 0 is not passed
    // over.
    EXPECT_EQ(director->FindReboundAcor(true), model[0][0]);
}

// A side's models stand at their team indices: an empty slot before the rebounder shifts nobody.
TEST_F(CourtPresentation, AReboundCastCountsTeamIndicesPastAnEmptySlot) {
    // Inside first: 2, 3, then the perimeter slots 0, 1, 4.
    director->layoutSlotZones = [](int) {
        return std::vector<BasketballZoneEnum>{BasketballZoneEnum::Perimeter, BasketballZoneEnum::Perimeter,
                                               BasketballZoneEnum::Interior, BasketballZoneEnum::MidRange,
                                               BasketballZoneEnum::Perimeter};
    };
    director->CurrentTeam = 0;
    // The slot is emptied but keeps its place. If the models were counted without the gap, index 3
    // would give model 4 and the check below would fail.
    characters->sideModels[0][1] = {};
    match->focusedTeammates[0] = &players[0][0];
    // Position 0 is the focused player's index 0: position 1 names slot 3.
    EXPECT_EQ(director->FindReboundAcor(true), model[0][3]);
    match->focusedTeammates[0] = &players[0][4];
    // The focused index is now 4, so position 0 is taken and names slot 2. Counting without the
    // gap would give model 3.
    EXPECT_EQ(director->FindReboundAcor(true), model[0][2]);
}

TEST_F(CourtPresentation, AGhostIsASeeThroughCopyDrawnAboveTheCourtThatNeverThrows) {
    // No actor gives no ghost, and the call returns null.
    EXPECT_EQ(director->SetupGhostCharacter(nullptr), nullptr);
    vfx->auraGhostMat = std::make_shared<Engine::Material>(std::make_shared<Engine::Shader>("Aura"));
    vfx->auraGhostMat->SetFloat("_Opacity", 0);
    GameObject* actor = model[0][1]->gameObject();
    // The size, the height and the two materials are set to telling values, so the checks can show
    // what the ghost takes over and what it changes.
    model[0][1]->sizeScale = 1.2f;
    actor->transform()->SetLocalPosition({1, 0.3f, 2});
    auto* mesh = GameObject::Create("Body", actor->transform())->AddComponent<Engine::SkinnedMesh>();
    mesh->sharedMaterials = {std::make_shared<Engine::Material>(std::make_shared<Engine::Shader>("Aura")),
                             std::make_shared<Engine::Material>(std::make_shared<Engine::Shader>("Aura"))};

    GameObject* ghost = director->SetupGhostCharacter(actor);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->name, "GhostActor_U1");
    // The ghost stands beside the actors under the spawn point and not under its own actor, so it
    // does not follow that actor's transform.
    EXPECT_EQ(ghost->transform()->parent(), courtWorld->CharacterSpawnPoint.Get());
    EXPECT_NEAR(ghost->transform()->localPosition().y, 0.3f, 1e-5);
    EXPECT_EQ(ghost->transform()->localScale().x, 1.0f);
    auto* ghostModel = ghost->GetComponent<CharacterModelScript>();
    ASSERT_NE(ghostModel, nullptr);
    EXPECT_TRUE(ghostModel->isGhostCharacter);
    // The ghost is drawn a twentieth larger than its actor: 1.2 * 1.05 = 1.26.
    EXPECT_NEAR(ghostModel->sizeScale, 1.26f, 1e-5);
    EXPECT_FALSE(model[0][1]->isGhostCharacter) << "the actor itself is untouched";
    auto* ghostMesh = ghost->GetComponentInChildren<Engine::SkinnedMesh>(true);
    ASSERT_NE(ghostMesh, nullptr);
    // The actor's mesh has two materials, but the ghost's has just one, the aura.
    ASSERT_EQ(ghostMesh->sharedMaterials.size(), 1u);
    // A shared material would make one ghost's fade change the opacity of the others and of the
    // manager's own.
    EXPECT_NE(ghostMesh->sharedMaterials[0], vfx->auraGhostMat) << "each ghost its own copy";
    // The mesh stays undrawn until the ghosts are switched on, so setting one up ahead of time
    // shows nothing.
    EXPECT_FALSE(ghostMesh->enabled());
    EXPECT_EQ(mesh->sharedMaterials.size(), 2u);
    ASSERT_NE(ghost->GetComponent<Engine::DrawOrderGroup>(), nullptr);
    EXPECT_EQ(ghost->GetComponent<Engine::DrawOrderGroup>()->sortingOrder, 5);

    // Faded in over a second, then out.
    director->EnableGhostActors(true);
    EXPECT_TRUE(ghostMesh->enabled());
    // 1.1 s goes past the one-second fade, so the opacity has reached its end value.
    world.StepSeconds(1.1f);
    EXPECT_NEAR(ghostMesh->sharedMaterials[0]->GetFloat("_Opacity"), 0.51f, 1e-3);
    director->EnableGhostActors(false);
    world.StepSeconds(1.1f);
    EXPECT_NEAR(ghostMesh->sharedMaterials[0]->GetFloat("_Opacity"), 0.0f, 1e-3);

    // A play's end takes every ghost away.
    director->SetupGhostCharacter(model[1][0]->gameObject());
    // The first ghost is only faded out and still listed, so the new one makes two.
    EXPECT_EQ(director->ghostActorObjs.size(), 2u);
    director->DisableAbilityVFX();
    EXPECT_TRUE(director->ghostActorObjs.empty());
    // Looked up by name as well, because an empty list alone would not show that the object has
    // left the scene.
    EXPECT_EQ(GameObject::Find("GhostActor_U1"), nullptr);
}

TEST_F(CourtPresentation, TheBallStepsWithPhysicsAroundTheShotMomentStartedOnceABinding) {
    // Marker times of the play itself and of a play nested in it, with the number of timing starts
    // that binding should cause.
    struct Case {
        const char* what;
        std::vector<float> own;
        std::vector<float> nested;
        int starts;
    };
    for (const Case& c : std::vector<Case>{
             {"no markers", {}, {}, 0},
             {"its own last marker", {1.2f, 1.6f}, {2.5f}, 1},
             {"a nested one's when it has none", {}, {2.5f}, 1},
         }) {
        SCOPED_TRACE(c.what);
        TimelineDirector* player = Variant({"O1"});
        for (float t : c.own) {
            player->AddMarker({t, "score", 0, {}});
        }
        // The nested play is reached through a control track whose clip holds its object, so its
        // markers are found only by following that clip.
        TimelineDirector* nested = Variant({"O2"}, "Nested");
        for (float t : c.nested) {
            nested->AddMarker({t, "fadeout", 0, {}});
        }
        TimelineDirector::TrackAsset control;
        control.name = CinemaTLController::kControlTrack;
        control.clips.push_back({std::string(), Engine::Ref<GameObject>(nested->gameObject())});
        player->outputs.push_back({CinemaTLController::kControlTrack, control});
        // The shot moment lies a quarter second before the last marker: 1.6 - 0.25 = 1.35. This
        // call sees the play's own markers only, so the third case gives 0 here although binding
        // it still starts the timing from the nested marker.
        EXPECT_NEAR(CinemaTLController::GetShootTime(player), c.own.empty() ? 0.0f : c.own.back() - 0.25f, 1e-6);
        // The counter runs on over the cases, so the difference shows that a play with both own
        // and nested markers starts the timing once and not twice.
        const int before = director->ballTimingStarts();
        director->BindActors(player, true);
        EXPECT_EQ(director->ballTimingStarts() - before, c.starts);
    }
}

TEST_F(CourtPresentation, ASecondBeforeTheShotMomentTheBallRigStepsWithPhysicsForTwoSeconds) {
    TimelineDirector* player = Variant({"O1"});
    // 2.25 - 0.25 puts the shot moment at 2.0 s, so physics stepping runs from 1.0 s to 3.0 s.
    player->AddMarker({2.25f, "score", 0, {}});
    // The rig's parent is stretched before the binding, so the return to its own size can be seen.
    shooter->riggedBall->transform()->parent()->SetLocalScale({1, 1.5f, 1});
    director->BindActors(player, true);
    // Shot moment 2.0 s: physics from 1.0 s, and the rig back to its own size over 0.6 s.
    world.StepSeconds(0.9f);
    EXPECT_EQ(rigAnimator->stepMode, Engine::Animator::StepMode::WithFrame);
    // 1.1 s, just inside the two-second window.
    world.StepSeconds(0.2f);
    EXPECT_EQ(rigAnimator->stepMode, Engine::Animator::StepMode::WithPhysics);
    // 1.8 s, which is 0.8 s into the window and past the 0.6 s that the resizing takes.
    world.StepSeconds(0.7f);
    EXPECT_NEAR(shooter->riggedBall->transform()->parent()->localScale().y, 1.0f, 1e-4);
    // 2.8 s, still 0.2 s before the window closes.
    world.StepSeconds(1.0f);
    EXPECT_EQ(rigAnimator->stepMode, Engine::Animator::StepMode::WithPhysics);
    // 3.1 s: the window has closed and the animator steps with the frame again.
    world.StepSeconds(0.3f);
    EXPECT_EQ(rigAnimator->stepMode, Engine::Animator::StepMode::WithFrame);
}

TEST_F(CourtPresentation, TheOtherOffsetRuleScalesThePelvisOffsetAndCarriesAMirrorToTheBall) {
    TimelineDirector* player = Variant({"O1_Shooter", "D1", "Ball"});
    GameObject* offense = model[0][0]->gameObject();
    GameObject* pelvis = GameObject::Create("Pelvis", offense->transform());
    pelvis->transform()->SetLocalPosition({0.2f, 1, 0.4f});
    model[0][0]->Pelvis = Engine::Ref<Engine::Transform>(pelvis->transform());
    // The negative x mirrors the attacker. It also enters the offset's factor, which is 1 minus
    // this scale: 2 here and 0 for an unmirrored model.
    offense->transform()->SetLocalScale({-1, 1, 1});
    GameObject* ball = GameObject::Create("TrackBall");
    // The offsets are worked out from the bound objects, so all three tracks are bound before the
    // call.
    player->SetTrackBinding("O1_Shooter", offense);
    player->SetTrackBinding("D1", model[1][0]->gameObject());
    player->SetTrackBinding("Ball", ball);
    director->SetTLAnimTrackOffset(player);
    // Offense: pelvis (0.2, _, 0.4) times (1 - (-1)) = 2, flat.
    const Engine::Vector3 o = player->outputs[0].sourceObject->positionOffset;
    // 0.2 * 2 = 0.4 along x and 0.4 * 2 = 0.8 along z. The pelvis height of 1 is left out, so the
    // actor is not lifted off the floor.
    EXPECT_NEAR(o.x, 0.4f, 1e-4);
    EXPECT_EQ(o.y, 0.0f);
    EXPECT_NEAR(o.z, 0.8f, 1e-4);
    // An unmirrored defender keeps no offset.
    const Engine::Vector3 d = player->outputs[1].sourceObject->positionOffset;
    EXPECT_NEAR(d.x, 0.0f, 1e-6);
    EXPECT_NEAR(d.z, 0.0f, 1e-6);
    // The ball takes the offense's mirror and the last offset worked out.
    EXPECT_EQ(ball->transform()->localScale().x, -1.0f);
    EXPECT_EQ(ball->transform()->localScale().y, -1.0f);
    // The defender's track comes after the attacker's, so the last offset is the defender's 0 and
    // not the attacker's 0.4.
    EXPECT_EQ(player->outputs[2].sourceObject->positionOffset.x, d.x);
}

TEST(CourtGoal, TheArenaGetsColliderFreeGoalMarkersUnderTheFarHoopAndTheOrientParents) {
    Engine::Testing::World world;
    BasketballCourtContent::RegisterTemplates();
    auto* court = GameObject::Create("BattleCourt");
    auto* courtWorld = court->AddComponent<BattleWorldController>();
    // The goal markers, the orient parents and the list of backboards are all expected to be there
    // after this one call.
    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    ASSERT_TRUE(courtWorld->GoalCenter);
    ASSERT_TRUE(courtWorld->GuideObject);
    EXPECT_EQ(courtWorld->GoalCenter->parent(), courtWorld->GoalParent.Get());
    EXPECT_EQ(courtWorld->GuideObject->parent(), courtWorld->GoalParent.Get());
    // Side 0 attacks hoop 1, so the goal markers belong under this one.
    const Engine::Vector3 far = courtWorld->hoops[1]->transform()->position();
    const Engine::Vector3 goal = courtWorld->GoalCenter->position();
    EXPECT_NEAR(goal.x, far.x, 1e-4);
    EXPECT_NEAR(goal.z, far.z, 1e-4);
    // The marker shares the hoop's x and z but lies on the floor.
    EXPECT_EQ(goal.y, 0.0f);
    EXPECT_NEAR(courtWorld->GoalCenter->localScale().x, 0.2f, 1e-6);
    // A marker is there only to be looked at and measured from. With a collider it would take part
    // in the physics.
    EXPECT_EQ(courtWorld->GoalCenter->gameObject()->GetComponent<Engine::Collider>(), nullptr);
    ASSERT_TRUE(courtWorld->ReOrientParent);
    ASSERT_TRUE(courtWorld->FixedOrientParent);
    EXPECT_EQ(courtWorld->ReOrientParent->position(), courtWorld->CharacterSpawnPoint->position());
    EXPECT_EQ(courtWorld->backboardMeshes.size(), 2u);
    EXPECT_EQ(courtWorld->GetOpponentBackboardMesh(0)->name, "M_Backboard_Frame_Mesh");
    // The orientation reads them through the court it is given.
    ScenarioCourt::Install(&BasketballScenarioCourt::Shared());
    EXPECT_EQ(ScenarioCourt::Current().GoalCenter(), courtWorld->GoalCenter.Get());
    EXPECT_EQ(ScenarioCourt::Current().GuideObject(), courtWorld->GuideObject.Get());
    EXPECT_EQ(ScenarioCourt::Current().ReOrientParent(), courtWorld->ReOrientParent.Get());
    EXPECT_EQ(ScenarioCourt::Current().CharacterSpawnPoint(), courtWorld->CharacterSpawnPoint.Get());
    // The installed court and the registered template are global and outlast this test's world, so
    // both are taken back by hand.
    ScenarioCourt::Install(nullptr);
    Engine::Resources::UnregisterTemplate(CourtArena::kQuillTemplate);
}

} // namespace

namespace {

// Adds nothing to the court. It groups the end-of-game tests under a name of their own, each still
// starting from a fresh court of ten.
class EndOfGameCast : public CourtPresentation {};

TEST_F(EndOfGameCast, TheWinnersFocusedPlayerActsAloneAtItsOwnSizeWithoutItsHeight) {
    BasketballCourtContent::RegisterTemplates();
    director->LoadResultPackages({}, {{CinemaTLController::VictoryNormal, "Victory_N"},
                                      {CinemaTLController::VictoryHighEnergy, "Victory_HE"}},
                                 {});
    director->CurrentTeam = 0;
    match->focusedTeammates[0] = &players[0][2];
    // Both values differ from the neutral ones, so the size of 1 and the height of 0 found later
    // must come from the scene.
    model[0][2]->sizeScale = 1.3f;
    model[0][2]->offsetY = 0.2f;
    // A counter and not a flag, so a callback that came twice would be noticed.
    int ended = 0;
    // The second argument asks for the high-energy victory, which is why Victory_HE and not
    // Victory_N is found playing.
    director->PlayPostAbilityTL(true, true, [&ended] { ++ended; });
    ASSERT_TRUE(director->activePlayer);
    EXPECT_EQ(director->activeTL, "Victory_HE_v0");
    ASSERT_EQ(director->atList.size(), 1u) << "one offense track: the focused player alone";
    EXPECT_EQ(director->atList[0].Get(), model[0][2]);
    // The other nine are hidden, team-mates and opponents alike.
    EXPECT_EQ(ActiveModels(), 1);
    EXPECT_EQ(model[0][2]->sizeScale, 1.0f);
    for (const auto& output : director->activePlayer->outputs) {
        // Only tracks that move an actor carry an offset. Outputs without a source or of another
        // kind are passed over.
        if (output.sourceObject && output.sourceObject->animationTrack) {
            EXPECT_EQ(output.sourceObject->positionOffset.y, 0.0f) << output.streamName;
        }
    }
    // The play has to end by itself. The limit of 600 steps keeps a play that never ends from
    // hanging the test.
    ASSERT_TRUE(world.StepUntil([this] { return !director->activePlayer; }, 600));
    EXPECT_EQ(ended, 1);
}

// The end-of-game scene holds every player's cloth still a moment before it moves again.
TEST_F(EndOfGameCast, TheScenesClothIsHeldStillForHalfASecond) {
    BasketballCourtContent::RegisterTemplates();
    director->LoadResultPackages({}, {{CinemaTLController::VictoryNormal, "Victory_N"}}, {});
    director->CurrentTeam = 0;
    match->focusedTeammates[0] = &players[0][1];
    auto* cloth = GameObject::Create("Shirt", model[0][1]->transform())->AddComponent<Engine::Cloth>();
    // Called after the shirt is added, so that the model's cloth setup can find it.
    model[0][1]->SetupMeshCloth();
    ASSERT_TRUE(cloth->enabled());
    // This scene is played without a callback, which the director accepts.
    director->PlayPostAbilityTL(true, false, nullptr);
    ASSERT_TRUE(director->activePlayer);
    EXPECT_FALSE(cloth->enabled());
    // 0.6 s is just past the half second for which the cloth is held.
    world.StepSeconds(0.6f);
    EXPECT_TRUE(cloth->enabled());
    // The scene is still running here, unlike in the test above, and is stopped before the court
    // goes away.
    director->InterruptTimeline();
}

} // namespace

// A running match hands its period to the players' sweat look; once it is gone the look stays.
TEST(CourtSweat, ThePlayersSweatFollowsTheRunningMatchsPeriod) {
    Engine::Testing::World world;
    auto shared = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
    // The start value is neither of the two results, so a 0 or a 1 found later was written by the
    // model.
    shared->SetFloat("_SpecBlend", 0.5f);
    auto* root = GameObject::Create("Model");
    auto* mesh = GameObject::Create("Body_LOD0", root->transform())->AddComponent<Engine::SkinnedMesh>();
    mesh->SetSharedMaterial(shared);
    auto* model = root->AddComponent<CharacterModelScript>();
    // Groups count from 0, so 1 is the second group.
    model->sweatGroup = 1;
    // Asks the mesh for its material on each call, because the model may have given it another one
    // since the last look.
    const auto sweat = [&] { return mesh->sharedMaterial()->GetFloat("_SpecBlend"); };

    auto* match = GameObject::Create("BattleGameVRN")->AddComponent<BattleGameVRN>();
    match->GamePeriod = 1;
    model->InitSweatValue();
    EXPECT_EQ(sweat(), 0.0f) << "a player of the second group is dry in the first period";
    match->GamePeriod = 2;
    model->InitSweatValue();
    EXPECT_EQ(sweat(), 1.0f);
    // The destruction takes effect with the next step, so the world is stepped before the model
    // looks for a match again.
    GameObject::Destroy(match->gameObject());
    world.Step();
    match = nullptr;
    // A different group is set before the last call. The value staying at 1.0 shows that without a
    // match the look is not worked out again.
    model->sweatGroup = 5;
    model->InitSweatValue();
    EXPECT_EQ(sweat(), 1.0f) << "without a match nothing changes";
}

// A court model's name carries its player's 1-based place in the team's formation layout; a
// player of no team, or a team without a layout, has none.
TEST(CourtModelNames, APlayersSlotNumberIsItsPlaceInItsTeamsFormationLayout) {
    Engine::Testing::World world;
    TableRows::UnloadOnExit unload(FormationLayoutDataManager::Instance(), FormationDataManager::Instance());
    // Three slots, one for each player of the teams built below.
    TableRows::Reload(FormationLayoutDataManager::Instance(), R"([
        {"id": "L3", "s": [{"z": "LeftPost"}, {"z": "CenterMid"}, {"z": "LeftPerim"}]}])");
    // F3 leads to the layout above. FNone names a layout that is not in the table, which stands
    // for a team without one.
    TableRows::Reload(FormationDataManager::Instance(), R"([
        {"id": "F3", "t": "Normal", "l": "L3"}, {"id": "FNone", "t": "Normal", "l": "Missing"}])");
    auto* courtMatch = GameObject::Create("Court")->AddComponent<BattleCourtMatch>();
    auto* game = GameObject::Create("BattleGameVRN")->AddComponent<BattleGameVRN>();
    // The characters themselves are null, because the slot number depends on the place in the team
    // and not on who fills it.
    const std::vector<std::shared_ptr<CharacterItem>> three{nullptr, nullptr, nullptr};
    game->Teams[0] =
        std::make_unique<BattleGameVRN::TeamInfo>("U", nullptr, OrvCore::PlayerType::User(), three,
                                                  FormationDataManager::Instance().GetData("F3"), nullptr);
    game->Teams[1] =
        std::make_unique<BattleGameVRN::TeamInfo>("O", nullptr, OrvCore::PlayerType::Opponent(), three,
                                                  FormationDataManager::Instance().GetData("FNone"), nullptr);
    for (int i = 0; i < 3; ++i) {
        // Indices 0, 1, 2 become slots 1, 2, 3.
        EXPECT_EQ(courtMatch->SlotNumberOf(game->Teams[0]->Players[std::size_t(i)].get()), i + 1) << i;
        EXPECT_EQ(courtMatch->SlotNumberOf(game->Teams[1]->Players[std::size_t(i)].get()), -1) << "no layout";
    }
    // This player is in neither team, so it gets the same -1 as a player without a layout.
    PlayerState stranger;
    EXPECT_EQ(courtMatch->SlotNumberOf(&stranger), -1);
}
