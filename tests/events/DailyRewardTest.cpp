// The login calendar: the table's days (a "^" row adds to the day before), the day's notice that
// opens the popup from its day and ends when shown, the menus' calendar from the last day shown,
// the closing that happens once, and the new day's resets run once however often its notice
// comes up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "core/MainThread.h"
#include "core/analytics/OrvAdsProvider.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/missions/GameAchievementDataDataManager.h"
#include "events/rewards/DailyRewardController.h"
#include "events/rewards/DailyRewardControllerLoader.h"
#include "events/rewards/DailyRewardDataManager.h"
#include "game/ServerHooks.h"
#include "gear/economy/RewardEntry.h"
#include "home/MenusFixture.h"
#include "navigation/loading/LoadingScreenController.h"
#include "server/bus/KQMultiplayer.h"
#include "session/player/GameNoticeNode.h"
#include "session/tiles/ItemTileScript.h"
#include "social/GameNoticeManager.h"
#include "store/ads/OrvAdRewardsDataManager.h"
#include "store/ads/QFAdsManager.h"
#include "ui/lists/ScrollerTileAutoHide.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"

namespace {

// An advert network whose videos load and end as the test says.
class ScriptedAds : public OrvCore::OrvAdsProvider {
public:
    // Holds each placement asked for, in order, and a show that fails later stays counted. Tests
    // read its size as the number of videos requested.
    std::vector<std::string> shows;
    void Initialize(const std::string&) override {}
    void LoadRewardedVideo() override {}
    // A video is always reported as available, while LoadRewardedVideo does nothing, so the load
    // event comes only when a test raises it.
    bool IsRewardedVideoAvailable() override { return true; }
    void ShowRewardedVideo(const std::string& placement) override { shows.push_back(placement); }
    void LoadOfferwall() override {}
    bool IsOfferwallAvailable() override { return false; }
    void ShowOfferwall(const std::string&) override {}
    void LoadInterstitial() override {}
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial(const std::string&) override {}
    // The video loads, plays to its end with its reward and closes.
    void PlayRewarded() {
        // The reward is raised after the finish and before the close. The load event is raised
        // here as well, so a caller need not have raised one first.
        RaiseOnRewardedVideoLoaded();
        RaiseOnRewardedVideoShown();
        RaiseOnRewardedVideoFinished();
        RaiseOnRewardedVideoRewarded();
        RaiseOnRewardedVideoClosed();
    }
    using OrvAdsProvider::RaiseOnRewardedVideoLoaded;
    using OrvAdsProvider::RaiseOnRewardedVideoShowFailed;
};

// Every test starts with a calendar of ten days, numbered 0 to 9, in which day n pays 100 + n of
// SoftCurrency. Tests that need other days reload the table themselves.
class DailyRewards : public MenusTest::MenusFixture {
protected:
    void SetUp() override {
        MenusTest::MenusFixture::SetUp();
        std::string rows = "[";
        for (int day = 0; day < 10; ++day) {
            // The comma goes before every row but the first, since JSON allows none at the end.
            // Day 3 becomes {"ID": "3", "Reward1": "SoftCurrency:103"}.
            rows += std::string(day ? "," : "") + R"({"ID": ")" + std::to_string(day) +
                    R"(", "Reward1": "SoftCurrency:)" + std::to_string(100 + day) + R"("})";
        }
        Reload(DailyRewardDataManager::Instance(), rows + "]");
    }
    // The tables are single instances that outlive a test, so what one test loaded would reach the
    // next. The advert and achievement tables are unloaded even for tests that never filled them.
    // The base fixture goes last, the reverse of SetUp.
    void TearDown() override {
        OrvAdRewardsDataManager::Instance().Unload();
        DailyRewardDataManager::Instance().Unload();
        GameAchievementDataDataManager::Instance().Unload();
        MenusTest::MenusFixture::TearDown();
    }
    // Gives null when the top screen is of another kind or there is none. A false Popup()
    // therefore says that the calendar is not on top, not that its object is gone.
    DailyRewardController* Popup() { return dynamic_cast<DailyRewardController*>(manager->TopScreen()); }
    // Returns the first daily notice in saved order, or null. The shared pointer keeps the notice
    // alive after the player's list has dropped it, so a test can still ask it whether it is
    // active.
    std::shared_ptr<GameNoticeNode> SavedDaily() {
        for (const auto& notice : Player().Notices) {
            if (dynamic_cast<DailyRewardNoticeNode*>(notice.get())) {
                return notice;
            }
        }
        return nullptr;
    }
    // Feeds a message text straight to the bus's handler, with no connection involved. The bus
    // must have been created by the test first, and the parsed value lives only for the length of
    // the call.
    void Dispatch(const std::string& messages) {
        const Engine::Json::Value value = Engine::Json::Parse(messages);
        bus->UpdateMessagesHandler(&value, 0.0);
    }
    // Null until a test that dispatches messages adds the component to an object under root. The
    // fixture only borrows it.
    OrvCore::KQMultiplayer* bus = nullptr;
    // A missing tile or label reads as an empty text, so a comparison fails instead of crashing.
    // The label counts from one: the tile of day 5 reads "6".
    static std::string DayText(DailyRewardTileScript* tile) { return tile && tile->mTextDay ? tile->mTextDay->text() : ""; }
};

