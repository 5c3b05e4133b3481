// The tiles of the store's lists. A tile shows table data, counts its sale down and hands a tap to
// its owner; what a tap buys is decided by the owner and by the server.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"

namespace Engine {
struct AudioClip;
}

class StoreTile : public Engine::Behaviour {
public:
    using OnProcess = std::function<void(StoreTile*)>;
    // The box each image had before its first sprite was fitted.
    using ImageSizes = std::map<const Engine::Image*, Engine::Vector2>;
    // Loads art into the image and calls done once it has arrived.
    using LoadSpriteFunction = std::function<void(Engine::Image* image, std::function<void()> done)>;
    static constexpr float kPictureFadeIn = 0.25f;

    Engine::Ref<Engine::Image> BGImage;
    std::vector<Engine::Color> BGTints;
    int itemIndex = 0;
    ImageSizes originalImageSizes;

    virtual void OnClick();
    virtual void Setup(OnProcess process, int idx);
    void ApplyTint(int index);
    void SetSprite(Engine::Image* image, std::shared_ptr<Engine::Sprite> sprite);
    // The loose texture at path into the image, fitted to the image's box once it has arrived.
    void LoadPicture(Engine::Image* image, const std::string& path);

protected:
    OnProcess mOnProcess;
};

// What a currency-pack tile and a conversion tile share: the amounts, the sale and discount
// panels and their once-a-second refresh.
class StoreSaleTile : public StoreTile {
public:
    static constexpr int amountDivider = 1000;

    Engine::Ref<Engine::TextLabel> ProductName, CostLabel, currencyCountLabel_Bonus, currencyCountLabel_Sale,
        saleTimerLabel, saleEndsLabel, freeLabel, discountSaleTimerLabel, discountSaleEndsLabel, bonusLabel;
    Engine::Ref<Engine::Image> saleCountSlash, discountPriceSlash;
    Engine::Ref<Engine::GameObject> saleRoot, bonusRoot, saleTimerRoot, popularChoiceRoot, discountRoot,
        discountTimerRoot;
    Engine::Ref<Engine::Button> ButtonBuyOffer;
    // Played when the buy button is tapped.
    std::shared_ptr<Engine::AudioClip> clickSound;

    std::string packageID;
    std::string packageImageFilename;
    int currencyCount = 0;
    int saleCount = 0;
    bool sale = false;
    bool discount = false;
    Engine::DateTime saleEndDate = Engine::DateTime::MaxValue();
    bool popularChoice = false;
    int mPriceInUSD = 0;
    int replacedPrice = 0;
    float lastUpdate = -1;

    // Ends an expired sale, then the amount the pack gives now.
    int GetCurrencyCount();
    // The buy button: the owner's callback, then the click sound.
    void OnBuyButtonClicked();
    void Populate() {}
    void UpdateSalePanel();
    void UpdateDiscountPanel();
    void Update() override;

    // "hours:minutes:seconds" of the time left, the days counted in the hours (26:03:04).
    static std::string FormatSaleTimer(const Engine::DateTime& endDate);
    // The timer a sale ending then shows: empty for a sale without an end, whose timer is hidden.
    static std::string SaleTimerText(const Engine::DateTime& endDate);
    // The localised bonus text with the percent written as a plain number (10, 12.5).
    static std::string BonusText(float bonus);

protected:
    // Text the cost label shows when no discount replaces it.
    virtual std::string PlainCostText() const { return {}; }
};

// A currency pack of the Cash tab.
class StoreCashTile : public StoreSaleTile {
public:
    static constexpr const char* kGoldPlateTexture = "UI/Misc/Generic_Gold_Plate";

    Engine::Ref<Engine::TextLabel> ProductDescription, UpsellText;
    Engine::Ref<Engine::Image> ProductImage, img_ODL_GoldPlate;
    Engine::Ref<Engine::GameObject> upsellRoot, lowAmountParticles, highAmountParticles;

    void Setup(OnProcess process, int itemindex, const std::string& packageid, const std::string& packageimage,
               int currencycount, bool popularchoice, bool sale, bool discount, int salecount,
               Engine::DateTime saleenddate, int usd_price, int replaced_price);
    using StoreTile::Setup;
};

// A conversion of one in-game currency into another, on the Gold tab.
class StoreGoldTile : public StoreSaleTile {
public:
    static constexpr const char* kTilePlateTexture = "UI/Misc/Generic_Store_Tile";

    Engine::Ref<Engine::TextLabel> RewardLabel, RewardName;
    Engine::Ref<Engine::Image> IconRPS, GoldImage, CurrencyImage, img_BG_Plate;
    Engine::Ref<Engine::GameObject> FullParent;
    // The cost as the buy button shows it.
    std::string formattedPrice;
    std::string currencyIdFrom, currencyIdTo;

    void SetupForConversionItem(OnProcess process, int itemindex, const std::string& packageid,
                                const std::string& packageimage, int currencycount, int usd_price, float bonus,
                                const std::string& currency_id_from, const std::string& currency_id_to);
    using StoreTile::Setup;

protected:
    std::string PlainCostText() const override { return formattedPrice; }
};
