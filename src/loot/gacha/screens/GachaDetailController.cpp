/*
 * Runs the detail page of one loot box event, from its push to its pop. The push stores the
 * event's status and detail record, waits a moment and then fills the page: ranges, bonus tiles,
 * featured racers, pull buttons and loot table. A tap on a pull button sends the pull through
 * GachaManager; the answer starts the reveal, and an observer routine refills the prices and stock
 * once this screen is on top again. Featured racers turn in a loop of two routines that start each
 * other through tween callbacks. The index of the pressed button marks a pull under way, and the
 * closing mark keeps late tweens from starting the loop again.
 */
#include "loot/gacha/screens/GachaDetailController.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>

#include "characters/CharacterItem.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicExtensions.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/analytics/QFAnalyticsTransaction.h"
#include "core/data/OrvLocalization.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Math.h"
#include "engine/util/Text.h"
#include "engine/util/Unicode.h"
#include "gear/economy/CurrencyDataManager.h"
#include "loot/LootFeatureHooks.h"
#include "loot/gacha/CharacterTierLabels.h"
#include "loot/gacha/GachaManager.h"
#include "loot/gacha/GachaSequenceController.h"
#include "loot/gacha/SSPreviewController.h"
#include "loot/gacha/screens/GachaLootTables.h"
#include "loot/gacha/screens/GachaProbabilityListController.h"
#include "loot/gacha/screens/GachaRewards.h"
#include "navigation/BottomMenuController.h"
#include "navigation/HomeHooks.h"
#include "navigation/ResourceCounterBar.h"
#include "navigation/TopMenuController.h"
#include "navigation/TopMenuTitleBarController.h"
#include "server/bus/GachaPullPrice.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/UIAssets.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/Touchable.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/ToastController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIManager.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "ui/widgets/UIButtonArt.h"

using OrvCore::OrvLocalization;
namespace Price = OrvCore::GachaPullPrice;

namespace {
// The player's balance of a currency; 0 before the saved state exists.
int PlayerBalance(const std::string& currencyId) {
    const QFResourceData* resources = Economy::Resources();
    return resources ? resources->GetCurrencyAmount(currencyId) : 0;
}

constexpr const char* kBackground = "UI/Backgrounds/BG_GachaRoom";
constexpr float kTileFadeSeconds = 0.2f;
constexpr float kBonusShowSeconds = 3.0f;

// Asked for at the push and again on focus, since a screen shown over this one may have set a
// background of its own.
void SetBackground() {
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground(kBackground);
    }
}

std::string CurrencyId(const CurrencyData* row) {
    return row ? row->ID() : std::string();
}

// The pull's price shows the icon of the currency it is paid in, from that currency's row, and
// the journey tells which.
void ShowPullCurrency(ButtonSet& set, const std::string& name) {
    if (set.CurrencyIcon && set.Currency) {
        // A negative result leaves the icon's tint alone. White is the neutral tint, as an image's
        // colour is multiplied with its picture.
        if (set.Currency->LoadTextureToImage(set.CurrencyIcon.Get(), 0.0f, nullptr) >= 0) {
            set.CurrencyIcon->SetColor(Engine::Color::white()); // the picture's own colour shows
        }
    }
    Engine::Journey::Log("gacha button " + name + " " + CurrencyId(set.Currency) + " " + std::to_string(set.Cost));
}

// Writes the plain label and the spawned button art alike, so both show the same name whichever of
// them the set has. SetButtonPrice does the same for the price.
void SetButtonName(ButtonSet& set, const std::string& name) {
    UIUtils::SetText(set.purchaseLabel, name);
    if (set.ButtonArtSpawner) {
        set.ButtonArtSpawner->UpdateButtonName(name);
    }
}

void SetButtonPrice(ButtonSet& set, const std::string& price) {
    UIUtils::SetText(set.CostLabel, price);
    if (set.ButtonArtSpawner) {
        set.ButtonArtSpawner->UpdateButtonPriceText(price);
    }
}

void SetButtonActive(ButtonSet& set, bool active) {
    if (set.ButtonArtSpawner) {
        set.ButtonArtSpawner->UpdateButtonInteractivity(active);
    }
    if (Engine::GameObject* parent = set.ButtonParent.Get()) {
        if (auto* button = parent->GetComponent<Engine::Button>()) {
            button->SetInteractable(active);
        }
    }
}

// The tier number is itself the index. With five icons, 0 to 4 give a picture, while -1 and 5 give
// null.
std::shared_ptr<Engine::Sprite> TierIcon(const SharedSpritesHolder& sprites, int tierIndex) {
    return tierIndex >= 0 && std::size_t(tierIndex) < sprites.TierIcons.size()
               ? sprites.TierIcons[std::size_t(tierIndex)]
               : nullptr;
}

// The count and discount of a pull option.
void PullOption(const GachaEventData& event, int option, int& count, float& discount) {
    // The three options come from the event's row. A button set with another option number counts
    // as a single pull without a discount, and a count of 0 makes PopulateGachaPackButtons hide
    // the button.
    switch (option) {
    case 1:
        count = event.GachaPullOption1();
        discount = event.GachaPullOption1_Discount();
        return;
    case 2:
        count = event.GachaPullOption2();
        discount = event.GachaPullOption2_Discount();
        return;
    case 3:
        count = event.GachaPullOption3();
        discount = event.GachaPullOption3_Discount();
        return;
    default:
        count = 1;
        discount = 0;
    }
}
} // namespace

// Tries the forms a caller may have stored in turn: a shared pointer, a raw pointer and a plain
// value. A wrong type throws, which is caught here and leads to the next form. A shared pointer is
// returned as it is, so that record stays shared with the caller.
std::shared_ptr<GachaDetailInfo> GachaDetailController::ReadDetailInfo(const ScreenInfo& info) {
    // The record is copied: the manager's list is replaced by the next details reply.
    try {
        return info.TryGet<std::shared_ptr<GachaDetailInfo>>(INFO_EVENT_INFO);
    } catch (const std::bad_any_cast&) {
    }
    try {
        // A null raw pointer is a valid answer and gives null at once; the value form is tried
        // only when the type does not match.
        const GachaDetailInfo* record = info.TryGet<GachaDetailInfo*>(INFO_EVENT_INFO);
        return record ? std::make_shared<GachaDetailInfo>(*record) : nullptr;
    } catch (const std::bad_any_cast&) {
    }
    try {
        return std::make_shared<GachaDetailInfo>(info.TryGet<GachaDetailInfo>(INFO_EVENT_INFO));
    } catch (const std::bad_any_cast&) {
    }
    Engine::Debug::LogWarning("GachaDetailController: \"eventInfo\" is no detail record");
    return nullptr;
}

// Looks at the top screen only, so the result is null while another screen lies over this one.
GachaDetailController* GachaDetailController::GetOpenScreen() {
    if (!UIManager::HasInstance()) {
        return nullptr;
    }
    UIScreen* top = UIManager::Instance()->TopScreen();
    return top ? dynamic_cast<GachaDetailController*>(top) : nullptr;
}

// --- life cycle ------------------------------------------------------------------------------------------

Engine::Routine GachaDetailController::PushRoutine(InfoPtr info) {
    // PopRoutine leaves this mark set. If it stayed so on a new push, ScreenShown would answer
    // false and the featured turn would end after its first tween.
    mClosing = false;
    SetBackground();
    if (info) {
        try {
            // Both parameters are optional, and one that is not given leaves the member as it was.
            // A status of the wrong type throws past the detail record, so that is not read
            // either.
            if (info->KeyExists(INFO_EVENT_STATUS)) {
                mGachaEventStatus = info->TryGet<GachaEventStatus>(INFO_EVENT_STATUS);
            }
            if (info->KeyExists(INFO_EVENT_INFO)) {
                mGachaDetailInfo = ReadDetailInfo(*info);
            }
        } catch (const std::bad_any_cast&) {
            Engine::Debug::LogWarning("GachaDetailController: a push parameter has the wrong type", this);
        }
    }
    // Having no list differs from having an empty one: PopulateBonusItems leaves the bonus button
    // as it is for no list and hides it for an empty list. The reset keeps an earlier push's list
    // from showing for a record that is not available.
    BonusItemIds.reset();
    if (mGachaDetailInfo && mGachaDetailInfo->isAvailable) {
        BonusItemIds = mGachaDetailInfo->rewardList;
    }
    co_await Engine::WaitForSeconds{0.2f};
    Populate();
    // The home's preview lights would light this screen's own racer preview too.
    if (HomeHooks::Home* home = HomeHooks::Current()) {
        home->SetSSPreviewLightObject(false);
    }
    if (auto* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TriggerInterstitialForLeanPlum("trigger.interstitial_gacha_detail", "", "");
    }
    // The parameters are moved away here, so they must be read before this line. The page is
    // already filled when the base push starts.
    co_await UIScreen::PushRoutine(std::move(info));
}

