// What a step's target text resolves to: the query cut out of its brackets, the object path before
// a comma and its low-end variant, the keywords of the screens (here the missions screen) with the
// screen open, closed and its tile inactive, and the keywords that name nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/missions/MissionMainController.h"
#include "events/missions/MissionTileController.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBELeaderboardDataManager.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBEPointMethodDataManager.h"
#include "events/rbe/RBEPointMethodGroupDataBonusManager.h"
#include "events/rbe/RBESegmentDataManager.h"
#include "events/rewards/DailyRewardDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "home/MenusFixture.h"
#include "roster/RosterHubController.h"
#include "roster/RosterLayouts.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/input/InputLock.h"
#include "ui/screens/UITabManager.h"

namespace {

TEST(TutorialTargetsTest, AQueryIsCutOutOfItsBracketsAndLowerCased) {
    const struct {
        const char* text;
        std::optional<std::string> query;
    } cases[] = {
        {"<find_claimable_gacha>", "find_claimable_gacha"},
        {"<FIND_CLAIMABLE_GACHA>", "find_claimable_gacha"},
        {"<find_level_upgradable_characters(5)>", "find_level_upgradable_characters"},
        {"  <find_active_characters> tail", "find_active_characters"},
        // A '(' with no ')' after it stays in the query.
        {"<find_(>", "find_("},
        {"<>", ""},
        {"<", std::nullopt},
        {"find_claimable_gacha>", std::nullopt},
        {"><find", std::nullopt},
        {"Canvas/Root/Button", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TutorialController::ParseTargetQuery(c.text), c.query) << c.text;
    }
}

// Looks targets up in a small object tree with no screen open. Under Canvas there are two
// branches: Root/Button, reached by its plain path, and low_List/low_Tile(Clone), which has no
// counterpart without the prefix. A test varies the target text, and TargetsOf carries it through
// the step table to GetTargetObject.
class TutorialTargetsPaths : public ::testing::Test {
protected:
    void SetUp() override {
        TutorialController::ResetForTests();
        canvas = Engine::GameObject::Create("Canvas");
        Engine::GameObject* rootObject = Engine::GameObject::Create("Root", canvas->transform());
        button = Engine::GameObject::Create("Button", rootObject->transform());
        Engine::GameObject* list = Engine::GameObject::Create("low_List", canvas->transform());
        // Both levels carry the low_ prefix, so Canvas/List/Tile(Clone) matches nothing as written
        // and is found only when the prefix is tried on the parent as well as on the tile.
        lowTile = Engine::GameObject::Create("low_Tile(Clone)", list->transform());
    }
    // The step table is a singleton and keeps its rows from one test to the next, so the last row
    // written by TargetsOf is emptied here.
    void TearDown() override {
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), "[]");
    }
    // Makes the step table hold one finger step, T1, with the given text, and resolves that step.
    // The Json writer builds the row, so the text needs no escaping by hand. A row that failed to
    // load would also give an empty list, so the checks for an empty result lean on those in the
    // same test that do find an object.
    std::vector<Engine::GameObject*> TargetsOf(const std::string& targetText) {
        Engine::Json::Array rows;
        Engine::Json::Object row;
        row["State"] = "T1";
        row["Block"] = "T";
        row["PopupType"] = "Finger";
        row["TargetObjectName"] = targetText;
        rows.push_back(row);
        TableRows::Reload(TutorialDataManager::Instance(), Engine::Json::Write(Engine::Json::Value(rows)));
        const TutorialState* state = TutorialDataManager::Instance().GetData("T1", true);
        return state ? TutorialController::GetTargetObject(*state, false) : std::vector<Engine::GameObject*>{};
    }
    Engine::Testing::World world;
    Engine::GameObject* canvas = nullptr;
    Engine::GameObject* button = nullptr;
    Engine::GameObject* lowTile = nullptr;
};

