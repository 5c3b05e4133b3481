// The race track and its trigger markers, on small track templates made for each rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "RacingTesting.h"
#include "engine/util/Format.h"
#include "modes/racing/controller/RaceTutorial.h"
#include "modes/racing/track/TrackPickups.h"
#include "support/RecordingRaceTutorial.h"

namespace {

using Engine::Vector3;
using RacingTesting::RecordingKart;
using ZUProto::RacingGameTrack;

// Builds race tracks as JSON text, loads them through the RaceScene fixture and checks what the
// track and its event handler make of them. Marker values become text in MarkerJson, TrackJson
// wraps them with a spline into a template, BuildTrack turns that into objects, and Init measures
// the spline and registers the markers. Tests then feed kart distances to the handler and read the
// calls noted by a recording kart, or ask the track directly. The fixture's track, handler, race
// and settings are shared by all loads within a test, so a test that loads several tracks destroys
// the old objects between loads. Distances are valid for the latest Init.
std::string Vec(Vector3 v) {
    return "[" + Engine::ToString(v.x) + "," + Engine::ToString(v.y) + "," + Engine::ToString(v.z) + "]";
}

// The last two members are raw JSON pasted in unchecked: members without their outer braces, and
// whole component objects without a leading comma.
struct Marker {
    std::string name;
    std::string type;
    Vector3 position;
    std::string fields = "";     // JSON members
    std::string components = ""; // more components of the marker's object
};

// The comma before the extra components is written only when there are some, as a trailing comma
// would make the array invalid JSON.
std::string MarkerJson(const Marker& m) {
    return R"({"name":")" + m.name + R"(","transform":{"position":)" + Vec(m.position) +
           R"(},"components":[{"type":")" + m.type + R"(","fields":{)" + m.fields + "}}" +
           (m.components.empty() ? "" : "," + m.components) + "]}";
}

// A comma goes in front of a part once something has been written, so the list {a, b} gives "a,b"
// and an empty list gives "", which still makes a valid empty array. Parts are expected to be
// non-empty: an empty first one would leave no trace.
std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) {
        out += (out.empty() ? "" : ",") + p;
    }
    return out;
}

// The nodes become children N0, N1 and so on, and the spline refers to them by path, such as
// "Spline/N0". The path starts with the spline's own name, so several splines in one template can
// reuse the node names. No nodes at all gives two empty arrays, which the bad-track test uses.
std::string SplineJson(const std::string& name, const std::vector<Vector3>& nodes,
                       const std::string& extra = "") {
    std::vector<std::string> paths, children;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        paths.push_back("\"" + name + "/N" + std::to_string(i) + "\"");
        children.push_back(R"({"name":"N)" + std::to_string(i) + R"(","transform":{"position":)" +
                           Vec(nodes[i]) + "}}");
    }
    return R"({"name":")" + name + R"(","components":[{"type":"OrvSpline","fields":{"splineNodes":[)" +
           Join(paths) + "]" + (extra.empty() ? "" : "," + extra) + R"(}}],"children":[)" + Join(children) +
           "]}";
}

// A track template: the main spline "Spline", its markers under "Triggers", more children and
// more reference fields as given.
std::string TrackJson(const std::vector<Vector3>& nodes, bool loop, const std::vector<Marker>& markers,
                      const std::vector<std::string>& children = {}, const std::string& refs = "") {
    std::vector<std::string> markerJson;
    for (const Marker& m : markers) {
        markerJson.push_back(MarkerJson(m));
    }
    // The text of further children follows the spline and the triggers. One entry may hold several
    // objects already separated by commas, since all of it ends up in one array.
    std::vector<std::string> all{SplineJson("Spline", nodes),
                                 R"({"name":"Triggers","children":[)" + Join(markerJson) + "]}"};
    all.insert(all.end(), children.begin(), children.end());
    return R"({"name":"Fixture","components":[{"type":"ZUProto.RacingGameTrackReferences","fields":{"splineParent":"Spline","loop":)" +
           std::string(loop ? "true" : "false") + (refs.empty() ? "" : "," + refs) + R"(}}],"children":[)" +
           Join(all) + "]}";
}

// A 100 x 300 circuit with a node every 25: along +z from the origin (the spline distance of a
// point (0, 0, z) on that side is about z), then +x, -z and -x, turning right at each corner.
std::vector<Vector3> Rectangle() {
    // Each loop stops one step short of its corner and the next one starts on it, so no node is
    // doubled. That makes 8 + 4 + 12 + 4 + 4 = 32 nodes, 25 apart, for a perimeter of 800. The
    // last node is (0, 0, -25); the final 25 back to the origin belong to the road only when the
    // track loops.
    std::vector<Vector3> row;
    for (float z = 0; z < 200; z += 25) {
        row.push_back({0, 0, z});
    }
    for (float x = 0; x < 100; x += 25) {
        row.push_back({x, 0, 200});
    }
    for (float z = 200; z > -100; z -= 25) {
        row.push_back({100, 0, z});
    }
    for (float x = 100; x > 0; x -= 25) {
        row.push_back({x, 0, -100});
    }
    for (float z = -100; z < 0; z += 25) {
        row.push_back({0, 0, z});
    }
    return row;
}
const std::vector<Vector3> kSquare = Rectangle();

// The ID ties a start to a race variant. A quest whose sid is "back" uses the start with that ID;
// an empty ID serves a race without a variant.
Marker Start(Vector3 p, const std::string& id = "") {
    return {"Start", "ZUProto.TrackStartTrigger", p, R"("ID":")" + id + "\""};
}
// passes counts how often the finish is crossed before the crossing that ends the race, so 1 adds
// a whole lap.
Marker Finish(Vector3 p, const std::string& id = "", int passes = 0) {
    return {"Finish", "ZUProto.TrackEndTrigger", p,
            R"("ID":")" + id + R"(","PassesBeforeFinish":)" + std::to_string(passes)};
}
Marker Gate(const std::string& name, Vector3 p) {
    return {name, "ZUProto.TurboRechargeTrigger", p};
}

class Track : public RacingTesting::RaceScene {
protected:
    // Answers from the samples of the last Init, so it has to be called after the load it is meant
    // for.
    float DistanceOf(Vector3 p) const { return track->GetDistanceFromStart(p, false); }
};