void GachaDetailController::PostPush() {
    UIScreen::PostPush();
    ShowCurrencyBars();
}

// Runs after the push and again on focus. The tooltip handed to the bar is built by
// PopulateMacGuffin, so the page has to be filled first. Without an event the bars stay as they
// are.
void GachaDetailController::ShowCurrencyBars() {
    if (!mGachaEventStatus || !mGachaEventStatus->Event || !TopMenuController::HasInstance()) {
        return;
    }
    TopMenuController::Instance()->SetCurrencyBars(true, false, true, true, false, false, false, false, false,
                                                   CurrencyId(mGachaEventStatus->Event->Currency()), true);
    // The box currency's tooltip tells what a pull costs here; filling the bar cleared it.
    if (ResourceCounterBar* bar =
            TopMenuController::Instance()->ResourceBars[TopMenuController::Gacha].Get()) {
        bar->SetOverrideDescription(toolTipStr);
    }
}

// Takes back the lock that OnGachaGetClicked sets before a pull goes out. Focus, pop, destruction
// and an answer without rewards all come through here, so that the bars do not stay locked once
// the pull is over.
void GachaDetailController::UnlockCurrencyBars() {
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->SetLockCurrency(false);
    }
}

void GachaDetailController::OnFocus() {
    SetBackground();
    UnlockCurrencyBars();
    if (mGachaEventStatus && mGachaEventStatus->Event && TopMenuTitleBarController::HasInstance()) {
        TopMenuTitleBarController::Instance()->OverrideTitleText(OrvLocalization::Get(mGachaEventStatus->Event->Name()),
                                                                 true);
    }
    ShowCurrencyBars();
    UIScreen::OnFocus();
}

void GachaDetailController::OnLostFocus() {
    if (SkinIcon && HideSkinIncludedTween) {
        // The badge's parent is tested, not the badge, so the tween also plays when the badge's
        // own object is switched off but the area around it is showing.
        Engine::Transform* parent = SkinIcon->transform()->parent();
        if (parent && parent->gameObject()->activeInHierarchy()) {
            HideSkinIncludedTween->Play();
        }
    }
    UIScreen::OnLostFocus();
}

Engine::Routine GachaDetailController::PopRoutine() {
    // The pop runs on the screen manager, so every routine of the screen's own stops here; stopping
    // the bonus movement gives its input-lock count back with the routine's frame. A tween still
    // playing out must not start the featured turn again while the screen goes.
    mClosing = true;
    StopAllRoutines();
    if (HomeHooks::Home* home = HomeHooks::Current()) {
        // Gives the home screen back the preview light that PushRoutine switched off.
        home->SetSSPreviewLightObject(true);
    }
    UnlockCurrencyBars();
    co_await UIScreen::PopRoutine();
}

void GachaDetailController::OnDestroy() {
    UnlockCurrencyBars();
    UIScreen::OnDestroy();
}

void GachaDetailController::CloseScreen() {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->DisableGachaActorCam(true);
    }
    UIScreen::CloseScreen();
}

std::string GachaDetailController::GetAnalyticsProdID() {
    return mGachaDetailInfo ? mGachaDetailInfo->ID : std::string();
}

void GachaDetailController::Update() {
    // The countdown of a limited-time event.
    if (!mGachaEventStatus || !mGachaEventStatus->Event) {
        UIUtils::SetShown(CountdownTimer, false);
    } else {
        // Two conditions must hold for the countdown to show: the event is limited in time and its
        // row does not hide the timer. The text below is kept up to date for a limited event even
        // while its timer is hidden.
        const bool shown = !mGachaEventStatus->Event->HideTimer() && mGachaEventStatus->LimitedTimeGacha;
        UIUtils::SetShown(CountdownTimer, shown);
        if (mGachaEventStatus->LimitedTimeGacha && GachaEventDataManager::HasInstance()) {
            const auto left = GachaEventDataManager::Instance().GetEventGachaTimeLeft(&*mGachaEventStatus);
            UIUtils::SetText(CountdownTimerText, PlayerInfoScript::BuildSeasonDaysString(static_cast<int>(left)));
        }
    }
    const bool bonusShown = BonusButton && BonusButton->activeSelf();
    if (bonusShown) {
        UIUtils::SetShown(BonusItemsMovesPlaceholder, true);
    }
    if (lootTableScript && BonusItemsPlaceholderLayoutElement) {
        // The placeholder takes the room that the loot grid leaves in the panel, but never less
        // than the bonus button's height. With a panel maximum of 600, a bonus height of 100 and a
        // grid of 350, it gets max(0, 150) + 100 = 250. With a grid of 550 the difference is -50,
        // so it gets 0 + 100 = 100. Without the button b is 0 and the placeholder may shrink to
        // nothing.
        const float b = bonusShown ? bonusDefaultHeight : 0.0f;
        const float h = lootTableScript->PreferredGridHeight();
        BonusItemsPlaceholderLayoutElement->SetMinHeight(std::max(0.0f, nestedPanelMaxHeight - b - h) + b);
    }
}

// --- the page --------------------------------------------------------------------------------------------

void GachaDetailController::Populate() {
    // Cleared before the early return, so a page without an event does not keep the value of a
    // former one.
    bMacGuffin = false;
    if (!mGachaEventStatus || !mGachaEventStatus->Event) {
        return;
    }
    const GachaEventData& event = *mGachaEventStatus->Event;
    // The featured turn starts from the first item. This has to come before
    // PopulateFeaturedItemList, which reads the item at this index.
    mCurrentFeaturedSSIndex = 0;
    PopulateRanges();
    // Both flags are needed later: bAlternateCurrency chooses the kind of buttons in
    // PopulateGachaPackButtons, and OnGachaGetClicked uses both to decide what a player who is
    // short gets. Refresh does not work them out again, so it relies on this method having run.
    bMacGuffin = event.Cost() > 1;
    bAlternateCurrency = event.Currency() && event.Currency()->AlternateCurrency();
    PopulateBonusItems();
    PopulateFeaturedItemList();
    PopulateMacGuffin();
    PopulateGachaPackButtons();
    if (lootTableScript) {
        lootTableScript->Populate(*mGachaEventStatus);
    }
    Engine::Journey::Log("gacha details " + event.ID());
}

void GachaDetailController::PopulateRanges() {
    // The ranges are taken over all possible rewards of the event, and the members keep them for
    // later use.
    const GachaRewards::Ranges ranges = GachaRewards::StarAndTierRanges(GachaRewards::PossibleRewards(mGachaEventStatus->Event));
    minStar = ranges.minStar;
    maxStar = ranges.maxStar;
    minTier = ranges.minTier;
    maxTier = ranges.maxTier;
    // The star range shows only when it lies wholly within 1 to 6: 2 to 5 is shown, while a
    // minimum of 0 hides the whole root.
    UIUtils::SetShown(RarityRangeRoot, !(minStar < 1 || maxStar > 6));
    CharacterTierLabels::SetRarityStars(minStar, RarityRangeMinStars);
    // A range such as 3 to 5 fills both ends. When both ends are equal, as with 4 and 4, the dash
    // and the upper end are hidden, so a single rating is left.
    if (minStar < maxStar) {
        CharacterTierLabels::SetRarityStars(maxStar, RarityRangeMaxStars);
    } else if (minStar == maxStar) {
        UIUtils::SetShown(RarityRangeDash, false);
        UIUtils::SetShown(RarityRangeMaxRoot, false);
    }
    // Tiers follow the same pattern as the stars, with 1 to 5 as the valid range.
    UIUtils::SetShown(TierRangeRoot, !(minTier < 1 || maxTier > 5));
    SharedSpritesHolder* sprites =
        SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    // A local copy, so raising it to 0 for the icon leaves the minTier member as it was read from
    // the rewards.
    int shownMin = minTier;
    if (sprites && img_MinTier) {
        // A table without racers still shows the first tier's icon (under its hidden root).
        shownMin = std::max(shownMin, 0);
        UIUtils::ShowIcon(img_MinTier, TierIcon(*sprites, shownMin));
    }
    if (shownMin < maxTier) {
        if (sprites && img_MaxTier) {
            UIUtils::ShowIcon(img_MaxTier, TierIcon(*sprites, maxTier));
        }
    } else if (shownMin == maxTier) {
        UIUtils::SetShown(TierRangeDash, false);
        UIUtils::SetShown(TierRangeMaxRoot, false);
    }
}

