// The popup in which the player confirms which superstar receives a part: the part, the shown
// candidate with the part it would replace in that slot, and the change of the candidate's power.
// Previous and Next step through the candidates, past the one that already holds the part.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/ui/Text.h"
#include "roster/parts/WeaponEquipTooltip.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class WeaponItem;

class WeaponAssignPopup : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "UI_FrontEnd_WeaponAssign_Popup";
    static constexpr const char* infoCurrentWeapon = "infoCurrentCharacter";
    static constexpr const char* infoSelectedCharacter = "infoSelectedCharacter";
    static constexpr const char* infoAvailableCharacters = "infoAvailableCharacters";
    static constexpr const char* infoActionChoose = "infoActionChoose";
    using ChooseCallback = std::function<void(const std::shared_ptr<CharacterItem>&)>;

    std::shared_ptr<WeaponItem> currentWeaponItem;
    std::vector<std::shared_ptr<CharacterItem>> currentAvailableCharacters;
    int selectedCharacterIndex = 0;
    std::shared_ptr<CharacterItem> selectedCharacterItem;
    std::shared_ptr<CharacterItem> currentAssignee;
    std::shared_ptr<WeaponItem> replacedWeaponItem;
    ChooseCallback onActionChoose;
    bool isFirstShow = true;
    std::string positiveColorTag = "<#00CF33>";
    std::string negativeDeltaColorTag = "<#CF0000>";

    // Whether the last step went forward; the swap tweens slide that way.
    bool swapForward = true;

    Engine::Ref<Engine::GameObject> RemoveAndEquip_Root, Equip_Root, ReplacedRoot, NoCrewRoot,
        CurrentWeaponRoot, TacticChangeRoot;
    Engine::Ref<Engine::TextLabel> val_Remove, val_Name, val_Power, val_ReplacedName, val_CurrentName,
        val_CurrentEffects, val_ReplacedEffects;
    Engine::Ref<Engine::Transform> CurrentWeaponAnchor, ReplacedWeaponAnchor, TacticChangeGrid;
    Engine::Ref<Engine::Image> img_Portrait, img_ClassIcon;
    // Inactive; each changed move's row is a copy of it.
    Engine::Ref<WeaponEquipTooltipDetail> TacticChangeTile;
    // The shown candidate slides out, then the next one slides in; each group's position tween
    // is turned to the step's direction.
    Engine::Ref<UITweenController> SwapStartTween, SwapFinishTween;

    static void RaiseWeaponAssignPopup(const std::shared_ptr<WeaponItem>& part,
                                       const std::shared_ptr<CharacterItem>& selected,
                                       const std::vector<std::shared_ptr<CharacterItem>>& candidates,
                                       ChooseCallback onChoose);

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;

    // Shows the candidate at selectedCharacterIndex.
    void Populate();
    // The shown candidate's power and the change the part brings to it, as the power text reads.
    std::string PowerText() const;
    // The change of power: the part's against the part it replaces in its slot.
    int PowerDelta() const;
    void OnClickNext();
    void OnClickPrev();
    void OnClickConfirm();
    // Out to the left and in from the right going forward; the reverse going back.
    void SetSwapDirection(bool forward);

private:
    void Step(int delta);
    // The candidate's part in the slot of this part's family, its default part when empty.
    std::shared_ptr<WeaponItem> SlotPartOf(const CharacterItem& candidate) const;
    void ShowPartTile(const Engine::Ref<Engine::Transform>& anchor, const std::shared_ptr<WeaponItem>& part);
    void ShowMoveChanges();
};