TEST_F(TutorialTargetsPaths, PathsQueriesAndKeywordsThatNameNoScreen) {
    using Objects = std::vector<Engine::GameObject*>;
    EXPECT_EQ(TargetsOf("Canvas/Root/Button,extra"), Objects{button});
    EXPECT_EQ(TargetsOf("Canvas/List/Tile(Clone)"), Objects{lowTile}) << "the low-end variant";
    // A keyword that is none of the screens' is looked up as a path.
    EXPECT_EQ(TargetsOf("Somewhere:Canvas/Root/Button"), Objects{button});
    EXPECT_EQ(TutorialController::FindTargetObj("Canvas/Root/Button"), Objects{button});
    // A query of no known name, and one whose screen is closed, end at the lookup by name.
    EXPECT_TRUE(TutorialController::FindTargetObj("<find_nothing>").empty());
    EXPECT_TRUE(TutorialController::FindTargetObj("<find_claimable_gacha>").empty());
    EXPECT_TRUE(TargetsOf("<find_level_upgradable_characters(5)>").empty());
    // These follow the edge cases of ParseTargetQuery: no query, an empty query and the query
    // "find_(". None of them may end up naming an object.
    for (const char* text : {"<", "<>", "<find_(>"}) {
        EXPECT_TRUE(TargetsOf(text).empty()) << text;
    }
    button->SetActive(false);
    EXPECT_TRUE(TargetsOf("Canvas/Root/Button").empty()) << "an inactive object is no target";
    // The button must be active again before the keyword list below. Several of those texts end in
    // Canvas/Root/Button, and with the button inactive they would come back empty whatever the
    // keyword did.
    button->SetActive(true);

    // Keywords whose screen is not open, and the ones that name nothing any more.
    for (const char* text :
         {"Mission:Win_PVE", "MissionGo:Win_PVE", "MissionClaim:Win_PVE", "TrainingMissionShowMe:E", "Circuit:B1",
          "Tour:B1", "RecipeTile:R", "Gacha:G", "Wrestler:Character_1", "CharacterEnhanceReady:3",
          "Trainer:SSGroup_1,SSGroup_2", "Trainer:SSGroup_1", "InjuredSS:x", "TrainerSlot:Canvas/Root/Button",
          "TrainerSlotSet:Canvas/Root/Button", "Opponent:Canvas/Root/Button", "Prematch:Canvas/Root/Button",
          "PlayerWrestler:Canvas/Root/Button", "OpponentWrestler:Canvas/Root/Button"}) {
        // In a text such as "Opponent:Canvas/Root/Button" the part after the colon names a live
        // object, so an empty result shows that a known keyword keeps it from being used as a
        // path. "Somewhere:Canvas/Root/Button" above differs only in its keyword and does find the
        // button.
        EXPECT_TRUE(TargetsOf(text).empty()) << text;
    }
    Engine::LogCapture capture;
    EXPECT_TRUE(TargetsOf("PlayerTeam:Canvas/Root/Button").empty());
    EXPECT_TRUE(TargetsOf("Quest:Canvas/Root/Button").empty());
    EXPECT_TRUE(capture.Contains("Tutorial target 'PlayerTeam' not supported"));
    EXPECT_TRUE(capture.Contains("VRN : MapCylinderController is removed. Need to Refactor"));
}

// No tutorial block is started here, so the helpers are checked in the idle state: a null object
// gives null or false, and a plain click is let through.
TEST_F(TutorialTargetsPaths, TheTargetTextOfAKeyword) {
    // Called only to load row T1; the returned targets are not needed.
    TargetsOf("MissionClaim:Win_PVE");
    const TutorialState* state = TutorialDataManager::Instance().GetData("T1", true);
    ASSERT_TRUE(state);
    EXPECT_EQ(TutorialController::GetTargetNameByKeyworkd(*state, "MissionClaim"), "Win_PVE");
    // The keyword has to match whole: "Mission" is the beginning of "MissionClaim", yet it gets an
    // empty string.
    EXPECT_EQ(TutorialController::GetTargetNameByKeyworkd(*state, "Mission"), "");
    EXPECT_EQ(TutorialController::GetAbilityPopupTutorialTargetObject(nullptr), nullptr);
    EXPECT_EQ(TutorialController::GetAbilityPopupTutorialTargetObject(canvas), nullptr) << "no button in it";
    EXPECT_FALSE(TutorialController::IsAbilityCharged(nullptr));
    EXPECT_FALSE(TutorialController::IsOpponentPinned(nullptr));
    EXPECT_TRUE(TutorialController::IsRestrictingOnPointerClick(true, canvas)) << "a drag is refused without a tutorial";
    EXPECT_FALSE(TutorialController::IsRestrictingOnPointerClick(false, canvas));
}

