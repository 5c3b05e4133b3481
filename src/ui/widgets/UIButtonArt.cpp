/*
 * Applies a button's look piece by piece to whichever labels, images and groups are set; the parts
 * are optional and mostly checked before use. UpdateButtonBackground comes first, because it
 * stores the button and spawner that UpdateButtonInteractivity later drives and writes action
 * colours that the latter replaces. Prices take one of two routes: a single text with an icon, or
 * a row of entries cloned from a template. The last currency and the last row contents are
 * remembered so that repeated calls can skip work.
 */
#include "ui/widgets/UIButtonArt.h"

#include "core/ScenicExtensions.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "ui/UIAssets.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenChrome.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/CurrencyView.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace {
template <class C> void Show(const Engine::Ref<C>& part, bool shown) {
    UIUtils::SetShown(part, shown);
}
Engine::Color WithAlpha(Engine::Color c, float a) {
    c.a = a;
    return c;
}
// An index outside the list gives white, so a palette may be shorter than the action set: with
// three entries, index 6 is white.
Engine::Color Entry(const std::vector<Engine::Color>& colors, int index) {
    return index >= 0 && std::size_t(index) < colors.size() ? colors[std::size_t(index)] : Engine::Color::white();
}
} // namespace

CurrencyData* UIButtonArt::CurrencyRow(const std::string& id) {
    return CurrencyView::Current().Row(id);
}

int UIButtonArt::OwnedAmount(const std::string& currencyId) {
    // An installed callback replaces the currency view entirely; its answer is not combined with
    // the view's.
    if (CurrencyBalance) {
        return CurrencyBalance(currencyId);
    }
    return CurrencyView::Current().Amount(currencyId);
}

// --- look by action -----------------------------------------------------------------------------

int UIButtonArt::ColorIndex(UIButtonAction action) {
    // The index is not the enum value: Progress is 0 but maps to 1, Positive is 4 but maps to 6,
    // System is 6 but maps to 5. No action maps to 0, since that entry belongs to the unusable
    // label.
    switch (action) {
    case UIButtonAction::Progress:
        return 1;
    case UIButtonAction::Restore:
        return 3;
    case UIButtonAction::Special:
        return 4;
    case UIButtonAction::Positive:
        return 6;
    case UIButtonAction::Negative:
        return 7;
    case UIButtonAction::System:
        return 5;
    default:
        return 2; // Utility, and any value outside the enumeration
    }
}

UIButtonArt::SpritePtr UIButtonArt::BackgroundOf(UIButtonAction action) const {
    switch (action) {
    case UIButtonAction::Progress:
        return ProgressSprite;
    case UIButtonAction::Restore:
        return RestoreSprite;
    case UIButtonAction::Special:
        return SpecialSprite;
    case UIButtonAction::Positive:
        return PositiveSprite;
    case UIButtonAction::Negative:
        return NegativeSprite;
    case UIButtonAction::System:
        return SystemSprite;
    default:
        return UtilitySprite;
    }
}

void UIButtonArt::UpdateButtonName(const std::string& newName, bool allowLowerCase) {
    // This only switches the upper-casing off and never on again, so the choice also holds for
    // later calls that leave the argument out. It is remembered even when there is no label yet.
    if (allowLowerCase) {
        forceUpperCase = false;
    }
    if (!val_ButtonName) {
        return;
    }
    // Look the text up first and change its case afterwards: upper-casing the key itself could
    // miss the table entry.
    const std::string text = OrvCore::OrvLocalization::Get(newName);
    val_ButtonName->SetText(forceUpperCase ? Engine::Unicode::ToUpper(text) : text);
}

