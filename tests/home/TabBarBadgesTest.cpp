// Every feature's tab bar, built from its screen's own layout, makes its buttons from the standard
// tab button, so that a badge count the screen sets shows on the tab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/UiFixture.h"
#include "events/EventsHubController.h"
#include "events/playhub/PlayHubController.h"
#include "events/playhub/PlayHubLayout.h"
#include "events/pvp/PVPScreens.h"
#include "game/FrontEndLayouts.h"
#include "modes/basketball/frontend/SeasonScreens.h"
#include "navigation/MenuLayouts.h"
#include "roster/RosterHubController.h"
#include "roster/RosterLayouts.h"
#include "roster/posters/PosterManagementController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/superstar/SuperstarHubLayout.h"
#include "ui/screens/ScreenRegistration.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UITabManager.h"
#include "ui/widgets/GenericTabButtonScript.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

class TabBarBadges : public UiTest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UIPrefabs::Reset();
        // The front end's own parts, the badge bubble among them.
        FrontEndLayouts::RegisterTemplates();
        RosterLayouts::RegisterTemplates();
        ScreenRegistration::Register(RosterHubController::kShortName, MenuLayouts::kRosterHubPath,
                                     "NAV_TITLE_ROSTER", &RosterLayouts::BuildHub);
        SuperstarHubLayout::RegisterTemplate();
        PlayHubLayout::RegisterTemplates();
        PVPScreens::RegisterTemplates();
        PlaySeasonScreen::RegisterTemplates();
        PosterManagementController::RegisterTemplate();
    }
    void TearDown() override {
        UIPrefabs::Reset();
        Engine::Resources::UnregisterAll();
        UiFixture::TearDown();
    }
};

TEST_F(TabBarBadges, EveryBarsTabsHaveTheStandardButtonAndShowTheirBadge) {
    const char* screens[] = {RosterHubController::kShortName,        RosterSuperstarHubController::kShortName,
                             PlayHubController::PREFAB_NAME,         EventsHubController::PREFAB_NAME,
                             PVPLeaderboardController::PREFAB_NAME,  PlaySeasonScreen::PREFAB_NAME,
                             PosterManagementController::PREFAB_NAME};
    for (const char* name : screens) {
        SCOPED_TRACE(name);
        Engine::GameObject* prefab = UIPrefabs::GetPrefab(name);
        ASSERT_NE(prefab, nullptr);
        // A copy of the screen stays inactive; only its tab bar is taken out and started.
        Engine::GameObject* holder = Engine::GameObject::Create("Holder");
        holder->SetActive(false);
        Engine::GameObject* copy = Engine::Instantiate(prefab, holder->transform());
        // The bars that make their buttons (a screen may hold a bar of its own buttons too).
        std::vector<UITabManager*> bars;
        for (UITabManager* bar : copy->GetComponentsInChildren<UITabManager>(true)) {
            if (bar->dynamicallyGenerateTabButtons) {
                bars.push_back(bar);
            }
        }
        ASSERT_EQ(bars.size(), 1u);
        UITabManager* bar = bars.front();
        bar->gameObject()->SetActive(false);
        bar->transform()->SetParent(root(), false);
        bar->gameObject()->SetActive(true);
        Frame(4);
        ASSERT_TRUE(bar->TabReady());
        ASSERT_GE(bar->numTabs(), 2);
        for (int i = 0; i < bar->numTabs(); ++i) {
            SCOPED_TRACE("tab " + std::to_string(i));
            GenericTabButtonScript* button = bar->tabs[std::size_t(i)]->genericTabButtonScript.Get();
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->stackSpawner);
            bar->SetStackCount(i, i + 2, false);
            Frame();
            EXPECT_EQ(button->stackSpawner->shownText(), std::to_string(i + 2));
            bar->SetStackCount(i, 0, true);
            Frame();
            EXPECT_EQ(button->stackSpawner->shownText(), "!");
            bar->SetStackCount(i, 0, false);
            Frame(15); // the bubble's hide animation (0.15 s) runs to its end
            EXPECT_EQ(button->stackSpawner->shownText(), "");
        }
        Engine::Object::Destroy(bar->gameObject());
        Engine::Object::Destroy(holder);
        Frame();
    }
}

} // namespace