// The missions screen with a daily mission whose rung waits to be claimed and an achievement under
// way, both counted by winning.
class TutorialMissionTargets : public MenusTest::MenusFixture {
protected:
    // The tables form a chain: an event names the point group G, G names the point type Win, and
    // Win completes on Win_PVE, so the tiles of both events answer to the same condition. Their
    // milestones differ. Daily has score 1 against a milestone at 1 point and is listed as
    // claimable, while Trophy has score 1 against a milestone at 3 points and is not.
    void SetUp() override {
        MenusTest::MenusFixture::SetUp();
        RBEManager::Reset();
        InputLock::ForceUnlock();
        Reload(RBEPointMethodDataManager::Instance(), R"([
            {"PointType": "Win", "PointTypeDescription": "Win a race", "CompletionCondition": "Win_PVE", "Score": "1"}])");
        Reload(RBEPointMethodGroupDataManager::Instance(), R"([{"PointMethodGroup": "G", "PointType": "Win"}])");
        Reload(RBEPointMethodGroupDataBonusManager::Instance(), "[]");
        Reload(RBEMilestoneDataManager::Instance(), R"([
            {"RBEMilestoneID": "One", "ID": "1", "MilestonePoints": 1, "MilestoneRewards": "SoftCurrency:50"},
            {"RBEMilestoneID": "Three", "ID": "11", "MilestonePoints": 3, "MilestoneRewards": "SoftCurrency:20"}])");
        Reload(RBELeaderboardDataManager::Instance(), "[]");
        Reload(RBESegmentDataManager::Instance(), R"([
            {"SegmentGroup": "SOne", "SegmentsID": "S1", "Milestone": "One"},
            {"SegmentGroup": "SThree", "SegmentsID": "S1", "Milestone": "Three"}])");
        Reload(DailyRewardDataManager::Instance(), R"([{"ID": "0", "Reward1": "SoftCurrency:100"}])");
        const char* events = R"([
            {"EventID": "Daily", "EventType": "Mission", "PointMethodGroup": "G", "RBESegmentGroup": "SOne"},
            {"EventID": "Trophy", "EventType": "Achievement", "PointMethodGroup": "G", "RBESegmentGroup": "SThree"}])";
        // One text feeds both the event table and the manager, which keeps the event ids on the
        // two sides equal.
        Reload(RBEEventDataManager::Instance(), events);
        RBEManager::Instance().ParseRBEEvents(Engine::Json::Parse(events).as_array());
        RBEManager::Instance().ParseRBEProgress(Engine::Json::Parse(R"([
            {"eventID": "Daily", "segment": "S1", "score": 1, "claimable_milestones": [1]},
            {"eventID": "Trophy", "segment": "S1", "score": 1}])")
                                                    .as_array(),
                                                false);
        TutorialController::ResetForTests();
    }
    void TearDown() override {
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), "[]");
        InputLock::ForceUnlock();
        RBEManager::Reset();
        RBEEventDataManager::Instance().Unload();
        DailyRewardDataManager::Instance().Unload();
        MenusTest::MenusFixture::TearDown();
    }
    // Loads a single finger step, M1, and resolves it. The text is pasted into the JSON as it is,
    // so it must not contain a double quote or a backslash.
    static std::vector<Engine::GameObject*> Targets(const char* text) {
        TableRows::Reload(TutorialDataManager::Instance(),
                          std::string(R"([{"State": "M1", "Block": "M", "PopupType": "Finger", "TargetObjectName": ")") +
                              text + "\"}]");
        const TutorialState* state = TutorialDataManager::Instance().GetData("M1", true);
        return state ? TutorialController::GetTargetObject(*state, false) : std::vector<Engine::GameObject*>{};
    }
};