// The three rows make two days. The "^" row has no number of its own and becomes the second entry
// of day 0, keeping its own Featured flag and its own rewards.
TEST_F(DailyRewards, TheTableGroupsARowOfCaretWithTheDayBeforeAndSkipsRewardsThatNameNothing) {
    Engine::LogCapture log;
    Reload(DailyRewardDataManager::Instance(), R"([
        {"ID": "0", "Reward1": "SoftCurrency:100"},
        {"ID": "^", "Reward1": "HardCurrency", "Reward2": "SoftCurrency:lots", "Featured": true},
        {"ID": "1", "Reward1": "Nothing:5", "Reward2": "HardCurrency:3"}])");
    DailyRewardDataManager& table = DailyRewardDataManager::Instance();
    // This pointer leads into the table, so everything read through it is read before the Unload
    // further down.
    const DailyRewardData* first = table.GetRewardData(0);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->DailyRewardEntries.size(), 2u);
    EXPECT_FALSE(first->DailyRewardEntries[0].Featured);
    EXPECT_TRUE(first->DailyRewardEntries[1].Featured);
    const auto& second = first->DailyRewardEntries[1].RewardEntries;
    // Both rewards of the "^" row survive, because each names a known currency. A bad amount costs
    // only the amount, while an unknown name costs the whole reward, as day 1 shows below.
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]->Amount, 1) << "no colon: one";
    EXPECT_EQ(second[1]->Amount, 0) << "an amount that is no number: 0";
    const DailyRewardData* next = table.GetRewardData(1);
    ASSERT_TRUE(next);
    // "Nothing:5" is dropped and "HardCurrency:3" stays, so the entry holds one reward and no
    // empty place.
    ASSERT_EQ(next->DailyRewardEntries.at(0).RewardEntries.size(), 1u);
    EXPECT_TRUE(log.Contains("DATA ERROR")) << "the reward naming nothing is logged";

    // A day past the last row gives null, which is how callers learn that the calendar lacks it.
    EXPECT_FALSE(table.GetRewardData(2));
    table.Unload();
    EXPECT_FALSE(table.GetRewardData(0)) << "a table not loaded has no day";
}

