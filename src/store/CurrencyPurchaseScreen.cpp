/*
 * Fills, shows and hides the soft and hard currency store in both its forms and carries a
 * conversion from the tap to the server's answer. Each show starts a fill, which destroys the old
 * tiles, writes the balances and makes advert tiles first, then conversion tiles. A tapped
 * conversion tile hands itself to the owner it was set up with, and the shared contents look its
 * row up again, check the balance, prompt and send. Advert tiles instead follow the adverts
 * manager's load state. Hiding, disabling and destruction drop the reward subscription, and
 * callbacks that may outlive the screen test a reference to it first.
 */
#include "store/CurrencyPurchaseScreen.h"

#include "store/AdTileButton.h"
#include <algorithm>
#include <any>
#include <cctype>
#include <memory>
#include <utility>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/SceneFlowManager.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/Resources.h"
#include "engine/platform/Input.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/economy/CurrencyDataManager.h"
#include "navigation/BottomMenuController.h"
#include "navigation/MenuBaseScript.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/AgeFeaturesDataManager.h"
#include "session/PlayerInfoScript.h"
#include "store/StoreDataManager.h"
#include "store/StoreTiles.h"
#include "store/UpsellUtils.h"
#include "store/ads/QFAdsManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"

namespace {

// Null while no player object exists; callers then show zero balances or give up the conversion.
QFResourceData* Resources() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.ResourceData : nullptr;
}

// False without a scene manager, so the front-end back button and the front-end way out are the
// default.
bool InBattle() {
    return OrvCore::SceneFlowManager::HasInstance() && OrvCore::SceneFlowManager::Instance()->InBattleScene();
}

// Works on its own copy of the text. The lambda takes unsigned char because std::toupper is
// undefined for negative values, which a plain char can hold for bytes above 127.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// The currency's localised name, or its id when the currency table has no such row.
std::string NameOf(const std::string& currencyID) {
    const CurrencyData* currency =
        CurrencyDataManager::HasInstance() ? CurrencyDataManager::Instance().GetData(currencyID, true) : nullptr;
    return currency ? currency->CurrencyName() : currencyID;
}

} // namespace

// --- the conversion tile ---------------------------------------------------------------------------------

void CurrencyPurchaseStoreTile::SetupForConversionItem(CurrencyPurchaseScreen* owner, int index, const std::string& id,
                                                       const std::string& imageName, int toAmount, int fromAmount,
                                                       const std::string& fromCurrencyID, float bonus,
                                                       const std::string& toCurrencyID) {
    // One owner reference is set and the other cleared, since ConversionTileClicked finds the
    // owner by testing them in turn.
    screen.Reset(owner);
    screenTVW.Reset(nullptr);
    Fill(index, id, imageName, toAmount, fromAmount, fromCurrencyID, bonus, toCurrencyID);
}

void CurrencyPurchaseStoreTile::SetupForConversionItemTVW(CurrencyPurchaseScreenTVW* owner, int index,
                                                          const std::string& id, const std::string& imageName,
                                                          int toAmount, int fromAmount,
                                                          const std::string& fromCurrencyID, float bonus,
                                                          const std::string& toCurrencyID) {
    screen.Reset(nullptr);
    screenTVW.Reset(owner);
    Fill(index, id, imageName, toAmount, fromAmount, fromCurrencyID, bonus, toCurrencyID);
}

