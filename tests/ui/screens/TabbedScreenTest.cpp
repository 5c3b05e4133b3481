/*
 * Checks that UITabManager::GetActiveTab finds a screen's open page from the screen's class and
 * the page's class alone. The fixture registers a page and a screen template with a one-tab bar,
 * and the test pushes that screen through the manager. The lookup gives null before the push and
 * for a page class that does not match.
 */
#include "ScreensFixture.h"
#include "ui/screens/TabsTesting.h"

using namespace ScreensTest;

namespace {

// A screen whose tab bar opens the page "garage_page".
class TabbedScreen : public UIScreen {
public:
    void Setup() override {}
};
// Exists just as a class to ask for; the open page is a ProbePage.
class OtherPage : public UITabScreen {};

class TabbedScreens : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        TabsTest::RegisterPage("garage_page");
        Engine::Resources::RegisterTemplate("Test/tabbed_screen", [] {
            Engine::GameObject* root = ScreenLayout::ScreenRoot("tabbed_screen");
            TabsTest::TabBar bar = TabsTest::MakeTabBar(root->transform());
            // Marked on, so the bar opens this page at its start.
            TabsTest::AddTab(bar.manager, "garage_page", true);
            root->AddComponent<TabbedScreen>();
            return root;
        });
        UIPrefabs::Paths["tabbed_screen"] = "Test/tabbed_screen";
    }
    void TearDown() override {
        Engine::Resources::UnregisterAll();
        ScreensFixture::TearDown();
    }
};

} // namespace

TEST_F(TabbedScreens, TheActivePageIsFoundThroughTheScreenManager) {
    EXPECT_EQ((UITabManager::GetActiveTab<TabbedScreen, TabsTest::ProbePage>()), nullptr) << "never pushed";
    manager->QueuePush("tabbed_screen");
    Settle();
    Frames(2);
    auto* page = UITabManager::GetActiveTab<TabbedScreen, TabsTest::ProbePage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->pageName, "garage_page");
    EXPECT_EQ((UITabManager::GetActiveTab<TabbedScreen, OtherPage>()), nullptr) << "a page of another class";
}