// Fills the token panel and builds toolTipStr. The panel is hidden on return whatever the cost, so
// the lasting result is the tooltip text, which ShowCurrencyBars and OnClickMacGuffinButton use.
// For a cost of 1 or less the text is left as it was.
void GachaDetailController::PopulateMacGuffin() {
    const GachaEventData& event = *mGachaEventStatus->Event;
    if (event.Cost() <= 1) {
        UIUtils::SetShown(MacGaffin, false);
        return;
    }
    UIUtils::SetShown(MacGaffin, true);
    CurrencyData* currency = event.Currency();
    // A path that is just the folder "UI/Gacha/" names no picture, so no load is tried for it.
    if (currency && MacGaffinImage && !currency->IconTexture().empty() &&
        currency->IconTexture() != "UI/Gacha/") {
        UIAssets::Current().LoadLooseTextureToImage(currency->IconTexture(), MacGaffinImage.Get(), {}, {});
    }
    UIUtils::SetText(MacStockText, std::to_string(PlayerBalance(CurrencyId(currency))));
    UIUtils::SetShown(MacGaffin, false);
    std::string detail = OrvLocalization::Get("!!EVENT_MACGAFFIN_DETAIL");
    // Fills the marks of the localized sentence. For a box that costs 10 tokens, <amount> becomes
    // 10 and <spincount> becomes 1: ten tokens for one spin. Without a currency row its name is
    // left empty.
    Engine::ReplaceAll(detail, "<currency>", currency ? currency->CurrencyName() : std::string());
    Engine::ReplaceAll(detail, "<amount>", std::to_string(event.Cost()));
    Engine::ReplaceAll(detail, "<spincount>", "1");
    toolTipStr = (currency ? OrvLocalization::Get(currency->Description()) : std::string()) + "\n\n" + detail;
}

void GachaDetailController::OnClickMacGuffinButton() {
    if (UIToolTipController::HasInstance() && toolTipRoot) {
        UIToolTipController::Instance()->Show(toolTipRoot.Get(),
                                              toolTipConfig ? toolTipConfig
                                                            : std::make_shared<UIToolTipController::Config>(),
                                              OrvLocalization::Get(toolTipStr));
    }
}

// Sets up the pull buttons in one of two ways. An event without an alternate currency gets a
// single claim button paid in its own tokens. One with an alternate currency gets a buy button for
// each pull option offered, and the first of them turns into a claim button when the player owns
// enough tokens.
void GachaDetailController::PopulateGachaPackButtons() {
    const GachaEventData& event = *mGachaEventStatus->Event;
    CurrencyData* currency = event.Currency();
    if (!bAlternateCurrency) {
        // All sets are hidden first; PopulateGachaTokenButtons then shows the first one again as
        // the claim button.
        for (ButtonSet& set : GachaCurrencyButtons) {
            UIUtils::SetShown(set.ButtonParent, false);
        }
        GachaTokenButton = 0;
        if (!GachaCurrencyButtons.empty()) {
            PopulateGachaTokenButtons();
        }
        return;
    }
    // The currency can be used without a null test here, because bAlternateCurrency is true only
    // when the event has a currency and that currency has an alternate.
    CurrencyData* alternate = currency->AlternateCurrency();
    for (std::size_t i = 0; i < GachaCurrencyButtons.size(); ++i) {
        ButtonSet& set = GachaCurrencyButtons[i];
        int count = 1;
        float discount = 0;
        PullOption(event, set.GachaPullOption, count, discount);
        UIUtils::SetShown(set.CurrencyIcon, true);
        // The discount badge is set on every pass, so that one shown for an earlier state goes
        // away when the option has no discount.
        if (set.PercentOffParent) {
            UIUtils::SetShown(set.PercentOffParent, discount > 0);
            if (discount > 0) {
                std::string label = OrvLocalization::Get("!!LIVE_DISCOUNT");
                Engine::ReplaceAll(label, "<Percent>", std::to_string(Price::PercentOff(discount)));
                UIUtils::SetText(set.PercentOffLabel, label);
            }
        }
        if (count == 0) {
            UIUtils::SetShown(set.ButtonParent, false);
            continue;
        }
        // These four values are what OnGachaGetClicked later reads from the set, so the price
        // shown and the price checked at the tap come from the same fields.
        set.GachaPackCount = count;
        set.Currency = alternate;
        set.UseToken = false;
        set.Cost = Price::PackCost(count, event.Cost(), currency->AlternateCurrencyCost(), discount);
        UIUtils::SetShown(set.ButtonParent, true);
        SetButtonActive(set, true);
        SetButtonName(set, Engine::Unicode::ToUpper(OrvLocalization::Get("!!BUY")) + " x" + std::to_string(count));
        SetButtonPrice(set, UIButtonArt::FormatPriceText(set.Cost, PlayerBalance(CurrencyId(alternate)),
                                                         true, CurrencyId(alternate), "", false));
        // The first set does double duty. PopulateGachaTokenButtons works on the same set and,
        // when it returns true, has replaced the currency, cost and texts written above with those
        // of a claim. Only on false does the buy price get its currency icon here. The other sets
        // are buy buttons in any case.
        if (i == 0) {
            GachaTokenButton = 0;
            if (!PopulateGachaTokenButtons()) {
                if (set.ButtonArtSpawner) {
                    set.ButtonArtSpawner->UpdateButtonPriceIconByCurrencyData(set.Currency);
                }
                ShowPullCurrency(set, Engine::Unicode::ToUpper(OrvLocalization::Get("!!BUY")) + " x" + std::to_string(count));
            }
        } else {
            if (set.ButtonArtSpawner) {
                set.ButtonArtSpawner->UpdateButtonPriceIconByCurrencyData(set.Currency);
            }
            ShowPullCurrency(set, Engine::Unicode::ToUpper(OrvLocalization::Get("!!BUY")) + " x" + std::to_string(count));
        }
    }
}

// Turns the set at GachaTokenButton into a claim for as many boxes as the player's tokens pay for.
// With an alternate currency, true tells the caller to leave the set alone.
bool GachaDetailController::PopulateGachaTokenButtons() {
    const GachaEventData& event = *mGachaEventStatus->Event;
    ButtonSet& set = GachaCurrencyButtons[std::size_t(GachaTokenButton)];
    const int owned = PlayerBalance(CurrencyId(event.Currency()));
    const int boxCount = Price::ClaimCount(owned, event.Cost());
    set.UseToken = false;
    if (boxCount > 0) {
        return SetGachaTokenButtonParameter(boxCount, Price::TokenCost(boxCount, event.Cost()), owned);
    }
    // Nothing can be claimed, but the box can be bought, so the set keeps the pack values that the
    // caller has just written.
    if (bAlternateCurrency) {
        return false;
    }
    // With no other way to pay, the button stays visible as a claim of x0. It has to be switched
    // off after this call, because SetGachaTokenButtonParameter switches the set on.
    const bool result = SetGachaTokenButtonParameter(0, 0, owned);
    SetButtonActive(set, false);
    return result;
}

