/*
 * Fills the store's tiles and keeps their sale and discount panels current. A Setup call stores
 * the amounts, flags and end date in members, and the panel methods draw from those members, so
 * the members must be set first. Update then redraws about once a second while a sale or discount
 * is on, and switches both off when the shared end date passes. Taps go through OnClick to the
 * callback given at Setup. Pictures load on demand and are fitted to their boxes after they
 * arrive.
 */
#include "store/StoreTiles.h"

#include <any>
#include <cmath>
#include <cstdio>

#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/RPSDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Time.h"
#include "gear/economy/CurrencyDataManager.h"
#include "store/StoreDataManager.h"
#include "store/StoreMain.h"
#include "store/StoreMain.h"
#include "ui/lists/UIUtils.h"

namespace {

std::string Grouped(int value) { return OrvCore::OrvLocalization::GetFormattedNumber(value); }

// A bonus percent as a plain number text: 10, 12.5.
std::string PlainNumber(float value) {
    // %g drops trailing zeros and keeps at most six significant digits, so 12.5f gives "12.5" and
    // 10.0f gives "10". Even with a sign and an exponent the text fits easily in 32 bytes.
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

} // namespace

// --- StoreTile -------------------------------------------------------------------------------------

void StoreTile::OnClick() {
    // Calling an empty std::function throws, so a tap on a tile that has no callback is ignored.
    if (mOnProcess) {
        mOnProcess(this);
    }
}

void StoreTile::Setup(OnProcess process, int idx) {
    mOnProcess = std::move(process);
    itemIndex = idx;
}

void StoreTile::SetSprite(Engine::Image* image, std::shared_ptr<Engine::Sprite> sprite) {
    StoreMain::SetSprite(image, std::move(sprite), &originalImageSizes);
}

void StoreTile::LoadPicture(Engine::Image* image, const std::string& path) {
    if (!image || path.empty()) {
        return;
    }
    // The load can outlive this call, so the inner callbacks hold path and done by value. The
    // outer function hands done to the resource loader, which reports back with the texture.
    StoreMain::LoadSpriteToImage(
        image,
        [path](Engine::Image* target, std::function<void()> done) {
            OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
                path, target, {},
                [done = std::move(done)](const std::string&, const std::shared_ptr<Engine::Texture>& texture,
                                         const std::any&) {
                    // A failed load brings no texture; done is then not called, and the image is
                    // not treated as arrived.
                    if (texture) {
                        done();
                    }
                },
                false, true, {}, kPictureFadeIn);
        },
        &originalImageSizes);
}

void StoreTile::ApplyTint(int index) {
    // An index outside the tints leaves the colour as it is: with three tints, 2 is the last that
    // works, and 3 or -1 changes nothing.
    if (BGImage && index >= 0 && index < int(BGTints.size())) {
        BGImage->SetColor(BGTints[std::size_t(index)]);
    }
}

// --- sale and discount panels --------------------------------------------------------------------------

std::string StoreSaleTile::FormatSaleTimer(const Engine::DateTime& endDate) {
    int days = 0, hours = 0, minutes = 0, seconds = 0;
    StoreMain::GetTimeLeft(endDate, days, hours, minutes, seconds);
    char text[48];
    // Days are folded into the hours, which have no upper limit: 2 days, 5 hours, 7 minutes and 9
    // seconds give 2 * 24 + 5 = 53, so "53:07:09".
    std::snprintf(text, sizeof text, "%d:%02d:%02d", days * 24 + hours, minutes, seconds);
    return text;
}

std::string StoreSaleTile::SaleTimerText(const Engine::DateTime& endDate) {
    // MaxValue marks a sale without an end, so there is no time to count down.
    return endDate == Engine::DateTime::MaxValue() ? std::string() : FormatSaleTimer(endDate);
}

int StoreSaleTile::GetCurrencyCount() {
    // The end date is checked here as well because Update looks only once a second, and the amount
    // could otherwise still be the sale's just after it ended. A call can therefore change the
    // tile: it clears sale and hides the panel.
    if (sale && saleEndDate != Engine::DateTime::MaxValue()) {
        int d = 0, h = 0, m = 0, s = 0;
        if (!StoreMain::GetTimeLeft(saleEndDate, d, h, m, s)) {
            sale = false;
            UpdateSalePanel();
        }
    }
    return sale ? saleCount : currencyCount;
}

void StoreSaleTile::OnBuyButtonClicked() {
    // Conversion tiles share this handler, but only a cash tile reports that its offer was opened,
    // and only if its package still has a table row.
    if (dynamic_cast<StoreCashTile*>(this)) {
        if (const StoreData* row = StoreDataManager::Instance().GetData(packageID, true)) {
            StoreMain::ReportCashTile(*row, QFAnalyticsManager::ProposalActionType::open, itemIndex);
        }
    }
    // The callback must leave this tile alive, since clickSound is read after it returns.
    OnClick();
    if (clickSound) {
        OrvCore::OrvSoundPlayer::Play(clickSound);
    }
}

