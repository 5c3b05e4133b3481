/*
 * Carries a "try again" request across the scene change on a temporary object, which checks each
 * frame whether the front end is ready, opens the pre-match screen there and then removes itself.
 */
#include "teams/postmatch/PostMatchTryAgain.h"

#include <memory>
#include <string>

#include "gear/boosts/MatchMode.h"
#include "core/GotoFrontEnd.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "teams/postmatch/PostMatchScreens.h"
#include "ui/screens/UIManager.h"

namespace {

constexpr const char* kPrematchScreen = "frontEnd_preMatch";

// Lives across the change of scene and acts once the front end is the active scene.
class TryAgainOpener : public Engine::Behaviour {
public:
    const QuestData* quest = nullptr;
    int difficulty = 0;

    void Update() override {
        const Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
        // The scene can be active while GotoFrontEnd is still running or before the UIManager
        // exists, so the request waits for all of these and tries again next frame.
        if (!scene || scene->name() != "FrontEndScene" || GotoFrontEnd::IsRunning() || !UIManager::HasInstance()) {
            return;
        }
        if (PostMatchDefeatController::OpenPrematch) {
            PostMatchDefeatController::OpenPrematch(quest, difficulty);
        } else {
            auto info = std::make_shared<UIScreen::ScreenInfo>();
            info->Add("matchMode", MatchMode::PVE);
            info->Add("Quest", quest);
            info->Add("Difficulty", difficulty);
            UIManager::Instance()->QueuePush(kPrematchScreen, info);
        }
        // Ends the polling; otherwise the next Update would open the screen again.
        Engine::Object::Destroy(gameObject());
    }
};

} // namespace

namespace PostMatchTryAgain {

void OpenOnFrontEnd(const QuestData* quest, int difficulty) {
    if (!quest) {
        return;
    }
    auto* go = Engine::GameObject::Create("PostMatchTryAgain");
    // Without this the object would go away with the scene being left, and the request with it.
    Engine::DontDestroyOnLoad(go);
    auto* opener = go->AddComponent<TryAgainOpener>();
    opener->quest = quest;
    opener->difficulty = difficulty;
}

} // namespace PostMatchTryAgain
