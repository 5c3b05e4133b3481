// The rank-up popup and its saved notice: the rank table's rewards in their order, the notice kept
// as its rank alone, the popup for each rank gained shown one after another and each rank at most
// once, and the tutorial's client-side grant.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "engine/components/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "social/rankup/PlayerRankupController.h"
#include "session/player/GameNoticeNode.h"
#include "session/tiles/ItemTileScript.h"
#include "core/SceneFlowManager.h"
#include "social/GameNoticeManager.h"

namespace {

using namespace MenusTest;

// Each row covers one edge of reward parsing: row 1 has no rewards, row 3 mixes both key kinds and
// names an id no item has, row 4 leaves slots empty and gives a bare id, row 5 has an amount that
// is not a number. The tests rely on these exact amounts and on the table ending at rank 5.
const char* kRanks = R"([
  {"Level": "1"},
  {"Level": "2", "Unlocks": "Alliance"},
  {"Level": "3", "Reward1": "SoftCurrency:100", "Token2": "HardCurrency:5", "Reward2": "NoSuchItem:2",
   "Description": "!!BUTTON_LEVELUP"},
  {"Level": "4", "Token1": "SoftCurrency:7", "Reward4": "HardCurrency", "Token3": "SoftCurrency:3"},
  {"Level": "5", "Reward1": "HardCurrency:x", "Reward2": "SoftCurrency:1"}
])";

// Gives each test the table above, an empty player profile and a live notice manager. The popup,
// the profile and the manager are reached through statics and singletons as well as members, so
// whatever a test changes there has to be put back.
class RankUp : public MenusFixture {
protected:
    // The base set-up runs first because the player and the root object used below are inherited
    // from it.
    void SetUp() override {
        MenusFixture::SetUp();
        Reload(PlayerRankRewardsDataManager::Instance(), kRanks);
        player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        notices = Engine::GameObject::Create("Notices", root->transform())->AddComponent<GameNoticeManager>();
        // With this false, a gained rank keeps its notice but no popup comes up by itself, so
        // tests start with the first run done.
        TutorialController::sFTUEComplete = true;
        Frames(1);
    }
    void TearDown() override {
        // The flag is static and would carry over into the next test if it were not reset.
        TutorialController::sFTUEComplete.reset();
        MenusFixture::TearDown();
    }
    QFPlayerData& Profile() { return *player->SaveData.PlayerData; }
    // Null when no such popup is on the screen stack. Look it up again after one popup ends, since
    // the next rank has its own.
    PlayerRankupController* Popup() {
        return dynamic_cast<PlayerRankupController*>(manager->GetScreen(PlayerRankupController::PREFAB_NAME));
    }
    // A missing label gives a text no expectation matches, so the check fails readably instead of
    // dereferencing null.
    static std::string Text(const Engine::Ref<Engine::TextLabel>& label) {
        return label ? label->text() : std::string("<none>");
    }
    std::vector<std::string> RankUpLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : journey) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (line.rfind("rank up ", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    GameNoticeManager* notices = nullptr;
};

// Slot order beats the order of keys in the row: row 3 writes Token2 before Reward2, yet the
// result is Reward1, Reward2, Token2.
TEST_F(RankUp, ARowsRewardsComeRewardThenTokenPerSlotAndBadPiecesAreLeftOutAlone) {
    auto& table = PlayerRankRewardsDataManager::Instance();
    struct Case {
        int rank;
        const char* csv;
        CurrencyAmountMap rewards;
    };
    // The CSV keeps the raw pieces in order, while the map holds parsed sums. In row 5
    // "HardCurrency:x" stays in the CSV but is dropped from the map, and the SoftCurrency after it
    // still counts. An unknown id passes through both, as parsing does not look items up.
    for (const Case& c : std::vector<Case>{
             {3, "SoftCurrency:100,NoSuchItem:2,HardCurrency:5",
              {{"SoftCurrency", 100}, {"NoSuchItem", 2}, {"HardCurrency", 5}}},
             // token 1, token 3 and reward 4 (a bare id counts one); one id twice is summed
             {4, "SoftCurrency:7,SoftCurrency:3,HardCurrency", {{"SoftCurrency", 10}, {"HardCurrency", 1}}},
             {5, "HardCurrency:x,SoftCurrency:1", {{"SoftCurrency", 1}}},
             {1, "", {}},
         }) {
        SCOPED_TRACE(c.rank);
        PlayerRankRewardsData* row = table.GetRewardData(c.rank);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->rewardsCSV(), c.csv);
        EXPECT_EQ(row->GetRewards(), c.rewards);
    }
    EXPECT_EQ(table.GetRewardData(9), nullptr);
    // Ranks 3, 4 and 5 all name HardCurrency; the lowest is the answer, and -1 means no rank gives
    // it.
    EXPECT_EQ(table.GetLevelWithReward("HardCurrency"), 3);
    EXPECT_EQ(table.GetLevelWithReward("Gems"), -1);
    EXPECT_EQ(table.GetModeUnlockedLevel(MenuType::Alliance), 2);
    table.Unload();
    EXPECT_EQ(table.GetRewardData(3), nullptr) << "no row while the table is not loaded";
}

