#include "roster/levelup/LevelUpPanel.h"

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterLevelDataManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/levelup/LevelUpRequest.h"
#include "session/PlayerInfoScript.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

void SetInteractive(const Engine::Ref<Engine::Button>& button, bool interactive) {
    if (Engine::Button* b = button.Get()) {
        b->SetInteractable(interactive);
    }
}

int Held(const std::string& currency) {
    return PlayerInfoScript::HasInstance()
               ? PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrencyAmount(currency)
               : 0;
}

Engine::TextLabel* PriceLabel(const Engine::Ref<Engine::GameObject>& tile) {
    Engine::GameObject* o = tile.Get();
    return o ? o->GetComponentInChildren<Engine::TextLabel>(true) : nullptr;
}

} // namespace

void LevelUpPanel::Refresh(const CharacterItem& character, bool animating) {
    if (animating) {
        levelUpState = LevelUpState::HideSlider;
    } else {
        targets = ComputeLevelUpTargets(character, LevelUpRange::FromNextLevel);
        levelUpState = targets.state;
        if (levelUpState == LevelUpState::Available && firstRefresh) {
            setTargetLevel = targets.defaultTargetLevel;
            firstRefresh = false;
        }
        if (MaxButtonLabel) {
            MaxButtonLabel->SetText(OrvCore::OrvLocalization::Get("!!MAX") + " <sprite=\"levelUp\" index=0 tint=1> " +
                                    std::to_string(targets.maxTargetLevel));
        }
    }
    Show(character);
}

void LevelUpPanel::Show(const CharacterItem& character) {
    const int level = character.Level;
    SetShown(GetMoreButton, false);
    switch (levelUpState) {
    case LevelUpState::Available:
    case LevelUpState::NotEnoughXPCurrency:
        SetShown(cantLevelMessage, false);
        SetShown(levelMaxObj, false);
        SetInteractive(LevelUpButton, true);
        SetShown(CostBlock, true);
        SetShown(ButtonBlock, true);
        // A target the tables no longer hold (the cap moved) falls back into the range.
        if (!targets.HasTarget(setTargetLevel)) {
            setTargetLevel = targets.defaultTargetLevel;
        }
        FillCostTiles();
        SetInteractive(MinusButton, targets.minTargetLevel < setTargetLevel);
        SetInteractive(PlusButton, setTargetLevel < targets.maxTargetLevel);
        SetInteractive(MaxButton, setTargetLevel < targets.maxTargetLevel);
        break;
    case LevelUpState::LevelCapReached:
        SetShown(cantLevelMessage, true);
        if (cantLevelText) {
            cantLevelText->SetText(OrvCore::OrvLocalization::Get("!!LEVEL_CAP_REACHED"));
        }
        SetShown(levelMaxObj, false);
        SetInteractive(LevelUpButton, false);
        SetShown(CostBlock, false);
        SetShown(ButtonBlock, false);
        targets.minTargetLevel = targets.maxTargetLevel = setTargetLevel = level;
        break;
    case LevelUpState::MaxLevelReached:
        SetShown(cantLevelMessage, false);
        SetShown(levelMaxObj, true);
        SetShown(CostBlock, false);
        SetShown(ButtonBlock, false);
        targets.minTargetLevel = targets.maxTargetLevel = targets.defaultTargetLevel = setTargetLevel = level;
        break;
    case LevelUpState::HideSlider:
        SetShown(cantLevelMessage, false);
        SetShown(levelMaxObj, false);
        if (cantLevelText) {
            cantLevelText->SetText("");
        }
        SetInteractive(LevelUpButton, false);
        if (CharacterLevelDataManager::HasInstance()) {
            targets.maxTargetLevel = CharacterLevelDataManager::Instance().GetLevelCap(&character);
        }
        break;
    }
    const bool atCurrent = targets.maxTargetLevel == level;
    if (val_MaxLevelCount) {
        val_MaxLevelCount->SetText("/" + std::to_string(targets.maxTargetLevel));
    }
    if (val_SelectedLevelCount) {
        val_SelectedLevelCount->SetText(std::to_string(setTargetLevel));
        val_SelectedLevelCount->SetColor(atCurrent ? color_Gray : color_Green);
    }
    if (img_CountGlow) {
        Engine::Color glow = color_Green;
        glow.a = 0.25f;
        img_CountGlow->SetColor(atCurrent ? Engine::Color(0, 0, 0, 0) : glow);
    }
}

bool LevelUpPanel::Plus() {
    if (setTargetLevel >= targets.maxTargetLevel) {
        return false;
    }
    ++setTargetLevel;
    return true;
}

bool LevelUpPanel::Minus() {
    if (setTargetLevel <= targets.minTargetLevel) {
        return false;
    }
    --setTargetLevel;
    return true;
}

bool LevelUpPanel::Max() {
    if (setTargetLevel >= targets.maxTargetLevel) {
        return false;
    }
    setTargetLevel = targets.maxTargetLevel;
    return true;
}

void LevelUpPanel::DisableButtons() {
    for (const auto* button : {&LevelUpButton, &MinusButton, &PlusButton, &MaxButton}) {
        SetInteractive(*button, false);
    }
}

void LevelUpPanel::FillCostTiles() {
    levelUpCost = targets.CurrencyCost(setTargetLevel);
    xpCost = targets.XPCost(setTargetLevel);
    if (costTiles.empty() && CostPrefab && CostGrid) {
        for (int i = 0; i < 2; ++i) {
            Engine::GameObject* tile = Engine::Instantiate(CostPrefab.Get(), CostGrid.Get());
            tile->SetActive(true);
            costTiles.emplace_back(tile);
        }
    }
    if (costTiles.size() < 2) {
        return;
    }
    const std::string currency = MiscParams::CharacterLevelUpCurrency();
    if (Engine::TextLabel* price = PriceLabel(costTiles[0])) {
        price->SetText(UIButtonArt::FormatPriceText(levelUpCost, Held(currency)));
    }
    if (Engine::TextLabel* price = PriceLabel(costTiles[1])) {
        price->SetText(UIButtonArt::FormatPriceText(LevelUpRequest::SingleItemCount(xpCost), Held(kXPItem)));
    }
}

std::vector<std::string> LevelUpPanel::CostTexts() const {
    std::vector<std::string> out;
    for (const auto& tile : costTiles) {
        Engine::TextLabel* price = PriceLabel(tile);
        out.push_back(price ? price->text() : std::string());
    }
    return out;
}
