// The two sample tracks, loaded from their packed bundles for a quest: what they report is derived
// by hand from their templates (data/content/bundles/odb/odb/battlebg/).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RacingTesting.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"
#include "modes/racing/track/TrackPickups.h"
#include "support/TestDevserver.h"

namespace {

using Engine::Vector3;

constexpr float kPi = 3.14159265f;

class SampleTracks : public RacingTesting::RaceScene {
protected:
    // Loads a track and its props through the track loader, from the packed bundles, and sets it up
    // for the quest with its common objects.
    ZUProto::RacingGameTrackReferences* Load(const std::string& trackName, const std::string& propName,
                                             const QuestTrackColumns& quest) {
        UseCommonBundle();
        auto* manager = OrvCore::BattleBGODBManager::Instance();
        manager->bgPackage = std::make_shared<OrvCore::BattleBGBundle>(trackName, false);
        manager->bgPackage->odbPackageBundle = RacingTesting::PackedBundle("odb/battlebg/" + trackName);
        if (!propName.empty()) {
            manager->trackPropPackage = std::make_shared<OrvCore::BattleBGBundle>(propName, false);
            manager->trackPropPackage->odbPackageBundle =
                RacingTesting::PackedBundle("odb/battlebg/" + propName);
        }
        std::vector<Engine::GameObject*> loaded;
        bool called = false;
        manager->StartRoutine(manager->LoadTrackAndPropsCo(trackName, propName, [&](const auto& objects) {
            loaded = objects;
            called = true;
        }));
        EXPECT_TRUE(world.StepUntil([&] { return called; }, 60));
        EXPECT_EQ(loaded.size(), 2u);
        if (loaded.empty() || !loaded[0]) {
            ADD_FAILURE() << "no track object for " << trackName;
            return nullptr;
        }
        auto* refs = loaded[0]->GetComponent<ZUProto::RacingGameTrackReferences>();
        // The race stores the loaded props on the track before setting it up.
        refs->propCollection.Reset(loaded[1]);
        SetUpAndPopulate(refs, &quest);
        return refs;
    }

    std::vector<ZUProto::ISteeringTarget*> SteeringTargets() const {
        std::vector<ZUProto::ISteeringTarget*> out;
        float d = -1;
        while (auto* t = handler->GetNextSteeringTarget(d)) {
            if (!out.empty() && t == out.front()) {
                break; // a loop comes round again
            }
            out.push_back(t);
            d = t->CalculatedTrackDistance();
        }
        return out;
    }

    bool Active(ZUProto::RacingGameTrackReferences* refs, const std::string& path) const {
        return refs->transform()->Find(path)->gameObject()->activeSelf();
    }
};

QuestTrackColumns Quest(int laps = 0) {
    QuestTrackColumns q;
    q.TrackDifficulty = 1;
    q.trb = 1;
    q.al = laps;
    return q;
}

TEST_F(SampleTracks, TheGoldenStraightIs400UnitsWithoutCurves) {
    auto* refs = Load("golden_straight", "", Quest());
    ASSERT_TRUE(refs);
    EXPECT_EQ(track->TrackName(), "golden_straight");
    // Start at the first node, finish at the node 400 on: the road between is straight.
    EXPECT_NEAR(track->TrackStartPos(), 0, 1e-4f);
    EXPECT_NEAR(track->trackLength(), 400, 0.01f);
    EXPECT_EQ(race->DisplayedTotalLapCount, 1);
    EXPECT_FALSE(track->Loops());
    // The spline returns along two half circles of radius 200 round a parallel straight, turning
    // under 7 degrees in any 10 units: no curve anywhere.
    EXPECT_NEAR(track->splineLength(), 800 + 2 * kPi * 200, 2.0f);
    EXPECT_TRUE(track->CurveList().empty());
    EXPECT_TRUE(handler->Curves().empty());
    EXPECT_EQ(track->TotalCoinPickups(), 10);
    EXPECT_EQ(track->turboBoostPerTrigger(), 0.0f);
    EXPECT_TRUE(track->hasColliders());
    const Vector3 p = track->GetTrackPosition(200, false);
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.z, 200, 0.5f);
    EXPECT_EQ(track->GetTrackNormal(200), (Vector3{-1, 0, 0}));
    Engine::RayHit hit;
    ASSERT_TRUE(track->Raycast({0, 3, 100}, {0, -1, 0}, hit));
    EXPECT_FLOAT_EQ(hit.point.y, 0);
}

