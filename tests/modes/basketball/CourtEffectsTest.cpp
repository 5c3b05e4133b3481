// The court's ability effects: switched on and off by the timeline's effect markers, the ball's
// trail following the ball that is shown, the lens flare and its sound, the spotlight and colour on
// the attacked backboard of the real arena, the screen fade once each way, the shooter's body trail
// on the right player and shrinking and gone 1.2 s after it is switched off, the ghost opacity
// fades.
#include <gtest/gtest.h>

#include "content/fx/ParticleCanvasController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CourtArena.h"
#include "battle/model/PlayerState.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballBall.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "characters/visuals/components/ScenarioController.h"
#include "characters/visuals/components/VFXManagerVRN.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "modes/basketball/court/BasketballCourtContent.h"
#include "modes/basketball/court/CourtEffectTemplates.h"

namespace {

using Engine::GameObject;

// One "Court" object carries the world controller, the director and the effects manager, while the
// shooter, the hand's ball and the flying ball are objects of their own that the shooter refers
// to. A test sends a marker to the director and then reads the manager's spawned objects, so each
// check covers the whole path from marker to effect.
class CourtEffects : public ::testing::Test {
protected:
    CourtEffects() {
        auto* court = GameObject::Create("Court");
        courtWorld = court->AddComponent<BattleWorldController>();
        director = court->AddComponent<CinemaTLController>();
        effects = court->AddComponent<VFXManagerVRN>();
        shooter = GameObject::Create("Shooter")->AddComponent<BallShooterController>();
        rig = GameObject::Create("Rig")->AddComponent<VRNBasketballRigged>();
        shooter->riggedBall = Engine::Ref<VRNBasketballRigged>(rig);
        auto* ball = GameObject::Create("PhysicsBall");
        shooter->physicsBall = Engine::Ref<VRNBasketballPhysics>(ball->AddComponent<VRNBasketballPhysics>());
        effects->BallTrailVFX = Engine::Ref<GameObject>(Template("BallTrail"));
        // Only hoop 1 is filled in. The director's side is left at its default, and the tests
        // expect the attacked hoop to be this one.
        auto* hoop = GameObject::Create("M_Hoop");
        courtWorld->hoops[1] = Engine::Ref<GameObject>(hoop);
        effects->ShootVFX = Engine::Ref<GameObject>(Template("Shoot"));
        // The director's own marker handlers come with its first result play, found or not.
        director->PlayResultTL("NoPackage", true, false, 0, false, nullptr);
    }
    // The manager is given an inactive object as its template. What it spawns shows up in separate
    // fields ending in "Obj", so the same template serves several switch-ons.
    static GameObject* Template(const char* name) {
        auto* object = GameObject::Create(name);
        object->SetActive(false);
        return object;
    }
    // Sends what a running timeline would send: the marker's time (0 here), its kind, then 0 for
    // on or 1 for off, and the effect's name under "type".
    void Marker(const char* type, bool on) {
        director->OnTimelineMarkerReceived({0, TimelineMarkerKinds::VFX, on ? 0 : 1, {{"type", type}}});
    }