// Writes a whole claim into the set: currency, cost, count, texts and the token mark. The result
// tells whether the set has a currency icon, not whether the claim can be paid.
bool GachaDetailController::SetGachaTokenButtonParameter(int boxCount, int cost, int owned) {
    ButtonSet& set = GachaCurrencyButtons[std::size_t(GachaTokenButton)];
    set.Currency = mGachaEventStatus->Event->Currency();
    set.Cost = cost;
    UIUtils::SetShown(set.ButtonParent, true);
    SetButtonActive(set, true);
    set.GachaPackCount = boxCount;
    SetButtonName(set, OrvLocalization::Get("!!BUTTON_CLAIM") + " x" + std::to_string(boxCount));
    SetButtonPrice(set, UIButtonArt::FormatPriceText(cost, owned, false, "", "", false));
    ShowPullCurrency(set, OrvLocalization::Get("!!BUTTON_CLAIM") + " x" + std::to_string(boxCount));
    bool result = false;
    if (set.CurrencyIcon) {
        if (set.ButtonArtSpawner) {
            set.ButtonArtSpawner->UpdateButtonPriceIconByCurrencyData(set.Currency);
        }
        result = true;
    }
    // Makes a tap send a token claim instead of a purchase. PopulateGachaTokenButtons clears this
    // mark before it decides, so it is set only when this method has run.
    set.UseToken = true;
    return result;
}

// Brings the page up to date after a pull, when the balances have changed. The bonus tiles are
// built only once, so PopulateBonusItems returns at once here, and what is really renewed is the
// token stock, the tooltip text and the buttons.
void GachaDetailController::Refresh() {
    if (!mGachaEventStatus || !mGachaEventStatus->Event) {
        return;
    }
    PopulateBonusItems();
    PopulateMacGuffin();
    PopulateGachaPackButtons();
    Engine::Journey::Log("gacha details refresh " + mGachaEventStatus->Event->ID());
}

// --- the pull ----------------------------------------------------------------------------------------------

void GachaDetailController::OnCurrencyGachaGetClicked(int n) {
    // An index of 0 or more means that a pull is still waiting for its answer, so further taps are
    // dropped. It goes back to -1 when the answer has been handled or the pull was not sent.
    if (mCurrentButtonSet >= 0) {
        return;
    }
    OnGachaGetClicked(n);
}

// Sends the pull of button num, or tells the player what is missing. The balance is read anew at
// the tap, because it may have changed since the buttons were filled.
void GachaDetailController::OnGachaGetClicked(int num) {
    if (num < 0 || std::size_t(num) >= GachaCurrencyButtons.size() || !mGachaEventStatus || !mGachaEventStatus->Event) {
        return;
    }
    const GachaEventData& event = *mGachaEventStatus->Event;
    ButtonSet& set = GachaCurrencyButtons[std::size_t(num)];
    // Marks the pull as under way. Each path below has to clear the mark again: a sent pull does
    // so in OnOpenGacha, the others at the end of this method. If it were left set,
    // OnCurrencyGachaGetClicked would ignore later taps.
    mCurrentButtonSet = num;
    const bool useToken = set.UseToken;
    const int owned = PlayerBalance(CurrencyId(set.Currency));
    // The test against 0 matters for a claim of x0, whose cost is 0: any balance would cover it,
    // and an empty pull would be sent.
    if (set.Cost <= owned && set.Cost != 0) {
        // A pack count of -1 makes the cost itself the amount: with a cost of 50, 50 is sent.
        // Otherwise the amount is the number of boxes.
        const int amount = set.GachaPackCount == -1 ? set.Cost : set.GachaPackCount;
        if (TopMenuController::HasInstance()) {
            TopMenuController::Instance()->SetLockCurrency(true);
        }
        // One guaranteed item comes only with a purchase of exactly the third option's count. With
        // options of 1, 5 and 10, buying 10 gives 1, while buying 5 or claiming 10 with tokens
        // gives 0.
        const int amountGuaranteed = !useToken && amount == event.GachaPullOption3() ? 1 : 0;
        Engine::Journey::Log("gacha pull " + event.ID() + " amount " + std::to_string(amount) + " token " +
                             (useToken ? "1" : "0") + " guaranteed " + std::to_string(amountGuaranteed));
        // The answer may arrive after the screen has gone, so the callback holds a Ref and tests
        // it instead of keeping the bare pointer.
        Engine::Ref<GachaDetailController> self(this);
        GachaManager::OpenGacha(*mGachaEventStatus, useToken, amount, amountGuaranteed,
                                [self](bool success, const Engine::Json::Object* data) {
                                    // Every answer, a refusal included, frees the buttons again.
                                    if (self) {
                                        self->OnOpenGacha(success, data);
                                    }
                                });
        // Leaves mCurrentButtonSet set on purpose of the guard above: the buttons stay blocked
        // until the answer comes.
        return;
    }
    if (useToken && bMacGuffin) {
        // A claim with the event's own tokens offers nothing to buy.
    } else if (bAlternateCurrency) {
        // The player is offered the missing part only: with a cost of 100 and a balance of 30,
        // that is 70. The callback runs the same button again, which reads the balance anew, so
        // the pull goes out only if it is now covered.
        Engine::Journey::Log("gacha short " + CurrencyId(set.Currency) + " " + std::to_string(set.Cost - owned));
        // The hooks are filled in by other code, so they are installed before use and still
        // tested. Without an offer hook the player gets just the error sound.
        LootFeatureHooks::EnsureInstalled();
        if (LootFeatureHooks::showCashPackOffer) {
            LootFeatureHooks::showCashPackOffer(
                set.Cost - owned, OrvLocalization::Get("!!CURRENCY_CASH_ACCESS_LOOT"),
                [self = Engine::Ref<GachaDetailController>(this), num] {
                    if (self) {
                        self->OnGachaGetClicked(num);
                    }
                },
                "loot");
        }
    } else {
        std::string text = OrvLocalization::Get("!!GACHA_NOT_ENOUGH_CURRENCY");
        Engine::ReplaceAll(text, "<currency>", set.Currency ? set.Currency->CurrencyName() : std::string());
        Engine::Journey::Log("gacha short " + CurrencyId(set.Currency) + " " + std::to_string(set.Cost - owned));
        if (OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->ShowMessage(text, text);
        }
    }
    // Shared end of the cases that send nothing. The mark is cleared here because no answer will
    // come to do it.
    OrvCore::OrvSoundPlayer::PlayErrorSound();
    mCurrentButtonSet = -1;
}

// Both arguments go unused: whether the pull worked is judged by the rewards that GachaManager now
// holds. With rewards the order is tracking, saving, reveal, observer; without them only the bars
// and the buttons are freed.
void GachaDetailController::OnOpenGacha(bool, const Engine::Json::Object*) {
    if (GachaManager::HasRewards()) {
        const std::string transaction =
            GachaManager::LastAnalyticsTransaction ? GachaManager::LastAnalyticsTransaction->mTransactionID : "unknown";
        const GachaEventStatus status = GachaManager::GachaEvent;
        const int packCount = GachaManager::Amount;
        const bool useToken = GachaManager::UseToken;
        bool duplicate = false;
        for (const auto& entry : GachaManager::RewardEntries) {
            const InventoryItem* item = entry ? entry->ItemRewarded.get() : nullptr;
            if (!entry) {
                continue;
            }
            // One duplicate poster among the rewards is enough for the toast further down, which
            // is shown once however many there are.
            duplicate = duplicate || (item && item->ItemType == InventoryItemType::Poster &&
                                      item->PosterUsage == PosterUsageType::Dupe);
            bool isMaxPull = false;
            if (status.Event) {
                const GachaEventData& event = *status.Event;
                // A pull counts as the largest when it reaches the highest of the three options:
                // with 1, 5 and 10, a count of 10 does and 5 does not. If all three are 0 there is
                // no largest pull, and the test on most keeps each count from passing as one.
                const int most = std::max({event.GachaPullOption1(), event.GachaPullOption2(), event.GachaPullOption3()});
                isMaxPull = most > 0 && packCount >= most;
            }
            if (auto* analytics = QFAnalyticsManager::IfPresent()) {
                QFAnalyticsManager::GachaReward reward{entry->GetItemID(), entry->GetItemName(), entry->Amount,
                                                       item ? item->Rarity : 0};
                analytics->TrackGacha(status.Event ? status.Event->ID() : std::string(), reward, packCount, useToken,
                                      transaction, isMaxPull);
            }
        }
        // The reveal gets the arranged list, while the tracking above went through the rewards in
        // the order the manager holds them.
        GachaManager::RewardList entries = GachaManager::ArrangeRewardOrder(GachaManager::RewardEntries);
        if (PlayerInfoScript::HasInstance()) {
            // The save is asked for before the reveal begins, so it does not depend on the player
            // watching it to the end.
            PlayerInfoScript::Instance()->SaveQF();
        }
        // Tells the observer that the prices and stock are out of date. It must be set before the
        // observer reaches its check after the reveal.
        NeedRefresh = true;
        GachaSequenceController::Show(entries, packCount, &status);
        // One observer is enough: one that is still waiting will find NeedRefresh set and do the
        // refresh. The reveal is started first, because the observer would take an inactive
        // sequence for a finished one.
        if (!coObserver.IsRunning()) {
            coObserver = StartRoutine(GachaOpenSequenceObserver(), "GachaOpenSequenceObserver");
        }
        if (duplicate) {
            OrvCore::ToastController::ShowItemReceived();
        }
    } else {
        Engine::Debug::LogWarning("No reward returned from server", this);
        // No reveal follows, so no focus change would unlock the bars. With a reveal they stay
        // locked until the screen is back in focus, popped or destroyed.
        UnlockCurrencyBars();
    }
    mCurrentButtonSet = -1;
}