// With a spline of 500, going forward from 100 to 40 gives -60, wrapped to 440; backward it is
// simply 60. Two more passes add 1000, giving 1440. Equal start and finish with one pass gives 500
// and not 1000, so a difference of zero is not wrapped to a full lap.
TEST(RacingGameTrackArithmetic, LengthsAndTurboPerGate) {
    struct Case {
        float start, finish;
        int direction;
        float spline;
        int passes;
        float expected;
    } cases[] = {
        {100, 40, 1, 500, 0, 440}, {100, 40, -1, 500, 0, 60},  {100, 40, 1, 500, 2, 1440},
        {0, 500, 1, 500, 0, 500},  {40, 100, -1, 500, 0, 440}, {10, 10, 1, 500, 1, 500},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RacingGameTrack::TrackLength(c.start, c.finish, c.direction, c.spline, c.passes),
                        c.expected);
    }
    // Slightly more than a quarter: four gates add up to 1.00001, so float rounding can't leave a
    // kart just short of a full boost.
    EXPECT_FLOAT_EQ(RacingGameTrack::TurboBoostPerTrigger(1, 4), 0.2500025f);
    // No gates must give zero and not a division by zero. In the next case no boosts give exactly
    // zero, without the small extra.
    EXPECT_EQ(RacingGameTrack::TurboBoostPerTrigger(1, 0), 0.0f);
    EXPECT_EQ(RacingGameTrack::TurboBoostPerTrigger(0, 4), 0.0f);
}

TEST_F(Track, AQuestPicksDifficultyObjectsLapsAndTurbo) {
    // Easy lists difficulty 1 and Hard lists 2 and 3, so exactly one of them fits. Plain asks for
    // the race without an alternative spline. Inner starts inactive and must stay so, because the
    // quest names no spline.
    const std::vector<std::string> objects{
        R"({"name":"Easy","components":[{"type":"ZUProto.TrackObjectDifficulty","fields":{"Difficulties":[1]}}]})",
        R"({"name":"Hard","components":[{"type":"ZUProto.TrackObjectDifficulty","fields":{"Difficulties":[2,3]}}]})",
        R"({"name":"Plain","components":[{"type":"ZUProto.TrackObjectAltSpline","fields":{"RequiredSplineID":""}}]})",
        R"({"name":"Inner","active":false,"components":[{"type":"ZUProto.TrackObjectAltSpline","fields":{"RequiredSplineID":"inner"}}]})"};
    auto* refs =
        BuildTrack(TrackJson(kSquare, true,
                             {Start({0, 0, 20}), Finish({0, 0, 15}), Gate("G1", {0, 0, 50}),
                              Gate("G2", {0, 0, 100}), Gate("G3", {0, 0, 120}), Gate("G4", {0, 0, 140})},
                             objects));
    QuestTrackColumns quest;
    quest.TrackDifficulty = 0; // read as 1
    quest.trb = 1;
    // These are laps on top of the first, so the race shows 1 + 2 = 3.
    quest.al = 2;
    quest.stt = 7;
    track->Init(refs, &quest);
    auto active = [&](const char* name) { return refs->transform()->Find(name)->gameObject()->activeSelf(); };
    EXPECT_TRUE(active("Easy"));
    EXPECT_FALSE(active("Hard"));
    EXPECT_TRUE(active("Plain"));
    EXPECT_FALSE(active("Inner"));
    EXPECT_EQ(race->DisplayedTotalLapCount, 3);
    EXPECT_EQ(track->questStatThreshold(), 7.0f);
    EXPECT_FLOAT_EQ(track->turboBoostPerTrigger(), 0.2500025f);
    EXPECT_EQ(handler->TotalTurboBoosts(), 4);
    EXPECT_EQ(track->travelDirection(), 1);
    // The expected length below is built from these measured distances and not from 20 and 15,
    // because the fitted spline only comes close to the node coordinates.
    const float start = DistanceOf({0, 0, 20}), finish = DistanceOf({0, 0, 15});
    EXPECT_NEAR(start, 20, 0.5f);
    EXPECT_NEAR(finish, 15, 0.5f);
    // The finish lies just behind the start: nearly a lap, and two more laps from the quest.
    EXPECT_FLOAT_EQ(track->trackLength(), finish - start + track->splineLength() * 3);
    EXPECT_TRUE(track->hasColliders() == false);
    EXPECT_GE(track->laneWidth(), settings->MinimumTrackLaneWidth);

    // Without a quest: difficulty 1, one turbo's charge over the gates, one lap shown.
    quest = QuestTrackColumns{};
    // A second Init on the same objects must start afresh. Laps or gates added to those of the
    // first load would show as a wrong lap count or turbo share.
    track->Init(refs, nullptr);
    EXPECT_EQ(race->DisplayedTotalLapCount, 1);
    EXPECT_FLOAT_EQ(track->turboBoostPerTrigger(), 0.2500025f);
    EXPECT_FLOAT_EQ(track->trackLength(), finish - start + track->splineLength());
}

