/*
 * Fills the rows of a move list and answers their taps. Populate stores a cell and raises
 * cellChanged; the next Update sees the flag, and Apply then writes the labels, colours, cost and
 * inner tile from that stored cell. The inner tile is made on demand, so Apply does not depend on
 * Start having run. On a locked row Apply also hands the inner tile's MoveMiniTileScript a lock
 * text and a callback, and OnButtonClick sends the tap there instead of to the cell's handler.
 */
#include "roster/moves/MoveInfoTiles.h"

#include <algorithm>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "content/OrvPrefabManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "roster/moves/MoveTileScript.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"
#include "ui/UIAssets.h"
#include "ui/lists/UIUtils.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// Runs during static initialisation so that the methods can be found by name; BuildMoveCell binds
// its button to the string "OnButtonClick", which must match the name registered here.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<MoveInfoTileScript>("OnButtonClick", &MoveInfoTileScript::OnButtonClick);
    Register<MoveMiniTileScript>("OnClick", &MoveMiniTileScript::OnClick);
    return true;
}();

std::string Replace(std::string text, const std::string& macro, const std::string& value) {
    // The search resumes after the inserted value, so a value that contains the macro is not
    // expanded again. With "Lv N up", macro "N" and value "4", the match is at 3, the text becomes
    // "Lv 4 up" and the search goes on from 4.
    for (std::size_t at = text.find(macro); at != std::string::npos; at = text.find(macro, at + value.size())) {
        text.replace(at, macro.size(), value);
    }
    return text;
}

void SetLabel(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

void LoadIcon(const std::string& path, const Engine::Ref<Engine::Image>& image) {
    if (!path.empty() && image) {
        UIAssets::Current().LoadLooseTextureToImage(path, image.Get(), nullptr, {});
    }
}

bool Equipped(const AbilityItem* move, CharacterItem* character) {
    return PlayerInfoScript::HasInstance() && move && character &&
           PlayerInfoScript::Instance()->SaveData.ResourceData.IsCardEquiped(move, character);
}

// The frame index of a cost colour; -1 for a colour without a frame.
int FrameIndex(GemType gem) {
    // The numbers must follow the order of cardFrames, because MoveMiniTileScript::Populate uses
    // them as an index; its frame >= 0 test filters out the -1.
    switch (gem) {
    case GemType::Black: return 0;
    case GemType::Red: return 1;
    case GemType::Blue: return 2;
    case GemType::Green: return 3;
    case GemType::Yellow: return 4;
    case GemType::Purple: return 5;
    default: return -1;
    }
}

} // namespace

// ---- information tile ---------------------------------------------------------------------------

std::string MoveInfoTileScript::LockedDescription(int unlockRarity) {
    const char* key = unlockRarity <= 3 ? "!!MOVE_LOCKED_OLD" : "!!MOVE_LOCKED";
    return OrvCore::OrvLocalization::Get("!!MOVE_LOCKED_TITLE") + ". " +
           Replace(OrvCore::OrvLocalization::Get(key), "<rarity>", std::to_string(unlockRarity));
}

float MoveInfoTileScript::ProgressFill(int level, int rowMaxLevel) {
    // A maximum of 1 would make the divisor below 0. Otherwise level 1 is empty and the maximum is
    // full: level 4 of 10 gives 3 / 9, about 0.33. The clamp holds a level outside the row's range
    // between 0 and 1.
    if (rowMaxLevel < 2) {
        return 1.0f;
    }
    return std::clamp(float(level - 1) / float(rowMaxLevel - 1), 0.0f, 1.0f);
}

void MoveInfoTileScript::Start() {
    CreateInnerTile();
}

void MoveInfoTileScript::CreateInnerTile() {
    if (moveTile_ || !moveTilePrefab || !MoveTileRoot) {
        return;
    }
    Engine::GameObject* fixed = OrvCore::OrvPrefabManager::FixPrefab(moveTilePrefab.Get());
    Engine::GameObject* copy = Engine::Instantiate(fixed ? fixed : moveTilePrefab.Get(), MoveTileRoot->transform());
    copy->SetActive(true);
    auto* tile = copy->GetComponent<MoveTileScript>();
    if (!tile) {
        return;
    }
    tile->CardType = MoveCardType::Manage;
    moveTile_.Reset(tile);
    // The named parts join the row's own GreyedOutOnLocked list, so the colour loops in Apply
    // reach them too. A name that is not found, or a part without a graphic, is skipped.
    for (const auto& name : MoveTileGreyedOutOnLocked) {
        Engine::Transform* part = copy->transform()->Find(name);
        auto* graphic = part ? part->gameObject()->GetComponent<Engine::Graphic>() : nullptr;
        if (graphic) {
            GreyedOutOnLocked.emplace_back(graphic);
        }
    }
}