void StoreSaleTile::UpdateSalePanel() {
    UIUtils::SetShown(saleRoot, sale);
    if (!sale) {
        return;
    }
    // With 1000 normally and 1500 on sale the bonus label reads 500. When the sale count is not
    // higher, the difference would be zero or negative, so the bonus, the slash and the free label
    // are hidden.
    const bool more = currencyCount < saleCount;
    UIUtils::SetText(currencyCountLabel_Bonus, Grouped(saleCount - currencyCount));
    UIUtils::SetShown(currencyCountLabel_Bonus, more);
    UIUtils::SetShown(saleCountSlash, more);
    UIUtils::SetShown(freeLabel, more);
    UIUtils::SetText(currencyCountLabel_Sale, Grouped(saleCount));
    const bool ends = saleEndDate != Engine::DateTime::MaxValue();
    UIUtils::SetShown(saleTimerRoot, ends);
    UIUtils::SetShown(saleEndsLabel, ends);
    UIUtils::SetText(saleTimerLabel, SaleTimerText(saleEndDate));
}

void StoreSaleTile::UpdateDiscountPanel() {
    UIUtils::SetShown(discountRoot, discount);
    if (!discount) {
        // A cash tile has no plain cost text, so its cost label stays untouched; a conversion tile
        // gets its formattedPrice back.
        const std::string cost = PlainCostText();
        if (!cost.empty()) {
            UIUtils::SetText(CostLabel, cost);
        }
        return;
    }
    // The old price is struck out only if the new one is lower: 5 against 8 shows the slash, 8
    // against 8 does not.
    UIUtils::SetShown(discountPriceSlash, mPriceInUSD < replacedPrice);
    const bool ends = saleEndDate != Engine::DateTime::MaxValue();
    UIUtils::SetShown(discountTimerRoot, ends);
    UIUtils::SetShown(discountSaleEndsLabel, ends);
    UIUtils::SetText(discountSaleTimerLabel, SaleTimerText(saleEndDate));
}

void StoreSaleTile::Update() {
    if (!sale && !discount) {
        return;
    }
    const float now = Engine::Time::realtimeSinceStartup();
    // lastUpdate starts at -1, so the first call always passes. After a refresh at 10.0 a call at
    // 10.6 returns here and one at 11.0 goes on.
    if (lastUpdate >= 0 && now - lastUpdate < 1.0f) {
        return;
    }
    lastUpdate = now;
    UpdateSalePanel();
    // The discount shows its time left by the sale timer's rules, so it counts down with it.
    if (discount) {
        UpdateDiscountPanel();
    }
    int d = 0, h = 0, m = 0, s = 0;
    // A sale without an end counts as running whatever GetTimeLeft says about its date. Once the
    // time is up, each flag is cleared before its panel is redrawn, since the panels show or hide
    // by the flag; with both cleared, later updates return at the top.
    const bool running = StoreMain::GetTimeLeft(saleEndDate, d, h, m, s) || saleEndDate == Engine::DateTime::MaxValue();
    if (sale && !running) {
        sale = false;
        UpdateSalePanel();
    }
    if (discount && !running) {
        discount = false;
        UpdateDiscountPanel();
    }
}

// --- currency packs ------------------------------------------------------------------------------------

void StoreCashTile::Setup(OnProcess process, int itemindex, const std::string& packageid,
                          const std::string& packageimage, int currencycount, bool popularchoice, bool onSale,
                          bool discounted, int salecount, Engine::DateTime saleenddate, int usd_price,
                          int replaced_price) {
    StoreTile::Setup(std::move(process), itemindex);
    packageID = packageid;
    packageImageFilename = packageimage;
    currencyCount = currencycount;
    popularChoice = popularchoice;
    sale = onSale;
    // A pack on sale shows its sale; the discount mark is for packs without one.
    discount = !onSale && discounted;
    saleCount = salecount;
    saleEndDate = saleenddate;
    mPriceInUSD = usd_price;
    replacedPrice = replaced_price;

    const StoreData* row = StoreDataManager::Instance().GetData(packageID, true);
    UIUtils::SetText(ProductName, row ? row->Name : std::string());
    const std::string upsell = row ? row->UpsellText : std::string();
    UIUtils::SetText(UpsellText, upsell);
    // An upsell text of nothing but spaces, tabs or line breaks counts as empty, so its frame is
    // not shown around a blank.
    UIUtils::SetShown(upsellRoot, UpsellText && upsell.find_first_not_of(" \t\r\n") != std::string::npos);
    // A template without a sale label has no other place for the sale amount, so the description
    // shows it. With 1000 normally and 1500 on sale it reads 1500 there, but 1000 where the sale
    // label exists.
    UIUtils::SetText(ProductDescription, Grouped(sale && !currencyCountLabel_Sale ? saleCount : currencyCount));
    UpdateSalePanel();
    UpdateDiscountPanel();
    UIUtils::SetShown(popularChoiceRoot, popularChoice);
    // Exactly one of the two effects shows: an amount of 1000 still gets the low one, 1001 the
    // high one.
    UIUtils::SetShown(highAmountParticles, currencyCount > amountDivider);
    UIUtils::SetShown(lowAmountParticles, currencyCount <= amountDivider);
    LoadPicture(img_ODL_GoldPlate.Get(), kGoldPlateTexture);
    LoadPicture(ProductImage.Get(), packageImageFilename);
}