// Follows karts over a gate, a jump, a launch pad and a tutorial prompt. The start and finish are
// not among the registered triggers, which leaves four of the six markers.
TEST_F(Track, TriggersFireWhenAKartCrossesThem) {
    auto* refs = BuildTrack(TrackJson(
        kSquare, false,
        {Start({0, 0, 10}),
         Finish({0, 0, 90}),
         Gate("Gate", {0, 0, 50}),
         {"Jump",
          "ZUProto.JumpLaunchTrigger",
          {0, 0, 60},
          R"("MinimumDistance":12)",
          R"({"type":"ZUProto.AttachedParticleTrigger","fields":{"AlsoPlayCarJumpVFX":true}})"},
         {"Pad", "ZUProto.LaunchTrigger", {0, 0, 70}, R"("Height":6,"MinDistance":10,"MaxDistance":25)"},
         {"Prompt", "ZUProto.TutorialTrigger", {0, 0, 75}, R"("TutorialID":"Race1_Slime")"}}));
    track->Init(refs, nullptr);
    const auto& triggers = handler->RegisteredTriggers();
    ASSERT_EQ(triggers.size(), 4u);
    // The cases use the gate's own calculated distance, since they test steps that begin or end
    // exactly on it and a rounded 50 would miss that.
    const float gate = triggers[0]->CalculatedTrackDistance();
    RecordingKart* kart = MakeKart("Kart", true);
    // A gate fires when from < gate <= to. Arriving exactly on it fires and leaving from it does
    // not, so two updates that meet on the gate, such as gate - 0.3 to gate and then gate to gate
    // + 0.3, fire it once. Moving back over it fires nothing.
    struct Case {
        float from, to;
        bool fires;
    } cases[] = {{gate - 0.2f, gate + 0.1f, true},
                 {gate, gate + 0.3f, false},
                 {gate - 0.3f, gate, true},
                 {gate + 0.1f, gate + 0.5f, false},
                 {gate + 0.2f, gate - 0.1f, false}};
    for (const Case& c : cases) {
        kart->calls.clear();
        // The new distance comes first and the previous one second.
        handler->OnVehicleDistanceUpdated(kart, c.to, c.from);
        EXPECT_EQ(kart->calls == std::vector<std::string>{"turbo"}, c.fires) << c.from << " -> " << c.to;
    }
    // The markers stand on the spline, facing along the road.
    EXPECT_NEAR(triggers[0]->mLastPlacementPos.x, 0, 0.5f);

    auto recording = std::make_unique<RecordingRaceTutorial>();
    // Taken before the move, because Install takes over the ownership. The pointer is good until
    // the guard below installs nothing in its place.
    RecordingRaceTutorial* tutorial = recording.get();
    RaceTutorial::Install(std::move(recording));
    struct Restore {
        ~Restore() { RaceTutorial::Install(nullptr); }
    } restore;
    kart->calls.clear();
    // One update over the whole spline crosses all four markers, and the calls come in their order
    // along the road. The jump's attached particle trigger adds "vfx" right after the jump, and
    // the pad passes on its height 6 and its distances 10 and 25.
    handler->OnVehicleDistanceUpdated(kart, track->splineLength(), 0);
    EXPECT_EQ(kart->calls, (std::vector<std::string>{"turbo", "jump Jump", "vfx", "launch 6 10 25"}));
    EXPECT_TRUE(tutorial->Calls.empty()) << "the prompt is for the tutorial race only";
    race->IsInTutorialRace = true;
    // The second argument marks the player's kart, so this one must pass the prompt without
    // starting it.
    RecordingKart* computer = MakeKart("Computer", false);
    handler->OnVehicleDistanceUpdated(computer, track->splineLength(), 0);
    EXPECT_TRUE(tutorial->Calls.empty()) << "and for the player's kart only";
    handler->OnVehicleDistanceUpdated(kart, track->splineLength(), 0);
    EXPECT_EQ(tutorial->Calls, (std::vector<std::string>{"start Race1_Slime"}));

    // The next trigger of a kind lies ahead; none past the last on a track that does not loop.
    const float jump = triggers[1]->CalculatedTrackDistance();
    EXPECT_EQ(handler->GetNextJumpLaunchTrigger(0), triggers[1].Get());
    // Asked exactly at the jump there is no next one: a trigger at the kart's own distance doesn't
    // count as ahead.
    EXPECT_EQ(handler->GetNextJumpLaunchTrigger(jump), nullptr);
    EXPECT_EQ(handler->GetNextTurboChargeTrigger(gate - 1), triggers[0].Get());
    // No camera trigger stands on this track, and -1 says so; it must not be read as a distance.
    EXPECT_EQ(handler->GetDistanceToNextCameraTrigger(0), -1.0f);
}

// A marker's attached effects play each time a kart passes it: the animation state on the first
// animator under its target, and every particle effect that was active under its target when the
// marker was set up (a switched-off one stays off).
TEST_F(Track, AttachedAnimationsAndEffectsPlayOnEveryPass) {
    // Both components go onto the gate itself, and their targets are paths from the track's root.
    const std::string attached =
        R"({"type":"ZUProto.AttachedAnimationTrigger","fields":{"Target":"Ramp","Animation":"bounce"}},)"
        R"({"type":"ZUProto.AttachedParticleTrigger","fields":{"Target":"Sparks"}})";
    // The animator sits on Spring, a child of the target, so the search has to go down from Ramp.
    // Off is inactive when the track loads.
    const std::vector<std::string> children{
        R"({"name":"Ramp","children":[{"name":"Spring","components":[{"type":"Engine.Animator"}]}]})",
        R"({"name":"Sparks","components":[{"type":"Engine.ParticleEffect"}],"children":[)"
        R"({"name":"Left","components":[{"type":"Engine.ParticleEffect"}]},)"
        R"({"name":"Off","active":false,"components":[{"type":"Engine.ParticleEffect"}]}]})"};
    auto* refs = BuildTrack(TrackJson(kSquare, false,
                                      {Start({0, 0, 10}),
                                       Finish({0, 0, 90}),
                                       {"Gate", "ZUProto.TurboRechargeTrigger", {0, 0, 50}, "", attached}},
                                      children));
    track->Init(refs, nullptr);
    const auto& triggers = handler->RegisteredTriggers();
    ASSERT_EQ(triggers.size(), 1u);
    Engine::GameObject* root = refs->gameObject();
    auto* spring = root->transform()->Find("Ramp/Spring")->gameObject()->GetComponent<Engine::Animator>();
    Engine::Transform* sparks = root->transform()->Find("Sparks");
    auto* outer = sparks->gameObject()->GetComponent<Engine::ParticleEffect>();
    auto* left = sparks->Find("Left")->gameObject()->GetComponent<Engine::ParticleEffect>();
    auto* off = sparks->Find("Off")->gameObject()->GetComponent<Engine::ParticleEffect>();
    ASSERT_TRUE(spring && outer && left && off);
    // The effects on Sparks itself and on Left. Off was inactive during Init, so it is not in the
    // list and its play count stays zero below.
    EXPECT_EQ(triggers[0]->ParticleTriggers().at(0)->ParticleSystems.size(), 2u);

    RecordingKart* kart = MakeKart("Kart", false);
    const float gate = triggers[0]->CalculatedTrackDistance();
    // The step covers the gate once, so the play counts of one also rule out a double start.
    handler->OnVehicleDistanceUpdated(kart, gate + 0.1f, gate - 0.1f);
    EXPECT_EQ(spring->currentState(), "bounce");
    EXPECT_EQ(outer->playCount(), 1);
    EXPECT_EQ(left->playCount(), 1);
    // A second kart through the same gate plays them again.
    handler->OnVehicleDistanceUpdated(MakeKart("Other", false), gate + 0.2f, gate - 0.2f);
    EXPECT_EQ(outer->playCount(), 2);
    EXPECT_EQ(left->playCount(), 2);
    EXPECT_EQ(off->playCount(), 0);
}

