/*
 * Paints one team slot and reports taps and drags through callbacks, without writing the team
 * itself. Populate is the entry point: it stores the character, the slot number and the modify
 * flag, paints the parts that depend on them, and leaves power, injury, badge and health to
 * UpdateCharacterState. The flags isCharSet and isInit decide with the character pointer whether
 * the portrait is loaded again. Update puts the first selection look in place and sets isInit;
 * from then on SelectTile plays the tweens.
 */
#include "teams/prematch/PreMatchCharacterTileScript.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/model/GameStateData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/util/Random.h"
#include "gear/gearslots/CharacterGearDataManager.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/PlayerInfoScript.h"
#include "teams/PreMatchUtils.h"
#include "teams/healing/HealthInfoGroup.h"
#include "teams/prematch/PreMatchShared.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

const Engine::Color kEmptyGrey(0.45f, 0.45f, 0.45f);

// Unassigned entries are skipped, so a tile may leave some of its colour images unset.
void Tint(const std::vector<Engine::Ref<Engine::Image>>& images, Engine::Color colour) {
    for (const auto& image : images) {
        if (image) {
            image->SetColor(colour);
        }
    }
}

// A controller that exists but has no tweens yet counts as not ready, which keeps Update waiting
// for it.
bool HasTweens(const Engine::Ref<UITweenController>& group) {
    return group && group->Tweens() && !group->Tweens()->empty();
}

} // namespace

// Adds the three stack counts and asks about promotion when they come to less than 1. With 0
// level-ups, 1 move upgrade and 0 gear stacks the sum is 1, so the answer is true without looking
// at promotion.
bool PreMatchCharacterTileScript::IsImprovable(const CharacterItem& character) {
    const int stacks = character.GetLevelupStackCount() + character.GetAvailableMoveUpgrades() +
                       CharacterGearDataManager::GetGearStackCount(&character);
    return stacks >= 1 || character.CanPromoteNow();
}

// The flag is copied to the health group at this call alone, so a group assigned afterwards needs
// the setter called again.
void PreMatchCharacterTileScript::SetIsOpponent(bool value) {
    _IsOpponent = value;
    if (healthInfoScript) {
        healthInfoScript->isOpponent = value;
    }
}

// The path and the counter are recorded before the checks, so they change even when no texture is
// requested. An empty path leaves the image showing what it had.
void PreMatchCharacterTileScript::LoadPortrait(const std::string& path) {
    loadedPortrait_ = path;
    ++portraitLoads_;
    if (path.empty()) {
        return;
    }
    if (portraitImage && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, portraitImage.Get(), {}, {},
                                                                                 false, true, {}, 0.25f, true);
    }
}

void PreMatchCharacterTileScript::SetImprovable(int count) {
    improvableCount_ = count;
    // Tested against 0 rather than for a positive number, because an improvable character passes
    // -1.
    UIUtils::SetShown(improvableBadge, count != 0);
    if (stackSpawner_Improvable) {
        stackSpawner_Improvable->SetCount(count, false);
    }
}

