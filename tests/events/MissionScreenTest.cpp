// The missions screen: its tabs list the mission cells and count what waits; a claim holds the
// input until its presentation ends, lets go itself when the claim lands under another screen,
// and a refresh that stops the presentation lets go of that presentation's hold only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/tables/PosterDataManager.h"
#include "city/InventoryModalsScript.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/SceneFlowManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "events/missions/MissionDataDataManager.h"
#include "events/missions/MissionMainController.h"
#include "events/missions/MissionTileController.h"
#include "events/missions/NewMissionBannerController.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEEventListController.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBEPointMethodDataManager.h"
#include "events/rbe/RBEPointMethodGroupDataBonusManager.h"
#include "events/rbe/RBESegmentDataManager.h"
#include "events/rewards/DailyRewardController.h"
#include "events/rewards/DailyRewardDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "home/MenusFixture.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "roster/posters/PosterManagementController.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/player/QFPlayerData.h"
#include "session/tiles/ItemTileScript.h"
#include "session/tiles/SimRewardTileScript.h"
#include "social/GameNoticeManager.h"
#include "social/rankup/PlayerRankupController.h"
#include "store/StorePackOfferPopup.h"
#include "support/FakeAnalyticsHost.h"
#include "tutorial/TutorialController.h"
#include "ui/input/InputLock.h"
#include "ui/lists/ScrollerController.h"
#include "ui/screens/UITabManager.h"
#include "ui/widgets/GenericTabButtonScript.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

// The journey lines logged while it lives.
class JourneyLines {
public:
    // The subscription captures this, so the object must stay where it was built until its
    // destructor unsubscribes. Lines logged earlier are not seen, which is why tests create it
    // just before the step they watch.
    JourneyLines() {
        token_ = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { lines_.push_back(line); });
    }
    ~JourneyLines() { Engine::Journey::lineLogged().Unsubscribe(token_); }
    // Lines are matched by their start, so a test can leave off the part it does not care about.
    // "missions tab " matches the line of any tab, "missions tab Missions " that of one tab only.
    bool Contains(const std::string& start) const {
        for (const std::string& line : lines_) {
            if (line.starts_with(start)) {
                return true;
            }
        }
        return false;
    }
    // Used where once and twice must be told apart, for example to prove that a tab was not
    // redrawn a second time.
    int Count(const std::string& start) const {
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                              [&start](const std::string& line) { return line.starts_with(start); }));
    }

private:
    std::vector<std::string> lines_;
    Engine::SubscriptionToken token_ = 0;
};

// Fixture with one event for each tab: Daily for the missions, Trophy for the achievements and
// Rally for the events. An event reaches its rungs through its segment group: Daily leads to SOne,
// its segment S1 to milestone One, and that to rung 1, at 1 point for 50 soft currency.
class MissionScreen : public MenusTest::MenusFixture {
protected:
    // The order matters: the base fixture comes first, then the tables, then the events, and the
    // progress last, since it names its events by ID.
    void SetUp() override {
        MenusTest::MenusFixture::SetUp();
        RBEManager::Reset();
        InputLock::ForceUnlock();
        Reload(RBEPointMethodDataManager::Instance(), R"([
            {"PointType": "Win", "PointTypeDescription": "Win a race", "CompletionCondition": "win", "Score": "1"}])");
        Reload(RBEPointMethodGroupDataManager::Instance(), R"([{"PointMethodGroup": "G", "PointType": "Win"}])");
        Reload(RBEPointMethodGroupDataBonusManager::Instance(), "[]");
        Reload(RBEMilestoneDataManager::Instance(), R"([
            {"RBEMilestoneID": "One", "ID": "1", "MilestonePoints": 1, "MilestoneRewards": "SoftCurrency:50"},
            {"RBEMilestoneID": "Three", "ID": "11", "MilestonePoints": 1, "MilestoneRewards": "SoftCurrency:20"},
            {"RBEMilestoneID": "Three", "ID": "12", "MilestonePoints": 3, "MilestoneRewards": "HardCurrency:2"}])");
        // No leaderboards or group bonuses are loaded, so they add nothing to the scores and
        // counts below.
        Reload(RBELeaderboardDataManager::Instance(), "[]");
        Reload(RBESegmentDataManager::Instance(), R"([
            {"SegmentGroup": "SOne", "SegmentsID": "S1", "Milestone": "One"},
            {"SegmentGroup": "SThree", "SegmentsID": "S1", "Milestone": "Three"}])");
        // Needed by the daily reward screen, which one test puts over the missions.
        Reload(DailyRewardDataManager::Instance(), R"([{"ID": "0", "Reward1": "SoftCurrency:100"}])");
        const char* events = R"([
            {"EventID": "Daily", "EventType": "Mission", "PointMethodGroup": "G", "RBESegmentGroup": "SOne"},
            {"EventID": "Trophy", "EventType": "Achievement", "PointMethodGroup": "G", "RBESegmentGroup": "SThree"},
            {"EventID": "Rally", "EventType": "Individual", "PointMethodGroup": "G", "RBESegmentGroup": "SThree"}])";
        // The same text fills the event table and the list parsed as the server's, so both agree
        // on the events. One test later empties a parsed list to tell the two apart.
        Reload(RBEEventDataManager::Instance(), events);
        RBEManager::Instance().ParseRBEEvents(Engine::Json::Parse(events).as_array());
        // Daily has 1 point and its rung 1 waits to be claimed. Trophy also has 1 point but
        // nothing claimable, so its rung at 1 point counts as done and the one at 3 comes next.
        // Rally has no progress.
        RBEManager::Instance().ParseRBEProgress(Engine::Json::Parse(R"([
            {"eventID": "Daily", "segment": "S1", "score": 1, "claimable_milestones": [1]},
            {"eventID": "Trophy", "segment": "S1", "score": 1}])")
                                                    .as_array(),
                                                false);
    }
    void TearDown() override {
        // A test that stopped early may still hold the input lock; it is static and would reach
        // the next test.
        InputLock::ForceUnlock();
        RBEManager::Reset();
        RBEEventDataManager::Instance().Unload();
        DailyRewardDataManager::Instance().Unload();
        MenusTest::MenusFixture::TearDown();
    }
    // Pushes the screen and returns it, or null when something else ended up on top, which the
    // callers assert on.
    MissionMainController* Open() {
        Push(MissionMainController::PREFAB_NAME);
        return dynamic_cast<MissionMainController*>(manager->TopScreen());
    }
    // The first tile found under the scroller, or null. The list may rebuild or reuse its tiles on
    // a refresh, so tests ask again after one instead of keeping the pointer.
    static MissionTileController* FirstTile(MissionMainController* screen) {
        return screen && screen->Scroller ? screen->Scroller->GetComponentInChildren<MissionTileController>()
                                          : nullptr;
    }
    // What the badge of the tab's button shows, empty when it shows nothing.
    static std::string BadgeText(MissionMainController* screen, int tab) {
        const GenericTabButtonScript* button =
            screen && screen->tabManager
                ? screen->tabManager->tabs[std::size_t(tab)]->genericTabButtonScript.Get()
                : nullptr;
        EXPECT_TRUE(button && button->stackSpawner) << "the tab bar made its buttons";
        // A missing button gives "-", so that it cannot be taken for a badge that shows nothing.
        return button && button->stackSpawner ? button->stackSpawner->shownText() : "-";
    }
    // A tap on the tab's button, as the player gives it.
    static void TapTab(MissionMainController* screen, int tab) {
        GenericTabButtonScript* button =
            screen && screen->tabManager
                ? screen->tabManager->tabs[std::size_t(tab)]->genericTabButtonScript.Get()
                : nullptr;
        auto* control = button ? button->GetComponent<Engine::Button>() : nullptr;
        // An ASSERT here leaves only this helper, not the calling test; the failure is recorded
        // and the test goes on.
        ASSERT_TRUE(control) << "tab " << tab << " has its button";
        control->onClick.Invoke();
    }
};