// Waits for the reveal to end, then for this screen to be back on top, and only then refills the
// page.
Engine::Routine GachaDetailController::GachaOpenSequenceObserver() {
    while (GachaSequenceController::GachaSequenceActive()) {
        co_await Engine::NextFrame{};
    }
    // On top with nothing waiting to go over it: the reveal may end inside its curtain's fade, with
    // the results screen queued but not yet pushed.
    const auto onTop = [] {
        const UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
        UIScreen* top = screens ? screens->TopScreen() : nullptr;
        return top && top->m_PrefabShortName == PREFAB_NAME && !screens->HasUnprocesssedScreens() &&
               !screens->isScreenBusy();
    };
    while (!onTop()) {
        co_await Engine::NextFrame{};
    }
    // OnClickInfoButton can clear the mark while this routine waits, and then the page is not
    // refilled.
    if (NeedRefresh) {
        Refresh();
    }
    NeedRefresh = false;
}

// --- the other buttons ------------------------------------------------------------------------------------

void GachaDetailController::OnTapBack() {
    CloseScreen();
}

void GachaDetailController::OnClickDropRates() {
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    // The event shown in the loot table comes first, so the odds match the list on the page;
    // GetSelectedGacha answers when the table has no event. With neither, the popup gets the
    // rewards of a null event and an empty source text.
    const GachaEventStatus* shown = lootTableScript && lootTableScript->gachaEvent ? &*lootTableScript->gachaEvent
                                                                                   : GetSelectedGacha();
    GachaProbabilityListController::ShowGachaProbabilityListPopup(
        GachaRewards::PossibleRewards(shown ? shown->Event : nullptr),
        shown && shown->Event ? "db_GachaEvents.json row '" + shown->Event->ID() + "'" : std::string());
}