// A whole number written as 7.0 counts as 7. A missing rank, a string or 4294967296, which does
// not fit a 32-bit int, reads as 0.
TEST_F(RankUp, TheSavedNoticesRankIsReadAsAnIntegerAndTheNoticeIsWrittenBackAsRead) {
    struct Case {
        const char* saved;
        int rank;
    };
    for (const Case& c : std::vector<Case>{{R"({"ID":"7","RankupReward_Level":7,"Extra":"x"})", 7},
                                           {R"({"ID":"7"})", 0},
                                           {R"({"ID":"7","RankupReward_Level":"7"})", 0},
                                           {R"({"ID":"7","RankupReward_Level":7.0})", 7},
                                           {R"({"ID":"7","RankupReward_Level":4294967296})", 0}}) {
        SCOPED_TRACE(c.saved);
        auto node = GameNoticeNode::Create("RankupRewardNoticeNode");
        ASSERT_NE(node, nullptr);
        node->ID = "7"; // the player section reads the ID itself
        node->Deserialize(Engine::Json::Parse(c.saved).as_object());
        // The class is chosen from the type name given to Create, so the cast proves the right one
        // was made.
        auto* rankUp = dynamic_cast<RankupRewardNoticeNode*>(node.get());
        ASSERT_NE(rankUp, nullptr);
        EXPECT_EQ(rankUp->Level(), c.rank);
        Engine::Json::Object written;
        node->SaveToDict(written);
        Engine::Json::Object read = Engine::Json::Parse(c.saved).as_object();
        // Writing adds the type name to what was read. Unknown members such as "Extra" survive,
        // and an unusable rank is written back as it stood, the string "7" rather than 0.
        read["Type"] = "RankupRewardNoticeNode";
        // The loop below finds lost or changed members; only the size check finds added ones.
        EXPECT_EQ(written.size(), read.size());
        for (const auto& member : read) {
            EXPECT_EQ(written.at(member.key()), member.value()) << member.key();
        }
    }
}