TEST_F(MissionScreen, EachTabListsItsCellsAndCountsWhatWaits) {
    JourneyLines journey;
    // Set to something other than ALL first, so that the check below proves the push changed it.
    player->StateData.SetMatchMode(MatchMode::PVP);
    MissionMainController* screen = Open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(player->StateData.matchMode, MatchMode::ALL) << "the missions screen sets up no match";
    EXPECT_EQ(screen->currentMissionTab, MissionMainController::MissionTab::Missions);
    // Of the three events only Daily is of type Mission, so the first tab has one cell.
    EXPECT_EQ(screen->TileCount(), 1);
    EXPECT_TRUE(screen->claimAllButtonHolder->activeSelf()) << "a rung waits";
    MissionTileController* tile = FirstTile(screen);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->currState(), MissionTileController::MissionTileState::COMPLETED);
    EXPECT_TRUE(tile->ClaimButtonHolder->activeSelf());
    EXPECT_FALSE(tile->GoButtonHolder->activeSelf());
    EXPECT_EQ(tile->progress->text(), "1/1");

    ASSERT_TRUE(screen->topClockIcon);
    EXPECT_TRUE(screen->topClockIcon->activeSelf()) << "the countdown to the daily reset";
    // The tab is left through its button, so the tap, the tab bar and the screen are covered
    // together.
    TapTab(screen, 1);
    world.StepSeconds(0.5f); // the shown list fades out before the new one comes
    EXPECT_EQ(screen->TileCount(), 1) << "the mission tile leaves the list as the tab changes";
    // Trophy has two rungs, at 1 and 3 points, and its score of 1 has passed the first, hence 1 of
    // 2.
    EXPECT_EQ(screen->val_TopCounter->text(), "1 / 2");
    EXPECT_FALSE(screen->topClockIcon->activeSelf()) << "a count, not a countdown";
    EXPECT_FALSE(screen->claimAllButtonHolder->activeSelf());
    // With its first rung done the tile measures against the next one, at 3 points. The bar is 600
    // wide when full, so it is filled to 200.
    EXPECT_EQ(FirstTile(screen)->progress->text(), "1/3");
    const Engine::RectTransform* fill = FirstTile(screen)->progressFillRect.Get();
    ASSERT_TRUE(fill);
    EXPECT_FLOAT_EQ(fill->sizeDelta().x, 600.0f / 3) << "a third of the bar";
    // With pivot and anchor both at 0, a change of width moves only the right end; another pivot
    // would let the bar grow to both sides.
    EXPECT_FLOAT_EQ(fill->pivot().x, 0.0f) << "grown from the bar's left end";
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.0f);
    TapTab(screen, 2);
    world.StepSeconds(0.5f);
    // Looks at the hierarchy, so a hidden parent counts as well as the object's own switch.
    EXPECT_FALSE(screen->nonRBEScrollerRoot->activeInHierarchy())
        << "no mission tile shows on the events tab";
    EXPECT_TRUE(journey.Contains("missions tab Missions cells 1 claimable 1"));
    EXPECT_TRUE(journey.Contains("missions tab Achievements cells 1 claimable 0"));
    // The space after the count keeps this from also matching "cells 10" and the like, and leaves
    // the claimable number open.
    EXPECT_TRUE(journey.Contains("missions tab RBEs cells 1 "));
}