// Follows one notice through its whole life: created and saved, started, shown as a popup, removed
// from the player's list, and the popup closed by the claim.
TEST_F(DailyRewards, TheDaysNoticeOpensThePopupAtItsDayAndEndsWhenShown) {
    // Creating the notice also saves it with the player, which the next line checks. Its first
    // argument is the day, counted from 0.
    DailyRewardNoticeNode::CreateDailyRewardNotice(5, "SoftCurrency:105", 105);
    ASSERT_EQ(Player().Notices.size(), 1u);
    // Set to true beforehand, so that the false found after the showing proves that the notice
    // cleared it.
    Player().DailyRewardAdvertViewed = true;
    // The test keeps its own reference here because the showing removes the notice from the
    // player's list, and SavedDaily would then find nothing.
    std::shared_ptr<GameNoticeNode> notice = SavedDaily();
    notice->PopulateAndStart();
    // Starting makes the notice active at once. It ends only when the popup has been shown, which
    // takes the Settle that follows.
    EXPECT_TRUE(notice->IsActive());
    Settle();
    DailyRewardController* popup = Popup();
    ASSERT_TRUE(popup);
    // The calendar begins at the notice's day and runs to the end of the table: 10 rows less the 5
    // earlier days leaves 5 tiles.
    EXPECT_EQ(popup->TileCount(), 5) << "days 5 to 9";
    ASSERT_TRUE(popup->firstTile);
    EXPECT_EQ(DayText(popup->firstTile.Get()), "6");
    EXPECT_TRUE(popup->firstTile->HighlightBG->activeSelf());
    EXPECT_EQ(Player().DailyRewardNotificationProgress, 5);
    EXPECT_FALSE(SavedDaily()) << "the shown notice is removed";
    EXPECT_FALSE(notice->IsActive());
    EXPECT_FALSE(Player().DailyRewardAdvertViewed) << "a new day's video";
    EXPECT_TRUE(popup->adButton->interactable());
    EXPECT_TRUE(popup->claimCloseButton->gameObject()->activeSelf());

    // A tap on today's reward reaches its item tile.
    ASSERT_TRUE(popup->firstTile->itemScript);
    int tapped = 0;
    // Replaces the tile's own click handler with a counter, so the tap proves the way from the
    // button to the item tile and opens nothing.
    popup->firstTile->itemScript->onClick = [&](Engine::GameObject*) { ++tapped; };
    auto* tap = popup->firstTile->itemScript->GetComponent<Engine::Button>();
    ASSERT_TRUE(tap);
    tap->onClick.Invoke();
    EXPECT_EQ(tapped, 1);

    // The claim only closes, once however often it is pressed.
    popup->OnClickClaim();
    // A second request to close while the first is under way. After Settle the popup is compared
    // by address only, since it may no longer exist.
    popup->Back();
    Settle();
    EXPECT_NE(manager->TopScreen(), popup);
}

// Show opens the calendar without a notice, from the day it is given. That leaves the video flag
// alone, whereas a day's notice clears it. The second half starts a notice whose day has no row.
TEST_F(DailyRewards, TheMenusCalendarStartsAtTheLastDayShownAndADayWithoutARowStaysSaved) {
    DailyRewardController::Show(8);
    Settle();
    ASSERT_TRUE(Popup());
    EXPECT_EQ(Popup()->TileCount(), 2) << "days 8 and 9";
    EXPECT_FALSE(Popup()->adButton->interactable()) << "the day's video was watched (fresh state)";
    // The first calendar has to be gone before the notice is tried, or the check that no popup is
    // open would find this one.
    Popup()->OnClickClaim();
    Settle();

    Engine::LogCapture log;
    DailyRewardNoticeNode::CreateDailyRewardNotice(42, "SoftCurrency:1", 1);
    std::shared_ptr<GameNoticeNode> notice = SavedDaily();
    notice->PopulateAndStart();
    Settle();
    // The notice stops being active although it stays saved: ending and removing are separate
    // steps, and only a notice that was shown goes through both.
    EXPECT_FALSE(notice->IsActive());
    EXPECT_FALSE(Popup());
    EXPECT_TRUE(SavedDaily()) << "kept for a calendar that has the day";
    EXPECT_TRUE(log.Contains("no day 42"));
}

