// The side bars' buttons: a picture, a label, a badge and an attention effect, and the kinds built
// on them: the cash-contract bag, and buttons that cycle their icon through a list (the racers a
// boost raises, the running rules-based events).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"

class CharacterData;
class RBEEventData;

class SidebarButton : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> ButtonParent;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> spriteImage;
    Engine::Ref<Engine::Image> spriteReadyImage;
    // Shown over the button's picture while the attention effect runs.
    std::shared_ptr<Engine::Sprite> spriteAlt;
    Engine::Ref<Engine::GameObject> fxPrefab;
    Engine::Ref<Engine::TextLabel> label;
    Engine::Ref<Engine::TextLabel> stackCount;
    Engine::Ref<StackBubbleSpawner> stackSpawner;
    Engine::Ref<StackBubbleController> stackController;
    Engine::Ref<Engine::GameObject> stackObject;
    Engine::Ref<Engine::Transform> fxAttachNode;
    Engine::Ref<Engine::GameObject> fxInstance;
    bool isPrefabFixed = false;
    std::string loadedButtonImagePath;

    // The root shown and hidden as a whole: ButtonParent, else the button's own object.
    Engine::GameObject* Root() { return ButtonParent ? ButtonParent.Get() : gameObject(); }

    // Starts the attention effect under its anchor (once), with the alternative picture.
    virtual void InstantiateFx();
    void DestroyFx();
    // The badge: the bubble controller, else the spawner, else the plain badge ("!" for a negative
    // count); with processFX a count other than 0 starts the effect and 0 ends it.
    void SetStackCount(int count, bool processFX);
    // The texture into the button's picture, unless it is the one last asked for, already shown or
    // on its way.
    void LoadButtonImage(const std::string& path);
};

// The cash-contract bag: the reward-ready art while a drop is due, else the next bag's art.
class SidebarContractButton : public SidebarButton {
public:
    bool isReadySpSet = false;

    // Acts when forced, or while gate_hc_contract is on and the state changes; nothing without a
    // running contract.
    void SwitchContractButtonState(bool isReady, bool force);
    // The base effect, and the contract's attract icon in it while not ready.
    void InstantiateFx() override;
};

// A button whose icon steps through a list every IconSwitchInterval seconds; a restart sooner than
// that after the last one waits for the interval, so the icon never jumps twice in a row.
template <class T, class ItemPtr = const T*> class SidebarIconCyclingButton : public SidebarButton {
public:
    using Item = ItemPtr;

    Engine::Ref<Engine::Image> Icon;
    Engine::Ref<UITweenController> IconShowTween;
    Engine::Ref<UITweenController> IconHideTween;
    float IconSwitchInterval = 2.0f;
    bool isCycling = false;
    bool iconShown = false;
    // Game time of the last start; far in the past so the first start runs at once.
    float timeOfLastCycle = -1.0e9f;
    Engine::RoutineHandle cycleCo;
    Engine::RoutineHandle cycleDelayCo;
    std::vector<Item> pendingDataList;
    // The icon the cycle shows now (null before the first step), and the list it runs over.
    Item shownItem;
    std::vector<Item> cycleList;

    // A button that is switched off keeps the list and starts cycling when it is switched on.
    virtual void StartCycle(const std::vector<Item>& dataList);
    void OnEnable() override;
    virtual bool IsIconDifferent(const Item& a, const Item& b) const = 0;
    virtual void UpdateStack() = 0;
    virtual Engine::Routine UpdateIcon(Item data) = 0;

protected:
    Engine::Routine Cycle(std::vector<Item> list);
    Engine::Routine DelayedRestart();
};

// Portraits of the owned racers a running boost raises.
class SidebarBoostedButton : public SidebarIconCyclingButton<CharacterData> {
public:
    // The distinct racer rows the boosts in force raise, in boost order; the cycle restarts over
    // them. True when there is at least one.
    bool UpdateCycle();
    static std::vector<const CharacterData*> BoostedCharacters();

    bool IsIconDifferent(const Item& a, const Item& b) const override;
    void UpdateStack() override;
    Engine::Routine UpdateIcon(Item data) override;
};

// The side-bar icons of the running rules-based events.
class SidebarRBEEventButton : public SidebarIconCyclingButton<RBEEventData, std::shared_ptr<RBEEventData>> {
public:
    bool IsIconDifferent(const Item& a, const Item& b) const override;
    void UpdateStack() override;
    Engine::Routine UpdateIcon(Item data) override;
};