void UIButtonArt::UpdateButtonBackground(UIButtonAction buttonAction, Engine::Button* button,
                                         UIButtonArtSpawner* spawner) {
    // All three are overwritten on each call. Leaving out the button or the spawner therefore
    // clears the stored one, and UpdateButtonInteractivity no longer reaches it.
    uiButtonAction = buttonAction;
    parentButton.Reset(button);
    parentSpawner.Reset(spawner);
    const SpritePtr background = BackgroundOf(buttonAction);
    if (img_Background) {
        img_Background->SetSprite(background);
    }
    if (button) {
        // Highlighted and pressed use the same sprite as the normal state, so only the disabled
        // state swaps to a different picture.
        button->transition = Engine::Selectable::Transition::SpriteSwap;
        button->SetTargetGraphic(img_Background.Get());
        button->spriteState.highlightedSprite = background;
        button->spriteState.pressedSprite = background;
        button->spriteState.selectedSprite = nullptr;
        button->spriteState.disabledSprite = DisabledSprite;
    }
    // Both labels go back to the action's colours here, whatever the interactive state is. Call
    // UpdateButtonInteractivity afterwards to bring the usable or greyed look back, as Start does.
    const int index = ColorIndex(buttonAction);
    if (val_ButtonName) {
        val_ButtonName->SetColor(Entry(MainFontColor, index));
    }
    if (val_PurchaseCost) {
        val_PurchaseCost->SetColor(Entry(PriceFontColor, index));
    }
}

void UIButtonArt::UpdateButtonInteractivity(bool interactive) {
    isInteractive = interactive;
    // A usable label is white whatever the action colour was: the action colour is the look of
    // a fresh button only.
    if (val_ButtonName) {
        val_ButtonName->SetColor(interactive ? Engine::Color::white() : Entry(MainFontColor, 0));
    }
    if (val_PurchaseCost) {
        // Only the alpha changes, so the price keeps the hue set by UpdateButtonBackground. The
        // icon below is different: its whole colour is replaced by white at the chosen alpha.
        val_PurchaseCost->SetColor(WithAlpha(val_PurchaseCost->color(), interactive ? 1.0f : 0.66f));
    }
    if (img_PurchaseIcon) {
        img_PurchaseIcon->SetColor(WithAlpha(Engine::Color::white(), interactive ? 1.0f : 0.5f));
    }
    if (parentButton) {
        parentButton->SetInteractable(interactive);
    }
    if (parentSpawner) {
        // The spawner's own list follows the same state as the list on this art, so objects
        // outside the button prefab can be switched with it.
        for (const auto& go : parentSpawner->InteractiveObjects) {
            Show(go, interactive);
        }
    }
    for (const auto& go : InteractiveObjects) {
        Show(go, interactive);
    }
}

void UIButtonArt::UpdateButtonPriceIcon(const SpritePtr& sprite) {
    // On a purchase button the price group is hidden first and shown again only if there is both
    // an image and a sprite. A null sprite also hides the single price row, text included. On an
    // action button a null sprite changes nothing.
    const bool purchase = uiButtonStyle == UIButtonStyle::Purchase;
    if (purchase) {
        Show(BottomPriceGroup, false);
    }
    if (img_PurchaseIcon && sprite) {
        Show(BottomPriceGroup, true);
        Show(img_PurchaseIcon, true);
        img_PurchaseIcon->SetSprite(sprite);
    } else if (purchase && !sprite) {
        Show(SinglePriceLayoutGroup, false);
    }
}

std::string UIButtonArt::IconTextureOf(const CurrencyData& row) {
    return CurrencyIconTexture ? CurrencyIconTexture(row) : CurrencyView::Current().IconTexture(row);
}

void UIButtonArt::ShowIconTexture(Engine::Image* image, const CurrencyData& row) {
    const std::string texture = IconTextureOf(row);
    // A currency without a texture name starts no load.
    if (image && !texture.empty()) {
        UIAssets::Current().LoadLooseTextureToImage(texture, image, {}, {});
    }
}

void UIButtonArt::UpdateButtonPriceIconByCurrencyData(const CurrencyData* row) {
    CurrencyView& currencies = CurrencyView::Current();
    // Rows are compared by currency id and not by address, so two row objects for the same
    // currency count as equal and the icon is not loaded again. A null row never matches and goes
    // on to hide the price group.
    if (row && currentPriceIconCurrencyData &&
        currencies.Id(*currentPriceIconCurrencyData) == currencies.Id(*row)) {
        return;
    }
    // Only the pointer is kept, and the next call with a row reads the id through it. The row must
    // therefore stay alive until another one, or null, replaces it.
    currentPriceIconCurrencyData = row;
    if (!row) {
        Show(BottomPriceGroup, false);
        return;
    }
    Show(BottomPriceGroup, true);
    if (img_PurchaseIcon) {
        // The icon's direct parent may be switched off separately from BottomPriceGroup, and the
        // icon would then stay invisible, so it is activated too.
        if (Engine::Transform* parent = img_PurchaseIcon->transform()->parent()) {
            parent->gameObject()->SetActive(true);
        }
        ShowIconTexture(img_PurchaseIcon.Get(), *row);
    }
}