void GachaDetailController::OnClickInfoButton() {
    // Drops a refresh that is still pending, so an observer that is waiting will not refill the
    // page.
    NeedRefresh = false;
    if (!mGachaEventStatus || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<ScreenInfo>();
    // The status is added by value, so the pushed screen does not depend on this screen's member.
    info->Add(GachaLootTableController::GACHA_EVENT, *mGachaEventStatus);
    UIManager::Instance()->QueuePush(GachaLootTableController::kShortName, info);
}

// --- the bonus area ------------------------------------------------------------------------------------------

void GachaDetailController::PopulateBonusItems() {
    // The tiles are built once for the life of the screen object. Refresh calls this method again
    // after a pull, and without the mark it would spawn a second set of tiles.
    if (bonusItemSpawned) {
        return;
    }
    bonusItemSpawned = true;
    if (!BonusItemIds) {
        return;
    }
    const std::vector<std::string>& strings = *BonusItemIds;
    UIUtils::SetShown(BonusButton, !strings.empty());
    // A single item has its own container and spawn point; two or more share the larger grid,
    // which can be expanded and collapsed.
    const bool single = strings.size() == 1;
    Engine::Ref<Engine::GameObject> container = single ? BonusItems : BonusItems5;
    Engine::Ref<Engine::GameObject> spawn = single ? PrizeTileSpawnPoint : PrizeTileSpawnPoint5;
    if (!strings.empty()) {
        UIUtils::SetShown(container, true);
        BonusItemList.clear();
        for (std::size_t i = 0; i < strings.size(); ++i) {
            Engine::Debug::Log("gacha bonus item " + strings[i]);
            auto entry = std::make_shared<RewardEntry>();
            // An entry that cannot be parsed is left out, so BonusItemList can be shorter than the
            // list of ids. Code that walks the tiles has to use the size of BonusItemList.
            if (!GachaRewards::ParseBonusItem(strings[i], *entry) || !spawn) {
                continue;
            }
            ItemTileScript* tile = ItemTileScript::CreateItemTile(spawn->transform());
            if (!tile) {
                continue;
            }
            // No click action and the tile's own info kept: the screen binds the tap itself below.
            tile->Populate(entry, ItemNumberOrientation::Overlapping);
            Engine::GameObject* go = tile->gameObject();
            BindBonusTileTap(tile);
            go->transform()->SetLocalScale({0.8f, 0.8f, 1});
            // SetTileAlpha and SetTileInLayout work through these two components and do nothing on
            // a tile without them, so both are added where the tile has none.
            if (!go->GetComponent<Engine::CanvasGroup>()) {
                go->AddComponent<Engine::CanvasGroup>();
            }
            if (!go->GetComponent<Engine::LayoutElement>()) {
                go->AddComponent<Engine::LayoutElement>();
            }
            if (YellowGlowTemplate) {
                Engine::GameObject* glow = ScenicExtensions::InstantiateAsChild(go, YellowGlowTemplate.Get());
                // As the first child the glow is drawn before the tile's other parts and so lies
                // behind them.
                glow->transform()->SetSiblingIndex(0);
                glow->transform()->SetLocalPosition({0, 0, 0});
                glow->SetActive(true);
            }
            // Only the first id in the list gives the bonus button its icon; the other entries do
            // not touch it.
            if (i == 0 && BonusIcon) {
                entry->LoadItemTextureToImage(BonusIcon.Get(), nullptr);
            }
            BonusItemList.emplace_back(go);
        }
        // Several tiles start collapsed without any animation. The collapse also starts the cycle
        // that shows them one after another, so no separate start is needed. A lone tile just
        // stays visible.
        if (strings.size() >= 2 && !BonusItemList.empty()) {
            StartBonusTip(false, true);
        }
    }
    const std::string condition =
        mGachaEventStatus && mGachaEventStatus->Event ? OrvLocalization::Get(mGachaEventStatus->Event->BonusDescription())
                                                      : std::string();
    for (const auto& label : BonusConditionText) {
        UIUtils::SetText(label, condition);
    }
    if (mGachaDetailInfo && mGachaEventStatus && mGachaEventStatus->Event) {
        Engine::Journey::Log("gacha bonus " + mGachaEventStatus->Event->ID() + " " +
                             std::to_string(mGachaDetailInfo->claimed) + "/" +
                             std::to_string(mGachaDetailInfo->requiredSpins));
    }
}

void GachaDetailController::BindBonusTileTap(ItemTileScript* tile) {
    Engine::GameObject* go = tile->gameObject();
    // The item tile draws nothing that takes a finger; its whole rectangle is the bonus tile's.
    if (!go->GetComponent<Touchable>()) {
        go->AddComponent<Touchable>();
    }
    auto* button = go->GetComponent<Engine::Button>();
    if (!button) {
        button = go->AddComponent<Engine::Button>();
    }
    // The listener keeps a Ref and tests it at the tap, so it does not reach for a tile that has
    // been destroyed.
    Engine::Ref<ItemTileScript> ref(tile);
    button->onClick.AddListener([ref] {
        ItemTileScript* tapped = ref.Get();
        if (!tapped) {
            return;
        }
        const InventoryItem* item = tapped->rewardEntry ? tapped->rewardEntry->ItemRewarded.get() : nullptr;
        // Posters and currencies go to the screen's own handler, which opens their details. For
        // other kinds of item, and a tile without one, the tile's own click action runs.
        if (item &&
            (item->ItemType == InventoryItemType::Poster || item->ItemType == InventoryItemType::Currency)) {
            OnTapBonusItem(tapped->rewardEntry);
        } else {
            tapped->OnClickItem();
        }
    });
}

void GachaDetailController::SetTileAlpha(Engine::GameObject* tile, float alpha) {
    if (auto* group = tile ? tile->GetComponent<Engine::CanvasGroup>() : nullptr) {
        group->SetAlpha(alpha);
    }
}

// In the layout the tiles stand side by side as a grid. Taken out of it, they keep the position
// they are given, which lets the collapsed state stack them in one place.
void GachaDetailController::SetTileInLayout(Engine::GameObject* tile, bool inLayout) {
    if (auto* layout = tile ? tile->GetComponent<Engine::LayoutElement>() : nullptr) {
        layout->SetIgnoreLayout(!inLayout);
    }
}

// Starts the one-at-a-time display at the given tile. Any running cycle is stopped first, as two
// would fade tiles against each other. The tiles are made clear and taken out of the layout, so
// the cycle's fade-in begins from nothing.
void GachaDetailController::StartBonusCycle(int index) {
    StopBonusCycle();
    for (const auto& tile : BonusItemList) {
        SetTileAlpha(tile.Get(), 0);
        SetTileInLayout(tile.Get(), false);
    }
    activeBonusIndex = index;
    if (!BonusItemList.empty()) {
        bonusCycleCo = StartRoutine(CycleBonusSequence(), "CycleBonusSequence");
    }
}

void GachaDetailController::StopBonusCycle() {
    if (bonusCycleCo.IsRunning()) {
        StopRoutine(bonusCycleCo);
    }
}

// Shows one tile at a time for as long as there are tiles: 0.2 s fading in, 3 s standing and 0.2 s
// fading out, about 3.4 s in all. Three tiles therefore come round in a little over 10 s. It has
// no end of its own while the list is filled, so StopBonusCycle or the pop has to stop it.
Engine::Routine GachaDetailController::CycleBonusSequence() {
    while (!BonusItemList.empty()) {
        Engine::GameObject* tile = BonusItemList[std::size_t(activeBonusIndex) % BonusItemList.size()].Get();
        UIUtils::SetShown(tile, true);
        for (float elapsed = 0; elapsed < kTileFadeSeconds;) {
            co_await Engine::NextFrame{};
            elapsed += Engine::Time::deltaTime();
            // The last frame usually overshoots, and the limit keeps the alpha in range: 0.21 s of
            // 0.2 s would give 1.05 and is cut to 1.
            SetTileAlpha(tile, std::min(elapsed / kTileFadeSeconds, 1.0f));
        }
        co_await Engine::WaitForSeconds{kBonusShowSeconds};
        for (float elapsed = 0; elapsed < kTileFadeSeconds;) {
            co_await Engine::NextFrame{};
            elapsed += Engine::Time::deltaTime();
            SetTileAlpha(tile, 1.0f - std::min(elapsed / kTileFadeSeconds, 1.0f));
        }
        UIUtils::SetShown(tile, false);
        // Wraps round at the end: with three tiles, index 2 is followed by 0. The index is a
        // member so that an expansion in between can go on from the same tile.
        activeBonusIndex = activeBonusIndex + 1 >= int(BonusItemList.size()) ? 0 : activeBonusIndex + 1;
    }
}

void GachaDetailController::StartBonusTip(bool isExpand, bool instant) {
    // One movement at a time: a stopped one gives its lock back with its frame.
    if (bonusExpandCo.IsRunning()) {
        StopRoutine(bonusExpandCo);
    }
    bonusExpandCo = StartRoutine(ExpandBonusSequence(isExpand, instant), "ExpandBonusSequence");
}

void GachaDetailController::OnClickBonusButton() {
    // The old timer goes first. Left running, it could close a tip that was opened again before
    // its time was up; this way a newly opened tip gets the full autoHideTime.
    if (BonusTipAutoHideCo.IsRunning()) {
        StopRoutine(BonusTipAutoHideCo);
    }
    isBonusTipOpen = !isBonusTipOpen;
    if (isBonusTipOpen) {
        BonusTipAutoHideCo = StartRoutine(BonusTipAutoHide(), "BonusTipAutoHide");
    }
    StartBonusTip(isBonusTipOpen, false);
}

Engine::Routine GachaDetailController::BonusTipAutoHide() {
    co_await Engine::WaitForSeconds{autoHideTime};
    // As a tap on the bonus button, which would stop this routine from within.
    if (isBonusTipOpen) {
        // The mark is changed before the movement starts, so the next tap on the button counts as
        // opening.
        isBonusTipOpen = false;
        StartBonusTip(false, false);
    }
}

// Moves the bonus area between one cycling tile and the full grid in three steps: the tiles fade
// out, the height moves, and the tiles either fade in as a grid or go back to cycling. The height
// is measured anew on each run, as it depends on the tiles present.
Engine::Routine GachaDetailController::ExpandBonusSequence(bool isExpand, bool instant) {
    // The cycle sets the alpha of the same tiles and would work against the fades below.
    StopBonusCycle();
    // Released when this routine ends or is stopped, a pop of the screen included.
    InputLock::Scope lock;
    Engine::Transform* gridParent =
        PrizeTileSpawnPoint5 ? PrizeTileSpawnPoint5->transform()->parent() : nullptr;
    Engine::GameObject* grid = gridParent ? gridParent->gameObject() : nullptr;
    auto* gridRect = grid ? dynamic_cast<Engine::RectTransform*>(grid->transform()) : nullptr;
    auto* fitter = grid ? grid->GetComponent<Engine::ContentSizeFitter>() : nullptr;
    // Fade out: the shown tile when expanding, every tile when collapsing.
    for (float elapsed = 0; elapsed < kFadeSeconds;) {
        // An instant run sets the time to its full length at once, so the loop body runs exactly
        // once with its end value and no frame is waited for. The height and fade-in loops below
        // work the same way.
        elapsed = instant ? kFadeSeconds : elapsed + Engine::Time::deltaTime();
        const float alpha = 1.0f - std::min(elapsed / kFadeSeconds, 1.0f);
        if (isExpand) {
            if (!BonusItemList.empty()) {
                SetTileAlpha(BonusItemList[std::size_t(activeBonusIndex) % BonusItemList.size()].Get(), alpha);
            }
        } else {
            for (const auto& tile : BonusItemList) {
                SetTileAlpha(tile.Get(), alpha);
            }
        }
        if (!instant) {
            co_await Engine::NextFrame{};
        }
    }
    // Measure the full grid.
    for (const auto& tile : BonusItemList) {
        // Inactive tiles and tiles that ignore the layout take no room in it, so all of them must
        // be on and counted before the grid is measured. They are still clear from the fade, or
        // are hidden again below before the next frame.
        UIUtils::SetShown(tile.Get(), true);
        SetTileInLayout(tile.Get(), true);
    }
    if (fitter) {
        // The fitter is on just for the measurement, so that the grid takes the height of its
        // content. It goes off again afterwards, because it would override the heights set by the
        // animation.
        fitter->SetEnabled(true);
    }
    if (gridRect) {
        // A layout normally waits for the engine's next pass; forcing it makes the height valid
        // for the line that follows.
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(gridRect);
        expandedHeight = gridRect->rect().height;
    }
    if (fitter) {
        fitter->SetEnabled(false);
    }
    for (const auto& tile : BonusItemList) {
        UIUtils::SetShown(tile.Get(), false);
    }
    // The same loop serves both directions by swapping the ends. With a collapsed height of 100
    // and an expanded one of 300, halfway is 200 either way.
    const float start = isExpand ? collapsedHeight : expandedHeight;
    const float end = isExpand ? expandedHeight : collapsedHeight;
    for (float elapsed = 0; elapsed < kHeightSeconds;) {
        elapsed = instant ? kHeightSeconds : elapsed + Engine::Time::deltaTime();
        const float t = std::min(elapsed / kHeightSeconds, 1.0f);
        if (gridRect) {
            gridRect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, start + (end - start) * t);
        }
        if (!instant) {
            co_await Engine::NextFrame{};
        }
    }
    Touchable* touch = BonusButton ? BonusButton->GetComponent<Touchable>() : nullptr;
    if (isExpand) {
        for (const auto& tile : BonusItemList) {
            // The tiles return to the layout and the fitter comes back on, so the grid arranges
            // itself before the tiles fade in.
            SetTileInLayout(tile.Get(), true);
        }
        if (fitter) {
            fitter->SetEnabled(true);
        }
        if (touch) {
            // The button's touch area is off while the grid is open and comes back with the
            // collapse, which BonusTipAutoHide starts when its time is up.
            touch->SetEnabled(false);
        }
        for (float elapsed = 0; elapsed < kFadeSeconds;) {
            elapsed = instant ? kFadeSeconds : elapsed + Engine::Time::deltaTime();
            for (const auto& tile : BonusItemList) {
                UIUtils::SetShown(tile.Get(), true);
                SetTileAlpha(tile.Get(), std::min(elapsed / kFadeSeconds, 1.0f));
            }
            if (!instant) {
                co_await Engine::NextFrame{};
            }
        }
        // Gives input back as soon as the tiles are fully visible, before the routine's last frame
        // of waiting.
        lock.Release();
    } else {
        // The first tile's place in the grid becomes the common place of all tiles, so the cycle
        // shows them in one spot. A tile has to leave the layout before it is moved, or the layout
        // would put it back.
        const Engine::Vector3 first =
            BonusItemList.empty() ? Engine::Vector3{} : BonusItemList.front()->transform()->localPosition();
        for (const auto& tile : BonusItemList) {
            SetTileInLayout(tile.Get(), false);
            tile->transform()->SetLocalPosition(first);
        }
        if (fitter) {
            fitter->SetEnabled(false);
        }
        if (touch) {
            touch->SetEnabled(true);
        }
        // Goes on with the tile that was current before the area was opened.
        StartBonusCycle(activeBonusIndex);
        lock.Release();
    }
    co_await Engine::NextFrame{};
}

