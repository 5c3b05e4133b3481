// The race scene's settings component: the curves, distances, speeds and angles of the karts'
// motion and presentation, and the effect templates and sounds every kart uses. Its values are set
// on the scene's settings object (the template "Racing/RacingGameSettings" sets every field to the
// default below); nothing changes them while a race runs.
//
// Curves map the input named beside them onto a factor; a 2-vector (min, max) is a range drawn
// uniformly. Templates are resource paths of object templates, sounds and materials are names;
// empty means none.
#pragma once
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/util/AnimationCurve.h"
#include "engine/util/Math.h"

// Every field in declaration order: (type, name, default).
#define QF_RACING_SCENE_SETTINGS(X)                                                                          \
    /* acceleration factor by base speed / top speed */                                                      \
    X(Engine::AnimationCurve, FullAccelerationCurve, (Engine::AnimationCurve{{0, 1}, {1, 0.25f}}))           \
    /* share of a corner's speed change applied, by progress through the corner */                           \
    X(Engine::AnimationCurve, CorneringSlowdownCurve, (Engine::AnimationCurve{{0, 0, 1, 1}, {1, 1, 1, 1}}))  \
    /* ease from above top speed back to it, by elapsed share of the ease time */                            \
    X(Engine::AnimationCurve, SlowdownCurveAboveTopSpeed,                                                    \
      (Engine::AnimationCurve{{0, 0, 1, 1}, {1, 1, 1, 1}}))                                                  \
    /* sideways speed factor by |offset| / CarMaxSteerOffset when steering further out */                    \
    X(Engine::AnimationCurve, SteeringTrackEdgeCurve,                                                        \
      (Engine::AnimationCurve{{0, 1, -1, -1}, {1, 0, -1, -1}}))                                              \
    X(float, CharacterSideLookDistance, (6.0f))                                                              \
    X(Engine::Vector2, CharacterSideLookCooldown, (Engine::Vector2{3, 6}))                                   \
    X(Engine::Vector2, CharacterStartLineSideLookCooldown, (Engine::Vector2{1, 3}))                          \
    X(float, MinCharacterPassAnimDistance, (20.0f))                                                          \
    X(float, WheelTurnSpeed, (180.0f))                                                                       \
    X(float, MaxWheelTurnAngle, (30.0f))                                                                     \
    X(float, CarTurnSpeed, (8.0f))                                                                           \
    X(float, EndRaceDecelerationTime, (2.0f))                                                                \
    X(float, CarPassDistance, (6.0f))                                                                        \
    X(float, CarRandomDriftAmplitude, (1.0f))                                                                \
    X(float, CarRandomDriftFrequency, (0.3f))                                                                \
    X(float, CarRandomDriftSpeedMax, (20.0f))                                                                \
    X(float, CarRandomDriftTightMult, (0.3f))                                                                \
    X(float, CarSideOffsetMoveSpeed, (2.0f))                                                                 \
    X(float, CarMaxSteerOffset, (4.0f))                                                                      \
    X(float, SteerTiltSensitivity, (0.04f))                                                                  \
    X(float, SteerTiltDeadzone, (0.1f))                                                                      \
    X(float, SpreadOutWithinDistanceOfFinish, (30.0f))                                                       \
    X(float, TrackSmoothDistance, (2.0f))                                                                    \
    X(float, TrackSmoothingCorrection, (0.5f))                                                               \
    X(float, CarTiltIntensity, (0.05f))                                                                      \
    X(float, CarTiltSpeed, (30.0f))                                                                          \
    /* seconds of burnout smoke after the start, by success tier */                                          \
    X(std::vector<float>, StartLineBurnoutTime, (std::vector<float>{0.5f, 1.0f, 1.5f}))                      \
    X(float, TurboFishtailTime, (0.6f))                                                                      \
    X(float, TurboFishtailFrequency, (20.0f))                                                                \
    X(float, TurboFishtailAmplitude, (4.0f))                                                                 \
    X(float, PowerslideRotation, (0.2f))                                                                     \
    X(float, PowerslideTireSmokeCutoff, (10.0f))                                                             \
    /* (rate factor, maximum speed) */                                                                       \
    X(Engine::Vector2, PowerslideRotationLerpSpeed, (Engine::Vector2{4, 90}))                                \
    X(float, DriftRotation, (25.0f))                                                                         \
    X(Engine::Vector2, DriftRotationLerpSpeed, (Engine::Vector2{4, 120}))                                    \
    X(float, DriftFishtailFrequency, (8.0f))                                                                 \
    X(float, DriftFishtailAmplitude, (3.0f))                                                                 \
    X(Engine::Vector2, StartLineFidgetTime, (Engine::Vector2{2, 5}))                                         \
    X(float, ShiftExhaustDuration, (0.5f))                                                                   \
    X(float, CarPitchLerpSpeedUp, (10.0f))                                                                   \
    X(float, CarPitchSpeedDown, (60.0f))                                                                     \
    X(float, CarPitchSlowThreshold, (5.0f))                                                                  \
    X(float, CarRollSlowThreshold, (5.0f))                                                                   \
    X(float, CarPitchSlowSpeed, (20.0f))                                                                     \
    X(float, CarPitchSlowResumeThreshold, (1.0f))                                                            \
    X(float, VerticalSpeedSmoothRate, (10.0f))                                                               \
    X(float, TrackAirborneCheckDistance, (1.5f))                                                             \
    X(float, TrackAirborneThreshold, (0.5f))                                                                 \
    X(float, JumpMinimumTime, (0.3f))                                                                        \
    X(float, MinimumTrackLaneWidth, (2.0f))                                                                  \
    X(float, StartingLineCarSpacing, (3.0f))                                                                 \
    X(float, StartingLineCarSpacingTransitionDistance, (20.0f))                                              \
    X(float, AISteeringTriggerDistance, (25.0f))                                                             \
    X(float, HomeScreenRubberbandDistance, (10.0f))                                                          \
    X(float, HomeScreenSecondaryRubberbandMult, (0.5f))                                                      \
    X(std::vector<std::string>, HomeScreenExcludedObjects, (std::vector<std::string>{}))                     \
    X(float, CollisionBounceStrength, (4.0f))                                                                \
    X(float, CollisionBounceDecay, (8.0f))                                                                   \
    X(float, AITurboRandomDelay, (1.5f))                                                                     \
    X(float, TutorialRubberbandBehindDistance, (15.0f))                                                      \
    X(std::string, leftDriftParticleController, (std::string()))                                             \
    X(std::string, rightDriftParticleController, (std::string()))                                            \
    X(std::string, LeftDriftParticles, (std::string()))                                                      \
    X(std::string, RightDriftParticles, (std::string()))                                                     \
    X(std::string, BurnoutSmoke, (std::string()))                                                            \
    X(std::string, QTESuccessFX, (std::string()))                                                            \
    X(std::string, StandardExhaust, (std::string()))                                                         \
    X(std::string, TurboReadyExhaust, (std::string()))                                                       \
    X(std::string, TurboExhaust, (std::string()))                                                            \
    X(std::string, QTEFailFX, (std::string()))                                                               \
    X(std::string, EngineTurboFX, (std::string()))                                                           \
    X(std::string, JumpLandingFX, (std::string()))                                                           \
    X(std::string, DefaultTireTracksMat, (std::string()))                                                    \
    X(std::string, EnginePeelOutSound, (std::string()))                                                      \
    X(std::string, EngineRaceLoop, (std::string()))                                                          \
    X(std::string, EngineRevDownSound, (std::string()))                                                      \
    X(std::string, EngineRevUpSound, (std::string()))                                                        \
    X(std::string, ShiftDownSound, (std::string()))                                                          \
    X(std::string, ShiftUpSound, (std::string()))                                                            \
    X(std::string, ShiftGearSound, (std::string()))                                                          \
    X(std::string, EngineBoostSound, (std::string()))                                                        \
    X(std::vector<std::string>, TireScreechSounds, (std::vector<std::string>{}))                             \
    X(std::vector<std::string>, SlimeChargeSounds, (std::vector<std::string>{}))                             \
    X(std::vector<std::string>, JumpSounds, (std::vector<std::string>{}))                                    \
    X(std::vector<std::string>, JumpLandSounds, (std::vector<std::string>{}))