void PreMatchCharacterTileScript::Populate(std::shared_ptr<CharacterItem> character, int slot, bool diableModify) {
    // Worked out before the members below are overwritten: it compares the new character with the
    // old one and reads isCharSet before it turns true. Until the first look is applied, each call
    // redraws.
    const bool redraw = !isCharSet || !isInit || character != characterItem;
    characterItem = std::move(character);
    slotIndex = slot;
    canModify = !diableModify;
    isCharSet = true;
    const bool sprites = SharedSpritesHolder::HasInstance();
    if (characterItem) {
        const GemType gem = characterItem->GetMainGemType();
        if (sprites) {
            WrestlerTileScript::ColorizeVariants(SharedSpritesHolder::Instance()->GetGemColor(gem),
                                                 classColorImages, brightClassColorImages);
        }
        UIUtils::ShowIcon(classIcon, sprites ? SharedSpritesHolder::Instance()->GetClassIcon(gem, false) : nullptr);
        UIUtils::ShowIcon(tierIcon, WrestlerTileScript::GetTierSprite(characterItem.get()));
        UIUtils::SetText(levelLabel,
                         OrvCore::OrvLocalization::Get("!!LV", "Lv") + " " + std::to_string(characterItem->Level));
        UIUtils::SetText(nameLabel, OrvCore::OrvLocalization::Get(characterItem->Name()));
        UIUtils::SetShown(filledInfoGroup, true);
        UIUtils::SetShown(emptyInfoGroup, false);
        UpdateCharacterState(redraw);
    } else {
        if (redraw) {
            SetBlankPortrait(true);
        }
        Tint(classColorImages, kEmptyGrey);
        Tint(brightClassColorImages, kEmptyGrey);
        UIUtils::ShowIcon(classIcon, nullptr);
        UIUtils::ShowIcon(tierIcon, nullptr);
        UIUtils::SetShown(filledInfoGroup, false);
        // Comes after SetBlankPortrait, which hides this same group; in the opposite order a
        // redrawn empty slot would lose its text.
        UIUtils::SetShown(emptyInfoGroup, true);
        // The slot's requirement, when the quest in play names one for it.
        const QuestData* quest =
            PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->StateData.CurrentActiveQuest() : nullptr;
        const auto* requirements = quest ? quest->QuestRequirements() : nullptr;
        // A slot past the end of the list, a negative slot or an entry without a value means no
        // requirement, and the plain empty text stays.
        const bool required = requirements && slot >= 0 && std::size_t(slot) < requirements->size() &&
                              (*requirements)[std::size_t(slot)].has_value();
        std::string text = OrvCore::OrvLocalization::Get("!!PREMATCH_EMPTY_SLOT", "Empty");
        if (required) {
            std::vector<std::optional<std::string>> each;
            std::string names;
            for (const std::string& one : quest->GetQuestRequirements(slot).value_or(std::vector<std::string>{})) {
                each.emplace_back(one);
                const std::string name = PreMatchUtils::GetRequirementText(one);
                // The comma is added only between two texts that are not empty. Texts "A", "" and
                // "B" give "A", then "A" again, then "A, B".
                names += (names.empty() || name.empty() ? "" : ", ") + name;
            }
            PreMatchUtils::SetQuestRequirements(each, requirementImages);
            // When no requirement yields a text, the label keeps the empty-slot wording instead of
            // going blank.
            if (!names.empty()) {
                text = names;
            }
        }
        UIUtils::SetText(nameLabel, text);
        UIUtils::SetShown(requiredLabel, required);
        SetImprovable(0);
        UIUtils::SetShown(skullMark, false);
    }
    if (bloodSplatMark) {
        bloodSplatMark->transform()->SetLocalEulerAngles({0, 0, Engine::Random::Range(-180.0f, 180.0f)});
    }
    UIUtils::SetShown(boostMark, IsBoostActive());
}

// Refreshes what can change while the character stays the same. The portrait is loaded only on a
// redraw, which spares a texture load when the slot is merely populated again.
void PreMatchCharacterTileScript::UpdateCharacterState(bool redraw) {
    if (!characterItem) {
        return;
    }
    if (redraw) {
        // The worn skin's portrait, under the on-demand UI folder.
        LoadPortrait(characterItem->Form ? characterItem->PortraitTextureAltCombinedODL() : std::string());
    }
    UIUtils::SetText(powerLabel, std::to_string(characterItem->Talent));
    UIUtils::SetShown(skullMark, characterItem->CalculateIsInjured());
    // A tile that may not be modified skips the badge, so the count it last had stays.
    if (canModify) {
        SetImprovable(IsImprovable(*characterItem) ? -1 : 0);
    }
    // Bound whatever the health gate: with it off a feud or Fight Card racer's HP is its override.
    if (healthInfoScript) {
        healthInfoScript->Populate(characterItem);
    }
}

// The argument is ignored. The empty group is hidden here, so a caller that wants it visible has
// to show it afterwards.
void PreMatchCharacterTileScript::SetBlankPortrait(bool) {
    UIUtils::SetShown(emptyInfoGroup, false);
    LoadPortrait(kEmptyPortrait);
}

bool PreMatchCharacterTileScript::IsBoostActive() const {
    return characterItem && characterItem->IsLTBoosted(PreMatchUtils::GetGameMode());
}

void PreMatchCharacterTileScript::ApplySelectionLook() { UIUtils::SetShown(selectedGroup, isSelected); }

