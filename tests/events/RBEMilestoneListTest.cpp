// The event's milestone ladder in the rewards popup over the event's details: a ladder longer
// than the popup scrolls in its list and centres on the rung to claim, and a claim from a rung
// brings the details screen's track up to date under the popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "events/pvp/FameAwardCellScript.h"
#include "events/pvp/PVPMilestoneRewardTileScript.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEEventDetailsController.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBERewardsController.h"
#include "events/rbe/RBESegmentDataManager.h"
#include "events/rewards/MilestoneRewardTrack.h"
#include "gear/economy/CurrencyDataManager.h"
#include "home/MenusFixture.h"
#include "support/TableRows.h"
#include "ui/input/InputLock.h"
#include "ui/lists/ScrollerController.h"

namespace {

using TableRows::Reload;

// Sets up one running event with eight rungs, a score of 250 and the first two rungs to claim,
// then opens its details with the rewards popup on top. The journey lines are kept so a test can
// check what the screens reported.
class RBEMilestoneList : public MenusTest::MenusFixture {
protected:
    void SetUp() override {
        MenusTest::MenusFixture::SetUp();
        RBEManager::Reset();
        InputLock::ForceUnlock();
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}])");
        // Eight rungs: more than the popup shows at once.
        std::string rungs = "[";
        // Rungs 1 to 8 ask for 100 to 800 points, so the score of 250 used below reaches the first
        // two. The comma goes before each rung but the first, which keeps the array valid.
        for (int i = 1; i <= 8; ++i) {
            rungs += std::string(i > 1 ? "," : "") + R"({"RBEMilestoneID": "L", "ID": ")" +
                     std::to_string(i) + R"(", "MilestonePoints": )" + std::to_string(i * 100) +
                     R"(, "MilestoneRewards": "SoftCurrency:10"})";
        }
        Reload(RBEMilestoneDataManager::Instance(), rungs + "]");
        Reload(RBESegmentDataManager::Instance(),
               R"([{"SegmentGroup": "S", "SegmentsID": "S1", "Milestone": "L"}])");
        // The same text fills the table and stands in for the server's list. The dates span a
        // century, so the event is running whatever the clock says.
        const char* events = R"([{"EventID": "Rally", "EventType": "Individual", "RBESegmentGroup": "S",
                                  "StartTime": "2000-01-01 00:00:00", "EndTime": "2100-01-01 00:00:00"}])";
        Reload(RBEEventDataManager::Instance(), events);
        RBEManager::Instance().ParseRBEEvents(Engine::Json::Parse(events).as_array());
        // Comes after the events are parsed, because a full progress list drops records of events
        // the manager does not know.
        Progress("[1, 2]");
        token =
            Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { journey.push_back(l); });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        // The claim hook is static, so one set by a test would still be in place for the next.
        FameAwardCellScript::ClaimRBE = nullptr;
        InputLock::ForceUnlock();
        RBEManager::Reset();
        RBEEventDataManager::Instance().Unload();
        MenusTest::MenusFixture::TearDown();
    }
    // Replaces the whole progress with only the claimable rungs changed. It is static so that the
    // claim hook, which captures nothing, can call it as well.
    static void Progress(const char* claimable) {
        RBEManager::Instance().ParseRBEProgress(
            Engine::Json::Parse(std::string(R"([{"eventID": "Rally", "segment": "S1", "score": 250,
                                                "claimable_milestones": )") +
                                claimable + "}]")
                .as_array(),
            false);
    }
    // The details of the rally with its rewards popup over them.
    RBERewardsController* OpenLadder() {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        // The screen info is given the shared pointer the manager holds, so the list is searched
        // for it here.
        std::shared_ptr<RBEEventData> rally;
        for (const auto& event : RBEManager::Instance().lastRBEEvents) {
            if (event->ID() == "Rally") {
                rally = event;
            }
        }
        info->Set(RBEEventDetailsController::INFO_EVENT, rally);
        Push(RBEEventDetailsController::PREFAB_NAME, info);
        details = manager->TryGetScreen<RBEEventDetailsController>();
        // The popup is raised after the details are pushed, so it lies over them and `details`
        // still points to the screen below.
        RBERewardsController::RaiseRBEMilestoneRewards(rally.get(), "S1");
        Settle();
        Frames(60);
        return manager->TryGetScreen<RBERewardsController>();
    }
    bool Heard(const std::string& line) const {
        return std::find(journey.begin(), journey.end(), line) != journey.end();
    }

    // Null until OpenLadder has run.
    RBEEventDetailsController* details = nullptr;
    std::vector<std::string> journey;
    Engine::SubscriptionToken token = 0;
};

} // namespace