TEST_F(RankUp, EachRankGainedShowsItsPopupInTurnAndBackLeavesTheNotice) {
    // Ranks up to 2 count as presented, so both 3 and 4 are still due.
    Profile().HighestRankUpShown = 2;
    RankupRewardNoticeNode::CreateRankupRewardNotice(3);
    RankupRewardNoticeNode::CreateRankupRewardNotice(4);
    ASSERT_EQ(Profile().Notices.size(), 2u);

    ASSERT_NE(notices->ShowNoticeIfSameType("RankupRewardNoticeNode"), nullptr);
    Settle();
    PlayerRankupController* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Profile().HighestRankUpShown, 3) << "recorded before the popup shows";
    EXPECT_EQ(Text(popup->mRankText_Old), "2");
    EXPECT_EQ(Text(popup->mDescriptionText), OrvCore::OrvLocalization::Get("!!BUTTON_LEVELUP"));
    ASSERT_EQ(popup->rewardTiles.size(), 3u) << "an id that names no item still gets its tile";
    std::vector<std::string> labels;
    for (const auto& tile : popup->rewardTiles) {
        auto* label = tile->transform()->Find("label")->GetComponent<Engine::TextLabel>();
        labels.push_back(label->text());
        EXPECT_NE(tile->transform()->Find("item")->GetComponentInChildren<ItemTileScript>(true), nullptr);
    }
    // Tiles follow the reward order, so index 1 is NoSuchItem.
    EXPECT_EQ(labels[1], "") << "an unknown item has no name";
    ASSERT_EQ(popup->rewardEffects.size(), 2u) << "soft and hard currency sparkle";
    EXPECT_FALSE(popup->rewardEffects[0]->isPlaying()) << "the sparkles wait for the new rank";

    Frames(1);
    // The extra tenth carries the clock past the delay, when the old rank gives way to the new and
    // the effects start.
    world.StepSeconds(PlayerRankupController::kRankUpdateDelay + 0.1f);
    EXPECT_EQ(Text(popup->mRankText), "3");
    for (const auto& effect : popup->rewardEffects) {
        EXPECT_TRUE(effect->isPlaying());
    }

    popup->Back();
    Settle();
    Frames(2);
    Settle();
    PlayerRankupController* next = Popup();
    ASSERT_NE(next, nullptr) << "the popup's end shows the next rank-up";
    EXPECT_EQ(next->nLevel, 4);
    // The exact list proves order and that neither rank was shown twice.
    EXPECT_EQ(RankUpLines(), (std::vector<std::string>{"rank up 2->3", "rank up 3->4"}));
    EXPECT_TRUE(Profile().Notices.empty());
    EXPECT_EQ(Profile().HighestRankUpShown, 4);
}

// A rank crossed with its presentation asked for comes up a second later once the screen stack is
// idle (not during the first run in the front end); its notice stays saved while the popup is up,
// so a run closed then shows it again, and goes with the reward. Two ranks at once show one after
// the other, never two popups stacked.
TEST_F(RankUp, ARankUpAskedToShowComesUpASecondLaterAndStaysSavedUntilItsReward) {
    using Scene = OrvCore::SceneFlowManager::Scene;
    struct Case {
        const char* name;
        bool immediate;
        Scene scene;
        bool ftueDone;
        bool shown;
    };
    // The first case is the baseline and each of the others changes one condition.
    for (const Case& c : std::vector<Case>{{"asked, in the front end", true, Scene::FrontEnd, true, true},
                                           {"not asked", false, Scene::FrontEnd, true, false},
                                           {"asked, outside the front end", true, Scene::Battle, true, true},
                                           {"asked, first run not done", true, Scene::FrontEnd, false, false}}) {
        SCOPED_TRACE(c.name);
        OrvCore::SceneFlowManager::Instance()->mCurrentScene = c.scene;
        TutorialController::sFTUEComplete = c.ftueDone;
        Profile().Notices.clear();
        // Cases share one profile. Left at 3 by the first case, this would make the later rank 3
        // count as already presented.
        Profile().HighestRankUpShown = 2;
        // True in all four cases: the result tells that a rank was gained, not that a popup will
        // show.
        EXPECT_TRUE(Profile().CheckForLevelUp(2, 3, c.immediate));
        Settle();
        // 0.8 and then 0.3 seconds fall on either side of the one-second wait. The manager's flag
        // is already set during the wait, before any popup exists.
        world.StepSeconds(0.8f);
        EXPECT_EQ(Popup(), nullptr) << "not before a second has passed";
        EXPECT_EQ(notices->mShowingNotification, c.shown);
        world.StepSeconds(0.3f);
        Settle();
        EXPECT_EQ(Popup() != nullptr, c.shown);
        ASSERT_EQ(Profile().Notices.size(), 1u) << "saved while its popup is up, or waiting for the home";
        if (Popup()) {
            EXPECT_EQ(Popup()->nLevel, 3);
            PlayerRankupController::Close();
            Settle();
            Frames(2);
            EXPECT_TRUE(Profile().Notices.empty()) << "the reward taken removes it";
            EXPECT_FALSE(notices->mShowingNotification);
        }
    }
    OrvCore::SceneFlowManager::Instance()->mCurrentScene = Scene::FrontEnd;
    TutorialController::sFTUEComplete = true;
    Profile().Notices.clear();
    Profile().HighestRankUpShown = 2;
    // Going from 2 to 4 gains two ranks at once, 3 and 4.
    EXPECT_TRUE(Profile().CheckForLevelUp(2, 4, true));
    world.StepSeconds(1.1f);
    Settle();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->nLevel, 3);
    int popups = 0;
    // Popup() returns a single screen, so the whole stack is walked to find a second one.
    for (int i = 0; i < manager->ScreenCount(); ++i) {
        popups += dynamic_cast<PlayerRankupController*>(manager->GetScreen(i)) != nullptr;
    }
    EXPECT_EQ(popups, 1) << "one popup at a time";
    Popup()->Back();
    Settle();
    Frames(2);
    Settle();
    ASSERT_NE(Popup(), nullptr) << "the second rank follows the first";
    EXPECT_EQ(Popup()->nLevel, 4);
    // The scene manager is a singleton that TearDown does not reset.
    OrvCore::SceneFlowManager::Instance()->mCurrentScene = Scene::None;
}