// The variant starts at 80 and finishes at 20, so the kart's distance falls as it races. Crossing,
// sorting and looking ahead all have to turn round with it.
TEST_F(Track, ABackwardVariantFiresAndSortsTheOtherWay) {
    // The gates carry no ID; they belong to the variant because they are children of its group.
    // Late is written before Early, so their registered order can't just be the order in the
    // template.
    const std::string group =
        R"({"name":"Back","components":[{"type":"ZUProto.TrackTriggersParent","fields":{"RaceDirection":1}}],"children":[)" +
        MarkerJson(Start({0, 0, 80}, "back")) + "," + MarkerJson(Finish({0, 0, 20}, "back")) + "," +
        MarkerJson(Gate("Late", {0, 0, 30})) + "," + MarkerJson(Gate("Early", {0, 0, 60})) + "]}";
    auto* refs = BuildTrack(TrackJson(
        kSquare, false, {Start({0, 0, 10}), Finish({0, 0, 90}), Gate("Other", {0, 0, 40})}, {group}));
    QuestTrackColumns quest;
    // The ID picks the start and finish marked "back", and with them the group whose RaceDirection
    // of 1 makes the travel direction -1.
    quest.sid = "back";
    track->Init(refs, &quest);
    EXPECT_EQ(track->travelDirection(), -1);
    const auto& triggers = handler->RegisteredTriggers();
    ASSERT_EQ(triggers.size(), 2u) << "only the variant's own markers";
    EXPECT_EQ(triggers[0]->gameObject()->name, "Early");
    EXPECT_EQ(triggers[1]->gameObject()->name, "Late");
    EXPECT_NEAR(track->trackLength(), 60, 1.0f);
    RecordingKart* kart = MakeKart("Kart", true);
    const float early = triggers[0]->CalculatedTrackDistance();
    // From early + 0.2 down to early - 0.1, which is forward in this race.
    handler->OnVehicleDistanceUpdated(kart, early - 0.1f, early + 0.2f);
    EXPECT_EQ(kart->calls.size(), 1u);
    handler->OnVehicleDistanceUpdated(kart, early + 0.1f, early - 0.2f);
    EXPECT_EQ(kart->calls.size(), 1u) << "moving forward on a backward race fires nothing";
    // Ahead now means a smaller distance: one unit above Early the next gate is Early, one unit
    // below it is Late.
    EXPECT_EQ(handler->GetNextTurboChargeTrigger(early + 1), triggers[0].Get());
    EXPECT_EQ(handler->GetNextTurboChargeTrigger(early - 1), triggers[1].Get());
}

// In the first layout 10 and 30 make a curve, the end at 40 has no open start and the start at 60
// is never closed, so each of those two gives a warning. In the second, the start at 20 arrives
// while a curve is open: it ends that curve at 20 and opens the next one there, which is marked as
// linked.
TEST_F(Track, CurveMarksPairIntoCurves) {
    struct Layout {
        std::vector<std::pair<std::string, float>> marks; // kind and z along the first side
        std::vector<std::pair<float, float>> curves;      // z of start and end
        std::vector<bool> linked;
        std::vector<std::string> warnings;
    } layouts[] = {
        {{{"Start", 10}, {"End", 30}, {"End", 40}, {"Start", 60}},
         {{10, 30}},
         {false},
         {"CurveEndTrigger was found with no corresponding CurveStartTrigger",
          "Final CurveStartTrigger has no corresponding CurveEndTrigger"}},
        {{{"Start", 10}, {"Start", 20}, {"End", 30}}, {{10, 20}, {20, 30}}, {false, true}, {}},
    };
    for (const Layout& layout : layouts) {
        std::vector<Marker> markers{Start({0, 0, 5}), Finish({0, 0, 95})};
        for (const auto& [kind, z] : layout.marks) {
            // The kind and position make the name and type, so {"Start", 10} gives the marker
            // Start10 of type ZUProto.CurveStartTrigger.
            markers.push_back({kind + std::to_string(int(z)), "ZUProto.Curve" + kind + "Trigger", {0, 0, z}});
        }
        auto* refs = BuildTrack(TrackJson(kSquare, false, markers));
        // Opened anew for each layout and before Init, so a warning from the previous layout can't
        // satisfy or spoil this one.
        Engine::LogCapture log;
        track->Init(refs, nullptr);
        const auto& curves = handler->Curves();
        // Has to stop the test on a mismatch, since the loop indexes the expected lists by the
        // number of curves found.
        ASSERT_EQ(curves.size(), layout.curves.size());
        for (std::size_t i = 0; i < curves.size(); ++i) {
            EXPECT_NEAR(curves[i].Start, DistanceOf({0, 0, layout.curves[i].first}), 1e-4f);
            EXPECT_NEAR(curves[i].End, DistanceOf({0, 0, layout.curves[i].second}), 1e-4f);
            EXPECT_EQ(curves[i].LinkedToPreviousCurve, layout.linked[i]);
        }
        for (const std::string& w : layout.warnings) {
            EXPECT_TRUE(log.Contains(w)) << w;
        }
        // Both warnings contain this word, so its absence rules out either of them.
        if (layout.warnings.empty()) {
            EXPECT_FALSE(log.Contains("CurveStartTrigger")) << "no warning of a pairing";
        }
        // The old track has to go before the next layout is built, or two sets of markers would be
        // in the scene.
        Engine::Object::DestroyImmediate(refs->gameObject());
    }
}

