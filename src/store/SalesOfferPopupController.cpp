/*
 * Fills a popup with one sales offer's texts, bonus tiles and package amount, and keeps it tied to
 * that offer while the offers list changes. The offer comes in through the push parameters or a
 * direct Populate call, and its id is kept so that Update can look the row up each frame, refill
 * from a replaced row and close once the row is gone. How it closes depends on where it stands: on
 * the screen stack it is popped, outside the stack the loader or a plain destroy removes it. The
 * loader builds its popup from a resource template and hands out the same one until it is
 * destroyed.
 */
#include "store/SalesOfferPopupController.h"

#include <algorithm>
#include <vector>

#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/economy/RewardEntry.h"
#include "store/StoreDataManager.h"
#include "store/StoreFeatureHooks.h"
#include "store/StoreLayout.h"
#include "store/StorePackOfferPopup.h"
#include "store/offers/OffersDataManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

using OrvCore::OrvLocalization;

std::string SalesOfferTileScript::NameShown(const RewardEntry& entry, bool isSingle) {
    // On the single tile an amount of 1 keeps the name, while an amount of 5 gives an empty string
    // and so blanks the label.
    if (isSingle && entry.Amount > 1) {
        return {};
    }
    // The override wins over the item's own name; an entry with neither gives an empty string.
    return entry.nameOverride().empty() ? entry.DisplayName().value_or(std::string()) : entry.nameOverride();
}

// isSingle is not passed in by the popup: it is whatever the instantiated prefab carries.
void SalesOfferTileScript::Populate(const std::shared_ptr<RewardEntry>& entry) {
    if (!entry) {
        return;
    }
    // Must come before the hook is tested. With no hook or no spawn point the tile still gets its
    // name.
    StoreFeatureHooks::EnsureInstalled();
    if (RewardTileSpawnPoint && StoreFeatureHooks::populateItemPanel) {
        StoreFeatureHooks::populateItemPanel(RewardTileSpawnPoint.Get(), entry, PosterTileMode::DisplayOnly,
                                             CurrencyTileScript::TileMode::WithAmount, false, false);
    }
    UIUtils::SetText(ItemNameNoDesc, NameShown(*entry, isSingle));
}

std::string SalesOfferPopupController::DescriptionOf(const std::string& offerDescription, int currencyAmount) {
    std::string text = "[[offer_desc]] " + OrvLocalization::Get("!!GET") + " [[currency_type]] x [[currency_amount]] " +
                       OrvLocalization::Get("!!OFFERS_PLUS_FOLLOWING_BONUSES") + ":";
    // The offer's text goes in first, so a currency token written inside it is filled by the next
    // two replacements as well. With an amount of 500 the result reads: offer text, the GET text,
    // currency name, "x 500", the bonuses' heading and a colon.
    Engine::ReplaceAll(text, "[[offer_desc]]", offerDescription);
    Engine::ReplaceAll(text, "[[currency_type]]", OrvLocalization::Get("!!CURRENCY_HARD"));
    Engine::ReplaceAll(text, "[[currency_amount]]", std::to_string(currencyAmount));
    return text;
}

Engine::Routine SalesOfferPopupController::PushRoutine(InfoPtr info) {
    // Without the offer key nothing is filled and the popup keeps what it already shows.
    if (info && info->KeyExists(infoOffer)) {
        Populate(StorePackOfferPopup::ReadParameter<OffersData*>(*info, infoOffer));
    }
    // Played once the popup is filled, so the tiles come in with it.
    if (ShowTween) {
        ShowTween->Play();
    }
    // info is given away here, so the offer has to be read from it before this point.
    co_await UIScreen::PushRoutine(std::move(info));
}

void SalesOfferPopupController::Populate(OffersData* offer) {
    mOffer = offer;
    mOfferID = offer ? offer->ID() : std::string();
    // Both parents are emptied before the null test, so a null offer leaves no tiles behind and a
    // refill never adds to the old ones.
    UIUtils::DestroyChildren(TileGrid);
    UIUtils::DestroyChildren(SingleTileSlot);
    if (!offer) {
        return;
    }
    const std::shared_ptr<RewardEntry> first = offer->bonuses.empty() ? nullptr : offer->bonuses.front();
    for (const auto& bonus : offer->bonuses) {
        // Compared by content, not by position: with bonuses A, B, A both A tiles go to the single
        // slot and B to the grid. When the first entry is null, no bonus counts as single.
        const bool single = first && bonus && *bonus == *first;
        SalesOfferTileScript* prefab = single ? SingleTilePrefab.Get() : TilePrefab.Get();
        Engine::Transform* parent = single ? SingleTileSlot.Get() : TileGrid.Get();
        if (!prefab || !parent || !bonus) {
            continue;
        }
        SalesOfferTileScript* tile = Engine::Instantiate(prefab, parent);
        tile->gameObject()->SetActive(true);
        tile->Populate(bonus);
    }
    // An offer without a package id, or whose package is not found, is shown with an amount of 0.
    const StoreData* package = offer->hardCurrencyPackageID.empty()
                                   ? nullptr
                                   : StoreDataManager::Instance().GetData(offer->hardCurrencyPackageID, true);
    const int amount = package ? package->CurrencyCountTo : 0;
    UIUtils::SetText(OfferName, OrvLocalization::Get(offer->Title()));
    UIUtils::SetText(OfferDescription, DescriptionOf(OrvLocalization::Get(offer->Description()), amount));
    UIUtils::SetText(HardCurrencyAmountLabel, std::to_string(amount));
}

