/*
 * Carries one choice from the caller to a callback. The raise call packs the part, the candidates
 * and the callback into a screen info and queues the popup; PushRoutine unpacks them, and PostPush
 * draws the first candidate. From then on selectedCharacterIndex drives the display: Step moves
 * it, and Populate derives the shown candidate, the current holder and the replaced part from it
 * and the list. The power text, the move rows and the next step read those derived fields, so they
 * are valid only after Populate has run. Confirm hands over the candidate on view and closes.
 */
#include "roster/parts/WeaponAssignPopup.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "characters/CharacterItem.h"
#include "characters/model/CharacterItemExtensions.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "roster/parts/WeaponEquipTooltip.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/Tweens.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    using P = WeaponAssignPopup;
    Engine::Methods::Register<P>("OnClickNext", &P::OnClickNext);
    Engine::Methods::Register<P>("OnClickPrev", &P::OnClickPrev);
    Engine::Methods::Register<P>("OnClickConfirm", &P::OnClickConfirm);
    return true;
}();

// A stock part is treated like an empty slot: it costs no power when replaced, gets no
// replaced-part block and is not compared move by move.
bool Counts(const std::shared_ptr<WeaponItem>& part) {
    return part && !part->IsStockWeapon;
}

// Finds the first position tween of a group and ignores tweens of other kinds. Null means there is
// nothing to turn, which SetSwapDirection accepts.
TweenPosition* PositionTween(const Engine::Ref<UITweenController>& group) {
    if (!group || !group->Tweens()) {
        return nullptr;
    }
    for (const auto& tween : *group->Tweens()) {
        if (auto* position = dynamic_cast<TweenPosition*>(tween.Get())) {
            return position;
        }
    }
    return nullptr;
}

} // namespace

// Without a UI manager nothing is queued and onChoose is never called. PushRoutine reads the four
// entries back by the same keys and types, so a change here needs the same change there.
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
        // Looked up by object identity, not by ID. If the selected superstar is third in the list
        // the index becomes 2; one that is not in the list starts the popup at 0.
        const auto at = std::find(currentAvailableCharacters.begin(), currentAvailableCharacters.end(), selected);
        selectedCharacterIndex =
            at == currentAvailableCharacters.end() ? 0 : int(at - currentAvailableCharacters.begin());
    }
    if (popupFrame) {
        SetTitle(OrvCore::OrvLocalization::Get("!!WEAPON_EQUIP_BAR_TITLE"), false, titleWidth, true);
    }
    // The info is moved into the base call, so everything needed from it has to be read above this
    // point.
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void WeaponAssignPopup::PostPush() {
    PopupContentScreen::PostPush();
    Populate();
}

// The result can be a stock part, because an empty slot yields the default one; callers tell it
// apart with Counts. A part without data falls back to slot 0.
std::shared_ptr<WeaponItem> WeaponAssignPopup::SlotPartOf(const CharacterItem& candidate) const {
    // The slot of the part's own family: that is where the server puts it.
    const int slot = currentWeaponItem && currentWeaponItem->Weapon ? int(currentWeaponItem->Weapon->Family) : 0;
    return candidate.GetEquippedWeapon(slot, true);
}

// Runs once after the push and again after each step. With no part or no candidates it returns
// early and leaves the popup's fields as they were.
void WeaponAssignPopup::Populate() {
    if (currentAvailableCharacters.empty() || !currentWeaponItem) {
        return;
    }
    selectedCharacterIndex = std::clamp(selectedCharacterIndex, 0, int(currentAvailableCharacters.size()) - 1);
    selectedCharacterItem = currentAvailableCharacters[std::size_t(selectedCharacterIndex)];
    // The part being assigned is the same for every candidate, so its side is filled just once.
    // Later calls play the slide-in instead, as the previous candidate has already slid out by
    // then.
    if (isFirstShow) {
        UIUtils::SetShown(CurrentWeaponRoot, true);
        ShowPartTile(CurrentWeaponAnchor, currentWeaponItem);
        UIUtils::SetText(val_CurrentName,
                         currentWeaponItem->Weapon ? currentWeaponItem->Weapon->Name : std::string());
        UIUtils::SetText(val_CurrentEffects, currentWeaponItem->GetAllEffectDescriptions());
    } else if (SwapFinishTween) {
        SwapFinishTween->Play();
    }
    isFirstShow = false;
    currentAssignee = nullptr;
    // The holder is found only if it is among the candidates. It is worked out afresh each time,
    // and Step relies on it to know whom to skip.
    for (const auto& candidate : currentAvailableCharacters) {
        if (candidate && CharacterItemExtensions::HasEquippedWeapon(*candidate, currentWeaponItem.get())) {
            currentAssignee = candidate;
        }
    }
    UIUtils::SetShown(RemoveAndEquip_Root, currentAssignee != nullptr);
    UIUtils::SetShown(Equip_Root, currentAssignee == nullptr);
    if (currentAssignee && currentAssignee->Form) {
        std::string text = OrvCore::OrvLocalization::Get("!!WEAPON_ASSIGN_EQUIP_FROM_TO");
        const std::string name = currentAssignee->Form->NameAlt();
        // Six is the length of the placeholder. Only its first occurrence is replaced, and a text
        // without one is shown unchanged.
        if (const auto at = text.find("<val1>"); at != std::string::npos) {
            text.replace(at, 6, name);
        }
        UIUtils::SetText(val_Remove, text);
    }
    // Must be set before PowerText and ShowMoveChanges below, which both compare against this
    // part; otherwise they would still use the previous candidate's.
    replacedWeaponItem = selectedCharacterItem ? SlotPartOf(*selectedCharacterItem) : nullptr;
    if (const CharacterData* form = selectedCharacterItem ? selectedCharacterItem->Form : nullptr) {
        auto* loader = img_Portrait ? OrvCore::OrvResourceManager::Instance() : nullptr;
        if (loader) {
            loader->LoadOnDemandLooseTextureToImage(selectedCharacterItem->PortraitTextureAltCombinedODL(),
                                                    img_Portrait.Get());
        }
        UIUtils::SetText(val_Name, form->NameAlt());
        if (img_ClassIcon && SharedSpritesHolder::HasInstance()) {
            img_ClassIcon->SetSprite(
                SharedSpritesHolder::Instance()->GetClassIcon(form->GetCharacterClass(), false));
        }
    }
    UIUtils::SetText(val_Power, PowerText());
    ShowMoveChanges();
    const bool replaced = Counts(replacedWeaponItem);
    UIUtils::SetShown(ReplacedRoot, replaced);
    UIUtils::SetShown(NoCrewRoot, !replaced);
    if (replaced) {
        ShowPartTile(ReplacedWeaponAnchor, replacedWeaponItem);
        UIUtils::SetText(val_ReplacedName,
                         replacedWeaponItem->Weapon ? replacedWeaponItem->Weapon->Name : std::string());
        UIUtils::SetText(val_ReplacedEffects, replacedWeaponItem->GetAllEffectDescriptions());
    }
}