// The "to" side is what the player receives and the "from" side what it costs. With toAmount 500,
// fromAmount 20 and currencies named Coins and Gems, the count label reads "500 Coins" and the
// cost label "20 Gems".
void CurrencyPurchaseStoreTile::Fill(int index, const std::string& id, const std::string& imageName, int toAmount,
                                     int fromAmount, const std::string& fromCurrencyID, float bonus,
                                     const std::string& toCurrencyID) {
    ItemType = StoreItemTypeEnum::Conversion;
    itemIndex = index;
    packageID = id;
    packageImageFilename = imageName;
    popularChoice = false;
    formattedPrice = std::to_string(fromAmount) + " " + NameOf(fromCurrencyID);
    UIUtils::SetText(currencyCountLabel, std::to_string(toAmount) + " " + NameOf(toCurrencyID));
    UIUtils::SetText(packageCostLabel, formattedPrice);
    // Without a file name, or when the load gives nothing, the template's own picture stays as it
    // is.
    if (packageImage && !packageImageFilename.empty()) {
        // The pack pictures are packed with the app: the tile shows its picture as it is made.
        if (std::shared_ptr<Engine::Sprite> picture =
                OrvCore::OrvResourceManager::LoadResource<Engine::Sprite>(packageImageFilename)) {
            packageImage->SetSprite(std::move(picture));
            packageImage->SetEnabled(true);
        }
    }
    // A conversion uses none of these three decorations, so they are switched off whatever the
    // template shows.
    UIUtils::SetShown(saleRoot, false);
    UIUtils::SetShown(discountRoot, false);
    UIUtils::SetShown(popularChoiceRoot, false);
    UpdateConversionBonus(bonus);
    // The listener tests a reference to the tile when the tap comes. FillContents makes new tiles
    // on each fill and sets each one up once, so a tile gets one listener and a tap opens one
    // prompt.
    if (button) {
        Engine::Ref<CurrencyPurchaseStoreTile> self(this);
        button->onClick.AddListener([self] {
            if (self) {
                self->ConversionTileClicked();
            }
        });
    }
}

void CurrencyPurchaseStoreTile::UpdateConversionBonus(float bonus) {
    if (!bonusLabel || !bonusRoot || bonus <= 0) {
        return;
    }
    UIUtils::SetShown(bonusRoot, true);
    bonusLabel->SetText(StoreSaleTile::BonusText(bonus));
}

void CurrencyPurchaseStoreTile::ConversionTileClicked() {
    // If neither reference gives a screen any more, the tap does nothing.
    if (CurrencyPurchaseScreen* owner = screen.Get()) {
        owner->OnCurrencyConvertTileClicked(this);
    } else if (CurrencyPurchaseScreenTVW* stacked = screenTVW.Get()) {
        stacked->OnCurrencyConvertTileClicked(this);
    }
}

// --- what both forms share --------------------------------------------------------------------------------

void CurrencyPurchaseContents::SetupUIElements() {
    // Without player data both labels read 0 rather than keeping an old figure.
    const QFResourceData* resources = Resources();
    UIUtils::SetText(softCurrencyLabel, std::to_string(resources ? resources->SoftCurrency() : 0));
    UIUtils::SetText(hardCurrencyLabel, std::to_string(resources ? resources->HardCurrency() : 0));
}

// Reads the labels, not the save, so the line records what the player sees; "-" stands for a label
// the screen does not have.
void CurrencyPurchaseContents::LogBalances() const {
    Engine::Journey::Log("currency purchase balances soft " +
                         (softCurrencyLabel ? softCurrencyLabel->text() : std::string("-")) + " hard " +
                         (hardCurrencyLabel ? hardCurrencyLabel->text() : std::string("-")));
}

bool CurrencyPurchaseContents::IsStoreMenuActive() const {
    // Tests the root object's own flag; the state of its parents is not looked at.
    return RootObject && RootObject->activeSelf();
}

std::string CurrencyPurchaseContents::ConversionCurrencyName(const std::string& currencyID) {
    // The upper-casing has to come first, because the word cut out below is in capitals. An id
    // without that word keeps its whole name: "Gold" reads "!!CURRENCY_GOLD".
    std::string key = Upper(currencyID);
    Engine::ReplaceAll(key, "CURRENCY", "");
    return OrvCore::OrvLocalization::Get("!!CURRENCY_" + key);
}

// ---- advert tiles --------------------------------------------------------------------------------

void CurrencyPurchaseAdTile::Setup() {
    // The derived tiles run this before their first button refresh, which needs both references.
    AdTileButton::Find(gameObject(), button, canvasGroup);
}