void SalesOfferPopupController::Update() {
    if (mOfferID.empty()) {
        return;
    }
    if (OffersData* row = OffersDataManager::Instance().GetData(mOfferID)) {
        // Only the addresses are compared. The old row may no longer exist, so nothing is read
        // through mOffer here.
        if (row != mOffer) {
            Populate(row);
        }
        return;
    }
    // From here the offer is gone. The id stays set until the popup can really close, because an
    // empty id ends Update at its first test; cleared too early, it would leave the popup open
    // under another screen for good.
    mOffer = nullptr;
    UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    if (screens && screens->TopScreen() == this) {
        // Cleared before Hide, so that the frames the closing tween takes do not start Hide again.
        mOfferID.clear();
        Hide();
        return;
    }
    const std::vector<UIScreen*> stacked = screens ? screens->ScreenList() : std::vector<UIScreen*>{};
    if (std::find(stacked.begin(), stacked.end(), this) != stacked.end()) {
        return; // the pop takes the top screen: a screen over the popup goes first
    }
    // The loader's popup stands outside the screens: it goes the loader's way.
    mOfferID.clear();
    SalesOfferPopupControllerLoader* loader = SalesOfferPopupControllerLoader::HasInstance()
                                                  ? SalesOfferPopupControllerLoader::Instance()
                                                  : nullptr;
    if (loader && loader->theController.Get() == this) {
        // Going through the loader also empties its kept reference, so the next GetController
        // builds a new popup.
        loader->DestroyController();
    } else {
        Engine::Object::Destroy(gameObject());
    }
}

void SalesOfferPopupController::Hide() {
    // Captures nothing, so the tween can call it without relying on the popup or on this call's
    // locals.
    const auto pop = [] {
        if (UIManager::HasInstance()) {
            UIManager::Instance()->QueuePop();
        }
    };
    if (HideTween) {
        HideTween->PlayWithCallback(pop, true);
    } else {
        pop();
    }
}

SalesOfferPopupControllerLoader::SalesOfferPopupControllerLoader() : SalesOfferPopupTemplate(StoreLayout::kSalesOfferPath) {}

SalesOfferPopupController* SalesOfferPopupControllerLoader::GetController() {
    if (theController) {
        return theController.Get();
    }
    Engine::GameObject* popupTemplate = OrvCore::OrvResourceManager::LoadResource(SalesOfferPopupTemplate);
    if (!popupTemplate) {
        Engine::Debug::LogWarning("SalesOfferPopupControllerLoader: no template \"" + SalesOfferPopupTemplate + "\"",
                                  this);
        return nullptr;
    }
    Engine::GameObject* made = Engine::Instantiate(popupTemplate, transform());
    auto* controller = made->GetComponent<SalesOfferPopupController>();
    if (!controller) {
        // Nothing would ever destroy a copy the loader does not keep.
        Engine::Debug::LogWarning("SalesOfferPopupControllerLoader: \"" + SalesOfferPopupTemplate +
                                      "\" has no SalesOfferPopupController",
                                  this);
        Engine::Object::DestroyImmediate(made);
        return nullptr;
    }
    made->SetActive(true);
    if (UICameraFromScene) {
        if (auto* canvas = made->GetComponent<Engine::Canvas>()) {
            canvas->SetWorldCamera(UICameraFromScene.Get());
        }
    }
    // Kept only after each check has passed: a failed attempt leaves the reference empty and the
    // next call tries again.
    theController.Reset(controller);
    return theController.Get();
}

void SalesOfferPopupControllerLoader::DestroyController() {
    if (theController) {
        Engine::Object::Destroy(theController->gameObject());
    }
    // Emptied at once, so GetController cannot hand out a popup that is already due to be
    // destroyed.
    theController.Reset();
}

void SalesOfferPopupControllerLoader::Update() {
    if (DebugSalesPopup) {
        GetController();
        // Cleared even when no popup could be made, so a missing template warns once per switch
        // and not on every frame.
        DebugSalesPopup = false;
    }
}