// The list reuses its tiles: a tile that showed a table-driven mission (title and mission type
// hidden, its own fill) shows a cell whole again, its content in place.
TEST_F(MissionScreen, AReusedTileShowsWhatItsCellSaysAfterATableDrivenMission) {
    MissionMainController* screen = Open();
    MissionTileController* tile = FirstTile(screen);
    ASSERT_TRUE(tile && tile->MainContent && tile->img_MissionType && tile->progressFillBar);
    // A mission of this kind is filled in by hand and given to the same tile the scroller uses, as
    // if the tile had been reused between the two sorts of list.
    auto mission = std::make_shared<MissionInfo>();
    mission->ID = "m";
    mission->Description = "Win two races";
    mission->Progress = 1;
    mission->Target = 4;
    tile->Populate(mission);
    EXPECT_FALSE(tile->title->gameObject()->activeSelf()) << "a table-driven mission has no title";
    EXPECT_FALSE(tile->img_MissionType->transform()->parent()->gameObject()->activeSelf());
    // Progress 1 of 4 gives 150 of 600. The size is read from the fill's rect, the same one a
    // cell's Populate writes, so a value left over would show below.
    EXPECT_FLOAT_EQ(tile->progressFillRect->sizeDelta().x, 600.0f / 4) << "a quarter of the bar's track";
    EXPECT_EQ(tile->progress->text(), "1/4");
    ASSERT_TRUE(tile->completeButton && !tile->NormalFrames.empty() && !tile->CompletedFrames.empty());
    EXPECT_TRUE(tile->NormalFrames.front()->activeSelf()) << "in progress: the normal look";
    EXPECT_FALSE(tile->completeButton->activeSelf());

    // Leaves the content shifted and hidden, so that the next Populate has to put it back in place
    // and show it.
    tile->MainContent->transform()->SetLocalPosition({40, 12, 0});
    tile->MainContent->SetActive(false);
    // The overload for a cell, with Daily's own cell; its score of 1 of 1 gives the full 600.
    tile->Populate(screen->Missions.front());
    EXPECT_TRUE(tile->title->gameObject()->activeSelf()) << "the cell's title shows again";
    EXPECT_TRUE(tile->MainContent->activeSelf());
    EXPECT_EQ(tile->MainContent->transform()->localPosition(), Engine::Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(tile->progressFillRect->sizeDelta().x, 600.0f) << "the rung is reached";
    EXPECT_TRUE(tile->CompletedFrames.front()->activeSelf()) << "a rung waits: the complete look";
    EXPECT_FALSE(tile->NormalFrames.front()->activeSelf());
    EXPECT_TRUE(tile->completeButton->activeSelf());
    // Some frames pass so that a component which sets the fill on its own update would be caught.
    world.StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(tile->progressFillRect->sizeDelta().x, 600.0f) << "the bar keeps the fill it was given";
    // The table-driven list's insert and remove animate nothing.
    tile->PlayInsertTween();
    bool removed = false;
    // The callback has not run when the call returns, so code that removes a tile from this list
    // cannot rely on it to go on.
    tile->PlayRemoveTween([&removed] { removed = true; });
    EXPECT_FALSE(removed);
}

// The first-time achievements' control keeps the shown tab: before the first run is complete it
// shows the tab again at once; after it, only once the event list has come back from the server.
TEST_F(MissionScreen,
       TheFirstTimeAchievementsControlKeepsTheTabAndRefreshesFromTheServerOnceTheFirstRunIsDone) {
    // The switch is static and optional; reset() drops the test's value even when an ASSERT
    // returns early.
    struct Restore {
        ~Restore() { TutorialController::sFTUEComplete.reset(); }
    } restore;
    TutorialController::sFTUEComplete = false;
    MissionMainController* screen = Open();
    ASSERT_TRUE(screen);
    TapTab(screen, 1);
    // The tab's fade has to finish before the control is used, or its own line could be counted
    // below.
    world.StepSeconds(0.5f);
    ASSERT_EQ(screen->currentMissionTab, MissionMainController::MissionTab::Achievements);
    {
        // The inner scope ends this recorder before the second part, whose own recorder then
        // starts empty.
        JourneyLines journey;
        screen->OnClickTab_Ftue_Missions();
        world.StepSeconds(0.5f);
        EXPECT_EQ(screen->currentMissionTab, MissionMainController::MissionTab::Achievements);
        EXPECT_EQ(journey.Count("missions tab Achievements "), 1) << "shown again at once";
    }
    // No server answers in this test, so the event list does not come back. No tab line in half a
    // second shows that the screen waits, where the same control above had redrawn within that
    // time.
    TutorialController::sFTUEComplete = true;
    JourneyLines journey;
    screen->OnClickTab_Ftue_Missions();
    world.StepSeconds(0.5f);
    EXPECT_EQ(screen->currentMissionTab, MissionMainController::MissionTab::Achievements);
    EXPECT_EQ(journey.Count("missions tab "), 0) << "the refresh waits for the server's event list";
}

TEST_F(MissionScreen, AClaimThatLandsUnderAnotherScreenLetsGoOfItsHold) {
    MissionMainController* screen = Open();
    MissionTileController* tile = FirstTile(screen);
    ASSERT_TRUE(tile);
    // Another screen now covers the missions. Their screen is still alive beneath it, so the tile
    // pointer stays usable, and the ASSERT makes sure that the cover is really there.
    DailyRewardController::Show(0);
    Settle();
    ASSERT_NE(manager->TopScreen(), screen);
    JourneyLines journey;
    // The click takes the hold and the refusal arrives within the same call. Under another screen
    // no presentation follows that could release it at its end.
    tile->OnClickClaim(); // no server: refused at once
    EXPECT_TRUE(journey.Contains("missions claim Daily failed"));
    // Read without stepping a frame: the hold must be gone when the click returns, not some time
    // later.
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

TEST_F(MissionScreen, ThePresentationHoldsUntilItEndsAndARefreshDropsOnlyItsOwnHold) {
    MissionMainController* screen = Open();
    MissionTileController* tile = FirstTile(screen);
    ASSERT_TRUE(tile);
    tile->OnClickClaim();
    EXPECT_EQ(InputLock::lockInputCount(), 1) << "the presentation holds the tile's count";
    // Comfortably longer than the presentation, which takes about 0.65 s for a single reward.
    world.StepSeconds(1.0f);
    EXPECT_EQ(InputLock::lockInputCount(), 0) << "and lets it go at its end";

    // The presentation ends with a refresh of the list, so the tile is looked up anew.
    tile = FirstTile(screen);
    ASSERT_TRUE(tile);
    tile->OnClickClaim();
    InputLock::Lock(); // someone else's hold
    ASSERT_EQ(InputLock::lockInputCount(), 2);
    // The refresh stops the running presentation, which then cannot reach its own release. The
    // count has to go from 2 to exactly 1: at 2 the stopped hold has leaked, at 0 the other
    // holder's was dropped with it.
    screen->RefreshTab();
    EXPECT_EQ(InputLock::lockInputCount(), 1) << "the other holder keeps its count";
    // Waits past the time the stopped presentation would have ended, to show that its hold is not
    // released a second time.
    world.StepSeconds(1.0f);
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    // Gives back the hold the test itself took.
    InputLock::Unlock();
}

TEST_F(MissionScreen, TheCollectionPlaysTheClaimThenEachShownRewardThenRefreshes) {
    MissionMainController* screen = Open();
    MissionTileController* tile = FirstTile(screen);
    ASSERT_TRUE(tile);
    ASSERT_TRUE(tile->claimRewardsTween);
    // One tween for each reward holder. Daily's rung has one reward, so the second holder is
    // hidden and its tween must stay out of both the animation and the waiting time.
    ASSERT_EQ(tile->claimRewardItemsTweens.size(), 2u);
    ASSERT_TRUE(tile->RewardHolders[0]->activeSelf()) << "the rung has one reward";
    ASSERT_FALSE(tile->RewardHolders[1]->activeSelf());
    Engine::GameObject* claim = tile->GetClaimButton();
    // The reward fades through the canvas group on its attach point, so that group's alpha tells
    // whether the icon is gone.
    const auto* icon = tile->RewardHoldersAttachPoints[0]->GetComponent<Engine::CanvasGroup>();
    ASSERT_TRUE(claim && icon);
    tile->OnClickClaim(); // no server: refused at once, and presented all the same
    EXPECT_TRUE(tile->claimRewardsTween->AnyTweenPlaying());
    EXPECT_FALSE(tile->claimRewardItemsTweens[0]->AnyTweenPlaying()) << "the rewards wait 0.1 s";
    // Just past the 0.1 s wait, when the Claim control is gone and the first reward has started.
    world.StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(claim->transform()->localScale().x, 0.0f) << "the Claim control shrank away";
    EXPECT_TRUE(tile->claimRewardItemsTweens[0]->AnyTweenPlaying());
    EXPECT_FALSE(tile->claimRewardItemsTweens[1]->AnyTweenPlaying()) << "a hidden holder plays nothing";
    // Now at 0.45 s. The reward began at 0.1 s and fades for 0.2 s, so it is finished, while the
    // closing wait still holds the input.
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(icon->alpha(), 0.0f) << "the shown reward faded out";
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    // 0.1 s, 0.2 s for the one shown reward, 0.2 s, then the list's 0.15 s fade: a wait for the
    // hidden holder too would still hold input here.
    world.StepSeconds(0.33f);
    // The time is now 0.78 s. With one reward the steps add up to 0.65 s; a wait for the hidden
    // holder would make it 0.85 s, and the lock would still be held.
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_EQ(screen->TileCount(), 1);
}

TEST_F(MissionScreen, TheDevelopmentSwitchPlaysTheCollectionOnAListedTileOnce) {
    MissionMainController* screen = Open();
    MissionTileController* tile = FirstTile(screen);
    ASSERT_TRUE(tile);
    // The switch is read on the screen's next frame, not when it is set, hence the single frame
    // before the checks.
    screen->TEST = true;
    Frames(1);
    EXPECT_FALSE(screen->TEST) << "cleared once used";
    EXPECT_TRUE(screen->claimCo);
    EXPECT_TRUE(tile->claimRewardsTween->AnyTweenPlaying()) << "the only tile is the one played";
    // The list has exactly one tile, so whichever one the switch picks must be the tile checked
    // above.
    ASSERT_EQ(screen->tileCtrls.size(), 1u);
    world.StepSeconds(1.0f);
    // claimCo is the handle of the running presentation; empty again, it shows that the routine
    // ran to its end.
    EXPECT_FALSE(screen->claimCo);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

TEST_F(MissionScreen, TheCompletionTrackTicksItsChecksAndSoundsOnceFullTwiceWhenShown) {
    MissionMainController* screen = Open();
    ASSERT_TRUE(screen && screen->progressGroup);
    ASSERT_EQ(screen->progressCheckmarks.size(), 5u);
    // Counts how often the checkmark sound was heard since the last reset. It reads a static list,
    // so each case resets it before its own update.
    const auto ticks = [&] {
        return std::count_if(OrvCore::OrvSoundPlayer::heardClips().begin(),
                             OrvCore::OrvSoundPlayer::heardClips().end(),
                             [](const std::string& clip) { return clip == "SFX_Feud_Checkmark"; });
    };
    // Progress 2 leaves the track short of its five checks and silent. A full track sounds once
    // while its group is hidden and twice while it shows. The cases run in order on the same
    // screen.
    const struct {
        int progress;
        bool groupShown;
        long sounds;
    } cases[] = {{2, true, 0}, {5, false, 1}, {5, true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        screen->progressGroup->SetActive(c.groupShown);
        OrvCore::OrvSoundPlayer::ResetCounts();
        screen->UpdateCompletionProgress(c.progress);
        EXPECT_EQ(ticks(), c.sounds);
        // Every case has at least 2 checks, so the second is on each time, while the third tells 2
        // from 5.
        EXPECT_TRUE(screen->progressCheckmarks[1]->activeSelf());
        EXPECT_EQ(screen->progressCheckmarks[2]->activeSelf(), c.progress > 2);
    }
    // Hides the group again and drops the recorded clips, which are static and would otherwise
    // reach the next test.
    screen->progressGroup->SetActive(false);
    OrvCore::OrvSoundPlayer::ResetCounts();
}

// The completion reward's track: its bag's picture and name while nothing waits, and the bag's
// popup as a mission reward from either control.
TEST_F(MissionScreen, TheCompletionRewardShowsItsBagAndOpensItAsAMissionReward) {
    // The current track lives in a singleton; cleared here, it cannot give another test's screen a
    // completion reward.
    struct Restore {
        ~Restore() { MissionManager::Instance().SetCurrentMissionInfo(nullptr); }
    } restore;
    Reload(GrabBagDataManager::Instance(), R"([
        {"BagID": "MissionBag", "DisplayName": "Mission Bag", "BagTextureStore": "MissionBag_Store"}])");
    MissionMainController* screen = Open();
    ASSERT_TRUE(screen && screen->rewardImage);
    EXPECT_FALSE(screen->rewardImage->gameObject()->activeSelf()) << "hidden at the push";
    // With no track set the tap must do nothing, so the popup found later can only come from the
    // track.
    screen->OnClickClaimGrabBag();
    Settle();
    EXPECT_FALSE(manager->TryGetScreen<GrabBagModalScript>()) << "no track, no popup";

    // The picture already shows the bag's texture, so it is shown at once.
    std::string sprite = OrvCore::OrvResourceManager::kODLSpritePrefix;
    // The path has to match the one the screen derives from the bag's BagTextureStore. With a
    // different name the picture would wait for its texture and still be hidden at the check.
    sprite += "UI/GrabBags/MissionBag_Store";
    screen->rewardImage->SetSprite(Engine::Sprite::Create(sprite, {4, 4}));
    auto track = std::make_shared<MissionRewardInfo>();
    track->RewardID = "MissionBag";
    track->Progress = 5;
    MissionManager::Instance().SetCurrentMissionInfo(track);
    // The track was set after the screen opened, so the screen has to be told to read it.
    screen->Refresh();
    EXPECT_TRUE(screen->rewardImage->gameObject()->activeSelf());
    EXPECT_EQ(screen->rewardNameText->text(), "Mission Bag");

    JourneyLines journey;
    for (const bool info : {false, true}) {
        SCOPED_TRACE(info);
        // The claim control comes first, the info control second. Both have to open the same
        // popup, with the same mode and progress.
        info ? screen->OnClickClaimGrabBagInfo() : screen->OnClickClaimGrabBag();
        Settle();
        auto* modal = manager->TryGetScreen<GrabBagModalScript>();
        ASSERT_TRUE(modal);
        EXPECT_EQ(modal->mMode, GrabBagModalScript::GrabBagMode::MissionReward);
        EXPECT_FALSE(modal->MissionReward_AutoClaim);
        EXPECT_TRUE(modal->MissionReward_CanClaim) << "5 of 5 checkmarks";
        EXPECT_EQ(modal->MissionReward_Progress, 5);
        ASSERT_TRUE(modal->mGrabBag && modal->mGrabBag->data());
        EXPECT_EQ(modal->mGrabBag->data()->ID(), "MissionBag");
        // Closed on each round, so that the next search finds the popup of the second control and
        // not the first one still open.
        modal->Back();
        Settle();
    }
    EXPECT_EQ(journey.Count("missions reward bag MissionBag"), 2);
}

// The home asks for the progress after it shows, so the screen may be open before it arrives.
TEST_F(MissionScreen, ProgressThatArrivesWhileTheScreenIsOpenIsShown) {
    const auto progress = [](const char* text) {
        RBEManager::Instance().ParseRBEProgress(Engine::Json::Parse(text).as_array(), false);
    };
    const char* arrived = R"([{"eventID": "Daily", "segment": "S1", "score": 1, "claimable_milestones": [1]}])";
    // Replaces the progress from SetUp with none, as it is before the server has answered. The
    // event itself is still listed, so there is a tile, at 0 of 1.
    progress("[]");
    MissionMainController* screen = Open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(FirstTile(screen));
    EXPECT_EQ(FirstTile(screen)->progress->text(), "0/1");
    EXPECT_FALSE(screen->claimAllButtonHolder->activeSelf());

    JourneyLines journey;
    progress(arrived);
    // The arrival is picked up on a later frame, not inside the parse call.
    Frames(2);
    MissionTileController* tile = FirstTile(screen);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->progress->text(), "1/1");
    EXPECT_EQ(tile->currState(), MissionTileController::MissionTileState::COMPLETED);
    EXPECT_TRUE(screen->claimAllButtonHolder->activeSelf());
    EXPECT_EQ(BadgeText(screen, 0), "1");
    // Exactly one redraw for one arrival; a second line would mean that the list had been rebuilt
    // twice.
    EXPECT_EQ(journey.Count("missions tab Missions cells 1 claimable 1"), 1);

    progress(arrived);
    Frames(2);
    EXPECT_EQ(journey.Count("missions tab "), 1) << "the same progress again changes nothing shown";

    // Progress that lands during a claim's presentation waits for its end, which shows it.
    tile->OnClickClaim(); // no server: refused at once, and presented
    ASSERT_EQ(InputLock::lockInputCount(), 1);
    // The same score without a claimable rung, as the server would send it after a claim. Shown at
    // once, it would cut the presentation short.
    progress(R"([{"eventID": "Daily", "segment": "S1", "score": 1}])");
    Frames(2);
    EXPECT_EQ(InputLock::lockInputCount(), 1) << "the presentation goes on";
    // Still 1: nothing has been redrawn since the first arrival, although newer progress is
    // waiting.
    EXPECT_EQ(journey.Count("missions tab "), 1);
    world.StepSeconds(1.0f);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_EQ(journey.Count("missions tab Missions cells 1 claimable 0"), 1);
    Frames(2);
    // One line from the first arrival and one from the end of the presentation. A third would mean
    // that the waiting progress was shown once more after that end.
    EXPECT_EQ(journey.Count("missions tab "), 2);
}

} // namespace

namespace {

// A rush sends no request: the tile must not wait for an answer that never comes, which would
// hold back the completion-reward track for good. Short of the hard currency it offers the cash
// packs for what is missing, and waits only while the offer shows.
TEST_F(MissionScreen, ATableDrivenMissionsRushLeavesItsTileFreeForARequest) {
    Reload(MissionDataDataManager::Instance(), R"([
        {"ID": "base", "Category": "base", "CompletionCondition": "win"},
        {"ID": "extra", "CompletionCondition": "win"}])");
    auto progress = [](const char* text) { return Engine::Json::Parse(text).as_object(); };
    // The tile is made on its own, without the missions screen, so a refresh of the list cannot
    // replace it during the test.
    auto* tile = Engine::GameObject::Create("Tile", root->transform())->AddComponent<MissionTileController>();
    tile->Populate(MissionInfo::GetMissionInfo("extra", progress(R"({"progress_data": {"progress": 1, "total": 3}})")));
    // The rush costs 50. With 20 held, the offer has to ask for 50 - 20 = 30.
    player->SaveData.ResourceData.SetCurrencyInventory({{"HardCurrency", 20}});
    tile->OnClickRushRefresh();
    Settle();
    auto* offer = manager->TryGetScreen<StorePackOfferPopup>();
    ASSERT_TRUE(offer) << "20 held, 50 asked";
    EXPECT_EQ(offer->RequiredAmount(), 30);
    EXPECT_TRUE(tile->m_IsWaitingForServerCallback) << "waits while the offer shows";
    // The tile is waiting, so this tap has to be ignored; the same popup pointer afterwards proves
    // that no other took its place.
    tile->OnClickRushRefresh();
    Settle();
    EXPECT_EQ(manager->TryGetScreen<StorePackOfferPopup>(), offer) << "no second offer";
    // Closed without buying. If only a purchase cleared the waiting flag, the tile would stay
    // blocked.
    offer->Back();
    Settle();
    EXPECT_FALSE(manager->TryGetScreen<StorePackOfferPopup>());
    EXPECT_FALSE(tile->m_IsWaitingForServerCallback) << "the offer's close frees the tile";

    // Exactly the price: 50 held against 50 asked is enough, so no offer comes up, and with no
    // request sent the tile must not be left waiting.
    player->SaveData.ResourceData.SetCurrencyInventory({{"HardCurrency", 50}});
    tile->OnClickRushRefresh();
    Settle();
    EXPECT_FALSE(manager->TryGetScreen<StorePackOfferPopup>());
    EXPECT_FALSE(tile->m_IsWaitingForServerCallback);
    // Not a plain query: the first call says yes and marks the tile as waiting in the same step,
    // so the second says no.
    EXPECT_TRUE(tile->ReadyForServerCall());
    EXPECT_FALSE(tile->ReadyForServerCall()) << "one request at a time";
    // A failed answer has to free the tile just as a success does.
    tile->OnMissionCallback(false);
    EXPECT_FALSE(tile->m_IsWaitingForServerCallback) << "the answer frees it";

    // Only a mission that is neither of the "base" category nor limited in time can be thrown
    // away. The first row is the plain case, and each of the others changes one condition.
    const struct {
        const char* id;
        const char* data;
        bool trashable;
    } cases[] = {
        {"extra", R"({"progress_data": {}})", true},
        {"base", R"({"progress_data": {}})", false},
        {"extra", R"({"is_LTE": true, "progress_data": {}})", false},
    };
    for (const auto& c : cases) {
        tile->Populate(MissionInfo::GetMissionInfo(c.id, progress(c.data)));
        EXPECT_EQ(tile->IsTrashable(), c.trashable) << c.id << " " << c.data;
    }
    // The base fixture's reloads do not cover this table, so the test empties it itself.
    MissionDataDataManager::Instance().Unload();
}

} // namespace

