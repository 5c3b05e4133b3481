// The play hub's events tab as its layout builds it: the feud asked for on every fill and no
// longer followed once the tab is closed, the focus positions running down the list, a tapped
// league tile scrolled to the view's top as far as the list goes, and a tap on another tile
// focusing it without a scroll; and an unlock request the events hub hands its events tab.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaign/CampaignTesting.h"
#include "campaign/tables/LeagueManager.h"
#include "campaign/tiles/PVEEventTileScript.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFixture.h"
#include "events/EventsHubController.h"
#include "events/playhub/PlayEventsTabScreen.h"
#include "events/playhub/PlayHubController.h"
#include "events/playhub/PlayHubLayout.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/WarGamesTileScript.h"
#include "home/MenusFixture.h"
#include "server/bus/WireVocabulary.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "tutorial/TutorialController.h"
#include "ui/lists/ScrollRectHelpers.h"
#include "ui/screens/UIPrefabs.h"

namespace {

// Seven running event leagues, each its own tile, in priority order E1 to E7.
CampaignTesting::TableTexts SevenLeagues() {
    CampaignTesting::TableTexts t;
    std::string leagues = "[";
    std::string quests = "[";
    for (int i = 1; i <= 7; ++i) {
        const std::string id = "E" + std::to_string(i);
        leagues += std::string(i > 1 ? "," : "") + R"({"ID": ")" + id +
                   R"(", "QuestLine": "Event", "Priority": )" + std::to_string(i) +
                   R"(, "StartTime1": "06/01/2026 00:00", "EndTime1": "07/01/2026 00:00"})";
        quests += std::string(i > 1 ? "," : "") + R"({"QuestID": "Q)" + std::to_string(i) + R"(", "a0": ")" +
                  id + R"(", "o": 1})";
    }
    t.leagues = leagues + "]";
    t.quests[0] = quests + "]";
    return t;
}

class PlayEventsTab : public UiTest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        savedFtue = TutorialController::sFTUEComplete;
        TutorialController::sFTUEComplete = true;
        auto* managers = Engine::GameObject::Create("Managers");
        auto* holder = managers->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        managers->AddComponent<LeagueManager>()->Initiate();
        FactionFeudManager::Hooks().send = [this](int awaited, const std::string&) {
            requests += awaited == int(OrvCore::KQMPMessageType::FF_GET_FEUD_STATE) ? 1 : 0;
            return true;
        };
        PlayHubLayout::RegisterTemplates();
        Engine::GameObject* prefab = UIPrefabs::GetPrefab(PlayHubController::EVENTS_TAB_PREFAB_NAME);
        ASSERT_NE(prefab, nullptr);
        Engine::GameObject* copy = Engine::Instantiate(prefab, root());
        copy->SetActive(true);
        tab = copy->GetComponent<PlayEventsTabScreen>();
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(tab->scrollRect);
    }
    void TearDown() override {
        FactionFeudManager::Hooks().send = nullptr;
        FactionFeudManager::Instance().curFactionFeud.reset();
        FactionFeudManager::Instance().UnifiedUpdateRefused();
        GameSegmentationManager::Destroy();
        FeatureGateDataManager::Instance().Unload();
        TutorialController::sFTUEComplete = savedFtue;
        UiFixture::TearDown();
    }
    static void FeudGate(bool on) {
        FeatureGateDataManager::Instance().Unload();
        FeatureGateDataManager::Instance().Load(std::string(R"([{"id": "gate_faction_wars", "a": )") +
                                                (on ? "true" : "false") + "}]");
        GameSegmentationManager::Instance().IsReady = true;
    }
    float Scrolled() const {
        return ScrollRectAutoScroll::GetVerticalDenormalizedPosition(tab->scrollRect.Get());
    }
    // How far the list can scroll: the content's height past the window's.
    float Range() const {
        return Engine::AsRectTransform(tab->scrollContent.Get())->rect().height -
               tab->scrollRect->viewRect()->rect().height;
    }
    float Height(int child) const {
        return Engine::AsRectTransform(tab->scrollContent->GetChild(child))->rect().height;
    }

    CampaignTesting::Tables tables{SevenLeagues(), Engine::DateTime(2026, 6, 10, 12, 0, 0)};
    PlayEventsTabScreen* tab = nullptr;
    std::optional<bool> savedFtue;
    int requests = 0;
};

} // namespace

TEST_F(PlayEventsTab, EveryFillAsksForTheFeudAndAClosedTabNoLongerFollowsIt) {
    FeudGate(true);
    tab->Populate(nullptr);
    EXPECT_EQ(requests, 1);
    tab->OnFocus();
    EXPECT_EQ(requests, 2) << "a focus fills the list again";
    ASSERT_FALSE(tab->warGamesTile) << "no feud yet";

    EXPECT_TRUE(tab->CloseScreen());
    FactionFeudManager& feud = FactionFeudManager::Instance();
    feud.curFactionFeud = std::make_shared<FactionFeudData>();
    feud.OnFactionFeudUnifiedUpdate.Invoke();
    EXPECT_FALSE(tab->warGamesTile) << "the closed tab stopped listening";

    FeudGate(false);
    requests = 0;
    tab->Populate(nullptr);
    EXPECT_EQ(requests, 0) << "the gate closed: nothing asked";
    ASSERT_TRUE(tab->warGamesTile) << "the fill shows the feud the manager holds";
    EXPECT_EQ(tab->GetWarGamesTile(feud.curFactionFeud), tab->warGamesTile.Get());
    EXPECT_EQ(tab->GetWarGamesTile(std::make_shared<FactionFeudData>()), nullptr) << "another feud object";
}

