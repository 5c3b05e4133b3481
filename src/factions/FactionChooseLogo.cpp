/*
 * Fills the popup with one tile per logo of the table, keeps one model selected and turns the
 * choice into a purchase or a call back to whoever pushed the popup. A tap marks the tile's model
 * as selected, and the model's event then moves the tile's marker and reaches the popup, which
 * deselects the previous model and shows the new logo. Buying compares the price with the owned
 * currency, sends one request at a time and, once the server agrees, records the logo with the
 * player's faction. It then takes the same confirm step as a plain choice, which hands over the
 * logo and closes the popup.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionChooseLogoController.h"
#include "factions/FactionLayouts.h"
#include "factions/FactionRequests.h"
#include "factions/logos/AllianceLogoDataManager.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "store/StorePackOfferPopup.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

void Show(const Engine::Ref<Engine::GameObject>& part, bool on) {
    if (part) {
        part->SetActive(on);
    }
}

// Without resource data the player counts as owning nothing, so OnClickBuy sees the whole price as
// missing.
int Owned(const std::string& currency) {
    const QFResourceData* owned = Economy::Resources();
    return owned ? owned->GetCurrencyAmount(currency) : 0;
}

} // namespace

// --- tiles --------------------------------------------------------------------------------------

void FactionLogoTileData::SetIsSelected(bool value) {
    m_IsSelected = value;
    onTileSelected.Invoke(this);
}

// Zero stands for "not subscribed", so a second call does nothing. Populate runs this before it
// takes another model; otherwise the tile would keep listening to the one it no longer shows.
void FactionLogoTileController::Unhook() {
    if (model_ && token_) {
        model_->onTileSelected.Unsubscribe(token_);
    }
    token_ = 0;
}

void FactionLogoTileController::Populate(std::shared_ptr<FactionLogoTileData> model) {
    Unhook();
    model_ = std::move(model);
    if (!model_) {
        return;
    }
    Engine::Ref<FactionLogoTileController> self(this);
    // The model belongs to the popup as well and may raise its event when this tile is gone or
    // shows another logo, so the marker moves only while the tile still holds the model that
    // changed.
    token_ = model_->onTileSelected.Subscribe([self](FactionLogoTileData* changed) {
        if (self && self->model_.get() == changed && self->selectedMarker) {
            self->selectedMarker->SetActive(changed->m_IsSelected);
        }
    });
    if (logoLabel) {
        logoLabel->SetText(model_->logoData ? OrvCore::OrvLocalization::Get(model_->logoData->Name)
                                            : std::string());
    }
    AllianceLogoDataManager::ShowLogo(model_->logoData, logoImage.Get());
    if (selectedMarker) {
        selectedMarker->SetActive(model_->m_IsSelected);
    }
}

// A tap only ever selects. Tapping the selected tile raises the event again, and the popup ignores
// it in OnTileSelected.
void FactionLogoTileController::OnClickTile() {
    if (model_) {
        model_->SetIsSelected(true);
    }
}

void FactionLogoTileController::OnDestroy() {
    Unhook();
}

// --- the popup ----------------------------------------------------------------------------------

Engine::Routine FactionChooseLogoController::PushRoutine(InfoPtr info) {
    AllianceLogoDataManager& table = AllianceLogoDataManager::Instance();
    const AllianceLogoData* logo = nullptr;
    if (info && info->KeyExists(kLogoDataKey)) {
        logo = info->TryGet<const AllianceLogoData*>(kLogoDataKey);
    }
    // With no logo passed in and no default in the table, logo stays null: no tile starts selected
    // and SetSelectedFactionLogo takes its null branch.
    if (!logo) {
        logo = table.GetDefaultLogoData();
    }
    if (info && info->KeyExists(kCallbackKey)) {
        OnSelectLogo = info->TryGet<ChooseCallback>(kCallbackKey);
    }
    if (titleLabel) {
        titleLabel->SetText(OrvCore::OrvLocalization::Get("!!ALLIANCE_CHOOSELOGO"));
    }
    // A new push builds new models; the old ones go with their listeners.
    tileDataList.clear();
    tokens_.clear();
    selectedTile.reset();
    Engine::Ref<FactionChooseLogoController> self(this);
    for (const AllianceLogoData* row : table.GetDatabase()) {
        // Logos are matched by ID, not by address. Should two rows share the ID, both models start
        // marked but only the first becomes selectedTile.
        auto model = std::make_shared<FactionLogoTileData>(row, logo && row->ID() == logo->ID());
        tokens_.push_back(model->onTileSelected.Subscribe([self](FactionLogoTileData* changed) {
            if (self) {
                self->OnTileSelected(changed);
            }
        }));
        if (model->m_IsSelected && !selectedTile) {
            selectedTile = model;
        }
        tileDataList.push_back(std::move(model));
    }
    // Sorting comes after subscribing, so tokens_ stays in table order while the models move to
    // index order, and equal positions in the two lists need not belong together. Rows with the
    // same Index keep their table order: indices 2, 1, 1 give the two 1s as they stood, then the
    // 2.
    std::stable_sort(tileDataList.begin(), tileDataList.end(),
                     [](const auto& a, const auto& b) { return a->logoData->Index < b->logoData->Index; });
    if (listRoot && tileTemplate) {
        FactionLayouts::ClearRows(listRoot.Get());
        for (const auto& model : tileDataList) {
            Engine::GameObject* go = ScenicExtensions::InstantiateAsChild(listRoot.Get(), tileTemplate.Get());
            go->SetActive(true);
            if (auto* tile = go->GetComponent<FactionLogoTileController>()) {
                tile->Populate(model);
            }
        }
    }
    SetSelectedFactionLogo(logo);
    // Bought logos and the level, fresh on the manager's next cycle.
    AllianceManager::Instance().ForceNextUpdate();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void FactionChooseLogoController::OnDestroy() {
    for (std::size_t i = 0; i < tileDataList.size() && i < tokens_.size(); ++i) {
        // The tokens were taken in table order; unhook them from whichever model holds them.
        for (const auto& model : tileDataList) {
            model->onTileSelected.Unsubscribe(tokens_[i]);
        }
    }
    tokens_.clear();
    PopupContentScreen::OnDestroy();
}

const AllianceLogoData* FactionChooseLogoController::SelectedLogo() const {
    return selectedTile ? selectedTile->logoData : nullptr;
}

// An unlocked logo the faction has can be used, an unlocked one it lacks shows the price and the
// buy button, and a locked one shows its requirements above a greyed use button. Null leaves "use"
// enabled, and confirming then passes null to the callback.
void FactionChooseLogoController::SetSelectedFactionLogo(const AllianceLogoData* logo) {
    if (logoNameLabel) {
        logoNameLabel->SetText(logo ? OrvCore::OrvLocalization::Get(logo->Name) : std::string());
    }
    if (logo) {
        AllianceLogoDataManager::ShowLogo(logo, logoImage.Get());
    }
    if (!logo) {
        Show(buyButton, false);
        Show(useButton, true);
        FactionLayouts::SetInteractable(useButton.Get(), true);
        return;
    }
    const AllianceData& mine = *AllianceManager::Instance().PlayerAlliance;
    if (logo->IsUnlocked()) {
        if (lockedLabel) {
            lockedLabel->SetText("");
        }
        Show(lockIcon, false);
        // Asked by Filename, the same key under which Purchase records a bought logo.
        const bool usable = mine.IsLogoAvailable(logo->Filename);
        Show(buyButton, !usable);
        Show(useButton, usable);
        FactionLayouts::SetInteractable(useButton.Get(), usable);
        if (!usable && priceLabel) {
            priceLabel->SetText(UIButtonArt::FormatPriceText(logo->CostAmount, Owned(logo->CostCurrency),
                                                             false, logo->CostCurrency));
        }
    } else {
        if (lockedLabel) {
            lockedLabel->SetText(logo->GetRequirements());
        }
        Show(lockIcon, true);
        Show(buyButton, false);
        Show(useButton, true);
        FactionLayouts::SetInteractable(useButton.Get(), false);
    }
}

// Every model reports here, also when it is being deselected or tapped again; both cases end at
// this check.
void FactionChooseLogoController::OnTileSelected(FactionLogoTileData* model) {
    if (!model || !model->m_IsSelected || model == selectedTile.get()) {
        return;
    }
    auto it = std::find_if(tileDataList.begin(), tileDataList.end(),
                           [model](const auto& m) { return m.get() == model; });
    if (it == tileDataList.end()) {
        return;
    }
    // selectedTile moves to the new model before the old one is deselected. That deselection
    // raises the event and enters this method again, where the cleared flag ends it at once.
    std::shared_ptr<FactionLogoTileData> previous = std::move(selectedTile);
    selectedTile = *it;
    if (previous) {
        previous->SetIsSelected(false);
    }
    SetSelectedFactionLogo(model->logoData);
    OrvCore::OrvSoundPlayer::PlayClickSound1();
}

void FactionChooseLogoController::OnClickBuy() {
    const AllianceLogoData* logo = SelectedLogo();
    if (!logo || buying_) {
        return;
    }
    const int owned = Owned(logo->CostCurrency);
    if (owned >= logo->CostAmount) {
        Purchase();
        return;
    }
    // The shortfall, not the price, is logged and offered: a logo for 500 with 320 owned is 180
    // short.
    Engine::Journey::Log("faction logo short " + logo->CostCurrency + " " +
                         std::to_string(logo->CostAmount - owned));
    Engine::Ref<FactionChooseLogoController> self(this);
    // Missing hard currency leads to a pack offer whose callback goes on with the purchase. Other
    // currencies get only a message naming what is missing.
    if (logo->CostCurrency == "HardCurrency") {
        StorePackOfferPopup::ShowCashPackOffer(
            logo->CostAmount - owned, "!!CURRENCY_CASH_FACTION_LOGO_PURCHASE",
            [self] {
                if (self) {
                    self->Purchase();
                }
            },
            {"faction", "purchase_logo"}, nullptr);
        return;
    }
    if (OrvCore::SimplePopupController::HasInstance()) {
        std::string title = OrvCore::OrvLocalization::Get("!!FACTION_LOGO_NOT_ENOUGH_CURRENCY");
        const CurrencyData* currency = CurrencyDataManager::HasInstance()
                                           ? CurrencyDataManager::Instance().GetData(logo->CostCurrency, true)
                                           : nullptr;
        // The placeholder is ten characters long, hence the 10 below. A currency without a row is
        // named by its raw id, and a title without the placeholder is shown unchanged.
        const auto at = title.find("<currency>");
        if (at != std::string::npos) {
            title.replace(at, 10, currency ? currency->CurrencyName() : logo->CostCurrency);
        }
        OrvCore::SimplePopupController::Instance()->ShowMessage(title, "");
    }
}

void FactionChooseLogoController::Purchase() {
    const AllianceLogoData* logo = SelectedLogo();
    if (!logo || buying_) {
        return;
    }
    const std::string id = logo->ID(), filename = logo->Filename;
    Engine::Ref<FactionChooseLogoController> self(this);
    // buying_ takes the result of Send: while a request is out further taps are ignored, and when
    // nothing went out the flag stays false and the button keeps working.
    buying_ = FactionRequests::Send(
        OrvCore::KQMPMessageType::SYNDICATE_PURCHASE_LOGO,
        [id](ServerSession& s, OrvCore::MessageCallback cb) {
            return Multiplayer::Multiplayer::SyndicatePurchaseLogo(s, id, std::move(cb));
        },
        [self, id, filename](int code) {
            if (self) {
                self->buying_ = false;
            }
            if (code != 0) {
                // The popup stays as it was.
                Engine::Journey::Log("faction refused kq_syndicate/purchase_logo/ " + std::to_string(code));
                return;
            }
            // Done even when the popup has gone meanwhile, because the purchase belongs to the
            // faction and not to this screen. It comes before the confirm step, so the callback
            // already finds the logo available.
            AllianceManager::Instance().PlayerAlliance->AddLogoAsPurchased(filename);
            Engine::Journey::Log("faction logo bought " + id);
            if (self) {
                self->OnClickConfirm();
            }
        });
}

void FactionChooseLogoController::OnClickConfirm() {
    if (OnSelectLogo) {
        OnSelectLogo(SelectedLogo());
    }
    CloseScreen();
}
