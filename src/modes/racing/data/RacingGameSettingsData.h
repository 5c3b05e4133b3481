// The table "db_RacingGameSettings.json": the race's tuning numbers as named parameters
// ({"Parameter": name, "Value": value}). It keeps no rows, only the settings it parses, each read
// through a static accessor of the parameter's name once the table has loaded.
#pragma once
#include <string>
#include <string_view>

#include "core/data/DataManager.h"
#include "engine/util/Math.h"
#include "modes/racing/data/Formula.h"

// Every setting in declaration order: (type, name, reader, default). Vector settings have no
// default: they must be given.
#define QF_RACING_GAME_SETTINGS(X)                                                                           \
    X(float, QteTime, Float, 0.0f)                                                                           \
    X(float, StartLineQteYellowSize, Float, 0.0f)                                                            \
    X(float, StartLineQteGreenSize, Float, 0.0f)                                                             \
    X(Engine::Vector2, AheadRubberbandRange, Vector2, {})                                                    \
    X(Engine::Vector2, BehindRubberbandRange, Vector2, {})                                                   \
    X(float, TutorialRubberbandFactor, Float, 0.0f)                                                          \
    X(float, HomeScreenRubberbandFactor, Float, 0.0f)                                                        \
    X(Formula, TopSpeedFormula, Formula, {})                                                                 \
    X(Formula, AccelerationFormula, Formula, {})                                                             \
    X(Engine::Vector2, QTEStatDiffRange, Vector2, {})                                                        \
    X(float, BaseCorneringSlowdown, Float, 0.0f)                                                             \
    X(float, CorneringStatMult, Float, 0.0f)                                                                 \
    X(Engine::Vector3, CorneringQTEResults, Vector3, {})                                                     \
    X(float, JumpStatMult, Float, 0.0f)                                                                      \
    X(Engine::Vector3, JumpQTEResults, Vector3, {})                                                          \
    X(float, BaseOilSlowdown, Float, 0.0f)                                                                   \
    X(float, ControlStatMult, Float, 0.0f)                                                                   \
    X(float, OilSlowdownLength, Float, 0.0f)                                                                 \
    X(float, SpeedometerMultiplier, Float, 0.0f)                                                             \
    X(float, SlowdownTimeAboveTopSpeed, Float, 0.0f)                                                         \
    X(float, StartingTurboAmount, Float, 0.0f)                                                               \
    X(float, TutorialStartingTurboAmount, Float, 1.0f)                                                       \
    X(float, MaxTurboAmount, Float, 0.0f)                                                                    \
    X(float, TopTierStatThreshold, Float, 0.0f)                                                              \
    X(float, MaxSpeedAboveStatThreshold, Float, 0.0f)                                                        \
    X(Engine::Vector3, QteGreenSizes, Vector3, {})                                                           \
    X(Engine::Vector3, QteYellowSizes, Vector3, {})                                                          \
    X(Engine::Vector2, AITurboUseExponent, Vector2, {})                                                      \
    X(float, AccelerationBonusPerBoost, Float, 0.0f)                                                         \
    X(Engine::Vector3, StartLineSpeeds, Vector3, {})                                                         \
    X(float, CarGravity, Float, 0.0f)                                                                        \
    X(std::string, HomeScreenBGTrack, String, "")                                                            \
    X(std::string, HomeScreenBGTrackProps, String, "")                                                       \
    X(float, AIInaccuracyStart, Float, 0.0f)                                                                 \
    X(float, AIInaccuracyEnd, Float, 0.0f)                                                                   \
    X(Formula, CarSteeringLateralSpeed, Formula, {})                                                         \
    X(bool, EnableCameraTriggers, Bool, false)                                                               \
    X(int, NumFrontEndRacers, Int, 2)                                                                        \
    X(float, StartingPositionSpacing, Float, 8.0f)                                                           \
    X(float, CornerSteerAmount, Float, 0.6f)                                                                 \
    X(float, AirSteerAmount, Float, 0.4f)                                                                    \
    X(float, TutorialSpeedMod, Float, 0.0f)                                                                  \
    X(float, SteerTiltSensitivity, Float, 2.0f)                                                              \
    X(float, SteerTiltDeadzone, Float, 0.05f)

class RacingGameSettingsData : public OrvCore::DataManager<RacingGameSettingsData, OrvCore::DummyData> {
public:
    // The bounds of the settings that size a list or a loop: the turbo button builds one pip per
    // unit of "MaxTurboAmount" (0: no turbo), and the home screen races "NumFrontEndRacers" karts,
    // each with its own bundles. A value outside them (or not a number) fails the load, naming the
    // parameter.
    static constexpr float kMaxTurboAmountBound = 10.0f;
    static constexpr int kMinFrontEndRacers = 1;
    static constexpr int kMaxFrontEndRacers = 8;

    // The longest quick-time window a race runs, in seconds: a longer one opens a corner's or a
    // jump's QTE while the one before it, or a tutorial step, is still on screen. A "QteTime"
    // above it is raced at it, and one below 0 at 0 (no QTE starts); both are logged.
    static constexpr float kMaxQteTime = 5.0f;

    // The parsed values; zero until the table loads.
    struct Values {
#define QF_RACING_SETTING_FIELD(type, name, reader, fallback) type name{};
        QF_RACING_GAME_SETTINGS(QF_RACING_SETTING_FIELD)
#undef QF_RACING_SETTING_FIELD
    };

#define QF_RACING_SETTING_ACCESSOR(type, name, reader, fallback)                                             \
    static const type& name() {                                                                              \
        return Instance().values.name;                                                                       \
    }
    QF_RACING_GAME_SETTINGS(QF_RACING_SETTING_ACCESSOR)
#undef QF_RACING_SETTING_ACCESSOR

    const Values& Settings() const {
        return values;
    }

    // The vector readers: the value's text split at every ","; the first two (or three) pieces are
    // the components, missing ones 0, extra ones ignored. An absent or empty value, or a piece that
    // is not a number, raises OrvCore::FormatException naming the key.
    static Engine::Vector2 LoadVector2(const Engine::Json::Object& parameters, std::string_view key);
    static Engine::Vector3 LoadVector3(const Engine::Json::Object& parameters, std::string_view key);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_RacingGameSettings.json");
    }
    // Reads every setting from the parameter rows; an empty list, a name given twice, a missing
    // vector, an int or formula that does not read, or a count outside its bounds fail the load
    // (a data error), and so does a "TutorialSpeedMod" of -1 or below, with which the tutorial
    // race's karts would never move.
    void ParseRows(const Engine::Json::Array& list) override;
    void ClearRows() override;

private:
    Values values;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RacingGameSettingsData, OrvCore::DummyData>;
extern template class OrvCore::DataManager<RacingGameSettingsData, OrvCore::DummyData>;