    // As a member it is built before the constructor body runs, so it is already there when the
    // first object is created.
    Engine::Testing::World world;
    BattleWorldController* courtWorld = nullptr;
    CinemaTLController* director = nullptr;
    VFXManagerVRN* effects = nullptr;
    BallShooterController* shooter = nullptr;
    VRNBasketballRigged* rig = nullptr;
};

TEST_F(CourtEffects, MarkersSwitchTheEffectsAndTheTrailFollowsTheBallShown) {
    Marker("VFXBallTrail", true);
    ASSERT_TRUE(effects->BallTrailVFXObj);
    EXPECT_EQ(effects->BallTrailVFXObj->transform()->parent(), rig->transform());
    // True puts the trail on the flying ball. The trail object is kept and only its parent
    // changes.
    effects->SwitchBallTrailParent(true);
    EXPECT_EQ(effects->BallTrailVFXObj->transform()->parent(), shooter->physicsBall->transform());
    Marker("VFXShootEffects", true);
    ASSERT_TRUE(effects->ShootVFXObj);
    EXPECT_EQ(effects->ShootVFXObj->transform()->parent(), courtWorld->hoops[1]->transform()) << "the attacked hoop";
    Marker("VFXBallTrail", false);
    EXPECT_FALSE(effects->BallTrailVFXObj);
    // A name the manager does not know must pass without effect. There is nothing to compare, so
    // the line holds as long as the call returns.
    Marker("VFXNoSuchEffect", true);
    // The shooting effect is still up at this point because only the trail was switched off, so
    // this call has something to clear without an off marker.
    effects->EndAbilityEffects();
    EXPECT_FALSE(effects->ShootVFXObj);
    effects->SwitchBallTrailParent(false);  // no trail: nothing
}

// A released shot takes the trail off the hand's ball onto the flying one, whether or not the ball
// mover launches it; a ghost copy's shot releases nothing and leaves the trail where it is.
TEST_F(CourtEffects, AShotMovesTheTrailOntoTheFlyingBallButAGhostsDoesNot) {
    Marker("VFXBallTrail", true);
    ASSERT_TRUE(effects->BallTrailVFXObj);
    // The ghost shoots first on purpose. After the real shot the trail already hangs on the flying
    // ball, and a ghost that wrongly moved it could no longer be noticed.
    auto* ghost = GameObject::Create("Ghost")->AddComponent<CharacterModelScript>();
    ghost->isGhostCharacter = true;
    ghost->ShootBall("", ShotType::ThreePointer);
    EXPECT_EQ(effects->BallTrailVFXObj->transform()->parent(), rig->transform());
    auto* shooterModel = GameObject::Create("Shooter")->AddComponent<CharacterModelScript>();
    shooterModel->ShootBall("", ShotType::ThreePointer);
    EXPECT_EQ(effects->BallTrailVFXObj->transform()->parent(), shooter->physicsBall->transform());
}

// The lens flare goes on the particle canvas over the attacked hoop and leaves with the shot effect.
TEST_F(CourtEffects, TheLensFlareSitsOnTheCanvasOverTheAttackedHoop) {
    auto* canvas = GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
    // The spawn point is a child of the canvas, so the parent check below can tell the canvas
    // itself from its spawn point.
    canvas->VFXSpawnPoint = Engine::Ref<Engine::Transform>(GameObject::Create("Spawn", canvas->transform())->transform());
    // The hoop is moved before the marker is sent, since the flare is placed when it is spawned.
    // The x of 3 is what the position check looks for.
    courtWorld->hoops[1]->transform()->SetPosition({3, 2, 1});
    Marker("VFXShootEffects", true);
    EXPECT_FALSE(effects->ShootLensFlareFXObj) << "no template, no flare";
    effects->ShootLensFlareFX = Engine::Ref<GameObject>(Template("Flare"));
    // A second on marker with no off between them: the flare must still appear although the
    // shooting effect was already switched on by the first.
    Marker("VFXShootEffects", true);
    ASSERT_TRUE(effects->ShootLensFlareFXObj);
    EXPECT_EQ(effects->ShootLensFlareFXObj->transform()->parent(), canvas->transform())
        << "spawned effects belong to the canvas";
    EXPECT_FLOAT_EQ(effects->ShootLensFlareFXObj->transform()->position().x, 3) << "no focus camera: the hoop's point";
    // One off marker clears both the flare and the shooting effect.
    Marker("VFXShootEffects", false);
    EXPECT_FALSE(effects->ShootLensFlareFXObj);
    EXPECT_FALSE(effects->ShootVFXObj);
}

TEST_F(CourtEffects, TheScreenFadesOnceEachWayWithTheFocusCamera) {
    auto* focus = GameObject::Create("FocusCam")->AddComponent<Engine::Camera>();
    // The camera starts switched off, so finding it active after the call shows that the fade
    // turned it on.
    focus->gameObject()->SetActive(false);
    courtWorld->FocusCamera = Engine::Ref<Engine::Camera>(focus);
    effects->FadePostProcessingColor(true);
    EXPECT_TRUE(focus->gameObject()->activeSelf());
    // The step runs past the end of the fade. The colours are compared exactly, so the fade has to
    // finish on its target and not merely close to it.
    world.StepSeconds(0.6f);
    EXPECT_EQ(courtWorld->screenOverlayColor, effects->ColorTo);
    // The flag fadeTriggered is the latch: a fade in sets it, a repeated fade in leaves it set,
    // and the fade out clears it so that the next fade in can run.
    effects->FadePostProcessingColor(true);
    EXPECT_TRUE(effects->fadeTriggered) << "a second fade in does nothing";
    effects->FadePostProcessingColor(false);
    world.StepSeconds(0.6f);
    EXPECT_EQ(courtWorld->screenOverlayColor, Engine::Color::white());
    EXPECT_FALSE(effects->fadeTriggered);
}

TEST_F(CourtEffects, TheBodyTrailShrinksOverASecondAndIsGoneAfterOnePointTwo) {
    auto* model = GameObject::Create("Shooter")->AddComponent<CharacterModelScript>();
    // No scenario court is installed in this test, so there is no focused model and the trail goes
    // on the director's shooter.
    director->currentTLShooter = Engine::Ref<GameObject>(model->gameObject());
    GameObject* trailTemplate = Template("BodyTrail");
    // The trail's length in seconds is what shrinks. Starting from 0.4 makes the halfway value
    // 0.2.
    trailTemplate->AddComponent<Engine::TrailEmitter>()->time = 0.4f;
    trailTemplate->AddComponent<Engine::ParticleEffect>();
    effects->AfterShootTrailVFX = Engine::Ref<GameObject>(trailTemplate);
    effects->TriggerPostAbilityBodyTrailVFX(true);
    ASSERT_TRUE(effects->AfterShootTrailVFXObj);
    // The trail is held apart from the manager's field, so the checks after the switch-off do not
    // depend on how long the manager keeps its own reference.
    GameObject* trail = effects->AfterShootTrailVFXObj.Get();
    Engine::TrailEmitter* emitter = trail->GetComponent<Engine::TrailEmitter>();
    effects->TriggerPostAbilityBodyTrailVFX(false);
    EXPECT_FALSE(trail->GetComponent<Engine::ParticleEffect>()->loop) << "the particles die out";
    world.StepSeconds(0.5f);
    // Half of the one-second shrink has passed: 0.4 * (1 - 0.5) = 0.2. The tolerance of 0.02
    // allows for 0.05 s of stepping error.
    EXPECT_NEAR(emitter->time, 0.2f, 0.02f);
    // Now 1.05 s after the switch-off: the shrink is over, but the object lives until 1.2 s, so
    // the emitter may still be read.
    world.StepSeconds(0.55f);
    EXPECT_EQ(emitter->time, 0.0f);
    // The reference is taken while the trail is alive and turns false once the object is
    // destroyed. The raw pointer could not be tested after that.
    Engine::Ref<GameObject> kept(trail);
    EXPECT_TRUE(kept);
    // 1.05 + 0.3 = 1.35 s, past the removal at 1.2 s.
    world.StepSeconds(0.3f);
    EXPECT_FALSE(kept) << "gone 1.2 s after the switch-off";
}

TEST_F(CourtEffects, GhostsFadeInToHalfAndOutToNothingThenHide) {
    auto* renderer = GameObject::Create("Ghost")->AddComponent<Engine::Renderer>();
    auto material = std::make_shared<Engine::Material>(nullptr);
    // The start value lies away from both end values, which shows that a fade out begins at the
    // present opacity: halfway from 0.3 to 0 is 0.15.
    material->SetFloat("_Opacity", 0.3f);
    renderer->sharedMaterials = {material};
    effects->FadeInOutGhostMat(renderer, 1.0f, false);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(material->GetFloat("_Opacity"), 0.15f, 0.02f);
    // 1.1 s in all. The opacity ends at exactly zero, and the renderer is then disabled so that an
    // invisible ghost is not drawn.
    world.StepSeconds(0.6f);
    EXPECT_EQ(material->GetFloat("_Opacity"), 0.0f);
    EXPECT_FALSE(renderer->enabled());
    effects->FadeInOutGhostMat(renderer, 1.0f, true);
    // The renderer has to come back at the start of the fade in, before any time passes, or the
    // rising opacity would not be seen.
    EXPECT_TRUE(renderer->enabled());
    world.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Opacity"), 0.51f);
}

// The lens flare's sound comes with the flare: a shooting effect alone is silent, a flare alone
// sounds.
TEST_F(CourtEffects, TheFinishSoundComesWithTheLensFlareNotTheShootingEffect) {
    auto* sounds = GameObject::Create("SoundPlayer")->AddComponent<OrvCore::OrvSoundPlayer>();
    // The flare needs a canvas to be spawned on. This one has no spawn point set.
    GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
    effects->bluescreenFinishSound = Engine::AudioClip::Named("Finish");
    struct Case {
        bool shoot, flare;
        // How many new sounds this case's marker should add, not the running total.
        int sounded;
    };
    // The source's count only grows, so each case is judged by its difference from the last one.
    // The totals run 0, 1, 2 for expected additions of 0, 1, 1.
    int before = 0;
    for (const Case c : {Case{true, false, 0}, Case{false, true, 1}, Case{true, true, 1}}) {
        effects->ShootVFX = c.shoot ? Engine::Ref<GameObject>(Template("Shoot")) : Engine::Ref<GameObject>();
        effects->ShootLensFlareFX =
            c.flare ? Engine::Ref<GameObject>(Template("Flare")) : Engine::Ref<GameObject>();
        Marker("VFXShootEffects", true);
        EXPECT_EQ(bool(effects->ShootVFXObj), c.shoot);
        EXPECT_EQ(bool(effects->ShootLensFlareFXObj), c.flare);
        // Without an audio source nothing has sounded, so a missing one counts as zero.
        const int count = sounds->defaultAudioSource ? sounds->defaultAudioSource->oneShotCount() : 0;
        EXPECT_EQ(count - before, c.sounded) << c.shoot << c.flare;
        before = count;
        // Clears both effects, so the next case does not mistake a leftover object for its own.
        Marker("VFXShootEffects", false);
    }
}

// The scene's court with the arena's own backboards: the spotlight hangs on the attacked board's
// mesh and the board's colour animates on its material, the court's content supplying the effects.
TEST(CourtEffectsOnTheArena, TheSpotlightAndColourGoOnTheAttackedBackboardsMesh) {
    Engine::Testing::World world;
    // The guard is declared after the world and so is destroyed before it, even when a failed
    // ASSERT leaves the test early.
    struct Templates {
        Templates() { BasketballCourtContent::RegisterTemplates(); }
        ~Templates() { Engine::Resources::UnregisterTemplate(CourtArena::kQuillTemplate); }
    } templates;
    auto* court = GameObject::Create("BattleCourt");
    auto* courtWorld = court->AddComponent<BattleWorldController>();
    auto* director = court->AddComponent<CinemaTLController>();
    auto* effects = court->AddComponent<VFXManagerVRN>();
    CourtEffectTemplates::Fill(*effects);
    // The backboards come with the arena, so it must be prepared before a board's mesh is asked
    // for.
    courtWorld->PrepareArena(CourtArena::QuillRow(), nullptr, false);
    // The director's own marker handlers come with its first result play, found or not.
    director->PlayResultTL("NoPackage", true, false, 0, false, nullptr);
    std::vector<std::string> lines;
    const auto token =
        Engine::Journey::lineLogged().Subscribe([&](const std::string& line) { lines.push_back(line); });
    // Both sides run in the same world, so the second pass also shows that the first one left no
    // spotlight behind.
    for (const int side : {0, 1}) {
        SCOPED_TRACE(side);
        // The attacked board follows from the side with the ball, so this is set before the
        // markers are sent.
        director->CurrentTeam = side;
        GameObject* board = courtWorld->GetOpponentBackboardMesh(side);
        ASSERT_NE(board, nullptr);
        auto* renderer = board->GetComponent<Engine::Renderer>();
        ASSERT_TRUE(renderer && renderer->sharedMaterial());
        director->OnTimelineMarkerReceived({0, TimelineMarkerKinds::VFX, 0, {{"type", "VFXSpotLights"}}});
        ASSERT_TRUE(effects->SpotLightVFXObj);
        EXPECT_EQ(effects->SpotLightVFXObj->transform()->parent(), board->transform());
        // The spotlight takes over the board's layer, so whatever shows or hides that layer treats
        // the two alike.
        EXPECT_EQ(effects->SpotLightVFXObj->layer, board->layer);
        director->OnTimelineMarkerReceived({0, TimelineMarkerKinds::VFX, 0, {{"type", "VFXBoardColr"}}});
        world.StepSeconds(0.6f);
        EXPECT_EQ(renderer->sharedMaterial()->GetColor("_Color"), effects->ColorTo);
        // Each effect has its own off marker. The colour needs time to run back to white, hence
        // the second step before the checks.
        director->OnTimelineMarkerReceived({0, TimelineMarkerKinds::VFX, 1, {{"type", "VFXBoardColr"}}});
        director->OnTimelineMarkerReceived({0, TimelineMarkerKinds::VFX, 1, {{"type", "VFXSpotLights"}}});
        world.StepSeconds(0.6f);
        EXPECT_EQ(renderer->sharedMaterial()->GetColor("_Color"), Engine::Color::white());
        EXPECT_FALSE(effects->SpotLightVFXObj);
    }
    Engine::Journey::lineLogged().Unsubscribe(token);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "basketball vfx VFXSpotLights on"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "basketball vfx VFXBoardColr off"), lines.end());
}