namespace {

// Go leads to where the objective is progressed; before the first-run tutorial ends it leads to
// the first tutorial quest whatever the objective, and a "mission" objective only turns the tab.
TEST_F(MissionScreen, GoLeadsToTheObjectivesPlaceAndBeforeTheTutorialEndsToItsFirstQuest) {
    // Each row leads to a different branch. Go reads the completion condition and, for a battle,
    // also CompletionType1; the weapon row stands apart by its point type.
    Reload(RBEPointMethodDataManager::Instance(), R"([
        {"PointType": "Win", "CompletionCondition": "win"},
        {"PointType": "Stars", "CompletionCondition": "collectStars"},
        {"PointType": "Pvp", "CompletionCondition": "battle", "CompletionType1": "pvp"},
        {"PointType": "Mission_LevelWeapon", "CompletionCondition": "entityImprove"},
        {"PointType": "Job", "CompletionCondition": "createJobHouse"},
        {"PointType": "Daily", "CompletionCondition": "mission"}])");
    // The component writes each jump into jumpLog, so the destination can be read without the
    // target screen having to open.
    auto* links = Engine::GameObject::Create("DeepLinks", root->transform())->AddComponent<DeepLinkManager>();
    auto* tile = Engine::GameObject::Create("Tile", root->transform())->AddComponent<MissionTileController>();
    // Set by hand because the tile is not populated; only the point method of its cell changes
    // from case to case.
    tile->hasCell = true;
    // The link handed to the deep links, empty for none.
    const struct {
        const char* pointType;
        std::string link;
    } cases[] = {
        {"Win", "sorrelbay://dat.Action.fight"},
        // No quest played yet: the fight screen instead of a quest.
        {"Stars", "sorrelbay://dat.Action.fight"},
        {"Pvp", "sorrelbay://dat.Action.rivalries"},
        {"Mission_LevelWeapon", "sorrelbay://dat.Action.rosterweapons"},
        {"Job", ""},
        {"Daily", ""},
    };
    TutorialController::sFTUEComplete = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointType);
        tile->Cell.PointMethod = RBEPointMethodDataManager::Instance().GetData(c.pointType);
        // Cleared for each case, so an empty log means that this tap led nowhere.
        links->jumpLog.clear();
        tile->OnClickGo();
        // A job has no place to go to. A "mission" objective concerns the missions screen, which
        // is not open yet, so it leaves no link either.
        if (c.link.empty()) {
            EXPECT_TRUE(links->jumpLog.empty());
        } else {
            ASSERT_FALSE(links->jumpLog.empty());
            EXPECT_EQ(links->jumpLog.front(), "link " + c.link);
        }
    }
    MissionMainController* screen = Open();
    ASSERT_TRUE(screen);
    // Starts from the first tab, so that the move to Achievements is a real change.
    screen->OnTapTab(0);
    tile->Cell.PointMethod = RBEPointMethodDataManager::Instance().GetData("Daily");
    tile->OnClickGo();
    EXPECT_EQ(screen->currentMissionTab, MissionMainController::MissionTab::Achievements)
        << "a mission objective turns the screen to its second tab";

    TutorialController::sFTUEComplete = false;
    // With the tutorial done this objective led to the rivalries; the same tap must now lead to
    // the first tutorial quest.
    tile->Cell.PointMethod = RBEPointMethodDataManager::Instance().GetData("Pvp");
    links->jumpLog.clear();
    tile->OnClickGo();
    ASSERT_FALSE(links->jumpLog.empty());
    EXPECT_EQ(links->jumpLog.front(), "league  quest " + MiscParams::FirstFTUEQuest());
    TutorialController::sFTUEComplete.reset();
}

