// The screen tests of the tutorial: the shop screen with its "Buy" button on the stack, the
// tutorial panel and a controller stepping the active step every frame, over the given rows.
#pragma once
#include "engine/objects/Time.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/presentation/TutorialPopupLoader.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/screens/ScreensFixture.h"

namespace ScreensTest {

class TutorialScreenFixture : public ScreensFixture {
protected:
    // With a loader, the panel is the loader's copy of the panel's template, as in the game.
    explicit TutorialScreenFixture(const char* rows, bool loader = false) : rows_(rows), loader_(loader) {}
    void SetUp() override {
        ScreensFixture::SetUp();
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), rows_);
        RegisterScreen<Probe<1>>("shop", "Buy");
        if (loader_) {
            popupCamera =
                Engine::GameObject::Create("PopupCamera", root->transform())->AddComponent<Engine::Camera>();
            loader = Engine::GameObject::Create("TutorialPopupLoader", root->transform())
                         ->AddComponent<TutorialPopupLoader>();
            loader->TutorialCameraFromScene.Reset(popupCamera);
        }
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
    // The tables read and the player up, as in the game: only then do targets' marks register
    // with their steps.
    void GameReady() {
        if (!SessionManager::HasInstance()) {
            Engine::GameObject::Create("Session", root->transform())->AddComponent<SessionManager>();
        }
        SessionManager::Instance()->SetLoadDataDone(true);
        if (!PlayerInfoScript::HasInstance()) {
            Engine::GameObject::Create("Player", root->transform())->AddComponent<PlayerInfoScript>();
        }
        PlayerInfoScript::Instance()->IsInitialized = true;
    }
    TutorialPanel* panel = nullptr;
    TutorialPopupLoader* loader = nullptr;
    Engine::Camera* popupCamera = nullptr;

private:
    const char* rows_;
    bool loader_;
};

} // namespace ScreensTest