void CurrencyPurchaseAdTile::EnableButton(bool b) {
    AdTileButton::Enable(button, canvasGroup, b);
}

namespace {

// The player may see adverts at all: not under age, and consent given where the segment asks
// for it. This protects children, so it stays even though the tiles ignore the placement and the
// reward cooldown.
bool PlayerMaySeeAdverts() {
    // Asked when the tiles are made, again at a button refresh and again at a tap, because the
    // answer can change while the screen is open.
    return AgeFeaturesDataManager::PlayerAllowedToSeeAds(
        GameSegmentationManager::Instance().AdsConsentRequired);
}

// Subscribes one of the tile's own refresh methods to changes of the load state; a template, since
// the two tile classes have different refresh methods. Without a manager the token comes back
// empty, and because OnEnable tests the token, the next enable tries again.
template <class Tile>
Engine::SubscriptionToken FollowLoadState(Tile* tile, void (Tile::*refresh)()) {
    QFAdsManager* ads = QFAdsManager::Instance();
    if (!ads) {
        return {};
    }
    // The event may fire after the tile has gone, so the member is called only through a reference
    // that still holds.
    Engine::Ref<Tile> self(tile);
    return ads->OnLoadStateChange.Subscribe([self, refresh] {
        if (self) {
            (self.Get()->*refresh)();
        }
    });
}

// The caller's token is emptied here, even when there is no manager to unsubscribe from. A second
// call then does nothing, and the next OnEnable subscribes anew.
void StopFollowing(Engine::SubscriptionToken& token) {
    if (token) {
        if (QFAdsManager* ads = QFAdsManager::GetInstance(false, false)) {
            ads->OnLoadStateChange.Unsubscribe(token);
        }
        token = {};
    }
}

} // namespace

void CurrencyPurchaseVideoTile::Setup() {
    CurrencyPurchaseAdTile::Setup();
    // The request goes out as soon as the tile starts. Unless a video is loaded already, the
    // refresh below leaves the button off, and a later load-state change or Update turns it on.
    if (QFAdsManager* ads = QFAdsManager::Instance()) {
        ads->LoadRewardedVideo();
    }
    UpdateVideoButton();
}

void CurrencyPurchaseVideoTile::UpdateVideoButton() {
    // No manager counts as no video, so the button is switched off.
    QFAdsManager* ads = QFAdsManager::GetInstance(false, false);
    // The age answer is read again: it may have changed since the fill.
    EnableButton(ads && ads->isVideoLoaded() && PlayerMaySeeAdverts());
}

// Refreshing here as well as on the load-state event lets a changed age or consent answer reach
// the button without an advert having loaded.
void CurrencyPurchaseVideoTile::Update() {
    UpdateVideoButton();
}

void CurrencyPurchaseVideoTile::TileClicked() {
    // The answer may have changed since the button was enabled. The tap then shows no video, and
    // the refresh turns the button off.
    if (!PlayerMaySeeAdverts()) {
        UpdateVideoButton();
        return;
    }
    if (QFAdsManager* ads = QFAdsManager::Instance()) {
        ads->ShowRewardedVideo(QFAdsPlacementType::Store);
    }
}

void CurrencyPurchaseVideoTile::OnEnable() {
    // An enable that finds a token keeps it; overwriting it would leave the earlier subscription
    // with nothing to cancel it by.
    if (!loadStateToken_) {
        loadStateToken_ = FollowLoadState(this, &CurrencyPurchaseVideoTile::UpdateVideoButton);
    }
}

void CurrencyPurchaseVideoTile::OnDisable() {
    StopFollowing(loadStateToken_);
}

void CurrencyPurchaseOfferTile::Setup() {
    CurrencyPurchaseAdTile::Setup();
    if (QFAdsManager* ads = QFAdsManager::Instance()) {
        ads->LoadOfferWall();
    }
    UpdateOfferButton();
}

