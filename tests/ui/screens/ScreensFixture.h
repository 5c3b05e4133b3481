// A small UI world for the screen and popup tests: a persistent root with the screen manager, the
// back key, the simple popups and an event system; probe screens built from code templates that
// record their lifecycle calls; and the journey lines logged meanwhile.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/LoadingManager.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/util/Journey.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/testing/UiTesting.h"
#include "engine/testing/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/input/InputLock.h"
#include "ui/tweens/Tweens.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"

namespace ScreensTest {

// Points at the running fixture's call list, since screens built from templates have no link to
// the fixture. It is null outside a test, and recording then does nothing.
inline std::vector<std::string>* gCalls = nullptr;
// An entry is the short name, a space and the method, such as "screen_b Setup"; the tests compare
// these strings literally.
inline void Record(const UIScreen* screen, const std::string& what) {
    if (gCalls) {
        gCalls->push_back(screen->m_PrefabShortName + " " + what);
    }
}

// A full screen that records the manager's calls. N only makes distinct classes: the manager
// keeps one instance per class.
template <int N> class Probe : public UIScreen {
public:
    // Unlike the other overrides, this one does not call the base class. The buttons must already
    // be under the screen, so a template has to add them before Setup runs.
    void Setup() override {
        Record(this, "Setup");
        for (auto* button : GetComponentsInChildren<Engine::Button>(true)) {
            button->onClick.AddListener([this] { ++taps; });
        }
    }
    // The entry is written before the base routine is awaited, so it marks the start of the push
    // and not its end. PopRoutine records in the same way.
    Engine::Routine PushRoutine(InfoPtr info) override {
        Record(this, "PushRoutine");
        co_await UIScreen::PushRoutine(std::move(info));
    }
    Engine::Routine PopRoutine() override {
        Record(this, "PopRoutine");
        co_await UIScreen::PopRoutine();
    }
    void PostPush() override {
        Record(this, "PostPush");
        UIScreen::PostPush();
    }
    void OnFocus() override {
        Record(this, "OnFocus");
        UIScreen::OnFocus();
    }
    // The callback has to be passed on: swallowed here, it would never run, and whoever handed it
    // over would wait for it in vain.
    void OnLosingFocus(Callback callback) override {
        Record(this, "OnLosingFocus");
        UIScreen::OnLosingFocus(std::move(callback));
    }
    void OnLostFocus() override {
        Record(this, "OnLostFocus");
        UIScreen::OnLostFocus();
    }
    void OnShowByOtherScreen() override {
        Record(this, "OnShowByOtherScreen");
        UIScreen::OnShowByOtherScreen();
    }
    void OnHideByOtherScreen() override {
        Record(this, "OnHideByOtherScreen");
        UIScreen::OnHideByOtherScreen();
    }
    // Counts clicks on the screen's buttons. They stay out of the call record, so a tap does not
    // disturb a comparison of lifecycle calls.
    int taps = 0;
};

// A framed popup screen whose "OK" closes it.
class NoticeScreen : public PopupContentScreen {
public:
    void Setup() override {
        // Every button found gets the closing action, not only one with a certain name.
        for (auto* button : GetComponentsInChildren<Engine::Button>(true)) {
            button->onClick.AddListener([this] { CloseScreen(); });
        }
    }
};

// Registers a probe screen template under "Test/<shortName>" and the short name in the registry.
// With lostFocusSeconds > 0 the screen plays a losing-focus transition of that length.
template <class Screen>
void RegisterScreen(const std::string& shortName, const std::string& buttonLabel = {},
                    float lostFocusSeconds = 0) {
    const std::string path = "Test/" + shortName;
    // The template runs later, when the screen is built, so it captures copies; references to the
    // parameters would be gone by then.
    Engine::Resources::RegisterTemplate(path, [shortName, buttonLabel, lostFocusSeconds] {
        Engine::GameObject* root = ScreenLayout::ScreenRoot(shortName);
        ScreenLayout::Paint(ScreenLayout::Box("Title", root->transform(), {0, 700}, {900, 120}),
                            Engine::Color(0.3f, 0.3f, 0.3f));
        ScreenLayout::Label(ScreenLayout::Box("TitleText", root->transform(), {0, 700}, {900, 120}),
                            shortName);
        // No label means no button, and such a probe has nothing to tap.
        if (!buttonLabel.empty()) {
            ScreenLayout::MakeButton("Button", root->transform(), {0, -200}, {500, 150}, buttonLabel);
        }
        auto* screen = root->AddComponent<Screen>();
        if (lostFocusSeconds > 0) {
            // The transition moves a small empty box of its own from 0 to -50. Nothing visible
            // changes; the move exists to take time.
            Engine::GameObject* holder = ScreenLayout::Box("LostFocus", root->transform(), {0, 0}, {10, 10});
            auto* group = holder->AddComponent<UITweenController>();
            auto* tween = holder->AddComponent<TweenPosition>();
            tween->target.Reset(dynamic_cast<Engine::RectTransform*>(holder->transform()));
            tween->duration = lostFocusSeconds;
            tween->to = Engine::Vector3(0, -50, 0);
            screen->LostFocusTween.Reset(group);
        }
        return root;
    });
    // Written straight into the path table, without the registry's text loader, so the entry
    // brings no title or gates. Registering a name again replaces its path.
    UIPrefabs::Paths[shortName] = path;
}

// The counterpart of RegisterScreen for framed popups. It builds an empty frame root and a
// separate content box, and connects both to the screen by hand, as no prefab does it here.
inline void RegisterNotice(const std::string& shortName, const std::string& title) {
    const std::string path = "Test/" + shortName;
    Engine::Resources::RegisterTemplate(path, [title] {
        Engine::GameObject* root = ScreenLayout::ScreenRoot("Notice");
        Engine::GameObject* frameRoot = ScreenLayout::Fill("FrameRoot", root->transform());
        Engine::GameObject* content = ScreenLayout::Box("Content", root->transform(), {0, 0}, {800, 600});
        ScreenLayout::Label(ScreenLayout::Box("Text", content->transform(), {0, 100}, {760, 200}),
                            "Well done");
        ScreenLayout::MakeButton("OkButton", content->transform(), {0, -150}, {400, 130}, "OK");
        auto* screen = root->AddComponent<NoticeScreen>();
        screen->frameRoot.Reset(frameRoot);
        screen->contentRoot.Reset(content);
        screen->titleString = title;
        return root;
    });
    UIPrefabs::Paths[shortName] = path;
}

// Owns the world and resets the static state around each test. A derived fixture calls this SetUp
// first, since registering screens before it would be undone by the registry reset.
class ScreensFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Screen::SetResolution(1080, 1920);
        InputLock::ForceUnlock();
        InputLock::mLockInputBypass = false;
        // The back key acts only once the tables have loaded.
        OrvCore::LoadingManager::doneLoading = true;
        UIPrefabs::Reset();
        // Set before any screen can exist, so that no lifecycle call is missed.
        gCalls = &calls;
        journeyToken = Engine::Journey::lineLogged().Subscribe(
            [this](const std::string& line) { journey.push_back(line); });
        world.AddScene("FrontEndScene", nullptr);
        world.AddScene("BattleScene", nullptr);
        world.LoadSceneNow("FrontEndScene");
        root = Engine::GameObject::Create("PersistentManagers");
        // The managers must outlive scene loads: tests switch to BattleScene and back and go on
        // using the same manager pointer.
        Engine::DontDestroyOnLoad(root);
        auto* events = Engine::GameObject::Create("EventSystem", root->transform());
        events->AddComponent<Engine::EventSystem>();
        events->AddComponent<Engine::StandaloneInputModule>();
        Engine::GameObject::Create("PopupCamera", root->transform())->AddComponent<Engine::Camera>();
        back = Engine::GameObject::Create("BackButtonManager", root->transform())
                   ->AddComponent<BackButtonManager>();
        manager = Engine::GameObject::Create("UIManager", root->transform())->AddComponent<UIManager>();
        manager->Init();
        popups = PopupLayouts::BuildSimplePopup(root->transform());
        world.Step(2); // the popup frame is made at start
    }
    // The order matters. The journey handler refers to this fixture and goes first. The world is
    // destroyed while the call record is still connected, so calls made by closing screens land in
    // a living list. A derived fixture does its own clean-up before calling this, as the world
    // reference and the object pointers are dead afterwards.
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(journeyToken);
        worldOwner.reset();
        gCalls = nullptr;
        UIPrefabs::Reset();
        InputLock::ForceUnlock();
        InputLock::mLockInputBypass = false;
        OrvCore::LoadingManager::doneLoading = false;
        Engine::Screen::Reset();
    }

    void Frames(int n = 1) { world.Step(n); }
    // Frames until the manager has nothing queued or performing.
    void Settle(int maxFrames = 120) {
        // All three conditions are needed: a request may be waiting, being performed, or already
        // done while an outro still plays. The frame limit keeps a stuck queue from hanging the
        // test.
        world.StepUntil(
            [this] {
                return !manager->isScreenBusy() && manager->QueueCount() == 0 &&
                       !manager->isOutroTweenActive();
            },
            maxFrames);
    }
    // Names in the manager's own order, top first: pushing screen_a and then screen_b gives
    // {"screen_b", "screen_a"}.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (UIScreen* s : manager->ScreenList()) {
            names.push_back(s->m_PrefabShortName);
        }
        return names;
    }
    std::vector<std::string> JourneyWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& line : journey) {
            // Matches at the start of the line only: "screen pop" picks "screen pop screen_b" but
            // not "screen push screen_b".
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
    // Two frames let the key be seen, but do not wait for the closing screen; callers settle
    // afterwards.
    void PressBack() {
        Engine::Input::TapKey(Engine::KeyCode::Escape);
        Frames(2);
    }

    // Declared ahead of the reference below, which is bound to its content; members are
    // initialised in the order of declaration, so swapping the two would dereference an owner not
    // yet made.
    std::unique_ptr<Engine::Testing::World> worldOwner = std::make_unique<Engine::Testing::World>();
    Engine::Testing::World& world = *worldOwner;
    std::vector<std::string> calls;
    std::vector<std::string> journey;
    Engine::SubscriptionToken journeyToken = 0;
    Engine::GameObject* root = nullptr;
    BackButtonManager* back = nullptr;
    UIManager* manager = nullptr;
    OrvCore::SimplePopupController* popups = nullptr;
};

} // namespace ScreensTest