// Each child's focus position is minus the heights and spacings of the children above it; a tap
// on a league tile brings its top to the view's top, and a tile too low for that scrolls the list
// to its end and no further.
TEST_F(PlayEventsTab, ATappedLeagueTileComesToTheTopAsFarAsTheListGoes) {
    tab->Populate(nullptr);
    Frame(3);
    ASSERT_EQ(tab->scrollContent->childCount(), 7);
    ASSERT_EQ(tab->tileFocusPositions.size(), 7u);
    float expected = 0;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        auto* tile = tab->scrollContent->GetChild(i)->gameObject()->GetComponent<PVEEventTileScript>();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->TileLeague()->ID(), "E" + std::to_string(i + 1));
        EXPECT_EQ(tab->tileFocusPositions[std::size_t(i)].first, tile);
        EXPECT_FLOAT_EQ(tab->tileFocusPositions[std::size_t(i)].second, expected);
        expected -= Height(i) + 10;
    }
    ASSERT_GT(Range(), Height(0) + 10) << "the list is taller than its window";
    EXPECT_FLOAT_EQ(Scrolled(), 0) << "at the top";

    auto* second = tab->scrollContent->GetChild(1)->gameObject()->GetComponent<PVEEventTileScript>();
    EXPECT_EQ(tab->GetEventTile(second->TileLeague()), second)
        << "a league without a book finds its own tile";
    EXPECT_EQ(tab->GetEventTile("E2"), second);
    const float secondAt = tab->tileFocusPositions[1].second;
    tab->OnClickTile(second);
    Frame(1);
    EXPECT_FLOAT_EQ(Scrolled(), 0) << "a frame passes before the scroll";
    world.StepSeconds(tab->autoScrollDuration + 0.2f);
    EXPECT_TRUE(tab->doneScrolling);
    EXPECT_NEAR(Scrolled(), secondAt, 0.5f);
    EXPECT_EQ(tab->FocusLeague, second->TileLeague());

    auto* last = tab->scrollContent->GetChild(6)->gameObject()->GetComponent<PVEEventTileScript>();
    ASSERT_LT(tab->tileFocusPositions[6].second, -Range()) << "too low to reach the top";
    tab->OnClickTile(last);
    world.StepSeconds(tab->autoScrollDuration + 0.2f);
    EXPECT_NEAR(Scrolled(), -Range(), 0.5f) << "the list's end";
    EXPECT_EQ(tab->FocusLeague, last->TileLeague());
    EXPECT_EQ(tab->FocusTile(), last) << "a league without a book is focused on its own tile";
}

// The feud tile's tap focuses the feud but leaves the list where it is; the feud tile heads the
// list.
TEST_F(PlayEventsTab, TheFeudTilesTapFocusesWithoutScrolling) {
    FactionFeudManager::Instance().curFactionFeud = std::make_shared<FactionFeudData>();
    tab->Populate(nullptr);
    Frame(3);
    ASSERT_TRUE(tab->warGamesTile);
    EXPECT_EQ(tab->scrollContent->GetChild(0), tab->warGamesTile->transform()) << "the feud first";
    auto* lower = tab->scrollContent->GetChild(2)->gameObject()->GetComponent<PVEEventTileScript>();
    tab->OnClickTile(lower);
    world.StepSeconds(tab->autoScrollDuration + 0.2f);
    const float before = Scrolled();
    ASSERT_LT(before, 0) << "scrolled to the league tile";

    tab->OnClickTile(tab->warGamesTile.Get());
    world.StepSeconds(tab->autoScrollDuration + 0.2f);
    EXPECT_TRUE(tab->doneScrolling);
    EXPECT_FLOAT_EQ(Scrolled(), before);
    EXPECT_EQ(tab->FocusFactionFeud, FactionFeudManager::Instance().curFactionFeud);
    EXPECT_EQ(tab->FocusLeague, nullptr);
}

namespace {

class EventsHubEventsTab : public MenusTest::MenusFixture {};

} // namespace

// An unlock request the events hub passes to its events tab is the tab's alone from then on: the
// hub keeps no copy that a later tab would play again.
TEST_F(EventsHubEventsTab, ARequestTheTabTakesLeavesTheHubWithoutIt) {
    EventsHubController::PushEventHub();
    Settle();
    Frames(2);
    auto* hub = dynamic_cast<EventsHubController*>(manager->TopScreen());
    ASSERT_TRUE(hub);
    hub->OnClickEventsTab();
    Settle();
    Frames(30);
    auto* tab = dynamic_cast<PlayEventsTabScreen*>(hub->tabManager->activeTabScreen());
    ASSERT_TRUE(tab);

    hub->SetBookUnlockSequence("BK");
    hub->SetLeagueUnlockSequence("S3");
    hub->SetDifficultyUnlockSequence("S1", 2);
    EXPECT_EQ(tab->unlockBookId, "BK");
    EXPECT_EQ(tab->unlockLeagueId, "S3");
    EXPECT_EQ(tab->unlockDifficultyLeagueId, "S1");
    EXPECT_EQ(tab->unlockDifficulty, 2);
    EXPECT_EQ(hub->unlockBookId, "");
    EXPECT_EQ(hub->unlockLeagueId, "");
    EXPECT_EQ(hub->unlockDifficultyLeagueId, "");
    EXPECT_EQ(hub->unlockDifficulty, -1);
}