// --- the featured area ----------------------------------------------------------------------------------------

void GachaDetailController::PopulateFeaturedItemList() {
    const GachaEventData& event = *mGachaEventStatus->Event;
    // The featured parts and the illustration start hidden, and the branches below turn on just
    // what this event needs.
    UIUtils::SetShown(Illustration, false);
    UIUtils::SetShown(SSPreviewRootNode, false);
    UIUtils::SetShown(SSPreviewTitle, false);
    UIUtils::SetShown(SSDetailButton, false);
    if (event.IsFeaturedItemExist()) {
        UIUtils::SetShown(SSPreviewRootNode, true);
        UIUtils::SetShown(SSPreviewTitle, true);
        UIUtils::SetShown(SSDetailButton, true);
        // Stays true only if each featured item has a poster; one without is enough to stop the
        // turning. A single poster also leaves it true, so the turn itself is started only for
        // more than one item.
        multipleCharacters = true;
        for (int i = 0; i < event.GetFeaturedItemCount(); ++i) {
            const auto featured = event.GetFeaturedItem(i);
            if (!featured || !featured->item || !featured->item->Poster) {
                multipleCharacters = false;
            }
        }
        if (event.GetFeaturedItemCount() > 1) {
            StartRoutine(CanvasInitializeSequence(), "CanvasInitializeSequence");
            featuredCo = StartRoutine(SSPreviewNextSequence(), "SSPreviewNextSequence");
        }
    } else {
        UIUtils::SetShown(NestedLootTableRoot, true);
        UIUtils::SetShown(Illustration, true);
        // The art panel draws nothing until its picture is there: an empty image is a white block.
        UIUtils::ShowIcon(IllustrationImage, nullptr);
        if (!event.DetailArt().empty() && IllustrationImage) {
            // The art is looked for among the loaded resources first; only if it is not there may
            // it be fetched as a loose texture.
            if (auto sprite = OrvCore::OrvResourceManager::LoadResource<Engine::Sprite>(event.DetailArt())) {
                UIUtils::ShowIcon(IllustrationImage, std::move(sprite));
            } else if (event.DetailTopBannerArt() != "UI/Gacha/") {
                Engine::Ref<Engine::Image> image = IllustrationImage;
                UIAssets::Current().LoadLooseTextureToImage(
                    event.DetailArt(), IllustrationImage.Get(),
                    [image](const std::string&, const std::shared_ptr<Engine::Texture>& texture,
                            const std::any&) {
                        // The load can end after the image has gone, or without a texture. The
                        // image is enabled only when both are there, so a failed load does not
                        // bring up the white block.
                        if (image && texture) {
                            image->SetEnabled(true);
                        }
                    },
                    {});
            }
        }
    }
    PopulateFeaturedSSPreview();
    // A preview that started before the screen was filled has loaded nothing it can show.
    if (SSPreviewController && SSPreviewController->mDataLoaded && event.IsFeaturedItemExist()) {
        // Must come after PopulateFeaturedSSPreview, which hands the preview the poster that this
        // refresh loads.
        SSPreviewController->RefreshSS(true, true);
    }
}

// Not a plain getter: when the current index gives no item it falls through to
// GetNextFeaturedItem, which moves the index on. An item found at the current index is returned
// without a check for its poster.
std::optional<GachaFeaturedItem> GachaDetailController::GetCurrentFeaturedItem() {
    std::optional<GachaFeaturedItem> current;
    if (mGachaEventStatus && mGachaEventStatus->Event && mGachaEventStatus->Event->IsFeaturedItemExist()) {
        current = mGachaEventStatus->Event->GetFeaturedItem(mCurrentFeaturedSSIndex);
    }
    return current ? current : GetNextFeaturedItem();
}

std::optional<GachaFeaturedItem> GachaDetailController::GetNextFeaturedItem() {
    if (!mGachaEventStatus || !mGachaEventStatus->Event) {
        return std::nullopt;
    }
    const GachaEventData& event = *mGachaEventStatus->Event;
    const int count = event.GetFeaturedItemCount();
    if (count <= 0) {
        return std::nullopt;
    }
    // Moves on by one and wraps round: with three items 0, 1, 2 and then 0 again, while a single
    // item stays at 0.
    mCurrentFeaturedSSIndex = mCurrentFeaturedSSIndex + 1 >= count ? 0 : mCurrentFeaturedSSIndex + 1;
    auto next = event.GetFeaturedItem(mCurrentFeaturedSSIndex);
    // Only an item whose poster leads to a racer is returned. The index has already moved when the
    // answer is nothing, so the next call goes on to the item after it.
    if (next && next->item && next->item->Poster && next->item->Poster->CharacterToRecruit) {
        return next;
    }
    return std::nullopt;
}