// The court's content gives the manager every effect, the ghosts' material and both sounds.
TEST(CourtEffectsOnTheArena, TheCourtsContentGivesEveryEffect) {
    Engine::Testing::World world;
    auto* effects = GameObject::Create("VFXManagerVRN")->AddComponent<VFXManagerVRN>();
    CourtEffectTemplates::Fill(*effects);
    // The list holds pointers to the manager's fields, so the loop tests the references themselves
    // without copying them.
    for (const auto* effect : {&effects->BallTrailVFX, &effects->ShootVFX, &effects->ShootLensFlareFX,
                               &effects->SpotLightVFX, &effects->AfterShootTrailVFX}) {
        EXPECT_TRUE(*effect);
    }
    ASSERT_TRUE(effects->auraGhostMat);
    // The ghost fades write this property, so a material without it could not fade.
    EXPECT_TRUE(effects->auraGhostMat->HasProperty("_Opacity"));
    EXPECT_TRUE(effects->bluescreenSound && effects->bluescreenFinishSound);
    EXPECT_TRUE(effects->AfterShootTrailVFX->GetComponent<Engine::TrailEmitter>())
        << "the body trail is a trail";
}

// The court as the body trail sees it: one focused model for the side with the ball.
class FocusCourt : public ScenarioCourt {
public:
    PlayerState focused;
    CharacterModelScript* model = nullptr;
    PlayerState* GetFocusedTeammate(const OrvCore::PlayerType&) override { return &focused; }
    // Players are told apart by address. A player other than the focused one has no model here.
    CharacterModelScript* GetCharacterModel(const PlayerState* player) override {
        return player == &focused ? model : nullptr;
    }
};

