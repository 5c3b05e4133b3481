/*
 * Reads one look of a racer out of the push info, draws it, and puts the step its tile offers on
 * the popup frame's buttons. PushRoutine settles the mode, cost and tile before it awaits the base
 * push, and PostPush reads them to show and wire at most one button. A click does no unlocking
 * here: it calls a method by name on the tile that was passed in. The icon load is remembered by
 * its id, so that PopRoutine can stop it before the base pop begins.
 */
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
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/tweens/UITweenController.h"

Engine::Routine SkinModalController::PushRoutine(InfoPtr info) {
    std::shared_ptr<CharacterItem> wrestler;
    const SkinVisualData* look = nullptr;
    std::string description;
    // A throw keeps the values read before it. With a cost of the wrong type, for example, the
    // racer, look and description are already set and still get drawn, while the handler takes the
    // step away.
    try {
        if (info) {
            wrestler = info->TryGet<std::shared_ptr<CharacterItem>>(KEY_WRESTLER);
            look = info->TryGet<SkinVisualData*>(KEY_SKIN_VISUAL);
            description = info->TryGet<std::string>(KEY_SKIN_DESC);
            currencyIcon_ = info->TryGet<std::string>(KEY_SKIN_CURRENCY_ICON);
            cost_ = info->TryGet<std::string>(KEY_SKIN_COST);
            tile_.Reset(info->TryGet<Engine::Component*>(KEY_SKIN_SELECT_TILE));
            // Info without a mode key offers no step; the key is asked for first because
            // Unavailable is the wanted fallback.
            mode_ = info->KeyExists(KEY_MODE) ? info->Get<Mode>(KEY_MODE) : Mode::Unavailable;
        }
    } catch (const std::bad_any_cast&) {
        Engine::Debug::LogError(std::string(kShortName) +
                                " pushed with a value of the wrong type: no step offered");
        mode_ = Mode::Unavailable;
    }
    // Past this check, a mode other than Unavailable means that a tile was there when the modal
    // was pushed.
    if (mode_ != Mode::Unavailable && !tile_) {
        Engine::Debug::LogError(std::string(kShortName) +
                                " offers a step without a skin tile to run it: none offered");
        mode_ = Mode::Unavailable;
    }
    // This only logs. The push goes on with the parts it has, so each use of look and wrestler
    // below tests its pointer.
    if (!look || !wrestler) {
        Engine::Debug::LogError(std::string(kShortName) + " pushed without its racer or look");
    }
    titleString = look ? look->SkinName() : std::string();
    // The load needs both a texture path and an image to fill; its id is kept for
    // CancelSkinIconLoad.
    if (look && look->SkinIcon() && SkinIcon) {
        skinIconLoadId = OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            *look->SkinIcon(), SkinIcon.Get());
    }
    if (wrestler) {
        // A racer without a Form is shown by ID, with an empty tagline.
        UIUtils::SetText(val_WrestlerName, wrestler->Form ? wrestler->Form->Name() : wrestler->ID);
        UIUtils::SetText(val_WrestlerTagline, wrestler->Form ? wrestler->Form->Title() : std::string());
        if (val_WrestlerTagline) {
            val_WrestlerTagline->SetColor(wrestler->GetClassColor());
        }
    }
    UIUtils::SetText(val_SkinDesc, description);
    // The info is moved away here, so every read of it has to come earlier.
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void SkinModalController::PostPush() {
    PopupContentScreen::PostPush();
    if (!popupFrame) {
        return;
    }
    // The step is offered on the frame's own buttons, which the frame has just hidden.
    PopupFrameController* frame = popupFrame.Get();
    purchaseButton.Reset(frame->buttonPurchase ? frame->buttonPurchase->gameObject() : nullptr);
    lootButton.Reset(frame->buttonOK ? frame->buttonOK->gameObject() : nullptr);
    purchaseText = frame->purchaseText;
    purchaseCost = frame->val_purchaseCost;
    purchaseCurrencyIcon = frame->currencyIcon;
    lootText = frame->okText;
    // Both handlers are cleared before the mode is looked at. In Unavailable neither button keeps
    // a step, and in Loot the purchase button keeps none from an earlier push.
    frame->onClickPurchase = nullptr;
    frame->onClickOK = nullptr;
    if (mode_ == Mode::Purchase) {
        UIUtils::SetShown(purchaseButton, true);
        // The fill scales the button by the factor; a modal pushed again starts from its own size.
        if (frame->buttonPurchase) {
            frame->buttonPurchase->transform()->SetLocalScale(Engine::Vector3(1, 1, 1));
        }
        frame->PopulatePurchaseButton(OrvCore::OrvLocalization::Get("!!BUTTON_UNLOCK"), cost_, currencyIcon_,
                                      kPurchaseIconScale);
        frame->onClickPurchase = [this] { OnClickUnlock(); };
    } else if (mode_ == Mode::Loot) {
        UIUtils::SetShown(lootButton, true);
        frame->PopulateOkButton(OrvCore::OrvLocalization::Get("!!BUTTON_FIND_IN_LOOT"));
        frame->onClickOK = [this] { OnClickFindInLoot(); };
    }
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

// The name must match one registered with Engine::Methods for the tile's class, so renaming a
// confirmed step means changing the string here and in its registration. The tile is tested at the
// click, as it may have gone since the push.
void SkinModalController::RunOnTile(const char* method) {
    if (tile_) {
        Engine::Methods::Call(*tile_, method);
    }
}

Engine::Routine SkinModalController::PopRoutine() {
    // Stopped before the first suspension, so that the load does not run on while the popup is
    // closing.
    CancelSkinIconLoad();
    co_await PopupContentScreen::PopRoutine();
}

void SkinModalController::CancelSkinIconLoad() {
    // Ids above 0 stand for a started load. HasInstance is asked first so that cleaning up does
    // not reach for a manager that does not exist.
    if (skinIconLoadId > 0 && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->StopLoadResourceCoroutine(skinIconLoadId);
    }
    // With the id back at 0, a second call does nothing.
    skinIconLoadId = 0;
}

void SkinModalController::PlayShrinkFrameTween() {
    PreventTweens = true;
    if (popupFrame && popupFrame->shrinkHidePopupTween) {
        popupFrame->shrinkHidePopupTween->Play();
    }
}