void MoveInfoTileScript::SetCell(MoveTileCell cell) {
    cell_ = std::move(cell);
    cellChanged = true;
}

void MoveInfoTileScript::Populate(MoveTileCell cell, bool upgradeReady, bool onlyIcon) {
    // Two calls before the next update leave just the last cell and flags to be filled. SetCell on
    // its own keeps the flags of the previous call.
    showUpgradeReady = upgradeReady;
    iconOnly = onlyIcon;
    SetCell(std::move(cell));
}

void MoveInfoTileScript::ApplyIfChanged() {
    if (!cellChanged) {
        return;
    }
    // Cleared before the fill, so a cell set while Apply runs raises the flag again and is filled
    // on the next update.
    cellChanged = false;
    Apply();
}

void MoveInfoTileScript::Apply() {
    CreateInnerTile();
    const auto& move = cell_.ability;
    if (!move) {
        return;
    }
    AbilityData* row = move->Form();
    // Without a data row the ability's id stands in for the name, and the steps that need the
    // row's colour are skipped.
    const std::string name = row ? row->Name() : move->AbilityID;
    // A suffix still waiting from the previous fill would be added to the new name, so it is
    // stopped before the labels are written.
    if (appendRoutine_) {
        StopRoutine(appendRoutine_);
        appendRoutine_ = {};
    }
    if (cell_.unlocked) {
        SetLabel(MoveName, name + " " + OrvCore::OrvLocalization::Get("!!LV") + std::to_string(move->AbilityLevel()));
        SetLabel(MoveDesc, move->GetParsedDescription(nullptr).value_or(""));
        if (cell_.showMaxLevel) {
            appendRoutine_ = StartRoutine(AppendMaxLevel(), "AppendMaxLevel");
        }
    } else {
        SetLabel(MoveName, name);
        SetLabel(MoveDesc, LockedDescription(cell_.ability_unlock_level));
    }
    if (row && moveTile_) {
        moveTile_->Wrestler = cell_.wrestler;
        moveTile_->Populate(move, 0);
        moveTile_->SetMoveColor(row->CostType());
    }
    // Written for both states, so a tile that passes from a locked move to an unlocked one keeps
    // neither the old lock text nor its callback.
    if (MoveMiniTileScript* mini = moveTile_ ? moveTile_->GetComponent<MoveMiniTileScript>() : nullptr) {
        mini->LockedDescription =
            cell_.unlocked ? std::string() : LockedDescription(cell_.ability_unlock_level);
        mini->SetOnClickCallback(cell_.unlocked ? MoveMiniTileScript::TileCallback() : onLockedTileClick);
    }
    if (row && GemIcon && SharedSpritesHolder::HasInstance()) {
        if (auto sprite = SharedSpritesHolder::Instance()->GetGemSprite(row->CostType())) {
            GemIcon->SetSprite(sprite);
        }
    }
    // EquipOverride makes the row look equipped without asking the saved data. For an unlocked
    // move this value decides whether HideOnLocked is shown and whether GreyedOutOnUnlock turns
    // grey.
    const bool shown = EquipOverride || Equipped(move.get(), cell_.wrestler.get());
    if (cell_.unlocked) {
        const bool ready = showUpgradeReady && cell_.wrestler && cell_.wrestler->IsMoveUpgradeAvailable(move.get());
        if (moveTile_) {
            moveTile_->ShowUpgradeReady(ready);
            moveTile_->ShowLevelMax(move->AbilityLevel() >= kMaxLevel);
        }
        // The bar is measured against the row's own maximum, while the maximum banner above
        // compares with kMaxLevel. Without a row the maximum counts as 1, which ProgressFill shows
        // as full.
        if (UpgradeProgress && UpgradeProgress->gameObject()->activeSelf()) {
            UpgradeProgress->SetFillAmount(ProgressFill(move->AbilityLevel(), row ? row->MaxLevel() : 1));
        }
        // The colours are written in a fixed order: white, the move's text colour, then grey when
        // the move is not equipped. A graphic that is in several lists keeps the last one.
        for (const auto& graphic : GreyedOutOnLocked) {
            if (graphic) {
                graphic->SetColor(Engine::Color::white());
            }
        }
        if (row) {
            if (MoveName) {
                MoveName->SetColor(row->GetGemColorForText());
            }
            for (const auto& graphic : MoveActiveColorGroup) {
                if (graphic) {
                    graphic->SetColor(row->GetGemColorForText());
                }
            }
        }
        for (const auto& graphic : HideOnLocked) {
            UIUtils::SetShown(graphic, shown);
        }
        if (!shown) {
            SetGreyOutColor(GreyedOutColor);
        }
        UpdateCost(true);
    } else {
        if (moveTile_) {
            moveTile_->ShowUpgradeReady(false);
            moveTile_->ShowLevelMax(false);
        }
        for (const auto& graphic : GreyedOutOnLocked) {
            if (graphic) {
                graphic->SetColor(GreyedOutColor);
            }
        }
        for (const auto& graphic : HideOnLocked) {
            UIUtils::SetShown(graphic, false);
        }
        UpdateCost(false);
    }
    if (moveTile_) {
        moveTile_->SetLockedGroup(!cell_.unlocked);
        moveTile_->ShowLevel(cell_.unlocked, move->AbilityLevel());
        if (iconOnly) {
            moveTile_->SetIconOnly();
        }
    }
}

