// The milestone track: the layout along the bar and its fills, the claim button's count, the
// length per point that only grows, and the claim and pan sequences, which always give back the
// input lock, also when a newer sequence replaces them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Selectable.h"
#include "events/rewards/MilestoneRewardTrack.h"
#include "ui/input/InputLock.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"

namespace {

using ScreenLayout::Box;

class Track : public ::testing::Test {
protected:
    void SetUp() override {
        InputLock::ForceUnlock();
        Engine::GameObject* root = ScreenLayout::ScreenRoot("Track", 0);
        Engine::GameObject* viewport = Box("Viewport", root->transform(), {0, 0}, {600, 200});
        Engine::GameObject* content = Box("Content", viewport->transform(), {0, 0}, {2000, 200});
        Engine::GameObject* bar = Box("Bar", content->transform(), {0, 0}, {400, 20});
        Engine::GameObject* grid = Box("Grid", content->transform(), {0, 0}, {2000, 100});
        track = root->AddComponent<MilestoneRewardTrack>();
        track->MainContentViewport.Reset(viewport->GetComponent<Engine::RectTransform>());
        track->MainContent.Reset(content->GetComponent<Engine::RectTransform>());
        track->MainTrack.Reset(bar->GetComponent<Engine::RectTransform>());
        track->ClaimedFill.Reset(
            Box("Claimed", bar->transform(), {0, 0}, {0, 20})->GetComponent<Engine::RectTransform>());
        track->UnClaimedFill.Reset(
            Box("Unclaimed", bar->transform(), {0, 0}, {0, 20})->GetComponent<Engine::RectTransform>());
        track->RewardTile_Grid.Reset(grid);
        Engine::GameObject* tile = Box("Tile", root->transform(), {0, 0}, {80, 80});
        auto* tileScript = tile->AddComponent<MilestoneRewardTrackTile>();
        tileScript->claimed_Frame.Reset(Box("Claimed", tile->transform(), {0, 0}, {80, 80}));
        tileScript->val_PointValue.Reset(
            ScreenLayout::KeyLabel(Box("Points", tile->transform(), {0, 0}, {80, 30}), "", 20));
        track->RewardTile_Prefab.Reset(tileScript);
        Engine::GameObject* button = Box("Claim", root->transform(), {0, -200}, {200, 80});
        track->claimButton.Reset(button->AddComponent<Engine::Button>());
        track->claimButtonLabel.Reset(
            ScreenLayout::KeyLabel(Box("Label", button->transform(), {0, 0}, {200, 80}), "", 30));
        world.Step();
    }
    static MilestoneRewardTrack::NodeList Nodes(std::vector<std::pair<int, int>> points) {
        // (points, state): 0 unreached, 1 claimable, 2 claimed
        MilestoneRewardTrack::NodeList nodes;
        for (const auto& [value, state] : points) {
            auto node = std::make_shared<MilestoneRewardTrackNodeData>();
            node->pointValue = value;
            node->isClaimable = state == 1;
            node->isClaimed = state == 2;
            nodes.push_back(node);
        }
        return nodes;
    }
    float Width(const Engine::Ref<Engine::RectTransform>& rect) const { return rect->rect().width; }

    Engine::Testing::World world;
    MilestoneRewardTrack* track = nullptr;
};

} // namespace

TEST_F(Track, TheBarAndFillsFollowTheScoreUpToTheLastMilestone) {
    track->Populate(Nodes({{50, 2}, {100, 1}, {150, 1}}), 400);
    const float perPoint = (600.0f - 120.0f - 8.0f) / 150.0f;
    EXPECT_FLOAT_EQ(track->sizeMultiplier, perPoint);
    EXPECT_EQ(track->currentEffectiveScore, 150);
    EXPECT_FLOAT_EQ(Width(track->MainTrack), perPoint * 150 + 8);
    EXPECT_FLOAT_EQ(Width(track->UnClaimedFill), perPoint * 150 + 8);
    EXPECT_FLOAT_EQ(Width(track->ClaimedFill), perPoint * 50 + 8);
    ASSERT_EQ(track->tiles.size(), 3u);
    // Each tile stands at its points, measured from the bar's left end as it was before.
    EXPECT_FLOAT_EQ(track->tiles[1]->transform()->localPosition().x, perPoint * 100 - 0.5f * 400);
    EXPECT_EQ(track->highestClaimedValue, 50);
    EXPECT_EQ(track->highestClaimableValue, 150);
}

