// Rubber marks: the ribbon's point step, its texture run and its fixed length, and the kart's
// management of growing and finished ribbons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "modes/racing/kart/KartPresentation.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/kart/TireTrack.h"
#include "support/RaceHarness.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using ZUProto::TireTrack;

const Engine::Color kGrey{0.2f, 0.2f, 0.2f, 0.5f};

// A ribbon on the golden race's kart 0, following a wheel the test moves by hand.
struct Ribbon : ::testing::Test {
    RaceTesting::RaceHarness race{RaceTesting::GoldenRace()};
    Engine::Transform* wheel = GameObject::Create("Wheel")->transform();

    TireTrack* Make(int positions = 1000, float width = 0.3f, Engine::Vector2 v = {0, 1}) {
        auto* track = GameObject::Create("TireTrack_0")->AddComponent<TireTrack>();
        track->Init(&race.kart(0), wheel, width, nullptr, kGrey, {1, 0, 0}, v.x, v.y, positions);
        return track;
    }
};

TEST_F(Ribbon, APointIsAddedOnlyOnceTheWheelMovedAStepFromTheLastPoint) {
    struct Case {
        const char* what;
        float perFrame;
        int frames;
        int points;
    };
    // The first sample always adds a point (dist 0); then one per 0.01 moved since the last point.
    const Case cases[] = {
        {"a wheel standing still", 0.0f, 9, 1},
        {"a wheel creeping 0.004 a frame adds every third frame", 0.004f, 9, 4},
        {"a wheel moving 0.02 a frame adds every frame", 0.02f, 9, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wheel->SetPosition({0, 0.4f, 0});
        TireTrack* track = Make();
        track->Sample();
        EXPECT_EQ(track->CurrV(), 0.0f) << "the first point has dist 0";
        for (int f = 0; f < c.frames; ++f) {
            wheel->SetPosition(wheel->position() + Vector3{0, 0, c.perFrame});
            track->Sample();
        }
        EXPECT_EQ(track->PointsAdded(), c.points);
        if (c.perFrame == 0.004f) {
            // Three steps of 0.012 on a width of 0.3 with V running 0 → 1.
            EXPECT_NEAR(track->CurrV(), 3 * 0.012f / 0.3f, 1e-4f);
        }
    }
}

TEST_F(Ribbon, TheTextureRunsOncePerWidthAndTheEdgesSitOnTheGround) {
    TireTrack* track = Make();
    track->AddPosition({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0);
    track->AddPosition({0, 0, 0.6f}, {0, 0, 1}, {0, 1, 0}, 0.6f);
    EXPECT_NEAR(track->CurrV(), 2.0f, 1e-5f);
    // Pair 1: centred on the point, lifted, across the forward direction.
    const auto& v = track->Vertices();
    EXPECT_NEAR(std::fabs(v[2].x - v[3].x), 0.3f, 1e-5f);
    EXPECT_NEAR(v[2].y, TireTrack::kLift, 1e-6f);
    EXPECT_NEAR(v[2].z, 0.6f, 1e-6f);
    // The rest of the mesh collapses onto the head.
    EXPECT_EQ(v.back(), v[3]);
    // The head and the very first pair are clear, the pairs between them full.
    track->AddPosition({0, 0, 1.2f}, {0, 0, 1}, {0, 1, 0}, 0.6f);
    const auto& c = track->Colors();
    EXPECT_EQ(c[0].a, 0);
    EXPECT_EQ(c[2].a, 128) << "the colour's alpha 0.5";
    EXPECT_EQ(c[4].a, 0);
    ASSERT_NE(track->Mesh(), nullptr);
    EXPECT_EQ(track->Mesh()->triangles.size(), 6u * 1000 - 6);
    EXPECT_TRUE(track->Mesh()->uv().empty()) << "no main texture: no texture coordinates";
}

TEST_F(Ribbon, AFullRibbonKeepsItsLengthAndDropsTheOldestPair) {
    TireTrack* track = Make(1000);
    for (int i = 0; i < 1200; ++i) {
        track->AddPosition({0, 0, 0.1f * float(i)}, {0, 0, 1}, {0, 1, 0}, 0.1f);
        ASSERT_LE(track->PositionIndex(), 999);
    }
    EXPECT_EQ(track->PositionIndex(), 999);
    EXPECT_EQ(track->Vertices().size(), 2000u);
    // The oldest pair left is point 1200 - 1000 = 200; the head is the last point.
    EXPECT_NEAR(track->Vertices()[0].z, 0.1f * 201, 1e-3f);
    EXPECT_NEAR(track->Vertices()[2 * 999].z, 0.1f * 1199, 1e-3f);
}

// The kart's bursts: each switch-on makes a pair under the rear wheels; the kart keeps eight
// finished ribbons (four bursts).
TEST(KartTireTracks, EachBurstMakesANewPairAndOnlyTheLastFourFinishedPairsStay) {
    RaceTesting::RaceHarness race(RaceTesting::GoldenRace());
    ZUProto::RacingGameVehicleAnimation* body = race.kart(0).GetVehicleAnimation();
    ASSERT_NE(body, nullptr);
    body->SetUp();
    std::vector<std::string> firstNames;
    for (int burst = 0; burst < 5; ++burst) {
        body->EnableTireTracks(true);
        body->EnableTireTracks(true); // still on: no new pair
        ASSERT_EQ(body->GrowingTireTracks().size(), 2u);
        if (burst == 0) {
            for (const auto& t : body->GrowingTireTracks()) {
                firstNames.push_back(t->gameObject()->name);
                EXPECT_EQ(t->gameObject()->transform()->parent(), nullptr) << "ribbons are world objects";
            }
        }
        body->EnableTireTracks(false);
        EXPECT_TRUE(body->GrowingTireTracks().empty());
        for (const auto& t : body->FinishedTireTracks()) {
            EXPECT_FALSE(t->enabled());
        }
    }
    EXPECT_EQ(firstNames, (std::vector<std::string>{"TireTrack_0", "TireTrack_1"}));
    EXPECT_EQ(body->FinishedTireTracks().size(), 8u);
    EXPECT_EQ(body->TireTracksFinished(), 10);
    body->DestroyTireTracks();
    EXPECT_TRUE(body->FinishedTireTracks().empty());
}

} // namespace
