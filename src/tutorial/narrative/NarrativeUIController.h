// The dialogue narrative screen ("all_narrative", pushed with "narrative_id"): the story as a
// scrolling history that goes on by itself at a reading pace, each line an item (the speaker's
// bubble on the left or the right, an action line, or the echo of the answer just given) and each
// choice point an item of one or two answer buttons; the player only answers. A stage of 2D
// portraits plays behind it. Once the story is over the narrative controller's post-narrative
// routine runs and the screen closes itself.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/model/PlayerState.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "tutorial/narrative/NarrativeEngine.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Sprite;
class TextLabel;
} // namespace Engine
class NarrativeActors;
class NarrativeUIController;

class NarrativeTextController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> Name;
    Engine::Ref<Engine::TextLabel> Text;
    Engine::Ref<Engine::Image> Image;

    void SetText(const std::string& text);
    void SetName(const std::string& text);
    void SetImage(std::shared_ptr<Engine::Sprite> sprite);
    void SetNamePortrait(NarrativeUIController* screen, const std::string& name, PlayerState::CharacterState state);

private:
    Engine::Ref<NarrativeUIController> narrativeUIController;
};

class NarrativeChoiceController : public Engine::Behaviour {
public:
    using ClickChoice = std::function<void(int index, Engine::Button* button)>;

    Engine::Ref<Engine::Button> Choice0;
    Engine::Ref<Engine::Button> Choice1;

    void Awake() override;
    // The index of the button that took the choice; -1 when every button is in use.
    int AddChoice(const std::string& text, ClickChoice callback, bool needsLoc);
    void SetChoiceText(int index, const std::string& text, ClickChoice callback, bool needsLoc);
    const std::vector<Engine::Ref<Engine::Button>>& Buttons() const { return buttons; }

private:
    void MarkChosen(Engine::Button* chosen);
    std::vector<Engine::Ref<Engine::Button>> buttons;
};

class NarrativeUIController : public UIScreen, public InkOverridable {
public:
    static constexpr const char* PREFAB_NAME = "all_narrative";
    static constexpr const char* NARRATIVE_ID = "narrative_id";

    Engine::Ref<Engine::GameObject> Content;
    float TextCharacterSpeed = 20;
    float SentenceWaitTime = 1.5f;
    bool InstantText = true;
    float ScrollerVelocity = 500;
    Engine::Ref<Engine::ScrollRect> Scroller;

    // Item templates.
    Engine::Ref<Engine::GameObject> LeftLinePrefab, RightLinePrefab, ActionLinePrefab, TwoChoicePrefab,
        OneChoicePrefab, ChoiceMadePrefab, ActorsPrefab, ActorsParent;

    void Awake() override;
    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    std::vector<InkOverride> InkOverrides() override;

    void StartNarrative(const std::string& id);
    bool HasNarrativeFinished() const;
    void SelectedChoice(int index, Engine::Button* button);

    bool ChoicesDisplayed() const { return bool(openChoice); }
    ::NarrativeActors* NarrativeActors() const { return narrativeActors.Get(); }
    std::map<std::string, std::map<PlayerState::CharacterState, std::shared_ptr<Engine::Sprite>>>& PortraitSprites() {
        return portraitSprites;
    }
    NarrativeEngine* GetEngine() const { return narrativeEngine.Get(); }

    // The reading wait after a line of that many UTF-16 units.
    float ReadingWait(std::size_t units) const;

    static void RegisterTemplate();

private:
    Engine::Routine UpdateRoutine();
    Engine::Routine RenderLine();
    Engine::Routine ScrollToBottom();
    Engine::GameObject* AddItem(Engine::GameObject* prefab);
    void AdjustSpacer();
    void EndWithError(const std::string& what);

    Engine::Ref<NarrativeEngine> narrativeEngine;
    Engine::Ref<Engine::GameObject> openChoice;
    Engine::Ref<NarrativeTextController> currentTextController;
    Engine::Ref<NarrativeChoiceController> currentChoiceController;
    Engine::Ref<::NarrativeActors> narrativeActors;
    std::map<std::string, std::map<PlayerState::CharacterState, std::shared_ptr<Engine::Sprite>>> portraitSprites;
    std::string narrativeID;
    bool failed = false;
};