// Two timings are checked: the shimmer that waits about a second, and a closing that reports its
// end only after the hide has played.
TEST_F(DailyRewards, TodayShimmersASecondInAndTheClosingEndsTheDayOnceItsHideHasPlayed) {
    DailyRewardNoticeNode::CreateDailyRewardNotice(5, "SoftCurrency:105", 105);
    SavedDaily()->PopulateAndStart();
    Settle();
    DailyRewardController* popup = Popup();
    ASSERT_TRUE(popup && popup->firstTile && popup->firstTile->CollectTween);
    EXPECT_EQ(popup->firstTile->CollectTween->timesPlayed, 0) << "not at once";
    // The shimmer has played nothing after Settle and once 1.2 seconds later, so its delay falls
    // between the two checks.
    world.StepSeconds(1.2f);
    EXPECT_EQ(popup->firstTile->CollectTween->timesPlayed, 1);
    // Starts at 1 because child 0 is today's tile, the one that does shimmer.
    for (int i = 1; i < popup->TileCount(); ++i) {
        auto* other = popup->mTileNodeRoot->transform()
                          ->GetChild(i)
                          ->gameObject()
                          ->GetComponent<DailyRewardTileScript>();
        EXPECT_EQ(other->CollectTween->timesPlayed, 0) << "only today's tile, not day " << i;
    }

    int completions = 0;
    // Counts how often the popup reports that it is done. One is right however many times closing
    // is asked for.
    popup->mCallback = [&] { ++completions; };
    // A hide of a quarter second, as a frame or the screen's own outro plays it.
    popup->OutroTween.Reset(
        ScreenLayout::Fade(popup->mTileNodeRoot.Get(), popup->transform(), "Hide", false, 0.25f, false));
    popup->OnClickClaim();
    popup->Back(); // pressed again while the hide plays
    EXPECT_TRUE(popup->mActive) << "active until the hide has played";
    EXPECT_EQ(completions, 0);
    // The hide lasts 0.25 seconds. After 0.1 it is still playing and the popup is active; 0.3 more
    // brings it to 0.4, past the end, and the callback has run.
    world.StepSeconds(0.1f);
    EXPECT_TRUE(popup->mActive);
    world.StepSeconds(0.3f);
    Settle();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Popup());
}

// Opened from the menus, the calendar has no new video to offer. The tap on its button must answer
// with a sound and not be ignored silently.
TEST_F(DailyRewards, TheMenusCalendarKeepsAWayOutAndARefusedVideoTapSoundsTheError) {
    DailyRewardController::Show(8);
    Settle();
    DailyRewardController* popup = Popup();
    ASSERT_TRUE(popup);
    // The popup has no frame to close it by: its claim button stays as the way out.
    ASSERT_FALSE(popup->popupFrame);
    EXPECT_TRUE(popup->claimCloseButton->gameObject()->activeSelf());
    // Drops the sounds heard while the popup opened, so the list compared below holds the clip of
    // the tap alone.
    OrvCore::OrvSoundPlayer::ResetCounts();
    popup->OnClickWatchAd(); // the day's video was watched (fresh state)
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              std::vector<std::string>{OrvCore::OrvSoundPlayer::kErrorClip});
}

// The loader creates the popup on the first request and hands back the same one afterwards, as a
// child of its own transform.
TEST_F(DailyRewards, TheLoaderMakesThePopupOnceUnderItselfAndForgetsItWhenDestroyed) {
    auto* loader =
        Engine::GameObject::Create("Loader", root->transform())->AddComponent<DailyRewardControllerLoader>();
    DailyRewardController* popup = loader->GetController();
    ASSERT_TRUE(popup);
    EXPECT_EQ(loader->GetController(), popup) << "made once";
    EXPECT_EQ(popup->transform()->parent(), loader->transform());
    loader->DestroyController();
    EXPECT_FALSE(loader->theController);
    // The loader forgets its popup at once, but a destroyed object leaves the hierarchy only when
    // a frame runs. Without this frame the child could still be counted.
    Frames(1);
    EXPECT_EQ(loader->transform()->childCount(), 0);
}