TEST_F(MissionScreen, TheTabsCarryTheirBadgesAndTheEventsTabShowsItsListInPlace) {
    MissionMainController* screen = Open();
    ASSERT_TRUE(screen);
    using Tab = MissionMainController::MissionTab;
    EXPECT_EQ(screen->TabBadge(Tab::Missions), 1) << "the daily mission's rung";
    EXPECT_EQ(screen->TabBadge(Tab::Achievements), 0);
    // Compared with the manager's own count, so that the badge follows it whatever the number is.
    EXPECT_EQ(screen->TabBadge(Tab::RBEs), RBEManager::Instance().GetCurrentRBEStackCount());
    // The badges are drawn on a later frame than the one the screen opens in.
    Frames(2);
    EXPECT_EQ(BadgeText(screen, 0), "1") << "the tab's badge shows it";
    EXPECT_EQ(BadgeText(screen, 1), "");
    EXPECT_TRUE(screen->nonRBEScrollerRoot->activeSelf());
    EXPECT_FALSE(screen->RBEScrollerRoot->activeSelf());

    // The switch has two steps: the shown list fades out first, and only then are the two roots
    // exchanged. The checks before the wait catch the first step, those after it the second.
    screen->OnClickTab_RBE();
    EXPECT_TRUE(screen->nonRBEScrollerRoot->activeSelf()) << "the missions' list first fades out";
    ASSERT_TRUE(screen->switchTabHideTween);
    EXPECT_TRUE(screen->switchTabHideTween->AnyTweenPlaying());
    world.StepSeconds(0.5f);
    EXPECT_FALSE(screen->nonRBEScrollerRoot->activeSelf());
    EXPECT_TRUE(screen->RBEScrollerRoot->activeSelf()) << "the events' list in place of the missions";
    ASSERT_TRUE(screen->rbeEventListNestedController);
    // Fills the nested list directly, so the check does not depend on when it would fill itself.
    screen->rbeEventListNestedController->Populate();
    // Daily and Trophy belong to the other two tabs by their type; only Rally, of type Individual,
    // is left for this list.
    EXPECT_EQ(screen->rbeEventListNestedController->mTiles.size(), 1u) << "the running event Rally";
    EXPECT_TRUE(screen->rbeEventListNestedController->GetEventTile("Rally"));
    EXPECT_FALSE(screen->rbeEventListNestedController->noEventsText->activeSelf());

    screen->OnClickTab_Missions();
    ASSERT_TRUE(screen->hideRBEEventList);
    EXPECT_TRUE(screen->hideRBEEventList->AnyTweenPlaying()) << "leaving the events tab fades their list out";
    EXPECT_TRUE(screen->RBEScrollerRoot->activeSelf());
    world.StepSeconds(0.5f);
    EXPECT_TRUE(screen->nonRBEScrollerRoot->activeSelf());
    EXPECT_FALSE(screen->RBEScrollerRoot->activeSelf());
    const auto* group = screen->nonRBEScrollerRoot->GetComponent<Engine::CanvasGroup>();
    // The missions' list was faded out when it was left. If its alpha stayed at 0, the root would
    // be active but show nothing.
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "the missions' list faded back in";
}

