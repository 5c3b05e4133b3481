/*
 * Puts a button art into a slot and keeps the wanted settings, so that callers may set them before
 * the art exists. Init finds or creates the art and applies the basic settings. The first Update
 * that sees an art with a label then applies the full set once through UpdateButton. The setters
 * store their value first and then pass it on if Live returns an art.
 */
#include "ui/widgets/UIButtonArtSpawner.h"

#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/screens/UIPrefabs.h"

void UIButtonArtSpawner::Init() {
    // A button assigned beforehand is kept. Otherwise the search covers this object and then its
    // direct parent, no higher; finding none is accepted.
    if (!button) {
        Engine::Button* own = gameObject()->GetComponent<Engine::Button>();
        if (!own) {
            if (Engine::Transform* parent = transform()->parent()) {
                own = parent->gameObject()->GetComponent<Engine::Button>();
            }
        }
        button.Reset(own);
    }
    if (!spawnTarget) {
        spawnTarget.Reset(gameObject());
    }
    Engine::GameObject* slot = spawnTarget.Get();
    if (auto* image = slot->GetComponent<Engine::Image>()) {
        Engine::Color c = image->color();
        // The slot's own image is made transparent, not removed, so the component stays on the
        // object.
        c.a = 0;
        image->SetColor(c);
    }
    // An art already in the slot, even an inactive one, is reused. Only when there is none are the
    // children cleared to make room for the prefab copy.
    UIButtonArt* art = slot->GetComponentInChildren<UIButtonArt>(true);
    if (!art) {
        ScenicExtensions::DestroyAllChildren(slot->transform());
    }
    // An existing horizontal or vertical layout group is left with its own settings; only a slot
    // without either gets a new row.
    if (!slot->GetComponent<Engine::HorizontalLayoutGroup>() && !slot->GetComponent<Engine::VerticalLayoutGroup>()) {
        auto* row = slot->AddComponent<Engine::HorizontalLayoutGroup>();
        row->SetChildForceExpandHeight(true);
        row->SetChildControlWidth(true);
    }
    if (!art) {
        const char* name =
            uiButtonStyle == UIButtonArt::UIButtonStyle::Purchase ? PurchaseButtonPrefabName : ActionButtonPrefabName;
        Engine::GameObject* prefab = UIPrefabs::GetPrefab(name);
        if (!prefab) {
            return; // stays empty; the settings stay stored
        }
        Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(slot, prefab);
        art = copy ? copy->GetComponentInChildren<UIButtonArt>(true) : nullptr;
        if (!art) {
            return;
        }
    }
    loadedButtonPrefab.Reset(art);
    // The style must be set before the calls below, because the art's UpdateButtonPriceIcon hides
    // price groups only for the purchase style.
    art->uiButtonStyle = uiButtonStyle;
    UpdateButtonBackground(uiButtonAction);
    UpdateButtonName(buttonNameText);
    UpdateButtonPriceIcon(purchaseIconSprite);
    UpdateButtonPriceText(purchaseCostText);
}

void UIButtonArtSpawner::Update() {
    // Until the art and its label exist this is tried again each frame; afterwards isInit makes it
    // a single pass. Interactivity, icon spacing, scale, font size and price rows set in the
    // meantime are applied then.
    if (isInit || !loadedButtonPrefab || !loadedButtonPrefab->val_ButtonName) {
        return;
    }
    isInit = true;
    UpdateButton(this);
}

void UIButtonArtSpawner::UpdateButton(UIButtonArtSpawner* target) {
    // The settings come from this spawner, while the art and the button come from the target, so
    // one spawner can dress another's button. The target's stored settings are not changed.
    UIButtonArt* art = target ? target->loadedButtonPrefab.Get() : nullptr;
    if (!art) {
        return;
    }
    art->UpdateButtonBackground(uiButtonAction, target->button.Get(), target);
    // Empty texts and null icons are skipped, which leaves what the art already shows.
    if (!buttonNameText.empty()) {
        art->UpdateButtonName(buttonNameText, !forceUpperCase);
    }
    if (purchaseIconSprite) {
        art->UpdateButtonPriceIcon(purchaseIconSprite);
    }
    if (defaultCurrencyData) {
        art->UpdateButtonPriceIconByCurrencyData(defaultCurrencyData);
    }
    if (!purchaseCostText.empty()) {
        art->UpdateButtonPriceText(purchaseCostText);
    }
    // Must follow the background call, which hands the art its button and resets the label
    // colours.
    art->UpdateButtonInteractivity(defaultInteractivity);
    art->UpdateIconSpace(iconSpace.x, iconSpace.y);
    art->UpdateIconScale(iconScale);
    art->UpdateMaxFontSize(maxSizeOverride);
    if (isNoCurrencyIcon) {
        // On a purchase button this hides the price group and the single price row again, so it
        // has to come after the icon and text calls above.
        art->UpdateButtonPriceIcon(nullptr);
    }
    // Comes last so that the price row has the final say over which price layout is visible.
    if (isMultiCurrency) {
        art->UpdateMultiPurchase(multiPriceTexts, multiPriceSprites, multiCurrencyData);
    }
}