TEST_F(Track, TheClaimButtonCountsTheClaimableMilestones) {
    const std::string claim = OrvCore::OrvLocalization::Get("!!BUTTON_CLAIM");
    struct Case {
        std::vector<std::pair<int, int>> nodes;
        std::string label;
        bool interactable;
    } cases[] = {
        {{{50, 1}, {100, 1}, {150, 1}}, claim + " x3", true},
        {{{50, 2}, {100, 0}}, claim, false},
    };
    for (const Case& c : cases) {
        track->Populate(Nodes(c.nodes), 60);
        EXPECT_EQ(track->claimButtonLabel->text(), c.label);
        EXPECT_EQ(track->claimButton->IsInteractable(), c.interactable);
    }
}

TEST_F(Track, TheLengthPerPointNeverShrinks) {
    track->Populate(Nodes({{50, 0}, {150, 0}}), 0);
    const float first = track->sizeMultiplier;
    track->Populate(Nodes({{300, 0}, {1500, 0}}), 0);
    EXPECT_FLOAT_EQ(track->sizeMultiplier, first);
    track->Populate({}, 5);
    EXPECT_TRUE(track->tiles.empty());
}

TEST_F(Track, TheClaimSequenceRevealsEachReachedMilestoneAndGivesTheLockBack) {
    auto nodes = Nodes({{50, 2}, {100, 1}, {150, 1}, {200, 0}});
    track->Populate(nodes, 160);
    track->PlayClaimSequence();
    EXPECT_TRUE(InputLock::IsLocked());
    ASSERT_TRUE(world.StepUntil([&] { return !track->IsClaimRunning(); }, 600));
    EXPECT_TRUE(nodes[1]->isClaimed);
    EXPECT_TRUE(nodes[2]->isClaimed);
    EXPECT_FALSE(nodes[3]->isClaimed);
    EXPECT_EQ(track->highestClaimedValue, 150);
    EXPECT_FLOAT_EQ(Width(track->ClaimedFill), track->sizeMultiplier * 150 + 8);
    world.StepUntil([&] { return !track->IsPanRunning(); }, 600);
    EXPECT_EQ(InputLock::lockInputCount(), 0);

    // Nothing to claim: the fill stays, and the claimed value does not fall back.
    track->PlayClaimSequence();
    world.StepUntil([&] { return !track->IsClaimRunning() && !track->IsPanRunning(); }, 600);
    EXPECT_EQ(track->highestClaimedValue, 150);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

TEST_F(Track, ReplacedSequencesGiveBackTheirLock) {
    track->Populate(Nodes({{50, 1}, {1000, 0}}), 60);
    track->PlayPanSequence(0.0f, 1000);
    world.Step(3);
    track->PlayPanSequence(0.5f, 0); // replaces the running pan
    track->PlayClaimSequence();
    world.Step(2);
    track->PlayClaimSequence(); // replaces the claim while its first pan runs
    EXPECT_GE(InputLock::lockInputCount(), 1);
    ASSERT_TRUE(world.StepUntil([&] { return !track->IsClaimRunning() && !track->IsPanRunning(); }, 1200));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

TEST_F(Track, APanMovesTheContentToThePointsAsked) {
    track->Populate(Nodes({{50, 0}, {1000, 0}}), 500);
    track->SetPan(2.0f); // clamped
    EXPECT_FLOAT_EQ(track->MainContent->localPosition().x, -(2000.0f - 600.0f));
    track->PlayPanSequence(0.0f, -1); // the effective score: half way
    ASSERT_TRUE(world.StepUntil([&] { return !track->IsPanRunning(); }, 600));
    EXPECT_NEAR(track->MainContent->localPosition().x, -(2000.0f - 600.0f) * 0.5f, 1.0f);
}
