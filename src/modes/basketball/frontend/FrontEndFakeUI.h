// A stand-alone front-end mock-up for trying the basketball prototype outside the real menus: a
// menu, a gear page and a level map switched by buttons, an arrow pointing at what to press on
// the shown page, and a map whose nodes unlock one by one and start a match.
#pragma once
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"

class FrontEnd_FakeUI_Screen : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> tutorialPointerRoot;
    bool tutorialPointDown = false;

    // Where the arrow points on this page (the origin: no arrow).
    virtual Engine::Vector3 GetTutorialArrowLocation() const;
    bool ShouldTutorialArrowPointDown() const { return tutorialPointDown; }
};

class FrontEnd_FakeUI_MapNode : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> lockedRoot, unlockedRoot;
    Engine::Ref<Engine::TextLabel> val_Name;
    Engine::Event<FrontEnd_FakeUI_MapNode*> ClickEvent;
    bool boundToMap = false;

    void SetUnlocked(bool unlocked);
    void SetName(const std::string& name);
    void OnClick();
};

class FrontEnd_FakeUI_Map : public FrontEnd_FakeUI_Screen {
public:
    std::vector<Engine::Ref<FrontEnd_FakeUI_MapNode>> mapNodes;

    void Start() override;
    void Populate();
    Engine::Vector3 GetTutorialArrowLocation() const override;
    void OnTapUnlockLevels();
    void OnClickNode(FrontEnd_FakeUI_MapNode* node);
    // How many levels the prototype counts as done (the basketball feature's, else none).
    static unsigned LevelsCompleted();
};

class FrontEnd_FakeUI : public OrvCore::Singleton<FrontEnd_FakeUI> {
public:
    enum class FakeScreenType { menu = 0, gear = 1, map = 2 };
    static constexpr const char* kTemplatePath = "Scenes/FrontEnd_FakeUI";

    std::vector<Engine::Ref<FrontEnd_FakeUI_Screen>> screens;
    Engine::Ref<Engine::GameObject> tutorialArrow;

    void Start() override;
    void GoToScreen(int index);
    void OnClick(int index) { GoToScreen(index); }
    void OnClickMenu() { GoToScreen(0); }
    void OnClickGear() { GoToScreen(1); }
    void OnClickMap() { GoToScreen(2); }
    void UpdateTutorialArrow(const FrontEnd_FakeUI_Screen* screen);
    // Builds the mock-up as a scene root of its own and returns it.
    static FrontEnd_FakeUI* Load();
};