void CurrencyPurchaseOfferTile::UpdateOfferButton() {
    QFAdsManager* ads = QFAdsManager::GetInstance(false, false);
    // Without a manager the button keeps the state it has.
    if (!ads) {
        return;
    }
    EnableButton(ads->isOfferLoaded() && PlayerMaySeeAdverts());
}

void CurrencyPurchaseOfferTile::TileClicked() {
    if (!PlayerMaySeeAdverts()) {
        UpdateOfferButton();
        return;
    }
    if (QFAdsManager* ads = QFAdsManager::Instance()) {
        ads->ShowOfferWall(QFAdsPlacementType::Store);
    }
}

// This tile has no Update, so after Setup it is this subscription that brings a finished load to
// the button.
void CurrencyPurchaseOfferTile::OnEnable() {
    if (!loadStateToken_) {
        loadStateToken_ = FollowLoadState(this, &CurrencyPurchaseOfferTile::UpdateOfferButton);
    }
}

void CurrencyPurchaseOfferTile::OnDisable() {
    StopFollowing(loadStateToken_);
}

// ---- contents ------------------------------------------------------------------------------------

CurrencyPurchaseContents::~CurrencyPurchaseContents() { StopListening(); }

// Hide, HideDone, OnDisable and the destructor all come here, often one after another. The first
// call empties the token and the later ones fall through.
void CurrencyPurchaseContents::StopListening() {
    if (rewardsToken_) {
        if (QFAdsManager* ads = QFAdsManager::GetInstance(false, false)) {
            ads->OnRewardsEarned.Unsubscribe(rewardsToken_);
        }
        rewardsToken_ = {};
    }
}