TEST_F(TutorialMissionTargets, MissionKeywordsFindTheTileAndItsActiveButtons) {
    EXPECT_TRUE(Targets("Mission:Win_PVE").empty()) << "the screen is closed";
    EXPECT_EQ(TutorialController::GetMissionTile("Win_PVE"), nullptr);
    // Raises the count first; otherwise the zero expected after the push would also hold if
    // opening the screen left the counter alone.
    TutorialModuleController::IncrementBattleCountForMissionTutorialTrigger();
    Push(MissionMainController::PREFAB_NAME);
    EXPECT_EQ(TutorialModuleController::battleCountWithoutMissionMenu, 0) << "opening the screen starts the count over";
    auto* screen = dynamic_cast<MissionMainController*>(manager->TopScreen());
    ASSERT_TRUE(screen);
    MissionTileController* tile = TutorialController::GetMissionTile("Win_PVE");
    ASSERT_TRUE(tile);
    using Objects = std::vector<Engine::GameObject*>;
    // The comma rule holds for keywords too: " extra" is cut off and the condition looked for is
    // Win_PVE.
    EXPECT_EQ(Targets("Mission:Win_PVE, extra"), Objects{tile->gameObject()});
    ASSERT_TRUE(tile->GetClaimButton());
    EXPECT_EQ(Targets("MissionClaim:Win_PVE"), Objects{tile->GetClaimButton()}) << "the daily rung waits";
    EXPECT_TRUE(Targets("MissionGo:Win_PVE").empty()) << "its go button is not shown";
    EXPECT_TRUE(Targets("MissionClaim:Lose_PVE").empty()) << "a condition no tile has";

    // Only the tile is switched off, not its claim button by itself. The button stops being a
    // target all the same, so it counts only while its tile is active.
    tile->gameObject()->SetActive(false);
    EXPECT_TRUE(Targets("Mission:Win_PVE").empty()) << "an inactive tile";
    EXPECT_TRUE(Targets("MissionClaim:Win_PVE").empty());
    tile->gameObject()->SetActive(true);

    // The achievements tab: its tile's rung is not reached, so its claim is no target.
    screen->OnClickTab_Achievements();
    world.StepSeconds(0.5f); // the missions' list fades out before the achievements' comes
    // Looked up afresh after the switch, since the tile found before belongs to the missions'
    // list. The condition is the same, but this tile shows Trophy, with 1 of its 3 points.
    MissionTileController* shown = TutorialController::GetMissionTile("Win_PVE");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(Targets("MissionClaim:Win_PVE").empty());

    // A tile the list has put aside keeps the cell it showed last: the shown tile is the one named,
    // even when the hidden one comes first.
    Engine::GameObject* pooled = Engine::GameObject::Create("Pooled", screen->transform());
    pooled->transform()->SetSiblingIndex(0);
    // Filled with the daily mission, the pooled tile has the condition Win_PVE as well. A lookup
    // that compared conditions without asking whether the tile is shown would return this one.
    pooled->AddComponent<MissionTileController>()->Populate(screen->Missions.front());
    pooled->SetActive(false);
    EXPECT_EQ(TutorialController::GetMissionTile("Win_PVE"), shown);
}

// The name in the call may be that of the screen on top or the page prefab of the tab that is on.
// The test goes through the states in turn: a screen whose tabs have no page, a tab with a page
// that is not on yet, and the same tab turned on.
TEST_F(TutorialMissionTargets, AFrontEndMenuStepKnowsTheScreenOnTopAndItsTabThatIsOn) {
    // Loads a step, C1, whose start condition is the given call, and asks ShouldStart. A step that
    // failed to load also gives false, so it is the true results in this test that show the row is
    // read.
    const auto holds = [](const std::string& call) {
        TableRows::Reload(TutorialDataManager::Instance(),
                          R"([{"State": "C1", "Block": "C", "PopupType": "Stay", "ShouldStartFunctionCall": ")" +
                              call + "\"}]");
        const TutorialState* state = TutorialDataManager::Instance().GetData("C1", true);
        return state && TutorialController::ShouldStart(*state);
    };
    const std::string screen = MissionMainController::PREFAB_NAME;
    Push(screen);
    EXPECT_TRUE(holds("IsFrontEndMenuActive(" + screen + ")"));
    EXPECT_FALSE(holds("IsFrontEndMenuActive()")) << "an empty name means no screen at all";
    EXPECT_FALSE(holds("IsFrontEndMenuActive(frontEnd_test_page)")) << "the screen has no tabs";

    // The screen's tab bar switches its own lists: no tab has a page until one is given one.
    auto* tabs = manager->TopScreen()->GetComponentInChildren<UITabManager>(true);
    ASSERT_TRUE(tabs);
    auto page = std::make_shared<UITabManager::TabConfig>();
    page->tabScreenPrefabName = "frontEnd_test_page";
    // Adding a tab does not turn it on, so the next check still sees a tab without a page.
    tabs->tabs.push_back(page);
    EXPECT_FALSE(holds("IsFrontEndMenuActive()")) << "the tab that is on has no page";
    tabs->ChangeOnTab(page);
    EXPECT_TRUE(holds("IsFrontEndMenuActive(frontEnd_test_page)"));
    EXPECT_TRUE(holds("IsFrontEndMenuActive(frontEnd_test_page, true)"));
    EXPECT_FALSE(holds("IsFrontEndMenuNotActive(frontEnd_test_page)"));
    EXPECT_FALSE(holds("IsFrontEndMenuActive(frontEnd_other_page)"));
}

