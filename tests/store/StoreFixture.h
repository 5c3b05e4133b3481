// The code-built front end with a store table loaded, the first run done, and the journey lines
// recorded.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/util/Journey.h"
#include "home/MenusFixture.h"
#include "store/StoreDataManager.h"
#include "store/StoreMain.h"
#include "tutorial/TutorialController.h"

namespace StoreTest {

class StoreFixture : public MenusTest::MenusFixture {
protected:
    virtual const char* Rows() const = 0;
    void SetUp() override {
        MenusFixture::SetUp();
        TutorialController::sFTUEComplete = true;
        Reload(StoreDataManager::Instance(), Rows());
        BuildFrontEnd();
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { journey.push_back(line); });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        StoreDataManager::Instance().Unload();
        TutorialController::sFTUEComplete.reset();
        MenusFixture::TearDown();
    }
    // The store opened through the bottom menu, shown and its first tab set up.
    StoreMain* Open(StoreMain::TabType tab) {
        StoreMain::Show(tab, StoreMain::OfferSortType::Default);
        WaitForStore();
        return StoreMain::GetStoreScreen();
    }
    void WaitForStore() {
        world.StepUntil([] { return StoreMain::GetStoreScreen() && StoreMain::GetStoreScreen()->IsShown(); }, 1200);
        Frames(90);
    }
    // Back home, the store popped.
    void Home() {
        bottom->OnClickButton(MenuType::Main);
        world.StepUntil([this] { return !bottom->IsMenuChanging(); });
        Settle();
        Frames(30);
    }
    void Step() {
        Settle();
        Frames(60);
    }
    bool Logged(const std::string& line) const { return std::find(journey.begin(), journey.end(), line) != journey.end(); }

    std::vector<std::string> journey;
    Engine::SubscriptionToken token = 0;
};

} // namespace StoreTest