void CurrencyPurchaseContents::FillContents(CurrencyPurchaseScreen* panel, CurrencyPurchaseScreenTVW* stacked) {
    // A granted video reward refreshes the balances; one listener per screen.
    if (QFAdsManager* ads = QFAdsManager::Instance()) {
        // A second show without a hide between would otherwise leave two listeners, and each
        // reward would refresh the labels twice.
        if (rewardsToken_) {
            ads->OnRewardsEarned.Unsubscribe(rewardsToken_);
        }
        Engine::Ref<Engine::Object> owner(Owner());
        // The contents class is no engine object itself, so the reference is to the screen it
        // belongs to; "this" is touched only while that screen lives.
        rewardsToken_ = ads->OnRewardsEarned.Subscribe([this, owner] {
            if (owner) {
                SetupUIElements();
            }
        });
    }
    // The old tiles go first, or each show would add a second set to the lists. An entry may be
    // empty if its tile was destroyed elsewhere.
    for (const auto& tile : tiles) {
        if (tile) {
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    tiles.clear();
    SetupUIElements();
    // The advert tiles whenever their templates are set, whatever the segment's placements; only
    // a player who may not see adverts (age, consent) gets none.
    if (PlayerMaySeeAdverts() && offerItemListRoot) {
        if (videoItemPrefab) {
            CurrencyPurchaseVideoTile* video =
                ScenicExtensions::InstantiateAsChild(offerItemListRoot.Get(), videoItemPrefab.Get());
            video->gameObject()->SetActive(true);
            tiles.emplace_back(video);
        }
        if (offerItemPrefab) {
            CurrencyPurchaseOfferTile* offer =
                ScenicExtensions::InstantiateAsChild(offerItemListRoot.Get(), offerItemPrefab.Get());
            offer->gameObject()->SetActive(true);
            tiles.emplace_back(offer);
        }
    }
    // Conversion tiles are numbered on from the advert tiles: with both adverts made the first
    // conversion has index 2, with none it has 0.
    int index = int(tiles.size());
    if (StoreDataManager::HasInstance()) {
        for (StoreData* row : StoreDataManager::Instance().GetDatabase()) {
            // A skipped row uses up no index, so the numbers on the tiles have no gaps.
            if (!row || !row->ConversionStoreItem || !row->ShowInCurrencyStore) {
                continue;
            }
            // Tested inside the loop so that the error is logged only when there is a row to show.
            // It breaks off because each further row would fail in the same way.
            if (!conversionItemPrefab || !storeItemListRoot) {
                Engine::Debug::LogError("CurrencyPurchaseScreen: conversion rows but no tile template or list");
                break;
            }
            CurrencyPurchaseStoreTile* tile =
                ScenicExtensions::InstantiateAsChild(storeItemListRoot.Get(), conversionItemPrefab.Get());
            tile->gameObject()->SetActive(true);
            // Callers pass one owner and null for the other, so a null panel means the stack form.
            if (panel) {
                tile->SetupForConversionItem(panel, index, row->ID(), row->PackageImage, row->CurrencyCountTo,
                                             row->CurrencyCountFrom, row->CurrencyConvertFrom,
                                             row->ConversionBonusPercent, row->CurrencyConvertTo);
            } else {
                tile->SetupForConversionItemTVW(stacked, index, row->ID(), row->PackageImage, row->CurrencyCountTo,
                                                row->CurrencyCountFrom, row->CurrencyConvertFrom,
                                                row->ConversionBonusPercent, row->CurrencyConvertTo);
            }
            tiles.emplace_back(tile);
            Engine::Journey::Log(
                "currency purchase tile " + tile->packageID + " index " + std::to_string(index) + " gives " +
                std::to_string(row->CurrencyCountTo) + " " + row->CurrencyConvertTo + " cost " +
                std::to_string(row->CurrencyCountFrom) + " " + row->CurrencyConvertFrom +
                (tile->packageImage && tile->packageImage->sprite() ? " picture " + tile->packageImageFilename
                                                                    : std::string(" no picture")));
            ++index;
        }
    }
    SetupUIElements();
    LogBalances();
}

// Stores what the hide will need. A new show replaces both values, so the callback of an earlier
// show that was never hidden is dropped.
void CurrencyPurchaseContents::BeginShow(bool destroy, std::function<void()> done) {
    destroyWhenHidden = destroy;
    doneCallback = std::move(done);
    if (showTween) {
        showTween->Play();
    }
    const bool battle = InBattle();
    UIUtils::SetShown(backButton_BattleScene, battle);
    UIUtils::SetShown(backButton_FrontEnd, !battle);
}

void CurrencyPurchaseContents::PlayHide(std::function<void()> hideDone) {
    // Nothing runs once the screen has gone.
    UITweenController::PlayThen(hideTween.Get(), Owner(), std::move(hideDone));
}

bool CurrencyPurchaseContents::RunDoneCallback() {
    // Runs a copy, so a callback that shows the screen again can replace doneCallback without
    // destroying the function being run. The flag is read afterwards, so such a new show also
    // decides whether the screen goes.
    if (std::function<void()> done = doneCallback) {
        done();
    }
    return destroyWhenHidden;
}

void CurrencyPurchaseContents::OnCurrencyConvertTileClicked(CurrencyPurchaseStoreTile* tile) {
    // The tile supplies only its package id. The amounts checked and the amounts named in the
    // prompt both come from the store row, not from the tile's text.
    const StoreData* row = tile && StoreDataManager::HasInstance()
                               ? StoreDataManager::Instance().GetData(tile->packageID, true)
                               : nullptr;
    QFResourceData* resources = Resources();
    if (!row || !resources) {
        return;
    }
    const std::string from = row->CurrencyConvertFrom;
    const std::string to = row->CurrencyConvertTo;
    const int fromAmount = row->CurrencyCountFrom;
    const int toAmount = row->CurrencyCountTo;
    // A source currency the player's inventory does not list ends the tap without message or
    // sound.
    if (!resources->CurrencyInventory().contains(from)) {
        return;
    }
    OrvCore::SimplePopupController* popups =
        OrvCore::SimplePopupController::HasInstance() ? OrvCore::SimplePopupController::Instance() : nullptr;
    // A balance equal to the cost is enough: with a cost of 20, holding 20 leads to the prompt and
    // holding 19 to the message. The error sound plays even when no popup can be shown.
    if (resources->GetCurrencyAmount(from) < fromAmount) {
        if (popups) {
            popups->ShowMessage(OrvCore::OrvLocalization::Get("!!WARNING_NOTENOUGH_" + Upper(from)),
                                OrvCore::OrvLocalization::Get("!!WARNING_CONVERSION_NOTENOUGH_" + Upper(from)));
        }
        OrvCore::OrvSoundPlayer::PlayErrorSound();
        return;
    }
    std::string body = OrvCore::OrvLocalization::Get("!!CONVERSION_CONFIRM_PROMPT_BODY");
    Engine::ReplaceAll(body, "<from_amount>", std::to_string(fromAmount));
    Engine::ReplaceAll(body, "<from_currency>", ConversionCurrencyName(from));
    Engine::ReplaceAll(body, "<to_amount>", std::to_string(toAmount));
    Engine::ReplaceAll(body, "<to_currency>", ConversionCurrencyName(to));
    if (!popups) {
        return;
    }
    // The id is copied for the callbacks, which run after the player or the server answers. By
    // then a refill may have destroyed the tile.
    const std::string packageId = row->ID();
    // A percent package would otherwise be priced by the room left, not at the amounts the prompt
    // names: the server is asked for exactly those.
    const int overrideToAmount = row->ConvertToPercent >= 1 ? toAmount : 0;
    Engine::Ref<Engine::Object> owner(Owner());
    popups->ShowPrompt(
        OrvCore::OrvLocalization::Get("!!CONVERSION_CONFIRM_PROMPT_TITLE"), body,
        [this, owner, packageId, overrideToAmount] {
            // The balances shown follow the server's answer.
            UpsellUtils::Send(packageId, overrideToAmount, [this, owner, packageId](bool success) {
                Engine::Journey::Log("currency purchase convert " + packageId +
                                     (success ? " ok" : " refused"));
                // The labels are rewritten after a refusal too, so they agree with the save either
                // way. The log line above needs no screen, since it uses only copied values.
                if (owner) {
                    SetupUIElements();
                    LogBalances();
                }
            });
        },
        nullptr);
}

// --- the panel --------------------------------------------------------------------------------------------

void CurrencyPurchaseScreen::Show() {
    // Set before the call because the other overload logs it. That overload does not change the
    // flag, so a direct two-argument show keeps whatever was set before.
    mShownAsOverlap = true;
    Show(false, nullptr);
}

void CurrencyPurchaseScreen::Show(bool destroy, std::function<void()> done) {
    Engine::Journey::Log(std::string("currency purchase show panel") + (mShownAsOverlap ? " overlap" : ""));
    // The contents a hide switched off come back before they fill.
    UIUtils::SetShown(RootObject, true);
    StartRoutine(FillRoutine(), "FillRoutine");
    BeginShow(destroy, std::move(done));
}

Engine::Routine CurrencyPurchaseScreen::FillRoutine() {
    FillContents(this, nullptr);
    co_await Engine::NextFrame{};
}

void CurrencyPurchaseScreen::InitScreen() {
    FillContents(this, nullptr);
}

void CurrencyPurchaseScreen::Hide() {
    // Dropped before the animation, so a reward granted while the panel leaves no longer rewrites
    // its labels. HideDone repeats this because OnClickBack can reach it without passing through
    // here.
    StopListening();
    mShownAsOverlap = false;
    PlayHide([this] { HideDone(); });
}

void CurrencyPurchaseScreen::HideDone() {
    Engine::Journey::Log("currency purchase hidden panel");
    StopListening();
    if (RunDoneCallback()) {
        Engine::Object::Destroy(gameObject());
    }
}

// In a race the panel plays its hide animation and HideDone follows. In the front end the
// surrounding menu takes the panel away, so HideDone is called directly to run the done callback
// and destroy the panel if the show asked for it.
void CurrencyPurchaseScreen::OnClickBack() {
    mShownAsOverlap = false;
    if (InBattle()) {
        Hide();
        return;
    }
    BottomMenuController* bottom = BottomMenuController::HasInstance() ? BottomMenuController::Instance() : nullptr;
    // The bottom menu goes home only if the store is its current menu; otherwise the nearest menu
    // above this object is hidden, if there is one.
    if (bottom && bottom->GetCurrentMenu() == MenuType::Store) {
        bottom->BackToHomeMenu();
    } else if (MenuBaseScript* menu = gameObject()->GetComponentInParent<MenuBaseScript>(true)) {
        menu->ForceHide();
    }
    HideDone();
}

void CurrencyPurchaseScreen::Update() {
    // OnClickBack clears the flag, so a second press during the hide animation is ignored.
    if (mShownAsOverlap && Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) {
        OnClickBack();
    }
}

// --- the stack screen -------------------------------------------------------------------------------------

void CurrencyPurchaseScreenTVW::Show() {
    Show(false, nullptr);
}

void CurrencyPurchaseScreenTVW::Show(bool destroy, std::function<void()> done) {
    Engine::Journey::Log("currency purchase show stack");
    UIUtils::SetShown(RootObject, true);
    StartRoutine(FillRoutine(), "FillRoutine");
    BeginShow(destroy, std::move(done));
}

Engine::Routine CurrencyPurchaseScreenTVW::FillRoutine() {
    // Turns true again one frame after the tiles are made, not at once.
    initialized = false;
    FillContents(nullptr, this);
    co_await Engine::NextFrame{};
    initialized = true;
}

void CurrencyPurchaseScreenTVW::InitScreen() {
    FillContents(nullptr, this);
}

// Reads the optional parameters, shows the contents with them and only then lets the base class
// finish the push. A value of the wrong type is logged, and the show still goes ahead.
Engine::Routine CurrencyPurchaseScreenTVW::PushRoutine(InfoPtr info) {
    bool destroy = false;
    std::function<void()> done;
    if (info) {
        try {
            if (info->KeyExists(infoDestroyWhenHidden)) {
                destroy = info->Get<bool>(infoDestroyWhenHidden);
                if (info->KeyExists(infoCallback)) {
                    done = info->Get<std::function<void()>>(infoCallback);
                }
            }
        } catch (const std::bad_any_cast&) {
            Engine::Debug::LogWarning("CurrencyPurchaseScreenTVW: a push parameter of the wrong kind is ignored", this);
        }
    }
    Show(destroy, std::move(done));
    // Read in a block of its own, so a bad flag leaves the show above untouched. Without the key
    // mShownAsOverlap keeps its value.
    if (info && info->KeyExists(infoIsOverlay)) {
        try {
            mShownAsOverlap = info->Get<bool>(infoIsOverlay);
        } catch (const std::bad_any_cast&) {
            Engine::Debug::LogWarning("CurrencyPurchaseScreenTVW: \"isOverlay\" is not a flag", this);
        }
    }
    co_await UIScreen::PushRoutine(info);
}

void CurrencyPurchaseScreenTVW::Hide() {
    StopListening();
    PlayHide([this] { HideDone(); });
}

void CurrencyPurchaseScreenTVW::HideDone() {
    Engine::Journey::Log("currency purchase hidden stack");
    StopListening();
    // A screen of the stack leaves through its pop, so the stack never holds a destroyed screen.
    if (RunDoneCallback()) {
        CloseScreen();
    }
}

// There are three ways out. In a race the screen hides itself with its animation; as an overlay it
// queues a pop; otherwise it is a page of the bottom menu, whose own back stack takes the step.
// Only the first goes through Hide from here.
void CurrencyPurchaseScreenTVW::OnClickBack() {
    if (InBattle()) {
        Hide();
    } else if (mShownAsOverlap) {
        if (UIManager::HasInstance()) {
            UIManager::Instance()->QueuePop();
        }
    } else if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->HandleBackButtonStack();
    }
}

void CurrencyPurchaseScreenTVW::Update() {
    if (mShownAsOverlap && Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) {
        OnClickBack();
    }
}
