// The milestone track: the layout along the bar and its fills, the claim button's count, the
// length per point that only grows, and the claim and pan sequences, which always give back the
// input lock, also when a newer sequence replaces them. The compact form shows the first unclaimed
// milestone and the one after it, and claims the current one through its reward mail: a refusal
// leaves it waiting, a grant plays the claim and then tells the host, once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Log.h"
#include "events/rewards/MilestoneRewardTrack.h"
#include "events/rewards/MilestoneRewardTrackLayout.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "social/mail/MailManager.h"
#include "support/TableRows.h"
#include "ui/input/InputLock.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/ClearCheck.h"

namespace {

using ScreenLayout::Box;

// Fixture that wires a track by hand from plain boxes instead of the game's template. The sizes
// matter to the expected numbers: a 600 wide viewport over 2000 wide content leaves 1400 to pan,
// and the bar starts 400 wide.
class Track : public ::testing::Test {
protected:
    void SetUp() override {
        // The lock count is static, so a hold left by an earlier test would spoil the checks that
        // it ends at 0.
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
        // This one tile serves as the template for the track's tiles. It gets only a claimed frame
        // and a points label; a test that needs the item or the marker has to put another template
        // in its place.
        auto* tileScript = tile->AddComponent<MilestoneRewardTrackTile>();
        tileScript->claimed_Frame.Reset(Box("Claimed", tile->transform(), {0, 0}, {80, 80}));
        tileScript->val_PointValue.Reset(
            ScreenLayout::KeyLabel(Box("Points", tile->transform(), {0, 0}, {80, 30}), "", 20));
        track->RewardTile_Prefab.Reset(tileScript);
        Engine::GameObject* button = Box("Claim", root->transform(), {0, -200}, {200, 80});
        track->claimButton.Reset(button->AddComponent<Engine::Button>());
        track->claimButtonLabel.Reset(
            ScreenLayout::KeyLabel(Box("Label", button->transform(), {0, 0}, {200, 80}), "", 30));
        track->currentRewardParent.Reset(Box("Current", root->transform(), {-200, 200}, {100, 100}));
        track->nextRewardParent.Reset(Box("Next", root->transform(), {200, 200}, {100, 100}));
        Engine::GameObject* needed = Box("Needed", root->transform(), {0, 200}, {100, 40});
        // The holder and the label sit on the same object, so hiding the holder also hides the
        // score text.
        track->CurrentScoreNeededHolder.Reset(needed);
        track->val_CurrentScoreNeeded.Reset(ScreenLayout::KeyLabel(needed, "", 20));
        track->val_NextScoreNeeded.Reset(
            ScreenLayout::KeyLabel(Box("NextNeeded", root->transform(), {300, 200}, {100, 40}), "", 20));
        world.Step();
    }
    // Builds nodes without a reward entry or a reward mail; tests that need those set them on the
    // returned nodes. The nodes are shared pointers, so a test that keeps the list sees the flags
    // the track changes later.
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
    // The score of 400 lies past the last milestone, so the effective score is cut to 150 and both
    // the bar and the unclaimed fill end there.
    track->Populate(Nodes({{50, 2}, {100, 1}, {150, 1}}), 400);
    // 472 / 150 is about 3.147 per point. The 8 is added back to each width: the bar is 472 + 8 =
    // 480 wide, and the claimed fill for 50 points about 157.3 + 8 = 165.3.
    const float perPoint = (600.0f - 120.0f - 8.0f) / 150.0f;
    EXPECT_FLOAT_EQ(track->sizeMultiplier, perPoint);
    EXPECT_EQ(track->currentEffectiveScore, 150);
    EXPECT_FLOAT_EQ(Width(track->MainTrack), perPoint * 150 + 8);
    EXPECT_FLOAT_EQ(Width(track->UnClaimedFill), perPoint * 150 + 8);
    EXPECT_FLOAT_EQ(Width(track->ClaimedFill), perPoint * 50 + 8);
    ASSERT_EQ(track->tiles.size(), 3u);
    // Each tile stands at its points, measured from the bar's left end as it was before.
    EXPECT_FLOAT_EQ(track->tiles[1]->transform()->localPosition().x, perPoint * 100 - 0.5f * 400);
    // The claimed value comes from the node at 50 and the claimable one from the last claimable
    // node, at 150; the node at 100 decides neither.
    EXPECT_EQ(track->highestClaimedValue, 50);
    EXPECT_EQ(track->highestClaimableValue, 150);
}

// Each node of the game's node template shows its reward as an item tile; a claimed node's tile
// carries the clear check shown at once, and a claim shows it with its animation.
TEST_F(Track, EachNodeShowsItsRewardAsAnItemTileCheckedWhenClaimed) {
    // The template registry and the currency table outlive the test. A destructor takes both back
    // even when an ASSERT returns from the test early.
    struct Guard {
        ~Guard() {
            Engine::Resources::UnregisterTemplate(ItemTileScript::kTemplatePath);
            CurrencyDataManager::Instance().Unload();
        }
    } guard;
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "SoftCurrency", "CurrencyCategory": "NormalCurrency"},
                          {"CurrencyID": "HardCurrency", "CurrencyCategory": "NormalCurrency"}])");
    Engine::Resources::RegisterTemplate(ItemTileScript::kTemplatePath, [] {
        Engine::GameObject* tile = Box("ItemTile", nullptr, {0, 0}, {200, 200});
        auto* script = tile->AddComponent<ItemTileScript>();
        script->mainRoot = Box("Main", tile->transform(), {0, 0}, {200, 200});
        Engine::GameObject* cleared = Box("ClearCheck", tile->transform(), {0, 0}, {200, 200});
        // The check stays hidden inside the item tile and is what the script takes its clear check
        // from. Because it is inactive, the search for shown checks below passes over it, and an
        // unclaimed tile counts as unchecked.
        cleared->SetActive(false);
        auto* check = cleared->AddComponent<ClearCheck>();
        Engine::GameObject* mark = Box("Check", cleared->transform(), {0, 0}, {90, 90});
        check->RootHolder.Reset(mark);
        check->CheckTween.Reset(
            ScreenLayout::Fade(mark, cleared->transform(), "ShowCheck", true, 0.2f, false));
        script->clearCheckPrefab.Reset(cleared);
        return tile;
    });
    // Replaces the plain tile from SetUp, which has neither an attach point for the item nor a
    // marker.
    track->RewardTile_Prefab.Reset(BuildMilestoneRewardTile(track->transform()));
    auto nodes = Nodes({{50, 2}, {100, 1}, {200, 0}});
    nodes[0]->rewardEntry = std::make_shared<RewardEntry>("SoftCurrency", 150, 0);
    nodes[1]->rewardEntry = std::make_shared<RewardEntry>("HardCurrency", 5, 0);
    nodes[2]->rewardEntry = std::make_shared<RewardEntry>("HardCurrency", 9, 0);
    track->Populate(nodes, 120);
    world.Step();
    ASSERT_EQ(track->tiles.size(), 3u);
    // The marker tells the node's state: claimed, waiting to be claimed, not reached.
    const std::pair<std::size_t, Engine::Color MilestoneRewardTrackTile::*> markers[] = {
        {0, &MilestoneRewardTrackTile::color_Claimed},
        {1, &MilestoneRewardTrackTile::color_Unclaimed},
        {2, &MilestoneRewardTrackTile::color_Unclaimable}};
    // Each marker is compared with the colour field of its own tile through a member pointer, so
    // the test holds whatever colours the template chooses.
    for (const auto& [at, colour] : markers) {
        const MilestoneRewardTrackTile& tile = *track->tiles[at];
        ASSERT_TRUE(tile.img_Triangle) << at;
        EXPECT_EQ(tile.img_Triangle->color(), tile.*colour) << at;
    }
    // Without this the loop above would also pass if the claimed and unreached colours were the
    // same.
    EXPECT_NE(track->tiles[0]->color_Claimed, track->tiles[0]->color_Unclaimable);
    // Returns the first active check under the tile's item, or null when none is shown. The item
    // must exist, as it is dereferenced.
    const auto checkOf = [](const MilestoneRewardTrackTile& tile) -> ClearCheck* {
        for (ClearCheck* check : tile.item->GetComponentsInChildren<ClearCheck>(false)) {
            return check;
        }
        return nullptr;
    };
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(track->tiles[i]->item) << i;
        EXPECT_TRUE(track->tiles[i]->item->transform()->IsChildOf(track->tiles[i]->item_AttachPoint.Get()));
        ASSERT_TRUE(track->tiles[i]->item->rewardEntry);
        EXPECT_EQ(track->tiles[i]->item->rewardEntry->GetItemID(), i == 0 ? "SoftCurrency" : "HardCurrency");
    }
    ClearCheck* claimed = checkOf(*track->tiles[0]);
    ASSERT_NE(claimed, nullptr) << "the claimed node is checked";
    EXPECT_EQ(claimed->CheckTween->timesPlayed, 0) << "without its animation";
    EXPECT_EQ(checkOf(*track->tiles[1]), nullptr) << "the claimable node is not";

    // The node at 50 came up checked with 0 plays, while this direct claim has to play both the
    // check's tween and the tile's own claim tween once.
    track->tiles[1]->ShowClaim();
    ClearCheck* shown = checkOf(*track->tiles[1]);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->CheckTween->timesPlayed, 1) << "a claim animates the check";
    EXPECT_EQ(track->tiles[1]->ClaimTween->timesPlayed, 1);
}