Engine::Routine MoveInfoTileScript::AppendMaxLevel() {
    // Waits a frame, then adds to whatever the name label holds. Apply writes the whole name anew
    // on each fill, so the suffix does not pile up.
    co_await Engine::NextFrame{};
    if (MoveName) {
        MoveName->SetText(MoveName->text() + Replace(OrvCore::OrvLocalization::Get("!!MOVE_MAX_LEVEL"),
                                                     "<max_level>", std::to_string(kMaxLevel)));
    }
    appendRoutine_ = {};
}

void MoveInfoTileScript::SetGreyOutColor(Engine::Color color) {
    for (const auto& graphic : GreyedOutOnUnlock) {
        if (graphic) {
            graphic->SetColor(color);
        }
    }
}

void MoveInfoTileScript::UpdateCost(bool show) {
    if (cell_.ability) {
        SetLabel(MoveCost, std::to_string(cell_.ability->Cost1()));
    }
    for (const auto& object : MoveCostObjs) {
        UIUtils::SetShown(object, show);
    }
}

void MoveInfoTileScript::OnButtonClick() {
    if (clickSound) {
        OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
    }
    // A locked row cannot be chosen: its small tile explains the lock instead.
    MoveMiniTileScript* mini = moveTile_ ? moveTile_->GetComponent<MoveMiniTileScript>() : nullptr;
    if (!cell_.unlocked && mini && mini->OnClickRefresh) {
        mini->OnClick();
        return;
    }
    // Passes the tile's own cell by reference; without a handler the tap does nothing. A locked
    // row whose small tile has no callback also ends up here, so a handler has to check the lock
    // itself, as MoveListPage::OnClickMoveInfoTile does.
    cell_.OnClick();
}

// ---- section header -----------------------------------------------------------------------------

void MoveInfoSectionScript::Populate(const MoveTileSection& data) {
    SetLabel(sectionText, data.sectionName);
}

// ---- small tile ---------------------------------------------------------------------------------

void MoveMiniTileScript::Populate(std::shared_ptr<AbilityItem> ability) {
    mAbility = std::move(ability);
    AbilityData* row = mAbility ? mAbility->Form() : nullptr;
    // The ability is kept even without a data row; the frame and icon then stay as they were.
    if (!row) {
        return;
    }
    const int frame = FrameIndex(row->CostType());
    if (mImage && frame >= 0 && std::size_t(frame) < cardFrames.size() && cardFrames[std::size_t(frame)]) {
        mImage->SetSprite(cardFrames[std::size_t(frame)]);
    }
    LoadIcon(row->MoveCardIconTexture(), mAbilityIcon);
}

void MoveMiniTileScript::OnClick() {
    // The mark is set before the callback runs, so the callback can take it back, as
    // MoveListPage::OnMiniLockedTileClick does.
    mSelected = true;
    RefreshOverlay();
    if (OnClickRefresh) {
        OnClickRefresh(this);
    }
}

void MoveMiniTileScript::SetSelectStatus(bool selected) {
    mSelected = selected;
    RefreshOverlay();
}

void MoveMiniTileScript::SetEquipStatus(bool equipped) {
    mEquip = equipped;
    RefreshOverlay();
}

void MoveMiniTileScript::SetLockedStatus(bool locked) {
    // Unlike the select and equip marks, the lock is not stored, and RefreshOverlay does not touch
    // this group.
    UIUtils::SetShown(LockedGroup, locked);
}

void MoveMiniTileScript::RefreshOverlay() {
    UIUtils::SetShown(Equip, mEquip);
    UIUtils::SetShown(Highlight, mSelected);
}

void MoveMiniTileScript::PlayUpgradeTween() {
    gameObject()->SetActive(true);
    if (UpgradeTween) {
        UpgradeTween->Play();
    }
}

void MoveMiniTileScript::PlayUnlockTween() {
    gameObject()->SetActive(true);
    if (UnlockTween) {
        UnlockTween->Play();
    }
}
