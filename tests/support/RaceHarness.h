// A race run in-process from a fixture: the racing settings table read from a blueprint zip packed
// from the fixture's folder, the track from the packed sample content, karts built from fixture
// stat blocks, and the player's QTEs tapped from a script. No network and no wall clock: every
// frame is stepped on the test world's virtual clock.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaign/tables/QuestTrackColumns.h"
#include "engine/testing/World.h"
#include "modes/racing/kart/CarStats.h"
#include "modes/racing/race/RacingGame.h"

namespace ZUProto {
class RacingGameVehicle;
class RacingGameTrack;
class ZUUIQTEJudge;
class RacingGameSettings;
} // namespace ZUProto

namespace Testing {
class KartLooks;
}

namespace RaceTesting {

struct RaceSetup {
    // A folder holding "db_RacingGameSettings.json" (packed into a blueprint zip and read back).
    std::string fixtureFolder;
    // The track's bundle name in the packed content ("golden_straight", "track_loop").
    std::string track = "golden_straight";
    std::string props;
    QuestTrackColumns quest;
    // Kart 0 is the player's.
    std::vector<ZUProto::RacerStats> racers;
    ZUProto::RaceRules rules;
    int seed = 7;
    int raceNumber = 1;
    // The player's QTEs in order: for each, the needle percentages at which to tap, each tried
    // once (an empty list never taps). QTEs past the end of the list are not tapped.
    std::vector<std::vector<float>> taps;
    // Applied to the scene settings before the karts are set up.
    std::function<void(ZUProto::RacingGameSettings&)> scene;
    // The player's turbo button: pressed whenever it is allowed.
    bool useTurbo = false;
    // Off: the karts' presentation (body animation, wheels, effects) does no work and records no
    // calls, as in a race that nothing draws.
    bool presentation = true;
    // The race HUD with its QTE and HUD widgets and the finish screen, as the battle scene has it.
    bool hud = false;
    // The player's QTE taps land on the HUD's QTE button through the input module (needs hud).
    bool inputTaps = false;
    // The race's score from the sample scoring table.
    bool scoring = false;
    // The race's camera rig, and the pause menu with its battle audio.
    bool cameras = false;
    bool pauseMenu = false;
    // The karts wear the sample kart, driver and part models, joined from the packed bundles.
    bool kartModels = true;
    // The race controller runs the home screen's background race (and the rules say so).
    bool frontEnd = false;
    float dt = Engine::Testing::World::kFrame;
};

struct RaceOutcome {
    std::vector<float> finishTimes;
    int winner = -1;
    int coins = 0;
    long frames = 0;
    double simulatedSeconds = 0;
    std::vector<std::string> journey;
    bool over = false;
};

// The fixture folder of that name under tests/fixtures/race/.
std::string FixtureFolder(const std::string& name);
// A racer of the fixtures: the given speeds, 10 in the QTE stats, 3 boost points, a 2 s turbo of 10.
ZUProto::RacerStats FixtureRacer(float power, float accel = 20);
// The fixture's settings table with constant top speed (40) and acceleration (20) formulas, for
// races of racers without character rows (Power and Accel 0), whose karts would otherwise never
// move and be refused.
void LoadSettingsForRacersWithoutRows(const std::string& fixtureFolder);
// The golden straight race: the player (top 40, accel 20) and two opponents (top 36), a flat
// acceleration curve, no taps.
RaceSetup GoldenRace();
// The loop track's two-lap race with four karts, the player tapping and using turbos.
RaceSetup LoopRace(int seed);
// The same with the karts' sound, tire marks and driver animation on: the scene names its
// kart clips.
RaceSetup LoopRaceWithPresentation(int seed);

class RaceHarness {
public:
    explicit RaceHarness(RaceSetup setup);
    ~RaceHarness();
    RaceHarness(const RaceHarness&) = delete;
    RaceHarness& operator=(const RaceHarness&) = delete;

    // Starts the race and steps until it is over and every kart has finished (or maxFrames).
    RaceOutcome Run(int maxFrames = 60 * 120);
    // Steps one frame of dt seconds (0 pauses).
    void Step(float dt);

    ZUProto::RacingGame& race() { return *race_; }
    ZUProto::RacingGameVehicle& kart(int i) { return *karts_.at(std::size_t(i)); }
    ZUProto::RacingGameTrack& track() { return *track_; }
    // The judge the race's QTEs go to (the HUD widget's when there is a HUD).
    ZUProto::ZUUIQTEJudge& judge();
    Engine::Testing::World& world() { return *world_; }
    const std::vector<std::string>& journey() const { return journey_; }

private:
    void Build();
    void AttachSampleKartModels();
    // The player's taps for the QTE just announced.
    void NextTaps();
    void FrameInput();

    RaceSetup setup_;
    // The racers' rows outlive the world whose objects point at them.
    std::unique_ptr<Testing::KartLooks> looks_;
    std::unique_ptr<Engine::Testing::World> world_;
    ZUProto::RacingGame* race_ = nullptr;
    ZUProto::RacingGameTrack* track_ = nullptr;
    std::vector<ZUProto::RacingGameVehicle*> karts_;
    std::unique_ptr<ZUProto::ZUUIQTEJudge> judge_;
    std::vector<std::string> journey_;
    std::size_t journeyToken_ = 0;
    std::size_t qteIndex_ = 0;
    std::vector<float> currentTaps_;
    bool fingerDown_ = false;
};

} // namespace RaceTesting