TEST_F(RankUp, ARankPresentedBeforeShowsNothingAndItsNoticeLeaves) {
    Profile().HighestRankUpShown = 5;
    RankupRewardNoticeNode::CreateRankupRewardNotice(5);
    // This shared pointer keeps the notice alive after the profile drops it, so its state can
    // still be asked below.
    auto notice = std::dynamic_pointer_cast<RankupRewardNoticeNode>(Profile().Notices.front());
    ASSERT_NE(notice, nullptr);
    notice->PopulateAndStart();
    Settle();
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(notice->IsActive()) << "whoever waits on it goes on";
    EXPECT_TRUE(Profile().Notices.empty());

    // The tutorial's form: a higher rank is recorded and shown, with no notice to leave.
    PlayerRankupController::Show(6, "");
    // Checked before settling: the rank is recorded by the call itself, which is why the second
    // Show(6) further down does nothing.
    EXPECT_EQ(Profile().HighestRankUpShown, 6);
    Settle();
    PlayerRankupController* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Text(popup->mRankText_Old), "5");
    EXPECT_TRUE(popup->rewardTiles.empty()) << "a rank without a row shows no rewards";
    PlayerRankupController::Close();
    Settle();
    EXPECT_EQ(Popup(), nullptr);
    PlayerRankupController::Show(6, "");
    Settle();
    EXPECT_EQ(Popup(), nullptr) << "each rank once";
}

TEST_F(RankUp, TheTutorialGrantAddsTheRowsRewardsAndSkipsUnknownIds) {
    QFResourceData& resources = player->SaveData.ResourceData;
    // Amounts are compared with the starting balance, so the test does not depend on what the
    // player begins with. NoSuchItem sits between the two currencies and must not stop the second.
    const int soft = resources.GetCurrencyAmount("SoftCurrency");
    const int hard = resources.GetCurrencyAmount("HardCurrency");
    PlayerRankupController::AddRewardForFTUE(3);
    EXPECT_EQ(resources.GetCurrencyAmount("SoftCurrency"), soft + 100);
    EXPECT_EQ(resources.GetCurrencyAmount("HardCurrency"), hard + 5);
    PlayerRankupController::AddRewardForFTUE(42); // no row: nothing
    EXPECT_EQ(resources.GetCurrencyAmount("SoftCurrency"), soft + 100);
}

} // namespace

TEST_F(RankUp, TheLoaderKeepsOnePopupUnderItselfUntilItDestroysIt) {
    auto* loader = Engine::GameObject::Create("RankupLoader", root->transform())
                       ->AddComponent<PlayerRankupControllerLoader>();
    PlayerRankupController* made = loader->GetController();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform()->parent(), loader->transform());
    // A repeated call hands back the popup already held, and the child count shows no second one
    // was built.
    EXPECT_EQ(loader->GetController(), made);
    EXPECT_EQ(loader->transform()->childCount(), 1);
    loader->DestroyController();
    // The destroyed object leaves its parent only once a frame has run.
    Frames(1);
    EXPECT_FALSE(loader->theController);
    EXPECT_EQ(loader->transform()->childCount(), 0);
    // A path that names no template gives no popup.
    loader->prefabName = "UI/FrontEnd/no_such_popup";
    // The path matters only while no popup is held, so this check has to follow the destroy.
    EXPECT_EQ(loader->GetController(), nullptr);
}
