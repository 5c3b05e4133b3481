// Placed where a screen wants a standard button: loads the action or purchase button template
// into its slot, and holds every setting given before the button exists, applying them all in
// the first frame in which the button's label is there. Later settings go straight through.
#pragma once
#include <string>
#include <vector>

#include "engine/util/Math.h"
#include "ui/widgets/UIButtonArt.h"

class UIButtonArtSpawner : public Engine::Behaviour {
public:
    static constexpr const char* ActionButtonPrefabName = "frontEnd_uiButton_Action";
    static constexpr const char* PurchaseButtonPrefabName = "frontEnd_uiButton_Purchase";
    using SpritePtr = UIButtonArt::SpritePtr;
    // Where the two standard button templates are registered.
    static constexpr const char* ActionButtonTemplatePath = "UI/Buttons/frontEnd_uiButton_Action";
    static constexpr const char* PurchaseButtonTemplatePath = "UI/Buttons/frontEnd_uiButton_Purchase";
    // Registers the action and the purchase button templates under their short names, so that a
    // spawner placed in an empty slot can load its button.
    static void RegisterTemplates();
    // The standard button of a style: label and background, and for a purchase button a price line
    // (single price with its icon between two spacers, and a row of prices with its entry template).
    static Engine::GameObject* BuildButtonTemplate(UIButtonArt::UIButtonStyle style);

    Engine::Ref<UIButtonArt> loadedButtonPrefab;
    UIButtonArt::UIButtonStyle uiButtonStyle = UIButtonArt::UIButtonStyle::Action;
    UIButtonArt::UIButtonAction uiButtonAction = UIButtonArt::UIButtonAction::Progress;
    std::string buttonNameText;
    bool forceUpperCase = true;
    SpritePtr purchaseIconSprite;
    std::string purchaseCostText;
    Engine::Vector2 iconSpace;
    float iconScale = 1;
    float maxSizeOverride = -1; // none
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::GameObject> spawnTarget;
    std::vector<Engine::Ref<Engine::GameObject>> InteractiveObjects;
    Engine::Ref<UIButtonArtSpawner> parentSpawner;
    const CurrencyData* defaultCurrencyData = nullptr;
    bool defaultInteractivity = true;
    std::vector<std::string> multiPriceTexts;
    std::vector<SpritePtr> multiPriceSprites;
    std::vector<const CurrencyData*> multiCurrencyData;
    bool isNoCurrencyIcon = false;
    bool isMultiCurrency = false;
    bool isInit = false;

    void Init();
    void Start() override { Init(); }
    void Update() override;

    // Applies this spawner's stored settings to target's button.
    void UpdateButton(UIButtonArtSpawner* target);
    void UpdateToDuplicate(UIButtonArtSpawner* target) { UpdateButton(target); }

    void UpdateButtonBackground(UIButtonArt::UIButtonAction action);
    void UpdateButtonName(const std::string& text);
    void UpdateButtonPriceIcon(const SpritePtr& sprite);
    void UpdateButtonPriceIconByCurrencyData(const CurrencyData* row);
    void UpdateButtonPriceText(const std::string& text);
    void UpdateButtonInteractivity(bool interactive);
    void UpdateIconSpace(float x, float y);
    void UpdateIconScale(float s);
    void UpdateMaxFontSize(float size);
    void UpdateMultiPurchaseData(const std::vector<std::string>& texts, const std::vector<SpritePtr>& sprites,
                                 const std::vector<const CurrencyData*>& rows);
    void UpdateMultiPurchaseData(const UIButtonArtSpawner& source);

    // defaultCurrencyData alone when set, else multiCurrencyData (possibly empty).
    std::vector<const CurrencyData*> TryGetCurrencyData() const;

private:
    // The loaded art once the spawner is applied, else null (the setting is stored).
    UIButtonArt* Live() const { return isInit ? loadedButtonPrefab.Get() : nullptr; }
};