TEST_F(Track, CurrentAndNextCurvesWrapOnALoop) {
    auto* refs = BuildTrack(TrackJson(kSquare, true,
                                      {Start({0, 0, 5}),
                                       Finish({0, 0, 2}),
                                       {"Jump", "ZUProto.JumpLaunchTrigger", {0, 0, 30}},
                                       {"S1", "ZUProto.CurveStartTrigger", {0, 0, 40}},
                                       {"E1", "ZUProto.CurveEndTrigger", {0, 0, 60}}}));
    track->Init(refs, nullptr);
    const float length = track->splineLength();
    // Near the end of the lap the next jump is the first one again.
    EXPECT_EQ(handler->GetNextJumpLaunchTrigger(length - 1), handler->RegisteredTriggers()[0].Get());
    std::optional<ZUProto::RacingGameTrackEventHandler::TrackCurve> current, next;
    // 50 lies between the marks at 40 and 60, so the kart is inside the curve.
    handler->GetCurrentAndNextCurve(50, current, next);
    ASSERT_TRUE(current);
    ASSERT_TRUE(next) << "on a loop the only curve comes again on the next lap";
    EXPECT_EQ(next->Start, current->Start);
    // The same optionals are passed again with values still in them, so the call must also clear
    // current when the kart is in no curve.
    handler->GetCurrentAndNextCurve(length - 1, current, next);
    EXPECT_FALSE(current);
    ASSERT_TRUE(next);
    EXPECT_NEAR(next->Start, DistanceOf({0, 0, 40}), 1e-4f);

    // The detected curves: four right-hand corners; past the last, the first again.
    const auto& detected = track->CurveList();
    // These are found from the shape of the road and are a separate list from the marked curves:
    // the marked one, from 40 to 60, lies on a straight.
    ASSERT_EQ(detected.size(), 4u);
    for (const auto& c : detected) {
        EXPECT_EQ(c.curveDir, 1) << c.name;
    }
    EXPECT_EQ(detected[0].name, "Curve0");
    // Half a unit past the last corner no detected curve is left before the seam, so the search
    // has to start again at the first.
    const auto wrapped = track->GetCurrentOrNextCurve(detected.back().endDistance() + 0.5f);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->name, "Curve0");
    EXPECT_EQ(track->GetCurrentOrNextCurve(detected[1].startDistance + 1)->name, "Curve1");
}

// A kart keeps its last look-ahead answers (the handler's current and next curve and next turbo
// gate, the track's current or next curve) for the distances just beyond. Walking a loop both ways,
// through every curve end and gate exactly and a float step either side of it, round the seam,
// with jumps back, after another load and with a gate gone: each kept answer is the search's own.
TEST_F(Track, KeptLookAheadAnswersAreTheSearchesOwn) {
    using Handler = ZUProto::RacingGameTrackEventHandler;
    // Going forward this makes three curves: S1 to E1, S2 to S3, and S3 to E3, the last one linked
    // and reaching round two corners to the other long side. The ID changes with the direction, so
    // that the quest can pick the variant.
    auto marks = [](const std::string& id) {
        return std::vector<Marker>{Start({0, 0, 5}, id),
                                   Finish({0, 0, 2}, id),
                                   Gate("G1", {0, 0, 30}),
                                   Gate("G2", {100, 0, 100}),
                                   {"S1", "ZUProto.CurveStartTrigger", {0, 0, 40}},
                                   {"E1", "ZUProto.CurveEndTrigger", {0, 0, 60}},
                                   {"S2", "ZUProto.CurveStartTrigger", {0, 0, 120}},
                                   {"S3", "ZUProto.CurveStartTrigger", {0, 0, 150}},
                                   {"E3", "ZUProto.CurveEndTrigger", {100, 0, 150}}};
    };
    // Lives outside the loop on purpose: it is filled on the forward track and asked again on the
    // backward one, whose curves are different objects with a different direction.
    Handler::LookAheadMemo carried; // kept on one load, asked on the next
    for (const bool backward : {false, true}) {
        std::vector<std::string> group;
        if (backward) {
            std::vector<std::string> inside;
            for (const Marker& m : marks("back")) {
                inside.push_back(MarkerJson(m));
            }
            group.push_back(
                R"({"name":"Back","components":[{"type":"ZUProto.TrackTriggersParent","fields":{"RaceDirection":1}}],"children":[)" +
                Join(inside) + "]}");
        }
        // Going backward, all markers are inside the group and the plain list stays empty, so the
        // gates and curves come from the group alone.
        auto* refs = BuildTrack(TrackJson(kSquare, true, backward ? std::vector<Marker>{} : marks(""), group));
        QuestTrackColumns quest;
        quest.sid = backward ? "back" : "";
        track->Init(refs, &quest);
        ASSERT_EQ(track->travelDirection(), backward ? -1 : 1);
        // A lower bound, because the same marks can pair differently when they are met from the
        // other side.
        ASSERT_GE(handler->Curves().size(), 2u);
        const float length = track->splineLength();
        // The distances met, in the order of travel.
        std::vector<float> edges{0, length};
        for (const auto& c : handler->Curves()) {
            edges.insert(edges.end(), {c.Start, c.End});
        }
        for (const auto& c : track->CurveList()) {
            edges.insert(edges.end(), {c.startDistance, c.endDistance()});
        }
        for (const auto& t : handler->RegisteredTriggers()) {
            edges.push_back(t->CalculatedTrackDistance());
        }
        std::vector<float> walk;
        for (float d = 0; d < length; d += 0.7f) {
            walk.push_back(d);
        }
        for (float e : edges) {
            // The neighbouring floats show whether a kept answer ends at exactly the same
            // comparison as the search. A < in place of a <= differs at a single value, which
            // steps of 0.7 would hardly ever hit. At 0 and at the full length they also ask just
            // outside the spline.
            walk.insert(walk.end(), {std::nextafter(e, -1e9f), e, std::nextafter(e, 1e9f)});
        }
        std::sort(walk.begin(), walk.end());
        // Kept answers are made for a kart moving forward in its race, so the walk must fall when
        // the race runs backward.
        if (backward) {
            std::reverse(walk.begin(), walk.end());
        }
        // The walk is repeated so that the seam is crossed in the middle, with answers kept from
        // the end of the lap before.
        std::vector<float> laps = walk;
        laps.insert(laps.end(), walk.begin(), walk.end());
        // The first jump puts a copy of entry 10 in at position 50. Starting at 50 keeps i - 40
        // from going below zero, and the list grows by one per step of 97, so the loop ends.
        for (std::size_t i = 50; i < laps.size(); i += 97) {
            laps.insert(laps.begin() + std::ptrdiff_t(i), laps[i - 40]); // a jump back
        }
        auto check = [&](const std::vector<float>& distances, const std::string& when) {
            // Empty at the start of a walk and then carried from one distance to the next; answers
            // kept from earlier distances are what is being tested.
            Handler::LookAheadMemo curves, gates;
            RacingGameTrack::CurveMemo roads;
            for (float d : distances) {
                // New optionals for each distance, so a value left over from the last one can't
                // hide a call that sets nothing.
                std::optional<Handler::TrackCurve> current, next, keptCurrent, keptNext;
                // The call without a memo searches afresh and gives the answer to compare with.
                handler->GetCurrentAndNextCurve(d, current, next);
                handler->GetCurrentAndNextCurve(d, keptCurrent, keptNext, curves);
                EXPECT_TRUE(current == keptCurrent && next == keptNext) << when << " curves at " << d;
                EXPECT_EQ(handler->GetNextTurboChargeTrigger(d, gates), handler->GetNextTurboChargeTrigger(d))
                    << when << " gate at " << d;
                EXPECT_EQ(track->FindCurrentOrNextCurve(d, roads), track->FindCurrentOrNextCurve(d))
                    << when << " road curve at " << d;
            }
        };
        check(laps, backward ? "backward" : "forward");

        // Kept answers of one load are not those of the next; a gate gone is not the next one.
        {
            std::optional<Handler::TrackCurve> current, next, keptCurrent, keptNext;
            // On the first pass this only fills the empty memo. On the second it asks the same
            // distance, 50, so a memo that compared distances alone would return a curve of the
            // destroyed track.
            handler->GetCurrentAndNextCurve(50, keptCurrent, keptNext, carried);
            handler->GetCurrentAndNextCurve(50, current, next);
            EXPECT_TRUE(current == keptCurrent && next == keptNext) << "after another load";
        }
        ZUProto::TrackTriggerExecutorBase* gate = nullptr;
        for (const auto& t : handler->RegisteredTriggers()) {
            if (!gate && t->gameObject()->name[0] == 'G') {
                gate = t.Get();
            }
        }
        ASSERT_NE(gate, nullptr);
        Handler::LookAheadMemo gates;
        // One unit before the gate as the kart travels, so a larger distance when going backward.
        const float before = gate->CalculatedTrackDistance() + (backward ? 1.0f : -1.0f);
        // Also puts the gate into the memo, without which destroying it below would prove nothing.
        ASSERT_EQ(handler->GetNextTurboChargeTrigger(before, gates), gate);
        Engine::Object::DestroyImmediate(gate->gameObject());
        EXPECT_EQ(handler->GetNextTurboChargeTrigger(before, gates), handler->GetNextTurboChargeTrigger(before));
        // Compares the address and does not follow it, as the gate is destroyed by now.
        EXPECT_NE(handler->GetNextTurboChargeTrigger(before, gates), gate);
        Engine::Object::DestroyImmediate(refs->gameObject());
    }
}