void UIButtonArt::UpdateButtonPriceText(const std::string& text) {
    if (val_PurchaseCost) {
        // The nobr tag keeps a price such as "40 / 100" from being split over two lines.
        val_PurchaseCost->SetText("<nobr>" + OrvCore::OrvLocalization::Get(text));
    }
}

void UIButtonArt::UpdateIconSpace(float left, float right) {
    if (leftIconSpacerLayout) {
        leftIconSpacerLayout->SetMinWidth(left);
    }
    if (rightIconSpacerLayout) {
        rightIconSpacerLayout->SetMinWidth(right);
    }
}

void UIButtonArt::UpdateIconScale(float scale) {
    if (img_PurchaseIcon) {
        img_PurchaseIcon->transform()->SetLocalScale({scale, scale, 1});
    }
}

void UIButtonArt::UpdateMaxFontSize(float size) {
    // A negative size means no override and leaves the label's own maximum alone. The maximum is
    // assigned as a plain field, so the layout and the vertices are marked dirty by hand.
    if (val_ButtonName && size >= 0) {
        val_ButtonName->fontSizeMax = size;
        val_ButtonName->SetLayoutDirty();
        val_ButtonName->SetVerticesDirty();
    }
}

void UIButtonArt::UpdateButtonPrice(const std::string& currencyID, int cost, bool showAsFraction,
                                    bool autoDetectCurrency) {
    // An unknown id becomes a null row, which the overload below treats as owning nothing and
    // having no icon.
    UpdateButtonPrice(CurrencyRow(currencyID), cost, showAsFraction, autoDetectCurrency);
}

void UIButtonArt::UpdateButtonPrice(const CurrencyData* row, int cost, bool showAsFraction, bool autoDetectCurrency) {
    // With a null row the owned amount is 0, so a positive cost is written in red, and the icon
    // call at the end hides the price group.
    const std::string id = row ? CurrencyView::Current().Id(*row) : std::string();
    const int owned = row ? OwnedAmount(id) : 0;
    // The id is passed on only when autoDetectCurrency is set; an empty id makes FormatPriceText
    // keep the caller's showAsFraction.
    UpdateButtonPriceText(FormatPriceText(cost, owned, showAsFraction, autoDetectCurrency ? id : std::string(), {}, true));
    UpdateButtonPriceIconByCurrencyData(row);
}

std::string UIButtonArt::FormatPriceText(int costAmt, int ownedAmt, bool showAsFraction,
                                         const std::string& detectCurrencyIDBar, std::string zeroString,
                                         bool showPosWhite) {
    ScreenChrome& chrome = ScreenChrome::Current();
    // With a currency id and a top menu, the resource bar decides and the caller's showAsFraction
    // is overridden both ways. If the bar shows the currency, the plain cost is enough; if it does
    // not, the owned amount is written as well, even when the caller passed false.
    if (!detectCurrencyIDBar.empty() && chrome.HasTopMenu()) {
        showAsFraction = !chrome.IsResourceBarVisible(detectCurrencyIDBar);
    }
    if (zeroString.empty()) {
        zeroString = OrvCore::OrvLocalization::Get("!!FREE");
    }
    static const std::string red = "<#fc5659>", white = "<#FFFFFF>", green = "<#1cc746>";
    const std::string& positive = showPosWhite ? white : green;
    // A zero cost is replaced by zeroString in both forms, so the fraction can read "40 / "
    // followed by the free text.
    const std::string costText = costAmt == 0 ? zeroString : std::to_string(costAmt);
    if (!showAsFraction) {
        // Owning exactly the cost counts as payable: cost 50 with 50 owned takes the positive
        // colour, cost 50 with 49 owned is red. A free item is white even when the positive colour
        // is green.
        const std::string& colour = costAmt > ownedAmt ? red : costAmt > 0 ? positive : white;
        return colour + costText;
    }
    const std::string& colour = costAmt == 0 ? white : costAmt > ownedAmt ? red : positive;
    // The red or positive colour marks the owned amount only; the cost after the slash is white.
    // With 40 owned and a cost of 100, the 40 is red and the 100 white. Large owned amounts are
    // shortened, while the cost is written in full.
    return colour + OrvCore::ScenicUtils::FormatTruncateLargeNum(ownedAmt) + "</color><alpha=#C0> / " + white +
           costText;
}

