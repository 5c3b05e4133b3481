// One cell of the inventory list: the item's icon and amount, a "full" overlay on a bag token
// whose bag could only give currencies already at their cap (such a cell cannot be tapped), and
// the refill timer of health packs, fight tickets and regenerating currencies.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class TextLabel;
} // namespace Engine
class BoostData;
class CurrencyData;
class GrabBag;

class InventoryTileScript : public Engine::Behaviour {
public:
    static constexpr float UPDATE_TIME = 1.0f;
    using Click = std::function<void(InventoryTileScript&)>;

    const CurrencyData* data = nullptr;
    int quantity = 0;
    Click mOnClick;
    const CurrencyData* regenCurrency = nullptr;
    float timeTillUpdate = 0;

    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> ItemImage;
    Engine::Ref<Engine::TextLabel> ItemAmount, HealthPack_Timer, ItemName;
    Engine::Ref<Engine::GameObject> HighlightRoot, StackObjectBlack, FullOverlay, HealthPackTimerObject;

    void Populate(const CurrencyData* gachaToken, int aQuantity, Click click);
    void Populate(const BoostData* boost, int aQuantity, Click click);
    void PopulateBase(int aQuantity, Click click);
    void SwitchStackDisplay();
    void ToggleStackDisplay(bool show);
    void SetHighlightActive(bool aActive);
    void OnClickItem();
    // A bag bought with the currency could give a currency that is at its cap.
    static bool ContainsCurrencyOverLimit(const std::string& currencyID);
    // The timer's text: "!!MAX" at the cap, none (hidden) below 1 s, else the time to the next one.
    void UpdateRegenLabels(bool max, int time);
    void UpdateHealthPack();
    void UpdateFightCardTicket();
    void UpdateRegenCurrency();
    void Update() override;
};

// Opens a grab bag from the inventory: closes the item modal when it is on top, waits for the
// screens to settle and pushes the grab bag screen, holding one input lock count meanwhile.
class InventoryOpenController {
public:
    static InventoryOpenController& Instance();
    void GrabBag(std::shared_ptr<::GrabBag> bag);
    // Takes or releases this controller's one lock count; asking for the state it is in does nothing.
    void SetInputLock(bool lock);
    bool HoldsLock() const { return mInputLock; }
    ~InventoryOpenController() { SetInputLock(false); }

private:
    bool mInputLock = false;
};