// Both sources of extra laps are used, one pass on the finish marker and two laps from the quest.
// Neither counts on an open road: the length stays 90 - 10 = 80 and one lap is shown.
TEST_F(Track, LapsOnATrackThatDoesNotLoopAreLeftOut) {
    auto* refs = BuildTrack(TrackJson(kSquare, false, {Start({0, 0, 10}), Finish({0, 0, 90}, "", 1)}));
    QuestTrackColumns quest;
    quest.al = 2;
    Engine::LogCapture log;
    track->Init(refs, &quest);
    // Finds the line itself and not just its text, because its type is checked too. The ASSERT
    // below guards the iterator before it is used.
    const auto lap = std::find_if(log.lines.begin(), log.lines.end(), [](const auto& line) {
        return line.message == "More than 1 lap specified on non-looping track";
    });
    ASSERT_NE(lap, log.lines.end());
    EXPECT_EQ(lap->type, Engine::LogType::Warning) << "the marker's lap is dropped; the load goes on";
    EXPECT_TRUE(log.Contains("DATA ERROR: track Fixture: the quest asks for 2 more laps"));
    EXPECT_EQ(race->DisplayedTotalLapCount, 1);
    EXPECT_NEAR(track->trackLength(), 80, 0.5f);
}

TEST_F(Track, AlternativeSplinesSwitchTheirObjectsAndMarkers) {
    // Two splines in one string, joined by a comma. Counted from zero, nodes 10 to 13 of kSquare
    // run from (50, 0, 200) round the corner to (100, 0, 175).
    const std::string alts = SplineJson("Inner", {{60, 0, 195}, {95, 0, 160}},
                                        R"("AltSplineID":"inner","LinkupStart":10,"LinkupEnd":13)") +
                             "," + SplineJson("Other", {{0, 0, 50}, {50, 0, 50}}, R"("AltSplineID":"other")");
    // One gate for each case: on a section that is not raced, on the main spline before the
    // section, on the main spline where Inner takes over, and on no named spline. The last one
    // stays active in both races.
    const std::vector<Marker> markers{
        Start({0, 0, 5}),
        Finish({0, 0, 2}),
        {"OnOther", "ZUProto.TurboRechargeTrigger", {0, 0, 30}, R"("AttachedToSpline":"Other")"},
        {"OnMain", "ZUProto.TurboRechargeTrigger", {0, 0, 40}, R"("AttachedToSpline":"Spline")"},
        {"OnMainReplaced", "ZUProto.TurboRechargeTrigger", {75, 0, 200}, R"("AttachedToSpline":"Spline")"},
        {"Anywhere", "ZUProto.TurboRechargeTrigger", {100, 0, 50}}};
    const std::string json =
        TrackJson(kSquare, true, markers, {alts}, R"("alternateSplineParents":["Inner","Other"])");
    // Takes the track as an argument, since three of them are built from the same text in turn.
    auto active = [](ZUProto::RacingGameTrackReferences* refs, const char* name) {
        return refs->transform()->Find(std::string("Triggers/") + name)->gameObject()->activeSelf();
    };

    auto* plain = BuildTrack(json);
    track->Init(plain, nullptr);
    EXPECT_FALSE(active(plain, "OnOther")) << "attached to a section that is not raced";
    EXPECT_TRUE(active(plain, "OnMain"));
    EXPECT_TRUE(active(plain, "OnMainReplaced"));
    EXPECT_TRUE(active(plain, "Anywhere"));
    // Kept as the measure for both later loads: shorter with the inner section, equal when the
    // section is unknown.
    const float plainLength = track->splineLength();
    Engine::Object::DestroyImmediate(plain->gameObject());

    auto* inner = BuildTrack(json);
    QuestTrackColumns quest;
    quest.asp = "inner";
    track->Init(inner, &quest);
    EXPECT_LT(track->splineLength(), plainLength) << "the section cuts the corner";
    EXPECT_TRUE(active(inner, "OnMain")) << "before the section";
    EXPECT_FALSE(active(inner, "OnMainReplaced")) << "on the stretch the section replaces";
    EXPECT_TRUE(active(inner, "Anywhere"));
    Engine::Object::DestroyImmediate(inner->gameObject());

    auto* unknown = BuildTrack(json);
    // An unknown ID is logged and the load goes on, unlike the bad splines in the next test, which
    // throw.
    quest.asp = "missing";
    Engine::LogCapture log;
    track->Init(unknown, &quest);
    EXPECT_TRUE(log.Contains("DATA ERROR: track Fixture: no alternative spline has the id \"missing\""));
    EXPECT_FLOAT_EQ(track->splineLength(), plainLength) << "the main spline is raced";
}