// --- rows of prices -----------------------------------------------------------------------------

void UIButtonArt::UpdateMultiPurchase(const std::vector<std::string>& priceTexts,
                                      const std::optional<std::vector<SpritePtr>>& priceSprites,
                                      const std::optional<std::vector<const CurrencyData*>>& currencyData) {
    // Exactly one text uses the single row. An empty list takes the other path, which removes the
    // old entries and builds none.
    if (priceTexts.size() == 1) {
        // The rows are hidden now: a later call with the rows shown before must build them again.
        currentMultiPriceTexts.clear();
        currentMultiPriceSprites.reset();
        currentMultiCurrencyData.reset();
        Show(SinglePriceLayoutGroup, true);
        Show(MultiPriceLayoutGroup, false);
        UpdateButtonPriceText(priceTexts.front());
        // Only the front entry of each list matters here; further ones are ignored.
        if (priceSprites && !priceSprites->empty()) {
            UpdateButtonPriceIcon(priceSprites->front());
        }
        if (currencyData && !currencyData->empty()) {
            UpdateButtonPriceIconByCurrencyData(currencyData->front());
        }
        return;
    }
    CurrencyView& currencies = CurrencyView::Current();
    auto sameRows = [&currencies](const std::optional<std::vector<const CurrencyData*>>& a,
                                  const std::optional<std::vector<const CurrencyData*>>& b) {
        // A list missing on either side counts as different, which forces a rebuild. Inside the
        // lists two null rows match, a null and a real row do not, and two real rows match by id.
        if (!a || !b || a->size() != b->size()) {
            return false;
        }
        for (std::size_t i = 0; i < a->size(); ++i) {
            const CurrencyData* x = (*a)[i];
            const CurrencyData* y = (*b)[i];
            if ((x == nullptr) != (y == nullptr) || (x && currencies.Id(*x) != currencies.Id(*y))) {
                return false;
            }
        }
        return true;
    };
    // Sprites are compared by pointer, so a newly created sprite with the same picture still
    // causes a rebuild.
    const bool unchanged = priceTexts == currentMultiPriceTexts && priceSprites && currentMultiPriceSprites &&
                           *priceSprites == *currentMultiPriceSprites && sameRows(currencyData, currentMultiCurrencyData);
    if (unchanged) {
        return;
    }
    currentMultiPriceTexts = priceTexts;
    currentMultiPriceSprites = priceSprites;
    currentMultiCurrencyData = currencyData;
    // The template must be hidden before the sweep below, which destroys only active children. If
    // it sits inside the group, being inactive is what saves it from being destroyed with the old
    // entries.
    Show(MultiPriceSection_Template, false);
    if (MultiPriceLayoutGroup) {
        // The loop walks its own copy of the child list, so destroying children does not disturb
        // the iteration.
        const std::vector<Engine::Transform*> children = MultiPriceLayoutGroup->transform()->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if ((*it)->gameObject()->activeSelf()) {
                // At once: the new entries must be the row's only children this frame.
                Engine::Object::DestroyImmediate((*it)->gameObject());
            }
        }
    }
    Show(SinglePriceLayoutGroup, false);
    Show(MultiPriceLayoutGroup, true);
    if (!MultiPriceLayoutGroup || !MultiPriceSection_Template) {
        return;
    }
    for (std::size_t i = 0; i < priceTexts.size(); ++i) {
        Engine::GameObject* entryObject =
            ScenicExtensions::InstantiateAsChild(MultiPriceLayoutGroup.Get(), MultiPriceSection_Template.Get());
        // The copy comes from the template hidden above, so it has to be switched on itself.
        entryObject->SetActive(true);
        auto* entry = entryObject->GetComponent<UIButtonMultiCurrencySection>();
        if (!entry) {
            continue;
        }
        // A sprite wins over a currency row, entry by entry, and both lists may be shorter than
        // the texts. With three texts, one sprite and three rows, the first entry uses the sprite
        // and the other two load their currency's icon.
        if (priceSprites && i < priceSprites->size() && (*priceSprites)[i]) {
            if (entry->currencyIcon) {
                entry->currencyIcon->SetSprite((*priceSprites)[i]);
            }
        } else if (currencyData && i < currencyData->size() && (*currencyData)[i] && entry->currencyIcon) {
            const CurrencyData& row = *(*currencyData)[i];
            const std::string texture = IconTextureOf(row);
            const auto shown = entry->currencyIcon->sprite();
            // The copy starts with the template's sprite; if that already carries the wanted
            // texture name, loading is skipped.
            if (!shown || shown->name != texture) {
                ShowIconTexture(entry->currencyIcon.Get(), row);
            }
        }
        if (entry->currencyText) {
            // Written as it is, without the localisation lookup that UpdateButtonPriceText makes.
            entry->currencyText->SetText("<nobr>" + priceTexts[i]);
        }
    }
}