TEST_F(RBEMilestoneList, ALongLadderScrollsInsideThePopupAndCentresOnTheRungToClaim) {
    RBERewardsController* popup = OpenLadder();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->simpleScroller);
    auto* list = dynamic_cast<Engine::RectTransform*>(popup->simpleScroller->transform());
    ASSERT_NE(list, nullptr);
    // Eight rows of 180 would be 1460 high; the list stops at the foot of the popup's content.
    EXPECT_LE(list->sizeDelta().y, 770.0f);
    // There are fewer live cells than rungs, while the entry list checked below still holds all
    // eight: rows are made for the visible part alone.
    EXPECT_LT(popup->simpleScroller->GetActiveCells().size(), 8u)
        << "the rows past the window are not laid out";
    ASSERT_EQ(popup->mEntryCellList.size(), 8u);
    // The list runs from the top rung down, but the index counts from the lowest, so 7 is the rung
    // of 800 points and 0 the one of 100.
    EXPECT_EQ(popup->mEntryCellList.front()->index, 7) << "the highest rung first";
    ASSERT_NE(popup->mFocusedTile, nullptr);
    EXPECT_EQ(popup->mFocusedTile->index, 0) << "the lowest claimable rung";
    EXPECT_TRUE(Heard("rbe rewards centred milestone 100"));
    // The row of the rung to claim is among those shown, with its claim.
    bool shown = false;
    // Looks the row up by its points, since its place among the tiles depends on the scrolling.
    // Tiles may be empty or without an entry, hence the checks.
    for (const auto& tile : popup->milestoneTiles) {
        shown = shown || (tile && tile->rbeMilestoneEntry && tile->rbeMilestoneEntry->MilestonePoint == 100 &&
                          tile->ClaimGroup->activeSelf());
    }
    EXPECT_TRUE(shown);
}

TEST_F(RBEMilestoneList, AClaimFromARungRebuildsTheDetailsTrackUnderThePopup) {
    RBERewardsController* popup = OpenLadder();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->milestoneRewardTrack);
    ASSERT_FALSE(details->milestoneRewardTrack->nodeData.empty());
    EXPECT_TRUE(details->milestoneRewardTrack->nodeData[0]->isClaimable);
    // Takes the place of the real claim. The new progress is filed before the answer is given, so
    // whatever the answer sets off already finds rung 1 gone from the claimable list.
    FameAwardCellScript::ClaimRBE = [](RBEUser&, std::function<void(bool)> done) {
        Progress("[2]");
        done(true);
    };
    PVPMilestoneRewardTileScript* lowest = nullptr;
    for (const auto& tile : popup->milestoneTiles) {
        if (tile && tile->rbeMilestoneEntry && tile->rbeMilestoneEntry->MilestonePoint == 100) {
            lowest = tile.Get();
        }
    }
    ASSERT_NE(lowest, nullptr);
    lowest->OnClaimClick();
    Frames(60);
    // Read after the claim, so it shows the track as rebuilt. The track's nodes run from the
    // lowest rung up, unlike the popup's list.
    const auto& nodes = details->milestoneRewardTrack->nodeData;
    ASSERT_FALSE(nodes.empty());
    // The score of 250 still covers 100 points and the rung can no longer be claimed, so it counts
    // as claimed. The rung of 200 stays claimable.
    EXPECT_TRUE(nodes[0]->isClaimed) << "the track follows the claim";
    EXPECT_FALSE(nodes[0]->isClaimable);
    EXPECT_TRUE(nodes[1]->isClaimable);
    ASSERT_NE(popup->mFocusedTile, nullptr);
    EXPECT_EQ(popup->mFocusedTile->index, 1) << "the focus moves to the next rung to claim";
}
