/*
 * Shows one reward as a skin tile: Populate copies the reward, starts the icon load and writes the
 * converted amount, and the tween methods then play the parts of a duplicate's reveal one call at
 * a time. The id of the icon load is kept so that a repopulated or destroyed tile can stop it. A
 * tap goes to the tile's own callback, whose signature ShowItemPopup fits.
 */
#include "roster/skins/SkinTileScript.h"

#include <string>

#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "loot/LootFeatureHooks.h"
#include "ui/lists/UIUtils.h"
#include "ui/tweens/UITweenController.h"

void SkinTileScript::Populate(const RewardEntry* entry) {
    if (!entry) {
        Engine::Debug::LogWarning("Skin Tile Reward Entry is NULL");
        return;
    }
    // The tile keeps its own copy, so ShowItemPopup can use it after the caller's entry is gone.
    // It is stored ahead of the skin check, so a reward that is no skin can still open its modal.
    rewardEntry = *entry;
    skin = entry->ItemRewarded ? entry->ItemRewarded->Skin : nullptr;
    if (!skin) {
        Engine::Debug::LogError("Skin tile given reward " + entry->GetItemID() + ", which is not a skin");
        return;
    }
    const SkinVisualData* look = skin->FindSkinVisual();
    if (look && look->SkinIcon() && skinImage) {
        // The earlier load is stopped first, or a slow old icon could land on the image after the
        // new one.
        CancelSkinImageLoad();
        skinImageLoadId =
            OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(*look->SkinIcon(), skinImage.Get());
    }
    if (entry->ConvertedToItem) {
        const std::string amount = std::to_string(entry->ConvertedToItem->GetItemCount());
        UIUtils::SetText(CurrencyBannerLabel, amount);
        UIUtils::SetText(skinCurrencyAmount, amount);
    }
}

void SkinTileScript::ShowCurrencyBanner() {
    UIUtils::SetShown(CurrencyBanner, true);
}

void SkinTileScript::ShowConvertedToCurrency() {
    UIUtils::SetShown(CurrencyBanner, false);
    if (currencyConversionTween) {
        currencyConversionTween->Play();
        currencyConversionTween->ForceEnd();
    }
}

void SkinTileScript::PlayDuplicateTweens() {
    if (showDupTween) {
        showDupTween->Play();
    }
}

void SkinTileScript::PlayDuplicateFlipOverTweens() {
    for (const auto& tween : {currencyConversionTween, flashUpTween, hideDupTween}) {
        if (tween) {
            tween->Play();
        }
    }
    // A tile inactive in the hierarchy gets no burst; otherwise it appears 0.35 seconds after the
    // three tweens are started together.
    if (FireworkBurst && gameObject()->activeInHierarchy()) {
        StartRoutine(FireworkAfterDelay(kFireworkDelay), "FireworkAfterDelay");
    }
}

Engine::Routine SkinTileScript::FireworkAfterDelay(float delay) {
    co_await Engine::WaitForSeconds{delay};
    UIUtils::SetShown(FireworkBurst, true);
}

void SkinTileScript::PlayDuplicateHideTweens() {
    if (flashDownTween) {
        flashDownTween->Play();
    }
}

void SkinTileScript::OnClickTile() {
    if (OnClickCallback) {
        OnClickCallback(this);
    }
}

void SkinTileScript::ShowItemPopup(SkinTileScript* tile) {
    if (!tile || !tile->rewardEntry) {
        return;
    }
    // The hook is a static that other code fills, so its installation is asked for before it is
    // tested.
    LootFeatureHooks::EnsureInstalled();
    if (showRewardModal) {
        showRewardModal(*tile->rewardEntry);
    } else {
        Engine::Debug::LogWarning("No item detail modal to show skin reward " + tile->rewardEntry->GetItemID());
    }
}

void SkinTileScript::CancelSkinImageLoad() {
    // An id of 0 means there is no load to stop. HasInstance is asked first so that a tile
    // destroyed after the resource manager does not reach for it.
    if (skinImageLoadId > 0 && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->StopLoadResourceCoroutine(skinImageLoadId);
    }
    skinImageLoadId = 0;
}

void SkinTileScript::OnDestroy() {
    CancelSkinImageLoad();
}