// The count comes from the nodes' flags, not from the score: at 60 points the milestones at 100
// and 150 lie ahead, yet three claimable nodes give "x3". With none claimable the label loses its
// count and the button is disabled.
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

// The first list gives 472 / 150, about 3.15 per point. The second alone would give 472 / 1500,
// about 0.31, so the larger earlier value has to stay. An empty list must clear the tiles without
// dividing by a last milestone it does not have.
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
    // The step limit keeps a sequence that does not end from hanging the test: StepUntil then
    // gives false and the ASSERT stops here.
    ASSERT_TRUE(world.StepUntil([&] { return !track->IsClaimRunning(); }, 600));
    EXPECT_TRUE(nodes[1]->isClaimed);
    EXPECT_TRUE(nodes[2]->isClaimed);
    // The score of 160 falls short of 200, and the node was not claimable, so the sequence stops
    // before it.
    EXPECT_FALSE(nodes[3]->isClaimed);
    EXPECT_EQ(track->highestClaimedValue, 150);
    EXPECT_FLOAT_EQ(Width(track->ClaimedFill), track->sizeMultiplier * 150 + 8);
    // A pan may outlast the claim and hold the lock itself, so the count is read only once neither
    // is running.
    world.StepUntil([&] { return !track->IsPanRunning(); }, 600);
    EXPECT_EQ(InputLock::lockInputCount(), 0);

    // Nothing to claim: the fill stays, and the claimed value does not fall back.
    track->PlayClaimSequence();
    world.StepUntil([&] { return !track->IsClaimRunning() && !track->IsPanRunning(); }, 600);
    EXPECT_EQ(track->highestClaimedValue, 150);
    EXPECT_EQ(InputLock::lockInputCount(), 0);

    // A fresh track with a claimed milestone and none claimable: the claimed value keeps the
    // claimed milestone's points rather than taking the claimable value of 0.
    track->Populate(Nodes({{50, 2}, {100, 0}}), 60);
    // Populate takes the value from the new nodes, down from 150 to 50; only the claim sequence
    // must not lower it.
    ASSERT_EQ(track->highestClaimedValue, 50);
    track->PlayClaimSequence();
    world.StepUntil([&] { return !track->IsClaimRunning() && !track->IsPanRunning(); }, 600);
    EXPECT_EQ(track->highestClaimedValue, 50);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// A sequence that is replaced does not get to its own end, so its hold has to be given back at the
