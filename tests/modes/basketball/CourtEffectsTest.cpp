// The court's ability effects: switched on and off by the timeline's effect markers, the ball's
// trail following the ball that is shown, the screen fade once each way, the shooter's body trail
// shrinking and gone 1.2 s after it is switched off, the ghost opacity fades.
#include <gtest/gtest.h>

#include "content/fx/ParticleCanvasController.h"

#include <memory>

#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballBall.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "characters/visuals/components/VFXManagerVRN.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"

namespace {

using Engine::GameObject;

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
        auto* hoop = GameObject::Create("M_Hoop");
        courtWorld->hoops[1] = Engine::Ref<GameObject>(hoop);
        effects->ShootVFX = Engine::Ref<GameObject>(Template("Shoot"));
        // The director's own marker handlers come with its first result play, found or not.
        director->PlayResultTL("NoPackage", true, false, 0, false, nullptr);
    }
    static GameObject* Template(const char* name) {
        auto* object = GameObject::Create(name);
        object->SetActive(false);
        return object;
    }
    void Marker(const char* type, bool on) {
        director->OnTimelineMarkerReceived({0, TimelineMarkerKinds::VFX, on ? 0 : 1, {{"type", type}}});
    }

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
    effects->SwitchBallTrailParent(true);
    EXPECT_EQ(effects->BallTrailVFXObj->transform()->parent(), shooter->physicsBall->transform());
    Marker("VFXShootEffects", true);
    ASSERT_TRUE(effects->ShootVFXObj);
    EXPECT_EQ(effects->ShootVFXObj->transform()->parent(), courtWorld->hoops[1]->transform()) << "the attacked hoop";
    Marker("VFXBallTrail", false);
    EXPECT_FALSE(effects->BallTrailVFXObj);
    Marker("VFXNoSuchEffect", true);
    effects->EndAbilityEffects();
    EXPECT_FALSE(effects->ShootVFXObj);
    effects->SwitchBallTrailParent(false);  // no trail: nothing
}

// A released shot takes the trail off the hand's ball onto the flying one, whether or not the ball
// mover launches it; a ghost copy's shot releases nothing and leaves the trail where it is.
TEST_F(CourtEffects, AShotMovesTheTrailOntoTheFlyingBallButAGhostsDoesNot) {
    Marker("VFXBallTrail", true);
    ASSERT_TRUE(effects->BallTrailVFXObj);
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
    canvas->VFXSpawnPoint = Engine::Ref<Engine::Transform>(GameObject::Create("Spawn", canvas->transform())->transform());
    courtWorld->hoops[1]->transform()->SetPosition({3, 2, 1});
    Marker("VFXShootEffects", true);
    EXPECT_FALSE(effects->ShootLensFlareFXObj) << "no template, no flare";
    effects->ShootLensFlareFX = Engine::Ref<GameObject>(Template("Flare"));
    Marker("VFXShootEffects", true);
    ASSERT_TRUE(effects->ShootLensFlareFXObj);
    EXPECT_EQ(effects->ShootLensFlareFXObj->transform()->parent(), canvas->transform())
        << "spawned effects belong to the canvas";
    EXPECT_FLOAT_EQ(effects->ShootLensFlareFXObj->transform()->position().x, 3) << "no focus camera: the hoop's point";
    Marker("VFXShootEffects", false);
    EXPECT_FALSE(effects->ShootLensFlareFXObj);
    EXPECT_FALSE(effects->ShootVFXObj);
}

TEST_F(CourtEffects, TheScreenFadesOnceEachWayWithTheFocusCamera) {
    auto* focus = GameObject::Create("FocusCam")->AddComponent<Engine::Camera>();
    focus->gameObject()->SetActive(false);
    courtWorld->FocusCamera = Engine::Ref<Engine::Camera>(focus);
    effects->FadePostProcessingColor(true);
    EXPECT_TRUE(focus->gameObject()->activeSelf());
    world.StepSeconds(0.6f);
    EXPECT_EQ(courtWorld->screenOverlayColor, effects->ColorTo);
    effects->FadePostProcessingColor(true);
    EXPECT_TRUE(effects->fadeTriggered) << "a second fade in does nothing";
    effects->FadePostProcessingColor(false);
    world.StepSeconds(0.6f);
    EXPECT_EQ(courtWorld->screenOverlayColor, Engine::Color::white());
    EXPECT_FALSE(effects->fadeTriggered);
}

TEST_F(CourtEffects, TheBodyTrailShrinksOverASecondAndIsGoneAfterOnePointTwo) {
    auto* model = GameObject::Create("Shooter")->AddComponent<CharacterModelScript>();
    director->currentTLShooter = Engine::Ref<GameObject>(model->gameObject());
    GameObject* trailTemplate = Template("BodyTrail");
    trailTemplate->AddComponent<Engine::TrailEmitter>()->time = 0.4f;
    trailTemplate->AddComponent<Engine::ParticleEffect>();
    effects->AfterShootTrailVFX = Engine::Ref<GameObject>(trailTemplate);
    effects->TriggerPostAbilityBodyTrailVFX(true);
    ASSERT_TRUE(effects->AfterShootTrailVFXObj);
    GameObject* trail = effects->AfterShootTrailVFXObj.Get();
    Engine::TrailEmitter* emitter = trail->GetComponent<Engine::TrailEmitter>();
    effects->TriggerPostAbilityBodyTrailVFX(false);
    EXPECT_FALSE(trail->GetComponent<Engine::ParticleEffect>()->loop) << "the particles die out";
    world.StepSeconds(0.5f);
    EXPECT_NEAR(emitter->time, 0.2f, 0.02f);
    world.StepSeconds(0.55f);
    EXPECT_EQ(emitter->time, 0.0f);
    Engine::Ref<GameObject> kept(trail);
    EXPECT_TRUE(kept);
    world.StepSeconds(0.3f);
    EXPECT_FALSE(kept) << "gone 1.2 s after the switch-off";
}

TEST_F(CourtEffects, GhostsFadeInToHalfAndOutToNothingThenHide) {
    auto* renderer = GameObject::Create("Ghost")->AddComponent<Engine::Renderer>();
    auto material = std::make_shared<Engine::Material>(nullptr);
    material->SetFloat("_Opacity", 0.3f);
    renderer->sharedMaterials = {material};
    effects->FadeInOutGhostMat(renderer, 1.0f, false);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(material->GetFloat("_Opacity"), 0.15f, 0.02f);
    world.StepSeconds(0.6f);
    EXPECT_EQ(material->GetFloat("_Opacity"), 0.0f);
    EXPECT_FALSE(renderer->enabled());
    effects->FadeInOutGhostMat(renderer, 1.0f, true);
    EXPECT_TRUE(renderer->enabled());
    world.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Opacity"), 0.51f);
}

} // namespace