// Uses 30 days, because ten would fill only three rows and the whole calendar would reach into the
// view.
TEST_F(DailyRewards, DaysScrolledOutOfTheListDrawNothingUntilTheyComeBack) {
    std::string rows = "[";
    for (int day = 0; day < 30; ++day) {
        rows += std::string(day ? "," : "") + R"({"ID": ")" + std::to_string(day) +
                R"(", "Reward1": "SoftCurrency:5"})";
    }
    Reload(DailyRewardDataManager::Instance(), rows + "]");
    DailyRewardController::Show(0);
    Settle();
    DailyRewardController* popup = Popup();
    ASSERT_TRUE(popup && popup->scrollRect);
    ASSERT_EQ(popup->TileCount(), 30);
    Frames(2);
    // Four days a row, 270 high with 12 between: in the 820-high view rows 1 to 3 (days 1-12)
    // reach in, row 4 (days 13-16) starts 846 below the top and the rest lie further down.
    auto content = [&](int index) {
        // Asks whether the tile's content is switched on, not the tile itself. A tile without the
        // hiding component counts as drawn, so the false answers below are the ones that prove the
        // hiding.
        auto* hide = popup->mTileNodeRoot->transform()
                         ->GetChild(index)
                         ->gameObject()
                         ->GetComponent<ScrollerTileAutoHide>();
        return hide && hide->autoHideRoot ? hide->autoHideRoot->activeSelf() : true;
    };
    EXPECT_TRUE(content(0));
    // Index 11 is day 12, the last of row 3. That row starts 2 x 282 = 564 below the top, inside
    // the 820-high view.
    EXPECT_TRUE(content(11)) << "the third row reaches into the view";
    EXPECT_FALSE(content(12)) << "the fourth row lies below it";
    EXPECT_FALSE(content(29));

    // Zero is the bottom of the list and one the top. Thirty days make 8 rows, 2244 high with
    // their gaps, so the view now starts far below the first row's 270.
    popup->scrollRect->SetVerticalNormalizedPosition(0);
    Frames(2);
    EXPECT_FALSE(content(0)) << "scrolled to the end, the first row is out of view";
    EXPECT_TRUE(content(29));
    EXPECT_EQ(DayText(popup->firstTile.Get()), "1") << "a hidden tile keeps what it shows";
}

// One message with two rewards makes two notices of the same day. The first may clear the daily
// counters, the second must not clear them again.
TEST_F(DailyRewards, ANewDaysResetsRunOnceHoweverOftenItsNoticeComesUp) {
    // Both achievements are daily, but they act differently here: the win counter is emptied by a
    // new day, while the login counter goes up to one because of it.
    Reload(GameAchievementDataDataManager::Instance(), R"([
        {"ID": "DailyWin", "ConditionCount": "2", "Condition": "Daily_Win_PVE", "ResetType": "Daily"},
        {"ID": "Login", "ConditionCount": "1", "Condition": "Login", "ResetType": "Daily"}])");
    auto* notices = Engine::GameObject::Create("Notices", root->transform())->AddComponent<GameNoticeManager>();
    OrvCore::InstallServerHooks();
    bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
    // The inner list holds the day first and then one text for each reward, so day 5 with two
    // rewards saves two notices.
    Dispatch(R"([[3080,0,[5,"SoftCurrency:100","HardCurrency:5"]]])");
    ASSERT_EQ(Player().Notices.size(), 2u) << "a notice per reward";
    int value = 0;
    for (int turn = 0; turn < 2; ++turn) {
        // Set again on each turn, so that there is something to clear. On turn 0 the notice
        // removes it and GetExperience answers false; on turn 1 it survives and the answer is
        // true.
        Player().SetExperience("Daily_Win_PVE", 1);
        notices->ProcessNotices();
        Settle();
        ASSERT_TRUE(Popup()) << "turn " << turn;
        EXPECT_EQ(Player().GetExperience("Daily_Win_PVE", value), turn == 1) << "cleared on the first only";
        EXPECT_TRUE(Player().GetExperience("Login", value));
        // If the second notice started the day again, the login would be counted again, so this
        // check matters most on turn 1.
        EXPECT_EQ(value, 1) << "the login counted once";
        Popup()->OnClickClaim();
        Settle();
    }
    // A saved notice of a day the calendar lacks is shown to nobody: it starts no day.
    Player().Notices.clear();
    Dispatch(R"([[3080,0,[42,"SoftCurrency:100"]]])");
    // The counter is put back before the pass, so finding it afterwards shows that a notice for
    // day 42, which has no row, reset nothing.
    Player().SetExperience("Daily_Win_PVE", 1);
    notices->ProcessNotices();
    Settle();
    EXPECT_FALSE(Popup());
    EXPECT_TRUE(Player().GetExperience("Daily_Win_PVE", value)) << "not cleared";
    EXPECT_EQ(Player().Notices.size(), 1u) << "kept";
}