// replacement. Two pans and two claims are started here, and a single missed release would leave
// the final count above 0.
TEST_F(Track, ReplacedSequencesGiveBackTheirLock) {
    track->Populate(Nodes({{50, 1}, {1000, 0}}), 60);
    track->PlayPanSequence(0.0f, 1000);
    // A few frames let the pan get under way, so that the next call really replaces a running one.
    world.Step(3);
    track->PlayPanSequence(0.5f, 0); // replaces the running pan
    track->PlayClaimSequence();
    world.Step(2);
    track->PlayClaimSequence(); // replaces the claim while its first pan runs
    // Only a lower bound, since a claim and its pan may each hold the lock at this moment.
    EXPECT_GE(InputLock::lockInputCount(), 1);
    ASSERT_TRUE(world.StepUntil([&] { return !track->IsClaimRunning() && !track->IsPanRunning(); }, 1200));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// A pan position is a share of the 1400 the content can move. SetPan(2.0) is cut to 1 and gives
// -1400; a target of -1 stands for the effective score, 500 of 1000 points, and ends at -700.
TEST_F(Track, APanMovesTheContentToThePointsAsked) {
    track->Populate(Nodes({{50, 0}, {1000, 0}}), 500);
    track->SetPan(2.0f); // clamped
    EXPECT_FLOAT_EQ(track->MainContent->localPosition().x, -(2000.0f - 600.0f));
    track->PlayPanSequence(0.0f, -1); // the effective score: half way
    ASSERT_TRUE(world.StepUntil([&] { return !track->IsPanRunning(); }, 600));
    EXPECT_NEAR(track->MainContent->localPosition().x, -(2000.0f - 600.0f) * 0.5f, 1.0f);
}

// The cases share one track, so each PopulateNew also has to clear the tiles and holders of the
// case before it.
TEST_F(Track, TheCompactFormShowsTheFirstUnclaimedMilestoneAndTheOneAfterIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> nodes;
        int score;
        // Indexes into the track's tiles, which are in the order of the nodes.
        std::size_t current, next;
        bool claim;
        // The milestone's full points, not what is still missing: at score 5 with a milestone at
        // 10 the text is "10". It stays "" where a claim is offered, as the holder is then hidden
        // and its text is not checked.
        const char* needed;
    } cases[] = {
        {"reached", {{10, 2}, {30, 1}, {60, 0}}, 40, 1, 2, true, ""},
        {"not reached", {{10, 0}, {30, 0}}, 5, 0, 1, false, "10"},
        {"the last one open", {{10, 2}, {30, 1}}, 30, 1, 1, true, ""},
        {"all claimed", {{10, 2}, {30, 2}}, 70, 1, 1, false, "30"},
    };
    for (const Case& c : cases) {
        track->PopulateNew(Nodes(c.nodes), c.score);
        ASSERT_EQ(track->tiles.size(), c.nodes.size()) << c.what;
        EXPECT_EQ(track->currentCollectReward.Get(), track->tiles[c.current].Get()) << c.what;
        EXPECT_EQ(track->nextReward.Get(), track->tiles[c.next].Get()) << c.what;
        // One tile as both current and next ends under the next holder, the current one left empty.
        const bool same = c.current == c.next;
        EXPECT_EQ(track->currentCollectReward->transform()->parent(),
                  (same ? track->nextRewardParent : track->currentRewardParent)->transform())
            << c.what;
        EXPECT_EQ(track->nextReward->transform()->parent(), track->nextRewardParent->transform()) << c.what;
        // A transform has one parent, so a tile that is both current and next leaves this holder
        // empty. Where they differ, exactly one child also shows that the earlier case's tile is
        // gone.
        EXPECT_EQ(track->currentRewardParent->transform()->childCount(), same ? 0 : 1) << c.what;
        EXPECT_TRUE(track->currentCollectReward->gameObject()->activeSelf()) << c.what;
        EXPECT_EQ(track->claimButton->gameObject()->activeSelf(), c.claim) << c.what;
        EXPECT_EQ(track->claimButton->IsInteractable(), c.claim) << c.what;
        EXPECT_EQ(track->CurrentScoreNeededHolder->activeSelf(), !c.claim) << c.what;
        if (!c.claim) {
            EXPECT_EQ(track->val_CurrentScoreNeeded->text(), c.needed) << c.what;
        }
        EXPECT_EQ(track->val_NextScoreNeeded->text(), std::to_string(c.nodes[c.next].first)) << c.what;
        // The compact form claims one milestone at a time, so its label carries no count, unlike
        // the one Populate writes.
        EXPECT_EQ(track->claimButtonLabel->text(), OrvCore::OrvLocalization::Get("!!BUTTON_CLAIM")) << c.what;
    }
    // A tile left hidden in the grid is not on show.
    track->PopulateNew(Nodes({{10, 1}, {30, 0}, {60, 0}}), 10);
    // Milestones at 10 and 30 take the two holders; the one at 60 is neither current nor next.
    EXPECT_FALSE(track->tiles[2]->gameObject()->activeSelf());
    // No milestones: the holders empty, the claim button as it was.
    track->PopulateNew({}, 0);
    EXPECT_FALSE(track->currentCollectReward);
    EXPECT_EQ(track->currentRewardParent->transform()->childCount(), 0);
    EXPECT_EQ(track->nextRewardParent->transform()->childCount(), 0);
    EXPECT_TRUE(track->claimButton->gameObject()->activeSelf());
}