// The body trail's shooter: the focused player; the play's second actor in a post-up or wing play
// that has two; the director's shooter when the focused model is not in the scene.
TEST_F(CourtEffects, TheBodyTrailGoesOnTheFocusedPlayerTheSecondActorOfAWingPlayOrTheShooter) {
    FocusCourt focus;
    // The installed court is global and points at the local above. Being declared later, this
    // guard is destroyed first and takes the pointer away before the court is gone.
    struct Installed {
        explicit Installed(ScenarioCourt* court) { ScenarioCourt::Install(court); }
        ~Installed() { ScenarioCourt::Install(nullptr); }
    } installed(&focus);
    const auto model = [](const char* name) {
        auto* made = GameObject::Create(name)->AddComponent<CharacterModelScript>();
        // The trail hangs on the pelvis, so each model gets its own and the trail's parent tells
        // which player was chosen.
        made->Pelvis =
            Engine::Ref<Engine::Transform>(GameObject::Create("Pelvis", made->transform())->transform());
        return made;
    };
    focus.model = model("Focused");
    CharacterModelScript* second = model("Second");
    CharacterModelScript* shooterModel = model("TrackShooter");
    director->currentTLShooter = Engine::Ref<GameObject>(shooterModel->gameObject());
    effects->AfterShootTrailVFX = Engine::Ref<GameObject>(Template("BodyTrail"));
    struct Case {
        const char* play;
        int actors;
        bool focusedShown;
        CharacterModelScript* on;
    };
    // The second actor is chosen only when the play's name has a wing or post part and there are
    // two actors. "Shot3_Suc_Off_v0" with two actors stays on the focused player, and hiding that
    // player's model leaves the director's shooter.
    for (const Case c :
         {Case{"Shot3_RWing_Suc_Off_v0", 1, true, focus.model},
          Case{"Shot3_RWing_Suc_Off_v0", 2, true, second},
          Case{"Shot3_LHighPost_Suc_Off_v0", 2, true, second}, Case{"Shot3_Suc_Off_v0", 2, true, focus.model},
          Case{"Shot3_Suc_Off_v0", 1, false, shooterModel}}) {
        SCOPED_TRACE(std::string(c.play) + " actors " + std::to_string(c.actors));
        director->activeTL = c.play;
        // The shooter always comes first in the list, so the second model, when added, is the
        // play's second actor.
        director->CurrentTLActors = {Engine::Ref<GameObject>(shooterModel->gameObject())};
        if (c.actors == 2) {
            director->CurrentTLActors.emplace_back(second->gameObject());
        }
        focus.model->gameObject()->SetActive(c.focusedShown);
        effects->TriggerPostAbilityBodyTrailVFX(true);
        ASSERT_TRUE(effects->AfterShootTrailVFXObj);
        EXPECT_EQ(effects->AfterShootTrailVFXObj->transform()->parent(), c.on->Pelvis.Get());
        // Removed at once, so the next case's check cannot pass on this case's trail.
        Engine::Object::DestroyImmediate(effects->AfterShootTrailVFXObj.Get());
    }
}

} // namespace