// None of these node lists gives a road with a length and a direction, so Init has to throw
// instead of going on with an empty or zero-length spline.
TEST_F(Track, BadTracksAreDataErrorsNamingTheTrack) {
    struct Case {
        std::vector<Vector3> nodes;
        const char* what;
    } cases[] = {
        {{{5, 0, 5}}, "one node"}, {{{5, 0, 5}, {5, 0, 5}}, "two nodes in one place"}, {{}, "no node"}};
    for (const Case& c : cases) {
        auto* refs = BuildTrack(TrackJson(c.nodes, false, {}));
        // Written out because the message is checked as well as the type. ADD_FAILURE doesn't
        // leave the test, so the clean-up and the other cases still run.
        try {
            track->Init(refs, nullptr);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const ZUProto::TrackDataError& e) {
            EXPECT_NE(std::string(e.what()).find("DATA ERROR: track Fixture:"), std::string::npos)
                << e.what();
        }
        // Reached whether Init threw or not; the template's objects outlive a failed load and have
        // to be removed here.
        Engine::Object::DestroyImmediate(refs->gameObject());
    }
    auto* noSpline =
        BuildTrack(R"({"name":"NoSpline","components":[{"type":"ZUProto.RacingGameTrackReferences"}]})");
    EXPECT_THROW(track->Init(noSpline, nullptr), ZUProto::TrackDataError);

    // Queries before any samples: an error and neutral answers, never a read past the list.
    Engine::LogCapture log;
    // Init is not called on this one, so it has no samples at all.
    ZUProto::RacingGameTrack* fresh =
        Engine::GameObject::Create("Fresh")->AddComponent<ZUProto::RacingGameTrack>();
    EXPECT_EQ(fresh->GetTrackPosition(10, false), Vector3::zero());
    EXPECT_EQ(fresh->GetTrackTangent(10), Vector3::zero());
    EXPECT_EQ(fresh->GetDistanceFromStart({1, 0, 1}, false), 0.0f);
    Vector3 p, n, t;
    fresh->GetTrackPositionNormalAndTangent(3, false, p, n, t);
    // The combined query falls back to up and forward, which a caller can still build a rotation
    // from, while GetTrackTangent above answers zero.
    EXPECT_EQ(n, Vector3::up());
    EXPECT_EQ(t, Vector3::forward());
    EXPECT_TRUE(log.Contains("Spline accessed before it's initialized"));
}

// Two levels of bad data: a marker without a kind stops the load with an exception, while a
// missing start or finish is logged and replaced by a default.
TEST_F(Track, MissingLinesAreReportedAndTheLoadGoesOnButABareMarkerFailsIt) {
    auto* bare = BuildTrack(TrackJson(
        kSquare, false, {{"Bare", "ZUProto.TrackTriggerBase", {0, 0, 30}}, Gate("Gate", {0, 0, 50})}));
    try {
        track->Init(bare, nullptr);
        ADD_FAILURE() << "a track with a bare marker was accepted";
    } catch (const ZUProto::TrackDataError& e) {
        // Compares the whole message, so the track's and the marker's names must both be in it.
        EXPECT_EQ(std::string(e.what()),
                  "DATA ERROR: track Fixture: the marker \"Bare\" is of no trigger kind (not implemented)");
    }
    Engine::Object::DestroyImmediate(bare->gameObject());

    auto* refs = BuildTrack(TrackJson(kSquare, false, {Gate("Gate", {0, 0, 50})}));
    Engine::LogCapture log;
    track->Init(refs, nullptr);
    EXPECT_TRUE(log.Contains("DATA ERROR: track Fixture: no start marker"));
    EXPECT_TRUE(log.Contains("DATA ERROR: track Fixture: no finish marker"));
    EXPECT_EQ(handler->RegisteredTriggers().size(), 1u);
    // Without markers the race covers the whole spline, from 0 to its full length, and the gate is
    // still registered.
    EXPECT_EQ(track->TrackStartPos(), 0.0f);
    EXPECT_FLOAT_EQ(track->TrackEndPos(), track->splineLength());
    EXPECT_FLOAT_EQ(track->trackLength(), track->splineLength());
}

// A placeholder is named propnode_ and the prop's name, with an optional number after a dot. So
// tree_a fits propnode_tree_a, .1 and .2, but not propnode_tree_ab, which a plain prefix
// comparison would accept.
TEST_F(Track, PropsGoOntoTheirPlaceholders) {
    // tree_a starts at (9, 9, 9), so a prop that kept its old place would show. bush has no
    // placeholder.
    const std::vector<std::string> children{
        R"({"name":"PropNodes","children":[{"name":"propnode_tree_a"},{"name":"propnode_tree_a.1","transform":{"position":[5,0,0]}},
            {"name":"propnode_tree_a.2"},{"name":"propnode_tree_ab"}]})",
        R"({"name":"Props","children":[{"name":"tree_a","transform":{"position":[9,9,9]}},{"name":"bush"}]})"};
    auto* refs = BuildTrack(TrackJson(kSquare, false, {Start({0, 0, 5}), Finish({0, 0, 95})}, children,
                                      R"("propNodesParent":"PropNodes","propCollection":"Props")"));
    Engine::LogCapture log;
    track->Init(refs, nullptr);
    // The props are looked at after the world has run on for a while, not straight after Init.
    world.Step(5);
    auto kids = [&](const char* placeholder) {
        return refs->transform()->Find(std::string("PropNodes/") + placeholder);
    };
    ASSERT_EQ(kids("propnode_tree_a")->childCount(), 1);
    Engine::Transform* source = kids("propnode_tree_a")->GetChild(0);
    EXPECT_EQ(source->gameObject()->name, "tree_a") << "the source itself on the first";
    EXPECT_EQ(source->localPosition(), Vector3::zero());
    ASSERT_EQ(kids("propnode_tree_a.1")->childCount(), 1);
    EXPECT_EQ(kids("propnode_tree_a.1")->GetChild(0)->position(), (Vector3{5, 0, 0}))
        << "a copy on each further one";
    EXPECT_EQ(kids("propnode_tree_a.2")->childCount(), 1);
    EXPECT_EQ(kids("propnode_tree_ab")->childCount(), 0) << "a longer name does not match";
    // The collection is switched off, but the tree on the first placeholder has been moved out of
    // it, so it is not hidden along with the rest.
    EXPECT_FALSE(refs->propCollection->activeSelf());
    // One source and two copies.
    EXPECT_TRUE(log.Contains("AAAAA 3 : Total [3] props are populated."));
}

