/*
 * Binds the text names used by racing content to C++ component types and their members, and names
 * the physics layers. The one public function sets the layers on every call, then on its first
 * call runs three helpers in turn, for track objects, kart models and the scene settings. Each
 * helper registers a type under a string and chains one Field call per member that content can
 * fill in. The strings are the contract with the content: renaming a member is harmless while its
 * string stays, but changing a string cuts off the content that uses it.
 */
#include "modes/racing/RacingComponentTypes.h"

#include "engine/objects/ComponentFactory.h"
#include "engine/objects/LayerMask.h"
#include "modes/racing/data/RacingGameSettings.h"
#include "modes/racing/kart/CarODBManager.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"
#include "modes/racing/track/OrvSpline.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "modes/racing/track/TrackPickups.h"
#include "modes/racing/track/TrackTriggers.h"

namespace ZUProto {

namespace {

using Engine::ComponentFactory;

// The fields every marker shares.
template <class T> ComponentFactory::Builder<T> Marker(const std::string& name) {
    // Held in a local so that it can be returned after the shared fields are added, which lets a
    // caller chain the fields of its own type. T must have, or inherit, both members, or the
    // instantiation does not compile.
    auto builder = ComponentFactory::Register<T>(name);
    builder.Field("PlacementTransform", &T::PlacementTransform)
        .Field("AttachedToSpline", &T::AttachedToSpline);
    return builder;
}

void RegisterTrackTypes() {
    // The name is taken exactly as written. OrvSpline, TrackCollisionParticles and CarAnimPackage
    // are registered bare while the others carry the "ZUProto." prefix, so the prefix cannot be
    // assumed when looking a type up.
    ComponentFactory::Register<OrvSpline>("OrvSpline")
        .Field("splineNodes", &OrvSpline::splineNodes)
        .Field("LinkupStart", &OrvSpline::LinkupStart)
        .Field("LinkupEnd", &OrvSpline::LinkupEnd)
        .Field("AltSplineID", &OrvSpline::AltSplineID);
    // Nothing ties a string to the member pointer beside it: the compiler does not notice a
    // misspelt name, or two strings swapped between members. Check both halves of the pair when
    // adding a field.
    ComponentFactory::Register<RacingGameTrackReferences>("ZUProto.RacingGameTrackReferences")
        .Field("splineParent", &RacingGameTrackReferences::splineParent)
        .Field("alternateSplineParents", &RacingGameTrackReferences::alternateSplineParents)
        .Field("collisionParent", &RacingGameTrackReferences::collisionParent)
        .Field("laneWidth", &RacingGameTrackReferences::laneWidth)
        .Field("loop", &RacingGameTrackReferences::loop)
        .Field("testStartEndID", &RacingGameTrackReferences::testStartEndID)
        .Field("testDifficulty", &RacingGameTrackReferences::testDifficulty)
        .Field("testAltSpline", &RacingGameTrackReferences::testAltSpline)
        .Field("propNodesParent", &RacingGameTrackReferences::propNodesParent)
        .Field("goalNodeParent", &RacingGameTrackReferences::goalNodeParent)
        .Field("propCollection", &RacingGameTrackReferences::propCollection)
        .Field("trackDisplaySequence", &RacingGameTrackReferences::trackDisplaySequence)
        .Field("trackSpecificParticle", &RacingGameTrackReferences::trackSpecificParticle);
    ComponentFactory::Register<TrackObjectDifficulty>("ZUProto.TrackObjectDifficulty")
        .Field("Difficulties", &TrackObjectDifficulty::Difficulties);
    ComponentFactory::Register<TrackObjectAltSpline>("ZUProto.TrackObjectAltSpline")
        .Field("RequiredSplineID", &TrackObjectAltSpline::RequiredSplineID);

    // The base is registered under its own name as well. That does not cover the types below, each
    // of which goes through Marker itself to get the two shared fields.
    Marker<TrackTriggerBase>("ZUProto.TrackTriggerBase");
    // ID is chained onto the builder that Marker returns, so this type ends up with three fields:
    // PlacementTransform, AttachedToSpline and ID.
    Marker<TrackStartTrigger>("ZUProto.TrackStartTrigger").Field("ID", &TrackStartTrigger::ID);
    Marker<TrackEndTrigger>("ZUProto.TrackEndTrigger")
        .Field("ID", &TrackEndTrigger::ID)
        .Field("PassesBeforeFinish", &TrackEndTrigger::PassesBeforeFinish);
    Marker<CameraTrigger>("ZUProto.CameraTrigger");
    Marker<JumpLaunchTrigger>("ZUProto.JumpLaunchTrigger")
        .Field("MinimumDistance", &JumpLaunchTrigger::MinimumDistance);
    // With nothing chained, the type has just the two shared fields.
    Marker<CurveStartTrigger>("ZUProto.CurveStartTrigger");
    Marker<CurveEndTrigger>("ZUProto.CurveEndTrigger");
    Marker<LaunchTrigger>("ZUProto.LaunchTrigger")
        .Field("Height", &LaunchTrigger::Height)
        .Field("MinDistance", &LaunchTrigger::MinDistance)
        .Field("MaxDistance", &LaunchTrigger::MaxDistance);
    Marker<TutorialTrigger>("ZUProto.TutorialTrigger").Field("TutorialID", &TutorialTrigger::TutorialID);
    Marker<TurboRechargeTrigger>("ZUProto.TurboRechargeTrigger");
    // Registered directly and not through Marker, so PlacementTransform and AttachedToSpline are
    // not among the fields bound here. The same holds for the rest of this function.
    ComponentFactory::Register<AttachedAnimationTrigger>("ZUProto.AttachedAnimationTrigger")
        .Field("Target", &AttachedAnimationTrigger::Target)
        .Field("Animation", &AttachedAnimationTrigger::Animation);
    ComponentFactory::Register<AttachedParticleTrigger>("ZUProto.AttachedParticleTrigger")
        .Field("Target", &AttachedParticleTrigger::Target)
        .Field("AlsoPlayCarJumpVFX", &AttachedParticleTrigger::AlsoPlayCarJumpVFX);
    ComponentFactory::Register<TrackTriggersParent>("ZUProto.TrackTriggersParent")
        .Field("RaceDirection", &TrackTriggersParent::RaceDirection);
    ComponentFactory::Register<TrackCameraControl>("ZUProto.TrackCameraControl")
        .Field("PlayerStandIn", &TrackCameraControl::PlayerStandIn)
        .Field("FinishLineCamera", &TrackCameraControl::FinishLineCamera)
        .Field("RaceOverCamera", &TrackCameraControl::RaceOverCamera);

    ComponentFactory::Register<CoinPickup>("ZUProto.CoinPickup")
        .Field("HorizontalSnapOffset", &CoinPickup::HorizontalSnapOffset)
        .Field("TrackSnapHeight", &CoinPickup::TrackSnapHeight)
        .Field("RotateSpeed", &CoinPickup::RotateSpeed)
        .Field("PickupFX", &CoinPickup::PickupFX)
        .Field("RotateParent", &CoinPickup::RotateParent);
    // A type without fields still needs its registration, since that is what ties the name to the
    // class. OilSlick and RampCollider below are the same.
    ComponentFactory::Register<TurboPad>("ZUProto.TurboPad");
    ComponentFactory::Register<OilSlick>("ZUProto.OilSlick");
    ComponentFactory::Register<TrackCollisionParticles>("TrackCollisionParticles")
        .Field("particles", &TrackCollisionParticles::particles);
    ComponentFactory::Register<RampCollider>("ZUProto.RampCollider");
}

// Covers a kart model's parts: the vehicle itself, its wheels, exhaust and engine, and the
// character's animation package. Each part is a separate type with its own name, so a field added
// to one is not seen by the others.
void RegisterKartTypes() {
    using R = RacingGameVehicleReferences;
    ComponentFactory::Register<R>("ZUProto.RacingGameVehicleReferences")
        .Field("StartLineFidgetAnimations", &R::StartLineFidgetAnimations)
        .Field("PassingAnimations", &R::PassingAnimations)
        .Field("HeadBoneName", &R::HeadBoneName)
        .Field("CharacterSpawnPoint", &R::CharacterSpawnPoint)
        .Field("CarAnimator", &R::CarAnimator)
        .Field("RotateParent", &R::RotateParent)
        .Field("TiltParent", &R::TiltParent)
        .Field("EngineNode", &R::EngineNode)
        .Field("ExhaustNodes", &R::ExhaustNodes)
        .Field("WheelNodes", &R::WheelNodes)
        .Field("SuspensionBones", &R::SuspensionBones)
        .Field("EnginePeelOutSound", &R::EnginePeelOutSound)
        .Field("EngineRaceLoop", &R::EngineRaceLoop)
        .Field("EngineRevDownSound", &R::EngineRevDownSound)
        .Field("EngineRevUpSound", &R::EngineRevUpSound)
        .Field("ShiftDownSound", &R::ShiftDownSound)
        .Field("ShiftUpSound", &R::ShiftUpSound)
        .Field("TireScreechSound", &R::TireScreechSound)
        .Field("ShiftGearSound", &R::ShiftGearSound)
        .Field("SlimeChargeSound", &R::SlimeChargeSound)
        .Field("JumpSound", &R::JumpSound)
        .Field("JumpLandSound", &R::JumpLandSound)
        .Field("useCustomOffset", &R::useCustomOffset)
        .Field("customOffsetVector", &R::customOffsetVector)
        .Field("size", &R::size);
    using W = RacingGameWheelsReferences;
    ComponentFactory::Register<W>("ZUProto.RacingGameWheelsReferences")
        .Field("WheelRadius", &W::WheelRadius)
        .Field("WheelWidth", &W::WheelWidth)
        .Field("Wheels", &W::Wheels)
        .Field("TireTrackMaterial", &W::TireTrackMaterial)
        .Field("TireTrackTextureV", &W::TireTrackTextureV)
        .Field("TireTrackColor", &W::TireTrackColor);
    using E = RacingGameExhaustReferences;
    ComponentFactory::Register<E>("ZUProto.RacingGameExhaustReferences")
        .Field("LeftParent", &E::LeftParent)
        .Field("RightParent", &E::RightParent)
        .Field("Animators", &E::Animators)
        .Field("SpecialExhaust", &E::SpecialExhaust)
        .Field("SpecialExhaustTrails", &E::SpecialExhaustTrails);
    ComponentFactory::Register<RacingGameEngineReferences>("ZUProto.RacingGameEngineReferences")
        .Field("Animator", &RacingGameEngineReferences::Animator);
    // These field names are lower case with underscores, matching the members, and have to be
    // spelt that way in content too.
    ComponentFactory::Register<CarAnimPackage>("CarAnimPackage")
        .Field("dash_end", &CarAnimPackage::dash_end)
        .Field("dash_loop", &CarAnimPackage::dash_loop)
        .Field("dash_start", &CarAnimPackage::dash_start)
        .Field("drive", &CarAnimPackage::drive)
        .Field("stand", &CarAnimPackage::stand);
}

// The fields come from the QF_RACING_SCENE_SETTINGS list instead of being written out, so a
// setting added to that list is registered without a change here.
void RegisterSettingsType() {
    // A named builder is needed because the list expands to separate statements, each of which
    // calls Field on it, not to one chain.
    auto builder = ComponentFactory::Register<RacingGameSettings>("ZUProto.RacingGameSettings");
// The # turns the member's name into its string, so the two cannot drift apart as they could in
// the hand-written pairs above. The type and fallback arguments are ignored here.
#define QF_RACING_SCENE_SETTING_FIELD(type, name, fallback) builder.Field(#name, &RacingGameSettings::name);
    QF_RACING_SCENE_SETTINGS(QF_RACING_SCENE_SETTING_FIELD)
#undef QF_RACING_SCENE_SETTING_FIELD
}

} // namespace

// Can be called repeatedly: the first call does everything, later ones only renew the layers. The
// layer lines must therefore stay above the early return, or a reset table would not get them
// back.
void RegisterRacingComponentTypes() {
    // The layers every time: a reset of the layer table (tests make one) drops them.
    Engine::LayerMask::RegisterLayer(kCarLayer, "Car");
    Engine::LayerMask::RegisterLayer(kPuzzleLayer, "Puzzle");
    Engine::LayerMask::RegisterLayer(kBattleSceneAssetsLayer, "BattleSceneAssets");
    Engine::LayerMask::RegisterLayer(kCullFarLayer, "CullFar");
    Engine::LayerMask::RegisterLayer(kRosterWorldLayer, "Roster_World");
    // Lasts for the whole process and is not cleared here, so a later call does not register the
    // types again even if the layer table was reset in between.
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the helpers run, so a call made from within one of them would return at the check
    // above instead of registering twice.
    done = true;
    RegisterTrackTypes();
    RegisterKartTypes();
    RegisterSettingsType();
}

} // namespace ZUProto
