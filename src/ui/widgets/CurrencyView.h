// What the price widgets read of the game's currencies: the player's balance of a currency, and
// the currency table's row of an id with the few things they show of it. The currency table
// installs its view at start-up; without one no currency is known and every balance is 0.
#pragma once
#include <string>

namespace Engine {
class Image;
}
class CurrencyData;

class CurrencyView {
public:
    virtual ~CurrencyView() = default;

    // The installed view, or the one that knows no currency.
    static CurrencyView& Current();
    // nullptr puts back the view that knows no currency. The view must outlive its use.
    static void Install(CurrencyView* view);

    // The player's balance; 0 before the player's state exists.
    virtual int Amount(const std::string& currencyId) {
        (void)currencyId;
        return 0;
    }
    // The table's row of the id; none for an id the table lacks (or no table).
    virtual CurrencyData* Row(const std::string& currencyId) {
        (void)currencyId;
        return nullptr;
    }
    // Of a row this view gave: its id, the name of its icon texture, and its icon loaded into
    // an image (fading in over the time given).
    virtual std::string Id(const CurrencyData& row) {
        (void)row;
        return {};
    }
    virtual std::string IconTexture(const CurrencyData& row) {
        (void)row;
        return {};
    }
    virtual void LoadIcon(CurrencyData& row, Engine::Image* image, float fadeInTime) {
        (void)row;
        (void)image;
        (void)fadeInTime;
    }
};