// --- conversions ---------------------------------------------------------------------------------------

std::string StoreSaleTile::BonusText(float bonus) {
    std::string text = OrvCore::OrvLocalization::Get("!!PERCENT_BONUS");
    // Only the first "{0}" is replaced, 3 being its length; a text without it is returned
    // unchanged.
    if (auto at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, PlainNumber(bonus));
    }
    return text;
}

void StoreGoldTile::SetupForConversionItem(OnProcess process, int itemindex, const std::string& packageid,
                                           const std::string& packageimage, int currencycount, int usd_price,
                                           float bonus, const std::string& currency_id_from,
                                           const std::string& currency_id_to) {
    StoreTile::Setup(std::move(process), itemindex);
    packageID = packageid;
    packageImageFilename = packageimage;
    currencyCount = currencycount;
    mPriceInUSD = usd_price;
    currencyIdFrom = currency_id_from;
    currencyIdTo = currency_id_to;
    // A plain number: a percent package with no room left costs "0", never a free price.
    formattedPrice = std::to_string(usd_price);
    // An amount of 0 means there is nothing to convert into: the button is locked and the
    // FullParent object shows instead.
    UIUtils::SetInteractable(ButtonBuyOffer, currencycount > 0);
    UIUtils::SetShown(FullParent, currencycount < 1);

    const StoreData* row = StoreDataManager::Instance().GetData(packageID, true);
    UIUtils::SetText(ProductName, row ? row->Name : std::string());

    const CurrencyData* target = CurrencyDataManager::Instance().GetData(currency_id_to, true);
    // A shard shows the class icon of the character it belongs to; anything else shows none.
    const bool shard = target && target->CurrencyCategory() == CurrencyCategoryEnum::CharacterShard;
    UIUtils::SetShown(IconRPS, shard);
    if (shard && IconRPS && CharacterDataManager::HasInstance() && RPSDataManager::HasInstance()) {
        if (const CharacterData* owner = CharacterDataManager::Instance().GetCharacterFromShard(target->ID())) {
            if (auto icon = RPSDataManager::Instance().GetIconForClass(owner)) {
                IconRPS->SetSprite(icon);
            }
        }
    }
    // A health pack puts count and name together in RewardLabel and empties RewardName; other
    // currencies keep the count and the name in separate labels. An unknown target id shows just
    // the count and leaves RewardName alone.
    const bool healthPack = target && target->CurrencyCategory() == CurrencyCategoryEnum::HealthPack;
    UIUtils::SetText(RewardLabel, Grouped(currencycount) + (healthPack ? " " + target->CurrencyName() : std::string()));
    if (target) {
        UIUtils::SetText(RewardName, healthPack ? std::string() : target->CurrencyName());
    }
    UIUtils::SetText(CostLabel, formattedPrice);
    LoadPicture(GoldImage.Get(), packageImageFilename);
    LoadPicture(img_BG_Plate.Get(), kTilePlateTexture);
    if (const CurrencyData* source = CurrencyDataManager::Instance().GetData(currency_id_from, true)) {
        LoadPicture(CurrencyImage.Get(), source->IconTexture());
    }

    // A conversion never has a sale or discount, so a reused tile must drop the old flags before
    // the panels are redrawn. The discount panel also writes formattedPrice to the cost label, so
    // that must be set by now. With both flags off, Update does nothing.
    sale = false;
    discount = false;
    popularChoice = false;
    UpdateSalePanel();
    UpdateDiscountPanel();
    UIUtils::SetShown(popularChoiceRoot, false);
    if (bonusLabel && bonusRoot && bonus > 0) {
        UIUtils::SetShown(bonusRoot, true);
        bonusLabel->SetText(BonusText(bonus));
    }
}
