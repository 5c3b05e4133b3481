// The screen tests of the tutorial: the shop screen with its "Buy" button on the stack, the
// tutorial panel and a controller stepping the active step every frame, over the given rows.
#pragma once
#include "ui/screens/ScreensFixture.h"
#include "engine/objects/Time.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/table/TutorialDataManager.h"

namespace ScreensTest {

class TutorialScreenFixture : public ScreensFixture {
protected:
    explicit TutorialScreenFixture(const char* rows) : rows_(rows) {}
    void SetUp() override {
        ScreensFixture::SetUp();
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), rows_);
        RegisterScreen<Probe<1>>("shop", "Buy");
        panel = TutorialPanel::GetController(root->transform());
        Engine::GameObject::Create("TutorialController", root->transform())->AddComponent<TutorialController>();
        manager->QueuePush("shop");
        Settle();
    }
    void TearDown() override {
        Engine::Time::SetTimeScale(1);
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), "[]");
        ScreensFixture::TearDown();
    }
    TutorialPanel* panel = nullptr;

private:
    const char* rows_;
};

} // namespace ScreensTest