// The loop: a 100 x 200 rectangle from (0, 0, 50) up its left side, round four right-hand
// corners of radius 25, each after a straight of 125, 50, 150 and 50.
constexpr float kArc = kPi * 25 / 2;
constexpr float kCornerStart[] = {125, 125 + kArc + 50, 125 + 2 * kArc + 200, 125 + 3 * kArc + 250};
constexpr float kLoopLength = 400 + 4 * kArc;

TEST_F(SampleTracks, TheLoopRunsTwoLapsRoundFourCorners) {
    auto* refs = Load("track_loop", "track_loop_props", Quest(1));
    ASSERT_TRUE(refs);
    EXPECT_NEAR(track->splineLength(), kLoopLength, 0.5f);
    // The start line 10 on, the finish line 5 on: just behind it, so two laps from the quest's one
    // added lap are two lengths less 5.
    EXPECT_NEAR(track->TrackStartPos(), 10, 0.3f);
    EXPECT_NEAR(track->TrackEndPos(), 5, 0.3f);
    EXPECT_NEAR(track->trackLength(), 2 * track->splineLength() - 5, 0.5f);
    EXPECT_EQ(race->DisplayedTotalLapCount, 2);
    EXPECT_EQ(track->travelDirection(), 1);

    // Four corners found on the road, all to the right. A corner opens with the 10-unit window in
    // which the turn (2.29 degrees a unit) reaches 7 degrees, about 6.9 before the arc, and closes
    // once less than 3 degrees are left in the window, about 1.3 before the arc's end.
    const auto& found = track->CurveList();
    ASSERT_EQ(found.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(found[i].curveDir, 1);
        EXPECT_NEAR(found[i].startDistance, kCornerStart[i] - 6.94f, 3.0f) << i;
        EXPECT_NEAR(found[i].endDistance(), kCornerStart[i] + kArc - 1.31f, 5.0f) << i;
    }

    // The curve marks: the first two corners linked, then two plain ones.
    const auto& curves = handler->Curves();
    ASSERT_EQ(curves.size(), 4u);
    const float marks[][2] = {{120, kCornerStart[1] - 2},
                              {kCornerStart[1] - 2, kCornerStart[1] + kArc + 2},
                              {kCornerStart[2] - 5, kCornerStart[2] + kArc + 2},
                              {kCornerStart[3] - 2, kCornerStart[3] + kArc + 2}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(curves[i].Start, marks[i][0], 1.5f) << i;
        EXPECT_NEAR(curves[i].End, marks[i][1], 1.5f) << i;
        EXPECT_EQ(curves[i].LinkedToPreviousCurve, i == 1) << i;
    }

    // Thirteen trigger markers; two slime gates share the quest's turbo charge.
    EXPECT_EQ(handler->RegisteredTriggers().size(), 13u);
    EXPECT_EQ(handler->TotalTurboBoosts(), 2);
    EXPECT_FLOAT_EQ(track->turboBoostPerTrigger(), 1.00001f / 2);
    auto* jump = handler->GetNextJumpLaunchTrigger(0);
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->gameObject()->name, "Jump");
    EXPECT_NEAR(jump->CalculatedTrackDistance(), kCornerStart[2] + kArc + 3, 1.0f);
    EXPECT_EQ(handler->GetNextJumpLaunchTrigger(track->splineLength() - 1), jump) << "round the seam";

    // Eight coins; the hard oil is off on difficulty 1: two pads and one slick, in road order.
    EXPECT_EQ(track->TotalCoinPickups(), 8);
    const auto targets = SteeringTargets();
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_NEAR(targets[0]->CalculatedTrackDistance(), 90, 0.5f);
    EXPECT_NEAR(targets[1]->CalculatedTrackDistance(), kCornerStart[1] + kArc + 115, 1.0f);
    EXPECT_TRUE(targets[2]->Avoid());
    EXPECT_FALSE(Active(refs, "Pickups/HardOil"));
    EXPECT_TRUE(Active(refs, "Signs/MainRoadSign"));
    EXPECT_FALSE(Active(refs, "Signs/ShortcutSign"));

    // The props: the tree on its placeholder and copies on the numbered ones.
    world.Step(5);
    EXPECT_EQ(refs->transform()->Find("PropNodes/propnode_tree_a")->childCount(), 1);
    EXPECT_EQ(refs->transform()->Find("PropNodes/propnode_tree_a.1")->childCount(), 1);
    EXPECT_EQ(refs->transform()->Find("PropNodes/propnode_tree_ab")->childCount(), 0);

    // The ground and the jump's ramp: a ray onto the ramp meets its slope, marked as a ramp.
    Engine::RayHit hit;
    ASSERT_TRUE(track->Raycast({69, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.75f, 1e-3f);
    EXPECT_TRUE(hit.collider->GetComponent<ZUProto::RampCollider>());
}

TEST_F(SampleTracks, TheLoopsVariantsForQuests) {
    // Difficulty 2 brings the second slick.
    QuestTrackColumns hard = Quest();
    hard.TrackDifficulty = 2;
    auto* refs = Load("track_loop", "track_loop_props", hard);
    ASSERT_TRUE(refs);
    EXPECT_TRUE(Active(refs, "Pickups/HardOil"));
    EXPECT_EQ(SteeringTargets().size(), 4u);
    EXPECT_EQ(race->DisplayedTotalLapCount, 1);
    EXPECT_NEAR(track->trackLength(), track->splineLength() - 5, 0.5f);
    Engine::Object::DestroyImmediate(refs->gameObject());

    // The reverse variant runs backwards from 5 to 10: a lap less 5, and none of the forward
    // variant's markers.
    QuestTrackColumns reverse = Quest();
    reverse.sid = "reverse";
    refs = Load("track_loop", "", reverse);
    ASSERT_TRUE(refs);
    EXPECT_EQ(track->travelDirection(), -1);
    EXPECT_NEAR(track->trackLength(), track->splineLength() - 5, 0.5f);
    EXPECT_TRUE(handler->RegisteredTriggers().empty());
    EXPECT_EQ(track->turboBoostPerTrigger(), 0.0f);
    Engine::Object::DestroyImmediate(refs->gameObject());

    // The shortcut cuts the third corner: its marks and the jump on the main spline go off.
    QuestTrackColumns shortcut = Quest();
    shortcut.asp = "shortcut";
    refs = Load("track_loop", "", shortcut);
    ASSERT_TRUE(refs);
    EXPECT_LT(track->splineLength(), kLoopLength - 10);
    for (const char* off : {"Triggers/CornerThree", "Triggers/CornerThreeEnd", "Triggers/Jump"}) {
        EXPECT_FALSE(Active(refs, off)) << off;
    }
    EXPECT_TRUE(Active(refs, "Triggers/CornerFour"));
    EXPECT_TRUE(Active(refs, "Signs/ShortcutSign"));
    EXPECT_FALSE(Active(refs, "Signs/MainRoadSign"));
    EXPECT_EQ(handler->Curves().size(), 3u);
    EXPECT_EQ(handler->GetNextJumpLaunchTrigger(0), nullptr);
}

// The loader fetching the track from the content server, as the race does.
TEST_F(SampleTracks, TheTrackBundleDownloadsFromTheServer) {
    Testing::TestDevserver server;
    const std::string base = server.Url() + "/content/odb/1001/";
    auto* resources = OrvCore::OrvResourceManager::Instance();
    resources->SetUsingAssetBundles(true, true);
    resources->ODBassetBundleBaseURL = base;
    OrvCore::OrvAssetBundleManager::Instance()->SetODBAssetBundleURL(base);
    auto* manager = OrvCore::BattleBGODBManager::Instance();
    std::vector<Engine::GameObject*> loaded;
    bool called = false;
    manager->StartRoutine(
        manager->LoadTrackAndPropsCo("track_loop", "track_loop_props", [&](const auto& objects) {
            loaded = objects;
            called = true;
        }));
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return called; }));
    ASSERT_EQ(loaded.size(), 2u);
    ASSERT_TRUE(loaded[0]);
    ASSERT_TRUE(loaded[1]);
    EXPECT_EQ(loaded[0]->name, "track_loop(Clone)");
    EXPECT_EQ(loaded[1]->transform()->parent(), loaded[0]->transform()) << "the props go under the track";
    EXPECT_TRUE(manager->bgPackage->odbPackageBundle);
    EXPECT_FALSE(manager->bgPackage->odbPackageBundleTex) << "the package has no texture variant";

    // A track the server does not have arrives as nothing.
    called = false;
    manager->StartRoutine(manager->LoadTrackAndPropsCo("no_such_track", "", [&](const auto& objects) {
        loaded = objects;
        called = true;
    }));
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return called; }));
    EXPECT_EQ(loaded, (std::vector<Engine::GameObject*>{nullptr, nullptr}));
}

} // namespace
