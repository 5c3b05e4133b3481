// The look of the game's standard buttons: an action button (a label on a background) and a
// purchase button (a label over a price line). The art picks background and colours by the
// button's action kind, writes the localised label, shows one price with its currency icon or a
// row of several prices, and greys the button out when it cannot be used. FormatPriceText is the
// one price text rule of the game's screens.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class LayoutElement;
class Sprite;
} // namespace Engine
namespace RGlyph {
class OrvRichGlyphLabel;
}
class CurrencyData;
class UIButtonArtSpawner;

// One entry of a row of prices.
class UIButtonMultiCurrencySection : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> currencyIcon;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> currencyText;
};

class UIButtonArt : public Engine::Behaviour {
public:
    enum class UIButtonStyle { Action = 0, Purchase = 1 };
    enum class UIButtonAction { Progress = 0, Utility = 1, Restore = 2, Special = 3, Positive = 4, Negative = 5, System = 6 };

    // A price that any of several currencies pay; their balances add up.
    struct CostEntry {
        std::vector<std::string> allowedCurrencies;
        int cost = 0;
        CostEntry(std::string currencyId, int cost_) : allowedCurrencies{std::move(currencyId)}, cost(cost_) {}
        CostEntry(std::vector<std::string> currencies, int cost_) : allowedCurrencies(std::move(currencies)), cost(cost_) {}
    };

    using SpritePtr = std::shared_ptr<Engine::Sprite>;

    SpritePtr DisabledSprite, ProgressSprite, UtilitySprite, RestoreSprite, SpecialSprite, SystemSprite,
        PositiveSprite, NegativeSprite;
    // By colour index (see ColorIndex); entry 0 is the colour of a label that cannot be used.
    std::vector<Engine::Color> MainFontColor;
    std::vector<Engine::Color> PriceFontColor;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_ButtonName;
    Engine::Ref<Engine::Image> img_Background;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_PurchaseCost;
    Engine::Ref<Engine::Image> img_PurchaseIcon;
    Engine::Ref<Engine::LayoutElement> leftIconSpacerLayout, rightIconSpacerLayout;
    Engine::Ref<Engine::GameObject> BottomPriceGroup;
    Engine::Ref<Engine::GameObject> SinglePriceLayoutGroup;
    Engine::Ref<Engine::GameObject> MultiPriceLayoutGroup;
    Engine::Ref<Engine::GameObject> MultiPriceSection_Template;
    bool forceUpperCase = true;
    // Shown only while the button can be used.
    std::vector<Engine::Ref<Engine::GameObject>> InteractiveObjects;
    Engine::Ref<UIButtonArtSpawner> parentSpawner;
    Engine::Ref<Engine::Button> parentButton;
    const CurrencyData* currentPriceIconCurrencyData = nullptr;
    std::vector<std::string> currentMultiPriceTexts;
    // Absent until a row was built from a sprite list.
    std::optional<std::vector<SpritePtr>> currentMultiPriceSprites;
    std::optional<std::vector<const CurrencyData*>> currentMultiCurrencyData;
    UIButtonStyle uiButtonStyle = UIButtonStyle::Action;
    UIButtonAction uiButtonAction = UIButtonAction::Progress;
    bool initOnStart = false;
    bool isInteractive = true;

    // What the art reads of the player's economy: the balance of a currency and the name of its
    // icon texture. Unset, the installed currency view answers (the player's balance, 0 before
    // the saved state has loaded, and the currency row's icon); a test may put its own in.
    static inline std::function<int(const std::string& currencyId)> CurrencyBalance;
    static inline std::function<std::string(const CurrencyData&)> CurrencyIconTexture;
    // The player's balance of a currency, as the prices read it.
    static int OwnedAmount(const std::string& currencyId);
    // The currency table's row of the id; none for an id the table lacks (or no table).
    static CurrencyData* CurrencyRow(const std::string& id);
    // The name of a currency's icon texture as the prices show it; empty when it has none.
    static std::string IconTextureOf(const CurrencyData& row);

    // The background and the colour index of an action; a value outside the enumeration counts
    // as Utility.
    static int ColorIndex(UIButtonAction action);
    SpritePtr BackgroundOf(UIButtonAction action) const;

    void UpdateButtonName(const std::string& newName, bool allowLowerCase = false);
    void UpdateButtonBackground(UIButtonAction buttonAction, Engine::Button* button = nullptr,
                                UIButtonArtSpawner* spawner = nullptr);
    void UpdateButtonInteractivity(bool interactive);
    void UpdateButtonPriceIcon(const SpritePtr& sprite);
    void UpdateButtonPriceIconByCurrencyData(const CurrencyData* row);
    void UpdateButtonPriceText(const std::string& text);
    void UpdateIconSpace(float left, float right);
    void UpdateIconScale(float scale);
    void UpdateMaxFontSize(float size);
    void UpdateButtonPrice(const std::string& currencyID, int cost, bool showAsFraction = false,
                           bool autoDetectCurrency = false);
    void UpdateButtonPrice(const CurrencyData* row, int cost, bool showAsFraction = false,
                           bool autoDetectCurrency = false);

    // The price text of a cost against what the player owns: red when it cannot be paid, else
    // the positive colour (white with showPosWhite, else green); the fraction form shows
    // "owned / cost". A currency that the top bar already shows is written plainly.
    static std::string FormatPriceText(int costAmt, int ownedAmt, bool showAsFraction = false,
                                       const std::string& detectCurrencyIDBar = {}, std::string zeroString = {},
                                       bool showPosWhite = false);

    // One text: the single price row. More: a row of entries, rebuilt only when what it shows
    // changed (an absent sprite list always counts as a change).
    void UpdateMultiPurchase(const std::vector<std::string>& priceTexts,
                             const std::optional<std::vector<SpritePtr>>& priceSprites,
                             const std::optional<std::vector<const CurrencyData*>>& currencyData);
    void UpdateMultipurchaseByCosts(const std::vector<CostEntry>& costs);

    void SetDisabledState();
    void SetEnabledState();
    void DisablePricingOnFTUE();
    void HidePricingUI();

    void Start() override;

private:
    void ShowIconTexture(Engine::Image* image, const CurrencyData& row);
};
