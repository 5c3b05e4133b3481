// The code-built templates of the store: the store screen with its tabs and tiles, the detail
// modal, the pack popup, the currency purchase screen, the find-item dialogue and the sales offer
// popup.
#pragma once

namespace Engine {
class GameObject;
}
class CurrencyPurchaseScreen;

namespace StoreLayout {
constexpr const char* kDetailPath = "UI/FrontEnd/Store/Detail";
constexpr const char* kPackPopupPath = "UI/FrontEnd/Store/PackPopup";
constexpr const char* kCurrencyPurchasePath = "UI/FrontEnd/Store/CurrencyPurchase";
constexpr const char* kFindItemPath = "UI/FrontEnd/Store/FindItem";
constexpr const char* kSalesOfferPath = "UI/FrontEnd/Store/SalesOffer";
// A grab bag's sell tile, for the screens outside the store that offer one bag.
constexpr const char* kGrabBagTilePath = "UI/FrontEnd/Store/GrabBagTile";
// The currency purchase panel draws over the home and its bars, under the popups.
constexpr int kCurrencyPurchasePanelOrder = 50;

// The store screen's template (registered by the bottom menu's sections).
Engine::GameObject* BuildStore();
// The modal, the popup, the currency purchase screen and the find-item dialogue, with their short
// names.
void RegisterTemplates();
// Places the currency purchase panel in the current scene, hidden, under a menu panel of its own.
CurrencyPurchaseScreen* PlaceCurrencyPurchasePanel();
} // namespace StoreLayout