void GachaDetailController::PopulateFeaturedSSPreview() {
    const auto current = GetCurrentFeaturedItem();
    // The poster's name stays under the model, for a player whose model never comes.
    UIUtils::SetText(SSPreviewName, current && current->item ? GachaRewards::ItemName(current->item.get()) : std::string());
    const PosterData* poster = current && current->item ? current->item->Poster : nullptr;
    // Without a racer the name above is still updated, but the model and the skin badge stay as
    // they were.
    if (!poster || !poster->CharacterToRecruit) {
        return;
    }
    const SkinData* skin = nullptr;
    // The skin is looked up only when the screen has the badge and its tween; otherwise the
    // preview gets no skin.
    if (SkinIcon && ShowSkinIncludedTween) {
        const std::string group = poster->CharacterToRecruit->GroupID();
        for (const auto& reward : GachaRewards::PossibleRewards(mGachaEventStatus->Event)) {
            const InventoryItem* item = reward ? reward->ItemRewarded.get() : nullptr;
            // Takes the first skin among the event's possible rewards that belongs to the shown
            // racer's group, and ends the search there.
            if (item && item->ItemType == InventoryItemType::Skin && item->Skin && item->Skin->SSGroupID == group) {
                skin = item->Skin;
                break;
            }
        }
        const SkinVisualData* look = skin ? skin->FindSkinVisual() : nullptr;
        if (look && look->SkinIcon() && !look->SkinIcon()->empty()) {
            // The visual's icon is already its resource path, read so from its row.
            UIAssets::Current().LoadLooseTextureToImage(*look->SkinIcon(), SkinIcon.Get(), {}, {});
        }
        if (skin) {
            SkinIcon->gameObject()->SetActive(true);
            ShowSkinIncludedTween->Play();
        }
    }
    if (SSPreviewController) {
        // The order counts: the preview is enabled, then given its poster and skin, and only then
        // are the panel's lines filled from them.
        SSPreviewController->SetEnabled(true);
        if (!poster->ID().empty()) {
            SSPreviewController->InitWithSSID(poster->ID(), skin);
            SSPreviewController->UpdatePanelInfo(false);
        }
    }
}

// Asked by the tween callbacks before they start the next routine. They are not routines of this
// screen, so StopAllRoutines in the pop does not end them.
bool GachaDetailController::ScreenShown() const {
    return !mClosing && gameObject()->activeInHierarchy();
}

Engine::Routine GachaDetailController::CanvasInitializeSequence() {
    // The preview's render group is loaded on its own time, so its script may not exist yet when
    // the featured area is filled.
    while (!SSPreviewController || !SSPreviewController->preview_script) {
        co_await Engine::NextFrame{};
    }
    SSPreviewController->preview_script->SetIgnoreParentFlag(true);
}

// First half of the featured turn: the racer stands for SSPreviewWaitTime, then the hide tween
// plays, and its end starts SSPreviewModelProcessWait. When multipleCharacters is false no tween
// is played here and the turn comes to rest.
Engine::Routine GachaDetailController::SSPreviewNextSequence() {
    if (!multipleCharacters) {
        co_await Engine::NextFrame{};
    }
    co_await Engine::WaitForSeconds{SSPreviewWaitTime};
    // Holds the turn while the area is hidden, so that racers do not change unseen.
    while (ActiveRoot && !ActiveRoot->activeInHierarchy()) {
        co_await Engine::NextFrame{};
    }
    if (multipleCharacters) {
        Engine::Ref<GachaDetailController> self(this);
        UITweenController::PlayThen(SSHideTween.Get(), this, [self] {
            if (self && self->ScreenShown()) {
                self->featuredCo = self->StartRoutine(self->SSPreviewModelProcessWait(), "SSPreviewModelProcessWait");
            }
        });
    }
    // The badge is switched off only when its own tween has ended; PopulateFeaturedSSPreview
    // switches it on again if the next racer has a skin.
    if (SkinIcon && HideSkinIncludedTween && SkinIcon->gameObject()->activeSelf()) {
        Engine::Ref<Engine::Image> badge = SkinIcon;
        UITweenController::PlayThen(HideSkinIncludedTween.Get(), this, [badge] { UIUtils::SetShown(badge, false); });
    }
}

// Second half of the turn, run while the preview is hidden: it moves to the next racer, waits for
// the model and plays the show tween, whose end starts SSPreviewNextSequence again.
Engine::Routine GachaDetailController::SSPreviewModelProcessWait() {
    while (ActiveRoot && !ActiveRoot->activeInHierarchy()) {
        co_await Engine::NextFrame{};
    }
    // The two calls must stay in this order, since the second moves the index. From index 0 of
    // three, current is item 0, next is item 1, and PopulateFeaturedSSPreview below then shows
    // item 1.
    const auto current = GetCurrentFeaturedItem();
    const auto next = GetNextFeaturedItem();
    if (!current && !next) {
        co_return;
    }
    PopulateFeaturedSSPreview();
    // Worked out anew on each turn, because SSPreviewNextSequence goes on only while it is true.
    // When the next item has no racer, the turn ends after the coming show tween.
    multipleCharacters = current && next && current->item && current->item->Poster;
    if (multipleCharacters && SSPreviewController) {
        SSPreviewController->RefreshSS(true, true);
        SSPreviewController->UpdatePanelInfo(false);
    }
    co_await Engine::WaitForSeconds{0.1f};
    while (ActiveRoot && !ActiveRoot->activeInHierarchy()) {
        co_await Engine::NextFrame{};
    }
    // A model that cannot be had ends its load unready: the featured posters still turn.
    while (SSPreviewController && !SSPreviewController->isSSPortraitReady &&
           SSPreviewController->mPreviewModelInProcess) {
        co_await Engine::NextFrame{};
    }
    Engine::Ref<GachaDetailController> self(this);
    UITweenController::PlayThen(SSShowTween.Get(), this, [self] {
        if (self && self->ScreenShown()) {
            self->featuredCo = self->StartRoutine(self->SSPreviewNextSequence(), "SSPreviewNextSequence");
        }
    });
}

void GachaDetailController::OnTapFeaturedSS() {
    if (!mGachaEventStatus || !mGachaEventStatus->Event) {
        return;
    }
    const auto current = GetCurrentFeaturedItem();
    if (current && current->item && current->item->Poster && UIManager::HasInstance()) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("poster", current->item->Poster);
        info->Add("showDetails", true);
        LootFeatureHooks::EnsureInstalled();
        // The hook pushes the poster's screen; where none is installed, the tap has no effect.
        if (LootFeatureHooks::pushPosterScreen) {
            LootFeatureHooks::pushPosterScreen(std::move(info), {});
        }
    }
}

void GachaDetailController::SpawnWrestler2dSprite(const CharacterItem& character) {
    UIUtils::SetShown(Roster_2d_Background_Texture, true);
    if (Roster_2d_Character_Texture) {
        Roster_2d_Character_Texture->gameObject()->SetActive(true);
        // Clears the former portrait first, so that it is not shown for the new racer while the
        // big portrait loads.
        Roster_2d_Character_Texture->SetSprite(nullptr);
        UIAssets::Current().LoadLooseTextureToImage(character.PortraitTextureBig(),
                                                    Roster_2d_Character_Texture.Get(), {}, {});
    }
}

// Moves the image's alpha from start to end in 0.2 s along a quarter sine, quick at first and slow
// at the end. From 1 to 0, after 0.1 s the sine is about 0.71 and the alpha about 0.29. The image
// is tested on each frame, as it may go away during the fade.
Engine::Routine GachaDetailController::FadeOutCoroutine(Engine::Ref<Engine::Image> image, float start,
                                                        float end) {
    constexpr float kSeconds = 0.2f;
    constexpr float kHalfPi = 1.57079632679f;
    for (float t = 0; t < kSeconds && image;) {
        t += Engine::Time::deltaTime();
        image->SetColor(
            Engine::Color(1, 1, 1, Engine::Mathf::Lerp(start, end, std::sin(t / kSeconds * kHalfPi))));
        co_await Engine::NextFrame{};
    }
    // The last step can overshoot 0.2 s, where the sine is just past its peak, so the end value is
    // set exactly here.
    if (image) {
        Engine::Color color = image->color();
        color.a = end;
        image->SetColor(color);
    }
}

// Posters open through the hook and currencies through showCurrencyLoot, with the amount of the
// reward. Other kinds do nothing here; BindBonusTileTap sends those to the tile itself.
void GachaDetailController::OnTapBonusItem(const std::shared_ptr<RewardEntry>& reward) {
    const InventoryItem* item = reward ? reward->ItemRewarded.get() : nullptr;
    if (item && item->ItemType == InventoryItemType::Poster && item->Poster) {
        LootFeatureHooks::EnsureInstalled();
        if (LootFeatureHooks::showPosterDetails) {
            LootFeatureHooks::showPosterDetails(item->Poster);
        }
    } else if (item && item->ItemType == InventoryItemType::Currency && item->Currency && showCurrencyLoot) {
        showCurrencyLoot(item->Currency, reward->Amount);
    }
}