TEST_F(MissionScreen, TheTutorialFindsAMissionsTileByItsEvent) {
    MissionMainController* screen = Open();
    ASSERT_TRUE(screen);
    MissionTileController* tile = screen->GetMissionTileByID("Daily");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile, FirstTile(screen));
    // An unknown event gives null, not the first tile.
    EXPECT_FALSE(screen->GetMissionTileByID("Nowhere"));
    EXPECT_FALSE(screen->GetTrainingMissionShowMeObject("Daily", true)) << "only a scroll is asked for";
    // The flag asks for a scroll only. With it set the result is null even for a listed mission;
    // without it the tile's own button is returned.
    EXPECT_EQ(screen->GetTrainingMissionShowMeObject("Daily", false), tile->GetShowMeButton());
    EXPECT_FALSE(screen->GetTrainingMissionShowMeObject("Nowhere", false));
}

TEST_F(MissionScreen, TheNewMissionBannerHoldsInputWhileItShowsAndGoesByItself) {
    // An unknown event has to be refused before the input is locked, since no banner would exist
    // to release it.
    EXPECT_FALSE(NewMissionBannerController::StartPresentation("Nowhere", 2.0f)) << "no such event";
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    JourneyLines journey;
    // A Ref turns empty once its object is destroyed, which is how the end is seen below; a plain
    // pointer would dangle there.
    Engine::Ref<NewMissionBannerController> banner(NewMissionBannerController::StartPresentation("Daily", 2.0f));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->val_BannerText->text(), "Win a race") << "the event's first point method";
    EXPECT_TRUE(journey.Contains("mission banner \"Win a race\""));
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    // Covers the 2 s for which the banner shows and its hide after that.
    world.StepSeconds(3.5f);
    EXPECT_FALSE(banner) << "gone after its hide";
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// The partial progress a match reply named is reported once per known event, and the list emptied
// however the request ended.
TEST_F(MissionScreen, TheProgressReportTellsEachKnownEventOnceAndEmptiesTheList) {
    Testing::FakeAnalyticsHost host;
    // The host reports the first-run tutorial as complete, and the wait below lets the analytics
    // finish starting before anything is reported.
    host.ftueComplete = true;
    auto* analytics = Engine::GameObject::Create("Analytics", root->transform())->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    auto* bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
    // Collects the IDs of all mission events tracked so far. The list is not cleared between
    // steps, so the expected results grow: two, still two, then three.
    const auto missionReports = [&] {
        std::vector<std::string> ids;
        for (const auto& event : analytics->TrackedEvents()) {
            if (event.name == "mission") {
                ids.push_back(event.parameters.at("mission_id").ToText());
            }
        }
        return ids;
    };
    // The unknown ID stands between two known ones, so skipping it must not end the loop before
    // Trophy.
    bus->eventsWithProgress = {"Daily", "Unknown", "Trophy"};
    MissionManager::OnMissionCallback(true);
    EXPECT_EQ(missionReports(), (std::vector<std::string>{"Daily", "Trophy"})) << "an unknown event is skipped";
    EXPECT_TRUE(bus->eventsWithProgress.empty());
    bus->eventsWithProgress = {"Daily"};
    MissionManager::OnMissionCallback(false);
    EXPECT_EQ(missionReports().size(), 2u) << "a failed request reports nothing";
    // A list kept after a failure would be reported again together with the next match.
    EXPECT_TRUE(bus->eventsWithProgress.empty());
    // The event is looked up in the event table, not only among the lists the server last sent.
    RBEManager::Instance().lastAchievements.clear();
    // Trophy has just been taken out of the server's achievements and still has to be reported, so
    // the lookup must go to the table.
    bus->eventsWithProgress = {"Trophy"};
    MissionManager::OnMissionCallback(true);
    EXPECT_EQ(missionReports(), (std::vector<std::string>{"Daily", "Trophy", "Trophy"}));
}

TEST_F(MissionScreen, TheTableDrivenListFollowsTheMissionsItIsGiven) {
    Reload(MissionDataDataManager::Instance(), R"([
        {"ID": "a", "CompletionCondition": "win"}, {"ID": "b", "CompletionCondition": "win"},
        {"ID": "c", "CompletionCondition": "win"}])");
    // Builds a mission at 1 of 2 from its table row and a reply such as the server's; the row must
    // be loaded first.
    const auto mission = [](const char* id) {
        return MissionInfo::GetMissionInfo(id, Engine::Json::Parse(R"({"progress_data": {"progress": 1, "total": 2}})").as_object());
    };
    MissionMainController* screen = Open();
    ASSERT_TRUE(screen);
    // The update is a routine, so its effect is checked only after some frames have run.
    screen->StartRoutine(screen->UpdateMissionList({mission("a"), mission("b")}));
    Frames(2);
    ASSERT_EQ(screen->tileCtrls.size(), 2u);
    EXPECT_EQ(screen->FindMissionTileIndex("b"), 1);
    EXPECT_EQ(screen->FindMissionTileIndex("z"), -1);
    // The tile of mission b. As a Ref it would turn empty if the next update destroyed the tile
    // and made a new one.
    Engine::Ref<MissionTileController> kept = screen->tileCtrls[1];

    // a is gone, c is new and b stays. c stands first, so its tile must go in front of b's instead
    // of being added at the end.
    screen->StartRoutine(screen->UpdateMissionList({mission("c"), mission("b")}));
    Frames(3);
    ASSERT_EQ(screen->tileCtrls.size(), 2u) << "a went, c came";
    EXPECT_EQ(screen->FindMissionTileIndex("a"), -1);
    EXPECT_TRUE(kept) << "a listed mission keeps its tile";
    // Counts the children of the grid itself, so a removed tile that is still attached would be
    // noticed.
    EXPECT_EQ(screen->missionListGrid->transform()->childCount(), 2);
    EXPECT_EQ(screen->missionListGrid->transform()->GetChild(0)->gameObject()->GetComponent<MissionTileController>()->m_Mission->ID, "c")
        << "a new mission at its place in the list";

    EXPECT_FALSE(screen->IsAnyTileWaitingForServerCallback());
    // One waiting tile out of two is enough to make the whole list count as waiting.
    kept->m_IsWaitingForServerCallback = true;
    EXPECT_TRUE(screen->IsAnyTileWaitingForServerCallback());
    kept->m_IsWaitingForServerCallback = false;

    // Three checks light the indexes 0, 1 and 2; those from 3 on must be off.
    screen->UpdateCompletionProgress(3);
    for (std::size_t i = 0; i < screen->progressCheckmarks.size(); ++i) {
        EXPECT_EQ(screen->progressCheckmarks[i]->activeSelf(), i < 3) << "checkmark " << i;
    }
    MissionDataDataManager::Instance().Unload();
}

} // namespace