// Old tiles are destroyed first, or each step would stack another one under the anchor.
void WeaponAssignPopup::ShowPartTile(const Engine::Ref<Engine::Transform>& anchor,
                                     const std::shared_ptr<WeaponItem>& part) {
    if (!anchor) {
        return;
    }
    ScenicExtensions::DestroyAllChildren(anchor.Get());
    if (WeaponTileScript* tile = WeaponTileScript::CreateWeaponTile(anchor.Get())) {
        tile->Populate(std::make_shared<WeaponTileCell>(part, 0), false);
        tile->SetNewLabel(false);
    }
}

// Rows are cleared and the block hidden before the early return, so a candidate with nothing to
// compare does not keep the rows of the one before. The row template must not sit under the grid,
// since clearing the grid would destroy it.
void WeaponAssignPopup::ShowMoveChanges() {
    if (TacticChangeGrid) {
        ScenicExtensions::DestroyAllChildren(TacticChangeGrid.Get());
    }
    UIUtils::SetShown(TacticChangeRoot, false);
    if (!selectedCharacterItem || !Counts(replacedWeaponItem)) {
        return;
    }
    std::vector<int> changes;
    std::vector<std::string> descriptions;
    std::vector<std::string> icons;
    // The three lists run in parallel, one entry per move. Changes of 0, 5 and -2 give two rows,
    // taken from entries 1 and 2; a missing description or icon becomes an empty string.
    selectedCharacterItem->GetWeaponComparison(replacedWeaponItem.get(), currentWeaponItem.get(), changes,
                                               descriptions, icons);
    bool any = false;
    for (std::size_t index = 0; index < changes.size(); ++index) {
        // Moves the swap leaves as they are get no row.
        if (changes[index] == 0) {
            continue;
        }
        any = true;
        if (!TacticChangeTile || !TacticChangeGrid) {
            continue;
        }
        Engine::GameObject* row = Engine::Instantiate(TacticChangeTile->gameObject(), TacticChangeGrid.Get());
        if (auto* detail = row ? row->GetComponent<WeaponEquipTooltipDetail>() : nullptr) {
            detail->PopulateSkillStat(index < descriptions.size() ? descriptions[index] : std::string(),
                                      index < icons.size() ? icons[index] : std::string());
        }
    }
    UIUtils::SetShown(TacticChangeRoot, any);
}

// A part of 120 replacing one of 90 gives 30, replacing one of 150 gives -30, and going into an
// empty or stock slot gives the full 120.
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
    // The first number is the candidate's power as it stands now, with the change appended and not
    // added in. Power 500 with a change of 30 reads 500 +30, the second part coloured; a change of
    // 0 adds nothing. The negative branch flips the sign because the minus is already in the text.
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
        // The remainder of a negative number is negative in C++, hence the added count. With four
        // candidates, stepping back from 0 gives -1, then 3.
        selectedCharacterIndex = ((selectedCharacterIndex + delta) % count + count) % count;
        if (currentAvailableCharacters[std::size_t(selectedCharacterIndex)] != currentAssignee) {
            break;
        }
    }
    // The direction has to be set before the slide starts. Populate waits for the slide-out to
    // end, so until then the old candidate stays on view and selectedCharacterItem still names it.
    SetSwapDirection(delta > 0);
    UITweenController::PlayThen(SwapStartTween.Get(), this, [this] { Populate(); });
}

// Forward ends the slide-out at x -100 and starts the slide-in at 100; backward swaps the signs.
// Only x is chosen here: y comes from each tween's own end point, so the height set in the layout
// is kept.
void WeaponAssignPopup::SetSwapDirection(bool forward) {
    swapForward = forward;
    if (TweenPosition* out = PositionTween(SwapStartTween)) {
        out->to = Engine::Vector3(forward ? -100.0f : 100.0f, out->to.y, 0);
    }
    if (TweenPosition* in = PositionTween(SwapFinishTween)) {
        in->from = Engine::Vector3(forward ? 100.0f : -100.0f, in->to.y, 0);
    }
}

void WeaponAssignPopup::OnClickNext() {
    Step(1);
}

void WeaponAssignPopup::OnClickPrev() {
    Step(-1);
}

// The callback runs before the popup goes back. With no callback or no candidate the popup just
// closes.
void WeaponAssignPopup::OnClickConfirm() {
    if (onActionChoose && selectedCharacterItem) {
        onActionChoose(selectedCharacterItem);
    }
    Back();
}