// A placeholder named _NODE_ and an object's name is filled from the common bundle. The bundle has
// no Balloons, which is reported without stopping the other placements.
TEST_F(Track, CommonObjectsArePlacedAndAMissingOneReported) {
    UseCommonBundle();
    const std::vector<std::string> children{R"({"name":"Pickups","children":[
        {"name":"_NODE_Coin","transform":{"position":[0,0,30]}},
        {"name":"_NODE_TurboPad","transform":{"position":[1,0,60]}},
        {"name":"_NODE_OilSlick","transform":{"position":[-1,0,40]}},
        {"name":"_NODE_Balloons","transform":{"position":[0,0,70]}},
        {"name":"Off","active":false,"children":[{"name":"_NODE_Coin","transform":{"position":[0,0,80]}}]}]})"};
    const std::string json = TrackJson(kSquare, false, {Start({0, 0, 5}), Finish({0, 0, 95})}, children);
    auto* refs = BuildTrack(json);
    Engine::LogCapture log;
    SetUpAndPopulate(refs, nullptr);
    // The coin at 80 sits below an inactive parent, so of the two coin placeholders one counts.
    EXPECT_EQ(track->TotalCoinPickups(), 1) << "an inactive placeholder is skipped";
    EXPECT_TRUE(log.Contains("DATA ERROR: track Fixture: the common track objects have no \"Balloons\""));
    Engine::Transform* pickups = refs->transform()->Find("Pickups");
    Engine::GameObject* coin = nullptr;
    // The new object is looked for among the children of Pickups, beside its placeholder and not
    // below it.
    for (Engine::Transform* t : pickups->children()) {
        if (t->gameObject()->name == "Coin(Clone)") {
            coin = t->gameObject();
        }
    }
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->transform()->position(), (Vector3{0, 0, 30}));
    EXPECT_TRUE(coin->GetComponent<ZUProto::CoinPickupExecutor>());
    // The pads and slicks are steering targets, sorted along the road, with their side offsets:
    // negative on the left (-x along +z).
    auto* pad = handler->GetNextSteeringTarget(0);
    ASSERT_TRUE(pad);
    EXPECT_TRUE(pad->Avoid()) << "the oil slick comes first";
    EXPECT_NEAR(pad->TrackSideOffset(), -1, 0.05f);
    // Asked from the slick's exact distance, the answer is the pad: a target at the kart's own
    // distance is already passed. The same holds for the pad below, after which there is none.
    auto* next = handler->GetNextSteeringTarget(pad->CalculatedTrackDistance());
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->Avoid());
    EXPECT_NEAR(next->TrackSideOffset(), 1, 0.05f);
    EXPECT_EQ(handler->GetNextSteeringTarget(next->CalculatedTrackDistance()), nullptr);

    // The home screen's race leaves out what the settings exclude, without a word.
    Engine::Object::DestroyImmediate(refs->gameObject());
    race->InFrontEnd = true;
    settings->HomeScreenExcludedObjects = {"Balloons", "Coin"};
    // The first load logged an error about Balloons, which would otherwise fail the check below.
    log.Clear();
    refs = BuildTrack(json);
    SetUpAndPopulate(refs, nullptr);
    // The count of 1 comes from the first load; a coin placed by this one would have made it 2.
    EXPECT_EQ(track->TotalCoinPickups(), 1) << "the count runs on; no new coin";
    EXPECT_FALSE(log.Contains("Balloons"));
}

TEST_F(Track, GroundRaysFallBackToFlatGround) {
    auto* refs = BuildTrack(TrackJson(kSquare, false, {Start({0, 0, 5}), Finish({0, 0, 95})}));
    track->Init(refs, nullptr);
    EXPECT_FALSE(track->hasColliders());
    Engine::RayHit hit;
    // Straight down from (3, 7, 9) the ray meets the height zero at (3, 0, 9). This hit has no
    // collider, so code that uses a hit must allow for null there.
    EXPECT_TRUE(track->Raycast({3, 7, 9}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.point, (Vector3{3, 0, 9}));
    EXPECT_EQ(hit.normal, Vector3::up());
    EXPECT_EQ(hit.collider, nullptr);
    Engine::Object::DestroyImmediate(refs->gameObject());

    // The box hangs at height 3, between the ray's start at 7 and the plane at -2. It would be hit
    // first if its layer counted.
    refs = BuildTrack(TrackJson(
        kSquare, false, {Start({0, 0, 5}), Finish({0, 0, 95})},
        {R"({"name":"Ground","transform":{"position":[0,-2,0]},"components":[{"type":"Engine.PlaneCollider"}]})",
         R"({"name":"Sky","layer":5,"transform":{"position":[3,3,9]},"components":[{"type":"Engine.BoxCollider"}]})"}));
    track->Init(refs, nullptr);
    EXPECT_TRUE(track->hasColliders());
    EXPECT_TRUE(track->Raycast({3, 7, 9}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Ground") << "only the track's collision layers";
    // The ray ends on the plane at -2 and not at zero, so the flat ground is no longer used once
    // the track has colliders of its own.
    EXPECT_FLOAT_EQ(hit.point.y, -2);
}

} // namespace
