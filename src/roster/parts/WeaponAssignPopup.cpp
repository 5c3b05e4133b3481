#include "roster/parts/WeaponAssignPopup.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "ui/screens/UIManager.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    using P = WeaponAssignPopup;
    Engine::Methods::Register<P>("OnClickNext", &P::OnClickNext);
    Engine::Methods::Register<P>("OnClickPrev", &P::OnClickPrev);
    Engine::Methods::Register<P>("OnClickConfirm", &P::OnClickConfirm);
    return true;
}();

void Show(const Engine::Ref<Engine::GameObject>& object, bool show) {
    if (object) {
        object->SetActive(show);
    }
}

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

bool Counts(const std::shared_ptr<WeaponItem>& part) {
    return part && !part->IsStockWeapon;
}

} // namespace

void WeaponAssignPopup::RaiseWeaponAssignPopup(const std::shared_ptr<WeaponItem>& part,
                                               const std::shared_ptr<CharacterItem>& selected,
                                               const std::vector<std::shared_ptr<CharacterItem>>& candidates,
                                               ChooseCallback onChoose) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoCurrentWeapon, part);
    info->Add(infoSelectedCharacter, selected);
    info->Add(infoAvailableCharacters, candidates);
    info->Add(infoActionChoose, std::move(onChoose));
    UIManager::Instance()->QueuePush(kShortName, info);
}

Engine::Routine WeaponAssignPopup::PushRoutine(InfoPtr info) {
    if (info) {
        currentWeaponItem = info->TryGet<std::shared_ptr<WeaponItem>>(infoCurrentWeapon);
        auto selected = info->TryGet<std::shared_ptr<CharacterItem>>(infoSelectedCharacter);
        currentAvailableCharacters =
            info->TryGet<std::vector<std::shared_ptr<CharacterItem>>>(infoAvailableCharacters);
        onActionChoose = info->TryGet<ChooseCallback>(infoActionChoose);
        const auto at = std::find(currentAvailableCharacters.begin(), currentAvailableCharacters.end(), selected);
        selectedCharacterIndex =
            at == currentAvailableCharacters.end() ? 0 : int(at - currentAvailableCharacters.begin());
    }
    if (popupFrame) {
        SetTitle(OrvCore::OrvLocalization::Get("!!WEAPON_EQUIP_BAR_TITLE"), false, titleWidth, true);
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void WeaponAssignPopup::PostPush() {
    PopupContentScreen::PostPush();
    Populate();
}

std::shared_ptr<WeaponItem> WeaponAssignPopup::SlotPartOf(const CharacterItem& candidate) const {
    // The slot of the part's own family: that is where the server puts it.
    const int slot = currentWeaponItem && currentWeaponItem->Weapon ? int(currentWeaponItem->Weapon->Family) : 0;
    return candidate.GetEquippedWeapon(slot, true);
}

void WeaponAssignPopup::Populate() {
    if (currentAvailableCharacters.empty() || !currentWeaponItem) {
        return;
    }
    selectedCharacterIndex = std::clamp(selectedCharacterIndex, 0, int(currentAvailableCharacters.size()) - 1);
    selectedCharacterItem = currentAvailableCharacters[std::size_t(selectedCharacterIndex)];
    isFirstShow = false;
    currentAssignee = nullptr;
    for (const auto& candidate : currentAvailableCharacters) {
        if (candidate && candidate->HasEquippedWeapon(currentWeaponItem->UniqueID)) {
            currentAssignee = candidate;
        }
    }
    Show(RemoveAndEquip_Root, currentAssignee != nullptr);
    Show(Equip_Root, currentAssignee == nullptr);
    if (currentAssignee && currentAssignee->Form) {
        std::string text = OrvCore::OrvLocalization::Get("!!WEAPON_ASSIGN_EQUIP_FROM_TO");
        const std::string name = currentAssignee->Form->NameAlt();
        if (const auto at = text.find("<val1>"); at != std::string::npos) {
            text.replace(at, 6, name);
        }
        SetText(val_Remove, text);
    }
    replacedWeaponItem = selectedCharacterItem ? SlotPartOf(*selectedCharacterItem) : nullptr;
    if (selectedCharacterItem && selectedCharacterItem->Form) {
        SetText(val_Name, selectedCharacterItem->Form->NameAlt());
    }
    SetText(val_Power, PowerText());
    const bool replaced = Counts(replacedWeaponItem);
    Show(ReplacedRoot, replaced);
    Show(NoCrewRoot, !replaced);
    if (replaced && replacedWeaponItem->Weapon) {
        SetText(val_ReplacedName, replacedWeaponItem->Weapon->Name);
    }
}

int WeaponAssignPopup::PowerDelta() const {
    if (!currentWeaponItem) {
        return 0;
    }
    return currentWeaponItem->Talent() - (Counts(replacedWeaponItem) ? replacedWeaponItem->Talent() : 0);
}

std::string WeaponAssignPopup::PowerText() const {
    if (!selectedCharacterItem) {
        return {};
    }
    std::string text = std::to_string(selectedCharacterItem->Talent);
    const int delta = PowerDelta();
    if (delta > 0) {
        text += positiveColorTag + " +" + std::to_string(delta);
    } else if (delta < 0) {
        text += negativeDeltaColorTag + " -" + std::to_string(-delta);
    }
    return text;
}

void WeaponAssignPopup::Step(int delta) {
    const int count = int(currentAvailableCharacters.size());
    if (count == 0) {
        return;
    }
    // At most one full round: a list holding only the current holder stays where it is.
    for (int tries = 0; tries < count; ++tries) {
        selectedCharacterIndex = ((selectedCharacterIndex + delta) % count + count) % count;
        if (currentAvailableCharacters[std::size_t(selectedCharacterIndex)] != currentAssignee) {
            break;
        }
    }
    Populate();
}

void WeaponAssignPopup::OnClickNext() {
    Step(1);
}

void WeaponAssignPopup::OnClickPrev() {
    Step(-1);
}

void WeaponAssignPopup::OnClickConfirm() {
    if (onActionChoose && selectedCharacterItem) {
        onActionChoose(selectedCharacterItem);
    }
    Back();
}
