// The walk over a bottom menu of panels: a panel below the top layer has its ancestors opened
// first, and the way back from a map steps the bottom menu back a layer at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "campaign/tables/LeagueData.h"
#include "core/SceneFlowManager.h"
#include "core/features/MenuType.h"
#include "engine/util/Log.h"
#include "home/MenusFixture.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "navigation/MainMenuStackRoot.h"
#include "tutorial/TutorialController.h"
#include "ui/input/InputLock.h"

namespace MenusTest {
namespace {

class DeepLinkBackWalk : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        TutorialController::sFTUEComplete = true;
        Panel(MenuType::Main);
        Panel(MenuType::FightModal);
        Panel(MenuType::Roster);
        stats = Panel(MenuType::Stats);
        stats->ParentType = MenuType::Roster;
        WakeBottomMenu();
        Push(MainMenuStackRoot::kShortName);
        links = Engine::GameObject::Create("DeepLinks", root->transform())->AddComponent<DeepLinkManager>();
        OrvCore::SceneFlowManager::Instance()->ClearDeepLinkLocation();
    }
    void TearDown() override {
        TutorialController::sFTUEComplete.reset();
        MenusFixture::TearDown();
    }
    bool Told(const std::string& line) const {
        return std::find(journey.begin(), journey.end(), line) != journey.end();
    }
    void WaitForEnd() {
        ASSERT_TRUE(world.StepUntil([&] { return Told("deeplink end") && !links->IsWalkRunning(); }, 3000));
        Settle();
        Frames(10);
    }

    MenuBaseScript* stats = nullptr;
    DeepLinkManager* links = nullptr;
};

// A panel under another opens its ancestor first: the walk asks the top-layer parent, then the
// panel itself.
TEST_F(DeepLinkBackWalk, APanelBelowTheTopLayerHasItsAncestorOpenedFirst) {
    ASSERT_FALSE(bottom->IsTopLayerMenu(MenuType::Stats));
    ASSERT_TRUE(bottom->IsTopLayerMenu(MenuType::Roster));
    Engine::LogCapture log;
    journey.clear();
    links->StartMenuTransition(MenuType::Stats, false);
    WaitForEnd();
    const auto at = [&](const std::string& text) {
        return std::find_if(log.lines.begin(), log.lines.end(),
                            [&](const Engine::LogCapture::Line& line) {
                                return line.message.find(text) != std::string::npos;
                            }) -
               log.lines.begin();
    };
    const auto parent = at("TVW: MenuType Roster needs DeepLink Support! -- TopLayer");
    const auto child = at("MenuTransitionSequence: Deep Link -- Stats");
    ASSERT_LT(parent, std::ptrdiff_t(log.lines.size())) << "the parent is asked";
    ASSERT_LT(child, std::ptrdiff_t(log.lines.size()));
    EXPECT_LT(parent, child);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_FALSE(links->JumpActive);
}

// From the play hub's menu the way back goes home and runs the open sequence for the home's menu
// with the league set aside, so no league screen opens; at the home it does nothing. Both end
// with the parameters cleared.
TEST_F(DeepLinkBackWalk, TheWayBackFromAMapStepsTheBottomMenuBack) {
    LeagueData league;
    league.SetID("L1");
    for (const bool fromPlayHub : {true, false}) {
        SCOPED_TRACE(fromPlayHub ? "from the play hub's menu" : "at the home");
        if (fromPlayHub) {
            bottom->ShowSingleMenu(MenuType::FightModal, false);
            Frames(30);
            ASSERT_EQ(bottom->GetCurrentMenu(), MenuType::FightModal);
        }
        journey.clear();
        links->BackToAboveMenuFromMap(int(MenuType::Main), &league);
        links->StartDeepLinkJump(false);
        WaitForEnd();
        EXPECT_TRUE(Told("deeplink start BackFromMap"));
        EXPECT_EQ(Told("deeplink walk Main"), fromPlayHub);
        EXPECT_FALSE(Told("deeplink target OpenPvEQuestSequence L1")) << "the league was set aside";
        EXPECT_EQ(bottom->GetCurrentMenu(), MenuType::Main);
        EXPECT_EQ(links->mLeagueToOpen, nullptr);
        EXPECT_EQ(links->mTargetMenu, 0);
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        EXPECT_FALSE(links->JumpActive);
    }
}

// A bottom menu that refuses every step back (the input held by someone else the whole time)
// does not keep the back walk, and JumpActive with it, for good: the walk gives up, says where it
// stopped, and ends with the parameters cleared.
TEST_F(DeepLinkBackWalk, AWayBackTheBottomMenuKeepsRefusingEndsOnItsOwn) {
    bottom->ShowSingleMenu(MenuType::Roster, false);
    Frames(30);
    ASSERT_EQ(bottom->GetCurrentMenu(), MenuType::Roster);
    LeagueData league;
    league.SetID("L1");
    Engine::LogCapture log;
    journey.clear();
    InputLock::Lock();
    links->BackToAboveMenuFromMap(int(MenuType::Main), &league);
    links->StartDeepLinkJump(false);
    Frames(5);
    EXPECT_TRUE(links->JumpActive);
    const bool ended = world.StepUntil([&] { return Told("deeplink end") && !links->IsWalkRunning(); }, 3000);
    InputLock::Unlock();
    ASSERT_TRUE(ended) << "the back walk never ends while the bottom menu refuses";
    EXPECT_FALSE(links->JumpActive);
    EXPECT_EQ(bottom->GetCurrentMenu(), MenuType::Roster) << "no step back was taken";
    EXPECT_EQ(links->mLeagueToOpen, nullptr);
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const Engine::LogCapture::Line& line) {
        return line.message.find("the way back to Main stopped at Roster") != std::string::npos;
    }));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

} // namespace
} // namespace MenusTest