namespace {

// Rank experience among a claim-all's rewards: the rank gained comes up during the presentation,
// before its input hold ends; a claim-all that leaves the rank as it was shows none.
// The claim-all's rewards come in small, one a quarter second, then grow in turn.
TEST_F(MissionScreen, AClaimAllRevealsEachMergedRewardOnItsOwnTile) {
    MissionMainController* screen = Open();
    ASSERT_TRUE(screen && screen->claimAllRewardTemplate);
    // Three rewards, two of them the same currency: they merge to 20 + 30 = 50 soft and 2 hard, so
    // two tiles are expected and not three.
    RBEManager::Instance().lastClaimAllRewards = {std::make_shared<RewardEntry>("SoftCurrency", 20, 0),
                                                  std::make_shared<RewardEntry>("HardCurrency", 2, 0),
                                                  std::make_shared<RewardEntry>("SoftCurrency", 30, 0)};
    // Takes away the wait before the first tile; the times below count from the start of the
    // reveal.
    screen->initialPresentationWait = 0;
    // The callback is called directly, as after a granted request. The empty scope holds nothing,
    // so the lock checked at the end is the presentation's own.
    screen->OnClaimAllRBEMilestoneRewardsCallback(true, InputLock::Scope{});
    // Asked anew each time, because tiles are added while the reveal runs. Only active ones are
    // counted.
    const auto tiles = [&] {
        return screen->claimAllRewardLayoutGrid->GetComponentsInChildren<SimRewardTileScript>(false);
    };
    Frames(2);
    ASSERT_TRUE(screen->claimAllRewardLayoutScrollRect);
    EXPECT_FALSE(screen->claimAllRewardLayoutScrollRect->enabled())
        << "the row does not scroll under the reveal";
    ASSERT_EQ(tiles().size(), 1u) << "the first tile, then one a quarter second";
    // Past the quarter second after which the second tile is due.
    world.StepSeconds(0.3f);
    ASSERT_EQ(tiles().size(), 2u) << "soft currency once, with its amounts summed";
    const auto size = [](SimRewardTileScript* tile) {
        return tile->rewardAttachNode->transform()->localScale().x;
    };
    // Tiles come in at 0.6 of their size and grow to 1 only after all have arrived, so the first
    // is still small while the second has just come.
    EXPECT_FLOAT_EQ(size(tiles()[0]), 0.6f) << "not revealed yet";
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(size(tiles()[0]), 1.0f);
    const auto* item = tiles()[0]->GetComponentInChildren<ItemTileScript>(true);
    ASSERT_TRUE(item && item->rewardEntry);
    EXPECT_EQ(item->rewardEntry->Amount, 50);
    EXPECT_TRUE(item->noRedirect) << "a presented reward leads nowhere";
    // At most 600 frames, ten seconds: a presentation that gets stuck fails the check below
    // instead of hanging the test.
    for (int frame = 0; frame < 600 && screen->claimCo; ++frame) {
        world.StepSeconds(1.0f / 60);
    }
    EXPECT_FALSE(screen->claimCo);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

TEST_F(MissionScreen, AClaimAllThatRaisesTheRankPresentsTheRankUp) {
    player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    // The reference points into the object made just above, so it holds only while PlayerData is
    // not replaced.
    QFPlayerData& profile = *player->SaveData.PlayerData;
    Engine::GameObject::Create("Notices", root->transform())->AddComponent<GameNoticeManager>();
    // The current scene is static like the tutorial switch above; both are put back at the end of
    // the test.
    OrvCore::SceneFlowManager::Instance()->mCurrentScene = OrvCore::SceneFlowManager::Scene::FrontEnd;
    TutorialController::sFTUEComplete = true;
    MissionMainController* screen = Open();
    ASSERT_TRUE(screen);
    // The round without a change comes first and must show no rank screen, so the one in the
    // second round is due to the raised level alone.
    for (const bool raised : {false, true}) {
        SCOPED_TRACE(raised ? "raised" : "kept");
        JourneyLines journey;
        profile.Notices.clear();
        // Both rounds start from level 1 with no notice waiting and no rank-up shown, or the first
        // round could influence the second.
        profile.HighestRankUpShown = 0;
        profile.RankXpLevelData.mCurrentLevel = 1;
        // The click comes while the level is still 1, and the level changes only before the
        // granted answer. That order gives the screen a rank before and a rank after to compare.
        screen->OnClickClaimAll(); // no server: refused at once
        profile.RankXpLevelData.mCurrentLevel = raised ? 2 : 1;
        screen->OnClaimAllRBEMilestoneRewardsCallback(true, InputLock::Scope{});
        bool shownWhileHeld = false;
        for (int frame = 0; frame < 400 && screen->claimCo; ++frame) {
            world.StepSeconds(1.0f / 60);
            // Once true it stays true, so it is enough that the rank screen was up in any frame
            // while claimCo was still set.
            shownWhileHeld = shownWhileHeld || manager->GetScreen(PlayerRankupController::PREFAB_NAME);
        }
        EXPECT_FALSE(screen->claimCo) << "the presentation ended";
        EXPECT_EQ(shownWhileHeld, raised);
        EXPECT_EQ(journey.Count("rank up 1->2"), raised ? 1 : 0);
        // The rank screen can outlive the presentation; it is closed so that the next round does
        // not find it.
        if (manager->GetScreen(PlayerRankupController::PREFAB_NAME)) {
            PlayerRankupController::Close();
            Settle();
        }
    }
    TutorialController::sFTUEComplete.reset();
    OrvCore::SceneFlowManager::Instance()->mCurrentScene = OrvCore::SceneFlowManager::Scene::None;
}

} // namespace

namespace {

// The rung's reward icons: scaled by how many there are, dimmed once collected, and a tap on a
// currency opens its loot popup without buttons.
TEST_F(MissionScreen, ARungsRewardIconsScaleByTheirNumberDimOnceCollectedAndOpenTheirItem) {
    // Gives Trophy's first rung two rewards, where SetUp has one, for the dimming and the scale of
    // two icons.
    Reload(RBEMilestoneDataManager::Instance(), R"([
        {"RBEMilestoneID": "One", "ID": "1", "MilestonePoints": 1, "MilestoneRewards": "SoftCurrency:50"},
        {"RBEMilestoneID": "Three", "ID": "11", "MilestonePoints": 1, "MilestoneRewards": "SoftCurrency:20,HardCurrency:3"},
        {"RBEMilestoneID": "Three", "ID": "12", "MilestonePoints": 3, "MilestoneRewards": "HardCurrency:2"}])");
    MissionMainController* screen = Open();
    MissionTileController* tile = FirstTile(screen);
    ASSERT_TRUE(tile);
    ASSERT_EQ(tile->RewardHoldersAttachPoints.size(), 2u);
    // Reads through tile each time, so the lambda follows when the variable is later pointed at
    // another tile.
    const auto scale = [&] { return tile->RewardHoldersAttachPoints[0]->transform()->localScale().x; };
    const auto alpha = [&](std::size_t i) {
        return tile->RewardHoldersAttachPoints[i]->GetComponent<Engine::CanvasGroup>()->alpha();
    };
    EXPECT_EQ(tile->rewardCount, 1);
    EXPECT_FLOAT_EQ(scale(), 0.45f);
    EXPECT_FLOAT_EQ(alpha(0), 1.0f);
    // One, two and three rewards shrink the icon step by step: 0.45, 0.4, 0.35. A count of 0 falls
    // to the same 0.35 as three, not to the size for one.
    for (const auto& [count, expected] : std::vector<std::pair<int, float>>{{1, 0.45f}, {2, 0.4f}, {3, 0.35f}, {0, 0.35f}}) {
        tile->SetRewardScale(count);
        EXPECT_FLOAT_EQ(scale(), expected) << count << " rewards";
    }

    // The tapped icon: the rung's 50 coins, in a loot popup without buttons.
    InventoryModalsScript::ClearRecorded();
    auto* icon = tile->RewardHoldersAttachPoints[0]->GetComponentInChildren<ItemTileScript>(true);
    ASSERT_TRUE(icon);
    // The popup is only recorded; the last record carries the item, its amount and the missing
    // buttons.
    icon->OnClickItem();
    ASSERT_FALSE(InventoryModalsScript::Recorded().empty());
    EXPECT_EQ(InventoryModalsScript::Recorded().back().itemID, "SoftCurrency");
    EXPECT_EQ(InventoryModalsScript::Recorded().back().amount, 50);
    EXPECT_TRUE(InventoryModalsScript::Recorded().back().noButtons);