// The order matters: day 42, which cannot be shown, is saved in front of day 3, which can.
TEST_F(DailyRewards, ANoticeOfADayWithoutARowHoldsBackNoNoticeSavedBehindIt) {
    auto* notices =
        Engine::GameObject::Create("Notices", root->transform())->AddComponent<GameNoticeManager>();
    OrvCore::InstallServerHooks();
    bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
    Dispatch(R"([[3080,0,[42,"SoftCurrency:100"]]])");
    Dispatch(R"([[3080,0,[3,"SoftCurrency:100"]]])");
    notices->ProcessNotices();
    Settle();
    ASSERT_TRUE(Popup()) << "day 3 opens behind the day the calendar lacks";
    EXPECT_EQ(DayText(Popup()->firstTile.Get()), "4");
    // Only the shown notice of day 3 has left the list. The one for day 42 remains as the single
    // entry, which makes the index 0 below valid.
    ASSERT_EQ(Player().Notices.size(), 1u);
    EXPECT_EQ(dynamic_cast<DailyRewardNoticeNode*>(Player().Notices[0].get())->DayCount(), 42) << "kept";
}

// A loading screen only delays a notice. Unlike a notice whose day has no row, it stays active
// while it waits, and it stays saved.
TEST_F(DailyRewards, ANoticeStartedUnderALoadingScreenStaysAndOpensItsCalendarAfterwards) {
    DailyRewardNoticeNode::CreateDailyRewardNotice(5, "SoftCurrency:105", 105);
    std::shared_ptr<GameNoticeNode> notice = SavedDaily();
    auto* loading = Engine::GameObject::Create("LoadingScreen", root->transform());
    loading->AddComponent<LoadingScreenController>();
    notice->PopulateAndStart();
    Settle();
    EXPECT_TRUE(notice->IsActive()) << "waits, not ended";
    EXPECT_FALSE(Popup());
    EXPECT_EQ(SavedDaily(), notice) << "the day's notice is not lost";

    // The notices' pass waits for the loading screen, then opens the day.
    auto* notices =
        Engine::GameObject::Create("Notices", root->transform())->AddComponent<GameNoticeManager>();
    notices->ProcessNotices();
    Settle();
    EXPECT_FALSE(Popup());
    // The destroyed screen disappears when a frame runs, hence the frames that follow.
    // ProcessNotices is not called again: the pass begun above was waiting and opens the day by
    // itself.
    Engine::Object::Destroy(loading);
    Frames(2);
    Settle();
    ASSERT_TRUE(Popup());
    EXPECT_EQ(DayText(Popup()->firstTile.Get()), "6");
    EXPECT_FALSE(SavedDaily());
    EXPECT_FALSE(notice->IsActive());
}

// Each reward of a day has its own notice, and each notice opens the same calendar. The player has
// to close the first before the second comes.
TEST_F(DailyRewards, ADayPayingTwoRewardsOpensItsCalendarTwice) {
    auto* notices = Engine::GameObject::Create("Notices", root->transform())->AddComponent<GameNoticeManager>();
    OrvCore::InstallServerHooks();
    bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
    Dispatch(R"([[3080,0,[5,"SoftCurrency:100","HardCurrency:5"]]])");
    ASSERT_EQ(Player().Notices.size(), 2u);
    for (int turn = 0; turn < 2; ++turn) {
        notices->ProcessNotices();
        Settle();
        DailyRewardController* popup = Popup();
        ASSERT_TRUE(popup) << "turn " << turn;
        EXPECT_EQ(DayText(popup->firstTile.Get()), "6");
        // One pass shows and removes one notice, so 1 is left after turn 0 and none after turn 1.
        EXPECT_EQ(Player().Notices.size(), std::size_t(1 - turn)) << "the shown one goes";
        popup->OnClickClaim();
        Settle();
        EXPECT_FALSE(Popup());
    }
    notices->ProcessNotices();
    Settle();
    EXPECT_FALSE(Popup()) << "nothing left to show";
}