namespace ZUProto {

// The fields are generated from the list above, so a setting is added there and not in the class
// body. Besides the inherited Instance(), there are two ways in: Existing() may give null, which
// the caller must check, while OrDefaults() gives a read-only object in either case. Some fields
// depend on each other: SteeringTrackEdgeCurve is read at |offset| / CarMaxSteerOffset, so that
// distance must stay above zero. With the default of 4, an offset of 3 reads the curve at 0.75.
// Its keys go from 1 at input 0 to 0 at input 1, so steering further out fades to nothing at the
// limit.
class RacingGameSettings : public OrvCore::Singleton<RacingGameSettings> {
public:
    // The resource path of the scene's settings template.
    static constexpr const char* kTemplatePath = "Racing/RacingGameSettings";
    // The scene's settings when there are any, else null: no search and no warning, for the karts'
    // every step.
    static RacingGameSettings* Existing() { return mInstance.Get(); }

// Turns one list entry into a public member with its default: X(float, CarTurnSpeed, (8.0f))
// becomes float CarTurnSpeed = (8.0f). The parentheses around each default are needed, because the
// preprocessor splits arguments at commas inside braces: without them Engine::Vector2{3, 6} would
// count as two arguments and the entry would not compile. The type has no such protection, so a
// type with a comma of its own, such as a map, needs an alias before it can go in the list. The
// macro is undefined right after its use, so its name does not reach the files that include this
// header.
#define QF_RACING_SCENE_SETTING(type, name, fallback) type name = fallback;
    // Declares the fields in list order, which is also the order they are initialised in, so a
    // default that used another field would have to come after it. Notes inside the list must be
    // block comments: the backslashes join its lines into one, and a // would swallow every entry
    // after it. Not every 2-vector is a range to draw from: PowerslideRotationLerpSpeed holds a
    // rate factor of 4 and a maximum speed of 90. The scene template repeats these defaults, so
    // change both together, or a race with the template and one without settings will behave
    // differently.
    QF_RACING_SCENE_SETTINGS(QF_RACING_SCENE_SETTING)
#undef QF_RACING_SCENE_SETTING