// A claim passes from the button to ClaimMail, which answers through its callback. Only a true
// answer marks the mail claimed, shows the frame and starts the presentation, at whose end
// OnMilestoneClaimed is called.
TEST_F(Track, TheCompactClaimGoesThroughTheMailAndTellsTheHostOnlyAfterAGrant) {
    auto nodes = Nodes({{10, 1}, {30, 0}});
    int asked = 0, told = 0;
    bool grant = false;
    // Stands in for the mail request and answers before it returns. It captures grant by
    // reference, so the test switches from refusal to grant without setting the hook again.
    track->ClaimMail = [&](const MilestoneRewardTrackNodeData& node, std::function<void(bool)> done) {
        ++asked;
        EXPECT_EQ(node.pointValue, 10);
        done(grant);
    };
    track->OnMilestoneClaimed = [&] { ++told; };

    track->PopulateNew(nodes, 10);
    track->OnClickClaim();
    EXPECT_EQ(asked, 0) << "a milestone without its reward mail has nothing to claim";

    // The node is shared with the track, so its mail counts at once without another PopulateNew.
    nodes[0]->mailData = std::make_shared<MailData>();
    {
        Engine::LogCapture log;
        track->OnClickClaim();
        EXPECT_TRUE(log.Contains("MILESTONE COMPLETE FAIL"));
    }
    // Longer than the 1.2 s within which a granted claim tells the host, so a count of 0 means it
    // was not told rather than not yet.
    world.StepSeconds(1.5f);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(nodes[0]->mailData->IsClaimed) << "a refused claim leaves the milestone waiting";
    EXPECT_EQ(InputLock::lockInputCount(), 0);

    // The same milestone is asked for a second time, which shows that a refusal leaves the button
    // usable.
    grant = true;
    track->OnClickClaim();
    EXPECT_TRUE(nodes[0]->mailData->IsClaimed);
    EXPECT_TRUE(track->tiles[0]->claimed_Frame->activeSelf());
    EXPECT_TRUE(InputLock::IsLocked()) << "the claim plays with the input held";
    track->OnClickClaim(); // while it plays: not a second claim
    EXPECT_EQ(asked, 2);
    // The two waits bracket the call to the host: not yet at 0.5 s, done by 1.2 s.
    world.StepSeconds(0.5f);
    EXPECT_EQ(told, 0);
    world.StepSeconds(0.7f);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    // The lock is free again, so it is the claimed mail that stops this tap.
    track->OnClickClaim();
    EXPECT_EQ(asked, 2) << "a claimed mail is not sent again before the host redraws";
}