void PreMatchCharacterTileScript::SelectTile(bool selected, bool force) {
    // A repeated selection does nothing unless forced; forcing replays the tween even though the
    // state is unchanged.
    if (selected == isSelected && !force) {
        return;
    }
    isSelected = selected;
    // The mark follows at once; the tweens only once the first look is in place.
    ApplySelectionLook();
    // Before the first look only isSelected and the mark change. Update later picks the tween and
    // the width from isSelected, so the choice is not lost.
    if (!isInit) {
        return;
    }
    if (!selected) {
        // Populate takes the inverse of canModify, hence the negation: true is passed as false and
        // stored as true again. The same character and slot go in, so the portrait is not
        // reloaded.
        Populate(characterItem, slotIndex, !canModify);
    }
    if (UITweenController* group = (selected ? selectTweens : deselectTweens).Get()) {
        group->Play();
    }
}

void PreMatchCharacterTileScript::OnClickCharacterTile() {
    if (actionOnClickCharacterTile) {
        actionOnClickCharacterTile(characterItem, slotIndex);
    }
}

void PreMatchCharacterTileScript::OnDropCharacterTile() {
    if (actionOnDropCharacterTile) {
        actionOnDropCharacterTile(characterItem, slotIndex);
    }
}

// Decides at the start whether the drag counts. A tile without a drop callback or with modifying
// turned off, as on a feud page, leaves the flag false and OnEndDrag ignores the release.
void PreMatchCharacterTileScript::OnBeginDrag(Engine::PointerEventData&) {
    // Only a filled slot the player may change can be dragged off.
    dragging_ = characterItem && canModify && !_IsOpponent && actionOnDropCharacterTile;
}

void PreMatchCharacterTileScript::OnDrag(Engine::PointerEventData&) {}

void PreMatchCharacterTileScript::OnEndDrag(Engine::PointerEventData& eventData) {
    if (!dragging_) {
        return;
    }
    // Cleared before either way out, so a later end without a valid begin drops nothing. A release
    // over no object at all goes on to the drop.
    dragging_ = false;
    // Let go over the tile itself, the drag was only a wobble: the slot keeps its character.
    const Engine::GameObject* over = eventData.pointerCurrentRaycast.gameObject.Get();
    if (over && over->transform()->IsChildOf(transform())) {
        return;
    }
    OnDropCharacterTile();
}

void PreMatchCharacterTileScript::OnClickImprove() {
    if (!characterItem || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(RosterSuperstarHubController::infoCurrentCharacter, characterItem);
    // The key tells the roster page where it was opened from; a mode without a case pushes the
    // page with the character alone.
    switch (PreMatchUtils::GetGameMode()) {
    case MatchMode::PVE:
        info->Add(RosterSuperstarHubController::kPanelFromKey, PanelFromEnum::PVE);
        break;
    case MatchMode::PVP:
        info->Add(RosterSuperstarHubController::kPanelFromKey, PanelFromEnum::PVP_OffensiveSS);
        break;
    case MatchMode::FC:
        info->Add(RosterSuperstarHubController::kPanelFromKey, PanelFromEnum::FightCard);
        break;
    default:
        break;
    }
    UIManager::Instance()->QueuePush(RosterSuperstarHubController::kShortName, std::move(info));
}

void PreMatchCharacterTileScript::Update() {
    // The first look is applied once the tile runs; the skull and the bar follow the character.
    if (!isInit) {
        ApplySelectionLook();
        // Tried again on each frame until one of the two groups has tweens. Setting isInit earlier
        // would let SelectTile play a group that is not filled yet.
        if (HasTweens(selectTweens) || HasTweens(deselectTweens)) {
            if (UITweenController* group = (isSelected ? selectTweens : deselectTweens).Get()) {
                // Started and ended at once, so the tile appears in its final look without a
                // visible animation.
                group->Play(false);
                group->ForceEnd();
            }
            // The layout width is set directly as well, 114.5 when selected and 106 when not, so
            // it is right even if the chosen group is unassigned.
            gameObject()->GetOrAddComponent<Engine::LayoutElement>()->SetPreferredWidth(isSelected ? kSelectedWidth
                                                                                                  : kUnselectedWidth);
            isInit = true;
        }
    }
    if (characterItem) {
        UIUtils::SetShown(skullMark, characterItem->CalculateIsInjured());
    }
    if (healthBarHolder && healthInfoScript) {
        // The holder copies the visibility of the health group's root each frame, so it disappears
        // together with the bar inside it.
        const bool shown = healthInfoScript->healthRootObject && healthInfoScript->healthRootObject->activeSelf();
        UIUtils::SetShown(healthBarHolder, shown);
    }
}