    // The scene's settings, or the defaults when the scene has none.
    static const RacingGameSettings& OrDefaults() {
        // Built on the first call, even when the scene has settings, because the declaration comes
        // before the check; later calls reuse it until the program ends. The language guarantees a
        // single construction even if several threads get here at once, and since the function is
        // inline, all source files that include this header share the same object. Nothing is
        // loaded for it: it holds just the defaults from the list, such as an acceleration factor
        // that falls from 1 at standstill to 0.25 at top speed, and burnout times of 0.5, 1 and
        // 1.5 seconds.
        static const RacingGameSettings fallback;
        // HasInstance() is asked first, so Instance() is called only when there is something to
        // return, and a scene without settings goes straight to null. The answer is not cached: a
        // call made before the scene's settings exist gets the defaults, and a later call gets the
        // scene's object once it is there. The result does not tell the caller which of the two it
        // got; code that must know whether the scene has settings should test Existing() for null
        // instead.
        RacingGameSettings* s = HasInstance() ? Instance() : nullptr;
        // The choice is between whole objects, not field by field: if the scene sets DriftRotation
        // to 0, the caller reads 0 and not the default 25. What comes back is a reference to the
        // object itself, not a copy. The defaults last as long as the program, but the scene's
        // settings last only as long as their object, so ask again after a scene change instead of
        // keeping the reference. Bind the result to a const reference, since storing it by value
        // would copy every curve, list and string.
        return s ? *s : fallback;
    }
};

} // namespace ZUProto
