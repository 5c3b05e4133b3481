// The tutorial's on-screen layer: shows the displayed step in one of four popup layouts, and
// decides which taps advance it: a full-screen tap catcher for dialog steps, the step's targets
// otherwise. Built once in code and reached through TutorialPanel::Current.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"

class TutorialState;

class TutorialPanel : public Engine::Behaviour {
public:
    enum class PopupType { Reguler_Left = 0, Reguler_Right = 1, Big_Left = 2, Big_Right = 3 };
    // The catcher's button label, so that a script can tap it.
    static constexpr const char* kTapCatcherLabel = "Tap to continue";
    static constexpr float kTapToContinueSeconds = 10.0f;
    static constexpr const char* kSkipLabel = "Skip";

    // Builds the panel under parent (once; later calls return the same panel).
    static TutorialPanel* GetController(Engine::Transform* parent = nullptr);
    static TutorialPanel* Current();

    void DisplayState(TutorialState* state);
    void PassCurrentState(TutorialState* state);
    // A tap on an object: advances the displayed step when the object is allowed.
    void OnEventEntered(Engine::GameObject* object);
    void OnClickFullScreenCollider();
    bool IsFullScreenColliderActive() const;
    // The skip button: a confirmation prompt, then SkipTutorial.
    void OnClickSkipTutorial();
    // Tells the server, fetches the progress and the characters again, completes the first-run
    // blocks and goes on to the front end. Input stays locked while the requests are under way
    // and is given back on every way out.
    void SkipTutorial();

    void Update() override;

    // ---- highlights ----
    // A live copy of the target over a lit background, above the darkening.
    void ShowHighlight(Engine::GameObject* target, TutorialState* state);
    void HideHighlight();
    // At once without a delay, else after the step's delay of real time.
    void DarkenBackground(TutorialState* state);
    bool IsBackgroundDark() const { return backgroundDark; }
    std::vector<Engine::Ref<Engine::GameObject>> highlights;
    std::vector<Engine::Ref<Engine::GameObject>> highlightBackgrounds;

    PopupType mPopupType = PopupType::Reguler_Left;
    bool isTutorialPanelOpen = false;
    bool deactivateFullScreenCollider = false;
    // The hint shows once a dialog step has waited this long for its tap.
    bool tapToContinueShown = false;
    std::string shownText;
    Engine::Ref<Engine::GameObject> FullScreenCollider;
    Engine::Ref<Engine::GameObject> skipButtonRoot;

private:
    float tapToContinueTimer = -1;
    float darkenTimer = -1;
    float darkenDelay = 0;
    bool backgroundDark = false;
    static inline Engine::Ref<TutorialPanel> sPanel;
};

// Marks an object as a target of a tutorial step: a tap on it reaches the panel.
class TutorialObject : public Engine::Behaviour {
public:
    static TutorialObject* Attach(Engine::GameObject* target, const std::string& stateId);
    std::string StateId;

private:
    bool listening = false;
};
