// The stage of the dialogue narrative screen: five slots of 2D portraits that enter, change their
// look with a cross-fade, take and give up the focus, and leave; and a darkened background that
// fades in and out. Story tags place and remove portraits; the screen moves the focus to each
// line's speaker. Names match by containment, without regard to case.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class GameObject;
class Image;
} // namespace Engine

class NarrativeActors : public Engine::Behaviour {
public:
    enum class FocusState { Unfocused = 0, Focusing = 1, Focused = 2, Unfocusing = 3 };

    struct CharacterSet {
        int index = 0; // the image that shows the current portrait
        std::vector<Engine::Ref<Engine::Image>> images;
    };
    struct CharacterSlotInfo {
        int Slot = 0;
        int Index = 0;
        std::string Name;
        Engine::Ref<Engine::Image> Image;
        FocusState State = FocusState::Unfocused;
    };

    static constexpr int kSlotCount = 5;

    Engine::Ref<Engine::GameObject> Background;
    std::vector<Engine::Ref<Engine::GameObject>> CharacterSlots;
    std::vector<CharacterSet> CharacterSets;
    std::string StatusPath = "UI/WrestlersPortraitBig/";
    std::string StatusPrefix = "PortraitStatus_";
    float StatusChangeTime = 1;
    std::vector<Engine::Ref<UITweenController>> EnterTweens, LeaveTweens, HideTweens, FocusTweens, UnfocusTweens;
    std::vector<Engine::Ref<UITweenController>> BackgroundTweens; // in, out

    // The stage of the dialogue screen when that screen is set up; else null.
    static NarrativeActors* OnDialogueScreen();

    void Load2DPortrait(const std::string& characterId, int slot);
    void Load2DPortraitStaus(const std::string& characterName, const std::string& status, int slot);
    void Destroy2DPortrait(const std::string& name);
    void Destroy2DPortrait(int slot);
    void Destroy2DAllSlots();
    void FocusCharacter(const std::string& name);
    void ShowBackground(bool show);

    const std::map<int, CharacterSlotInfo>& SlotInfo() const { return slotInfo; }
    const std::string& FocusedCharacter() const { return focusedCharacter; }

private:
    void Process2DPortrait(const std::string& characterName, const std::string& fileName, int slot);
    void OnPortraitLoaded(CharacterSlotInfo record);
    void Leave(int slot);
    void ClearSlot(int slot);
    void GiveFocus(int slot);
    CharacterSlotInfo* FindByName(const std::string& name);
    static Engine::Routine FadeImage(Engine::Ref<Engine::Image> image, float from, float to, float seconds);

    std::map<int, CharacterSlotInfo> slotInfo;
    std::string focusedCharacter;
    // Per slot, bumped by each removal and each portrait asked for: a leave clears the slot only
    // when nothing came after it.
    std::map<int, int> slotGeneration;
    std::set<int> leavingSlots;
};