void UIButtonArtSpawner::UpdateButtonBackground(UIButtonArt::UIButtonAction action) {
    uiButtonAction = action;
    if (UIButtonArt* art = Live()) {
        art->UpdateButtonBackground(action, button.Get(), this);
    }
}

void UIButtonArtSpawner::UpdateButtonName(const std::string& text) {
    buttonNameText = text;
    if (UIButtonArt* art = Live()) {
        art->UpdateButtonName(text, !forceUpperCase);
    }
}

void UIButtonArtSpawner::UpdateButtonPriceIcon(const SpritePtr& sprite) {
    purchaseIconSprite = sprite;
    // A missing sprite counts as "no icon" only if no currency row can supply one. UpdateButton
    // reads the flag to hide the price icon.
    if (!sprite && !defaultCurrencyData) {
        isNoCurrencyIcon = true;
    }
    if (UIButtonArt* art = Live()) {
        art->UpdateButtonPriceIcon(sprite);
    }
}

void UIButtonArtSpawner::UpdateButtonPriceIconByCurrencyData(const CurrencyData* row) {
    defaultCurrencyData = row;
    // A null row sets the flag even if a sprite is stored.
    if (!row) {
        isNoCurrencyIcon = true;
    }
    if (UIButtonArt* art = Live()) {
        art->UpdateButtonPriceIconByCurrencyData(row);
    }
}

void UIButtonArtSpawner::UpdateButtonPriceText(const std::string& text) {
    purchaseCostText = text;
    if (UIButtonArt* art = Live()) {
        art->UpdateButtonPriceText(text);
    }
}

void UIButtonArtSpawner::UpdateButtonInteractivity(bool interactive) {
    defaultInteractivity = interactive;
    if (UIButtonArt* art = Live()) {
        art->UpdateButtonInteractivity(interactive);
    }
}

void UIButtonArtSpawner::UpdateIconSpace(float x, float y) {
    iconSpace = {x, y};
    if (UIButtonArt* art = Live()) {
        art->UpdateIconSpace(x, y);
    }
}

void UIButtonArtSpawner::UpdateIconScale(float s) {
    iconScale = s;
    if (UIButtonArt* art = Live()) {
        art->UpdateIconScale(s);
    }
}

void UIButtonArtSpawner::UpdateMaxFontSize(float size) {
    maxSizeOverride = size;
    if (UIButtonArt* art = Live()) {
        art->UpdateMaxFontSize(size);
    }
}

void UIButtonArtSpawner::UpdateMultiPurchaseData(const std::vector<std::string>& texts,
                                                 const std::vector<SpritePtr>& sprites,
                                                 const std::vector<const CurrencyData*>& rows) {
    multiPriceTexts = texts;
    multiPriceSprites = sprites;
    multiCurrencyData = rows;
    // Lets UpdateButton apply the lists later if there is no art yet.
    isMultiCurrency = true;
    if (UIButtonArt* art = Live()) {
        // The sprite and currency lists are both present here, so the art can recognise unchanged
        // data: when UpdateButton passes the same several prices again, the entries are not
        // rebuilt.
        art->UpdateMultiPurchase(texts, sprites, rows);
    }
}

void UIButtonArtSpawner::UpdateMultiPurchaseData(const UIButtonArtSpawner& source) {
    // Turns the multi-price mode on here even if the source never used it.
    UpdateMultiPurchaseData(source.multiPriceTexts, source.multiPriceSprites, source.multiCurrencyData);
}

std::vector<const CurrencyData*> UIButtonArtSpawner::TryGetCurrencyData() const {
    // A single currency wins over the list. An empty result means that neither was set.
    if (defaultCurrencyData) {
        return {defaultCurrencyData};
    }
    return multiCurrencyData;
}