// Runs a whole rewarded video with the scripted network, first a show that fails and then one that
// plays to its end. Frames are run after the raised events before their effect is checked.
TEST_F(DailyRewards, TheDaysVideoPlaysOnceAndRevealsItsReward) {
    Reload(OrvAdRewardsDataManager::Instance(), R"([{"Placement": "Daily", "Rewards": "HardCurrency:5"}])");
    auto* ads = Engine::GameObject::Create("Ads", root->transform());
    // One MainThread serves the whole process, so one is added only when none exists yet.
    if (!OrvCore::MainThread::HasInstance()) {
        ads->AddComponent<OrvCore::MainThread>();
    }
    auto* network = ads->AddComponent<ScriptedAds>();
    // This local name hides the fixture's screen manager within the test. Popup() is a member of
    // the fixture and still asks the screen manager.
    auto* manager = ads->AddComponent<QFAdsManager>();
    Settle();
    manager->Init();
    std::vector<std::string> lines;
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) { lines.push_back(line); });

    DailyRewardNoticeNode::CreateDailyRewardNotice(2, "SoftCurrency:102", 102);
    SavedDaily()->PopulateAndStart();
    Settle();
    DailyRewardController* popup = Popup();
    ASSERT_TRUE(popup);
    // The 5 comes from the advert row "HardCurrency:5", not from the notice's own 102 of
    // SoftCurrency.
    EXPECT_EQ(popup->watchAdText->text(), "x 5") << "the advert table's reward for the day";

    // A show that fails never finishes: the day's video stays to be watched.
    popup->OnClickWatchAd();
    network->RaiseOnRewardedVideoLoaded();
    Frames(2);
    ASSERT_EQ(network->shows, (std::vector<std::string>{"Daily"}));
    // The failure reports neither a finish nor a reward, so the day stays unwatched and the button
    // stays usable.
    network->RaiseOnRewardedVideoShowFailed("no fill");
    Frames(2);
    EXPECT_FALSE(Player().DailyRewardAdvertViewed);
    EXPECT_TRUE(popup->adButton->interactable());

    // Tapped twice before it ends (its video ready), one video is asked for and told as watched once.
    network->RaiseOnRewardedVideoLoaded();
    Frames(2);
    popup->OnClickWatchAd();
    popup->OnClickWatchAd();
    // Raises the load event again on top of the one above. Even with two taps and two loads, a
    // single show may be asked for.
    network->PlayRewarded();
    Frames(2);
    EXPECT_EQ(network->shows.size(), 2u) << "the failed one and this one";
    EXPECT_TRUE(Player().DailyRewardAdvertViewed);
    EXPECT_FALSE(popup->adButton->interactable());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "daily reward video watched"), 1);
    EXPECT_TRUE(popup->adRewardBackground->activeSelf());
    // Lets enough frames pass for the reveal to play out, since nothing is pressed to end it.
    Frames(150);
    EXPECT_EQ(popup->AdRewardTileCount(), 1);
    EXPECT_EQ(popup->adRewardHolder->transform()->GetChild(0)->gameObject()->name, "HardCurrency");
    EXPECT_FALSE(popup->adRewardBackground->activeSelf()) << "the reveal ends by itself";

    // Watched: later taps ask for nothing.
    const std::size_t shows = network->shows.size();
    popup->OnClickWatchAd();
    // A tap that had asked for a video could start it on this load event, so the unchanged count
    // shows that no request was left waiting.
    network->RaiseOnRewardedVideoLoaded();
    Frames(2);
    EXPECT_EQ(network->shows.size(), shows);
    // The subscriber writes into a local list, so it must be removed before that list goes out of
    // scope.
    Engine::Journey::lineLogged().Unsubscribe(token);
}

} // namespace