    // The achievement's first rung of two rewards, reached and already claimed: collected and dim.
    screen->OnClickTab_Achievements();
    Frames(2);
    tile = FirstTile(screen);
    ASSERT_TRUE(tile);
    // A copy of the cell, altered to a state the loaded progress does not produce, and then given
    // to the tile.
    MissionTileCell cell = tile->Cell;
    cell.point = cell.target;
    cell.MSEntry = RBEMilestoneDataManager::Instance().GetMilestoneEntryOfNumberID(11);
    // The score is at its target and nothing is claimable, which together read as collected. With
    // a claimable rung the same score would mean completed.
    cell.MSClaimableEntry = nullptr;
    tile->Populate(cell);
    EXPECT_EQ(tile->currState(), MissionTileController::MissionTileState::COLLECTED);
    EXPECT_EQ(tile->progress->text(), "");
    // Rung 11 now gives 20 soft and 3 hard currency: two icons, so the scale is 0.4, and both are
    // dimmed to half.
    EXPECT_EQ(tile->rewardCount, 2);
    EXPECT_FLOAT_EQ(scale(), 0.4f);
    EXPECT_FLOAT_EQ(alpha(0), 0.5f);
    EXPECT_FLOAT_EQ(alpha(1), 0.5f);

    // A poster among the rewards opens its poster screen.
    Reload(PosterDataManager::Instance(), R"([{"PosterID": "Poster_X"}])");
    // Swaps the entry's rewards for a single poster, and Populate has to exchange the icon as
    // well. SetUp loads the milestones afresh for the next test.
    cell.MSEntry->RewardEntries = {std::make_shared<RewardEntry>("Poster_X", 1, 0)};
    tile->Populate(cell);
    icon = tile->RewardHoldersAttachPoints[0]->GetComponentInChildren<ItemTileScript>(true);
    ASSERT_TRUE(icon);
    icon->OnClickItem();
    Settle();
    auto* poster = dynamic_cast<PosterManagementController*>(manager->GetScreen(PosterManagementController::PREFAB_NAME));
    ASSERT_TRUE(poster);
    EXPECT_EQ(poster->currPoster, PosterDataManager::Instance().GetData("Poster_X", true));
    PosterDataManager::Instance().Unload();
}

} // namespace

namespace {

// The tab bar asks the screen whether a tab opens; a tab's button, the tile's tab request and the
// push all go through it, and a tab whose menu is locked stays shut with the bottom menu's notice.
TEST_F(MissionScreen, TheTabBarAsksTheScreenAndItsButtonsSwitchTheTabs) {
    // The events menu opens at rank 2 and the player is at rank 1, so the third tab is the locked
    // one.
    Reload(PlayerRankRewardsDataManager::Instance(),
           R"([{"Level": "1"}, {"Level": "2", "Unlocks": "RBEEvent"}])");
    Rank() = 1;
    // The bottom menu gives the notice for a locked tab, so it has to be awake before the tab is
    // tapped.
    WakeBottomMenu();
    MissionMainController* screen = Open();
    ASSERT_TRUE(screen && screen->tabManager);
    Frames(2);
    UITabManager& bar = *screen->tabManager;
    // The cast gives the address of the interface part of the screen, which is what the bar holds.
    EXPECT_EQ(bar.dataProvider(), static_cast<IUITabController*>(screen));
    EXPECT_EQ(bar.lastKnownSelectedTabIndex, 0) << "the push marks the tab it opens on";
    // Created after the push, so the line the screen logs on opening is not counted.
    JourneyLines journey;
    TapTab(screen, 1);
    EXPECT_EQ(screen->currentMissionTab, MissionMainController::MissionTab::Achievements);
    EXPECT_EQ(bar.lastKnownSelectedTabIndex, 1);
    world.StepSeconds(0.5f);
    EXPECT_EQ(journey.Count("missions tab Achievements "), 1);

    TapTab(screen, 1);
    world.StepSeconds(0.5f);
    // The count still stands at 1 from the first tap. A redraw here would restart the fade and the
    // scroll for nothing.
    EXPECT_EQ(journey.Count("missions tab "), 1) << "the tab that is on does not open again";

    // A refused tab must change neither the screen's tab nor the one marked on the bar, or the two
    // would disagree.
    TapTab(screen, 2);
    world.StepSeconds(0.5f);
    EXPECT_EQ(screen->currentMissionTab, MissionMainController::MissionTab::Achievements)
        << "the events menu is locked";
    EXPECT_EQ(bar.lastKnownSelectedTabIndex, 1);
    EXPECT_EQ(bottom->lastLockedNotice(), "Reach rank 2 to unlock");
    EXPECT_EQ(journey.Count("missions tab "), 1);

    // A change asked for from outside the bar still has to move the bar's mark.
    screen->OnTapTab(0);
    EXPECT_EQ(screen->currentMissionTab, MissionMainController::MissionTab::Missions);
    EXPECT_EQ(bar.lastKnownSelectedTabIndex, 0);
    world.StepSeconds(0.5f);
    EXPECT_EQ(journey.Count("missions tab Missions "), 1);
}

// Twelve daily missions: only the cells in view have tiles, reused as the list scrolls, and a tab
// shown afresh starts at its first cell.
TEST_F(MissionScreen, TheListMakesTilesForTheCellsInViewAndStartsOverOnATabChange) {
    std::string events = "[";
    std::string progress = "[";
    for (int i = 0; i < 12; ++i) {
        const std::string id = "Daily" + std::to_string(i);
        // The priority falls from 100 for Daily0 to 89 for Daily11, and the highest comes first,
        // so the cells stand in the order of their numbers. The comma is left out before the first
        // entry only.
        events +=
            std::string(i ? "," : "") + R"({"EventID": ")" + id +
            R"(", "EventType": "Mission", "PointMethodGroup": "G", "RBESegmentGroup": "SThree", "ListPriority": )" +
            std::to_string(100 - i) + "}";
        progress +=
            std::string(i ? "," : "") + R"({"eventID": ")" + id + R"(", "segment": "S1", "score": 0})";
    }
    events += "]";
    progress += "]";
    Reload(RBEEventDataManager::Instance(), events);
    RBEManager::Instance().ParseRBEEvents(Engine::Json::Parse(events).as_array());
    RBEManager::Instance().ParseRBEProgress(Engine::Json::Parse(progress).as_array(), false);
    MissionMainController* screen = Open();
    ASSERT_TRUE(screen && screen->Scroller && screen->Scroller->myScroller);
    ASSERT_EQ(screen->Missions.size(), 12u);
    // The events of the cells that have a tile at the moment. They are sorted as text, because
    // reused tiles need not be in list order; that puts Daily10 and Daily11 before Daily8.
    const auto shown = [screen] {
        std::vector<std::string> ids;
        for (Engine::GameObject* cell : screen->Scroller->GetActiveCells()) {
            const auto* tile = cell->GetComponent<MissionTileController>();
            ids.push_back(tile && tile->Cell.Event ? tile->Cell.Event->ID() : "?");
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // A 700-high view over cells 184 apart (170 and the spacing): cells 0 to 3 start in view.
    using Ids = std::vector<std::string>;
    EXPECT_EQ(shown(), (Ids{"Daily0", "Daily1", "Daily2", "Daily3"}));
    // Cells start at 0, 184, 368 and 552; the fifth would start at 736, below the 700 high view,
    // so four tiles are enough.
    const int made = screen->Scroller->myScroller->CreatedCellCount();
    EXPECT_EQ(made, 4);

    // At 1472 the view reaches to 2172. Cell 8 starts at its top and cell 11 at 2024, so the last
    // four are in view.
    screen->Scroller->SetScrollerPos(8 * 184.0f);
    EXPECT_EQ(shown(), (Ids{"Daily10", "Daily11", "Daily8", "Daily9"}));
    EXPECT_EQ(screen->Scroller->myScroller->CreatedCellCount(), made) << "the tiles scrolled out are reused";

    // Leaving the tab and coming back shows the list afresh; without a reset it would still stand
    // at cell 8.
    screen->OnTapTab(1);
    world.StepSeconds(0.5f);
    screen->OnTapTab(0);
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(screen->Scroller->GetScrollerPos(), 0.0f);
    EXPECT_EQ(shown(), (Ids{"Daily0", "Daily1", "Daily2", "Daily3"}));
}

} // namespace
