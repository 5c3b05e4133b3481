#include "roster/skins/SkinModalController.h"

#include <any>
#include <utility>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/ui/Graphic.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/tweens/UITweenController.h"

Engine::Routine SkinModalController::PushRoutine(InfoPtr info) {
    std::shared_ptr<CharacterItem> wrestler;
    const SkinVisualData* look = nullptr;
    std::string description;
    try {
        if (info) {
            wrestler = info->TryGet<std::shared_ptr<CharacterItem>>(KEY_WRESTLER);
            look = info->TryGet<SkinVisualData*>(KEY_SKIN_VISUAL);
            description = info->TryGet<std::string>(KEY_SKIN_DESC);
            currencyIcon_ = info->TryGet<std::string>(KEY_SKIN_CURRENCY_ICON);
            cost_ = info->TryGet<std::string>(KEY_SKIN_COST);
            tile_.Reset(info->TryGet<Engine::Component*>(KEY_SKIN_SELECT_TILE));
            mode_ = info->KeyExists(KEY_MODE) ? info->Get<Mode>(KEY_MODE) : Mode::Unavailable;
        }
    } catch (const std::bad_any_cast&) {
        Engine::Debug::LogError(std::string(kShortName) + " pushed with a value of the wrong type: no step offered");
        mode_ = Mode::Unavailable;
    }
    if (mode_ != Mode::Unavailable && !tile_) {
        Engine::Debug::LogError(std::string(kShortName) + " offers a step without a skin tile to run it: none offered");
        mode_ = Mode::Unavailable;
    }
    if (!look || !wrestler) {
        Engine::Debug::LogError(std::string(kShortName) + " pushed without its racer or look");
    }
    titleString = look ? look->SkinName() : std::string();
    if (look && look->SkinIcon() && SkinIcon) {
        skinIconLoadId = OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(*look->SkinIcon(),
                                                                                                 SkinIcon.Get());
    }
    if (wrestler) {
        UIUtils::SetText(val_WrestlerName, wrestler->Form ? wrestler->Form->Name() : wrestler->ID);
        UIUtils::SetText(val_WrestlerTagline, wrestler->Form ? wrestler->Form->Title() : std::string());
        if (val_WrestlerTagline) {
            val_WrestlerTagline->SetColor(wrestler->GetClassColor());
        }
    }
    UIUtils::SetText(val_SkinDesc, description);
    UIUtils::SetShown(purchaseButton, mode_ == Mode::Purchase);
    UIUtils::SetShown(lootButton, mode_ == Mode::Loot);
    if (mode_ == Mode::Purchase) {
        UIUtils::SetText(purchaseText, OrvCore::OrvLocalization::Get("!!BUTTON_UNLOCK"));
        UIUtils::SetText(purchaseCost, cost_);
        if (purchaseCurrencyIcon && !currencyIcon_.empty()) {
            OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(currencyIcon_,
                                                                                     purchaseCurrencyIcon.Get());
            purchaseCurrencyIcon->transform()->SetLocalScale(
                Engine::Vector3(kPurchaseIconScale, kPurchaseIconScale, 1));
        }
    } else if (mode_ == Mode::Loot) {
        UIUtils::SetText(lootText, OrvCore::OrvLocalization::Get("!!BUTTON_FIND_IN_LOOT"));
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void SkinModalController::OnClickUnlock() {
    if (mode_ == Mode::Purchase) {
        RunOnTile("OnClickUnlockConfirmed");
    }
}

void SkinModalController::OnClickFindInLoot() {
    if (mode_ == Mode::Loot) {
        RunOnTile("OnClickLootConfirmed");
    }
}

void SkinModalController::RunOnTile(const char* method) {
    if (tile_) {
        Engine::Methods::Call(*tile_, method);
    }
}

Engine::Routine SkinModalController::PopRoutine() {
    CancelSkinIconLoad();
    co_await PopupContentScreen::PopRoutine();
}

void SkinModalController::CancelSkinIconLoad() {
    if (skinIconLoadId > 0 && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->StopLoadResourceCoroutine(skinIconLoadId);
    }
    skinIconLoadId = 0;
}

void SkinModalController::PlayShrinkFrameTween() {
    PreventTweens = true;
    if (popupFrame && popupFrame->hidePopupTween) {
        popupFrame->hidePopupTween->Play();
    }
}
