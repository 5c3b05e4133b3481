// The tab button tests' fixture: tab buttons from the registry template, alone or in a generated bar.
#pragma once
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/UiFixture.h"
#include "ui/screens/TabsTesting.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UITabManager.h"
#include "ui/widgets/GenericTabButtonScript.h"

namespace TabsTest {

using namespace Engine;

// Tab buttons made from the registry template, standing alone or in a generated bar.
class TabButtons : public UiTest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UIPrefabs::Reset();
        RegisterTabButton();
    }
    void TearDown() override {
        UIPrefabs::Reset();
        Resources::UnregisterAll();
        UiFixture::TearDown();
    }
    GenericTabButtonScript* Button() {
        auto* copy = Engine::Instantiate(UIPrefabs::GetPrefab("frontEnd_generic_tab_button"), root());
        return copy->GetComponent<GenericTabButtonScript>();
    }
    // A bar of count generated tabs, ready.
    TabBar Bar(int count) {
        TabBar bar = MakeTabBar(root());
        bar.manager->dynamicallyGenerateTabButtons = true;
        bar.manager->tabSwitchingMethod = UITabManager::TabSwitchingMethod::indexedAction;
        const char* names[] = {"Race", "Garage", "Championship Series", "Club"};
        for (int i = 0; i < count; ++i) {
            AddTab(bar.manager, names[i], i == 0);
        }
        Frame(4);
        EXPECT_TRUE(bar.manager->TabReady());
        return bar;
    }
};

} // namespace TabsTest