void UIButtonArt::UpdateMultipurchaseByCosts(const std::vector<CostEntry>& costs) {
    std::vector<std::string> texts;
    std::vector<const CurrencyData*> rows;
    // Each cost becomes one text and one row. A cost of 50 payable with two currencies, of which
    // the player has 30 and 40, is compared with 70 and so shown as payable. The icon is that of
    // the first currency found in the table.
    for (const CostEntry& cost : costs) {
        int owned = 0;
        const CurrencyData* first = nullptr;
        for (const std::string& id : cost.allowedCurrencies) {
            const CurrencyData* row = CurrencyRow(id);
            if (!row) {
                Engine::Debug::LogWarning("Can NOT find Currency data -> [" + id + "]", this);
                // An unknown id adds nothing to the balance and the remaining ids still count.
                continue;
            }
            owned += OwnedAmount(id);
            if (!first) {
                first = row;
            }
        }
        // Pushed even when null, because UpdateMultiPurchase pairs texts and rows by position.
        rows.push_back(first);
        texts.push_back(FormatPriceText(cost.cost, owned, false, {}, {}, true));
    }
    // Without a sprite list the row is rebuilt on each call with several costs; a single cost goes
    // to the single price row.
    UpdateMultiPurchase(texts, std::nullopt, rows);
}

// --- states -------------------------------------------------------------------------------------

void UIButtonArt::SetDisabledState() {
    if (img_Background) {
        img_Background->SetSprite(DisabledSprite);
    }
}

void UIButtonArt::SetEnabledState() {
    if (img_Background) {
        img_Background->SetSprite(ProgressSprite);
    }
}

void UIButtonArt::DisablePricingOnFTUE() {
    Show(BottomPriceGroup, false);
    Show(SinglePriceLayoutGroup, false);
    Show(MultiPriceLayoutGroup, false);
    Show(MultiPriceSection_Template, false);
}

void UIButtonArt::HidePricingUI() {
    // BottomPriceGroup and the entry template keep their state here, unlike in
    // DisablePricingOnFTUE.
    Show(SinglePriceLayoutGroup, false);
    Show(MultiPriceLayoutGroup, false);
}

void UIButtonArt::Start() {
    if (!initOnStart) {
        return;
    }
    if (forceUpperCase && val_ButtonName) {
        // The text already on the label serves as the localisation key, so a label set up in the
        // prefab is translated and upper-cased without a caller.
        UpdateButtonName(val_ButtonName->text());
    }
    // The background call stores the button on this object, which the next call needs in order to
    // pass the interactive state on. In the reverse order the label would also end in its action
    // colour.
    UpdateButtonBackground(uiButtonAction, gameObject()->GetComponent<Engine::Button>(), nullptr);
    UpdateButtonInteractivity(isInteractive);
}