// The roster hub's inventory showing four owned racers; the shard balance pays one promotion.
class TutorialRosterTargets : public MenusTest::MenusFixture {
protected:
    // The currency, group and character tables are loaded before the items are created, because
    // Populate is given no more of a racer than its table id.
    void SetUp() override {
        MenusTest::MenusFixture::SetUp();
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
            {"CurrencyID": "S", "CurrencyCategory": "CharacterShard"}])");
        Reload(SSGroupDataManager::Instance(), R"([{"ID": "A"}, {"ID": "B"}, {"ID": "C"}, {"ID": "D"}])");
        // B_2 may be promoted now; A_1 is of another rarity, C_2 costs more shards than there
        // are, D_3 is at its highest rarity.
        Reload(CharacterDataManager::Instance(), R"([
            {"ID": "A_1", "a0": "1", "e5": "3", "f1": "S", "f4": "5", "e8": "A"},
            {"ID": "B_2", "a0": "2", "e5": "3", "f1": "S", "f4": "5", "e8": "B"},
            {"ID": "C_2", "a0": "2", "e5": "3", "f1": "S", "f4": "50", "e8": "C"},
            {"ID": "D_3", "a0": "3", "e5": "3", "f1": "S", "f4": "5", "e8": "D"}])");
        for (const char* id : {"A_1", "B_2", "C_2", "D_3"}) {
            auto c = CharacterItem::Create();
            c->Populate(std::string(id), 0);
            c->ID = std::string("owned_") + id;
            player->SaveData.ResourceData.Characters.push_back(c);
        }
        // Ten shards lie between the two prices in the table: enough for the 5 of B_2, too few for
        // the 50 of C_2.
        SetBalance("S", 10);
        ScreensTest::RegisterScreen<ScreensTest::Probe<54>>(RosterInventoryController::kSuperstarHubName);
        BuildFrontEnd();
        TutorialController::ResetForTests();
    }
    void TearDown() override {
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), "[]");
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        MenusTest::MenusFixture::TearDown();
    }
    static std::vector<Engine::GameObject*> Targets(const char* text) {
        TableRows::Reload(
            TutorialDataManager::Instance(),
            std::string(R"([{"State": "R1", "Block": "R", "PopupType": "Finger", "TargetObjectName": ")") +
                text + "\"}]");
        const TutorialState* state = TutorialDataManager::Instance().GetData("R1", true);
        return state ? TutorialController::GetTargetObject(*state, false)
                     : std::vector<Engine::GameObject*>{};
    }
};

// The number after the keyword is the rarity to be reached, so the candidates stand one below it.
// For 3 these are B_2 and C_2, and C_2 drops out because 10 shards do not pay 50. For 4 the only
// candidate is D_3, which cannot go higher.
TEST_F(TutorialRosterTargets, CharacterEnhanceReadyFindsThePromotableRacersOfTheRarityBelow) {
    Push(RosterHubController::kShortName);
    RosterInventoryController* page = RosterInventoryController::ActivePage();
    ASSERT_TRUE(page && page->GetScrollerRoot());
    // A card per racer in the page's list, as its scroller lays them out.
    std::vector<Engine::GameObject*> cards;
    // The cards are made in the order of the save data, A_1, B_2, C_2, D_3, which is why cards[1]
    // below stands for B_2.
    for (const auto& racer : player->SaveData.ResourceData.Characters) {
        auto* card = RosterLayouts::BuildCard()->GetComponent<WrestlerTileScript>();
        card->transform()->SetParent(page->GetScrollerRoot()->transform(), false);
        card->gameObject()->SetActive(true);
        card->TileMode = WrestlerTileMode::RosterInventory;
        card->Populate(racer, false);
        cards.push_back(card->gameObject());
    }
    EXPECT_EQ(Targets("CharacterEnhanceReady:3"), std::vector<Engine::GameObject*>{cards[1]}) << "B_2 alone";
    EXPECT_TRUE(Targets("CharacterEnhanceReady:4").empty()) << "D_3 is at its highest rarity";
    EXPECT_TRUE(Targets("CharacterEnhanceReady:x").empty()) << "not a number: rarity 0 is wanted";
}

} // namespace
